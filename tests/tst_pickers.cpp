// The date field and its calendar.
#include "control_base/ccalendarwidget.h"
#include "control_base/cdateedit.h"

#include "testenv.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace ZORVA::gui;

Q_DECLARE_METATYPE(QValidator::State)

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A plain click, as a hand makes it: press and release at one point.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(5, 5))
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Press at the left end, drag to the right end with the button held, release.
void dragAcross(QWidget* widget)
{
    const QPoint from(3, widget->height() / 2);
    const QPoint to(widget->width() - 3, widget->height() / 2);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QList<QPushButton*> buttonsIn(QWidget* root)
{
    return root->findChildren<QPushButton*>();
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
    void dateFieldOpensOnPlainClick_data();
    void dateFieldOpensOnPlainClick();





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
    auto* popup = field.findChild<CCalendarWidget*>();
    QVERIFY(popup);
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
    QCOMPARE(captionOf(popup)->text(), QStringLiteral("2016年03月"));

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

    auto* popup = field->findChild<CCalendarWidget*>();
    auto* calendar = popup->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QCOMPARE(popup->size(), QSize(290, 220));
    QCOMPARE(calendar->geometry(), QRect(1, 30, 288, 189));
    QCOMPARE(popup->windowTitle(), QStringLiteral("选择日期"));

    field->setText(QStringLiteral("2016-03-31"));
    iconButton->click();
    QVERIFY(popup->isVisible());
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

void PickersSuite::dateFieldOpensOnPlainClick_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left click") << "left" << true;
    QTest::newRow("right click") << "right" << false;
    QTest::newRow("drag selection") << "drag" << false;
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
    auto* popup = field->findChild<CCalendarWidget*>();
    QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);

    const QPoint pointer(600, 400);
    QCursor::setPos(pointer);
    if (gesture == QLatin1String("left"))
        click(field);
    else if (gesture == QLatin1String("right"))
        click(field, Qt::RightButton);
    else
        dragAcross(field);
    QCOMPARE(popup->isVisible(), opens);
    if (opens) {
        QCOMPARE(popup->pos(), QCursor::pos() + QPoint(-110, 15));
        QCOMPARE(field->selectedDate(), QDate(2016, 5, 6));
    }
}

QTEST_MAIN(PickersSuite)
#include "tst_pickers.moc"
