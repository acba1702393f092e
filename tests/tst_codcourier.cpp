// Courier choice for cash-on-delivery trades: the page with its list,
// conditions, checks and side-panel changes, its change-courier dialog,
// the packing-material picker of one trade and the call-a-courier form.
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"
#include "trade/callexp/callexp.h"
#include "trade/cashondeliveryselexp.h"
#include "trade/expdetail.h"
#include "trade/selectexponcash.h"
#include "trade/setMaterial_cbs.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::trade::cashondeliveryselexp;
using ZORVA::trade::expdetail;
using ZORVA::trade::SetMaterial_CBS;
using ZORVA::trade::selectexponcash;

namespace {

using testkit::child;
using testkit::plainOf;
const char kShops[] = "queryShopInfo";
const char kList[] = "expressOnlineChooseExpressAction";
const char kDetail[] = "getTradeExpressChooseExpressAction";
const char kEdit[] = "editTradeInfoOrderProcessMainAction";
const char kRecall[] = "recallToOrderDealChooseExpressAction";
const char kPrint[] = "moveToPrintPrintAction";
const char kWeight[] = "toCountWeight";
const char kCommon[] = "getCommonExpByConditionSetExpress";
const char kChangeCourier[] = "expressChangeCmpSaveChooseExpressAction";
const char kMaterials[] = "queryMaterialsShopMaterials";

QPushButton* buttonOf(QWidget* parent, const QString& caption)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    qFatal("no button %s", qPrintable(caption));
    return nullptr;
}

QJsonObject material(const QString& id, const QString& name)
{
    return QJsonObject{{"ID", id},           {"MATERIAL_NAME", name},    {"MATERIAL_NUMBER", "ZX-" + id},
                       {"MATERIAL_WEIGHT", "0.08"}, {"MATERIAL_LENGTH", "20"}, {"MATERIAL_WIDTH", "15"},
                       {"MATERIAL_HEIGHT", "10"}, {"MATERIAL_SORT", "纸箱类"},  {"REMARK", "常用"}};
}

ScriptedReply materialsReply(const QJsonArray& materials)
{
    return ScriptedReply::success(QJsonObject{{"MATERIALSLIST", materials}});
}

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(action));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// One cash-on-delivery trade of the list.
QJsonObject order(int n, const QJsonObject& changes = QJsonObject())
{
    QJsonObject o{{"ID", QString::number(990000 + n)},
                  {"TID", QString::number(4012004500000 + n)},
                  {"RECEIVER_STATE", "广东省"},
                  {"RECEIVER_CITY", "深圳市"},
                  {"PAYMENT", "98.00"},
                  {"TRADE_WEIGHT", "0.80"},
                  {"SHIPPING_TYPE", "express"},
                  {"EXP_NET_NAME", "中通快递"},
                  {"EXPRESS_FEE", "9.00"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"SEND_WAREHOUSE_ID", QStringLiteral("WH%1").arg(n)},
                  {"ADDRESS_ERROR_FLAG", "0"},
                  {"HAS_SELLER_MEMO", "0"},
                  {"HAS_BUYER_MESSAGE", "0"},
                  {"HAS_REFUND", "0"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

ScriptedReply listReply(const QJsonArray& orders, const QJsonArray& couriers = QJsonArray())
{
    return ScriptedReply::success(QJsonObject{{"TOTALCOUNT", QString::number(orders.size())},
                                              {"TOTALPAGE", "1"},
                                              {"SHIPCMPLIST", couriers},
                                              {"ORDERLIST", orders}});
}

// The detail of one listed trade as the panel reads it.
ScriptedReply detailReply(int n)
{
    const QJsonObject trade{{"ID", QString::number(990000 + n)},     {"TID", QString::number(4012004500000 + n)},
                            {"SHOP_NAME", "示例旗舰店"},               {"PAYMENT_TYPE", "0"},
                            {"SELLER_MEMO", ""},                       {"RECEIVER_NAME", "吴军"},
                            {"RECEIVER_MOBILE", "15323221834"},        {"RECEIVER_STATE", "广东省"},
                            {"RECEIVER_CITY", "深圳市"},               {"RECEIVER_DISTRICT", "南山区"},
                            {"RECEIVER_ADDRESS", "科技园1号"}};
    return ScriptedReply::success(QJsonObject{{"FREIGHTLIST", QJsonArray()},
                                              {"ITEMLIST", QJsonArray()},
                                              {"MATERIALLIST", QJsonArray()},
                                              {"ORDERLIST", QJsonArray{trade}}});
}

const QByteArray kFirstListBody = "page=1&rows=50&paymentType=0&expNetId=&matchexpMark=&qubeginTime=&quendTime="
                                  "&receiverCountyId=&shippingType=&shopId=&tids=";
} // namespace

class TestCodCourier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // page and list
    void firstShowAsksShopsAndList();
    void queryStoresConditionsAndShopStaysShown();
    void earlierListReplyNeverOverwritesLater();
    void emptyListClearsPanel();

    // actions
    void actions_data();
    void actions();
    void actionButtonsWaitForTheirReply();

    // side panel
    void panelChangeUpdatesTheChangedTradesRow();

    // change-courier dialog
    void changeCourierListAndSave();
    void changeCourierSaveReplies_data();
    void changeCourierSaveReplies();
    void changeCourierOpeningsKeepTheirOwnSave();

    // packing-material picker
    void pickerBodies_data();
    void pickerBodies();
    void pickerRowsAndChoice();
    void pickerReplies();

    // call-a-courier form
    void callFormTable_data();
    void callFormTable();
    void callFormPostsOnceWithTheSession();

    // pictures
    void screenshots();

private:
    cashondeliveryselexp* shownPage(const QJsonArray& orders, const QJsonArray& couriers = QJsonArray());
    QStringList boxTexts() const;

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestCodCourier::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listReply({}));
    m_service->setReply(kShops, ScriptedReply::success(QJsonObject{
                                    {"SHOPLIST", QJsonArray{QJsonObject{{"ID", "31"}, {"SHOPNAME", "示例旗舰店"}},
                                                            QJsonObject{{"ID", 32}, {"SHOPNAME", "示例杂货铺"}}}}}));
    m_service->setReply(kDetail, detailReply(1));
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    m_service->setReply(kCommon, ScriptedReply::success(QJsonObject{
                                     {"LIST", QJsonArray{QJsonObject{{"EXP_NET_ID", "1502"}, {"EXP_NET_NAME", "中通快递"}},
                                                         QJsonObject{{"EXP_NET_ID", 1001}, {"EXP_NET_NAME", "顺丰速运"}}}}}));
    m_service->setReply(kChangeCourier, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    m_service->setReply(kMaterials, materialsReply({material("501", "三层纸箱小号"), material("502", "三层纸箱中号")}));
}

void TestCodCourier::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

cashondeliveryselexp* TestCodCourier::shownPage(const QJsonArray& orders, const QJsonArray& couriers)
{
    m_service->setReply(kList, listReply(orders, couriers));
    auto* page = new cashondeliveryselexp(nullptr);
    m_widgets.append(page);
    page->resize(1200, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not shown");
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    if (!TestKit::waitFor([&] { return m_service->count(kList) == 1 && table->rowCount() == orders.size(); },
                         TestKit::kConditionWaitMs))
        qWarning("list not loaded");
    if (!orders.isEmpty() && !TestKit::waitFor([&] { return m_service->count(kDetail) == 1; },
                                              TestKit::kConditionWaitMs))
        qWarning("detail not asked for");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(page); }, TestKit::kConditionWaitMs))
        qWarning("list or detail unanswered");
    return page;
}

QStringList TestCodCourier::boxTexts() const
{
    return m_boxes->texts();
}

// ---------------------------------------------------------------- page and list

void TestCodCourier::firstShowAsksShopsAndList()
{
    const QJsonArray orders{order(1, {{"HAS_REFUND", "1"}, {"HAS_BUYER_MESSAGE", "1"}}),
                            order(2, {{"SHIPPING_TYPE", "25"}, {"EXP_NET_NAME", ""}}),
                            order(3, {{"HAS_SELLER_MEMO", "1"}, {"ADDRESS_ERROR_FLAG", "1"}, {"HAS_REFUND", "1"},
                                      {"HAS_BUYER_MESSAGE", "1"}, {"SHIPPING_TYPE", "Express"}})};
    const QJsonArray couriers{QJsonObject{{"EXP_NET_NAME", "中通快递"}, {"EXP_NET_ID", "1502"}},
                              QJsonObject{{"EXP_NET_NAME", "顺丰速运"}, {"EXP_NET_ID", 1001}}};
    cashondeliveryselexp* page = shownPage(orders, couriers);

    QCOMPARE(m_service->count(kShops), 1);
    QCOMPARE(m_service->requests(kShops).first().body, QByteArray());
    QCOMPARE(m_service->requests(kList).first().body, kFirstListBody);
    QCOMPARE(m_service->requests(kList).first().target, QByteArray("/expressOnlineChooseExpressAction.aspx"));
    // The first trade opens in the side panel, as cash on delivery.
    QCOMPARE(m_service->requests(kDetail).first().body, QByteArray("tradeId=990001&flag=0"));

    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("收货地市"));
    QCOMPARE(table->currentRow(), 0);
    QStringList cells;
    for (int column = 2; column <= 9; ++column)
        cells << table->item(0, column)->text();
    QCOMPARE(cells, (QStringList{"4012004500001", "广东省 深圳市", "98.00", "0.80", "快递", "中通快递", "9.00",
                                 "示例旗舰店"}));
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("990001"));
    QCOMPARE(table->item(1, 6)->text(), QStringLiteral("次日必达"));
    QCOMPARE(table->item(2, 6)->text(), QString());  // codes are matched exactly
    const auto badges = [table](int row) {
        auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 1));
        return label ? plainOf(label->text()).simplified() : QStringLiteral("<none>");
    };
    QCOMPARE(badges(0), QStringLiteral("留 退"));
    QCOMPARE(badges(1), QStringLiteral("<none>"));
    QCOMPARE(badges(2), QStringLiteral("留 备 址 退"));

    auto* shops = child<QComboBox>(page, "shopcmb");
    QTRY_COMPARE(shops->count(), 3);
    QCOMPARE(shops->itemData(2).toString(), QStringLiteral("32"));
    auto* courierCombo = child<QComboBox>(page, "expNamecombb");
    QCOMPARE(courierCombo->count(), 3);
    QCOMPARE(courierCombo->itemData(2).toString(), QStringLiteral("1001"));
}

void TestCodCourier::queryStoresConditionsAndShopStaysShown()
{
    cashondeliveryselexp* page = shownPage({order(1)});
    auto* shops = child<QComboBox>(page, "shopcmb");
    QTRY_COMPARE(shops->count(), 3);

    // An end before the start: the message, nothing sent.
    child<QLineEdit>(page, "startdateTimeEdt")->setText("2024-05-31");
    child<QLineEdit>(page, "enddateTimeEdt")->setText("2024-05-01");
    m_service->clearRequests();
    child<QPushButton>(page, "queryBtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);

    child<QLineEdit>(page, "enddateTimeEdt")->setText("2024-06-01");
    shops->setCurrentIndex(2);
    child<QLineEdit>(page, "dealNumlineEdt")->setText(" 4012 ");
    child<QComboBox>(page, "logisticscmbb")->setCurrentText("预约配送");
    child<QComboBox>(page, "dealStatuscombb")->setCurrentText("已选快递");
    child<QComboBox>(page, "expNamecombb")->setCurrentIndex(0);
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kShops), 0);  // the query asks no shops
    QCOMPARE(m_service->requests(kList).last().body,
             QByteArray("page=1&rows=50&paymentType=0&expNetId=&matchexpMark=1&qubeginTime=2024-05-31"
                        "&quendTime=2024-06-01&receiverCountyId=&shippingType=26&shopId=32&tids=4012"));

    // Paging lists the stored search again; the shop combo, filled anew,
    // still shows the shop that filters the list.
    m_service->clearRequests();
    QMetaObject::invokeMethod(page, "nextStepSlot");
    QMetaObject::invokeMethod(page, "firstPageSlot");
    QTRY_VERIFY(m_service->count(kList) >= 1);
    QTRY_VERIFY(m_service->count(kShops) >= 1);
    QCOMPARE(m_service->requests(kList).last().body,
             QByteArray("page=1&rows=50&paymentType=0&expNetId=&matchexpMark=1&qubeginTime=2024-05-31"
                        "&quendTime=2024-06-01&receiverCountyId=&shippingType=26&shopId=32&tids=4012"));
    QTRY_COMPARE(shops->currentText(), QStringLiteral("示例杂货铺"));
    // Both pages' lists and shops are in and handled: none changed it.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(shops->currentText(), QStringLiteral("示例杂货铺"));

    // The reset empties every condition and lists again.
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(m_service->requests(kList).last().body, kFirstListBody);
    QTRY_COMPARE(shops->count(), 3);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(shops->currentText(), QStringLiteral("全部"));
    QCOMPARE(child<QLineEdit>(page, "dealNumlineEdt")->text(), QString());
}

void TestCodCourier::earlierListReplyNeverOverwritesLater()
{
    cashondeliveryselexp* page = shownPage({order(1)});
    // The earlier list is held until the later one is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kList, listReply({order(5), order(6), order(7)}).heldUntil([answer] { return *answer; }));
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    m_service->queueReply(kList, listReply({order(8), order(9)}));
    child<QPushButton>(page, "queryBtn")->click();
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow earlier list is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("4012004500008"));
}

void TestCodCourier::emptyListClearsPanel()
{
    // The first trade's detail offers a courier.
    m_service->setReply(kDetail, ScriptedReply::success(QJsonObject{
                                     {"FREIGHTLIST", QJsonArray{QJsonObject{{"EXPID", "1502"}, {"EXPNAME", "中通快递"}}}},
                                     {"ORDERLIST", QJsonArray{QJsonObject{{"ID", "990001"}, {"SHOP_NAME", "示例旗舰店"}}}}}));
    cashondeliveryselexp* page = shownPage({order(1), order(2)});
    auto* panel = page->findChild<expdetail*>();
    QVERIFY(panel);
    auto* couriers = child<QTableWidget>(panel, "expTable");
    QTRY_COMPARE(couriers->rowCount(), 1);
    QVERIFY(couriers->isEnabled());
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    // A refused list keeps the rows; an empty one clears the table.
    m_service->setReply(kList, ScriptedReply::error("稍后再试"));
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(child<QComboBox>(page, "expNamecombb")->count(), 1);
    m_service->setReply(kList, listReply({}));
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(m_service->count(kDetail), 1);
    // The panel shows no trade and offers no courier for one.
    QCOMPARE(child<QLabel>(panel, "shoplbl")->text(), QStringLiteral("店铺："));
    QCOMPARE(child<QLabel>(panel, "billNumlbl")->text(), QStringLiteral("订单编号："));
    QCOMPARE(couriers->rowCount(), 0);
    QVERIFY(!couriers->isEnabled());
    bool footer = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        footer = footer || label->text() == QStringLiteral("无数据显示");
    QVERIFY(footer);
}

// ---------------------------------------------------------------- actions

void TestCodCourier::actions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("replies");  // "action|json"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("posted");   // "action body"
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("requeries");
    QTest::addColumn<QStringList>("pages");

    const QString ok = R"({"RESULT":"success","DATA":{}})";
    const QString refused = R"({"RESULT":"error","DATA":{"MSG":"交易已锁定"}})";
    const QString odd = R"({"RESULT":"pending","DATA":{}})";
    const QString refund = "您所选择的交易包含已申请退款交易，是否继续";
    const QString print3 = "moveToPrintPrintAction ids=990001,990003&onlineordelivery=0&sendWareHouseId=WH3";

    QTest::newRow("print: a ticked trade without courier sends nothing")
        << "goPrintBtn" << QList<int>{0, 1} << QStringList{} << QStringList{} << QStringList{}
        << QStringList{"存在未选快递的订单,请先选择快递!"} << 1 << QStringList{};
    QTest::newRow("print: nothing ticked") << "goPrintBtn" << QList<int>{} << QStringList{} << QStringList{}
                                           << QStringList{} << QStringList{"请先选择快递要打印的交易!"} << 1
                                           << QStringList{};
    QTest::newRow("print: refund confirmed sends every ticked trade")
        << "goPrintBtn" << QList<int>{0, 2} << QStringList{QString(kPrint) + "|" + ok} << QStringList{"确定"}
        << QStringList{print3} << QStringList{refund, "操作成功"} << 2 << QStringList{};
    QTest::newRow("print: refund cancelled sends nothing")
        << "goPrintBtn" << QList<int>{0, 2} << QStringList{} << QStringList{"取消"} << QStringList{}
        << QStringList{refund} << 1 << QStringList{};
    QTest::newRow("print: refused shows its message")
        << "goPrintBtn" << QList<int>{0} << QStringList{QString(kPrint) + "|" + refused} << QStringList{}
        << QStringList{"moveToPrintPrintAction ids=990001&onlineordelivery=0&sendWareHouseId=WH3"}
        << QStringList{"交易已锁定"} << 1 << QStringList{};
    QTest::newRow("print: other answer shows the failure")
        << "goPrintBtn" << QList<int>{0} << QStringList{QString(kPrint) + "|" + odd} << QStringList{}
        << QStringList{"moveToPrintPrintAction ids=990001&onlineordelivery=0&sendWareHouseId=WH3"}
        << QStringList{"加入打印区失败"} << 1 << QStringList{};
    QTest::newRow("undo: nothing ticked") << "undobtn" << QList<int>{} << QStringList{} << QStringList{}
                                          << QStringList{} << QStringList{"请选择交易"} << 1 << QStringList{};
    QTest::newRow("undo: confirmed") << "undobtn" << QList<int>{1, 2} << QStringList{QString(kRecall) + "|" + ok}
                                     << QStringList{"确定"}
                                     << QStringList{"recallToOrderDealChooseExpressAction ids=990002,990003"}
                                     << QStringList{"您确定要将选中交易撤回到待发货页面吗？", "操作成功"} << 2
                                     << QStringList{};
    QTest::newRow("undo: closed sends nothing")
        << "undobtn" << QList<int>{1} << QStringList{} << QStringList{} << QStringList{}
        << QStringList{"您确定要将选中交易撤回到待发货页面吗？"} << 1 << QStringList{};
    QTest::newRow("undo: refused shows its message")
        << "undobtn" << QList<int>{1} << QStringList{QString(kRecall) + "|" + refused} << QStringList{"确定"}
        << QStringList{"recallToOrderDealChooseExpressAction ids=990002"}
        << QStringList{"您确定要将选中交易撤回到待发货页面吗？", "交易已锁定"} << 1 << QStringList{};
    QTest::newRow("weight: nothing ticked") << "estweightbtn" << QList<int>{} << QStringList{} << QStringList{}
                                            << QStringList{} << QStringList{"请选择要估算重量的交易"} << 1
                                            << QStringList{};
    QTest::newRow("weight: done") << "estweightbtn" << QList<int>{0, 1}
                                  << QStringList{QString(kWeight) + "|" + ok} << QStringList{}
                                  << QStringList{"toCountWeight orderId=990001,990002"} << QStringList{"操作成功"}
                                  << 2 << QStringList{};
    QTest::newRow("weight: items without weight lead to the items page")
        << "estweightbtn" << QList<int>{0}
        << QStringList{QString(kWeight) + R"(|{"RESULT":"success","DATA":{"NOITEMLIST":[{"NUM_IID":"1"}]}})"}
        << QStringList{"去设置重量"} << QStringList{"toCountWeight orderId=990001"}
        << QStringList{"您选择的交易中有宝贝没有设置重量！去设置重量"} << 1 << QStringList{"1024"};
    QTest::newRow("weight: refused shows its message")
        << "estweightbtn" << QList<int>{0} << QStringList{QString(kWeight) + "|" + refused} << QStringList{}
        << QStringList{"toCountWeight orderId=990001"} << QStringList{"交易已锁定"} << 1 << QStringList{};
    QTest::newRow("courier: nothing ticked") << "selExpbtn" << QList<int>{} << QStringList{} << QStringList{}
                                             << QStringList{} << QStringList{"请先选择快递要打印的交易!"} << 1
                                             << QStringList{};
    QTest::newRow("courier: the dialog asks the common couriers")
        << "selExpbtn" << QList<int>{0, 1} << QStringList{} << QStringList{}
        << QStringList{"getCommonExpByConditionSetExpress type=0"} << QStringList{"指定快递: 请选快递"}
        << 1 << QStringList{};
    QTest::newRow("courier: refund cancelled opens nothing")
        << "selExpbtn" << QList<int>{2} << QStringList{} << QStringList{"取消"} << QStringList{}
        << QStringList{refund} << 1 << QStringList{};
    QTest::newRow("material: nothing ticked") << "selmaterialbtn" << QList<int>{} << QStringList{}
                                              << QStringList{} << QStringList{} << QStringList{"请选择交易"} << 1
                                              << QStringList{};
}

void TestCodCourier::actions()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, boxes);
    QFETCH(int, requeries);
    QFETCH(QStringList, pages);

    cashondeliveryselexp* page =
        shownPage({order(1), order(2, {{"EXP_NET_NAME", ""}}), order(3, {{"HAS_REFUND", "1"}})});
    for (const QString& reply : replies)
        m_service->setReply(reply.section('|', 0, 0), ScriptedReply::json(reply.section('|', 1).toUtf8()));
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);
    for (const QString& answer : answers)
        m_boxes->answerNext(answer);
    QSignalSpy pageSpy(page, &cashondeliveryselexp::sigNotifyChangePage);
    m_service->clearRequests();

    child<QPushButton>(page, qPrintable(button))->click();

    const auto sent = [this] {
        QStringList list;
        for (const RecordedRequest& request : m_service->requests())
            if (request.action != QLatin1String(kList) && request.action != QLatin1String(kDetail)
                && request.action != QLatin1String(kShops))
                list << request.action + ' ' + QString::fromUtf8(request.body);
        return list;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sent().size() >= posted.size() && m_boxes->count() >= boxes.size()
                                 && m_service->count(kList) + 1 >= requeries,
                             TestKit::kConditionWaitMs);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is sent or told
    QCOMPARE(sent(), posted);
    QCOMPARE(boxTexts(), boxes);
    QCOMPARE(m_service->count(kList) + 1, requeries);
    QStringList numbers;
    for (const QList<QVariant>& emitted : pageSpy)
        numbers << emitted.first().toString();
    QCOMPARE(numbers, pages);
}

void TestCodCourier::actionButtonsWaitForTheirReply()
{
    cashondeliveryselexp* page = shownPage({order(1)});
    m_service->setReply(kPrint, ScriptedReply::json(QByteArray(R"({"RESULT":"success","DATA":{}})")).delayed(300));
    child<CTableWidget>(page, "expOfDelInfo")->item(0, 0)->setCheckState(Qt::Checked);
    auto* print = child<QPushButton>(page, "goPrintBtn");
    m_boxes->setEnabled(false);
    print->click();
    QVERIFY(!print->isEnabled());
    QVERIFY(!child<QPushButton>(page, "undobtn")->isEnabled());
    print->click();
    m_boxes->setEnabled(true);
    QTRY_VERIFY(print->isEnabled());
    QCOMPARE(m_service->count(kPrint), 1);

    // A lost request frees the button too. The move listed again, unticked.
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    child<CTableWidget>(page, "expOfDelInfo")->item(0, 0)->setCheckState(Qt::Checked);
    m_service->setReply(kWeight, ScriptedReply::dropped());
    auto* weight = child<QPushButton>(page, "estweightbtn");
    weight->click();
    QVERIFY(!weight->isEnabled());
    QTRY_VERIFY(weight->isEnabled());
}

// ---------------------------------------------------------------- side panel

void TestCodCourier::panelChangeUpdatesTheChangedTradesRow()
{
    cashondeliveryselexp* page = shownPage({order(1), order(2), order(3, {{"HAS_REFUND", "1"}})});
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    auto* panel = page->findChild<expdetail*>();

    // The panel shows the second trade.
    m_service->setReply(kDetail, detailReply(2));
    table->cellClicked(1, 3);
    QTRY_COMPARE(m_service->count(kDetail), 2);
    QCOMPARE(m_service->requests(kDetail).last().body, QByteArray("tradeId=990002&flag=0"));
    QTRY_VERIFY(testkit::transfersDone(page));

    // A memo is saved slowly; meanwhile the user moves on to the third row,
    // whose detail comes later still: the memo's answer is held until the
    // third row is asked for, the detail until the memo's answer is in.
    const auto memoAnswer = std::make_shared<bool>(false);
    const auto detailAnswer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([memoAnswer, detailAnswer] { *memoAnswer = *detailAnswer = true; });
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}).heldUntil([memoAnswer] {
        return *memoAnswer;
    }));
    m_service->setReply(kDetail, detailReply(3).heldUntil([detailAnswer] { return *detailAnswer; }));
    QSignalSpy warned(panel, &expdetail::SigChangeWarning);
    QString memo = QStringLiteral("到付请核对");
    panel->setEdtContent(QStringLiteral("SELLER_MEMO"), memo);
    QTRY_COMPARE(m_service->count(kEdit), 1);
    table->cellClicked(2, 2);
    QTRY_COMPARE(m_service->count(kDetail), 3);
    *memoAnswer = true;
    QTRY_COMPARE(warned.count(), 1);
    *detailAnswer = true;

    const auto badges = [table](int row) {
        auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 1));
        return label ? plainOf(label->text()).simplified() : QStringLiteral("<none>");
    };
    // The memo's answer marks the row it was saved for.
    QTRY_COMPARE(badges(1), QStringLiteral("备"));
    QCOMPARE(qobject_cast<QLabel*>(table->cellWidget(1, 1))->alignment(), Qt::AlignCenter);
    QCOMPARE(badges(2), QStringLiteral("退"));

    // Once the third trade is on the panel, its changes go to its row.
    QTRY_VERIFY(testkit::transfersDone(page));
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    panel->setAddrContent(zorva_saveaddr_t{"浙江省", "杭州市", "西湖区", QString(), "文三路9号"});
    QTRY_COMPARE(table->item(2, 3)->text(), QStringLiteral("浙江省 杭州市"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("广东省 深圳市"));
}

// ---------------------------------------------------------------- change-courier dialog

void TestCodCourier::changeCourierListAndSave()
{
    auto* dialog = new selectexponcash(nullptr);
    m_widgets.append(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("指定快递"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);  // the constructor sends nothing
    auto* combo = child<QComboBox>(dialog, "expcmb");

    // Before the list arrives the combo is empty: nothing to save.
    child<QPushButton>(dialog, "savebtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择快递公司"));

    dialog->setTradeIDs("990001,990002");
    dialog->requestExpList();
    QTRY_COMPARE(combo->count(), 3);
    QCOMPARE(m_service->last().body, QByteArray("type=0"));
    QCOMPARE(m_service->last().target, QByteArray("/getCommonExpByConditionSetExpress.aspx"));
    QCOMPARE(combo->currentText(), QStringLiteral("全部"));
    QCOMPARE(combo->itemData(2).toString(), QStringLiteral("1001"));
    child<QPushButton>(dialog, "savebtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择快递公司"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kChangeCourier), 0);

    // An empty list leaves only "全部"; a later list starts from it again.
    m_service->setReply(kCommon, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
    combo->setCurrentIndex(1);
    dialog->requestExpList();
    QTRY_COMPARE(combo->count(), 1);
    // A refused list shows nothing.
    const int boxes = m_boxes->count();
    m_service->setReply(kCommon, ScriptedReply::error("无常用快递"));
    dialog->requestExpList();
    QTRY_COMPARE(m_service->count(kCommon), 3);
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());  // and no box comes
    QCOMPARE(combo->count(), 1);
    QCOMPARE(m_boxes->count(), boxes);
}

void TestCodCourier::changeCourierSaveReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("finished");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("stays");  // not saved: the dialog stays for another try
    QTest::newRow("success") << QByteArray(R"({"RESULT":"success","DATA":{"MSG":"ok"}})") << 1 << QStringList{}
                             << false;
    QTest::newRow("error") << QByteArray(R"({"RESULT":"error","DATA":{"MSG":"超出服务范围"}})") << 0
                           << QStringList{"超出服务范围"} << true;
    QTest::newRow("error without message") << QByteArray(R"({"RESULT":"error","DATA":{}})") << 0 << QStringList{""}
                                           << true;
    QTest::newRow("other") << QByteArray(R"({"RESULT":"busy","DATA":{}})") << 0 << QStringList{"保存失败！"}
                           << true;
}

void TestCodCourier::changeCourierSaveReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, finished);
    QFETCH(QStringList, boxes);
    QFETCH(bool, stays);
    m_service->setReply(kChangeCourier, ScriptedReply::json(reply));
    auto* dialog = new selectexponcash(nullptr);
    m_widgets.append(dialog);
    QSignalSpy done(dialog, &selectexponcash::finished);
    dialog->setTradeIDs("990001,990003");
    dialog->requestExpList();
    auto* combo = child<QComboBox>(dialog, "expcmb");
    QTRY_COMPARE(combo->count(), 3);
    combo->setCurrentIndex(1);
    // Shown without a modal loop of its own, so the answerer leaves it be.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_COMPARE(m_service->count(kChangeCourier), 1);
    QCOMPARE(m_service->last().body,
             QByteArray("ids=990001,990003&expNetId=1502&onlineordelivery=0&expNetName=中通快递&force=1"));
    const auto messages = [this] {
        QStringList texts;
        for (const TestKit::ModalAnswerer::Box& box : m_boxes->boxes())
            if (box.className == QLatin1String("ZORVA::gui::CMessageBox"))
                texts << box.text;
        return texts;
    };
    QTRY_VERIFY(child<QPushButton>(dialog, "savebtn")->isEnabled());
    QTRY_COMPARE(messages(), boxes);
    // The box has gone and the dialog has done what follows it.
    QTRY_VERIFY(!qobject_cast<ZORVA::gui::CMessageBox*>(QApplication::activeModalWidget()));
    QCoreApplication::processEvents();
    QCOMPARE(dialog->isVisible(), stays);
    QCOMPARE(done.count(), finished);
    m_boxes->setEnabled(false);
    dialog->close();
    m_boxes->setEnabled(true);
}

void TestCodCourier::changeCourierOpeningsKeepTheirOwnSave()
{
    // The page keeps one dialog and opens it again for other trades.
    auto* dialog = new selectexponcash(nullptr);
    m_widgets.append(dialog);
    QSignalSpy done(dialog, &selectexponcash::finished);
    int delivered = 0;
    for (auto* client : dialog->findChildren<ZORVA::Client::CHttpBase*>()) {
        connect(client, &ZORVA::Client::CHttpBase::signReadDatas, this, [&delivered] { ++delivered; });
        connect(client, &ZORVA::Client::CHttpBase::signReadNumbers, this, [&delivered] { ++delivered; });
    }
    auto* combo = child<QComboBox>(dialog, "expcmb");
    auto* save = child<QPushButton>(dialog, "savebtn");
    dialog->setWindowModality(Qt::NonModal);
    const auto open = [&](const QString& ids) {
        dialog->setTradeIDs(ids);
        dialog->requestExpList();
        dialog->show();
    };

    open("990001");
    QTRY_COMPARE(delivered, 1);
    combo->setCurrentIndex(1);
    // The first save's answer is held until the dialog is opened again.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kChangeCourier, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    save->click();
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(m_service->count(kChangeCourier), 1);
    child<QPushButton>(dialog, "cancelbtn")->click();
    QVERIFY(!dialog->isVisible());

    // The next opening saves at once; the late answer for the first one
    // neither closes it nor tells the page of a save.
    open("990002");
    QVERIFY(save->isEnabled());
    *answer = true;
    QTRY_COMPARE(delivered, 3);
    QVERIFY(dialog->isVisible());
    QCOMPARE(done.count(), 0);
    QVERIFY(save->isEnabled());
    QCOMPARE(m_boxes->count(), 0);

    combo->setCurrentIndex(2);
    save->click();
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(done.count(), 1);
    QCOMPARE(m_service->last().field("ids"), QStringLiteral("990002"));
    QCOMPARE(m_service->last().field("expNetName"), QStringLiteral("顺丰速运"));
}

// ---------------------------------------------------------------- packing-material picker

void TestCodCourier::pickerBodies_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("nameAfter");
    QTest::newRow("all sorts: the name untrimmed, the sort empty")
        << "查询" << " 纸箱" << 0 << QByteArray("materialName= 纸箱&materialSort=") << " 纸箱";
    QTest::newRow("a chosen sort") << "查询" << " 纸箱" << 2 << QByteArray("materialName= 纸箱&materialSort=纸箱类")
                                   << " 纸箱";
    QTest::newRow("a name that would break the form")
        << "查询" << "a&b=c+d" << 3 << QByteArray("materialName=a%26b%3Dc%2Bd&materialSort=包装袋") << "a&b=c+d";
    QTest::newRow("reset sends an empty form") << "重置" << "纸箱" << 1 << QByteArray() << "";
}

void TestCodCourier::pickerBodies()
{
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(int, sort);
    QFETCH(QByteArray, body);
    QFETCH(QString, nameAfter);

    auto* picker = new SetMaterial_CBS(nullptr);
    m_widgets.append(picker);
    QCOMPARE(picker->windowTitle(), QStringLiteral("指定包材"));
    QCOMPARE(picker->size(), QSize(650, 480));
    // The first list goes out at construction, with an empty form.
    QTRY_COMPARE(m_service->count(kMaterials), 1);
    QCOMPARE(m_service->last().body, QByteArray());
    QCOMPARE(m_service->last().target, QByteArray("/queryMaterialsShopMaterials.aspx"));

    child<QLineEdit>(picker, "m_nameEdit")->setText(name);
    child<QComboBox>(picker, "m_sortCombo")->setCurrentIndex(sort);
    buttonOf(picker, step)->click();
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    QCOMPARE(m_service->last().body, body);
    QCOMPARE(child<QLineEdit>(picker, "m_nameEdit")->text(), nameAfter);
    if (step == "重置")
        QCOMPARE(child<QComboBox>(picker, "m_sortCombo")->currentIndex(), 0);
}

void TestCodCourier::pickerRowsAndChoice()
{
    auto* picker = new SetMaterial_CBS(nullptr);
    m_widgets.append(picker);
    QSignalSpy chosen(picker, &SetMaterial_CBS::sendSelectMaterial);
    auto* table = child<CTableWidget>(picker, "m_table");
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("尺寸(长*宽*高)cm³"));
    QStringList cells;
    for (int column = 1; column < 7; ++column)
        cells << table->item(1, column)->text();
    QCOMPARE(cells, (QStringList{"三层纸箱中号", "ZX-502", "0.08", "20*15*10", "纸箱类", "常用"}));
    QCOMPARE(table->item(1, 4)->toolTip(), QStringLiteral("20*15*10"));
    QCOMPARE(table->currentRow(), 0);

    // Row 0 highlighted, no radio on: nothing to save.
    buttonOf(picker, "保存")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要操作的包材信息！"));
    QCOMPARE(chosen.count(), 0);

    // A refill keeps the radios exclusive.
    buttonOf(picker, "重置")->click();
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    QTRY_VERIFY(testkit::transfersDone(picker));
    QCOMPARE(table->rowCount(), 2);
    auto* first = qobject_cast<QRadioButton*>(table->cellWidget(0, 0));
    auto* second = qobject_cast<QRadioButton*>(table->cellWidget(1, 0));
    QVERIFY(!first->isChecked() && !second->isChecked());
    first->setChecked(true);
    second->setChecked(true);
    QVERIFY(!first->isChecked());
    m_boxes->setEnabled(false);
    picker->show();
    buttonOf(picker, "保存")->click();
    m_boxes->setEnabled(true);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("502"));
    QVERIFY(!picker->isVisible());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 2);  // the picker saves nothing itself
}

void TestCodCourier::pickerReplies()
{
    // The reply of an earlier query never overwrites the later one: it is
    // held until the later one is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kMaterials, materialsReply({material("601", "木箱")}).heldUntil([answer] { return *answer; }));
    auto* picker = new SetMaterial_CBS(nullptr);
    m_widgets.append(picker);
    auto* table = child<CTableWidget>(picker, "m_table");
    QTRY_COMPARE(m_service->count(kMaterials), 1);
    buttonOf(picker, "查询")->click();
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow first list is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(picker));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("三层纸箱小号"));

    // An empty list leaves the headers; a refusal shows its text and keeps the table.
    m_service->setReply(kMaterials, ScriptedReply::success(QJsonObject()));
    buttonOf(picker, "查询")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("包材名称"));
    m_service->setReply(kMaterials, materialsReply({material("501", "三层纸箱小号")}));
    buttonOf(picker, "查询")->click();
    QTRY_COMPARE(table->rowCount(), 1);
    m_service->setReply(kMaterials, ScriptedReply::json(QByteArray(R"({"RESULT":"error","DATA":"busy"})")));
    buttonOf(picker, "查询")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QString());
    QCOMPARE(table->rowCount(), 1);
}

// ---------------------------------------------------------------- call-a-courier form

void TestCodCourier::callFormTable_data()
{
    QTest::addColumn<int>("tableWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("700") << 700 << 100;
    QTest::newRow("706") << 706 << 100;
    QTest::newRow("350") << 350 << 50;
}

void TestCodCourier::callFormTable()
{
    QFETCH(int, tableWidth);
    QFETCH(int, columnWidth);
    auto* form = new ZORVA::callexp_ui::callexp(nullptr);
    m_widgets.append(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Form"));
    auto* table = child<QTableWidget>(form, "tableWidget");
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"目的地", "倒计时", "包裹数量", "包裹均重(kg)", "每单运价(元)", "总价(元)", ""}));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);

    table->setFixedWidth(tableWidth);
    form->resize(tableWidth + 40, 300);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->resize(tableWidth + 60, 320);
    QTRY_COMPARE(table->width(), tableWidth);
    QTRY_COMPARE(table->columnWidth(0), columnWidth);
    QCOMPARE(table->columnWidth(3), columnWidth);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);  // building it sends nothing
}

void TestCodCourier::callFormPostsOnceWithTheSession()
{
    QNetworkCookie session("ZSESSION", "cod-session");
    session.setDomain("127.0.0.1");
    session.setPath("/");
    ZORVA::Cookie::CookieHolder::GetInstance()->setAllCookies({session});
    m_service->setReply("callExpListChooseExpressAction", ScriptedReply::json(standinReply("callExpListChooseExpressAction")));

    auto* form = new ZORVA::callexp_ui::callexp(nullptr);
    m_widgets.append(form);
    auto* table = child<QTableWidget>(form, "tableWidget");
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    form->startRequest(m_service->url("callExpListChooseExpressAction"), "ids=990001&note=a%26b", "callExpList");
    QTRY_COMPARE(m_service->count(), 1);
    QTRY_VERIFY(testkit::transfersDone(form));
    QVERIFY(m_service->waitForQuiet());  // and nothing more goes out
    QCOMPARE(m_service->count(), 1);

    const RecordedRequest request = m_service->last();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/callExpListChooseExpressAction.aspx"));
    QCOMPARE(request.body, QByteArray("ids=990001&note=a%26b"));
    QCOMPARE(request.field("note"), QStringLiteral("a&b"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.cookies.value("ZSESSION"), QStringLiteral("cod-session"));
    // The reply changes nothing on screen.
    QCOMPARE(table->rowCount(), 0);
}

// ---------------------------------------------------------------- pictures

void TestCodCourier::screenshots()
{
    m_service->setReply(kList, ScriptedReply::json(standinReply(QString(kList) + "/0")));
    for (const char* action : {kShops, kDetail, kCommon, kMaterials})
        m_service->setReply(action, ScriptedReply::json(standinReply(action)));
    auto* page = new cashondeliveryselexp(nullptr);
    m_widgets.append(page);
    page->resize(1400, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "expOfDelInfo");
    QTRY_VERIFY(table->rowCount() > 0);
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatingPanel");
    panel->findChild<QPushButton*>()->click();
    QTest::qWait(300);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "codcourier_page_with_detail")));
    panel->findChild<QPushButton*>()->click();
    QTest::qWait(200);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "codcourier_page")));

    m_boxes->setEnabled(false);
    auto* courier = page->findChild<selectexponcash*>();
    courier->setTradeIDs("880001");
    courier->requestExpList();
    courier->setFixedSize(276, 165);
    courier->show();
    QTRY_VERIFY(child<QComboBox>(courier, "expcmb")->count() > 1);
    child<QComboBox>(courier, "expcmb")->setCurrentIndex(1);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(courier, "codcourier_change_courier_dialog")));
    courier->close();

    auto* picker = new SetMaterial_CBS(page);
    picker->show();
    auto* materials = child<CTableWidget>(picker, "m_table");
    QTRY_VERIFY(materials->rowCount() > 0);
    qobject_cast<QRadioButton*>(materials->cellWidget(1, 0))->setChecked(true);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(picker, "codcourier_material_picker")));
    picker->close();
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestCodCourier)
#include "tst_codcourier.moc"
