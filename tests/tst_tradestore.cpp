// The stand-in's trade store: what it makes of the samples, each road action
// in each state of a trade, the road's lists with their filters, pages and
// counts, waybill numbers, print data, and callers that come at once.
#include "HttpBase/formbody.h"
#include "finders.h"
#include "standinservice.h"
#include "testenv.h"
#include "tradestore.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using Standin::TradeStore;
using State = TradeStore::State;

Q_DECLARE_METATYPE(TradeStore::State)

namespace {

const QString kReplies = QStringLiteral(STANDIN_REPLIES_DIR);
// A pending trade of the samples that the road tests move along.
const QString kTrade = QStringLiteral("880013");
const QString kNumber = QStringLiteral("731234599013");

QJsonObject ask(TradeStore& store, const QString& action, const QString& body)
{
    return QJsonDocument::fromJson(store.reply(action, ZORVA::Client::decodeForm(body.toUtf8()))).object();
}

bool succeeded(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("RESULT")).toString() == QLatin1String("success");
}

QString message(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString();
}

QJsonObject data(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("DATA")).toObject();
}

// The ids of a list reply, in order.
QStringList idsOf(const QJsonObject& reply, const char* key)
{
    QStringList ids;
    for (const QJsonValue& v : data(reply).value(QLatin1String(key)).toArray())
        ids << v.toObject().value(QStringLiteral("ID")).toString();
    return ids;
}

int total(const QJsonObject& reply)
{
    return data(reply).value(QStringLiteral("TOTALCOUNT")).toString().toInt();
}

// Every trade of the list on one page, whatever the list's own page size.
QStringList wholeList(TradeStore& store, const QString& action, const QString& body, const char* key)
{
    return idsOf(ask(store, action, body + QStringLiteral("&page=1&rows=1000")), key);
}

QStringList pendingIds(TradeStore& store, const QString& filter = QString())
{
    return wholeList(store, QStringLiteral("queryWaitSendGoodsOrderProcessMainAction"), filter, "ORDERLIST");
}

QStringList courierIds(TradeStore& store, const QString& filter = QStringLiteral("paymentType=1"))
{
    return wholeList(store, QStringLiteral("expressOnlineChooseExpressAction"), filter, "ORDERLIST");
}

QStringList queueIds(TradeStore& store, const QString& filter = QStringLiteral("type=1"))
{
    return wholeList(store, QStringLiteral("toQueryBSPrintAction"), filter, "ITEMSLIST");
}

QStringList scanIds(TradeStore& store, const QString& filter)
{
    return wholeList(store, QStringLiteral("findTradeInfoWeight"), filter, "LIST");
}

QStringList shippingIds(TradeStore& store, const QString& filter = QString())
{
    return wholeList(store, QStringLiteral("getShippingListShipAction"), filter, "LIST");
}

QSet<QString> setOf(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

// Moves a pending trade along the road with the road's own actions until it
// is in the state asked for; false when a step is refused on the way.
bool reach(TradeStore& store, const QString& id, State target, const QString& number = kNumber)
{
    if (target == State::Suspended)
        return succeeded(ask(store, QStringLiteral("suspendTradeOrderProcessMainAction"), "expressBillIds=" + id));
    struct Step
    {
        State from;
        const char* action;
        QString body;
    };
    const QList<Step> road{
        {State::Pending, "goExpressChooseExpressAction", "ids=" + id + "&onlineordelivery=1"},
        {State::Choosing, "expressChangeCmpSaveChooseExpressAction",
         "ids=" + id + "&expNetId=1502&onlineordelivery=0&expNetName=中通快递&force=1"},
        {State::CourierChosen, "moveToPrintPrintAction", "ids=" + id + "&onlineordelivery=1&sendWareHouseId=9001"},
        {State::InQueue, "saveWaybillNumTemplateAction",
         "ids=" + id + "&waybillNums=" + number + "&nextNum=&expNetId=1502"},
        {State::NumberBound, "doWayBillPrintPrintAction", "ids=" + id + "&flag=1"},
        {State::WaybillPrinted, "doBoxPrintPrintAction", "ids=" + id + "&flag=1"},
        {State::PackingPrinted, "saveFeeWeight", "billId=" + id + "&fee=8.5&weight=1.25"},
        {State::Verified, "doMakeShipShipAction", "ids=" + id + "&type=2"},
    };
    for (int taken = 0; taken <= road.size(); ++taken) {
        const State now = store.state(id);
        if (now == target)
            return true;
        const auto step = std::find_if(road.begin(), road.end(), [now](const Step& s) { return s.from == now; });
        if (step == road.end() || !succeeded(ask(store, QLatin1String(step->action), step->body)))
            return false;
    }
    return false;
}

} // namespace

class TestTradeStore : public QObject
{
    Q_OBJECT

private slots:
    void samplesGiveEachPageItsTrades_data();
    void samplesGiveEachPageItsTrades();
    void roadActionInEachState_data();
    void roadActionInEachState();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void aTradeMovesFromListToList();
    void noTradeListedTwice_data();
    void noTradeListedTwice();
    void samplesOfOneTradeMakeOneTrade();
    void sampleTradesAgreeWithTheirGoods();
    void printRecordsAgreeWithTheirGoods();
    void sampleAreasBelongTogether();
    void sampleTimesReadAsTimes();
    void pendingFiltersAndPages();
    void courierFilters();
    void printQueueFiltersAndCounts();
    void scanAndShippingLists();
    void seriesBoundThenListed();
    void seriesCarriesTheWholeRun_data();
    void seriesCarriesTheWholeRun();
    void boundNumbersStayUnique();
    void printDataAnswersTheTickedTrades();
    void printLinesCarryUnitPrices_data();
    void printLinesCarryUnitPrices();
    void shipAnswersEachTrade();
    void callersAtOnceSeeWholeChanges();
    void serviceAnswersFromTheStoreBehindItsSession();
};

// ---------------------------------------------------------------- the samples

void TestTradeStore::samplesGiveEachPageItsTrades_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<State>("state");
    QTest::newRow("unpaid") << "770001" << State::Unpaid;
    QTest::newRow("pending") << "880013" << State::Pending;
    QTest::newRow("at courier choice with a courier") << "880001" << State::CourierChosen;
    QTest::newRow("at courier choice without") << "880004" << State::Choosing;
    QTest::newRow("cash on delivery at courier choice") << "881002" << State::Choosing;
    QTest::newRow("queued without number") << "88001" << State::InQueue;
    QTest::newRow("queued with number") << "88003" << State::NumberBound;
    QTest::newRow("shipped from the queue") << "88007" << State::Shipped;
    QTest::newRow("printed, at the scan") << "990003" << State::WaybillPrinted;
    QTest::newRow("weighed at the scan") << "990005" << State::Verified;
    QTest::newRow("waiting to be shipped") << "660006" << State::Verified;
    QTest::newRow("unknown") << "123" << State::Unknown;
}

void TestTradeStore::samplesGiveEachPageItsTrades()
{
    QFETCH(QString, id);
    QFETCH(State, state);
    TradeStore store(kReplies);
    QCOMPARE(TradeStore::stateName(store.state(id)), TradeStore::stateName(state));
    // The courier-choice sample's trades are there, not among the pending.
    QVERIFY(!pendingIds(store).contains(QStringLiteral("880001")));
    QVERIFY(courierIds(store).contains(QStringLiteral("880001")));
}

// ---------------------------------------------------------------- each action in each state

namespace {
struct Action
{
    const char* name;
    const char* action;
    const char* body;  // %1: the trade's id
};

const Action kActions[] = {
    {"to courier choice", "goExpressChooseExpressAction", "ids=%1&onlineordelivery=1"},
    {"suspend", "suspendTradeOrderProcessMainAction", "expressBillIds=%1"},
    {"restore", "restoreTradeOrderProcessMainAction", "expressBillIds=%1"},
    {"choose courier", "expressChangeCmpSaveChooseExpressAction",
     "ids=%1&expNetId=1001&onlineordelivery=0&expNetName=顺丰速运&force=1"},
    {"courier by area", "selectExpByAreaChooseExpressAction", "ids=%1"},
    {"courier by price", "autoMatchExpChooseExpressAction", "ids=%1&onlineordelivery=1&flag=1&noMatchIds=%1"},
    {"recall", "recallToOrderDealChooseExpressAction", "ids=%1"},
    {"to print", "moveToPrintPrintAction", "ids=%1&onlineordelivery=1&sendWareHouseId=9001"},
    {"bind number", "saveWaybillNumTemplateAction", "ids=%1&waybillNums=731234599999&nextNum=&expNetId=1502"},
    {"print data", "getPackageinfoServicePrintAction", "ids=%1"},
    {"waybill printed", "doWayBillPrintPrintAction", "ids=%1&flag=1"},
    {"packing list printed", "doBoxPrintPrintAction", "ids=%1&flag=1"},
    {"revoke", "moveToChangePrintAction", "ids=%1"},
    {"verify", "saveFeeWeight", "billId=%1&fee=8.5&weight=1.25"},
    {"ship", "doMakeShipShipAction", "ids=%1&type=2"},
};

// Where each action takes a trade from each state it is allowed in.
QHash<QString, QMap<State, State>> allowed()
{
    using S = State;
    const QMap<S, S> printedOnward{{S::NumberBound, S::NumberBound},       {S::WaybillPrinted, S::WaybillPrinted},
                                    {S::PackingPrinted, S::PackingPrinted}, {S::Verified, S::Verified},
                                    {S::Shipped, S::Shipped}};
    QMap<S, S> waybill = printedOnward;
    waybill.insert(S::NumberBound, S::WaybillPrinted);
    QMap<S, S> packing = printedOnward;
    packing.insert(S::InQueue, S::InQueue);
    packing.insert(S::WaybillPrinted, S::PackingPrinted);
    const QMap<S, S> courier{{S::Choosing, S::CourierChosen}, {S::CourierChosen, S::CourierChosen}};
    return {
        {"to courier choice", {{S::Pending, S::Choosing}}},
        {"suspend", {{S::Pending, S::Suspended}}},
        {"restore", {{S::Suspended, S::Pending}}},
        {"choose courier", courier},
        {"courier by area", courier},
        {"courier by price", courier},
        {"recall", {{S::Choosing, S::Pending}, {S::CourierChosen, S::Pending}}},
        {"to print", {{S::CourierChosen, S::InQueue}}},
        // A new number voids the printed waybill.
        {"bind number",
         {{S::InQueue, S::NumberBound}, {S::NumberBound, S::NumberBound}, {S::WaybillPrinted, S::NumberBound},
          {S::PackingPrinted, S::NumberBound}}},
        {"print data", printedOnward},
        {"waybill printed", waybill},
        {"packing list printed", packing},
        // Back to courier choice with the courier it had.
        {"revoke",
         {{S::InQueue, S::CourierChosen}, {S::NumberBound, S::CourierChosen}, {S::WaybillPrinted, S::CourierChosen},
          {S::PackingPrinted, S::CourierChosen}, {S::Verified, S::CourierChosen}}},
        {"verify", {{S::WaybillPrinted, S::Verified}, {S::PackingPrinted, S::Verified}}},
        {"ship", {{S::WaybillPrinted, S::Shipped}, {S::PackingPrinted, S::Shipped}, {S::Verified, S::Shipped}}},
    };
}

// How an action says no: most with "error", the revoke and the shipment inside a success.
QString refusalMark(const QString& action)
{
    if (action == QLatin1String("revoke"))
        return QStringLiteral("\"DORESULT\":\"false\"");
    if (action == QLatin1String("ship"))
        return QStringLiteral("发货失败");
    return QStringLiteral("\"RESULT\":\"error\"");
}
} // namespace

void TestTradeStore::roadActionInEachState_data()
{
    QTest::addColumn<State>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<State>("to");
    const QList<State> states{State::Unpaid,        State::Pending,     State::Suspended,      State::Choosing,
                              State::CourierChosen, State::InQueue,     State::NumberBound,    State::WaybillPrinted,
                              State::PackingPrinted, State::Verified,   State::Shipped};
    const auto table = allowed();
    for (const Action& a : kActions) {
        for (State from : states) {
            const QMap<State, State> moves = table.value(QLatin1String(a.name));
            QTest::addRow("%s, %s", a.name, qPrintable(TradeStore::stateName(from)))
                << from << QString::fromLatin1(a.action) << QString::fromUtf8(a.body) << moves.contains(from)
                << moves.value(from, from);
        }
    }
}

void TestTradeStore::roadActionInEachState()
{
    QFETCH(State, from);
    QFETCH(QString, action);
    QFETCH(QString, body);
    QFETCH(bool, allowed);
    QFETCH(State, to);
    TradeStore store(kReplies);
    const QString id = from == State::Unpaid ? QStringLiteral("770001") : kTrade;
    QVERIFY(reach(store, id, from));
    const QJsonObject before = store.record(id);
    const QByteArray reply = store.reply(action, ZORVA::Client::decodeForm(body.arg(id).toUtf8()));
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
    if (allowed) {
        QVERIFY2(!reply.contains(refusalMark(name).toUtf8()) && reply.contains("\"RESULT\":\"success\""),
                 reply.constData());
        QCOMPARE(TradeStore::stateName(store.state(id)), TradeStore::stateName(to));
    } else {
        QVERIFY2(reply.contains(refusalMark(name).toUtf8()), reply.constData());
        QCOMPARE(TradeStore::stateName(store.state(id)), TradeStore::stateName(from));
        QCOMPARE(store.record(id), before);
    }
}

void TestTradeStore::refusalsSayWhy_data()
{
    QTest::addColumn<State>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("said");
    QTest::newRow("to print without courier")
        << State::Choosing << "moveToPrintPrintAction" << "ids=880013&onlineordelivery=1&sendWareHouseId=9001"
        << "存在未选快递的订单，请先选择快递！";
    QTest::newRow("to courier choice twice") << State::Choosing << "goExpressChooseExpressAction"
                                             << "ids=880013&onlineordelivery=1"
                                             << "交易3912004511642067不在待处理区，不能去选快递！";
    QTest::newRow("print data without number") << State::InQueue << "getPackageinfoServicePrintAction"
                                               << "ids=880013" << "交易3912004511642067尚未绑定快递单号！";
    QTest::newRow("print data at courier choice") << State::CourierChosen << "getPackageinfoServicePrintAction"
                                                  << "ids=880013" << "交易3912004511642067不在打印区！";
    QTest::newRow("verify before printing") << State::NumberBound << "saveFeeWeight"
                                            << "billId=880013&fee=1&weight=1"
                                            << "交易3912004511642067的快递单尚未打印，不能验货！";
    QTest::newRow("verify twice") << State::Verified << "saveFeeWeight" << "billId=880013&fee=1&weight=1"
                                  << "交易3912004511642067已验货！";
    QTest::newRow("verify with a weight that is none") << State::WaybillPrinted << "saveFeeWeight"
                                                       << "billId=880013&fee=1&weight=1.2.3"
                                                       << "重量或价格格式有问题，请检查";
    QTest::newRow("new number once weighed") << State::Verified << "saveWaybillNumTemplateAction"
                                             << "ids=880013&waybillNums=731234599999&nextNum=&expNetId=1502"
                                             << "交易3912004511642067已验货或已发货，不能更换快递单号！";
    QTest::newRow("unknown trade") << State::Pending << "goExpressChooseExpressAction" << "ids=880013,999"
                                   << "交易999不存在！";
    QTest::newRow("nothing chosen") << State::Pending << "goExpressChooseExpressAction" << "ids="
                                    << "请选择要操作的交易！";
    QTest::newRow("two weighed as one") << State::WaybillPrinted << "saveFeeWeight"
                                        << "billId=880013,990003&fee=1&weight=1" << "一次只能验货一条交易！";
    QTest::newRow("one number for two") << State::WaybillPrinted << "doAddNumTemplateAction"
                                        << "expWaybillNum=731234599555&id=880013,990003&netId=1502"
                                        << "一次只能填写一条交易的运单号！";
    QTest::newRow("courier without id") << State::Choosing << "expressChangeCmpSaveChooseExpressAction"
                                        << "ids=880013&expNetId=&expNetName=" << "请选择快递公司";
}

void TestTradeStore::refusalsSayWhy()
{
    QFETCH(State, from);
    QFETCH(QString, action);
    QFETCH(QString, body);
    QFETCH(QString, said);
    TradeStore store(kReplies);
    QVERIFY(reach(store, kTrade, from));
    const QJsonObject before = store.record(kTrade);
    const QJsonObject reply = ask(store, action, body);
    QCOMPARE(reply.value(QStringLiteral("RESULT")).toString(), QStringLiteral("error"));
    QCOMPARE(message(reply), said);
    QCOMPARE(store.record(kTrade), before);
    // Nothing is made up for a name the store does not hold.
    QCOMPARE(store.ids().size(), TradeStore(kReplies).ids().size());
    QVERIFY(store.record(QStringLiteral("880013,990003")).isEmpty());
}

// ---------------------------------------------------------------- lists

void TestTradeStore::aTradeMovesFromListToList()
{
    // Two trades along the road: each list gains them when they reach it
    // and loses them when they leave, and the counts follow.
    TradeStore store(kReplies);
    const QStringList two{QStringLiteral("880013"), QStringLiteral("880014")};
    const QString ids = two.join(QLatin1Char(','));
    const QSet<QString> moved = setOf(two);
    const auto count = [&store](const char* key) {
        return data(ask(store, QStringLiteral("countPrintWaybillBSPrintAction"), QStringLiteral("type=1")))
            .value(QLatin1String(key))
            .toString()
            .toInt();
    };
    const QStringList pending = pendingIds(store);
    const QStringList choosing = courierIds(store);
    const QStringList unprinted = queueIds(store, QStringLiteral("type=1&expWaybillprintMark=0"));
    const QStringList atScan = scanIds(store, QStringLiteral("pcStatus=0"));
    const QStringList verified = scanIds(store, QStringLiteral("pcStatus=1"));
    const QStringList shipping = shippingIds(store);
    const int unprintedCount = count("COUNTNOPRINT");
    const int printedCount = count("COUNTPRINTED");
    QVERIFY(setOf(pending).contains(moved));

    QVERIFY(succeeded(ask(store, "goExpressChooseExpressAction", "ids=" + ids + "&onlineordelivery=1")));
    QCOMPARE(setOf(pending) - setOf(pendingIds(store)), moved);
    QCOMPARE(setOf(courierIds(store)) - setOf(choosing), moved);
    QCOMPARE(total(ask(store, "queryWaitSendGoodsOrderProcessMainAction", "page=1&rows=50")), pending.size() - 2);

    QVERIFY(succeeded(ask(store, "expressChangeCmpSaveChooseExpressAction",
                          "ids=" + ids + "&expNetId=1502&onlineordelivery=0&expNetName=中通快递&force=1")));
    QVERIFY(succeeded(ask(store, "moveToPrintPrintAction", "ids=" + ids + "&onlineordelivery=1&sendWareHouseId=9")));
    QCOMPARE(setOf(courierIds(store)), setOf(choosing));
    QCOMPARE(setOf(queueIds(store, QStringLiteral("type=1&expWaybillprintMark=0"))) - setOf(unprinted), moved);
    QCOMPARE(count("COUNTNOPRINT"), unprintedCount + 2);

    QVERIFY(succeeded(ask(store, "saveWaybillNumTemplateAction",
                          "ids=" + ids + "&waybillNums=731234599001,731234599002&nextNum=&expNetId=1502")));
    for (const QString& id : two)
        QVERIFY(succeeded(ask(store, "doWayBillPrintPrintAction", "ids=" + id + "&flag=1")));
    QCOMPARE(setOf(queueIds(store, QStringLiteral("type=1&expWaybillprintMark=0"))), setOf(unprinted));
    QCOMPARE(count("COUNTPRINTED"), printedCount + 2);
    QCOMPARE(count("COUNTNOPRINT"), unprintedCount);
    QCOMPARE(setOf(scanIds(store, QStringLiteral("pcStatus=0"))) - setOf(atScan), moved);
    QCOMPARE(setOf(shippingIds(store)) - setOf(shipping), moved);

    QVERIFY(succeeded(ask(store, "saveFeeWeight", "billId=880013&fee=8&weight=1.2")));
    QCOMPARE(setOf(scanIds(store, QStringLiteral("pcStatus=0"))) - setOf(atScan), QSet<QString>{"880014"});
    QCOMPARE(setOf(scanIds(store, QStringLiteral("pcStatus=1"))) - setOf(verified), QSet<QString>{"880013"});

    QVERIFY(succeeded(ask(store, "doMakeShipShipAction", "ids=" + ids + "&type=2")));
    QCOMPARE(setOf(shippingIds(store)), setOf(shipping));
    QCOMPARE(setOf(queueIds(store, QStringLiteral("type=1&isSended=1"))).intersect(moved), moved);
    // The unweighed one leaves the scan with its shipment.
    QCOMPARE(setOf(scanIds(store, QStringLiteral("pcStatus=0"))), setOf(atScan));
}

void TestTradeStore::noTradeListedTwice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("key");
    QTest::newRow("pending") << "queryWaitSendGoodsOrderProcessMainAction" << "" << "ORDERLIST";
    QTest::newRow("pending, paid on delivery") << "queryWaitSendGoodsOrderProcessMainAction" << "queryType=hdfk"
                                               << "ORDERLIST";
    QTest::newRow("courier choice") << "expressOnlineChooseExpressAction" << "paymentType=1" << "ORDERLIST";
    QTest::newRow("courier choice, paid on delivery") << "expressOnlineChooseExpressAction" << "paymentType=0"
                                                      << "ORDERLIST";
    QTest::newRow("print queue") << "toQueryBSPrintAction" << "type=1" << "ITEMSLIST";
    QTest::newRow("print queue, printed") << "toQueryBSPrintAction" << "type=1&expWaybillprintMark=1" << "ITEMSLIST";
    QTest::newRow("print queue, paid on delivery") << "toQueryBSPrintAction" << "type=0" << "ITEMSLIST";
    QTest::newRow("packing lists") << "toBoxPrintPrintAction" << "" << "ITEMSLIST";
    QTest::newRow("scan, unweighed") << "findTradeInfoWeight" << "pcStatus=0" << "LIST";
    QTest::newRow("scan, weighed") << "findTradeInfoWeight" << "pcStatus=1" << "LIST";
    QTest::newRow("shipping") << "getShippingListShipAction" << "" << "LIST";
}

void TestTradeStore::noTradeListedTwice()
{
    // Neither by its id nor by its marketplace number, from the start and
    // after trades went along the road.
    QFETCH(QString, action);
    QFETCH(QString, filter);
    QFETCH(QString, key);
    TradeStore store(kReplies);
    const auto check = [&] {
        const QJsonArray list =
            data(ask(store, action, filter + QStringLiteral("&page=1&rows=1000"))).value(key).toArray();
        QStringList ids;
        QStringList tids;
        for (const QJsonValue& v : list) {
            ids << v.toObject().value("ID").toString();
            tids << v.toObject().value("TID").toString();
        }
        QCOMPARE(testkit::repeated(ids), QStringList());
        QCOMPARE(testkit::repeated(tids), QStringList());
        QCOMPARE(total(ask(store, action, filter)), list.size());
    };
    check();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(reach(store, "880013", State::Shipped, "731234599013"));
    QVERIFY(reach(store, "880014", State::Verified, "731234599014"));
    QVERIFY(reach(store, "880015", State::WaybillPrinted, "731234599015"));
    QVERIFY(reach(store, "880016", State::CourierChosen));
    check();
}

void TestTradeStore::samplesOfOneTradeMakeOneTrade()
{
    // The pages' samples name some trades under ids of their own. The first
    // sample of a marketplace number places its trade; a later one of
    // another id only tells what was not known of it.
    TradeStore store(kReplies);
    for (const char* id : {"990001", "660001", "990002", "660002", "660003", "660004", "660005"})
        QCOMPARE(TradeStore::stateName(store.state(id)), TradeStore::stateName(State::Unknown));
    QCOMPARE(TradeStore::stateName(store.state("880001")), TradeStore::stateName(State::CourierChosen));
    QCOMPARE(store.record("880001").value("EXP_NET_NAME").toString(), QStringLiteral("中通快递"));
    QCOMPARE(store.record("880001").value("EXP_WAYBILL_NUM").toString(), QString());
    // The shipping sample tells how the parcel at the scan is paid and where it was bought.
    QCOMPARE(TradeStore::stateName(store.state("990003")), TradeStore::stateName(State::WaybillPrinted));
    QVERIFY(shippingIds(store, QStringLiteral("payMentType=0")).contains("990003"));
    QCOMPARE(store.record("990003").value("SHOP_NAME").toString(), QStringLiteral("示例旗舰店"));
    // Its empty number does not take the one the scan sample gave.
    QCOMPARE(store.record("990004").value("EXP_WAYBILL_NUM").toString(), QStringLiteral("3101876543227"));
    QCOMPARE(TradeStore::stateName(store.state("990005")), TradeStore::stateName(State::Verified));
    // No number is held by two trades.
    QStringList numbers;
    for (const QString& id : store.ids())
        if (!store.record(id).value("EXP_WAYBILL_NUM").toString().isEmpty())
            numbers << store.record(id).value("EXP_WAYBILL_NUM").toString();
    QCOMPARE(testkit::repeated(numbers), QStringList());
}

// ---------------------------------------------------------------- the samples agree

namespace {

// Every JSON object of the sample replies, with the file it is in.
QList<QPair<QString, QJsonObject>> sampleObjects()
{
    QList<QPair<QString, QJsonObject>> objects;
    QDirIterator files(kReplies, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QDir(kReplies).relativeFilePath(path);
        std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& value) {
            if (value.isObject()) {
                const QJsonObject object = value.toObject();
                objects.append({name, object});
                for (const QJsonValue& v : object)
                    walk(v);
            } else if (value.isArray()) {
                for (const QJsonValue& v : value.toArray())
                    walk(v);
            }
        };
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        walk(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }
    return objects;
}

// An amount in cents; a text that is no number reads as 0.
qint64 cents(const QJsonObject& object, const char* key)
{
    return qRound64(object.value(QLatin1String(key)).toString().toDouble() * 100);
}

QString yuan(qint64 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

// What a goods line costs: its price times its count, less its discount.
qint64 lineCents(const QJsonObject& line)
{
    return qRound64(line.value(QStringLiteral("PRICE")).toString().toDouble()
                    * line.value(QStringLiteral("NUM")).toString().toDouble() * 100)
           - cents(line, "DISCOUNT_FEE");
}

// The detail reply of a trade: its record and its goods lines.
QJsonObject detailOf(const QString& id)
{
    QFile file(kReplies + QStringLiteral("/getTradeAndItemDetailOrderProcessMainAction/") + id + ".json");
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return data(QJsonDocument::fromJson(file.readAll()).object());
}

} // namespace

// A trade's goods come to its total, and its payment is that total and its
// freight, in every sample that shows the trade.
void TestTradeStore::sampleTradesAgreeWithTheirGoods()
{
    QStringList faults;
    int trades = 0;
    for (const auto& sample : sampleObjects()) {
        const QJsonObject& o = sample.second;
        const QString where = sample.first + ' ' + o.value("ID").toString();
        if (o.contains("PRICE") && o.contains("NUM") && o.contains("PAYMENT") && lineCents(o) != cents(o, "PAYMENT"))
            faults << where + " goods line " + o.value("TITLE").toString() + " pays " + o.value("PAYMENT").toString();
        if (o.value("ID").toString().isEmpty() || !(o.contains("PAYMENT") || o.contains("TOTAL_FEE")))
            continue;
        ++trades;
        const QJsonObject detail = detailOf(o.value("ID").toString());
        const QJsonArray lines = detail.value("ITEMLIST").toArray();
        if (lines.isEmpty()) {
            faults << where + " has no goods lines";
            continue;
        }
        qint64 goods = 0;
        for (const QJsonValue& line : lines)
            goods += cents(line.toObject(), "PAYMENT");
        const QJsonObject own = detail.value("ORDERLIST").toArray().first().toObject();
        const qint64 freight = cents(o.contains("POST_FEE") ? o : own, "POST_FEE");
        if (o.contains("TOTAL_FEE") && cents(o, "TOTAL_FEE") != goods)
            faults << where + " TOTAL_FEE " + o.value("TOTAL_FEE").toString() + ", goods " + yuan(goods);
        if (o.contains("PAYMENT") && cents(o, "PAYMENT") != goods + freight)
            faults << where + " PAYMENT " + o.value("PAYMENT").toString() + ", goods " + yuan(goods) + " and freight "
                          + yuan(freight);
    }
    QVERIFY(trades > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// What the store prints of a trade, from a print sample or from its goods,
// adds up: its lines to the goods total, with the freight to the payment.
void TestTradeStore::printRecordsAgreeWithTheirGoods()
{
    TradeStore store(kReplies);
    QStringList faults;
    int printed = 0;
    for (const QString& id : store.ids()) {
        if (store.state(id) == State::Pending && !reach(store, id, State::NumberBound, "7312346" + id))
            continue;
        const QJsonObject reply = ask(store, "getPackageinfoServicePrintAction", "ids=" + id);
        if (!succeeded(reply))
            continue;
        ++printed;
        const QJsonObject r = data(reply).value("LIST").toArray().first().toObject();
        qint64 lines = 0;
        int count = 0;
        for (const QJsonValue& v : r.value("ORDERLIST").toArray()) {
            const QJsonObject line = v.toObject();
            lines += qRound64(line.value("TRANSACTIONPRICE").toString().toDouble()
                              * line.value("PRODUCTCOUNT").toString().toDouble() * 100);
            count += line.value("PRODUCTCOUNT").toString().toInt();
        }
        if (lines != cents(r, "TOTALAMOUNT"))
            faults << id + " TOTALAMOUNT " + r.value("TOTALAMOUNT").toString() + ", lines " + yuan(lines);
        if (cents(r, "TOTALPRICE") != cents(r, "TOTALAMOUNT") + cents(r, "POSTFEE"))
            faults << id + " TOTALPRICE " + r.value("TOTALPRICE").toString() + ", TOTALAMOUNT "
                          + r.value("TOTALAMOUNT").toString() + " and POSTFEE " + r.value("POSTFEE").toString();
        if (r.value("QUANTITY").toString().toInt() != count)
            faults << id + " QUANTITY " + r.value("QUANTITY").toString() + ", lines " + QString::number(count);
    }
    QVERIFY(printed > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// A receiver's or sender's province, city and district are one place of
// the region data (a municipality's city is the municipality itself).
void TestTradeStore::sampleAreasBelongTogether()
{
    QFile sql(TestKit::TestEnv::distDir() + QStringLiteral("/DB/regions.sql"));
    QVERIFY(sql.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression row(QStringLiteral(
        R"(VALUES \('(\d+)', '(-?\d+)', '([^']*)', '(\d)', '[^']*', '([^']*)'\))"));
    QHash<QString, QString> parentOf;
    QMultiHash<QString, QString> idsByName;  // "level:name" -> id
    for (const QString& line : QString::fromUtf8(sql.readAll()).split('\n')) {
        const auto m = row.match(line);
        if (!m.hasMatch())
            continue;
        parentOf.insert(m.captured(1), m.captured(2));
        idsByName.insert(m.captured(4) + ':' + m.captured(3), m.captured(1));
        if (!m.captured(5).isEmpty())
            idsByName.insert(m.captured(4) + ':' + m.captured(5), m.captured(1));  // "浙江" for 浙江省
    }
    QVERIFY(idsByName.size() > 3000);
    const auto belong = [&](const QString& state, const QString& city, const QString& district) {
        for (const QString& province : idsByName.values("2:" + state)) {
            QStringList cities;
            for (const QString& c : idsByName.values("3:" + city))
                if (parentOf.value(c) == province)
                    cities << c;
            if (idsByName.values("2:" + city).contains(province))
                cities << province;
            for (const QString& c : qAsConst(cities)) {
                if (district.isEmpty())
                    return true;
                for (const QString& d : idsByName.values("4:" + district))
                    if (parentOf.value(d) == c)
                        return true;
            }
        }
        return false;
    };
    const QList<QStringList> triples{{"RECEIVER_STATE", "RECEIVER_CITY", "RECEIVER_DISTRICT"},
                                     {"RECEIVERSTATE", "CITYNAME", "RECEIVERDISTRICT"},
                                     {"SENDSTATE", "SENCITYNAME", "SENDDISTRICT"},
                                     {"PROVINCE_NAME", "CITY_NAME", "COUNTY_NAME"},
                                     {"PROVINCE", "CITY", "DISTRICT"},
                                     {"province", "city", "country"},
                                     {"receiver_state", "receiver_city", "receiver_district"}};
    QStringList faults;
    int places = 0;
    for (const auto& sample : sampleObjects()) {
        for (const QStringList& keys : triples) {
            const QJsonObject& o = sample.second;
            if (!o.contains(keys.at(0)) || !o.contains(keys.at(1)))
                continue;
            const QString state = o.value(keys.at(0)).toString();
            const QString city = o.value(keys.at(1)).toString();
            const QString district = o.value(keys.at(2)).toString();
            if (state.isEmpty() && city.isEmpty() && district.isEmpty())
                continue;
            ++places;
            if (!belong(state, city, district))
                faults << sample.first + ' ' + o.value("ID").toString() + ' ' + state + ' ' + city + ' ' + district;
        }
    }
    QVERIFY(places > 300);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// A time in a sample is a date and time, or a time of day, that exists.
void TestTradeStore::sampleTimesReadAsTimes()
{
    static const QRegularExpression timeKey(QStringLiteral("TIME|^CREATED$|^MODIFIED$|_date$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Lengths of time and a format: no times.
    const QStringList notTimes{"AVEARRIVALTIME", "JUJINTIME", "TIMEFORMSET"};
    QStringList faults;
    int times = 0;
    for (const auto& sample : sampleObjects()) {
        for (auto it = sample.second.begin(); it != sample.second.end(); ++it) {
            if (!it.value().isString() || !timeKey.match(it.key()).hasMatch() || notTimes.contains(it.key()))
                continue;
            const QString text = it.value().toString();
            if (text.isEmpty())
                continue;
            ++times;
            const bool dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
            const bool timeOfDay = QTime::fromString(text, QStringLiteral("HH:mm")).isValid();
            if (!dateTime && !timeOfDay)
                faults << sample.first + ' ' + it.key() + ' ' + text;
        }
    }
    QVERIFY(times > 1000);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestTradeStore::pendingFiltersAndPages()
{
    TradeStore store(kReplies);
    const QString action = QStringLiteral("queryWaitSendGoodsOrderProcessMainAction");
    const QStringList all = pendingIds(store);
    QVERIFY(all.size() > 100);

    // Pages of 50 cover the list once, in order; past the last comes nothing.
    QStringList paged;
    const int pages = data(ask(store, action, "page=1&rows=50")).value("TOTALPAGE").toString().toInt();
    QCOMPARE(pages, (all.size() + 49) / 50);
    for (int page = 1; page <= pages + 1; ++page) {
        const QJsonObject reply = ask(store, action, QStringLiteral("page=%1&rows=50").arg(page));
        QCOMPARE(total(reply), all.size());
        paged += idsOf(reply, "ORDERLIST");
    }
    QCOMPARE(paged, all);

    // The shops share the list between them.
    QStringList byShop;
    for (const QString& shop : QStringList{"3001", "3002", "3003"}) {
        const QString filter = QStringLiteral("selectMark=1&postData=&shopId=") + shop;
        for (const QJsonValue& v : data(ask(store, action, filter + "&page=1&rows=500")).value("ORDERLIST").toArray())
            QCOMPARE(v.toObject().value("SHOP_ID").toString(), shop);
        byShop += pendingIds(store, filter);
    }
    QCOMPARE(setOf(byShop), setOf(all));
    QCOMPARE(byShop.size(), all.size());

    // The search form as the page sends it, one field at a time.
    const QJsonObject first = store.record(all.first());
    const QString empty = QStringLiteral("selectMark=1&postData=&tids=&buyerNick=&receiverName=&receiverMobile="
                                         "&receiverCountyId=&minFee=&maxFee=&splitMergeFlag=0&phoneErrorFlag6=0"
                                         "&hasBuyerMessage=0&sellerMemoFlag1=0&addressErrorFlag5=0&hasRefund=0");
    QCOMPARE(pendingIds(store, empty), all);
    QCOMPARE(pendingIds(store, "tids=" + first.value("TID").toString()), QStringList{all.first()});
    const QString day = first.value("CREATED").toString().left(10);
    for (const QString& id : pendingIds(store, "qubeginTime=" + day + "&quendTime=" + day))
        QCOMPARE(store.record(id).value("CREATED").toString().left(10), day);
    for (const QString& id : pendingIds(store, QStringLiteral("minFee=50&maxFee=100"))) {
        const double fee = store.record(id).value("PAYMENT").toString().toDouble();
        QVERIFY(fee >= 50 && fee <= 100);
    }
    const QStringList messages = pendingIds(store, QStringLiteral("hasBuyerMessage=1"));
    QVERIFY(!messages.isEmpty() && messages.size() < all.size());
    for (const QString& id : messages)
        QCOMPARE(store.record(id).value("HAS_BUYER_MESSAGE").toString(), QStringLiteral("1"));

    // The other two tabs: cash on delivery has none, the suspended one what was put aside.
    QVERIFY(pendingIds(store, QStringLiteral("queryType=hdfk")).isEmpty());
    QVERIFY(pendingIds(store, QStringLiteral("queryType=zhfh")).isEmpty());
    QVERIFY(succeeded(ask(store, "suspendTradeOrderProcessMainAction", "expressBillIds=" + all.first())));
    QCOMPARE(pendingIds(store, QStringLiteral("queryType=zhfh")), QStringList{all.first()});
    QCOMPARE(pendingIds(store), all.mid(1));
}

void TestTradeStore::courierFilters()
{
    TradeStore store(kReplies);
    const QString action = QStringLiteral("expressOnlineChooseExpressAction");
    const QStringList online = courierIds(store);
    const QStringList cod = courierIds(store, QStringLiteral("paymentType=0"));
    QVERIFY(!online.isEmpty() && !cod.isEmpty());
    QVERIFY(!setOf(online).intersects(setOf(cod)));

    // Without a courier and with one: the list in two.
    const QStringList none = courierIds(store, QStringLiteral("paymentType=1&matchexpMark=0"));
    const QStringList some = courierIds(store, QStringLiteral("paymentType=1&matchexpMark=1"));
    QVERIFY(!none.isEmpty() && !some.isEmpty());
    QCOMPARE(setOf(none + some), setOf(online));
    for (const QString& id : none)
        QVERIFY(store.record(id).value("EXP_NET_NAME").toString().isEmpty());
    QVERIFY(courierIds(store, QStringLiteral("paymentType=1&matchexpMark=2")).isEmpty());

    // One courier; the couriers offered are those of the listed trades.
    const QStringList sf = courierIds(store, QStringLiteral("paymentType=1&expNetId=1001"));
    QVERIFY(!sf.isEmpty());
    for (const QString& id : sf)
        QCOMPARE(store.record(id).value("EXP_NET_NAME").toString(), QStringLiteral("顺丰速运"));
    QStringList offered;
    for (const QJsonValue& v : data(ask(store, action, QStringLiteral("paymentType=1&expNetId=1001")))
                                   .value("SHIPCMPLIST")
                                   .toArray())
        offered << v.toObject().value("EXP_NET_NAME").toString();
    QVERIFY(offered.contains("中通快递") && offered.contains("顺丰速运"));

    // The page's first query: today's date as the end, the rest empty.
    QCOMPARE(courierIds(store, "expNetId=&matchexpMark=&noticeStatu=&paymentType=1&qubeginTime=&quendTime="
                                   + QDate::currentDate().toString("yyyy-MM-dd")
                                   + "&receiverCountyId=&shippingType=&shopId=&sidx=&sord=asc&tids="),
             online);
    QVERIFY(courierIds(store, QStringLiteral("paymentType=1&quendTime=2000-01-01")).isEmpty());

    // A courier chosen by area takes the company's first courier.
    QVERIFY(succeeded(ask(store, "goExpressChooseExpressAction", "ids=880013")));
    const QJsonObject matched = ask(store, "selectExpByAreaChooseExpressAction", "ids=880013");
    QCOMPARE(data(matched).value("AREACOUNT").toString(), QStringLiteral("1"));
    QCOMPARE(store.record("880013").value("EXP_NET_NAME").toString(), QStringLiteral("中通快递"));
    QVERIFY(courierIds(store, QStringLiteral("paymentType=1&matchexpMark=1")).contains("880013"));
}

void TestTradeStore::printQueueFiltersAndCounts()
{
    TradeStore store(kReplies);
    const QString counts = QStringLiteral("countPrintWaybillBSPrintAction");
    for (const QString& type : QStringList{"1", "0"}) {
        const QStringList all = queueIds(store, "type=" + type);
        const QStringList printed = queueIds(store, "type=" + type + "&expWaybillprintMark=1");
        const QStringList unprinted = queueIds(store, "type=" + type + "&expWaybillprintMark=0");
        QCOMPARE(setOf(printed + unprinted), setOf(all));
        QCOMPARE(printed.size() + unprinted.size(), all.size());
        const QJsonObject count = data(ask(store, counts, "type=" + type));
        QCOMPARE(count.value("COUNTPRINTED").toString().toInt(), printed.size());
        QCOMPARE(count.value("COUNTNOPRINT").toString().toInt(), unprinted.size());
        QCOMPARE(count.value(type == "1" ? "COUNTONLINE" : "COUNTHD").toString().toInt(), all.size());
        // The courier lists add up to the counts, and each courier's entry to its trades.
        int listed = 0;
        for (const QJsonValue& v : count.value("NOPRINTNETLIST").toArray()) {
            const QJsonObject entry = v.toObject();
            listed += entry.value("COUNT").toString().toInt();
            QCOMPARE(queueIds(store, "type=" + type + "&expWaybillprintMark=0&expNetId="
                                         + entry.value("NETID").toString())
                         .size(),
                     entry.value("COUNT").toString().toInt());
        }
        QCOMPARE(listed, unprinted.size());
    }
    // Shipped and waiting, searched by trade or waybill number.
    const QStringList shipped = queueIds(store, QStringLiteral("type=1&isSended=1"));
    QVERIFY(shipped.contains("88007"));
    QVERIFY(!queueIds(store, QStringLiteral("type=1&isSended=0")).contains("88007"));
    QCOMPARE(queueIds(store, QStringLiteral("type=1&searchNum=731234567894")), QStringList{"88004"});
    QCOMPARE(queueIds(store, QStringLiteral("type=1&isElec=1")), (QStringList{"88005", "88006"}));
    // A page of the list with its pages counted.
    const QJsonObject page = ask(store, "toQueryBSPrintAction", "type=1&rows=2&page=2&expWaybillprintMark=");
    QCOMPARE(idsOf(page, "ITEMSLIST"), queueIds(store).mid(2, 2));
    QCOMPARE(data(page).value("TOTALPAGE").toString().toInt(), (queueIds(store).size() + 1) / 2);

    // The packing-list page lists the same queue, both payments together.
    const QStringList packing = wholeList(store, "toBoxPrintPrintAction", "shopId=", "ITEMSLIST");
    QCOMPARE(setOf(packing), setOf(queueIds(store) + queueIds(store, "type=0")));
    const QStringList packed = wholeList(store, "toBoxPrintPrintAction", "iinvoiceprintMark=1", "ITEMSLIST");
    QVERIFY(!packed.isEmpty());
    QVERIFY(succeeded(ask(store, "doBoxPrintPrintAction", "ids=88001&flag=1")));
    QCOMPARE(setOf(wholeList(store, "toBoxPrintPrintAction", "iinvoiceprintMark=1", "ITEMSLIST")) - setOf(packed),
             QSet<QString>{"88001"});
}

void TestTradeStore::scanAndShippingLists()
{
    TradeStore store(kReplies);
    QVERIFY(reach(store, kTrade, State::WaybillPrinted));
    const QStringList unverified = scanIds(store, QStringLiteral("pcStatus=0"));
    QVERIFY(unverified.contains(kTrade));
    QVERIFY(!setOf(unverified).intersects(setOf(scanIds(store, QStringLiteral("pcStatus=1")))));
    // Scanned by waybill or trade number, whichever tab it is on.
    const QString scan = QStringLiteral("_search=''&nd=''&rows=10&page=1&sidx=''&sord=''&param=");
    QCOMPARE(scanIds(store, scan + kNumber), QStringList{kTrade});
    QVERIFY(scanIds(store, scan + store.record(kTrade).value("TID").toString()).contains(kTrade));
    QVERIFY(scanIds(store, scan + "0000000").isEmpty());
    // Its goods, weighed once it is verified.
    const QJsonArray goods = data(ask(store, "findItemWeight", "param=" + kNumber)).value("ITEMLIST").toArray();
    QVERIFY(!goods.isEmpty());
    QCOMPARE(goods.first().toObject().value("TITLE").toString(), QStringLiteral("不锈钢保温杯"));
    QVERIFY(succeeded(ask(store, "saveFeeWeight", "billId=" + kTrade + "&fee=8.5&weight=1.25")));
    const QJsonObject line = data(ask(store, "findItemWeight", "param=" + kNumber)).value("ITEMLIST").toArray()
                                 .first()
                                 .toObject();
    QCOMPARE(line.value("PC_WEIGHT").toString(), QStringLiteral("1.25"));
    QCOMPARE(line.value("PC_FEE").toString(), QStringLiteral("8.5"));
    const QJsonObject listed = data(ask(store, "findTradeInfoWeight", "pcStatus=1&page=1&rows=1000"));
    bool found = false;
    for (const QJsonValue& v : listed.value("LIST").toArray())
        if (v.toObject().value("ID").toString() == kTrade)
            found = v.toObject().value("PC_STATUS").toString() == "1" && v.toObject().value("PC_FEE").toString() == "8.5";
    QVERIFY(found);

    // The shipping list by payment type, receiver and waybill number.
    const QStringList all = shippingIds(store);
    const QStringList online = shippingIds(store, QStringLiteral("payMentType=1"));
    const QStringList cod = shippingIds(store, QStringLiteral("payMentType=0"));
    QVERIFY(!cod.isEmpty());
    QCOMPARE(setOf(online + cod), setOf(all));
    QCOMPARE(shippingIds(store, "orderNum=" + kNumber), QStringList{kTrade});
    const QString receiver = store.record(kTrade).value("RECEIVER_NAME").toString();
    QVERIFY(shippingIds(store, "recName=" + receiver).contains(kTrade));
}

// ---------------------------------------------------------------- waybill numbers and print data

void TestTradeStore::seriesBoundThenListed()
{
    TradeStore store(kReplies);
    const QStringList three{"880013", "880014", "880015"};
    for (const QString& id : three)
        QVERIFY(reach(store, id, State::InQueue));
    // The courier's rule counts on by one; the step rule by its step.
    const QJsonObject byRule = ask(store, "createWaybillNumTemplateAction",
                                   "expNetId=1502&waybillNum=731234599008&count=3&type=0&addNum=");
    QCOMPARE(data(byRule).value("NUMARRAY").toString(), QStringLiteral("731234599008,731234599009,731234599010"));
    QCOMPARE(data(byRule).value("NEXTNUM").toString(), QStringLiteral("731234599011"));
    const QJsonObject byStep = ask(store, "createWaybillNumTemplateAction",
                                   "expNetId=1001&waybillNum=SF0098&count=3&type=1&addNum=5");
    QCOMPARE(data(byStep).value("NUMARRAY").toString(), QStringLiteral("SF0098,SF0103,SF0108"));
    QCOMPARE(data(byStep).value("NEXTNUM").toString(), QStringLiteral("SF0113"));
    QCOMPARE(message(ask(store, "createWaybillNumTemplateAction", "waybillNum=ABC&count=2&type=0")),
             QStringLiteral("初始快递单号格式不正确！"));
    QCOMPARE(message(ask(store, "createWaybillNumTemplateAction", "waybillNum=123456&count=2&type=1&addNum=")),
             QStringLiteral("递增量不正确！"));

    // Saved as the dialog saves them: in table order, the numbers of the series.
    QVERIFY(succeeded(ask(store, "saveWaybillNumTemplateAction",
                          "ids=" + three.join(',') + "&waybillNums="
                              + data(byRule).value("NUMARRAY").toString() + "&nextNum=731234599011&expNetId=1502")));
    const QJsonArray rows = data(ask(store, "toQueryBSPrintAction", "type=1&rows=500&page=1&searchNum=7312345990"))
                                .value("ITEMSLIST")
                                .toArray();
    QStringList listed;
    for (const QJsonValue& v : rows)
        listed << v.toObject().value("ID").toString() + '=' + v.toObject().value("EXP_WAYBILL_NUM").toString();
    QCOMPARE(listed, (QStringList{"880013=731234599008", "880014=731234599009", "880015=731234599010"}));
    for (const QString& id : three)
        QCOMPARE(TradeStore::stateName(store.state(id)), TradeStore::stateName(State::NumberBound));
}

void TestTradeStore::seriesCarriesTheWholeRun_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("step");  // empty: the courier's rule, by one
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("numbers");  // or the refusal
    QTest::addColumn<QString>("next");     // empty for a refusal

    QTest::newRow("18 digits") << "199999999999999999" << "" << 2 << "199999999999999999,200000000000000000"
                               << "200000000000000001";
    QTest::newRow("18 digits, carried out") << "999999999999999999" << "" << 1 << "999999999999999999"
                                            << "1000000000000000000";
    QTest::newRow("19 digits") << "1999999999999999999" << "" << 1 << "1999999999999999999"
                               << "2000000000000000000";
    QTest::newRow("20 digits") << "99999999999999999999" << "" << 1 << "99999999999999999999"
                               << "100000000000000000000";
    QTest::newRow("20 digits, lettered") << "JT19999999999999999999" << "" << 2
                                         << "JT19999999999999999999,JT20000000000000000000"
                                         << "JT20000000000000000001";
    QTest::newRow("30 digits") << "199999999999999999999999999999" << "" << 1 << "199999999999999999999999999999"
                               << "200000000000000000000000000000";
    QTest::newRow("30 characters, lettered") << "JT1999999999999999999999999999" << "" << 1
                                             << "JT1999999999999999999999999999"
                                             << "JT2000000000000000000000000000";
    QTest::newRow("leading zeros") << "0009" << "" << 2 << "0009,0010" << "0011";
    QTest::newRow("leading zeros, lettered") << "SF00099" << "" << 1 << "SF00099" << "SF00100";
    QTest::newRow("leading zeros, 21 digits") << "000000000000000000009" << "" << 1 << "000000000000000000009"
                                              << "000000000000000000010";
    QTest::newRow("digits among the letters stay") << "A1B99" << "" << 2 << "A1B99,A1B100" << "A1B101";
    QTest::newRow("step, 20 digits") << "99999999999999999995" << "5" << 2
                                     << "99999999999999999995,100000000000000000000" << "100000000000000000005";
    QTest::newRow("step past 64 bits") << "JT000001" << "100000000000000000000" << 2
                                       << "JT000001,JT100000000000000000001" << "JT200000000000000000001";
    QTest::newRow("step with leading zeros") << "SF0098" << "005" << 2 << "SF0098,SF0103" << "SF0108";
    QTest::newRow("step of nothing") << "SF0098" << "000" << 2 << "递增量不正确！" << "";
    QTest::newRow("step past 30 digits") << "SF0098" << QString(31, QLatin1Char('1')) << 2 << "递增量不正确！" << "";
    QTest::newRow("first past 30 characters") << QString(31, QLatin1Char('1')) << "" << 1
                                              << "初始快递单号格式不正确！" << "";
}

void TestTradeStore::seriesCarriesTheWholeRun()
{
    QFETCH(QString, first);
    QFETCH(QString, step);
    QFETCH(int, count);
    QFETCH(QString, numbers);
    QFETCH(QString, next);
    TradeStore store(kReplies);
    const QJsonObject reply = ask(store, "createWaybillNumTemplateAction",
                                  QStringLiteral("expNetId=1502&waybillNum=%1&count=%2&type=%3&addNum=%4")
                                      .arg(first)
                                      .arg(count)
                                      .arg(step.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), step));
    if (next.isEmpty()) {
        QCOMPARE(message(reply), numbers);
        return;
    }
    QVERIFY(succeeded(reply));
    QCOMPARE(data(reply).value("NUMARRAY").toString(), numbers);
    QCOMPARE(data(reply).value("NEXTNUM").toString(), next);
}

void TestTradeStore::boundNumbersStayUnique()
{
    TradeStore store(kReplies);
    for (const QString& id : QStringList{"880013", "880014"})
        QVERIFY(reach(store, id, State::InQueue));
    const auto save = [&store](const QString& ids, const QString& numbers) {
        return ask(store, "saveWaybillNumTemplateAction", "ids=" + ids + "&waybillNums=" + numbers + "&nextNum=");
    };
    // 731234567893 is the sample trade 88003's.
    QCOMPARE(message(save("880013,880014", "731234599001,731234567893")),
             QStringLiteral("快递单号731234567893已被交易3912004511003使用！"));
    QCOMPARE(message(save("880013,880014", "731234599001,731234599001")), QStringLiteral("快递单号731234599001重复！"));
    QCOMPARE(message(save("880013,880014", "731234599001,12-3")), QStringLiteral("快递单号12-3格式不正确！"));
    QCOMPARE(message(save("880013,880014", "731234599001")), QStringLiteral("交易与快递单号的数目不一致！"));
    QCOMPARE(TradeStore::stateName(store.state("880013")), TradeStore::stateName(State::InQueue));
    QVERIFY(succeeded(save("880013,880014", "731234599001,731234599002")));
    // Two trades of one save may swap their numbers; a third may not take one.
    QVERIFY(succeeded(save("880013,880014", "731234599002,731234599001")));
    QCOMPARE(store.record("880013").value("EXP_WAYBILL_NUM").toString(), QStringLiteral("731234599002"));
    QVERIFY(reach(store, "880015", State::InQueue));
    QCOMPARE(message(save("880015", "731234599001")), QStringLiteral("快递单号731234599001已被交易3912004511711425使用！"));
    // The shipping page binds one number, "0" when it is taken.
    QVERIFY(reach(store, "880014", State::WaybillPrinted, "731234599001"));
    const QJsonObject taken = ask(store, "doAddNumTemplateAction", "expWaybillNum=731234599002&id=880014&netId=1502");
    QCOMPARE(data(taken).value("DORES").toString(), QStringLiteral("0"));
    const QJsonObject fresh = ask(store, "doAddNumTemplateAction", "expWaybillNum=731234599077&id=880014&netId=1502");
    QCOMPARE(data(fresh).value("DORES").toString(), QStringLiteral("1"));
    QCOMPARE(store.record("880014").value("EXP_WAYBILL_NUM").toString(), QStringLiteral("731234599077"));
}

void TestTradeStore::printDataAnswersTheTickedTrades()
{
    TradeStore store(kReplies);
    QVERIFY(reach(store, "880013", State::NumberBound, "731234599001"));
    QVERIFY(reach(store, "880014", State::NumberBound, "731234599002"));
    QVERIFY(reach(store, "880015", State::NumberBound, "731234599003"));
    const QJsonArray list = data(ask(store, "getPackageinfoServicePrintAction", "ids=880015,880013,880015"))
                                .value("LIST")
                                .toArray();
    // One record per ticked trade, in the order ticked, each with its own number.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value("ID").toString(), QStringLiteral("880015"));
    QCOMPARE(list.at(0).toObject().value("EXPEWAYBILLNUM").toString(), QStringLiteral("731234599003"));
    QCOMPARE(list.at(1).toObject().value("EXPEWAYBILLNUM").toString(), QStringLiteral("731234599001"));
    const QJsonObject record = list.at(1).toObject();
    const QJsonObject trade = store.record("880013");
    QCOMPARE(record.value("TRADEIDS").toString(), trade.value("TID").toString());
    QCOMPARE(record.value("CUSTOMERNAME").toString(), trade.value("RECEIVER_NAME").toString());
    QCOMPARE(record.value("DELCMPNAME").toString(), QStringLiteral("中通快递"));
    QVERIFY(!record.value("SENNAME").toString().isEmpty());
    QCOMPARE(record.value("ORDERLIST").toArray().size(), 2);
    QCOMPARE(record.value("QUANTITY").toString(), QStringLiteral("3"));
    // A sample trade keeps its sample record, with the number it has now.
    QVERIFY(succeeded(ask(store, "saveWaybillNumTemplateAction", "ids=88001&waybillNums=731234599100&nextNum=")));
    const QJsonObject sample = data(ask(store, "getPackageinfoServicePrintAction", "ids=88001"))
                                   .value("LIST")
                                   .toArray()
                                   .first()
                                   .toObject();
    QCOMPARE(sample.value("CUSTOMERNAME").toString(), QStringLiteral("张三"));
    QCOMPARE(sample.value("EXPEWAYBILLNUM").toString(), QStringLiteral("731234599100"));
}

namespace {
// A replies folder of one pending trade whose detail holds the goods lines.
void writeTradeWithGoods(const QTemporaryDir& dir, const QString& id, const QJsonArray& goods)
{
    const auto write = [&dir](const QString& name, const QJsonObject& data) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("fixture not written");
        file.write(QJsonDocument(QJsonObject{{"RESULT", "success"}, {"DATA", data}}).toJson());
    };
    const QJsonObject trade{{"ID", id}, {"TID", "39120045" + id}, {"PAYMENT_TYPE", "1"}, {"RECEIVER_NAME", "何娟"}};
    write("queryWaitSendGoodsOrderProcessMainAction.json", QJsonObject{{"ORDERLIST", QJsonArray{trade}}});
    write("getTradeAndItemDetailOrderProcessMainAction/" + id + ".json", QJsonObject{{"ITEMLIST", goods}});
}

QJsonObject detailLine(const QString& num, const QString& payment)
{
    return QJsonObject{{"TITLE", "保温杯"}, {"PRICE", "9.00"}, {"NUM", num}, {"PAYMENT", payment}};
}
} // namespace

void TestTradeStore::printLinesCarryUnitPrices_data()
{
    // The goods lines of the fixture's trade, none for the samples' own.
    QTest::addColumn<QJsonArray>("goods");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("unitPrices");
    QTest::addColumn<QString>("printedTotal");  // the sum of unit price times count
    QTest::newRow("a pending trade's detail") << QJsonArray() << "880013" << QStringList{"88.00", "39.00"} << "215.00";
    QTest::newRow("one line of two") << QJsonArray() << "880014" << QStringList{"68.00"} << "136.00";
    QTest::newRow("a sample print record") << QJsonArray() << "88003" << QStringList{"64.00"} << "128.00";
    QTest::newRow("a total that does not divide")
        << QJsonArray{detailLine("3", "7.00")} << "500001" << QStringList{"2.33"} << "6.99";
    QTest::newRow("a count of nought")
        << QJsonArray{detailLine("0", "5.00")} << "500001" << QStringList{"0.00"} << "0.00";
    QTest::newRow("a count that is no number")
        << QJsonArray{detailLine("", "5.00")} << "500001" << QStringList{"0.00"} << "0.00";
    QTest::newRow("a total that is not finite")
        << QJsonArray{detailLine("2", "inf"), detailLine("2", "3.00")} << "500001" << QStringList{"0.00", "1.50"}
        << "3.00";
}

void TestTradeStore::printLinesCarryUnitPrices()
{
    // A packing list prints each line's count times its "TRANSACTIONPRICE":
    // that is the unit price, the line's total over its count.
    QFETCH(QJsonArray, goods);
    QFETCH(QString, id);
    QFETCH(QStringList, unitPrices);
    QFETCH(QString, printedTotal);
    QTemporaryDir fixture;
    if (!goods.isEmpty())
        writeTradeWithGoods(fixture, id, goods);
    TradeStore store(goods.isEmpty() ? kReplies : fixture.path());
    if (store.state(id) == State::Pending)
        QVERIFY(reach(store, id, State::NumberBound));
    const QJsonArray list = data(ask(store, "getPackageinfoServicePrintAction", "ids=" + id)).value("LIST").toArray();
    QCOMPARE(list.size(), 1);
    QStringList units;
    double printed = 0;
    for (const QJsonValue& v : list.first().toObject().value("ORDERLIST").toArray()) {
        const QJsonObject line = v.toObject();
        units << line.value("TRANSACTIONPRICE").toString();
        printed += line.value("TRANSACTIONPRICE").toString().toDouble()
                   * line.value("PRODUCTCOUNT").toString().toDouble();
        // 物流属性 is not the count.
        QCOMPARE(line.value("DELIVERYCHARO").toString(), QString());
    }
    QCOMPARE(units, unitPrices);
    QCOMPARE(QString::number(printed, 'f', 2), printedTotal);
}

void TestTradeStore::shipAnswersEachTrade()
{
    TradeStore store(kReplies);
    QVERIFY(reach(store, "880013", State::WaybillPrinted, "731234599001"));
    QVERIFY(reach(store, "880014", State::NumberBound, "731234599002"));
    // 660007 waits without a number; 990003 and 990004 are paid on delivery.
    const auto results = [&store](const QString& body) {
        QStringList out;
        for (const QJsonValue& v : data(ask(store, "doMakeShipShipAction", body)).value("DORESULT").toArray())
            out << v.toObject().value("ID").toString() + ' ' + v.toObject().value("MSG").toString() + ' '
                       + v.toObject().value("MSGINFO").toString();
        return out;
    };
    QCOMPARE(results("ids=880014,660007,990003,880013,404&type=1"),
             (QStringList{"880014 发货失败 交易尚未打印快递单，不能发货", "660007 发货失败 运单号不能为空",
                          "990003 发货失败 货到付款不能同步", "880013 发货成功 已通知淘宝发货", "404 发货失败 交易不存在"}));
    QCOMPARE(TradeStore::stateName(store.state("880013")), TradeStore::stateName(State::Shipped));
    QVERIFY(!store.record("880013").value("CONSIGN_TIME").toString().isEmpty());
    QCOMPARE(results("ids=880013,990004&type=3"),
             (QStringList{"880013 发货失败 交易已发货", "990004 发货失败 货到付款不能同步"}));
    QCOMPARE(results("ids=990003&type=2"), QStringList{"990003 发货成功 已通知淘宝发货"});
    QCOMPARE(message(ask(store, "doMakeShipShipAction", "ids=660006&type=9")), QStringLiteral("发货方式不正确！"));
}

// ---------------------------------------------------------------- callers at once

void TestTradeStore::callersAtOnceSeeWholeChanges()
{
    // Connections served at once: eight callers bind one number to eight
    // trades, while others read the queue; the number goes to exactly one,
    // round after round, and every list read is whole.
    TradeStore store(kReplies);
    QStringList queued;
    for (int n = 13; n < 21; ++n) {
        const QString id = QStringLiteral("8800%1").arg(n);
        QVERIFY(reach(store, id, State::InQueue));
        queued << id;
    }
    const int listed = queueIds(store).size();
    for (int round = 0; round < 40; ++round) {
        const QString number = QStringLiteral("7312346%1").arg(round, 5, 10, QLatin1Char('0'));
        QAtomicInt go(0);
        QAtomicInt won(0);
        QAtomicInt torn(0);
        std::vector<std::unique_ptr<QThread>> threads;
        for (const QString& id : qAsConst(queued)) {
            threads.emplace_back(QThread::create([&, id] {
                while (go.loadAcquire() == 0)
                    QThread::yieldCurrentThread();
                const QByteArray reply = store.reply(QStringLiteral("saveWaybillNumTemplateAction"),
                                                     ZORVA::Client::decodeForm("ids=" + id.toUtf8() + "&waybillNums="
                                                                               + number.toUtf8() + "&nextNum="));
                if (reply.contains("\"success\""))
                    won.fetchAndAddOrdered(1);
            }));
            threads.emplace_back(QThread::create([&] {
                while (go.loadAcquire() == 0)
                    QThread::yieldCurrentThread();
                const QByteArray reply = store.reply(QStringLiteral("toQueryBSPrintAction"),
                                                     ZORVA::Client::decodeForm("type=1&rows=1000&page=1"));
                const QJsonObject data = QJsonDocument::fromJson(reply).object().value("DATA").toObject();
                if (data.value("ITEMSLIST").toArray().size() != listed
                    || data.value("TOTALCOUNT").toString().toInt() != listed)
                    torn.fetchAndAddOrdered(1);
            }));
        }
        for (auto& thread : threads)
            thread->start();
        go.storeRelease(1);
        for (auto& thread : threads)
            QVERIFY(thread->wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QCOMPARE(won.loadAcquire(), 1);
        QCOMPARE(torn.loadAcquire(), 0);
        int holders = 0;
        for (const QString& id : qAsConst(queued))
            holders += store.record(id).value("EXP_WAYBILL_NUM").toString() == number ? 1 : 0;
        QCOMPARE(holders, 1);
    }
}

// ---------------------------------------------------------------- through the service

void TestTradeStore::serviceAnswersFromTheStoreBehindItsSession()
{
    const auto request = [](const QString& action, const QByteArray& body, const QString& session) {
        ZORVA::Server::ParsedRequest r;
        r.method = "POST";
        r.path = QLatin1Char('/') + action + QStringLiteral(".aspx");
        r.target = r.path.toUtf8();
        r.body = body;
        r.fields = ZORVA::Client::decodeForm(body);
        if (!session.isEmpty())
            r.cookies.insert(Standin::StandinService::sessionCookieName(), session);
        return r;
    };
    const auto login = [&request](Standin::StandinService& service) {
        const Standin::HttpResponse r =
            service.handle(request("loginSystemBs", "userPhone=13800138000&password=demo1234", QString()));
        for (const auto& header : r.headers)
            if (header.first == "Set-Cookie")
                return QString::fromUtf8(header.second).section(';', 0, 0).section('=', 1);
        return QString();
    };
    const auto bodyOf = [](const Standin::HttpResponse& r) { return QJsonDocument::fromJson(r.body).object(); };
    QBuffer log;
    log.open(QIODevice::ReadWrite);
    {
        Standin::StandinService service(kReplies);
        service.setLog(&log);
        // Without the session the store is not reached.
        QCOMPARE(message(bodyOf(service.handle(request("goExpressChooseExpressAction", "ids=880013", QString())))),
                 QStringLiteral("登录已失效，请重新登录！"));
        const QString session = login(service);
        QVERIFY(!session.isEmpty());
        QVERIFY(succeeded(bodyOf(service.handle(request("goExpressChooseExpressAction", "ids=880013", session)))));
        const QJsonObject list =
            bodyOf(service.handle(request("expressOnlineChooseExpressAction", "paymentType=1&rows=500", session)));
        QVERIFY(idsOf(list, "ORDERLIST").contains("880013"));
        // Actions off the road keep their fixed replies.
        QCOMPARE(bodyOf(service.handle(request("getPickupMembersNoticeAction", "netId=1502", session)))
                     .value("DATA")
                     .toObject()
                     .value("ISNOTICE")
                     .toString(),
                 QStringLiteral("false"));
    }
    // The request log still writes secrets as ***.
    QVERIFY(log.data().contains("password=***"));
    QVERIFY(!log.data().contains("demo1234"));
    // A new start begins from the samples again.
    Standin::StandinService again(kReplies);
    const QString session = login(again);
    const QJsonObject list =
        bodyOf(again.handle(request("queryWaitSendGoodsOrderProcessMainAction", "page=1&rows=500", session)));
    QVERIFY(idsOf(list, "ORDERLIST").contains("880013"));
}

QTEST_GUILESS_MAIN(TestTradeStore)
#include "tst_tradestore.moc"
