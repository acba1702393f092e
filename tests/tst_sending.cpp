// Scan-to-verify with weight and cost, the shipping page with its shipment
// confirmation, and the trade-synchronisation dialog, against the
// in-process web service.
#include "control_base/cdateedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/synctrade.h"
#include "public/clock.h"

#include "fakeservice.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QComboBox>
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

    void screenshots();

private:
    SyncTrade* makeSync();
    void confirmAndWait(SyncTrade* dialog);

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
}

QTEST_MAIN(TestSending)
#include "tst_sending.moc"
