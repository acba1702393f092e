// Courier choice for online-paid trades: the page with its list, filters and
// actions, the trade detail panel, the packing-material dialog, the
// change-courier dialog and the missing-weight prompt.
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "control_base/ctablewidget.h"
#include "control_base/cexplistedit.h"
#include "control_base/floatingwidgetbase.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "standinlogin.h"
#include "testenv.h"
#include "trade/OnLinePaySelecExpress.h"
#include "trade/exhangematerial.h"
#include "trade/expdetail.h"
#include "trade/richtextdelegate.h"
#include "trade/selectexp.h"
#include "trade/setWeightToolTipDlg.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::trade::OnLinePaySelecExpress;
using ZORVA::trade::RichTextDelegate;
using ZORVA::trade::exhangematerial;
using ZORVA::trade::expdetail;
using ZORVA::trade::selectexp;
using ZORVA::trade::setWeightToolTipDlg;

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

using testkit::child;
using testkit::plainOf;
const char kList[] = "expressOnlineChooseExpressAction";
const char kDetail[] = "getTradeExpressChooseExpressAction";
const char kMaterials[] = "queryMaterialsShopMaterials";
const char kSaveMaterial[] = "savePackageMaterWeight";
const char kEdit[] = "editTradeInfoOrderProcessMainAction";
const char kCourier[] = "exchangeExpChooseExpressAction";
const char kChangeCourier[] = "expressChangeCmpSaveChooseExpressAction";

QString labelText(QObject* parent, const char* name)
{
    QLabel* label = child<QLabel>(parent, name);
    return (label->textFormat() == Qt::PlainText ? label->text() : plainOf(label->text())).trimmed();
}

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(action));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject material(const QString& id, const QString& name, const QString& height = QStringLiteral("10"))
{
    return QJsonObject{{"ID", id},
                       {"MATERIAL_NAME", name},
                       {"MATERIAL_NUMBER", "ZX-" + id},
                       {"MATERIAL_WEIGHT", "0.08"},
                       {"MATERIAL_LENGTH", "20"},
                       {"MATERIAL_WIDTH", "15"},
                       {"MATERIAL_HEIGHT", height},
                       {"MATERIAL_SORT", "纸箱类"},
                       {"REMARK", "常用"}};
}

ScriptedReply materialsReply(const QJsonArray& materials)
{
    return ScriptedReply::success(QJsonObject{{"MATERIALSLIST", materials}});
}

// One trade of the courier-choice list.
QJsonObject order(int n, const QJsonObject& changes = QJsonObject())
{
    QJsonObject o{{"ID", QString::number(770000 + n)},
                  {"TID", QString::number(3912004500000 + n)},
                  {"RECEIVER_STATE", "广东省"},
                  {"RECEIVER_CITY", "深圳市"},
                  {"PAYMENT", "128.00"},
                  {"TRADE_WEIGHT", "0.50"},
                  {"SHIPPING_TYPE", "express"},
                  {"EXP_NET_NAME", "中通快递"},
                  {"TAKE_MEMBER_NAME", "李师傅"},
                  {"TAKE_MEMBER_PHONE", "13800000001"},
                  {"EXPRESS_FEE", "8.00"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"SEND_WAREHOUSE_ID", QStringLiteral("WH%1").arg(n)},
                  {"ADDRESS_ERROR_FLAG", "0"},
                  {"MERGE_FLAG", "0"},
                  {"MERGECOUNT", "1"},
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

// One trade as the detail panel reads it.
QJsonObject detailTrade(const QJsonObject& changes = QJsonObject())
{
    QJsonObject t{{"ID", "770001"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"TID", "3912004500001"},
                  {"PAYTIME", "2024-05-20 21:27:00"},
                  {"BUYER_NICK", "tb_xiaoyu88"},
                  {"BUYER_MESSAGE", "请尽快发货"},
                  {"SELLER_MEMO", ""},
                  {"PAYMENT_TYPE", "1"},
                  {"PAYMENT", "128.00"},
                  {"POST_FEE", "0.00"},
                  {"RECEIVER_NAME", "吴军"},
                  {"RECEIVER_MOBILE", "15323221834"},
                  {"RECEIVER_ZIP", "518000"},
                  {"NET_NAME", ""},
                  {"RECEIVER_ADDRESS", "科技园1号"},
                  {"RECEIVER_CITY", "深圳市"},
                  {"RECEIVER_DISTRICT", "南山区"},
                  {"RECEIVER_PHONE", "0755-1234567"},
                  {"RECEIVER_STATE", "广东省"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

QJsonArray couriers()
{
    return QJsonArray{QJsonObject{{"EXPNAME", "中通快递"},
                                  {"FREIGHT", "8.00"},
                                  {"DELIVERYRATE", "98%"},
                                  {"AVEARRIVALTIME", "2.1"},
                                  {"SCORELEVEL", "A"},
                                  {"EXPID", "1502"}},
                      QJsonObject{{"EXPNAME", "顺丰速运"},
                                  {"FREIGHT", "18.00"},
                                  {"DELIVERYRATE", "99%"},
                                  {"AVEARRIVALTIME", "1.2"},
                                  {"SCORELEVEL", "A+"},
                                  {"EXPID", "1001"}}};
}

ScriptedReply detailReply(const QJsonObject& trade, const QJsonArray& freight = couriers())
{
    return ScriptedReply::success(QJsonObject{{"FREIGHTLIST", freight},
                                              {"ITEMLIST", QJsonArray()},
                                              {"MATERIALLIST", QJsonArray()},
                                              {"ORDERLIST", QJsonArray{trade}}});
}

QString firstListBody()
{
    return QStringLiteral("expNetId=&matchexpMark=&noticeStatu=&page=1&paymentType=1&qubeginTime=&quendTime=%1"
                          "&receiverCountyId=&rows=50&shippingType=&shopId=&sidx=&sord=asc&tids=&")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}
} // namespace

class TestCourierChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // packing-material dialog
    void materialQueries_data();
    void materialQueries();
    void materialRowsAndSaveSignals();
    void materialSaveRefused_data();
    void materialSaveRefused();
    void materialListOfEarlierQueryDropped();

    // detail panel
    void detailFillsItsThreeTables();
    void detailEdgeReplies();
    void clearedPanelOffersNoCourier();
    void courierTableWaitsForItsTrade();
    void edits_data();
    void edits();
    void refusedChangeIsUndone_data();
    void refusedChangeIsUndone();
    void emptyMemoOpensEmpty();
    void materialLinkSavesForTheTrade();

    // change-courier dialog and missing-weight prompt
    void changeCourierBody();
    void changeCourierRefused_data();
    void changeCourierRefused();
    void changeCourierDialogKeptOnce();
    void promptKinds();

    // page, list and actions
    void firstListBodyAndRows();
    void listEdgeReplies();
    void lateListReplyIsDropped();
    void queryAndReset();
    void actions_data();
    void actions();
    void weightFlagClearedOnEveryWeightReply();
    void actionButtonWaitsForItsReply();
    void standinRepliesCarryATradeToPrint();

    // pictures
    void screenshots();

private:
    OnLinePaySelecExpress* shownPage(const QJsonArray& orders, const QJsonArray& couriers = QJsonArray());
    QStringList boxTexts() const;
    exhangematerial* materialDialog();
    expdetail* loadedPanel(const QJsonObject& trade, const QJsonObject& extra = QJsonObject());

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestCourierChoice::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listReply({}));
    // The shop-list cache asks once per process, whichever test runs first.
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    m_service->setReply(kDetail, detailReply(detailTrade()));
    m_service->setReply(kMaterials, materialsReply({material("501", "三层纸箱小号"), material("502", "三层纸箱中号")}));
    m_service->setReply(kSaveMaterial, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    m_service->setReply(kCourier, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
    m_service->setReply(kChangeCourier, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
}

void TestCourierChoice::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

// ---------------------------------------------------------------- packing-material dialog

exhangematerial* TestCourierChoice::materialDialog()
{
    auto* dialog = new exhangematerial(nullptr);
    m_widgets.append(dialog);
    return dialog;
}

void TestCourierChoice::materialQueries_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("sortAfter");
    QTest::newRow("opening forgets the filters") << "open" << " 纸箱 " << "木箱类" << QByteArray() << "" << "全部";
    QTest::newRow("name trimmed, all sorts")
        << "query" << "  纸箱 " << "全部" << QByteArray("materialName=纸箱") << "  纸箱 " << "全部";
    QTest::newRow("name and sort") << "query" << " 纸箱" << "木箱类"
                                   << QByteArray("materialName=纸箱&materialSort=木箱类") << " 纸箱" << "木箱类";
    QTest::newRow("a name that would break the form")
        << "query" << "a&b=c" << "全部" << QByteArray("materialName=a%26b%3Dc") << "a&b=c" << "全部";
    QTest::newRow("reset sends both keys empty")
        << "reset" << "纸箱" << "包装袋" << QByteArray("materialName=&materialSort=") << "" << "全部";
}

void TestCourierChoice::materialQueries()
{
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(QString, sort);
    QFETCH(QByteArray, body);
    QFETCH(QString, nameAfter);
    QFETCH(QString, sortAfter);

    exhangematerial* dialog = materialDialog();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kMaterials), 0);  // the constructor sends nothing
    child<QLineEdit>(dialog, "namelineEdt")->setText(name);
    child<QComboBox>(dialog, "typecmb")->setCurrentText(sort);
    if (step == "open")
        dialog->queryMaterials("880001,880002");
    else
        child<QPushButton>(dialog, step == "query" ? "querybtn" : "resetbtn")->click();
    QTRY_COMPARE(m_service->count(kMaterials), 1);
    QCOMPARE(m_service->last().body, body);
    QCOMPARE(m_service->last().target, QByteArray("/queryMaterialsShopMaterials.aspx"));
    QCOMPARE(child<QLineEdit>(dialog, "namelineEdt")->text(), nameAfter);
    QCOMPARE(child<QComboBox>(dialog, "typecmb")->currentText(), sortAfter);
}

void TestCourierChoice::materialRowsAndSaveSignals()
{
    m_service->setReply(kMaterials, materialsReply({material("501", "三层纸箱小号"), material("502", "加厚袋", "")}));
    exhangematerial* dialog = materialDialog();
    QCOMPARE(dialog->size(), QSize(740, 390));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("更换包材"));
    m_boxes->setEnabled(false);
    dialog->show();
    dialog->queryMaterials("880001,880002,880003");
    auto* table = child<QTableWidget>(dialog, "materialList");
    QTRY_COMPARE(table->rowCount(), 2);
    const QStringList row1{table->item(1, 1)->text(), table->item(1, 2)->text(), table->item(1, 3)->text(),
                           table->item(1, 4)->text(), table->item(1, 5)->text(), table->item(1, 6)->text()};
    QCOMPARE(row1, (QStringList{"加厚袋", "ZX-502", "0.08", "20*15*", "纸箱类", "常用"}));
    auto* radio = qobject_cast<QRadioButton*>(table->cellWidget(1, 0));
    QVERIFY(radio && !radio->isChecked());
    QCOMPARE(radio->accessibleName(), QStringLiteral("502"));

    // Nothing chosen: nothing sent.
    child<QPushButton>(dialog, "savebtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSaveMaterial), 0);

    QStringList order;
    zorva_materiallist_t saved;
    connect(dialog, &exhangematerial::finished, this, [&] { order << "finished"; });
    connect(dialog, &exhangematerial::finishedInDetail, this, [&](const zorva_materiallist_t& m) {
        order << "finishedInDetail";
        saved = m;
    });
    radio->click();
    child<QPushButton>(dialog, "savebtn")->click();
    QVERIFY(!child<QPushButton>(dialog, "savebtn")->isEnabled());
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{"finished", "finishedInDetail"}));
    QCOMPARE(m_service->last().body, QByteArray("materId=502&orderId=880001,880002,880003"));
    const QStringList fields{saved.materialName,   saved.materialNumber, saved.materialWeight,
                             saved.materialLength, saved.materialWidth,  saved.materialHeight,
                             saved.materialSort,   saved.remark,         saved.id};
    QCOMPARE(fields, (QStringList{"加厚袋", "ZX-502", "0.08", "20", "15", "", "纸箱类", "常用", "502"}));
    QTRY_VERIFY(!dialog->isVisible());
    m_boxes->setEnabled(true);
}

void TestCourierChoice::materialSaveRefused_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error("包材已停用") << "包材已停用";
    QTest::newRow("unknown word") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy","DATA":{}})")) << "保存失败！";
}

void TestCourierChoice::materialSaveRefused()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kSaveMaterial, reply);
    exhangematerial* dialog = materialDialog();
    QSignalSpy finished(dialog, &exhangematerial::finished);
    QSignalSpy inDetail(dialog, &exhangematerial::finishedInDetail);
    dialog->queryMaterials("880001");
    auto* table = child<QTableWidget>(dialog, "materialList");
    QTRY_COMPARE(table->rowCount(), 2);
    // Shown without modality, so that only the message box is answered.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->click();
    child<QPushButton>(dialog, "savebtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY(child<QPushButton>(dialog, "savebtn")->isEnabled());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(inDetail.count(), 0);
    m_boxes->setEnabled(false);
    dialog->close();
    m_boxes->setEnabled(true);
}

void TestCourierChoice::materialListOfEarlierQueryDropped()
{
    exhangematerial* dialog = materialDialog();
    // The first list is held until the second is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kMaterials, materialsReply({material("501", "慢")}).heldUntil([answer] { return *answer; }));
    dialog->queryMaterials("880001");
    QTRY_COMPARE(m_service->count(kMaterials), 1);
    m_service->queueReply(kMaterials, materialsReply({material("503", "快"), material("504", "快2")}));
    child<QPushButton>(dialog, "querybtn")->click();
    auto* table = child<QTableWidget>(dialog, "materialList");
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow first list is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("快"));

    // A refused list leaves no row without its record.
    m_service->queueReply(kMaterials, ScriptedReply::error("无权限"));
    child<QPushButton>(dialog, "querybtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(m_boxes->count(), 0);
}

// ---------------------------------------------------------------- detail panel

expdetail* TestCourierChoice::loadedPanel(const QJsonObject& trade, const QJsonObject& extra)
{
    QJsonObject data{{"FREIGHTLIST", couriers()}, {"ORDERLIST", QJsonArray{trade}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    m_service->setReply(kDetail, ScriptedReply::success(data));
    auto* panel = new expdetail(nullptr);
    m_widgets.append(panel);
    const int before = m_service->count(kDetail);
    panel->queryTradeDetail(trade.value("ID").toString(), "1");
    auto* table = child<QTableWidget>(panel, "expTable");
    if (!TestKit::waitFor([&] { return m_service->count(kDetail) > before && table->isEnabled(); },
                         TestKit::kConditionWaitMs))
        qWarning("detail not loaded");
    return panel;
}

void TestCourierChoice::detailFillsItsThreeTables()
{
    const QJsonArray goods{
        QJsonObject{{"TID", "3912004500001&nbsp;2024-05-20"}, {"TITLE", "夏季T恤"}, {"STATUS", "已付款"},
                    {"REFUND_STATUS", "无"}, {"PRICE", "59.00"}, {"NUM", "2"}, {"DISCOUNT_FEE", "0.00"},
                    {"TOTAL_FEE", "118.00"}, {"PAYMENT", "118.00"}},
        QJsonObject{{"TID", "b"}, {"TITLE", "袜子"}},
        QJsonObject{{"TID", "c"}, {"TITLE", "帽子"}}};
    const QJsonArray materials{material("501", "三层纸箱小号")};
    expdetail* panel = loadedPanel(detailTrade({{"BUYER_NICK", "<b>nick</b>"}, {"SHOP_NAME", "<i>店</i>"}}),
                                   {{"ITEMLIST", goods}, {"MATERIALLIST", materials}});
    QCOMPARE(panel->size(), QSize(560, 600));
    QCOMPARE(child<QTabWidget>(panel, "tabWidget")->currentIndex(), 0);

    auto* couriersTable = child<QTableWidget>(panel, "expTable");
    QCOMPARE(couriersTable->rowCount(), 2);
    QStringList row1;
    for (int column = 1; column <= 5; ++column)
        row1 << couriersTable->item(1, column)->text();
    QCOMPARE(row1, (QStringList{"顺丰速运", "18.00", "99%", "1.2", "A+"}));
    QCOMPARE(couriersTable->item(1, 1)->data(Qt::UserRole).toString(), QStringLiteral("1001"));
    auto* radio = qobject_cast<QRadioButton*>(couriersTable->cellWidget(1, 0));
    QVERIFY(radio && !radio->isChecked());

    auto* goodsTable = child<QTableWidget>(panel, "goodsTable");
    QCOMPARE(goodsTable->rowCount(), 6);
    for (int caption : {0, 2, 4})
        QCOMPARE(goodsTable->columnSpan(caption, 0), 8);
    QCOMPARE(goodsTable->columnSpan(1, 0), 1);
    QCOMPARE(goodsTable->item(0, 0)->text(), QStringLiteral("3912004500001  2024-05-20"));
    QStringList goodsRow;
    for (int column = 0; column < 8; ++column)
        goodsRow << goodsTable->item(1, column)->text();
    QCOMPARE(goodsRow, (QStringList{"夏季T恤", "已付款", "无", "59.00", "2", "0.00", "118.00", "118.00"}));
    QCOMPARE(goodsTable->item(5, 0)->text(), QStringLiteral("帽子"));

    auto* materialTable = child<QTableWidget>(panel, "matTable");
    QCOMPARE(materialTable->rowCount(), 1);
    QStringList materialRow;
    for (int column = 0; column < 4; ++column)
        materialRow << materialTable->item(0, column)->text();
    QCOMPARE(materialRow, (QStringList{"ZX-501", "纸箱类", "20*15*10", "0.08"}));
    QCOMPARE(materialTable->item(0, 2)->toolTip(), QStringLiteral("20*15*10"));

    QCOMPARE(labelText(panel, "shoplbl"), QStringLiteral("店铺：<i>店</i>"));
    QVERIFY(labelText(panel, "buyerNickbl").startsWith(QStringLiteral("买家昵称：<b>nick</b> ")));
    QCOMPARE(labelText(panel, "sellerContentlbl"), QStringLiteral("卖家备注：点击填写"));
    QCOMPARE(labelText(panel, "payTypelbl"), QStringLiteral("支付类型：在线支付"));
    QCOMPARE(labelText(panel, "costlbl"), QStringLiteral("交易金额：128.00元"));
    QCOMPARE(labelText(panel, "receiverAddrlbl"), QStringLiteral("收货人地址：广东省-深圳市-南山区,科技园1号"));
    QCOMPARE(labelText(panel, "expcorporationlbl"), QStringLiteral("快递公司：--"));
    QCOMPARE(child<QLabel>(panel, "buyerwordslbl")->toolTip(), QStringLiteral("买家留言：请尽快发货"));
}

void TestCourierChoice::detailEdgeReplies()
{
    expdetail* panel = loadedPanel(detailTrade({{"PAYMENT_TYPE", "0"}, {"NET_NAME", "韵达快递"}}),
                                   {{"MATERIALLIST", QJsonArray{material("501", "小")}}});
    QCOMPARE(labelText(panel, "payTypelbl"), QStringLiteral("支付类型：货到付款"));
    QCOMPARE(labelText(panel, "expcorporationlbl"), QStringLiteral("快递公司：韵达快递"));

    // No trade in the reply: the tables follow it, the labels keep theirs.
    m_service->setReply(kDetail, ScriptedReply::success(QJsonObject{{"ORDERLIST", QJsonArray()}}));
    const int before = m_service->count(kDetail);
    panel->queryTradeDetail("770002", "1");
    QTRY_COMPARE(m_service->count(kDetail), before + 1);
    QCOMPARE(m_service->last().body, QByteArray("tradeId=770002&flag=1"));
    QCOMPARE(m_service->last().target, QByteArray("/getTradeExpressChooseExpressAction.aspx"));
    QTRY_COMPARE(child<QTableWidget>(panel, "expTable")->rowCount(), 0);
    QCOMPARE(child<QTableWidget>(panel, "matTable")->rowCount(), 0);
    QCOMPARE(labelText(panel, "expcorporationlbl"), QStringLiteral("快递公司：韵达快递"));

    panel->clearTradeDetail();
    QCOMPARE(labelText(panel, "shoplbl"), QStringLiteral("店铺："));
    QCOMPARE(labelText(panel, "sellerContentlbl"), QStringLiteral("卖家备注"));
}

void TestCourierChoice::clearedPanelOffersNoCourier()
{
    expdetail* panel = loadedPanel(detailTrade());
    auto* table = child<QTableWidget>(panel, "expTable");
    QCOMPARE(table->rowCount(), 2);

    // The list has emptied: no courier may be given to a trade it no longer shows.
    panel->clearTradeDetail();
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!table->isEnabled());
    QCOMPARE(labelText(panel, "shoplbl"), QStringLiteral("店铺："));

    // Nor does an answer still on its way bring the trade back.
    int delivered = 0;
    for (auto* client : panel->findChildren<ZORVA::Client::CHttpBase*>())
        connect(client, &ZORVA::Client::CHttpBase::signReadDatas, this, [&delivered] { ++delivered; });
    m_service->queueReply(kDetail, detailReply(detailTrade({{"ID", "770003"}, {"SHOP_NAME", "乙店"}})).delayed(100));
    panel->queryTradeDetail("770003", "1");
    panel->clearTradeDetail();
    QTRY_COMPARE(delivered, 1);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!table->isEnabled());
    QCOMPARE(labelText(panel, "shoplbl"), QStringLiteral("店铺："));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCourier), 0);
}

void TestCourierChoice::courierTableWaitsForItsTrade()
{
    expdetail* panel = loadedPanel(detailTrade());
    auto* table = child<QTableWidget>(panel, "expTable");
    QVERIFY(table->isEnabled());

    // The reply for trade B is slow; meanwhile A's couriers may not be used
    // for B, and a late answer for an earlier trade changes nothing.
    const int before = m_service->count(kDetail);
    // B's answer is held until the later trade's is in.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kDetail,
                          detailReply(detailTrade({{"ID", "770003"}}), {}).heldUntil([answer] { return *answer; }));
    panel->queryTradeDetail("770003", "1");
    QVERIFY(!table->isEnabled());
    QTRY_COMPARE(m_service->count(kDetail), before + 1);
    m_service->queueReply(kDetail, detailReply(detailTrade({{"ID", "770004"}, {"SHOP_NAME", "乙店"}})).delayed(50));
    panel->queryTradeDetail("770004", "1");
    QVERIFY(!table->isEnabled());
    QTRY_VERIFY(table->isEnabled());
    *answer = true;
    // The slow answer for trade B is in and handled, and changes nothing.
    QTRY_VERIFY(testkit::transfersDone(panel));
    QCOMPARE(labelText(panel, "shoplbl"), QStringLiteral("店铺：乙店"));
    QCOMPARE(table->rowCount(), 2);
    qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->click();
    QTRY_COMPARE(m_service->count(kCourier), 1);
    QCOMPARE(m_service->last().body, QByteArray("value=1502/中通快递///&expressBillId=770004"));
    QCOMPARE(m_service->last().target, QByteArray("/exchangeExpChooseExpressAction.aspx?"));
}

void TestCourierChoice::edits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");  // empty: nothing sent
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");

    const QByteArray rest = "&receiverAddress=科技园1号&receiverCity=深圳市&receiverDistrict=南山区"
                            "&receiverMobile=15323221834&receiverName=吴军&receiverPhone=0755-1234567"
                            "&receiverState=广东省&receiverZipCode=518000";
    QTest::newRow("memo") << "SELLER_MEMO" << "加急 & 易碎" << QByteArray("id=770001&memo=加急 %26 易碎") + rest
                          << QStringList{"change", "warning true"} << "sellerContentlbl" << "卖家备注：加急 & 易碎";
    QTest::newRow("memo unchanged") << "SELLER_MEMO" << "" << QByteArray() << QStringList{} << "sellerContentlbl"
                                    << "卖家备注：点击填写";
    QTest::newRow("name") << "RECEIVER_NAME" << "王五"
                          << QByteArray("id=770001&memo=&receiverAddress=科技园1号&receiverCity=深圳市"
                                        "&receiverDistrict=南山区&receiverMobile=15323221834&receiverName=王五"
                                        "&receiverPhone=0755-1234567&receiverState=广东省&receiverZipCode=518000")
                          << QStringList{"change"} << "receiverlbl" << "收货人：王五";
    QTest::newRow("postcode") << "RECEIVER_ZIP" << "200000"
                              << QByteArray("id=770001&memo=") + rest.left(rest.indexOf("&receiverZipCode"))
                                     + "&receiverZipCode=200000"
                              << QStringList{"change"} << "receiveziplbl" << "邮编：200000";
    QTest::newRow("mobile unchanged") << "RECEIVER_MOBILE" << "15323221834" << QByteArray() << QStringList{}
                                      << "receiverPhonelbl" << "收货人电话：15323221834";
    QTest::newRow("address without city and district")
        << "ADDRESS" << "上海市||浦东大道1号"
        << QByteArray("id=770001&memo=&receiverAddress=浦东大道1号&receiverCity=&receiverDistrict="
                      "&receiverMobile=15323221834&receiverName=吴军&receiverPhone=0755-1234567"
                      "&receiverState=上海市&receiverZipCode=518000")
        << QStringList{"change", "address 上海市/"} << "receiverAddrlbl" << "收货人地址：上海市,浦东大道1号";
    QTest::newRow("courier") << "COURIER" << "1" << QByteArray("value=1001/顺丰速运///&expressBillId=770001")
                             << QStringList{"change", "courier 顺丰速运"} << "sellerContentlbl"
                             << "卖家备注：点击填写";
}

void TestCourierChoice::edits()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, emitted);
    QFETCH(QString, label);
    QFETCH(QString, shown);

    expdetail* panel = loadedPanel(detailTrade());
    QStringList seen;
    connect(panel, &expdetail::sigChangeExpress, this, [&] { seen << "change"; });
    connect(panel, &expdetail::SigChangeWarning, this,
            [&](bool memo) { seen << (memo ? "warning true" : "warning false"); });
    connect(panel, &expdetail::SigChangeAddr, this,
            [&](const QString& state, const QString& city) { seen << "address " + state + "/" + city; });
    connect(panel, &expdetail::SigChangeExp, this, [&](const QString& name) { seen << "courier " + name; });
    m_service->clearRequests();

    if (key == "ADDRESS") {
        const QStringList parts = text.split('|');
        panel->setAddrContent(zorva_saveaddr_t{parts.at(0), parts.at(1), QString(), QString(), parts.at(2)});
    } else if (key == "COURIER") {
        qobject_cast<QRadioButton*>(child<QTableWidget>(panel, "expTable")->cellWidget(text.toInt(), 0))->click();
    } else {
        QString typed = text;
        panel->setEdtContent(key, typed);
    }
    if (body.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
    } else {
        QTRY_COMPARE(m_service->count(), 1);
        QCOMPARE(m_service->last().body, body);
        QTRY_COMPARE(seen.size(), emitted.size());
    }
    QTRY_VERIFY(testkit::transfersDone(panel));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is told
    QCOMPARE(seen, emitted);
    QCOMPARE(labelText(panel, qPrintable(label)), shown);
}

void TestCourierChoice::refusedChangeIsUndone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("memo, error") << "memo" << ScriptedReply::error("备注过长") << "备注过长";
    QTest::newRow("memo, unknown word") << "memo" << ScriptedReply::json(QByteArray(R"({"RESULT":"?"})"))
                                        << "保存失败！";
    QTest::newRow("address, error") << "address" << ScriptedReply::error("地址无效") << "地址无效";
    QTest::newRow("courier, error") << "courier" << ScriptedReply::error("超区") << "超区";
}

void TestCourierChoice::refusedChangeIsUndone()
{
    QFETCH(QString, kind);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kEdit, reply.delayed(100));
    m_service->setReply(kCourier, reply.delayed(100));
    expdetail* panel = loadedPanel(detailTrade({{"SELLER_MEMO", "原备注"}}));
    QSignalSpy changed(panel, &expdetail::sigChangeExpress);
    auto* table = child<QTableWidget>(panel, "expTable");

    if (kind == "memo") {
        QString typed = "新备注";
        panel->setEdtContent("SELLER_MEMO", typed);
        QCOMPARE(labelText(panel, "sellerContentlbl"), QStringLiteral("卖家备注：新备注"));
    } else if (kind == "address") {
        panel->setAddrContent(zorva_saveaddr_t{"浙江省", "杭州市", "西湖区", QString(), "文三路1号"});
    } else {
        qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->click();
    }
    // One change at a time: the edits and the couriers wait for the answer.
    QVERIFY(!table->isEnabled());
    QVERIFY(!child<QLabel>(panel, "sellerContentlbl")->isEnabled());
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QTRY_VERIFY(table->isEnabled());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(labelText(panel, "sellerContentlbl"), QStringLiteral("卖家备注：原备注"));
    QCOMPARE(labelText(panel, "receiverAddrlbl"), QStringLiteral("收货人地址：广东省-深圳市-南山区,科技园1号"));
    for (int row = 0; row < table->rowCount(); ++row)
        QVERIFY(!qobject_cast<QRadioButton*>(table->cellWidget(row, 0))->isChecked());

    // The stored trade is the one the service holds: the next edit sends it.
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject()));
    QString typed = "王五";
    panel->setEdtContent("RECEIVER_NAME", typed);
    QTRY_COMPARE(m_service->count(kEdit), kind == "courier" ? 1 : 2);
    QCOMPARE(m_service->last().field("memo"), QStringLiteral("原备注"));
    QCOMPARE(m_service->last().field("receiverState"), QStringLiteral("广东省"));
}

void TestCourierChoice::emptyMemoOpensEmpty()
{
    expdetail* panel = loadedPanel(detailTrade());
    m_boxes->setEnabled(false);
    panel->linkActivated(QStringLiteral("SELLER_MEMO+点击填写"));
    auto* dialog = child<QDialog>(panel, "m_editDialog");
    QVERIFY(dialog->isVisible());
    auto* line = child<QLineEdit>(dialog, "contentlineedt");
    QCOMPARE(line->text(), QString());
    child<QPushButton>(dialog, "Okbtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kEdit), 0);

    // A value holding "+" comes back whole.
    panel->linkActivated(QStringLiteral("RECEIVER_NAME+A+B"));
    QCOMPARE(line->text(), QStringLiteral("A+B"));
    dialog->hide();
    m_boxes->setEnabled(true);
}

void TestCourierChoice::materialLinkSavesForTheTrade()
{
    expdetail* panel = loadedPanel(detailTrade());
    m_boxes->setEnabled(false);
    panel->materialLinkActivated(QStringLiteral("SETPACKAGE"));
    auto* dialog = panel->findChild<exhangematerial*>();
    QVERIFY(dialog && dialog->isVisible());
    auto* list = child<QTableWidget>(dialog, "materialList");
    QTRY_COMPARE(list->rowCount(), 2);
    qobject_cast<QRadioButton*>(list->cellWidget(0, 0))->click();
    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(m_service->last().body, QByteArray("materId=501&orderId=770001"));
    auto* table = child<QTableWidget>(panel, "matTable");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("ZX-501"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("20*15*10"));
    m_boxes->setEnabled(true);
}

// ---------------------------------------------------------------- change-courier dialog and prompt

void TestCourierChoice::changeCourierBody()
{
    auto* dialog = new selectexp(nullptr);
    m_widgets.append(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("指定快递"));
    dialog->setTradeIDs("770001,770003");
    auto* field = child<ZORVA::gui::CExpListEdit>(dialog, "expedt");
    QVERIFY(field->isReadOnly());
    QCOMPARE(field->text(), QString());

    // Nothing picked: the message, nothing sent.
    child<QPushButton>(dialog, "savebtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择快递公司"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kChangeCourier), 0);

    QSignalSpy finished(dialog, &selectexp::finished);
    m_boxes->setEnabled(false);
    dialog->show();
    field->recvSelectExpInfo("中通快递", "1502");
    child<QPushButton>(dialog, "savebtn")->click();
    QVERIFY(!child<QPushButton>(dialog, "savebtn")->isEnabled());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_service->last().body,
             QByteArray("ids=770001,770003&expNetId=1502&onlineordelivery=0&expNetName=中通快递&force=1"));
    QCOMPARE(m_service->last().target, QByteArray("/expressChangeCmpSaveChooseExpressAction.aspx"));
    QVERIFY(!dialog->isVisible());
    m_boxes->setEnabled(true);
}

void TestCourierChoice::changeCourierRefused_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error("快递未开通") << "快递未开通";
    QTest::newRow("error without message") << ScriptedReply::json(QByteArray(R"({"RESULT":"error","DATA":{}})"))
                                           << "";
    QTest::newRow("unknown word") << ScriptedReply::json(QByteArray(R"({"RESULT":"later"})")) << "保存失败！";
}

void TestCourierChoice::changeCourierRefused()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kChangeCourier, reply);
    auto* dialog = new selectexp(nullptr);
    m_widgets.append(dialog);
    QSignalSpy finished(dialog, &selectexp::finished);
    dialog->setTradeIDs("770001");
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    child<ZORVA::gui::CExpListEdit>(dialog, "expedt")->recvSelectExpInfo("中通快递", "1502");
    child<QPushButton>(dialog, "savebtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().className, QStringLiteral("ZORVA::gui::CMessageBox"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY(child<QPushButton>(dialog, "savebtn")->isEnabled());
    QCOMPARE(finished.count(), 0);
    m_boxes->setEnabled(false);
    dialog->close();
    m_boxes->setEnabled(true);
}

// "指定快递" chosen again and again keeps one dialog, not one per click; a
// dialog still waiting for its save hears the answer first, then goes.
void TestCourierChoice::changeCourierDialogKeptOnce()
{
    OnLinePaySelecExpress* page = shownPage({order(1)});
    child<CTableWidget>(page, "m_tableWidget")->item(0, 0)->setCheckState(Qt::Checked);
    QAction* byHand = child<QMenu>(page, "courierMenu")->actions().value(0);
    QCOMPARE(byHand->text(), QStringLiteral("指定快递"));
    const auto open = [page, byHand] {
        byHand->trigger();
        for (selectexp* dialog : page->findChildren<selectexp*>())
            if (dialog->isVisible())
                return dialog;
        return static_cast<selectexp*>(nullptr);
    };
    const auto dialogsLeft = [page] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page->findChildren<selectexp*>().size();
    };
    m_boxes->setEnabled(false);
    for (int round = 0; round < 5; ++round) {
        selectexp* dialog = open();
        QVERIFY(dialog);
        child<QPushButton>(dialog, "cancelbtn")->click();
    }
    QCOMPARE(dialogsLeft(), 1);

    // Saving, then put aside: the next one comes, the first still saves.
    m_service->setReply(kChangeCourier, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}).delayed(300));
    QPointer<selectexp> saving = open();
    QVERIFY(saving);
    child<ZORVA::gui::CExpListEdit>(saving, "expedt")->recvSelectExpInfo("中通快递", "1502");
    child<QPushButton>(saving, "savebtn")->click();
    child<QPushButton>(saving, "cancelbtn")->click();
    const int lists = m_service->count(kList);
    QPointer<selectexp> next = open();
    QVERIFY(next && next != saving);
    QVERIFY(saving);
    QTRY_COMPARE(m_service->count(kList), lists + 1);
    QTRY_VERIFY(!saving);
    QVERIFY(next);
    QCOMPARE(dialogsLeft(), 1);
    child<QPushButton>(next, "cancelbtn")->click();
    m_boxes->setEnabled(true);
}

void TestCourierChoice::promptKinds()
{
    auto* tip = new setWeightToolTipDlg(nullptr);
    m_widgets.append(tip);
    QSignalSpy ok(tip, &setWeightToolTipDlg::sigOkBtn);
    QSignalSpy refund(tip, &setWeightToolTipDlg::sigRetun);
    QSignalSpy page(tip, &setWeightToolTipDlg::sigNotifyChangePage);
    auto* okButton = child<QPushButton>(tip, "pushButton");
    auto* toWeights = child<QPushButton>(tip, "toSetWeight_Btn");
    auto* second = child<QLabel>(tip, "label_2");
    m_boxes->setEnabled(false);

    tip->setTipType(3);
    tip->show();
    QCOMPARE(child<QLabel>(tip, "label")->text(), QStringLiteral("您所选择的交易中包含已申请退款交易，是否继续？"));
    QVERIFY(second->isHidden() && toWeights->isHidden());
    okButton->click();
    QCOMPARE(refund.count(), 1);
    QCOMPARE(ok.count(), 0);
    QVERIFY(!tip->isVisible());

    tip->setTipType(1);
    tip->show();
    QVERIFY(!second->isHidden() && !toWeights->isHidden());
    okButton->click();
    QCOMPARE(ok.count(), 1);
    QCOMPARE(refund.count(), 1);

    tip->show();
    toWeights->click();
    QCOMPARE(page.count(), 1);
    QCOMPARE(page.first().first().toInt(), 1024);
    QCOMPARE(ok.count(), 1);
    QVERIFY(!tip->isVisible());

    tip->show();
    child<QPushButton>(tip, "cancel_btn")->click();
    QCOMPARE(ok.count() + refund.count() + page.count(), 3);
    m_boxes->setEnabled(true);
}

// ---------------------------------------------------------------- page, list and actions

OnLinePaySelecExpress* TestCourierChoice::shownPage(const QJsonArray& orders, const QJsonArray& couriers)
{
    m_service->setReply(kList, listReply(orders, couriers));
    auto* page = new OnLinePaySelecExpress(nullptr);
    m_widgets.append(page);
    page->resize(1200, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not shown");
    auto* table = child<CTableWidget>(page, "m_tableWidget");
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

QStringList TestCourierChoice::boxTexts() const
{
    return m_boxes->texts();
}

void TestCourierChoice::firstListBodyAndRows()
{
    const QJsonArray orders{
        order(1, {{"ADDRESS_ERROR_FLAG", "1"}, {"HAS_REFUND", "1"}}),
        order(2, {{"MERGECOUNT", "2"}, {"MERGE_FLAG", "1"}, {"SHIPPING_TYPE", "free"}}),
        order(3, {{"MERGECOUNT", "1"}, {"SHIPPING_TYPE", "Express"}, {"HAS_SELLER_MEMO", "1"},
                  {"HAS_BUYER_MESSAGE", "1"}})};
    const QJsonArray filter{QJsonObject{{"EXP_NET_NAME", "中通快递"}, {"EXP_NET_ID", "1502"}},
                            QJsonObject{{"EXP_NET_NAME", "顺丰速运"}, {"EXP_NET_ID", 1001}}};
    OnLinePaySelecExpress* page = shownPage(orders, filter);
    QCOMPARE(m_service->requests(kList).first().body, firstListBody().toUtf8());
    QCOMPARE(m_service->requests(kList).first().target, QByteArray("/expressOnlineChooseExpressAction.aspx?"));
    // The first trade opens in the side panel.
    QCOMPARE(m_service->requests(kDetail).first().body, QByteArray("tradeId=770001&flag=1"));

    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QCOMPARE(table->columnCount(), 11);
    QCOMPARE(table->horizontalHeaderItem(7)->text(), QStringLiteral("快递网络"));
    const auto badges = [table](int row) {
        const QTableWidgetItem* item = table->item(row, 1);
        return item ? plainOf(item->data(RichTextDelegate::RichTextRole).toString()).simplified() : QString();
    };
    QCOMPARE(badges(0), QStringLiteral("址 退"));
    QCOMPARE(badges(1), QStringLiteral("合 可"));
    QCOMPARE(badges(2), QStringLiteral("备 留"));
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("770001"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QStringList cells;
    for (int column = 2; column <= 10; ++column)
        cells << table->item(0, column)->text();
    QCOMPARE(cells, (QStringList{"3912004500001", "广东省深圳市", "128.00", "0.50", "快递", "中通快递",
                                 "李师傅13800000001", "8.00", "示例旗舰店"}));
    QCOMPARE(table->item(1, 6)->text(), QStringLiteral("free"));
    QCOMPARE(table->item(2, 6)->text(), QStringLiteral("Express"));

    auto* couriersCombo = child<QComboBox>(page, "m_expNamecom_comboBox");
    QCOMPARE(couriersCombo->count(), 3);
    QCOMPARE(couriersCombo->itemData(2).toString(), QStringLiteral("1001"));

    // The filters go into the next search; the first page again.
    child<QLineEdit>(page, "m_TradeID_lineEdit")->setText("39120&45");
    couriersCombo->setCurrentIndex(1);
    child<QComboBox>(page, "m_dealStatuscom_comboBox")->setCurrentText("超区");
    child<QComboBox>(page, "m_Logistics_comboBox")->setCurrentText("次日必达");
    child<QLineEdit>(page, "m_StartTime_lineEdit")->setText("2024-05-01");
    child<QLineEdit>(page, "m_EndTime_lineEdit")->setText("2024-05-31");
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QCOMPARE(m_service->last().body,
             QByteArray("expNetId=1502&matchexpMark=2&noticeStatu=&page=1&paymentType=1&qubeginTime=2024-05-01"
                        "&quendTime=2024-05-31&receiverCountyId=&rows=50&shippingType=25&shopId=&sidx=&sord=asc"
                        "&tids=39120%2645&"));
}

void TestCourierChoice::listEdgeReplies()
{
    OnLinePaySelecExpress* page = shownPage({order(1), order(2)});
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    const auto refresh = [&](const ScriptedReply& reply) {
        m_service->setReply(kList, reply);
        const int before = m_service->count(kList);
        child<QPushButton>(page, "resetBtn")->click();
        QTRY_COMPARE(m_service->count(kList), before + 1);
        QTRY_VERIFY(testkit::transfersDone(page));
    };
    refresh(ScriptedReply::success(QJsonObject()));
    QCOMPARE(table->rowCount(), 2);
    refresh(ScriptedReply::error("会话已过期"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("会话已过期"));
    QCOMPARE(table->rowCount(), 2);
    auto* couriers = child<QTableWidget>(page->findChild<expdetail*>(), "expTable");
    QVERIFY(couriers->isEnabled());
    refresh(listReply({}, {QJsonObject{{"EXP_NET_NAME", "韵达快递"}, {"EXP_NET_ID", "1504"}}}));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(child<QComboBox>(page, "m_expNamecom_comboBox")->count(), 2);
    QCOMPARE(m_service->count(kDetail), 1);
    // The side panel no longer offers a courier for the trade the list dropped.
    QCOMPARE(couriers->rowCount(), 0);
    QVERIFY(!couriers->isEnabled());
}

void TestCourierChoice::lateListReplyIsDropped()
{
    OnLinePaySelecExpress* page = shownPage({order(1)});
    // The earlier list is held until the later one is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kList, listReply({order(5), order(6), order(7)}).heldUntil([answer] { return *answer; }));
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    m_service->queueReply(kList, listReply({order(8), order(9)}));
    child<QPushButton>(page, "resetBtn")->click();
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow earlier list is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("3912004500008"));
}

void TestCourierChoice::queryAndReset()
{
    OnLinePaySelecExpress* page = shownPage({order(1)});
    child<QLineEdit>(page, "m_StartTime_lineEdit")->setText("2024-05-31");
    child<QLineEdit>(page, "m_EndTime_lineEdit")->setText("2024-05-01");
    child<QPushButton>(page, "queryBtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kList), 1);

    child<QLineEdit>(page, "m_EndTime_lineEdit")->clear();
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    const QByteArray searched = m_service->last().body;
    QVERIFY(searched.contains("qubeginTime=2024-05-31&quendTime=" + QDate::currentDate().toString("yyyy-MM-dd").toUtf8()));

    // Reset empties the filters and lists what they show.
    child<QPushButton>(page, "resetBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QCOMPARE(m_service->last().body, firstListBody().toUtf8());
    QCOMPARE(child<QLineEdit>(page, "m_StartTime_lineEdit")->text(), QString());
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 4);
    QCOMPARE(m_service->last().body, firstListBody().toUtf8());

    // So does showing the page again after a filtered search.
    child<QLineEdit>(page, "m_TradeID_lineEdit")->setText("3912004500001");
    child<QComboBox>(page, "m_dealStatuscom_comboBox")->setCurrentText("已选快递");
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 5);
    QVERIFY(m_service->requests(kList).last().body.contains("matchexpMark=1&"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kList), 6);
    QCOMPARE(m_service->requests(kList).last().body, firstListBody().toUtf8());
    QCOMPARE(child<QLineEdit>(page, "m_TradeID_lineEdit")->text(), QString());
    QCOMPARE(child<QComboBox>(page, "m_dealStatuscom_comboBox")->currentText(), QStringLiteral("全部"));
}

void TestCourierChoice::actions_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("replies");  // "action|json"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("posted");   // "target body"
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("requeries");
    QTest::addColumn<QStringList>("pages");

    const QString ok = R"({"RESULT":"success","DATA":{}})";
    const QString odd = R"({"RESULT":"pending","DATA":{}})";
    const QString refundQuestion = "信息提示: 您所选择的交易中包含已申请退款交易，是否继续？";
    const QString weightQuestion = "信息提示: 包含未估算重量的交易，您确定要继续比价吗？\n确定将按首重进行比价，您也可以";
    const QString check2 = "/expressCheckChooseExpressAction.aspx? ids=770001,770002&onlineordelivery=1&nohouseIds=&flag=0";
    const QString match2 = "/autoMatchExpChooseExpressAction.aspx? ids=770001,770002&onlineordelivery=1&flag=1"
                           "&noMatchIds=770001,770002";

    QTest::newRow("recall, none ticked") << "recall" << QList<int>{} << QStringList{} << QStringList{}
                                         << QStringList{} << QStringList{"请先选择要撤回的交易！"} << 0 << QStringList{};
    QTest::newRow("recall two") << "recall" << QList<int>{2, 0} << QStringList{"recallToOrderDealChooseExpressAction|" + ok}
                                << QStringList{} << QStringList{"/recallToOrderDealChooseExpressAction.aspx? ids=770001,770003"}
                                << QStringList{"操作成功"} << 1 << QStringList{};
    QTest::newRow("recall refused") << "recall" << QList<int>{0}
                                    << QStringList{R"(recallToOrderDealChooseExpressAction|{"RESULT":"error","DATA":{"MSG":"交易已发货"}})"}
                                    << QStringList{} << QStringList{"/recallToOrderDealChooseExpressAction.aspx? ids=770001"}
                                    << QStringList{"交易已发货"} << 1 << QStringList{};
    QTest::newRow("recall, unknown word") << "recall" << QList<int>{0} << QStringList{"recallToOrderDealChooseExpressAction|" + odd}
                                          << QStringList{} << QStringList{"/recallToOrderDealChooseExpressAction.aspx? ids=770001"}
                                          << QStringList{"撤回交易到待发货区失败"} << 1 << QStringList{};
    QTest::newRow("weight, an item without weight") << "weight" << QList<int>{1}
                                                    << QStringList{R"(toCountWeight|{"RESULT":"success","DATA":{"WEIGHT":"0"}})"}
                                                    << QStringList{"去设置重量"} << QStringList{"/toCountWeight.aspx? orderId=770002"}
                                                    << QStringList{"您选择的交易中有宝贝没有设置重量！去设置重量"} << 0
                                                    << QStringList{"1024"};
    QTest::newRow("weight, box closed") << "weight" << QList<int>{1}
                                        << QStringList{R"(toCountWeight|{"RESULT":"success","DATA":{"WEIGHT":"0"}})"}
                                        << QStringList{} << QStringList{"/toCountWeight.aspx? orderId=770002"}
                                        << QStringList{"您选择的交易中有宝贝没有设置重量！去设置重量"} << 0 << QStringList{};
    QTest::newRow("weight counted") << "weight" << QList<int>{0, 1}
                                    << QStringList{R"(toCountWeight|{"RESULT":"success","DATA":{"WEIGHT":"1.5"}})"}
                                    << QStringList{} << QStringList{"/toCountWeight.aspx? orderId=770001,770002"}
                                    << QStringList{"操作成功"} << 1 << QStringList{};
    QTest::newRow("weight, unknown word") << "weight" << QList<int>{0} << QStringList{"toCountWeight|" + odd}
                                          << QStringList{} << QStringList{"/toCountWeight.aspx? orderId=770001"}
                                          << QStringList{"估算重量失败"} << 1 << QStringList{};
    QTest::newRow("weight, none ticked") << "weight" << QList<int>{} << QStringList{} << QStringList{}
                                         << QStringList{} << QStringList{"请选择要操作的交易！"} << 0 << QStringList{};
    QTest::newRow("print") << "print" << QList<int>{0} << QStringList{"moveToPrintPrintAction|" + ok} << QStringList{}
                           << QStringList{"/moveToPrintPrintAction.aspx? ids=770001&onlineordelivery=1&sendWareHouseId=WH3"}
                           << QStringList{"操作成功"} << 1 << QStringList{};
    QTest::newRow("print, a trade without courier") << "print" << QList<int>{0, 1} << QStringList{} << QStringList{}
                                                    << QStringList{} << QStringList{"存在未选快递的订单，请先选择快递！"}
                                                    << 0 << QStringList{};
    QTest::newRow("print, none ticked") << "print" << QList<int>{} << QStringList{} << QStringList{} << QStringList{}
                                        << QStringList{"请选择要操作的交易！"} << 0 << QStringList{};
    QTest::newRow("print, unknown word") << "print" << QList<int>{0} << QStringList{"moveToPrintPrintAction|" + odd}
                                         << QStringList{}
                                         << QStringList{"/moveToPrintPrintAction.aspx? ids=770001&onlineordelivery=1&sendWareHouseId=WH3"}
                                         << QStringList{"加入打印区失败"} << 1 << QStringList{};
    QTest::newRow("print, refund confirmed") << "print" << QList<int>{0, 2} << QStringList{"moveToPrintPrintAction|" + ok}
                                             << QStringList{"确定"}
                                             << QStringList{"/moveToPrintPrintAction.aspx? ids=770001,770003&onlineordelivery=1&sendWareHouseId=WH3"}
                                             << QStringList{refundQuestion, "操作成功"} << 1 << QStringList{};
    QTest::newRow("print, refund cancelled") << "print" << QList<int>{2} << QStringList{} << QStringList{}
                                             << QStringList{} << QStringList{refundQuestion} << 0 << QStringList{};
    QTest::newRow("area, two boxes")
        << "area" << QList<int>{0}
        << QStringList{R"(selectExpByAreaChooseExpressAction|{"RESULT":"success","DATA":{"NOSETAREA":"西藏,新疆","AREACOUNT":"3","EXCEEDCOUNT":"1"}})"}
        << QStringList{} << QStringList{"/selectExpByAreaChooseExpressAction.aspx? ids=770001"}
        << QStringList{"以下省份未设置快递分区，请设置:西藏,新疆", "3条匹配成功，1条匹配失败!"} << 2 << QStringList{};
    QTest::newRow("area, nothing to tell") << "area" << QList<int>{0}
                                           << QStringList{"selectExpByAreaChooseExpressAction|" + ok} << QStringList{}
                                           << QStringList{"/selectExpByAreaChooseExpressAction.aspx? ids=770001"}
                                           << QStringList{} << 0 << QStringList{};
    QTest::newRow("area refused") << "area" << QList<int>{0}
                                  << QStringList{R"(selectExpByAreaChooseExpressAction|{"RESULT":"error","DATA":{"MSG":"未开通"}})"}
                                  << QStringList{} << QStringList{"/selectExpByAreaChooseExpressAction.aspx? ids=770001"}
                                  << QStringList{"未开通"} << 0 << QStringList{};
    QTest::newRow("area, refund confirmed")
        << "area" << QList<int>{2}
        << QStringList{R"(selectExpByAreaChooseExpressAction|{"RESULT":"success","DATA":{"AREACOUNT":"1","EXCEEDCOUNT":"0"}})"}
        << QStringList{"确定"} << QStringList{"/selectExpByAreaChooseExpressAction.aspx? ids=770003"}
        << QStringList{refundQuestion, "1条匹配成功，0条匹配失败!"} << 1 << QStringList{};
    QTest::newRow("price") << "price" << QList<int>{1, 0}
                           << QStringList{R"(expressCheckChooseExpressAction|{"RESULT":"success","DATA":{"NOWEIGHT":"0"}})",
                                          R"(autoMatchExpChooseExpressAction|{"RESULT":"success","DATA":{"AREACOUNT":"2","NOFEIGHTCOUNT":"1"}})"}
                           << QStringList{} << QStringList{check2, match2}
                           << QStringList{"2条匹配成功,1条匹配失败。失败原因：1条订单未设置运价."} << 1 << QStringList{};
    QTest::newRow("price, all matched") << "price" << QList<int>{0, 1}
                                        << QStringList{R"(expressCheckChooseExpressAction|{"RESULT":"success","DATA":{}})",
                                                       R"(autoMatchExpChooseExpressAction|{"RESULT":"success","DATA":{"AREACOUNT":"2","NOFEIGHTCOUNT":"0"}})"}
                                        << QStringList{} << QStringList{check2, match2}
                                        << QStringList{"2条匹配成功,0条匹配失败。"} << 1 << QStringList{};
    QTest::newRow("price without weights, go on")
        << "price" << QList<int>{0, 1}
        << QStringList{R"(expressCheckChooseExpressAction|{"RESULT":"success","DATA":{"NOWEIGHT":"1"}})",
                       R"(autoMatchExpChooseExpressAction|{"RESULT":"success","DATA":{"AREACOUNT":"2","NOFEIGHTCOUNT":"0"}})"}
        << QStringList{"确定"} << QStringList{check2, match2}
        << QStringList{weightQuestion, "2条匹配成功,0条匹配失败。"} << 1 << QStringList{};
    QTest::newRow("price without weights, to the weights")
        << "price" << QList<int>{0, 1}
        << QStringList{R"(expressCheckChooseExpressAction|{"RESULT":"success","DATA":{"NOWEIGHT":"1"}})"}
        << QStringList{"去设置重量"} << QStringList{check2} << QStringList{weightQuestion} << 0 << QStringList{"1024"};
    QTest::newRow("price check refused")
        << "price" << QList<int>{0, 1}
        << QStringList{R"(expressCheckChooseExpressAction|{"RESULT":"error","DATA":{"MSG":"未设置运价"}})"}
        << QStringList{} << QStringList{check2} << QStringList{"未设置运价"} << 0 << QStringList{};
    QTest::newRow("by hand") << "hand" << QList<int>{0} << QStringList{} << QStringList{} << QStringList{}
                             << QStringList{"指定快递: 请选快递"} << 0 << QStringList{};
    QTest::newRow("by hand, none ticked") << "hand" << QList<int>{} << QStringList{} << QStringList{} << QStringList{}
                                          << QStringList{"请选择要操作的交易！"} << 0 << QStringList{};
    QTest::newRow("material") << "material" << QList<int>{2, 0} << QStringList{} << QStringList{}
                              << QStringList{"/queryMaterialsShopMaterials.aspx "}
                              << QStringList{"更换包材: 名称\n类别"} << 0 << QStringList{};
}

void TestCourierChoice::actions()
{
    QFETCH(QString, trigger);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, boxes);
    QFETCH(int, requeries);
    QFETCH(QStringList, pages);

    OnLinePaySelecExpress* page = shownPage({order(1), order(2, {{"EXP_NET_NAME", ""}}), order(3, {{"HAS_REFUND", "1"}})});
    for (const QString& reply : replies)
        m_service->setReply(reply.section('|', 0, 0), ScriptedReply::json(reply.section('|', 1).toUtf8()));
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);
    for (const QString& answer : answers)
        m_boxes->answerNext(answer);
    QSignalSpy pageSpy(page, &OnLinePaySelecExpress::sigSetWightChangePage);
    m_service->clearRequests();

    const auto menuAction = [page](const QString& text) {
        for (QAction* action : child<QMenu>(page, "courierMenu")->actions())
            if (action->text() == text)
                action->trigger();
    };
    if (trigger == "recall")
        child<QPushButton>(page, "m_UndoToSend_btn")->click();
    else if (trigger == "weight")
        child<QPushButton>(page, "m_estweight_btn")->click();
    else if (trigger == "print")
        child<QPushButton>(page, "goPrintBtn")->click();
    else if (trigger == "material")
        child<QPushButton>(page, "m_selmaterial_btn")->click();
    else if (trigger == "hand")
        menuAction("指定快递");
    else if (trigger == "area")
        menuAction("分区选快递");
    else
        menuAction("比价选快递");

    const auto sent = [this] {
        QStringList list;
        for (const RecordedRequest& request : m_service->requests())
            if (request.action != QLatin1String(kList) && request.action != QLatin1String(kDetail))
                list << QString::fromUtf8(request.target + ' ' + request.body);
        return list;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sent().size() >= posted.size() && m_boxes->count() >= boxes.size()
                                 && m_service->count(kList) >= requeries,
                             TestKit::kConditionWaitMs);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is sent or told
    QCOMPARE(sent(), posted);

    QCOMPARE(boxTexts(), boxes);
    QCOMPARE(m_service->count(kList), requeries);
    QStringList numbers;
    for (const QList<QVariant>& emitted : pageSpy)
        numbers << emitted.first().toString();
    QCOMPARE(numbers, pages);
}

void TestCourierChoice::weightFlagClearedOnEveryWeightReply()
{
    OnLinePaySelecExpress* page = shownPage({order(1)});
    child<CTableWidget>(page, "m_tableWidget")->item(0, 0)->setCheckState(Qt::Checked);
    m_service->setReply("toCountWeight", ScriptedReply::success(QJsonObject{{"WEIGHT", "2.0"}}));
    child<QPushButton>(page, "m_estweight_btn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("操作成功"));

    // A later recall whose reply carries "WEIGHT" "0" is a recall all the same.
    m_service->setReply("recallToOrderDealChooseExpressAction",
                        ScriptedReply::success(QJsonObject{{"WEIGHT", "0"}}));
    QTRY_VERIFY(child<QPushButton>(page, "m_UndoToSend_btn")->isEnabled());
    child<QPushButton>(page, "m_UndoToSend_btn")->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->last().text, QStringLiteral("操作成功"));
}

void TestCourierChoice::actionButtonWaitsForItsReply()
{
    OnLinePaySelecExpress* page = shownPage({order(1)});
    child<CTableWidget>(page, "m_tableWidget")->item(0, 0)->setCheckState(Qt::Checked);
    m_service->setReply("moveToPrintPrintAction", ScriptedReply::success(QJsonObject()).delayed(200));
    auto* print = child<QPushButton>(page, "goPrintBtn");
    print->click();
    QVERIFY(!print->isEnabled());
    QVERIFY(child<QPushButton>(page, "m_UndoToSend_btn")->isEnabled());
    print->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QVERIFY(print->isEnabled());
    QCOMPARE(m_service->count("moveToPrintPrintAction"), 1);

    // A transfer that fails frees the button too.
    m_service->setReply("selectExpByAreaChooseExpressAction", ScriptedReply::dropped());
    child<QMenu>(page, "courierMenu")->actions().at(2)->trigger();
    auto* menuButton = child<QPushButton>(page, "m_SelectExpres_Btn");
    QVERIFY(!menuButton->isEnabled());
    QTRY_VERIFY(menuButton->isEnabled());
}

void TestCourierChoice::standinRepliesCarryATradeToPrint()
{
    // With the stand-in's own replies a listed trade that has its courier
    // goes to the print queue, and the list is asked for again.
    // The demo account's session, as the login leaves it.
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* page = new OnLinePaySelecExpress(nullptr);
    m_widgets.append(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QTRY_VERIFY(table->rowCount() > 0);
    QVERIFY(!table->item(0, 7)->text().isEmpty());
    QTRY_VERIFY(child<QTableWidget>(page->findChild<expdetail*>(), "expTable")->rowCount() > 0);
    table->item(0, 0)->setCheckState(Qt::Checked);
    const int lists = m_service->count(kList);
    child<QPushButton>(page, "goPrintBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("操作成功"));
    QCOMPARE(m_service->requests("moveToPrintPrintAction").first().field("ids"),
             table->item(0, 0)->data(Qt::UserRole).toString());
    QTRY_COMPARE(m_service->count(kList), lists + 1);
}

// ---------------------------------------------------------------- pictures

void TestCourierChoice::screenshots()
{
    for (const QString& action : {QString(kList), QString(kDetail), QString(kMaterials)})
        m_service->setReply(action, ScriptedReply::json(standinReply(action)));
    auto* page = new OnLinePaySelecExpress(nullptr);
    m_widgets.append(page);
    page->resize(1400, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QTRY_VERIFY(table->rowCount() > 0);
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatingPanel");
    panel->findChild<QPushButton*>()->click();
    auto* detail = page->findChild<expdetail*>();
    QTRY_VERIFY(detail->isVisible());
    QTRY_VERIFY(child<QTableWidget>(detail, "expTable")->rowCount() > 0);
    // The detail shows above the panel's white backdrop.
    QWidget* atCentre = panel->childAt(detail->geometry().center());
    QVERIFY(atCentre && (atCentre == detail || detail->isAncestorOf(atCentre)));
    QTest::qWait(200);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "courierchoice_page_with_detail")));
    child<QTabWidget>(detail, "tabWidget")->setCurrentIndex(1);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(detail, "courierchoice_detail_trade")));

    m_boxes->setEnabled(false);
    auto* material = new exhangematerial(page);
    material->queryMaterials("880001");
    material->show();
    QTRY_VERIFY(child<QTableWidget>(material, "materialList")->rowCount() > 0);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(material, "courierchoice_material_dialog")));
    material->close();

    auto* courier = new selectexp(page);
    courier->setTradeIDs("880001");
    courier->setResizable(true);
    courier->setFixedSize(300, 181);
    courier->show();
    child<ZORVA::gui::CExpListEdit>(courier, "expedt")->recvSelectExpInfo("中通快递", "1502");
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(courier, "courierchoice_change_courier_dialog")));
    courier->close();
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestCourierChoice)
#include "tst_courierchoice.moc"
