// The waybill print page: its tabs, list, counts and paging, the reply
// routing with the revoke, the waybill numbers with their dialogs, the print
// road with the print-run window's hand-shake, and the pick-up prompt.
#include "HomePage/addexpactivitydetail.h"
#include "control_base/ctablewidget.h"
#include "fakeservice.h"
#include "fillbench.h"
#include "finders.h"
#include "modalanswerer.h"
#include "standinlogin.h"
#include "storefaults.h"
#include "printerManage/printExp/createelecnum.h"
#include "printerManage/printExp/createnetnum.h"
#include "printerManage/printExp/notifyExpress_cbs.h"
#include "printerManage/printExp/printexpress_cbs.h"
#include "printerManage/printruns.h"
#include "public/DB/sqloperation.h"
#include "public/clock.h"
#include "testenv.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "HttpBase/securepost.h"
#include "download/updatepubtemplate.h"
#include "printcheck.h"
#include "public/config/roaming.h"

#include "configexpresslist.h"
#include "createexpresslist.h"
#include "editpreview.h"
#include "expresslistedit.h"
#include "printerstate.h"
#include "printpreview.h"
#include "quirefold.h"
#include "waybillrenderer.h"
#include "templateeditor.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::Print::CNotifyExpress_CBS;
using ZORVA::Print::CreateElecNum;
using ZORVA::Print::CreateNetNum;
using ZORVA::Print::NetNumControl;
using ZORVA::Print::PrintExpressBase_CBS;
using ZORVA::Print::PrintExpress_CBS;
using ZORVA::Print::QuireFold;
using ZORVA::gui::CTableWidget;
using testkit::child;
using testkit::plainOf;

namespace {

const char kList[] = "toQueryBSPrintAction";
const char kCount[] = "countPrintWaybillBSPrintAction";
const char kShops[] = "queryShopInfo";
const char kAbleMove[] = "ableMoveToChangePrintAction";
const char kMove[] = "moveToChangePrintAction";
const char kCancel[] = "elecNumCaneclPrintAction";
const char kElecInfo[] = "getElecServiceInfoPrintAction";
const char kPrintData[] = "getPackageinfoServicePrintAction";
const char kPickup[] = "getPickupMembersNoticeAction";
const char kRecord[] = "doWayBillPrintPrintAction";
const char kProposal[] = "createWaybillNumTemplateAction";
const char kSave[] = "saveWaybillNumTemplateAction";
const char kReserve[] = "getElecNumPrintAction";
const char kNotice[] = "noticePickupNoticeAction";
const char kActivity[] = "getConsumeWayConsumeManageAction";

// One trade of the print queue.
QJsonObject trade(int id, const QJsonObject& changes = QJsonObject())
{
    QJsonObject t{{"ID", QString::number(id)},
                  {"TID", QString::number(3912004500000LL + id)},
                  {"ELEC_FLAG", "0"},
                  {"EXPRESS_BILL_TEMPLATE_ID", "101"},
                  {"SHOP_ID", "3001"},
                  {"NET_ID", "1502"},
                  {"NET_NAME", "中通快递"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"EXP_WAYBILLPRINT_MARK", "0"},
                  {"CONSIGN_TIME", ""},
                  {"PRINT_SERIAL_NUM", QStringLiteral("P%1").arg(id)},
                  {"EXP_WAYBILL_NUM", QStringLiteral("7312345%1").arg(id)},
                  {"RECEIVER_CITY", "杭州市"},
                  {"PAY_TIME", "2026-12-10 10:00:00"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

ScriptedReply listReply(const QJsonArray& items, int total = -1, int pages = 1)
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", QString::number(total < 0 ? items.size() : total)},
        {"TOTALPAGE", QString::number(pages)},
        {"EXPNETIDMAP", QJsonArray{QJsonObject{{"NAME", "1502"}, {"VALUE", "中通快递"}},
                                   QJsonObject{{"NAME", "1001"}, {"VALUE", "顺丰速运"}}}},
        {"ITEMSLIST", items}});
}

QJsonArray netCounts(const QList<QStringList>& entries)
{
    QJsonArray list;
    for (const QStringList& e : entries)
        list.append(QJsonObject{{"NETID", e.value(0)}, {"NETNAME", e.value(1)}, {"COUNT", e.value(2)}});
    return list;
}

ScriptedReply countReply(const QString& online = "7", const QString& cod = "3")
{
    return ScriptedReply::success(QJsonObject{
        {"COUNTPRINTED", "1"},
        {"COUNTNOPRINT", "6"},
        {"ALLPRINTEDNETLIST", netCounts({{"1502", "中通快递", "5"}, {"1001", "顺丰速运", "2"}})},
        {"PRINTEDNETLIST", netCounts({{"1502", "中通快递", "1"}})},
        {"NOPRINTNETLIST", netCounts({{"1502", "中通快递", "4"}, {"1001", "顺丰速运", "2"}})},
        {"COUNTONLINE", online},
        {"COUNTHD", cod}});
}

// What a box showed a reader, on one line.
QString shownText(const TestKit::ModalAnswerer::Box& box)
{
    return plainOf(box.text).remove(QLatin1Char('\n')).remove(QChar(0x2028)).trimmed();
}

// The requests as sent over parallel connections: their order of arrival is
// not the order of sending.
QStringList sortedRequests(const QList<RecordedRequest>& requests)
{
    QStringList lines;
    for (const RecordedRequest& r : requests)
        lines << r.action + QLatin1Char(' ') + QString::fromUtf8(r.body);
    lines.sort();
    return lines;
}

QString body(const RecordedRequest& request)
{
    return QString::fromUtf8(request.body);
}

QStringList actionsOf(const QList<RecordedRequest>& requests)
{
    QStringList actions;
    for (const RecordedRequest& r : requests)
        actions << r.action;
    return actions;
}

// The pick-up state reply of a courier whose collectors were not called.
QJsonObject pickupData(const QJsonArray& members = QJsonArray())
{
    return QJsonObject{{"ISNOTICE", "false"},
                       {"MEMBER_CONSUME", "5"},
                       {"PRING_CONSUME", "0.05"},
                       {"LIST", members},
                       {"ADDRLIST", QJsonArray{QJsonObject{{"ADDRID", "401"}, {"ADDR", "杭州市文三路100号"}},
                                               QJsonObject{{"ADDRID", "402"}, {"ADDR", "余杭区仓前8号"}}}}};
}

QJsonObject collector(const QString& id, const QString& flag, const QString& name)
{
    return QJsonObject{{"ID", id},
                       {"FLAG", flag},
                       {"EXP_NET_NAME", "中通快递"},
                       {"MEMBER_PHONE", "1380000" + id + "0000"},
                       {"EXP_SITE_NAME", "西湖网点" + id},
                       {"MEMBER_NAME", name},
                       {"EXP_SITE_ID", "51" + id},
                       {"EXP_MEMBER_ID", "91" + id}};
}

// The electronic-waybill subscriptions reply: one courier's branch and
// address, or none.
ScriptedReply subscriptionsReply(bool subscribed = true)
{
    const QJsonObject subscription{{"CP_CODE", "ZTO"},
                                   {"BRANCH_ACCOUNT_COLS",
                                    QJsonObject{{"WAYBILL_BRANCH_ACCOUNT",
                                                 QJsonArray{QJsonObject{{"BRANCH_CODE", "571"},
                                                                        {"SHIPP_ADDRESS_COLS",
                                                                         QJsonObject{{"WAYBILL_ADDRESS",
                                                                                      QJsonArray{QJsonObject{
                                                                                          {"PROVINCE", "浙江省"}}}}}}}}}}}};
    const QJsonArray subscriptions = subscribed ? QJsonArray{subscription} : QJsonArray();
    return ScriptedReply::success(QJsonObject{
        {"INFO", QJsonObject{{"WLB_WAYBILL_I_SEARCH_RESPONSE",
                              QJsonObject{{"SUBSCRIBTIONS", QJsonObject{{"WAYBILL_APPLY_SUBSCRIPTION_INFO",
                                                                         subscriptions}}}}}}}});
}

QByteArray sampleTemplate()
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no sample template");
    QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
    model.insert(QStringLiteral("TEMPLATENAME"), QStringLiteral("中通快递(测试)"));
    model.insert(QStringLiteral("EXPNETNAME"), QStringLiteral("中通快递"));
    return QJsonDocument(model).toJson(QJsonDocument::Compact);
}

void addTemplate(const QString& company, const QString& name = QStringLiteral("中通快递(测试)"))
{
    const QList<QVariant> values{name, company, QStringLiteral("在线支付"),
                                 QStringLiteral("1"), QString::fromLatin1(sampleTemplate().toBase64()),
                                 QStringLiteral("0")};
    ZORVA::sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_express_template"),
        QStringList{"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
        values);
}

} // namespace

class TestPrintExpress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // list, counts, paging
    void firstShowBodies_data();
    void firstShowBodies();
    void resetFromLargePageSendsNoExtraQuery();
    void printStateButtons_data();
    void printStateButtons();
    void footerAndPageLabels_data();
    void footerAndPageLabels();
    void tabTitlesFollowCounts_data();
    void tabTitlesFollowCounts();
    void rowKeyAndColours();
    void lateListReplyIsDropped();
    void searchGoesToFirstPage();
    void tabIndexRelay_data();
    void tabIndexRelay();

    // routing and revoke
    void routing_data();
    void routing();
    void cancelDuringRevokeKeepsTheRevokedIds();
    void oneClickSendsOnce();

    // waybill numbers
    void numberSelections_data();
    void numberSelections();
    void seriesRequests_data();
    void seriesRequests();
    void lateProposalFillsItsOwnPress();
    void seriesSaveAndNumberField();
    void reservation();

    // print road
    void printChecks_data();
    void printChecks();
    void printReplies_data();
    void printReplies();
    void templatesFailingBeforeThePrintDataAreTold();
    void printDoubleClickSendsOneRoad();
    void printAttemptsCarryTheirOwnCourier();
    void printRoadFailureGivesTheButtonBack_data();
    void printRoadFailureGivesTheButtonBack();
    void printRoadEndToEnd();
    void handshakeRefusesAPrinterInUse();
    void heldTradesKeepTheirNumbers_data();
    void heldTradesKeepTheirNumbers();
    void heldWhileAskedIsRefused_data();
    void heldWhileAskedIsRefused();
    void printStepsAfterLeavingOpenNothing_data();
    void printStepsAfterLeavingOpenNothing();
    void reservationAnsweredAfterAPrintIsRefused();
    void printRecordError();
    void templateLinkKeepsOneList();
    void runsAndPreviewsLeaveNothingBehind();
    void templateGoneOnTheWayLeavesNoWindow();

    // pick-up prompt
    void promptModes_data();
    void promptModes();
    void pickupTimes_data();
    void pickupTimes();
    void promptReward_data();
    void promptReward();
    void promptNetIdWithQuote();
    void promptNoticeWaitsForItsReply();
    void promptGoesUnderItsBox();
    void activityDetailShowsTheRecord();
    void promptKeepsOneActivityDetail();

    // the stand-in's sample replies
    void standinRepliesFillThePage();
    void newcomerPrintRoad();

    // figures
    void fillFiveHundredRows();
    void screenshots();

private:
    PrintExpressBase_CBS* openTab(int payType);
    void tick(PrintExpressBase_CBS* tab, const QList<int>& rows);
    CTableWidget* table(QWidget* tab) { return child<CTableWidget>(tab, "m_tradeTable"); }
    void answerList(PrintExpressBase_CBS* tab, const QJsonArray& items);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestPrintExpress::init()
{
    ZORVA::Print::PrintRuns::instance()->beginSession();
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listReply({}));
    m_service->setReply(kCount, countReply());
    m_service->setReply(kShops, ScriptedReply::success(QJsonObject{
                                    {"SHOPLIST", QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "示例旗舰店"}}}}}));
    m_service->setReply(kActivity, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
}

void TestPrintExpress::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    ZORVA::setClockForTesting({});
    ZORVA::platform::PrinterState::setInstance(nullptr);
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

PrintExpressBase_CBS* TestPrintExpress::openTab(int payType)
{
    auto* tab = new PrintExpressBase_CBS(QStringLiteral("13800138000"), payType, nullptr);
    m_widgets.append(tab);
    tab->resize(1200, 700);
    tab->show();
    // The constructor's count, then the show's count, shops and first page.
    if (!m_service->waitForRequests(4))
        qFatal("the tab did not ask");
    return tab;
}

void TestPrintExpress::answerList(PrintExpressBase_CBS* tab, const QJsonArray& items)
{
    m_service->setReply(kList, listReply(items));
    const int before = m_service->count(kList);
    tab->sendSreachRequest();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QTRY_COMPARE(table(tab)->rowCount(), items.size());
    // The reply may still be on its way after the request is seen.
    QTRY_VERIFY(items.isEmpty() || table(tab)->item(0, 4)->text() == items.first().toObject()["TID"].toString());
}

void TestPrintExpress::tick(PrintExpressBase_CBS* tab, const QList<int>& rows)
{
    for (int row : rows)
        table(tab)->item(row, 0)->setCheckState(Qt::Checked);
}

// ---------------------------------------------------------------- list, counts, paging

void TestPrintExpress::firstShowBodies_data()
{
    QTest::addColumn<int>("payType");
    QTest::addColumn<QString>("type");
    QTest::newRow("online tab") << 0 << "1";
    QTest::newRow("cash-on-delivery tab") << 1 << "0";
}

void TestPrintExpress::firstShowBodies()
{
    QFETCH(int, payType);
    QFETCH(QString, type);
    openTab(payType);
    QCOMPARE(sortedRequests(m_service->requests()),
             (QStringList{QString(kCount) + " type=" + type, QString(kCount) + " type=" + type, QString(kShops) + " ",
                          QString(kList) + " type=" + type + "&rows=50&page=1&expWaybillprintMark=0"}));
}

void TestPrintExpress::resetFromLargePageSendsNoExtraQuery()
{
    PrintExpressBase_CBS* tab = openTab(0);
    auto* sizes = child<QComboBox>(tab, "m_pageSizeCombo");
    sizes->setCurrentText(QStringLiteral("300"));
    QTRY_COMPARE(m_service->count(kList), 2);
    QCOMPARE(body(m_service->last()).section('&', 1, 2), QStringLiteral("rows=300&page=1"));
    m_service->clearRequests();

    QTest::mouseClick(child<QPushButton>(tab, "resetButton"), Qt::LeftButton);
    QVERIFY(m_service->waitForRequests(3));
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and nothing more goes out
    // One reset, one query: the size box going back to "50" sends nothing.
    QCOMPARE(sortedRequests(m_service->requests()),
             (QStringList{QString(kCount) + " type=1", QString(kShops) + " ",
                          QString(kList) + " type=1&rows=50&page=1&expWaybillprintMark=0"}));
    QCOMPARE(sizes->currentText(), QStringLiteral("50"));
}

void TestPrintExpress::printStateButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("strip");
    QTest::newRow("not printed again: restyle only") << "m_unprintedButton" << false << "" << QStringList();
    QTest::newRow("printed") << "m_printedButton" << true << "1" << QStringList{"全部", "中通快递(1)"};
    QTest::newRow("all") << "m_allStateButton" << true << "" << QStringList{"全部", "中通快递(5)", "顺丰速运(2)"};
}

void TestPrintExpress::printStateButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, sends);
    QFETCH(QString, mark);
    QFETCH(QStringList, strip);
    PrintExpressBase_CBS* tab = openTab(0);
    QTRY_COMPARE(child<QPushButton>(tab, "m_unprintedButton")->text(), QStringLiteral("未打印(6)"));
    QCOMPARE(child<QPushButton>(tab, "m_printedButton")->text(), QStringLiteral("已打印(1)"));
    // A courier chosen before is forgotten by a new print state.
    auto* list = child<QListWidget>(tab, "m_expNetListWidget");
    list->setCurrentRow(1);
    tab->expNetListItemClicked(list->item(1));
    QTRY_COMPARE(m_service->count(kList), 2);
    QVERIFY(body(m_service->last()).contains("expNetId=1502"));
    m_service->clearRequests();

    auto* pressed = child<QPushButton>(tab, qPrintable(button));
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(pressed->styleSheet().contains("#ffaa96"));
    if (!sends) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(kList), 1);
    QCOMPARE(body(m_service->last()), "type=1&rows=50&page=1&expWaybillprintMark=" + mark
                                          + "&expNetId=&shopId=&isSended=&isElec=&receiverCityId=&searchNum=");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, strip);
    QCOMPARE(list->currentRow(), 0);
}

void TestPrintExpress::footerAndPageLabels_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("footer");
    QTest::newRow("last page of three") << 120 << 3 << 20 << 3 << "101-120   共 120 条";
    QTest::newRow("first page") << 120 << 3 << 50 << 1 << "1-50   共 120 条";
    QTest::newRow("nothing") << 0 << 0 << 0 << 1 << "无数据显示";
}

void TestPrintExpress::footerAndPageLabels()
{
    QFETCH(int, total);
    QFETCH(int, pages);
    QFETCH(int, rowsOnPage);
    QFETCH(int, page);
    QFETCH(QString, footer);
    PrintExpressBase_CBS* tab = openTab(0);
    QJsonArray items;
    for (int i = 0; i < rowsOnPage; ++i)
        items.append(trade(500 + i));
    m_service->setReply(kList, listReply(items, total, pages));
    tab->sendSreachRequest();
    QTRY_COMPARE(child<QLabel>(tab, "m_pageCountLabel")->text(), QStringLiteral("共 %1 页").arg(pages));
    for (int p = 1; p < page; ++p) {
        const int before = m_service->count(kList);
        child<QPushButton>(tab, "nextPageButton")->click();
        QTRY_COMPARE(m_service->count(kList), before + 1);
        QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QString::number(p + 1));
    }
    QTRY_COMPARE(child<QLabel>(tab, "m_rangeLabel")->text(), footer);
    QCOMPARE(table(tab)->rowCount(), rowsOnPage);
    QCOMPARE(plainOf(child<QLabel>(tab, "m_totalLabel")->text()), QStringLiteral("共 %1 条交易").arg(total));
    if (rowsOnPage > 0)
        QCOMPARE(table(tab)->currentRow(), 0);

    // Past the last page and before the first, the buttons send nothing.
    const int before = m_service->count(kList);
    child<QPushButton>(tab, page == pages ? "nextPageButton" : "previousPageButton")->click();
    child<QPushButton>(tab, page == pages ? "lastPageButton" : "firstPageButton")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kList), before);
}

void TestPrintExpress::tabTitlesFollowCounts_data()
{
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("counts") << "12" << "3" << QStringList{"在线支付(12)", "货到付款(3)"};
    QTest::newRow("none") << "0" << "" << QStringList{"在线支付", "货到付款"};
}

void TestPrintExpress::tabTitlesFollowCounts()
{
    QFETCH(QString, online);
    QFETCH(QString, cod);
    QFETCH(QStringList, titles);
    m_service->setReply(kCount, countReply(online, cod));
    auto* frame = new PrintExpress_CBS(QStringLiteral("13800138000"), nullptr);
    m_widgets.append(frame);
    auto* tabs = child<QTabWidget>(frame, "m_tabWidget");
    // Each tab asks for its counts when it is made, shown or not.
    QTRY_COMPARE(m_service->count(kCount), 2);
    QTRY_COMPARE((QStringList{tabs->tabText(0), tabs->tabText(1)}), titles);
}

void TestPrintExpress::rowKeyAndColours()
{
    PrintExpressBase_CBS* tab = openTab(0);
    QJsonObject record = trade(7, {{"TID", "123"}, {"SHOP_ID", "5"}, {"NET_ID", "9"}, {"ELEC_FLAG", "0"},
                                   {"NET_NAME", "<b>中通</b>"}});
    record.remove("EXPRESS_BILL_TEMPLATE_ID");
    answerList(tab, {record, trade(8, {{"EXP_WAYBILLPRINT_MARK", "1"}, {"CONSIGN_TIME", "2026-12-12 10:00:00"},
                                       {"ELEC_FLAG", "1"}})});
    CTableWidget* t = table(tab);
    QCOMPARE(t->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("7+123+0++5+9"));
    QCOMPARE(t->item(0, 0)->checkState(), Qt::Unchecked);
    const struct
    {
        int row, column;
        const char* text;
        QColor colour;
    } cells[] = {{0, 1, "未打印", QColor("#ffaa96")}, {0, 2, "未发货", QColor("#ffaa96")},
                 {0, 10, "传统面单", QColor(85, 85, 85)}, {1, 1, "已打印", QColor("green")},
                 {1, 2, "已发货", QColor("green")}, {1, 10, "电子面单", QColor(85, 85, 85)}};
    for (const auto& cell : cells) {
        QCOMPARE(t->item(cell.row, cell.column)->text(), QString::fromUtf8(cell.text));
        QCOMPARE(t->item(cell.row, cell.column)->foreground().color(), cell.colour);
    }
    // A reply's markup shows as text in the tool tip.
    QCOMPARE(plainOf(t->item(0, 6)->toolTip()), QStringLiteral("<b>中通</b>"));
}

void TestPrintExpress::lateListReplyIsDropped()
{
    PrintExpressBase_CBS* tab = openTab(0);
    QTRY_COMPARE(table(tab)->rowCount(), 0);
    // The first list is held until the second is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kList,
                          listReply({trade(1), trade(2), trade(3)}).heldUntil([answer] { return *answer; }));
    m_service->queueReply(kList, listReply({trade(9)}));
    tab->sendSreachRequest();
    QTRY_COMPARE(m_service->count(kList), 2);
    tab->sendSreachRequest();
    QTRY_COMPARE(table(tab)->rowCount(), 1);
    *answer = true;
    // The slow first list is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(tab));
    QCOMPARE(table(tab)->rowCount(), 1);
    QCOMPARE(table(tab)->item(0, 0)->data(Qt::UserRole).toString().section('+', 0, 0), QStringLiteral("9"));
}

void TestPrintExpress::searchGoesToFirstPage()
{
    PrintExpressBase_CBS* tab = openTab(0);
    m_service->setReply(kList, listReply({trade(1)}, 150, 3));
    tab->sendSreachRequest();
    QTRY_COMPARE(child<QLabel>(tab, "m_pageCountLabel")->text(), QStringLiteral("共 3 页"));
    child<QPushButton>(tab, "lastPageButton")->click();
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("3"));

    child<QComboBox>(tab, "m_billTypeCombo")->setCurrentIndex(2);
    child<QLineEdit>(tab, "m_searchEdit")->setText(QStringLiteral("3912"));
    const int before = m_service->count(kList);
    QTest::mouseClick(child<QPushButton>(tab, "searchButton"), Qt::LeftButton);
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(body(m_service->last()), QStringLiteral("type=1&rows=50&page=1&expWaybillprintMark=0&expNetId=&shopId="
                                                     "&isSended=&isElec=1&receiverCityId=&searchNum=3912"));
}

void TestPrintExpress::tabIndexRelay_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("current");
    QTest::newRow("cash on delivery") << 1 << 1;
    QTest::newRow("leave the tab") << 15 << 0;
    QTest::newRow("beyond the tabs") << 2 << 0;
}

void TestPrintExpress::tabIndexRelay()
{
    QFETCH(int, index);
    QFETCH(int, current);
    auto* frame = new PrintExpress_CBS(QStringLiteral("13800138000"), nullptr);
    m_widgets.append(frame);
    frame->recvChangeTabIndex(index);
    QCOMPARE(child<QTabWidget>(frame, "m_tabWidget")->currentIndex(), current);
}

// ---------------------------------------------------------------- routing and revoke

void TestPrintExpress::routing_data()
{
    QTest::addColumn<QString>("action");    // the button pressed
    QTest::addColumn<QString>("mark");      // the reply scripted
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("answer");    // to the question, if any
    QTest::addColumn<QStringList>("next");  // requests after the reply
    QTest::addColumn<QStringList>("texts"); // boxes shown

    auto ok = [](const char* doResult) {
        return QJsonDocument(QJsonObject{{"RESULT", "success"}, {"DATA", QJsonObject{{"DORESULT", doResult}}}})
            .toJson(QJsonDocument::Compact);
    };
    const QByteArray error = R"({"RESULT":"error","DATA":{"MSG":"<i>服务忙</i>"}})";
    const QByteArray other = R"({"RESULT":"fail","DATA":{}})";
    const QByteArray success = R"({"RESULT":"success","DATA":{}})";

    QTest::newRow("permission 1") << "revoke" << kAbleMove << ok("1") << "" << QStringList{kMove}
                                  << QStringList{"撤销失败！"};
    QTest::newRow("permission 2, OK") << "revoke" << kAbleMove << ok("2") << "确定" << QStringList{kMove}
                                      << QStringList{"选择的交易中包括已打印的交易，如果撤销，已打印的快递单将会作废，确定继续吗？",
                                                     "撤销失败！"};
    QTest::newRow("permission 2, cancel") << "revoke" << kAbleMove << ok("2") << "取消" << QStringList()
                                          << QStringList{"选择的交易中包括已打印的交易，如果撤销，已打印的快递单将会作废，确定继续吗？"};
    QTest::newRow("permission 3") << "revoke" << kAbleMove << ok("3") << "" << QStringList()
                                  << QStringList{"交易中有打印中的交易，无法撤销！"};
    QTest::newRow("permission 4") << "revoke" << kAbleMove << ok("4") << "" << QStringList()
                                  << QStringList{"既有已打印的交易又有打印中的交易，无法撤销！"};
    QTest::newRow("permission 5") << "revoke" << kAbleMove << ok("5") << "" << QStringList()
                                  << QStringList{"含有已通知取件的交易，无法撤销！"};
    QTest::newRow("permission 6") << "revoke" << kAbleMove << ok("6") << "" << QStringList()
                                  << QStringList{"含有已标记发货的交易，无法撤销！"};
    QTest::newRow("permission 7") << "revoke" << kAbleMove << ok("7") << "" << QStringList() << QStringList();
    QTest::newRow("permission error") << "revoke" << kAbleMove << error << "" << QStringList()
                                      << QStringList{"<i>服务忙</i>"};
    QTest::newRow("permission other") << "revoke" << kAbleMove << other << "" << QStringList()
                                      << QStringList{"撤销失败！"};
    QTest::newRow("move true") << "revoke" << kMove << ok("true") << "" << QStringList{kMove, kCount, kList}
                               << QStringList{"撤销成功！"};
    QTest::newRow("move false") << "revoke" << kMove << ok("false") << "" << QStringList{kMove}
                                << QStringList{"撤销失败！"};
    QTest::newRow("move error") << "revoke" << kMove << error << "" << QStringList{kMove}
                                << QStringList{"<i>服务忙</i>"};
    QTest::newRow("cancel success") << "cancel" << kCancel << success << "确定" << QStringList{kList}
                                    << QStringList{"电子面单号取消之后，需要重新预约单号才能打印，取消的单号作废！您确定要取消吗？"};
    QTest::newRow("cancel error") << "cancel" << kCancel << error << "确定" << QStringList()
                                  << QStringList{"电子面单号取消之后，需要重新预约单号才能打印，取消的单号作废！您确定要取消吗？",
                                                 "<i>服务忙</i>"};
    QTest::newRow("cancel other") << "cancel" << kCancel << other << "确定" << QStringList{kList}
                                  << QStringList{"电子面单号取消之后，需要重新预约单号才能打印，取消的单号作废！您确定要取消吗？",
                                                 "取消电子面单号失败！"};
    QTest::newRow("cancel answered cancel") << "cancel" << kCancel << success << "取消" << QStringList()
                                            << QStringList{"电子面单号取消之后，需要重新预约单号才能打印，取消的单号作废！您确定要取消吗？"};
}

void TestPrintExpress::routing()
{
    QFETCH(QString, action);
    QFETCH(QString, mark);
    QFETCH(QByteArray, reply);
    QFETCH(QString, answer);
    QFETCH(QStringList, next);
    QFETCH(QStringList, texts);
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(11), trade(12), trade(13)});
    if (mark == QLatin1String(kMove))
        m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "1"}}));
    else
        m_service->setReply(kMove, ScriptedReply::success(QJsonObject{{"DORESULT", "false"}}));
    m_service->setReply(mark, ScriptedReply::json(reply));
    tick(tab, {0, 2});
    m_service->clearRequests();
    m_boxes->clear();
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);

    child<QPushButton>(tab, action == "revoke" ? "revokeButton" : "cancelButton")->click();
    const bool firstSent = action == "revoke" || answer == QStringLiteral("确定");
    QTRY_COMPARE(m_service->count(), next.size() + (firstSent ? 1 : 0));
    QTRY_COMPARE(m_boxes->count(), texts.size());
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is sent or told
    QStringList sent = actionsOf(m_service->requests());
    if (action == "revoke") {
        QCOMPARE(sent.value(0), QString::fromLatin1(kAbleMove));
        QCOMPARE(body(m_service->requests().first()), QStringLiteral("ids=11,13"));
        sent.removeFirst();
    } else if (!sent.isEmpty()) {
        QCOMPARE(sent.first(), QString::fromLatin1(kCancel));
        QCOMPARE(body(m_service->requests().first()), QStringLiteral("ids=11,13"));
        sent.removeFirst();
    }
    QCOMPARE(sent, next);
    QStringList shown;
    for (const auto& box : m_boxes->boxes())
        shown << shownText(box);
    QCOMPARE(shown, texts);
}

void TestPrintExpress::cancelDuringRevokeKeepsTheRevokedIds()
{
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(21), trade(22), trade(23)});
    // The permission is held until the cancel has gone.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kAbleMove,
                        ScriptedReply::success(QJsonObject{{"DORESULT", "1"}}).heldUntil([answer] { return *answer; }));
    m_service->setReply(kMove, ScriptedReply::success(QJsonObject{{"DORESULT", "false"}}));
    m_service->setReply(kCancel, ScriptedReply::success(QJsonObject()));
    tick(tab, {0});
    child<QPushButton>(tab, "revokeButton")->click();
    QTRY_COMPARE(m_service->count(kAbleMove), 1);
    // While the permission is on its way, other trades' numbers are cancelled.
    table(tab)->item(0, 0)->setCheckState(Qt::Unchecked);
    tick(tab, {1, 2});
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(tab, "cancelButton")->click();
    QTRY_COMPARE(m_service->count(kCancel), 1);
    QCOMPARE(body(m_service->requests(kCancel).first()), QStringLiteral("ids=22,23"));
    *answer = true;
    QTRY_COMPARE(m_service->count(kMove), 1);
    QCOMPARE(body(m_service->requests(kMove).first()), QStringLiteral("ids=21"));
}

void TestPrintExpress::oneClickSendsOnce()
{
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(24), trade(25)});
    tick(tab, {0, 1});
    auto* revoke = child<QPushButton>(tab, "revokeButton");
    auto* cancel = child<QPushButton>(tab, "cancelButton");
    // The move is held until the row has seen the button still waiting.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "1"}}).delayed(300));
    m_service->setReply(kMove,
                        ScriptedReply::success(QJsonObject{{"DORESULT", "false"}}).heldUntil([answer] { return *answer; }));
    revoke->click();
    revoke->click();
    QVERIFY(!revoke->isEnabled());
    // Still waiting while the move itself is on its way.
    QTRY_COMPARE(m_service->count(kMove), 1);
    QVERIFY(!revoke->isEnabled());
    *answer = true;
    QTRY_COMPARE(m_boxes->count(), 1);
    QVERIFY(revoke->isEnabled());
    QCOMPARE(m_service->count(kAbleMove), 1);

    m_service->setReply(kCancel, ScriptedReply::success(QJsonObject()).delayed(300));
    m_boxes->answerNext(QStringLiteral("确定"));
    cancel->click();
    cancel->click();
    QVERIFY(!cancel->isEnabled());
    QTRY_VERIFY(cancel->isEnabled());
    QCOMPARE(m_service->count(kCancel), 1);

    // A failed transfer gives the button back.
    m_service->setReply(kAbleMove, ScriptedReply::dropped());
    revoke->click();
    QVERIFY(!revoke->isEnabled());
    QTRY_VERIFY(revoke->isEnabled());
}

// ---------------------------------------------------------------- waybill numbers

void TestPrintExpress::numberSelections_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("shown");  // a box's text or a dialog's title
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("associate: nothing ticked") << "associateButton" << QList<int>{} << "请选择要进行操作的订单！"
                                               << QStringList();
    QTest::newRow("associate: electronic before couriers")
        << "associateButton" << QList<int>{0, 3, 2} << "所选交易包含电子面单，不能联想单号！" << QStringList();
    QTest::newRow("associate: two couriers") << "associateButton" << QList<int>{0, 3} << "请选择相同快递公司的订单！"
                                             << QStringList();
    QTest::newRow("associate: one courier") << "associateButton" << QList<int>{0, 1} << "联想快递单号" << QStringList();
    QTest::newRow("reserve: nothing ticked") << "getElecNumButton" << QList<int>{} << "请选择要进行操作的订单！"
                                             << QStringList();
    QTest::newRow("reserve: two couriers") << "getElecNumButton" << QList<int>{0, 3} << "请选择相同快递公司的订单！"
                                           << QStringList();
    QTest::newRow("reserve: two shops") << "getElecNumButton" << QList<int>{0, 4} << "请选择相同店铺的订单！"
                                        << QStringList();
    QTest::newRow("reserve: no subscription") << "getElecNumButton" << QList<int>{2} << "当前快递公司未开通电子面单服务！"
                                              << QStringList{kElecInfo};
    QTest::newRow("reserve: paper rows too") << "getElecNumButton" << QList<int>{0, 1} << "预约电子面单"
                                             << QStringList{kElecInfo};
    QTest::newRow("cancel: nothing ticked") << "cancelButton" << QList<int>{} << "请选择要进行操作的订单！"
                                            << QStringList();
}

void TestPrintExpress::numberSelections()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, rows);
    QFETCH(QString, shown);
    QFETCH(QStringList, sent);
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(31), trade(32), trade(33, {{"ELEC_FLAG", "1"}, {"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}}),
                     trade(34, {{"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}}),
                     trade(35, {{"SHOP_ID", "3003"}, {"SHOP_NAME", "示例家居馆"}})});
    m_service->setReply(kElecInfo, subscriptionsReply(rows != QList<int>{2}));
    tick(tab, rows);
    m_service->clearRequests();
    m_boxes->clear();
    child<QPushButton>(tab, qPrintable(button))->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    const auto box = m_boxes->last();
    QVERIFY2(box.text.contains(shown) || box.title == shown, qPrintable(box.title + "|" + box.text));
    QCOMPARE(actionsOf(m_service->requests()), sent);
    if (!sent.isEmpty())
        QCOMPARE(body(m_service->requests().first()),
                 rows == QList<int>{2} ? QStringLiteral("netId=1001&shopId=3001")
                                       : QStringLiteral("netId=1502&shopId=3001"));
}

void TestPrintExpress::seriesRequests_data()
{
    QTest::addColumn<int>("trades");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<bool>("stepRule");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");  // body, or the box's text

    QTest::newRow("one trade, down") << 1 << 0 << "downButton" << false << "" << "100"
                                     << "expNetId=1502&waybillNum=100&count=1&type=0&addNum=";
    QTest::newRow("top row down: every row") << 4 << 0 << "downButton" << false << "" << "100"
                                             << "expNetId=1502&waybillNum=100&count=4&type=0&addNum=";
    QTest::newRow("bottom row up: every row") << 4 << 3 << "upButton" << false << "" << "200"
                                              << "expNetId=1502&waybillNum=200&count=4&type=0&addNum=";
    QTest::newRow("middle row up") << 4 << 1 << "upButton" << true << "5" << "300"
                                   << "expNetId=1502&waybillNum=300&count=2&type=1&addNum=5";
    QTest::newRow("empty step first") << 4 << 1 << "downButton" << true << "" << "" << "递增量不能为空！";
    QTest::newRow("empty number") << 4 << 1 << "downButton" << false << "" << "" << "初始快递单号不能为空！";
}

void TestPrintExpress::seriesRequests()
{
    QFETCH(int, trades);
    QFETCH(int, row);
    QFETCH(QString, arrow);
    QFETCH(bool, stepRule);
    QFETCH(QString, step);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QJsonArray records;
    for (int i = 0; i < trades; ++i)
        records.append(trade(40 + i, {{"EXP_WAYBILL_NUM", ""}}));
    auto* dialog = new CreateNetNum(records, nullptr);
    m_widgets.append(dialog);
    auto* cells = child<CTableWidget>(dialog, "m_table");
    QCOMPARE(cells->rowCount(), trades);
    auto* control = qobject_cast<NetNumControl*>(cells->cellWidget(row, 4));
    if (trades == 1) {
        QVERIFY(!child<QPushButton>(control, "upButton")->isEnabled());
        QVERIFY(child<QPushButton>(control, "downButton")->isEnabled());
    }
    child<QRadioButton>(dialog, stepRule ? "m_stepRule" : "m_systemRule")->setChecked(true);
    child<QLineEdit>(dialog, "m_stepEdit")->setText(step);
    control->setNumber(number);
    m_service->clearRequests();
    child<QPushButton>(control, qPrintable(arrow))->click();
    if (expected.contains('=')) {
        QTRY_COMPARE(m_service->count(kProposal), 1);
        QCOMPARE(body(m_service->last()), expected);
    } else {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(shownText(m_boxes->last()), expected);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kProposal), 0);
    }
}

void TestPrintExpress::lateProposalFillsItsOwnPress()
{
    QJsonArray records;
    for (int i = 0; i < 4; ++i)
        records.append(trade(50 + i, {{"EXP_WAYBILL_NUM", ""}}));
    auto* dialog = new CreateNetNum(records, nullptr);
    m_widgets.append(dialog);
    auto* cells = child<CTableWidget>(dialog, "m_table");
    auto control = [cells](int row) { return qobject_cast<NetNumControl*>(cells->cellWidget(row, 4)); };

    // The first press (row 0, down) is answered after the second (row 3, up):
    // it is held until the second's numbers are in.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kProposal, ScriptedReply::success(QJsonObject{{"NUMARRAY", "A1,A2,A3,A4,A5"},
                                                                        {"NEXTNUM", "A6"}})
                                         .heldUntil([answer] { return *answer; }));
    m_service->queueReply(kProposal, ScriptedReply::success(QJsonObject{{"NUMARRAY", "B1,B2"}, {"NEXTNUM", "B3"}}));
    control(0)->setNumber("A1");
    child<QPushButton>(control(0), "downButton")->click();
    QTRY_COMPARE(m_service->count(kProposal), 1);
    control(3)->setNumber("B1");
    child<QPushButton>(control(3), "upButton")->click();
    QTRY_COMPARE(control(2)->number(), QStringLiteral("B2"));
    *answer = true;
    QTRY_COMPARE(control(0)->number(), QStringLiteral("A1"));
    QTRY_COMPARE(control(1)->number(), QStringLiteral("A2"));
    QCOMPARE((QStringList{control(0)->number(), control(1)->number(), control(2)->number(), control(3)->number()}),
             (QStringList{"A1", "A2", "A3", "A4"}));

    // "NEXTNUM" of the proposal written last goes back with the save.
    m_service->setReply(kSave, ScriptedReply::error("单号重复"));
    child<QPushButton>(dialog, "m_saveButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QVERIFY(body(m_service->last()).contains("&nextNum=A6&"));
}

void TestPrintExpress::seriesSaveAndNumberField()
{
    QJsonArray records{trade(61, {{"EXP_WAYBILL_NUM", "100"}}), trade(62, {{"EXP_WAYBILL_NUM", ""}}),
                       trade(63, {{"EXP_WAYBILL_NUM", "300"}})};
    auto* dialog = new CreateNetNum(records, nullptr);
    m_widgets.append(dialog);
    auto* cells = child<CTableWidget>(dialog, "m_table");
    auto* edit = child<QLineEdit>(cells->cellWidget(1, 4), "m_numEdit");
    // A "," or "+" would move the saved numbers to other trades.
    QTest::keyClicks(edit, QStringLiteral("2,0+0"));
    QCOMPARE(edit->text(), QStringLiteral("200"));
    edit->clear();

    QSignalSpy finished(dialog, &CreateNetNum::notifyCreateFinished);
    auto* save = child<QPushButton>(dialog, "m_saveButton");
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject()).delayed(300));
    save->click();
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(body(m_service->last()), QStringLiteral("ids=61,62,63&waybillNums=100,,300&nextNum=&expNetId=1502"));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(save->isEnabled());

    // A failed transfer gives the button back too.
    m_service->setReply(kSave, ScriptedReply::dropped());
    save->click();
    QVERIFY(!save->isEnabled());
    QTRY_VERIFY(save->isEnabled());
}

void TestPrintExpress::reservation()
{
    const QJsonObject noAddress{{"BRANCH_CODE", "755A"}, {"QUANTITY", "0"}, {"ALLOCATED_QUANTITY", "12"},
                                {"SHIPP_ADDRESS_COLS", QJsonObject{{"WAYBILL_ADDRESS", QJsonArray()}}}};
    const QJsonObject withAddress{
        {"BRANCH_CODE", "571K"},
        {"QUANTITY", "480"},
        {"SHIPP_ADDRESS_COLS",
         QJsonObject{{"WAYBILL_ADDRESS", QJsonArray{QJsonObject{{"PROVINCE", "浙江省"}, {"CITY", "杭州市"},
                                                                {"AREA", "西湖区"}, {"ADDRESS_DETAIL", "文三路100号"},
                                                                {"WAYBILL_ADDRESS_ID", "66001"}}}}}}};
    const QJsonArray subscriptions{
        QJsonObject{{"CP_CODE", "SF"},
                    {"BRANCH_ACCOUNT_COLS", QJsonObject{{"WAYBILL_BRANCH_ACCOUNT", QJsonArray{noAddress, withAddress}}}}},
        QJsonObject{{"CP_CODE", "ZTO"}}};
    auto* dialog = new CreateElecNum({trade(71), trade(72)}, subscriptions, nullptr);
    m_widgets.append(dialog);
    auto* addresses = child<QComboBox>(dialog, "m_addressCombo");
    QCOMPARE(addresses->count(), 1);
    QCOMPARE(addresses->itemText(0), QStringLiteral("浙江省杭州市西湖区文三路100号"));
    QCOMPARE(child<QLabel>(dialog, "m_courierLabel")->text(), QStringLiteral("快递公司：SF"));
    // The service's texts are shown as they stand, never read as markup.
    QCOMPARE(child<QLabel>(dialog, "m_courierLabel")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(dialog, "m_branchLabel")->text(), QStringLiteral("网点信息：网点编码 571K"));
    QCOMPARE(child<QLabel>(dialog, "m_numberLabel")->text(), QStringLiteral("单号信息：可用单号： 480 (已用单号：)"));

    QSignalSpy finished(dialog, &CreateElecNum::notifyCreateFinished);
    auto* ok = child<QPushButton>(dialog, "m_okButton");
    m_service->setReply(kReserve, ScriptedReply::success(QJsonObject()).delayed(300));
    ok->click();
    // A second click while the first waits sends nothing.
    ok->click();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_service->count(kReserve), 1);
    QCOMPARE(body(m_service->last()), QStringLiteral("ids=71,72&addsId=66001&addsPro=浙江省&addsCity=杭州市"
                                                     "&addsArea=西湖区&addsDetail=文三路100号"));
    QVERIFY(ok->isEnabled());

    m_service->setReply(kReserve, ScriptedReply::json(R"({"RESULT":"fail"})"));
    ok->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("预约电子面单号失败！"));
}

// ---------------------------------------------------------------- print road

void TestPrintExpress::printChecks_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("templates");  // "stored", "none", "unreadable" or "damaged"
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asksPrintData");

    QTest::newRow("nothing ticked") << QList<int>{} << "stored" << "" << "请选择要进行操作的订单！" << false;
    QTest::newRow("courier before number") << QList<int>{1, 2} << "stored" << "" << "请选择相同快递公司的订单！" << false;
    QTest::newRow("two waybill kinds") << QList<int>{0, 3} << "stored" << "" << "所选交易中包含多种面单类型，不能一起打印！"
                                       << false;
    QTest::newRow("number missing") << QList<int>{0, 1} << "stored" << "" << "请先绑定快递单号，再进行打印！" << false;
    QTest::newRow("printed, cancel") << QList<int>{4} << "stored" << "取消"
                                     << "选择的交易中包括已打印的交易，如果继续打印，已打印的快递单将会作废，确定继续吗？"
                                     << false;
    QTest::newRow("printed, OK") << QList<int>{4} << "stored" << "确定"
                                 << "选择的交易中包括已打印的交易，如果继续打印，已打印的快递单将会作废，确定继续吗？"
                                 << true;
    QTest::newRow("no template") << QList<int>{0} << "none" << "" << "未找到打印模板，请先配置打印模板！" << false;
    // A store that cannot be read is told, never taken for one without templates.
    QTest::newRow("templates unreadable") << QList<int>{0} << "unreadable" << "" << "模板读取失败！" << false;
    // A read that fails after some rows too.
    QTest::newRow("templates damaged part-way") << QList<int>{0} << "damaged" << "" << "模板读取失败！" << false;
    QTest::newRow("courier name with a quote") << QList<int>{5} << "none" << "" << "" << true;
}

void TestPrintExpress::printChecks()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, templates);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(bool, asksPrintData);
    if (templates != QLatin1String("none"))
        addTemplate(QStringLiteral("中通快递"));
    // The template look-up binds the courier name, quote and all.
    addTemplate(QStringLiteral("O'Neil快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    QJsonObject reply = QJsonDocument::fromJson(listReply({}).body).object();
    QJsonObject data = reply["DATA"].toObject();
    QJsonArray map = data["EXPNETIDMAP"].toArray();
    map.append(QJsonObject{{"NAME", "1700"}, {"VALUE", "O'Neil快递"}});
    data["EXPNETIDMAP"] = map;
    data["ITEMSLIST"] = QJsonArray{trade(81), trade(82, {{"EXP_WAYBILL_NUM", ""}}),
                                   trade(83, {{"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}}),
                                   trade(84, {{"ELEC_FLAG", "1"}}), trade(85, {{"EXP_WAYBILLPRINT_MARK", "1"}}),
                                   trade(86, {{"NET_ID", "1700"}})};
    data["TOTALCOUNT"] = "6";
    reply["DATA"] = data;
    m_service->setReply(kList, ScriptedReply::json(reply));
    tab->sendSreachRequest();
    QTRY_COMPARE(table(tab)->rowCount(), 6);
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
    tick(tab, rows);
    if (templates == QLatin1String("unreadable")) {
        QList<QSqlRecord> none;
        QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->exec(
                    QStringLiteral("alter table t_express_template rename to t_express_template_gone"), none)
                >= 0);
    }
    std::unique_ptr<TestKit::DamagedPage> damage;
    if (templates == QLatin1String("damaged")) {
        damage = TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")),
                                           QStringLiteral("t_express_template"));
        QVERIFY(damage->isDamaged());
    }
    m_boxes->clear();
    m_service->clearRequests();
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    child<QPushButton>(tab, "printButton")->click();
    if (!text.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(shownText(m_boxes->last()), text);
    }
    if (asksPrintData)
        QTRY_COMPARE(m_service->count(kPrintData), 1);
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is asked or told
    QCOMPARE(m_service->count(kPrintData), asksPrintData ? 1 : 0);
    if (asksPrintData) {
        QCOMPARE(body(m_service->last()), QStringLiteral("ids=%1").arg(rows == QList<int>{4} ? 85 : 86));
        // An empty print-data list ends the road without a word.
        QCOMPARE(m_service->count(kPickup), 0);
        QCOMPARE(m_boxes->count(), text.isEmpty() ? 0 : 1);
    }
}

void TestPrintExpress::printReplies_data()
{
    QTest::addColumn<QByteArray>("printData");
    QTest::addColumn<QByteArray>("pickup");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("texts");
    const QByteArray list = R"({"RESULT":"success","DATA":{"LIST":[{"ID":"121"}]}})";
    const QByteArray error = R"({"RESULT":"error","DATA":{"MSG":"<i>停用</i>"}})";
    const QByteArray other = R"({"RESULT":"fail"})";
    QTest::newRow("print data error") << error << QByteArray() << QStringList{kPrintData} << QStringList{"<i>停用</i>"};
    QTest::newRow("print data other") << other << QByteArray() << QStringList{kPrintData} << QStringList{"启动打印失败！"};
    QTest::newRow("pick-up error") << list << error << QStringList{kPrintData, kPickup} << QStringList{"<i>停用</i>"};
    QTest::newRow("pick-up other") << list << other << QStringList{kPrintData, kPickup} << QStringList();
}

void TestPrintExpress::printReplies()
{
    QFETCH(QByteArray, printData);
    QFETCH(QByteArray, pickup);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, texts);
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(121)});
    m_service->setReply(kPrintData, ScriptedReply::json(printData));
    if (!pickup.isEmpty())
        m_service->setReply(kPickup, ScriptedReply::json(pickup));
    tick(tab, {0});
    m_service->clearRequests();
    m_boxes->clear();
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(m_service->count(), sent.size());
    QTRY_COMPARE(m_boxes->count(), texts.size());
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is sent or told
    QCOMPARE(actionsOf(m_service->requests()), sent);

    QStringList shown;
    for (const auto& box : m_boxes->boxes())
        shown << shownText(box);
    QCOMPARE(shown, texts);
    // No window without the pick-up state.
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
}

// The templates fail to read between the button's check and the print
// data's arrival: the run window opens on no template and the page says why.
void TestPrintExpress::templatesFailingBeforeThePrintDataAreTold()
{
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(121)});
    m_service->setReply(kPrintData, ScriptedReply::json(R"({"RESULT":"success","DATA":{"LIST":[{"ID":"121"}]}})"));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    tick(tab, {0});
    m_boxes->clear();
    child<QPushButton>(tab, "printButton")->click();
    const auto damage =
        TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")), QStringLiteral("t_express_template"));
    QVERIFY(damage->isDamaged());
    QTRY_COMPARE(m_service->count(kPickup), 1);
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("模板读取失败！"));
    QTRY_VERIFY(child<QPushButton>(tab, "printButton")->isEnabled());
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
}

namespace {
// A spooler with idle queues whose names differ only in letter case.
struct IdlePrinters
{
    ZORVA::platform::FakePrinterState state;
    explicit IdlePrinters(const QString& queue = QStringLiteral("PDF"))
    {
        state.printerNames = QStringList{queue, queue.toLower(), "Office"};
        state.defaultName = queue;
        for (const QString& name : qAsConst(state.printerNames))
            state.statuses.insert(name, ZORVA::platform::FakePrinterState::make(ZORVA::platform::PrinterStatus::Idle));
        ZORVA::platform::PrinterState::setInstance(&state);
    }
};

QJsonObject printData(const QString& id)
{
    QFile sample(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    if (!sample.open(QIODevice::ReadOnly))
        qFatal("no sample trades");
    QJsonObject data = QJsonDocument::fromJson(sample.readAll()).array().first().toObject();
    data.insert("ID", id);
    return data;
}

// Starts the window's run on the named printer as its user would.
void startOn(QuireFold* window, const QString& printer)
{
    auto* printers = child<QComboBox>(window, "m_printerCombo");
    printers->setCurrentText(printer);
    QCOMPARE(printers->currentText(), printer);
    // The batch renders from the event loop; the button waits for its pages.
    auto* start = child<QPushButton>(window, "m_startButton");
    QTRY_VERIFY(start->isEnabled());
    start->click();
}
} // namespace

void TestPrintExpress::printDoubleClickSendsOneRoad()
{
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(141)});
    m_service->setReply(kPrintData,
                        ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("141")}}}).delayed(300));
    // The pick-up state is held until the row has seen the button still waiting.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kPickup,
                        ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}).heldUntil([answer] { return *answer; }));
    tick(tab, {0});
    m_service->clearRequests();
    auto* button = child<QPushButton>(tab, "printButton");
    QTest::mouseDClick(button, Qt::LeftButton);
    button->click();
    QVERIFY(!button->isEnabled());
    // Still waiting while the pick-up state is on its way.
    QTRY_COMPARE(m_service->count(kPickup), 1);
    QVERIFY(!button->isEnabled());
    *answer = true;
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(m_service->count(kPrintData), 1);
    QCOMPARE(m_service->count(kPickup), 1);
    QCOMPARE(tab->findChildren<QuireFold*>().size(), 1);
}

void TestPrintExpress::printAttemptsCarryTheirOwnCourier()
{
    addTemplate(QStringLiteral("中通快递"));
    addTemplate(QStringLiteral("顺丰速运"), QStringLiteral("顺丰速运(测试)"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(151), trade(152, {{"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}})});
    m_service->queueReply(
        kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("151")}}}).delayed(300));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("152")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    m_service->clearRequests();
    auto* button = child<QPushButton>(tab, "printButton");
    auto courierOf = [](QuireFold* window) { return child<QComboBox>(window, "m_templateCombo")->currentText(); };

    // The first courier's batch, and another selection pressed while it is
    // on its way.
    tick(tab, {0});
    button->click();
    table(tab)->item(0, 0)->setCheckState(Qt::Unchecked);
    tick(tab, {1});
    button->click();
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
    QuireFold* first = tab->findChildren<QuireFold*>().first();
    QCOMPARE(courierOf(first), QStringLiteral("中通快递(测试)"));
    int printed = 0;
    QVERIFY(TestKit::waitFor([&] { return first->getTradeIDList(printed) == QStringList{"151"}; },
                            TestKit::kWorkWaitMs));

    // Once the first road has ended the second selection goes its own way.
    QTRY_VERIFY(button->isEnabled());
    button->click();
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 2);
    QuireFold* second = nullptr;
    for (QuireFold* window : tab->findChildren<QuireFold*>())
        if (window != first)
            second = window;
    QCOMPARE(courierOf(second), QStringLiteral("顺丰速运(测试)"));
    QVERIFY(TestKit::waitFor([&] { return second->getTradeIDList(printed) == QStringList{"152"}; },
                            TestKit::kWorkWaitMs));
    QCOMPARE(courierOf(first), QStringLiteral("中通快递(测试)"));
    QStringList sent;
    for (const RecordedRequest& request : m_service->requests())
        if (request.action == QLatin1String(kPrintData) || request.action == QLatin1String(kPickup))
            sent << request.action + QLatin1Char(' ') + body(request);
    QCOMPARE(sent, (QStringList{QStringLiteral("%1 ids=151").arg(kPrintData), QStringLiteral("%1 netId=1502").arg(kPickup),
                                QStringLiteral("%1 ids=152").arg(kPrintData), QStringLiteral("%1 netId=1001").arg(kPickup)}));
}

void TestPrintExpress::printRoadFailureGivesTheButtonBack_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("silent");
    QTest::newRow("print data dropped") << QString(kPrintData) << false;
    QTest::newRow("print data timed out") << QString(kPrintData) << true;
    QTest::newRow("pick-up dropped") << QString(kPickup) << false;
    QTest::newRow("pick-up timed out") << QString(kPickup) << true;
}

void TestPrintExpress::printRoadFailureGivesTheButtonBack()
{
    QFETCH(QString, failing);
    QFETCH(bool, silent);
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(161)});
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("161")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    m_service->setReply(failing, silent ? ScriptedReply::timedOut() : ScriptedReply::dropped());
    tick(tab, {0});
    m_service->clearRequests();
    m_boxes->clear();
    auto* button = child<QPushButton>(tab, "printButton");
    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(m_service->count(failing) >= 1);
    // The failure is told; a time-out as one, not as "operation cancelled".
    QCOMPARE(m_boxes->count(), 1);
    if (silent)
        QCOMPARE(m_boxes->last().text, QStringLiteral("服务器响应超时，请稍后重试！"));
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
    // The page prints again at the next press (a dropped post may have
    // been sent twice by the network layer).
    const int before = m_service->count(kPrintData);
    button->click();
    QTRY_VERIFY(m_service->count(kPrintData) > before);
}

void TestPrintExpress::printRoadEndToEnd()
{
    // The run prints for real, on the CUPS PDF queue scripts/test sets up.
    const QString queue = qEnvironmentVariable("TALLOWDESK_TEST_PRINTER");
    if (queue.isEmpty())
        QSKIP("no CUPS PDF queue (scripts/test sets TALLOWDESK_TEST_PRINTER)");
    IdlePrinters printers(queue);
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(91), trade(92), trade(93)});
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("91"),
                                                                                           printData("93")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(pickupData()));
    m_service->setReply(kRecord, ScriptedReply::success(QJsonObject()));
    tick(tab, {0, 2});
    m_boxes->clear();
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(m_service->count(kPickup), 1);
    QCOMPARE(body(m_service->requests(kPrintData).first()), QStringLiteral("ids=91,93"));
    // Not the last request: the prompt that its answer opens asks on its own.
    QCOMPARE(body(m_service->requests(kPickup).first()), QStringLiteral("netId=1502"));
    // The prompt comes first and the window only after it closed.
    QTRY_VERIFY(!tab->findChildren<QuireFold*>().isEmpty());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->boxes().first().className, QStringLiteral("ZORVA::Print::CNotifyExpress_CBS"));
    QuireFold* window = tab->findChildren<QuireFold*>().first();
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->m_operatorName, QStringLiteral("13800138000"));
    QCOMPARE(window->pos(), QPoint(100, 100));

    // Trades rendered but not handed over count as printing.
    int printed = -1;
    QVERIFY(TestKit::waitFor([&] { return window->getTradeIDList(printed).size() == 2; }, TestKit::kWorkWaitMs));
    QCOMPARE(printed, 0);
    {
        // The window over the page, where the page puts it.
        QPixmap picture = tab->grab();
        QPainter painter(&picture);
        painter.drawPixmap(100, 100, window->grab());
        painter.end();
        picture.save(QFileInfo(TestKit::saveScreenshot(window, QStringLiteral("printexpress-window"))).path()
                     + QStringLiteral("/printexpress-window-over-page.png"));
    }
    m_boxes->clear();
    tab->revokeBtn_clicked();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("包含打印中的订单，无法撤销！"));

    // The run starts after the hand-shake: every trade shows "打印中".
    window->setTickInterval(50);
    m_boxes->clear();
    startOn(window, queue);
    QCOMPARE(window->m_printerName, queue);
    QCOMPARE(table(tab)->item(0, 1)->text(), QStringLiteral("打印中"));
    QCOMPARE(table(tab)->item(1, 1)->text(), QStringLiteral("未打印"));
    QCOMPARE(table(tab)->item(2, 1)->text(), QStringLiteral("打印中"));
    // Each trade handed to the printer is shown and recorded.
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kRecord) == 2; }, TestKit::kWorkWaitMs));
    QCOMPARE(body(m_service->requests(kRecord).first()), QStringLiteral("ids=91&flag=1"));
    QCOMPARE(table(tab)->item(0, 1)->text(), QStringLiteral("已打印"));
    QCOMPARE(table(tab)->item(2, 1)->text(), QStringLiteral("已打印"));
    QTRY_VERIFY(window->getTradeIDList(printed).size() == 2 && printed == 2);
    for (const auto& box : m_boxes->boxes())
        qInfo() << "box during the run:" << box.title << shownText(box);

    // Handed over: the trades may go back to courier choice.
    m_boxes->clear();
    m_service->clearRequests();
    m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "7"}}));
    tab->revokeBtn_clicked();
    QTRY_COMPARE(m_service->count(kAbleMove), 1);
    QCOMPARE(body(m_service->last()), QStringLiteral("ids=91,93"));
}

void TestPrintExpress::handshakeRefusesAPrinterInUse()
{
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(101), trade(102)});
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    QList<QPointer<QuireFold>> windows;
    for (int id : {101, 102}) {
        m_service->setReply(kPrintData,
                            ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData(QString::number(id))}}}));
        for (int row = 0; row < 2; ++row)
            table(tab)->item(row, 0)->setCheckState(row == id - 101 ? Qt::Checked : Qt::Unchecked);
        child<QPushButton>(tab, "printButton")->click();
        QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), windows.size() + 1);
        const auto all = tab->findChildren<QuireFold*>();
        for (QuireFold* window : all)
            if (!windows.contains(window))
                windows << window;
    }
    // "ISNOTICE" "true": no prompt on the way.
    QCOMPARE(m_boxes->count(), 0);
    QTRY_VERIFY(windows.at(0)->isVisible() && windows.at(1)->isVisible());
    int printed = 0;
    QVERIFY(TestKit::waitFor([&] { return windows.at(1)->getTradeIDList(printed).size() == 1; }, TestKit::kWorkWaitMs));
    // A trade in an open window waits and cannot be printed again.
    table(tab)->item(0, 0)->setCheckState(Qt::Unchecked);
    table(tab)->item(1, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("包含打印中的订单，不能重复打印！"));
    // Once its window is closed (and gone) the trade waits no more: it may be
    // revoked and printed again, in a new window.
    windows.at(1)->close();
    QTRY_VERIFY(windows.at(1).isNull());
    m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "7"}}));
    m_boxes->clear();
    tab->revokeBtn_clicked();
    QTRY_COMPARE(m_service->count(kAbleMove), 1);
    QCOMPARE(body(m_service->last()), QStringLiteral("ids=102"));
    QCOMPARE(m_boxes->count(), 0);
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 2);
    for (QuireFold* window : tab->findChildren<QuireFold*>())
        if (window != windows.at(0))
            windows << window;
    QTRY_VERIFY(windows.at(2)->isVisible());

    windows.at(0)->setTickInterval(60000);
    windows.at(2)->setTickInterval(60000);
    startOn(windows.at(0), QStringLiteral("PDF"));
    QCOMPARE(windows.at(0)->m_printerName, QStringLiteral("PDF"));
    // The other window asks for the same printer in other letters: refused.
    startOn(windows.at(2), QStringLiteral("pdf"));
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("当前打印机正在使用，请更换打印机！"));
    QVERIFY(windows.at(2)->m_printerName.isEmpty());
    startOn(windows.at(2), QStringLiteral("Office"));
    QCOMPARE(windows.at(2)->m_printerName, QStringLiteral("Office"));
}

void TestPrintExpress::heldTradesKeepTheirNumbers_data()
{
    QTest::addColumn<QString>("button");
    // "window": an open print-run window holds the ticked trade 91; "road":
    // its print is on its way to a window; "other": a window holds trade 92.
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("refusal");  // empty: the action goes on
    QTest::addColumn<QString>("request");  // what it sends when it goes on
    QTest::addColumn<QString>("shown");    // the title or text of its first box

    struct Action
    {
        const char* button;
        const char* refusal;
        const char* request;
        const char* shown;
    };
    const Action actions[] = {
        {"associateButton", "包含打印中的订单，不能联想单号！", "", "联想快递单号"},
        {"getElecNumButton", "包含打印中的订单，不能预约电子面单号！", "getElecServiceInfoPrintAction netId=1502&shopId=3001",
         "预约电子面单"},
        {"cancelButton", "包含打印中的订单，不能取消电子面单号！", "elecNumCaneclPrintAction ids=91",
         "电子面单号取消之后，需要重新预约单号才能打印，取消的单号作废！您确定要取消吗？"},
        {"revokeButton", "包含打印中的订单，无法撤销！", "ableMoveToChangePrintAction ids=91", ""},
        {"printButton", "包含打印中的订单，不能重复打印！", "getPackageinfoServicePrintAction ids=91", ""},
    };
    for (const Action& action : actions) {
        for (const char* holder : {"window", "road", "other"}) {
            // The print button itself waits while its road is on its way.
            if (QByteArray(action.button) == "printButton" && QByteArray(holder) == "road")
                continue;
            const bool held = QByteArray(holder) != "other";
            QTest::addRow("%s, %s", action.button, holder)
                << action.button << holder << (held ? action.refusal : "") << (held ? "" : action.request)
                << (held ? action.refusal : action.shown);
        }
    }
}

void TestPrintExpress::heldTradesKeepTheirNumbers()
{
    QFETCH(QString, button);
    QFETCH(QString, holder);
    QFETCH(QString, refusal);
    QFETCH(QString, request);
    QFETCH(QString, shown);
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    // 92 printed before: a number action would ask about it after the check.
    answerList(tab, {trade(91), trade(92, {{"EXP_WAYBILLPRINT_MARK", "1"}})});
    const QString printed = holder == "other" ? QStringLiteral("92") : QStringLiteral("91");
    bool pressed = false;
    ScriptedReply printReply = ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData(printed)}}});
    if (holder == "road")
        printReply = printReply.heldUntil([&pressed] { return pressed; });
    m_service->setReply(kPrintData, printReply);
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    tick(tab, {holder == "other" ? 1 : 0});
    if (holder == "other")
        m_boxes->answerNext(QStringLiteral("确定"));  // 92 printed before: print again
    child<QPushButton>(tab, "printButton")->click();
    if (holder == "road") {
        QTRY_COMPARE(m_service->count(kPrintData), 1);
    } else {
        QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
        QTRY_VERIFY(tab->findChildren<QuireFold*>().first()->isVisible());
        QTRY_VERIFY(child<QPushButton>(tab, "printButton")->isEnabled());
        QTRY_VERIFY(testkit::transfersDone(tab));
    }
    // Trade 91, and the printed 92 when no window holds it, are ticked.
    tick(tab, {0, 1});
    if (holder == "other")
        table(tab)->item(1, 0)->setCheckState(Qt::Unchecked);
    m_service->setReply(kElecInfo, subscriptionsReply());
    m_service->setReply(kCancel, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "7"}}));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
    m_service->clearRequests();
    m_boxes->clear();
    if (refusal.isEmpty() && button == "cancelButton")
        m_boxes->answerNext(QStringLiteral("确定"));

    child<QPushButton>(tab, qPrintable(button))->click();
    pressed = true;
    QTRY_VERIFY(m_boxes->count() >= (shown.isEmpty() ? 0 : 1));
    if (!shown.isEmpty()) {
        const auto box = m_boxes->boxes().first();
        QVERIFY2(box.title == shown || shownText(box) == shown, qPrintable(box.title + "|" + box.text));
    }
    if (!request.isEmpty()) {
        const QString action = request.section(' ', 0, 0);
        QTRY_COMPARE(m_service->count(action), 1);
        QCOMPARE(body(m_service->requests(action).first()), request.section(' ', 1));
    }
    // Every transfer ended: whatever was sent has been recorded.
    if (holder == "road")
        QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
    QTRY_VERIFY(testkit::transfersDone(tab));
    if (!refusal.isEmpty()) {
        // Refused with the action's own words, before any question or dialog.
        QCOMPARE(m_boxes->count(), 1);
        QStringList sent = actionsOf(m_service->requests());
        sent.removeAll(QString::fromLatin1(kPrintData));
        sent.removeAll(QString::fromLatin1(kPickup));
        QCOMPARE(sent, QStringList());
    }
}

void TestPrintExpress::heldWhileAskedIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("request");  // never sent
    // Printed before, the reservation would ask about it before its dialog.
    QTest::addColumn<bool>("printed");
    QTest::newRow("取消电子面单号") << "cancelButton" << "包含打印中的订单，不能取消电子面单号！" << kCancel << true;
    QTest::newRow("撤销至选快递") << "revokeButton" << "包含打印中的订单，无法撤销！" << kMove << true;
    QTest::newRow("打印快递单, printed before")
        << "printButton" << "包含打印中的订单，不能重复打印！" << kPrintData << true;
    QTest::newRow("预约电子面单号, its dialog open")
        << "getElecNumButton" << "包含打印中的订单，不能预约电子面单号！" << kReserve << false;
}

// A print takes the trade while the action's question or dialog is open:
// answered "确定", the action asks the record again and sends nothing.
void TestPrintExpress::heldWhileAskedIsRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, refusal);
    QFETCH(QString, request);
    QFETCH(bool, printed);
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    // Printed before: printing it again asks; the revoke is asked about it.
    answerList(tab, {printed ? trade(91, {{"EXP_WAYBILLPRINT_MARK", "1"}}) : trade(91)});
    m_service->setReply(kElecInfo, subscriptionsReply());
    m_service->setReply(kReserve, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kCancel, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kAbleMove, ScriptedReply::success(QJsonObject{{"DORESULT", "2"}}));
    m_service->setReply(kMove, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("91")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    tick(tab, {0});
    m_service->clearRequests();
    m_boxes->clear();
    m_boxes->setEnabled(false);
    QObject printing;  // a print on its way, taking 91 while the question is open
    bool taken = false;
    QPointer<QWidget> asked;
    QTimer whileAsked;
    whileAsked.setInterval(5);
    connect(&whileAsked, &QTimer::timeout, this, [&] {
        if (taken) {
            // A dialog stays open over its refused save: the seller closes it.
            if (m_boxes->count() == 0)
                return;
            whileAsked.stop();
            if (asked && asked->isVisible())
                asked->close();
            return;
        }
        asked = QApplication::activeModalWidget();
        if (!asked || !asked->isVisible())
            return;
        taken = true;
        ZORVA::Print::PrintRuns::instance()->holdOnItsWay(&printing, QStringLiteral("91"),
                                                          ZORVA::Print::PrintRuns::Waybill);
        // "确定" is pressed from the event loop, not from a timer: a dialog's
        // save shows its refusal inside the press, and the answerer closes it.
        m_boxes->leaveOpen(asked);
        m_boxes->setEnabled(true);
        const auto buttons = asked->findChildren<QAbstractButton*>();
        for (QAbstractButton* yes : buttons)
            if (yes->isVisible() && yes->text() == QStringLiteral("确定")) {
                QMetaObject::invokeMethod(yes, &QAbstractButton::click, Qt::QueuedConnection);
                break;
            }
    });
    whileAsked.start();
    child<QPushButton>(tab, qPrintable(button))->click();
    QTRY_VERIFY(taken);
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), refusal);
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(request), 0);
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
}

void TestPrintExpress::printStepsAfterLeavingOpenNothing_data()
{
    // What of the print is on its way when the seller leaves.
    QTest::addColumn<QString>("step");
    QTest::newRow("print data reply") << "print data";
    QTest::newRow("pick-up reply") << "pick-up";
    QTest::newRow("pick-up prompt open") << "prompt";
}

// The seller leaves (the main window ends the session) while a print is on
// its way; what arrives after opens no run window.
void TestPrintExpress::printStepsAfterLeavingOpenNothing()
{
    QFETCH(QString, step);
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(91)});
    bool left = false;
    ScriptedReply data = ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("91")}}});
    ScriptedReply pickup = ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}});
    if (step == QLatin1String("print data"))
        data = data.heldUntil([&left] { return left; });
    else if (step == QLatin1String("pick-up"))
        pickup = pickup.heldUntil([&left] { return left; });
    else
        pickup = ScriptedReply::success(pickupData());
    m_service->setReply(kPrintData, data);
    m_service->setReply(kPickup, pickup);
    tick(tab, {0});
    m_service->clearRequests();
    QTimer whilePrompted;
    if (step == QLatin1String("prompt")) {
        m_boxes->setEnabled(false);
        whilePrompted.setInterval(5);
        connect(&whilePrompted, &QTimer::timeout, this, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt || !prompt->isVisible())
                return;
            whilePrompted.stop();
            ZORVA::Print::PrintRuns::instance()->endSession();
            left = true;
            m_boxes->answerNext(QStringLiteral("不想通知，继续"));
            m_boxes->setEnabled(true);
        });
        whilePrompted.start();
    }
    child<QPushButton>(tab, "printButton")->click();
    if (step != QLatin1String("prompt")) {
        QTRY_COMPARE(m_service->count(step == QLatin1String("print data") ? kPrintData : kPickup), 1);
        ZORVA::Print::PrintRuns::instance()->endSession();
        left = true;
    }
    QTRY_VERIFY(left);
    QTRY_VERIFY(child<QPushButton>(tab, "printButton")->isEnabled());
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
    // The print data of a left session asks for no pick-up state either.
    if (step == QLatin1String("print data")) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kPickup), 0);
    }
}

void TestPrintExpress::reservationAnsweredAfterAPrintIsRefused()
{
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(95)});
    bool printing = false;
    m_service->setReply(kElecInfo, subscriptionsReply().heldUntil([&printing] { return printing; }));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("95")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    tick(tab, {0});
    child<QPushButton>(tab, "getElecNumButton")->click();
    QTRY_COMPARE(m_service->count(kElecInfo), 1);
    // The trade goes to print while the subscriptions are asked.
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(m_service->count(kPrintData), 1);
    printing = true;
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("包含打印中的订单，不能预约电子面单号！"));
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
    QTRY_VERIFY(testkit::transfersDone(tab));
    QCOMPARE(m_boxes->count(), 1);
    QVERIFY(child<QPushButton>(tab, "getElecNumButton")->isEnabled());
}

void TestPrintExpress::printRecordError()
{
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(111)});
    m_service->setReply(kRecord, ScriptedReply::error(QStringLiteral("记录失败")));
    const int before = m_service->count(kList);
    // A report for a trade no longer in the table is still recorded.
    tab->recvNotifyPrintState(nullptr, QStringLiteral("999"), 1, 0);
    QTRY_COMPARE(m_service->count(kRecord), 1);
    QCOMPARE(body(m_service->requests(kRecord).last()), QStringLiteral("ids=999&flag=1"));
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("记录失败"));
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(table(tab)->item(0, 1)->text(), QStringLiteral("未打印"));
}

void TestPrintExpress::templateLinkKeepsOneList()
{
    PrintExpressBase_CBS* tab = openTab(0);
    auto* link = child<QLabel>(tab, "templateLink");
    emit link->linkActivated(QStringLiteral("set"));
    const auto lists = tab->findChildren<ZORVA::Print::ConfigExpressList*>();
    QCOMPARE(lists.size(), 1);
    QTRY_VERIFY(lists.first()->isVisible());
    lists.first()->hide();
    emit link->linkActivated(QStringLiteral("set"));
    QCOMPARE(tab->findChildren<ZORVA::Print::ConfigExpressList*>(), lists);
    QTRY_VERIFY(lists.first()->isVisible());
    lists.first()->hide();
}

namespace {
// Widgets of the class alive now, hidden ones and children included.
template <class T>
int liveWidgets()
{
    int count = 0;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        count += qobject_cast<T*>(widget) != nullptr;
    return count;
}

QPushButton* buttonWithText(QWidget* window, const QString& text)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

int pagesShown(QWidget* preview)
{
    int count = 0;
    const auto items = preview->findChild<QGraphicsView*>()->scene()->items();
    for (QGraphicsItem* item : items)
        count += dynamic_cast<QGraphicsProxyWidget*>(item) != nullptr;
    return count;
}
} // namespace

// A working day's print runs, pick-up prompts and previews: each window goes
// with its hidden editors once closed, and the page copes with windows it
// listed having gone.
void TestPrintExpress::runsAndPreviewsLeaveNothingBehind()
{
    using ZORVA::Print::ConfigExpressList;
    using ZORVA::Print::EditPreView;
    using ZORVA::Print::PrintPreView;
    using ZORVA::Print::TemplateEditor;
    IdlePrinters printers;
    addTemplate(QStringLiteral("中通快递"));
    QFile samples(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    QVERIFY(samples.open(QIODevice::ReadOnly));
    m_env->writeFile(QStringLiteral("tradelist.config"), samples.readAll());
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(181), trade(182)});
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("181")}}}));
    m_service->setReply(kPickup, ScriptedReply::success(pickupData()));
    tick(tab, {0});
    auto* button = child<QPushButton>(tab, "printButton");
    const int editorsBefore = liveWidgets<TemplateEditor>();
    m_boxes->clear();
    // The page stays put behind the windows, hidden: on the offscreen platform
    // each window shown or closed over it would repaint it whole.
    tab->hide();

    // 50 print attempts, each through its pick-up prompt (closed), each window closed once rendered.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTRY_VERIFY(button->isEnabled());
        button->click();
        QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);
        QPointer<QuireFold> window = tab->findChildren<QuireFold*>().first();
        int printed = 0;
        QVERIFY(TestKit::waitFor([&] { return window->getTradeIDList(printed) == QStringList{"181"}; },
                                TestKit::kWorkWaitMs));
        window->close();
        QTRY_VERIFY(window.isNull());
    }
    QCOMPARE(m_boxes->count(), 50);
    QTRY_COMPARE(liveWidgets<CNotifyExpress_CBS>(), 0);
    QCOMPARE(liveWidgets<TemplateEditor>(), editorsBefore);
    qInfo() << "template editors left after 50 print runs:" << liveWidgets<TemplateEditor>() - editorsBefore;

    // A window the page still lists goes: the hand-shake and the next print check pass over it.
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    QList<QPointer<QuireFold>> windows;
    for (int row : {0, 1}) {
        const QString id = QString::number(181 + row);
        m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData(id)}}}));
        for (int r = 0; r < 2; ++r)
            table(tab)->item(r, 0)->setCheckState(r == row ? Qt::Checked : Qt::Unchecked);
        QTRY_VERIFY(button->isEnabled());
        button->click();
        QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), row + 1);
        for (QuireFold* window : tab->findChildren<QuireFold*>())
            if (!windows.contains(window))
                windows << window;
    }
    windows.at(0)->close();
    QTRY_VERIFY(windows.at(0).isNull());
    windows.at(1)->setTickInterval(3600 * 1000);
    startOn(windows.at(1), QStringLiteral("PDF"));
    QCOMPARE(windows.at(1)->m_printerName, QStringLiteral("PDF"));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("181")}}}));
    table(tab)->item(0, 0)->setCheckState(Qt::Checked);
    table(tab)->item(1, 0)->setCheckState(Qt::Unchecked);
    m_boxes->clear();
    button->click();
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 2);
    QCOMPARE(m_boxes->count(), 0);
    for (QuireFold* window : tab->findChildren<QuireFold*>())
        if (window != windows.at(1))
            window->close();
    QTRY_COMPARE(tab->findChildren<QuireFold*>().size(), 1);

    // 50 previews from the template list and 50 from its editor, each closed by its close button.
    m_boxes->setEnabled(false);  // the editor's preview is modal: the test closes it
    emit child<QLabel>(tab, "templateLink")->linkActivated(QStringLiteral("set"));
    auto* list = tab->findChild<ConfigExpressList*>();
    QTRY_VERIFY(list->isVisible());
    auto* templates = list->findChild<QTableWidget*>(QStringLiteral("m_table"));
    auto* rowLinks = qobject_cast<QLabel*>(templates->cellWidget(0, templates->columnCount() - 1));
    QVERIFY(rowLinks);
    const int listEditors = liveWidgets<TemplateEditor>();
    for (int preview = 0; preview < 50; ++preview) {
        emit rowLinks->linkActivated(QStringLiteral("0+2"));
        QCOMPARE(list->findChildren<PrintPreView*>().size(), 1);
        QPointer<PrintPreView> window = list->findChild<PrintPreView*>();
        QTRY_COMPARE(pagesShown(window), 2);
        window->windowClose();
        QTRY_VERIFY(window.isNull());
    }
    QCOMPARE(liveWidgets<TemplateEditor>(), listEditors);
    emit rowLinks->linkActivated(QStringLiteral("0+3"));
    auto* editor = list->findChild<ZORVA::Print::ExpressListEdit*>();
    QTRY_VERIFY(editor && editor->isVisible());
    const int editorEditors = liveWidgets<TemplateEditor>();
    for (int preview = 0; preview < 50; ++preview) {
        buttonWithText(editor, QStringLiteral("预览"))->click();
        QCOMPARE(editor->findChildren<EditPreView*>().size(), 1);
        QPointer<EditPreView> window = editor->findChild<EditPreView*>();
        QTRY_COMPARE(window->pageCount(), 2);
        child<QPushButton>(window, "closeButton")->click();
        QTRY_VERIFY(window.isNull());
    }
    QCOMPARE(liveWidgets<TemplateEditor>(), editorEditors);
    qInfo() << "template editors left after 100 previews:" << liveWidgets<TemplateEditor>() - editorEditors;
    m_boxes->setEnabled(true);
    editor->close();
    list->close();
}

void TestPrintExpress::templateGoneOnTheWayLeavesNoWindow()
{
    addTemplate(QStringLiteral("中通快递"));
    PrintExpressBase_CBS* tab = openTab(0);
    answerList(tab, {trade(191)});
    m_service->setReply(kPrintData,
                        ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{printData("191")}}}).delayed(300));
    m_service->setReply(kPickup, ScriptedReply::success(QJsonObject{{"ISNOTICE", "true"}}));
    tick(tab, {0});
    auto* button = child<QPushButton>(tab, "printButton");
    button->click();
    QVERIFY(!button->isEnabled());
    // The template is deleted while the print data is on its way: the window
    // finds none and closes at once, and the page does not keep it.
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->delet(QStringLiteral("t_express_template"),
                                                           QStringLiteral("template_name=?"),
                                                           {QStringLiteral("中通快递(测试)")})
            >= 0);
    QTRY_COMPARE(m_service->count(kPickup), 1);
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
}

// ---------------------------------------------------------------- pick-up prompt

void TestPrintExpress::promptModes_data()
{
    QTest::addColumn<QJsonArray>("members");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("activityRequests");
    QTest::addColumn<QString>("expected");
    QTest::newRow("choice: second flagged")
        << QJsonArray{collector("1", "0", "李师傅"), collector("2", "1", "王师傅")} << QSize(620, 520) << 0
        << "expNetId=1502&phone=138000020000&expNetName=中通快递&siteId=512&siteName=西湖网点2&takeMember=王师傅"
           "&takeMemberId=912&takeTime=15:00&takeAddr=杭州市文三路100号";
    QTest::newRow("choice: none flagged") << QJsonArray{collector("1", "0", "李师傅")} << QSize(620, 520) << 0 << "";
    QTest::newRow("entry") << QJsonArray() << QSize(650, 370) << 1
                           << "expNetId=1502&phone=13912345678&expNetName=中通快递&siteName=西湖网点&takeMember=赵师傅"
                              "&takeTime=15:00&takeAddr=杭州市文三路100号";
}

void TestPrintExpress::promptModes()
{
    QFETCH(QJsonArray, members);
    QFETCH(QSize, size);
    QFETCH(int, activityRequests);
    QFETCH(QString, expected);
    ZORVA::setClockForTesting([] { return QDateTime(QDate(2026, 12, 13), QTime(14, 10)); });
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), pickupData(members), nullptr);
    m_widgets.append(prompt);
    QCOMPARE(prompt->size(), size);
    QTRY_COMPARE(m_service->count(kActivity), activityRequests);
    auto* table = child<CTableWidget>(prompt, "m_memberTable");
    QCOMPARE(table->isHidden(), members.isEmpty());
    QCOMPARE(child<QLineEdit>(prompt, "m_phoneEdit")->isHidden(), !members.isEmpty());
    QCOMPARE(child<QLabel>(prompt, "m_inviteLink")->isHidden(), !members.isEmpty());
    if (members.isEmpty()) {
        child<QLineEdit>(prompt, "m_phoneEdit")->setText("13912345678");
        child<QLineEdit>(prompt, "m_siteEdit")->setText("西湖网点");
        child<QLineEdit>(prompt, "m_memberEdit")->setText("赵师傅");
    } else if (members.size() == 2) {
        QCOMPARE(table->currentRow(), 1);
        QVERIFY(qobject_cast<QRadioButton*>(table->cellWidget(1, 0))->isChecked());
    }
    child<QComboBox>(prompt, "m_timeCombo")->setCurrentText("15:00");
    child<QPushButton>(prompt, "m_notifyButton")->click();
    QVERIFY(m_service->waitForQuiet());
    if (expected.isEmpty()) {
        QCOMPARE(m_service->count(kNotice), 0);
        QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(kNotice), 1);
    QCOMPARE(body(m_service->last()), expected);
}

void TestPrintExpress::pickupTimes_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("14:10") << QTime(14, 10) << "14:30" << 12;
    QTest::newRow("14:30:00") << QTime(14, 30, 0) << "15:00" << 11;
    QTest::newRow("19:45") << QTime(19, 45) << "20:00" << 1;
    QTest::newRow("08:30") << QTime(8, 30) << "09:00" << 23;
    QTest::newRow("21:00") << QTime(21, 0) << "09:00" << 23;
}

void TestPrintExpress::pickupTimes()
{
    QFETCH(QTime, now);
    QFETCH(QString, first);
    QFETCH(int, count);
    const QStringList items = CNotifyExpress_CBS::pickupTimes(now);
    QCOMPARE(items.first(), QStringLiteral("立即"));
    QCOMPARE(items.value(1), first);
    QCOMPARE(items.size() - 1, count);
    QCOMPARE(items.last(), QStringLiteral("20:00"));
}

void TestPrintExpress::promptReward_data()
{
    QTest::addColumn<QString>("memberConsume");
    QTest::addColumn<QString>("printConsume");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("reward");
    QTest::newRow("0.05") << "5" << "0.05" << true << "现在通知的话，每打印一单还能获得5分钱奖励哦~";
    QTest::newRow("0.015") << "0" << "0.015" << false << "现在通知的话，每打印一单还能获得1.5分钱奖励哦~";
    QTest::newRow("zero") << "" << "0" << false << "";
    QTest::newRow("no number") << "5" << "abc" << true << "";
}

void TestPrintExpress::promptReward()
{
    QFETCH(QString, memberConsume);
    QFETCH(QString, printConsume);
    QFETCH(bool, link);
    QFETCH(QString, reward);
    QJsonObject data = pickupData();
    data.insert("MEMBER_CONSUME", memberConsume);
    data.insert("PRING_CONSUME", printConsume);
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), data, nullptr);
    m_widgets.append(prompt);
    const QString message = plainOf(child<QLabel>(prompt, "m_messageLabel")->text());
    QCOMPARE(message, QStringLiteral("亲，您今天还没有通知“中通快递”的收派员来取件，系统可以向收派员发送取件消息。") + reward);
    QCOMPARE(!child<QLabel>(prompt, "m_inviteLink")->isHidden(), link);
    if (link)
        QVERIFY(plainOf(child<QLabel>(prompt, "m_inviteLink")->text()).contains("赚" + memberConsume + "元/人"));
}

void TestPrintExpress::promptNetIdWithQuote()
{
    const QString netId = QStringLiteral("1502' or '1'='1");
    auto* prompt = new CNotifyExpress_CBS(netId, pickupData(), nullptr);
    m_widgets.append(prompt);
    // No courier of that id: the id itself names the courier, as text.
    QVERIFY(plainOf(child<QLabel>(prompt, "m_messageLabel")->text()).contains("“" + netId + "”"));
    auto* bold = new CNotifyExpress_CBS(QStringLiteral("<b>x</b>"), pickupData(), nullptr);
    m_widgets.append(bold);
    QVERIFY(plainOf(child<QLabel>(bold, "m_messageLabel")->text()).contains(QStringLiteral("“<b>x</b>”")));
}

void TestPrintExpress::promptNoticeWaitsForItsReply()
{
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), pickupData({collector("1", "1", "李师傅")}), nullptr);
    m_widgets.append(prompt);
    QSignalSpy finished(prompt, &CNotifyExpress_CBS::sendNotifyFinished);
    auto* button = child<QPushButton>(prompt, "m_notifyButton");
    m_service->setReply(kNotice, ScriptedReply::error(QStringLiteral("收派员不存在")).delayed(300));
    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("收派员不存在"));
    QVERIFY(button->isEnabled());
    QCOMPARE(finished.count(), 0);

    m_service->setReply(kNotice, ScriptedReply::success(QJsonObject()));
    button->click();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(shownText(m_boxes->last()), QStringLiteral("通知取件成功！"));
    QCOMPARE(m_service->count(kNotice), 2);
}

void TestPrintExpress::promptGoesUnderItsBox()
{
    // The print page goes while the prompt's answer box is open: the prompt
    // goes with it, and its client once the reply has been routed.
    QPointer<QWidget> page = new QWidget;
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), pickupData({collector("1", "1", "李师傅")}), page);
    const QPointer<CNotifyExpress_CBS> alive(prompt);
    QPointer<ZORVA::Client::CHttpBase> client = prompt->findChild<ZORVA::Client::CHttpBase*>();
    QVERIFY(client);
    m_service->setReply(kNotice, ScriptedReply::error(QStringLiteral("收派员不存在")));
    m_boxes->setEnabled(false);
    bool boxSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (qobject_cast<ZORVA::gui::CMessageBox*>(QApplication::activeModalWidget()) && page) {
            boxSeen = true;
            delete page.data();
        }
    });
    poll.start(10);
    child<QPushButton>(prompt, "m_notifyButton")->click();
    QTRY_VERIFY(boxSeen);
    QVERIFY(!alive);
    QTRY_VERIFY(!client);
    m_boxes->setEnabled(true);
}

void TestPrintExpress::activityDetailShowsTheRecord()
{
    ZORVA::HomePage::AddExpActivityDetail detail(nullptr);
    QCOMPARE(detail.size(), QSize(525, 419));
    zorva_activityinfo_t info{QStringLiteral("12.50"), QStringLiteral("100"), QStringLiteral("2026-12-01"),
                              QStringLiteral("2027-03-31")};
    detail.setActivityInfo(info);
    QCOMPARE(child<QLabel>(&detail, "label_money")->text(), QStringLiteral("12.50"));
    QCOMPARE(child<QLabel>(&detail, "label_starTime")->text(), QStringLiteral("2026-12-01"));
    QCOMPARE(child<QLabel>(&detail, "label_endTime")->text(), QStringLiteral("2027-03-31"));
}

// The prompt's invitation, clicked again and again, brings up one window of
// the activity's details, not one per click.
void TestPrintExpress::promptKeepsOneActivityDetail()
{
    m_service->setReply(kActivity, ScriptedReply::success(QJsonObject{
                                       {"LIST", QJsonArray{QJsonObject{{"CONSUME_SERVICE", "3"},
                                                                       {"CONSUME_MONEY", "12.50"},
                                                                       {"CONSUME_QUOTA", "100"},
                                                                       {"EFFECTIVE_START_TIME", "2026-12-01"},
                                                                       {"EFFECTIVE_END_TIME", "2027-03-31"}}}}}));
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), pickupData(), nullptr);
    m_widgets.append(prompt);
    QTRY_COMPARE(m_service->count(kActivity), 1);
    QTRY_VERIFY(testkit::transfersDone(prompt));
    auto* invite = child<QLabel>(prompt, "m_inviteLink");
    QVERIFY(!invite->isHidden());
    m_boxes->setEnabled(false);
    for (int click = 0; click < 3; ++click)
        emit invite->linkActivated(QStringLiteral("aa"));
    const auto details = prompt->findChildren<ZORVA::HomePage::AddExpActivityDetail*>();
    QCOMPARE(details.size(), 1);
    QVERIFY(details.first()->isVisible());
    QCOMPARE(child<QLabel>(details.first(), "label_money")->text(), QStringLiteral("12.50"));
    // Closed and asked for again, it comes back.
    details.first()->close();
    emit invite->linkActivated(QStringLiteral("aa"));
    QCOMPARE(prompt->findChildren<ZORVA::HomePage::AddExpActivityDetail*>().size(), 1);
    QVERIFY(details.first()->isVisible());
    details.first()->close();
    m_boxes->setEnabled(true);
}

// ---------------------------------------------------------------- the stand-in's sample replies

namespace {
QByteArray standinReply(const QString& name)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(name));
    return file.readAll();
}
} // namespace

void TestPrintExpress::standinRepliesFillThePage()
{
    // What the README's run shows: trades of two couriers in the queue, with
    // counts, the waybill kinds and print states, and the dialogs' data.
    PrintExpressBase_CBS* tab = openTab(0);
    QTRY_COMPARE(table(tab)->rowCount(), 0);
    tab->recvSignReadDatas(standinReply("countPrintWaybillBSPrintAction.json"), QString(kCount));
    tab->recvSignReadDatas(standinReply("toQueryBSPrintAction.json"), QString(kList));
    QCOMPARE(table(tab)->rowCount(), 7);
    QCOMPARE(tab->windowTitle(), QStringLiteral("在线支付(7)"));
    QCOMPARE(child<QPushButton>(tab, "m_unprintedButton")->text(), QStringLiteral("未打印(6)"));
    QStringList kinds;
    QStringList couriers;
    for (int row = 0; row < 7; ++row) {
        kinds << table(tab)->item(row, 10)->text();
        couriers << table(tab)->item(row, 6)->text();
    }
    QVERIFY(kinds.contains("电子面单") && kinds.contains("传统面单"));
    QVERIFY(couriers.contains("中通快递") && couriers.contains("顺丰速运"));
    tab->recvSignReadDatas(standinReply("countPrintWaybillBSPrintAction/0.json"), QString(kCount));
    QCOMPARE(tab->windowTitle(), QStringLiteral("在线支付(7)"));

    const QJsonObject pickup =
        QJsonDocument::fromJson(standinReply("getPickupMembersNoticeAction.json")).object()["DATA"].toObject();
    QCOMPARE(pickup["ISNOTICE"].toString(), QStringLiteral("false"));
    auto* prompt = new CNotifyExpress_CBS(QStringLiteral("1502"), pickup, nullptr);
    m_widgets.append(prompt);
    QCOMPARE(prompt->size(), QSize(620, 520));
    QVERIFY(child<CTableWidget>(prompt, "m_memberTable")->rowCount() >= 2);

    const QJsonArray subscriptions = QJsonDocument::fromJson(standinReply("getElecServiceInfoPrintAction.json"))
                                         .object()["DATA"]
                                         .toObject()["INFO"]
                                         .toObject()["WLB_WAYBILL_I_SEARCH_RESPONSE"]
                                         .toObject()["SUBSCRIBTIONS"]
                                         .toObject()["WAYBILL_APPLY_SUBSCRIPTION_INFO"]
                                         .toArray();
    auto* reserve = new CreateElecNum({trade(88005)}, subscriptions, nullptr);
    m_widgets.append(reserve);
    // One of its two branch accounts has no address.
    QCOMPARE(child<QComboBox>(reserve, "m_addressCombo")->count(), 1);

    const QJsonArray printData = QJsonDocument::fromJson(standinReply("getPackageinfoServicePrintAction.json"))
                                     .object()["DATA"]
                                     .toObject()["LIST"]
                                     .toArray();
    QVERIFY(!printData.isEmpty());
    for (const QJsonValue& value : printData)
        QVERIFY(value.toObject().contains("EXPEWAYBILLNUM") && value.toObject().contains("CUSTOMERNAME"));
}

namespace {
QPushButton* buttonOf(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    qFatal("no button %s", qPrintable(caption));
    return nullptr;
}

// The picture a visible view of the window shows, as one of its items.
bool showsPicture(QWidget* window, const QImage& picture)
{
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    for (QGraphicsView* view : window->findChildren<QGraphicsView*>()) {
        if (!view->isVisible() || !view->scene())
            continue;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item);
            if (pixmap && pixmap->isVisible()
                && pixmap->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == wanted)
                return true;
        }
    }
    return false;
}
} // namespace

// The README's waybill steps as a newcomer follows them, against the
// stand-in's own replies: a template from a public template, the trades of
// one courier printed, and the PDF looked at.
void TestPrintExpress::newcomerPrintRoad()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    {
        // The background refresh after the login brings the public templates.
        ZORVA::Update::UpdatePubTemplate refresh;
        QSignalSpy delivered(&refresh, &ZORVA::Update::UpdatePubTemplate::notifyExpressList);
        QVERIFY(delivered.wait(TestKit::boundNow(TestKit::kWorkWaitMs)));
    }
    auto* frame = new PrintExpress_CBS(QStringLiteral("13800138000"), nullptr);
    m_widgets.append(frame);
    frame->resize(1280, 720);
    frame->show();
    auto* tab = frame->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    // The queue's unprinted trades: of its seven online trades one is printed.
    QTRY_COMPARE(table(tab)->rowCount(), 6);

    // "设置快递单模板" → "新建" → a public template of 中通快递 with its form picture → "添加".
    emit child<QLabel>(tab, "templateLink")->linkActivated(QStringLiteral("set"));
    auto* list = tab->findChild<ZORVA::Print::ConfigExpressList*>();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QString picked;
    bool pictured = false;
    QTimer::singleShot(0, this, [&] {
        auto* picker = list->findChild<ZORVA::Print::CreateExpressList*>();
        auto* rows = child<QTableWidget>(picker, "m_table");
        auto* preview = child<QLabel>(picker, "m_previewLabel");
        for (int row = 0; row < rows->rowCount() && picked.isEmpty(); ++row) {
            if (!rows->item(row, 0)->text().startsWith(QStringLiteral("中通快递"))
                || rows->item(row, 1)->data(Qt::UserRole).toString() == QLatin1String("1"))
                continue;
            preview->clear();
            rows->item(row, 1)->setCheckState(Qt::Checked);
            emit rows->cellClicked(row, 1);
            picked = rows->item(row, 0)->text();
            // Decoded off the GUI thread, it comes a moment later.
            pictured = TestKit::waitFor([preview] { return !preview->pixmap(Qt::ReturnByValue).isNull(); },
                                       TestKit::kConditionWaitMs);
        }
        buttonOf(picker, QStringLiteral("添加"))->click();
    });
    m_boxes->setEnabled(false);
    buttonOf(list, QStringLiteral("新建"))->click();
    m_boxes->setEnabled(true);
    QCOMPARE(picked, QStringLiteral("中通快递(标准)"));
    QVERIFY2(pictured, "the picker shows no form picture for the template");
    // Stored once its picture has given its size.
    QList<QSqlRecord> stored;
    QTRY_VERIFY([&] {
        stored.clear();
        ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_express_template"),
                                                        QStringLiteral("template_name=?"), QVariantList{picked}, stored);
        return !stored.isEmpty();
    }());
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value("company_name").toString(), QStringLiteral("中通快递"));
    const QJsonObject made = QJsonDocument::fromJson(
                                 QByteArray::fromBase64(stored.first().value("jason_info").toString().toLatin1()))
                                 .object();
    const QString imageName = made["IMAGENAME"].toString();
    // Stored as the picker stores it: the service's path without "template".
    QVERIFY2(imageName.startsWith(QLatin1Char('/')), qPrintable(imageName));
    list->close();

    // "打印快递单" on the 中通 trades that have numbers; the pick-up prompt
    // comes, "不想通知，继续" goes on to the print window.
    QList<int> rows;
    QStringList numbers;
    for (int row = 0; row < table(tab)->rowCount(); ++row) {
        if (table(tab)->item(row, 6)->text() == QStringLiteral("中通快递")
            && !table(tab)->item(row, 5)->text().isEmpty()
            && table(tab)->item(row, 1)->text() == QStringLiteral("未打印")) {
            rows << row;
            numbers << table(tab)->item(row, 5)->text();
        }
    }
    QVERIFY(!rows.isEmpty());
    tick(tab, rows);
    m_boxes->clear();
    m_boxes->answerNext(QStringLiteral("不想通知，继续"));
    child<QPushButton>(tab, "printButton")->click();
    QTRY_VERIFY(!tab->findChildren<QuireFold*>().isEmpty());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().className, QStringLiteral("ZORVA::Print::CNotifyExpress_CBS"));
    QCOMPARE(m_boxes->last().answer, QStringLiteral("不想通知，继续"));
    QuireFold* window = tab->findChildren<QuireFold*>().first();
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(child<QComboBox>(window, "m_templateCombo")->currentText(), picked);

    // The print window shows the courier's form under the first waybill; the
    // picture was fetched once and kept in the template folder.
    const QImage form(QStringLiteral(STANDIN_REPLIES_DIR "/files") + made["IMAGEPATH"].toString());
    QVERIFY(!form.isNull());
    QVERIFY(TestKit::waitFor([&] { return showsPicture(window, form); }, TestKit::kWorkWaitMs));
    QVERIFY(QFileInfo::exists(ZORVA::config::templateFile(imageName)));
    const QString formPath = made["IMAGEPATH"].toString();
    // Once by the refresh, once for the print window.
    QCOMPARE(m_service->count(formPath), 2);
    const QString screens =
        QFileInfo(TestKit::saveScreenshot(window, QStringLiteral("printexpress-newcomer-window"))).path();

    // Choose the PDF printer, "开始打印".
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    int printed = 0;
    QVERIFY(TestKit::waitFor([&] { return window->getTradeIDList(printed).size() > 0; }, TestKit::kWorkWaitMs));
    QTRY_VERIFY(child<QPushButton>(window, "m_startButton")->isEnabled());
    const int before = TestKit::PdfQueue::lastJob();
    // One trade a second rather than every 5 s.
    window->setTickInterval(1000);
    startOn(window, queue.name());
    QCOMPARE(window->m_printerName, queue.name());
    const QString number = numbers.first();
    const QString pdf = queue.waitForPage(before, number, TestKit::boundNow(TestKit::kWorkWaitMs));
    QVERIFY2(!pdf.isEmpty(), qPrintable("no page of waybill " + number + " from " + queue.name()));
    // The rows turn "已打印"; the kept form is not fetched again.
    for (int row : rows)
        QVERIFY(TestKit::waitFor([&] { return table(tab)->item(row, 1)->text() == QStringLiteral("已打印"); },
                                TestKit::kWorkWaitMs));
    QCOMPARE(m_service->count(formPath), 2);

    // The page is the template's size, its code scans, and its ink lies
    // where the template puts it.
    const TestKit::PdfPages info = TestKit::PdfPages::of(pdf);
    QCOMPARE(info.pages, 1);
    const QSizeF size(made["TEMPLATEWIDTH"].toString().toDouble(), made["TEMPLATEHEIGHT"].toString().toDouble());
    QVERIFY2(qAbs(info.sizeMm.width() - size.width()) <= 0.5 && qAbs(info.sizeMm.height() - size.height()) <= 0.5,
             qPrintable(info.text));
    const QImage page = TestKit::pdfPage(pdf, 300);
    QVERIFY(!page.isNull());
    page.save(screens + QStringLiteral("/printexpress-newcomer-waybill.png"));
    QVERIFY(TestKit::zbar(page).split(QLatin1Char('\n')).contains(number));
    // Its ink lies where the template puts it: the template's own page for
    // the same trade, drawn in its unit of 96 pixels per inch, has the same
    // ink at the same millimetres outside the waybill's code; the code is
    // drawn for the printer's dots, so it only has to lie inside its item's
    // rectangle.
    QJsonObject record;
    for (const QJsonValue& value : QJsonDocument::fromJson(standinReply("getPackageinfoServicePrintAction.json"))
                                       .object()["DATA"].toObject()["LIST"].toArray())
        if (value.toObject()["EXPEWAYBILLNUM"].toString() == number)
            record = value.toObject();
    QVERIFY(!record.isEmpty());
    ZORVA::Print::WaybillRenderer renderer;
    renderer.setTemplate(made);
    renderer.fill(record, ZORVA::currentDateTime());
    const QImage own = renderer.pageImage();
    const qreal dotsPerMm = 300 / 25.4;
    const qreal pixelsPerMm = 96 / 25.4;
    QJsonObject code;
    for (const QJsonValue& item : made["ITEMS"].toArray())
        if (item.toObject()["NAME"].toString() == QLatin1String("BARCODE(WAYBILL)"))
            code = item.toObject();
    QVERIFY(!code.isEmpty());
    const QRectF placed(QPointF(code["X"].toString().toDouble(), code["Y"].toString().toDouble()) / pixelsPerMm,
                        QSizeF(code["WIDTH"].toString().toDouble(), code["HEIGHT"].toString().toDouble())
                            / pixelsPerMm);
    // The ink of a part of a page, in millimetres of the page.
    const auto inkIn = [](const QImage& image, const QRectF& mm, qreal perMm) {
        const QRect dots = QRectF(mm.topLeft() * perMm, mm.size() * perMm).toAlignedRect() & image.rect();
        return TestKit::inkBox(image.copy(dots), perMm).translated(QPointF(dots.topLeft()) / perMm);
    };
    const QRectF whole(QPointF(0, 0), size);
    // Nothing else is drawn within 3 mm of the code.
    const QRectF around = placed.adjusted(-3, -3, 3, 3);
    // The pages with the code's surroundings left blank.
    const auto withoutCode = [&around](QImage image, qreal perMm) {
        QPainter painter(&image);
        painter.fillRect(QRectF(around.topLeft() * perMm, around.size() * perMm), Qt::white);
        painter.end();
        return image;
    };
    const QImage pageRest = withoutCode(page, dotsPerMm);
    const QImage ownRest = withoutCode(TestKit::onWhite(own), pixelsPerMm);
    {
        const QRectF printedCode = inkIn(page, around, dotsPerMm);
        const QString where = QStringLiteral("code: printed ink %1, %2 to %3, %4 mm; its item %5, %6 to %7, %8 mm")
                                  .arg(printedCode.left()).arg(printedCode.top()).arg(printedCode.right())
                                  .arg(printedCode.bottom())
                                  .arg(placed.left()).arg(placed.top()).arg(placed.right()).arg(placed.bottom());
        qInfo("%s", qPrintable(where));
        const qreal near = 1 / dotsPerMm;
        QVERIFY2(!printedCode.isEmpty(), qPrintable(where));
        QVERIFY2(placed.adjusted(-near, -near, near, near).contains(printedCode), qPrintable(where));
    }
    const QList<QPair<QString, QRectF>> parts{{QStringLiteral("page"), whole}};
    for (const auto& part : parts) {
        const QRectF printedInk = inkIn(pageRest, part.second, dotsPerMm);
        const QRectF ownInk = inkIn(ownRest, part.second, pixelsPerMm);
        const QString where = QStringLiteral("%1: printed ink %2, %3 to %4, %5 mm; the template's %6, %7 to %8, %9 mm")
                                  .arg(part.first)
                                  .arg(printedInk.left()).arg(printedInk.top()).arg(printedInk.right())
                                  .arg(printedInk.bottom())
                                  .arg(ownInk.left()).arg(ownInk.top()).arg(ownInk.right()).arg(ownInk.bottom());
        qInfo("%s", qPrintable(where));
        // Within a template pixel and a printer dot, and half a template
        // pixel more for glyphs hinted at either resolution.
        const qreal near = 1.5 / pixelsPerMm + 1 / dotsPerMm;
        for (qreal miss : {printedInk.left() - ownInk.left(), printedInk.top() - ownInk.top(),
                           printedInk.right() - ownInk.right(), printedInk.bottom() - ownInk.bottom()})
            QVERIFY2(qAbs(miss) <= near, qPrintable(where));
    }
}

// ---------------------------------------------------------------- figures

void TestPrintExpress::fillFiveHundredRows()
{
    PrintExpressBase_CBS* tab = openTab(0);
    QJsonArray items;
    for (int i = 0; i < 500; ++i)
        items.append(trade(10000 + i));
    m_service->setReply(kList, listReply(items, 500, 1));
    child<QComboBox>(tab, "m_pageSizeCombo")->setCurrentText(QStringLiteral("500"));
    QTRY_COMPARE(table(tab)->rowCount(), 500);
    QCOMPARE(child<QLabel>(tab, "m_rangeLabel")->text(), QStringLiteral("1-500   共 500 条"));
    const QByteArray reply = listReply(items, 500, 1).body;
    testkit::printFillFigures(
        "waybill print page, 500 rows",
        [tab, reply] { tab->recvSignReadDatas(reply, QStringLiteral("toQueryBSPrintAction")); },
        table(tab)->viewport());
    QCOMPARE(table(tab)->rowCount(), 500);
    // A state report touches its own row only.
    tab->recvNotifyPrintState(nullptr, QStringLiteral("10250"), 0, 0);
    QCOMPARE(table(tab)->item(250, 1)->text(), QStringLiteral("打印中"));
    QCOMPARE(table(tab)->item(249, 1)->text(), QStringLiteral("未打印"));
    QCOMPARE(table(tab)->item(251, 1)->text(), QStringLiteral("未打印"));
}

void TestPrintExpress::screenshots()
{
    auto* frame = new PrintExpress_CBS(QStringLiteral("13800138000"), nullptr);
    m_widgets.append(frame);
    frame->resize(1280, 720);
    m_service->setReply(kList, listReply({trade(201), trade(202, {{"EXP_WAYBILL_NUM", ""}}),
                                          trade(203, {{"EXP_WAYBILLPRINT_MARK", "1"}, {"CONSIGN_TIME", "2026-12-12"}}),
                                          trade(204, {{"ELEC_FLAG", "1"}, {"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}}),
                                          trade(205, {{"SHOP_NAME", "示例家居馆"}, {"RECEIVER_CITY", "南京市"}})},
                                         5, 1));
    frame->show();
    auto* tab = frame->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    QTRY_COMPARE(table(tab)->rowCount(), 5);
    QTRY_COMPARE(child<QTabWidget>(frame, "m_tabWidget")->tabText(0), QStringLiteral("在线支付(7)"));
    tick(tab, {0, 1});
    TestKit::saveScreenshot(frame, QStringLiteral("printexpress-page"));

    QJsonArray records;
    for (int i = 0; i < 5; ++i)
        records.append(trade(300 + i, {{"EXP_WAYBILL_NUM", ""}}));
    auto* series = new CreateNetNum(records, nullptr);
    m_widgets.append(series);
    m_service->setReply(kProposal, ScriptedReply::success(QJsonObject{
                                       {"NUMARRAY", "731234567801,731234567802,731234567803,731234567804"},
                                       {"NEXTNUM", "731234567805"}}));
    auto* cells = child<CTableWidget>(series, "m_table");
    auto* second = qobject_cast<NetNumControl*>(cells->cellWidget(1, 4));
    second->setNumber("731234567801");
    child<QPushButton>(second, "downButton")->click();
    QTRY_COMPARE(qobject_cast<NetNumControl*>(cells->cellWidget(4, 4))->number(), QStringLiteral("731234567804"));
    m_boxes->setEnabled(false);
    series->show();
    TestKit::saveScreenshot(series, QStringLiteral("printexpress-series"));
    series->hide();

    ZORVA::setClockForTesting([] { return QDateTime(QDate(2026, 12, 13), QTime(14, 10)); });
    auto* choice = new CNotifyExpress_CBS(QStringLiteral("1502"),
                                          pickupData({collector("1", "0", "李师傅"), collector("2", "1", "王师傅")}),
                                          nullptr);
    m_widgets.append(choice);
    choice->show();
    TestKit::saveScreenshot(choice, QStringLiteral("printexpress-prompt-choice"));
    choice->hide();
    auto* entry = new CNotifyExpress_CBS(QStringLiteral("1502"), pickupData(), nullptr);
    m_widgets.append(entry);
    entry->show();
    TestKit::saveScreenshot(entry, QStringLiteral("printexpress-prompt-entry"));
    entry->hide();

    const QJsonObject account{
        {"BRANCH_CODE", "571K"},
        {"QUANTITY", "480"},
        {"ALLOCATED_QUANTITY", "20"},
        {"SHIPP_ADDRESS_COLS",
         QJsonObject{{"WAYBILL_ADDRESS", QJsonArray{QJsonObject{{"PROVINCE", "浙江省"}, {"CITY", "杭州市"},
                                                                {"AREA", "西湖区"}, {"ADDRESS_DETAIL", "文三路100号"}}}}}}};
    auto* reserve = new CreateElecNum({trade(401)},
                                      {QJsonObject{{"CP_CODE", "SF"},
                                                   {"BRANCH_ACCOUNT_COLS",
                                                    QJsonObject{{"WAYBILL_BRANCH_ACCOUNT", QJsonArray{account}}}}}},
                                      nullptr);
    m_widgets.append(reserve);
    reserve->show();
    TestKit::saveScreenshot(reserve, QStringLiteral("printexpress-reserve"));
    reserve->hide();
    auto* detail = new ZORVA::HomePage::AddExpActivityDetail(nullptr);
    m_widgets.append(detail);
    detail->setActivityInfo({"5", "100", "2026-12-01 00:00:00", "2027-03-31 23:59:59"});
    detail->show();
    TestKit::saveScreenshot(detail, QStringLiteral("printexpress-activity"));
    detail->hide();
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestPrintExpress)
#include "tst_printexpress.moc"
