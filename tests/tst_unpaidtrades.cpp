// The unpaid-trades page with its detail panel, and the virtual-trades page:
// queries, rows, the payment reminder, the filters' reset and ranges, the
// panel's edit request, and the two forms.
#include "control_base/caddressedit.h"
#include "control_base/cdateedit.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "HttpBase/networkcookie.h"
#include "standinlogin.h"
#include "download/cgetshopinfo.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"
#include "trade/unpaidTrad.h"
#include "trade/unpaidTrad_Detail.h"
#include "trade/virtualTrade.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::trade::unpaidTrad;
using ZORVA::trade::unpaidTrad_Detail;
using ZORVA::trade::virtualTrade;

namespace {
const char kList[] = "queryNoPayOrderProcessMainAction";
const char kDetail[] = "getTradeAndItemDetailOrderProcessMainAction";
const char kLog[] = "queryLogsListExpressLogAction";
const char kRemind[] = "sendCKSmsBasSmsLogAction";
const char kEdit[] = "editTradeInfoOrderProcessMainAction";

// An unpaid trade as the list reply carries it; n makes its ids.
QJsonObject unpaid(int n, const QJsonObject& changes = {})
{
    QJsonObject t{{"ID", QString::number(700 + n)},
                  {"TID", QString::number(5550000 + n)},
                  {"CREATED", QStringLiteral("2024-06-0%1 08:00:00").arg(n % 9 + 1)},
                  {"BUYER_NICK", QStringLiteral("买家%1").arg(n)},
                  {"RECEIVER_NAME", QStringLiteral("张%1").arg(n)},
                  {"RECEIVER_MOBILE", "13900001111"},
                  {"RECEIVER_STATE", "浙江省"},
                  {"RECEIVER_CITY", "杭州市"},
                  {"RECEIVER_DISTRICT", "西湖区"},
                  {"RECEIVER_ADDRESS", QStringLiteral("文三路%1号").arg(n)},
                  {"PAYMENT", "59.00"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"JUJINTIME", "2小时"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

QJsonArray unpaidList(int count)
{
    QJsonArray list;
    for (int n = 0; n < count; ++n)
        list.append(unpaid(n));
    return list;
}

ScriptedReply listOf(const QJsonArray& orders, int pages = 1)
{
    return ScriptedReply::success(QJsonObject{{"TOTALCOUNT", QString::number(orders.size())},
                                              {"TOTALPAGE", QString::number(pages)},
                                              {"ORDERLIST", orders}});
}

// The detail reply's "DATA": one order, goods lines as asked.
QJsonObject detailData(const QJsonObject& order, int goods = 1)
{
    QJsonArray items;
    for (int i = 0; i < goods; ++i)
        items.append(QJsonObject{{"TID", QStringLiteral("T&nbsp;子订单%1").arg(i + 1)},
                                 {"TITLE", QStringLiteral("商品%1").arg(i + 1)},
                                 {"REFUND_STATUS", ""},
                                 {"PRICE", "10.00"},
                                 {"NUM", "2"},
                                 {"DISCOUNT_FEE", "1.00"},
                                 {"PAYMENT", "19.00"}});
    return QJsonObject{{"ORDERLIST", QJsonArray{order}}, {"ITEMLIST", items}, {"MATERIALLIST", QJsonArray()}};
}

template <typename T>
T* child(QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList pairs(const RecordedRequest& request)
{
    QStringList list;
    for (const auto& field : request.fields)
        list << field.first + QLatin1Char('=') + field.second;
    return list;
}
} // namespace

class TestUnpaidTrades : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // list query, rows and detail
    void firstShowBody();
    void firstFillAsksForRowZeroOnly();
    void rowCellsAndKey();
    void sendStates_data();
    void sendStates();
    void listErrorAndEmptyData();
    void lateRepliesAreDropped_data();
    void lateRepliesAreDropped();

    // filters
    void resetAndReturnQueryTheClearedFields_data();
    void resetAndReturnQueryTheClearedFields();
    void amountRange_data();
    void amountRange();
    void dateOrder_data();
    void dateOrder();

    // payment reminder
    void reminderNeedsATickedTrade();
    void reminderBodyAndRequery_data();
    void reminderBodyAndRequery();
    void reminderButtonWaitsForItsAnswer_data();
    void reminderButtonWaitsForItsAnswer();

    // detail panel
    void panelShowsTheTrade();
    void panelPayType_data();
    void panelPayType();
    void panelEditRequest_data();
    void panelEditRequest();
    void panelEditRefusals();
    void panelSavedEditsCarryOver();
    void hidingThePageHidesTheBoxes();

    // virtual trades
    void virtualSendsNothing_data();
    void virtualSendsNothing();
    void virtualDateOrder();

    // forms
    void formChildren_data();
    void formChildren();

    void screenshots();

private:
    unpaidTrad* shownPage(const QJsonArray& orders);
    unpaidTrad_Detail* panel(unpaidTrad* page);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestUnpaidTrades::initTestCase()
{
    // The shop cache is process-wide: filled once, from a service of its own.
    TestKit::FakeService shops;
    TestKit::TestEnv env(shops.baseUrl());
    shops.setReply("queryShopInfo", ScriptedReply::success(QJsonObject{
                                        {"SHOPLIST", QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "示例旗舰店"}},
                                                                QJsonObject{{"ID", "3002"}, {"SHOPNAME", "示例杂货铺"}}}}}));
    auto* cache = ZORVA::LoadData::CGetShopInfo::GetInstance();
    QTRY_VERIFY(cache->isLoaded());
    QCOMPARE(cache->getShopList().size(), 2);
}

void TestUnpaidTrades::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listOf({}));
    m_service->setReply(kDetail, ScriptedReply::success(detailData(unpaid(0))));
    m_service->setReply(kLog, ScriptedReply::success(QJsonObject{{"LOGLIST", QJsonArray()}}));
    m_service->setReply(kRemind, ScriptedReply::success(QJsonObject{{"INFO", ""}}));
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject{{"MSG", "操作成功"}}));
}

void TestUnpaidTrades::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

// A shown page filled with the orders, its first trade's detail and log in.
unpaidTrad* TestUnpaidTrades::shownPage(const QJsonArray& orders)
{
    m_service->setReply(kList, listOf(orders));
    auto* page = new unpaidTrad;
    m_widgets.append(page);
    page->resize(1100, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    // An empty list fills at once: wait for the first query itself, so a
    // test's own query is never mistaken for it.
    if (!TestKit::waitFor([&] { return m_service->count(kList) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    if (!TestKit::waitFor([&] { return table->rowCount() == orders.size(); }, TestKit::kConditionWaitMs))
        qWarning("table not filled");
    if (!orders.isEmpty() && !TestKit::waitFor([&] { return m_service->count(kLog) == 1; }, TestKit::kConditionWaitMs))
        qWarning("no detail of the first row");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(page); }, TestKit::kConditionWaitMs))
        qWarning("list or detail unanswered");
    return page;
}

unpaidTrad_Detail* TestUnpaidTrades::panel(unpaidTrad* page)
{
    return child<unpaidTrad_Detail>(page, QString());
}

// ---------------------------------------------------------------- list query, rows and detail

void TestUnpaidTrades::firstShowBody()
{
    auto* page = new unpaidTrad;
    m_widgets.append(page);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);  // the constructor sends nothing

    page->show();
    QTRY_COMPARE(m_service->count(kList), 1);
    const RecordedRequest request = m_service->requests(kList).first();
    QCOMPARE(request.path, QStringLiteral("/queryNoPayOrderProcessMainAction.aspx"));
    QCOMPARE(QString::fromUtf8(request.body),
             QStringLiteral("buyerNick=&maxFee=&minFee=&page=1&qubeginTime=&quendTime=%1&receiverCountyId="
                            "&receiverMobile=&receiverName=&rows=50&shopId=&sidx=&sord=asc&tids=&")
                 .arg(today()));
}

void TestUnpaidTrades::firstFillAsksForRowZeroOnly()
{
    const QJsonArray orders = unpaidList(5);
    unpaidTrad* page = shownPage(orders);
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QCOMPARE(m_service->count(kDetail), 1);
    QCOMPARE(m_service->count(kLog), 1);
    QCOMPARE(m_service->requests(kDetail).first().body, QByteArray("expressBillId=700&created=2024-06-01 08:00:00"));
    QCOMPARE(m_service->requests(kLog).first().body, QByteArray("waybillId=700"));
    QCOMPARE(table->currentRow(), 0);

    // A search fills the table again and leaves the panel on its trade.
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());  // and no detail is asked
    QCOMPARE(m_service->count(kDetail), 1);

    // A click asks for that row.
    table->itemClicked(table->item(3, 5));
    // The two requests go out together and may be recorded in either order.
    QTRY_COMPARE(m_service->count(kLog), 2);
    QTRY_COMPARE(m_service->count(kDetail), 2);
    QCOMPARE(m_service->requests(kDetail).last().field("expressBillId"), QStringLiteral("703"));
    QCOMPARE(m_service->requests(kLog).last().field("waybillId"), QStringLiteral("703"));

    // Coming back to the page: its first fill chooses row 0 again.
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kDetail), 3);
    QCOMPARE(m_service->requests(kDetail).last().field("expressBillId"), QStringLiteral("700"));
}

void TestUnpaidTrades::rowCellsAndKey()
{
    const QJsonArray orders{unpaid(0, {{"ID", "123"}, {"TID", "456"}, {"RECEIVER_NAME", "<b>李</b>"}}), unpaid(1),
                            unpaid(2)};
    unpaidTrad* page = shownPage(orders);
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QCOMPARE(table->columnCount(), 9);
    QStringList headers;
    for (int c = 0; c < 9; ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"", "买家昵称", "收件人信息", "收件人地区", "交易金额", "交易号", "店铺",
                                   "下单距今时间", "发送状态"}));
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("123+456+0"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QStringList cells;
    for (int c = 1; c < 9; ++c)
        cells << table->item(0, c)->text();
    QCOMPARE(cells, (QStringList{"买家0", "<b>李</b>,13900001111", "浙江省杭州市文三路0号", "59.00", "456",
                                 "示例旗舰店", "2小时", "未发送"}));
    // Outside text stays text in the tool tip too.
    QVERIFY(table->item(0, 2)->toolTip().contains("&lt;b&gt;"));
    QCOMPARE(table->item(0, 3)->foreground().color(), QColor(85, 85, 85));
    QCOMPARE(child<QLabel>(page, "label_2")->text(), QStringLiteral("交易号"));
    // The footer of the paging bar.
    bool footer = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        footer = footer || label->text() == QStringLiteral("1-3   共3条");
    QVERIFY(footer);

    // A new fill starts with every box clear, the header's too.
    table->item(1, 0)->setCheckState(Qt::Checked);
    table->setHeadChecked(true);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_VERIFY(!table->headChecked());
    QTRY_COMPARE(table->item(1, 0)->checkState(), Qt::Unchecked);
}

void TestUnpaidTrades::sendStates_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << QJsonValue("0") << "已发送";
    QTest::newRow("1") << QJsonValue("1") << "发送成功";
    QTest::newRow("2") << QJsonValue("2") << "发送失败";
    QTest::newRow("empty") << QJsonValue("") << "未发送";
    QTest::newRow("other word") << QJsonValue("3") << "未发送";
    QTest::newRow("number, not text") << QJsonValue(0) << "未发送";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "未发送";
}

void TestUnpaidTrades::sendStates()
{
    QFETCH(QJsonValue, status);
    QFETCH(QString, shown);
    QJsonObject order = unpaid(0);
    if (!status.isUndefined())
        order.insert("BSL_STATUS", status);
    unpaidTrad* page = shownPage({order});
    QCOMPARE(child<CTableWidget>(page, "m_tableWidget")->item(0, 8)->text(), shown);
}

void TestUnpaidTrades::listErrorAndEmptyData()
{
    unpaidTrad* page = shownPage(unpaidList(3));
    auto* table = child<CTableWidget>(page, "m_tableWidget");

    m_service->setReply(kList, ScriptedReply::error("查询失败了"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("查询失败了"));
    QCOMPARE(table->rowCount(), 3);

    // An empty "DATA" changes nothing; "DATA" without a list empties the table.
    m_service->setReply(kList, ScriptedReply::success(QJsonObject()));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 3);
    m_service->setReply(kList, ScriptedReply::success(QJsonObject{{"TOTALCOUNT", "0"}, {"TOTALPAGE", "0"}}));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(m_service->count(kDetail), 1);
}

void TestUnpaidTrades::lateRepliesAreDropped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("list of an earlier search") << "list";
    QTest::newRow("detail of an earlier row") << "detail";
    QTest::newRow("log of an earlier row") << "log";
}

void TestUnpaidTrades::lateRepliesAreDropped()
{
    QFETCH(QString, kind);
    const QJsonArray orders = unpaidList(3);
    unpaidTrad* page = shownPage(orders);
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    unpaidTrad_Detail* detail = panel(page);

    // The first answer is held until the second's is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    if (kind == "list") {
        // The first search's answer comes after the second's.
        m_service->queueReply(kList, listOf(unpaidList(7)).heldUntil([answer] { return *answer; }));
        m_service->queueReply(kList, listOf(unpaidList(2)));
        child<QPushButton>(page, "m_QueryBtn")->click();
        QTRY_COMPARE(m_service->count(kList), 2);
        child<QPushButton>(page, "m_QueryBtn")->click();
        QTRY_COMPARE(table->rowCount(), 2);
        *answer = true;
        // The slow first answer is in and handled, and dropped.
        QTRY_VERIFY(testkit::transfersDone(page));
        QCOMPARE(table->rowCount(), 2);
        return;
    }

    const QString action = kind == "detail" ? kDetail : kLog;
    const ScriptedReply first = kind == "detail"
        ? ScriptedReply::success(detailData(unpaid(1, {{"BUYER_NICK", "earlier"}})))
        : ScriptedReply::success(QJsonObject{{"LOGLIST", QJsonArray{QJsonObject{{"LOG_DESCRIPTION", "earlier"}}}}});
    const ScriptedReply second = kind == "detail"
        ? ScriptedReply::success(detailData(unpaid(2, {{"BUYER_NICK", "latest"}})))
        : ScriptedReply::success(QJsonObject{{"LOGLIST", QJsonArray{QJsonObject{{"LOG_DESCRIPTION", "latest"}}}}});
    m_service->queueReply(action, first.heldUntil([answer] { return *answer; }));
    m_service->queueReply(action, second);
    table->itemClicked(table->item(1, 1));
    QTRY_COMPARE(m_service->count(action), 2);
    table->itemClicked(table->item(2, 1));
    QTRY_COMPARE(m_service->count(action), 3);
    if (kind == "detail") {
        QTRY_COMPARE(child<QLabel>(detail, "buyer_nick")->text(), QStringLiteral("latest"));
    } else {
        auto* log = child<QTableWidget>(detail, "m_tableWidget_log");
        QTRY_VERIFY(log->item(0, 1) && log->item(0, 1)->text() == QStringLiteral("latest"));
    }
    *answer = true;
    // Every answer is in and handled, the slow first one last.
    QTRY_VERIFY(testkit::transfersDone(page));
    if (kind == "detail")
        QCOMPARE(child<QLabel>(detail, "buyer_nick")->text(), QStringLiteral("latest"));
    else
        QCOMPARE(child<QTableWidget>(detail, "m_tableWidget_log")->item(0, 1)->text(), QStringLiteral("latest"));
}

// ---------------------------------------------------------------- filters

void TestUnpaidTrades::resetAndReturnQueryTheClearedFields_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("重置") << false;
    QTest::newRow("leaving and coming back") << true;
}

void TestUnpaidTrades::resetAndReturnQueryTheClearedFields()
{
    QFETCH(bool, leave);
    unpaidTrad* page = shownPage(unpaidList(2));
    child<QLineEdit>(page, "m_BuyerNick_lineEdit")->setText("小王");
    child<QLineEdit>(page, "m_TradePrice_lineEdit")->setText("5");
    child<QComboBox>(page, "m_shopName_comboBox")->setCurrentIndex(2);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    RecordedRequest search = m_service->requests(kList).last();
    QCOMPARE(search.field("buyerNick"), QStringLiteral("小王"));
    QCOMPARE(search.field("minFee"), QStringLiteral("5"));
    QCOMPARE(search.field("shopId"), QStringLiteral("3002"));

    if (leave) {
        page->hide();
        page->show();
    } else {
        child<QPushButton>(page, "m_ResetBtn")->click();
    }
    QTRY_COMPARE(m_service->count(kList), 3);
    QCOMPARE(child<QLineEdit>(page, "m_BuyerNick_lineEdit")->text(), QString());
    QCOMPARE(child<QComboBox>(page, "m_shopName_comboBox")->currentText(), QStringLiteral("全部"));
    QCOMPARE(QString::fromUtf8(m_service->requests(kList).last().body),
             QString::fromUtf8(m_service->requests(kList).first().body));
}

void TestUnpaidTrades::amountRange_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("sentMin");
    QTest::addColumn<QString>("sentMax");
    QTest::newRow("reversed") << "100" << "50" << "50" << "100";
    QTest::newRow("reversed decimals") << "10.5" << "9.8" << "9.8" << "10.5";
    QTest::newRow("in order decimals") << "9.5" << "10" << "9.5" << "10";
    QTest::newRow("equal") << "12.50" << "12.5" << "12.50" << "12.5";
    QTest::newRow("no upper bound") << "100" << "" << "100" << "";
    QTest::newRow("no lower bound") << "" << "50" << "" << "50";
    QTest::newRow("no bounds") << "" << "" << "" << "";
    QTest::newRow("no number") << "." << "20" << "" << "20";
}

void TestUnpaidTrades::amountRange()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, sentMin);
    QFETCH(QString, sentMax);
    unpaidTrad* page = shownPage({});
    auto* minEdit = child<QLineEdit>(page, "m_TradePrice_lineEdit");
    auto* maxEdit = child<QLineEdit>(page, "m_TradePriceEnd_lineEdit");
    minEdit->setText(minimum);
    maxEdit->setText(maximum);
    const int before = m_service->count(kList);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().field("minFee"), sentMin);
    QCOMPARE(m_service->requests(kList).last().field("maxFee"), sentMax);
    QCOMPARE(minEdit->text(), sentMin);
    QCOMPARE(maxEdit->text(), sentMax);
}

void TestUnpaidTrades::dateOrder_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("sentEnd");
    QTest::newRow("end a day before the start") << "2024-05-10" << "2024-05-09" << false << "";
    QTest::newRow("same day") << "2024-05-10" << "2024-05-10" << true << "2024-05-10";
    QTest::newRow("no end date") << "2024-05-10" << "" << true << today();
    QTest::newRow("no start date") << "" << "2024-05-09" << true << "2024-05-09";
}

void TestUnpaidTrades::dateOrder()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, sent);
    QFETCH(QString, sentEnd);
    unpaidTrad* page = shownPage({});
    child<QLineEdit>(page, "m_StartTime_lineEdit")->setText(start);
    child<QLineEdit>(page, "m_EndTime_lineEdit")->setText(end);
    const int before = m_service->count(kList);
    child<QPushButton>(page, "m_QueryBtn")->click();
    if (!sent) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kList), before);
        QCOMPARE(child<QLineEdit>(page, "m_EndTime_lineEdit")->text(), end);
        return;
    }
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().field("qubeginTime"), start);
    QCOMPARE(m_service->requests(kList).last().field("quendTime"), sentEnd);
    QCOMPARE(m_boxes->count(), 0);
}

// ---------------------------------------------------------------- payment reminder

void TestUnpaidTrades::reminderNeedsATickedTrade()
{
    unpaidTrad* page = shownPage(unpaidList(3));
    child<QPushButton>(page, "m_TradeDunningBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要催款的交易!"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kRemind), 0);
}

void TestUnpaidTrades::reminderBodyAndRequery_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("shown");  // empty: no box
    QTest::newRow("success") << ScriptedReply::success(QJsonObject{{"INFO", ""}}) << "发送成功!";
    QTest::newRow("success with its own text")
        << ScriptedReply::success(QJsonObject{{"INFO", "已向2位买家发送催款短信"}}) << "已向2位买家发送催款短信";
    QTest::newRow("error") << ScriptedReply::error("短信余额不足") << "短信余额不足";
    QTest::newRow("other word") << ScriptedReply::json(QByteArray(R"({"RESULT":"fail","DATA":{}})")) << "";
}

void TestUnpaidTrades::reminderBodyAndRequery()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, shown);
    unpaidTrad* page = shownPage(unpaidList(4));
    // Go to a search first: the reminder asks for the same list again.
    child<QLineEdit>(page, "m_BuyerNick_lineEdit")->setText("买家");
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    const QByteArray search = m_service->requests(kList).last().body;

    auto* table = child<CTableWidget>(page, "m_tableWidget");
    table->item(0, 0)->setCheckState(Qt::Checked);
    table->item(2, 0)->setCheckState(Qt::Checked);
    m_service->setReply(kRemind, reply);
    child<QPushButton>(page, "m_TradeDunningBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QCOMPARE(m_service->requests(kRemind).size(), 1);
    QCOMPARE(m_service->requests(kRemind).first().path, QStringLiteral("/sendCKSmsBasSmsLogAction.aspx"));
    QCOMPARE(m_service->requests(kRemind).first().body, QByteArray("tid=5550000,5550002"));
    QCOMPARE(m_service->requests(kList).last().body, search);
    if (shown.isEmpty()) {
        QCOMPARE(m_boxes->count(), 0);
    } else {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, shown);
    }
}

void TestUnpaidTrades::reminderButtonWaitsForItsAnswer_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("answered") << false;
    QTest::newRow("connection lost") << true;
}

void TestUnpaidTrades::reminderButtonWaitsForItsAnswer()
{
    QFETCH(bool, lost);
    unpaidTrad* page = shownPage(unpaidList(2));
    child<CTableWidget>(page, "m_tableWidget")->item(1, 0)->setCheckState(Qt::Checked);
    m_service->setReply(kRemind, lost ? ScriptedReply::dropped()
                                      : ScriptedReply::success(QJsonObject{{"INFO", ""}}).delayed(300));
    auto* button = child<QPushButton>(page, "m_TradeDunningBtn");
    button->click();
    QVERIFY(!button->isEnabled());
    button->click();  // a second click while waiting sends nothing
    QTRY_VERIFY(button->isEnabled());
    QTRY_COMPARE(m_boxes->count(), 1);
    // A lost connection may be tried again by the network layer itself.
    if (!lost)
        QCOMPARE(m_service->count(kRemind), 1);
}

// ---------------------------------------------------------------- detail panel

void TestUnpaidTrades::panelShowsTheTrade()
{
    unpaidTrad_Detail detail;
    QCOMPARE(detail.size(), QSize(500, 500));
    const QJsonObject order = unpaid(4, {{"SHOP_NAME", "一家名字非常非常长的示例旗舰店铺"},
                                         {"BUYER_MESSAGE", "<i>请尽快</i>"},
                                         {"SELLER_MEMO", ""},
                                         {"RECEIVER_DISTRICT", ""},
                                         {"RECEIVER_ZIP", "310000"},
                                         {"POST_FEE", "8.00"}});
    detail.readDetailInfo(detailData(order, 3));

    auto* goods = child<QTableWidget>(&detail, "tableWidget");
    QCOMPARE(goods->rowCount(), 6);
    for (int row : {0, 2, 4}) {
        QCOMPARE(goods->columnSpan(row, 0), 6);
        QCOMPARE(goods->item(row, 0)->text(), QStringLiteral("T  子订单%1").arg(row / 2 + 1));
    }
    QStringList line;
    for (int c = 0; c < 6; ++c)
        line << goods->item(1, c)->text();
    QCOMPARE(line, (QStringList{"商品1", "", "10.00", "2", "1.00", "19.00"}));

    const auto label = [&](const char* name) { return child<QLabel>(&detail, name); };
    QCOMPARE(label("shop_name")->toolTip(), order.value("SHOP_NAME").toString());
    QVERIFY(label("shop_name")->text().endsWith(QChar(0x2026)));
    QCOMPARE(label("tid")->text(), QStringLiteral("5550004"));
    QCOMPARE(label("buyer_message")->text(), QStringLiteral("<i>请尽快</i>"));
    QCOMPARE(label("buyer_message")->textFormat(), Qt::PlainText);
    QCOMPARE(label("buyer_remarks")->text(), QString());
    QCOMPARE(label("post_fee")->text(), QStringLiteral("8.00"));
    QCOMPARE(label("reciver_address")->text(), QStringLiteral("浙江省-杭州市-,文三路4号"));

    // A reply without orders leaves the trade as it was; of two, the last shows.
    detail.readDetailInfo(QJsonObject{{"ORDERLIST", QJsonArray()}, {"ITEMLIST", QJsonArray()}});
    QCOMPARE(label("tid")->text(), QStringLiteral("5550004"));
    QCOMPARE(goods->rowCount(), 0);
    detail.readDetailInfo(QJsonObject{{"ORDERLIST", QJsonArray{unpaid(5), unpaid(6)}}});
    QCOMPARE(label("tid")->text(), QStringLiteral("5550006"));

    detail.readOperateLog({QJsonObject{{"LOG_CREATETIME", "2024-06-01 08:01:00"},
                           {"LOG_DESCRIPTION", "下载交易"},
                           {"LOG_CONTROLLER_NAME", "系统"}}});
    auto* log = child<QTableWidget>(&detail, "m_tableWidget_log");
    QCOMPARE(log->rowCount(), 1);
    QCOMPARE(log->item(0, 2)->text(), QStringLiteral("系统"));
    detail.readOperateLog({});
    QCOMPARE(log->rowCount(), 0);
}

void TestUnpaidTrades::panelPayType_data()
{
    QTest::addColumn<QJsonValue>("type");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1") << QJsonValue("1") << "在线支付";
    QTest::newRow("0") << QJsonValue("0") << "0";
    QTest::newRow("empty") << QJsonValue("") << "";
    QTest::newRow("number") << QJsonValue(1) << "";
}

void TestUnpaidTrades::panelPayType()
{
    QFETCH(QJsonValue, type);
    QFETCH(QString, shown);
    unpaidTrad_Detail detail;
    detail.readDetailInfo(detailData(unpaid(0, {{"PAYMENT_TYPE", type}})));
    QCOMPARE(child<QLabel>(&detail, "pay_type")->text(), shown);
}

void TestUnpaidTrades::panelEditRequest_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("typed");  // the memo box's text, or area and detail
    QTest::addColumn<QString>("phone");      // the record's RECEIVER_PHONE
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelText");

    const QStringList base{"id=701",
                           "receiverState=浙江省",
                           "receiverCity=杭州市",
                           "receiverDistrict=西湖区",
                           "receiverAddress=文三路1号",
                           "receiverMobile=13900001111",
                           "receiverName=张1",
                           "receiverZipCode=310012",
                           "memo=老客户"};
    const auto with = [&base](int index, const QString& pair) {
        QStringList list = base;
        list[index] = pair;
        return list;
    };
    QTest::newRow("memo") << "SELLER_MEMO+老客户" << QStringList{"送小礼品"} << "" << with(8, "memo=送小礼品")
                          << "buyer_remarks" << "送小礼品";
    QTest::newRow("memo emptied") << "SELLER_MEMO+老客户" << QStringList{""} << "" << with(8, "memo=")
                                  << "buyer_remarks" << "点击填写";
    QTest::newRow("name") << "RECEIVER_NAME+张1" << QStringList{"李四"} << "" << with(6, "receiverName=李四")
                          << "receiver_name" << "李四";
    QTest::newRow("mobile") << "RECEIVER_MOBILE+13900001111" << QStringList{"13512345678"} << ""
                            << with(5, "receiverMobile=13512345678") << "reciver_phone" << "13512345678";
    QTest::newRow("postcode") << "RECEIVER_ZIP+310012" << QStringList{"310013"} << ""
                              << with(7, "receiverZipCode=310013") << "receviver_piz" << "310013";
    QStringList moved = base;
    moved[1] = "receiverState=广东省";
    moved[2] = "receiverCity=深圳市";
    moved[3] = "receiverDistrict=南山区";
    moved[4] = "receiverAddress=科技园&1号";
    QTest::newRow("address") << "RECEIVER_ADDRESS+浙江省-杭州市-西湖区,文三路1号"
                             << QStringList{"广东省-深圳市-南山区", "科技园&1号"} << "" << moved << "reciver_address"
                             << "广东省-深圳市-南山区,科技园&1号";
    QStringList city = base;
    city[1] = "receiverState=北京";
    city[2] = "receiverCity=北京";
    city[3] = "receiverDistrict=朝阳区";
    city[4] = "receiverAddress=望京1号";
    QTest::newRow("address in a municipality") << "RECEIVER_ADDRESS+x,y" << QStringList{"北京-朝阳区", "望京1号"}
                                               << "" << city << "reciver_address" << "北京-朝阳区,望京1号";
    QStringList phone = base;
    phone.insert(7, "receiverPhone=0571-8888888");
    phone[7 + 2] = "memo=加急";
    QTest::newRow("phone kept") << "SELLER_MEMO+" << QStringList{"加急"} << "0571-8888888" << phone
                                << "buyer_remarks" << "加急";
}

void TestUnpaidTrades::panelEditRequest()
{
    QFETCH(QString, link);
    QFETCH(QStringList, typed);
    QFETCH(QString, phone);
    QFETCH(QStringList, expected);
    QFETCH(QString, label);
    QFETCH(QString, labelText);

    unpaidTrad_Detail detail;
    detail.readDetailInfo(detailData(unpaid(1, {{"RECEIVER_ZIP", "310012"}, {"SELLER_MEMO", "老客户"},
                                                {"RECEIVER_PHONE", phone}})));
    QSignalSpy query(&detail, &unpaidTrad_Detail::signaMainQuery);
    detail.buyerMemoInfo(link);
    if (link.startsWith("RECEIVER_ADDRESS")) {
        QVERIFY(detail.addressBox()->isVisible());
        QCOMPARE(child<QLineEdit>(&detail, "m_addrEdit")->text(), QStringLiteral("文三路1号"));
        child<QLineEdit>(&detail, "m_areaEdit")->setText(typed.at(0));
        child<QLineEdit>(&detail, "m_addrEdit")->setText(typed.at(1));
        const QList<QPushButton*> buttons = detail.addressBox()->findChildren<QPushButton*>();
        buttons.first()->click();
    } else {
        QVERIFY(detail.memoBox()->isVisible());
        child<QLineEdit>(&detail, "m_memoEdit")->setText(typed.at(0));
        detail.boxOkBtn_1_clicked();
    }
    QTRY_COMPARE(m_service->count(kEdit), 1);
    const RecordedRequest request = m_service->last();
    QCOMPARE(request.path, QStringLiteral("/editTradeInfoOrderProcessMainAction.aspx"));
    QCOMPARE(pairs(request), expected);
    QVERIFY(!detail.memoBox()->isVisible());
    QVERIFY(!detail.addressBox()->isVisible());
    QCOMPARE(child<QLabel>(&detail, label)->text(), labelText);

    QTRY_COMPARE(query.count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("保存成功！"));
}

void TestUnpaidTrades::panelEditRefusals()
{
    unpaidTrad_Detail detail;
    // No trade shown yet: nothing to edit.
    detail.buyerMemoInfo("RECEIVER_NAME+x");
    QVERIFY(!detail.memoBox()->isVisible());

    detail.readDetailInfo(detailData(unpaid(1)));
    detail.buyerMemoInfo("RECEIVER_NAME+张1");
    child<QLineEdit>(&detail, "m_memoEdit")->clear();
    detail.boxOkBtn_1_clicked();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("输入内容不能为空！"));
    QVERIFY(detail.memoBox()->isVisible());

    detail.boxCancelBtn_1_clicked();
    QVERIFY(!detail.memoBox()->isVisible());
    QCOMPARE(child<QLineEdit>(&detail, "m_memoEdit")->text(), QString());

    detail.buyerMemoInfo("RECEIVER_ADDRESS+a,b");
    child<QLineEdit>(&detail, "m_addrEdit")->clear();
    detail.addressBox()->findChildren<QPushButton*>().first()->click();
    QCOMPARE(m_boxes->count(), 2);
    QCOMPARE(m_boxes->last().text, QStringLiteral("输入内容不能为空！"));
    QVERIFY(detail.addressBox()->isVisible());

    m_service->setReply(kEdit, ScriptedReply::error("交易已关闭"));
    child<QLineEdit>(&detail, "m_addrEdit")->setText("新地址");
    detail.addressBox()->findChildren<QPushButton*>().first()->click();
    QTRY_COMPARE(m_boxes->count(), 3);
    QCOMPARE(m_boxes->last().text, QStringLiteral("交易已关闭"));
    QCOMPARE(m_service->count(kEdit), 1);
}

void TestUnpaidTrades::panelSavedEditsCarryOver()
{
    unpaidTrad_Detail detail;
    detail.readDetailInfo(detailData(unpaid(1)));
    detail.buyerMemoInfo("SELLER_MEMO+");
    child<QLineEdit>(&detail, "m_memoEdit")->setText("第一次");
    detail.boxOkBtn_1_clicked();
    QTRY_COMPARE(m_boxes->count(), 1);

    // The second edit repeats the memo saved by the first.
    detail.buyerMemoInfo("RECEIVER_NAME+张1");
    child<QLineEdit>(&detail, "m_memoEdit")->setText("王五");
    detail.boxOkBtn_1_clicked();
    QTRY_COMPARE(m_service->count(kEdit), 2);
    QCOMPARE(m_service->last().field("memo"), QStringLiteral("第一次"));
    QCOMPARE(m_service->last().field("receiverName"), QStringLiteral("王五"));
}

void TestUnpaidTrades::hidingThePageHidesTheBoxes()
{
    unpaidTrad* page = shownPage(unpaidList(1));
    unpaidTrad_Detail* detail = panel(page);
    QTRY_COMPARE(child<QLabel>(detail, "tid")->text(), QStringLiteral("5550000"));
    detail->buyerMemoInfo("RECEIVER_NAME+张0");
    QVERIFY(detail->memoBox()->isVisible());
    page->hide();
    QVERIFY(!detail->memoBox()->isVisible());
    QVERIFY(!detail->addressBox()->isVisible());
}

// ---------------------------------------------------------------- virtual trades

void TestUnpaidTrades::virtualSendsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("show") << "show" << true;
    QTest::newRow("查询") << "query" << false;
    QTest::newRow("重置") << "reset" << true;
    QTest::newRow("next page") << "m_nextBtn" << false;
    QTest::newRow("last page") << "endPage_Btn" << true;
    QTest::newRow("first page") << "firstPage_Btn" << true;
    QTest::newRow("previous page") << "previPage_Btn" << false;
    QTest::newRow("page size") << "size" << true;
    QTest::newRow("虚拟发货") << "send" << false;
}

void TestUnpaidTrades::virtualSendsNothing()
{
    QFETCH(QString, action);
    QFETCH(bool, emptied);
    auto* page = new virtualTrade;
    m_widgets.append(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* nick = child<QLineEdit>(page, "m_BuyerNick_lineEdit");
    auto* shop = child<QComboBox>(page, "m_shopName_comboBox");
    auto* area = child<QLineEdit>(page, "m_RecevierAdd_lineEdit");
    nick->setText("小王");
    area->setText("浙江省-杭州市");
    shop->setCurrentIndex(1);

    if (action == "show") {
        page->hide();
        page->show();
    } else if (action == "query") {
        child<QPushButton>(page, "m_QueryBtn")->click();
    } else if (action == "reset") {
        child<QPushButton>(page, "m_ResetBtn")->click();
    } else if (action == "send") {
        child<QPushButton>(page, "m_virtualSend_Btn")->click();
    } else if (action == "size") {
        child<QComboBox>(page, "count_comboBox")->setCurrentIndex(2);
    } else {
        child<QPushButton>(page, action)->click();
    }
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(child<QTableWidget>(page, "tableWidget")->rowCount(), 0);
    QCOMPARE(nick->text().isEmpty(), emptied);
    QCOMPARE(area->text().isEmpty(), emptied);
    QCOMPARE(shop->currentIndex(), emptied ? 0 : 1);
}

void TestUnpaidTrades::virtualDateOrder()
{
    auto* page = new virtualTrade;
    m_widgets.append(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* start = child<QLineEdit>(page, "m_StartTime_lineEdit");
    auto* end = child<QLineEdit>(page, "m_EndTime_lineEdit");
    start->setText("2024-05-10");
    child<QPushButton>(page, "m_QueryBtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 0);
    end->setText("2024-05-09");
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
    QCOMPARE(start->text(), QStringLiteral("2024-05-10"));
    QCOMPARE(end->text(), QStringLiteral("2024-05-09"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

// ---------------------------------------------------------------- forms

void TestUnpaidTrades::formChildren_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");  // caption of a label or button; "-" for none

    struct Row
    {
        const char* unpaidName;
        const char* virtualName;
        const char* className;
        const char* text;
    };
    const Row rows[] = {
        {"label", "label_2", "QLabel", "店铺"},
        {"m_shopName_comboBox", "m_shopName_comboBox", "QComboBox", "全部"},
        {"label_2", "label_3", "QLabel", "交易号"},
        {"m_TradeID_lineEdit", "m_TradeID_lineEdit", "QLineEdit", "-"},
        {"label_3", "label_4", "QLabel", "买家昵称"},
        {"m_BuyerNick_lineEdit", "m_BuyerNick_lineEdit", "QLineEdit", "-"},
        {"label_4", "label_5", "QLabel", "下单时间"},
        {"m_StartTime_lineEdit", "m_StartTime_lineEdit", "ZORVA::gui::CDateEdit", "-"},
        {"label_5", "label_6", "QLabel", "-"},
        {"m_EndTime_lineEdit", "m_EndTime_lineEdit", "ZORVA::gui::CDateEdit", "-"},
        {"m_QueryBtn", "m_QueryBtn", "QPushButton", "查询"},
        {"m_ResetBtn", "m_ResetBtn", "QPushButton", "重置"},
        {"m_MoreBtn", "m_MoreBtn", "QPushButton", "-"},
        {"extentWidget", "extentWidget", "QWidget", "-"},
        {"label_6", "label_7", "QLabel", "收货人"},
        {"m_Recevier_lineEdit", "m_Recevier_lineEdit", "QLineEdit", "-"},
        {"label_7", "label_8", "QLabel", "电话"},
        {"m_Phone_lineEdit", "m_Phone_lineEdit", "QLineEdit", "-"},
        {"label_8", "label_9", "QLabel", "收货省市"},
        {"m_ReceiveCity_lineEdit", "m_RecevierAdd_lineEdit", "ZORVA::gui::CAddressEdit", "-"},
        {"label_9", "label_10", "QLabel", "交易金额"},
        {"m_TradePrice_lineEdit", "m_TradePrice_lineEdit", "QLineEdit", "-"},
        {"label_10", "label_11", "QLabel", "-"},
        {"m_TradePriceEnd_lineEdit", "m_TradePriceEndlineEdit", "QLineEdit", "-"},
        {"line", "line", "QFrame", "-"},
        {"m_TradeDunningBtn", "m_virtualSend_Btn", "QPushButton", nullptr},
        {"m_tableWidget", "tableWidget", nullptr, "-"},
    };
    for (const Row& row : rows) {
        const QString text = row.text ? QString::fromUtf8(row.text) : QString();
        QTest::newRow(qPrintable(QStringLiteral("unpaid %1").arg(row.unpaidName)))
            << "unpaid" << row.unpaidName << (row.className ? row.className : "ZORVA::gui::CTableWidget")
            << (row.text ? text : QStringLiteral("交易催款"));
        QTest::newRow(qPrintable(QStringLiteral("virtual %1").arg(row.virtualName)))
            << "virtual" << row.virtualName << (row.className ? row.className : "QTableWidget")
            << (row.text ? text : QStringLiteral("虚拟发货"));
    }
}

void TestUnpaidTrades::formChildren()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QWidget* page = form == "unpaid" ? static_cast<QWidget*>(new unpaidTrad) : new virtualTrade;
    m_widgets.append(page);
    QCOMPARE(page->size(), form == "unpaid" ? QSize(1030, 573) : QSize(995, 572));

    QWidget* widget = child<QWidget>(page, name);
    QVERIFY2(widget->inherits(qPrintable(className)), widget->metaObject()->className());
    if (className == "QWidget" || className == "QTableWidget")
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    if (name.startsWith("m_") && name.endsWith("lineEdit")) {
        QCOMPARE(widget->minimumWidth(), 110);
        QCOMPARE(widget->maximumWidth(), 110);
    }
    if (text != "-") {
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            QCOMPARE(combo->itemText(0), text);
    }
    if (name == "m_tableWidget")
        QVERIFY(static_cast<CTableWidget*>(widget)->headCheckable());
    if (name == "tableWidget") {
        auto* table = static_cast<QTableWidget*>(widget);
        QStringList headers;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"交易提示", "交易号", "店铺名称", "交易金额", "买家昵称", "下单时间"}));
    }
    if (name == "m_shopName_comboBox") {
        auto* combo = static_cast<QComboBox*>(widget);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("示例杂货铺"));
        QCOMPARE(combo->itemData(2).toString(), QStringLiteral("3002"));
    }
    if (name == "m_MoreBtn")
        QVERIFY(child<QWidget>(page, "extentWidget")->isHidden());
}

// ---------------------------------------------------------------- pictures

// The real stand-in wants a session: the demo account logs in first.
void TestUnpaidTrades::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* page = new unpaidTrad;
    m_widgets.append(page);
    page->resize(1200, 720);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    QTRY_COMPARE(table->rowCount(), 12);
    unpaidTrad_Detail* detail = panel(page);
    // The stand-in answers the first trade's own detail and log.
    QTRY_COMPARE(child<QLabel>(detail, "tid")->toolTip(), table->item(0, 5)->text());
    QTRY_COMPARE(child<QTableWidget>(detail, "m_tableWidget_log")->rowCount(), 1);
    for (int row : {1, 3})
        table->item(row, 0)->setCheckState(Qt::Checked);
    child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatingWidget")->findChild<QPushButton*>()->click();
    QTRY_VERIFY(detail->isVisible());
    QTest::qWait(200);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "unpaidtrades_list_with_detail")));

    // The goods tab of a trade with two lines.
    table->itemClicked(table->item(2, 1));
    auto* goods = child<QTableWidget>(detail, "tableWidget");
    QTRY_COMPARE(goods->rowCount(), 4);
    child<QTabWidget>(detail, "tabWidget")->setCurrentIndex(1);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "unpaidtrades_goods")));

    // The reminder goes to the stand-in and the list comes again.
    const int lists = m_service->count(kList);
    child<QPushButton>(page, "m_TradeDunningBtn")->click();
    QTRY_COMPARE(m_service->count(kList), lists + 1);
    QTRY_COMPARE(m_boxes->last().text, QStringLiteral("发送成功!"));

    auto* virtualPage = new virtualTrade;
    m_widgets.append(virtualPage);
    virtualPage->resize(1200, 720);
    virtualPage->show();
    QVERIFY(QTest::qWaitForWindowExposed(virtualPage));
    child<QPushButton>(virtualPage, "m_MoreBtn")->click();
    QTRY_COMPARE(child<QComboBox>(virtualPage, "m_shopName_comboBox")->count(), 3);
    QTRY_VERIFY(testkit::transfersDone(virtualPage));

    QVERIFY(QFile::exists(TestKit::saveScreenshot(virtualPage, "virtualtrades_filters")));
}

QTEST_MAIN(TestUnpaidTrades)
#include "tst_unpaidtrades.moc"
