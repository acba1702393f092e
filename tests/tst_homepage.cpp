// The home page against the in-process service: links to page numbers, the
// to-do counts and the two series of the count reply, the reward offers
// popped up or lent to the page by "Path/ActivityDlg", the customer-service
// panel and its two links, and the seven-day charts as they are drawn.
#include "HomePage/addexpactivitydetail.h"
#include "HomePage/homepageactivity.h"
#include "HomePage/homepagenew.h"
#include "HomePage/onlineservice.h"

#include "debugcapture.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "programfont.h"
#include "standinlogin.h"
#include "testenv.h"
#include "urlcatcher.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <functional>

using TestKit::ScriptedReply;
using ZORVA::HomePage::HomePageActivity;
using ZORVA::HomePage::HomePageNew;
using ZORVA::HomePage::OnLineService;
using testkit::child;

namespace {
const char kCounts[] = "countAllAdvertAction";
const char kActivities[] = "getConsumeWayConsumeManageAction";

QJsonArray days(const QStringList& values, int firstDay = 1)
{
    QJsonArray out;
    for (int i = 0; i < values.size(); ++i)
        out.append(QJsonObject{{"TIME", QStringLiteral("2026-12-%1 00:00:00").arg(firstDay + i, 2, 10, QChar('0'))},
                               {"C", values.at(i)}});
    return out;
}

QJsonObject counts(const QJsonObject& extra = QJsonObject())
{
    QJsonObject first{{"CHOOSEEXPONLINE", "12"}, {"CHOOSEEXPARRIVAL", "3"}, {"PRINTONLINE", "7"},
                      {"PRINTARRIVAL", "2"},     {"PRINTPACKING", "5"},     {"SHIPPORDER", "9"},
                      {"SHOP", "2"},             {"USER", "3"}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        first.insert(it.key(), it.value());
    return QJsonObject{{"ORDERLIST", QJsonArray{first}}};
}

QJsonObject offers()
{
    const QJsonObject collector{{"CONSUME_SERVICE", "3"},
                                {"CONSUME_MONEY", "5"},
                                {"EFFECTIVE_START_TIME", "2026-12-01"},
                                {"EFFECTIVE_END_TIME", "2027-03-31"}};
    return QJsonObject{{"MAXMONEY", "20"},
                       {"LIST", QJsonArray{collector}},
                       {"INVITALIST1", QJsonArray{QJsonObject{{"ORDER_PERIOD", "1"}, {"REBATE_FIXED_AMOUNT", "2"}}}}};
}

const QStringList kCountLabels{"label_OnLineDealData", "label_cashDealData", "label_onlinePrintData",
                               "label_cashPrintData",  "label_BoxPrintData", "label_sendGoodData"};

QStringList shownCounts(QWidget* page)
{
    QStringList out;
    for (const QString& name : kCountLabels)
        out << testkit::plainOf(child<QLabel>(page, name.toLatin1().constData())->text());
    return out;
}

// Collects where a widget was painted while a condition held.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget* widget, std::function<bool()> when)
        : m_when(std::move(when))
    {
        widget->installEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_when())
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    std::function<bool()> m_when;
};

bool isRed(const QColor& colour)
{
    return colour.red() > 150 && colour.green() < 110 && colour.blue() < 110;
}

// A chart point drawn near (x, y): red in a small square around it.
bool redNear(const QImage& image, int x, int y, int reach = 2)
{
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy)
            if (image.rect().contains(x + dx, y + dy) && isRed(QColor(image.pixel(x + dx, y + dy))))
                return true;
    return false;
}

bool redInColumn(const QImage& image, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        if (isRed(QColor(image.pixel(x, y))))
            return true;
    return false;
}
} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkToPageNumber_data();
    void linkToPageNumber();
    void countAndCaptionAgree();
    void countReplies_data();
    void countReplies();
    void seriesRead_data();
    void seriesRead();
    void failedCountReplyKeepsCounts_data();
    void failedCountReplyKeepsCounts();
    void everyShowAsksAgain();

    void activityFlag_data();
    void activityFlag();
    void noMoreShowingWritesTheFlag();
    void noOffersHideThePanel();
    void offersRefilledInThePanel();

    void servicePanelFolds();
    void serviceLinksReachTheOpener();

    void chart_data();
    void chart();
    void hugeNegativeAmountStaysOnTheChart();
    void negativeCountStaysOnTheChart_data();
    void negativeCountStaysOnTheChart();
    void chartRepaintsAfterCounts();

    void newcomerHomePage();

private:
    HomePageNew* makePage(bool show = true);
    void setFlag(const QString& value);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestHomePage::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kCounts, ScriptedReply::success(counts()));
    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
}

void TestHomePage::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_boxes;
    m_boxes = nullptr;
    delete m_env;
    m_env = nullptr;
    delete m_service;
    m_service = nullptr;
}

HomePageNew* TestHomePage::makePage(bool show)
{
    auto* page = new HomePageNew(nullptr);
    m_widgets.append(page);
    page->resize(1200, 1000);
    if (show) {
        page->show();
        if (!QTest::qWaitForWindowExposed(page))
            qFatal("the home page did not show");
    }
    return page;
}

void TestHomePage::setFlag(const QString& value)
{
    QSettings settings(m_env->path(QStringLiteral("config.ini")), QSettings::IniFormat);
    if (value.isNull())
        settings.remove(QStringLiteral("Path/ActivityDlg"));
    else
        settings.setValue(QStringLiteral("Path/ActivityDlg"), value);
}

// ---------------------------------------------------------------- links

void TestHomePage::linkToPageNumber_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<int>("page");

    QTest::newRow("在线支付待处理") << QByteArray("label_OnLineDeal") << 0x100;
    QTest::newRow("货到付款待处理") << QByteArray("label_cashDeal") << 0x101;
    QTest::newRow("在线支付快递单打印") << QByteArray("label_onlinePrint") << 0x200;
    QTest::newRow("货到付款快递单打印") << QByteArray("label_cashPrint") << 0x201;
    QTest::newRow("装箱单打印") << QByteArray("label_BoxPrint") << 0x21F;
    QTest::newRow("发货同步") << QByteArray("label_sendGood") << 0x31F;
    QTest::newRow("添加店铺") << QByteArray("label_AddShop") << 0x93F;
    QTest::newRow("添加合作快递") << QByteArray("label_AddExp") << 0x940;
    QTest::newRow("设置快递分区") << QByteArray("label_SetAreaExp") << 0x941;
    QTest::newRow("打印快递单") << QByteArray("label_SetExpModel") << 0x200;
    QTest::newRow("打印装箱单") << QByteArray("label_SetBoxModel") << 0x21F;
    QTest::newRow("开始处理 >>") << QByteArray("label_starDeal") << 0x100;
    QTest::newRow("启用短信发送设置") << QByteArray("label_message") << 0x50F;
}

// A link clicked where its text starts sends its page number once.
void TestHomePage::linkToPageNumber()
{
    QFETCH(QByteArray, label);
    QFETCH(int, page);

    HomePageNew* home = makePage();
    QSignalSpy asked(home, &HomePageNew::notifyChangePage);
    QLabel* link = child<QLabel>(home, label.constData());
    QCOMPARE(testkit::plainOf(link->text()), QString::fromUtf8(QTest::currentDataTag()));
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(link->width() / 2, link->height() / 2));
    QTRY_COMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toInt(), page);
}

void TestHomePage::countAndCaptionAgree()
{
    HomePageNew* home = makePage();
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    QSignalSpy asked(home, &HomePageNew::notifyChangePage);
    const QStringList captions{"label_OnLineDeal", "label_cashDeal", "label_onlinePrint",
                               "label_cashPrint",  "label_BoxPrint", "label_sendGood"};
    for (int i = 0; i < captions.size(); ++i) {
        for (const QString& name : {kCountLabels.at(i), captions.at(i)}) {
            QLabel* label = child<QLabel>(home, name.toLatin1().constData());
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(label->width() / 2, label->height() / 2));
        }
        QTRY_COMPARE(asked.count(), 2 * (i + 1));
        QCOMPARE(asked.at(2 * i).first().toInt(), asked.at(2 * i + 1).first().toInt());
    }
    // A text that is no link of the page sends nothing.
    for (const QString& text : {QStringLiteral("在线支付"), QStringLiteral("开始处理"), QString(), QStringLiteral("0")})
        home->slot_linkActivated(text);
    QCOMPARE(asked.count(), 12);
}

// ---------------------------------------------------------------- counts

void TestHomePage::countReplies_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("six counts") << counts() << QStringList{"12", "3", "7", "2", "5", "9"};
    QTest::newRow("empty ORDERLIST") << QJsonObject{{"ORDERLIST", QJsonArray()}}
                                     << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("no ORDERLIST") << QJsonObject() << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("counts that are no numbers")
        << counts({{"CHOOSEEXPONLINE", "x"}, {"CHOOSEEXPARRIVAL", 4}, {"PRINTONLINE", ""}, {"PRINTARRIVAL", "3.5"}})
        << QStringList{"0", "0", "0", "0", "5", "9"};
    QTest::newRow("a count missing") << counts({{"SHIPPORDER", QJsonValue::Null}})
                                     << QStringList{"12", "3", "7", "2", "5", "0"};
}

void TestHomePage::countReplies()
{
    QFETCH(QJsonObject, data);
    QFETCH(QStringList, shown);

    m_service->setReply(kCounts, ScriptedReply::success(data));
    HomePageNew* home = makePage();
    QTRY_COMPARE(m_service->count(kCounts), 2);
    // Each count links to its caption's page once the reply is in.
    QTRY_VERIFY(child<QLabel>(home, "label_sendGoodData")->text().startsWith(QStringLiteral("<a href ='发货同步'")));
    QCOMPARE(shownCounts(home), shown);
    QCOMPARE(m_boxes->count(), 0);
}

void TestHomePage::seriesRead_data()
{
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<QStringList>("series");  // day=value, by day

    QTest::newRow("two days") << days({"5", "7"}) << QStringList{"2026-12-01=5", "2026-12-02=7"};
    QTest::newRow("a TIME of ten characters")
        << QJsonArray{QJsonObject{{"TIME", "2026-12-03"}, {"C", "4"}}} << QStringList{"2026-12-03=4"};
    QTest::newRow("a TIME of nine characters")
        << QJsonArray{QJsonObject{{"TIME", "2026-12-3"}, {"C", "4"}}, QJsonObject{{"TIME", ""}, {"C", "1"}}}
        << QStringList();
    QTest::newRow("a repeated day keeps the later")
        << QJsonArray{QJsonObject{{"TIME", "2026-12-03 08:00:00"}, {"C", "4"}},
                      QJsonObject{{"TIME", "2026-12-03 20:00:00"}, {"C", "9"}}}
        << QStringList{"2026-12-03=9"};
    QTest::newRow("out of order") << QJsonArray{QJsonObject{{"TIME", "2026-12-05 00:00"}, {"C", "1"}},
                                                QJsonObject{{"TIME", "2026-12-04 00:00"}, {"C", "2"}}}
                                  << QStringList{"2026-12-04=2", "2026-12-05=1"};
    QTest::newRow("a number where text is expected")
        << QJsonArray{QJsonObject{{"TIME", "2026-12-03 00:00"}, {"C", 4}}} << QStringList{"2026-12-03="};
}

// Both series are read alike, each from its own array.
void TestHomePage::seriesRead()
{
    QFETCH(QJsonArray, entries);
    QFETCH(QStringList, series);

    const auto joined = [](const QMap<QString, QString>& map) {
        QStringList out;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out << it.key() + QLatin1Char('=') + it.value();
        return out;
    };
    for (const char* key : {"TRADENUM", "TRADEFEE"}) {
        m_service->setReply(kCounts, ScriptedReply::success(counts({{QLatin1String(key), entries}})));
        HomePageNew* home = makePage();
        QTRY_VERIFY(child<QLabel>(home, "label_OnLineDealData")->text().startsWith(QLatin1String("<a")));
        const bool orders = QByteArray(key) == "TRADENUM";
        QCOMPARE(joined(orders ? home->orderSeries() : home->saleSeries()), series);
        QVERIFY((orders ? home->saleSeries() : home->orderSeries()).isEmpty());
    }
}

void TestHomePage::failedCountReplyKeepsCounts_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");

    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("<b>服务维护</b>")) << "连接失败:<b>服务维护</b>";
    QTest::newRow("another word") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy","DATA":{"MSG":"x"}})"))
                                  << "获取数据失败";
    QTest::newRow("not JSON") << ScriptedReply::raw("<html>", "text/html") << "";
}

// A failed count reply says why in words and leaves counts and series.
void TestHomePage::failedCountReplyKeepsCounts()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);

    m_service->setReply(kCounts, ScriptedReply::success(counts({{"TRADENUM", days({"1", "2"})},
                                                                {"TRADEFEE", days({"3", "4"})}})));
    HomePageNew* home = makePage();
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    QTRY_COMPARE(m_service->count(kCounts), 2);
    const QImage before = home->grab().toImage();

    m_service->setReply(kCounts, reply);
    home->hide();
    home->show();
    QTRY_COMPARE(m_service->count(kCounts), 3);
    if (!message.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(testkit::plainOf(m_boxes->last().text), message);
    }
    QTRY_VERIFY(testkit::transfersDone(home));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(shownCounts(home), (QStringList{"12", "3", "7", "2", "5", "9"}));
    QCOMPARE(home->grab().toImage(), before);
}

void TestHomePage::everyShowAsksAgain()
{
    HomePageNew* home = makePage(false);
    QTRY_COMPARE(m_service->count(kCounts), 1);
    QTRY_COMPARE(m_service->count(kActivities), 1);
    home->show();
    QTRY_COMPARE(m_service->count(kCounts), 2);
    QTRY_COMPARE(m_service->count(kActivities), 2);
    home->hide();
    home->show();
    QTRY_COMPARE(m_service->count(kCounts), 3);
    QTRY_COMPARE(m_service->count(kActivities), 3);
    for (const auto& request : m_service->requests())
        QCOMPARE(request.body, QByteArray());
}

// ---------------------------------------------------------------- reward offers

void TestHomePage::activityFlag_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("panel");

    QTest::newRow("missing") << QString() << true << false << true;
    QTest::newRow("1, page shown") << "1" << true << true << false;
    QTest::newRow("1, page hidden") << "1" << false << false << false;
    QTest::newRow("0") << "0" << true << false << true;
    QTest::newRow("0, page hidden") << "0" << false << false << true;
    QTest::newRow("empty") << "" << true << false << true;
}

void TestHomePage::activityFlag()
{
    QFETCH(QString, flag);
    QFETCH(bool, visible);
    QFETCH(bool, popup);
    QFETCH(bool, panel);

    // The pop-up is the page's to leave open; boxes would be answered.
    m_boxes->setEnabled(false);
    setFlag(flag);
    m_service->setReply(kActivities, ScriptedReply::success(offers()));
    HomePageNew* home = makePage(visible);
    QTRY_COMPARE(m_service->count(kActivities), visible ? 2 : 1);
    QTRY_VERIFY(home->findChild<HomePageActivity*>());
    auto* activity = home->findChild<HomePageActivity*>();
    QTRY_COMPARE(activity->isVisible(), popup);
    QTRY_VERIFY(testkit::transfersDone(home));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(activity->isVisible(), popup);
    auto* box = child<QGroupBox>(home, "groupBox_activity");
    QCOMPARE(!box->isHidden(), panel);
    QCOMPARE(!child<QWidget>(home, "line_activity")->isHidden(), panel);
    QCOMPARE(box->findChild<QLabel*>(QStringLiteral("label_add2")) != nullptr, panel);
    QCOMPARE(home->findChildren<HomePageActivity*>().size(), 1);
    if (panel) {
        QVERIFY(child<QCheckBox>(box, "checkBox")->isHidden());
        QVERIFY(child<QPushButton>(box, "pushButton")->isHidden());
        QVERIFY(child<QLabel>(box, "label_add1")->isEnabled());
    }
    activity->hide();
}

// Closed with "不再显示" ticked, the pop-up writes "0" and its rows move
// into the page.
void TestHomePage::noMoreShowingWritesTheFlag()
{
    m_boxes->setEnabled(false);
    m_service->setReply(kActivities, ScriptedReply::success(offers()));
    HomePageNew* home = makePage();
    QTRY_VERIFY(home->findChild<HomePageActivity*>());
    auto* activity = home->findChild<HomePageActivity*>();
    QTRY_VERIFY(activity->isVisible());
    child<QCheckBox>(activity, "checkBox")->setChecked(true);
    child<QPushButton>(activity, "pushButton")->click();

    QVERIFY(activity->isHidden());
    QCOMPARE(QSettings(m_env->path(QStringLiteral("config.ini")), QSettings::IniFormat)
                 .value(QStringLiteral("Path/ActivityDlg"))
                 .toString(),
             QStringLiteral("0"));
    auto* box = child<QGroupBox>(home, "groupBox_activity");
    QVERIFY(!box->isHidden());
    QVERIFY(box->findChild<QLabel*>(QStringLiteral("label_apply1")));

    // The next show fills the rows in the page; nothing pops up.
    home->hide();
    home->show();
    QTRY_COMPARE(m_service->count(kActivities), 3);
    QTRY_VERIFY(testkit::transfersDone(home));
    QVERIFY(m_service->waitForQuiet());
    QVERIFY(activity->isHidden());
    QVERIFY(!box->isHidden());
}

void TestHomePage::noOffersHideThePanel()
{
    setFlag(QStringLiteral("0"));
    m_service->setReply(kActivities, ScriptedReply::success(offers()));
    HomePageNew* home = makePage();
    auto* box = child<QGroupBox>(home, "groupBox_activity");
    QTRY_VERIFY(!box->isHidden());

    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()},
                                                                        {"INVITALIST1", QJsonArray()}}));
    home->hide();
    home->show();
    QTRY_VERIFY(box->isHidden());

    m_service->setReply(kActivities, ScriptedReply::success(offers()));
    home->hide();
    home->show();
    QTRY_VERIFY(!box->isHidden());
    QCOMPARE(m_boxes->count(), 0);
}

// The rows lent to the page show what the latest reply offers, and still
// open their details.
void TestHomePage::offersRefilledInThePanel()
{
    setFlag(QStringLiteral("0"));
    m_service->setReply(kActivities, ScriptedReply::success(offers()));
    HomePageNew* home = makePage();
    auto* box = child<QGroupBox>(home, "groupBox_activity");
    QTRY_VERIFY(box->findChild<QLabel*>(QStringLiteral("label_add2")));
    QTRY_COMPARE(testkit::plainOf(child<QLabel>(box, "label_add2")->text()), QStringLiteral("5"));

    QJsonObject later = offers();
    later.insert(QStringLiteral("LIST"), QJsonArray{QJsonObject{{"CONSUME_SERVICE", "3"}, {"CONSUME_MONEY", "8"}}});
    later.remove(QStringLiteral("INVITALIST1"));
    m_service->setReply(kActivities, ScriptedReply::success(later));
    home->hide();
    home->show();
    QTRY_COMPARE(testkit::plainOf(child<QLabel>(box, "label_add2")->text()), QStringLiteral("8"));
    QVERIFY(child<QGroupBox>(box, "groupBox")->isHidden());

    m_boxes->setEnabled(false);
    QLabel* link = child<QLabel>(box, "label_add1");
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(6, link->height() / 2));
    auto* detail = home->findChild<ZORVA::HomePage::AddExpActivityDetail*>();
    QVERIFY(detail);
    QVERIFY(detail->isVisible());
    QCOMPARE(child<QLabel>(detail, "label_money")->text(), QStringLiteral("8"));
    detail->hide();
}

// ---------------------------------------------------------------- service panel

void TestHomePage::servicePanelFolds()
{
    HomePageNew* home = makePage();
    auto* panel = home->findChild<OnLineService*>();
    QVERIFY(panel);
    QCOMPARE(panel->size(), QSize(150, 260));
    QCOMPARE(panel->pos(), QPoint(home->width() - 150 - 5, 70));
    QVERIFY(!panel->isUnfolded());
    QSignalSpy sized(panel, &OnLineService::notifyWinSizeChange);

    QPushButton* tab = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("在\r\n线\r\n客\r\n服"))
            tab = button;
    QVERIFY(tab);
    QCOMPARE(tab->size(), QSize(22, 81));

    const QList<QList<QVariant>> expected{{150, 260}, {32, 260}, {150, 260}};
    for (int i = 0; i < expected.size(); ++i) {
        tab->click();
        QCOMPARE(sized.count(), i + 1);
        QCOMPARE(sized.at(i), expected.at(i));
        QCOMPARE(panel->isUnfolded(), i % 2 == 0);
        QCOMPARE(panel->size(), QSize(expected.at(i).at(0).toInt(), 260));
        // The panel's right edge stays 5 pixels from the page's.
        QCOMPARE(panel->geometry().right() + 1, home->width() - 5);
        QCOMPARE(panel->y(), 70);
    }
    home->resize(1300, 1000);
    QCOMPARE(panel->geometry().right() + 1, home->width() - 5);
}

void TestHomePage::serviceLinksReachTheOpener()
{
    TestKit::DebugCapture log;
    TestKit::UrlCatcher messenger({QStringLiteral("tencent")});
    TestKit::UrlCatcher web({QStringLiteral("https")});
    HomePageNew* home = makePage();
    auto* panel = home->findChild<OnLineService*>();
    QLabel* qq = nullptr;
    QLabel* microblog = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1String("ask_qq.png")))
            qq = label;
        if (label->text().contains(QLatin1String("ask_weibo.png")))
            microblog = label;
    }
    QVERIFY(qq && microblog);
    QCOMPARE(qq->size(), QSize(100, 46));
    emit qq->linkActivated(QStringLiteral("qq"));
    emit microblog->linkActivated(QStringLiteral("weibo"));

    // The messenger's address is no web address: the desktop's opener never
    // gets it here, and the debug stream says why.
    QCOMPARE(messenger.opened.size(), 0);
    QVERIFY(log.text().contains(QLatin1String("messenger link is not offered")));

    QCOMPARE(web.opened.size(), 1);
    const QUrl profile = web.opened.first();
    QVERIFY(profile.path().endsWith(QLatin1String("/profile")));
    QCOMPARE(profile.query(), QStringLiteral("rightmod=1&wvr=6&mod=personnumber"));
    // Following a link leaves the panel as it was.
    QVERIFY(!panel->isUnfolded());
}

// ---------------------------------------------------------------- the charts

void TestHomePage::chart_data()
{
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("sales");

    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("orders only") << QStringList{"1", "2"} << QStringList();
    QTest::newRow("all zeros") << QStringList{"0", "0", "0", "0", "0", "0", "0"}
                               << QStringList{"0", "x", "0", "0", "0", "0", "0"};
    QTest::newRow("10.9 and 5") << QStringList{"4", "2"} << QStringList{"10.9", "5"};
    QTest::newRow("a week") << QStringList{"23", "17", "29", "15", "36", "25", "20"}
                            << QStringList{"1288.50", "976", "1530.2", "842.9", "1999", "1366.4", "1105.8"};
    QTest::newRow("two days") << QStringList{"3", "6"} << QStringList{"30", "60"};
    // "inf" and "nan" read as numbers but count as 0, as other text does.
    QTest::newRow("inf and nan") << QStringList{"3", "6", "2"} << QStringList{"30", "inf", "nan"};
    QTest::newRow("only inf and -inf") << QStringList{"1", "2"} << QStringList{"inf", "-inf"};
    QTest::newRow("inf beside an amount") << QStringList{"1", "2"} << QStringList{"INF", "5"};
    QTest::newRow("nine days") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "90"}
                               << QStringList{"9", "8", "7", "6", "5", "4", "3", "2", "1"};
}

// The charts as a grab shows them: the axes, and one point per day over its
// slot, at its share of the largest value; never more than seven days.
void TestHomePage::chart()
{
    QFETCH(QStringList, orders);
    QFETCH(QStringList, sales);

    m_service->setReply(kCounts, ScriptedReply::success(counts({{"TRADENUM", days(orders)},
                                                                {"TRADEFEE", days(sales)}})));
    HomePageNew* home = makePage();
    QTRY_COMPARE(m_service->count(kCounts), 2);
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    const QImage image = home->grab().toImage();

    const int w = home->width();
    const int h = home->height();
    const int span = (w - 150) / 2;
    const int step = span / 7;
    const int half = step / 2;
    const int y0 = h - 100;
    const int scale = y0 - child<QLabel>(home, "label_Order")->geometry().top() - 50;
    QVERIFY(scale > 100);
    const QColor axis(QStringLiteral("#079cb3"));
    // Both axes, between the ticks.
    QCOMPARE(QColor(image.pixel(50 + step / 4, y0)), axis);
    QCOMPARE(QColor(image.pixel(100 + span + step / 4, y0)), axis);
    QVERIFY(QColor(image.pixel(50 + span + 25, y0)) != axis);

    const bool drawn = !orders.isEmpty() && !sales.isEmpty();
    const QColor tick(QStringLiteral("#cccccc"));
    QCOMPARE(QColor(image.pixel(50, y0 + 5)) == tick, drawn);
    QCOMPARE(QColor(image.pixel(50 + 7 * step, y0 + 5)) == tick, drawn);

    const auto pointsOf = [&](const QStringList& values, int left, bool whole) {
        QList<QPoint> points;
        const auto number = [](const QString& text) {
            const double value = text.toDouble();
            return std::isfinite(value) ? value : 0.0;
        };
        double most = 0;
        for (int k = 0; k < values.size() && k < 7; ++k)
            most = std::max(most, number(values.at(k)));
        for (int k = 0; k < values.size() && k < 7; ++k) {
            const double value = whole ? std::trunc(number(values.at(k))) : number(values.at(k));
            const int x = left + half + k * 2 * half;
            points << QPoint(x, most == 0 ? y0 - 20 : static_cast<int>(y0 - value / most * scale));
        }
        return points;
    };
    const int chartTop = y0 - scale - 10;
    for (const bool left : {true, false}) {
        const QStringList& values = left ? orders : sales;
        const int origin = left ? 50 : 100 + span;
        const QList<QPoint> points = pointsOf(values, origin, !left);
        for (const QPoint& point : points)
            QVERIFY2(redNear(image, point.x(), point.y()) == drawn,
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        // Nothing red over the slots without a day, nor past the axis.
        for (int k = drawn ? points.size() : 0; k < 8; ++k) {
            const int x = origin + half + k * 2 * half;
            QVERIFY2(!redInColumn(image, x, chartTop, y0 + 2), qPrintable(QStringLiteral("slot %1").arg(k)));
        }
    }
    if (QTest::currentDataTag() == QByteArray("10.9 and 5")) {
        // 10.9 counts as 10 against the largest, 10.9: not at the top.
        const int x = 100 + span + half;
        QVERIFY(!redNear(image, x, y0 - scale, 1));
        QVERIFY(redNear(image, x, static_cast<int>(y0 - 10 / 10.9 * scale)));
    }
}

// An amount far below zero is drawn one scale under the axis at most; its
// position is never an integer out of range.
void TestHomePage::hugeNegativeAmountStaysOnTheChart()
{
    m_service->setReply(kCounts, ScriptedReply::success(counts({{"TRADENUM", days({"1", "2"})},
                                                                {"TRADEFEE", days({"-1e300", "5"})}})));
    HomePageNew* home = makePage();
    QTRY_COMPARE(m_service->count(kCounts), 2);
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    const QImage image = home->grab().toImage();
    const int span = (home->width() - 150) / 2;
    const int half = span / 7 / 2;
    const int y0 = home->height() - 100;
    const int scale = y0 - child<QLabel>(home, "label_Order")->geometry().top() - 50;
    // 5 is the largest amount: at the top of the scale.
    QVERIFY(redNear(image, 100 + span + 3 * half, y0 - scale));
}

void TestHomePage::negativeCountStaysOnTheChart_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("below the largest") << "-5";
    QTest::newRow("the least whole number") << "-2147483648";
    QTest::newRow("far below") << "-1000000000";
}

// A count below zero is drawn one scale under the axis at most, as an amount
// is: its line to the next day crosses the axis halfway, and no position
// becomes an integer out of range.
void TestHomePage::negativeCountStaysOnTheChart()
{
    QFETCH(QString, count);
    m_service->setReply(kCounts, ScriptedReply::success(counts({{"TRADENUM", days({count, "2"})},
                                                                {"TRADEFEE", days({"1", "2"})}})));
    HomePageNew* home = makePage();
    QTRY_COMPARE(m_service->count(kCounts), 2);
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    const QImage image = home->grab().toImage();
    const int half = (home->width() - 150) / 2 / 7 / 2;
    const int y0 = home->height() - 100;
    const int scale = y0 - child<QLabel>(home, "label_Order")->geometry().top() - 50;
    // 2 is the largest count: at the top of the scale.
    QVERIFY(redNear(image, 50 + 3 * half, y0 - scale));
    QVERIFY(redNear(image, 50 + 2 * half, y0));
    // Nothing climbs above the largest count's point.
    QVERIFY(!redInColumn(image, 50 + 3 * half, y0 - scale - 60, y0 - scale - 10));
}

// New series are drawn as soon as they come, without waiting for another
// reason to paint.
void TestHomePage::chartRepaintsAfterCounts()
{
    HomePageNew* home = makePage();
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("12"));
    QTRY_COMPARE(m_service->count(kCounts), 2);
    // Paints once the new reply is on the page.
    PaintWatcher watcher(home, [home] { return shownCounts(home).first() == QLatin1String("13"); });
    m_service->setReply(kCounts, ScriptedReply::success(counts({{"CHOOSEEXPONLINE", "13"},
                                                                {"TRADENUM", days({"1", "2"})},
                                                                {"TRADEFEE", days({"3", "4"})}})));
    home->hide();
    home->show();
    QTRY_COMPARE(shownCounts(home).first(), QStringLiteral("13"));
    const int span = (home->width() - 150) / 2;
    QTRY_VERIFY(watcher.painted.contains(QPoint(100 + span + 20, home->height() - 150)));
}

// ---------------------------------------------------------------- the README's run

void TestHomePage::newcomerHomePage()
{
    const TestKit::ProgramFont font;

    QVERIFY(TestKit::logInToStandin(*m_service));
    m_boxes->setEnabled(false);
    setFlag(QStringLiteral("0"));
    HomePageNew* home = makePage();
    QTRY_COMPARE(shownCounts(home), (QStringList{"12", "3", "7", "2", "5", "9"}));
    auto* box = child<QGroupBox>(home, "groupBox_activity");
    QTRY_VERIFY(!box->isHidden());
    QCOMPARE(testkit::plainOf(child<QLabel>(box, "label_call2")->text()), QStringLiteral("0.5"));
    // The lent rows show once their parent's layout has placed them.
    QTRY_VERIFY(child<QLabel>(box, "label_call2")->isVisible());
    auto* panel = home->findChild<OnLineService*>();
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text().startsWith(QStringLiteral("在")))
            button->click();
    QVERIFY(panel->isUnfolded());
    TestKit::saveScreenshot(home, QStringLiteral("homepage"));

    // With the flag set, the offers pop up over the page.
    setFlag(QStringLiteral("1"));
    HomePageNew* second = makePage();
    QTRY_VERIFY(second->findChild<HomePageActivity*>() && second->findChild<HomePageActivity*>()->isVisible());
    TestKit::saveScreenshot(second->findChild<HomePageActivity*>(), QStringLiteral("homepage-popup"));
    second->findChild<HomePageActivity*>()->hide();
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
