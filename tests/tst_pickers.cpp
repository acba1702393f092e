// The date field and its calendar, the area picker and field, the address
// and one-line edit dialogs, the courier-network picker and field.
#include "control_base/addreditwidget.h"
#include "control_base/caddressedit.h"
#include "control_base/ccalendarwidget.h"
#include "control_base/cdateedit.h"
#include "control_base/cexplistedit.h"
#include "control_base/editdialog.h"
#include "control_base/edtaddrdialog.h"
#include "control_base/explistdialog.h"
#include "public/clock.h"
#include "public/db/sqloperationS.h"

#include "finders.h"
#include "modalanswerer.h"
#include "storefaults.h"
#include "testenv.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "mouse.h"

using namespace ZORVA::gui;
using ZORVA::control_base::editdialog;
using ZORVA::control_base::edtaddrdialog;
using ZORVA::control_base::explistdialog;
using ZORVA::sql::sqlOperationS;

Q_DECLARE_METATYPE(QValidator::State)

using testkit::click;
using testkit::dragAcross;

namespace {

using MarkMap = QMap<QString, QPair<QString, QString>>;

QList<QPushButton*> buttonsIn(QWidget* root)
{
    return root->findChildren<QPushButton*>();
}

QPushButton* buttonNamed(QWidget* root, const QString& text)
{
    for (QPushButton* button : buttonsIn(root)) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QTabWidget* tabsOf(QWidget* picker)
{
    return picker->findChild<QTabWidget*>();
}

QStringList spied(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString() + QLatin1Char('|') + args.at(1).toString();
    return out;
}

QLabel* captionOf(CCalendarWidget* popup)
{
    for (QLabel* label : popup->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("年")) && !label->text().contains(QStringLiteral("今日")))
            return label;
    }
    return nullptr;
}

// Clicks the cell of the given day of the month the calendar shows.
bool clickDay(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return false;
    QAbstractItemModel* model = view->model();
    // Days of the neighbouring months sit in the first and last rows.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toInt() != day)
                continue;
            if ((day < 15 && row > 3) || (day >= 15 && row < 3))
                continue;
            const QPoint centre = view->visualRect(index).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            return true;
        }
    }
    return false;
}

bool isMarked(QPushButton* button)
{
    return button && !button->isEnabled() && button->cursor().shape() == Qt::ArrowCursor
           && button->styleSheet().contains(QStringLiteral("rgb(255,97,6)"))
           && !button->styleSheet().contains(QStringLiteral(":hover"));
}

bool isPickable(QPushButton* button)
{
    return button && button->isEnabled() && button->cursor().shape() == Qt::PointingHandCursor
           && button->styleSheet().contains(QStringLiteral("rgb(7,156,179)"));
}

// A shown picker: the courier-network picker for depth 0, else an area
// picker of that depth.
QWidget* shownPicker(int depth)
{
    QWidget* picker = nullptr;
    if (depth == 0) {
        auto* couriers = new explistdialog;
        couriers->setExpMap(MarkMap());
        picker = couriers;
    } else {
        picker = new AddrEditWidget(depth);
    }
    picker->show();
    return picker;
}

const QString kNetworksUnread = QStringLiteral("快递网络读取失败！");

// Courier networks with rows of 3 KB (of no letter, on no page of the
// picker) before them or after them, one of those rows' pages then lost.
// The networks of "ABCD" a read gives before it fails.
int networksWithALostPage(const QString& file, bool lostBefore, std::unique_ptr<TestKit::DamagedPage>* damage)
{
    if (lostBefore) {
        QList<QVariantList> networks;
        TestKit::detail::onOwnConnection(file, [&](QSqlQuery& query) {
            TestKit::detail::execOrDie(query, QStringLiteral("select net_id, net_name, first_letter from netinfo"));
            while (query.next())
                networks << QVariantList{query.value(0), query.value(1), query.value(2)};
            TestKit::detail::execOrDie(query, QStringLiteral("delete from netinfo"));
        });
        TestKit::addLeafRows(file, QStringLiteral("netinfo"), QStringLiteral("net_name"), 5);
        TestKit::detail::onOwnConnection(file, [&](QSqlQuery& query) {
            for (const QVariantList& network : qAsConst(networks))
                TestKit::detail::execOrDie(
                    query, QStringLiteral("insert into netinfo (net_id, net_name, first_letter) values (?,?,?)"),
                    network);
        });
    } else {
        TestKit::addLeafRows(file, QStringLiteral("netinfo"), QStringLiteral("net_name"), 5);
    }
    *damage = std::make_unique<TestKit::DamagedPage>(file, QStringLiteral("netinfo"));
    int before = 0;
    TestKit::detail::onOwnConnection(file, [&](QSqlQuery& query) {
        if (query.exec(QStringLiteral("select * from netinfo where first_letter in ('A','B','C','D')")))
            while (query.next())
                ++before;
        if (!query.lastError().isValid())
            before = -1;
    });
    return before;
}

QString shotChecked(QWidget* widget, const QString& name)
{
    const QString file = TestKit::saveScreenshot(widget, name);
    qInfo("%s", qPrintable(file));
    return file;
}

} // namespace

class PickersSuite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dateTexts_data();
    void dateTexts();
    void datePartialTyping();
    void dateDayFirstFormat();
    void calendarPicksAndSteps();
    void dateFieldStartsOnTheProgramsDay();
    void typedDateSelectsAsTheCalendarWould_data();
    void typedDateSelectsAsTheCalendarWould();
    void dateFieldOpensOnPlainClick_data();
    void dateFieldOpensOnPlainClick();

    void areaPicks_data();
    void areaPicks();
    void newProvinceForgetsCityAndCounties();
    void areaPickerTabsScreens();
    void areaFieldPlacement_data();
    void areaFieldPlacement();
    void areaFieldKeptIds_data();
    void areaFieldKeptIds();
    void areaFieldPickerOwnership_data();
    void areaFieldPickerOwnership();

    void addressSplit_data();
    void addressSplit();
    void addressBlankDetailRefused_data();
    void addressBlankDetailRefused();
    void addressCancelAndPickerPlacement();

    void oneLineKeys_data();
    void oneLineKeys();
    void oneLineResult();

    void courierCommonPage();
    void courierMarkedOnEveryTab();
    void courierLetterPages();
    void courierNamesStayText();
    void courierField();
    void courierNetworksUnread_data();
    void courierNetworksUnread();
    void missingRegionDatabase();

    void pickerTabCaptionsWhole_data();
    void pickerTabCaptionsWhole();
    void pickerButtonsPackedAtTop_data();
    void pickerButtonsPackedAtTop();

private:
    TestKit::TestEnv* m_env = nullptr;
};

void PickersSuite::init()
{
    m_env = new TestKit::TestEnv;
}

void PickersSuite::cleanup()
{
    delete m_env;
    m_env = nullptr;
}

// ---- date field and calendar ------------------------------------------------

void PickersSuite::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");

    QTest::newRow("leap 2016") << "2016-02-29" << QValidator::Acceptable;
    QTest::newRow("leap 2000") << "2000-02-29" << QValidator::Acceptable;
    QTest::newRow("last day") << "9999-12-31" << QValidator::Acceptable;
    QTest::newRow("first day") << "0001-01-01" << QValidator::Acceptable;
    QTest::newRow("31 December") << "2016-12-31" << QValidator::Acceptable;
    QTest::newRow("no leap 2015") << "2015-02-29" << QValidator::Invalid;
    QTest::newRow("no leap 1600") << "1600-02-29" << QValidator::Invalid;
    QTest::newRow("30 February") << "2016-02-30" << QValidator::Invalid;
    QTest::newRow("31 April") << "2016-04-31" << QValidator::Invalid;
    QTest::newRow("month 13") << "2016-13-01" << QValidator::Invalid;
    QTest::newRow("year 0000") << "0000-01-01" << QValidator::Invalid;
    QTest::newRow("slashes") << "2016/03/15" << QValidator::Invalid;
    QTest::newRow("one-digit month") << "2016-3-15" << QValidator::Invalid;
    QTest::newRow("partial month") << "2016-0" << QValidator::Intermediate;
    QTest::newRow("partial leap day") << "2016-02-2" << QValidator::Intermediate;
    QTest::newRow("empty") << "" << QValidator::Intermediate;
}

void PickersSuite::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    CDateEdit field;
    QVERIFY(field.validator());
    int pos = 0;
    QCOMPARE(field.validator()->validate(text, pos), state);
}

void PickersSuite::datePartialTyping()
{
    CDateEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The pop-up is built when it first opens.
    QVERIFY(!field.findChild<CCalendarWidget*>());
    const QDate before = field.selectedDate();
    QCOMPARE(before, QDate::currentDate());

    QTest::keyClicks(&field, QStringLiteral("2016-0"));
    QCOMPARE(field.text(), QStringLiteral("2016-0"));
    QCOMPARE(field.selectedDate(), before);

    // A keystroke that can no longer lead to a date is refused.
    QTest::keyClicks(&field, QStringLiteral("x-"));
    QCOMPARE(field.text(), QStringLiteral("2016-0"));

    QTest::keyClicks(&field, QStringLiteral("3-15"));
    QCOMPARE(field.text(), QStringLiteral("2016-03-15"));
    QCOMPARE(field.selectedDate(), QDate(2016, 3, 15));
    auto* iconButton = field.findChild<QPushButton*>();
    QVERIFY(iconButton);
    iconButton->click();
    auto* popup = field.findChild<CCalendarWidget*>();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(captionOf(popup)->text(), QStringLiteral("2016年03月"));
    iconButton->click();
    QVERIFY(!popup->isVisible());

    // No February day starts with 3: that digit stays out.
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("2016-02-30"));
    QCOMPARE(field.text(), QStringLiteral("2016-02-0"));
    QCOMPARE(field.selectedDate(), QDate(2016, 3, 15));
}

void PickersSuite::dateDayFirstFormat()
{
    CDateEdit field;
    const QValidator* first = field.validator();
    field.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    QVERIFY(field.validator() != first);
    QCOMPARE(field.dateFormat(), QStringLiteral("yyyy-MM-dd"));

    field.setDateFormat(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(field.dateFormat(), QStringLiteral("dd/MM/yyyy"));
    QString dayFirst = QStringLiteral("15/03/2016");
    QString leap = QStringLiteral("29/02/2015");
    QString yearFirst = QStringLiteral("2016-03-15");
    int pos = 0;
    QCOMPARE(field.validator()->validate(dayFirst, pos), QValidator::Acceptable);
    QCOMPARE(field.validator()->validate(leap, pos), QValidator::Invalid);
    QCOMPARE(field.validator()->validate(yearFirst, pos), QValidator::Invalid);

    field.setText(dayFirst);
    QCOMPARE(field.selectedDate(), QDate(2016, 3, 15));
    field.setDate(QDate(2017, 1, 9));
    QCOMPARE(field.text(), QStringLiteral("09/01/2017"));

    // Any other format leaves the field as it was.
    const QValidator* kept = field.validator();
    field.setDateFormat(QStringLiteral("MM.dd.yyyy"));
    QCOMPARE(field.validator(), kept);
    QCOMPARE(field.dateFormat(), QStringLiteral("dd/MM/yyyy"));
}

void PickersSuite::calendarPicksAndSteps()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new CDateEdit;
    field->setFixedSize(110, 24);
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The button sits one pixel inside the field; text stops short of it.
    auto* iconButton = field->findChild<QPushButton*>();
    QVERIFY(iconButton);
    QCOMPARE(iconButton->size(), QSize(22, 22));
    QCOMPARE(iconButton->pos(), QPoint(110 - 22 - 1, 1));
    QCOMPARE(field->textMargins().right(), 23);

    field->setText(QStringLiteral("2016-03-31"));
    iconButton->click();
    auto* popup = field->findChild<CCalendarWidget*>();
    QVERIFY(popup && popup->isVisible());
    auto* calendar = popup->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QCOMPARE(popup->size(), QSize(290, 220));
    QCOMPARE(calendar->geometry(), QRect(1, 30, 288, 189));
    QCOMPARE(popup->windowTitle(), QStringLiteral("选择日期"));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QCOMPARE(calendar->selectedDate(), QDate(2016, 3, 31));
    // The weekday names and all six weeks are in view.
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    QCOMPARE(view->rowViewportPosition(0), 0);
    QVERIFY(view->rowViewportPosition(6) + view->rowHeight(6) <= view->viewport()->height());

    // The previous-month step from 31 March lands on the last of February.
    QPushButton* monthGo = nullptr;
    QPushButton* yearBack = nullptr;
    for (QPushButton* button : buttonsIn(popup)) {
        if (button->styleSheet().contains(QStringLiteral("month_go_icon")))
            monthGo = button;
        if (button->styleSheet().contains(QStringLiteral("year_back_icon")))
            yearBack = button;
    }
    QVERIFY(monthGo && yearBack);
    monthGo->click();
    QCOMPARE(calendar->selectedDate(), QDate(2016, 2, 29));
    QCOMPARE(captionOf(popup)->text(), QStringLiteral("2016年02月"));
    yearBack->click();
    QCOMPARE(calendar->selectedDate(), QDate(2017, 2, 28));
    QCOMPARE(captionOf(popup)->text(), QStringLiteral("2017年02月"));
    QCOMPARE(field->text(), QStringLiteral("2016-03-31"));

    const QString shot = shotChecked(popup, QStringLiteral("pickers_calendar_popup"));
    QCOMPARE(QImage(shot).size(), QSize(290, 220));

    QVERIFY(clickDay(calendar, 14));
    QCOMPARE(field->text(), QStringLiteral("2017-02-14"));
    QVERIFY(!popup->isVisible());

    // Enter on the month grid picks through the calendar's activated signal.
    iconButton->click();
    QVERIFY(popup->isVisible());
    QSignalSpy activated(popup, &CCalendarWidget::activated);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(field->text(), QStringLiteral("2017-02-15"));
    QVERIFY(!popup->isVisible());

    // The button hides a shown pop-up.
    iconButton->click();
    QVERIFY(popup->isVisible());
    iconButton->click();
    QVERIFY(!popup->isVisible());
}

// Today is the program's clock's day, before and after the pop-up is built.
void PickersSuite::dateFieldStartsOnTheProgramsDay()
{
    ZORVA::setClockForTesting([] { return QDateTime(QDate(2020, 2, 29), QTime(23, 0)); });
    const auto restore = qScopeGuard([] { ZORVA::setClockForTesting({}); });
    CDateEdit field;
    QCOMPARE(field.selectedDate(), QDate(2020, 2, 29));
    field.findChild<QPushButton*>()->click();
    auto* popup = field.findChild<CCalendarWidget*>();
    QVERIFY(popup);
    QCOMPARE(popup->selectedDate(), QDate(2020, 2, 29));
    QCOMPARE(captionOf(popup)->text(), QStringLiteral("2020年02月"));
    // The strip under the days names the same day.
    QStringList texts;
    const auto labels = popup->findChildren<QLabel*>();
    for (QLabel* label : labels)
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("  今日：2020-02-29")), qPrintable(texts.join(QLatin1Char('|'))));
    popup->hide();
}

void PickersSuite::typedDateSelectsAsTheCalendarWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("selected");
    QTest::newRow("a day") << "2016-03-15" << QDate(2016, 3, 15);
    QTest::newRow("year one") << "0001-01-01" << QDate(1, 1, 1);
    QTest::newRow("last year") << "9999-12-31" << QDate(9999, 12, 31);
    QTest::newRow("unfinished") << "2016-0" << QDate();
    QTest::newRow("leap day") << "2000-02-29" << QDate(2000, 2, 29);
}

// A field whose pop-up is not built yet keeps the date its calendar would.
void PickersSuite::typedDateSelectsAsTheCalendarWould()
{
    QFETCH(QString, text);
    QFETCH(QDate, selected);
    CDateEdit unopened;
    CDateEdit opened;
    opened.findChild<QPushButton*>()->click();
    auto* popup = opened.findChild<CCalendarWidget*>();
    QVERIFY(popup);
    popup->hide();
    QVERIFY(!unopened.findChild<CCalendarWidget*>());

    for (CDateEdit* field : {&unopened, &opened}) {
        QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
    }
    QCOMPARE(unopened.selectedDate(), opened.selectedDate());
    QCOMPARE(unopened.selectedDate(), selected.isValid() ? selected : QDate::currentDate());

    // Built afterwards, the pop-up starts from that date.
    unopened.findChild<QPushButton*>()->click();
    auto* late = unopened.findChild<CCalendarWidget*>();
    QVERIFY(late);
    QCOMPARE(late->selectedDate(), opened.selectedDate());
    QCOMPARE(captionOf(late)->text(), captionOf(popup)->text());
    late->hide();

    // setDate writes what the calendar selects, also for a date past its range.
    for (const QDate& date : {selected, QDate(12000, 1, 1), QDate::fromJulianDay(0)}) {
        CDateEdit setUnopened;
        setUnopened.setDate(date);
        CDateEdit setOpened;
        setOpened.findChild<QPushButton*>()->click();
        setOpened.findChild<CCalendarWidget*>()->hide();
        setOpened.setDate(date);
        QCOMPARE(setUnopened.text(), setOpened.text());
        QCOMPARE(setUnopened.selectedDate(), setOpened.selectedDate());
    }
}

void PickersSuite::dateFieldOpensOnPlainClick_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left click") << "left" << true;
    QTest::newRow("right click") << "right" << false;
    QTest::newRow("middle click") << "middle" << false;
    QTest::newRow("drag selection") << "drag" << false;
    QTest::newRow("click clearing a selection") << "clear" << false;
}

void PickersSuite::dateFieldOpensOnPlainClick()
{
    QFETCH(QString, gesture);
    QFETCH(bool, opens);
    QWidget window;
    auto* field = new CDateEdit(&window);
    field->setGeometry(10, 10, 110, 24);
    field->setText(QStringLiteral("2016-05-06"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);

    const QPoint pointer(600, 400);
    QCursor::setPos(pointer);
    if (gesture == QLatin1String("clear"))
        field->selectAll();
    if (gesture == QLatin1String("left") || gesture == QLatin1String("clear"))
        click(field);
    else if (gesture == QLatin1String("right"))
        click(field, Qt::RightButton);
    else if (gesture == QLatin1String("middle"))
        click(field, Qt::MiddleButton);
    else
        dragAcross(field);
    auto* popup = field->findChild<CCalendarWidget*>();
    QCOMPARE(popup && popup->isVisible(), opens);
    if (opens) {
        QCOMPARE(popup->pos(), QCursor::pos() + QPoint(-110, 15));
        QCOMPARE(field->selectedDate(), QDate(2016, 5, 6));
    }
}

// ---- area picker --------------------------------------------------------

void PickersSuite::areaPicks_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("removeChildrenOf");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("finished");
    QTest::addColumn<int>("currentTab");

    QTest::newRow("depth 3 city") << 3 << QString() << QStringList{"浙江", "杭州市"}
                                  << QStringList{"浙江|33", "浙江-杭州市|3301"} << QStringList{"浙江-杭州市|3301"} << 1;
    QTest::newRow("depth 4 county") << 4 << QString() << QStringList{"浙江", "杭州市", "上城区"}
                                    << QStringList{"浙江|33", "浙江-杭州市|3301", "浙江-杭州市-上城区|330102"}
                                    << QStringList{"浙江-杭州市-上城区|330102"} << 2;
    QTest::newRow("depth 3 municipality") << 3 << QString() << QStringList{"北京"} << QStringList{"北京|11"}
                                          << QStringList{"北京|11"} << 0;
    QTest::newRow("depth 4 municipality") << 4 << QString() << QStringList{"北京", "东城区"}
                                          << QStringList{"北京|11", "北京-东城区|110101"}
                                          << QStringList{"北京-东城区|110101"} << 2;
    QTest::newRow("depth 4 city without counties")
        << 4 << "4419" << QStringList{"广东", "东莞市"} << QStringList{"广东|44", "广东-东莞市|4419"}
        << QStringList{"广东-东莞市|4419"} << 1;
    QTest::newRow("depth 4 municipality without districts")
        << 4 << "12" << QStringList{"天津"} << QStringList{"天津|12"} << QStringList{"天津|12"} << 0;
    QTest::newRow("province without cities") << 3 << "33" << QStringList{"浙江"} << QStringList{"浙江|33"}
                                              << QStringList() << 1;
}

void PickersSuite::areaPicks()
{
    QFETCH(int, depth);
    QFETCH(QString, removeChildrenOf);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, finished);
    QFETCH(int, currentTab);

    if (!removeChildrenOf.isEmpty())
        QVERIFY(sqlOperationS::GetInstance()->delet(QStringLiteral("t_address"), QStringLiteral("p_id=?"),
                                                    {removeChildrenOf})
                >= 0);

    AddrEditWidget picker(depth);
    QSignalSpy infoSpy(&picker, &AddrEditWidget::notifySelectAreInfo);
    QSignalSpy finishSpy(&picker, &AddrEditWidget::notifySelectFinished);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTabWidget* tabs = tabsOf(&picker);
    QCOMPARE(tabs->count(), depth > 3 ? 3 : 2);
    QCOMPARE(picker.size(), QSize(depth > 3 ? 430 : 372, 351));
    QCOMPARE(tabs->currentIndex(), 0);

    for (const QString& pick : picks) {
        QPushButton* button = buttonNamed(tabs->currentWidget(), pick);
        QVERIFY2(button, qPrintable(pick));
        button->click();
    }
    QCOMPARE(spied(infoSpy), infos);
    QCOMPARE(spied(finishSpy), finished);
    QCOMPARE(picker.isVisible(), finished.isEmpty());
    QCOMPARE(tabs->currentIndex(), currentTab);
    if (finished.isEmpty())
        QVERIFY(buttonsIn(tabs->widget(1)).isEmpty());
}

void PickersSuite::newProvinceForgetsCityAndCounties()
{
    AddrEditWidget picker(4);
    QSignalSpy infoSpy(&picker, &AddrEditWidget::notifySelectAreInfo);
    QSignalSpy finishSpy(&picker, &AddrEditWidget::notifySelectFinished);
    picker.show();
    QTabWidget* tabs = tabsOf(&picker);

    buttonNamed(tabs->widget(0), QStringLiteral("浙江"))->click();
    buttonNamed(tabs->widget(1), QStringLiteral("杭州市"))->click();
    QVERIFY(buttonNamed(tabs->widget(2), QStringLiteral("上城区")));

    // Another province: neither Hangzhou's counties nor its name may be
    // joined with it.
    buttonNamed(tabs->widget(0), QStringLiteral("广东"))->click();
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(buttonsIn(tabs->widget(2)).isEmpty());
    int highlighted = 0;
    for (QPushButton* button : buttonsIn(tabs->widget(0)))
        highlighted += button->styleSheet().contains(QStringLiteral("background:transparent;color:#ff9000;"));
    QCOMPARE(highlighted, 1);

    buttonNamed(tabs->widget(1), QStringLiteral("广州市"))->click();
    QVERIFY(!buttonNamed(tabs->widget(2), QStringLiteral("上城区")));
    buttonNamed(tabs->widget(2), QStringLiteral("天河区"))->click();
    QCOMPARE(spied(finishSpy), QStringList{"广东-广州市-天河区|440106"});

    // A municipality after a city: its districts come without a city part.
    AddrEditWidget second(4);
    QSignalSpy secondFinish(&second, &AddrEditWidget::notifySelectFinished);
    second.show();
    QTabWidget* secondTabs = tabsOf(&second);
    buttonNamed(secondTabs->widget(0), QStringLiteral("浙江"))->click();
    buttonNamed(secondTabs->widget(1), QStringLiteral("杭州市"))->click();
    buttonNamed(secondTabs->widget(0), QStringLiteral("上海"))->click();
    QVERIFY(buttonsIn(secondTabs->widget(1)).isEmpty());
    QVERIFY(!buttonNamed(secondTabs->widget(2), QStringLiteral("上城区")));
    buttonNamed(secondTabs->widget(2), QStringLiteral("黄浦区"))->click();
    QCOMPARE(spied(secondFinish), QStringList{"上海-黄浦区|310101"});
}

void PickersSuite::areaPickerTabsScreens()
{
    AddrEditWidget picker(4);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTabWidget* tabs = tabsOf(&picker);
    QCOMPARE(picker.windowTitle(), QStringLiteral("选择城市"));
    QCOMPARE(buttonsIn(tabs->widget(0)).size(), 34);
    for (QLabel* line : tabs->widget(0)->findChildren<QLabel*>()) {
        if (line->text().isEmpty())
            QCOMPARE(line->size(), QSize(425, 1));
    }
    QStringList shots;
    shots << shotChecked(&picker, QStringLiteral("pickers_area_provinces"));
    buttonNamed(tabs->widget(0), QStringLiteral("浙江"))->click();
    QTest::qWait(20);
    shots << shotChecked(&picker, QStringLiteral("pickers_area_cities"));
    buttonNamed(tabs->widget(1), QStringLiteral("杭州市"))->click();
    QTest::qWait(20);
    shots << shotChecked(&picker, QStringLiteral("pickers_area_counties"));
    for (const QString& shot : qAsConst(shots))
        QCOMPARE(QImage(shot).size(), QSize(430, 351));
}

// ---- area field -----------------------------------------------------------

void PickersSuite::areaFieldPlacement_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QPoint>("offset");  // picker position minus pointer; (0, 0) for none

    QTest::newRow("below, depth 3") << 3 << 0 << "left" << QPoint(-186 + 10, 15);
    QTest::newRow("above, depth 4") << 4 << 1 << "left" << QPoint(-215 + 10, -364);
    QTest::newRow("drag selects") << 3 << 0 << "drag" << QPoint();
    QTest::newRow("right click") << 3 << 0 << "right" << QPoint();
    QTest::newRow("middle click") << 3 << 0 << "middle" << QPoint();
}

void PickersSuite::areaFieldPlacement()
{
    QFETCH(int, depth);
    QFETCH(int, mode);
    QFETCH(QString, gesture);
    QFETCH(QPoint, offset);

    QWidget window;
    auto* field = new CAddressEdit(depth, &window);
    field->setPopupMode(mode);
    field->setGeometry(10, 10, 150, 25);
    field->setText(QStringLiteral("浙江-杭州市"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);

    QCursor::setPos(QPoint(700, 500));
    if (gesture == QLatin1String("left"))
        click(field);
    else if (gesture == QLatin1String("right"))
        click(field, Qt::RightButton);
    else if (gesture == QLatin1String("middle"))
        click(field, Qt::MiddleButton);
    else
        dragAcross(field);

    auto* picker = field->findChild<AddrEditWidget*>();
    if (offset.isNull()) {
        QVERIFY(!picker);
        // After a drag the next plain click opens it.
        if (gesture == QLatin1String("drag")) {
            click(field);  // clears the selection: still nothing
            QVERIFY(!field->findChild<AddrEditWidget*>());
            click(field);
            QVERIFY(field->findChild<AddrEditWidget*>());
        }
        return;
    }
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    QVERIFY(picker->isModal());
    QCOMPARE(picker->width(), depth > 3 ? 430 : 372);
    QCOMPARE(picker->pos() - QCursor::pos(), offset);

    // Each click starts again with a new picker.
    QPointer<AddrEditWidget> first(picker);
    click(field);
    QVERIFY(first.isNull());
    QCOMPARE(field->findChildren<AddrEditWidget*>().size(), 1);
}

void PickersSuite::areaFieldKeptIds_data()
{
    QTest::addColumn<bool>("finalOnly");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("areaIds");
    QTest::addColumn<QString>("accessible");

    QTest::newRow("default") << false << "" << QStringList{"浙江", "杭州市"} << "浙江-杭州市"
                             << "3301" << "3301";
    QTest::newRow("final only, new text") << true << "" << QStringList{"浙江", "杭州市"} << "浙江-杭州市"
                                          << "" << "3301";
    QTest::newRow("final only, same text") << true << "浙江-杭州市" << QStringList{"浙江", "杭州市"}
                                           << "浙江-杭州市" << "3301" << "3301";
    QTest::newRow("municipality") << false << "" << QStringList{"重庆"} << "重庆" << "50" << "50";
}

void PickersSuite::areaFieldKeptIds()
{
    QFETCH(bool, finalOnly);
    QFETCH(QString, before);
    QFETCH(QStringList, picks);
    QFETCH(QString, text);
    QFETCH(QString, areaIds);
    QFETCH(QString, accessible);

    QWidget window;
    auto* field = new CAddressEdit(&window);
    field->setFinalSelectionOnly(finalOnly);
    field->setText(before);
    field->setGeometry(10, 10, 150, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    click(field);
    auto* picker = field->findChild<AddrEditWidget*>();
    QVERIFY(picker);
    QTabWidget* tabs = tabsOf(picker);
    for (int i = 0; i < picks.size(); ++i) {
        buttonNamed(tabs->currentWidget(), picks.at(i))->click();
        // Per-level results reach the field unless it takes the final one only.
        if (i == 0 && picks.size() > 1)
            QCOMPARE(field->text(), finalOnly ? before : picks.first());
    }
    QVERIFY(!picker->isVisible());
    QCOMPARE(field->text(), text);
    QCOMPARE(field->areaIds(), areaIds);
    QCOMPARE(field->accessibleName(), accessible);

    // Typing forgets the picked area.
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_A);
    QCOMPARE(field->areaIds(), QString());
    QCOMPARE(field->accessibleName(), QString());
}

void PickersSuite::areaFieldPickerOwnership_data()
{
    QTest::addColumn<bool>("withParent");  // a picker parent that is destroyed before the field; else none
    QTest::newRow("picker parent destroyed first") << true;
    QTest::newRow("picker without parent") << false;
}

void PickersSuite::areaFieldPickerOwnership()
{
    QFETCH(bool, withParent);

    auto* field = new CAddressEdit;
    field->setGeometry(10, 10, 150, 25);
    auto* host = withParent ? new QWidget : nullptr;
    field->setPickerParent(host);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(field));

    auto openPickers = [] {
        QList<AddrEditWidget*> found;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* picker = qobject_cast<AddrEditWidget*>(widget))
                found << picker;
        }
        return found;
    };

    click(field);
    QCOMPARE(openPickers().size(), 1);
    QPointer<AddrEditWidget> first(openPickers().first());
    QCOMPARE(first->parentWidget(), host);
    if (withParent) {
        delete host;
        QVERIFY(first.isNull());
    }

    // The field opens a fresh picker, and does not touch the one that went
    // with its parent.
    click(field);
    QCOMPARE(openPickers().size(), 1);
    QPointer<AddrEditWidget> second(openPickers().first());
    QVERIFY(second != first);
    QVERIFY(second->isVisible());
    QVERIFY(!second->parentWidget());
    buttonNamed(tabsOf(second), QStringLiteral("北京"))->click();
    QCOMPARE(field->text(), QStringLiteral("北京"));

    // A picker without parent goes with its field.
    delete field;
    QVERIFY(second.isNull());
}

// ---- address edit dialog ------------------------------------------------------

void PickersSuite::addressSplit_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("areaField");
    QTest::addColumn<QString>("detailField");
    QTest::addColumn<QStringList>("record");  // state, city, district, reserved, detail

    QTest::newRow("three parts") << "浙江-杭州市-上城区,  解放路 18 号 " << "浙江-杭州市-上城区"
                                 << "  解放路 18 号 "
                                 << QStringList{"浙江", "杭州市", "上城区", "", "解放路 18 号"};
    QTest::newRow("municipality") << "北京-东城区,东直门 1 号" << "北京-东城区" << "东直门 1 号"
                                  << QStringList{"北京", "北京", "东城区", "", "东直门 1 号"};
    QTest::newRow("one part") << "浙江,文三路" << "浙江" << "文三路" << QStringList{"浙江", "", "", "", "文三路"};
    QTest::newRow("four parts") << "a-b-c-d,x" << "a-b-c-d" << "x" << QStringList{"a", "b", "c", "", "x"};
    QTest::newRow("more commas") << "浙江-杭州市,一路,二号" << "浙江-杭州市" << "一路,二号"
                                 << QStringList{"浙江", "浙江", "杭州市", "", "一路,二号"};
    QTest::newRow("no comma") << "浙江-杭州市" << "浙江-杭州市" << "浙江-杭州市"
                              << QStringList{"浙江", "浙江", "杭州市", "", "浙江-杭州市"};
    QTest::newRow("empty area") << ",解放路" << "" << "解放路" << QStringList{"", "", "", "", "解放路"};
}

void PickersSuite::addressSplit()
{
    QFETCH(QString, address);
    QFETCH(QString, areaField);
    QFETCH(QString, detailField);
    QFETCH(QStringList, record);

    edtaddrdialog dialog;
    QCOMPARE(dialog.size(), QSize(230, 110));
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QList<zorva_saveaddr_t> got;
    connect(&dialog, &edtaddrdialog::editfinish, this, [&got](const zorva_saveaddr_t& addr) { got << addr; });
    auto* area = dialog.findChild<CAddressEdit*>(QStringLiteral("addrlineedt"));
    auto* detail = dialog.findChild<QLineEdit*>(QStringLiteral("detaillineedt"));
    QVERIFY(area && detail);
    area->setAreaIds(QStringLiteral("3301"));

    dialog.show();
    dialog.setAddr(address);
    QCOMPARE(area->text(), areaField);
    QCOMPARE(detail->text(), detailField);
    QCOMPARE(area->areaIds(), QString(areaField.isEmpty() ? "3301" : ""));

    dialog.findChild<QPushButton*>(QStringLiteral("Okbtn"))->click();
    QCOMPARE(got.size(), 1);
    const zorva_saveaddr_t& addr = got.first();
    QCOMPARE((QStringList{addr.state, addr.city, addr.district, addr.reserved, addr.detail}), record);
    QVERIFY(!dialog.isVisible());
}

void PickersSuite::addressBlankDetailRefused_data()
{
    QTest::addColumn<QString>("detail");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("tab and blank") << "\t ";
}

void PickersSuite::addressBlankDetailRefused()
{
    QFETCH(QString, detail);
    edtaddrdialog dialog;
    int emitted = 0;
    connect(&dialog, &edtaddrdialog::editfinish, this, [&emitted] { ++emitted; });
    dialog.setAddr(QStringLiteral("浙江-杭州市-上城区,") + detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    TestKit::ModalAnswerer answerer;
    dialog.findChild<QPushButton*>(QStringLiteral("Okbtn"))->click();
    answerer.setEnabled(false);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(answerer.last().text, QStringLiteral("详细地址不能为空"));
    QCOMPARE(emitted, 0);
    QVERIFY(dialog.isVisible());
}

void PickersSuite::addressCancelAndPickerPlacement()
{
    QWidget page;
    page.resize(400, 300);
    auto* dialog = new edtaddrdialog(&page);
    int emitted = 0;
    connect(dialog, &edtaddrdialog::editfinish, this, [&emitted] { ++emitted; });
    dialog->setAddr(QStringLiteral("浙江-杭州市,解放路"));
    page.show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // The area field opens a depth-4 picker above the pointer.
    auto* area = dialog->findChild<CAddressEdit*>(QStringLiteral("addrlineedt"));
    QCursor::setPos(QPoint(800, 600));
    click(area);
    auto* picker = area->findChild<AddrEditWidget*>();
    QVERIFY(picker);
    QCOMPARE(picker->size(), QSize(430, 351));
    QCOMPARE(picker->pos(), QCursor::pos() + QPoint(-205, -364));
    buttonNamed(tabsOf(picker)->widget(0), QStringLiteral("浙江"))->click();
    buttonNamed(tabsOf(picker)->widget(1), QStringLiteral("宁波市"))->click();
    buttonNamed(tabsOf(picker)->widget(2), QStringLiteral("海曙区"))->click();
    QCOMPARE(area->text(), QStringLiteral("浙江-宁波市-海曙区"));

    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("detaillineedt")), QStringLiteral("No.1"));
    dialog->findChild<QPushButton*>(QStringLiteral("Cancelbtn"))->click();
    QCOMPARE(emitted, 0);
    QVERIFY(!dialog->isVisible());
}

// ---- one-line edit dialog ---------------------------------------------------

void PickersSuite::oneLineKeys_data()
{
    QTest::addColumn<QStringList>("keys");  // setKey calls in order; empty: never called
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("maxLength");

    QTest::newRow("mobile") << QStringList{"RECEIVER_MOBILE"} << "138a+-0012345678" << "13800123456" << 11;
    QTest::newRow("zip") << QStringList{"RECEIVER_ZIP"} << "31x00 129" << "310012" << 6;
    QTest::newRow("memo") << QStringList{"SELLER_MEMO"} << "Ab+- #12" << "Ab+- #12" << 32768;
    QTest::newRow("memo after zip") << QStringList{"RECEIVER_ZIP", "SELLER_MEMO"} << "abc-123" << "abc-123"
                                    << 32768;
    QTest::newRow("zip keys are case-sensitive") << QStringList{"receiver_zip"} << "ab12" << "ab12" << 32768;
    QTest::newRow("no key") << QStringList() << QString(40, QLatin1Char('x')) << QString(30, QLatin1Char('x'))
                            << 30;
}

void PickersSuite::oneLineKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, maxLength);

    editdialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("editdialog"));
    QCOMPARE(dialog.size(), QSize(257, 50));
    auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("contentlineedt"));
    QVERIFY(line);
    for (const QString& key : keys)
        dialog.setKey(key);
    QCOMPARE(line->maxLength(), maxLength);
    dialog.setContent(QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(line, typed);
    QCOMPARE(line->text(), shown);

    QStringList sent;
    connect(&dialog, &editdialog::editfinish, this,
            [&sent](const QString& key, QString& text) { sent << key << text; });
    dialog.findChild<QPushButton*>(QStringLiteral("Okbtn"))->click();
    QCOMPARE(sent, (QStringList{keys.value(keys.size() - 1), shown}));
}

void PickersSuite::oneLineResult()
{
    editdialog dialog;
    QStringList sent;
    connect(&dialog, &editdialog::editfinish, this,
            [&sent](const QString& key, QString& text) { sent << key << text; });
    auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("contentlineedt"));

    dialog.setKey(QStringLiteral("RECEIVER_ZIP"));
    dialog.setContent(QStringLiteral("3100123"));
    QCOMPARE(line->text(), QStringLiteral("310012"));

    dialog.setKey(QStringLiteral("RECEIVER_NAME"));
    dialog.setContent(QStringLiteral("  张 三 \t"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QApplication::focusWidget(), line);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(sent, (QStringList{"RECEIVER_NAME", "张 三"}));
    QVERIFY(!dialog.isVisible());

    sent.clear();
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("Cancelbtn"))->click();
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(sent.isEmpty());
}

// ---- courier-network picker and field -------------------------------------------

void PickersSuite::courierCommonPage()
{
    explistdialog picker;
    picker.setExpMap(MarkMap{{"1001", {"顺丰速运", "1001"}}});
    QSignalSpy picked(&picker, &explistdialog::selectFinished);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QCOMPARE(picker.size(), QSize(500, 565));
    QCOMPARE(picker.windowTitle(), QStringLiteral("设置快递网络"));

    auto* tabs = picker.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->count(), 7);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(5), QStringLiteral("QRSTU"));
    auto* common = picker.findChild<QWidget*>(QStringLiteral("Commwidget"));
    QCOMPARE(buttonsIn(common).size(), 10);
    for (int i = 1; i < 7; ++i)
        QVERIFY(buttonsIn(tabs->widget(i)).isEmpty());

    QVERIFY(isMarked(buttonNamed(common, QStringLiteral("顺丰速运"))));
    QVERIFY(isPickable(buttonNamed(common, QStringLiteral("EMS"))));
    QCOMPARE(buttonNamed(common, QStringLiteral("新顺丰（NSF）"))->accessibleName(), QStringLiteral("2078"));

    // A marked network cannot be picked.
    QTest::mouseClick(buttonNamed(common, QStringLiteral("顺丰速运")), Qt::LeftButton);
    QCOMPARE(picked.count(), 0);
    const QString shot = shotChecked(&picker, QStringLiteral("pickers_courier_marked"));
    QCOMPARE(QImage(shot).size(), QSize(500, 565));

    QTest::mouseClick(buttonNamed(common, QStringLiteral("EMS")), Qt::LeftButton);
    QCOMPARE(spied(picked), QStringList{"EMS|999"});
    QVERIFY(!picker.isVisible());
}

void PickersSuite::courierMarkedOnEveryTab()
{
    // One network listed on two letter pages as well as on the common page.
    QVERIFY(sqlOperationS::GetInstance()->insert(QStringLiteral("netinfo"),
                                                 QStringList{"net_id", "net_name", "first_letter"},
                                                 {"1001", "顺丰速运（航空）", "H"})
            >= 0);
    {
        explistdialog picker;
        picker.setExpMap(MarkMap{{"1001", {"顺丰速运", "1001"}}, {"2001", {"安能物流", "2001"}}});
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* tabs = picker.findChild<QTabWidget*>(QStringLiteral("tabWidget"));

        QVERIFY(isMarked(buttonNamed(picker.findChild<QWidget*>(QStringLiteral("Commwidget")), "顺丰速运")));
        tabs->setCurrentIndex(5);
        QVERIFY(isMarked(buttonNamed(tabs->widget(5), QStringLiteral("顺丰速运"))));
        QVERIFY(isPickable(buttonNamed(tabs->widget(5), QStringLiteral("申通快递"))));
        QTest::qWait(20);
        shotChecked(&picker, QStringLiteral("pickers_courier_marked_qrstu"));
        tabs->setCurrentIndex(2);
        QVERIFY(isMarked(buttonNamed(tabs->widget(2), QStringLiteral("顺丰速运（航空）"))));
        tabs->setCurrentIndex(1);
        QVERIFY(isMarked(buttonNamed(tabs->widget(1), QStringLiteral("安能物流"))));
        QVERIFY(isPickable(buttonNamed(tabs->widget(1), QStringLiteral("安信达快递"))));
    }

    // A second picker, as the field opens it, marks them all again.
    explistdialog next;
    next.setExpMap(MarkMap{{"1001", {"顺丰速运", "1001"}}});
    auto* nextTabs = next.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    nextTabs->setCurrentIndex(2);
    QVERIFY(isMarked(buttonNamed(nextTabs->widget(2), QStringLiteral("顺丰速运（航空）"))));
    nextTabs->setCurrentIndex(5);
    QVERIFY(isMarked(buttonNamed(nextTabs->widget(5), QStringLiteral("顺丰速运"))));
}

void PickersSuite::courierLetterPages()
{
    explistdialog picker;
    picker.setExpMap(MarkMap());
    QSignalSpy picked(&picker, &explistdialog::selectFinished);
    picker.show();
    auto* tabs = picker.findChild<QTabWidget*>(QStringLiteral("tabWidget"));

    tabs->setCurrentIndex(1);
    const QList<QPushButton*> abcd = buttonsIn(tabs->widget(1));
    QStringList names;
    QStringList letters;
    for (QPushButton* button : abcd)
        names << button->text();
    QCOMPARE(names, (QStringList{"安能物流", "安信达快递", "百世汇通", "百福东方", "包裹平邮", "城市之星",
                                 "大田物流", "德邦物流", "东方快递"}));
    auto* grid = abcd.first()->parentWidget()->findChild<QGridLayout*>();
    QVERIFY(grid);
    int row = -1, column = -1, span = 0;
    grid->getItemPosition(grid->indexOf(abcd.at(7)), &row, &column, &span, &span);
    QCOMPARE(QPoint(column, row), QPoint(1, 2));
    QCOMPARE(abcd.first()->size(), QSize(170, 20));
    QCOMPARE(abcd.first()->toolTip(), QStringLiteral("安能物流"));
    QVERIFY(isPickable(abcd.first()));

    // Shown again, the page is neither filled nor connected a second time.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(buttonsIn(tabs->widget(1)).size(), abcd.size());
    picker.setExpMap(MarkMap{{"2005", {"城市之星", "2005"}}});
    tabs->setCurrentIndex(1);
    QCOMPARE(buttonsIn(tabs->widget(1)).size(), abcd.size());
    QVERIFY(isMarked(buttonNamed(tabs->widget(1), QStringLiteral("城市之星"))));

    QTest::mouseClick(buttonNamed(tabs->widget(1), QStringLiteral("德邦物流")), Qt::LeftButton);
    QCOMPARE(spied(picked), QStringList{"德邦物流|2007"});
    QVERIFY(!picker.isVisible());
}

void PickersSuite::courierNamesStayText()
{
    const QString name = QStringLiteral("<b>粗体</b>&amp;快递");
    QVERIFY(sqlOperationS::GetInstance()->insert(QStringLiteral("netinfo"),
                                                 QStringList{"net_id", "net_name", "first_letter"},
                                                 {"9001", name, "C"})
            >= 0);
    explistdialog picker;
    picker.setExpMap(MarkMap());
    picker.show();
    auto* tabs = picker.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(1);
    QPushButton* button = buttonNamed(tabs->widget(1), name);
    QVERIFY(button);
    QCOMPARE(testkit::autoTextOf(button->toolTip()), name);
}

void PickersSuite::courierField()
{
    QWidget window;
    auto* field = new CExpListEdit(&window);
    field->setGeometry(10, 10, 150, 25);
    field->setExpMap(MarkMap{{"1002", {"宅急送", "1002"}}});
    QSignalSpy finished(field, &CExpListEdit::SelectExpFinished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    click(field, Qt::RightButton);
    click(field, Qt::MiddleButton);
    QVERIFY(!field->findChild<explistdialog*>());

    click(field);
    auto* picker = field->findChild<explistdialog*>();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    QVERIFY(picker->isModal());
    QVERIFY(picker->isResizable());
    auto* common = picker->findChild<QWidget*>(QStringLiteral("Commwidget"));
    QVERIFY(isMarked(buttonNamed(common, QStringLiteral("宅急送"))));

    // A map handed over now reaches the next picker only.
    field->setExpMap(MarkMap());
    QVERIFY(isMarked(buttonNamed(common, QStringLiteral("宅急送"))));
    QTest::mouseClick(buttonNamed(common, QStringLiteral("顺丰速运")), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("顺丰速运"));
    QCOMPARE(field->accessibleName(), QStringLiteral("1001"));
    QCOMPARE(spied(finished), QStringList{"顺丰速运|1001"});

    QPointer<explistdialog> first(picker);
    click(field);
    QVERIFY(first.isNull());
    picker = field->findChild<explistdialog*>();
    QVERIFY(isPickable(buttonNamed(picker->findChild<QWidget*>(QStringLiteral("Commwidget")), "宅急送")));
    picker->close();

    // A drag that selects text opens nothing; nor does the click that clears
    // the selection.
    dragAcross(field);
    QCOMPARE(field->findChildren<explistdialog*>().size(), 1);
    click(field);
    QCOMPARE(field->findChildren<explistdialog*>().size(), 1);

    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, QStringLiteral("x"));
    QCOMPARE(field->accessibleName(), QStringLiteral("1001"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->accessibleName(), QString());
}

void PickersSuite::courierNetworksUnread_data()
{
    QTest::addColumn<bool>("lostBefore");
    QTest::newRow("page lost before the networks") << true;
    QTest::newRow("page lost past some networks") << false;
}

// The networks' table with a page lost: the picker lists none of a letter
// page (not those read before the loss as all), says so once for each
// showing, and a showing after the table is whole lists them.
void PickersSuite::courierNetworksUnread()
{
    QFETCH(bool, lostBefore);
    std::unique_ptr<TestKit::DamagedPage> damage;
    const int readBefore = networksWithALostPage(m_env->path(QStringLiteral("DB/brova.db")), lostBefore, &damage);
    QVERIFY(damage->isDamaged());
    QCOMPARE(readBefore > 0, !lostBefore);
    QVERIFY(readBefore >= 0);

    TestKit::ModalAnswerer answerer;
    explistdialog picker;
    answerer.leaveOpen(&picker);
    picker.setExpMap(MarkMap());
    picker.show();
    auto* tabs = picker.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(1);
    QCOMPARE(buttonsIn(tabs->widget(1)).size(), 0);
    QTRY_COMPARE(answerer.texts(), QStringList{kNetworksUnread});
    // Another page of the same showing: as empty, not told again.
    tabs->setCurrentIndex(5);
    QCOMPARE(buttonsIn(tabs->widget(5)).size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.count(), 1);
    // Shown again, the page in view is read again and the failure told again.
    picker.hide();
    picker.show();
    QTRY_COMPARE(answerer.count(), 2);
    QCOMPARE(buttonsIn(tabs->widget(5)).size(), 0);

    // The table whole, the next showing lists the page in view, and the
    // page left unread lists its networks when chosen.
    damage->restore();
    answerer.clear();
    picker.hide();
    picker.show();
    QVERIFY(buttonNamed(tabs->widget(5), QStringLiteral("申通快递")));
    tabs->setCurrentIndex(1);
    QCOMPARE(buttonsIn(tabs->widget(1)).size(), 9);
    QCOMPARE(buttonsIn(tabs->widget(1)).first()->text(), QStringLiteral("安能物流"));
    QCoreApplication::processEvents();
    QCOMPARE(answerer.texts(), QStringList());
}

void PickersSuite::missingRegionDatabase()
{
    QVERIFY(QFile::remove(m_env->path(QStringLiteral("DB/brova.db"))));

    // The regions below a province cannot be read: said, and no province
    // (a municipality neither) is taken as the area for want of them.
    AddrEditWidget area(4);
    QSignalSpy finished(&area, &AddrEditWidget::notifySelectFinished);
    area.show();
    QTabWidget* tabs = tabsOf(&area);
    TestKit::ModalAnswerer answerer;
    buttonNamed(tabs->widget(0), QStringLiteral("浙江"))->click();
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(buttonsIn(tabs->widget(1)).isEmpty());
    buttonNamed(tabs->widget(0), QStringLiteral("上海"))->click();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(answerer.texts(), (QStringList{QStringLiteral("地区数据读取失败！"), QStringLiteral("地区数据读取失败！")}));

    // No letter page lists a network, and the picker says why once; the
    // common networks are still there to pick.
    answerer.clear();
    explistdialog couriers;
    answerer.leaveOpen(&couriers);
    couriers.setExpMap(MarkMap{{"999", {"EMS", "999"}}});
    QSignalSpy picked(&couriers, &explistdialog::selectFinished);
    couriers.show();
    auto* courierTabs = couriers.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    for (int i = 1; i < 7; ++i) {
        courierTabs->setCurrentIndex(i);
        QVERIFY(buttonsIn(courierTabs->widget(i)).isEmpty());
    }
    QTRY_COMPARE(answerer.texts(), QStringList{kNetworksUnread});
    answerer.setEnabled(false);
    courierTabs->setCurrentIndex(0);
    auto* common = couriers.findChild<QWidget*>(QStringLiteral("Commwidget"));
    QVERIFY(isMarked(buttonNamed(common, QStringLiteral("EMS"))));
    QTest::mouseClick(buttonNamed(common, QStringLiteral("中通快递")), Qt::LeftButton);
    QCOMPARE(spied(picked), QStringList{"中通快递|1502"});
}

// ---- picker layout --------------------------------------------------------

void PickersSuite::pickerTabCaptionsWhole_data()
{
    QTest::addColumn<int>("depth");  // 0: the courier-network picker
    QTest::newRow("courier networks") << 0;
    QTest::newRow("area, depth 4") << 4;
}

void PickersSuite::pickerTabCaptionsWhole()
{
    QFETCH(int, depth);
    QScopedPointer<QWidget> picker(shownPicker(depth));
    QVERIFY(QTest::qWaitForWindowExposed(picker.data()));
    QTabBar* bar = tabsOf(picker.data())->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // The room the style leaves for the caption inside the tab.
        QStyleOptionTab option;
        option.initFrom(bar);
        option.shape = bar->shape();
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const int needed = bar->fontMetrics().horizontalAdvance(option.text);
        QVERIFY2(room.width() >= needed,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(option.text).arg(room.width()).arg(needed)));
        QVERIFY2(bar->rect().contains(option.rect), qPrintable(option.text));
    }
}

void PickersSuite::pickerButtonsPackedAtTop_data()
{
    QTest::addColumn<int>("depth");  // 0: the courier-network picker
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<int>("tab");

    QTest::newRow("area cities") << 3 << QStringList{"浙江"} << 1;
    QTest::newRow("area counties") << 4 << QStringList{"浙江", "杭州市"} << 2;
    QTest::newRow("courier letters") << 0 << QStringList() << 1;
}

void PickersSuite::pickerButtonsPackedAtTop()
{
    QFETCH(int, depth);
    QFETCH(QStringList, picks);
    QFETCH(int, tab);

    QScopedPointer<QWidget> picker(shownPicker(depth));
    QVERIFY(QTest::qWaitForWindowExposed(picker.data()));
    QTabWidget* tabs = tabsOf(picker.data());
    for (const QString& pick : picks)
        buttonNamed(tabs->currentWidget(), pick)->click();
    tabs->setCurrentIndex(tab);
    QWidget* page = tabs->widget(tab);
    const QList<QPushButton*> buttons = buttonsIn(page);
    QVERIFY(buttons.size() > 6);
    // Buttons that join a shown page are shown from the event loop.
    QTRY_VERIFY(buttons.last()->isVisible());
    page->layout()->activate();

    // The distinct tops of the button rows, from the top of the page.
    QList<int> tops;
    for (QPushButton* button : buttons) {
        const int top = button->mapTo(page, QPoint(0, 0)).y();
        if (!tops.contains(top))
            tops << top;
    }
    std::sort(tops.begin(), tops.end());
    QVERIFY(tops.size() >= 3);

    auto* grid = buttons.first()->parentWidget()->findChild<QGridLayout*>();
    if (!grid)
        grid = qobject_cast<QGridLayout*>(page->layout());
    QVERIFY(grid);
    const int margin = page->layout()->contentsMargins().top()
                       + (grid == page->layout() ? 0 : grid->contentsMargins().top());
    QCOMPARE(tops.first(), margin);
    const int pitch = buttons.first()->height() + grid->verticalSpacing();
    for (int i = 1; i < tops.size(); ++i)
        QCOMPARE(tops.at(i) - tops.at(i - 1), pitch);
}

QTEST_MAIN(PickersSuite)
#include "tst_pickers.moc"
