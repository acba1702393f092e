// Scan-to-verify with weight and cost, the shipping page with its shipment
// confirmation, the trade-synchronisation dialog and the reply matcher they
// share, against the in-process web service.
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cdateedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/editdialog.h"
#include "control_base/synctrade.h"
#include "public/clock.h"
#include "sending/sendscan.h"
#include "sending/sendsync.h"

#include "fakeservice.h"
#include "fillbench.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <cstdio>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::RequestGate;
using ZORVA::gui::CTableWidget;
using ZORVA::gui::SendScan;
using ZORVA::gui::SendSync;

namespace {

using testkit::child;
using testkit::plainOf;

const QDateTime kNow(QDate(2015, 6, 8), QTime(10, 30, 0));
const char kShops[] = "queryShopInfo";
const char kPull[] = "pullTradesOrderProcessMainAction";
const char kHistoryPull[] = "pullHisTradesOrderProcessMainAction";

QStringList keysOf(const RecordedRequest& request)
{
    QStringList keys;
    for (const auto& field : request.fields)
        keys << field.first;
    return keys;
}

QJsonObject shop(const QString& id, const QString& name, const QString& expires)
{
    return QJsonObject{{"ID", id}, {"SHOPNAME", name}, {"R2_EXPIRES_TIME", expires}};
}

ScriptedReply shopList(const QJsonArray& shops)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}});
}

ScriptedReply pulled(const QJsonValue& count, const QString& message = QStringLiteral("甲店同步了3笔订单"))
{
    return ScriptedReply::success(QJsonObject{{"MSG", message}, {"COUNT", count}});
}

const QString kLive = QStringLiteral("2016-01-01 00:00:00");
const QString kDead = QStringLiteral("2015-06-01 00:00:00");

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(action));
    return QJsonDocument::fromJson(file.readAll()).object();
}


// ---- scan page fixtures
const char kScanList[] = "findTradeInfoWeight";
const char kGoods[] = "findItemWeight";
const char kWeightEstimate[] = "toCountWeight";
const char kCostEstimate[] = "countFeeWeight";
const char kSave[] = "saveFeeWeight";

QJsonObject scanTrade(int n, const QString& state = QStringLiteral("0"))
{
    return QJsonObject{{"ID", QString::number(770000 + n)},
                       {"TID", QString::number(3912000000 + n)},
                       {"PC_STATUS", state},
                       {"BUYER_NICK", QStringLiteral("buyer%1").arg(n)},
                       {"RECEIVER_NAME", QStringLiteral("收件人%1").arg(n)},
                       {"RECEIVER_STATE", "广东省"},
                       {"RECEIVER_CITY", "深圳市"},
                       {"RECEIVER_DISTRICT", "南山区"},
                       {"RECEIVER_ADDRESS", QStringLiteral("科技园%1号").arg(n)},
                       {"EXP_WAYBILL_NUM", QString::number(1900000000 + n)},
                       {"EXP_NET_NAME", "圆通速递"},
                       {"EXP_NET_ID", "7"},
                       {"PC_FEE", "6.5"},
                       {"BUYER_POST_FEE", "10.00"},
                       {"RECEIVER_PROVINCE_ID", "440000"},
                       {"RECEIVER_CITY_ID", "440300"},
                       {"RECEIVER_COUNTY_ID", QString::number(440300 + n)}};
}

ScriptedReply scanList(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", QString::number(list.size())}, {"TOTALPAGE", "1"}, {"LIST", list}});
}

QJsonObject goodsItem(const QString& title, const QString& weight, const QString& fee)
{
    return QJsonObject{{"TITLE", title},       {"OUTER_ID", "C-1"}, {"SKU_PROPERTIES_NAME", "颜色:白"},
                       {"NUM", "1"},           {"PC_WEIGHT", weight}, {"PC_FEE", fee}};
}

ScriptedReply goods(const QJsonArray& items)
{
    return ScriptedReply::success(QJsonObject{{"ITEMLIST", items}});
}

// ---- shipping page fixtures
const char kShipList[] = "getShippingListShipAction";
const char kBillNum[] = "doAddNumTemplateAction";
const char kShip[] = "doMakeShipShipAction";
const QString kEmptyFilters = QStringLiteral("shopId=&tid=&orderNum=&recName=&buyerNick=&payMentType=");

QJsonObject shipTrade(int n, const QString& waybill = QStringLiteral("YT100"), const QJsonValue& payment = "1")
{
    QJsonObject t{{"ID", QString::number(660000 + n)},
                  {"TID", QString::number(3912100000 + n)},
                  {"BUYER_NICK", QStringLiteral("nick%1").arg(n)},
                  {"RECEIVER_NAME", QStringLiteral("收件人%1").arg(n)},
                  {"EXP_NET_NAME", "圆通速递"},
                  {"EXP_NET_ID", "7"},
                  {"EXP_WAYBILL_NUM", waybill},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"CREATED", "2024-05-20 10:00:00"}};
    if (!payment.isUndefined())
        t.insert("PAYMENT_TYPE", payment);
    return t;
}

ScriptedReply shipList(const QJsonArray& list, int total = -1, int pages = 1)
{
    return ScriptedReply::success(QJsonObject{{"TOTALCOUNT", QString::number(total < 0 ? list.size() : total)},
                                              {"TOTALPAGE", QString::number(pages)},
                                              {"LIST", list}});
}

ScriptedReply shipResults(const QList<QStringList>& results)  // {id, MSG, MSGINFO}
{
    QJsonArray list;
    for (const QStringList& r : results)
        list.append(QJsonObject{{"ID", r.at(0)}, {"MSG", r.at(1)}, {"MSGINFO", r.at(2)}});
    return ScriptedReply::success(QJsonObject{{"DORESULT", list}});
}

} // namespace

class TestSending : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // reply matcher
    void gatePolicies_data();
    void gatePolicies();
    void gateDropsWhatCameBefore();
    void gatesOfOneClientKeepToTheirAction();

    // trade synchronisation
    void syncCount_data();
    void syncCount();
    void syncTimeBodyAndDefaultDates();
    void syncTradeNumbersIntact();
    void syncExpiry_data();
    void syncExpiry();
    void syncFailureText_data();
    void syncFailureText();
    void syncInputChecks_data();
    void syncInputChecks();
    void syncShopListRefused_data();
    void syncShopListRefused();
    void syncResetKeepsModeAndDates();
    void syncLateShopListPullsOnce();
    void syncProgressEnds_data();
    void syncProgressEnds();

    // scan page
    void scanListAndScanBodies_data();
    void scanListAndScanBodies();
    void scannerInput_data();
    void scannerInput();
    void scanOfVerifiedTradeSwitchesTab();
    void scanWithoutMatch();
    void verifiedGoodsSums();
    void blankRowClickSendsNothing();
    void repliesOfEarlierListsDropped();
    void goodsWithoutLinesHideTheButtons();
    void lateGoodsReply_data();
    void lateGoodsReply();
    void skip();

    // weight and cost
    void modeBoxes_data();
    void modeBoxes();
    void estimateChain();
    void estimateNeedsATrade();
    void confirmChecks_data();
    void confirmChecks();
    void confirmWaitsForTheSave();
    void failedSaveStaysUnverified_data();
    void failedSaveStaysUnverified();
    void lateEstimateIgnored_data();
    void lateEstimateIgnored();

    // shipping page
    void shippingRows();
    void shippingFilters();
    void queryOnPageThreeAsksPageOne();
    void pagingKeepsTheLastQuery();
    void showAndResetDropTheFilters_data();
    void showAndResetDropTheFilters();
    void failedListEmptiesTheTable();
    void searchRow_data();
    void searchRow();
    void waybillEntry_data();
    void waybillEntry();
    void waybillLinkEscaped();
    void waybillReplyFollowsItsTrade_data();
    void waybillReplyFollowsItsTrade();
    void headerCheckFollowsRows();

    // shipment confirmation
    void ship_data();
    void ship();
    void longShipResultReadsWhole();
    void shopTipShowsTheName();
    void shipSendsThePassingTradesTogether();
    void shipNothingChecked();
    void shipWaitsForItsReply_data();
    void shipWaitsForItsReply();
    void shipResultsOnlyForTheirTrades();
    void enteredNumberLetsTheTradeShip();

    void shippingFillBenchmark();
    void screenshots();

private:
    SyncTrade* makeSync();
    void confirmAndWait(SyncTrade* dialog);
    SendScan* makeScan(const QJsonArray& list);
    void scanNumber(SendScan* page, const QString& number);
    SendScan* scanPageWithTrade();
    SendSync* makeShipping(const QJsonArray& list);
    void checkRows(SendSync* page, const QList<int>& rows);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestSending::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    ZORVA::setClockForTesting([] { return kNow; });
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", "乙店", kDead)}));
    m_service->setReply(kPull, pulled("3"));
    m_service->setReply(kHistoryPull, pulled("3"));
    m_service->setReply(kScanList, scanList({}));
    m_service->setReply(kGoods, goods({goodsItem("T恤", "0.5", "2")}));
    m_service->setReply(kWeightEstimate, ScriptedReply::success(QJsonObject{{"WEIGHT", "2.5"}}));
    m_service->setReply(kCostEstimate, ScriptedReply::success(QJsonObject{{"FEE", "12"}}));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    m_service->setReply(kShipList, shipList({}));
    m_service->setReply(kBillNum, ScriptedReply::success(QJsonObject{{"DORES", "1"}}));
    m_service->setReply(kShip, shipResults({}));
}

void TestSending::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    ZORVA::setClockForTesting({});
    delete m_boxes;
    delete m_env;
    delete m_service;
}

// ---------------------------------------------------------------- reply matcher

namespace {
const char kGateAction[] = "gateProbeAction";

// Counts what a client has delivered, matched or not.
struct Delivered
{
    explicit Delivered(ZORVA::Client::CHttpBase* client)
        : replies(client, &ZORVA::Client::CHttpBase::signReadDatas)
        , failures(client, &ZORVA::Client::CHttpBase::signRequestFailed)
    {
    }
    int count() const { return replies.count() + failures.count(); }
    QSignalSpy replies;
    QSignalSpy failures;
};

QList<int> serialsOf(const QSignalSpy& spy, int argument)
{
    QList<int> serials;
    for (const QList<QVariant>& call : spy)
        serials << call.at(argument).toInt();
    return serials;
}
} // namespace

void TestSending::gatePolicies_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QList<int>>("answered");  // the serials passed on, whatever order they came in
    QTest::newRow("latest only") << int(RequestGate::LatestOnly) << QList<int>{2};
    QTest::newRow("every") << int(RequestGate::Every) << QList<int>{1, 2};
}

void TestSending::gatePolicies()
{
    QFETCH(int, policy);
    QFETCH(QList<int>, answered);
    ZORVA::Client::CHttpBase client;
    Delivered delivered(&client);
    RequestGate gate(&client, kGateAction, RequestGate::Policy(policy), nullptr);
    QSignalSpy replied(&gate, &RequestGate::replied);
    m_service->setReplyMaker(kGateAction, [](const RecordedRequest& request) {
        const QByteArray n = request.body.mid(2);
        return ScriptedReply::success(QJsonObject{{"N", QString::fromLatin1(n)}}).delayed(n == "1" ? 200 : 0);
    });
    // The second request goes out while the service holds the first, so the
    // first answer always comes after it, however slow the machine.
    int second = 0;
    connect(m_service, &TestKit::FakeService::requestReceived, &gate, [&] {
        if (!second)
            second = gate.post("a=2");
    });
    QCOMPARE(gate.post("a=1"), 1);
    QTRY_COMPARE(delivered.count(), 2);
    QCOMPARE(second, 2);
    QList<int> serials = serialsOf(replied, 1);
    std::sort(serials.begin(), serials.end());
    QCOMPARE(serials, answered);
    // Each answer goes with the serial of its own request.
    for (const QList<QVariant>& call : qAsConst(replied))
        QCOMPARE(call.at(0).toByteArray(),
                 ScriptedReply::success(QJsonObject{{"N", QString::number(call.at(1).toInt())}}).body);

    // The wire form is the plain action and the body as given.
    QCOMPARE(m_service->requests(kGateAction).at(1).target, QByteArray("/gateProbeAction.aspx"));
    QCOMPARE(m_service->requests(kGateAction).at(1).body, QByteArray("a=2"));
}

void TestSending::gateDropsWhatCameBefore()
{
    ZORVA::Client::CHttpBase client;
    Delivered delivered(&client);
    RequestGate gate(&client, kGateAction, RequestGate::Every, nullptr);
    QSignalSpy replied(&gate, &RequestGate::replied);
    QSignalSpy failed(&gate, &RequestGate::failed);

    // An answer and a failure to requests sent before the drop count no more:
    // both are held until the drop.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kGateAction, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    m_service->queueReply(kGateAction, ScriptedReply::httpStatus(500).heldUntil([answer] { return *answer; }));
    gate.post(QString());
    gate.post(QString());
    QTRY_COMPARE(m_service->count(kGateAction), 2);
    gate.dropPending();
    *answer = true;
    m_service->queueReply(kGateAction, ScriptedReply::httpStatus(500));
    m_service->queueReply(kGateAction, ScriptedReply::success(QJsonObject()).delayed(50));
    QCOMPARE(gate.post(QString()), 3);
    QTRY_COMPARE(m_service->count(kGateAction), 3);
    QCOMPARE(gate.post(QString()), 4);
    QTRY_COMPARE(delivered.count(), 4);
    QCOMPARE(serialsOf(failed, 0), QList<int>{3});
    QCOMPARE(serialsOf(replied, 1), QList<int>{4});
}

void TestSending::gatesOfOneClientKeepToTheirAction()
{
    ZORVA::Client::CHttpBase client;
    Delivered delivered(&client);
    // One action's name begins the other's.
    RequestGate shorter(&client, kGateAction, RequestGate::Every, nullptr);
    RequestGate longer(&client, QStringLiteral("gateProbeActionMore"), RequestGate::Every, nullptr);
    longer.setEmptyQuery(true);
    QSignalSpy shorterReplied(&shorter, &RequestGate::replied);
    QSignalSpy longerReplied(&longer, &RequestGate::replied);
    m_service->setReply(kGateAction, ScriptedReply::success(QJsonObject{{"TO", "shorter"}}));
    m_service->setReply("gateProbeActionMore", ScriptedReply::success(QJsonObject{{"TO", "longer"}}));
    longer.post("b=1");
    shorter.post("a=1");
    longer.post("b=2");
    QTRY_COMPARE(delivered.count(), 3);
    QCOMPARE(serialsOf(shorterReplied, 1), QList<int>{1});
    QList<int> longerSerials = serialsOf(longerReplied, 1);
    std::sort(longerSerials.begin(), longerSerials.end());
    QCOMPARE(longerSerials, (QList<int>{1, 2}));
    QVERIFY(shorterReplied.first().at(0).toByteArray().contains("shorter"));
    for (const QList<QVariant>& call : longerReplied)
        QVERIFY(call.at(0).toByteArray().contains("longer"));
    // Some actions are posted with an empty query.
    QCOMPARE(m_service->requests("gateProbeActionMore").first().target, QByteArray("/gateProbeActionMore.aspx?"));
    QCOMPARE(m_service->requests(kGateAction).first().target, QByteArray("/gateProbeAction.aspx"));
}

// ---------------------------------------------------------------- trade synchronisation

// A dialog with its shop box filled; closing deletes it, as the title bar's do.
SyncTrade* TestSending::makeSync()
{
    auto* dialog = new SyncTrade(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_widgets << dialog;
    auto* shops = child<QComboBox>(dialog, "m_shopCombo");
    const int before = m_service->count(kShops);
    if (!TestKit::waitFor([&] { return m_service->count(kShops) > before; }, TestKit::kConditionWaitMs))
        qWarning("no shop list asked");
    // The box's list is in and handled (an empty list leaves the box empty).
    if (!TestKit::waitFor([&] { return testkit::transfersDone(dialog); }, TestKit::kConditionWaitMs))
        qWarning("shop list unanswered");
    (void)shops;
    return dialog;
}

// "确定", then the finished view.
void TestSending::confirmAndWait(SyncTrade* dialog)
{
    child<QPushButton>(dialog, "m_okButton")->click();
    auto* ok = child<QPushButton>(dialog, "m_okButton");
    if (!TestKit::waitFor([&] { return !ok->isHidden(); }, TestKit::kConditionWaitMs))
        qWarning("no finished view");
}

void TestSending::syncCount_data()
{
    QTest::addColumn<QJsonValue>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("newTrades");
    QTest::newRow("none") << QJsonValue("0") << "甲店同步了0笔订单" << 0 << false;
    QTest::newRow("three") << QJsonValue("3") << "甲店同步了3笔订单" << 3 << true;
    QTest::newRow("JSON number") << QJsonValue(3) << "甲店同步了3笔订单" << 0 << false;
    QTest::newRow("not a number") << QJsonValue("3笔") << "x" << 0 << false;
    QTest::newRow("markup in the message") << QJsonValue("2") << "<b>甲店</b>&同步" << 2 << true;
}

void TestSending::syncCount()
{
    QFETCH(QJsonValue, count);
    QFETCH(QString, message);
    QFETCH(int, reported);
    QFETCH(bool, newTrades);
    m_service->setReply(kPull, pulled(count, message));
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);

    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kPull), 1);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), QStringLiteral("同步完成！<br>") + message.toHtmlEscaped());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:30:00"));
    QCOMPARE(finished.first().at(1).toInt(), reported);
    QVERIFY(child<QPushButton>(dialog, "m_cancelButton")->isHidden());
    QVERIFY(!dialog->findChild<QMovie*>());

    QPointer<SyncTrade> alive(dialog);
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(succeeded.count(), newTrades ? 1 : 0);
    QTRY_VERIFY(alive.isNull());
}

void TestSending::syncTimeBodyAndDefaultDates()
{
    SyncTrade* dialog = makeSync();
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->text(), QStringLiteral("2015-06-01"));
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_endDate")->text(), QStringLiteral("2015-06-08"));
    QVERIFY(child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("-"));
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);

    // The time reported is when the pull went out, not the click nor the reply:
    // the pull's answer is held until the clock has moved on again.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive)}).delayed(150));
    m_service->setReply(kPull, pulled("1").heldUntil([answer] { return *answer; }));
    QDateTime now = kNow;
    ZORVA::setClockForTesting([&now] { return now; });
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("提示信息"));
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), QStringLiteral("正在从淘宝同步交易，请耐心等待..."));
    QVERIFY(dialog->findChild<QMovie*>());
    QVERIFY(child<QPushButton>(dialog, "m_okButton")->isHidden());
    now = kNow.addSecs(60);
    QTRY_COMPARE(m_service->count(kPull), 1);
    now = kNow.addSecs(120);
    *answer = true;
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:31:00"));

    const RecordedRequest pull = m_service->requests(kPull).first();
    QCOMPARE(keysOf(pull), (QStringList{"shopId", "optype", "start", "end"}));
    QCOMPARE(pull.field("shopId"), QStringLiteral("3001"));
    QCOMPARE(pull.field("optype"), QStringLiteral("times"));
    QCOMPARE(pull.field("start"), QStringLiteral("2015-06-01 00:00:00"));
    QCOMPARE(pull.field("end"), QStringLiteral("2015-06-08 23:59:59"));
}

void TestSending::syncTradeNumbersIntact()
{
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    child<QRadioButton>(dialog, "m_tidRadio")->click();
    QVERIFY(!child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QVERIFY(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("交易号："));
    const QString numbers = QStringLiteral("3912001,3912002\n3912003 3912004&id=9\r\n");
    child<QPlainTextEdit>(dialog, "m_tidEdit")->setPlainText(numbers);

    confirmAndWait(dialog);
    const RecordedRequest pull = m_service->last();
    QCOMPARE(pull.action, QString(kPull));
    QCOMPARE(keysOf(pull), (QStringList{"shopId", "optype", "tids"}));
    QCOMPARE(pull.field("optype"), QStringLiteral("tids"));
    QCOMPARE(pull.field("tids"), child<QPlainTextEdit>(dialog, "m_tidEdit")->toPlainText());
    QVERIFY(pull.field("tids").contains(QLatin1Char('\n')));
    // A pull by trade numbers reports its time too.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:30:00"));
}

void TestSending::syncExpiry_data()
{
    QTest::addColumn<QString>("expires");
    QTest::addColumn<bool>("pulls");
    QTest::newRow("live") << kLive << true;
    QTest::newRow("run out") << kDead << false;
    QTest::newRow("this very second") << QStringLiteral("2015-06-08 10:30:00") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("unreadable") << QStringLiteral("2015/06/01") << true;
}

void TestSending::syncExpiry()
{
    QFETCH(QString, expires);
    QFETCH(bool, pulls);
    const QString name = QStringLiteral("乙&<店>");
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", name, expires)}));
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    // An expired shop is listed all the same.
    auto* shops = child<QComboBox>(dialog, "m_shopCombo");
    QCOMPARE(shops->count(), 2);
    QCOMPARE(shops->itemText(1), name);
    shops->setCurrentIndex(1);
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kShops), 2);
    if (pulls) {
        QTRY_COMPARE(m_service->count(kPull), 1);
        QCOMPARE(m_service->last().field("shopId"), QStringLiteral("3002"));
        QTRY_COMPARE(finished.count(), 1);
        return;
    }
    QTRY_COMPARE(child<QLabel>(dialog, "m_tipLabel")->text(),
                 QStringLiteral("店铺:乙&amp;&lt;店&gt; 授权过期；<br>"));
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPull), 0);
    QVERIFY(child<QLabel>(dialog, "m_movieLabel")->isHidden());
    QVERIFY(!dialog->findChild<QMovie*>());
    QVERIFY(child<QPushButton>(dialog, "m_okButton")->isHidden());
    QVERIFY(child<QPushButton>(dialog, "m_cancelButton")->isHidden());
}

void TestSending::syncFailureText_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("tip");
    QTest::newRow("current trades") << false << "同步交易失败！";
    QTest::newRow("history trades") << true << "同步交易失败！店铺&lt;甲&gt;不存在";
}

void TestSending::syncFailureText()
{
    QFETCH(bool, history);
    QFETCH(QString, tip);
    m_service->setReply(kPull, ScriptedReply::error(QStringLiteral("店铺<甲>不存在")));
    m_service->setReply(kHistoryPull, ScriptedReply::error(QStringLiteral("店铺<甲>不存在")));
    SyncTrade* dialog = makeSync();
    dialog->setHistoryMode(history);
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);
    confirmAndWait(dialog);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kHistoryPull), history ? 1 : 0);
    QCOMPARE(m_service->count(kPull), history ? 0 : 1);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), tip);
    QCOMPARE(finished.count(), 0);
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(succeeded.count(), 0);
}

void TestSending::syncInputChecks_data()
{
    QTest::addColumn<QJsonArray>("shops");
    QTest::addColumn<bool>("byNumbers");
    QTest::addColumn<QString>("box");
    QTest::newRow("no shop") << QJsonArray() << false << "请选择店铺！";
    QTest::newRow("shop without id") << QJsonArray{QJsonObject{{"SHOPNAME", "甲店"}}} << false << "请选择店铺！";
    QTest::newRow("no trade numbers") << QJsonArray{shop("3001", "甲店", kLive)} << true << "交易号不能为空！";
}

void TestSending::syncInputChecks()
{
    QFETCH(QJsonArray, shops);
    QFETCH(bool, byNumbers);
    QFETCH(QString, box);
    m_service->setReply(kShops, shopList(shops));
    SyncTrade* dialog = makeSync();
    if (byNumbers)
        child<QRadioButton>(dialog, "m_tidRadio")->click();
    child<QPushButton>(dialog, "m_okButton")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, box);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("同步交易"));
    QVERIFY(!child<QPushButton>(dialog, "m_okButton")->isHidden());
    QVERIFY(child<QLabel>(dialog, "m_tipLabel")->isHidden());
}

void TestSending::syncShopListRefused_data()
{
    QTest::addColumn<bool>("atConfirm");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");
    QTest::newRow("box list, error") << false << ScriptedReply::error("公司<已停用>") << "公司<已停用>";
    QTest::newRow("box list, other result")
        << false << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "获取店铺信息失败！";
    QTest::newRow("pull list, error") << true << ScriptedReply::error("公司已停用") << "公司已停用";
}

void TestSending::syncShopListRefused()
{
    QFETCH(bool, atConfirm);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    if (atConfirm)
        m_service->queueReply(kShops, shopList({shop("3001", "甲店", kLive)}));
    m_service->setReply(kShops, reply);
    auto* dialog = new SyncTrade(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_widgets << dialog;
    QPointer<SyncTrade> alive(dialog);
    if (atConfirm) {
        QTRY_COMPARE(child<QComboBox>(dialog, "m_shopCombo")->count(), 1);
        child<QPushButton>(dialog, "m_okButton")->click();
    }
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(ZORVA::gui::CMessageBox::plainText(m_boxes->last().text), ZORVA::gui::CMessageBox::plainText(box));
    QTRY_VERIFY(alive.isNull());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPull), 0);
}

void TestSending::syncResetKeepsModeAndDates()
{
    SyncTrade* dialog = makeSync();
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);
    child<QRadioButton>(dialog, "m_tidRadio")->click();
    child<QPlainTextEdit>(dialog, "m_tidEdit")->setPlainText(QStringLiteral("3912001"));
    child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->setText(QStringLiteral("2015-05-01"));
    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kPull), 1);

    dialog->setHistoryMode(true);
    dialog->resetDialog();
    QTRY_COMPARE(m_service->count(kShops), 3);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("同步交易"));
    QVERIFY(child<QLabel>(dialog, "m_tipLabel")->isHidden());
    QVERIFY(child<QLabel>(dialog, "m_movieLabel")->isHidden());
    QVERIFY(!child<QPushButton>(dialog, "m_cancelButton")->isHidden());
    QVERIFY(child<QRadioButton>(dialog, "m_tidRadio")->isChecked());
    QVERIFY(!child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QVERIFY(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("交易号："));
    QCOMPARE(child<QPlainTextEdit>(dialog, "m_tidEdit")->toPlainText(), QStringLiteral("3912001"));
    child<QRadioButton>(dialog, "m_timeRadio")->click();
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->text(), QStringLiteral("2015-05-01"));

    // A fresh use: "确定" pulls again instead of closing, in history mode now.
    QTRY_VERIFY(testkit::transfersDone(dialog));
    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kHistoryPull), 1);
    QCOMPARE(m_service->last().field("start"), QStringLiteral("2015-05-01 00:00:00"));
    QCOMPARE(succeeded.count(), 0);
}

void TestSending::syncLateShopListPullsOnce()
{
    SyncTrade* dialog = makeSync();
    // The reset's list for the box comes late, after "确定" asked for the
    // list that decides the pull.
    // It is held until the pull has gone.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kShops, shopList({shop("3001", "甲店", kLive)}).heldUntil([answer] { return *answer; }));
    dialog->resetDialog();
    QTRY_COMPARE(m_service->count(kShops), 2);
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kPull), 1);
    *answer = true;
    // The late list is in and handled: it pulls nothing more.
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPull), 1);
    QCOMPARE(m_service->count(kShops), 3);

}

void TestSending::syncProgressEnds_data()
{
    QTest::addColumn<QString>("failing");  // the action whose request ends badly
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("boxes");
    QTest::newRow("chosen shop gone") << kShops << shopList({shop("3009", "丙店", kLive)}) << "获取店铺信息失败！" << 0;
    QTest::newRow("shop list transfer fails") << kShops << ScriptedReply::httpStatus(503) << "同步交易失败！" << 1;
    QTest::newRow("pull transfer fails") << kPull << ScriptedReply::httpStatus(503) << "同步交易失败！" << 1;
    QTest::newRow("pull reply not JSON") << kPull << ScriptedReply::raw("busy", "text/plain") << "同步交易失败！" << 0;
}

void TestSending::syncProgressEnds()
{
    QFETCH(QString, failing);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, tip);
    QFETCH(int, boxes);
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    m_service->setReply(failing, reply);
    confirmAndWait(dialog);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), tip);
    QVERIFY(!dialog->findChild<QMovie*>());
    QCOMPARE(m_boxes->count(), boxes);
    QCOMPARE(finished.count(), 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPull), failing == QLatin1String(kPull) ? 1 : 0);
}


// ---------------------------------------------------------------- scan page

// The page shown with its first list in.
SendScan* TestSending::makeScan(const QJsonArray& list)
{
    m_service->setReply(kScanList, scanList(list));
    auto* page = new SendScan(nullptr);
    m_widgets << page;
    page->resize(1300, 800);
    page->show();
    if (!TestKit::waitFor([&] { return m_service->count(kScanList) == 1; }, TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "m_uncheckedTable");
    // The trades fill the table of their state, verified or not.
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    if (!TestKit::waitFor([&] {
            return testkit::transfersDone(page) && table->rowCount() == list.size()
                   && (list.isEmpty() || table->item(0, 1) || verified->item(0, 1));
        }, TestKit::kConditionWaitMs))
        qWarning("first list not shown");
    return page;
}

// A scanner types the number and ends with Enter.
void TestSending::scanNumber(SendScan* page, const QString& number)
{
    auto* edit = child<QLineEdit>(page, "m_scanEdit");
    edit->clear();
    QTest::keyClicks(edit, number);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The page with one unverified trade, clicked: a current trade, a scan text.
SendScan* TestSending::scanPageWithTrade()
{
    SendScan* page = makeScan({scanTrade(1), scanTrade(2)});
    emit child<CTableWidget>(page, "m_uncheckedTable")->cellClicked(0, 3);
    auto* goodsTable = child<CTableWidget>(page, "m_goodsTable");
    if (!TestKit::waitFor([&] { return goodsTable->rowCount() == 1; }, TestKit::kConditionWaitMs))
        qWarning("no goods");
    m_service->clearRequests();
    return page;
}

void TestSending::scanListAndScanBodies_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("goods");
    QTest::newRow("shown") << "" << QByteArray("page=1&rows=50&pcStatus=0") << QByteArray();
    QTest::newRow("verified tab") << "tab" << QByteArray("page=1&rows=50&pcStatus=1") << QByteArray();
    QTest::newRow("page size") << "size" << QByteArray("page=1&rows=300&pcStatus=0") << QByteArray();
    QTest::newRow("scan") << "scan"
                          << QByteArray("_search=''&nd=''&rows=10&page=1&sidx=''&sord=''&param=3912000001")
                          << QByteArray("param=3912000001");
}

void TestSending::scanListAndScanBodies()
{
    QFETCH(QString, step);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, goods);
    SendScan* page = makeScan({scanTrade(1)});
    if (step == QLatin1String("tab"))
        child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    else if (step == QLatin1String("size"))
        page->findChild<QComboBox*>("count_comboBox")->setCurrentText("300");
    else if (step == QLatin1String("scan"))
        scanNumber(page, "3912000001");
    QTRY_COMPARE(m_service->count(kScanList), step.isEmpty() ? 1 : 2);
    QCOMPARE(m_service->requests(kScanList).last().body, list);
    QTRY_COMPARE(m_service->count(kGoods), goods.isEmpty() ? 0 : 1);
    if (!goods.isEmpty())
        QCOMPARE(m_service->requests(kGoods).last().body, goods);
}

void TestSending::scannerInput_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::newRow("digits") << "3912000001" << "3912000001";
    QTest::newRow("letters and blanks dropped") << "A39 12-0b" << "39120";
    QTest::newRow("nothing but letters") << "abc" << "";
    QTest::newRow("nothing") << "" << "";
}

void TestSending::scannerInput()
{
    QFETCH(QString, keys);
    QFETCH(QString, field);
    SendScan* page = makeScan({});
    scanNumber(page, keys);
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), field);
    if (field.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());  // nothing is to go out
    } else {
        QTRY_COMPARE(m_service->count(kGoods), 1);
        QTRY_VERIFY(testkit::transfersDone(page));
        QVERIFY(m_service->waitForQuiet());
    }
    QCOMPARE(m_service->count(kScanList), field.isEmpty() ? 1 : 2);
    QCOMPARE(m_service->count(kGoods), field.isEmpty() ? 0 : 1);
    if (!field.isEmpty())
        QCOMPARE(m_service->last().field("param"), field);
    // Enter on an empty field does nothing, not even the warning.
    QVERIFY(child<QLabel>(page, "m_warnLabel")->isHidden());
    // The scanned number stays in the field.
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), field);
}

void TestSending::scanOfVerifiedTradeSwitchesTab()
{
    SendScan* page = makeScan({scanTrade(1)});
    m_service->setReply(kScanList, scanList({scanTrade(5, "1"), scanTrade(6, "0")}));
    scanNumber(page, "3912000005");
    auto* tabs = child<QTabWidget>(page, "m_tabWidget");
    QTRY_COMPARE(tabs->currentIndex(), 1);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // the switch itself asks for no list
    QCOMPARE(m_service->count(kScanList), 2);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QCOMPARE(verified->rowCount(), 2);
    QCOMPARE(verified->item(0, 0)->text(), QStringLiteral("已验货"));
    QCOMPARE(verified->item(1, 0)->text(), QStringLiteral("未验货"));
    QCOMPARE(verified->item(0, 4)->text(), QStringLiteral("广东省深圳市南山区科技园5号"));
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QStringLiteral("收件人5,广东省深圳市南山区科技园5号"));
    QVERIFY(child<QPushButton>(page, "m_checkedBtn")->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_confirmBtn")->isVisible());
    QVERIFY(!child<QComboBox>(page, "m_weightCombo")->isVisible());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000005"));

    // A tab chosen by hand asks again.
    tabs->setCurrentIndex(0);
    QTRY_COMPARE(m_service->count(kScanList), 3);
    QCOMPARE(m_service->last().field("pcStatus"), QStringLiteral("0"));
}

void TestSending::scanWithoutMatch()
{
    SendScan* page = makeScan({scanTrade(1, "1")});
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kScanList), 2);
    m_service->setReply(kScanList, scanList({}));
    scanNumber(page, "123");
    QTRY_COMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // the switch itself asks for no list
    QCOMPARE(m_service->count(kScanList), 3);
    QCOMPARE(child<CTableWidget>(page, "m_uncheckedTable")->rowCount(), 0);
    QCOMPARE(child<CTableWidget>(page, "m_checkedTable")->rowCount(), 0);
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QString());
    QVERIFY(child<QPushButton>(page, "m_confirmBtn")->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_checkedBtn")->isVisible());
    // No trade is current: a cost estimate has nothing to go by.
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCostEstimate), 0);
}

void TestSending::verifiedGoodsSums()
{
    m_service->setReply(kScanList, scanList({scanTrade(5, "1"), scanTrade(6, "1")}));
    SendScan* page = makeScan({scanTrade(5, "1"), scanTrade(6, "1")});
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QTRY_COMPARE(m_service->count(kScanList), 2);
    QTRY_VERIFY(testkit::transfersDone(page) && verified->rowCount() == 2 && verified->item(1, 1));
    // What is no finite number counts 0.
    m_service->setReply(kGoods, goods({goodsItem("T恤", "0.5", "2"), goodsItem("裤子", "1", "3.5"),
                                       goodsItem("袜子", "x", ""), goodsItem("帽子", "inf", "nan"),
                                       goodsItem("围巾", "-0", "1e309")}));
    emit verified->cellClicked(1, 6);
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 5);
    QCOMPARE(m_service->requests(kGoods).last().body, QByteArray("param=3912000006"));
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1.5"));
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("5.5"));
    QVERIFY(!child<QLineEdit>(page, "m_weightEdit")->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000006"));
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QStringLiteral("收件人6,广东省深圳市南山区科技园6号"));
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->item(1, 0)->text(), QStringLiteral("裤子"));
    QVERIFY(child<QPushButton>(page, "m_checkedBtn")->isVisible());

    // On the unverified tab the goods leave the fields alone.
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(0);
    auto* unverified = child<CTableWidget>(page, "m_uncheckedTable");
    m_service->setReply(kScanList, scanList({scanTrade(1)}));
    QTRY_VERIFY(unverified->rowCount() == 1 && unverified->item(0, 1));
    emit unverified->cellClicked(0, 0);
    // The same goods come again: the table alone cannot tell the answer is in.
    QTRY_COMPARE(m_service->count(kGoods), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 5);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("0"));
}

void TestSending::blankRowClickSendsNothing()
{
    SendScan* page = makeScan({scanTrade(1), scanTrade(2)});
    // The verified tab's own list is still on its way: its table holds the
    // empty rows the last reply left.
    m_service->setReply(kScanList, scanList({scanTrade(5, "1")}).delayed(400));
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QCOMPARE(verified->rowCount(), 2);
    emit verified->cellClicked(1, 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kGoods), 0);
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QString());
}

void TestSending::repliesOfEarlierListsDropped()
{
    SendScan* page = makeScan({scanTrade(1)});
    // The verified tab is asked for and answered slowly; a scan goes out
    // after it and is answered first. The list asked for last stays. The slow
    // answer is held until the scan's list is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kScanList, scanList({scanTrade(5, "1")}).heldUntil([answer] { return *answer; }));
    m_service->setReply(kScanList, scanList({scanTrade(2), scanTrade(3)}));
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kScanList), 2);
    scanNumber(page, "3912000002");
    auto* unverified = child<CTableWidget>(page, "m_uncheckedTable");
    QTRY_COMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QTRY_VERIFY(unverified->rowCount() == 2 && unverified->item(1, 1));
    *answer = true;
    // The slow answer is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(unverified->item(0, 1));
    QCOMPARE(unverified->item(0, 1)->text(), QStringLiteral("3912000002"));
    QCOMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QCOMPARE(child<CTableWidget>(page, "m_checkedTable")->item(0, 1), nullptr);
}


void TestSending::goodsWithoutLinesHideTheButtons()
{
    // The goods come after the scan's list, which shows the buttons: they are
    // held until the list has shown the scanned trade.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kGoods, goods({}).heldUntil([answer] { return *answer; }));
    SendScan* page = makeScan({scanTrade(1)});
    scanNumber(page, "3912000001");
    QTRY_COMPARE(m_service->count(kScanList), 2);
    QTRY_COMPARE(m_service->count(kGoods), 1);
    QTRY_COMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QStringLiteral("收件人1,广东省深圳市南山区科技园1号"));
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(!child<QPushButton>(page, "m_confirmBtn")->isVisible());

    QVERIFY(!child<QPushButton>(page, "m_skipBtn")->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_checkedBtn")->isVisible());
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 0);
}

void TestSending::lateGoodsReply_data()
{
    // What happens while the goods of a clicked (or scanned) trade are on
    // their way, and whether their sums still fill the weight and cost.
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("counts");
    QTest::newRow("the other tab chosen") << "tab" << false;
    QTest::newRow("the list refreshed") << "refresh" << false;
    QTest::newRow("another page size") << "size" << false;
    QTest::newRow("the scan's own tab") << "scan" << true;
}

// Goods answer the list and tab they were asked on: once the list is asked
// again or another tab is chosen, their late reply fills nothing.
void TestSending::lateGoodsReply()
{
    QFETCH(QString, step);
    QFETCH(bool, counts);
    SendScan* page = makeScan({scanTrade(1)});
    auto* tabs = child<QTabWidget>(page, "m_tabWidget");
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    CTableWidget* clicked = child<CTableWidget>(page, "m_uncheckedTable");
    if (step == QLatin1String("refresh") || step == QLatin1String("size")) {
        m_service->setReply(kScanList, scanList({scanTrade(5, "1")}));
        tabs->setCurrentIndex(1);
        QTRY_VERIFY(testkit::transfersDone(page) && verified->item(0, 1));
        clicked = verified;
    }
    // The list the step asks for, told apart by its trade.
    m_service->setReply(kScanList, scanList({scanTrade(6, "1")}));
    const int lists = m_service->count(kScanList);
    bool listIn = false;
    m_service->setReply(kGoods, goods({goodsItem("T恤", "0.5", "2"), goodsItem("裤子", "1", "3.5")})
                                    .heldUntil([&listIn] { return listIn; }));
    if (step == QLatin1String("scan"))
        scanNumber(page, "3912000006");
    else
        emit clicked->cellClicked(0, 1);
    QTRY_COMPARE(m_service->count(kGoods), 1);
    if (step == QLatin1String("tab"))
        tabs->setCurrentIndex(1);
    else if (step == QLatin1String("refresh"))
        page->RefreshBtn_clicked();
    else if (step == QLatin1String("size"))
        page->findChild<QComboBox*>("count_comboBox")->setCurrentText("300");
    QTRY_COMPARE(m_service->count(kScanList), lists + 1);
    QTRY_VERIFY(verified->item(0, 1) && verified->item(0, 1)->text() == QLatin1String("3912000006"));
    QCOMPARE(tabs->currentIndex(), 1);
    listIn = true;
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), counts ? QStringLiteral("1.5") : QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), counts ? QStringLiteral("5.5") : QStringLiteral("0"));
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), counts ? 2 : 0);
}

void TestSending::skip()
{
    SendScan* page = makeScan({scanTrade(1)});
    child<QPushButton>(page, "m_skipBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择订单"));
    QCOMPARE(m_service->count(kScanList), 1);

    emit child<CTableWidget>(page, "m_uncheckedTable")->cellClicked(0, 0);
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 1);
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(page, "m_weightEdit"), "3");
    child<QPushButton>(page, "m_skipBtn")->click();
    // Nothing is saved for the skipped trade; the tab is listed again.
    QTRY_COMPARE(m_service->count(kScanList), 2);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 0);
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QString());
    QCOMPARE(child<QComboBox>(page, "m_weightCombo")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QString());
}

// ---------------------------------------------------------------- weight and cost

void TestSending::modeBoxes_data()
{
    // Box changes in order ("w2": weight box to item 2), then the fields and
    // the estimates asked for.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<bool>("weightOpen");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("costOpen");
    QTest::addColumn<int>("weightAsks");
    QTest::addColumn<int>("costAsks");
    QTest::newRow("manual weight") << QStringList{"w1"} << "" << true << "0" << false << 0 << 0;
    QTest::newRow("manual cost") << QStringList{"c1"} << "0" << false << "" << true << 0 << 0;
    QTest::newRow("manual, then ignored") << QStringList{"w1", "c1", "w0", "c0"} << "0" << false << "0" << false << 0
                                          << 0;
    QTest::newRow("estimated weight") << QStringList{"w2"} << "2.5" << false << "0" << false << 1 << 0;
    QTest::newRow("estimated cost") << QStringList{"c2"} << "0" << false << "12" << false << 0 << 1;
    QTest::newRow("both estimated") << QStringList{"c2", "w2"} << "2.5" << false << "12" << false << 1 << 2;
    QTest::newRow("weight ignored zeroes an estimated cost")
        << QStringList{"c2", "w1", "w0"} << "0" << false << "0" << false << 0 << 1;
}

void TestSending::modeBoxes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, weight);
    QFETCH(bool, weightOpen);
    QFETCH(QString, cost);
    QFETCH(bool, costOpen);
    QFETCH(int, weightAsks);
    QFETCH(int, costAsks);
    SendScan* page = scanPageWithTrade();
    auto* weightBox = child<QComboBox>(page, "m_weightCombo");
    auto* costBox = child<QComboBox>(page, "m_costCombo");
    for (const QString& step : qAsConst(steps)) {
        (step.startsWith('w') ? weightBox : costBox)->setCurrentIndex(step.mid(1).toInt());
        // Each change meets the answers of the one before.
        QTRY_VERIFY(testkit::transfersDone(page));
    }
    // The estimates answer in their own time: awaited, then compared.
    QTRY_COMPARE(m_service->count(kWeightEstimate), weightAsks);
    QTRY_COMPARE(m_service->count(kCostEstimate), costAsks);
    QTRY_COMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), weight);
    QTRY_COMPARE(child<QLineEdit>(page, "m_costEdit")->text(), cost);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->isEnabled(), weightOpen);
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->isEnabled(), costOpen);
    if (weightAsks)
        QCOMPARE(m_service->requests(kWeightEstimate).first().body, QByteArray("orderId=770001"));
    if (costAsks == 2)  // the estimated weight asks for the cost of that weight
        QCOMPARE(m_service->requests(kCostEstimate).last().field("weight"), QStringLiteral("2.5"));
}

void TestSending::estimateChain()
{
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTRY_COMPARE(m_service->count(kCostEstimate), 1);
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(1);
    auto* weight = child<QLineEdit>(page, "m_weightEdit");
    weight->setFocus();
    QTest::keyClicks(weight, "3.2");
    QTest::keyClick(weight, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kCostEstimate), 2);
    const RecordedRequest ask = m_service->requests(kCostEstimate).last();
    QCOMPARE(ask.body, QByteArray("weight=3.2&netId=7&reveiveProvinceId=440000&receiveCityId=440300"
                                  "&receiveCountyId=440301&weightFlag=2"));
    QTRY_COMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("12"));
    // Each end of editing asks again with what was typed.
    QTest::keyClick(weight, Qt::Key_Backspace);
    QTest::keyClicks(weight, "9");
    QTest::keyClick(weight, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kCostEstimate), 3);
    QCOMPARE(m_service->requests(kCostEstimate).last().field("weight"), QStringLiteral("3.9"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kWeightEstimate), 0);
}

void TestSending::estimateNeedsATrade()
{
    SendScan* page = makeScan({scanTrade(1)});
    // The list has a trade but nothing is scanned or clicked.
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(2);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kWeightEstimate), 0);
    QCOMPARE(m_service->count(kCostEstimate), 0);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("0"));
    QVERIFY(!child<QLineEdit>(page, "m_weightEdit")->isEnabled());
}

void TestSending::confirmChecks_data()
{
    QTest::addColumn<int>("weightMode");
    QTest::addColumn<QString>("weightKeys");
    QTest::addColumn<int>("costMode");
    QTest::addColumn<QString>("costKeys");
    QTest::addColumn<QString>("box");     // empty: saved
    QTest::addColumn<QString>("weight");  // as saved
    QTest::addColumn<QString>("fee");
    QTest::newRow("ignored saves zero") << 0 << "" << 0 << "" << "" << "0" << "0";
    QTest::newRow("manual left empty saves zero") << 1 << "" << 1 << "" << "" << "0" << "0";
    QTest::newRow("manual") << 1 << "12.5" << 1 << "8" << "" << "12.5" << "8";
    QTest::newRow("weight ending in a point") << 1 << "12." << 0 << "" << "重量或价格格式有问题，请检查" << "" << "";
    QTest::newRow("cost ending in a point") << 0 << "" << 1 << "3." << "重量或价格格式有问题，请检查" << "" << "";
    QTest::newRow("six characters") << 1 << "9999.5" << 1 << "9999.5" << "" << "9999.5" << "9999.5";
    QTest::newRow("seven-character weight") << 1 << "1234.56" << 0 << "" << "重量最大位数为6位" << "" << "";
    QTest::newRow("seven-character cost") << 0 << "" << 1 << "1234.56" << "价格最大位数为6位" << "" << "";
    QTest::newRow("estimate has no limit") << 2 << "" << 0 << "" << "" << "1234.56" << "0";
    QTest::newRow("letters refused while typing") << 1 << "1a2" << 0 << "" << "" << "12" << "0";
}

void TestSending::confirmChecks()
{
    QFETCH(int, weightMode);
    QFETCH(QString, weightKeys);
    QFETCH(int, costMode);
    QFETCH(QString, costKeys);
    QFETCH(QString, box);
    QFETCH(QString, weight);
    QFETCH(QString, fee);
    m_service->setReply(kWeightEstimate, ScriptedReply::success(QJsonObject{{"WEIGHT", "1234.56"}}));
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(weightMode);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(costMode);
    QTest::keyClicks(child<QLineEdit>(page, "m_weightEdit"), weightKeys);
    QTest::keyClicks(child<QLineEdit>(page, "m_costEdit"), costKeys);
    if (weightMode == 2)
        QTRY_COMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1234.56"));
    child<QPushButton>(page, "m_confirmBtn")->click();
    if (!box.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, box);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kSave), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->requests(kSave).first();
    QCOMPARE(keysOf(save), (QStringList{"billId", "fee", "weight"}));
    QCOMPARE(save.field("billId"), QStringLiteral("770001"));
    QCOMPARE(save.field("weight"), weight);
    QCOMPARE(save.field("fee"), fee);
    QCOMPARE(m_boxes->count(), 0);
}

void TestSending::confirmWaitsForTheSave()
{
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}).delayed(300));
    SendScan* page = scanPageWithTrade();
    // Nothing is listed before the trade is saved (its answer comes 300 ms
    // on): when the list is asked for, the save's answer is already in.
    int unansweredSaves = -1;
    connect(m_service, &TestKit::FakeService::requestReceived, page, [&](const QString& path) {
        if (path != TestKit::FakeService::pathOf(kScanList) || unansweredSaves >= 0)
            return;
        unansweredSaves = 0;
        for (QNetworkReply* reply : page->findChildren<QNetworkReply*>())
            if (reply->url().path() == TestKit::FakeService::pathOf(kSave) && !reply->isFinished())
                ++unansweredSaves;
    });
    auto* confirm = child<QPushButton>(page, "m_confirmBtn");
    confirm->click();
    confirm->click();
    QVERIFY(!confirm->isEnabled());
    QTRY_COMPARE(m_service->count(kSave), 1);
    QTRY_COMPARE(m_service->count(kScanList), 1);
    QCOMPARE(unansweredSaves, 0);

    QCOMPARE(m_service->requests(kScanList).first().body, QByteArray("page=1&rows=50&pcStatus=0"));
    QVERIFY(confirm->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QString());
    QCOMPARE(m_service->count(kSave), 1);

    // With the scan field emptied a second confirm asks for a trade.
    QTRY_COMPARE(child<CTableWidget>(page, "m_uncheckedTable")->rowCount(), 2);
    confirm->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择订单"));
    QVERIFY(child<QLabel>(page, "m_warnLabel")->isVisible());
    QCOMPARE(m_service->count(kSave), 1);
}

void TestSending::failedSaveStaysUnverified_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");
    QTest::newRow("refused") << ScriptedReply::error("该交易已退款<1>") << "该交易已退款<1>";
    QTest::newRow("transfer fails") << ScriptedReply::httpStatus(503) << "";
}

void TestSending::failedSaveStaysUnverified()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    m_service->setReply(kSave, reply);
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(page, "m_weightEdit"), "1.5");
    auto* confirm = child<QPushButton>(page, "m_confirmBtn");
    confirm->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    if (!box.isEmpty())
        QCOMPARE(ZORVA::gui::CMessageBox::plainText(m_boxes->last().text), ZORVA::gui::CMessageBox::plainText(box));
    QTRY_VERIFY(confirm->isEnabled());
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kScanList), 0);
    QVERIFY(confirm->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_checkedBtn")->isVisible());
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1.5"));
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000001"));
    QCOMPARE(child<QComboBox>(page, "m_weightCombo")->currentIndex(), 1);

    // Another try saves the same trade again.
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    confirm->click();
    QTRY_COMPARE(m_service->count(kSave), 2);
    QCOMPARE(m_service->requests(kSave).last().field("billId"), QStringLiteral("770001"));
    QCOMPARE(m_service->requests(kSave).last().field("weight"), QStringLiteral("1.5"));
    QTRY_COMPARE(m_service->count(kScanList), 1);
}

void TestSending::lateEstimateIgnored_data()
{
    QTest::addColumn<QString>("box");     // the box whose estimate comes late
    QTest::addColumn<QString>("then");    // what happens before it comes
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("cost");
    QTest::newRow("weight box to manual") << "m_weightCombo" << "manual" << "" << "0";
    QTest::newRow("weight box to ignore") << "m_weightCombo" << "ignore" << "0" << "0";
    QTest::newRow("cost box to manual") << "m_costCombo" << "manual" << "0" << "";
    QTest::newRow("another trade") << "m_weightCombo" << "other trade" << "0" << "0";
}

void TestSending::lateEstimateIgnored()
{
    QFETCH(QString, box);
    QFETCH(QString, then);
    QFETCH(QString, weight);
    QFETCH(QString, cost);
    // The estimate is held until the row has moved on.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kWeightEstimate,
                        ScriptedReply::success(QJsonObject{{"WEIGHT", "2.5"}}).heldUntil([answer] { return *answer; }));
    m_service->setReply(kCostEstimate,
                        ScriptedReply::success(QJsonObject{{"FEE", "12"}}).heldUntil([answer] { return *answer; }));
    SendScan* page = scanPageWithTrade();
    auto* estimated = child<QComboBox>(page, qPrintable(box));
    estimated->setCurrentIndex(2);
    QTRY_COMPARE(m_service->count(), 1);
    if (then == QLatin1String("manual"))
        estimated->setCurrentIndex(1);
    else if (then == QLatin1String("ignore"))
        estimated->setCurrentIndex(0);
    else
        emit child<CTableWidget>(page, "m_uncheckedTable")->cellClicked(1, 1);
    *answer = true;
    // The late estimate is in and handled.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), weight);
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), cost);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCostEstimate), box == QLatin1String("m_costCombo") ? 1 : 0);
}


// ---------------------------------------------------------------- shipping page

// The page shown with its first list in.
SendSync* TestSending::makeShipping(const QJsonArray& list)
{
    m_service->setReply(kShipList, shipList(list));
    const int lists = m_service->count(kShipList);
    const int shops = m_service->count(kShops);
    auto* page = new SendSync(nullptr);
    m_widgets << page;
    page->resize(1300, 700);
    page->show();
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    if (!TestKit::waitFor([&] { return m_service->count(kShipList) > lists && m_service->count(kShops) > shops; },
                         TestKit::kConditionWaitMs))
        qWarning("no list or shop query");
    if (!TestKit::waitFor([&] {
            return testkit::transfersDone(page) && table->rowCount() == list.size()
                   && (list.isEmpty() || table->item(0, 1));
        }, TestKit::kConditionWaitMs))
        qWarning("first list not shown");
    return page;
}

void TestSending::checkRows(SendSync* page, const QList<int>& rows)
{
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    for (int row : rows)
        table->item(row, 0)->setCheckState(Qt::Checked);
}

void TestSending::shippingRows()
{
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2, "", "0"), shipTrade(3, "SF1", 1),
                                   shipTrade(4, "SF2", QJsonValue()), shipTrade(5, "SF3", "2")});
    QCOMPARE(m_service->requests(kShipList).first().body,
             QByteArray("page=1&rows=50&") + kEmptyFilters.toUtf8());
    QCOMPARE(m_service->requests(kShops).first().body, QByteArray());
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("待同步"));
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(224, 142, 10));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("3912100001"));
    QCOMPARE(table->item(0, 3)->toolTip(), QStringLiteral("nick1"));
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("2024-05-20 10:00:00"));
    const QStringList payments{"在线支付", "货到付款", "货到付款", "货到付款", "货到付款"};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(table->item(row, 7)->text(), payments.at(row));
    auto* link = qobject_cast<QLabel*>(table->cellWidget(1, 6));
    QVERIFY(link);
    QCOMPARE(link->text(), QStringLiteral("<a href=1><font color=#079cab>点击填写</font></a>"));
    QCOMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(0, 6))->text()), QStringLiteral("YT100"));
    QCOMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("1-5   共5条"));

    // The edit dialog opens on the row's number, empty without one.
    emit link->linkActivated(QStringLiteral("1"));
    auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>()->text(), QString());
    dialog->hide();

    // An empty list: no rows, none selected, the footer follows.
    m_service->setReply(kShipList, shipList({}));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("无数据显示"));
}

void TestSending::shippingFilters()
{
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", "乙&店", kLive)}));
    SendSync* page = makeShipping({shipTrade(1)});
    auto* shops = child<QComboBox>(page, "m_shopCombo");
    QTRY_COMPARE(shops->count(), 3);
    QCOMPARE(shops->itemText(0), QStringLiteral("全部"));
    QCOMPARE(shops->itemText(2), QStringLiteral("乙&店"));
    shops->setCurrentIndex(2);
    // The trade-number field takes digits only.
    QTest::keyClicks(child<QLineEdit>(page, "m_tidEdit"), "12a3 ");
    QCOMPARE(child<QLineEdit>(page, "m_tidEdit")->text(), QStringLiteral("123"));
    child<QLineEdit>(page, "m_billNumEdit")->setText(QStringLiteral(" YT1 "));
    // The folded row's filters count as well.
    QVERIFY(child<QLineEdit>(page, "m_recNameEdit")->isHidden());
    child<QLineEdit>(page, "m_recNameEdit")->setText(QStringLiteral("张三"));
    child<QLineEdit>(page, "m_buyerNickEdit")->setText(QStringLiteral("a&b=c+d"));
    child<QComboBox>(page, "m_payTypeCombo")->setCurrentIndex(2);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 2);
    const RecordedRequest query = m_service->requests(kShipList).last();
    QCOMPARE(keysOf(query),
             (QStringList{"page", "rows", "shopId", "tid", "orderNum", "recName", "buyerNick", "payMentType"}));
    QCOMPARE(query.field("page"), QStringLiteral("1"));
    QCOMPARE(query.field("rows"), QStringLiteral("50"));
    QCOMPARE(query.field("shopId"), QStringLiteral("3002"));
    QCOMPARE(query.field("tid"), QStringLiteral("123"));
    QCOMPARE(query.field("orderNum"), QStringLiteral("YT1"));
    QCOMPARE(query.field("recName"), QStringLiteral("张三"));
    QCOMPARE(query.field("buyerNick"), QStringLiteral("a&b=c+d"));
    QCOMPARE(query.field("payMentType"), QStringLiteral("0"));

    // The fold button shows and hides the second row.
    auto* more = child<QPushButton>(page, "m_MoreBtn");
    more->click();
    QCOMPARE(more->text(), QStringLiteral("收起 ︿"));
    QVERIFY(child<QLineEdit>(page, "m_recNameEdit")->isVisible());
    more->click();
    QCOMPARE(more->text(), QStringLiteral("更多 ﹀"));
    QVERIFY(child<QComboBox>(page, "m_payTypeCombo")->isHidden());
}

void TestSending::queryOnPageThreeAsksPageOne()
{
    QJsonArray list;
    for (int i = 1; i <= 3; ++i)
        list.append(shipTrade(i));
    m_service->setReply(kShipList, shipList(list, 400, 5));
    SendSync* page = makeShipping(list);
    m_service->setReply(kShipList, shipList(list, 400, 5));
    page->findChild<QComboBox*>("count_comboBox")->setCurrentText("100");
    QTRY_COMPARE(m_service->count(kShipList), 2);
    QTRY_COMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("1-100   共400条"));
    auto* next = page->findChild<QPushButton*>("m_nextBtn");
    next->click();
    QTRY_COMPARE(m_service->count(kShipList), 3);
    QTRY_COMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("101-200   共400条"));
    next->click();
    QTRY_COMPARE(m_service->count(kShipList), 4);
    QCOMPARE(m_service->requests(kShipList).last().field("page"), QStringLiteral("3"));
    QCOMPARE(m_service->requests(kShipList).last().field("rows"), QStringLiteral("100"));

    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 5);
    QCOMPARE(m_service->requests(kShipList).last().body,
             QByteArray("page=1&rows=100&") + kEmptyFilters.toUtf8());

    // The next paging click starts again from page 1 with the first size.
    QTRY_VERIFY(testkit::transfersDone(page));
    next->click();
    QTRY_COMPARE(m_service->count(kShipList), 6);
    QCOMPARE(m_service->requests(kShipList).last().field("page"), QStringLiteral("1"));
    QCOMPARE(m_service->requests(kShipList).last().field("rows"), QStringLiteral("50"));
}

void TestSending::pagingKeepsTheLastQuery()
{
    m_service->setReply(kShipList, shipList({shipTrade(1)}, 200, 4));
    SendSync* page = makeShipping({shipTrade(1)});
    m_service->setReply(kShipList, shipList({shipTrade(1)}, 200, 4));
    child<QLineEdit>(page, "m_tidEdit")->setText(QStringLiteral("123"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    // Edited since, not asked for: paging goes by the last "查询".
    child<QLineEdit>(page, "m_tidEdit")->setText(QStringLiteral("456"));
    child<QComboBox>(page, "m_payTypeCombo")->setCurrentIndex(1);
    page->findChild<QPushButton*>("endPage_Btn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 3);
    const RecordedRequest paged = m_service->requests(kShipList).last();
    QCOMPARE(paged.field("tid"), QStringLiteral("123"));
    QCOMPARE(paged.field("payMentType"), QString());
    QCOMPARE(keysOf(paged).mid(0, 2), (QStringList{"page", "rows"}));
}

void TestSending::showAndResetDropTheFilters_data()
{
    QTest::addColumn<bool>("byShowing");
    QTest::newRow("shown again") << true;
    QTest::newRow("reset") << false;
}

void TestSending::showAndResetDropTheFilters()
{
    QFETCH(bool, byShowing);
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive)}));
    SendSync* page = makeShipping({shipTrade(1)});
    m_service->setReply(kShipList, shipList({shipTrade(1)}, 200, 4));
    QTRY_COMPARE(child<QComboBox>(page, "m_shopCombo")->count(), 2);
    child<QComboBox>(page, "m_shopCombo")->setCurrentIndex(1);
    child<QLineEdit>(page, "m_tidEdit")->setText(QStringLiteral("123"));
    child<QLineEdit>(page, "m_buyerNickEdit")->setText(QStringLiteral("nick"));
    child<QPushButton>(page, "m_MoreBtn")->click();
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 2);
    QTRY_COMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("1-50   共200条"));
    page->findChild<QPushButton*>("m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kShipList), 3);
    QTRY_VERIFY(testkit::transfersDone(page));
    if (byShowing) {
        page->hide();
        page->show();
    } else {
        child<QPushButton>(page, "m_ResetBtn")->click();
    }
    QTRY_COMPARE(m_service->count(kShipList), 4);
    QCOMPARE(m_service->requests(kShipList).last().body, QByteArray("page=1&rows=50&") + kEmptyFilters.toUtf8());
    QCOMPARE(child<QComboBox>(page, "m_shopCombo")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(page, "m_tidEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>(page, "m_buyerNickEdit")->text(), QString());
    // The fold stays as the user left it.
    QCOMPARE(child<QPushButton>(page, "m_MoreBtn")->text(), QStringLiteral("收起 ︿"));
    QCOMPARE(m_service->count(kShops), 1);
}

void TestSending::failedListEmptiesTheTable()
{
    SendSync* page = makeShipping({});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    m_service->setReply(kShipList, shipList({shipTrade(1), shipTrade(2)}, 120, 3));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 2);
    checkRows(page, {0, 1});
    table->setHeadChecked(true);
    m_service->setReply(kShipList, ScriptedReply::error("系统繁忙"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QVERIFY(!table->headChecked());
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(page->findChild<QLabel*>("label_2")->text(), QStringLiteral("1-50   共120条"));
}

void TestSending::searchRow_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("rows");
    QTest::newRow("the base's query") << "page=3&rows=100&" << "100";
    QTest::newRow("first of two") << "rows=50&x=1&rows=300&" << "50";
    QTest::newRow("no & after it") << "page=1&rows=100" << "";
    QTest::newRow("no rows") << "page=1&" << "";
    QTest::newRow("empty value") << "rows=&page=1" << "";
    QTest::newRow("letter case counts") << "ROWS=50&" << "";
}

void TestSending::searchRow()
{
    QFETCH(QString, query);
    QFETCH(QString, rows);
    SendSync page(nullptr);
    QCOMPARE(page.SearchRow(query), rows);
}

void TestSending::waybillEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("link");  // the row's link text afterwards
    QTest::addColumn<QString>("box");
    const QJsonObject accepted{{"DORES", "1"}};
    QTest::newRow("accepted") << "YT8888" << ScriptedReply::success(accepted) << "YT8888" << "";
    QTest::newRow("form characters stay one value")
        << "12&id=9" << ScriptedReply::success(accepted) << "12&id=9" << "";
    QTest::newRow("empty, accepted") << "  " << ScriptedReply::success(accepted) << "点击填写" << "";
    QTest::newRow("refused") << "YT8888" << ScriptedReply::success(QJsonObject{{"DORES", "0"}}) << "YT100"
                             << "运单号格式不正确";
    QTest::newRow("DORES as a number") << "YT8888" << ScriptedReply::success(QJsonObject{{"DORES", 1}}) << "YT100"
                                       << "运单号格式不正确";
    QTest::newRow("failed reply") << "YT8888" << ScriptedReply::error("no") << "YT100" << "";
}

void TestSending::waybillEntry()
{
    QFETCH(QString, typed);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, link);
    QFETCH(QString, box);
    m_service->setReply(kBillNum, reply);
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    table->item(1, 0)->setCheckState(Qt::Checked);
    m_boxes->setEnabled(false);
    emit qobject_cast<QLabel*>(table->cellWidget(1, 6))->linkActivated(QStringLiteral("1"));
    auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
    QVERIFY(dialog->isVisible());
    auto* edit = dialog->findChild<QLineEdit*>();
    QCOMPARE(edit->text(), QStringLiteral("YT100"));
    edit->setText(typed);
    m_boxes->setEnabled(true);
    dialog->findChild<QPushButton*>("Okbtn")->click();
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE(m_service->count(kBillNum), 1);
    const RecordedRequest entry = m_service->last();
    QCOMPARE(keysOf(entry), (QStringList{"expWaybillNum", "id", "netId"}));
    QCOMPARE(entry.field("expWaybillNum"), typed.trimmed());
    QCOMPARE(entry.field("id"), QStringLiteral("660002"));
    QCOMPARE(entry.field("netId"), QStringLiteral("7"));
    if (!box.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, box);
    }
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // and no box comes unasked
    QCOMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(1, 6))->text()), link);
    QCOMPARE(m_boxes->count(), box.isEmpty() ? 0 : 1);
    // The rest of the row and the other rows stay.
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("待同步"));
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(0, 6))->text()), QStringLiteral("YT100"));
    QCOMPARE(m_service->count(kShipList), 1);
}

void TestSending::waybillLinkEscaped()
{
    const QString number = QStringLiteral("<b>YT</b>&1 %2");
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2, number)});
    auto* label = qobject_cast<QLabel*>(child<CTableWidget>(page, "m_tableWidget")->cellWidget(1, 6));
    QCOMPARE(label->text(),
             QStringLiteral("<a href=1><font color=#079cab>&lt;b&gt;YT&lt;/b&gt;&amp;1 %2</font></a>"));
    QCOMPARE(label->toolTip(), label->text());
    QCOMPARE(plainOf(label->text()), number);
    // A link that names no row of the list does nothing.
    m_boxes->setEnabled(false);
    emit label->linkActivated(QStringLiteral("7"));
    emit label->linkActivated(QStringLiteral("javascript:1"));
    QVERIFY(!page->findChild<ZORVA::control_base::editdialog*>()->isVisible());
    emit label->linkActivated(QStringLiteral("1"));
    auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
    QCOMPARE(dialog->findChild<QLineEdit*>()->text(), number);
    dialog->hide();
    m_boxes->setEnabled(true);
}

void TestSending::waybillReplyFollowsItsTrade_data()
{
    QTest::addColumn<QJsonArray>("relisted");
    QTest::addColumn<int>("row");  // where the number shows; -1 nowhere
    QTest::newRow("trade moved up") << QJsonArray{shipTrade(2), shipTrade(3)} << 0;
    QTest::newRow("trade gone") << QJsonArray{shipTrade(3), shipTrade(4)} << -1;
}

void TestSending::waybillReplyFollowsItsTrade()
{
    QFETCH(QJsonArray, relisted);
    QFETCH(int, row);
    bool relistShown = false;
    m_service->setReply(kBillNum, ScriptedReply::success(QJsonObject{{"DORES", "1"}})
                                      .heldUntil([&relistShown] { return relistShown; }));
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    m_boxes->setEnabled(false);
    emit qobject_cast<QLabel*>(table->cellWidget(1, 6))->linkActivated(QStringLiteral("1"));
    auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("NEW1"));
    dialog->findChild<QPushButton*>("Okbtn")->click();
    m_boxes->setEnabled(true);
    QTRY_COMPARE(m_service->count(kBillNum), 1);
    // The list is asked again before the entry is answered.
    m_service->setReply(kShipList, shipList(relisted));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->item(0, 2)->text(), relisted.first().toObject().value("TID").toString());
    relistShown = true;
    // The entry's late answer is in and handled.
    QTRY_VERIFY(testkit::transfersDone(page));
    for (int r = 0;
 r < table->rowCount(); ++r)
        QCOMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(r, 6))->text()),
                 r == row ? QStringLiteral("NEW1") : QStringLiteral("YT100"));
    if (row < 0)
        return;
    // The ship checks see the new number too.
    m_service->setReply(kShip, shipResults({}));
    checkRows(page, {row});
    child<QPushButton>(page, "m_SyncBtn")->click();
    QTRY_COMPARE(m_service->count(kShip), 1);
}

void TestSending::headerCheckFollowsRows()
{
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    table->item(0, 0)->setCheckState(Qt::Checked);
    emit table->cellClicked(0, 0);
    QVERIFY(!table->headChecked());
    table->item(1, 0)->setCheckState(Qt::Checked);
    emit table->cellClicked(1, 3);  // another column does not count
    QVERIFY(!table->headChecked());
    emit table->cellClicked(1, 0);
    QVERIFY(table->headChecked());
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    emit table->cellClicked(0, 0);
    QVERIFY(!table->headChecked());
}

// ---------------------------------------------------------------- shipment confirmation

void TestSending::ship_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("waybill");
    QTest::addColumn<QString>("type");     // sent with this type
    QTest::addColumn<QString>("refusal");  // or refused so
    const QString noNumber = QStringLiteral("运单号不能为空");
    const QString cash = QStringLiteral("货到付款不能同步");
    QTest::newRow("own, online, number") << "m_OwnerBtn" << "1" << "YT1" << "1" << "";
    QTest::newRow("own, online, none") << "m_OwnerBtn" << "1" << "" << "" << noNumber;
    QTest::newRow("own, cash, number") << "m_OwnerBtn" << "0" << "YT1" << "" << cash;
    QTest::newRow("own, cash, none: number first") << "m_OwnerBtn" << "0" << "" << "" << noNumber;
    QTest::newRow("online order, online, number") << "m_SyncBtn" << "1" << "YT1" << "2" << "";
    QTest::newRow("online order, online, none") << "m_SyncBtn" << "1" << "" << "" << noNumber;
    QTest::newRow("online order, cash, number") << "m_SyncBtn" << "0" << "YT1" << "2" << "";
    QTest::newRow("online order, cash, none") << "m_SyncBtn" << "0" << "" << "" << noNumber;
    QTest::newRow("no logistics, online, number") << "m_NullBtn" << "1" << "YT1" << "3" << "";
    QTest::newRow("no logistics, online, none") << "m_NullBtn" << "1" << "" << "3" << "";
    QTest::newRow("no logistics, cash, number") << "m_NullBtn" << "0" << "YT1" << "" << cash;
    QTest::newRow("no logistics, cash, none") << "m_NullBtn" << "0" << "" << "" << cash;
}

void TestSending::ship()
{
    QFETCH(QString, button);
    QFETCH(QString, payment);
    QFETCH(QString, waybill);
    QFETCH(QString, type);
    QFETCH(QString, refusal);
    m_service->setReply(kShip, shipResults({{"660002", "发货成功", "已通知"}}));
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2, waybill, payment)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    checkRows(page, {1});
    child<QPushButton>(page, qPrintable(button))->click();
    if (!type.isEmpty()) {
        QTRY_COMPARE(m_service->count(kShip), 1);
        QCOMPARE(m_service->last().body, QByteArray("ids=660002&type=") + type.toUtf8());
        QTRY_COMPARE(table->item(1, 1)->text(), QStringLiteral("发货成功 已通知"));
        QCOMPARE(table->item(1, 1)->toolTip(), QStringLiteral("发货成功 已通知"));
        QCOMPARE(table->item(1, 1)->foreground().color(), QColor(224, 142, 10));
    } else {
        QCOMPARE(table->item(1, 1)->text(), refusal);
        QCOMPARE(table->item(1, 1)->toolTip(), refusal);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kShip), 0);
    }
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("待同步"));
    // The list is not asked again and the rows stay checked.
    QCOMPARE(m_service->count(kShipList), 1);
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
}

// A result longer than its cell reads whole under the pointer, as plain text.
void TestSending::longShipResultReadsWhole()
{
    const QString info = QStringLiteral("已通知买家<b>发货</b>，物流单号已回传至店铺后台");
    m_service->setReply(kShip, shipResults({{"660001", "发货成功", info}}));
    SendSync* page = makeShipping({shipTrade(1)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    checkRows(page, {0});
    child<QPushButton>(page, "m_SyncBtn")->click();
    const QString whole = QStringLiteral("发货成功 ") + info;
    QTRY_COMPARE(table->item(0, 1)->text(), whole);
    const QRect cell = table->visualItemRect(table->item(0, 1));
    QVERIFY(table->fontMetrics().horizontalAdvance(whole) > cell.width());
    QHelpEvent hover(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(testkit::autoTextOf(QToolTip::text()), whole);
    QToolTip::hideText();
}

// A shop in the list, highlighted, names itself in a tip as its name stands.
void TestSending::shopTipShowsTheName()
{
    const QString name = QStringLiteral("<b>乙</b>&amp;店");
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", name, kLive)}));
    SendSync* page = makeShipping({});
    auto* shops = child<QComboBox>(page, "m_shopCombo");
    QTRY_COMPARE(shops->count(), 3);
    shops->view()->setCurrentIndex(shops->model()->index(2, 0));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(testkit::autoTextOf(QToolTip::text()), name);
    QToolTip::hideText();
}

void TestSending::shipSendsThePassingTradesTogether()
{
    m_service->setReply(kShip, shipResults({{"660001", "", "已通知"}, {"660003", "发货失败", "交易关闭"}}));
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2, ""), shipTrade(3, "SF3", "0"), shipTrade(4)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    checkRows(page, {0, 1, 2});
    child<QPushButton>(page, "m_SyncBtn")->click();
    QTRY_COMPARE(m_service->count(kShip), 1);
    QCOMPARE(m_service->last().body, QByteArray("ids=660001,660003&type=2"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("运单号不能为空"));
    QTRY_COMPARE(table->item(0, 1)->text(), QStringLiteral(" 已通知"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("发货失败 交易关闭"));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("待同步"));

    // Every checked trade refused: nothing sent, nothing said.
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    child<QPushButton>(page, "m_OwnerBtn")->click();
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("运单号不能为空"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("货到付款不能同步"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kShip), 1);
    QCOMPARE(m_boxes->count(), 0);
}

void TestSending::shipNothingChecked()
{
    SendSync* page = makeShipping({shipTrade(1)});
    for (const char* name : {"m_OwnerBtn", "m_SyncBtn", "m_NullBtn"}) {
        m_boxes->clear();
        child<QPushButton>(page, name)->click();
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要发货的交易"));
    }
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kShip), 0);
}

void TestSending::shipWaitsForItsReply_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("boxes");
    QTest::newRow("answered") << shipResults({{"660001", "发货成功", ""}}).delayed(300) << 0;
    QTest::newRow("refused") << ScriptedReply::error("系统繁忙").delayed(300) << 0;
    QTest::newRow("transfer fails") << ScriptedReply::httpStatus(503).delayed(300) << 1;
}

void TestSending::shipWaitsForItsReply()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, boxes);
    m_service->setReply(kShip, reply);
    SendSync* page = makeShipping({shipTrade(1)});
    checkRows(page, {0});
    auto* own = child<QPushButton>(page, "m_OwnerBtn");
    own->click();
    own->click();
    child<QPushButton>(page, "m_SyncBtn")->click();
    for (const char* name : {"m_OwnerBtn", "m_SyncBtn", "m_NullBtn"})
        QVERIFY(!child<QPushButton>(page, name)->isEnabled());
    QTRY_VERIFY(own->isEnabled());
    QCOMPARE(m_service->count(kShip), 1);
    if (boxes)
        QVERIFY(m_boxes->waitForBoxes(boxes));
    QCOMPARE(m_boxes->count(), boxes);
    // The rows stay checked: the next click sends them again.
    own->click();
    QTRY_COMPARE(m_service->count(kShip), 2);
}

void TestSending::shipResultsOnlyForTheirTrades()
{
    m_service->setReply(kShip, shipResults({{"660009", "发货成功", "x"}, {"660002", "发货成功", "y"}}).delayed(300));
    SendSync* page = makeShipping({shipTrade(1), shipTrade(2)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    checkRows(page, {1});
    child<QPushButton>(page, "m_SyncBtn")->click();
    QTRY_COMPARE(table->item(1, 1)->text(), QStringLiteral("发货成功 y"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("待同步"));

    // Asked again before the answer: the new list takes none of it. The
    // answer is held until the new list is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kShip, shipResults({{"660009", "发货成功", "x"}, {"660002", "发货成功", "y"}})
                                   .heldUntil([answer] { return *answer; }));
    checkRows(page, {0, 1});
    child<QPushButton>(page, "m_SyncBtn")->click();
    QTRY_COMPARE(m_service->count(kShip), 2);
    m_service->setReply(kShipList, shipList({shipTrade(2), shipTrade(1)}));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->item(0, 2)->text(), QStringLiteral("3912100002"));
    *answer = true;
    // The second ship's answer is in and handled.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("待同步"));

    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("待同步"));
}

void TestSending::enteredNumberLetsTheTradeShip()
{
    SendSync* page = makeShipping({shipTrade(1, "")});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    m_boxes->setEnabled(false);
    emit qobject_cast<QLabel*>(table->cellWidget(0, 6))->linkActivated(QStringLiteral("0"));
    auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("YT77"));
    dialog->findChild<QPushButton*>("Okbtn")->click();
    m_boxes->setEnabled(true);
    QTRY_COMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(0, 6))->text()), QStringLiteral("YT77"));
    checkRows(page, {0});
    child<QPushButton>(page, "m_OwnerBtn")->click();
    QTRY_COMPARE(m_service->count(kShip), 1);
    QCOMPARE(m_service->count(kShipList), 1);
}

// ---------------------------------------------------------------- figures

void TestSending::shippingFillBenchmark()
{
    QJsonArray list;
    for (int i = 0; i < 500; ++i)
        list.append(shipTrade(i, i % 3 ? QStringLiteral("YT%1<&>").arg(i) : QString(), i % 2 ? "1" : "0"));
    const QByteArray reply = QJsonDocument(QJsonObject{
        {"RESULT", "success"},
        {"DATA", QJsonObject{{"TOTALCOUNT", "500"}, {"TOTALPAGE", "1"}, {"LIST", list}}}}).toJson();
    SendSync* page = makeShipping({});
    auto* table = child<CTableWidget>(page, "m_tableWidget");

    testkit::printFillFigures("shipping page fill of 500 trades with their link labels",
                              [&] { page->ParseJSONofSendingInfo(reply); }, table->viewport());
    QBENCHMARK_ONCE {
        page->ParseJSONofSendingInfo(reply);
    }
    QCOMPARE(table->rowCount(), 500);
    auto* last = qobject_cast<QLabel*>(table->cellWidget(499, 6));
    QVERIFY(last);
    QCOMPARE(plainOf(last->text()), QStringLiteral("YT499<&>"));
    QCOMPARE(plainOf(qobject_cast<QLabel*>(table->cellWidget(498, 6))->text()), QStringLiteral("点击填写"));
}

// ---------------------------------------------------------------- pictures

void TestSending::screenshots()
{
    m_boxes->setEnabled(false);
    m_service->setReply(kShops, ScriptedReply::json(standinReply(kShops)));
    m_service->setReply(kPull, ScriptedReply::json(standinReply(kPull)).delayed(800));
    SyncTrade* dialog = makeSync();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_input")));
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kPull), 1);
    QTest::qWait(150);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_progress")));
    QTRY_VERIFY(!child<QPushButton>(dialog, "m_okButton")->isHidden());
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_finished")));
    dialog->close();
    m_boxes->setEnabled(true);

    // The scan page after a scan of a sample trade number.
    m_service->setReply(kGoods, ScriptedReply::json(standinReply(kGoods)));
    const QJsonObject sample = standinReply(kScanList);
    const QJsonArray sampleTrades = sample.value("DATA").toObject().value("LIST").toArray();
    SendScan* page =
        makeScan(standinReply(QStringLiteral("%1/0").arg(kScanList)).value("DATA").toObject().value("LIST").toArray());
    m_service->setReply(kScanList, ScriptedReply::json(sample));
    m_service->setReply(kWeightEstimate, ScriptedReply::json(standinReply(kWeightEstimate)));
    m_service->setReply(kCostEstimate, ScriptedReply::json(standinReply(kCostEstimate)));
    scanNumber(page, sampleTrades.first().toObject().value("TID").toString());
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 2);
    QTRY_VERIFY(!child<QLabel>(page, "m_receiverLabel")->text().isEmpty());
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(2);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTRY_COMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("8.5"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "scan_after_scan")));

    // The shipping page with the results of a ship click.
    m_service->setReply(kShops, ScriptedReply::json(standinReply(kShops)));
    m_service->setReply(kShip, ScriptedReply::json(standinReply(kShip)));
    const QJsonArray shipping = standinReply(kShipList).value("DATA").toObject().value("LIST").toArray();
    SendSync* shippingPage = makeShipping(shipping);
    checkRows(shippingPage, {0, 1, 2, 3, 4});
    child<QPushButton>(shippingPage, "m_OwnerBtn")->click();
    auto* table = child<CTableWidget>(shippingPage, "m_tableWidget");
    QTRY_COMPARE(table->item(0, 1)->text(), QStringLiteral("发货成功 已通知淘宝发货"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(shippingPage, "shipping_with_results")));
}

QTEST_MAIN(TestSending)
#include "tst_sending.moc"
