// Scan-to-verify with weight and cost, the shipping page with its shipment
// confirmation, and the trade-synchronisation dialog, against the
// in-process web service.
#include "control_base/cdateedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/synctrade.h"
#include "public/clock.h"
#include "sending/sendscan.h"

#include "fakeservice.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::gui::SendScan;

namespace {

const QDateTime kNow(QDate(2015, 6, 8), QTime(10, 30, 0));
const char kShops[] = "queryShopInfo";
const char kPull[] = "pullTradesOrderProcessMainAction";
const char kHistoryPull[] = "pullHisTradesOrderProcessMainAction";

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QStringList keysOf(const RecordedRequest& request)
{
    QStringList keys;
    for (const auto& field : request.fields)
        keys << field.first;
    return keys;
}

QJsonObject shop(const QString& id, const QString& name, const QString& expires)
{
    return QJsonObject{{"ID", id}, {"SHOPNAME", name}, {"R2_EXPIRES_TIME", expires}};
}

ScriptedReply shopList(const QJsonArray& shops)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}});
}

ScriptedReply pulled(const QJsonValue& count, const QString& message = QStringLiteral("甲店同步了3笔订单"))
{
    return ScriptedReply::success(QJsonObject{{"MSG", message}, {"COUNT", count}});
}

const QString kLive = QStringLiteral("2016-01-01 00:00:00");
const QString kDead = QStringLiteral("2015-06-01 00:00:00");

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(action));
    return QJsonDocument::fromJson(file.readAll()).object();
}


// ---- scan page fixtures
const char kScanList[] = "findTradeInfoWeight";
const char kGoods[] = "findItemWeight";
const char kWeightEstimate[] = "toCountWeight";
const char kCostEstimate[] = "countFeeWeight";
const char kSave[] = "saveFeeWeight";

QJsonObject scanTrade(int n, const QString& state = QStringLiteral("0"))
{
    return QJsonObject{{"ID", QString::number(770000 + n)},
                       {"TID", QString::number(3912000000 + n)},
                       {"PC_STATUS", state},
                       {"BUYER_NICK", QStringLiteral("buyer%1").arg(n)},
                       {"RECEIVER_NAME", QStringLiteral("收件人%1").arg(n)},
                       {"RECEIVER_STATE", "广东省"},
                       {"RECEIVER_CITY", "深圳市"},
                       {"RECEIVER_DISTRICT", "南山区"},
                       {"RECEIVER_ADDRESS", QStringLiteral("科技园%1号").arg(n)},
                       {"EXP_WAYBILL_NUM", QString::number(1900000000 + n)},
                       {"EXP_NET_NAME", "圆通速递"},
                       {"EXP_NET_ID", "7"},
                       {"PC_FEE", "6.5"},
                       {"BUYER_POST_FEE", "10.00"},
                       {"RECEIVER_PROVINCE_ID", "440000"},
                       {"RECEIVER_CITY_ID", "440300"},
                       {"RECEIVER_COUNTY_ID", QString::number(440300 + n)}};
}

ScriptedReply scanList(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", QString::number(list.size())}, {"TOTALPAGE", "1"}, {"LIST", list}});
}

QJsonObject goodsItem(const QString& title, const QString& weight, const QString& fee)
{
    return QJsonObject{{"TITLE", title},       {"OUTER_ID", "C-1"}, {"SKU_PROPERTIES_NAME", "颜色:白"},
                       {"NUM", "1"},           {"PC_WEIGHT", weight}, {"PC_FEE", fee}};
}

ScriptedReply goods(const QJsonArray& items)
{
    return ScriptedReply::success(QJsonObject{{"ITEMLIST", items}});
}
} // namespace

class TestSending : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // trade synchronisation
    void syncCount_data();
    void syncCount();
    void syncTimeBodyAndDefaultDates();
    void syncTradeNumbersIntact();
    void syncExpiry_data();
    void syncExpiry();
    void syncFailureText_data();
    void syncFailureText();
    void syncInputChecks_data();
    void syncInputChecks();
    void syncShopListRefused_data();
    void syncShopListRefused();
    void syncResetKeepsModeAndDates();
    void syncLateShopListPullsOnce();
    void syncProgressEnds_data();
    void syncProgressEnds();

    // scan page
    void scanListAndScanBodies_data();
    void scanListAndScanBodies();
    void scannerInput_data();
    void scannerInput();
    void scanOfVerifiedTradeSwitchesTab();
    void scanWithoutMatch();
    void verifiedGoodsSums();
    void blankRowClickSendsNothing();
    void repliesOfEarlierListsDropped();

    // weight and cost
    void modeBoxes_data();
    void modeBoxes();
    void estimateChain();
    void estimateNeedsATrade();
    void confirmChecks_data();
    void confirmChecks();
    void confirmWaitsForTheSave();
    void failedSaveStaysUnverified_data();
    void failedSaveStaysUnverified();
    void lateEstimateIgnored_data();
    void lateEstimateIgnored();

    void screenshots();

private:
    SyncTrade* makeSync();
    void confirmAndWait(SyncTrade* dialog);
    SendScan* makeScan(const QJsonArray& list);
    void scanNumber(SendScan* page, const QString& number);
    SendScan* scanPageWithTrade();

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestSending::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    ZORVA::setClockForTesting([] { return kNow; });
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", "乙店", kDead)}));
    m_service->setReply(kPull, pulled("3"));
    m_service->setReply(kHistoryPull, pulled("3"));
    m_service->setReply(kScanList, scanList({}));
    m_service->setReply(kGoods, goods({goodsItem("T恤", "0.5", "2")}));
    m_service->setReply(kWeightEstimate, ScriptedReply::success(QJsonObject{{"WEIGHT", "2.5"}}));
    m_service->setReply(kCostEstimate, ScriptedReply::success(QJsonObject{{"FEE", "12"}}));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
}

void TestSending::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    ZORVA::setClockForTesting({});
    delete m_boxes;
    delete m_env;
    delete m_service;
}

// ---------------------------------------------------------------- trade synchronisation

// A dialog with its shop box filled; closing deletes it, as the title bar's do.
SyncTrade* TestSending::makeSync()
{
    auto* dialog = new SyncTrade(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_widgets << dialog;
    auto* shops = child<QComboBox>(dialog, "m_shopCombo");
    const int before = m_service->count(kShops);
    if (!QTest::qWaitFor([&] { return m_service->count(kShops) > before; }))
        qWarning("no shop list asked");
    (void)QTest::qWaitFor([&] { return shops->count() > 0; }, 1000);
    QTest::qWait(20);
    return dialog;
}

// "确定", then the finished view.
void TestSending::confirmAndWait(SyncTrade* dialog)
{
    child<QPushButton>(dialog, "m_okButton")->click();
    auto* ok = child<QPushButton>(dialog, "m_okButton");
    if (!QTest::qWaitFor([&] { return !ok->isHidden(); }))
        qWarning("no finished view");
}

void TestSending::syncCount_data()
{
    QTest::addColumn<QJsonValue>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("newTrades");
    QTest::newRow("none") << QJsonValue("0") << "甲店同步了0笔订单" << 0 << false;
    QTest::newRow("three") << QJsonValue("3") << "甲店同步了3笔订单" << 3 << true;
    QTest::newRow("JSON number") << QJsonValue(3) << "甲店同步了3笔订单" << 0 << false;
    QTest::newRow("not a number") << QJsonValue("3笔") << "x" << 0 << false;
    QTest::newRow("markup in the message") << QJsonValue("2") << "<b>甲店</b>&同步" << 2 << true;
}

void TestSending::syncCount()
{
    QFETCH(QJsonValue, count);
    QFETCH(QString, message);
    QFETCH(int, reported);
    QFETCH(bool, newTrades);
    m_service->setReply(kPull, pulled(count, message));
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);

    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kPull), 1);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), QStringLiteral("同步完成！<br>") + message.toHtmlEscaped());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:30:00"));
    QCOMPARE(finished.first().at(1).toInt(), reported);
    QVERIFY(child<QPushButton>(dialog, "m_cancelButton")->isHidden());
    QVERIFY(!dialog->findChild<QMovie*>());

    QPointer<SyncTrade> alive(dialog);
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(succeeded.count(), newTrades ? 1 : 0);
    QTRY_VERIFY(alive.isNull());
}

void TestSending::syncTimeBodyAndDefaultDates()
{
    SyncTrade* dialog = makeSync();
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->text(), QStringLiteral("2015-06-01"));
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_endDate")->text(), QStringLiteral("2015-06-08"));
    QVERIFY(child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("-"));
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);

    // The time reported is when the pull went out, not the click nor the reply.
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive)}).delayed(150));
    m_service->setReply(kPull, pulled("1").delayed(150));
    QDateTime now = kNow;
    ZORVA::setClockForTesting([&now] { return now; });
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("提示信息"));
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), QStringLiteral("正在从淘宝同步交易，请耐心等待..."));
    QVERIFY(dialog->findChild<QMovie*>());
    QVERIFY(child<QPushButton>(dialog, "m_okButton")->isHidden());
    now = kNow.addSecs(60);
    QTRY_COMPARE(m_service->count(kPull), 1);
    now = kNow.addSecs(120);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:31:00"));

    const RecordedRequest pull = m_service->requests(kPull).first();
    QCOMPARE(keysOf(pull), (QStringList{"shopId", "optype", "start", "end"}));
    QCOMPARE(pull.field("shopId"), QStringLiteral("3001"));
    QCOMPARE(pull.field("optype"), QStringLiteral("times"));
    QCOMPARE(pull.field("start"), QStringLiteral("2015-06-01 00:00:00"));
    QCOMPARE(pull.field("end"), QStringLiteral("2015-06-08 23:59:59"));
}

void TestSending::syncTradeNumbersIntact()
{
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    child<QRadioButton>(dialog, "m_tidRadio")->click();
    QVERIFY(!child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QVERIFY(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("交易号："));
    const QString numbers = QStringLiteral("3912001,3912002\n3912003 3912004&id=9\r\n");
    child<QPlainTextEdit>(dialog, "m_tidEdit")->setPlainText(numbers);

    confirmAndWait(dialog);
    const RecordedRequest pull = m_service->last();
    QCOMPARE(pull.action, QString(kPull));
    QCOMPARE(keysOf(pull), (QStringList{"shopId", "optype", "tids"}));
    QCOMPARE(pull.field("optype"), QStringLiteral("tids"));
    QCOMPARE(pull.field("tids"), child<QPlainTextEdit>(dialog, "m_tidEdit")->toPlainText());
    QVERIFY(pull.field("tids").contains(QLatin1Char('\n')));
    // A pull by trade numbers reports its time too.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QStringLiteral("2015-06-08 10:30:00"));
}

void TestSending::syncExpiry_data()
{
    QTest::addColumn<QString>("expires");
    QTest::addColumn<bool>("pulls");
    QTest::newRow("live") << kLive << true;
    QTest::newRow("run out") << kDead << false;
    QTest::newRow("this very second") << QStringLiteral("2015-06-08 10:30:00") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("unreadable") << QStringLiteral("2015/06/01") << true;
}

void TestSending::syncExpiry()
{
    QFETCH(QString, expires);
    QFETCH(bool, pulls);
    const QString name = QStringLiteral("乙&<店>");
    m_service->setReply(kShops, shopList({shop("3001", "甲店", kLive), shop("3002", name, expires)}));
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    // An expired shop is listed all the same.
    auto* shops = child<QComboBox>(dialog, "m_shopCombo");
    QCOMPARE(shops->count(), 2);
    QCOMPARE(shops->itemText(1), name);
    shops->setCurrentIndex(1);
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kShops), 2);
    if (pulls) {
        QTRY_COMPARE(m_service->count(kPull), 1);
        QCOMPARE(m_service->last().field("shopId"), QStringLiteral("3002"));
        QTRY_COMPARE(finished.count(), 1);
        return;
    }
    QTRY_COMPARE(child<QLabel>(dialog, "m_tipLabel")->text(),
                 QStringLiteral("店铺:乙&amp;&lt;店&gt; 授权过期；<br>"));
    QTest::qWait(50);
    QCOMPARE(m_service->count(kPull), 0);
    QVERIFY(child<QLabel>(dialog, "m_movieLabel")->isHidden());
    QVERIFY(!dialog->findChild<QMovie*>());
    QVERIFY(child<QPushButton>(dialog, "m_okButton")->isHidden());
    QVERIFY(child<QPushButton>(dialog, "m_cancelButton")->isHidden());
}

void TestSending::syncFailureText_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("tip");
    QTest::newRow("current trades") << false << "同步交易失败！";
    QTest::newRow("history trades") << true << "同步交易失败！店铺&lt;甲&gt;不存在";
}

void TestSending::syncFailureText()
{
    QFETCH(bool, history);
    QFETCH(QString, tip);
    m_service->setReply(kPull, ScriptedReply::error(QStringLiteral("店铺<甲>不存在")));
    m_service->setReply(kHistoryPull, ScriptedReply::error(QStringLiteral("店铺<甲>不存在")));
    SyncTrade* dialog = makeSync();
    dialog->setHistoryMode(history);
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);
    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kHistoryPull), history ? 1 : 0);
    QCOMPARE(m_service->count(kPull), history ? 0 : 1);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), tip);
    QCOMPARE(finished.count(), 0);
    child<QPushButton>(dialog, "m_okButton")->click();
    QCOMPARE(succeeded.count(), 0);
}

void TestSending::syncInputChecks_data()
{
    QTest::addColumn<QJsonArray>("shops");
    QTest::addColumn<bool>("byNumbers");
    QTest::addColumn<QString>("box");
    QTest::newRow("no shop") << QJsonArray() << false << "请选择店铺！";
    QTest::newRow("shop without id") << QJsonArray{QJsonObject{{"SHOPNAME", "甲店"}}} << false << "请选择店铺！";
    QTest::newRow("no trade numbers") << QJsonArray{shop("3001", "甲店", kLive)} << true << "交易号不能为空！";
}

void TestSending::syncInputChecks()
{
    QFETCH(QJsonArray, shops);
    QFETCH(bool, byNumbers);
    QFETCH(QString, box);
    m_service->setReply(kShops, shopList(shops));
    SyncTrade* dialog = makeSync();
    if (byNumbers)
        child<QRadioButton>(dialog, "m_tidRadio")->click();
    child<QPushButton>(dialog, "m_okButton")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, box);
    QTest::qWait(50);
    QCOMPARE(m_service->count(), 1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("同步交易"));
    QVERIFY(!child<QPushButton>(dialog, "m_okButton")->isHidden());
    QVERIFY(child<QLabel>(dialog, "m_tipLabel")->isHidden());
}

void TestSending::syncShopListRefused_data()
{
    QTest::addColumn<bool>("atConfirm");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");
    QTest::newRow("box list, error") << false << ScriptedReply::error("公司<已停用>") << "公司<已停用>";
    QTest::newRow("box list, other result")
        << false << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "获取店铺信息失败！";
    QTest::newRow("pull list, error") << true << ScriptedReply::error("公司已停用") << "公司已停用";
}

void TestSending::syncShopListRefused()
{
    QFETCH(bool, atConfirm);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    if (atConfirm)
        m_service->queueReply(kShops, shopList({shop("3001", "甲店", kLive)}));
    m_service->setReply(kShops, reply);
    auto* dialog = new SyncTrade(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_widgets << dialog;
    QPointer<SyncTrade> alive(dialog);
    if (atConfirm) {
        QTRY_COMPARE(child<QComboBox>(dialog, "m_shopCombo")->count(), 1);
        child<QPushButton>(dialog, "m_okButton")->click();
    }
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(ZORVA::gui::CMessageBox::plainText(m_boxes->last().text), ZORVA::gui::CMessageBox::plainText(box));
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(m_service->count(kPull), 0);
}

void TestSending::syncResetKeepsModeAndDates()
{
    SyncTrade* dialog = makeSync();
    QSignalSpy succeeded(dialog, &SyncTrade::SyncSucc);
    child<QRadioButton>(dialog, "m_tidRadio")->click();
    child<QPlainTextEdit>(dialog, "m_tidEdit")->setPlainText(QStringLiteral("3912001"));
    child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->setText(QStringLiteral("2015-05-01"));
    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kPull), 1);

    dialog->setHistoryMode(true);
    dialog->resetDialog();
    QTRY_COMPARE(m_service->count(kShops), 3);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("同步交易"));
    QVERIFY(child<QLabel>(dialog, "m_tipLabel")->isHidden());
    QVERIFY(child<QLabel>(dialog, "m_movieLabel")->isHidden());
    QVERIFY(!child<QPushButton>(dialog, "m_cancelButton")->isHidden());
    QVERIFY(child<QRadioButton>(dialog, "m_tidRadio")->isChecked());
    QVERIFY(!child<QPlainTextEdit>(dialog, "m_tidEdit")->isHidden());
    QVERIFY(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->isHidden());
    QCOMPARE(child<QLabel>(dialog, "m_sepLabel")->text(), QStringLiteral("交易号："));
    QCOMPARE(child<QPlainTextEdit>(dialog, "m_tidEdit")->toPlainText(), QStringLiteral("3912001"));
    child<QRadioButton>(dialog, "m_timeRadio")->click();
    QCOMPARE(child<ZORVA::gui::CDateEdit>(dialog, "m_startDate")->text(), QStringLiteral("2015-05-01"));

    // A fresh use: "确定" pulls again instead of closing, in history mode now.
    QTest::qWait(50);
    confirmAndWait(dialog);
    QCOMPARE(m_service->count(kHistoryPull), 1);
    QCOMPARE(m_service->last().field("start"), QStringLiteral("2015-05-01 00:00:00"));
    QCOMPARE(succeeded.count(), 0);
}

void TestSending::syncLateShopListPullsOnce()
{
    SyncTrade* dialog = makeSync();
    // The reset's list for the box comes late, after "确定" asked for the
    // list that decides the pull.
    m_service->queueReply(kShops, shopList({shop("3001", "甲店", kLive)}).delayed(400));
    dialog->resetDialog();
    QTRY_COMPARE(m_service->count(kShops), 2);
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kPull), 1);
    QTest::qWait(600);
    QCOMPARE(m_service->count(kPull), 1);
    QCOMPARE(m_service->count(kShops), 3);
}

void TestSending::syncProgressEnds_data()
{
    QTest::addColumn<QString>("failing");  // the action whose request ends badly
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("boxes");
    QTest::newRow("chosen shop gone") << kShops << shopList({shop("3009", "丙店", kLive)}) << "获取店铺信息失败！" << 0;
    QTest::newRow("shop list transfer fails") << kShops << ScriptedReply::httpStatus(503) << "同步交易失败！" << 1;
    QTest::newRow("pull transfer fails") << kPull << ScriptedReply::httpStatus(503) << "同步交易失败！" << 1;
    QTest::newRow("pull reply not JSON") << kPull << ScriptedReply::raw("busy", "text/plain") << "同步交易失败！" << 0;
}

void TestSending::syncProgressEnds()
{
    QFETCH(QString, failing);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, tip);
    QFETCH(int, boxes);
    SyncTrade* dialog = makeSync();
    QSignalSpy finished(dialog, &SyncTrade::notifySyncFinished);
    m_service->setReply(failing, reply);
    confirmAndWait(dialog);
    QCOMPARE(child<QLabel>(dialog, "m_tipLabel")->text(), tip);
    QVERIFY(!dialog->findChild<QMovie*>());
    QCOMPARE(m_boxes->count(), boxes);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_service->count(kPull), failing == QLatin1String(kPull) ? 1 : 0);
}


// ---------------------------------------------------------------- scan page

// The page shown with its first list in.
SendScan* TestSending::makeScan(const QJsonArray& list)
{
    m_service->setReply(kScanList, scanList(list));
    auto* page = new SendScan(nullptr);
    m_widgets << page;
    page->resize(1300, 800);
    page->show();
    if (!QTest::qWaitFor([&] { return m_service->count(kScanList) == 1; }))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "m_uncheckedTable");
    (void)QTest::qWaitFor([&] { return table->rowCount() == list.size() && (list.isEmpty() || table->item(0, 1)); },
                          2000);
    QTest::qWait(20);
    return page;
}

// A scanner types the number and ends with Enter.
void TestSending::scanNumber(SendScan* page, const QString& number)
{
    auto* edit = child<QLineEdit>(page, "m_scanEdit");
    edit->clear();
    QTest::keyClicks(edit, number);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The page with one unverified trade, clicked: a current trade, a scan text.
SendScan* TestSending::scanPageWithTrade()
{
    SendScan* page = makeScan({scanTrade(1), scanTrade(2)});
    emit child<CTableWidget>(page, "m_uncheckedTable")->cellClicked(0, 3);
    auto* goodsTable = child<CTableWidget>(page, "m_goodsTable");
    if (!QTest::qWaitFor([&] { return goodsTable->rowCount() == 1; }))
        qWarning("no goods");
    m_service->clearRequests();
    return page;
}

void TestSending::scanListAndScanBodies_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("goods");
    QTest::newRow("shown") << "" << QByteArray("page=1&rows=50&pcStatus=0") << QByteArray();
    QTest::newRow("verified tab") << "tab" << QByteArray("page=1&rows=50&pcStatus=1") << QByteArray();
    QTest::newRow("page size") << "size" << QByteArray("page=1&rows=300&pcStatus=0") << QByteArray();
    QTest::newRow("scan") << "scan"
                          << QByteArray("_search=''&nd=''&rows=10&page=1&sidx=''&sord=''&param=3912000001")
                          << QByteArray("param=3912000001");
}

void TestSending::scanListAndScanBodies()
{
    QFETCH(QString, step);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, goods);
    SendScan* page = makeScan({scanTrade(1)});
    if (step == QLatin1String("tab"))
        child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    else if (step == QLatin1String("size"))
        page->findChild<QComboBox*>("count_comboBox")->setCurrentText("300");
    else if (step == QLatin1String("scan"))
        scanNumber(page, "3912000001");
    QTRY_COMPARE(m_service->count(kScanList), step.isEmpty() ? 1 : 2);
    QCOMPARE(m_service->requests(kScanList).last().body, list);
    QTRY_COMPARE(m_service->count(kGoods), goods.isEmpty() ? 0 : 1);
    if (!goods.isEmpty())
        QCOMPARE(m_service->requests(kGoods).last().body, goods);
}

void TestSending::scannerInput_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::newRow("digits") << "3912000001" << "3912000001";
    QTest::newRow("letters and blanks dropped") << "A39 12-0b" << "39120";
    QTest::newRow("nothing but letters") << "abc" << "";
    QTest::newRow("nothing") << "" << "";
}

void TestSending::scannerInput()
{
    QFETCH(QString, keys);
    QFETCH(QString, field);
    SendScan* page = makeScan({});
    scanNumber(page, keys);
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), field);
    QTest::qWait(100);
    QCOMPARE(m_service->count(kScanList), field.isEmpty() ? 1 : 2);
    QCOMPARE(m_service->count(kGoods), field.isEmpty() ? 0 : 1);
    if (!field.isEmpty())
        QCOMPARE(m_service->last().field("param"), field);
    // Enter on an empty field does nothing, not even the warning.
    QVERIFY(child<QLabel>(page, "m_warnLabel")->isHidden());
    // The scanned number stays in the field.
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), field);
}

void TestSending::scanOfVerifiedTradeSwitchesTab()
{
    SendScan* page = makeScan({scanTrade(1)});
    m_service->setReply(kScanList, scanList({scanTrade(5, "1"), scanTrade(6, "0")}));
    scanNumber(page, "3912000005");
    auto* tabs = child<QTabWidget>(page, "m_tabWidget");
    QTRY_COMPARE(tabs->currentIndex(), 1);
    QTest::qWait(100);
    QCOMPARE(m_service->count(kScanList), 2);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QCOMPARE(verified->rowCount(), 2);
    QCOMPARE(verified->item(0, 0)->text(), QStringLiteral("已验货"));
    QCOMPARE(verified->item(1, 0)->text(), QStringLiteral("未验货"));
    QCOMPARE(verified->item(0, 4)->text(), QStringLiteral("广东省深圳市南山区科技园5号"));
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QStringLiteral("收件人5,广东省深圳市南山区科技园5号"));
    QVERIFY(child<QPushButton>(page, "m_checkedBtn")->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_confirmBtn")->isVisible());
    QVERIFY(!child<QComboBox>(page, "m_weightCombo")->isVisible());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000005"));

    // A tab chosen by hand asks again.
    tabs->setCurrentIndex(0);
    QTRY_COMPARE(m_service->count(kScanList), 3);
    QCOMPARE(m_service->last().field("pcStatus"), QStringLiteral("0"));
}

void TestSending::scanWithoutMatch()
{
    SendScan* page = makeScan({scanTrade(1, "1")});
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kScanList), 2);
    m_service->setReply(kScanList, scanList({}));
    scanNumber(page, "123");
    QTRY_COMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QTest::qWait(100);
    QCOMPARE(m_service->count(kScanList), 3);
    QCOMPARE(child<CTableWidget>(page, "m_uncheckedTable")->rowCount(), 0);
    QCOMPARE(child<CTableWidget>(page, "m_checkedTable")->rowCount(), 0);
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QString());
    QVERIFY(child<QPushButton>(page, "m_confirmBtn")->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_checkedBtn")->isVisible());
    // No trade is current: a cost estimate has nothing to go by.
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTest::qWait(50);
    QCOMPARE(m_service->count(kCostEstimate), 0);
}

void TestSending::verifiedGoodsSums()
{
    m_service->setReply(kScanList, scanList({scanTrade(5, "1"), scanTrade(6, "1")}));
    SendScan* page = makeScan({scanTrade(5, "1"), scanTrade(6, "1")});
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QTRY_COMPARE(m_service->count(kScanList), 2);
    QTest::qWait(100);
    QTRY_VERIFY(verified->rowCount() == 2 && verified->item(1, 1));
    m_service->setReply(kGoods, goods({goodsItem("T恤", "0.5", "2"), goodsItem("裤子", "1", "3.5"),
                                       goodsItem("袜子", "x", "")}));
    emit verified->cellClicked(1, 6);
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 3);
    QCOMPARE(m_service->requests(kGoods).last().body, QByteArray("param=3912000006"));
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1.5"));
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("5.5"));
    QVERIFY(!child<QLineEdit>(page, "m_weightEdit")->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000006"));
    QCOMPARE(child<QLabel>(page, "m_receiverLabel")->text(), QStringLiteral("收件人6,广东省深圳市南山区科技园6号"));
    QCOMPARE(child<CTableWidget>(page, "m_goodsTable")->item(1, 0)->text(), QStringLiteral("裤子"));
    QVERIFY(child<QPushButton>(page, "m_checkedBtn")->isVisible());

    // On the unverified tab the goods leave the fields alone.
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(0);
    auto* unverified = child<CTableWidget>(page, "m_uncheckedTable");
    m_service->setReply(kScanList, scanList({scanTrade(1)}));
    QTRY_VERIFY(unverified->rowCount() == 1 && unverified->item(0, 1));
    emit unverified->cellClicked(0, 0);
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 3);
    QTest::qWait(50);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("0"));
}

void TestSending::blankRowClickSendsNothing()
{
    SendScan* page = makeScan({scanTrade(1), scanTrade(2)});
    // The verified tab's own list is still on its way: its table holds the
    // empty rows the last reply left.
    m_service->setReply(kScanList, scanList({scanTrade(5, "1")}).delayed(400));
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    auto* verified = child<CTableWidget>(page, "m_checkedTable");
    QCOMPARE(verified->rowCount(), 2);
    emit verified->cellClicked(1, 1);
    QTest::qWait(50);
    QCOMPARE(m_service->count(kGoods), 0);
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QString());
}

void TestSending::repliesOfEarlierListsDropped()
{
    SendScan* page = makeScan({scanTrade(1)});
    // The verified tab is asked for and answered slowly; a scan goes out
    // after it and is answered first. The list asked for last stays.
    m_service->queueReply(kScanList, scanList({scanTrade(5, "1")}).delayed(400));
    m_service->setReply(kScanList, scanList({scanTrade(2), scanTrade(3)}));
    child<QTabWidget>(page, "m_tabWidget")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kScanList), 2);
    scanNumber(page, "3912000002");
    auto* unverified = child<CTableWidget>(page, "m_uncheckedTable");
    QTRY_COMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QTRY_VERIFY(unverified->rowCount() == 2 && unverified->item(1, 1));
    QTest::qWait(600);
    QVERIFY(unverified->item(0, 1));
    QCOMPARE(unverified->item(0, 1)->text(), QStringLiteral("3912000002"));
    QCOMPARE(child<QTabWidget>(page, "m_tabWidget")->currentIndex(), 0);
    QCOMPARE(child<CTableWidget>(page, "m_checkedTable")->item(0, 1), nullptr);
}

// ---------------------------------------------------------------- weight and cost

void TestSending::modeBoxes_data()
{
    // Box changes in order ("w2": weight box to item 2), then the fields and
    // the estimates asked for.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<bool>("weightOpen");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("costOpen");
    QTest::addColumn<int>("weightAsks");
    QTest::addColumn<int>("costAsks");
    QTest::newRow("manual weight") << QStringList{"w1"} << "" << true << "0" << false << 0 << 0;
    QTest::newRow("manual cost") << QStringList{"c1"} << "0" << false << "" << true << 0 << 0;
    QTest::newRow("manual, then ignored") << QStringList{"w1", "c1", "w0", "c0"} << "0" << false << "0" << false << 0
                                          << 0;
    QTest::newRow("estimated weight") << QStringList{"w2"} << "2.5" << false << "0" << false << 1 << 0;
    QTest::newRow("estimated cost") << QStringList{"c2"} << "0" << false << "12" << false << 0 << 1;
    QTest::newRow("both estimated") << QStringList{"c2", "w2"} << "2.5" << false << "12" << false << 1 << 2;
    QTest::newRow("weight ignored zeroes an estimated cost")
        << QStringList{"c2", "w1", "w0"} << "0" << false << "0" << false << 0 << 1;
}

void TestSending::modeBoxes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, weight);
    QFETCH(bool, weightOpen);
    QFETCH(QString, cost);
    QFETCH(bool, costOpen);
    QFETCH(int, weightAsks);
    QFETCH(int, costAsks);
    SendScan* page = scanPageWithTrade();
    auto* weightBox = child<QComboBox>(page, "m_weightCombo");
    auto* costBox = child<QComboBox>(page, "m_costCombo");
    for (const QString& step : qAsConst(steps)) {
        (step.startsWith('w') ? weightBox : costBox)->setCurrentIndex(step.mid(1).toInt());
        QTest::qWait(150);
    }
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), weight);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->isEnabled(), weightOpen);
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), cost);
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->isEnabled(), costOpen);
    QCOMPARE(m_service->count(kWeightEstimate), weightAsks);
    QCOMPARE(m_service->count(kCostEstimate), costAsks);
    if (weightAsks)
        QCOMPARE(m_service->requests(kWeightEstimate).first().body, QByteArray("orderId=770001"));
    if (costAsks == 2)  // the estimated weight asks for the cost of that weight
        QCOMPARE(m_service->requests(kCostEstimate).last().field("weight"), QStringLiteral("2.5"));
}

void TestSending::estimateChain()
{
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTRY_COMPARE(m_service->count(kCostEstimate), 1);
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(1);
    auto* weight = child<QLineEdit>(page, "m_weightEdit");
    weight->setFocus();
    QTest::keyClicks(weight, "3.2");
    QTest::keyClick(weight, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kCostEstimate), 2);
    const RecordedRequest ask = m_service->requests(kCostEstimate).last();
    QCOMPARE(ask.body, QByteArray("weight=3.2&netId=7&reveiveProvinceId=440000&receiveCityId=440300"
                                  "&receiveCountyId=440301&weightFlag=2"));
    QTRY_COMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("12"));
    // Each end of editing asks again with what was typed.
    QTest::keyClick(weight, Qt::Key_Backspace);
    QTest::keyClicks(weight, "9");
    QTest::keyClick(weight, Qt::Key_Return);
    QTRY_COMPARE(m_service->count(kCostEstimate), 3);
    QCOMPARE(m_service->requests(kCostEstimate).last().field("weight"), QStringLiteral("3.9"));
    QCOMPARE(m_service->count(kWeightEstimate), 0);
}

void TestSending::estimateNeedsATrade()
{
    SendScan* page = makeScan({scanTrade(1)});
    // The list has a trade but nothing is scanned or clicked.
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(2);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTest::qWait(100);
    QCOMPARE(m_service->count(kWeightEstimate), 0);
    QCOMPARE(m_service->count(kCostEstimate), 0);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("0"));
    QVERIFY(!child<QLineEdit>(page, "m_weightEdit")->isEnabled());
}

void TestSending::confirmChecks_data()
{
    QTest::addColumn<int>("weightMode");
    QTest::addColumn<QString>("weightKeys");
    QTest::addColumn<int>("costMode");
    QTest::addColumn<QString>("costKeys");
    QTest::addColumn<QString>("box");     // empty: saved
    QTest::addColumn<QString>("weight");  // as saved
    QTest::addColumn<QString>("fee");
    QTest::newRow("ignored saves zero") << 0 << "" << 0 << "" << "" << "0" << "0";
    QTest::newRow("manual left empty saves zero") << 1 << "" << 1 << "" << "" << "0" << "0";
    QTest::newRow("manual") << 1 << "12.5" << 1 << "8" << "" << "12.5" << "8";
    QTest::newRow("weight ending in a point") << 1 << "12." << 0 << "" << "重量或价格格式有问题，请检查" << "" << "";
    QTest::newRow("cost ending in a point") << 0 << "" << 1 << "3." << "重量或价格格式有问题，请检查" << "" << "";
    QTest::newRow("six characters") << 1 << "9999.5" << 1 << "9999.5" << "" << "9999.5" << "9999.5";
    QTest::newRow("seven-character weight") << 1 << "1234.56" << 0 << "" << "重量最大位数为6位" << "" << "";
    QTest::newRow("seven-character cost") << 0 << "" << 1 << "1234.56" << "价格最大位数为6位" << "" << "";
    QTest::newRow("estimate has no limit") << 2 << "" << 0 << "" << "" << "1234.56" << "0";
    QTest::newRow("letters refused while typing") << 1 << "1a2" << 0 << "" << "" << "12" << "0";
}

void TestSending::confirmChecks()
{
    QFETCH(int, weightMode);
    QFETCH(QString, weightKeys);
    QFETCH(int, costMode);
    QFETCH(QString, costKeys);
    QFETCH(QString, box);
    QFETCH(QString, weight);
    QFETCH(QString, fee);
    m_service->setReply(kWeightEstimate, ScriptedReply::success(QJsonObject{{"WEIGHT", "1234.56"}}));
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(weightMode);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(costMode);
    QTest::keyClicks(child<QLineEdit>(page, "m_weightEdit"), weightKeys);
    QTest::keyClicks(child<QLineEdit>(page, "m_costEdit"), costKeys);
    if (weightMode == 2)
        QTRY_COMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1234.56"));
    child<QPushButton>(page, "m_confirmBtn")->click();
    if (!box.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, box);
        QTest::qWait(50);
        QCOMPARE(m_service->count(kSave), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->requests(kSave).first();
    QCOMPARE(keysOf(save), (QStringList{"billId", "fee", "weight"}));
    QCOMPARE(save.field("billId"), QStringLiteral("770001"));
    QCOMPARE(save.field("weight"), weight);
    QCOMPARE(save.field("fee"), fee);
    QCOMPARE(m_boxes->count(), 0);
}

void TestSending::confirmWaitsForTheSave()
{
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}).delayed(300));
    SendScan* page = scanPageWithTrade();
    auto* confirm = child<QPushButton>(page, "m_confirmBtn");
    confirm->click();
    confirm->click();
    QVERIFY(!confirm->isEnabled());
    QTest::qWait(100);
    // Nothing is listed before the trade is saved.
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->count(kScanList), 0);
    QTRY_COMPARE(m_service->count(kScanList), 1);
    QCOMPARE(m_service->requests(kScanList).first().body, QByteArray("page=1&rows=50&pcStatus=0"));
    QVERIFY(confirm->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QString());
    QCOMPARE(m_service->count(kSave), 1);

    // With the scan field emptied a second confirm asks for a trade.
    QTRY_COMPARE(child<CTableWidget>(page, "m_uncheckedTable")->rowCount(), 2);
    confirm->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择订单"));
    QVERIFY(child<QLabel>(page, "m_warnLabel")->isVisible());
    QCOMPARE(m_service->count(kSave), 1);
}

void TestSending::failedSaveStaysUnverified_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");
    QTest::newRow("refused") << ScriptedReply::error("该交易已退款<1>") << "该交易已退款<1>";
    QTest::newRow("transfer fails") << ScriptedReply::httpStatus(503) << "";
}

void TestSending::failedSaveStaysUnverified()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    m_service->setReply(kSave, reply);
    SendScan* page = scanPageWithTrade();
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(page, "m_weightEdit"), "1.5");
    auto* confirm = child<QPushButton>(page, "m_confirmBtn");
    confirm->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    if (!box.isEmpty())
        QCOMPARE(ZORVA::gui::CMessageBox::plainText(m_boxes->last().text), ZORVA::gui::CMessageBox::plainText(box));
    QTRY_VERIFY(confirm->isEnabled());
    QTest::qWait(50);
    QCOMPARE(m_service->count(kScanList), 0);
    QVERIFY(confirm->isVisible());
    QVERIFY(!child<QPushButton>(page, "m_checkedBtn")->isVisible());
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), QStringLiteral("1.5"));
    QCOMPARE(child<QLineEdit>(page, "m_scanEdit")->text(), QStringLiteral("3912000001"));
    QCOMPARE(child<QComboBox>(page, "m_weightCombo")->currentIndex(), 1);

    // Another try saves the same trade again.
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    confirm->click();
    QTRY_COMPARE(m_service->count(kSave), 2);
    QCOMPARE(m_service->requests(kSave).last().field("billId"), QStringLiteral("770001"));
    QCOMPARE(m_service->requests(kSave).last().field("weight"), QStringLiteral("1.5"));
    QTRY_COMPARE(m_service->count(kScanList), 1);
}

void TestSending::lateEstimateIgnored_data()
{
    QTest::addColumn<QString>("box");     // the box whose estimate comes late
    QTest::addColumn<QString>("then");    // what happens before it comes
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("cost");
    QTest::newRow("weight box to manual") << "m_weightCombo" << "manual" << "" << "0";
    QTest::newRow("weight box to ignore") << "m_weightCombo" << "ignore" << "0" << "0";
    QTest::newRow("cost box to manual") << "m_costCombo" << "manual" << "0" << "";
    QTest::newRow("another trade") << "m_weightCombo" << "other trade" << "0" << "0";
}

void TestSending::lateEstimateIgnored()
{
    QFETCH(QString, box);
    QFETCH(QString, then);
    QFETCH(QString, weight);
    QFETCH(QString, cost);
    m_service->setReply(kWeightEstimate, ScriptedReply::success(QJsonObject{{"WEIGHT", "2.5"}}).delayed(300));
    m_service->setReply(kCostEstimate, ScriptedReply::success(QJsonObject{{"FEE", "12"}}).delayed(300));
    SendScan* page = scanPageWithTrade();
    auto* estimated = child<QComboBox>(page, qPrintable(box));
    estimated->setCurrentIndex(2);
    QTRY_COMPARE(m_service->count(), 1);
    if (then == QLatin1String("manual"))
        estimated->setCurrentIndex(1);
    else if (then == QLatin1String("ignore"))
        estimated->setCurrentIndex(0);
    else
        emit child<CTableWidget>(page, "m_uncheckedTable")->cellClicked(1, 1);
    QTest::qWait(500);
    QCOMPARE(child<QLineEdit>(page, "m_weightEdit")->text(), weight);
    QCOMPARE(child<QLineEdit>(page, "m_costEdit")->text(), cost);
    QCOMPARE(m_service->count(kCostEstimate), box == QLatin1String("m_costCombo") ? 1 : 0);
}

// ---------------------------------------------------------------- pictures

void TestSending::screenshots()
{
    m_boxes->setEnabled(false);
    m_service->setReply(kShops, ScriptedReply::json(standinReply(kShops)));
    m_service->setReply(kPull, ScriptedReply::json(standinReply(kPull)).delayed(800));
    SyncTrade* dialog = makeSync();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_input")));
    child<QPushButton>(dialog, "m_okButton")->click();
    QTRY_COMPARE(m_service->count(kPull), 1);
    QTest::qWait(150);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_progress")));
    QTRY_VERIFY(!child<QPushButton>(dialog, "m_okButton")->isHidden());
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "sync_finished")));
    dialog->close();
    m_boxes->setEnabled(true);

    // The scan page after a scan of a sample trade number.
    m_service->setReply(kGoods, ScriptedReply::json(standinReply(kGoods)));
    const QJsonObject sample = standinReply(kScanList);
    const QJsonArray sampleTrades = sample.value("DATA").toObject().value("LIST").toArray();
    SendScan* page = makeScan(sampleTrades);
    m_service->setReply(kScanList, ScriptedReply::json(sample));
    m_service->setReply(kWeightEstimate, ScriptedReply::json(standinReply(kWeightEstimate)));
    m_service->setReply(kCostEstimate, ScriptedReply::json(standinReply(kCostEstimate)));
    scanNumber(page, sampleTrades.first().toObject().value("TID").toString());
    QTRY_COMPARE(child<CTableWidget>(page, "m_goodsTable")->rowCount(), 2);
    QTRY_VERIFY(!child<QLabel>(page, "m_receiverLabel")->text().isEmpty());
    child<QComboBox>(page, "m_weightCombo")->setCurrentIndex(2);
    child<QComboBox>(page, "m_costCombo")->setCurrentIndex(2);
    QTRY_COMPARE(child<QLineEdit>(page, "m_costEdit")->text(), QStringLiteral("8.5"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "scan_after_scan")));
}

QTEST_MAIN(TestSending)
#include "tst_sending.moc"
