// The marketplace gateway's client: the signature and the body, replies
// routed by their own key, download chains over several shops and their
// failures, the savers on a temporary "brova.db", the secrets kept out of the
// debug stream, and the speed of a large synchronisation.
#include "download/download.h"
#include "download/downloadthreads.h"
#include "download/gatewayreply.h"
#include "download/restcall.h"
#include "HttpBase/restsign.h"
#include "HttpBase/securepost.h"
#include "public/clock.h"
#include "trade/tradeInfo.h"

#include "fakeservice.h"
#include "firstgen.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSet>
#include <QSqlRecord>
#include <QThread>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using FirstGen::MarketGateway;
using FirstGen::gatewayJson;
using TestKit::ScriptedReply;
using ZORVA::LoadData::DownLoad;

namespace {
const char kSold[] = "taobao.trades.sold.get";
const char kFull[] = "taobao.trade.fullinfo.get";
const char kItem[] = "taobao.item.get";
const char kShop[] = "taobao.shop.get";
const char kSecret[] = "sandbox7e3f09c4a1b25d6e80f1c93ab";

QJsonObject soldReply(const QJsonArray& trades)
{
    return {{"trades_sold_get_response", QJsonObject{{"trades", QJsonObject{{"trade", trades}}}}}};
}

QJsonObject fullReply(const QJsonObject& trade)
{
    return {{"trade_fullinfo_get_response", QJsonObject{{"trade", trade}}}};
}

QJsonObject itemReply(const QJsonObject& item)
{
    return {{"item_get_response", QJsonObject{{"item", item}}}};
}

QJsonObject shopReply(const QJsonObject& shop)
{
    return {{"shop_get_response", QJsonObject{{"shop", shop}}}};
}

QJsonObject order(double oid, double numIid, const QString& title = QStringLiteral("收纳篮"))
{
    return {{"oid", oid}, {"num_iid", numIid}, {"title", title}, {"price", "59.00"}, {"num", 1}};
}

QJsonObject trade(double tid, const QString& modified, const QJsonArray& orders = QJsonArray())
{
    QJsonObject t{{"tid", tid},         {"status", "WAIT_SELLER_SEND_GOODS"}, {"title", "示例小铺"},
                  {"seller_nick", "示例卖家"}, {"buyer_nick", "lilei"},       {"payment", "59.00"},
                  {"type", "fixed"},    {"modified", modified},              {"created", "2015-03-02 10:15:20"}};
    if (!orders.isEmpty())
        t.insert("orders", QJsonObject{{"order", orders}});
    return t;
}

QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A downloader's signals as they reach the GUI thread.
class ChainWatch : public QObject
{
    Q_OBJECT
public:
    ZORVA::LoadData::DownloadThreads threads{nullptr};
    int shops = 0;
    int tradePhases = 0;
    QStringList errors;

    DownLoad* start()
    {
        DownLoad* downloader = threads.start();
        connect(downloader, &DownLoad::loadShopInfoFinished, this, [this] { ++shops; });
        connect(downloader, &DownLoad::loadTradeInfoFinished, this, [this] { ++tradePhases; });
        connect(downloader, &DownLoad::notifyLoadErrorInfo, this, [this](const QString& e) { errors << e; });
        return downloader;
    }
    DownLoad* sync(const QString& nick)
    {
        DownLoad* downloader = start();
        QMetaObject::invokeMethod(downloader, "SyncTradeInfo", Qt::QueuedConnection, Q_ARG(QString, nick));
        return downloader;
    }
    DownLoad* addShop(const QString& authorisation)
    {
        DownLoad* downloader = start();
        downloader->setAuthorisation(authorisation);
        QMetaObject::invokeMethod(downloader, "downloadStoreInfo", Qt::QueuedConnection);
        return downloader;
    }
    // Until the chain is over and its thread gone; the service on this
    // thread answers all the while.
    bool waitEnd(int ms = TestKit::kConditionWaitMs)
    {
        if (threads.running() == 0)
            return true;
        QEventLoop loop;
        QTimer::singleShot(TestKit::boundNow(ms), &loop, &QEventLoop::quit);
        connect(&threads, &ZORVA::LoadData::DownloadThreads::runFinished, &loop, [this, &loop] {
            if (threads.running() == 0)
                loop.quit();
        });
        loop.exec();
        return threads.running() == 0;
    }
};

} // namespace

class TestMarketGateway : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signatureTable_data();
    void signatureTable();
    void signingOrderAndBodyOrder();
    void valuesGoOutWholeAndSignedRaw();

    void repliesRoutedByTheirOwnKey();
    void chainGoesPastARefusedShop();
    void emptySoldListEndsTheShopOnce();
    void lastShopsErrorIsReported();
    void droppedConnectionIsReported();
    void eachChainKeepsItsAuthorisation();
    void addedShopRunsToItsLastItem();
    void secretsStayOutOfTheLog();

    void shopSaver();
    void tradeListSaver_data();
    void tradeListSaver();
    void tradeListUpdateKeepsTheMark();
    void fullTradeSaver();
    void itemSaver();
    void pairsKeptWholeWhenTheWriteFails_data();
    void pairsKeptWholeWhenTheWriteFails();
    void refusedTradeCostsOnlyItself();
    void otherStatementsGetInDuringALongList();
    void replyForms_data();
    void replyForms();

    void syncOf500Trades();

private:
    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    MarketGateway* m_gateway = nullptr;
};

void TestMarketGateway::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_gateway = new MarketGateway(*m_service);
    ZORVA::setClockForTesting([] { return QDateTime(QDate(2015, 3, 2), QTime(10, 15, 20)); });
}

void TestMarketGateway::cleanup()
{
    ZORVA::setClockForTesting({});
    delete m_gateway;
    delete m_env;
    delete m_service;
}

// ---------------------------------------------------------------- signature and body

void TestMarketGateway::signatureTable_data()
{
    // Digests worked out apart from this code from the rule: the secret,
    // the name-and-value texts sorted, the secret again; MD5 in upper case.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("own");  // name, value, name, value ...
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("sign");
    QTest::newRow("sold trades") << kSold << "tok-A" << QStringList{"fields", "tid,status"} << kSecret
                                 << "731D714D063E9875EE7A92CE028DB266";
    QTest::newRow("shop, nick with & = + and a blank")
        << kShop << "tok-B" << QStringList{"fields", "sid,title", "nick", "a&b=c+d 店"} << kSecret
        << "33ACC2EDA64B669ABD848C1874B7EB17";
    QTest::newRow("full trade") << kFull << "tok-C" << QStringList{"fields", "tid", "tid", "1501230000001001"}
                                << kSecret << "9BBBC05C280DF89AE3B664FF5785EFD5";
    QTest::newRow("item") << kItem << "tok-D" << QStringList{"fields", "num_iid", "num_iid", "41000001"} << kSecret
                          << "D0617F6E3F005FCD13E22930575CE9E6";
    QTest::newRow("offline send")
        << "taobao.logistics.offline.send" << "tok-E"
        << QStringList{"tid", "1501230000001001", "out_sid", "300000000001", "company_code", "1001"} << kSecret
        << "B0861022CD78F20A14D2BD9917311A64";
    QTest::newRow("another secret") << kSold << "tok-A" << QStringList{"fields", "tid,status"}
                                    << "sandbox0000000000000000000000000" << "F0E0D2E0F2CF9892157D7D989AD2CF5F";
}

void TestMarketGateway::signatureTable()
{
    QFETCH(QString, method);
    QFETCH(QString, session);
    QFETCH(QStringList, own);
    QFETCH(QString, secret);
    QFETCH(QString, sign);
    ZORVA::Client::FormFields ownFields;
    for (int i = 0; i + 1 < own.size(); i += 2)
        ownFields.append({own.at(i), own.at(i + 1)});
    const ZORVA::Client::FormFields fields = ZORVA::Client::signedRestFields(
        method, session, QStringLiteral("2015-03-02 10:15:20"), ownFields, QStringLiteral("1000000001"), secret);
    QString got;
    for (const auto& field : fields)
        if (field.first == QLatin1String("sign"))
            got = field.second;
    QCOMPARE(got, sign);
}

void TestMarketGateway::signingOrderAndBodyOrder()
{
    // "session…" before "sign_methodmd5", "tid…" before "timestamp…": the
    // texts are sorted whole, not by their names alone.
    const QString signed_ = QStringLiteral(
        "%1app_key1000000001fieldstidformatjsonmethodtaobao.trade.fullinfo.getsessiontok-Csign_methodmd5"
        "tid1501230000001001timestamp2015-03-02 10:15:20v2.0%1")
                                .arg(QLatin1String(kSecret));
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(signed_.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    const ZORVA::Client::FormFields fields = ZORVA::Client::signedRestFields(
        kFull, "tok-C", "2015-03-02 10:15:20", {{"fields", "tid"}, {"tid", "1501230000001001"}}, "1000000001", kSecret);
    QStringList names;
    for (const auto& field : fields)
        names << field.first;
    QCOMPARE(names, (QStringList{"method", "session", "timestamp", "format", "app_key", "v", "sign", "sign_method",
                                 "fields", "tid"}));
    QCOMPARE(fields.at(6).second, expected);
    QCOMPARE(fields.at(6).second.size(), 32);
}

void TestMarketGateway::valuesGoOutWholeAndSignedRaw()
{
    const QString nick = QStringLiteral("a&b=c+d 店%20");
    m_gateway->setReply(kShop, gatewayJson(shopReply({{"sid", 1}})));
    QNetworkAccessManager manager;
    QNetworkReply* reply =
        ZORVA::LoadData::postSignedCall(&manager, m_service->url("/router/rest"), kShop, "tok", "2015-03-02 10:15:20",
                                        {{"fields", "sid"}, {"nick", nick}});
    QTRY_VERIFY(reply->isFinished());
    reply->deleteLater();
    QCOMPARE(m_gateway->badSignatures(), 0);
    const TestKit::RecordedRequest call = m_gateway->calls(kShop).value(0);
    QCOMPARE(call.field("nick"), nick);
    QCOMPARE(call.field("timestamp"), QStringLiteral("2015-03-02 10:15:20"));
    QCOMPARE(call.keys().last(), QStringLiteral("nick"));
    QVERIFY(reply->readAll().contains("shop_get_response"));
}

// ---------------------------------------------------------------- chains

void TestMarketGateway::repliesRoutedByTheirOwnKey()
{
    m_gateway->setReply(kShop, gatewayJson(shopReply({{"sid", 7001}, {"title", "示例小铺"}, {"nick", "示例卖家"}})));
    m_gateway->setReply(kSold, gatewayJson(soldReply({trade(101, "2015-03-02 10:00:00")})));
    QJsonObject full = trade(101, "2015-03-02 10:00:00");
    full.insert("buyer_message", "请看 shop_get_response 和 error_response");
    m_gateway->setReply(kFull, gatewayJson(fullReply(full)));
    ChainWatch watch;
    watch.addShop("access_token=tok&taobao_user_nick=示例卖家");
    QVERIFY(watch.waitEnd());
    // The buyer's words moved nothing: no second list, the message stored.
    QCOMPARE(m_gateway->calls(kSold).size(), 1);
    QCOMPARE(m_gateway->calls(kFull).size(), 1);
    const QList<QVariantMap> infos = FirstGen::rows("trade_info");
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.first().value("buyer_message").toString(), full.value("buyer_message").toString());
    QCOMPARE(watch.tradePhases, 1);
    QCOMPARE(watch.errors, QStringList());
}

void TestMarketGateway::chainGoesPastARefusedShop()
{
    QVERIFY(FirstGen::addToken("1", "过期店", "tok-old"));
    QVERIFY(FirstGen::addToken("2", "示例卖家", "tok-good"));
    m_gateway->refuseSession("tok-old");
    m_gateway->setReply(kSold, gatewayJson(soldReply({trade(201, "m1")})));
    m_gateway->setReply(kFull, gatewayJson(fullReply(trade(201, "m1"))));
    ChainWatch watch;
    watch.sync(QStringLiteral("全部"));
    QVERIFY(watch.waitEnd());
    const QList<TestKit::RecordedRequest> lists = m_gateway->calls(kSold);
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists.at(0).field("session"), QStringLiteral("tok-old"));
    QCOMPARE(lists.at(1).field("session"), QStringLiteral("tok-good"));
    QCOMPARE(m_gateway->calls(kFull).value(0).field("session"), QStringLiteral("tok-good"));
    QCOMPARE(FirstGen::rows("trade_info").size(), 1);
    QCOMPARE(watch.errors, QStringList());
    QCOMPARE(m_gateway->badSignatures(), 0);
}

void TestMarketGateway::emptySoldListEndsTheShopOnce()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    QVERIFY(FirstGen::addToken("2", "乙", "tok-2"));
    m_gateway->setReply(kSold, gatewayJson(QJsonObject{{"trades_sold_get_response", QJsonObject{{"total_results", 0}}}}));
    ChainWatch watch;
    watch.sync(QStringLiteral("全部"));
    QVERIFY(watch.waitEnd());
    // Each shop's trade phase ends once, and the chain moves on once.
    QCOMPARE(watch.tradePhases, 2);
    const QList<TestKit::RecordedRequest> lists = m_gateway->calls(kSold);
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists.at(1).field("session"), QStringLiteral("tok-2"));
    QCOMPARE(m_gateway->calls().size(), 2);
}

void TestMarketGateway::lastShopsErrorIsReported()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    m_gateway->setReply(kSold, FirstGen::gatewayError("Remote service error", "isp.trade-service-unavailable"));
    ChainWatch watch;
    watch.sync(QStringLiteral("甲"));
    QVERIFY(watch.waitEnd());
    QCOMPARE(watch.errors, QStringList{"Remote service error - isp.trade-service-unavailable"});
    // A nick that has no token sends nothing and reports nothing.
    ChainWatch none;
    none.sync(QStringLiteral("无此店"));
    QVERIFY(none.waitEnd());
    QCOMPARE(m_gateway->calls().size(), 1);
    QCOMPARE(none.errors, QStringList());
}

void TestMarketGateway::droppedConnectionIsReported()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    QVERIFY(FirstGen::addToken("2", "乙", "tok-2"));
    m_gateway->setMaker(kSold, [](const TestKit::RecordedRequest& request) {
        return gatewayJson(soldReply({trade(request.field("session") == QLatin1String("tok-1") ? 301 : 302, "m1")}));
    });
    // The first shop's full trade never gets an answer: the connection goes.
    m_gateway->setMaker(kFull, [](const TestKit::RecordedRequest& request) {
        return request.field("tid") == QLatin1String("301") ? ScriptedReply::dropped()
                                                            : gatewayJson(fullReply(trade(302, "m1")));
    });
    ChainWatch watch;
    watch.sync(QStringLiteral("全部"));
    QVERIFY(watch.waitEnd());
    // Said, and the next shop still synchronised.
    QCOMPARE(watch.errors.size(), 1);
    QVERIFY(!watch.errors.first().isEmpty());
    QCOMPARE(m_gateway->calls(kSold).size(), 2);
    QCOMPARE(FirstGen::rows("trade_info").size(), 1);
    QCOMPARE(FirstGen::rows("trade_info").value(0).value("tid").toString(), QStringLiteral("302"));
}

void TestMarketGateway::eachChainKeepsItsAuthorisation()
{
    // The first chain's shop reply comes late: it is held until a second
    // addition has asked for its own.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_gateway->queueReply(kShop, gatewayJson(shopReply({{"sid", 1}, {"nick", "甲"}})).heldUntil([answer] {
        return *answer;
    }));
    m_gateway->setReply(kShop, gatewayJson(shopReply({{"sid", 2}, {"nick", "乙"}})));
    m_gateway->setReply(kSold, gatewayJson(soldReply({})));
    ChainWatch watch;
    watch.addShop("access_token=tok-first&taobao_user_nick=甲");
    QTRY_COMPARE(m_gateway->calls(kShop).size(), 1);
    watch.addShop("access_token=tok-second&taobao_user_nick=乙");
    QTRY_COMPARE(m_gateway->calls(kShop).size(), 2);
    *answer = true;
    QVERIFY(watch.waitEnd());
    QStringList sessions;
    for (const TestKit::RecordedRequest& call : m_gateway->calls(kSold))
        sessions << call.field("session");
    sessions.sort();
    QCOMPARE(sessions, (QStringList{"tok-first", "tok-second"}));
    QCOMPARE(m_gateway->calls(kShop).at(0).field("nick"), QStringLiteral("甲"));
    QCOMPARE(m_gateway->calls(kShop).at(1).field("nick"), QStringLiteral("乙"));
}

void TestMarketGateway::addedShopRunsToItsLastItem()
{
    // The stand-in's own gateway: its demo shop, three trades and their items.
    m_service->clearReplies();
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    ChainWatch watch;
    watch.addShop("access_token=6200f1e8a0b3c9d2demo7a1c5e0f4b2d8c&token_type=Bearer&taobao_user_nick=示例卖家");
    QVERIFY(watch.waitEnd());
    QCOMPARE(watch.errors, QStringList());
    QCOMPARE(watch.shops, 1);
    QCOMPARE(watch.tradePhases, 1);
    const QList<QVariantMap> shops = FirstGen::rows("shop_info");
    QCOMPARE(shops.size(), 1);
    QCOMPARE(shops.first().value("shop_title").toString(), QStringLiteral("示例小铺"));
    QCOMPARE(shops.first().value("is_bind").toString(), QStringLiteral("1"));
    QCOMPARE(FirstGen::rows("trade").size(), 3);
    QCOMPARE(FirstGen::rows("trade_info").size(), 3);
    QCOMPARE(FirstGen::rows("orders").size(), 5);
    QCOMPARE(FirstGen::rows("shop_item").size(), 3);
    // Trades and items carry the shop's id; the cod trade is cash on delivery.
    QCOMPARE(FirstGen::rows("trade", "tid=?", {"1501230000001002"}).value(0).value("payment_type").toString(),
             QStringLiteral("0"));
    for (const QVariantMap& item : FirstGen::rows("shop_item"))
        QCOMPARE(item.value("shop_id").toString(), QStringLiteral("71000001"));
}

void TestMarketGateway::secretsStayOutOfTheLog()
{
    const QString token = QStringLiteral("tok-SECRET-9f3c");
    m_gateway->setReply(kShop, gatewayJson(shopReply({{"sid", 1}, {"nick", "甲"}})));
    m_gateway->setReply(kSold, gatewayJson(soldReply({trade(401, "m1", {order(9001, 5001)})})));
    m_gateway->setReply(kFull, gatewayJson(fullReply(trade(401, "m1", {order(9001, 5001)}))));
    m_gateway->setReply(kItem, gatewayJson(itemReply({{"num_iid", 5001}, {"title", "杯"}})));
    QStringList lines;
    {
        FirstGen::LogCapture capture;
        ChainWatch watch;
        watch.addShop("access_token=" + token + "&taobao_user_nick=甲");
        QVERIFY(watch.waitEnd());
        lines = FirstGen::LogCapture::captured();
    }
    QVERIFY(!lines.isEmpty());
    QStringList signs;
    for (const TestKit::RecordedRequest& call : m_gateway->calls())
        signs << call.field("sign");
    QCOMPARE(signs.size(), 4);
    for (const QString& line : qAsConst(lines)) {
        QVERIFY2(!line.contains(token), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String(kSecret)), qPrintable(line));
        for (const QString& sign : qAsConst(signs))
            QVERIFY2(!line.contains(sign), qPrintable(line));
    }
}

// ---------------------------------------------------------------- savers

void TestMarketGateway::shopSaver()
{
    DownLoad downloader(nullptr, nullptr);
    QSignalSpy saved(&downloader, &DownLoad::loadShopInfoFinished);
    downloader.saveShopInfo(bytes(shopReply({{"sid", 7001}, {"cid", 16}, {"title", "旧名"}, {"nick", "甲"}})));
    QVERIFY(FirstGen::exec("update shop_info set is_bind='0'"));
    downloader.saveShopInfo(bytes(shopReply({{"sid", 7001}, {"title", "新名"}, {"nick", "甲"}, {"desc", 5}})));
    const QList<QVariantMap> shops = FirstGen::rows("shop_info");
    QCOMPARE(shops.size(), 1);
    QCOMPARE(shops.first().value("shop_title").toString(), QStringLiteral("新名"));
    QCOMPARE(shops.first().value("cid").toString(), QStringLiteral("0"));
    QCOMPARE(shops.first().value("shop_desc").toString(), QString());
    QCOMPARE(shops.first().value("is_bind").toString(), QStringLiteral("1"));
    QCOMPARE(downloader.shopId(), QStringLiteral("7001"));
    // A reply without a shop, or a shop without id, stores nothing and keeps the id.
    downloader.saveShopInfo(bytes(shopReply({})));
    downloader.saveShopInfo(bytes(shopReply({{"title", "无号"}})));
    downloader.saveShopInfo("not json");
    QCOMPARE(FirstGen::rows("shop_info").size(), 1);
    QCOMPARE(downloader.shopId(), QStringLiteral("7001"));
    QCOMPARE(saved.count(), 5);
}

void TestMarketGateway::tradeListSaver_data()
{
    QTest::addColumn<QByteArray>("first");   // a reply saved before, or empty
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("stored");  // tid:payment_type of every row
    const QByteArray one = R"({"trades_sold_get_response":{"trades":{"trade":[
        {"tid":11,"modified":"2015-03-02T10:00:00z","type":"fixed"}]}}})";
    QTest::newRow("new trades listed in reply order")
        << QByteArray() << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":12,"modified":"a"},{"tid":11,"modified":"b"}]}}})")
        << QStringList{"12", "11"} << QStringList{"11:1", "12:1"};
    QTest::newRow("equal modified in other case") << one << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":11,"modified":"2015-03-02t10:00:00Z","type":"cod"}]}}})")
                                                  << QStringList() << QStringList{"11:1"};
    QTest::newRow("changed modified updates") << one << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":11,"modified":"2015-03-03 08:00:00","type":"cod"}]}}})")
                                              << QStringList{"11"} << QStringList{"11:0"};
    QTest::newRow("cod and COD") << QByteArray() << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":21,"modified":"m","type":"cod"},{"tid":22,"modified":"m","type":"COD"}]}}})")
                                 << QStringList{"21", "22"} << QStringList{"21:0", "22:1"};
    QTest::newRow("a duplicate tid once") << QByteArray() << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":31,"modified":"m"},{"tid":31,"modified":"m"}]}}})")
                                          << QStringList{"31"} << QStringList{"31:1"};
    QTest::newRow("19-digit tid exact") << QByteArray() << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"tid":9223372036854775807,"modified":"m"},{"tid":1234567890123456789,"modified":"m"}]}}})")
                                        << QStringList{"9223372036854775807", "1234567890123456789"}
                                        << QStringList{"1234567890123456789:1", "9223372036854775807:1"};
    QTest::newRow("no tid, a string tid, tid 0: none stored")
        << QByteArray() << QByteArray(R"({"trades_sold_get_response":{"trades":{"trade":[
            {"modified":"m"},{"tid":"41","modified":"m"},{"tid":0,"modified":"m"},{"tid":42,"modified":"m"}]}}})")
        << QStringList{"42"} << QStringList{"42:1"};
    QTest::newRow("not JSON") << QByteArray() << QByteArray("<html>") << QStringList() << QStringList();
}

void TestMarketGateway::tradeListSaver()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, stored);
    DownLoad downloader(nullptr, nullptr);
    if (!first.isEmpty())
        downloader.saveTradeInfo(first);
    downloader.saveOrderInfo(trade(1, "m", {order(1, 77)}));
    QCOMPARE(downloader.itemIds(), QStringList{"77"});
    downloader.saveTradeInfo(reply);
    QCOMPARE(downloader.tradeIds(), listed);
    // The items of earlier full trades go with every new list.
    QCOMPARE(downloader.itemIds(), QStringList());
    QStringList got;
    for (const QVariantMap& row : FirstGen::rows("trade"))
        got << row.value("tid").toString() + ":" + row.value("payment_type").toString();
    got.sort();
    QCOMPARE(got, stored);
}

void TestMarketGateway::tradeListUpdateKeepsTheMark()
{
    DownLoad downloader(nullptr, nullptr);
    downloader.saveTradeInfo(bytes(soldReply({trade(51, "m1")})));
    QCOMPARE(FirstGen::rows("trade").value(0).value("is_shoppingMark").toString(), QStringLiteral("-1"));
    QVERIFY(FirstGen::exec("update trade set is_shoppingMark='1'"));
    QJsonObject changed = trade(51, "m2");
    changed.insert("seller_rate", true);
    changed.remove("buyer_nick");
    downloader.saveTradeInfo(bytes(soldReply({changed})));
    const QVariantMap row = FirstGen::rows("trade").value(0);
    QCOMPARE(row.value("is_shoppingMark").toString(), QStringLiteral("1"));
    QCOMPARE(row.value("modified").toString(), QStringLiteral("m2"));
    QCOMPARE(row.value("seller_rate").toString(), QStringLiteral("1"));
    QCOMPARE(row.value("buyer_nick").toString(), QString());
    QCOMPARE(row.value("trade_status").toString(), QStringLiteral("WAIT_SELLER_SEND_GOODS"));
}

void TestMarketGateway::fullTradeSaver()
{
    DownLoad downloader(nullptr, nullptr);
    const QByteArray first = R"({"trade_fullinfo_get_response":{"trade":{"tid":1234567890123456789,
        "alipay_id":2088000000000001234,"sid":71000001,"modified":"2015-03-02 10:00:00",
        "buyer_message":"it's \"ok\"' or '1'='1","receiver_name":"O'Brien","is_brand_sale":true,"has_yfx":"true",
        "price":59,"num":"2","orders":{"order":[{"oid":1234567890123456001,"num_iid":41000001,"sku_id":31234567890123},
        {"num_iid":41000009},{"oid":1234567890123456002,"num_iid":41000001}]}}}})";
    downloader.saveTradeFullInfo(first);
    QVariantMap row = FirstGen::rows("trade_info").value(0);
    QCOMPARE(row.value("tid").toString(), QStringLiteral("1234567890123456789"));
    QCOMPARE(row.value("alipay_id").toString(), QStringLiteral("2088000000000001234"));
    QCOMPARE(row.value("buyer_message").toString(), QStringLiteral("it's \"ok\"' or '1'='1"));
    QCOMPARE(row.value("receiver_name").toString(), QStringLiteral("O'Brien"));
    QCOMPARE(row.value("is_brand_sale").toString(), QStringLiteral("1"));
    QCOMPARE(row.value("has_yfx").toString(), QStringLiteral("0"));
    QCOMPARE(row.value("price").toString(), QString());
    QCOMPARE(row.value("num").toString(), QStringLiteral("0"));
    // Orders with an id are stored under the trade; their items are fetched.
    const QList<QVariantMap> orders = FirstGen::rows("orders");
    QCOMPARE(orders.size(), 2);
    QCOMPARE(orders.first().value("tid").toString(), QStringLiteral("1234567890123456789"));
    QCOMPARE(orders.first().value("oid").toString(), QStringLiteral("1234567890123456001"));
    QCOMPARE(orders.first().value("sku_id").toString(), QStringLiteral("31234567890123"));
    QCOMPARE(downloader.itemIds(), (QStringList{"41000001", "41000001"}));

    // The courier survives an update; an equal "modified" changes nothing.
    QVERIFY(FirstGen::exec("update trade_info set express_net='中通快递',express_num='1502'"));
    QByteArray same = first;
    same.replace("O'Brien", "Someone");
    downloader.saveTradeFullInfo(same);
    QCOMPARE(FirstGen::rows("trade_info").value(0).value("receiver_name").toString(), QStringLiteral("O'Brien"));
    QCOMPARE(downloader.itemIds().size(), 2);
    QByteArray later = same;
    later.replace("2015-03-02 10:00:00", "2015-03-05 08:00:00");
    downloader.saveTradeFullInfo(later);
    row = FirstGen::rows("trade_info").value(0);
    QCOMPARE(FirstGen::rows("trade_info").size(), 1);
    QCOMPARE(row.value("receiver_name").toString(), QStringLiteral("Someone"));
    QCOMPARE(row.value("express_net").toString(), QStringLiteral("中通快递"));
    QCOMPARE(row.value("express_num").toString(), QStringLiteral("1502"));
    QCOMPARE(FirstGen::rows("orders").size(), 2);

    // A trade without id is not stored under a made-up one.
    downloader.saveTradeFullInfo(R"({"trade_fullinfo_get_response":{"trade":{"modified":"x"}}})");
    downloader.saveTradeFullInfo("[]");
    QCOMPARE(FirstGen::rows("trade_info").size(), 1);
    QCOMPARE(FirstGen::rows("trade_info", "tid=?", {"0"}).size(), 0);
}

void TestMarketGateway::itemSaver()
{
    DownLoad downloader(nullptr, nullptr);
    // Before any shop the items carry no shop id; after one, its "sid".
    downloader.saveShopItemInfo(bytes(itemReply({{"num_iid", 5001}, {"title", "杯"}, {"short_title", "杯子"},
                                                 {"price", "9.90"}, {"valid_thru", 14}, {"cod_postage_id", 3}})));
    QVariantMap row = FirstGen::rows("shop_item").value(0);
    QCOMPARE(row.value("shop_id").toString(), QString());
    QCOMPARE(row.value("item_short_title").toString(), QStringLiteral("杯子"));
    QCOMPARE(row.value("valid_thru").toString(), QStringLiteral("14"));
    QCOMPARE(row.value("cod_postage_id").toString(), QString());
    downloader.saveShopInfo(bytes(shopReply({{"sid", 71000001}})));
    downloader.saveShopItemInfo(bytes(itemReply({{"num_iid", 5001}, {"title", "新杯"}, {"item_short_title", "x"}})));
    const QList<QVariantMap> items = FirstGen::rows("shop_item");
    QCOMPARE(items.size(), 1);
    row = items.first();
    QCOMPARE(row.value("shop_id").toString(), QStringLiteral("71000001"));
    QCOMPARE(row.value("title").toString(), QStringLiteral("新杯"));
    QCOMPARE(row.value("item_short_title").toString(), QString());
    QCOMPARE(row.value("price").toString(), QString());
    QCOMPARE(row.value("valid_thru").toString(), QStringLiteral("0"));
    // No item, or an item without id: nothing.
    downloader.saveShopItemInfo(bytes(itemReply({})));
    downloader.saveShopItemInfo(bytes(itemReply({{"num_iid", "5002"}, {"title", "字符串号"}})));
    QCOMPARE(FirstGen::rows("shop_item").size(), 1);
}

void TestMarketGateway::pairsKeptWholeWhenTheWriteFails_data()
{
    // A trigger refuses the second write of a pair: the first write must
    // not stand alone.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");         // the write refused ...
    QTest::addColumn<QString>("refusedTable");  // ... on this table
    QTest::addColumn<QByteArray>("reply");  // what the saver is given
    QTest::addColumn<QString>("saver");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kept");
    QTest::newRow("shop: delete and insert") << "shop_info" << "insert" << "shop_info"
                                             << bytes(shopReply({{"sid", 7001}, {"title", "新名"}})) << "shop"
                                             << "shop_title" << "旧名";
    QTest::newRow("item: delete and insert") << "shop_item" << "insert" << "shop_item"
                                             << bytes(itemReply({{"num_iid", 5001}, {"title", "新杯"}})) << "item"
                                             << "title" << "旧杯";
    QTest::newRow("full trade: orders and trade together")
        << "orders" << "update" << "trade_info"
        << bytes(fullReply(trade(61, "m2", {order(9001, 5001, "新单")}))) << "full" << "title" << "旧单";
}

void TestMarketGateway::pairsKeptWholeWhenTheWriteFails()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, refusedTable);
    QFETCH(QByteArray, reply);
    QFETCH(QString, saver);
    QFETCH(QString, column);
    QFETCH(QString, kept);
    DownLoad downloader(nullptr, nullptr);
    downloader.saveShopInfo(bytes(shopReply({{"sid", 7001}, {"title", "旧名"}})));
    downloader.saveShopItemInfo(bytes(itemReply({{"num_iid", 5001}, {"title", "旧杯"}})));
    downloader.saveTradeFullInfo(bytes(fullReply(trade(61, "m1", {order(9001, 5001, "旧单")}))));
    QCOMPARE(FirstGen::rows(table).size(), 1);
    const FirstGen::UnwrittenTable refused(FirstGen::UnwrittenTable::Refused, m_env->path(QStringLiteral("DB/brova.db")),
                                           event, refusedTable);
    if (saver == QLatin1String("shop"))
        downloader.saveShopInfo(reply);
    else if (saver == QLatin1String("item"))
        downloader.saveShopItemInfo(reply);
    else
        downloader.saveTradeFullInfo(reply);
    const QList<QVariantMap> left = FirstGen::rows(table);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().value(column).toString(), kept);
}

void TestMarketGateway::refusedTradeCostsOnlyItself()
{
    // The list is saved a few trades per transaction: the one trade the
    // database refuses is missing, the trades around it are kept, and all
    // are still fetched in full.
    QJsonArray sold;
    for (int i = 0; i < 40; ++i)
        sold.append(trade(1000 + i, "m1"));
    const FirstGen::UnwrittenTable refused(FirstGen::UnwrittenTable::Refused, m_env->path(QStringLiteral("DB/brova.db")),
                                           QStringLiteral("insert"), QStringLiteral("trade"),
                                           QStringLiteral("new.tid='1030'"));
    DownLoad downloader(nullptr, nullptr);
    downloader.saveTradeInfo(bytes(soldReply(sold)));
    QStringList stored;
    for (const QVariantMap& row : FirstGen::rows("trade"))
        stored << row.value("tid").toString();
    QCOMPARE(stored.size(), 39);
    QVERIFY(!stored.contains("1030"));
    QVERIFY(stored.contains("1029"));
    QVERIFY(stored.contains("1031"));
    QCOMPARE(downloader.tradeIds().size(), 40);
}

void TestMarketGateway::otherStatementsGetInDuringALongList()
{
    // A long list saved on a worker thread: the GUI thread's reads get in
    // while it is saved, so they see part of it written. Inside one
    // transaction for the whole list they could only ever see none or all.
    const int count = 2000;
    QJsonArray sold;
    for (int i = 0; i < count; ++i)
        sold.append(trade(5000 + i, "m1"));
    const QByteArray reply = bytes(soldReply(sold));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    auto restoreLog = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    std::unique_ptr<QThread> saver(QThread::create([reply] {
        DownLoad downloader(nullptr, nullptr);
        downloader.saveTradeInfo(reply);
    }));
    auto stored = [] {
        QList<QSqlRecord> rows;
        ZORVA::sql::sqlOperationS::GetInstance()->holder()->run({QStringLiteral("select count(*) from trade"), {}},
                                                                rows);
        return rows.value(0).value(0).toInt();
    };
    QSet<int> seen;
    qint64 longestRead = 0;
    saver->start();
    while (!saver->isFinished()) {
        QElapsedTimer read;
        read.start();
        seen.insert(stored());
        longestRead = qMax(longestRead, read.elapsed());
        QCoreApplication::processEvents();
    }
    qInfo("longest wait of a GUI-thread read while %d trades were saved: %lld ms", count, longestRead);
    QVERIFY(saver->wait(TestKit::boundNow(TestKit::kWorkWaitMs)));
    QCOMPARE(FirstGen::rows("trade").size(), count);
    seen.remove(0);
    seen.remove(count);
    QVERIFY2(!seen.isEmpty(), "no read got in while the list was saved");
}

void TestMarketGateway::replyForms_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("integer");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("id");
    QTest::newRow("13 digits") << QByteArray("1501230000001") << "" << "1501230000001" << "1501230000001" << "0"
                               << "1501230000001";
    QTest::newRow("19 digits") << QByteArray("1234567890123456789") << "" << "1234567890123456789"
                               << "1234567890123456789" << "0" << "1234567890123456789";
    QTest::newRow("negative 17 digits") << QByteArray("-12345678901234567") << "" << "-12345678901234567"
                                        << "-12345678901234567" << "0" << "-12345678901234567";
    QTest::newRow("fraction") << QByteArray("3.5") << "" << "4" << "0" << "0" << "4";
    QTest::newRow("exponent") << QByteArray("1e3") << "" << "1000" << "1000" << "0" << "1000";
    QTest::newRow("digits as text") << QByteArray("\"12345678901234567890\"") << "12345678901234567890" << "0" << "0"
                                    << "0" << "";
    QTest::newRow("text that looks marked") << QByteArray("\"\\ue000abc\"") << QString(QChar(0xE000)) + "abc" << "0"
                                            << "0" << "0" << "";
    QTest::newRow("true") << QByteArray("true") << "" << "0" << "0" << "1" << "";
    QTest::newRow("null") << QByteArray("null") << "" << "0" << "0" << "0" << "";
    QTest::newRow("zero") << QByteArray("0") << "" << "0" << "0" << "0" << "";
    QTest::newRow("marked sign alone") << QByteArray("\"\\ue000-\"") << QString(QChar(0xE000)) + "-" << "0" << "0" << "0" << "";
    QTest::newRow("marked sign before text") << QByteArray("\"\\ue000-x1\"") << QString(QChar(0xE000)) + "-x1" << "0" << "0" << "0" << "";
    QTest::newRow("marked other digits") << QByteArray("\"\\ue000\\u0661\\u0662\"") << QString(QChar(0xE000)) + QChar(0x661) + QChar(0x662)
                                         << "0" << "0" << "0" << "";
    QTest::newRow("text with digits inside") << QByteArray("\"a 12345678901234567 b\"") << "a 12345678901234567 b"
                                             << "0" << "0" << "0" << "";
}

void TestMarketGateway::replyForms()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    QFETCH(QString, whole);
    QFETCH(QString, integer);
    QFETCH(QString, flag);
    QFETCH(QString, id);
    const QJsonObject object = ZORVA::LoadData::gatewayObject("{\"a\":" + json + ",\"b\":\"x\"}");
    QCOMPARE(object.value("b").toString(), QStringLiteral("x"));
    QCOMPARE(ZORVA::LoadData::textForm(object, "a"), text);
    QCOMPARE(ZORVA::LoadData::wholeForm(object, "a"), whole);
    QCOMPARE(ZORVA::LoadData::integerForm(object, "a"), integer);
    QCOMPARE(ZORVA::LoadData::flagForm(object, "a"), flag);
    QCOMPARE(ZORVA::LoadData::idForm(object, "a"), id);
    QCOMPARE(ZORVA::LoadData::wholeForm(object, "missing"), QStringLiteral("0"));
}

// ---------------------------------------------------------------- speed

void TestMarketGateway::syncOf500Trades()
{
    // 500 trades of two orders each, every order an item of its own.
    const int count = 500;
    QJsonArray sold;
    for (int i = 0; i < count; ++i)
        sold.append(trade(1501230000100000.0 + i, "m1"));
    m_gateway->setReply(kSold, gatewayJson(soldReply(sold)));
    m_gateway->setMaker(kFull, [](const TestKit::RecordedRequest& request) {
        const double tid = request.field("tid").toDouble();
        const double n = tid - 1501230000100000.0;
        QJsonObject full = trade(tid, "m1", {order(2 * n + 1, 60000000 + 2 * n), order(2 * n + 2, 60000001 + 2 * n)});
        full.insert("receiver_name", "收件人");
        full.insert("receiver_address", "文三路100号");
        return gatewayJson(fullReply(full));
    });
    m_gateway->setMaker(kItem, [](const TestKit::RecordedRequest& request) {
        return gatewayJson(itemReply({{"num_iid", request.field("num_iid").toDouble()}, {"title", "商品"}}));
    });
    QVERIFY(FirstGen::addToken("1", "示例卖家", "tok"));

    // Thousands of debug lines would measure the test's own log.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    auto restoreLog = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // How long the GUI thread goes without turning its event loop, and how
    // long a statement of its own waits for the database meanwhile.
    qint64 longestGap = 0;
    qint64 longestStatement = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
        QElapsedTimer statement;
        statement.start();
        FirstGen::rows("shop_info");
        longestStatement = qMax(longestStatement, statement.elapsed());
        sinceTick.restart();
    });
    QBENCHMARK_ONCE {
        ChainWatch watch;
        sinceTick.start();
        ticker.start();
        watch.sync(QStringLiteral("全部"));
        QVERIFY(watch.waitEnd(TestKit::kWorkWaitMs));
        ticker.stop();
        QCOMPARE(watch.errors, QStringList());
    }
    QCOMPARE(FirstGen::rows("trade_info").size(), count);
    QCOMPARE(FirstGen::rows("orders").size(), 2 * count);
    QCOMPARE(FirstGen::rows("shop_item").size(), 2 * count);
    qInfo("longest time the GUI thread went without its event loop during the sync: %lld ms", longestGap);
    qInfo("longest wait of a GUI-thread database statement during the sync: %lld ms", longestStatement);

    // The trade list's reload when the sync reports its end runs on the GUI thread.
    QVERIFY(FirstGen::addShop("71000001", "示例小铺", "示例卖家"));
    ZORVA::gui::TradeInfo page(nullptr);
    QElapsedTimer reload;
    reload.start();
    page.loadTradeInfoFinished();
    const qint64 reloadMs = reload.elapsed();
    QCOMPARE(page.findChild<QTableWidget*>()->rowCount(), count + 1);
    qInfo("the trade list's reload of %d trades on the GUI thread: %lld ms", count, reloadMs);
}

QTEST_MAIN(TestMarketGateway)
#include "tst_marketgateway.moc"
