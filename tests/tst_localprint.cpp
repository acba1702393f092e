// The print road of the trades kept in the local tables: the print-data
// builder, the sender-address table, the region lookup and the waybill and
// packing-list print pages.
#include "baseSet/addressresult.h"
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "printerManage/PrintPa/printexpress.h"
#include "printerManage/PrintPa/printpack.h"
#include "printerManage/printjson.h"
#include "printerstate.h"
#include "public/DB/sqloperation.h"
#include "public/db/areaoperations.h"
#include "public/db/sqloperationS.h"
#include "quirefold.h"

#include "finders.h"
#include "modalanswerer.h"
#include "mouse.h"
#include "printcheck.h"
#include "storefaults.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using ZORVA::area::AreaOperations;
using ZORVA::area::zorva_city_t;
using ZORVA::area::zorva_county_t;
using ZORVA::area::zorva_province_t;
using ZORVA::baseSet::AddressResultTable;
using ZORVA::platform::FakePrinterState;
using ZORVA::platform::PrinterState;
using ZORVA::platform::PrinterStatus;
using ZORVA::Print::ConfigExpressList;
using ZORVA::Print::ConfigPackingList;
using ZORVA::Print::PrintExpress;
using ZORVA::Print::QuireFold;
using ZORVA::printJsonUse::printJson;
using ZORVA::printpack_ui::PrintPack;
using testkit::child;

using Row = QVariantMap;

namespace {

const QString kNoSenderPrefix = QStringLiteral("信息提示: 请到 基础设置 ->地址管理 为店铺   ");
const QString kNoSenderSuffix = QStringLiteral("   设置默认地址！  ");

ZORVA::sql::sqlOperationS* brova()
{
    return ZORVA::sql::sqlOperationS::GetInstance();
}

void insert(const QString& table, const Row& row)
{
    if (brova()->insert(table, row.keys(), row.values()) < 0)
        qFatal("fixture row of %s not written", qPrintable(table));
}

// The rows of many inserts in one transaction.
void insertMany(const QString& table, const QList<Row>& rows)
{
    QList<ZORVA::sql::BoundStatement> statements;
    for (const Row& row : rows)
        statements << ZORVA::sql::sqlGateway::insertStatement(table, row.keys(), row.values());
    if (brova()->transaction(statements) != 0)
        qFatal("fixture rows of %s not written", qPrintable(table));
}

Row with(Row row, const Row& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// A trade of the shop, as the trade download keeps it.
Row tradeInfo(const QString& tid, const QString& shop, const Row& changes = Row())
{
    return with(Row{{"tid", tid},
                    {"seller_nick", "小鱼"},
                    {"title", shop},
                    {"receiver_city", "杭州市"},
                    {"buyer_nick", "buyer_a"},
                    {"post_fee", "10.00"},
                    {"receiver_zip", "310000"},
                    {"buyer_message", "请尽快发货"},
                    {"receiver_district", "西湖区"},
                    {"receiver_state", "浙江省"},
                    {"receiver_mobile", "13800000001"},
                    {"receiver_phone", "0571-88888888"},
                    {"pay_time", "2015-06-08 10:00:00"},
                    {"num", "5"},
                    {"seller_mobile", "13900000002"},
                    {"seller_phone", "0571-66666666"},
                    {"receiver_address", "文三路 1 号"},
                    {"receiver_name", "张三"},
                    {"price", "35.00"},
                    {"express_num", "1502"},
                    {"payment", "42.00"},
                    {"seller_memo", "送小礼物"},
                    {"express_net", "中通快递"},
                    {"trade_type", "fixed"},
                    {"trade_status", "WAIT_SELLER_SEND_GOODS"}},
                changes);
}

Row tradeRow(const QString& tid, const Row& changes = Row())
{
    return with(Row{{"tid", tid}, {"discount_fee", "3.00"}, {"lc_code", "LC01"}, {"title", "小鱼的店-订单"}}, changes);
}

Row orderRow(const QString& tid, const QString& item, const QString& totalFee, const QString& num)
{
    return Row{{"tid", tid},
               {"num_iid", item},
               {"outer_iid", "A-" + item},
               {"title", "商品" + item},
               {"payment", totalFee},
               {"adjust_fee", "0.00"},
               {"price", "12.50"},
               {"num", num},
               {"status", "WAIT_SELLER_SEND_GOODS"},
               {"total_fee", totalFee}};
}

Row senderRow(const QString& shop, const QString& contactId, const QString& isDefault = "1")
{
    return Row{{"shop_name", shop},         {"contact_id", contactId},   {"contact_name", "李四"},
               {"province", "浙江省"},      {"city", "杭州市"},          {"country", "余杭区"},
               {"addr", "文一西路 99 号"},  {"zip_code", "311100"},      {"phone", "0571-1234"},
               {"mobile_phone", "13700000003"}, {"seller_company", "小鱼公司"}, {"memo", ""},
               {"area_id", "330110"},       {"send_def", isDefault},     {"get_def", "0"},
               {"cancel_def", "0"},         {"modify_date", "2015-06-01 09:00:00"}, {"id", "11" + contactId}};
}

// A whole trade: trade_info, trade, its goods lines.
void addTrade(const QString& tid, const QString& shop, const Row& changes = Row(),
              const QList<Row>& orders = QList<Row>())
{
    insert("trade_info", tradeInfo(tid, shop, changes));
    insert("trade", tradeRow(tid));
    for (const Row& order : orders)
        insert("orders", order);
}

QStringList builtIds(const QJsonArray& array)
{
    QStringList ids;
    for (const QJsonValue& value : array)
        ids << value.toObject().value("ID").toString();
    return ids;
}

// The print data of one trade, as the golden fixture expects it.
QJsonObject goldenTrade()
{
    QJsonObject first{{"ID", "501"},
                      {"INDEX", ""},
                      {"OUTERID", "A-501"},
                      {"PRODUCTNAME", "商品501"},
                      {"TOTALAMOUNT", "25"},
                      {"PRODUCTADJUST", "0.00"},
                      {"PRODUCTPRICE", "12.50"},
                      {"PRODUCTCOUNT", "2"},
                      {"PRODUCTSTATUS", "WAIT_SELLER_SEND_GOODS"},
                      {"TRANSACTIONPRICE", "12.50"},
                      {"PICURL", "goods/tshirt.png"},
                      {"PRODUCTWEIGHT", "0.3"},
                      {"WARESIZE", "L"},
                      {"SHORTTITLE", "T恤"}};
    for (const char* key : {"SENDORDERID", "TAOBAOORDERID", "ORDERAMOUNT", "ORDERSITEMID", "ORDERSID",
                            "SOURCECLASSIFY", "PRODUCTTYPE", "PRODUCTCMP", "PARTNUMBER", "PARTNUMBER2", "HIDDENINFO",
                            "LISTPRICE", "SIGNCOUNT", "DAMAGECOUNT", "LOSTCOUNT", "FENXIAOTYPE", "VIRTUALTYPE",
                            "TAONUMID", "WAREUNIT", "DELIVERYCHARO"})
        first.insert(key, "");
    // An item the item table does not know: no item keys at all.
    const QJsonObject second{{"ID", "502"},
                             {"INDEX", ""},
                             {"OUTERID", "A-502"},
                             {"PRODUCTNAME", "商品502"},
                             {"TOTALAMOUNT", "7"},
                             {"PRODUCTADJUST", "0.00"},
                             {"PRODUCTPRICE", "12.50"},
                             {"PRODUCTCOUNT", "3"},
                             {"PRODUCTSTATUS", "WAIT_SELLER_SEND_GOODS"},
                             {"TRANSACTIONPRICE", "2.33"}};
    QJsonObject trade{{"ORDERLIST", QJsonArray{first, second}},
                      {"ID", "3001"},
                      {"SELLERNICK", "小鱼"},
                      {"SHOPNAME", "小鱼的店"},
                      {"CITYNAME", "杭州市"},
                      {"BUYERNICK", "buyer_a"},
                      {"POSTFEE", "10.00"},
                      {"ZIPCODE", "310000"},
                      {"BUYERMESSAGE", "请尽快发货"},
                      {"RECEIVERDISTRICT", "西湖区"},
                      {"RECEIVERSTATE", "浙江省"},
                      {"RECEIVERSTATECODE", "浙江"},
                      {"RECEIVERMOBILE", "13800000001"},
                      {"RECEIVERPHONE", "0571-88888888"},
                      {"PAYTIME", "2015-06-08 10:00:00"},
                      {"QUANTITY", "5"},
                      {"SELLERMOBILE", "13900000002"},
                      {"SELLERPHONE", "0571-66666666"},
                      {"ADDRESSNAME", "文三路 1 号"},
                      {"CUSTOMERNAME", "张三"},
                      {"PRODUCTPRICE", "35.00"},
                      {"DELIVERYID", "1502"},
                      {"TOTALAMOUNT", "42.00"},
                      {"SERVICEREMARK", "送小礼物"},
                      {"DELCMPNAME", "中通快递"},
                      {"PRODUCTCOUNT", "5"},
                      {"DISCOUNTFEE", "3.00"},
                      {"LCCODE", "LC01"},
                      {"PRODUCTNAME", "小鱼的店-订单"},
                      {"SENDSTATE", "浙江省"},
                      {"SENDDISTRICT", "余杭区"},
                      {"SENADDRESSNAME", "文一西路 99 号"},
                      {"SENZIPCODE", "311100"},
                      {"SENNAME", "李四"},
                      {"SENCITYNAME", "杭州市"},
                      {"SENADDRESSID", "9001"},
                      {"SENCMPNAME", "小鱼公司"},
                      {"TRADENUM", "1"},
                      {"TRADEIDS", "3001"}};
    for (const char* key :
         {"DELIVERYCHAR", "CMPNAME", "PRINTINDEX", "PRINTUSERNAME", "DELIVERYSEQ", "PACKAGECODE", "RECIPADDRESSID",
          "RECIPIENTID", "RECIPPHONEID", "TOTALPRODUCT", "EXPEWAYBILLNUM", "SENDERCOMPANY", "SENSTREETID",
          "PACKAGEDESC", "CURRTIME", "PACKAGEWEIGHT", "SENDORDERID", "TOTALSHIPPING", "ORDERTIME", "RESERVECODE",
          "PRODUCTDESC", "INSURANCE", "BELONGCODE", "RECEIVERCODE", "SELLERCODE", "SIMPLEADDRESS", "SHORTADDRESS",
          "CONSIGNEEBRANCHNAME", "SHIPPINGBRANCHNAME"})
        trade.insert(key, "");
    return trade;
}

// The golden trade and its neighbours for the builder.
void addBuilderFixture()
{
    addTrade("3001", "小鱼的店", Row(), {orderRow("3001", "501", "25", "2"), orderRow("3001", "502", "7", "3")});
    insert("shop_item", Row{{"num_iid", "501"},
                            {"pic_url", "goods/tshirt.png"},
                            {"item_weight", "0.3"},
                            {"item_size", "L"},
                            {"item_short_title", "T恤"}});
    insert("address_result", senderRow("小鱼的店", "9001"));
    // A shop without a default sender address.
    addTrade("3002", "无地址店");
    insert("address_result", senderRow("无地址店", "9002", "0"));
    addTrade("3003", "小鱼的店", Row(), {orderRow("3003", "501", "10", "1")});
    // Known to trade_info only.
    insert("trade_info", tradeInfo("3004", "小鱼的店"));
    // No goods lines.
    addTrade("3005", "小鱼的店");
    // A shop name with a quote in it.
    addTrade("3007", "Tom's 店");
    insert("address_result", senderRow("Tom's 店", "9007"));
}

void addExpressTemplate(const QString& name, const QString& courier, const QString& isDefault,
                        const QJsonObject& object = QJsonObject())
{
    QJsonObject json = object;
    if (json.isEmpty()) {
        QFile in(TestKit::TestEnv::distDir() + "/print_express.json");
        if (!in.open(QIODevice::ReadOnly))
            qFatal("no sample waybill");
        json = QJsonDocument::fromJson(in.readAll()).object();
    }
    json.insert("TEMPLATENAME", name);
    json.insert("EXPNETNAME", courier);
    const QString encoded = QString::fromLatin1(QJsonDocument(json).toJson(QJsonDocument::Compact).toBase64());
    if (ZORVA::sql::sqlOperation::GetInstance()->insert(
            "t_express_template",
            QStringList{"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
            QVariantList{name, courier, "0", isDefault, encoded, "0"})
        < 0)
        qFatal("waybill template not written");
}

void addPackTemplate(const QString& name)
{
    QFile in(TestKit::TestEnv::distDir() + "/print_packing.json");
    if (!in.open(QIODevice::ReadOnly))
        qFatal("no sample packing list");
    if (ZORVA::sql::sqlOperation::GetInstance()->insert(
            "t_pack_template", QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
            QVariantList{name, "0", "1", QString::fromLatin1(in.readAll().toBase64())})
        < 0)
        qFatal("packing-list template not written");
}

// The sample waybill with the trade's id as a code, so a printed page can be told by it.
QJsonObject waybillWithTradeCode()
{
    QFile in(TestKit::TestEnv::distDir() + "/print_express.json");
    if (!in.open(QIODevice::ReadOnly))
        qFatal("no sample waybill");
    QJsonObject json = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray items = json.value("ITEMS").toArray();
    items.append(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "BARCODE(ORDER)"}, {"DESC", "123456"},
                             {"X", "40"}, {"Y", "560"}, {"Z", "30"}, {"WIDTH", "260"}, {"HEIGHT", "60"}});
    json.insert("ITEMS", items);
    return json;
}

// The trade rows of a print page's table: column 0's texts (the waybill page
// keeps the trade id there).
QStringList column(QTableWidget* table, int col)
{
    QStringList out;
    for (int row = 1; row < table->rowCount(); ++row)
        out << (table->item(row, col) ? table->item(row, col)->text() : QString());
    return out;
}

QStringList rowTexts(QTableWidget* table, int row)
{
    QStringList out;
    for (int col = 0; col < table->columnCount(); ++col)
        out << (table->item(row, col) ? table->item(row, col)->text() : QString());
    return out;
}

// A click on the check box of a row's first cell, as the user makes it.
void clickCheck(QTableWidget* table, int row, int col = 0)
{
    QTableWidgetItem* item = table->item(row, col);
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = item->checkState();
    const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

void clickCell(QTableWidget* table, int row, int col)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, col)).center());
}

QList<Qt::CheckState> same(int count, Qt::CheckState state)
{
    QList<Qt::CheckState> out;
    for (int i = 0; i < count; ++i)
        out << state;
    return out;
}

QList<Qt::CheckState> checks(QTableWidget* table)
{
    QList<Qt::CheckState> out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->checkState();
    return out;
}

// The print-run windows open now.
QList<QuireFold*> openWindows()
{
    QList<QuireFold*> out;
    for (QuireFold* window : testkit::topLevelsOf<QuireFold>())
        if (window->isVisible())
            out << window;
    return out;
}

void startOn(QuireFold* window, const QString& printer)
{
    auto* printers = child<QComboBox>(window, "m_printerCombo");
    printers->setEditable(true);
    printers->setEditText(printer);
    auto* start = child<QPushButton>(window, "m_startButton");
    QVERIFY(TestKit::waitFor([start] { return start->isEnabled(); }, TestKit::kWorkWaitMs));
    start->click();
}

QStringList windowTrades(QuireFold* window)
{
    int printed = 0;
    return window->getTradeIDList(printed);
}

} // namespace

class TestLocalPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // print-data builder
    void builderGolden();
    void builderCases_data();
    void builderCases();
    void builderPastALostPageBuildsNothing_data();
    void builderPastALostPageBuildsNothing();
    void noSenderBoxShowsMarkupAsText();
    void transactionPrice_data();
    void transactionPrice();
    void nullsAndItemRows();
    void stateShortName_data();
    void stateShortName();
    void debugLineNamesTheTradeOnly();
    void builderBenchmark();

    // sender-address table
    void storeOneAddress_data();
    void storeOneAddress();
    void storeSameContactTwice();
    void replaceIsOneStep();
    void setDefaultSender_data();
    void setDefaultSender();
    void removeAndDefaultLookup();

    // region lookup
    void areaName_data();
    void areaName();
    void provinces();
    void citiesAndCounties();
    void lookupsKeepTheCallersMap();

    // waybill print page
    void expressFilters();
    void expressConditions_data();
    void expressConditions();
    void expressRows();
    void downloadedTradeNotPrinted();
    void expressTemplateState_data();
    void expressTemplateState();
    void expressSelectAll();
    void expressQueryClearsSelectAll();
    void expressPrintChecks_data();
    void expressPrintChecks();
    void expressWindowGetsTheCourier();
    void expressTradesInOneWindowAtATime();
    void pagesGoUnderTheBuildersBox_data();
    void pagesGoUnderTheBuildersBox();
    void expressTemplateList();
    void expressPrintsOnPdfQueue();

    // packing-list print page
    void packFilters();
    void packRows();
    void packQueryReadsTradeOnce();
    void packFilterRows_data();
    void packFilterRows();
    void packSelectAll();
    void packCheckMessages_data();
    void packCheckMessages();
    void packBuildFailure();
    void packWindowOnlyWithTemplate();
    void packTemplatesFailingPartWayAreTold();
    void packSecondPrintDuringRun();
    void packTemplateListOnce();
    void packClosedWindowsGoWithThePage();
    void packPrintsOnPdfQueue();

    void screenshots();

private:
    PrintExpress* makeExpress();
    PrintPack* makePack();
    void addPageFixture();

    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    FakePrinterState m_printers;
    QList<QPointer<QWidget>> m_widgets;
};

void TestLocalPrint::init()
{
    m_env = new TestKit::TestEnv;
    m_boxes = new TestKit::ModalAnswerer;
    m_printers = FakePrinterState();
    m_printers.printerNames = QStringList{"PDF", "Office"};
    m_printers.defaultName = "PDF";
    m_printers.statuses.insert("PDF", FakePrinterState::make(PrinterStatus::Idle));
    m_printers.statuses.insert("Office", FakePrinterState::make(PrinterStatus::Idle));
    PrinterState::setInstance(&m_printers);
}

void TestLocalPrint::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    // Windows the pages opened without a parent.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QuireFold*>(window) || qobject_cast<ConfigExpressList*>(window)
            || qobject_cast<ConfigPackingList*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : qAsConst(windows))
        delete window.data();
    PrinterState::setInstance(nullptr);
    delete m_boxes;
    delete m_env;
}

PrintExpress* TestLocalPrint::makeExpress()
{
    auto* page = new PrintExpress;
    m_widgets << page;
    page->resize(1100, 500);
    return page;
}

PrintPack* TestLocalPrint::makePack()
{
    auto* page = new PrintPack;
    m_widgets << page;
    page->resize(800, 500);
    return page;
}

// ---------------------------------------------------------------- print-data builder

void TestLocalPrint::builderGolden()
{
    addBuilderFixture();
    QVector<QString> ids{"3001"};
    QJsonArray out;
    QVERIFY(printJson::GetInstance()->AddJsonArrList(ids, out));
    QCOMPARE(out.size(), 1);
    const QJsonObject built = out.first().toObject();
    const QJsonObject golden = goldenTrade();
    for (const QString& key : golden.keys())
        QVERIFY2(built.value(key) == golden.value(key), qPrintable(key));
    QCOMPARE(built, golden);
    QCOMPARE(built.size(), 68);
    int empty = 0;
    for (const QJsonValue& value : built)
        empty += value.isString() && value.toString().isEmpty() ? 1 : 0;
    QCOMPARE(empty, 29);
    QCOMPARE(built.value("TRADEIDS"), built.value("ID"));
    QCOMPARE(m_boxes->count(), 0);
}

void TestLocalPrint::builderCases_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("built");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("no ids") << QStringList() << true << QStringList() << QStringList();
    QTest::newRow("two trades") << QStringList{"3001", "3003"} << true << QStringList{"3001", "3003"} << QStringList();
    QTest::newRow("second trade without sender") << QStringList{"3001", "3002", "3003"} << false
                                                 << QStringList{"3001"}
                                                 << QStringList{kNoSenderPrefix + "无地址店" + kNoSenderSuffix};
    QTest::newRow("missing from trade") << QStringList{"3004"} << false << QStringList() << QStringList();
    QTest::newRow("missing from trade_info") << QStringList{"3999"} << false << QStringList() << QStringList();
    QTest::newRow("stops at the first failure") << QStringList{"3001", "3004", "3003"} << false
                                                << QStringList{"3001"} << QStringList();
    QTest::newRow("no goods lines") << QStringList{"3005"} << true << QStringList{"3005"} << QStringList();
    QTest::newRow("empty id") << QStringList{""} << false << QStringList() << QStringList();
    QTest::newRow("id read as text, not as a condition")
        << QStringList{"3001 or 1=1"} << false << QStringList() << QStringList();
    QTest::newRow("shop name with a quote") << QStringList{"3007"} << true << QStringList{"3007"} << QStringList();
}

void TestLocalPrint::builderCases()
{
    QFETCH(QStringList, ids);
    QFETCH(bool, ok);
    QFETCH(QStringList, built);
    QFETCH(QStringList, boxes);
    addBuilderFixture();
    QVector<QString> list = ids.toVector();
    QJsonArray out;
    QCOMPARE(printJson::GetInstance()->AddJsonArrList(list, out), ok);
    QCOMPARE(builtIds(out), built);
    QCOMPARE(m_boxes->texts(), boxes);
    for (const QJsonValue& value : qAsConst(out)) {
        const QJsonObject trade = value.toObject();
        QCOMPARE(trade.size(), 68);
        QCOMPARE(trade.value("TRADENUM").toString(), QStringLiteral("1"));
        QCOMPARE(trade.value("TRADEIDS"), trade.value("ID"));
        QVERIFY(trade.value("ORDERLIST").isArray());
    }
    if (built.contains("3005"))
        QCOMPARE(out.last().toObject().value("ORDERLIST").toArray(), QJsonArray());
    if (built.contains("3007"))
        QCOMPARE(out.last().toObject().value("SENADDRESSID").toString(), QStringLiteral("9007"));
}

void TestLocalPrint::builderPastALostPageBuildsNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");  // a text column the filler rows take
    // Tables read whole for a batch (a look-up by an index never meets the
    // lost page, and is a sound read).
    QTest::newRow("goods lines") << "orders" << "buyer_nick";
    QTest::newRow("sender addresses") << "address_result" << "memo";
}

// Print data is never built from a table read in part: a trade without its
// goods lines, items or sender would print as if it had none. The builder
// fails (the page says it could not read the print data) and asks nothing.
void TestLocalPrint::builderPastALostPageBuildsNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    addBuilderFixture();
    const QString brova = m_env->path(QStringLiteral("DB/brova.db"));
    TestKit::addLeafRows(brova, table, column, 5);
    QVector<QString> ids{QStringLiteral("3001")};
    {
        TestKit::DamagedPage damage(brova, table);
        QVERIFY(damage.isDamaged());
        QJsonArray out;
        QVERIFY(!printJson::GetInstance()->AddJsonArrList(ids, out));
        QCOMPARE(out.size(), 0);
        QCOMPARE(m_boxes->texts(), QStringList());
    }
    QJsonArray out;
    QVERIFY(printJson::GetInstance()->AddJsonArrList(ids, out));
    QCOMPARE(builtIds(out), QStringList{"3001"});
    QCOMPARE(out.first().toObject().value("ORDERLIST").toArray().size(), 2);
}

void TestLocalPrint::noSenderBoxShowsMarkupAsText()
{
    addTrade("3008", "<b>粗体店</b>");
    QJsonArray out;
    QVERIFY(!printJson::GetInstance()->AddJsonArr(out, "3008"));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY2(testkit::plainOf(m_boxes->last().text).contains("<b>粗体店</b>"), qPrintable(m_boxes->last().text));
}

void TestLocalPrint::transactionPrice_data()
{
    QTest::addColumn<QString>("totalFee");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("price");
    QTest::newRow("25 / 2") << "25" << "2" << "12.50";
    QTest::newRow("7 / 3") << "7" << "3" << "2.33";
    QTest::newRow("2 / 3 rounds up") << "2" << "3" << "0.67";
    QTest::newRow("count 0") << "5" << "0" << "0.00";
    QTest::newRow("no count") << "5" << "" << "0.00";
    QTest::newRow("count not a number") << "5" << "x" << "0.00";
    QTest::newRow("no total") << "" << "2" << "0.00";
    QTest::newRow("tiny count overflows") << "1e10" << "1e-300" << "0.00";
}

void TestLocalPrint::transactionPrice()
{
    QFETCH(QString, totalFee);
    QFETCH(QString, num);
    QFETCH(QString, price);
    addTrade("4001", "小鱼的店", Row(), {orderRow("4001", "601", totalFee, num)});
    insert("address_result", senderRow("小鱼的店", "9001"));
    QJsonArray out;
    QVERIFY(printJson::GetInstance()->AddJsonArr(out, "4001"));
    const QJsonObject line = out.first().toObject().value("ORDERLIST").toArray().first().toObject();
    QCOMPARE(line.value("TRANSACTIONPRICE").toString(), price);
    QCOMPARE(line.value("PRODUCTCOUNT").toString(), num);
}

void TestLocalPrint::nullsAndItemRows()
{
    // NULL columns read as empty text, never as a JSON null.
    addTrade("4002", "小鱼的店", Row{{"receiver_phone", QVariant()}, {"buyer_message", QVariant()}},
             {orderRow("4002", "701", "9", "1")});
    insert("address_result", with(senderRow("小鱼的店", "9001"), Row{{"zip_code", QVariant()}}));
    // Two item rows for one item: the one returned last stands.
    insert("shop_item", Row{{"num_iid", "701"}, {"pic_url", "a.png"}, {"item_weight", "1"},
                            {"item_size", "S"}, {"item_short_title", "旧"}});
    insert("shop_item", Row{{"num_iid", "701"}, {"pic_url", "b.png"}, {"item_weight", "2"},
                            {"item_size", QVariant()}, {"item_short_title", "新"}});
    QJsonArray out;
    QVERIFY(printJson::GetInstance()->AddJsonArr(out, "4002"));
    const QJsonObject trade = out.first().toObject();
    for (const char* key : {"RECEIVERPHONE", "BUYERMESSAGE", "SENZIPCODE"}) {
        QVERIFY2(trade.value(key).isString(), key);
        QCOMPARE(trade.value(key).toString(), QString());
    }
    const QJsonObject line = trade.value("ORDERLIST").toArray().first().toObject();
    QCOMPARE(line.value("PICURL").toString(), QStringLiteral("b.png"));
    QCOMPARE(line.value("PRODUCTWEIGHT").toString(), QStringLiteral("2"));
    QCOMPARE(line.value("SHORTTITLE").toString(), QStringLiteral("新"));
    QVERIFY(line.value("WARESIZE").isString());
    QCOMPARE(line.size(), 34);
    // Two default sender addresses: the first row returned is used.
    insert("address_result", with(senderRow("小鱼的店", "9010"), Row{{"addr", "第二个地址"}}));
    out = QJsonArray();
    QVERIFY(printJson::GetInstance()->AddJsonArr(out, "4002"));
    QCOMPARE(out.first().toObject().value("SENADDRESSID").toString(), QStringLiteral("9001"));
}

void TestLocalPrint::stateShortName_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("full name") << "浙江省" << "浙江";
    QTest::newRow("part of a name") << "浙江" << "浙江";
    QTest::newRow("name inside a longer text") << "中国浙江省杭州市" << "浙江";
    QTest::newRow("autonomous region") << "内蒙古自治区" << "内蒙古";
    QTest::newRow("municipality") << "上海" << "上海";
    QTest::newRow("one character") << "浙" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no such province") << "火星" << "";
    QTest::newRow("case kept") << "ZHEJIANG" << "";
}

void TestLocalPrint::stateShortName()
{
    QFETCH(QString, province);
    QFETCH(QString, shortName);
    QString result = QStringLiteral("left over");
    printJson::GetInstance()->GetStateShortName(province, result);
    QCOMPARE(result, shortName);
}

namespace {
QStringList g_debugLines;
void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_debugLines << message;
}
} // namespace

void TestLocalPrint::debugLineNamesTheTradeOnly()
{
    addBuilderFixture();
    g_debugLines.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepDebugLine);
    QJsonArray out;
    const bool ok = printJson::GetInstance()->AddJsonArr(out, "3001");
    qInstallMessageHandler(before);
    QVERIFY(ok);
    QVERIFY2(g_debugLines.join('\n').contains("3001"), qPrintable(g_debugLines.join('\n')));
    for (const QString& line : qAsConst(g_debugLines)) {
        for (const char* personal : {"张三", "13800000001", "文三路", "李四"})
            QVERIFY2(!line.contains(QString::fromUtf8(personal)), qPrintable(line));
    }
}

void TestLocalPrint::builderBenchmark()
{
    // Five hundred trades of two goods lines each, their items and one sender.
    QList<Row> infos;
    QList<Row> trades;
    QList<Row> orders;
    QList<Row> items;
    QVector<QString> ids;
    for (int n = 0; n < 500; ++n) {
        const QString tid = QString::number(5000000 + n);
        ids << tid;
        infos << tradeInfo(tid, "小鱼的店");
        trades << tradeRow(tid);
        for (int line = 0; line < 2; ++line) {
            const QString item = QString::number(800000 + n * 2 + line);
            orders << orderRow(tid, item, "25", "2");
            items << Row{{"num_iid", item}, {"pic_url", "p.png"}, {"item_weight", "1"}, {"item_size", "M"},
                         {"item_short_title", "短"}};
        }
    }
    insertMany("trade_info", infos);
    insertMany("trade", trades);
    insertMany("orders", orders);
    insertMany("shop_item", items);
    insert("address_result", senderRow("小鱼的店", "9001"));
    QElapsedTimer timer;
    timer.start();
    QJsonArray out;
    QVERIFY(printJson::GetInstance()->AddJsonArrList(ids, out));
    const qint64 ms = timer.elapsed();
    QCOMPARE(out.size(), 500);
    QCOMPARE(out.last().toObject().value("ORDERLIST").toArray().size(), 2);
    qInfo("print data of 500 trades with two goods lines each: %lld ms", ms);
}

// ---------------------------------------------------------------- sender-address table

void TestLocalPrint::storeOneAddress_data()
{
    QTest::addColumn<QJsonObject>("address");
    QTest::addColumn<QString>("sellerNick");
    QTest::addColumn<QStringList>("stored");

    const QJsonObject full{{"contact_id", 20071234567.0},
                           {"contact_name", "王五"},
                           {"province", "浙江省"},
                           {"city", "杭州市"},
                           {"country", "西湖区"},
                           {"addr", "文二路 2 号"},
                           {"zip_code", "310012"},
                           {"phone", "0571-5555"},
                           {"mobile_phone", "13600000000"},
                           {"seller_company", "O'Neil 贸易"},
                           {"memo", "it's <b>fine</b>"},
                           {"area_id", 330106},
                           {"send_def", true},
                           {"get_def", false},
                           {"cancel_def", true},
                           {"modify_date", "2015-06-01 10:00:00"}};
    QTest::newRow("every key") << full << "小鱼"
                               << QStringList{"小鱼的店",    "20071234567", "王五",       "浙江省",
                                              "杭州市",      "西湖区",      "文二路 2 号", "310012",
                                              "0571-5555",   "13600000000", "O'Neil 贸易", "it's <b>fine</b>",
                                              "330106",      "1",           "0",           "1",
                                              "2015-06-01 10:00:00", "1120071234567"};
    QTest::newRow("keys missing") << QJsonObject{{"contact_id", 7}} << "小鱼"
                                  << QStringList{"小鱼的店", "7", "", "", "", "", "", "", "", "", "", "", "0", "0",
                                                 "0",        "0", "", "117"};
    QJsonObject textFlags = full;
    textFlags.insert("send_def", "true");
    textFlags.insert("cancel_def", 1);
    QTest::newRow("flags that are no booleans")
        << textFlags << "小鱼"
        << QStringList{"小鱼的店", "20071234567", "王五", "浙江省", "杭州市", "西湖区", "文二路 2 号", "310012",
                       "0571-5555", "13600000000", "O'Neil 贸易", "it's <b>fine</b>", "330106", "0", "0", "0",
                       "2015-06-01 10:00:00", "1120071234567"};
    QTest::newRow("seller without a shop")
        << QJsonObject{{"contact_id", 8}, {"send_def", true}} << "无名"
        << QStringList{"", "8", "", "", "", "", "", "", "", "", "", "", "0", "1", "0", "0", "", "118"};
    QTest::newRow("seller nick with a quote")
        << QJsonObject{{"contact_id", 9}} << "tom's"
        << QStringList{"Tom's 店", "9", "", "", "", "", "", "", "", "", "", "", "0", "0", "0", "0", "", "119"};
}

void TestLocalPrint::storeOneAddress()
{
    QFETCH(QJsonObject, address);
    QFETCH(QString, sellerNick);
    QFETCH(QStringList, stored);
    insert("shop_info", Row{{"shop_title", "小鱼的店"}, {"seller_nick", "小鱼"}, {"is_bind", "1"}});
    insert("shop_info", Row{{"shop_title", "Tom's 店"}, {"seller_nick", "tom's"}, {"is_bind", "1"}});
    AddressResultTable::storeAddresses(QJsonArray{address}, sellerNick);
    const QList<QSqlRecord> rows = AddressResultTable::all();
    QCOMPARE(rows.size(), 1);
    QStringList values;
    for (const QString& name : AddressResultTable::columns())
        values << rows.first().value(name).toString();
    QCOMPARE(values, stored);
}

void TestLocalPrint::storeSameContactTwice()
{
    insert("shop_info", Row{{"shop_title", "小鱼的店"}, {"seller_nick", "小鱼"}});
    insert("address_result", with(senderRow("小鱼的店", "51"), Row{{"addr", "旧地址"}}));
    insert("address_result", senderRow("小鱼的店", "52"));
    AddressResultTable::storeAddresses(
        QJsonArray{QJsonObject{{"contact_id", 51}, {"addr", "第一"}}, QJsonObject{{"contact_id", 51}, {"addr", "第二"}}},
        "小鱼");
    QSqlRecord row;
    QVERIFY(AddressResultTable::address("51", row));
    QCOMPARE(row.value("addr").toString(), QStringLiteral("第二"));
    QCOMPARE(AddressResultTable::all().size(), 2);
    QCOMPARE(AddressResultTable::ofShop("小鱼的店").size(), 2);
}

void TestLocalPrint::replaceIsOneStep()
{
    // A new row that cannot be written leaves the old one in place.
    insert("shop_info", Row{{"shop_title", "小鱼的店"}, {"seller_nick", "小鱼"}});
    insert("address_result", with(senderRow("小鱼的店", "61"), Row{{"addr", "旧地址"}}));
    QCOMPARE(brova()->holder()->execute(
                 "CREATE TRIGGER refuse BEFORE INSERT ON address_result WHEN NEW.memo = 'refused' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
             1);
    AddressResultTable::storeAddresses(QJsonArray{QJsonObject{{"contact_id", 61}, {"memo", "refused"}}}, "小鱼");
    QSqlRecord row;
    QVERIFY(AddressResultTable::address("61", row));
    QCOMPARE(row.value("addr").toString(), QStringLiteral("旧地址"));
}

void TestLocalPrint::setDefaultSender_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("flags");  // 71, 72, 73 of 小鱼的店, 74 of 大象店, 75 without shop

    QTest::newRow("another row") << "73" << QStringList{"0", "0", "1", "1", "1"};
    QTest::newRow("the default again") << "72" << QStringList{"0", "1", "0", "1", "1"};
    QTest::newRow("unknown contact") << "79" << QStringList{"0", "1", "0", "1", "1"};
    QTest::newRow("row without shop") << "75" << QStringList{"0", "1", "0", "1", "1"};
    QTest::newRow("contact id read as text") << "73' or '1'='1" << QStringList{"0", "1", "0", "1", "1"};
}

void TestLocalPrint::setDefaultSender()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, flags);
    insert("address_result", senderRow("小鱼的店", "71", "0"));
    insert("address_result", senderRow("小鱼的店", "72", "1"));
    insert("address_result", senderRow("小鱼的店", "73", "0"));
    insert("address_result", senderRow("大象店", "74", "1"));
    insert("address_result", senderRow("", "75", "1"));
    AddressResultTable::setDefaultSender(chosen);
    QStringList got;
    for (const char* id : {"71", "72", "73", "74", "75"}) {
        QSqlRecord row;
        QVERIFY(AddressResultTable::address(id, row));
        got << row.value("send_def").toString();
    }
    QCOMPARE(got, flags);
}

void TestLocalPrint::removeAndDefaultLookup()
{
    insert("address_result", senderRow("小鱼的店", "81", "1"));
    insert("address_result", senderRow("小鱼的店", "82", "0"));
    QSqlRecord row;
    QVERIFY(AddressResultTable::defaultSender("小鱼的店", row));
    QCOMPARE(row.value("contact_id").toString(), QStringLiteral("81"));
    AddressResultTable::removeAddress("81");
    QVERIFY(!AddressResultTable::address("81", row));
    // The shop has no default sender until another one is set.
    QVERIFY(!AddressResultTable::defaultSender("小鱼的店", row));
    AddressResultTable::setDefaultSender("82");
    QVERIFY(AddressResultTable::defaultSender("小鱼的店", row));
    QCOMPARE(row.value("contact_id").toString(), QStringLiteral("82"));
}

// ---------------------------------------------------------------- region lookup

void TestLocalPrint::areaName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::newRow("province") << "33" << true << "浙江省";
    QTest::newRow("city") << "3301" << true << "杭州市";
    QTest::newRow("unknown") << "99999" << false << "kept";
    QTest::newRow("empty") << "" << false << "kept";
    QTest::newRow("id read as text") << "33 or 1=1" << false << "kept";
}

void TestLocalPrint::areaName()
{
    QFETCH(QString, id);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QString got = QStringLiteral("kept");
    QCOMPARE(AreaOperations::GetAreaName(id, got), found);
    QCOMPARE(got, name);
}

void TestLocalPrint::provinces()
{
    QMap<QString, zorva_province_t> map;
    QVERIFY(AreaOperations::GetProvinces(map));
    QCOMPARE(map.size(), 34);
    QCOMPARE(map.value("33").name, QStringLiteral("浙江省"));
    QCOMPARE(map.value("33").id, QStringLiteral("33"));
    QVERIFY(map.value("33").cities.isEmpty());
    // Keys in text order: "100" before "99".
    insert("t_address", Row{{"id", "100"}, {"p_id", "-1"}, {"name", "甲"}, {"lev", "2"}});
    insert("t_address", Row{{"id", "99"}, {"p_id", "-1"}, {"name", "乙"}, {"lev", "2"}});
    map.clear();
    QVERIFY(AreaOperations::GetProvinces(map));
    const QStringList keys = map.keys();
    QVERIFY(keys.indexOf("100") < keys.indexOf("11"));
    QCOMPARE(keys.last(), QStringLiteral("99"));

    // No top-level rows: false on an empty map, true on one that held entries.
    QString table = "t_address";
    QString condition = "p_id = '-1'";
    QVERIFY(brova()->delet(table, condition) >= 0);
    QMap<QString, zorva_province_t> empty;
    QVERIFY(!AreaOperations::GetProvinces(empty));
    QVERIFY(empty.isEmpty());
    QVERIFY(AreaOperations::GetProvinces(map));
    QCOMPARE(map.size(), 36);
}

void TestLocalPrint::citiesAndCounties()
{
    QMap<QString, zorva_city_t> cities;
    QVERIFY(AreaOperations::GetCities("33", cities));
    QCOMPARE(cities.size(), 11);
    const zorva_city_t hangzhou = cities.value("3301");
    QCOMPARE(hangzhou.name, QStringLiteral("杭州市"));
    QCOMPARE(hangzhou.provinceId, QStringLiteral("33"));
    QCOMPARE(hangzhou.provinceName, QStringLiteral("浙江省"));
    QVERIFY(hangzhou.counties.isEmpty());
    // A second province into the same map: both, each with its own province.
    QVERIFY(AreaOperations::GetCities("32", cities));
    QCOMPARE(cities.size(), 11 + 13);
    QCOMPARE(cities.value("3201").provinceName, QStringLiteral("江苏省"));
    QCOMPARE(cities.value("3301").provinceName, QStringLiteral("浙江省"));

    QMap<QString, zorva_county_t> counties;
    QVERIFY(AreaOperations::GetCounties("3301", counties));
    QVERIFY(!counties.isEmpty());
    for (const zorva_county_t& county : qAsConst(counties)) {
        QCOMPARE(county.cityId, QStringLiteral("3301"));
        QCOMPARE(county.cityName, QStringLiteral("杭州市"));
        QVERIFY(county.spare1.isEmpty() && county.spare2.isEmpty());
    }
    QList<QSqlRecord> rows;
    brova()->select("t_address", "p_id = '3301'", rows);
    QCOMPARE(counties.size(), rows.size());
}

void TestLocalPrint::lookupsKeepTheCallersMap()
{
    // A province without children: false on an empty map, true on a map
    // that already held entries.
    insert("t_address", Row{{"id", "98"}, {"p_id", "-1"}, {"name", "空省"}, {"lev", "2"}});
    QMap<QString, zorva_city_t> cities;
    QVERIFY(!AreaOperations::GetCities("98", cities));
    QVERIFY(AreaOperations::GetCities("33", cities));
    const int held = cities.size();
    QVERIFY(AreaOperations::GetCities("98", cities));
    QCOMPARE(cities.size(), held);

    // A parent that is no known region: false, the map as it was, even when
    // the table holds children for it.
    insert("t_address", Row{{"id", "970101"}, {"p_id", "9701"}, {"name", "孤儿县"}, {"lev", "4"}});
    QMap<QString, zorva_county_t> counties;
    counties.insert("x", zorva_county_t{"x", "先有", "c", "城", "", ""});
    QVERIFY(!AreaOperations::GetCounties("9701", counties));
    QCOMPARE(counties.size(), 1);
    QCOMPARE(counties.value("x").name, QStringLiteral("先有"));
    QVERIFY(!AreaOperations::GetCities("33 or 1=1", cities));
    QCOMPARE(cities.size(), held);
}

// ---------------------------------------------------------------- waybill print page

void TestLocalPrint::addPageFixture()
{
    insert("shop_info", Row{{"shop_title", "小鱼的店"}, {"seller_nick", "小鱼"}, {"is_bind", "1"}});
    insert("shop_info", Row{{"shop_title", "大象店"}, {"seller_nick", "大象"}, {"is_bind", "1"}});
    insert("shop_info", Row{{"shop_title", "旧店"}, {"seller_nick", "旧"}, {"is_bind", "0"}});
    insert("shop_info", Row{{"shop_title", "Tom's 店"}, {"seller_nick", "tom"}, {"is_bind", "1"}});
    insert("shop_info", Row{{"shop_title", "大象店"}, {"seller_nick", "大象2"}, {"is_bind", "true"}});
    const Row zto{{"express_net", "中通快递"}};
    const Row yto{{"express_net", "圆通速递"}};
    addTrade("9", "小鱼的店", with(zto, {{"express_status", "0"}, {"package_status", "0"}, {"trade_type", "cod"}}),
             {orderRow("9", "501", "25", "2")});
    addTrade("10", "小鱼的店",
             with(zto, {{"express_status", "1"}, {"package_status", "1"}, {"trade_status", "TRADE_BUYER_SIGNED"},
                        {"receiver_city", "温州市"}}));
    addTrade("11", "大象店",
             with(yto, {{"express_status", ""}, {"package_status", ""}, {"trade_status", "WAIT_BUYER_CONFIRM_GOODS"}}));
    addTrade("12", "大象店", with(yto, {{"express_status", QVariant()}, {"package_status", "2"}, {"trade_type", "COD"}}));
    addTrade("13", "Tom's 店", with(zto, {{"express_status", "2"}, {"trade_status", "TRADE_FINISHED"}}));
    // A second row of trade 10: the one read last stands.
    insert("trade_info", tradeInfo("10", "小鱼的店", with(zto, {{"express_status", "1"}, {"package_status", "1"},
                                                                 {"trade_status", "TRADE_BUYER_SIGNED"},
                                                                 {"receiver_city", "宁波市"}})));
    // Marks of shipment: only "1" is sent.
    QString table = "trade";
    for (const auto& mark : QList<QPair<QString, QString>>{{"9", "-1"}, {"10", "1"}, {"11", "0"}, {"13", "1"}}) {
        QString assignment = "is_shoppingMark = '" + mark.second + "'";
        QString condition = "tid = '" + mark.first + "'";
        brova()->update(table, assignment, condition);
    }
    QString condition = "tid = '12'";
    brova()->delet(table, condition);
    insert("address_result", senderRow("小鱼的店", "9001"));
    insert("address_result", senderRow("Tom's 店", "9004"));
}

void TestLocalPrint::expressFilters()
{
    addPageFixture();
    PrintExpress* page = makeExpress();
    auto* shops = child<QComboBox>(page, "m_shopCombo");
    QStringList items;
    QStringList nicks;
    for (int i = 0; i < shops->count(); ++i) {
        items << shops->itemText(i);
        nicks << shops->itemData(i).toString();
    }
    // Only shops bound with exactly "1".
    QCOMPARE(items, (QStringList{"全部", "小鱼的店", "大象店", "Tom's 店"}));
    QCOMPARE(nicks, (QStringList{"全部", "小鱼", "大象", "tom"}));
    auto* states = child<QComboBox>(page, "m_printStateCombo");
    QCOMPARE(states->count(), 3);
    QCOMPARE(states->itemText(1), QStringLiteral("已打印"));
    QCOMPARE(states->itemText(2), QStringLiteral("未打印"));
    // A later query does not fill the boxes again.
    insert("shop_info", Row{{"shop_title", "新店"}, {"seller_nick", "新"}, {"is_bind", "1"}});
    child<QPushButton>(page, "qureyBtn")->click();
    QCOMPARE(shops->count(), 4);
}

void TestLocalPrint::expressConditions_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("tradeNumber");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("everything") << "全部" << "全部" << "" << QStringList{"10", "11", "12", "13", "9"};
    QTest::newRow("one shop") << "小鱼的店" << "全部" << "" << QStringList{"10", "9"};
    QTest::newRow("not printed: code 0") << "全部" << "未打印" << "" << QStringList{"9"};
    QTest::newRow("printed: any other code") << "全部" << "已打印" << "" << QStringList{"10", "11", "12", "13"};
    QTest::newRow("shop and printed") << "大象店" << "已打印" << "" << QStringList{"11", "12"};
    QTest::newRow("shop and not printed") << "小鱼的店" << "未打印" << "" << QStringList{"9"};
    QTest::newRow("shop name with a quote") << "Tom's 店" << "全部" << "" << QStringList{"13"};
    QTest::newRow("trade number field read by nothing") << "全部" << "全部" << "9" << QStringList{"10", "11", "12", "13", "9"};
}

void TestLocalPrint::expressConditions()
{
    QFETCH(QString, shop);
    QFETCH(QString, state);
    QFETCH(QString, tradeNumber);
    QFETCH(QStringList, listed);
    addPageFixture();
    PrintExpress* page = makeExpress();
    child<QComboBox>(page, "m_shopCombo")->setCurrentText(shop);
    child<QComboBox>(page, "m_printStateCombo")->setCurrentText(state);
    child<QLineEdit>(page, "m_tradeIdEdit")->setText(tradeNumber);
    child<QPushButton>(page, "qureyBtn")->click();
    auto* table = child<QTableWidget>(page, "m_table");
    QCOMPARE(column(table, 1), listed);
    QCOMPARE(column(table, 0), listed);
}

void TestLocalPrint::expressRows()
{
    addPageFixture();
    addExpressTemplate("中通模板", "中通快递", "1");
    PrintExpress* page = makeExpress();
    auto* table = child<QTableWidget>(page, "m_table");
    QCOMPARE(table->columnCount(), 12);
    QCOMPARE(rowTexts(table, 0), (QStringList{"", "交易号", "打印状态", "发货状态", "快递模版", "快递公司", "通知取件状态",
                                              "收货城市", "店铺名称", "打印流水号", "物流属性", "付款时间"}));
    QCOMPARE(table->item(0, 3)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QVERIFY(table->horizontalHeader()->isHidden() && table->verticalHeader()->isHidden());
    QCOMPARE(table->rowCount(), 6);
    // Trade 10 once, from the row read last.
    QCOMPARE(rowTexts(table, 1), (QStringList{"10", "10", "已打印", "已发货", "中通模板", "中通快递", "", "宁波市", "小鱼的店",
                                              "", "", "2015-06-08 10:00:00"}));
    QCOMPARE(rowTexts(table, 2).mid(1, 5), (QStringList{"11", "已打印", "已发货", "", "圆通速递"}));
    QCOMPARE(rowTexts(table, 3).mid(1, 3), (QStringList{"12", "已打印", "未发货"}));
    QCOMPARE(rowTexts(table, 4).mid(1, 3), (QStringList{"13", "已打印", "未发货"}));
    QCOMPARE(rowTexts(table, 5).mid(1, 3), (QStringList{"9", "未打印", "未发货"}));
    for (int row = 1; row < table->rowCount(); ++row) {
        QCOMPARE(table->item(row, 0)->checkState(), Qt::Unchecked);
        QVERIFY(table->item(row, 0)->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!(table->item(row, 1)->flags() & Qt::ItemIsEditable) || table->editTriggers() == QTableWidget::NoEditTriggers);
    }
    QCOMPARE(table->columnWidth(0), 25);
    QCOMPARE(table->columnWidth(1), 130);
    QCOMPARE(table->columnWidth(11), 150);
    QCOMPARE(table->rowHeight(1), 24);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Fixed);
}

void TestLocalPrint::downloadedTradeNotPrinted()
{
    // A trade stored without its print states reads as not printed on both pages.
    insert("trade_info", Row{{"tid", "20"}, {"title", "小鱼的店"}, {"express_net", "中通快递"}});
    PrintExpress* express = makeExpress();
    QCOMPARE(rowTexts(child<QTableWidget>(express, "m_table"), 1).mid(1, 2), (QStringList{"20", "未打印"}));
    child<QComboBox>(express, "m_printStateCombo")->setCurrentText("未打印");
    child<QPushButton>(express, "qureyBtn")->click();
    QCOMPARE(column(child<QTableWidget>(express, "m_table"), 1), QStringList{"20"});
    PrintPack* pack = makePack();
    QCOMPARE(column(child<QTableWidget>(pack, "m_table"), 1), QStringList{"未打印"});
}

void TestLocalPrint::expressTemplateState_data()
{
    QTest::addColumn<QStringList>("templates");  // "name:default" in the order stored
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("message");

    QTest::newRow("no template") << QStringList() << "" << "没有快递模版，请添加快递模版";
    QTest::newRow("no default") << QStringList{"甲:0", "乙:0"} << "" << "没有设置默认快递模版，请设置模版";
    QTest::newRow("default, then others") << QStringList{"甲:1", "乙:0"} << "甲" << "";
    QTest::newRow("others, then default") << QStringList{"甲:0", "乙:1"} << "乙" << "";
    QTest::newRow("two defaults: the last") << QStringList{"甲:1", "乙:1", "丙:0"} << "乙" << "";
    QTest::newRow("any code but 0 is a default") << QStringList{"甲:2"} << "甲" << "";
    QTest::newRow("another courier's template") << QStringList{"甲:1@圆通速递"} << "" << "没有快递模版，请添加快递模版";
    // A store that cannot be read is told, never taken for one without templates.
    QTest::newRow("templates unreadable") << QStringList{"甲:1", "!unreadable"} << "" << "模板读取失败！";
    // A read that fails after some rows too.
    QTest::newRow("templates damaged part-way") << QStringList{"甲:1", "!damaged"} << "" << "模板读取失败！";
    // Read while listed, failing at the print: the run window opens on no template.
    QTest::newRow("templates damaged after the query")
        << QStringList{"甲:1", "!damaged later"} << "甲" << "模板读取失败！";
}

void TestLocalPrint::expressTemplateState()
{
    QFETCH(QStringList, templates);
    QFETCH(QString, cell);
    QFETCH(QString, message);
    addPageFixture();
    std::unique_ptr<TestKit::DamagedPage> damage;
    const auto damageTemplates = [this, &damage] {
        damage = TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")),
                                           QStringLiteral("t_express_template"));
        return damage->isDamaged();
    };
    for (const QString& entry : qAsConst(templates)) {
        if (entry == QLatin1String("!damaged later"))
            continue;
        if (entry == QLatin1String("!damaged")) {
            QVERIFY(damageTemplates());
            continue;
        }
        if (entry == QLatin1String("!unreadable")) {
            QList<QSqlRecord> none;
            QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->exec(
                        QStringLiteral("alter table t_express_template rename to t_express_template_gone"), none)
                    >= 0);
            continue;
        }
        const QString courier = entry.contains('@') ? entry.section('@', 1) : QStringLiteral("中通快递");
        const QString nameAndFlag = entry.section('@', 0, 0);
        addExpressTemplate(nameAndFlag.section(':', 0, 0), courier, nameAndFlag.section(':', 1));
    }
    PrintExpress* page = makeExpress();
    auto* table = child<QTableWidget>(page, "m_table");
    QCOMPARE(table->item(5, 1)->text(), QStringLiteral("9"));
    QCOMPARE(table->item(5, 4)->text(), cell);
    QCOMPARE(table->item(1, 4)->text(), cell);  // same courier, same template
    clickCheck(table, 5);
    if (templates.contains(QStringLiteral("!damaged later")))
        QVERIFY(damageTemplates());
    child<QPushButton>(page, "printExpBtn")->click();
    if (message.isEmpty()) {
        QCOMPARE(m_boxes->texts(), QStringList());
        QTRY_COMPARE(openWindows().size(), 1);
    } else {
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QVERIFY(openWindows().isEmpty());
    }
}

void TestLocalPrint::expressSelectAll()
{
    addPageFixture();
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    const QList<Qt::CheckState> none = same(6, Qt::Unchecked);
    const QList<Qt::CheckState> all = same(6, Qt::Checked);
    clickCheck(table, 0);
    QCOMPARE(checks(table), all);
    // Unticking one trade unticks the select-all box.
    clickCheck(table, 2);
    QCOMPARE(checks(table), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked,
                                                  Qt::Checked, Qt::Checked}));
    // A click elsewhere on a row looks again and changes nothing.
    clickCell(table, 3, 5);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    // Ticking the last unticked trade ticks it.
    clickCheck(table, 2);
    QCOMPARE(checks(table), all);
    clickCell(table, 0, 4);
    QCOMPARE(checks(table), all);
    clickCheck(table, 0);
    QCOMPARE(checks(table), none);
}

void TestLocalPrint::expressQueryClearsSelectAll()
{
    addPageFixture();
    addExpressTemplate("中通模板", "中通快递", "1");
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 0);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    child<QPushButton>(page, "qureyBtn")->click();
    QCOMPARE(checks(table), same(6, Qt::Unchecked));
    // Nothing in sight is ticked, so nothing prints.
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"请选择数据"});
    QVERIFY(openWindows().isEmpty());
}

void TestLocalPrint::expressPrintChecks_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QList<int>>("rows");  // ticked, 0 the select-all box
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("printed");

    QTest::newRow("nothing ticked") << "全部" << QList<int>() << QStringList{"请选择数据"} << QStringList();
    QTest::newRow("two couriers") << "全部" << QList<int>{2, 5} << QStringList{"请选择相同公司！"} << QStringList();
    QTest::newRow("two couriers, select-all") << "全部" << QList<int>{0} << QStringList{"请选择相同公司！"}
                                             << QStringList();
    QTest::newRow("sender address missing")
        << "大象店" << QList<int>{1}
        << QStringList{kNoSenderPrefix + "大象店" + kNoSenderSuffix, "读取打印数据失败"} << QStringList();
    QTest::newRow("ticked rows top down") << "全部" << QList<int>{5, 4, 1} << QStringList()
                                          << QStringList{"10", "13", "9"};
    QTest::newRow("select-all takes every trade of the query") << "小鱼的店" << QList<int>{0} << QStringList()
                                                               << QStringList{"10", "9"};
}

void TestLocalPrint::expressPrintChecks()
{
    QFETCH(QString, shop);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, printed);
    addPageFixture();
    addExpressTemplate("中通模板", "中通快递", "1");
    addExpressTemplate("圆通模板", "圆通速递", "1");
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    child<QComboBox>(page, "m_shopCombo")->setCurrentText(shop);
    child<QPushButton>(page, "qureyBtn")->click();
    auto* table = child<QTableWidget>(page, "m_table");
    for (int row : rows)
        clickCheck(table, row);
    const QList<Qt::CheckState> ticks = checks(table);
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->texts(), boxes);
    // The page stays as it was.
    QCOMPARE(checks(table), ticks);
    if (printed.isEmpty()) {
        QVERIFY(openWindows().isEmpty());
        return;
    }
    QTRY_COMPARE(openWindows().size(), 1);
    QuireFold* window = openWindows().first();
    QVERIFY(TestKit::waitFor([&] { return windowTrades(window) == printed; }, TestKit::kWorkWaitMs));
}

void TestLocalPrint::expressWindowGetsTheCourier()
{
    // The window looks templates up by courier; the template's name is not
    // a courier.
    addPageFixture();
    addExpressTemplate("中通其他", "中通快递", "0");
    addExpressTemplate("中通模板", "中通快递", "1");
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 5);
    clickCheck(table, 1);
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->count(), 0);
    QTRY_COMPARE(openWindows().size(), 1);
    QuireFold* window = openWindows().first();
    QVERIFY(window->parent() == nullptr);
    auto* templates = child<QComboBox>(window, "m_templateCombo");
    QCOMPARE(templates->count(), 2);
    QCOMPARE(templates->currentText(), QStringLiteral("中通模板"));
    QVERIFY(TestKit::waitFor([&] { return windowTrades(window) == (QStringList{"10", "9"}); }, TestKit::kWorkWaitMs));
    // Closed idle, it is freed.
    QPointer<QuireFold> gone(window);
    window->close();
    QTRY_VERIFY(gone.isNull());
    // Every print opens a window of its own.
    child<QPushButton>(page, "printExpBtn")->click();
    QTRY_COMPARE(openWindows().size(), 1);
}

void TestLocalPrint::expressTradesInOneWindowAtATime()
{
    addPageFixture();
    addExpressTemplate("中通模板", "中通快递", "1");
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 1);
    auto* print = child<QPushButton>(page, "printExpBtn");
    print->click();
    QTRY_COMPARE(openWindows().size(), 1);
    QPointer<QuireFold> first = openWindows().first();
    QVERIFY(TestKit::waitFor([&] { return !windowTrades(first).isEmpty(); }, TestKit::kWorkWaitMs));
    // The same trades again: refused while they wait in the open window,
    // before its run and during it.
    print->click();
    QCOMPARE(m_boxes->texts(), QStringList{"包含打印中的订单，不能重复打印！"});
    QCOMPARE(openWindows().size(), 1);
    first->setTickInterval(3600 * 1000);
    startOn(first, "PDF");
    QTRY_COMPARE(first->m_printerName, QStringLiteral("PDF"));
    print->click();
    QCOMPARE(m_boxes->count(), 2);
    QCOMPARE(openWindows().size(), 1);
    // Once that window is gone, they print again.
    m_boxes->answerNext("确定");
    first->close();
    QTRY_VERIFY(first.isNull());
    print->click();
    QTRY_COMPARE(openWindows().size(), 1);
}

void TestLocalPrint::pagesGoUnderTheBuildersBox_data()
{
    QTest::addColumn<bool>("packing");
    QTest::newRow("waybill page") << false;
    QTest::newRow("packing-list page") << true;
}

void TestLocalPrint::pagesGoUnderTheBuildersBox()
{
    // The builder asks for the shop's sender address in a box of its own;
    // the page goes while that box is open.
    QFETCH(bool, packing);
    addPageFixture();
    addExpressTemplate("圆通模板", "圆通速递", "1");
    addPackTemplate("A4装箱单");
    QPointer<QWidget> page;
    if (packing)
        page = makePack();
    else
        page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    // The first row of 大象店, which has no sender address.
    int row = 1;
    while (row < table->rowCount() && !rowTexts(table, row).contains(QStringLiteral("大象店")))
        ++row;
    QVERIFY(row < table->rowCount());
    clickCheck(table, row);
    m_boxes->setEnabled(false);
    bool boxSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && page && modal->windowTitle() == QStringLiteral("信息提示")) {
            boxSeen = true;
            delete page.data();
            modal->close();
        }
    });
    poll.start(10);
    child<QPushButton>(page, "printExpBtn")->click();
    QVERIFY(boxSeen);
    QVERIFY(!page);
    m_boxes->setEnabled(true);
    QVERIFY(openWindows().isEmpty());
}

void TestLocalPrint::expressTemplateList()
{
    m_boxes->setEnabled(false);
    PrintExpress* page = makeExpress();
    child<QPushButton>(page, "setExpBtn")->click();
    QList<ConfigExpressList*> lists = testkit::topLevelsOf<ConfigExpressList>();
    QCOMPARE(lists.size(), 1);
    QPointer<ConfigExpressList> list(lists.first());
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowModality(), Qt::ApplicationModal);
    QVERIFY(list->parent() == nullptr);
    list->close();
    QTRY_VERIFY(list.isNull());
    child<QPushButton>(page, "setExpBtn")->click();
    QCOMPARE(testkit::topLevelsOf<ConfigExpressList>().size(), 1);
}

void TestLocalPrint::expressPrintsOnPdfQueue()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    PrinterState::setInstance(nullptr);
    insert("shop_info", Row{{"shop_title", "小鱼的店"}, {"seller_nick", "小鱼"}, {"is_bind", "1"}});
    const QString tid = QStringLiteral("8100200300401");
    addTrade(tid, "小鱼的店", Row{{"express_net", "中通快递"}}, {orderRow(tid, "501", "25", "2")});
    insert("address_result", senderRow("小鱼的店", "9001"));
    addExpressTemplate("中通模板", "中通快递", "1", waybillWithTradeCode());
    PrintExpress* page = makeExpress();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    clickCheck(child<QTableWidget>(page, "m_table"), 1);
    child<QPushButton>(page, "printExpBtn")->click();
    QTRY_COMPARE(openWindows().size(), 1);
    QuireFold* window = openWindows().first();
    QVERIFY(TestKit::waitFor([&] { return windowTrades(window) == QStringList{tid}; }, TestKit::kWorkWaitMs));
    const int before = TestKit::PdfQueue::lastJob();
    window->setTickInterval(200);
    startOn(window, queue.name());
    // The page answered the window's hand-shake: the run has started.
    QTRY_COMPARE(window->m_printerName, queue.name());
    const QString pdf = queue.waitForPage(before, tid, TestKit::boundNow(TestKit::kWorkWaitMs));
    QVERIFY2(!pdf.isEmpty(), qPrintable("no waybill of trade " + tid + " from " + queue.name()));
    const QImage printed = TestKit::pdfPage(pdf, 300);
    QVERIFY(TestKit::zbar(printed).split('\n').contains(tid));
    const QString screens = QFileInfo(TestKit::saveScreenshot(window, "localprint-waybill-run")).path();
    printed.save(screens + "/localprint-waybill-pdf.png");
}

// ---------------------------------------------------------------- packing-list print page

void TestLocalPrint::packFilters()
{
    addPageFixture();
    PrintPack* page = makePack();
    auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    // Every shop row counts, bound or not, equal titles twice.
    QCOMPARE(items(child<QComboBox>(page, "m_shopCombo")),
             (QStringList{"全部", "小鱼的店", "大象店", "旧店", "Tom's 店", "大象店"}));
    QCOMPARE(items(child<QComboBox>(page, "m_printStateCombo")), (QStringList{"全部", "已打印", "未打印"}));
    QCOMPARE(items(child<QComboBox>(page, "m_courierCombo")), (QStringList{"全部", "中通快递", "圆通速递"}));
    QCOMPARE(child<QComboBox>(page, "m_courierCombo")->width(), 138);
}

void TestLocalPrint::packQueryReadsTradeOnce()
{
    // Shipment marks for the whole list come in one read of "trade", not
    // one read per listed row.
    addPageFixture();
    PrintPack* page = makePack();
    auto* table = child<QTableWidget>(page, "m_table");
    QVERIFY(table->rowCount() > 4);
    const int before = ZORVA::sql::sqlDatabaseHolder::statementsRun();
    child<QPushButton>(page, "qureyBtn")->click();
    QCOMPARE(ZORVA::sql::sqlDatabaseHolder::statementsRun() - before, 2);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("未发货"));
    QCOMPARE(table->item(2, 2)->text(), QStringLiteral("已发货"));
}

void TestLocalPrint::packRows()
{
    addPageFixture();
    insert("trade_info", tradeInfo("14", "小鱼的店", Row{{"express_net", ""}, {"package_status", QVariant()}}));
    insert("trade", tradeRow("14", Row{{"is_shoppingMark", "1"}}));
    insert("trade", tradeRow("14", Row{{"is_shoppingMark", "0"}}));
    PrintPack* page = makePack();
    auto* table = child<QTableWidget>(page, "m_table");
    QCOMPARE(rowTexts(table, 0), (QStringList{"", "打印状态", "发货状态", "支付方式", "店铺名称", "快递公司"}));
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(85, 85, 85));
    QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    // In the database's order; a repeated trade row is listed twice.
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(rowTexts(table, 1), (QStringList{"", "未打印", "未发货", "货到付款", "小鱼的店", "中通快递"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"", "已打印", "已发货", "在线付款", "小鱼的店", "中通快递"}));
    QCOMPARE(rowTexts(table, 3), (QStringList{"", "未打印", "未发货", "在线付款", "大象店", "圆通速递"}));
    // No "trade" row; "COD" is not "cod".
    QCOMPARE(rowTexts(table, 4), (QStringList{"", "已打印", "未发货", "在线付款", "大象店", "圆通速递"}));
    QCOMPARE(rowTexts(table, 5), (QStringList{"", "未打印", "已发货", "在线付款", "Tom's 店", "中通快递"}));
    QCOMPARE(rowTexts(table, 6), (QStringList{"", "已打印", "已发货", "在线付款", "小鱼的店", "中通快递"}));
    // The first "trade" row decides; a NULL state is not printed.
    QCOMPARE(rowTexts(table, 7), (QStringList{"", "未打印", "已发货", "在线付款", "小鱼的店", ""}));
    QCOMPARE(table->item(3, 4)->toolTip(), QStringLiteral("大象店"));
    QCOMPARE(table->item(3, 4)->foreground().color(), QColor(85, 85, 85));
    QCOMPARE(table->columnWidth(0), 20);
    QCOMPARE(table->columnWidth(1), 70);
    QCOMPARE(table->columnWidth(4), 200);
    QCOMPARE(table->rowHeight(2), 24);
    // The print state of a trade is never written by the page.
    QList<QSqlRecord> rows;
    brova()->select("trade_info", "tid = '9'", rows);
    QCOMPARE(rows.first().value("package_status").toString(), QStringLiteral("0"));
}

void TestLocalPrint::packFilterRows_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QStringList>("shops");
    QTest::addColumn<QStringList>("states");

    QTest::newRow("everything") << "全部" << "全部" << "全部"
                                << QStringList{"小鱼的店", "小鱼的店", "大象店", "大象店", "Tom's 店", "小鱼的店"}
                                << QStringList{"未打印", "已打印", "未打印", "已打印", "未打印", "已打印"};
    QTest::newRow("printed") << "全部" << "已打印" << "全部" << QStringList{"小鱼的店", "大象店", "小鱼的店"}
                             << QStringList{"已打印", "已打印", "已打印"};
    QTest::newRow("not printed, one courier") << "全部" << "未打印" << "圆通速递" << QStringList{"大象店"}
                                              << QStringList{"未打印"};
    QTest::newRow("shop") << "Tom's 店" << "全部" << "全部" << QStringList{"Tom's 店"} << QStringList{"未打印"};
    QTest::newRow("shop of no trade") << "旧店" << "全部" << "全部" << QStringList() << QStringList();
}

void TestLocalPrint::packFilterRows()
{
    QFETCH(QString, shop);
    QFETCH(QString, state);
    QFETCH(QString, courier);
    QFETCH(QStringList, shops);
    QFETCH(QStringList, states);
    addPageFixture();
    PrintPack* page = makePack();
    child<QComboBox>(page, "m_shopCombo")->setCurrentText(shop);
    child<QComboBox>(page, "m_printStateCombo")->setCurrentText(state);
    child<QComboBox>(page, "m_courierCombo")->setCurrentText(courier);
    child<QPushButton>(page, "qureyBtn")->click();
    auto* table = child<QTableWidget>(page, "m_table");
    QCOMPARE(column(table, 4), shops);
    QCOMPARE(column(table, 1), states);
}

void TestLocalPrint::packSelectAll()
{
    addPageFixture();
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    const int rows = table->rowCount();
    clickCheck(table, 0);
    QCOMPARE(checks(table), same(rows, Qt::Checked));
    // Unticking one trade leaves the select-all box as it is.
    clickCheck(table, 3);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(3, 0)->checkState(), Qt::Unchecked);
    // The title row's other cells change nothing.
    clickCell(table, 0, 2);
    QCOMPARE(table->item(3, 0)->checkState(), Qt::Unchecked);
    clickCheck(table, 0);
    QCOMPARE(checks(table), same(rows, Qt::Unchecked));
    // A query starts with every box unticked.
    clickCheck(table, 0);
    child<QPushButton>(page, "qureyBtn")->click();
    QCOMPARE(checks(table), same(rows, Qt::Unchecked));
}

void TestLocalPrint::packCheckMessages_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("nothing ticked") << QList<int>() << QStringList{"信息提示: 请勾选！"};
    QTest::newRow("two couriers") << QList<int>{2, 3} << QStringList{"信息提示: 请选择相同公司！"};
    QTest::newRow("one courier, two payment types") << QList<int>{1, 2} << QStringList{"信息提示: 请选择相同支付方式！"};
    QTest::newRow("courier tested first") << QList<int>{1, 3} << QStringList{"信息提示: 请选择相同公司！"};
    QTest::newRow("courier tested for each row") << QList<int>{2, 5, 4} << QStringList{"信息提示: 请选择相同公司！"};
}

void TestLocalPrint::packCheckMessages()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, boxes);
    addPageFixture();
    addPackTemplate("A4装箱单");
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    for (int row : rows)
        clickCheck(table, row);
    const QList<Qt::CheckState> ticks = checks(table);
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->texts(), boxes);
    QCOMPARE(checks(table), ticks);
    QVERIFY(openWindows().isEmpty());

    // An empty list: the button does nothing at all.
    QString table_ = "trade_info";
    QString all = "1 = 1";
    brova()->delet(table_, all);
    child<QPushButton>(page, "qureyBtn")->click();
    QCOMPARE(table->rowCount(), 1);
    m_boxes->clear();
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->count(), 0);
}

void TestLocalPrint::packBuildFailure()
{
    addPageFixture();
    addPackTemplate("A4装箱单");
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 3);  // 大象店: no sender address
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->texts(), (QStringList{kNoSenderPrefix + "大象店" + kNoSenderSuffix, "信息提示: 读取打印数据失败"}));
    QVERIFY(openWindows().isEmpty());
    QVERIFY(!page->printWindow());
}

void TestLocalPrint::packWindowOnlyWithTemplate()
{
    addPageFixture();
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 1);
    // No packing-list template: no window shows.
    child<QPushButton>(page, "printExpBtn")->click();
    QCoreApplication::processEvents();
    QVERIFY(openWindows().isEmpty());
    QVERIFY(!page->printWindow());
    QVERIFY(testkit::topLevelsOf<QuireFold>().isEmpty());
    addPackTemplate("A4装箱单");
    child<QPushButton>(page, "printExpBtn")->click();
    QTRY_VERIFY(page->printWindow());
    QVERIFY(page->printWindow()->isVisible());
    QCOMPARE(child<QComboBox>(page->printWindow(), "m_templateCombo")->currentText(), QStringLiteral("A4装箱单"));
    QCOMPARE(page->printWindow()->windowTitle(), QStringLiteral("打印装箱单"));
    QVERIFY(TestKit::waitFor([&] { return windowTrades(page->printWindow()) == QStringList{"9"}; },
                            TestKit::kWorkWaitMs));
}

// Packing-list templates whose read fails after some rows: the run window
// opens on none of them and the page says why.
void TestLocalPrint::packTemplatesFailingPartWayAreTold()
{
    addPageFixture();
    addPackTemplate("A4装箱单");
    const auto damage =
        TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")), QStringLiteral("t_pack_template"));
    QVERIFY(damage->isDamaged());
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    clickCheck(child<QTableWidget>(page, "m_table"), 1);
    child<QPushButton>(page, "printExpBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("信息提示: 模板读取失败！")});
    QVERIFY(openWindows().isEmpty());
    QVERIFY(!page->printWindow());
}

void TestLocalPrint::packSecondPrintDuringRun()
{
    addPageFixture();
    addPackTemplate("A4装箱单");
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<QTableWidget>(page, "m_table");
    clickCheck(table, 1);
    auto* print = child<QPushButton>(page, "printExpBtn");

    // An idle window makes way for the next one.
    print->click();
    QPointer<QuireFold> idle = page->printWindow();
    QVERIFY(idle);
    print->click();
    QVERIFY(idle.isNull());
    QPointer<QuireFold> first = page->printWindow();
    QVERIFY(first);

    // A window printing keeps its trades: a second print of them is refused
    // while they wait in it, on any printer.
    QVERIFY(TestKit::waitFor([&] { return windowTrades(first) == QStringList{"9"}; }, TestKit::kWorkWaitMs));
    first->setTickInterval(3600 * 1000);
    startOn(first, "PDF");
    QTRY_COMPARE(first->m_printerName, QStringLiteral("PDF"));
    m_boxes->clear();
    print->click();
    QCOMPARE(m_boxes->texts(), QStringList{"信息提示: 包含打印中的订单，不能重复打印！"});
    QCOMPARE(page->printWindow(), first.data());
    QCOMPARE(openWindows().size(), 1);
    QVERIFY(first->isVisible());
    // Other trades open a window of their own; the printer the first holds
    // is refused to it.
    child<QTableWidget>(page, "m_table")->item(1, 0)->setCheckState(Qt::Unchecked);
    clickCheck(table, 2);
    print->click();
    QPointer<QuireFold> second = page->printWindow();
    QVERIFY(second && second != first);
    QVERIFY(first && first->isVisible());
    QVERIFY(TestKit::waitFor([&] { return windowTrades(second) == QStringList{"10"}; }, TestKit::kWorkWaitMs));
    m_boxes->clear();
    startOn(second, "PDF");
    QTRY_COMPARE(m_boxes->count(), 1);
    QVERIFY(m_boxes->last().text.contains("当前打印机正在使用，请更换打印机！"));
    QVERIFY(second->m_printerName.isEmpty());
    // Closing the printing window ends its run once confirmed, and frees it.
    m_boxes->answerNext("确定");
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(second);
}

void TestLocalPrint::packClosedWindowsGoWithThePage()
{
    addPageFixture();
    addPackTemplate("A4装箱单");
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    clickCheck(child<QTableWidget>(page, "m_table"), 1);
    child<QPushButton>(page, "printExpBtn")->click();
    const QPointer<QuireFold> window = page->printWindow();
    QVERIFY(window);
    QVERIFY(TestKit::waitFor([&] { return windowTrades(window) == QStringList{"9"}; }, TestKit::kWorkWaitMs));
    window->close();
    QVERIFY(window && !window->isVisible());
    delete page;
    QTRY_VERIFY(!window);
}

void TestLocalPrint::packTemplateListOnce()
{
    m_boxes->setEnabled(false);
    PrintPack* page = makePack();
    auto* button = child<QPushButton>(page, "setExpBtn");
    button->click();
    QList<ConfigPackingList*> lists = testkit::topLevelsOf<ConfigPackingList>();
    QCOMPARE(lists.size(), 1);
    QVERIFY(lists.first()->isVisible());
    QVERIFY(lists.first()->parent() == nullptr);
    lists.first()->close();
    QVERIFY(!lists.first()->isVisible());
    button->click();
    QCOMPARE(testkit::topLevelsOf<ConfigPackingList>(), lists);
    QVERIFY(lists.first()->isVisible());
}

void TestLocalPrint::packPrintsOnPdfQueue()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    PrinterState::setInstance(nullptr);
    const QString tid = QStringLiteral("8100200300402");
    addTrade(tid, "小鱼的店", Row{{"express_net", "中通快递"}}, {orderRow(tid, "501", "25", "2")});
    insert("address_result", senderRow("小鱼的店", "9001"));
    addPackTemplate("A4装箱单");
    PrintPack* page = makePack();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    clickCheck(child<QTableWidget>(page, "m_table"), 1);
    child<QPushButton>(page, "printExpBtn")->click();
    QPointer<QuireFold> window = page->printWindow();
    QVERIFY(window);
    QVERIFY(TestKit::waitFor([&] { return windowTrades(window) == QStringList{tid}; }, TestKit::kWorkWaitMs));
    const int before = TestKit::PdfQueue::lastJob();
    window->setTickInterval(200);
    startOn(window, queue.name());
    QTRY_COMPARE(window->m_printerName, queue.name());
    const QString pdf = queue.waitForPage(before, tid, TestKit::boundNow(TestKit::kWorkWaitMs));
    QVERIFY2(!pdf.isEmpty(), qPrintable("no packing list of trade " + tid + " from " + queue.name()));
    QVERIFY(TestKit::zbar(TestKit::pdfPage(pdf, 300)).split('\n').contains(tid));
}

// ---------------------------------------------------------------- screenshots

void TestLocalPrint::screenshots()
{
    addPageFixture();
    insert("address_result", senderRow("大象店", "9003"));
    addExpressTemplate("中通模板", "中通快递", "1");
    addExpressTemplate("圆通模板", "圆通速递", "1");
    addPackTemplate("A4装箱单");
    m_env->writeFile("goods/tshirt.png", [] {
        QFile in(TestKit::TestEnv::distDir() + "/goods/tshirt.png");
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }());

    PrintExpress* express = makeExpress();
    express->show();
    QVERIFY(QTest::qWaitForWindowExposed(express));
    auto* table = child<QTableWidget>(express, "m_table");
    clickCheck(table, 1);
    clickCheck(table, 4);
    clickCheck(table, 5);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(express, "localprint-waybill-page")));
    child<QPushButton>(express, "printExpBtn")->click();
    QTRY_COMPARE(openWindows().size(), 1);
    QuireFold* waybills = openWindows().first();
    QVERIFY(TestKit::waitFor([&] { return windowTrades(waybills).size() == 3; }, TestKit::kWorkWaitMs));
    QVERIFY(TestKit::waitFor([&] { return child<QPushButton>(waybills, "m_startButton")->isEnabled(); },
                            TestKit::kWorkWaitMs));
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(waybills, "localprint-waybill-window")));
    waybills->close();
    express->hide();

    PrintPack* pack = makePack();
    pack->show();
    QVERIFY(QTest::qWaitForWindowExposed(pack));
    auto* packTable = child<QTableWidget>(pack, "m_table");
    clickCheck(packTable, 2);
    clickCheck(packTable, 5);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(pack, "localprint-packing-page")));
    child<QPushButton>(pack, "printExpBtn")->click();
    QVERIFY(pack->printWindow());
    QVERIFY(TestKit::waitFor([&] { return windowTrades(pack->printWindow()).size() == 2; }, TestKit::kWorkWaitMs));
    QVERIFY(TestKit::waitFor([&] { return child<QPushButton>(pack->printWindow(), "m_startButton")->isEnabled(); },
                            TestKit::kWorkWaitMs));
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(pack->printWindow(), "localprint-packing-window")));
}

QTEST_MAIN(TestLocalPrint)
#include "tst_localprint.moc"
