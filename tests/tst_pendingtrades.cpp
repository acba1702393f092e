// The pending-trades page: tabs, list query and paging, rows and badges,
// filters, actions, the detail panel with its edits, and the merge dialog.
#include "control_base/caddressedit.h"
#include "control_base/cdateedit.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "fakeservice.h"
#include "fillbench.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"
#include "urlcatcher.h"
#include "trade/pendingTradeDetail_cbs.h"
#include "trade/pendingTrade_cbs.h"
#include "trade/richtextdelegate.h"
#include "trade/setMaterial_cbs.h"
#include "trade/setMergedInfo_cbs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QScopeGuard>
#include <QTextCodec>
#include <QUrlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <cstdio>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::trade::PendingTradeBase_CBS;
using ZORVA::trade::PendingTradeDetail_CBS;
using ZORVA::trade::PendingTrade_CBS;
using ZORVA::trade::RichTextDelegate;
using ZORVA::trade::SetMaterial_CBS;
using ZORVA::trade::SetMergedInfo_CBS;

namespace {

using testkit::child;
using testkit::plainOf;
const char kList[] = "queryWaitSendGoodsOrderProcessMainAction";
const char kDetail[] = "getTradeAndItemDetailOrderProcessMainAction";
const char kLog[] = "queryLogsListExpressLogAction";
const char kEdit[] = "editTradeInfoOrderProcessMainAction";

QJsonObject trade(int n, const QJsonObject& changes = QJsonObject())
{
    QJsonObject t{{"ID", QString::number(880000 + n)},
                  {"TID", QString::number(3912000000 + n)},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"BUYER_NICK", QStringLiteral("buyer%1").arg(n)},
                  {"RECEIVER_NAME", QStringLiteral("收件人%1").arg(n)},
                  {"RECEIVER_MOBILE", "13912345678"},
                  {"RECEIVER_PHONE", "0755-1234567"},
                  {"RECEIVER_STATE", "广东省"},
                  {"RECEIVER_CITY", "深圳市"},
                  {"RECEIVER_DISTRICT", "南山区"},
                  {"RECEIVER_ADDRESS", QStringLiteral("科技园%1号").arg(n)},
                  {"RECEIVER_ZIP", "518000"},
                  {"PAYMENT", "128.00"},
                  {"POST_FEE", "0.00"},
                  {"CREATED", QStringLiteral("2024-05-20 10:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'))},
                  {"PAYTIME", "2024-05-20 11:00:00"},
                  {"PAYMENT_TYPE", "1"},
                  {"BUYER_MESSAGE", ""},
                  {"SELLER_MEMO", ""}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

QJsonObject listData(const QJsonArray& trades, int total, int pages)
{
    return QJsonObject{{"TOTALCOUNT", QString::number(total)},
                       {"TOTALPAGE", QString::number(pages)},
                       {"ORDERLIST", trades}};
}

QJsonArray trades(int count, int from = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(trade(from + i));
    return list;
}

ScriptedReply listReply(const QJsonArray& list, int total, int pages)
{
    return ScriptedReply::success(listData(list, total, pages));
}

ScriptedReply detailReply(const QJsonObject& record)
{
    return ScriptedReply::success(
        QJsonObject{{"ORDERLIST", QJsonArray{record}}, {"ITEMLIST", QJsonArray()}, {"MATERIALLIST", QJsonArray()}});
}

QStringList fieldNames(const RecordedRequest& request)
{
    QStringList names;
    for (const auto& field : request.fields)
        names << field.first;
    return names;
}

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

class TestPendingTrades : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // page, tabs, query and paging
    void firstQueryPerTab_data();
    void firstQueryPerTab();
    void tabsShowTheirButtons();
    void pagingKeepsTheSearch_data();
    void pagingKeepsTheSearch();
    void searchAndResetStartOnPageOne();
    void pageBeyondTheLastIsAskedAgain();
    void lateListReplyIsDropped();
    void suspendRefreshesItsTabAndTheSuspended();
    void restoreRefreshesAllTabs();
    void changeTabIndex();
    void resizeLaysOutTheTable();

    // rows and badges
    void footerAndCaptionsOnPageThree();
    void badges_data();
    void badges();
    void rowCellsAndKey();
    void chosenTradeFollowsAcrossRefills();
    void openSidePanelComesBackWithItsTrade();
    void buyerNickShownLiterallyAndSentIntact();
    void buyerIconClickOpensTheChat();
    void pagesLeaveTheProcessCodecAlone();

    // filters
    void searchBuildsTheFilterText();
    void searchDates_data();
    void searchDates();

    // actions
    void actionBodies_data();
    void actionBodies();
    void mergeChecks_data();
    void mergeChecks();
    void mergeWithOtherAddressesOpensTheDialog();
    void refundQuestion_data();
    void refundQuestion();
    void actionReplies_data();
    void actionReplies();
    void actionButtonWaitsForItsReply();

    // detail panel
    void detailShowsTheTrade();
    void lateDetailReplyIsDropped();
    void edits_data();
    void edits();
    void refusedEditInput_data();
    void refusedEditInput();
    void editRepliesAndRefresh_data();
    void editRepliesAndRefresh();
    void saveReplyOfEarlierTradeIsDropped();
    void materialSavedForTheTradeOnScreen();

    // merge dialog and material picker
    void mergeDialogBodyAndSignal();
    void mergeDialogFailures_data();
    void mergeDialogFailures();
    void materialPickerQueries();

    // figures and pictures
    void fillBenchmark();
    void screenshots();

private:
    PendingTradeBase_CBS* makeTab(int mode);
    void fill(PendingTradeBase_CBS* tab, const QJsonArray& list, int total = -1, int pages = 1);
    void check(PendingTradeBase_CBS* tab, const QList<int>& rows);
    PendingTradeDetail_CBS* loadedPanel(const QJsonObject& record);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestPendingTrades::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listReply({}, 0, 0));
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    m_service->setReply(kDetail, detailReply(trade(1)));
    m_service->setReply(kLog, ScriptedReply::success(QJsonObject{{"LOGLIST", QJsonArray()}}));
}

void TestPendingTrades::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

PendingTradeBase_CBS* TestPendingTrades::makeTab(int mode)
{
    auto* tab = new PendingTradeBase_CBS(mode);
    tab->resize(1200, 700);
    m_widgets.append(tab);
    return tab;
}

// Fills the tab through a list reply; earlier queries' replies count no more.
void TestPendingTrades::fill(PendingTradeBase_CBS* tab, const QJsonArray& list, int total, int pages)
{
    m_service->setReply(kList, listReply(list, total < 0 ? list.size() : total, pages));
    const int before = m_service->count(kList);
    tab->recvRefreshPage();
    if (!TestKit::waitFor([&] { return m_service->count(kList) > before; }, TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(tab, "m_table");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(tab) && table->rowCount() == list.size(); },
                         TestKit::kConditionWaitMs))
        qWarning("list not shown");
}

void TestPendingTrades::check(PendingTradeBase_CBS* tab, const QList<int>& rows)
{
    auto* table = child<CTableWidget>(tab, "m_table");
    for (int row : rows)
        table->item(row, 0)->setCheckState(Qt::Checked);
}

// ---------------------------------------------------------------- page, tabs, query and paging

void TestPendingTrades::firstQueryPerTab_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("online") << 0 << QByteArray("page=1&rows=50");
    QTest::newRow("cash on delivery") << 1 << QByteArray("page=1&rows=50&queryType=hdfk");
    QTest::newRow("suspended") << 2 << QByteArray("page=1&rows=50&queryType=zhfh");
}

void TestPendingTrades::firstQueryPerTab()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, body);
    makeTab(mode);
    QTRY_COMPARE(m_service->count(kList), 1);
    QCOMPARE(m_service->requests(kList).first().body, body);
    QCOMPARE(m_service->requests(kList).first().method, QByteArray("POST"));
}

void TestPendingTrades::tabsShowTheirButtons()
{
    const char* names[] = {"m_mergeBtn", "m_cancelBtn", "m_suspendedBtn", "m_selectExpBtn", "m_recoveryBtn",
                           "m_mergedCheck", "m_mergeableCheck"};
    const QList<QList<bool>> shown{{true, true, true, true, false, true, true},
                                   {false, false, true, true, false, false, false},
                                   {false, false, false, false, true, true, false}};
    for (int mode = 0; mode < 3; ++mode) {
        PendingTradeBase_CBS* tab = makeTab(mode);
        for (int i = 0; i < 7; ++i)
            QVERIFY2(!child<QWidget>(tab, names[i])->isHidden() == shown[mode][i],
                     qPrintable(QStringLiteral("mode %1 %2").arg(mode).arg(QLatin1String(names[i]))));
    }
}

void TestPendingTrades::pagingKeepsTheSearch_data()
{
    QTest::addColumn<bool>("searched");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("page");  // empty: nothing sent
    QTest::addColumn<QString>("rows");
    QTest::newRow("next, no search") << false << "next" << "2" << "50";
    QTest::newRow("next, search") << true << "next" << "2" << "50";
    QTest::newRow("last, search") << true << "last" << "4" << "50";
    QTest::newRow("size 300, search") << true << "size" << "1" << "300";
    QTest::newRow("size 300, no search") << false << "size" << "1" << "300";
    QTest::newRow("first on page 1") << true << "first" << "" << "";
    QTest::newRow("previous on page 1") << false << "previous" << "" << "";
}

void TestPendingTrades::pagingKeepsTheSearch()
{
    QFETCH(bool, searched);
    QFETCH(QString, step);
    QFETCH(QString, page);
    QFETCH(QString, rows);

    PendingTradeBase_CBS* tab = makeTab(1);
    m_service->setReply(kList, listReply(trades(50), 200, 4));
    QTRY_COMPARE(child<QLabel>(tab, "m_pageCountLabel")->text(), QStringLiteral("共 4 页"));
    if (searched) {
        child<QLineEdit>(tab, "m_buyerNickEdit")->setText("小王");
        tab->searchBtn_clicked();
        QTRY_COMPARE(m_service->count(kList), 2);
    }
    QTRY_VERIFY(testkit::transfersDone(tab));
    const int before = m_service->count(kList);

    if (step == "next")
        child<QPushButton>(tab, "m_nextPageBtn")->click();
    else if (step == "last")
        child<QPushButton>(tab, "m_endPageBtn")->click();
    else if (step == "first")
        child<QPushButton>(tab, "m_startPageBtn")->click();
    else if (step == "previous")
        child<QPushButton>(tab, "m_prePageBtn")->click();
    else
        child<QComboBox>(tab, "m_pageNumCombo")->setCurrentText("300");

    if (page.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kList), before);
        return;
    }
    QTRY_COMPARE(m_service->count(kList), before + 1);
    const RecordedRequest last = m_service->requests(kList).last();
    QCOMPARE(last.field("page"), page);
    QCOMPARE(last.field("rows"), rows);
    QCOMPARE(last.field("queryType"), QStringLiteral("hdfk"));
    QCOMPARE(last.keys().contains("selectMark"), searched);
    QCOMPARE(last.field("buyerNick"), searched ? QStringLiteral("小王") : QString());
}

void TestPendingTrades::searchAndResetStartOnPageOne()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    m_service->setReply(kList, listReply(trades(50), 200, 4));
    QTRY_COMPARE(child<QLabel>(tab, "m_pageCountLabel")->text(), QStringLiteral("共 4 页"));
    child<QPushButton>(tab, "m_endPageBtn")->click();
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("4"));
    int before = m_service->count(kList);
    tab->searchBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().field("page"), QStringLiteral("1"));
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("1"));

    child<QPushButton>(tab, "m_nextPageBtn")->click();
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("2"));
    before = m_service->count(kList);
    tab->resetBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().body, QByteArray("page=1&rows=50"));
}

void TestPendingTrades::pageBeyondTheLastIsAskedAgain()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    m_service->setReply(kList, listReply(trades(50), 160, 4));
    QTRY_COMPARE(child<QLabel>(tab, "m_pageCountLabel")->text(), QStringLiteral("共 4 页"));
    child<QPushButton>(tab, "m_endPageBtn")->click();
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("4"));

    // Trades left meanwhile: page 4 is past the last page now.
    m_service->setReply(kList, listReply({}, 90, 2));
    const int before = m_service->count(kList);
    tab->recvRefreshPage();
    QTRY_COMPARE(m_service->count(kList), before + 2);
    QCOMPARE(m_service->requests(kList).at(before).field("page"), QStringLiteral("4"));
    QCOMPARE(m_service->requests(kList).at(before + 1).field("page"), QStringLiteral("2"));
    QTRY_COMPARE(child<QLineEdit>(tab, "m_pageEdit")->text(), QStringLiteral("2"));
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and page 2 is not asked a third time
    QCOMPARE(m_service->count(kList), before + 2);
}

void TestPendingTrades::lateListReplyIsDropped()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    QTRY_COMPARE(m_service->count(kList), 1);
    QTRY_VERIFY(testkit::transfersDone(tab));
    // The first answer is slow and the second quick: the second one stays.
    // The first is held until the second is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kList, listReply(trades(3), 3, 1).heldUntil([answer] { return *answer; }));
    tab->recvRefreshPage();
    QTRY_COMPARE(m_service->count(kList), 2);
    m_service->queueReply(kList, listReply(trades(2, 50), 2, 1));
    tab->recvRefreshPage();
    auto* table = child<CTableWidget>(tab, "m_table");
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow answer is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(tab));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("3912000050"));
}

void TestPendingTrades::suspendRefreshesItsTabAndTheSuspended()
{
    m_service->setReply("suspendTradeOrderProcessMainAction", ScriptedReply::success(QJsonObject()));
    auto* page = new PendingTrade_CBS;
    m_widgets.append(page);
    QTRY_COMPARE(m_service->count(kList), 3);
    auto* online = qobject_cast<PendingTradeBase_CBS*>(child<QTabWidget>(page, "m_tabWidget")->widget(0));
    fill(online, trades(3));
    check(online, {0, 2});
    m_service->clearRequests();
    child<QPushButton>(online, "m_suspendedBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_COMPARE(m_service->count("queryShopInfo"), 1);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->requests("suspendTradeOrderProcessMainAction").first().body,
             QByteArray("expressBillIds=880001,880003"));
    QStringList kinds;
    for (const RecordedRequest& r : m_service->requests(kList))
        kinds << r.field("queryType");
    std::sort(kinds.begin(), kinds.end());
    QCOMPARE(kinds, (QStringList{"", "zhfh"}));
    QCOMPARE(m_service->count(kList), 2);
    QCOMPARE(m_service->count("queryShopInfo"), 1);  // the suspended tab's refresh
}

void TestPendingTrades::restoreRefreshesAllTabs()
{
    m_service->setReply("restoreTradeOrderProcessMainAction", ScriptedReply::success(QJsonObject()));
    auto* page = new PendingTrade_CBS;
    m_widgets.append(page);
    QTRY_COMPARE(m_service->count(kList), 3);
    auto* suspended = qobject_cast<PendingTradeBase_CBS*>(child<QTabWidget>(page, "m_tabWidget")->widget(2));
    fill(suspended, trades(2));
    check(suspended, {1});
    m_service->clearRequests();
    child<QPushButton>(suspended, "m_recoveryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QStringList kinds;
    for (const RecordedRequest& r : m_service->requests(kList))
        kinds << r.field("queryType");
    std::sort(kinds.begin(), kinds.end());
    QCOMPARE(kinds, (QStringList{"", "hdfk", "zhfh"}));
}

void TestPendingTrades::changeTabIndex()
{
    auto* page = new PendingTrade_CBS;
    m_widgets.append(page);
    auto* tabs = child<QTabWidget>(page, "m_tabWidget");
    page->recvChangeTabIndex(2);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->tabText(2), QStringLiteral("暂缓发货"));
    page->recvChangeTabIndex(15);
    QCOMPARE(tabs->currentIndex(), 2);
    page->recvChangeTabIndex(1);
    QCOMPARE(tabs->currentIndex(), 1);
}

void TestPendingTrades::resizeLaysOutTheTable()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    tab->resize(1000, 700);
    auto* table = child<CTableWidget>(tab, "m_table");
    QTRY_COMPARE(table->size(), QSize(985, 555));
    QCOMPARE(table->columnWidth(0), 25);
    QCOMPARE(table->columnWidth(1), 100);
    for (int column = 2; column < 8; ++column)
        QCOMPARE(table->columnWidth(column), 122);

    child<QPushButton>(tab, "m_moreButton")->click();
    QCOMPARE(child<QPushButton>(tab, "m_moreButton")->text(), QStringLiteral("收起 ︿"));
    QVERIFY(child<QWidget>(tab, "m_morePanel")->isVisible());
    tab->resize(1000, 701);
    tab->resize(1000, 700);
    QTRY_COMPARE(table->size(), QSize(985, 480));
    // The side panel keeps to the right edge.
    auto* panel = child<QWidget>(tab, "m_floatingWidget");
    QCOMPARE(panel->x() + panel->width(), 1000);
}

// ---------------------------------------------------------------- rows and badges

void TestPendingTrades::footerAndCaptionsOnPageThree()
{
    auto* page = new PendingTrade_CBS;
    m_widgets.append(page);
    auto* tabs = child<QTabWidget>(page, "m_tabWidget");
    auto* cod = qobject_cast<PendingTradeBase_CBS*>(tabs->widget(1));
    m_service->setReply(kList, listReply(trades(50), 120, 3));
    cod->recvRefreshPage();
    QTRY_COMPARE(child<QLabel>(cod, "m_pageCountLabel")->text(), QStringLiteral("共 3 页"));
    m_service->setReply(kList, listReply(trades(20, 101), 120, 3));
    child<QPushButton>(cod, "m_endPageBtn")->click();
    QTRY_COMPARE(child<CTableWidget>(cod, "m_table")->rowCount(), 20);
    QCOMPARE(child<QLabel>(cod, "m_footerLabel")->text(), QStringLiteral("101-120   共 120 条"));
    QCOMPARE(plainOf(child<QLabel>(cod, "m_tradeCountLabel")->text()), QStringLiteral("共 120 条交易"));
    QCOMPARE(child<QLabel>(cod, "m_pageCountLabel")->text(), QStringLiteral("共 3 页"));
    QCOMPARE(child<QLineEdit>(cod, "m_pageEdit")->text(), QStringLiteral("3"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("货到付款(120)"));

    // While a search is in force the caption keeps the unfiltered count.
    m_service->setReply(kList, listReply(trades(5), 5, 1));
    cod->searchBtn_clicked();
    QTRY_COMPARE(child<CTableWidget>(cod, "m_table")->rowCount(), 5);
    QCOMPARE(tabs->tabText(1), QStringLiteral("货到付款(120)"));
    cod->resetBtn_clicked();
    QTRY_COMPARE(tabs->tabText(1), QStringLiteral("货到付款(5)"));
    m_service->setReply(kList, listReply({}, 0, 0));
    cod->recvRefreshPage();
    QTRY_COMPARE(tabs->tabText(1), QStringLiteral("货到付款"));
    QCOMPARE(child<QLabel>(cod, "m_footerLabel")->text(), QStringLiteral("无数据显示"));
}

void TestPendingTrades::badges_data()
{
    QTest::addColumn<QJsonObject>("flags");
    QTest::addColumn<QString>("shown");  // the badge letters in order, empty: no badge cell
    QTest::addColumn<QString>("keyEnd");
    QTest::newRow("none") << QJsonObject{{"MERGECOUNT", "1"}} << "" << "+0";
    QTest::newRow("address") << QJsonObject{{"ADDRESS_ERROR_FLAG5", "1"}} << "址" << "+0";
    QTest::newRow("merged") << QJsonObject{{"SPLIT_MERGE_FLAG", "1"}} << "合" << "+0";
    QTest::newRow("mergeable") << QJsonObject{{"MERGECOUNT", "2"}} << "可" << "+0";
    QTest::newRow("memo") << QJsonObject{{"SELLER_MEMO_FLAG1", "1"}} << "备" << "+0";
    QTest::newRow("message") << QJsonObject{{"HAS_BUYER_MESSAGE", "1"}} << "留" << "+0";
    QTest::newRow("refund") << QJsonObject{{"HAS_REFUND", "1"}} << "退" << "+1";
    QTest::newRow("address, mergeable, refund")
        << QJsonObject{{"ADDRESS_ERROR_FLAG5", "1"}, {"MERGECOUNT", "3"}, {"HAS_REFUND", "1"}} << "址可退" << "+1";
    QTest::newRow("all") << QJsonObject{{"ADDRESS_ERROR_FLAG5", "1"}, {"SPLIT_MERGE_FLAG", "1"}, {"MERGECOUNT", "2"},
                                        {"SELLER_MEMO_FLAG1", "1"}, {"HAS_BUYER_MESSAGE", "1"}, {"HAS_REFUND", "1"}}
                         << "址合可备留退" << "+1";
    QTest::newRow("flag 2 is no flag") << QJsonObject{{"HAS_REFUND", "2"}, {"SPLIT_MERGE_FLAG", "2"}} << "" << "+0";
}

void TestPendingTrades::badges()
{
    QFETCH(QJsonObject, flags);
    QFETCH(QString, shown);
    QFETCH(QString, keyEnd);
    PendingTradeBase_CBS* tab = makeTab(0);
    fill(tab, {trade(7, flags)});
    auto* table = child<CTableWidget>(tab, "m_table");
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("880007+3912000007") + keyEnd);
    QTableWidgetItem* badge = table->item(0, 1);
    if (shown.isEmpty()) {
        QVERIFY(!badge);
        return;
    }
    QVERIFY(badge);
    QCOMPARE(plainOf(badge->data(RichTextDelegate::RichTextRole).toString()).remove(QLatin1Char(' ')), shown);
}

void TestPendingTrades::rowCellsAndKey()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    fill(tab, {trade(1, {{"POST_FEE", "10.00"}}), trade(2, {{"POST_FEE", "0.00"}}), trade(3, {{"POST_FEE", "abc"}})});
    auto* table = child<CTableWidget>(tab, "m_table");
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("收件人1, 13912345678"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("广东省深圳市南山区"));
    QCOMPARE(table->item(0, 4)->data(Qt::UserRole).toString(), QStringLiteral("科技园1号,518000"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("128.00(含运:10.00)"));
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("128.00"));
    QCOMPARE(table->item(2, 5)->text(), QStringLiteral("128.00"));
    QCOMPARE(table->item(0, 8)->text(), QStringLiteral("2024-05-20 10:01:00"));
    QCOMPARE(table->item(0, 7)->toolTip(), QStringLiteral("示例旗舰店"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);

    // Unticking a row clears the header box; ticking one leaves it.
    table->setHeadChecked(true);
    table->item(1, 0)->setCheckState(Qt::Checked);
    tab->recvCellClicked(1, 0);
    QVERIFY(table->headChecked());
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    tab->recvCellClicked(1, 0);
    QVERIFY(!table->headChecked());
}

void TestPendingTrades::chosenTradeFollowsAcrossRefills()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    auto* detail = tab->findChild<PendingTradeDetail_CBS*>();
    fill(tab, trades(8));
    QCOMPARE(detail->expressBillId(), QStringLiteral("880001"));
    QTRY_COMPARE(m_service->count(kDetail), 1);

    tab->recvCellPressed(5, 3);
    QCOMPARE(detail->expressBillId(), QStringLiteral("880006"));
    QTRY_COMPARE(m_service->count(kDetail), 2);
    QCOMPARE(m_service->requests(kDetail).last().body,
             QByteArray("expressBillId=880006&created=2024-05-20 10:06:00"));
    tab->recvCellPressed(5, 7);  // the trade already shown
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kDetail), 2);

    // The trade moves in the next list; it is chosen again where it lands.
    QJsonArray moved = trades(4, 20);
    moved.append(trade(6));
    fill(tab, moved);
    QCOMPARE(child<CTableWidget>(tab, "m_table")->currentRow(), 4);
    QCOMPARE(detail->expressBillId(), QStringLiteral("880006"));
    QTRY_COMPARE(m_service->count(kDetail), 3);

    // Gone from the list: the first row is chosen.
    fill(tab, trades(3, 40));
    QCOMPARE(child<CTableWidget>(tab, "m_table")->currentRow(), 0);
    QCOMPARE(detail->expressBillId(), QStringLiteral("880040"));

    fill(tab, {});
    QVERIFY(child<QWidget>(tab, "m_floatingWidget")->isHidden());
    QCOMPARE(detail->expressBillId(), QStringLiteral("880040"));
}

void TestPendingTrades::openSidePanelComesBackWithItsTrade()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    fill(tab, trades(2));
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(tab, "m_floatingWidget");
    auto* detail = panel->findChild<PendingTradeDetail_CBS*>();
    panel->findChild<QPushButton*>()->click();
    QVERIFY(detail->isVisible());
    const int openWidth = panel->width();

    // The list empties and fills again: the panel comes back as it was left,
    // open with the detail of the trade chosen.
    fill(tab, {});
    QVERIFY(panel->isHidden());
    fill(tab, trades(2, 10));
    QVERIFY(panel->isVisible());
    QVERIFY(detail->isVisible());
    QCOMPARE(panel->width(), openWidth);
    QCOMPARE(detail->expressBillId(), QStringLiteral("880010"));

    // One click folds it.
    panel->findChild<QPushButton*>()->click();
    QVERIFY(!detail->isVisible());
}

void TestPendingTrades::buyerNickShownLiterallyAndSentIntact()
{
    const QString nick = QStringLiteral("<b>小王</b> & Tom's+1=2%");
    TestKit::UrlCatcher catcher({QStringLiteral("aliim")});

    PendingTradeBase_CBS* tab = makeTab(0);
    m_service->setReply(kDetail, detailReply(trade(1, {{"BUYER_NICK", nick}})));
    fill(tab, {trade(1, {{"BUYER_NICK", nick}})});
    auto* table = child<CTableWidget>(tab, "m_table");
    QCOMPARE(table->item(0, 2)->text(), nick);
    QVERIFY(plainOf(table->item(0, 2)->data(RichTextDelegate::RichTextRole).toString()).contains(nick));
    QCOMPARE(plainOf(table->item(0, 2)->toolTip()), nick);

    // The link opens the chat with the row's buyer.
    tab->msgLinkActivated("880001");
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first().scheme(), QStringLiteral("aliim"));
    QCOMPARE(QUrlQuery(catcher.opened.first()).queryItemValue("touid", QUrl::FullyDecoded),
             QStringLiteral("cntaobao") + nick);

    // The detail panel shows it as it is and links to the same chat.
    auto* detail = tab->findChild<PendingTradeDetail_CBS*>();
    auto* nickLabel = child<QLabel>(detail, "m_buyerNickLabel");
    QTRY_VERIFY(plainOf(nickLabel->text()).contains(nick));
    detail->msgLinkActivated(QStringLiteral("whatever the link says"));
    QCOMPARE(catcher.opened.size(), 2);
    QCOMPARE(QUrlQuery(catcher.opened.last()).queryItemValue("touid", QUrl::FullyDecoded),
             QStringLiteral("cntaobao") + nick);

    // A search by it sends it whole.
    child<QLineEdit>(tab, "m_buyerNickEdit")->setText(nick);
    const int before = m_service->count(kList);
    tab->searchBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().field("buyerNick"), nick);
    QCOMPARE(m_service->requests(kList).last().field("tids"), QString());
}

void TestPendingTrades::buyerIconClickOpensTheChat()
{
    TestKit::UrlCatcher catcher({QStringLiteral("aliim")});
    PendingTradeBase_CBS* tab = makeTab(0);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    fill(tab, {trade(1, {{"BUYER_NICK", "甲"}}), trade(2, {{"BUYER_NICK", "乙"}})});
    auto* table = child<CTableWidget>(tab, "m_table");
    const QRect cell = table->visualRect(table->model()->index(1, 2));
    // On the picture: the chat opens for that row's buyer.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 10, cell.center().y()));
    QTRY_COMPARE(catcher.opened.size(), 1);
    QCOMPARE(QUrlQuery(catcher.opened.first()).queryItemValue("touid", QUrl::FullyDecoded), QStringLiteral("cntaobao乙"));
    // On the nick beside it: no chat.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 5, cell.center().y()));
    QTest::qWait(50);
    QCOMPARE(catcher.opened.size(), 1);
}

// Making the pages switches no process-wide text codec: what other parts
// read and write in the locale's encoding stays as it was.
void TestPendingTrades::pagesLeaveTheProcessCodecAlone()
{
    QTextCodec* before = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const auto restore = qScopeGuard([before] { QTextCodec::setCodecForLocale(before); });
    for (int mode : {0, 1}) {
        PendingTradeBase_CBS* tab = makeTab(mode);
        fill(tab, {trade(1)});
        QVERIFY(tab->findChild<PendingTradeDetail_CBS*>());
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("ISO-8859-1"));
    }
}

// ---------------------------------------------------------------- filters

void TestPendingTrades::searchBuildsTheFilterText()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    QTRY_COMPARE(m_service->count(kList), 1);
    const int before = m_service->count(kList);
    tab->searchBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 1);
    QCOMPARE(m_service->requests(kList).last().body,
             QByteArray("page=1&rows=50&selectMark=1&postData=&tids=&buyerNick=&receiverName=&receiverMobile="
                        "&receiverCountyId=&minFee=&maxFee=&splitMergeFlag=0&phoneErrorFlag6=0&hasBuyerMessage=0"
                        "&sellerMemoFlag1=0&addressErrorFlag5=0&hasRefund=0"));

    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{
                                             {"SHOPLIST", QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "甲店"}},
                                                                     QJsonObject{{"ID", "3002"}, {"SHOPNAME", "乙店"}}}}}));
    tab->requestShopList();
    auto* shops = child<QComboBox>(tab, "m_shopNameCombo");
    QTRY_COMPARE(shops->count(), 3);
    QCOMPARE(shops->itemText(2), QStringLiteral("乙店"));
    shops->setCurrentIndex(2);
    child<QLineEdit>(tab, "m_tidEdit")->setText("3912");
    child<QLineEdit>(tab, "m_receiverNameEdit")->setText("李四");
    child<QLineEdit>(tab, "m_minFeeEdit")->setText("10.5");
    child<ZORVA::gui::CAddressEdit>(tab, "m_areaEdit")->setAreaIds("440305");
    child<QCheckBox>(tab, "m_mergeableCheck")->setChecked(true);
    child<QCheckBox>(tab, "m_refundCheck")->setChecked(true);
    child<QPushButton>(tab, "m_moreButton")->click();  // folding keeps the values
    child<QPushButton>(tab, "m_moreButton")->click();
    tab->searchBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 2);
    const RecordedRequest last = m_service->requests(kList).last();
    QCOMPARE(fieldNames(last),
             (QStringList{"page", "rows", "selectMark", "postData", "shopId", "tids", "buyerNick", "receiverName",
                          "receiverMobile", "receiverCountyId", "minFee", "maxFee", "splitMergeFlag",
                          "phoneErrorFlag6", "hasBuyerMessage", "sellerMemoFlag1", "addressErrorFlag5", "hasRefund"}));
    QCOMPARE(last.field("shopId"), QStringLiteral("3002"));
    QCOMPARE(last.field("tids"), QStringLiteral("3912"));
    QCOMPARE(last.field("receiverName"), QStringLiteral("李四"));
    QCOMPARE(last.field("receiverCountyId"), QStringLiteral("440305"));
    QCOMPARE(last.field("minFee"), QStringLiteral("10.5"));
    QCOMPARE(last.field("phoneErrorFlag6"), QStringLiteral("1"));
    QCOMPARE(last.field("hasRefund"), QStringLiteral("1"));

    // A refresh repeats the search; a reset drops it.
    tab->recvRefreshPage();
    QTRY_COMPARE(m_service->count(kList), before + 3);
    QCOMPARE(m_service->requests(kList).last().body, last.body);
    QCOMPARE(shops->currentIndex(), 2);
    tab->resetBtn_clicked();
    QTRY_COMPARE(m_service->count(kList), before + 4);
    QCOMPARE(m_service->requests(kList).last().body, QByteArray("page=1&rows=50"));
    QCOMPARE(shops->currentIndex(), 0);
    QVERIFY(!child<QCheckBox>(tab, "m_refundCheck")->isChecked());
}

void TestPendingTrades::searchDates_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("begin");  // "-" for no field
    QTest::addColumn<QString>("finish");
    QTest::addColumn<bool>("warned");
    QTest::newRow("in order") << "2015-03-01" << "2015-03-10" << "2015-03-01" << "2015-03-10" << false;
    QTest::newRow("one day") << "2015-03-01" << "2015-03-01" << "2015-03-01" << "2015-03-01" << false;
    QTest::newRow("reversed") << "2015-03-10" << "2015-03-01" << "-" << "-" << true;
    QTest::newRow("30 February") << "2015-02-30" << "2015-03-01" << "-" << "2015-03-01" << false;
    QTest::newRow("leap 2016") << "2016-02-29" << "" << "2016-02-29" << "-" << false;
    QTest::newRow("leap 2000") << "" << "2000-02-29" << "-" << "2000-02-29" << false;
    QTest::newRow("2015-02-29") << "2015-02-29" << "" << "-" << "-" << false;
    QTest::newRow("1900-02-29") << "1900-02-29" << "" << "-" << "-" << false;
    QTest::newRow("short month") << "2015-3-1" << "" << "-" << "-" << false;
}

void TestPendingTrades::searchDates()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, begin);
    QFETCH(QString, finish);
    QFETCH(bool, warned);
    PendingTradeBase_CBS* tab = makeTab(0);
    QTRY_COMPARE(m_service->count(kList), 1);
    auto* from = child<ZORVA::gui::CDateEdit>(tab, "m_startDateEdit");
    auto* to = child<ZORVA::gui::CDateEdit>(tab, "m_endDateEdit");
    // The calendars hold other dates than the fields: the typed ones count.
    from->setDate(QDate(2015, 1, 1));
    to->setDate(QDate(2015, 12, 31));
    from->setValidator(nullptr);
    to->setValidator(nullptr);
    {
        const QSignalBlocker quietFrom(from);
        const QSignalBlocker quietTo(to);
        from->setText(start);
        to->setText(end);
    }
    tab->searchBtn_clicked();
    if (warned) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间，请重新填写！"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kList), 1);
        return;
    }
    QTRY_COMPARE(m_service->count(kList), 2);
    const RecordedRequest last = m_service->requests(kList).last();
    QCOMPARE(last.keys().contains("qubeginTime"), begin != "-");
    QCOMPARE(last.keys().contains("quendTime"), finish != "-");
    if (begin != "-")
        QCOMPARE(last.field("qubeginTime"), begin);
    if (finish != "-")
        QCOMPARE(last.field("quendTime"), finish);
    QCOMPARE(m_boxes->count(), 0);
}

// ---------------------------------------------------------------- actions

void TestPendingTrades::actionBodies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("merge, same address") << 0 << "m_mergeBtn" << "mergeTradeOrderProcessMainAction"
                                         << QByteArray("tradeTids=3912000001,3912000003");
    QTest::newRow("undo merge, merged rows only") << 0 << "m_cancelBtn" << "undoMergeTradeOrderProcessMainAction"
                                                  << QByteArray("expressBillIds=880003");
    QTest::newRow("suspend") << 1 << "m_suspendedBtn" << "suspendTradeOrderProcessMainAction"
                             << QByteArray("expressBillIds=880001,880003");
    QTest::newRow("restore") << 2 << "m_recoveryBtn" << "restoreTradeOrderProcessMainAction"
                             << QByteArray("expressBillIds=880001,880003");
    QTest::newRow("to courier, online") << 0 << "m_selectExpBtn" << "goExpressChooseExpressAction"
                                        << QByteArray("ids=880001,880003&onlineordelivery=1");
    QTest::newRow("to courier, cash on delivery") << 1 << "m_selectExpBtn" << "goExpressChooseExpressAction"
                                                  << QByteArray("ids=880001,880003&onlineordelivery=0");
}

void TestPendingTrades::actionBodies()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    m_service->setReply(action, ScriptedReply::success(QJsonObject()));
    PendingTradeBase_CBS* tab = makeTab(mode);
    const QJsonObject same{{"BUYER_NICK", "同一买家"}, {"RECEIVER_NAME", "同一人"}, {"RECEIVER_ADDRESS", "同一地址"}};
    QJsonObject merged = same;
    merged.insert("SPLIT_MERGE_FLAG", "1");
    fill(tab, {trade(1, same), trade(2, same), trade(3, merged)});
    check(tab, {0, 2});
    child<QPushButton>(tab, button.toLatin1().constData())->click();
    QTRY_COMPARE(m_service->count(action), 1);
    QCOMPARE(m_service->requests(action).first().body, body);
}

void TestPendingTrades::mergeChecks_data()
{
    QTest::addColumn<QList<QJsonObject>>("rows");
    QTest::addColumn<QString>("message");
    const QJsonObject a{{"SHOP_NAME", "甲店"}};
    const QJsonObject b{{"SHOP_NAME", "乙店"}};
    QTest::newRow("none") << QList<QJsonObject>{} << "请先选择2条或2以上要合并的交易！";
    QTest::newRow("one") << QList<QJsonObject>{a} << "请先选择2条或2以上要合并的交易！";
    QTest::newRow("shops A, B, A") << QList<QJsonObject>{a, b, a} << "不是同一家店铺，手工合并发货的条件不满足！";
    QTest::newRow("shops and receivers differ")
        << QList<QJsonObject>{{{"SHOP_NAME", "甲店"}, {"RECEIVER_NAME", "张三"}},
                              {{"SHOP_NAME", "乙店"}, {"RECEIVER_NAME", "李四"}}}
        << "不是同一家店铺，手工合并发货的条件不满足！";
    QTest::newRow("receivers differ") << QList<QJsonObject>{{{"RECEIVER_NAME", "张三"}}, {{"RECEIVER_NAME", "李四"}}}
                                      << "收货人不相同，合并发货的条件不满足！";
    QTest::newRow("buyers differ")
        << QList<QJsonObject>{{{"RECEIVER_NAME", "张三"}, {"BUYER_NICK", "甲"}},
                              {{"RECEIVER_NAME", "张三"}, {"BUYER_NICK", "乙"}}}
        << "系统只支持合并同一买家的相同收货人和收货地址的交易订单，请重新选择！";
}

void TestPendingTrades::mergeChecks()
{
    QFETCH(QList<QJsonObject>, rows);
    QFETCH(QString, message);
    PendingTradeBase_CBS* tab = makeTab(0);
    QJsonArray list;
    QList<int> ticked;
    for (int i = 0; i < rows.size(); ++i) {
        list.append(trade(i + 1, rows.at(i)));
        ticked << i;
    }
    list.append(trade(99));
    fill(tab, list);
    check(tab, ticked);
    child<QPushButton>(tab, "m_mergeBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count("mergeTradeOrderProcessMainAction"), 0);
    QCOMPARE(child<CTableWidget>(tab, "m_table")->item(0, 0)->checkState(), rows.isEmpty() ? Qt::Unchecked : Qt::Checked);
}

void TestPendingTrades::mergeWithOtherAddressesOpensTheDialog()
{
    PendingTradeBase_CBS* tab = makeTab(0);
    const QJsonObject same{{"BUYER_NICK", "同一买家"}, {"RECEIVER_NAME", "同一人"}};
    fill(tab, {trade(1, same), trade(2), trade(3, same)});
    check(tab, {0, 2});
    m_boxes->setEnabled(false);
    child<QPushButton>(tab, "m_mergeBtn")->click();
    auto* dialog = tab->findChild<SetMergedInfo_CBS*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto* receivers = child<CTableWidget>(dialog, "m_receiverTable");
    QCOMPARE(receivers->rowCount(), 3);
    QCOMPARE(qobject_cast<QRadioButton*>(receivers->cellWidget(2, 1))->accessibleName(), QStringLiteral("3912000003"));
    dialog->close();
    m_boxes->setEnabled(true);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count("mergeTradeOrderProcessMainAction"), 0);

    // Its success lists the trades again with the last search.
    const int before = m_service->count(kList);
    emit dialog->notifyMergedFinished();
    QTRY_COMPARE(m_service->count(kList), before + 1);
}

void TestPendingTrades::refundQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("yes") << "是" << true;
    QTest::newRow("no") << "否" << false;
    QTest::newRow("closed") << "" << false;
}

void TestPendingTrades::refundQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    m_service->setReply("goExpressChooseExpressAction", ScriptedReply::success(QJsonObject()));
    PendingTradeBase_CBS* tab = makeTab(1);
    fill(tab, {trade(1), trade(2, {{"HAS_REFUND", "1"}}), trade(3)});
    check(tab, {0, 1});
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    child<QPushButton>(tab, "m_selectExpBtn")->click();
    QTRY_VERIFY(m_boxes->count() >= 1);
    QCOMPARE(m_boxes->boxes().first().text, QStringLiteral("您所选择的交易包含已申请退款交易，是否去选快递？"));
    if (sent)
        QTRY_COMPARE(m_service->count("goExpressChooseExpressAction"), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count("goExpressChooseExpressAction"), sent ? 1 : 0);
    if (sent)
        QCOMPARE(m_service->requests("goExpressChooseExpressAction").first().body,
                 QByteArray("ids=880001,880002&onlineordelivery=0"));
}

void TestPendingTrades::actionReplies_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // empty: no box
    QTest::addColumn<bool>("requeried");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("merge ok") << "mergeTradeOrderProcessMainAction" << "m_mergeBtn"
                              << ScriptedReply::success(QJsonObject()) << "" << true << false;
    QTest::newRow("merge failed") << "mergeTradeOrderProcessMainAction" << "m_mergeBtn"
                                  << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "合并订单失败！"
                                  << false << false;
    QTest::newRow("merge error") << "mergeTradeOrderProcessMainAction" << "m_mergeBtn"
                                 << ScriptedReply::error("交易状态已变") << "交易状态已变" << false << false;
    QTest::newRow("undo ok") << "undoMergeTradeOrderProcessMainAction" << "m_cancelBtn"
                             << ScriptedReply::success(QJsonObject()) << "" << true << false;
    QTest::newRow("undo failed") << "undoMergeTradeOrderProcessMainAction" << "m_cancelBtn"
                                 << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "撤销合并失败！"
                                 << false << false;
    QTest::newRow("suspend ok") << "suspendTradeOrderProcessMainAction" << "m_suspendedBtn"
                                << ScriptedReply::success(QJsonObject()) << "" << true << true;
    QTest::newRow("suspend failed") << "suspendTradeOrderProcessMainAction" << "m_suspendedBtn"
                                    << ScriptedReply::json(QByteArray("{\"RESULT\":\"x\"}")) << "加入暂缓发货区失败！"
                                    << false << false;
    QTest::newRow("to courier ok") << "goExpressChooseExpressAction" << "m_selectExpBtn"
                                   << ScriptedReply::success(QJsonObject()) << "交易已成功转移到选快递区！" << true
                                   << true;
    QTest::newRow("to courier failed") << "goExpressChooseExpressAction" << "m_selectExpBtn"
                                       << ScriptedReply::json(QByteArray("{\"RESULT\":\"x\"}"))
                                       << "加入选快递区失败！" << false << false;
}

void TestPendingTrades::actionReplies()
{
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, requeried);
    QFETCH(bool, refreshed);
    m_service->setReply(action, reply);
    PendingTradeBase_CBS* tab = makeTab(0);
    const QJsonObject merged{{"SPLIT_MERGE_FLAG", "1"}, {"BUYER_NICK", "同一买家"}, {"RECEIVER_NAME", "同一人"},
                             {"RECEIVER_ADDRESS", "同一地址"}};
    fill(tab, {trade(1, merged), trade(2, merged)});
    check(tab, {0, 1});
    QSignalSpy refresh(tab, &PendingTradeBase_CBS::notifyRefreshPage);
    const int before = m_service->count(kList);
    child<QPushButton>(tab, button.toLatin1().constData())->click();
    QTRY_COMPARE(m_service->count(action), 1);
    if (requeried)
        QTRY_COMPARE(m_service->count(kList), before + 1);
    if (!message.isEmpty())
        QTRY_COMPARE(m_boxes->count(), 1);
    QTRY_VERIFY(testkit::transfersDone(tab));
    QVERIFY(m_service->waitForQuiet());  // and nothing more is asked or told
    QCOMPARE(m_service->count(kList), before + (requeried ? 1 : 0));
    QCOMPARE(refresh.count(), refreshed ? 1 : 0);
    QCOMPARE(m_boxes->count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_boxes->last().text, message);
}

void TestPendingTrades::actionButtonWaitsForItsReply()
{
    m_service->setReply("suspendTradeOrderProcessMainAction", ScriptedReply::success(QJsonObject()).delayed(200));
    PendingTradeBase_CBS* tab = makeTab(0);
    fill(tab, trades(2));
    check(tab, {0});
    auto* suspend = child<QPushButton>(tab, "m_suspendedBtn");
    suspend->click();
    QVERIFY(!suspend->isEnabled());
    suspend->click();
    QTRY_VERIFY(suspend->isEnabled());
    QCOMPARE(m_service->count("suspendTradeOrderProcessMainAction"), 1);

    // A failed transfer gives the button back too.
    QTRY_VERIFY(testkit::transfersDone(tab));
    check(tab, {0});
    m_service->setReply("suspendTradeOrderProcessMainAction", ScriptedReply::dropped());
    suspend->click();
    QVERIFY(!suspend->isEnabled());
    QTRY_VERIFY(suspend->isEnabled());
}

// ---------------------------------------------------------------- detail panel

PendingTradeDetail_CBS* TestPendingTrades::loadedPanel(const QJsonObject& record)
{
    auto* panel = new PendingTradeDetail_CBS;
    m_widgets.append(panel);
    m_service->setReply(kDetail, detailReply(record));
    panel->queryTradeDetail(record.value("ID").toString(), record.value("CREATED").toString());
    if (!TestKit::waitFor([&] { return m_service->count(kLog) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("the detail was not loaded");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(panel); }, TestKit::kConditionWaitMs))
        qWarning("the detail's log unanswered");
    return panel;
}

void TestPendingTrades::detailShowsTheTrade()
{
    auto* panel = new PendingTradeDetail_CBS;
    m_widgets.append(panel);
    QJsonObject record = trade(5, {{"SELLER_MEMO", ""}, {"RECEIVER_CITY", ""}, {"PAYMENT_TYPE", "0"}});
    m_service->setReply(
        kDetail,
        ScriptedReply::success(QJsonObject{
            {"ORDERLIST", QJsonArray{record}},
            {"ITEMLIST", QJsonArray{QJsonObject{{"TID", "1&nbsp;a"}, {"TITLE", "T恤"}, {"NUM", "2"}},
                                    QJsonObject{{"TITLE", "袜子"}}, QJsonObject{{"TITLE", "帽子"}}}},
            {"MATERIALLIST", QJsonArray{QJsonObject{{"MATERIAL_NUMBER", "ZX-01"}, {"MATERIAL_LENGTH", "30"},
                                                    {"MATERIAL_WIDTH", "20"}, {"MATERIAL_HEIGHT", "10"}}}}}));
    m_service->setReply(kLog, ScriptedReply::success(QJsonObject{
                                  {"LOGLIST", QJsonArray{QJsonObject{{"LOG_DESCRIPTION", "下载交易"}}}}}));
    panel->queryTradeDetail("880005", "2024-05-20 10:05:00");
    QTRY_COMPARE(m_service->count(kLog), 1);
    QCOMPARE(m_service->requests(kDetail).first().body,
             QByteArray("expressBillId=880005&created=2024-05-20 10:05:00"));
    QCOMPARE(m_service->requests(kLog).first().body, QByteArray("waybillId=880005"));
    QTRY_COMPARE(child<CTableWidget>(panel, "m_logTable")->rowCount(), 1);

    QCOMPARE(child<QLabel>(panel, "m_tidLabel")->toolTip(), QStringLiteral("订单编号:3912000005"));
    const QString memo = child<QLabel>(panel, "m_sellerMemoLabel")->text();
    QVERIFY(memo.contains(QStringLiteral("href=\"SELLER_MEMO+点击填写\"")));
    QCOMPARE(child<QLabel>(panel, "m_sellerMemoLabel")->toolTip(), QString());
    QCOMPARE(plainOf(child<QLabel>(panel, "m_receiverAddressLabel")->text()).trimmed(),
             QStringLiteral("收货人地址：广东省-南山区,科技园5号"));
    QVERIFY(plainOf(child<QLabel>(panel, "m_paymentLabel")->text()).contains(QStringLiteral("货到付款")));
    auto* goods = child<CTableWidget>(panel, "m_goodsTable");
    QCOMPARE(goods->rowCount(), 6);
    QCOMPARE(goods->columnSpan(0, 0), 6);
    QCOMPARE(goods->item(0, 0)->text(), QStringLiteral("1  a"));
    QCOMPARE(goods->item(1, 3)->text(), QStringLiteral("2"));
    QCOMPARE(child<CTableWidget>(panel, "m_materialTable")->item(0, 2)->text(), QStringLiteral("30*20*10"));
    QVERIFY(plainOf(child<QLabel>(panel, "m_materialLabel")->text()).contains(QStringLiteral("更换包材")));

    // An error still asks for the log.
    m_service->setReply(kDetail, ScriptedReply::error("交易不存在"));
    panel->queryTradeDetail("880006", "x");
    QTRY_COMPARE(m_service->count(kLog), 2);
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("交易不存在"));
    // Nothing of the former trade stays beside the new ids.
    QCOMPARE(child<QLabel>(panel, "m_tidLabel")->text(), QStringLiteral("订单编号:"));
    QCOMPARE(goods->rowCount(), 0);
}

void TestPendingTrades::lateDetailReplyIsDropped()
{
    auto* panel = new PendingTradeDetail_CBS;
    m_widgets.append(panel);
    // The first detail is held until the second is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kDetail, detailReply(trade(1)).heldUntil([answer] { return *answer; }));
    panel->queryTradeDetail("880001", "a");
    QTRY_COMPARE(m_service->count(kDetail), 1);
    m_service->queueReply(kDetail, detailReply(trade(2)));
    panel->queryTradeDetail("880002", "b");
    QTRY_COMPARE(child<QLabel>(panel, "m_tidLabel")->toolTip(), QStringLiteral("订单编号:3912000002"));
    *answer = true;
    // The slow first detail is in and handled, and dropped.
    QTRY_VERIFY(testkit::transfersDone(panel));
    QCOMPARE(child<QLabel>(panel, "m_tidLabel")->toolTip(), QStringLiteral("订单编号:3912000002"));
    QCOMPARE(panel->expressBillId(), QStringLiteral("880002"));
    QCOMPARE(m_service->count(kLog), 1);
    QCOMPARE(m_service->requests(kLog).first().body, QByteArray("waybillId=880002"));
}

void TestPendingTrades::edits_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("typed");  // for the address: "area|detail"
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("changed");  // field=value

    const QStringList head{"id", "receiverState", "receiverCity", "receiverDistrict", "receiverAddress"};
    QTest::newRow("memo") << "SELLER_MEMO+点击填写" << "送礼品 & 加急"
                          << head + QStringList{"receiverMobile", "receiverName", "receiverPhone", "receiverZipCode", "memo"}
                          << QStringList{"memo=送礼品 & 加急"};
    QTest::newRow("empty memo") << "SELLER_MEMO+点击填写" << ""
                                << head + QStringList{"receiverMobile", "receiverName", "receiverPhone",
                                                      "receiverZipCode", "memo"}
                                << QStringList{"memo="};
    QTest::newRow("name") << "RECEIVER_NAME+收件人1" << "王五+1"
                          << head + QStringList{"receiverMobile", "receiverPhone", "receiverZipCode", "memo", "receiverName"}
                          << QStringList{"receiverName=王五+1"};
    QTest::newRow("mobile") << "RECEIVER_MOBILE+13912345678" << "18600001111"
                            << head + QStringList{"receiverPhone", "receiverZipCode", "memo", "receiverName", "receiverMobile"}
                            << QStringList{"receiverMobile=18600001111"};
    QTest::newRow("zip") << "RECEIVER_ZIP+518000" << "100020"
                         << head + QStringList{"receiverPhone", "receiverMobile", "memo", "receiverName", "receiverZipCode"}
                         << QStringList{"receiverZipCode=100020"};
    QTest::newRow("address, three parts")
        << "RECEIVER_ADDRESS+x" << "浙江省-杭州市-西湖区|文三路 8 号, 2 楼"
        << head + QStringList{"receiverMobile", "receiverName", "receiverPhone", "receiverZipCode", "memo"}
        << QStringList{"receiverState=浙江省", "receiverCity=杭州市", "receiverDistrict=西湖区",
                       "receiverAddress=文三路 8 号, 2 楼"};
    QTest::newRow("address, municipality") << "RECEIVER_ADDRESS+x" << "北京-朝阳区|建国路1号"
                                           << head + QStringList{"receiverMobile", "receiverName", "receiverPhone",
                                                                 "receiverZipCode", "memo"}
                                           << QStringList{"receiverState=北京", "receiverCity=北京",
                                                          "receiverDistrict=朝阳区", "receiverAddress=建国路1号"};
    QTest::newRow("address, province and city") << "RECEIVER_ADDRESS+x" << "北京市-朝阳区|建国路1号"
                                                 << head + QStringList{"receiverMobile", "receiverName",
                                                                       "receiverPhone", "receiverZipCode", "memo"}
                                                 << QStringList{"receiverState=北京市", "receiverCity=朝阳区",
                                                                "receiverDistrict=", "receiverAddress=建国路1号"};
    QTest::newRow("address, empty middle") << "RECEIVER_ADDRESS+x" << "广东省--南山区|科技园"
                                           << head + QStringList{"receiverMobile", "receiverName", "receiverPhone",
                                                                 "receiverZipCode", "memo"}
                                           << QStringList{"receiverCity=", "receiverDistrict=南山区",
                                                          "receiverAddress=科技园"};
}

void TestPendingTrades::edits()
{
    QFETCH(QString, link);
    QFETCH(QString, typed);
    QFETCH(QStringList, order);
    QFETCH(QStringList, changed);
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject()));
    const QJsonObject record = trade(1, {{"SELLER_MEMO", "旧备注"}});
    PendingTradeDetail_CBS* panel = loadedPanel(record);
    panel->linkActivated(link);
    if (link.startsWith("RECEIVER_ADDRESS")) {
        auto* dialog = child<QDialog>(panel, "m_addressDialog");
        QVERIFY(dialog->isVisible());
        QCOMPARE(child<QLineEdit>(panel, "m_areaEdit")->text(), QStringLiteral("广东省-深圳市-南山区"));
        QCOMPARE(child<QLineEdit>(panel, "m_addressLine")->text(), QStringLiteral("科技园1号"));
        child<QLineEdit>(panel, "m_areaEdit")->setText(typed.section('|', 0, 0));
        child<QLineEdit>(panel, "m_addressLine")->setText(typed.section('|', 1));
        panel->boxOkBtn_2_clicked();
        QVERIFY(dialog->isHidden());
    } else {
        auto* dialog = child<QDialog>(panel, "m_editDialog");
        QVERIFY(dialog->isVisible());
        // Filled from the record, not from the link.
        const QString key = link.section('+', 0, 0);
        QCOMPARE(child<QLineEdit>(panel, "m_editLine")->text(), record.value(key).toString());
        child<QLineEdit>(panel, "m_editLine")->setText(typed);
        panel->boxOkBtn_1_clicked();
        QVERIFY(dialog->isHidden());
    }
    QTRY_COMPARE(m_service->count(kEdit), 1);
    const RecordedRequest request = m_service->requests(kEdit).first();
    QCOMPARE(fieldNames(request), order);
    QMap<QString, QString> expected{{"id", "880001"},           {"receiverState", "广东省"},
                                    {"receiverCity", "深圳市"},  {"receiverDistrict", "南山区"},
                                    {"receiverAddress", "科技园1号"}, {"receiverMobile", "13912345678"},
                                    {"receiverName", "收件人1"}, {"receiverPhone", "0755-1234567"},
                                    {"receiverZipCode", "518000"}, {"memo", "旧备注"}};
    for (const QString& change : changed)
        expected.insert(change.section('=', 0, 0), change.section('=', 1));
    for (const QString& name : order)
        QCOMPARE(request.field(name), expected.value(name));
}

void TestPendingTrades::refusedEditInput_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "RECEIVER_NAME+a" << "" << "输入内容不能为空！";
    QTest::newRow("mobile 2nd digit 2") << "RECEIVER_MOBILE+a" << "12912345678" << "输入手机号码格式错误！";
    QTest::newRow("mobile 10 digits") << "RECEIVER_MOBILE+a" << "1391234567" << "输入手机号码格式错误！";
    QTest::newRow("mobile 12 digits") << "RECEIVER_MOBILE+a" << "139123456789" << "输入手机号码格式错误！";
    QTest::newRow("zip with 0") << "RECEIVER_ZIP+a" << "012345" << "输入邮编格式错误！";
    QTest::newRow("zip 5 digits") << "RECEIVER_ZIP+a" << "51800" << "输入邮编格式错误！";
    QTest::newRow("area of one part") << "RECEIVER_ADDRESS+a" << "广东省|科技园" << "选择省市区错误！";
    QTest::newRow("area of four parts") << "RECEIVER_ADDRESS+a" << "a-b-c-d|科技园" << "选择省市区错误！";
    QTest::newRow("empty detail") << "RECEIVER_ADDRESS+a" << "广东省-深圳市|" << "输入内容不能为空！";
}

void TestPendingTrades::refusedEditInput()
{
    QFETCH(QString, link);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    PendingTradeDetail_CBS* panel = loadedPanel(trade(1));
    panel->linkActivated(link);
    QDialog* dialog;
    if (link.startsWith("RECEIVER_ADDRESS")) {
        dialog = child<QDialog>(panel, "m_addressDialog");
        child<QLineEdit>(panel, "m_areaEdit")->setText(typed.section('|', 0, 0));
        child<QLineEdit>(panel, "m_addressLine")->setText(typed.section('|', 1));
        panel->boxOkBtn_2_clicked();
    } else {
        dialog = child<QDialog>(panel, "m_editDialog");
        child<QLineEdit>(panel, "m_editLine")->setText(typed);
        panel->boxOkBtn_1_clicked();
    }
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    // The refused input stays before the user, not taken as saved.
    QVERIFY(dialog->isVisible());
    panel->boxCancelBtn_1_clicked();
    QVERIFY(dialog->isHidden());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kEdit), 0);
}

void TestPendingTrades::editRepliesAndRefresh_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("success") << ScriptedReply::success(QJsonObject()) << "保存成功！" << true;
    QTest::newRow("error") << ScriptedReply::error("收货人过长") << "收货人过长" << false;
    QTest::newRow("other") << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "保存失败！" << false;
}

void TestPendingTrades::editRepliesAndRefresh()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, refreshed);
    m_service->setReply(kEdit, reply);
    PendingTradeDetail_CBS* panel = loadedPanel(trade(1));
    QSignalSpy refresh(panel, &PendingTradeDetail_CBS::notifyRefreshPage);
    const int details = m_service->count(kDetail);
    panel->linkActivated("RECEIVER_NAME+x");
    child<QLineEdit>(panel, "m_editLine")->setText("赵六");
    panel->boxOkBtn_1_clicked();
    // Until the answer, no second edit goes out built from the old record.
    QVERIFY(!child<QLabel>(panel, "m_receiverNameLabel")->isEnabled());
    panel->linkActivated("SELLER_MEMO+x");
    QVERIFY(child<QDialog>(panel, "m_editDialog")->isHidden());
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(refresh.count(), refreshed ? 1 : 0);
    QTRY_COMPARE(m_service->count(kDetail), details + (refreshed ? 1 : 0));
    QTRY_VERIFY(child<QLabel>(panel, "m_receiverNameLabel")->isEnabled());
    QCOMPARE(m_service->count(kEdit), 1);
}

void TestPendingTrades::saveReplyOfEarlierTradeIsDropped()
{
    // The save's answer is held until the next trade is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kEdit, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    PendingTradeDetail_CBS* panel = loadedPanel(trade(1));
    QSignalSpy refresh(panel, &PendingTradeDetail_CBS::notifyRefreshPage);
    panel->linkActivated("RECEIVER_NAME+x");
    child<QLineEdit>(panel, "m_editLine")->setText("赵六");
    panel->boxOkBtn_1_clicked();
    m_service->setReply(kDetail, detailReply(trade(2)));
    panel->queryTradeDetail("880002", "b");
    QTRY_COMPARE(m_service->count(kEdit), 1);
    QTRY_COMPARE(child<QLabel>(panel, "m_tidLabel")->toolTip(), QStringLiteral("订单编号:3912000002"));
    *answer = true;
    // The save's answer is in and handled, for a trade no longer shown.
    QTRY_VERIFY(testkit::transfersDone(panel));
    QVERIFY(m_service->waitForQuiet());  // and no box comes
    QCOMPARE(refresh.count(), 0);


    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(child<QLabel>(panel, "m_receiverNameLabel")->isEnabled());
}

void TestPendingTrades::materialSavedForTheTradeOnScreen()
{
    m_service->setReply("queryMaterialsShopMaterials",
                        ScriptedReply::success(QJsonObject{{"MATERIALSLIST", QJsonArray()}}));
    m_service->setReply("savePackageMaterWeight", ScriptedReply::success(QJsonObject()));
    PendingTradeDetail_CBS* panel = loadedPanel(trade(1));
    m_boxes->setEnabled(false);
    panel->materialLinkActivated("SETPACKAGE");
    auto* picker = panel->findChild<SetMaterial_CBS*>();
    QVERIFY(picker && picker->isVisible());
    // Another trade comes into the panel: the picker of the former one goes.
    m_service->setReply(kDetail, detailReply(trade(2)));
    panel->queryTradeDetail("880002", "b");
    QVERIFY(picker->isHidden());
    m_boxes->setEnabled(true);
    QTRY_COMPARE(m_service->count(kLog), 2);

    panel->recvSelectMaterial("503");
    QTRY_COMPARE(m_service->count("savePackageMaterWeight"), 1);
    QCOMPARE(m_service->requests("savePackageMaterWeight").first().body, QByteArray("orderId=880002&materId=503"));
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("保存成功！"));
}

// ---------------------------------------------------------------- merge dialog and material picker

void TestPendingTrades::mergeDialogBodyAndSignal()
{
    m_service->setReply("mergeTradeOrderProcessMainAction", ScriptedReply::success(QJsonObject()).delayed(100));
    const QJsonArray list{trade(1, {{"POST_FEE", "6.00"}, {"BUYER_MESSAGE", "快点"}, {"SELLER_MEMO", "A&B"}}),
                          trade(2, {{"POST_FEE", "abc"}}),
                          trade(3, {{"POST_FEE", "4.50"}, {"BUYER_MESSAGE", "谢谢"}, {"SELLER_MEMO", "C"}})};
    SetMergedInfo_CBS dialog(list);
    auto* receivers = child<CTableWidget>(&dialog, "m_receiverTable");
    QCOMPARE(receivers->rowCount(), 4);
    QCOMPARE(receivers->item(0, 0)->text(), QStringLiteral("合并后收货人："));
    auto* first = qobject_cast<QRadioButton*>(receivers->cellWidget(1, 1));
    QVERIFY(first->isChecked());
    QCOMPARE(first->text(), QStringLiteral("收件人1,13912345678,广东省深圳市南山区科技园1号,518000"));
    QCOMPARE(child<QLineEdit>(&dialog, "m_postFeeEdit")->text(), QStringLiteral("10.50"));
    QCOMPARE(child<QTextEdit>(&dialog, "m_memoEdit")->toPlainText(), QStringLiteral("A&B;C"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("请选择合并后交易的收货信息"));
    QVERIFY(TestKit::ModalAnswerer::visibleText(&dialog).contains(QStringLiteral("买家留言：快点;谢谢")));

    qobject_cast<QRadioButton*>(receivers->cellWidget(3, 1))->setChecked(true);
    QSignalSpy finished(&dialog, &SetMergedInfo_CBS::notifyMergedFinished);
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("确定"))
            ok = b;
    ok->click();
    ok->click();  // the second click waits for the answer
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_service->count("mergeTradeOrderProcessMainAction"), 1);
    const RecordedRequest request = m_service->requests("mergeTradeOrderProcessMainAction").first();
    QCOMPARE(fieldNames(request), (QStringList{"tradeTids", "selectTid", "buyerPost", "memo"}));
    QCOMPARE(request.field("tradeTids"), QStringLiteral("3912000001,3912000002,3912000003"));
    QCOMPARE(request.field("selectTid"), QStringLiteral("3912000003"));
    QCOMPARE(request.field("buyerPost"), QStringLiteral("10.50"));
    QCOMPARE(request.field("memo"), QStringLiteral("A&B;C"));
    QVERIFY(dialog.isHidden());
}

void TestPendingTrades::mergeDialogFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error("订单已发货") << "订单已发货";
    QTest::newRow("other") << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "合并订单失败！";
}

void TestPendingTrades::mergeDialogFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply("mergeTradeOrderProcessMainAction", reply);
    SetMergedInfo_CBS dialog({trade(1), trade(2)});
    QSignalSpy finished(&dialog, &SetMergedInfo_CBS::notifyMergedFinished);
    dialog.saveButton_clicked();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_service->requests("mergeTradeOrderProcessMainAction").first().field("memo"), QString());
    // The user may try again.
    dialog.saveButton_clicked();
    QTRY_COMPARE(m_service->count("mergeTradeOrderProcessMainAction"), 2);
}

void TestPendingTrades::materialPickerQueries()
{
    m_service->setReply("queryMaterialsShopMaterials",
                        ScriptedReply::success(QJsonObject{{"MATERIALSLIST", QJsonArray{
                            QJsonObject{{"ID", "501"}, {"MATERIAL_NAME", "小箱"}, {"MATERIAL_LENGTH", "20"},
                                        {"MATERIAL_WIDTH", "15"}, {"MATERIAL_HEIGHT", "10"}},
                            QJsonObject{{"ID", "502"}, {"MATERIAL_NAME", "大箱"}}}}}));
    SetMaterial_CBS picker;
    QSignalSpy chosen(&picker, &SetMaterial_CBS::sendSelectMaterial);
    auto* table = child<CTableWidget>(&picker, "m_table");
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(m_service->requests("queryMaterialsShopMaterials").first().body, QByteArray());
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("20*15*10"));

    child<QLineEdit>(&picker, "m_nameEdit")->setText(" 纸&箱");
    child<QComboBox>(&picker, "m_sortCombo")->setCurrentIndex(2);
    for (QPushButton* b : picker.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("查询"))
            b->click();
    QTRY_COMPARE(m_service->count("queryMaterialsShopMaterials"), 2);
    const RecordedRequest search = m_service->requests("queryMaterialsShopMaterials").last();
    QCOMPARE(fieldNames(search), (QStringList{"materialName", "materialSort"}));
    QCOMPARE(search.field("materialName"), QStringLiteral(" 纸&箱"));
    QCOMPARE(search.field("materialSort"), QStringLiteral("纸箱类"));

    QPushButton* save = nullptr;
    for (QPushButton* b : picker.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("保存"))
            save = b;
    save->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要操作的包材信息！"));
    QCOMPARE(chosen.count(), 0);
    qobject_cast<QRadioButton*>(table->cellWidget(1, 0))->setChecked(true);
    save->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("502"));
}

// ---------------------------------------------------------------- figures and pictures

void TestPendingTrades::fillBenchmark()
{
    QJsonArray list;
    for (int i = 0; i < 500; ++i)
        list.append(trade(i + 1, {{"ADDRESS_ERROR_FLAG5", "1"}, {"SPLIT_MERGE_FLAG", "1"}, {"MERGECOUNT", "2"},
                                  {"SELLER_MEMO_FLAG1", "1"}, {"HAS_BUYER_MESSAGE", "1"}, {"HAS_REFUND", "1"},
                                  {"POST_FEE", "8.00"}, {"BUYER_NICK", QStringLiteral("买家<%1>&'").arg(i)}}));
    const QJsonObject data = listData(list, 500, 1);
    PendingTradeBase_CBS* tab = makeTab(0);
    child<QComboBox>(tab, "m_pageNumCombo")->setCurrentText("500");
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    QTest::qWait(50);
    auto* table = child<CTableWidget>(tab, "m_table");

    testkit::printFillFigures("fill of 500 trades with badges and buyer cells",
                              [&] { tab->fillTradeList(data); }, table->viewport());
    QBENCHMARK_ONCE {
        tab->fillTradeList(data);
    }
    QCOMPARE(table->rowCount(), 500);
    QVERIFY(table->item(499, 1));
    QCOMPARE(table->item(499, 2)->text(), QStringLiteral("买家<499>&'"));
}

void TestPendingTrades::screenshots()
{
    const QJsonObject list = standinReply(kList);
    m_service->setReply(kList, ScriptedReply::json(list));
    m_service->setReply(kDetail, ScriptedReply::json(standinReply(kDetail)));
    m_service->setReply(kLog, ScriptedReply::json(standinReply(kLog)));
    m_service->setReply("queryShopInfo", ScriptedReply::json(standinReply("queryShopInfo")));
    auto* page = new PendingTrade_CBS;
    m_widgets.append(page);
    page->resize(1400, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* online = qobject_cast<PendingTradeBase_CBS*>(child<QTabWidget>(page, "m_tabWidget")->widget(0));
    auto* table = child<CTableWidget>(online, "m_table");
    QTRY_COMPARE(table->rowCount(), 120);
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(online, "m_floatingWidget");
    panel->findChild<QPushButton*>()->click();
    QTRY_VERIFY(online->findChild<PendingTradeDetail_CBS*>()->isVisible());
    QTest::qWait(300);
    const QString listShot = TestKit::saveScreenshot(page, "pendingtrades_list_with_detail");
    QVERIFY(QFile::exists(listShot));

    // Two trades of one buyer and receiver at two addresses: the merge asks.
    const QJsonArray orders = list.value("DATA").toObject().value("ORDERLIST").toArray();
    QList<int> pair;
    for (int i = 0; i + 1 < orders.size() && pair.isEmpty(); ++i) {
        const QJsonObject a = orders.at(i).toObject();
        const QJsonObject b = orders.at(i + 1).toObject();
        if (a.value("BUYER_NICK") == b.value("BUYER_NICK") && a.value("RECEIVER_ADDRESS") != b.value("RECEIVER_ADDRESS"))
            pair = {i, i + 1};
    }
    QCOMPARE(pair.size(), 2);
    check(online, pair);
    m_boxes->setEnabled(false);
    child<QPushButton>(online, "m_mergeBtn")->click();
    auto* dialog = online->findChild<SetMergedInfo_CBS*>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::qWait(100);
    const QString dialogShot = TestKit::saveScreenshot(dialog, "pendingtrades_merge_dialog");
    QVERIFY(QFile::exists(dialogShot));
    QCOMPARE(dialog->size(), QSize(600, 410));
    dialog->close();
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestPendingTrades)
#include "tst_pendingtrades.moc"
