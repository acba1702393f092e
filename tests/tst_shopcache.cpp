// The cached shop list behind every shop choice.
#include "HttpBase/httpbase.h"
#include "download/cgetshopinfo.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using ZORVA::LoadData::CGetShopInfo;
using TestKit::ScriptedReply;

namespace {
QJsonObject shop(const QString& id, const QJsonValue& name)
{
    QJsonObject o{{"ID", id}, {"SELLERNICK", "nick" + id}, {"PLATFORMID", "13"}};
    if (!name.isUndefined())
        o.insert("SHOPNAME", name);
    return o;
}

ScriptedReply shopList(const QJsonArray& shops)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}});
}
} // namespace

class TestShopCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsAndAnswersReaders();
    void requestIsOnePostWithMark();
    void failedRepliesStillEndTheWait_data();
    void failedRepliesStillEndTheWait();
    void readersKeepFormerListUntilReply();
    void companyChangeDropsFormerShopsAndLateReplies();
    void companyChangeInsideTheReplyHandler_data();
    void companyChangeInsideTheReplyHandler();
    void otherMarkChangesNothing();

private:
    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
};

void TestShopCache::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
}

void TestShopCache::cleanup()
{
    delete m_boxes;
    delete m_env;
    delete m_service;
}

void TestShopCache::loadsAndAnswersReaders()
{
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店"), shop("2", "乙店"), shop("3", "甲店"),
                                                  shop("4", QJsonValue()), shop("5", 42)}));
    CGetShopInfo cache;
    QVERIFY(!cache.isLoaded());
    QTRY_VERIFY(cache.isLoaded());
    QCOMPARE(cache.getShopList().size(), 5);
    QCOMPARE(cache.getShopNames(), (QStringList{"甲店", "乙店", "甲店", "", ""}));
    QCOMPARE(cache.getShopIdByName("乙店"), QStringLiteral("2"));
    QCOMPARE(cache.getShopIdByName("甲店"), QStringLiteral("1"));  // first of two with one name
    QCOMPARE(cache.getShopIdByName(""), QString());                // a shop without a name is never found
    QCOMPARE(cache.getShopIdByName("丙店"), QString());
    QCOMPARE(m_boxes->count(), 0);
}

void TestShopCache::requestIsOnePostWithMark()
{
    m_service->setReply("queryShopInfo", shopList({}));
    CGetShopInfo cache;
    QTRY_VERIFY(cache.isLoaded());
    cache.requestShopInfo();
    QVERIFY(!cache.isLoaded());
    QTRY_VERIFY(cache.isLoaded());
    QCOMPARE(m_service->count("queryShopInfo"), 2);
    QCOMPARE(m_service->last().method, QByteArray("POST"));
    QCOMPARE(m_service->last().body, QByteArray());
}

void TestShopCache::failedRepliesStillEndTheWait_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");  // text of the box shown, empty for none
    QTest::newRow("error") << ScriptedReply::error("公司不存在") << "公司不存在";
    QTest::newRow("other result") << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "获取店铺信息失败！";
    QTest::newRow("success without list") << ScriptedReply::success(QJsonObject()) << "";
    QTest::newRow("http error") << ScriptedReply::httpStatus(500) << "*";
    QTest::newRow("dropped") << ScriptedReply::dropped() << "*";
    QTest::newRow("not json") << ScriptedReply::raw("<html>", "text/html") << "";
    QTest::newRow("expire") << ScriptedReply::json(QByteArray("{\"RESULT\":\"expire\"}")) << "店铺授权过期，请重新授权！";
}

void TestShopCache::failedRepliesStillEndTheWait()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店")}));
    CGetShopInfo cache;
    QTRY_VERIFY(cache.isLoaded());
    m_service->setReply("queryShopInfo", reply);
    cache.requestShopInfo();
    QTRY_VERIFY(cache.isLoaded());
    if (box.isEmpty()) {
        QTest::qWait(20);
        QCOMPARE(m_boxes->count(), 0);
    } else {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        if (box != "*")
            QCOMPARE(m_boxes->last().text, box);
    }
    // Only a success replaces the list.
    const int expected = QTest::currentDataTag() == QByteArray("success without list") ? 0 : 1;
    QCOMPARE(cache.getShopList().size(), expected);
}

void TestShopCache::readersKeepFormerListUntilReply()
{
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店")}));
    CGetShopInfo cache;
    QTRY_VERIFY(cache.isLoaded());
    m_service->setReply("queryShopInfo", shopList({shop("2", "乙店")}).delayed(200));
    // What a reader gets while the service holds the request, before any answer.
    QStringList whileAsked;
    connect(m_service, &TestKit::FakeService::requestReceived, &cache,
            [&] { whileAsked = cache.getShopNames(); });
    cache.requestShopInfo();
    QCOMPARE(cache.getShopNames(), QStringList{"甲店"});
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
    QCOMPARE(whileAsked, QStringList{"甲店"});
    QTRY_VERIFY(cache.isLoaded());
    QCOMPARE(cache.getShopNames(), QStringList{"乙店"});
}

void TestShopCache::companyChangeDropsFormerShopsAndLateReplies()
{
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲公司店")}));
    CGetShopInfo cache;
    QTRY_VERIFY(cache.isLoaded());
    // A refresh of the former company is still on its way when the company changes.
    m_service->queueReply("queryShopInfo", shopList({shop("1", "甲公司店")}).delayed(300));
    cache.requestShopInfo();
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
    cache.clearShops();
    QVERIFY(cache.getShopList().isEmpty());
    QVERIFY(!cache.isLoaded());

    // The new company's first load fails: loaded, and still no former shops.
    m_service->queueReply("queryShopInfo", ScriptedReply::httpStatus(502));
    cache.requestShopInfo();
    QTRY_VERIFY(cache.isLoaded());
    // The former company's late answer is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(&cache));
    QVERIFY(cache.getShopList().isEmpty());


    m_service->setReply("queryShopInfo", shopList({shop("9", "乙公司店")}));
    cache.requestShopInfo();
    QTRY_VERIFY(cache.isLoaded());
    QCOMPARE(cache.getShopNames(), QStringList{"乙公司店"});
}

void TestShopCache::companyChangeInsideTheReplyHandler_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("fromBox");  // else from a slot of the client's data signal
    QTest::newRow("slot of the data signal") << shopList({shop("1", "甲店")}) << false;
    QTest::newRow("message box of the reply") << ScriptedReply::error("公司不存在") << true;
}

void TestShopCache::companyChangeInsideTheReplyHandler()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, fromBox);
    m_service->setReply("queryShopInfo", reply);
    CGetShopInfo cache;
    const QPointer<ZORVA::Client::CHttpBase> client = cache.findChild<ZORVA::Client::CHttpBase*>();
    QVERIFY(client);

    // The company changes while the client is still inside its reply handler;
    // the handler is left only after the event loop has run a while.
    int cleared = 0;
    bool aliveToTheEnd = false;
    QTimer boxWatch;
    if (fromBox) {
        m_boxes->setEnabled(false);
        boxWatch.setInterval(5);
        connect(&boxWatch, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxWatch.stop();
            cache.clearShops();
            ++cleared;
            QTimer::singleShot(50, box, [&, box] {
                aliveToTheEnd = !client.isNull();
                box->reject();
            });
        });
        boxWatch.start();
    } else {
        connect(client.data(), &ZORVA::Client::CHttpBase::signReadDatas, this, [&] {
            cache.clearShops();
            ++cleared;
            aliveToTheEnd = !client.isNull();
        });
    }
    QTRY_COMPARE(cleared, 1);
    QTRY_VERIFY(!fromBox || !QApplication::activeModalWidget());
    QVERIFY(aliveToTheEnd);
    // Freed once its handler has returned to the event loop.
    QTRY_VERIFY(client.isNull());
    QVERIFY(cache.getShopList().isEmpty());
    QVERIFY(!cache.isLoaded());

    // The new client serves the new company.
    m_service->setReply("queryShopInfo", shopList({shop("9", "乙公司店")}));
    cache.requestShopInfo();
    QTRY_VERIFY(cache.isLoaded());
    QCOMPARE(cache.getShopNames(), QStringList{"乙公司店"});
}

void TestShopCache::otherMarkChangesNothing()
{
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店")}).delayed(100));
    CGetShopInfo cache;
    cache.recvSignReadDatas("{\"RESULT\":\"success\",\"DATA\":{\"SHOPLIST\":[{\"ID\":\"7\"}]}}", "other");
    QVERIFY(!cache.isLoaded());
    QVERIFY(cache.getShopList().isEmpty());
    QTRY_VERIFY(cache.isLoaded());
}

QTEST_MAIN(TestShopCache)
#include "tst_shopcache.moc"
