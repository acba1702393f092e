// The cached shop list behind every shop choice, and its going with the
// session that loaded it.
#include "HttpBase/httpbase.h"
#include "commodity/babyset.h"
#include "control_base/TitleWidget.h"
#include "download/cgetshopinfo.h"
#include "login/loginview.h"
#include "pagetable.h"
#include "printerManage/printExp/printexpress_cbs.h"
#include "securitylibrary.h"
#include "trade/OnLinePaySelecExpress.h"
#include "trade/unpaidTrad.h"
#include "trade/virtualTrade.h"
#include "widget.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "platformfakes.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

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

// The shops a choice offers, and their ids: its entries without the "all"
// entry and the filter's caption.
QStringList offered(const QComboBox* combo)
{
    QStringList shops;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text == QStringLiteral("全部") || text == QStringLiteral("筛选店铺"))
            continue;
        const QString id = combo->itemData(i).toString();
        shops << (id.isEmpty() ? text : text + QLatin1Char('#') + id);
    }
    return shops;
}

QList<ZORVA::gui::Widget*> mainWindows()
{
    return testkit::topLevelsOf<ZORVA::gui::Widget>();
}

// The main window made since the ones before, once it has built and shown itself.
ZORVA::gui::Widget* newMainWindow(const QList<ZORVA::gui::Widget*>& before)
{
    ZORVA::gui::Widget* made = nullptr;
    (void)TestKit::waitFor(
        [&] {
            for (ZORVA::gui::Widget* window : mainWindows())
                if (!before.contains(window) && window->isVisible())
                    made = window;
            return made != nullptr;
        },
        TestKit::kConditionWaitMs);
    return made;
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
    void sessionTakesItsShopsAlong_data();
    void sessionTakesItsShopsAlong();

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
        QVERIFY(m_service->waitForQuiet());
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
    // A refresh of the former company is still on its way when the company
    // changes: it is held until the new company's first load is over.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply("queryShopInfo", shopList({shop("1", "甲公司店")}).heldUntil([answer] { return *answer; }));
    cache.requestShopInfo();
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
    cache.clearShops();
    QVERIFY(cache.getShopList().isEmpty());
    QVERIFY(!cache.isLoaded());

    // The new company's first load fails: loaded, and still no former shops.
    m_service->queueReply("queryShopInfo", ScriptedReply::httpStatus(502));
    cache.requestShopInfo();
    QTRY_VERIFY(cache.isLoaded());
    *answer = true;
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

void TestShopCache::sessionTakesItsShopsAlong_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<ScriptedReply>("newList");
    QTest::addColumn<QStringList>("shops");  // what every choice of the new session offers
    const ScriptedReply answered = shopList({shop("8101", "南山日用品店")});
    for (const char* leaving : {"切换公司", "退出登录"}) {
        QTest::addRow("%s, new list refused", leaving) << leaving << ScriptedReply::error("公司已停用") << QStringList();
        QTest::addRow("%s, new list lost", leaving) << leaving << ScriptedReply::dropped() << QStringList();
        QTest::addRow("%s, new list answered", leaving) << leaving << answered << QStringList{"南山日用品店#8101"};
    }
}

void TestShopCache::sessionTakesItsShopsAlong()
{
    QFETCH(QString, leaving);
    QFETCH(ScriptedReply, newList);
    QFETCH(QStringList, shops);
    using ZORVA::gui::Widget;
    TestKit::FakeSecurityLibrary library;  // a session string, so the login face shows no box
    ZORVA::platform::SecurityLibrary::setInstance(&library);
    ZORVA::gui::setPlaceholderPagesForTesting(true);  // the main windows' own pages are not looked at
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    const auto restore = qScopeGuard([] {
        ZORVA::platform::SecurityLibrary::setInstance(nullptr);
        ZORVA::gui::setPlaceholderPagesForTesting(false);
        Widget::setLoadingDelayForTesting({});
    });
    CGetShopInfo* cache = CGetShopInfo::GetInstance();

    // The first session: 东篱's shops.
    m_service->setReply("queryShopInfo", shopList({shop("7001", "东篱旗舰店"), shop("7002", "东篱杂货铺")}));
    QList<Widget*> before = mainWindows();
    ZORVA::gui::LoginView view;
    view.recvLoadFinishedSignal(QStringLiteral("13900139000"),
                                QJsonObject{{"COMP_NAME", "东篱电子商务有限公司"}, {"ACC_PHONE", "13900139000"}});
    Widget* first = newMainWindow(before);
    QVERIFY(first);
    QCOMPARE(cache->getShopNames(), (QStringList{"东篱旗舰店", "东篱杂货铺"}));

    // A refresh of its shops is still on its way when the session leaves; its
    // answer comes once the next session's window stands.
    bool nextSessionUp = false;
    m_service->queueReply("queryShopInfo", shopList({shop("7001", "东篱旗舰店")}).heldUntil([&] {
        return nextSessionUp;
    }));
    const int asked = m_service->count("queryShopInfo");
    QVERIFY(QMetaObject::invokeMethod(first, "recvRefreshPage"));
    QVERIFY(!testkit::transfersDone(cache));
    QTRY_VERIFY(m_service->count("queryShopInfo") > asked);

    auto* title = first->findChild<CTitleWidget*>();
    QVERIFY(title);
    if (leaving == QLatin1String("退出登录"))
        emit title->logOff();
    else
        emit title->switchCompany();
    QVERIFY(cache->getShopList().isEmpty());

    // The next session: 南山日用品商行, or another account's login.
    m_service->setReply("queryShopInfo", newList);
    before = mainWindows();
    if (leaving == QLatin1String("退出登录"))
        view.recvLoadFinishedSignal(QStringLiteral("13800138000"),
                                    QJsonObject{{"COMP_NAME", "示例商贸有限公司"}, {"ACC_PHONE", "13800138000"}});
    else
        view.recvLoadFinishedSignal(QStringLiteral("13900139000"),
                                    QJsonObject{{"COMP_NAME", "南山日用品商行"}, {"ACC_PHONE", "13900139000"}});
    QVERIFY(newMainWindow(before));
    nextSessionUp = true;
    // The former session's answer is in and handled, or went with its client.
    QTRY_VERIFY(testkit::transfersDone(cache));

    // Every shop choice a page of the new session offers.
    m_service->setReply("queryShopInfo", newList);  // the waybill page asks for its own
    std::unique_ptr<ZORVA::trade::unpaidTrad> unpaid(new ZORVA::trade::unpaidTrad);
    std::unique_ptr<ZORVA::trade::virtualTrade> virtualTrades(new ZORVA::trade::virtualTrade);
    std::unique_ptr<ZORVA::trade::OnLinePaySelecExpress> paid(new ZORVA::trade::OnLinePaySelecExpress);
    std::unique_ptr<ZORVA::commodity::babySet> items(new ZORVA::commodity::babySet);
    std::unique_ptr<ZORVA::Print::PrintExpress_CBS> waybills(
        new ZORVA::Print::PrintExpress_CBS(QStringLiteral("13800138000"), nullptr));
    const QList<QWidget*> pages{unpaid.get(), virtualTrades.get(), paid.get(), items.get(), waybills.get()};
    for (QWidget* page : pages)
        page->show();
    auto* waybillTab = waybills->findChild<ZORVA::Print::PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    QVERIFY(waybillTab);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(pages.cbegin(), pages.cend(), [](QWidget* p) { return testkit::transfersDone(p); }),
        TestKit::kConditionWaitMs);
    const QList<QPair<const char*, QComboBox*>> choices{
        {"未付款交易", testkit::child<QComboBox>(unpaid.get(), "m_shopName_comboBox")},
        {"虚拟交易", testkit::child<QComboBox>(virtualTrades.get(), "m_shopName_comboBox")},
        {"选快递", testkit::child<QComboBox>(paid.get(), "m_shopName_comboBox")},
        {"宝贝设置", testkit::child<QComboBox>(items.get(), "shopNameCombox")},
        {"筛选店铺", testkit::child<QComboBox>(waybillTab, "m_shopCombo")}};
    for (const auto& choice : choices) {
        QStringList expected = shops;
        if (QByteArray(choice.first) == "宝贝设置")  // names only
            expected.replaceInStrings(QRegularExpression(QStringLiteral("#.*")), QString());
        QVERIFY2(choice.second, choice.first);
        QCOMPARE(offered(choice.second), expected);
    }
    QCOMPARE(cache->getShopIdByName(QStringLiteral("东篱旗舰店")), QString());
}

QTEST_MAIN(TestShopCache)
#include "tst_shopcache.moc"
