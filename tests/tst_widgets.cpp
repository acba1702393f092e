// The shared widgets: dialog base, loading dialog, picture button, check-box
// table, folding side panel, validated line edits and the paged query base.
#include "control_base/cbasedialog.h"
#include "control_base/centerwidgetbase.h"
#include "control_base/clineedit.h"
#include "control_base/cprogressdialog.h"
#include "control_base/cpushbutton.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"

#include "fakeservice.h"
#include "testenv.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QCheckBox>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "mouse.h"

using namespace ZORVA::gui;

Q_DECLARE_METATYPE(QValidator::State)

using testkit::drag;

namespace {

QImage normalised(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A dialog built on the base the way pages build theirs.
class SampleDialog : public CBaseDialog
{
public:
    explicit SampleDialog(QWidget* parent = nullptr)
        : CBaseDialog(parent)
    {
        setFixedSize(400, 260);
        setWindowTitle(QStringLiteral("修改备注"));
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        name = new QLineEdit(QStringLiteral("张三"));
        form->addRow(QStringLiteral("收件人："), name);
        form->addRow(QStringLiteral("卖家备注："), new QLineEdit(QStringLiteral("请尽快发货")));
        layout->addLayout(form);
        layout->addStretch();
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(new QPushButton(QStringLiteral("确定")));
        buttons->addWidget(new QPushButton(QStringLiteral("取消")));
        layout->addLayout(buttons);
    }
    QLineEdit* name = nullptr;
};

QPushButton* stripButton(QWidget* dialog, const char* picture)
{
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton* button : buttons) {
        if (button->styleSheet().contains(QLatin1String(picture)))
            return button;
    }
    return nullptr;
}

// The paged base with the filter widgets a list page registers.
class TestPage : public CenterWidgetBase
{
public:
    explicit TestPage(QWidget* parent = nullptr)
        : CenterWidgetBase(parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* filters = new QHBoxLayout;
        nick = new QLineEdit;
        nick->setObjectName(QStringLiteral("buyerNick_lineEdit"));
        shop = new QComboBox;
        shop->setObjectName(QStringLiteral("shopName_comboBox"));
        shop->addItem(QStringLiteral("全部"));
        shop->addItem(QStringLiteral("旗舰店"), QStringLiteral("123"));
        begin = new QDateTimeEdit;
        begin->setObjectName(QStringLiteral("qubegin_dateTimeEdit"));
        filters->addWidget(new QLabel(QStringLiteral("买家昵称：")));
        filters->addWidget(nick);
        filters->addWidget(new QLabel(QStringLiteral("店铺：")));
        filters->addWidget(shop);
        filters->addWidget(new QLabel(QStringLiteral("付款时间：")));
        filters->addWidget(begin);
        more = new QPushButton;
        filters->addWidget(more);
        filters->addStretch();
        layout->addLayout(filters);
        panel = new QWidget;
        auto* extra = new QHBoxLayout(panel);
        extra->addWidget(new QLabel(QStringLiteral("收货地区：")));
        extra->addWidget(new QLineEdit);
        layout->addWidget(panel);
        table = new CTableWidget(true);
        layout->addWidget(table);
        layout->addWidget(pagingWidget());
        setMoreButton(more, panel);
        initQueryParams();
        initFilterWidgets();
    }

    // Queries as a page does: rebuild after a search, else repeat with the
    // page and size rewritten by the base.
    void queryList() override
    {
        calls << QStringLiteral("queryList");
        if (m_rebuildQuery) {
            m_lastQuery = buildQueryString() + QStringLiteral("shopType=1");
            m_rebuildQuery = false;
        }
        sent << m_lastQuery;
        if (service) {
            QNetworkRequest request(service->url(QStringLiteral("queryTrade")));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            QNetworkReply* reply = manager.post(request, m_lastQuery.toUtf8());
            ++pending;
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                --pending;
                reply->deleteLater();
            });
        }
    }
    void initQueryParams() override
    {
        m_queryParams.insert(QStringLiteral("buyerNick"), QString());
        m_queryParams.insert(QStringLiteral("qubeginTime"), QString());
        m_queryParams.insert(QStringLiteral("shopId"), QString());
        m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
        m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
    }
    void initFilterWidgets() override
    {
        m_filterWidgets.insert(nick, QStringLiteral("buyerNick"));
        m_filterWidgets.insert(shop, QStringLiteral("shopId"));
        m_filterWidgets.insert(begin, QStringLiteral("qubeginTime"));
    }
    void afterShowQuery() override { calls << QStringLiteral("afterShowQuery"); }

    void search()
    {
        setResetPaging(1);
        m_rebuildQuery = true;
        queryList();
    }
    void reply(const QString& totalPage, const QString& totalCount)
    {
        m_totalPage = totalPage;
        m_totalCount = totalCount;
        updatePageInfo();
    }
    void addFilter(QWidget* widget, const QString& key, const QString& defaultValue, bool withParam = true)
    {
        if (withParam)
            m_queryParams.insert(key, defaultValue);
        m_filterWidgets.insert(widget, key);
    }
    QMap<QString, QString> params() const { return m_queryParams; }
    // The paging bar's controls, by their object names.
    QComboBox* sizeChoice() const { return findChild<QComboBox*>(QStringLiteral("count_comboBox")); }
    QLineEdit* pageField() const { return findChild<QLineEdit*>(QStringLiteral("page_lineEdit")); }
    QLabel* countLabel() const { return findChild<QLabel*>(QStringLiteral("label")); }
    QLabel* footerLabel() const { return findChild<QLabel*>(QStringLiteral("label_2")); }
    QString lastQuery() const { return m_lastQuery; }

    QLineEdit* nick = nullptr;
    QComboBox* shop = nullptr;
    QDateTimeEdit* begin = nullptr;
    QPushButton* more = nullptr;
    QWidget* panel = nullptr;
    CTableWidget* table = nullptr;
    QStringList calls;
    QStringList sent;
    TestKit::FakeService* service = nullptr;
    QNetworkAccessManager manager;
    int pending = 0;  // requests posted and not yet answered
};

QTableWidgetItem* checkItem(const QString& text, Qt::CheckState state = Qt::Unchecked)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(state);
    return item;
}

void fillTable(CTableWidget* table, int rows, int columns)
{
    table->setColumnCount(columns);
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        table->setItem(r, 0, checkItem(QString()));
        for (int c = 1; c < columns; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("订单%1-%2").arg(r).arg(c)));
    }
}

// Clicks the check indicator of a row's column-0 item, the way a user does.
void clickCheckIndicator(CTableWidget* table, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualItemRect(table->item(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = table->item(row, 0)->checkState();
    const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

QList<Qt::CheckState> rowStates(const QTableWidget* table)
{
    QList<Qt::CheckState> states;
    for (int r = 0; r < table->rowCount(); ++r)
        states << table->item(r, 0)->checkState();
    return states;
}

} // namespace

class WidgetsSuite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // dialog base
    void dialogStripButtonsFollowHints();
    void dialogShowsCheckIndicators();
    void dialogPressBands_data();
    void dialogPressBands();
    void dialogKeepsLayoutBelowStrip();
    void dialogDragOfMaximisedRestores();

    // loading dialog
    void progressValueSteps_data();
    void progressValueSteps();
    void progressStepBenchmark_data();
    void progressStepBenchmark();
    void progressDelayWaits();
    void progressDragBand_data();
    void progressDragBand();
    void progressEscapeOnlyHides();
    void progressCloseEndsApplication();

    // picture button
    void pictureButtonLooks_data();
    void pictureButtonLooks();
    void pictureButtonFourFrameStrip();

    // check-box table
    void headerBoxChecksAllRows();
    void headerReleasePoint_data();
    void headerReleasePoint();
    void rowChecksDriveHeader();
    void setHeadCheckedLeavesRows();
    void clearTableUnchecksHeader();
    void copyByMenu_data();
    void copyByMenu();
    void copyByKey_data();
    void copyByKey();
    void copyMenuOutlivesCell_data();
    void copyMenuOutlivesCell();
    void fillBenchmark();

    // side panel
    void sidePanelSizes_data();
    void sidePanelSizes();

    // validated line edits
    void wordKind_data();
    void wordKind();
    void lettersKind_data();
    void lettersKind();
    void positiveNumberKind_data();
    void positiveNumberKind();
    void digitsKind_data();
    void digitsKind();
    void moneyKind_data();
    void moneyKind();
    void alphanumericKind_data();
    void alphanumericKind();
    void postCodeKind_data();
    void postCodeKind();
    void phoneKind_data();
    void phoneKind();
    void mobileKind_data();
    void mobileKind();
    void typing_data();
    void typing();
    void kindNoneDropsValidator();
    void clickedLineEditReportsLeftPress();

    // paged query base
    void queryForExample();
    void comboReadings_data();
    void comboReadings();
    void lineEditReadings_data();
    void lineEditReadings();
    void dateReadings();
    void unregisteredAndUnnamedWidgetsAreSkipped();
    void footer_data();
    void footer();
    void pagingCalls_data();
    void pagingCalls();
    void pageSizeChoice();
    void resetPagingOnSearch();
    void showRunsResetQueryHook();
    void foldToggle();
    void oneRequestPerAction_data();
    void oneRequestPerAction();
    void valuesArriveEncoded();

    // screenshots
    void screenshots();

private:
    void checkKind(int kind);
};

void WidgetsSuite::initTestCase()
{
    // The font the program sets at start-up.
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QVERIFY(QFile::exists(QStringLiteral(":/images/style.qss")));
    QVERIFY(!QPixmap(QStringLiteral(":/images/percent_50.png")).isNull());
}

// ---------------------------------------------------------------- dialog base

void WidgetsSuite::dialogStripButtonsFollowHints()
{
    SampleDialog dialog;
    dialog.show();
    dialog.grab();
    QPushButton* min = stripButton(&dialog, "min_0.png");
    QPushButton* max = stripButton(&dialog, "window_max.png");
    QPushButton* close = stripButton(&dialog, "btn_close.png");
    QVERIFY(min && max && close);
    QVERIFY(min->isHidden());
    QVERIFY(max->isHidden());
    QVERIFY(!close->isHidden());
    QCOMPARE(close->geometry(), QRect(dialog.width() - 30, 5, 24, 24));

    dialog.setWindowFlags(dialog.windowFlags() ^ Qt::WindowMinimizeButtonHint);
    dialog.show();
    dialog.grab();
    QVERIFY(!min->isHidden());
    QVERIFY(max->isHidden());
    QCOMPARE(min->pos(), QPoint(dialog.width() - 54, 5));

    dialog.setWindowFlags(dialog.windowFlags() ^ Qt::WindowMaximizeButtonHint);
    dialog.show();
    dialog.grab();
    QVERIFY(!max->isHidden());
    QCOMPARE(min->pos(), QPoint(dialog.width() - 78, 5));
    QCOMPARE(max->pos(), QPoint(dialog.width() - 54, 5));

    const QList<QLabel*> labels = dialog.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    const bool titled = std::any_of(labels.cbegin(), labels.cend(),
                                    [](QLabel* l) { return l->text() == QStringLiteral("修改备注"); });
    QVERIFY(titled);
}

void WidgetsSuite::dialogShowsCheckIndicators()
{
    // The shared style sheet must leave the indicators of radio buttons and
    // check boxes drawn, or a choice in a dialog cannot be seen.
    CBaseDialog dialog;
    auto* radio = new QRadioButton(QStringLiteral("甲"));
    auto* check = new QCheckBox(QStringLiteral("乙"));
    auto* column = new QVBoxLayout;
    column->addWidget(radio);
    column->addWidget(check);
    dialog.setLayout(column);
    dialog.resize(200, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (QWidget* button : {static_cast<QWidget*>(radio), static_cast<QWidget*>(check)}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
            &option, button);
        const QImage image = button->grab().toImage();
        const QColor corner = image.pixelColor(0, 0);
        int differing = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                if (image.valid(x, y) && image.pixelColor(x, y) != corner)
                    ++differing;
        QVERIFY2(differing > 4, qPrintable(button->metaObject()->className()));
    }
}

void WidgetsSuite::dialogPressBands_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QPoint>("press");  // negative coordinates count from the right or bottom
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("change");  // x, y, width, height differences

    const int left = Qt::LeftButton;
    QTest::newRow("above strip y5") << false << QPoint(100, 5) << QPoint(15, 12) << left << QRect();
    QTest::newRow("strip top y6") << false << QPoint(100, 6) << QPoint(15, 12) << left << QRect(15, 12, 0, 0);
    QTest::newRow("strip bottom y29") << false << QPoint(100, 29) << QPoint(-7, 3) << left << QRect(-7, 3, 0, 0);
    QTest::newRow("below strip y30") << false << QPoint(100, 30) << QPoint(15, 12) << left << QRect();
    QTest::newRow("right button on strip") << false << QPoint(100, 10) << QPoint(15, 12) << int(Qt::RightButton)
                                           << QRect();
    QTest::newRow("left edge, fixed") << false << QPoint(2, 150) << QPoint(20, 0) << left << QRect();
    QTest::newRow("bottom edge, fixed") << false << QPoint(100, -3) << QPoint(0, 20) << left << QRect();
    QTest::newRow("strip, resizable") << true << QPoint(100, 20) << QPoint(-30, 40) << left << QRect(-30, 40, 0, 0);
    QTest::newRow("left edge x4") << true << QPoint(4, 150) << QPoint(20, 0) << left << QRect(20, 0, -20, 0);
    QTest::newRow("left edge x5 is inside") << true << QPoint(5, 150) << QPoint(20, 0) << left << QRect();
    QTest::newRow("right edge") << true << QPoint(-4, 150) << QPoint(25, 9) << left << QRect(0, 0, 25, 0);
    QTest::newRow("top edge y4") << true << QPoint(200, 4) << QPoint(0, -15) << left << QRect(0, -15, 0, 15);
    QTest::newRow("bottom band h-9") << true << QPoint(200, -9) << QPoint(0, 30) << left << QRect(0, 0, 0, 30);
    QTest::newRow("above bottom band h-10") << true << QPoint(200, -10) << QPoint(0, 30) << left << QRect();
    QTest::newRow("bottom-left corner") << true << QPoint(2, -2) << QPoint(20, 20) << left << QRect(0, 0, 0, 20);
    QTest::newRow("top-right corner") << true << QPoint(-2, 2) << QPoint(20, -10) << left << QRect(0, -10, 0, 10);
    QTest::newRow("top-left corner") << true << QPoint(1, 1) << QPoint(-10, 10) << left << QRect(0, 10, 0, -10);
}

void WidgetsSuite::dialogPressBands()
{
    QFETCH(bool, resizable);
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(int, button);
    QFETCH(QRect, change);

    SampleDialog dialog;
    dialog.setResizable(resizable);
    dialog.move(200, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect before = dialog.geometry();
    const QPoint local(press.x() < 0 ? dialog.width() + press.x() : press.x(),
                       press.y() < 0 ? dialog.height() + press.y() : press.y());
    const QCursor cursorBefore = dialog.cursor();

    drag(&dialog, local, delta, Qt::MouseButton(button));

    const QRect after = dialog.geometry();
    QCOMPARE(QRect(after.x() - before.x(), after.y() - before.y(), after.width() - before.width(),
                   after.height() - before.height()),
             change);
    QCOMPARE(dialog.cursor().shape(), cursorBefore.shape());
    // A left edge dragged right keeps the right edge in place.
    if (change.x() != 0 && change.width() != 0)
        QCOMPARE(after.right(), before.right());
}

void WidgetsSuite::dialogKeepsLayoutBelowStrip()
{
    SampleDialog dialog;
    dialog.show();
    dialog.grab();
    QCOMPARE(dialog.layout()->geometry(), QRect(0, 30, dialog.width(), dialog.height() - 30));
    QVERIFY(dialog.name->geometry().top() >= 30);
}

void WidgetsSuite::dialogDragOfMaximisedRestores()
{
    SampleDialog dialog;
    dialog.setMinimumSize(300, 200);
    dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog.resize(400, 260);
    dialog.setWindowFlags(dialog.windowFlags() ^ Qt::WindowMaximizeButtonHint);
    dialog.move(100, 80);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    QPushButton* max = stripButton(&dialog, "window_max.png");
    QVERIFY(max && !max->isHidden());

    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_VERIFY(dialog.isMaximized());
    QVERIFY(max->styleSheet().contains(QLatin1String("window_normal.png")));
    QTRY_VERIFY(dialog.width() > 400);

    drag(&dialog, QPoint(100, 15), QPoint(10, 10));
    QTRY_VERIFY(!dialog.isMaximized());
    QVERIFY(max->styleSheet().contains(QLatin1String("window_max.png")));
    QTRY_COMPARE(dialog.size(), QSize(400, 260));
}

// ------------------------------------------------------------ loading dialog

void WidgetsSuite::progressValueSteps_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("picture");  // the percentage the picture shows
    QTest::addColumn<int>("bar");      // the hidden progress bar's value
    QTest::addColumn<bool>("paused");  // the last step let pending events run

    QTest::newRow("0") << QList<int>{0} << 0 << 0 << true;
    QTest::newRow("5") << QList<int>{5} << 5 << 5 << true;
    QTest::newRow("50") << QList<int>{5, 50} << 50 << 50 << true;
    QTest::newRow("100") << QList<int>{95, 100} << 100 << 100 << true;
    QTest::newRow("7 keeps the picture") << QList<int>{50, 7} << 50 << 7 << false;
    // The bar refuses values outside its range and keeps the last one.
    QTest::newRow("101 keeps the picture") << QList<int>{100, 101} << 100 << 100 << false;
    QTest::newRow("-5 keeps the picture") << QList<int>{20, -5} << 20 << 20 << false;
}

void WidgetsSuite::progressValueSteps()
{
    QFETCH(QList<int>, values);
    QFETCH(int, picture);
    QFETCH(int, bar);
    QFETCH(bool, paused);

    CProgressDialog* dialog = CProgressDialog::instance();
    QCOMPARE(CProgressDialog::instance(), dialog);
    for (int i = 0; i < values.size() - 1; ++i)
        dialog->setValue(values.at(i));
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    dialog->setValue(values.last());
    QCOMPARE(ran, paused);
    QCOMPARE(dialog->value(), values.last());
    QCOMPARE(dialog->findChild<QProgressBar*>()->value(), bar);

    const QLabel* label = nullptr;
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        if (!l->pixmap(Qt::ReturnByValue).isNull())
            label = l;
    }
    QVERIFY(label);
    QCOMPARE(normalised(label->pixmap(Qt::ReturnByValue).toImage()),
             normalised(QImage(QStringLiteral(":/images/percent_%1.png").arg(picture))));
    QCoreApplication::processEvents();  // the queued call, when the step did not run it
    dialog->setValue(0);
}

void WidgetsSuite::progressStepBenchmark_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("picture step") << 50;
    QTest::newRow("no picture") << 7;
}

void WidgetsSuite::progressStepBenchmark()
{
    QFETCH(int, value);
    CProgressDialog* dialog = CProgressDialog::instance();
    QBENCHMARK {
        dialog->setValue(value);
    }
    QCOMPARE(dialog->value(), value);
    dialog->setValue(0);
}

void WidgetsSuite::progressDelayWaits()
{
    // Waiting blocks in the event dispatcher: a spinning wait never blocks and
    // passes through the dispatcher thousands of times.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int blocked = 0;
    int woken = 0;
    const QMetaObject::Connection toBlock =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [&blocked] { ++blocked; });
    const QMetaObject::Connection toWake =
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [&woken] { ++woken; });
    bool timerRan = false;
    QTimer::singleShot(5, this, [&timerRan] { timerRan = true; });
    CProgressDialog::delay(100);
    disconnect(toBlock);
    disconnect(toWake);
    qInfo("delay(100): %d blocking waits, %d wake-ups", blocked, woken);
    QVERIFY(timerRan);  // what falls due meanwhile is handled
    QVERIFY(blocked >= 1);
    QVERIFY2(blocked + woken < 100, qPrintable(QStringLiteral("%1 dispatcher passes").arg(blocked + woken)));
}

void WidgetsSuite::progressDragBand_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<bool>("moves");
    QTest::newRow("y0") << 0.0 << true;
    QTest::newRow("y29") << 29.0 << true;
    QTest::newRow("y29.4 rounds to 29") << 29.4 << true;
    QTest::newRow("y29.6 rounds to 30") << 29.6 << false;
    QTest::newRow("y30") << 30.0 << false;
    QTest::newRow("y200") << 200.0 << false;
}

void WidgetsSuite::progressDragBand()
{
    QFETCH(qreal, y);
    QFETCH(bool, moves);
    CProgressDialog* dialog = CProgressDialog::instance();
    dialog->move(300, 200);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QPoint before = dialog->pos();
    const QPointF press(100, y);
    const QPoint global = dialog->mapToGlobal(press.toPoint());
    QMouseEvent pressEvent(QEvent::MouseButtonPress, press, dialog->mapToGlobal(QPoint(0, 0)) + press,
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &pressEvent);
    const QPoint delta(-40, 25);
    testkit::sendMouse(dialog, QEvent::MouseMove, press.toPoint() + delta, global + delta, Qt::NoButton,
                       Qt::LeftButton);
    testkit::sendMouse(dialog, QEvent::MouseButtonRelease, press.toPoint() + delta, global + delta, Qt::LeftButton,
                       Qt::NoButton);
    QCOMPARE(dialog->pos(), moves ? before + delta : before);
    QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
    dialog->hide();
}

void WidgetsSuite::progressEscapeOnlyHides()
{
    CProgressDialog* dialog = CProgressDialog::instance();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(42); });
    QCOMPARE(QCoreApplication::exec(), 42);
    QVERIFY(dialog->isHidden());
}

void WidgetsSuite::progressCloseEndsApplication()
{
    CProgressDialog* dialog = CProgressDialog::instance();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    QTimer::singleShot(TestKit::kConditionWaitMs, qApp, [] { QCoreApplication::exit(42); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(dialog->isHidden());
}

// ------------------------------------------------------------ picture button

namespace {

QString solidPicture(const QString& dir, const QString& name, const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    // The button appends "_hover" and "_pressed" to the name it is given.
    QFile::rename(path, dir + QLatin1Char('/') + name);
    return dir + QLatin1Char('/') + name;
}

QColor centreColour(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

void WidgetsSuite::pictureButtonLooks_data()
{
    QTest::addColumn<QString>("steps");  // e enter, l leave, p left press, r right press, u release inside, o release outside
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("clicks");

    const QColor normal(Qt::red), hover(Qt::green), pressed(Qt::blue);
    QTest::newRow("new") << QString() << normal << 0;
    QTest::newRow("enter") << "e" << hover << 0;
    QTest::newRow("enter leave") << "el" << normal << 0;
    QTest::newRow("press") << "ep" << pressed << 0;
    QTest::newRow("press release inside") << "epu" << hover << 1;
    QTest::newRow("press release outside") << "epo" << pressed << 0;
    QTest::newRow("released outside, then inside") << "epou" << hover << 1;
    QTest::newRow("right press") << "eru" << hover << 0;
    QTest::newRow("release without press") << "eu" << hover << 0;
    QTest::newRow("press leave") << "epl" << normal << 0;
}

void WidgetsSuite::pictureButtonLooks()
{
    QFETCH(QString, steps);
    QFETCH(QColor, colour);
    QFETCH(int, clicks);

    QTemporaryDir dir;
    const QString name = solidPicture(dir.path(), QStringLiteral("btn"), QSize(30, 20), Qt::red);
    solidPicture(dir.path(), QStringLiteral("btn_hover"), QSize(10, 10), Qt::green);
    solidPicture(dir.path(), QStringLiteral("btn_pressed"), QSize(10, 10), Qt::blue);

    QWidget window;
    auto* button = new CPushButton(&window);
    button->setPicName(name);
    QCOMPARE(button->size(), QSize(30, 20));
    window.show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QSignalSpy pressedSignal(button, &QAbstractButton::pressed);

    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'e': {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(button, &enter);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            break;
        }
        case 'l': {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            break;
        }
        case 'p': QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); break;
        case 'r': QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); break;
        case 'u': QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(29, 19)); break;
        case 'o': QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10)); break;
        }
    }
    QCOMPARE(centreColour(button), colour);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(pressedSignal.count(), 0);
    QCOMPARE(button->size(), QSize(30, 20));
}

void WidgetsSuite::pictureButtonFourFrameStrip()
{
    QTemporaryDir dir;
    // Four 12 x 16 frames side by side; the hover strip is missing.
    QImage strip(48, 16, QImage::Format_ARGB32);
    const QColor frames[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        QPainter painter(&strip);
        painter.fillRect(i * 12, 0, 12, 16, frames[i]);
    }
    const QString name = dir.path() + QStringLiteral("/PI_Max");
    strip.save(name + QStringLiteral(".png"));
    QFile::rename(name + QStringLiteral(".png"), name);
    QFile::copy(name, name + QStringLiteral("_pressed"));

    QWidget window;
    auto* button = new CPushButton(&window);
    button->setPicName(name);
    window.show();
    button->grab();  // the first paint cuts the button down to one frame
    QCOMPARE(centreColour(button), QColor(Qt::red));
    QCOMPARE(button->size(), QSize(12, 16));

    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(centreColour(button), QColor(Qt::blue));  // frame 2 of the pressed strip

    // No hover strip: the button shows nothing but keeps its size.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    const QColor shown = centreColour(button);
    QVERIFY(shown != QColor(Qt::green) && shown != QColor(Qt::red));
    QCOMPARE(button->size(), QSize(12, 16));
}

// ----------------------------------------------------------- check-box table

void WidgetsSuite::headerBoxChecksAllRows()
{
    CTableWidget table(true);
    fillTable(&table, 3, 3);
    table.resize(400, 300);
    table.show();
    QSignalSpy toggled(table.horizontalHeader(), SIGNAL(headCheckBoxToggled(bool)));

    QTest::mouseClick(table.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(table.headChecked());
    QCOMPARE(rowStates(&table), (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Checked}));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.last().at(0).toBool(), true);

    QTest::mouseClick(table.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(!table.headChecked());
    QCOMPARE(rowStates(&table), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));

    // Without the header box, clicks on the header leave everything alone.
    CTableWidget plain(false);
    fillTable(&plain, 2, 2);
    plain.show();
    QTest::mouseClick(plain.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(!plain.headChecked());
    QCOMPARE(rowStates(&plain), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
}

void WidgetsSuite::headerReleasePoint_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("toggles");

    const int left = Qt::LeftButton;
    QTest::newRow("top-left 3,5") << QPoint(3, 5) << QPointF(3, 5) << left << true;
    QTest::newRow("bottom-right 14,16") << QPoint(14, 16) << QPointF(14, 16) << left << true;
    QTest::newRow("rounded 14.4,16.4") << QPoint(14, 16) << QPointF(14.4, 16.4) << left << true;
    QTest::newRow("rounded 14.6 is 15") << QPoint(8, 10) << QPointF(14.6, 10) << left << false;
    QTest::newRow("rounded 16.5 is 17") << QPoint(8, 10) << QPointF(8, 16.5) << left << false;
    QTest::newRow("rounded 2.5 is 3") << QPoint(8, 10) << QPointF(2.5, 10) << left << true;
    QTest::newRow("rounded 4.5 is 5") << QPoint(8, 10) << QPointF(8, 4.5) << left << true;
    QTest::newRow("x 15") << QPoint(15, 10) << QPointF(15, 10) << left << false;
    QTest::newRow("y 17") << QPoint(8, 17) << QPointF(8, 17) << left << false;
    QTest::newRow("x 2") << QPoint(2, 10) << QPointF(2, 10) << left << false;
    QTest::newRow("y 4") << QPoint(8, 4) << QPointF(8, 4) << left << false;
    QTest::newRow("press outside, release inside") << QPoint(60, 10) << QPointF(8, 10) << left << true;
    QTest::newRow("right button") << QPoint(8, 10) << QPointF(8, 10) << int(Qt::RightButton) << false;
}

void WidgetsSuite::headerReleasePoint()
{
    QFETCH(QPoint, press);
    QFETCH(QPointF, release);
    QFETCH(int, button);
    QFETCH(bool, toggles);

    CTableWidget table(true);
    fillTable(&table, 2, 3);
    table.resize(400, 200);
    table.show();
    QWidget* header = table.horizontalHeader()->viewport();
    QTest::mousePress(header, Qt::MouseButton(button), Qt::NoModifier, press);
    QMouseEvent up(QEvent::MouseButtonRelease, release, header->mapToGlobal(QPoint(0, 0)) + release,
                   Qt::MouseButton(button), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header, &up);
    QCOMPARE(table.headChecked(), toggles);
    QCOMPARE(rowStates(&table).count(Qt::Checked), toggles ? 2 : 0);
}

void WidgetsSuite::rowChecksDriveHeader()
{
    CTableWidget table(true);
    fillTable(&table, 3, 3);
    table.resize(400, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    clickCheckIndicator(&table, 0);
    clickCheckIndicator(&table, 1);
    QCOMPARE(rowStates(&table), (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Unchecked}));
    QVERIFY(!table.headChecked());
    clickCheckIndicator(&table, 2);
    QVERIFY(table.headChecked());

    // A click elsewhere in the row never changes the header.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                      table.visualItemRect(table.item(1, 1)).center());
    QVERIFY(table.headChecked());

    clickCheckIndicator(&table, 1);
    QCOMPARE(table.item(1, 0)->checkState(), Qt::Unchecked);
    QVERIFY(!table.headChecked());

    // Partially checked rows count as checked.
    table.item(1, 0)->setCheckState(Qt::PartiallyChecked);
    clickCheckIndicator(&table, 2);
    clickCheckIndicator(&table, 2);
    QVERIFY(table.headChecked());
}

void WidgetsSuite::setHeadCheckedLeavesRows()
{
    CTableWidget table(true);
    fillTable(&table, 2, 2);
    QSignalSpy toggled(table.horizontalHeader(), SIGNAL(headCheckBoxToggled(bool)));
    table.setHeadChecked(true);
    QVERIFY(table.headChecked());
    QCOMPARE(rowStates(&table), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
    QCOMPARE(toggled.count(), 0);

    table.horizontalHeader()->setEnabled(false);
    table.setHeadChecked(false);
    QVERIFY(table.headChecked());
}

void WidgetsSuite::clearTableUnchecksHeader()
{
    CTableWidget table(true);
    table.setHeadChecked(true);
    table.clearTable();
    QVERIFY(!table.headChecked());

    fillTable(&table, 4, 2);
    table.setHeadChecked(true);
    table.clearTable();
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.columnCount(), 2);
    QVERIFY(!table.headChecked());
}

namespace {

// A table of two text rows and two rows of cell widgets: a label with a tool
// tip, a label without one, and a button; a link whose tip is its markup, as
// the shipping page's waybill cells have, and a plain tip that reads like an
// entity.
void fillCopyTable(CTableWidget* table)
{
    table->setColumnCount(3);
    table->setRowCount(4);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("T20240101001")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("杭州市西湖区")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("T20240101002")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("第二行")));
    auto* tipped = new QLabel(QStringLiteral("查看"));
    tipped->setToolTip(QStringLiteral("SF1234567890"));
    table->setCellWidget(2, 0, tipped);
    table->setCellWidget(2, 1, new QLabel(QStringLiteral("无提示")));
    auto* button = new QPushButton(QStringLiteral("按钮"));
    button->setToolTip(QStringLiteral("button tip"));
    table->setCellWidget(2, 2, button);
    auto* link = new QLabel(QStringLiteral("<a href=3><font color=#079cab>YT&lt;1&gt; &amp;2</font></a>"));
    link->setToolTip(link->text());
    table->setCellWidget(3, 0, link);
    auto* entity = new QLabel(QStringLiteral("查看"));
    entity->setToolTip(QStringLiteral("A&amp;B"));
    table->setCellWidget(3, 1, entity);
    table->setColumnWidth(0, 120);
    table->setColumnWidth(1, 120);
}

QPoint cellCentre(const QTableWidget* table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

} // namespace

void WidgetsSuite::copyByMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("copied");

    QTest::newRow("item") << 0 << 1 << true << QStringLiteral("杭州市西湖区");
    QTest::newRow("label with tool tip") << 2 << 0 << true << QStringLiteral("SF1234567890");
    QTest::newRow("label without tool tip") << 2 << 1 << false << QStringLiteral("before");
    // What a person reads, not the markup behind it.
    QTest::newRow("link whose tip is its markup") << 3 << 0 << true << QStringLiteral("YT<1> &2");
    QTest::newRow("plain tip like an entity") << 3 << 1 << true << QStringLiteral("A&amp;B");
    QTest::newRow("button") << 2 << 2 << false << QStringLiteral("before");
    QTest::newRow("empty cell") << 1 << 2 << false << QStringLiteral("before");
}

void WidgetsSuite::copyByMenu()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, menu);
    QFETCH(QString, copied);

    CTableWidget table(false);
    fillCopyTable(&table);
    table.resize(500, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QApplication::clipboard()->setText(QStringLiteral("before"));

    bool menuShown = false;
    QString caption;
    QTimer::singleShot(50, &table, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        menuShown = true;
        QAction* action = popup->actions().value(0);
        caption = action->text();
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
    });
    const QPoint pos = cellCentre(&table, row, column);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table.viewport(), &event);
    QTest::qWait(100);

    QCOMPARE(menuShown, menu);
    if (menu)
        QCOMPARE(caption, QStringLiteral("复制"));
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void WidgetsSuite::copyByKey_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("copied");

    QTest::newRow("first row") << 0 << 0 << QStringLiteral("T20240101001");
    QTest::newRow("second row") << 1 << 1 << QStringLiteral("第二行");
    QTest::newRow("label") << 2 << 0 << QStringLiteral("SF1234567890");
    QTest::newRow("link whose tip is its markup") << 3 << 0 << QStringLiteral("YT<1> &2");
    QTest::newRow("empty cell") << 1 << 2 << QStringLiteral("before");
    QTest::newRow("below the rows") << 8 << 0 << QStringLiteral("before");
}

void WidgetsSuite::copyByKey()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, copied);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new CTableWidget(false);
    layout->addWidget(table);
    fillCopyTable(table);
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QApplication::clipboard()->setText(QStringLiteral("before"));

    const QPoint pos = row < table->rowCount() ? cellCentre(table, row, column)
                                               : QPoint(20, table->rowViewportPosition(2) + 30 * (row - 1));
    QCursor::setPos(table->viewport()->mapToGlobal(pos));
    QTest::keySequence(&window, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void WidgetsSuite::copyMenuOutlivesCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("meanwhile");  // what a reply does to the table while the menu is open

    QTest::newRow("item, table cleared") << 0 << 1 << "clear";
    QTest::newRow("label, table cleared") << 2 << 0 << "clear";
    QTest::newRow("item, table refilled") << 0 << 1 << "refill";
    QTest::newRow("label, table refilled") << 2 << 0 << "refill";
    QTest::newRow("table deleted") << 0 << 1 << "delete";
}

void WidgetsSuite::copyMenuOutlivesCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, meanwhile);

    QPointer<CTableWidget> table = new CTableWidget(false);
    fillCopyTable(table);
    table->resize(500, 300);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table));
    QApplication::clipboard()->setText(QStringLiteral("before"));

    // Acts once the menu is up, however long a loaded machine takes to show it.
    bool menuShown = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || menuShown)
            return;
        poll.stop();
        menuShown = true;
        if (meanwhile == QLatin1String("delete")) {
            delete table.data();  // the menu goes with it
            return;
        }
        table->clearTable();
        if (meanwhile == QLatin1String("refill"))
            fillCopyTable(table);
        QAction* action = popup->actions().value(0);
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
    });
    const QPoint pos = cellCentre(table, row, column);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    poll.start();
    QApplication::sendEvent(table->viewport(), &event);

    QTRY_VERIFY(menuShown);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    delete table.data();
}

void WidgetsSuite::fillBenchmark()
{
    CTableWidget table(true);
    table.resize(1000, 600);
    table.show();
    // The figure is one list page of 500 rows of 12 columns replaced.
    QBENCHMARK {
        table.clearTable();
        fillTable(&table, 500, 12);
    }
    QCOMPARE(table.rowCount(), 500);
    QCOMPARE(table.item(499, 11)->text(), QStringLiteral("订单499-11"));
    QCOMPARE(table.item(499, 0)->checkState(), Qt::Unchecked);
}

// ---------------------------------------------------------------- side panel

void WidgetsSuite::sidePanelSizes_data()
{
    QTest::addColumn<QSize>("detail");
    QTest::addColumn<int>("closedOffset");
    QTest::addColumn<bool>("madeInside");
    QTest::newRow("300 x 500") << QSize(300, 500) << 209 << false;
    QTest::newRow("200 x 70") << QSize(200, 70) << -5 << false;
    QTest::newRow("300 x 500, made inside the panel") << QSize(300, 500) << 209 << true;
}

void WidgetsSuite::sidePanelSizes()
{
    QFETCH(QSize, detail);
    QFETCH(int, closedOffset);
    QFETCH(bool, madeInside);

    QWidget page;
    page.resize(900, 700);
    QWidget* detailWidget = nullptr;
    FloatingWidgetBase* panel = nullptr;
    if (madeInside) {
        panel = FloatingWidgetBase::around(
            [&](QWidget* parent) {
                detailWidget = new QWidget(parent);
                detailWidget->setFixedSize(detail);
                return detailWidget;
            },
            &page);
    } else {
        detailWidget = new QWidget;
        detailWidget->setFixedSize(detail);
        panel = new FloatingWidgetBase(detailWidget, &page);
    }
    QSignalSpy sizes(panel, &FloatingWidgetBase::notifyWinSizeChange);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(panel->size(), QSize(31, 91));
    QVERIFY(detailWidget->isHidden());
    QCOMPARE(panel->verticalCentreOffset(), closedOffset);
    QCOMPARE(sizes.count(), 0);

    QPushButton* toggle = panel->findChild<QPushButton*>();
    QVERIFY(toggle->styleSheet().contains(QLatin1String("leftdetailbtn.png")));
    toggle->click();
    const QSize open = detail + QSize(30, 10);
    QCOMPARE(panel->size(), open);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.last(), (QList<QVariant>{open.width(), open.height()}));
    QCOMPARE(panel->verticalCentreOffset(), 0);
    QVERIFY(toggle->styleSheet().contains(QLatin1String("rightdetailbtn.png")));
    QTRY_VERIFY(detailWidget->isVisible());
    QCOMPARE(detailWidget->size(), detail);
    // The white backdrop lies exactly behind the detail.
    QLabel* backdrop = panel->findChild<QLabel*>();
    QTRY_COMPARE(backdrop->geometry(), detailWidget->geometry());
    QVERIFY(backdrop->isVisible());
    QVERIFY(detailWidget->geometry().left() > toggle->geometry().right());
    // ... and under it: the detail is what shows there.
    QCOMPARE(panel->childAt(detailWidget->geometry().center()), detailWidget);

    toggle->click();
    QCOMPARE(panel->size(), QSize(31, 91));
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(sizes.last(), (QList<QVariant>{31, 91}));
    QCOMPARE(panel->verticalCentreOffset(), closedOffset);
    QVERIFY(backdrop->isHidden());
    QVERIFY(detailWidget->isHidden());
}

// ------------------------------------------------------ validated line edits

void WidgetsSuite::checkKind(int kind)
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    CLineEdit edit(kind, nullptr);
    const auto* validator = qobject_cast<const QRegExpValidator*>(edit.validator());
    QVERIFY(validator);
    QString input = text;
    int pos = input.size();
    QCOMPARE(validator->validate(input, pos), state);
}

#define KIND_COLUMNS()                                                                                        \
    QTest::addColumn<QString>("text");                                                                        \
    QTest::addColumn<QValidator::State>("state")

namespace {
const QValidator::State Ok = QValidator::Acceptable;
const QValidator::State Partial = QValidator::Intermediate;
const QValidator::State Bad = QValidator::Invalid;
} // namespace

void WidgetsSuite::wordKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("latin") << "abc_12" << Ok;
    QTest::newRow("chinese") << "张三丰" << Ok;
    QTest::newRow("empty") << "" << Partial;
    QTest::newRow("blank") << "a b" << Bad;
    QTest::newRow("hyphen") << "a-b" << Bad;
}
void WidgetsSuite::wordKind() { checkKind(CLineEdit::Word); }

void WidgetsSuite::lettersKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("letters") << "AbcZ" << Ok;
    QTest::newRow("digit") << "ab1" << Bad;
    QTest::newRow("chinese") << "张" << Bad;
    QTest::newRow("empty") << "" << Partial;
}
void WidgetsSuite::lettersKind() { checkKind(CLineEdit::Letters); }

void WidgetsSuite::positiveNumberKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("12") << "12" << Ok;
    QTest::newRow("12.5") << "12.5" << Ok;
    QTest::newRow("0.05") << "0.05" << Ok;
    QTest::newRow("0") << "0" << Partial;
    QTest::newRow("0.000") << "0.000" << Partial;
    QTest::newRow("012") << "012" << Bad;
    QTest::newRow("1.50") << "1.50" << Partial;
    QTest::newRow("1.") << "1." << Partial;
    QTest::newRow("-1") << "-1" << Bad;
    QTest::newRow("letters") << "1a" << Bad;
}
void WidgetsSuite::positiveNumberKind() { checkKind(CLineEdit::PositiveNumber); }

void WidgetsSuite::digitsKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("digits") << "0123" << Ok;
    QTest::newRow("point") << "1.5" << Bad;
    QTest::newRow("empty") << "" << Partial;
}
void WidgetsSuite::digitsKind() { checkKind(CLineEdit::Digits); }

void WidgetsSuite::moneyKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("8 digits, 2 decimals") << "12345678.99" << Ok;
    QTest::newRow(".5") << ".5" << Ok;
    QTest::newRow("empty") << "" << Ok;
    QTest::newRow("9 digits") << "123456789" << Bad;
    QTest::newRow("3 decimals") << "1.234" << Bad;
    QTest::newRow("trailing point") << "12." << Partial;
    QTest::newRow("minus") << "-1" << Bad;
}
void WidgetsSuite::moneyKind() { checkKind(CLineEdit::Money); }

void WidgetsSuite::alphanumericKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("mixed") << "SF1234ab" << Ok;
    QTest::newRow("underscore") << "a_1" << Bad;
    QTest::newRow("chinese") << "顺丰1" << Bad;
}
void WidgetsSuite::alphanumericKind() { checkKind(CLineEdit::Alphanumeric); }

void WidgetsSuite::postCodeKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("310000") << "310000" << Ok;
    QTest::newRow("partial") << "3100" << Partial;
    QTest::newRow("first 0") << "010000" << Bad;
    QTest::newRow("seven digits") << "3100001" << Bad;
    QTest::newRow("letter") << "31000a" << Bad;
}
void WidgetsSuite::postCodeKind() { checkKind(CLineEdit::PostCode); }

void WidgetsSuite::phoneKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("3-8") << "010-12345678" << Ok;
    QTest::newRow("4-7") << "0755-1234567" << Ok;
    QTest::newRow("partial") << "0755-12" << Partial;
    QTest::newRow("3-7") << "010-1234567" << Partial;
    QTest::newRow("4-8") << "0755-12345678" << Bad;
    QTest::newRow("no hyphen") << "01012345678" << Bad;
}
void WidgetsSuite::phoneKind() { checkKind(CLineEdit::Phone); }

void WidgetsSuite::mobileKind_data()
{
    KIND_COLUMNS();
    QTest::newRow("13") << "13812345678" << Ok;
    QTest::newRow("14") << "14712345678" << Ok;
    QTest::newRow("17") << "17012345678" << Ok;
    QTest::newRow("prefix") << "138" << Partial;
    QTest::newRow("16") << "16012345678" << Bad;
    QTest::newRow("12 digits") << "138123456789" << Bad;
    QTest::newRow("first 2") << "2" << Bad;
}
void WidgetsSuite::mobileKind() { checkKind(CLineEdit::Mobile); }

void WidgetsSuite::typing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("mobile, twelfth digit refused") << int(CLineEdit::Mobile) << "138123456789" << "13812345678"
                                                   << true;
    QTest::newRow("mobile, first 2 refused") << int(CLineEdit::Mobile) << "2138" << "138" << false;
    QTest::newRow("mobile, second 2 refused") << int(CLineEdit::Mobile) << "1238" << "138" << false;
    QTest::newRow("money, ninth digit refused") << int(CLineEdit::Money) << "123456789" << "12345678" << true;
    QTest::newRow("money, third decimal refused") << int(CLineEdit::Money) << "1.234" << "1.23" << true;
    QTest::newRow("positive, digit after 0 refused") << int(CLineEdit::PositiveNumber) << "05" << "0" << false;
    QTest::newRow("positive, zeros then digit") << int(CLineEdit::PositiveNumber) << "0.005" << "0.005" << true;
    QTest::newRow("positive, 1.50 stays") << int(CLineEdit::PositiveNumber) << "1.50" << "1.50" << false;
    QTest::newRow("postcode, first 0 refused") << int(CLineEdit::PostCode) << "0310000" << "310000" << true;
    QTest::newRow("postcode, seventh digit refused") << int(CLineEdit::PostCode) << "3100001" << "310000" << true;
    QTest::newRow("phone") << int(CLineEdit::Phone) << "0755-12345678" << "0755-1234567" << true;
    QTest::newRow("none") << int(CLineEdit::None) << "a b-?" << "a b-?" << true;
}

void WidgetsSuite::typing()
{
    QFETCH(int, kind);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    CLineEdit edit(kind, nullptr);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.hasAcceptableInput(), acceptable);
}

void WidgetsSuite::kindNoneDropsValidator()
{
    CLineEdit edit(QStringLiteral(""), CLineEdit::Mobile, nullptr);
    QVERIFY(edit.validator());
    edit.setKind(CLineEdit::Money);
    QTest::keyClicks(&edit, QStringLiteral("1.5x"));
    QCOMPARE(edit.text(), QStringLiteral("1.5"));
    edit.setKind(CLineEdit::None);
    QVERIFY(!edit.validator());
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QCOMPARE(edit.text(), QStringLiteral("1.5abc"));
    edit.setKind(CLineEdit::None);
    QVERIFY(!edit.validator());

    CLineEdit plain(QStringLiteral("任意"));
    QVERIFY(!plain.validator());
}

void WidgetsSuite::clickedLineEditReportsLeftPress()
{
    CLineEditClicked edit;
    edit.setText(QStringLiteral("浙江省-杭州市"));
    edit.show();
    QSignalSpy clicked(&edit, &CLineEditClicked::clicked);
    QTest::mousePress(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 0);
    edit.setCursorPosition(edit.text().size());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit.height() / 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(edit.cursorPosition(), 0);  // the press still reached the line edit
}

// --------------------------------------------------------- paged query base

void WidgetsSuite::queryForExample()
{
    TestPage page;
    page.resetFilterControls();
    page.nick->setText(QStringLiteral("abc"));
    page.shop->setCurrentIndex(1);
    QCOMPARE(page.buildQueryString(), QStringLiteral("buyerNick=abc&page=1&qubeginTime=&rows=50&shopId=123&"));
}

void WidgetsSuite::comboReadings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("value");

    QTest::newRow("all") << "shopName_comboBox" << "全部" << "";
    QTest::newRow("shopName") << "shopName_comboBox" << "旗舰店" << "S1";
    QTest::newRow("expNamecom") << "expNamecomboBox" << "旗舰店" << "S1";
    QTest::newRow("dealStatuscom") << "dealStatuscomboBox" << "旗舰店" << "S1";
    QTest::newRow("SMSType") << "SMSType_comboBox" << "旗舰店" << "S1";
    QTest::newRow("SMSSendState") << "SMSSendState_comboBox" << "旗舰店" << "S1";
    QTest::newRow("plain text") << "status_comboBox" << "旗舰店" << "旗舰店";
    QTest::newRow("logistics express") << "Logistics_comboBox" << "快递" << "express";
    QTest::newRow("logistics free") << "Logistics_comboBox" << "卖家包邮" << "free";
    QTest::newRow("logistics post") << "Logistics_comboBox" << "平邮" << "post";
    QTest::newRow("logistics ems") << "Logistics_comboBox" << "EMS" << "ems";
    QTest::newRow("logistics next day") << "Logistics_comboBox" << "次日必达" << "25";
    QTest::newRow("logistics booked") << "Logistics_comboBox" << "预约配送" << "26";
    QTest::newRow("logistics other keeps value") << "Logistics_comboBox" << "旗舰店" << "kept";
    QTest::newRow("wrong ending is skipped") << "shopName_combo" << "旗舰店" << "kept";
}

void WidgetsSuite::comboReadings()
{
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QString, value);

    TestPage page;
    auto* combo = new QComboBox(&page);
    combo->setObjectName(name);
    for (const char* text : {"全部", "快递", "卖家包邮", "平邮", "EMS", "次日必达", "预约配送"})
        combo->addItem(QString::fromUtf8(text), QStringLiteral("D"));
    combo->addItem(QStringLiteral("旗舰店"), QStringLiteral("S1"));
    page.addFilter(combo, QStringLiteral("k"), QStringLiteral("kept"));
    combo->setCurrentText(current);
    QCOMPARE(combo->currentText(), current);
    page.buildQueryString();
    QCOMPARE(page.params().value(QStringLiteral("k")), value);
}

void WidgetsSuite::lineEditReadings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QTest::newRow("plain") << "mobile_lineEdit" << "138" << "138";
    QTest::newRow("plain empty") << "mobile_lineEdit" << "" << "";
    QTest::newRow("area id from accessible name") << "ReceiveCity_lineEdit" << "浙江省-杭州市" << "330100";
    QTest::newRow("end time typed") << "qEndTime_lineEdit" << "2024-03-01" << "2024-03-01";
    QTest::newRow("end time empty is today") << "qEndTime_lineEdit" << "" << today;
}

void WidgetsSuite::lineEditReadings()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, value);

    TestPage page;
    auto* edit = new QLineEdit(text, &page);
    edit->setObjectName(name);
    edit->setAccessibleName(QStringLiteral("330100"));
    page.addFilter(edit, QStringLiteral("k"), QStringLiteral("kept"));
    page.buildQueryString();
    QCOMPARE(page.params().value(QStringLiteral("k")), value);
}

void WidgetsSuite::dateReadings()
{
    TestPage page;
    page.resetFilterControls();
    QCOMPARE(page.begin->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(page.begin->date(), QDate(2000, 1, 1));
    page.buildQueryString();
    QCOMPARE(page.params().value(QStringLiteral("qubeginTime")), QString());

    page.begin->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5)));
    page.buildQueryString();
    QCOMPARE(page.params().value(QStringLiteral("qubeginTime")), QStringLiteral("2024-02-29"));
}

void WidgetsSuite::unregisteredAndUnnamedWidgetsAreSkipped()
{
    TestPage page;
    auto* stray = new QLineEdit(QStringLiteral("x"), &page);
    stray->setObjectName(QStringLiteral("stray_lineEdit"));
    page.addFilter(stray, QStringLiteral("strayKey"), QString(), false);
    auto* unnamed = new QLineEdit(QStringLiteral("y"), &page);
    unnamed->setObjectName(QStringLiteral("memoEdit"));
    page.addFilter(unnamed, QStringLiteral("memo"), QStringLiteral("default"));

    const QString query = page.buildQueryString();
    QVERIFY(!query.contains(QLatin1String("strayKey")));
    QVERIFY(query.contains(QLatin1String("memo=default&")));
}

void WidgetsSuite::footer_data()
{
    QTest::addColumn<QString>("totalPage");
    QTest::addColumn<QString>("totalCount");
    QTest::addColumn<QString>("pageField");
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<QString>("countLabel");
    QTest::addColumn<QString>("footerText");

    QTest::newRow("page 1 of 120") << "3" << "120" << "1" << 0 << "共3页" << "1-50   共120条";
    QTest::newRow("page 3 of 120") << "3" << "120" << "3" << 0 << "共3页" << "101-120   共120条";
    QTest::newRow("beyond the last page") << "3" << "120" << "5" << 0 << "共3页" << "120-120   共120条";
    QTest::newRow("size 100") << "2" << "120" << "2" << 1 << "共2页" << "101-120   共120条";
    QTest::newRow("no rows") << "1" << "0" << "1" << 0 << "共1页" << "无数据显示";
    QTest::newRow("count not a number") << "" << "abc" << "1" << 0 << "共页" << "无数据显示";
    QTest::newRow("markup shown as text") << "<b>2</b>" << "60" << "2" << 0 << "共<b>2</b>页" << "51-60   共60条";
}

void WidgetsSuite::footer()
{
    QFETCH(QString, totalPage);
    QFETCH(QString, totalCount);
    QFETCH(QString, pageField);
    QFETCH(int, sizeIndex);
    QFETCH(QString, countLabel);
    QFETCH(QString, footerText);

    TestPage page;
    page.sizeChoice()->setCurrentIndex(sizeIndex);
    page.pageField()->setText(pageField);
    page.reply(totalPage, totalCount);
    QCOMPARE(page.countLabel()->text(), countLabel);
    QCOMPARE(page.countLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(page.footerLabel()->text(), footerText);
}

void WidgetsSuite::pagingCalls_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pageField");
    QTest::addColumn<QString>("totalPage");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("next") << "m_nextBtn" << "1" << "3" << true << "2";
    QTest::newRow("next on last page") << "m_nextBtn" << "3" << "3" << false << "3";
    QTest::newRow("previous") << "previPage_Btn" << "3" << "3" << true << "2";
    QTest::newRow("previous on page 1") << "previPage_Btn" << "1" << "3" << false << "1";
    QTest::newRow("previous on page 0") << "previPage_Btn" << "0" << "3" << false << "0";
    QTest::newRow("previous on empty field") << "previPage_Btn" << "" << "3" << false << "";
    QTest::newRow("first") << "firstPage_Btn" << "3" << "3" << true << "1";
    QTest::newRow("first on page 1") << "firstPage_Btn" << "1" << "3" << true << "1";
    QTest::newRow("last") << "endPage_Btn" << "1" << "3" << true << "3";
    QTest::newRow("last on last page") << "endPage_Btn" << "3" << "3" << true << "3";
    QTest::newRow("last without pages") << "endPage_Btn" << "1" << "0" << true << "1";
}

void WidgetsSuite::pagingCalls()
{
    QFETCH(QString, button);
    QFETCH(QString, pageField);
    QFETCH(QString, totalPage);
    QFETCH(bool, sends);
    QFETCH(QString, fieldAfter);

    TestPage page;
    page.resetFilterControls();
    page.nick->setText(QStringLiteral("abc"));
    page.queryList();  // the search whose conditions paging repeats
    page.nick->setText(QStringLiteral("changed"));
    page.reply(totalPage, QStringLiteral("120"));
    page.pageField()->setText(pageField);
    page.sent.clear();

    page.findChild<QPushButton*>(button)->click();
    QCOMPARE(page.pageField()->text(), fieldAfter);
    QCOMPARE(page.sent.size(), sends ? 1 : 0);
    if (sends) {
        QCOMPARE(page.sent.last(), QStringLiteral("buyerNick=abc&page=%1&qubeginTime=&rows=50&shopId=&shopType=1")
                                       .arg(fieldAfter));
    }
}

void WidgetsSuite::pageSizeChoice()
{
    TestPage page;
    page.resetFilterControls();
    page.queryList();
    page.reply(QStringLiteral("3"), QStringLiteral("120"));
    page.pageField()->setText(QStringLiteral("2"));
    page.setPageInQuery(2);
    page.sent.clear();

    page.sizeChoice()->setCurrentText(QStringLiteral("300"));
    QCOMPARE(page.pageField()->text(), QStringLiteral("1"));
    QCOMPARE(page.sent, QStringList{QStringLiteral("buyerNick=&page=1&qubeginTime=&rows=300&shopId=&shopType=1")});

    QStringList sizes;
    for (int i = 0; i < page.sizeChoice()->count(); ++i)
        sizes << page.sizeChoice()->itemText(i);
    QCOMPARE(sizes, (QStringList{"50", "100", "300", "500"}));
}

void WidgetsSuite::resetPagingOnSearch()
{
    TestPage page;
    page.resetFilterControls();
    page.sizeChoice()->setCurrentText(QStringLiteral("300"));
    page.pageField()->setText(QStringLiteral("4"));
    page.sent.clear();

    page.search();
    QCOMPARE(page.sizeChoice()->currentText(), QStringLiteral("50"));
    QCOMPARE(page.pageField()->text(), QStringLiteral("1"));
    QCOMPARE(page.sent, QStringList{QStringLiteral("buyerNick=&page=1&qubeginTime=&rows=50&shopId=&shopType=1")});

    // With a single page the field goes back to 1 at once.
    page.reply(QStringLiteral("1"), QStringLiteral("10"));
    page.pageField()->setText(QStringLiteral("7"));
    page.setResetPaging(0);
    QCOMPARE(page.pageField()->text(), QStringLiteral("1"));
    page.reply(QStringLiteral("2"), QStringLiteral("60"));
    page.pageField()->setText(QStringLiteral("2"));
    page.setResetPaging(1);
    QCOMPARE(page.pageField()->text(), QStringLiteral("2"));
}

void WidgetsSuite::showRunsResetQueryHook()
{
    TestPage page;
    page.nick->setText(QStringLiteral("old"));
    page.shop->setCurrentIndex(1);
    page.begin->setDate(QDate(2024, 1, 1));
    page.pageField()->setText(QStringLiteral("3"));
    page.show();
    QCOMPARE(page.calls, (QStringList{"queryList", "afterShowQuery"}));
    QCOMPARE(page.nick->text(), QString());
    QCOMPARE(page.shop->currentIndex(), 0);
    QCOMPARE(page.begin->date(), QDate(2000, 1, 1));
    QCOMPARE(page.sent, QStringList{QStringLiteral("buyerNick=&page=1&qubeginTime=&rows=50&shopId=&shopType=1")});

    page.hide();
    page.calls.clear();
    page.show();
    QCOMPARE(page.calls, (QStringList{"queryList", "afterShowQuery"}));
}

void WidgetsSuite::foldToggle()
{
    TestPage page;
    page.show();
    QVERIFY(page.panel->isHidden());
    QCOMPARE(page.more->text(), QStringLiteral("更多 ﹀"));
    QVERIFY(page.more->isCheckable());
    QCOMPARE(page.more->size(), QSize(43, 27));

    QTest::mouseClick(page.more, Qt::LeftButton);
    QVERIFY(page.panel->isVisible());
    QCOMPARE(page.more->text(), QStringLiteral("收起 ︿"));

    QTest::mouseClick(page.more, Qt::LeftButton);
    QVERIFY(page.panel->isHidden());
    QCOMPARE(page.more->text(), QStringLiteral("更多 ﹀"));
}

void WidgetsSuite::oneRequestPerAction_data()
{
    QTest::addColumn<QString>("size");    // chosen by the user before the action
    QTest::addColumn<int>("onPage");      // reached with the next-page button before the action
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("page");    // of the request sent
    QTest::addColumn<QString>("rows");

    QTest::newRow("search") << "50" << 1 << "search" << 1 << "1" << "50";
    QTest::newRow("search on page 2") << "50" << 2 << "search" << 1 << "1" << "50";
    QTest::newRow("search after choosing 300") << "300" << 1 << "search" << 1 << "1" << "50";
    QTest::newRow("search on page 2 of 500") << "500" << 2 << "search" << 1 << "1" << "50";
    QTest::newRow("show") << "50" << 1 << "show" << 1 << "1" << "50";
    QTest::newRow("show on page 2") << "50" << 2 << "show" << 1 << "1" << "50";
    QTest::newRow("show with 100 chosen") << "100" << 1 << "show" << 1 << "1" << "50";
    QTest::newRow("size 300") << "50" << 2 << "size 300" << 1 << "1" << "300";
    QTest::newRow("size back to 50") << "100" << 2 << "size 50" << 1 << "1" << "50";
    QTest::newRow("next") << "50" << 1 << "next" << 1 << "2" << "50";
    QTest::newRow("next with 100 chosen") << "100" << 1 << "next" << 1 << "2" << "100";
    QTest::newRow("next on the last page") << "50" << 3 << "next" << 0 << "" << "";
    QTest::newRow("previous") << "50" << 3 << "previous" << 1 << "2" << "50";
    QTest::newRow("previous on page 1") << "50" << 1 << "previous" << 0 << "" << "";
    QTest::newRow("first") << "300" << 3 << "first" << 1 << "1" << "300";
    QTest::newRow("last") << "50" << 1 << "last" << 1 << "3" << "50";
}

void WidgetsSuite::oneRequestPerAction()
{
    QFETCH(QString, size);
    QFETCH(int, onPage);
    QFETCH(QString, action);
    QFETCH(int, requests);
    QFETCH(QString, page);
    QFETCH(QString, rows);

    TestKit::FakeService service;
    service.setReply(QStringLiteral("queryTrade"), TestKit::ScriptedReply::success(QJsonObject()));
    TestPage list;
    list.service = &service;
    // Every request posted has been answered, so the service has seen them all.
    const auto settle = [&list] { QTRY_COMPARE(list.pending, 0); };

    list.resetFilterControls();
    list.search();
    list.reply(QStringLiteral("3"), QStringLiteral("120"));
    if (size != list.sizeChoice()->currentText())
        list.sizeChoice()->setCurrentText(size);
    for (int p = 1; p < onPage; ++p)
        list.findChild<QPushButton*>(QStringLiteral("m_nextBtn"))->click();
    QCOMPARE(list.pageField()->text(), QString::number(onPage));
    settle();
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(QStringLiteral("queryTrade")), 1 + (size != QLatin1String("50")) + (onPage - 1));
    service.clearRequests();

    if (action == QLatin1String("search"))
        list.search();
    else if (action == QLatin1String("show"))
        list.show();
    else if (action == QLatin1String("size 300"))
        list.sizeChoice()->setCurrentText(QStringLiteral("300"));
    else if (action == QLatin1String("size 50"))
        list.sizeChoice()->setCurrentText(QStringLiteral("50"));
    else if (action == QLatin1String("next"))
        list.findChild<QPushButton*>(QStringLiteral("m_nextBtn"))->click();
    else if (action == QLatin1String("previous"))
        list.findChild<QPushButton*>(QStringLiteral("previPage_Btn"))->click();
    else if (action == QLatin1String("first"))
        list.findChild<QPushButton*>(QStringLiteral("firstPage_Btn"))->click();
    else if (action == QLatin1String("last"))
        list.findChild<QPushButton*>(QStringLiteral("endPage_Btn"))->click();
    else
        QFAIL("unknown action");
    settle();
    QVERIFY(service.waitForQuiet());

    const QList<TestKit::RecordedRequest> sent = service.requests(QStringLiteral("queryTrade"));
    QCOMPARE(sent.size(), requests);
    if (requests == 0)
        return;
    QCOMPARE(sent.last().field(QStringLiteral("page")), page);
    QCOMPARE(sent.last().field(QStringLiteral("rows")), rows);
    // The bar shows what was asked for.
    QCOMPARE(list.pageField()->text(), page);
    QCOMPARE(list.sizeChoice()->currentText(), rows);
}

void WidgetsSuite::valuesArriveEncoded()
{
    TestKit::FakeService service;
    service.setReply(QStringLiteral("queryTrade"), TestKit::ScriptedReply::success(QJsonObject()));
    TestPage page;
    page.service = &service;
    page.resetFilterControls();
    const QString nick = QStringLiteral("a&b=c+d%25 张三");
    page.nick->setText(nick);
    page.search();
    QVERIFY(service.waitForRequests(1));

    const TestKit::RecordedRequest request = service.last();
    QCOMPARE(request.field(QStringLiteral("buyerNick")), nick);
    QCOMPARE(request.field(QStringLiteral("shopType")), QStringLiteral("1"));
    QCOMPARE(request.keys(), (QStringList{"buyerNick", "page", "qubeginTime", "rows", "shopId", "shopType"}));
    QVERIFY(request.body.startsWith(QStringLiteral("buyerNick=a%26b%3Dc%2Bd%2525 张三&").toUtf8()));

    // Paging rewrites only the page field, not text inside a value.
    page.nick->setText(QString());
    page.reply(QStringLiteral("2"), QStringLiteral("60"));
    page.findChild<QPushButton*>(QStringLiteral("m_nextBtn"))->click();
    QVERIFY(service.waitForRequests(2));
    QCOMPARE(service.last().field(QStringLiteral("buyerNick")), nick);
    QCOMPARE(service.last().field(QStringLiteral("page")), QStringLiteral("2"));
}

// --------------------------------------------------------------- screenshots

void WidgetsSuite::screenshots()
{
    SampleDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    const QString dialogShot = TestKit::saveScreenshot(&dialog, QStringLiteral("widgets_dialog_base"));

    CProgressDialog* progress = CProgressDialog::instance();
    // A compositor shows the margin around the picture see-through; a grab
    // only does so when the window is not painted opaque.
    const QPalette palette = progress->palette();
    QPalette clear = palette;
    clear.setColor(QPalette::Window, Qt::transparent);
    progress->setPalette(clear);
    progress->setValue(50);
    progress->show();
    QVERIFY(QTest::qWaitForWindowExposed(progress));
    const QString progressShot = TestKit::saveScreenshot(progress, QStringLiteral("widgets_loading_50"));
    progress->hide();
    progress->setValue(0);
    progress->setPalette(palette);

    CTableWidget table(true);
    table.setColumnCount(4);
    table.setHorizontalHeaderLabels({QString(), QStringLiteral("订单编号"), QStringLiteral("买家昵称"),
                                     QStringLiteral("收货地址")});
    const QStringList nicks{QStringLiteral("小明"), QStringLiteral("李四"), QStringLiteral("王五")};
    table.setRowCount(nicks.size());
    for (int r = 0; r < nicks.size(); ++r) {
        table.setItem(r, 0, checkItem(QString()));
        table.setItem(r, 1, new QTableWidgetItem(QStringLiteral("T2024030100%1").arg(r)));
        table.setItem(r, 2, new QTableWidgetItem(nicks.at(r)));
        table.setItem(r, 3, new QTableWidgetItem(QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(r + 1)));
    }
    table.setColumnWidth(0, 30);
    table.setColumnWidth(1, 150);
    table.resize(560, 160);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTest::mouseClick(table.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(table.headChecked());
    const QString tableShot = TestKit::saveScreenshot(&table, QStringLiteral("widgets_table_checked"));

    TestPage page;
    page.resize(720, 380);
    page.table->setColumnCount(3);
    page.table->setHorizontalHeaderLabels({QString(), QStringLiteral("订单编号"), QStringLiteral("买家昵称")});
    page.table->setColumnWidth(0, 30);
    page.table->setColumnWidth(1, 200);
    page.show();
    fillTable(page.table, 4, 3);
    page.reply(QStringLiteral("3"), QStringLiteral("120"));
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString pageShot = TestKit::saveScreenshot(&page, QStringLiteral("widgets_paged_page"));

    for (const QString& shot : {dialogShot, progressShot, tableShot, pageShot}) {
        const QImage image(shot);
        QVERIFY2(!image.isNull(), qPrintable(shot));
        qInfo("%s", qPrintable(shot));
    }
    QCOMPARE(QImage(progressShot).size(), QSize(230, 263));
}

QTEST_MAIN(WidgetsSuite)
#include "tst_widgets.moc"
