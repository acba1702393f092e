// The courier settings page "常用快递", its first tab: the common couriers
// and partner pick-up men, their deletion and service type, the reward strip,
// the service-type dialog and the partner pick-up man dialog.
#include "HomePage/addexpactivitydetail.h"
#include "HttpBase/networkcookie.h"
#include "standinlogin.h"
#include "baseSet/MyExpress/addreceiverdialog.h"
#include "baseSet/MyExpress/myexpress.h"
#include "baseSet/MyExpress/myexpresstab.h"
#include "control_base/cexplistedit.h"
#include "control_base/ctablewidget.h"
#include "control_base/explistdialog.h"
#include "control_base/servtypedialog.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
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
using ZORVA::MyExpress::addreceiverdialog;
using ZORVA::baseSet::MyExpress;
using ZORVA::baseSet::MyExpressTab;
using ZORVA::control_base::servtypedialog;
using ZORVA::gui::CTableWidget;
using testkit::child;
using testkit::plainOf;

namespace {
const char kList[] = "getCommonExpSetExpress";
const char kMoney[] = "getConsumeWayConsumeManageAction";
const char kCheck[] = "checkExpIsDeleteSetExpress";
const char kDelete[] = "deleteShopExpMembersSetExpress";
const char kServiceType[] = "updateServiceTypeSetExpress";
const char kAddress[] = "getCompAddressSetExpress";
const char kCompanyNets[] = "getShopExpByCompIdSetExpress";
const char kMember[] = "queryMemberInfoSetExpress";
const char kSite[] = "getSiteByPhoneSetExpress";
const char kSave[] = "saveShopExpMemberSetExpress";

// A listed courier; n makes its id and texts.
QJsonObject courier(int n, const QJsonObject& changes = {})
{
    QJsonObject c{{"ID", QString::number(8100 + n)},
                  {"EXP_NET_ID", QString::number(1500 + n)},
                  {"EXP_NET_NAME", QStringLiteral("快递%1").arg(n)},
                  {"EXP_SITE_NAME", QStringLiteral("站点%1").arg(n)},
                  {"MEMBER_NAME", QStringLiteral("师傅%1").arg(n)},
                  {"MEMBER_PHONE", QStringLiteral("1381234567%1").arg(n % 10)},
                  {"GOODS_PAYMENT_STATUS", "0"},
                  {"SERVICE_TYPE", "1"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

QJsonArray couriers(int count)
{
    QJsonArray list;
    for (int n = 0; n < count; ++n)
        list.append(courier(n));
    return list;
}

ScriptedReply listOf(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"LISTEXP", list}});
}

ScriptedReply rewardOf(const QJsonArray& entries)
{
    return ScriptedReply::success(QJsonObject{{"LIST", entries}});
}

QJsonObject reward(const QString& service, const QString& money, const QString& start = "2026-12-01 00:00:00")
{
    return QJsonObject{{"CONSUME_SERVICE", service},
                       {"CONSUME_MONEY", money},
                       {"CONSUME_QUOTA", "100"},
                       {"EFFECTIVE_START_TIME", start},
                       {"EFFECTIVE_END_TIME", "2027-03-31 23:59:59"}};
}

QStringList pairs(const RecordedRequest& request)
{
    QStringList list;
    for (const auto& field : request.fields)
        list << field.first + QLatin1Char('=') + field.second;
    return list;
}

QLabel* serviceLink(CTableWidget* table, int row)
{
    return qobject_cast<QLabel*>(table->cellWidget(row, 5));
}

QString column5(CTableWidget* table, int row)
{
    if (QLabel* link = serviceLink(table, row))
        return plainOf(link->text());
    return table->item(row, 5) ? table->item(row, 5)->text() : QString();
}
} // namespace

class TestCouriers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the list
    void showAsksForListAndReward();
    void oneDialogPairPerPage();
    void rowsAndHeaders();
    void serviceTypeTexts_data();
    void serviceTypeTexts();
    void emptyListClearsTable_data();
    void emptyListClearsTable();
    void headerFollowsTheBoxes();
    void failedListKeepsListAndRows();
    void tabsFollowTheFrame();

    // edit and delete
    void editChecksTheRows();
    void deleteAnswers_data();
    void deleteAnswers();
    void deleteWaitsForItsAnswer_data();
    void deleteWaitsForItsAnswer();

    // reward strip
    void rewardStrip_data();
    void rewardStrip();
    void rewardFailureKeepsTheInvitation();

    // service type
    void serviceTypeThroughTheLink();
    void serviceDialogReportsTheCodeSent();
    void serviceDialogFailures_data();
    void serviceDialogFailures();
    void serviceReplyAfterTheDialogMoved_data();
    void serviceReplyAfterTheDialogMoved();

    // partner pick-up man dialog
    void saveBody_data();
    void saveBody();
    void lookupOnlyForAcceptableNumbers();
    void lookupWithTwoSitesThenNone();
    void checkOrder_data();
    void checkOrder();
    void duplicateCourier_data();
    void duplicateCourier();
    void saveAnswers_data();
    void saveAnswers();
    void repliesOfAnEarlierForm_data();
    void repliesOfAnEarlierForm();
    void modifyLocksTheCourier();
    void newAddStartsOpen();

    void screenshots();

private:
    MyExpress* shownPage(const QJsonArray& list);
    addreceiverdialog* partnerDialog();
    void fillPartner(addreceiverdialog* dialog, const QString& phone, const QString& name, const QString& site);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestCouriers::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listOf({}));
    m_service->setReply(kMoney, rewardOf({}));
    m_service->setReply(kCheck, ScriptedReply::success(QJsonObject{{"FLAG", "false"}}));
    m_service->setReply(kDelete, ScriptedReply::success(QJsonObject{{"DELETESULT", "true"}}));
    m_service->setReply(kServiceType, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kAddress, ScriptedReply::success(QJsonObject{{"COMPADDRESS", "文三路100号"}, {"COUNTYID", "330106"}}));
    m_service->setReply(kCompanyNets, ScriptedReply::success(QJsonObject{{"LISTNET", QJsonArray()}}));
    m_service->setReply(kSite, ScriptedReply::success(QJsonObject{{"LISTSITE", QJsonArray()}}));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"USERTAKEMEMBERID", "9001"}}));
}

void TestCouriers::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

MyExpress* TestCouriers::shownPage(const QJsonArray& list)
{
    m_service->setReply(kList, listOf(list));
    auto* page = new MyExpress(nullptr);
    m_widgets.append(page);
    // The page's dialogs are modal; the answerer is kept for message boxes.
    page->findChild<servtypedialog*>()->setModal(false);
    page->findChild<addreceiverdialog*>()->setModal(false);
    page->resize(900, 500);
    page->show();
    if (!TestKit::waitFor([&] { return m_service->count(kList) >= 1 && m_service->count(kMoney) >= 1; },
                         TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "myExpTable");
    if (!TestKit::waitFor([&] { return table->rowCount() == list.size(); }, TestKit::kConditionWaitMs))
        qWarning("table not filled");
    if (!m_service->waitForQuiet())
        qWarning("the page's first answers not in");
    return page;
}

// ---------------------------------------------------------------- the list

void TestCouriers::showAsksForListAndReward()
{
    auto* page = new MyExpress(nullptr);
    m_widgets.append(page);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    page->show();
    QTRY_COMPARE(m_service->count(kList), 1);
    QTRY_COMPARE(m_service->count(kMoney), 1);
    QCOMPARE(m_service->requests(kList).first().body, QByteArray());
    QCOMPARE(m_service->requests(kMoney).first().body, QByteArray());
    QCOMPARE(m_service->requests(kList).first().path, QStringLiteral("/getCommonExpSetExpress.aspx"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_COMPARE(m_service->count(kMoney), 2);
}

void TestCouriers::oneDialogPairPerPage()
{
    MyExpress* page = shownPage(couriers(1));
    for (int i = 0; i < 3; ++i) {
        page->hide();
        page->show();
    }
    QTRY_COMPARE(m_service->count(kList), 4);
    QCOMPARE(page->findChildren<servtypedialog*>().size(), 1);
    QCOMPARE(page->findChildren<addreceiverdialog*>().size(), 1);
}

void TestCouriers::rowsAndHeaders()
{
    const QJsonArray list{courier(0, {{"EXP_NET_NAME", "<b>中通</b>"}, {"MEMBER_PHONE", "13800000000"}}), courier(1),
                          courier(2)};
    MyExpress* page = shownPage(list);
    auto* table = child<CTableWidget>(page, "myExpTable");
    QCOMPARE(table->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"", "快递公司", "所属站点", "收派员姓名", "收派员手机", "服务范围"}));
    QCOMPARE(table->columnWidth(0), 35);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QStringList cells;
    for (int c = 1; c < 5; ++c)
        cells << table->item(0, c)->text();
    QCOMPARE(cells, (QStringList{"<b>中通</b>", "站点0", "师傅0", "13800000000"}));
    QVERIFY(table->item(0, 1)->toolTip().contains("&lt;b&gt;"));
    QCOMPARE(table->currentRow(), 0);
    for (QPushButton* button : {child<QPushButton>(page, "Btn_add"), child<QPushButton>(page, "Btn_delete"),
                                child<QPushButton>(page, "Btn_modify")})
        QCOMPARE(button->size(), QSize(93, 27));
}

void TestCouriers::serviceTypeTexts_data()
{
    QTest::addColumn<QJsonValue>("type");
    QTest::addColumn<QJsonValue>("payment");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("link");
    QTest::newRow("0, link") << QJsonValue("0") << QJsonValue("0") << "货到付款" << true;
    QTest::newRow("1, link") << QJsonValue("1") << QJsonValue("0") << "在线支付" << true;
    QTest::newRow("2, link") << QJsonValue("2") << QJsonValue("0") << "货到付款、在线支付" << true;
    QTest::newRow("7 reads as online") << QJsonValue("7") << QJsonValue("0") << "在线支付" << true;
    QTest::newRow("a number reads as online") << QJsonValue(0) << QJsonValue("0") << "在线支付" << true;
    QTest::newRow("payment 00, plain") << QJsonValue("0") << QJsonValue("00") << "货到付款" << false;
    QTest::newRow("payment empty, plain") << QJsonValue("2") << QJsonValue("") << "货到付款、在线支付" << false;
    QTest::newRow("payment 1, plain") << QJsonValue("1") << QJsonValue("1") << "在线支付" << false;
    QTest::newRow("payment a number, plain") << QJsonValue("1") << QJsonValue(0) << "在线支付" << false;
}

void TestCouriers::serviceTypeTexts()
{
    QFETCH(QJsonValue, type);
    QFETCH(QJsonValue, payment);
    QFETCH(QString, shown);
    QFETCH(bool, link);
    MyExpress* page = shownPage({courier(0), courier(1, {{"SERVICE_TYPE", type}, {"GOODS_PAYMENT_STATUS", payment}})});
    auto* table = child<CTableWidget>(page, "myExpTable");
    QCOMPARE(column5(table, 1), shown);
    QCOMPARE(serviceLink(table, 1) != nullptr, link);
    if (link) {
        QCOMPARE(serviceLink(table, 1)->toolTip(), shown);
        QVERIFY2(serviceLink(table, 1)->text().contains(QStringLiteral("href ='%1+1'").arg(shown)),
                 qPrintable(serviceLink(table, 1)->text()));
    } else {
        QCOMPARE(table->item(1, 5)->toolTip(), shown);
    }
}

void TestCouriers::emptyListClearsTable_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("no LISTEXP") << QJsonObject();
    QTest::newRow("empty LISTEXP") << QJsonObject{{"LISTEXP", QJsonArray()}};
}

void TestCouriers::emptyListClearsTable()
{
    QFETCH(QJsonObject, data);
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    table->setHeadChecked(true);
    m_service->setReply(kList, ScriptedReply::success(data));
    page->hide();
    page->show();
    QTRY_COMPARE(table->rowCount(), 0);
    QVERIFY(!table->headChecked());
    QCOMPARE(table->currentRow(), -1);
}

void TestCouriers::headerFollowsTheBoxes()
{
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto clickBox = [table](int row) {
        QTableWidgetItem* item = table->item(row, 0);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        emit table->cellClicked(row, 0);
    };
    clickBox(0);
    clickBox(1);
    QVERIFY(!table->headChecked());
    clickBox(2);
    QVERIFY(table->headChecked());
    clickBox(1);
    QVERIFY(!table->headChecked());
    // A click outside the box column leaves the header alone.
    clickBox(1);
    table->setHeadChecked(false);
    emit table->cellClicked(1, 3);
    QVERIFY(!table->headChecked());
}

// Row i is record i even after a failed list: edit and delete reach the
// record the row shows.
void TestCouriers::failedListKeepsListAndRows()
{
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    m_service->setReply(kList, ScriptedReply::error("列表失败"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(m_boxes->count(), 0);

    table->item(1, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, "Btn_modify")->click();
    QTRY_COMPARE(m_service->count(kMember), 1);
    QCOMPARE(m_service->requests(kMember).last().body, QByteArray("id=8101"));
    QVERIFY(page->findChild<addreceiverdialog*>()->isVisible());
    QCOMPARE(m_boxes->count(), 0);

    child<QPushButton>(page, "Btn_delete")->click();
    QTRY_COMPARE(m_service->count(kDelete), 1);
    QCOMPARE(m_service->requests(kCheck).first().body, QByteArray("shopExpIds=8101"));
    QCOMPARE(m_service->requests(kDelete).first().body, QByteArray("shopExpIds=8101"));
}

void TestCouriers::tabsFollowTheFrame()
{
    auto* tab = new MyExpressTab(nullptr);
    m_widgets.append(tab);
    tab->show();
    auto* tabs = child<QTabWidget>(tab, "m_tabWidget");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("我的快递"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("快递分区设置"));
    QCOMPARE(tabs->currentIndex(), 0);
    tab->recvChangeTabIndex(1);
    QCOMPARE(tabs->currentIndex(), 1);
    QTRY_COMPARE(m_service->count("getExpAreaRulesSetExpress"), 1);
    tab->recvChangeTabIndex(15);
    QCOMPARE(tabs->currentIndex(), 1);
    tab->recvChangeTabIndex(0);
    QCOMPARE(tabs->currentIndex(), 0);
}

// ---------------------------------------------------------------- edit and delete

void TestCouriers::editChecksTheRows()
{
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto* modify = child<QPushButton>(page, "Btn_modify");
    auto* dialog = page->findChild<addreceiverdialog*>();

    modify->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要修改的合作收派员"));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));

    table->item(0, 0)->setCheckState(Qt::Checked);
    table->item(2, 0)->setCheckState(Qt::Checked);
    modify->click();
    QTRY_COMPARE(m_boxes->count(), 2);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择一个快递网络进行编辑"));
    QVERIFY(!dialog->isVisible());

    table->item(0, 0)->setCheckState(Qt::Unchecked);
    const int netsBeforeEdit = m_service->count(kCompanyNets);
    modify->click();
    QTRY_COMPARE(m_service->count(kMember), 1);
    QCOMPARE(m_service->requests(kMember).last().body, QByteArray("id=8102"));
    // The edit asks for the company's couriers beside the member, on a
    // connection of its own: they are in before the next count is read.
    QTRY_COMPARE(m_service->count(kCompanyNets), netsBeforeEdit + 1);
    QVERIFY(dialog->isVisible());

    // Add sends the company's address and couriers, whatever is checked.
    dialog->hide();
    const int nets = m_service->count(kCompanyNets);
    child<QPushButton>(page, "Btn_add")->click();
    QTRY_COMPARE(m_service->count(kAddress), 1);
    QTRY_COMPARE(m_service->count(kCompanyNets), nets + 1);
    QVERIFY(dialog->isVisible());

    m_boxes->clear();
    table->item(2, 0)->setCheckState(Qt::Unchecked);
    child<QPushButton>(page, "Btn_delete")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要删除的合作收派员"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCheck), 0);
}

void TestCouriers::deleteAnswers_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("answer");  // of the in-use question; empty when none comes
    QTest::addColumn<bool>("deleted");
    QTest::newRow("in use, cancelled") << "true" << "取消" << false;
    QTest::newRow("in use, confirmed") << "true" << "确定" << true;
    QTest::newRow("not in use") << "false" << "" << true;
    QTest::newRow("TRUE in capitals") << "TRUE" << "" << false;
    QTest::newRow("empty flag") << "" << "" << false;
}

void TestCouriers::deleteAnswers()
{
    QFETCH(QString, flag);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto* button = child<QPushButton>(page, "Btn_delete");
    m_service->setReply(kCheck, ScriptedReply::success(QJsonObject{{"FLAG", flag}}));
    table->item(0, 0)->setCheckState(Qt::Checked);
    table->item(2, 0)->setCheckState(Qt::Checked);
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    button->click();
    QTRY_COMPARE(m_service->count(kCheck), 1);
    QCOMPARE(m_service->requests(kCheck).first().body, QByteArray("shopExpIds=8100,8102"));
    if (!answer.isEmpty()) {
        QTRY_VERIFY(m_boxes->count() >= 1);
        const TestKit::ModalAnswerer::Box question = m_boxes->boxes().first();
        QCOMPARE(question.className, QStringLiteral("QMessageBox"));
        QCOMPARE(question.title, QStringLiteral("信息提示"));
        QVERIFY(question.text.contains(QStringLiteral(" 您的常用快递在快递分区或运价管理中正在使用，确定强制删除吗？ ")));
        QCOMPARE(question.answer, answer);
    }
    if (deleted) {
        QTRY_COMPARE(m_service->count(kDelete), 1);
        QCOMPARE(m_service->requests(kDelete).first().body, QByteArray("shopExpIds=8100,8102"));
        // The list is asked for again, then the box says so.
        QTRY_COMPARE(m_service->count(kList), 2);
        QTRY_VERIFY(m_boxes->texts().contains(QStringLiteral("删除成功")));
    } else {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kDelete), 0);
        QCOMPARE(m_service->count(kList), 1);
    }
    QTRY_VERIFY(button->isEnabled());
}

void TestCouriers::deleteWaitsForItsAnswer_data()
{
    QTest::addColumn<QString>("failing");  // the request that is lost
    QTest::newRow("check lost") << kCheck;
    QTest::newRow("delete lost") << kDelete;
}

// One press, one delete: 删除 waits through the check and the delete, and
// comes back when either is lost on the way.
void TestCouriers::deleteWaitsForItsAnswer()
{
    QFETCH(QString, failing);
    MyExpress* page = shownPage(couriers(2));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto* button = child<QPushButton>(page, "Btn_delete");
    m_service->setReply(kCheck, ScriptedReply::success(QJsonObject{{"FLAG", "false"}}).delayed(300));
    m_service->setReply(kDelete, ScriptedReply::success(QJsonObject{{"DELETESULT", "true"}}).delayed(300));
    m_service->setReply(failing, ScriptedReply::dropped());
    table->item(1, 0)->setCheckState(Qt::Checked);
    button->click();
    QVERIFY(!button->isEnabled());
    button->click();
    QTRY_VERIFY(m_service->count(kCheck) >= 1);
    if (failing == QLatin1String(kDelete))
        QTRY_VERIFY(m_service->count(kDelete) >= 1);
    QTRY_VERIFY(button->isEnabled());
    // The failure was told by the web client. (Qt itself may have posted the
    // lost request once more.)
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(m_service->waitForQuiet());
    QVERIFY(m_service->count(kCheck) <= (failing == QLatin1String(kCheck) ? 2 : 1));

    // A delete that is refused still lets the next one go.
    const int checks = m_service->count(kCheck);
    const int deletes = m_service->count(kDelete);
    m_service->setReply(kCheck, ScriptedReply::success(QJsonObject{{"FLAG", "false"}}));
    m_service->setReply(kDelete, ScriptedReply::success(QJsonObject{{"DELETESULT", "false"}}));
    button->click();
    QTRY_COMPARE(m_service->count(kDelete), deletes + 1);
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCheck), checks + 1);
    QCOMPARE(m_service->count(kList), 1);
}

// ---------------------------------------------------------------- reward strip

void TestCouriers::rewardStrip_data()
{
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<QString>("money");  // empty: the strip is hidden
    QTest::newRow("no entry 3") << QJsonArray{reward("1", "0.05"), reward("2", "1")} << "";
    QTest::newRow("empty list") << QJsonArray() << "";
    QTest::newRow("entry 3") << QJsonArray{reward("1", "0.05"), reward("3", "5")} << "5";
    QTest::newRow("the first entry 3 counts") << QJsonArray{reward("3", "8"), reward("3", "9")} << "8";
    QTest::newRow("entry 3 without money") << QJsonArray{reward("3", "")} << "";
    QTest::newRow("money as a number") << QJsonArray{QJsonObject{{"CONSUME_SERVICE", "3"}, {"CONSUME_MONEY", 5}}} << "";
    QTest::newRow("markup stays text") << QJsonArray{reward("3", "<i>5</i>")} << "<i>5</i>";
}

void TestCouriers::rewardStrip()
{
    QFETCH(QJsonArray, entries);
    QFETCH(QString, money);
    m_service->setReply(kMoney, rewardOf(entries));
    MyExpress* page = shownPage(couriers(1));
    auto* strip = child<QWidget>(page, "moneywidget");
    auto* label = child<QLabel>(page, "moneylbl");
    if (money.isEmpty()) {
        QTRY_VERIFY(strip->isHidden());
        return;
    }
    QTRY_VERIFY(label->text().contains(QStringLiteral("href=money")));
    QVERIFY(strip->isVisible());
    QCOMPARE(plainOf(label->text()), QStringLiteral("邀请合作的快递员注册Pelvane快递员，赚%1元/人").arg(money));

    // The link opens the reward detail with the entry's texts.
    emit label->linkActivated(QStringLiteral("money"));
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().className, QStringLiteral("ZORVA::HomePage::AddExpActivityDetail"));
    QVERIFY(m_boxes->last().text.contains(money));
    QVERIFY(m_boxes->last().text.contains(QStringLiteral("2026-12-01 00:00:00")));
    QVERIFY(!page->findChild<ZORVA::HomePage::AddExpActivityDetail*>());
}

void TestCouriers::rewardFailureKeepsTheInvitation()
{
    m_service->setReply(kMoney, rewardOf({reward("3", "5")}));
    MyExpress* page = shownPage(couriers(1));
    auto* label = child<QLabel>(page, "moneylbl");
    QTRY_VERIFY(label->text().contains(QStringLiteral("<b style='font-size:20px'>5</b>")));
    const QString tip = QStringLiteral("  温馨提示：填写您知道的收派员和站点信息，可以进行线上通知收派员取件");

    m_service->setReply(kMoney, ScriptedReply::error("无活动"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kMoney), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(child<QWidget>(page, "moneywidget")->isVisible());
    QVERIFY(label->text().contains(QStringLiteral(">5</b>")));
    QVERIFY(label->text() != tip);
    // The record was cleared by the showing: the detail shows no money.
    emit label->linkActivated(QStringLiteral("money"));
    QTRY_COMPARE(m_boxes->count(), 1);
    QVERIFY(!m_boxes->last().text.contains(QStringLiteral("2026-12-01")));
}

// ---------------------------------------------------------------- service type

void TestCouriers::serviceTypeThroughTheLink()
{
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto* dialog = page->findChild<servtypedialog*>();
    auto* combo = child<QComboBox>(dialog, "servTypecmb");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i) + QLatin1Char('/') + combo->itemData(i).toString();
    QCOMPARE(entries, (QStringList{"货到付款/0", "在线支付/1", "货到付款、在线支付/2"}));

    emit serviceLink(table, 1)->linkActivated(QStringLiteral("在线支付+1"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("在线支付"));
    combo->setCurrentIndex(2);
    child<QPushButton>(dialog, "Okbtn")->click();
    QTRY_COMPARE(m_service->count(kServiceType), 1);
    QCOMPARE(pairs(m_service->last()), (QStringList{"id=8101", "serviceType=2"}));
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(column5(table, 1), QStringLiteral("货到付款、在线支付"));
    QVERIFY(serviceLink(table, 1)->text().contains(QStringLiteral("href ='货到付款、在线支付+1'")));
    QCOMPARE(serviceLink(table, 1)->toolTip(), QStringLiteral("货到付款、在线支付"));
    QCOMPARE(column5(table, 0), QStringLiteral("在线支付"));
    QCOMPARE(column5(table, 2), QStringLiteral("在线支付"));
    QCOMPARE(m_service->count(kList), 1);

    // The rewritten link opens the dialog for its row again.
    emit serviceLink(table, 1)->linkActivated(QStringLiteral("货到付款、在线支付+1"));
    QCOMPARE(combo->currentText(), QStringLiteral("货到付款、在线支付"));
    child<QPushButton>(dialog, "Cancelbtn")->click();
    QVERIFY(!dialog->isVisible());

    // A link naming a row the list does not hold opens nothing.
    emit serviceLink(table, 1)->linkActivated(QStringLiteral("在线支付+7"));
    QVERIFY(!dialog->isVisible());
}

// The box may change while the answer is on its way: the row gets the code
// that was sent, and 确定 waits meanwhile.
void TestCouriers::serviceDialogReportsTheCodeSent()
{
    servtypedialog dialog(nullptr);
    QSignalSpy finished(&dialog, &servtypedialog::Selectfinished);
    auto* combo = child<QComboBox>(&dialog, "servTypecmb");
    auto* ok = child<QPushButton>(&dialog, "Okbtn");
    dialog.setServiceInfo(QStringLiteral("x&id=1"), QStringLiteral("货到付款、在线支付"), 4);
    QCOMPARE(combo->currentIndex(), 2);
    dialog.setServiceInfo(QStringLiteral("x&id=1"), QStringLiteral("不是这三种"), 4);
    QCOMPARE(combo->currentIndex(), 2);
    dialog.show();
    // The answer is held until the choice has changed meanwhile.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kServiceType, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    ok->click();
    QVERIFY(!ok->isEnabled());
    QTRY_COMPARE(m_service->count(kServiceType), 1);
    // A typed "&" and "=" stay inside the one value.
    QCOMPARE(pairs(m_service->last()), (QStringList{"id=x&id=1", "serviceType=2"}));
    combo->setCurrentIndex(0);
    *answer = true;
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toInt(), 4);
    QCOMPARE(finished.first().at(1).toString(), QStringLiteral("2"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(ok->isEnabled());
}

void TestCouriers::serviceDialogFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("error") << ScriptedReply::error("修改失败");
    QTest::newRow("lost in transport") << ScriptedReply::dropped();
}

void TestCouriers::serviceDialogFailures()
{
    QFETCH(ScriptedReply, reply);
    servtypedialog dialog(nullptr);
    QSignalSpy finished(&dialog, &servtypedialog::Selectfinished);
    dialog.setServiceInfo(QStringLiteral("8100"), QStringLiteral("在线支付"), 0);
    dialog.show();
    m_service->setReply(kServiceType, reply);
    auto* ok = child<QPushButton>(&dialog, "Okbtn");
    ok->click();
    QTRY_VERIFY(m_service->count(kServiceType) >= 1);
    QTRY_VERIFY(ok->isEnabled());
    const int sent = m_service->count(kServiceType);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(child<QComboBox>(&dialog, "servTypecmb")->currentText(), QStringLiteral("在线支付"));
    // Cancel sends nothing.
    child<QPushButton>(&dialog, "Cancelbtn")->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kServiceType), sent);
}

void TestCouriers::serviceReplyAfterTheDialogMoved_data()
{
    QTest::addColumn<bool>("reopened");   // 取消, then another row's link
    QTest::addColumn<bool>("reordered");  // the list came again in another order
    QTest::newRow("reopened for another row") << true << false;
    QTest::newRow("list reordered meanwhile") << false << true;
    QTest::newRow("both") << true << true;
}

// The answer to a change goes to the record it was sent for, wherever its
// row is by now, and leaves a dialog opened since alone.
void TestCouriers::serviceReplyAfterTheDialogMoved()
{
    QFETCH(bool, reopened);
    QFETCH(bool, reordered);
    MyExpress* page = shownPage(couriers(3));
    auto* table = child<CTableWidget>(page, "myExpTable");
    auto* dialog = page->findChild<servtypedialog*>();
    auto* combo = child<QComboBox>(dialog, "servTypecmb");
    auto* ok = child<QPushButton>(dialog, "Okbtn");
    // The answer is held until the list is reordered or the dialog moved on,
    // however slow the machine.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kServiceType, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    emit serviceLink(table, 1)->linkActivated(QStringLiteral("在线支付+1"));
    combo->setCurrentIndex(0);
    ok->click();
    QTRY_COMPARE(m_service->count(kServiceType), 1);
    QCOMPARE(pairs(m_service->last()), (QStringList{"id=8101", "serviceType=0"}));
    if (reordered) {
        m_service->setReply(kList, listOf(QJsonArray{courier(2), courier(0), courier(1)}));
        page->hide();
        page->show();
        QTRY_COMPARE(m_service->count(kList), 2);
        QTRY_COMPARE(table->item(0, 1)->text(), QStringLiteral("快递2"));
    }
    if (reopened) {
        child<QPushButton>(dialog, "Cancelbtn")->click();
        emit serviceLink(table, 0)->linkActivated(QStringLiteral("在线支付+0"));
        QVERIFY(dialog->isVisible());
        QVERIFY(ok->isEnabled());
    }
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << table->item(row, 1)->text() + QLatin1Char(':') + column5(table, row);
    const QStringList expected = reordered ? QStringList{"快递2:在线支付", "快递0:在线支付", "快递1:货到付款"}
                                           : QStringList{"快递0:在线支付", "快递1:货到付款", "快递2:在线支付"};
    QCOMPARE(shown, expected);
    QCOMPARE(dialog->isVisible(), reopened);
    QVERIFY(ok->isEnabled());
    if (reopened) {
        // The dialog opened since still changes its own row.
        m_service->setReply(kServiceType, ScriptedReply::success(QJsonObject()));
        combo->setCurrentIndex(2);
        ok->click();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(pairs(m_service->last()), (QStringList{reordered ? "id=8102" : "id=8100", "serviceType=2"}));
        QCOMPARE(column5(table, 0), QStringLiteral("货到付款、在线支付"));
    }
}

// ---------------------------------------------------------------- partner pick-up man dialog

addreceiverdialog* TestCouriers::partnerDialog()
{
    auto* dialog = new addreceiverdialog(nullptr);
    dialog->setModal(false);
    m_widgets.append(dialog);
    return dialog;
}

void TestCouriers::fillPartner(addreceiverdialog* dialog, const QString& phone, const QString& name,
                               const QString& site)
{
    auto* phoneEdit = child<QLineEdit>(dialog, "PhonelineEdt");
    phoneEdit->clear();
    QTest::keyClicks(phoneEdit, phone);
    child<QLineEdit>(dialog, "ReceiverlineEdt")->setText(name);
    child<QLineEdit>(dialog, "SiteNamelineEdt")->setText(site);
}

void TestCouriers::saveBody_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("add, picked courier") << false
                                         << QStringList{"expMemberId=", "expNetId=1504", "expNetName=韵达快递",
                                                        "expSiteId=", "expSiteName=x&id=1", "id=",
                                                        "memberIsRegist=", "memberName=", "memberPhone=13912345678",
                                                        "siteAddressId=330106"};
    QTest::newRow("modify") << true
                            << QStringList{"expMemberId=72001", "expNetId=1502", "expNetName=中通快递",
                                           "expSiteId=61001", "expSiteName=x&id=1", "id=8101",
                                           "memberIsRegist=", "memberName=", "memberPhone=13912345678",
                                           "siteAddressId=330107"};
}

void TestCouriers::saveBody()
{
    QFETCH(bool, modify);
    QFETCH(QStringList, fields);
    m_service->setReply(kMember, ScriptedReply::success(QJsonObject{
                                     {"MEMBERINFOLIST",
                                      QJsonArray{QJsonObject{{"EXP_NET_ID", "1502"},
                                                             {"EXP_NET_NAME", "中通快递"},
                                                             {"EXP_SITE_ID", "61001"},
                                                             {"EXP_SITE_NAME", "杭州西湖网点"},
                                                             {"EXP_MEMBER_ID", "72001"},
                                                             {"SITE_ADDRESS_ID", "330107"},
                                                             {"MEMBER_NAME", "赵师傅"},
                                                             {"MEMBER_PHONE", "13812345678"}}}}}));
    addreceiverdialog* dialog = partnerDialog();
    QSignalSpy saved(dialog, &addreceiverdialog::saveSuccess);
    auto* courierEdit = child<ZORVA::gui::CExpListEdit>(dialog, "ExplineEdt");
    if (modify) {
        dialog->PrepareModify(QStringLiteral("8101"));
        QTRY_COMPARE(m_service->count(kMember), 1);
        QCOMPARE(m_service->requests(kMember).last().body, QByteArray("id=8101"));
        QTRY_COMPARE(courierEdit->text(), QStringLiteral("中通快递"));
        QCOMPARE(child<QLineEdit>(dialog, "PhonelineEdt")->text(), QStringLiteral("13812345678"));
        QCOMPARE(child<QLineEdit>(dialog, "ReceiverlineEdt")->text(), QStringLiteral("赵师傅"));
        QCOMPARE(child<QLineEdit>(dialog, "SiteNamelineEdt")->text(), QStringLiteral("杭州西湖网点"));
        // The company's couriers come for the duplicate check; the
        // record keeps its address.
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kAddress), 0);
        QTRY_COMPARE(m_service->count(kCompanyNets), 1);
    } else {
        dialog->PrepareAdd();
        QTRY_COMPARE(m_service->count(kAddress), 1);
        QTRY_COMPARE(m_service->count(kCompanyNets), 1);
        QTRY_VERIFY(testkit::transfersDone(dialog));
        // The picker's pick.
        emit courierEdit->SelectExpFinished(QStringLiteral("韵达快递"), QStringLiteral("1504"));
        courierEdit->setText(QStringLiteral("韵达快递"));
    }
    // A name of blanks passes the check and goes out trimmed.
    fillPartner(dialog, QStringLiteral("13912345678"), QStringLiteral("   "), QStringLiteral(" x&id=1 "));
    QTRY_COMPARE(m_service->count(kSite), 0);
    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->requests(kSave).first();
    QCOMPARE(pairs(save), fields);
    QTRY_COMPARE(saved.count(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestCouriers::lookupOnlyForAcceptableNumbers()
{
    addreceiverdialog* dialog = partnerDialog();
    dialog->PrepareAdd();
    auto* phone = child<QLineEdit>(dialog, "PhonelineEdt");
    QTest::keyClicks(phone, QStringLiteral("1391234567"));
    QTest::keyClick(phone, Qt::Key_Return);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSite), 0);
    QCOMPARE(m_boxes->count(), 0);
    QTest::keyClicks(phone, QStringLiteral("89"));
    QCOMPARE(phone->text(), QStringLiteral("13912345678"));
    QTest::keyClick(phone, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kSite), 1);
    QCOMPARE(m_service->last().body, QByteArray("phone=13912345678"));
    QTest::keyClick(phone, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kSite), 2);
}

// Two sites: the second one's values are taken and the fields locked. Then
// a number nobody knows opens them again and drops the ids the first look-up
// set, so they cannot link another pick-up man to the new number; what was
// typed stays.
void TestCouriers::lookupWithTwoSitesThenNone()
{
    auto site = [](int n) {
        return QJsonObject{{"COMPNAME", QStringLiteral("网点%1").arg(n)}, {"DELIVERNAME", QStringLiteral("收派员%1").arg(n)},
                           {"NETID", QStringLiteral("150%1").arg(n)},   {"NETNAME", QStringLiteral("快递%1").arg(n)},
                           {"REGISTFLAG", "1"},                         {"COMPID", QStringLiteral("6100%1").arg(n)},
                           {"DELIVERID", QStringLiteral("7200%1").arg(n)}};
    };
    m_service->setReply(kSite, ScriptedReply::success(QJsonObject{{"LISTSITE", QJsonArray{site(1), site(2)}}}));
    addreceiverdialog* dialog = partnerDialog();
    dialog->PrepareAdd();
    auto* phone = child<QLineEdit>(dialog, "PhonelineEdt");
    auto* courierEdit = child<QLineEdit>(dialog, "ExplineEdt");
    auto* siteEdit = child<QLineEdit>(dialog, "SiteNamelineEdt");
    auto* nameEdit = child<QLineEdit>(dialog, "ReceiverlineEdt");
    QTest::keyClicks(phone, QStringLiteral("13912345678"));
    QTest::keyClick(phone, Qt::Key_Return);
    QTRY_COMPARE(courierEdit->text(), QStringLiteral("快递2"));
    QCOMPARE(siteEdit->text(), QStringLiteral("网点2"));
    QCOMPARE(nameEdit->text(), QStringLiteral("收派员2"));
    QVERIFY(!courierEdit->isEnabled());
    QVERIFY(!siteEdit->isEnabled());
    QCOMPARE(siteEdit->styleSheet(), QStringLiteral("color: rgb(158, 158, 158);"));
    QCOMPARE(courierEdit->styleSheet(), QStringLiteral("color: rgb(158, 158, 158);"));

    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(pairs(m_service->last()).mid(0, 8),
             (QStringList{"expMemberId=72002", "expNetId=1502", "expNetName=快递2", "expSiteId=61002",
                          "expSiteName=网点2", "id=", "memberIsRegist=1", "memberName=收派员2"}));

    m_service->setReply(kSite, ScriptedReply::success(QJsonObject{{"LISTSITE", QJsonArray()}}));
    phone->clear();
    QTest::keyClicks(phone, QStringLiteral("13712345678"));
    QTest::keyClick(phone, Qt::Key_Return);
    QTRY_VERIFY(courierEdit->isEnabled());
    QVERIFY(siteEdit->isEnabled());
    QCOMPARE(siteEdit->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
    QCOMPARE(courierEdit->text(), QStringLiteral("快递2"));
    QCOMPARE(siteEdit->text(), QStringLiteral("网点2"));
    QCOMPARE(nameEdit->text(), QStringLiteral("收派员2"));
    dialog->show();
    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_COMPARE(m_service->count(kSave), 2);
    QCOMPARE(pairs(m_service->last()),
             (QStringList{"expMemberId=", "expNetId=1502", "expNetName=快递2", "expSiteId=", "expSiteName=网点2",
                          "id=", "memberIsRegist=", "memberName=收派员2", "memberPhone=13712345678",
                          "siteAddressId=330106"}));
}

void TestCouriers::checkOrder_data()
{
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");  // typed key by key
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << "" << "" << "" << "" << "请选择快递公司！";
    QTest::newRow("no courier comes first") << "" << "张" << "13912345678" << "站" << "请选择快递公司！";
    QTest::newRow("no name") << "中通快递" << "" << "13912345678" << "站" << "请填写收派员信息！";
    QTest::newRow("short phone") << "中通快递" << "张" << "1391234567" << "站" << "请填写合法的手机号！";
    QTest::newRow("no site") << "中通快递" << "张" << "13912345678" << "" << "请填写站点名称";
    QTest::newRow("phone with a bar") << "中通快递" << "张" << "1|912345678" << "站" << "请填写合法的手机号！";
    QTest::newRow("second digit 6") << "中通快递" << "张" << "16912345678" << "站" << "请填写合法的手机号！";
    QTest::newRow("blanks pass") << "中通快递" << " " << "13912345678" << " " << "";
}

// The first check that fails is told; nothing is sent.
void TestCouriers::checkOrder()
{
    QFETCH(QString, courier);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, site);
    QFETCH(QString, message);
    addreceiverdialog* dialog = partnerDialog();
    dialog->PrepareAdd();
    QTRY_COMPARE(m_service->count(kCompanyNets), 1);
    child<QLineEdit>(dialog, "ExplineEdt")->setText(courier);
    fillPartner(dialog, phone, name, site);
    child<QPushButton>(dialog, "savebtn")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kSave), 1);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QCOMPARE(child<QLineEdit>(dialog, "ReceiverlineEdt")->text(), name);
}

void TestCouriers::duplicateCourier_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("fromLookup");
    QTest::newRow("add, picked") << false << false;
    QTest::newRow("add, from the look-up") << false << true;
    QTest::newRow("modify the record of that courier") << true << false;
    QTest::newRow("modify, a look-up moves it to a courier the company has") << true << true;
}

// A courier the company has is refused for a new pick-up man, and for a
// record that a look-up moves to it; a record of that courier is modified,
// not refused as its own duplicate.
void TestCouriers::duplicateCourier()
{
    QFETCH(bool, modify);
    QFETCH(bool, fromLookup);
    m_service->setReply(kCompanyNets, ScriptedReply::success(QJsonObject{
                                          {"LISTNET", QJsonArray{QJsonObject{{"EXP_NET_ID", "1502"}, {"EXP_NET_NAME", "中通快递"}},
                                                                 QJsonObject{{"EXP_NET_ID", "1504"}, {"EXP_NET_NAME", "韵达快递"}}}}}));
    m_service->setReply(kMember, ScriptedReply::success(QJsonObject{
                                     {"MEMBERINFOLIST", QJsonArray{QJsonObject{{"EXP_NET_ID", "1502"},
                                                                               {"EXP_NET_NAME", "中通快递"},
                                                                               {"EXP_SITE_NAME", "西湖网点"},
                                                                               {"MEMBER_NAME", "赵师傅"},
                                                                               {"MEMBER_PHONE", "13812345678"}}}}}));
    m_service->setReply(kSite, ScriptedReply::success(QJsonObject{
                                   {"LISTSITE", QJsonArray{QJsonObject{{"COMPNAME", "西湖网点"}, {"DELIVERNAME", "钱师傅"},
                                                                       {"NETID", "1504"}, {"NETNAME", "韵达快递"}}}}}));
    addreceiverdialog* dialog = partnerDialog();
    auto* courierEdit = child<ZORVA::gui::CExpListEdit>(dialog, "ExplineEdt");
    // The map of an add made earlier with this dialog.
    dialog->PrepareAdd();
    QTRY_COMPARE(m_service->count(kCompanyNets), 1);
    QTRY_VERIFY(testkit::transfersDone(dialog));
    if (modify) {
        dialog->PrepareModify(QStringLiteral("8101"));
        QTRY_COMPARE(courierEdit->text(), QStringLiteral("中通快递"));
        QTRY_VERIFY(testkit::transfersDone(dialog));
    }
    if (fromLookup) {
        fillPartner(dialog, QStringLiteral("13912345678"), QString(), QString());
        QTest::keyClick(child<QLineEdit>(dialog, "PhonelineEdt"), Qt::Key_Return);
        QTRY_COMPARE(courierEdit->text(), QStringLiteral("韵达快递"));
    } else if (!modify) {
        emit courierEdit->SelectExpFinished(QStringLiteral("中通快递"), QStringLiteral("1502"));
        courierEdit->setText(QStringLiteral("中通快递"));
        fillPartner(dialog, QStringLiteral("13912345678"), QStringLiteral("张"), QStringLiteral("站"));
    }
    child<QPushButton>(dialog, "savebtn")->click();
    if (modify && !fromLookup) {
        QTRY_COMPARE(m_service->count(kSave), 1);
        QCOMPARE(m_service->requests(kSave).last().field("id"), QStringLiteral("8101"));
        QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("该快递公司已添加！"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
}

void TestCouriers::saveAnswers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject{{"USERTAKEMEMBERID", "9001"}}) << "";
    QTest::newRow("success without the id") << ScriptedReply::success(QJsonObject{{"MSG", "该收派员已存在"}})
                                            << "该收派员已存在";
    QTest::newRow("refused") << ScriptedReply::error("站点不存在") << "保存失败：站点不存在";
    QTest::newRow("lost in transport") << ScriptedReply::dropped() << "*";
}

// 保存 waits for its answer and comes back with it, also when the request is
// lost on the way; only a save that took signals the page and hides.
void TestCouriers::saveAnswers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    addreceiverdialog* dialog = partnerDialog();
    QSignalSpy saved(dialog, &addreceiverdialog::saveSuccess);
    dialog->PrepareAdd();
    dialog->show();
    QTRY_COMPARE(m_service->count(kCompanyNets), 1);
    child<QLineEdit>(dialog, "ExplineEdt")->setText(QStringLiteral("中通快递"));
    fillPartner(dialog, QStringLiteral("13912345678"), QStringLiteral("张"), QStringLiteral("站"));
    m_service->setReply(kSave, reply);
    auto* save = child<QPushButton>(dialog, "savebtn");
    save->click();
    QVERIFY(!save->isEnabled());
    save->click();
    QTRY_VERIFY(m_service->count(kSave) >= 1);
    QTRY_VERIFY(save->isEnabled());
    // Qt itself sends a post again once when its connection drops.
    if (message != QLatin1String("*"))
        QCOMPARE(m_service->count(kSave), 1);
    if (message.isEmpty()) {
        QCOMPARE(saved.count(), 1);
        QVERIFY(!dialog->isVisible());
        // The next add starts empty.
        dialog->PrepareAdd();
        for (const char* name : {"ExplineEdt", "PhonelineEdt", "ReceiverlineEdt", "SiteNamelineEdt"})
            QCOMPARE(child<QLineEdit>(dialog, name)->text(), QString());
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    if (message != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(saved.count(), 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QLineEdit>(dialog, "ReceiverlineEdt")->text(), QStringLiteral("张"));
}

void TestCouriers::repliesOfAnEarlierForm_data()
{
    QTest::addColumn<QString>("late");  // the request whose answer comes late
    QTest::addColumn<QString>("first");  // "add" or "modify": the form left
    QTest::addColumn<QString>("then");   // "add", "modify", or "retyped": the same form, another number
    QTest::newRow("member reply of a modify, then an add") << QString(kMember) << "modify" << "add";
    QTest::newRow("look-up of an add, then a modify") << QString(kSite) << "add" << "modify";
    QTest::newRow("look-up of an add, then another add") << QString(kSite) << "add" << "add";
    QTest::newRow("look-up of a number typed over") << QString(kSite) << "add" << "retyped";
    QTest::newRow("save of an add, then a modify") << QString(kSave) << "add" << "modify";
    QTest::newRow("save of an add, then another add") << QString(kSave) << "add" << "add";
}

// The dialog serves every add and modify of its page: what the form the
// user left asked for changes nothing of the one prepared since, and a
// look-up answers only the number it was sent for. A save of a form left
// still tells the page, which asks for its list again.
void TestCouriers::repliesOfAnEarlierForm()
{
    QFETCH(QString, late);
    QFETCH(QString, first);
    QFETCH(QString, then);
    const QJsonObject record{{"EXP_NET_ID", "1502"},     {"EXP_NET_NAME", "中通快递"},      {"EXP_SITE_ID", "61001"},
                             {"EXP_SITE_NAME", "西湖网点"}, {"EXP_MEMBER_ID", "72001"},       {"SITE_ADDRESS_ID", "330107"},
                             {"MEMBER_NAME", "赵师傅"},    {"MEMBER_PHONE", "13812345678"}};
    const ScriptedReply member = ScriptedReply::success(QJsonObject{{"MEMBERINFOLIST", QJsonArray{record}}});
    const ScriptedReply site = ScriptedReply::success(QJsonObject{
        {"LISTSITE", QJsonArray{QJsonObject{{"COMPNAME", "古荡网点"},
                                            {"DELIVERNAME", "钱师傅"},
                                            {"NETID", "1504"},
                                            {"NETNAME", "韵达快递"},
                                            {"REGISTFLAG", "1"},
                                            {"COMPID", "61009"},
                                            {"DELIVERID", "72009"}}}}});
    m_service->setReply(kMember, member);
    m_service->setReply(kSite, site);
    const ScriptedReply lateReply = late == QLatin1String(kMember) ? member
                                    : late == QLatin1String(kSite)
                                        ? site
                                        : ScriptedReply::success(QJsonObject{{"USERTAKEMEMBERID", "9001"}});
    // The left form's answer is held until the next form is prepared.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(late, lateReply.heldUntil([answer] { return *answer; }));
    addreceiverdialog* dialog = partnerDialog();
    QSignalSpy saved(dialog, &addreceiverdialog::saveSuccess);
    auto* courierEdit = child<ZORVA::gui::CExpListEdit>(dialog, "ExplineEdt");
    auto* phone = child<QLineEdit>(dialog, "PhonelineEdt");
    auto* save = child<QPushButton>(dialog, "savebtn");

    // The first form, left with its request on the way.
    dialog->show();
    if (first == QLatin1String("modify")) {
        dialog->PrepareModify(QStringLiteral("8107"));
    } else {
        dialog->PrepareAdd();
        QTRY_VERIFY(testkit::transfersDone(dialog));
        emit courierEdit->SelectExpFinished(QStringLiteral("申通快递"), QStringLiteral("1506"));
        courierEdit->setText(QStringLiteral("申通快递"));
        fillPartner(dialog, QStringLiteral("13912345678"), QStringLiteral("张"), QStringLiteral("站"));
        if (late == QLatin1String(kSite))
            emit phone->editingFinished();
        else
            save->click();
    }
    QTRY_COMPARE(m_service->count(late), 1);
    m_service->setReply(late, late == QLatin1String(kSave)
                                  ? ScriptedReply::success(QJsonObject{{"USERTAKEMEMBERID", "9002"}})
                                  : lateReply);

    // The next form, or another number typed, then the late answer.
    if (then == QLatin1String("retyped")) {
        phone->setText(QStringLiteral("13712345678"));
    } else {
        child<QPushButton>(dialog, "cancelbtn")->click();
        QVERIFY(!dialog->isVisible());
        dialog->show();
    }
    if (then == QLatin1String("modify")) {
        dialog->PrepareModify(QStringLiteral("8101"));
        QTRY_COMPARE(courierEdit->text(), QStringLiteral("中通快递"));
    } else if (then == QLatin1String("add")) {
        dialog->PrepareAdd();
        emit courierEdit->SelectExpFinished(QStringLiteral("圆通速递"), QStringLiteral("1503"));
        courierEdit->setText(QStringLiteral("圆通速递"));
        child<QLineEdit>(dialog, "ReceiverlineEdt")->setText(QStringLiteral("孙师傅"));
        child<QLineEdit>(dialog, "SiteNamelineEdt")->setText(QStringLiteral("文三网点"));
        phone->setText(QStringLiteral("13712345678"));
        QVERIFY(save->isEnabled());
    }
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());
    QVERIFY(dialog->isVisible());
    QVERIFY(save->isEnabled());
    QVERIFY(courierEdit->isEnabled() == (then != QLatin1String("modify")));
    QTRY_COMPARE(saved.count(), late == QLatin1String(kSave) ? 1 : 0);
    QCOMPARE(m_boxes->count(), 0);

    const int saves = m_service->count(kSave);
    save->click();
    QTRY_COMPARE(m_service->count(kSave), saves + 1);
    QStringList expected;
    if (then == QLatin1String("modify"))
        expected = QStringList{"expMemberId=72001", "expNetId=1502",      "expNetName=中通快递", "expSiteId=61001",
                               "expSiteName=西湖网点", "id=8101",            "memberIsRegist=",   "memberName=赵师傅",
                               "memberPhone=13812345678", "siteAddressId=330107"};
    else if (then == QLatin1String("add"))
        expected = QStringList{"expMemberId=",        "expNetId=1503", "expNetName=圆通速递",        "expSiteId=",
                               "expSiteName=文三网点", "id=",           "memberIsRegist=",           "memberName=孙师傅",
                               "memberPhone=13712345678", "siteAddressId=330106"};
    else
        expected = QStringList{"expMemberId=",  "expNetId=1506", "expNetName=申通快递",        "expSiteId=",
                               "expSiteName=站", "id=",           "memberIsRegist=",           "memberName=张",
                               "memberPhone=13712345678", "siteAddressId=330106"};
    QCOMPARE(pairs(m_service->requests(kSave).last()), expected);
    QTRY_VERIFY(!dialog->isVisible());
}

void TestCouriers::modifyLocksTheCourier()
{
    addreceiverdialog* dialog = partnerDialog();
    dialog->show();
    dialog->PrepareModify(QStringLiteral("8101"));
    auto* courierEdit = child<ZORVA::gui::CExpListEdit>(dialog, "ExplineEdt");
    QVERIFY(!courierEdit->isEnabled());
    QTest::mouseClick(courierEdit, Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(!courierEdit->findChild<ZORVA::control_base::explistdialog*>());
    QVERIFY(child<QLineEdit>(dialog, "SiteNamelineEdt")->isEnabled());

    // An add opens the field again, and a plain click opens the picker.
    dialog->PrepareAdd();
    QVERIFY(courierEdit->isEnabled());
    m_boxes->setEnabled(false);
    QTest::mouseClick(courierEdit, Qt::LeftButton);
    auto* picker = courierEdit->findChild<ZORVA::control_base::explistdialog*>();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    picker->hide();
    m_boxes->setEnabled(true);
}

// A look-up that locked the courier and the site does not lock the next add.
void TestCouriers::newAddStartsOpen()
{
    m_service->setReply(kSite, ScriptedReply::success(QJsonObject{
                                   {"LISTSITE", QJsonArray{QJsonObject{{"COMPNAME", "西湖网点"}, {"NETID", "1504"},
                                                                       {"NETNAME", "韵达快递"}, {"COMPID", "61001"}}}}}));
    addreceiverdialog* dialog = partnerDialog();
    dialog->PrepareAdd();
    fillPartner(dialog, QStringLiteral("13912345678"), QString(), QString());
    QTest::keyClick(child<QLineEdit>(dialog, "PhonelineEdt"), Qt::Key_Return);
    auto* siteEdit = child<QLineEdit>(dialog, "SiteNamelineEdt");
    QTRY_VERIFY(!siteEdit->isEnabled());
    dialog->PrepareAdd();
    QVERIFY(siteEdit->isEnabled());
    QVERIFY(child<QLineEdit>(dialog, "ExplineEdt")->isEnabled());
    QCOMPARE(siteEdit->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
    QCOMPARE(siteEdit->text(), QString());
}

// ---------------------------------------------------------------- screenshots

void TestCouriers::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* tab = new MyExpressTab(nullptr);
    m_widgets.append(tab);
    tab->resize(1100, 640);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    auto* page = tab->findChild<MyExpress*>();
    auto* table = child<CTableWidget>(page, "myExpTable");
    QTRY_COMPARE(table->rowCount(), 3);
    QTRY_VERIFY(child<QLabel>(page, "moneylbl")->text().contains(QStringLiteral(">5</b>")));
    QCOMPARE(column5(table, 1), QStringLiteral("货到付款、在线支付"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(tab, "couriers_common")));

    // A pick-up man added: the number finds a site of a courier the
    // company has not added yet.
    auto* dialog = page->findChild<addreceiverdialog*>();
    dialog->setModal(false);
    child<QPushButton>(page, "Btn_add")->click();
    QVERIFY(dialog->isVisible());
    QTest::keyClicks(child<QLineEdit>(dialog, "PhonelineEdt"), QStringLiteral("13612345678"));
    QTest::keyClick(child<QLineEdit>(dialog, "PhonelineEdt"), Qt::Key_Return);
    QTRY_COMPARE(child<QLineEdit>(dialog, "ExplineEdt")->text(), QStringLiteral("圆通速递"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "couriers_partner_after_lookup")));
    const int lists = m_service->count(kList);
    child<QPushButton>(dialog, "savebtn")->click();
    QTRY_VERIFY(!dialog->isVisible());
    QTRY_COMPARE(m_service->count(kList), lists + 1);

    // A service type changed.
    auto* types = page->findChild<servtypedialog*>();
    types->setModal(false);
    emit serviceLink(table, 0)->linkActivated(QStringLiteral("在线支付+0"));
    child<QComboBox>(types, "servTypecmb")->setCurrentIndex(0);
    child<QPushButton>(types, "Okbtn")->click();
    QTRY_COMPARE(column5(table, 0), QStringLiteral("货到付款"));
}

QTEST_MAIN(TestCouriers)
#include "tst_couriers.moc"
