// The first home page (counts, series, links, its chart as painted) and the
// weighing-record page (replies, column widths, side panel).
#include "HomePage/chomepage.h"
#include "HomePage/onlineservice.h"
#include "control_base/floatingwidgetbase.h"
#include "packageManage/electronicweight.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "programfont.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using TestKit::ScriptedReply;
using ZORVA::gui::ElectronicWeight;
using ZORVA::HomePage::CHomePage;

namespace {
const char kCounts[] = "countAllAdvertAction";

QJsonArray series(const QStringList& times, const QStringList& values)
{
    QJsonArray out;
    for (int i = 0; i < times.size(); ++i)
        out.append(QJsonObject{{"TIME", times.at(i)}, {"C", values.at(i)}});
    return out;
}

QStringList repeated(int n, const QString& value)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << value;
    return out;
}

QStringList week(int days, int first = 1)
{
    QStringList out;
    for (int i = 0; i < days; ++i)
        out << QStringLiteral("2026-12-%1 08:00:00").arg(first + i, 2, 10, QChar('0'));
    return out;
}

ScriptedReply countsReply(const QJsonObject& first)
{
    return ScriptedReply::success(QJsonObject{{"ORDERLIST", QJsonArray{first}}});
}

QString todoText(CHomePage* page, const char* key)
{
    return testkit::plainOf(testkit::child<QLabel>(page, QByteArray("todo_") + key)->text());
}

bool reddish(const QColor& c)
{
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

// A red pixel of the curve within two pixels of the point.
bool redNear(const QImage& image, const QPoint& p)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (image.rect().contains(p + QPoint(dx, dy)) && reddish(image.pixelColor(p + QPoint(dx, dy))))
                return true;
    return false;
}
} // namespace

// Deletes the page as soon as a modal box opens over it, then closes the box
// if it is still open: the page goes while its box's loop runs.
class PageGoesUnderTheBox : public QTimer
{
public:
    explicit PageGoesUnderTheBox(QPointer<QWidget>& page)
    {
        connect(this, &QTimer::timeout, [this, &page] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && page) {
                boxSeen = true;
                delete page.data();
                if (QApplication::activeModalWidget() == modal)
                    modal->close();
            }
        });
        start(10);
    }
    bool boxSeen = false;
};

class TestFirstHome : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsShown_data();
    void countsShown();
    void seriesStored_data();
    void seriesStored();
    void links_data();
    void links();
    void otherReplies_data();
    void otherReplies();
    void allZeroIsAFlatLine();
    void threeDateChartPainted();
    void panelFollowsTheEdge();
    void homeScreenshot();
    void homeGoesUnderItsBox();

    void weighingReplies_data();
    void weighingReplies();
    void weighingPageGoesUnderItsBox();
    void weighingColumnWidths_data();
    void weighingColumnWidths();
    void weighingPanel_data();
    void weighingPanel();
    void weighingInertControls();
    void weighingScreenshot();

private:
    CHomePage* makeHome();

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_answerer = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestFirstHome::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_answerer = new TestKit::ModalAnswerer;
}

void TestFirstHome::cleanup()
{
    for (const QPointer<QWidget>& w : qAsConst(m_widgets))
        delete w.data();
    m_widgets.clear();
    delete m_answerer;
    delete m_env;
    delete m_service;
}

CHomePage* TestFirstHome::makeHome()
{
    auto* page = new CHomePage;
    page->resize(1200, 800);
    m_widgets << page;
    return page;
}

// ---------------------------------------------------------------- first home page

void TestFirstHome::countsShown_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << QJsonValue("12") << "12";
    QTest::newRow("number is no text") << QJsonValue(12) << "0";
    QTest::newRow("no integer") << QJsonValue("12a") << "0";
    QTest::newRow("missing") << QJsonValue() << "0";
}

void TestFirstHome::countsShown()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, shown);
    QJsonObject first{{"CHOOSEEXPARRIVAL", "3"}, {"SHIPPORDER", "9"}};
    if (!value.isNull())
        first.insert("CHOOSEEXPONLINE", value);
    m_service->setReply(kCounts, countsReply(first));
    CHomePage* page = makeHome();
    QCOMPARE(todoText(page, "CHOOSEEXPONLINE"), QStringLiteral("0\n在线支付待处理"));
    QTRY_COMPARE(todoText(page, "SHIPPORDER"), QStringLiteral("9\n发货同步"));
    QCOMPARE(todoText(page, "CHOOSEEXPONLINE"), shown + QStringLiteral("\n在线支付待处理"));
    QCOMPARE(todoText(page, "CHOOSEEXPARRIVAL"), QStringLiteral("3\n货到付款待处理"));
    QCOMPARE(todoText(page, "PRINTPACKING"), QStringLiteral("0\n装箱单打印"));
    QCOMPARE(m_service->requests(kCounts).value(0).body, QByteArray());
}

void TestFirstHome::seriesStored_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("dates");
    QTest::newRow("short times skipped") << QStringList{"2026-12-1", "2026-12-02 08:00", "2026-12-03"}
                                         << QStringList{"1", "2", "3"} << QStringList{"2026-12-02", "2026-12-03"};
    QTest::newRow("one date twice keeps the later")
        << QStringList{"2026-12-02 08:00:00", "2026-12-02 20:00:00"} << QStringList{"1", "5"}
        << QStringList{"2026-12-02"};
    QTest::newRow("sorted by date") << QStringList{"2026-12-03", "2026-12-01"} << QStringList{"1", "2"}
                                    << QStringList{"2026-12-01", "2026-12-03"};
    QTest::newRow("ten dates, the last seven") << week(10) << repeated(10, "1")
                                               << QStringList{"2026-12-04", "2026-12-05", "2026-12-06", "2026-12-07",
                                                              "2026-12-08", "2026-12-09", "2026-12-10"};
}

void TestFirstHome::seriesStored()
{
    QFETCH(QStringList, times);
    QFETCH(QStringList, values);
    QFETCH(QStringList, dates);
    CHomePage page;
    page.recvSignReadDatas(QJsonDocument(QJsonObject{{"RESULT", "success"},
                                                     {"DATA", QJsonObject{{"ORDERLIST", QJsonArray{QJsonObject{
                                                                               {"TRADENUM", series(times, values)},
                                                                               {"TRADEFEE", series(times, values)}}}}}}})
                               .toJson(),
                           kCounts);
    QCOMPARE(page.chartDates(false), dates);
    QCOMPARE(page.chartDates(true), dates);
    QCOMPARE(page.tradeNumPoints(1150, 800).size(), dates.size());
    // Another mark moves nothing.
    page.recvSignReadDatas(R"({"RESULT":"success","DATA":{"ORDERLIST":[]}})", "queryShopInfo");
    QCOMPARE(page.chartDates(false), dates);
}

void TestFirstHome::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("page");
    QTest::newRow("在线支付待处理") << "在线支付待处理" << 0x100;
    QTest::newRow("货到付款待处理") << "货到付款待处理" << 0x101;
    QTest::newRow("在线支付快递单打印") << "在线支付快递单打印" << 0x200;
    QTest::newRow("货到付款快递单打印") << "货到付款快递单打印" << 0x201;
    QTest::newRow("装箱单打印") << "装箱单打印" << 0x21F;
    QTest::newRow("发货同步") << "发货同步" << 0x31F;
    QTest::newRow("添加店铺") << "添加店铺" << 0x83F;
    QTest::newRow("添加合作快递") << "添加合作快递" << 0x840;
    QTest::newRow("设置快递分区") << "设置快递分区" << 0x841;
    QTest::newRow("设置面单模版") << "设置面单模版" << 0x200;
    QTest::newRow("设置装箱单模版") << "设置装箱单模版" << 0x21F;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown") << "店铺" << -1;
}

void TestFirstHome::links()
{
    QFETCH(QString, link);
    QFETCH(int, page);
    CHomePage* home = makeHome();
    QSignalSpy spy(home, &CHomePage::notifyChangePage);
    const QString name = QStringLiteral("guide_") + link;
    auto* guide = home->findChild<QLabel*>(name);
    if (guide)
        emit guide->linkActivated(link);
    else
        home->slot_linkActivated(link);
    QCOMPARE(spy.count(), page < 0 ? 0 : 1);
    if (page >= 0)
        QCOMPARE(spy.first().first().toInt(), page);
    spy.clear();
    testkit::child<QPushButton>(home, "startDealBtn")->click();
    QCOMPARE(spy.value(0).value(0).toInt(), 0x100);
}

void TestFirstHome::otherReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("error shows the bare MSG") << ScriptedReply::error("<b>服务</b>维护中") << "<b>服务</b>维护中";
    QTest::newRow("MSG with an ampersand") << ScriptedReply::error("A&B \"维护\"中") << "A&B \"维护\"中";
    QTest::newRow("another word") << ScriptedReply::json(QJsonObject{{"RESULT", "busy"}}) << "获取数据失败";
}

void TestFirstHome::otherReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, shown);
    m_service->queueReply(kCounts, countsReply({{"PRINTONLINE", "7"}}));
    m_service->setReply(kCounts, reply);
    CHomePage* page = makeHome();
    QTRY_COMPARE(todoText(page, "PRINTONLINE"), QStringLiteral("7\n在线支付快递单打印"));
    page->show();
    QVERIFY(m_answerer->waitForBoxes(1));
    QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
    QCOMPARE(testkit::autoTextOf(m_answerer->last().text), shown);
    QCOMPARE(todoText(page, "PRINTONLINE"), QStringLiteral("7\n在线支付快递单打印"));
}

void TestFirstHome::allZeroIsAFlatLine()
{
    m_service->setReply(kCounts, countsReply({{"TRADENUM", series(week(7), repeated(7, "0"))},
                                              {"TRADEFEE", series(week(7), repeated(7, "0.00"))}}));
    CHomePage* page = makeHome();
    QTRY_COMPARE(page->chartDates(true).size(), 7);
    const QVector<QPoint> num = page->tradeNumPoints(1200, 800);
    const QVector<QPoint> fee = page->tradeFeePoints(1200, 800);
    for (const QPoint& p : num + fee)
        QCOMPARE(p.y(), 800 - 100 - 20);
    // half 525, step 75, s 37: the base positions.
    QCOMPARE(num.first().x(), 50 + 37);
    QCOMPARE(num.last().x(), 50 + 37 + 2 * 37 * 6);
    QCOMPARE(fee.first().x(), 100 + 525 + 37);
}

void TestFirstHome::threeDateChartPainted()
{
    TestKit::ProgramFont font;
    m_service->setReply(kCounts, countsReply({{"TRADENUM", series(week(3), {"10", "20", "5"})},
                                              {"TRADEFEE", series(week(3), {"100.5", "50", "201"})}}));
    CHomePage* page = makeHome();
    page->show();
    QTRY_COMPARE(page->chartDates(false).size(), 3);
    const QVector<QPoint> num = page->tradeNumPoints(page->width(), page->height());
    const QVector<QPoint> fee = page->tradeFeePoints(page->width(), page->height());
    QCOMPARE(num.size(), 3);
    const int axisY = page->height() - 100;
    const int span = int(page->height() * 0.14) - 15;
    QCOMPARE(num.at(1).y(), axisY - span);
    QCOMPARE(num.at(0).y(), int(axisY - 10.0 / 20 * span));
    QCOMPARE(fee.at(2).y(), axisY - span);
    const QImage image = page->grab().toImage();
    for (const QPoint& p : num + fee)
        QVERIFY2(redNear(image, p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // No fourth point: the curve ends at the third date.
    const QPoint beyond(num.at(2).x() + 2 * (num.at(1).x() - num.at(0).x()), axisY - 20);
    QVERIFY(!redNear(image, beyond));
}

void TestFirstHome::panelFollowsTheEdge()
{
    CHomePage* page = makeHome();
    page->show();
    auto* panel = page->findChild<ZORVA::HomePage::OnLineService*>();
    QVERIFY(panel);
    QCOMPARE(panel->pos(), QPoint(page->width() - panel->width() - 5, 40));
    page->resize(page->width() + 100, 900);
    QCOMPARE(panel->pos(), QPoint(page->width() - panel->width() - 5, 40));
    panel->detailBtn_clicked();
    QCOMPARE(panel->pos(), QPoint(page->width() - panel->width() - 5, 40));
    page->recvWinSizeChange(300, 10);
    QCOMPARE(panel->pos(), QPoint(page->width() - 300 - 5, 40));
}

void TestFirstHome::homeScreenshot()
{
    TestKit::ProgramFont font;
    QFile sample(QStringLiteral(STANDIN_REPLIES_DIR "/countAllAdvertAction.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    m_service->setReply(kCounts, ScriptedReply::json(sample.readAll()));
    CHomePage* page = makeHome();
    page->resize(1280, 860);
    page->show();
    QTRY_COMPARE(page->chartDates(true).size(), 7);
    QCOMPARE(todoText(page, "CHOOSEEXPONLINE"), QStringLiteral("12\n在线支付待处理"));
    auto* panel = page->findChild<ZORVA::HomePage::OnLineService*>();
    panel->detailBtn_clicked();
    QVERIFY(!TestKit::saveScreenshot(page, QStringLiteral("firsthome")).isEmpty());
}

// ---------------------------------------------------------------- weighing page

void TestFirstHome::homeGoesUnderItsBox()
{
    // The page goes while the box of its counts' refusal is open, inside
    // its client's reply: the client outlives its own signal.
    m_service->setReply(kCounts, ScriptedReply::json(QByteArray(R"({"RESULT":"error","DATA":{"MSG":"稍后再试"}})")));
    m_answerer->setEnabled(false);
    QPointer<QWidget> page = new CHomePage;
    PageGoesUnderTheBox poll(page);
    QTRY_VERIFY(poll.boxSeen);
    QVERIFY(!page);
    poll.stop();
    m_answerer->setEnabled(true);
    // The client is freed on the next turns, once its handler is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_service->count(), 1);
}

void TestFirstHome::weighingReplies_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title");  // empty: no box
    QTest::addColumn<QString>("text");
    QTest::newRow("query success") << "queryItemShopItem" << QByteArray(R"({"RESULT":"success","DATA":{"MSG":"x"}})")
                                   << "" << "";
    QTest::newRow("pull success") << "pullItemsShopItem" << QByteArray(R"({"RESULT":"success","DATA":{"MSG":"已同步 3 件"}})")
                                  << "提示信息" << "已同步 3 件";
    QTest::newRow("pull success, ampersand") << "pullItemsShopItem"
                                             << QByteArray(R"({"RESULT":"success","DATA":{"MSG":"A&B \"3\""}})")
                                             << "提示信息" << "A&B \"3\"";
    QTest::newRow("update success") << "updateItemTitleShopItem" << QByteArray(R"({"RESULT":"success"})") << "" << "";
    QTest::newRow("query error") << "queryItemShopItem" << QByteArray(R"({"RESULT":"error","DATA":{"MSG":"<失败>"}})")
                                 << "信息提示" << "<失败>";
    QTest::newRow("pull error") << "pullItemsShopItem" << QByteArray(R"({"RESULT":"error","DATA":{"MSG":"失败"}})")
                                << "信息提示" << "失败";
    QTest::newRow("update error, DATA text") << "updateItemTitleShopItem"
                                             << QByteArray(R"({"RESULT":"error","DATA":"失败"})") << "信息提示" << "";
    QTest::newRow("another mark") << "queryShopInfo" << QByteArray(R"({"RESULT":"error","DATA":{"MSG":"失败"}})")
                                  << "" << "";
    QTest::newRow("another word") << "pullItemsShopItem" << QByteArray(R"({"RESULT":"busy","DATA":{"MSG":"x"}})")
                                  << "" << "";
    QTest::newRow("no object") << "pullItemsShopItem" << QByteArray("[1]") << "" << "";
}

void TestFirstHome::weighingReplies()
{
    QFETCH(QString, mark);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ElectronicWeight page;
    QVERIFY(QMetaObject::invokeMethod(&page, "recvSignReadDatas", Q_ARG(QByteArray, body), Q_ARG(QString, mark)));
    QCOMPARE(m_answerer->count(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(m_answerer->last().title, title);
        QCOMPARE(testkit::autoTextOf(m_answerer->last().text), text);
    }
    QCOMPARE(page.findChild<QTableWidget*>("morewidget")->rowCount(), 0);
}

void TestFirstHome::weighingPageGoesUnderItsBox()
{
    // The page goes while the box of a pull's answer is open: the list is
    // not asked for again.
    QPointer<QWidget> page = new ElectronicWeight;
    m_answerer->setEnabled(false);
    PageGoesUnderTheBox poll(page);
    const int before = m_service->count();
    QVERIFY(QMetaObject::invokeMethod(page, "recvSignReadDatas",
                                      Q_ARG(QByteArray, R"({"RESULT":"success","DATA":{"MSG":"已同步"}})"),
                                      Q_ARG(QString, "pullItemsShopItem")));
    QVERIFY(poll.boxSeen);
    QVERIFY(!page);
    m_answerer->setEnabled(true);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), before);
}

void TestFirstHome::weighingColumnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    QTest::newRow("933") << 933 << 176;
    QTest::newRow("1050") << 1050 << 200;
    QTest::newRow("1054") << 1054 << 200;
}

void TestFirstHome::weighingColumnWidths()
{
    QFETCH(int, width);
    QFETCH(int, column);
    ElectronicWeight page;
    auto* table = page.findChild<QTableWidget*>("morewidget");
    QCOMPARE(table->columnCount(), 12);
    QCOMPARE(table->horizontalHeaderItem(11)->text(), QStringLiteral("快递公司"));
    QCOMPARE(table->columnWidth(0), 20);
    page.resize(width, 644);
    page.show();
    for (int c = 0; c < 11; ++c)
        QCOMPARE(table->columnWidth(c), column);
}

void TestFirstHome::weighingPanel_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("reported");
    QTest::newRow("unfolded 300 on 1000") << 1000 << 300;
    QTest::newRow("folded 32 on 933") << 933 << 32;
}

void TestFirstHome::weighingPanel()
{
    QFETCH(int, pageWidth);
    QFETCH(int, reported);
    ElectronicWeight page;
    page.resize(pageWidth, 644);
    auto* panel = page.findChild<ZORVA::gui::FloatingWidgetBase*>();
    QVERIFY(panel);
    QVERIFY(QMetaObject::invokeMethod(&page, "recvWinSizeChange", Q_ARG(int, reported), Q_ARG(int, 10)));
    QCOMPARE(panel->x(), pageWidth - reported);
    QCOMPARE(panel->y(), page.findChild<QTableWidget*>("morewidget")->y() + panel->verticalCentreOffset());
}

void TestFirstHome::weighingInertControls()
{
    ElectronicWeight page;
    page.show();
    for (const char* name : {"m_BtnElecBalanceParaSet", "m_BtnElecWeightWarningSet", "m_BtnTestConnect"})
        testkit::child<QPushButton>(&page, name)->click();
    testkit::child<QCheckBox>(&page, "checkBox")->click();
    QCOMPARE(m_answerer->count(), 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    QCOMPARE(testkit::child<QLabel>(&page, "label_ConnectOK")->text(), QStringLiteral("连接异常"));
    for (const char* slot : {"on_modifyShortNames_clicked", "on_modifyWeights_clicked"}) {
        m_answerer->clear();
        QVERIFY(QMetaObject::invokeMethod(&page, slot));
        QCOMPARE(m_answerer->count(), 1);
        QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_answerer->last().text, QStringLiteral("请选择数据"));
    }
}

void TestFirstHome::weighingScreenshot()
{
    TestKit::ProgramFont font;
    auto* page = new ElectronicWeight;
    m_widgets << page;
    page->resize(1100, 644);
    page->show();
    auto* panel = page->findChild<ZORVA::gui::FloatingWidgetBase*>();
    QVERIFY(QMetaObject::invokeMethod(panel, "detailBtn_clicked"));
    QTRY_VERIFY2(panel->width() > 100, qPrintable(QString::number(panel->width())));
    QCOMPARE(panel->x() + panel->width(), page->width());
    QVERIFY(!TestKit::saveScreenshot(page, QStringLiteral("weighing")).isEmpty());
}

QTEST_MAIN(TestFirstHome)
#include "tst_firsthome.moc"
