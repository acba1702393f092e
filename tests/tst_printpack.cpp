// The packing-list print page and its print run, the pick-up notice dialogs,
// the print-log page and the electronic-waybill information page, against
// the in-process web service.
#include "configpackinglist.h"
#include "control_base/cdateedit.h"
#include "control_base/ctablewidget.h"
#include "printerManage/PrintPa/printpack_cbs.h"
#include "printerManage/printruns.h"
#include "printerManage/printwindows.h"
#include "packinglistedit.h"
#include "printerstate.h"
#include "printlog.h"
#include "tablewidget.h"
#include "titleview.h"
#include "printerManage/printExp/electempset_cbs.h"
#include "printerManage/printExp/printrecord.h"
#include "printerManage/printExp/toaddnotice.h"
#include "printerManage/printExp/togetexp.h"
#include "public/DB/sqloperation.h"
#include "public/clock.h"
#include "quirefold.h"

#include "fakeservice.h"
#include "fillbench.h"
#include "finders.h"
#include "modalanswerer.h"
#include "storefaults.h"
#include "testenv.h"
#include "urlcatcher.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QTimer>
#include <QApplication>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::Print::ElecTempSet_CBS;
using ZORVA::Print::PrintPack_CBS;
using ZORVA::Print::QuireFold;
using ZORVA::platform::FakePrinterState;
using ZORVA::platform::PrinterState;
using ZORVA::platform::PrinterStatus;
using ZORVA::Print::PrintRecord;
using ZORVA::gui::CTableWidget;
using ZORVA::printExp::toaddnotice;
using ZORVA::printExp::togetexp;

namespace {

using testkit::child;

const QDateTime kNoon(QDate(2015, 6, 8), QTime(12, 0, 0));
const char kRecords[] = "getNoticeListNewNoticeAction";
const char kMembers[] = "getPickupMembersNoticeAction";
const char kNotice[] = "noticePickupNoticeAction";

QJsonObject standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no stand-in reply %s", qPrintable(action));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

QJsonObject member(const QString& net, const QString& netId, const QString& phone, const QString& name,
                   const QString& site)
{
    return QJsonObject{{"EXP_NET_NAME", net},   {"EXP_NET_ID", netId},       {"MEMBER_PHONE", phone},
                       {"EXP_SITE_ID", "S" + phone.right(2)}, {"EXP_SITE_NAME", site}, {"MEMBER_NAME", name},
                       {"EXP_MEMBER_ID", "M" + phone.right(3)}};
}

ScriptedReply members(const QJsonArray& list, const QStringList& addresses)
{
    QJsonArray addr;
    for (const QString& a : addresses)
        addr.append(QJsonObject{{"ADDR", a}});
    return ScriptedReply::success(QJsonObject{{"LIST", list}, {"ADDRLIST", addr}});
}

QJsonObject record(const QString& net, const QString& phone, const QString& time)
{
    return QJsonObject{{"EXP_NET_NAME", net},        {"PHONE", phone},      {"TAKE_SITE_NAME", "南山站"},
                       {"TAKE_MEMBER_NAME", "王师傅"}, {"TAKE_TIME", time}, {"TAKE_ADDR", "科技园1号"}};
}

ScriptedReply records(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"LIST", list}});
}

// One print-log row, every column given.
struct LogRow
{
    QString company, billType, state, error, page, date, time, printer, computer, printerName;
};

void insertLog(const LogRow& r)
{
    const int done = ZORVA::sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_printrecord"),
        QStringList{"ID", "COMPNAME", "BILLTYPE", "PRINTSTATE", "ERRORDIAL", "PRINTPAGE", "PRINTDATE", "PRINTTIME",
                    "PRINTER", "COMPUTENAME", "PRINTMATHNAME"},
        QVariantList{r.date + r.time, r.company, r.billType, r.state, r.error, r.page, r.date, r.time, r.printer,
                     r.computer, r.printerName});
    if (done < 0)
        qFatal("print-log row not written");
}

// The fixture of the log filters: dates, codes and companies mixed.
void insertLogFixture()
{
    insertLog({"圆通速递", "0", "0", "", "1", "2015-06-01", "14:03:22", "13800000000", "PC-1", "PDF"});
    insertLog({"圆通速递", "1", "0", "", "2", "2015-06-15", "09:00:00", "13800000000", "PC-1", "PDF"});
    insertLog({"申通速递", "0", "1", "卡纸", "1", "2015-06-15", "10:00:00", "13800000001", "PC-2", "Laser"});
    insertLog({"申通速递", "1", "0", "", "1", "2015-06-30", "18:00:00", "13800000001", "PC-2", "Laser"});
    insertLog({"O'Neil快递", "0", "0", "", "1", "2015-07-02", "08:00:00", "13800000002", "PC-3", "PDF"});
}


// ---- packing page fixtures
const char kShops[] = "queryShopInfo";
const char kPackList[] = "toBoxPrintPrintAction";
const char kPrintData[] = "getPackageinfoServicePrintAction";
const char kPackRecord[] = "doBoxPrintPrintAction";
const QStringList kFilterKeys{"shopId", "expNetId", "isSended", "iinvoiceprintMark", "ids", "printSerialNum"};
// Marks a row of the list, to see it replaced when the list comes again.
const int kStaleRow = Qt::UserRole + 99;

// One trade row; fields: net, waybill, packing-list mark.
QJsonObject packTrade(int n, const QString& net = QStringLiteral("圆通速递"),
                      const QString& waybill = QStringLiteral("YT100"), const QString& packMark = "0")
{
    return QJsonObject{{"ID", QString::number(88000 + n)},
                       {"TID", QString::number(3912004511000 + n)},
                       {"SHOP_ID", "3001"},
                       {"SHOP_NAME", "示例旗舰店"},
                       {"NET_NAME", net},
                       {"EXP_WAYBILL_NUM", waybill},
                       {"EXP_WAYBILLPRINT_MARK", "1"},
                       {"IINVOICEPRINT_MARK", packMark},
                       {"CONSIGN_TIME", ""},
                       {"PAYMENT_TYPE", "1"},
                       {"PRINT_SERIAL_NUM", QStringLiteral("P%1").arg(n)}};
}

QJsonArray nets()
{
    return QJsonArray{QJsonObject{{"NAME", ""}, {"VALUE", "全部"}}, QJsonObject{{"NAME", "7"}, {"VALUE", "圆通速递"}},
                      QJsonObject{{"NAME", "3"}, {"VALUE", "申通速递"}}};
}

ScriptedReply packList(const QJsonArray& items, const QJsonValue& total = QJsonValue(), const QString& pages = "1",
                       const QJsonArray& netMap = nets())
{
    return ScriptedReply::success(
        QJsonObject{{"EXPNETIDMAP", netMap},
                    {"ITEMSLIST", items},
                    {"TOTALCOUNT", total.isUndefined() || total.isNull() ? QJsonValue(QString::number(items.size()))
                                                                         : total},
                    {"TOTALPAGE", pages}});
}

QJsonArray packTrades(int count)
{
    QJsonArray list;
    for (int n = 1; n <= count; ++n)
        list.append(packTrade(n));
    return list;
}

// Print data: the installation's sample trade once per id.
QJsonArray printTrades(const QStringList& ids)
{
    QFile in(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    if (!in.open(QIODevice::ReadOnly))
        qFatal("no sample trades");
    const QJsonObject sample = QJsonDocument::fromJson(in.readAll()).array().first().toObject();
    QJsonArray out;
    for (const QString& id : ids) {
        QJsonObject trade = sample;
        trade.insert(QStringLiteral("ID"), id);
        out.append(trade);
    }
    return out;
}

void insertPackTemplate(const QString& name, bool isDefault)
{
    const QJsonObject object{{"TEMPLATENAME", name}, {"PAGERTYPE", "0"}, {"TEMPLATEWIDTH", "210"},
                             {"TEMPLATEHEIGHT", "99"}, {"ITEMS", QJsonArray()}};
    const QString encoded =
        QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
    if (ZORVA::sql::sqlOperation::GetInstance()->insert(
            QStringLiteral("t_pack_template"), QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
            QVariantList{name, "0", isDefault ? "1" : "0", encoded})
        < 0)
        qFatal("packing template not written");
}

// A print-run window as the page sees it.
struct FakeWindow
{
    bool visible = true;
    QString m_printerName;
    QStringList ids;
    int printed = 0;
    QList<bool> answers;

    bool isVisible() const { return visible; }
    QStringList getTradeIDList(int& count) const
    {
        count = printed;
        return ids;
    }
    void startPrint(bool start) { answers << start; }
};

} // namespace

class TestPrintPack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // new pick-up notice
    void takeTimes_data();
    void takeTimes();
    void networksGroupedByFirstId();
    void noticeBody_data();
    void noticeBody();
    void noticeWithoutCollectorStillSent();
    void noticeSendsOnceUntilAnswered_data();
    void noticeSendsOnceUntilAnswered();
    void noticeSuccessReloadsRecords();
    void noticeErrorKeepsDialog();
    void cancelSendsNothing();

    // notice records
    void recordRows();
    void recordRepliesThatKeepOrClear_data();
    void recordRepliesThatKeepOrClear();

    // print log
    void logFilters_data();
    void logFilters();
    void logDateChecks_data();
    void logDateChecks();
    void logDisplay();
    void logCompaniesOnShow();
    void logResetKeepsRows();
    void logColumnWidths();
    void logLoadBenchmark();
    void logShowsAWaybillRun();
    void logShowsATwoPagePackingRun();

    // information page
    void infoSizes_data();
    void infoSizes();
    void infoLinkOpensOnce();
    void infoLinkNeedsHttps_data();
    void infoLinkNeedsHttps();

    // packing-list page
    void packFirstRequests();
    void packInitSendsOneList();
    void packRows();
    void packSearchFields();
    void packSearchAndResetAskPageOne_data();
    void packSearchAndResetAskPageOne();
    void packFooter_data();
    void packFooter();
    void packCourierKeptAfterSearch();
    void packPaging_data();
    void packPaging();
    void packLastListDecides();
    void packRefusedListKeepsTable();
    void packFoldHeights();
    void packColumnWidths();
    void packHeaderUncheck();
    void packTemplateListOnce();

    // packing-list print run
    void printClick_data();
    void printClick();
    void templatesFailingBeforeThePrintDataAreTold();
    void printedTradesAsk_data();
    void printedTradesAsk();
    void printOfAHeldOrLeftTradeOpensNothing_data();
    void printOfAHeldOrLeftTradeOpensNothing();
    void printDataReply_data();
    void printDataReply();
    void printClickSendsOnce();
    void printStates();
    void printRecordReply_data();
    void printRecordReply();
    void printRunEndToEnd();
    void windowWithoutDefaultTemplate();
    void printerHandShake_data();
    void printerHandShake();
    void waitingTrades_data();
    void waitingTrades();

    void screenshots();

private:
    toaddnotice* makeNotice(const ScriptedReply& reply);
    PrintRecord* makeLog();
    PrintPack_CBS* makePack(const ScriptedReply& list);
    void tick(PrintPack_CBS* page, const QList<int>& rows);
    void queryLog(PrintRecord* page, int state, int type, const QString& company, const QString& start,
                  const QString& end);

    QuireFold* openPrintWindow(PrintPack_CBS* page, const QList<int>& rows, const QStringList& ids,
                               const QJsonArray& data = QJsonArray());
    void startRun(QuireFold* window, const QString& printer);
    void printNext(QuireFold* window, const QString& id);

    FakePrinterState m_printers;
    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestPrintPack::init()
{
    ZORVA::Print::PrintRuns::instance()->beginSession();
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    ZORVA::setClockForTesting([] { return kNoon; });
    m_printers = FakePrinterState();
    m_printers.printerNames = QStringList{"PDF", "Office"};
    m_printers.defaultName = "PDF";
    m_printers.statuses.insert("PDF", FakePrinterState::make(PrinterStatus::Idle));
    m_printers.statuses.insert("Office", FakePrinterState::make(PrinterStatus::Idle));
    PrinterState::setInstance(&m_printers);
    m_service->setReply(kRecords, records({}));
    m_service->setReply(kMembers, members({}, {}));
    m_service->setReply(kNotice, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    m_service->setReply(kShops, ScriptedReply::json(standinReply(kShops)));
    m_service->setReply(kPackList, packList({}));
    m_service->setReply(kPackRecord, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{}}}));
}

void TestPrintPack::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    ZORVA::setClockForTesting({});
    PrinterState::setInstance(nullptr);
    ZORVA::Print::PrintLog::setClockForTesting({});
    delete m_boxes;
    delete m_env;
    delete m_service;
}

// ---------------------------------------------------------------- new pick-up notice

// A notice dialog opened with the given collector reply arrived.
toaddnotice* TestPrintPack::makeNotice(const ScriptedReply& reply)
{
    m_service->setReply(kMembers, reply);
    auto* dialog = new toaddnotice(nullptr);
    m_widgets << dialog;
    const int before = m_service->count(kMembers);
    dialog->InitNotice();
    if (!TestKit::waitFor([&] { return m_service->count(kMembers) > before; }, TestKit::kConditionWaitMs))
        qWarning("no collector list asked");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(dialog); }, TestKit::kConditionWaitMs))
        qWarning("collector list not answered");
    if (!m_service->waitForQuiet())
        qWarning("the dialog's first answers not in");
    return dialog;
}

void TestPrintPack::takeTimes_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QStringList>("offered");
    const QStringList all{"09:00", "10:00", "10:30", "11:00", "11:30", "12:00", "12:30", "13:00",
                          "13:30", "14:00", "14:30", "15:00", "15:30", "16:00", "16:30", "17:00",
                          "17:30", "18:00", "18:30", "19:00", "19:30", "20:00"};
    QTest::newRow("08:30") << QTime(8, 30) << QStringList(QStringList{"立即"} + all);
    QTest::newRow("09:15") << QTime(9, 15) << QStringList(QStringList{"立即"} + all.mid(1));
    QTest::newRow("10:30 exactly") << QTime(10, 30) << QStringList(QStringList{"立即"} + all.mid(3));
    QTest::newRow("19:59") << QTime(19, 59) << QStringList{"立即", "20:00"};
    QTest::newRow("20:00") << QTime(20, 0) << QStringList{"立即"};
    QTest::newRow("23:10") << QTime(23, 10) << QStringList{"立即"};
}

void TestPrintPack::takeTimes()
{
    QFETCH(QTime, now);
    QFETCH(QStringList, offered);
    const QDateTime at(kNoon.date(), now);
    ZORVA::setClockForTesting([at] { return at; });
    toaddnotice* dialog = makeNotice(members({}, {}));
    auto* times = child<QComboBox>(dialog, "taketimecmb");
    QCOMPARE(comboTexts(times), offered);
    QCOMPARE(times->currentText(), QStringLiteral("立即"));
}

void TestPrintPack::networksGroupedByFirstId()
{
    toaddnotice* dialog = makeNotice(members({member("圆通速递", "7", "13900000001", "张一", "南山站"),
                                              member("顺丰速递", "9", "13900000009", "李九", "福田站"),
                                              member("圆通速递", "8", "13900000002", "张二", "宝安站"),
                                              member("圆通速递", "7", "13900000003", "张三", "南山站")},
                                             {"科技园1号", "科技园2号"}));
    auto* nets = child<QComboBox>(dialog, "Netcmb");
    auto* receivers = child<QComboBox>(dialog, "Receivercmb");
    QCOMPARE(comboTexts(nets), (QStringList{"圆通速递", "顺丰速递"}));
    QCOMPARE(nets->currentIndex(), 0);
    QCOMPARE(nets->itemData(0).toString(), QStringLiteral("7"));
    QCOMPARE(nets->itemData(1).toString(), QStringLiteral("9"));
    QCOMPARE(comboTexts(receivers), (QStringList{"13900000001,张一,南山站", "13900000002,张二,宝安站",
                                                 "13900000003,张三,南山站"}));
    QCOMPARE(comboTexts(child<QComboBox>(dialog, "addrcmb")), (QStringList{"科技园1号", "科技园2号"}));

    nets->setCurrentIndex(1);
    QCOMPARE(comboTexts(receivers), QStringList{"13900000009,李九,福田站"});
    nets->setCurrentIndex(0);
    QCOMPARE(receivers->count(), 3);

    // Opening again starts from empty choices and asks anew.
    m_service->setReply(kMembers, members({}, {}).delayed(300));
    dialog->InitNotice();
    QCOMPARE(nets->count(), 0);
    QCOMPARE(receivers->count(), 0);
    QCOMPARE(child<QComboBox>(dialog, "addrcmb")->count(), 0);
}

void TestPrintPack::noticeBody_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("slot");  // index in the time combo
    QTest::addColumn<int>("receiver");
    QTest::addColumn<QString>("takeTime");
    QTest::newRow("now at 14:05") << QTime(14, 5) << 0 << 1 << "14:5";
    QTest::newRow("now at 09:05") << QTime(9, 5) << 0 << 0 << "9:5";
    QTest::newRow("now at 10:30") << QTime(10, 30) << 0 << 0 << "10:30";
    QTest::newRow("slot 15:00 at 14:05") << QTime(14, 5) << 2 << 0 << "15:00";
}

void TestPrintPack::noticeBody()
{
    QFETCH(QTime, now);
    QFETCH(int, slot);
    QFETCH(int, receiver);
    QFETCH(QString, takeTime);
    const QDateTime at(kNoon.date(), now);
    ZORVA::setClockForTesting([at] { return at; });
    toaddnotice* dialog = makeNotice(members({member("圆通速递", "7", "13900000001", "张一", "南山站"),
                                              member("圆通速递", "7", "13900000002", "张&二", "宝安=站")},
                                             {"科技园1号", "深南大道 10% & 12号"}));
    child<QComboBox>(dialog, "taketimecmb")->setCurrentIndex(slot);
    child<QComboBox>(dialog, "Receivercmb")->setCurrentIndex(receiver);
    child<QComboBox>(dialog, "addrcmb")->setCurrentIndex(1);
    child<QPushButton>(dialog, "Immbtn")->click();
    QTRY_COMPARE(m_service->count(kNotice), 1);

    const RecordedRequest sent = m_service->last();
    QCOMPARE(sent.keys(), (QStringList{"phone", "expNetId", "expNetName", "siteId", "siteName", "takeMember",
                                       "takeMemberId", "takeTime", "takeAddr"}));
    const QString phone = receiver == 0 ? "13900000001" : "13900000002";
    QCOMPARE(sent.field("phone"), phone);
    QCOMPARE(sent.field("expNetId"), QStringLiteral("7"));
    QCOMPARE(sent.field("expNetName"), QStringLiteral("圆通速递"));
    QCOMPARE(sent.field("siteId"), "S" + phone.right(2));
    QCOMPARE(sent.field("siteName"), receiver == 0 ? QStringLiteral("南山站") : QStringLiteral("宝安=站"));
    QCOMPARE(sent.field("takeMember"), receiver == 0 ? QStringLiteral("张一") : QStringLiteral("张&二"));
    QCOMPARE(sent.field("takeMemberId"), "M" + phone.right(3));
    QCOMPARE(sent.field("takeTime"), takeTime);
    QCOMPARE(sent.field("takeAddr"), QStringLiteral("深南大道 10% & 12号"));
}

void TestPrintPack::noticeWithoutCollectorStillSent()
{
    toaddnotice* dialog = makeNotice(ScriptedReply::error("无收派员"));
    child<QPushButton>(dialog, "Immbtn")->click();
    QTRY_COMPARE(m_service->count(kNotice), 1);
    const RecordedRequest sent = m_service->last();
    for (const char* key : {"phone", "expNetId", "expNetName", "siteId", "siteName", "takeMember", "takeMemberId",
                            "takeAddr"})
        QVERIFY2(sent.field(QLatin1String(key)).isEmpty(), key);
    QCOMPARE(sent.field("takeTime"), QStringLiteral("12:0"));
}

void TestPrintPack::noticeSendsOnceUntilAnswered_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("boxes");
    QTest::newRow("success") << ScriptedReply::success(QJsonObject{{"MSG", "ok"}}).delayed(300) << 1;
    QTest::newRow("error") << ScriptedReply::error("收派员忙").delayed(300) << 1;
    QTest::newRow("no answer") << ScriptedReply::httpStatus(500).delayed(300) << 1;
}

void TestPrintPack::noticeSendsOnceUntilAnswered()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, boxes);
    toaddnotice* dialog = makeNotice(members({member("圆通速递", "7", "13900000001", "张一", "南山站")}, {"科技园1号"}));
    m_service->setReply(kNotice, reply);
    auto* send = child<QPushButton>(dialog, "Immbtn");
    send->click();
    send->click();
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(m_boxes->waitForBoxes(boxes));
    QCOMPARE(m_service->count(kNotice), 1);
    // Answered either way: the next press sends again.
    QTRY_VERIFY(send->isEnabled());
    send->click();
    QTRY_COMPARE(m_service->count(kNotice), 2);
}

void TestPrintPack::noticeSuccessReloadsRecords()
{
    auto* records = new togetexp(nullptr);
    m_widgets << records;
    auto* table = child<CTableWidget>(records, "expRecord");
    records->RequestRecord();
    QTRY_COMPARE(m_service->count(kRecords), 1);
    QTRY_VERIFY(testkit::transfersDone(records));
    QCOMPARE(table->rowCount(), 0);

    m_service->setReply(kMembers, members({member("圆通速递", "7", "13900000001", "张一", "南山站")}, {"科技园1号"}));
    child<QPushButton>(records, "newBtn")->click();
    auto* dialog = records->findChild<toaddnotice*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->parent(), records);
    // Shown without its modality, so the answerer sees only the message box.
    dialog->hide();
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QTRY_COMPARE(m_service->count(kMembers), 1);
    QTRY_COMPARE(child<QComboBox>(dialog, "Receivercmb")->count(), 1);
    QSignalSpy succeeded(dialog, &toaddnotice::SuccessNotice);

    m_service->setReply(kRecords, ::records({record("圆通速递", "13900000001", "14:5")}));
    child<QPushButton>(dialog, "Immbtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("通知成功！"));
    QTRY_COMPARE(succeeded.count(), 1);
    QVERIFY(dialog->isHidden());
    QTRY_COMPARE(m_service->count(kRecords), 2);
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(rowTexts(table, 0),
             (QStringList{"圆通速递", "13900000001", "南山站", "王师傅", "14:5", "科技园1号"}));
}

void TestPrintPack::noticeErrorKeepsDialog()
{
    toaddnotice* dialog = makeNotice(members({member("圆通速递", "7", "13900000001", "张一", "南山站")}, {"科技园1号"}));
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QSignalSpy succeeded(dialog, &toaddnotice::SuccessNotice);
    m_service->setReply(kNotice, ScriptedReply::error("<b>收派员</b>已下班"));
    child<QPushButton>(dialog, "Immbtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(testkit::plainOf(m_boxes->last().text), QStringLiteral("<b>收派员</b>已下班"));
    QVERIFY(m_service->waitForQuiet());
    QVERIFY(dialog->isVisible());
    QCOMPARE(succeeded.count(), 0);
    QCOMPARE(child<QComboBox>(dialog, "Receivercmb")->currentText(), QStringLiteral("13900000001,张一,南山站"));
}

void TestPrintPack::cancelSendsNothing()
{
    toaddnotice* dialog = makeNotice(members({member("圆通速递", "7", "13900000001", "张一", "南山站")}, {"科技园1号"}));
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QSignalSpy succeeded(dialog, &toaddnotice::SuccessNotice);
    child<QPushButton>(dialog, "CancelBtn")->click();
    QVERIFY(dialog->isHidden());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kNotice), 0);
    QCOMPARE(succeeded.count(), 0);
}

// ---------------------------------------------------------------- notice records

void TestPrintPack::recordRows()
{
    auto* dialog = new togetexp(nullptr);
    m_widgets << dialog;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("通知取件记录"));
    auto* table = child<CTableWidget>(dialog, "expRecord");
    QVERIFY(!table->headCheckable());
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"快递网络", "收派员手机", "所属站点", "收派员名称", "取件时间", "取件地址"}));

    QJsonObject noAddress = record("<b>申通</b>速递", "13900000002", "15:00");
    noAddress.remove("TAKE_ADDR");
    m_service->setReply(kRecords, records({record("圆通速递", "13900000001", "14:5"), noAddress}));
    dialog->RequestRecord();
    QTRY_COMPARE(table->rowCount(), 2);
    const RecordedRequest sent = m_service->last();
    QCOMPARE(sent.action, QString(kRecords));
    QVERIFY(sent.body.isEmpty());
    QCOMPARE(rowTexts(table, 1), (QStringList{"<b>申通</b>速递", "13900000002", "南山站", "王师傅", "15:00", ""}));
    QCOMPARE(testkit::plainOf(table->item(1, 0)->toolTip()), QStringLiteral("<b>申通</b>速递"));
    QCOMPARE(table->item(0, 5)->toolTip(), QStringLiteral("科技园1号"));
    QVERIFY(!table->item(0, 0)->data(Qt::CheckStateRole).isValid());
}

void TestPrintPack::recordRepliesThatKeepOrClear_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("rows");
    QTest::newRow("error keeps") << ScriptedReply::error("x") << 1;
    QTest::newRow("empty list clears") << records({}) << 0;
    QTest::newRow("no DATA clears") << ScriptedReply::json(QByteArray(R"({"RESULT":"success"})")) << 0;
}

void TestPrintPack::recordRepliesThatKeepOrClear()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, rows);
    auto* dialog = new togetexp(nullptr);
    m_widgets << dialog;
    auto* table = child<CTableWidget>(dialog, "expRecord");
    m_service->setReply(kRecords, records({record("圆通速递", "13900000001", "14:5")}));
    dialog->RequestRecord();
    QTRY_COMPARE(table->rowCount(), 1);
    m_service->setReply(kRecords, reply);
    dialog->RequestRecord();
    QTRY_COMPARE(m_service->count(kRecords), 2);
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(m_boxes->count(), 0);
}

// ---------------------------------------------------------------- print log

PrintRecord* TestPrintPack::makeLog()
{
    auto* page = new PrintRecord(nullptr);
    m_widgets << page;
    page->resize(1031, 651);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("log page not shown");
    return page;
}

void TestPrintPack::queryLog(PrintRecord* page, int state, int type, const QString& company, const QString& start,
                             const QString& end)
{
    child<QComboBox>(page, "printStatusCombox")->setCurrentIndex(state);
    child<QComboBox>(page, "typeCombox")->setCurrentIndex(type);
    auto* companies = child<QComboBox>(page, "expressCompanyCombox");
    companies->setCurrentIndex(companies->findText(company));
    child<ZORVA::gui::CDateEdit>(page, "m_start_dateEdit")->setText(start);
    child<ZORVA::gui::CDateEdit>(page, "m_end_dateEdit")->setText(end);
    child<QPushButton>(page, "m_QueryBtn")->click();
}

void TestPrintPack::logFilters_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("times");  // the rows' "打印时间", in table order
    QTest::newRow("all of June") << 0 << 0 << "全部" << "2015-06-01" << "2015-06-30"
                                 << QStringList{"2015-06-01 14:03:22", "2015-06-15 09:00:00",
                                                "2015-06-15 10:00:00", "2015-06-30 18:00:00"};
    QTest::newRow("one day") << 0 << 0 << "全部" << "2015-06-15" << "2015-06-15"
                             << QStringList{"2015-06-15 09:00:00", "2015-06-15 10:00:00"};
    QTest::newRow("abnormal") << 2 << 0 << "全部" << "2015-06-01" << "2015-07-31"
                              << QStringList{"2015-06-15 10:00:00"};
    QTest::newRow("packing lists") << 0 << 2 << "全部" << "2015-06-01" << "2015-07-31"
                                   << QStringList{"2015-06-15 09:00:00", "2015-06-30 18:00:00"};
    QTest::newRow("normal waybills of one company")
        << 1 << 1 << "圆通速递" << "2015-06-01" << "2015-07-31" << QStringList{"2015-06-01 14:03:22"};
    QTest::newRow("a company with a quote") << 0 << 0 << "O'Neil快递" << "2015-06-01" << "2015-07-31"
                                            << QStringList{"2015-07-02 08:00:00"};
    QTest::newRow("nothing matches") << 2 << 2 << "全部" << "2015-06-01" << "2015-07-31" << QStringList{};
}

void TestPrintPack::logFilters()
{
    QFETCH(int, state);
    QFETCH(int, type);
    QFETCH(QString, company);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, times);
    insertLogFixture();
    PrintRecord* page = makeLog();
    queryLog(page, state, type, company, start, end);
    auto* table = child<QTableWidget>(page, "morewidget");
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown << table->item(row, 5)->text();
    shown.sort();
    QCOMPARE(shown, times);
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(table->currentRow(), times.isEmpty() ? -1 : 0);
    QCOMPARE(table->selectionModel()->selectedRows().size(), times.isEmpty() ? 0 : 1);
}

void TestPrintPack::logDateChecks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("parented");
    const QString missing = QStringLiteral("请选择要查询的起止时间！");
    QTest::newRow("both empty") << "" << "" << missing << true;
    QTest::newRow("no end") << "2015-06-01" << "" << missing << true;
    QTest::newRow("no start") << "" << "2015-06-01" << missing << true;
    QTest::newRow("end before start") << "2015-06-30" << "2015-06-01"
                                      << QStringLiteral("开始时间不能大于结束时间,请重新填写。") << false;
}

void TestPrintPack::logDateChecks()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(bool, parented);
    insertLogFixture();
    PrintRecord* page = makeLog();
    queryLog(page, 0, 0, "全部", "2015-06-01", "2015-06-30");
    auto* table = child<QTableWidget>(page, "morewidget");
    QCOMPARE(table->rowCount(), 4);

    QPointer<QWidget> boxParent;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget())
            boxParent = box->parentWidget();
    });
    queryLog(page, 2, 0, "全部", start, end);
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(boxParent.data() == page, parented);
    QCOMPARE(table->rowCount(), 4);
}

void TestPrintPack::logDisplay()
{
    insertLog({"圆通速递", "0", "1", "缺纸", "1", "2015-06-01", "14:03:22", "13800000000", "PC-1", "PDF"});
    insertLog({"圆通速递", "1", "0", "", "2", "2015-06-01", "14:03:23", "13800000000", "PC-1", "PDF"});
    insertLog({"圆通速递", "", "", "", "3", "2015-06-01", "14:03:24", "13800000000", "PC-1", "PDF"});
    insertLog({"圆通速递", "7", "x", "<b>卡纸</b>", "4", "2015-06-01", "14:03:25", "13800000000", "PC-1", "PDF"});
    PrintRecord* page = makeLog();
    queryLog(page, 0, 0, "全部", "2015-06-01", "2015-06-01");
    auto* table = child<QTableWidget>(page, "morewidget");
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"快递公司", "单据类型", "打印状态", "异常详情", "页数", "打印时间", "打印人",
                                   "计算机", "打印机"}));
    QCOMPARE(table->rowCount(), 4);
    QMap<QString, QStringList> byPage;
    for (int row = 0; row < 4; ++row)
        byPage.insert(table->item(row, 4)->text(), rowTexts(table, row));
    QCOMPARE(byPage.value("1"), (QStringList{"圆通速递", "快递单", "异常", "缺纸", "1", "2015-06-01 14:03:22",
                                             "13800000000", "PC-1", "PDF"}));
    QCOMPARE(byPage.value("2").mid(1, 2), (QStringList{"装箱单", "正常"}));
    QCOMPARE(byPage.value("3").mid(1, 2), (QStringList{"全部", "全部"}));
    QCOMPARE(byPage.value("4").mid(1, 3), (QStringList{"7", "x", "<b>卡纸</b>"}));
    for (int row = 0; row < 4; ++row)
        if (table->item(row, 4)->text() == QLatin1String("4"))
            QCOMPARE(testkit::plainOf(table->item(row, 3)->toolTip()), QStringLiteral("<b>卡纸</b>"));
    QCOMPARE(table->item(0, 5)->toolTip(), table->item(0, 5)->text());
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestPrintPack::logCompaniesOnShow()
{
    insertLogFixture();
    PrintRecord* page = makeLog();
    auto* companies = child<QComboBox>(page, "expressCompanyCombox");
    QStringList shown = comboTexts(companies);
    QCOMPARE(shown.takeFirst(), QStringLiteral("全部"));
    shown.sort();
    QStringList expected{"O'Neil快递", "申通速递", "圆通速递"};
    expected.sort();
    QCOMPARE(shown, expected);
    for (int i = 0; i < companies->count(); ++i)
        QVERIFY(companies->itemData(i).toString().isEmpty());

    // A print run in between: shown again, the new courier is offered and "全部" chosen.
    companies->setCurrentIndex(2);
    page->hide();
    insertLog({"中通快递", "1", "0", "", "1", "2015-08-01", "08:00:00", "13800000000", "PC-1", "PDF"});
    page->show();
    QVERIFY(comboTexts(companies).contains(QStringLiteral("中通快递")));
    QCOMPARE(companies->currentIndex(), 0);
    QCOMPARE(companies->count(), 5);
}

void TestPrintPack::logResetKeepsRows()
{
    insertLogFixture();
    PrintRecord* page = makeLog();
    queryLog(page, 1, 2, "申通速递", "2015-06-01", "2015-06-30");
    auto* table = child<QTableWidget>(page, "morewidget");
    QCOMPARE(table->rowCount(), 1);
    child<QPushButton>(page, "m_ResetBtn")->click();
    QCOMPARE(table->rowCount(), 1);
    for (const char* name : {"printStatusCombox", "typeCombox", "expressCompanyCombox"})
        QCOMPARE(child<QComboBox>(page, name)->currentIndex(), 0);
    QVERIFY(child<ZORVA::gui::CDateEdit>(page, "m_start_dateEdit")->text().isEmpty());
    QVERIFY(child<ZORVA::gui::CDateEdit>(page, "m_end_dateEdit")->text().isEmpty());
}

void TestPrintPack::logColumnWidths()
{
    PrintRecord* page = makeLog();
    auto* table = child<QTableWidget>(page, "morewidget");
    page->resize(1400, 600);
    QTRY_COMPARE(page->width(), 1400);
    for (int column = 1; column < 8; ++column)
        QCOMPARE(table->columnWidth(column), (1400 - 50) / 9);
    QCOMPARE(table->columnWidth(8), 200);
}

void TestPrintPack::logLoadBenchmark()
{
    QList<ZORVA::sql::BoundStatement> inserts;
    for (int i = 0; i < 10000; ++i) {
        inserts << ZORVA::sql::sqlGateway::insertStatement(
            QStringLiteral("t_printrecord"),
            QStringList{"ID", "COMPNAME", "BILLTYPE", "PRINTSTATE", "PRINTPAGE", "PRINTDATE", "PRINTTIME", "PRINTER",
                        "COMPUTENAME", "PRINTMATHNAME"},
            QVariantList{QString::number(i), i % 2 ? "圆通速递" : "申通速递", QString::number(i % 2), "0",
                         QString::number(i % 3 + 1), "2015-06-15", "10:00:00", "13800000000", "PC-1", "PDF"});
    }
    QCOMPARE(ZORVA::sql::sqlOperation::GetInstance()->transaction(inserts), 0);
    PrintRecord* page = makeLog();
    auto* table = child<QTableWidget>(page, "morewidget");
    testkit::printFillFigures("print log, 10000 rows", [&] { page->loadPrintRecordInfo(QString()); },
                              table->viewport());
    QCOMPARE(table->rowCount(), 10000);
    QCOMPARE(table->item(9999, 0)->text(), QStringLiteral("圆通速递"));
}

void TestPrintPack::logShowsAWaybillRun()
{
    // A real queue when the test script made one; else a name the spooler
    // does not know, which the log records as an abnormal print.
    QString queue = QString::fromLocal8Bit(qgetenv("TALLOWDESK_TEST_PRINTER"));
    if (queue.isEmpty())
        queue = QStringLiteral("PDF");
    m_printers.printerNames << queue;
    m_printers.statuses.insert(queue, FakePrinterState::make(PrinterStatus::Idle));
    QFile in(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray batch = printTrades({"121"});
    // The print library keeps a clock of its own.
    ZORVA::Print::PrintLog::setClockForTesting([] { return kNoon; });
    QuireFold window(object, batch, ZORVA::Print::TitleView::PaperWaybill);
    window.setTickInterval(3600 * 1000);
    window.m_operatorName = QStringLiteral("13800138000");
    connect(&window, &QuireFold::checkPrinterState, &window,
            [](QWidget* asking, QString) { static_cast<QuireFold*>(asking)->startPrint(true); });
    QVERIFY(TestKit::waitFor([&window] { return child<QPushButton>(&window, "m_startButton")->isEnabled(); },
                            TestKit::kWorkWaitMs));
    startRun(&window, queue);
    QTRY_COMPARE(window.m_printerName, queue);
    window.printTimerOut();
    QList<QSqlRecord> rows;
    QVERIFY(TestKit::waitFor(
        [&rows] {
            rows.clear();
            return ZORVA::sql::sqlOperation::GetInstance()->select("t_printrecord", QString(), rows) > 0;
        },
        TestKit::kWorkWaitMs));

    PrintRecord* page = makeLog();
    queryLog(page, 0, 0, "全部", "2015-06-08", "2015-06-08");
    auto* table = child<QTableWidget>(page, "morewidget");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("快递单"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("2015-06-08 12:00:00"));
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("13800138000"));
    QCOMPARE(table->item(0, 8)->text(), queue);
}

void TestPrintPack::logShowsATwoPagePackingRun()
{
    const QString queue = QString::fromLocal8Bit(qgetenv("TALLOWDESK_TEST_PRINTER"));
    if (queue.isEmpty())
        QSKIP("no CUPS PDF queue (scripts/test sets TALLOWDESK_TEST_PRINTER): a packing list prints its second "
              "page only on a real printer");
    m_printers.printerNames << queue;
    m_printers.statuses.insert(queue, FakePrinterState::make(PrinterStatus::Idle));
    ZORVA::Print::PrintLog::setClockForTesting([] { return kNoon; });

    // Goods rows at the top of a half A4; a text item ends their room after
    // nine rows, so nine goods and their totals row take two pages.
    const int rowHeight = ZORVA::Print::TableWidget().verticalHeader()->defaultSectionSize();
    auto column = [](const QString& key, int index, int x) {
        return QJsonObject{{"ITEMTYPE", "TableItem"}, {"NAME", key}, {"DESC", key}, {"INDEX", QString::number(index)},
                           {"X", QString::number(x)}, {"Y", "100"}, {"WIDTH", "200"}, {"Z", "4"}};
    };
    const QJsonObject below{{"ITEMTYPE", "TextItem"}, {"NAME", "CUSTOMERNAME"}, {"DESC", "t"},
                            {"X", "300"}, {"Y", QString::number(100 + 30 + 9 * rowHeight)}, {"Z", "1"},
                            {"FONTSIZE", "12"}, {"COLOR", "#000000"}};
    const QJsonObject object{{"ID", ""}, {"TEMPLATENAME", "两页装箱单"}, {"PAGERTYPE", "1"},
                             {"TEMPLATEWIDTH", "210"}, {"TEMPLATEHEIGHT", "148.50"}, {"LEFTOFFSET", "0"},
                             {"UPOFFSET", "0"}, {"TIMEFORMSET", "yyyy-MM-dd HH:mm:ss"},
                             {"ITEMS", QJsonArray{column("WAREUNIT", 0, 40), column("OUTERID", 1, 240), below}}};
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_pack_template"), QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
                QVariantList{"两页装箱单", "1", "1",
                             QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64())})
            >= 0);
    QJsonArray goods;
    for (int i = 0; i < 9; ++i)
        goods.append(QJsonObject{{"PRODUCTNAME", QStringLiteral("商品%1").arg(i)}, {"WAREUNIT", "L"},
                                 {"OUTERID", QStringLiteral("A%1").arg(i)}, {"PRODUCTCOUNT", "1"},
                                 {"PRODUCTPRICE", "10"}, {"TRANSACTIONPRICE", "10"}});
    const QJsonArray data{QJsonObject{{"ID", "88001"}, {"TRADEIDS", "3912004511001"}, {"DELCMPNAME", "圆通速递"},
                                      {"EXPEWAYBILLNUM", "YT100"}, {"CUSTOMERNAME", "张三"}, {"ORDERLIST", goods}}};

    PrintPack_CBS* page = makePack(packList(packTrades(1)));
    QuireFold* window = openPrintWindow(page, {0}, {"88001"}, data);
    QVERIFY(window);
    startRun(window, queue);
    QTRY_COMPARE(window->m_printerName, queue);
    window->printTimerOut();
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kPackRecord) == 1; }, TestKit::kWorkWaitMs));

    page->hide();
    PrintRecord* log = makeLog();
    queryLog(log, 0, 2, "圆通速递", "2015-06-08", "2015-06-08");
    auto* table = child<QTableWidget>(log, "morewidget");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(rowTexts(table, 0).mid(0, 5), (QStringList{"圆通速递", "装箱单", "正常", "", "2"}));
    QCOMPARE(table->item(0, 8)->text(), queue);
}

// ---------------------------------------------------------------- information page

void TestPrintPack::infoSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1000") << 1000;
    QTest::newRow("narrower after wider") << 700;
}

void TestPrintPack::infoSizes()
{
    QFETCH(int, width);
    auto* page = new ElecTempSet_CBS(nullptr);
    m_widgets << page;
    page->resize(1200, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->resize(width, 600);
    auto* flow = child<QLabel>(page, "m_flowLabel");
    QTRY_COMPARE(flow->width(), width - 200);
    QCOMPARE(child<QLabel>(page, "m_noticeLabel")->width(), width - 20);
    for (const char* name : {"m_firstTitleLabel", "m_courierLabel", "m_secondTitleLabel"})
        QCOMPARE(child<QLabel>(page, name)->width(), width - 200);
    QCOMPARE(flow->pixmap(Qt::ReturnByValue).size(), QSize(width - 200, 116));
    QCOMPARE(child<QLabel>(page, "m_linkLabel")->pos(), QPoint(width - 120, 40));
    QCOMPARE(child<QLabel>(page, "m_linkLabel")->size(), QSize(120, 30));
    QCOMPARE(child<QLabel>(page, "m_courierLabel")->pos(), QPoint(10, 159));
    QCOMPARE(flow->pos(), QPoint(10, 329));
}

void TestPrintPack::infoLinkOpensOnce()
{
    m_env->setConfig("elecServiceHost", "https://logistics.example.com");
    TestKit::UrlCatcher catcher({QStringLiteral("https")});
    auto* page = new ElecTempSet_CBS(nullptr);
    m_widgets << page;
    page->resize(1000, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* link = child<QLabel>(page, "m_linkLabel");
    QCOMPARE(testkit::plainOf(link->text()), QStringLiteral("电子面单开通方式"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 15));
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first(),
             QUrl(QStringLiteral("https://logistics.example.com/user/service_frame.htm?temp=1&serviceType=28")));
    QCOMPARE(link->pos(), QPoint(880, 40));
}

void TestPrintPack::infoLinkNeedsHttps_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain http") << "http://logistics.example.com";
    QTest::newRow("a file") << "file:///etc/passwd";
    QTest::newRow("quote in the address") << "https://a.example.com/'><a href='https://b.example.com";
}

void TestPrintPack::infoLinkNeedsHttps()
{
    QFETCH(QString, host);
    m_env->setConfig("elecServiceHost", host);
    TestKit::UrlCatcher catcher({"https", "http", "file"});
    auto* page = new ElecTempSet_CBS(nullptr);
    m_widgets << page;
    page->resize(1000, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTest::mouseClick(child<QLabel>(page, "m_linkLabel"), Qt::LeftButton, {}, QPoint(20, 15));
    for (const QUrl& url : qAsConst(catcher.opened)) {
        QCOMPARE(url.host(), QStringLiteral("a.example.com"));
        QCOMPARE(url.path(), QStringLiteral("/user/service_frame.htm"));
    }
    if (!host.startsWith(QLatin1String("https")))
        QCOMPARE(catcher.opened.size(), 0);
}

// ---------------------------------------------------------------- packing-list page

// A shown page whose first list has arrived.
PrintPack_CBS* TestPrintPack::makePack(const ScriptedReply& list)
{
    m_service->setReply(kPackList, list);
    auto* page = new PrintPack_CBS(QStringLiteral("13800138000"), nullptr);
    m_widgets << page;
    page->resize(1100, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("packing page not shown");
    if (!TestKit::waitFor([&] { return m_service->count(kPackList) >= 1 && m_service->count(kShops) >= 1; },
                         TestKit::kConditionWaitMs))
        qWarning("no first list");
    // The first list shown, so the paging bar knows its pages.
    if (!TestKit::waitFor([&] { return testkit::transfersDone(page); }, TestKit::kConditionWaitMs))
        qWarning("first list not answered");
    if (!m_service->waitForQuiet())
        qWarning("the page's first answers not in");
    return page;
}

void TestPrintPack::tick(PrintPack_CBS* page, const QList<int>& rows)
{
    // The list's answer may still be on its way.
    auto* table = child<CTableWidget>(page, "m_table");
    for (int row : rows) {
        QTRY_VERIFY(table->item(row, 0));
        table->item(row, 0)->setCheckState(Qt::Checked);
    }
}

void TestPrintPack::packFirstRequests()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    QCOMPARE(m_service->count(kPackList), 1);
    QCOMPARE(m_service->count(kShops), 1);
    QVERIFY(m_service->requests(kShops).first().body.isEmpty());
    QCOMPARE(m_service->requests(kPackList).first().body, QByteArray("&rows=50&page=1"));
    // The shops of the reply follow "全部", each with its id.
    auto* shops = child<QComboBox>(page, "m_shopCombo");
    QTRY_VERIFY(shops->count() > 1);
    QCOMPARE(shops->itemText(0), QStringLiteral("全部"));
    QCOMPARE(shops->itemText(1), QStringLiteral("示例旗舰店"));
    QCOMPARE(shops->itemData(1).toString(), QStringLiteral("3001"));
    QCOMPARE(comboTexts(child<QComboBox>(page, "m_printStateCombo")), (QStringList{"全部", "未打印", "已打印"}));
    QCOMPARE(comboTexts(child<QComboBox>(page, "m_sendStateCombo")), (QStringList{"全部", "未发货", "已发货"}));
    // "全部" of the courier map adds no second "全部".
    QCOMPARE(comboTexts(child<QComboBox>(page, "m_expCombo")), (QStringList{"全部", "圆通速递", "申通速递"}));
    QCOMPARE(child<QComboBox>(page, "m_expCombo")->itemData(2).toString(), QStringLiteral("3"));
}

void TestPrintPack::packInitSendsOneList()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    child<QComboBox>(page, "m_pageSizeCombo")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kPackList), 2);
    QCOMPARE(m_service->last().field("rows"), QStringLiteral("100"));
    m_service->clearRequests();

    page->initializationPage();
    QTRY_COMPARE(m_service->count(kPackList), 1);
    // Its answer in: a second list would have come by then.
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPackList), 1);
    QCOMPARE(m_service->requests(kPackList).first().body, QByteArray("&rows=50&page=1"));
    QCOMPARE(child<QComboBox>(page, "m_pageSizeCombo")->currentText(), QStringLiteral("50"));
}

void TestPrintPack::packRows()
{
    QJsonObject shipped = packTrade(2, "申通速递", "", "1");
    shipped.insert("CONSIGN_TIME", "x");
    shipped.insert("PAYMENT_TYPE", "0");
    shipped.insert("EXP_WAYBILLPRINT_MARK", "0");
    QJsonObject odd = packTrade(3, "<b>圆通</b>");
    odd.insert("PAYMENT_TYPE", 1);         // not text: cash on delivery
    odd.insert("IINVOICEPRINT_MARK", "01");
    odd.remove("CONSIGN_TIME");
    PrintPack_CBS* page = makePack(packList({packTrade(1), shipped, odd}));
    auto* table = child<CTableWidget>(page, "m_table");
    QTRY_COMPARE(table->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"", "打印流水号", "装箱单打印状态", "发货状态", "交易号", "店铺名称", "快递公司",
                                   "快递单号", "快递单打印状态", "交易类型"}));
    QCOMPARE(rowTexts(table, 0).mid(1), (QStringList{"P1", "未打印", "未发货", "3912004511001", "示例旗舰店",
                                                     "圆通速递", "YT100", "已打印", "在线付款"}));
    QCOMPARE(rowTexts(table, 1).mid(1), (QStringList{"P2", "已打印", "已发货", "3912004511002", "示例旗舰店",
                                                     "申通速递", "", "未打印", "货到付款"}));
    QCOMPARE(rowTexts(table, 2).mid(2, 2), (QStringList{"未打印", "未发货"}));
    QCOMPARE(table->item(2, 9)->text(), QStringLiteral("货到付款"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("88001+3912004511001+0+3001"));
    QCOMPARE(table->item(2, 0)->data(Qt::UserRole).toString(), QStringLiteral("88003+3912004511003+01+3001"));
    QCOMPARE(table->item(1, 2)->foreground().color(), QColor("green"));
    QCOMPARE(table->item(0, 2)->foreground().color(), QColor("#ffaa96"));
    QCOMPARE(table->item(0, 3)->foreground().color(), QColor("#ffaa96"));
    QCOMPARE(table->item(0, 4)->foreground().color(), QColor(85, 85, 85));
    QCOMPARE(table->item(0, 4)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(table->item(0, 4)->toolTip(), QStringLiteral("3912004511001"));
    // A reply's markup is shown as it stands, in the cell and its tool tip.
    QCOMPARE(table->item(2, 6)->text(), QStringLiteral("<b>圆通</b>"));
    QCOMPARE(testkit::plainOf(table->item(2, 6)->toolTip()), QStringLiteral("<b>圆通</b>"));
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(testkit::plainOf(child<QLabel>(page, "m_countLabel")->text()), QStringLiteral("共 3 条交易"));
}

void TestPrintPack::packSearchFields()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    auto* shops = child<QComboBox>(page, "m_shopCombo");
    QTRY_VERIFY(shops->count() > 2);
    shops->setCurrentIndex(2);
    child<QComboBox>(page, "m_expCombo")->setCurrentIndex(1);
    child<QComboBox>(page, "m_sendStateCombo")->setCurrentIndex(2);
    child<QComboBox>(page, "m_printStateCombo")->setCurrentIndex(1);
    child<QLineEdit>(page, "m_tidEdit")->setText("3912004511001");
    child<QLineEdit>(page, "m_serialEdit")->setText("P-1");
    QTest::keyClicks(child<QLineEdit>(page, "m_tidEdit"), "a&");  // refused while typing
    child<QPushButton>(page, "m_searchButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 2);
    const RecordedRequest sent = m_service->last();
    QCOMPARE(sent.keys(), QStringList(kFilterKeys + QStringList{"rows", "page"}));
    QCOMPARE(sent.field("shopId"), shops->itemData(2).toString());
    QCOMPARE(sent.field("expNetId"), QStringLiteral("7"));
    QCOMPARE(sent.field("isSended"), QStringLiteral("1"));
    QCOMPARE(sent.field("iinvoiceprintMark"), QStringLiteral("0"));
    QCOMPARE(sent.field("ids"), QStringLiteral("3912004511001"));
    QCOMPARE(sent.field("printSerialNum"), QStringLiteral("P-1"));
    QCOMPARE(sent.field("rows"), QStringLiteral("50"));
    QCOMPARE(sent.field("page"), QStringLiteral("1"));

    // The filters stay with paging.
    child<QComboBox>(page, "m_pageSizeCombo")->setCurrentIndex(2);
    QTRY_COMPARE(m_service->count(kPackList), 3);
    QCOMPARE(m_service->last().keys(), QStringList(kFilterKeys + QStringList{"rows", "page"}));
    QCOMPARE(m_service->last().field("rows"), QStringLiteral("300"));
}

void TestPrintPack::packSearchAndResetAskPageOne_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("search") << "m_searchButton"
                            << QByteArray("shopId=&expNetId=&isSended=&iinvoiceprintMark=&ids=&printSerialNum="
                                          "&rows=50&page=1");
    QTest::newRow("reset") << "m_resetButton" << QByteArray("&rows=50&page=1");
}

void TestPrintPack::packSearchAndResetAskPageOne()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, body);
    PrintPack_CBS* page = makePack(packList(packTrades(3), "150", "3"));
    child<QPushButton>(page, "m_endPageButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 2);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("3"));
    QTRY_COMPARE(child<QLineEdit>(page, "m_pageEdit")->text(), QStringLiteral("3"));
    child<QLineEdit>(page, "m_tidEdit")->setText("1");
    child<QPushButton>(page, button.toLatin1().constData())->click();
    QTRY_COMPARE(m_service->count(kPackList), 3);
    if (button == "m_resetButton")
        QVERIFY(child<QLineEdit>(page, "m_tidEdit")->text().isEmpty());
    else
        body.replace("ids=&", "ids=1&");
    QCOMPARE(m_service->last().body, body);
    QTRY_COMPARE(child<QLineEdit>(page, "m_pageEdit")->text(), QStringLiteral("1"));
}

void TestPrintPack::packFooter_data()
{
    QTest::addColumn<QJsonValue>("total");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("lastPages");  // last-page clicks before the reply shown
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("pageCount");
    QTest::newRow("none") << QJsonValue("0") << "0" << 0 << "无数据显示" << "共 0 页";
    QTest::newRow("one page") << QJsonValue("30") << "1" << 0 << "1-30   共 30 条" << "共 1 页";
    QTest::newRow("third of three") << QJsonValue("120") << "3" << 1 << "101-120   共 120 条" << "共 3 页";
    QTest::newRow("total as a number") << QJsonValue(120) << "3" << 0 << "无数据显示" << "共 3 页";
}

void TestPrintPack::packFooter()
{
    QFETCH(QJsonValue, total);
    QFETCH(QString, pages);
    QFETCH(int, lastPages);
    QFETCH(QString, footer);
    QFETCH(QString, pageCount);
    PrintPack_CBS* page = makePack(packList(packTrades(2), total, pages));
    for (int i = 0; i < lastPages; ++i) {
        const int before = m_service->count(kPackList);
        child<QPushButton>(page, "m_endPageButton")->click();
        QTRY_COMPARE(m_service->count(kPackList), before + 1);
    }
    QTRY_COMPARE(child<QLabel>(page, "m_pageInfoLabel")->text(), footer);
    QCOMPARE(child<QLabel>(page, "m_pageCountLabel")->text(), pageCount);
    const int count = total.isString() ? total.toString().toInt() : 0;
    QCOMPARE(testkit::plainOf(child<QLabel>(page, "m_countLabel")->text()),
             QStringLiteral("共 %1 条交易").arg(count));
}

void TestPrintPack::packCourierKeptAfterSearch()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    auto* couriers = child<QComboBox>(page, "m_expCombo");
    couriers->setCurrentIndex(2);
    child<QPushButton>(page, "m_searchButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(couriers->currentText(), QStringLiteral("申通速递"));
    QCOMPARE(couriers->count(), 3);

    child<QPushButton>(page, "m_resetButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 3);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(couriers->currentText(), QStringLiteral("全部"));
}

void TestPrintPack::packPaging_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("asked");  // the page of each list sent by the clicks
    QTest::newRow("no pages") << "0" << QStringList{"m_nextPageButton", "m_endPageButton", "m_prePageButton"}
                              << QStringList{};
    QTest::newRow("one page") << "1" << QStringList{"m_nextPageButton", "m_endPageButton", "m_firstPageButton"}
                              << QStringList{};
    QTest::newRow("walk four pages")
        << "4"
        << QStringList{"m_nextPageButton", "m_nextPageButton", "m_prePageButton", "m_endPageButton",
                       "m_nextPageButton", "m_firstPageButton", "m_prePageButton"}
        << QStringList{"2", "3", "2", "4", "1"};
}

void TestPrintPack::packPaging()
{
    QFETCH(QString, pages);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, asked);
    PrintPack_CBS* page = makePack(packList(packTrades(2), "200", pages));
    m_service->clearRequests();
    for (const QString& name : clicks) {
        child<QPushButton>(page, name.toLatin1().constData())->click();
        // The next click reads the page the answer set.
        QTRY_VERIFY(testkit::transfersDone(page));
    }
    QStringList sent;
    for (const RecordedRequest& request : m_service->requests(kPackList))
        sent << request.field("page");
    QCOMPARE(sent, asked);
}

void TestPrintPack::packLastListDecides()
{
    PrintPack_CBS* page = makePack(packList(packTrades(1)));
    auto* table = child<CTableWidget>(page, "m_table");
    // The search (it names a trade) is answered late, the reset at once: the
    // two requests may reach the service in either order. The search's answer
    // is held until the reset's list is shown.
    bool searchAnswered = false;
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReplyMaker(kPackList, [&](const RecordedRequest& request) {
        if (!request.body.contains("3912004511001"))
            return packList(packTrades(2), "2");
        searchAnswered = true;
        return packList(packTrades(5), "5").heldUntil([answer] { return *answer; });
    });
    child<QLineEdit>(page, "m_tidEdit")->setText("3912004511001");
    child<QPushButton>(page, "m_searchButton")->click();
    child<QPushButton>(page, "m_resetButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 3);
    QVERIFY(searchAnswered);
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(testkit::plainOf(child<QLabel>(page, "m_countLabel")->text()), QStringLiteral("共 2 条交易"));
}

void TestPrintPack::packRefusedListKeepsTable()
{
    PrintPack_CBS* page = makePack(packList(packTrades(3)));
    auto* table = child<CTableWidget>(page, "m_table");
    QTRY_COMPARE(table->rowCount(), 3);
    m_service->setReply(kPackList, ScriptedReply::error("忙"));
    child<QPushButton>(page, "m_resetButton")->click();
    QTRY_COMPARE(m_service->count(kPackList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(m_boxes->count(), 0);
}

void TestPrintPack::packFoldHeights()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    auto* table = child<CTableWidget>(page, "m_table");
    auto* more = child<QPushButton>(page, "m_moreButton");
    QCOMPARE(table->height(), 700 - 145);
    QCOMPARE(table->width(), 1100 - 20);
    const struct
    {
        bool open;
        const char* text;
        int height;
    } steps[] = {{true, "收起 ︿", 700 - 195}, {false, "更多 ﹀", 700 - 145}, {true, "收起 ︿", 700 - 195},
                 {false, "更多 ﹀", 700 - 145}, {true, "收起 ︿", 700 - 195}};
    for (const auto& step : steps) {
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(child<QWidget>(page, "m_moreWidget")->isVisible(), step.open);
        QCOMPARE(more->text(), QString::fromUtf8(step.text));
        QCOMPARE(table->height(), step.height);
    }
    page->resize(1100, 800);
    QTRY_COMPARE(table->height(), 800 - 195);
}

void TestPrintPack::packColumnWidths()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    page->resize(1300, 700);
    auto* table = child<CTableWidget>(page, "m_table");
    QTRY_COMPARE(table->width(), 1280);
    const int side = ((1280 - 705) / 2) - 1;
    const int widths[] = {25, 80, 100, 80, side, side, 120, 110, 100};
    for (int column = 0; column < 9; ++column)
        QCOMPARE(table->columnWidth(column), widths[column]);
    QCOMPARE(child<QLabel>(page, "m_lineLabel")->width(), 1280);
}

void TestPrintPack::packHeaderUncheck()
{
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    auto* table = child<CTableWidget>(page, "m_table");
    table->setHeadChecked(true);
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    page->cellClicked(0, 0);
    QVERIFY(!table->headChecked());
    table->setHeadChecked(true);
    table->item(1, 0)->setCheckState(Qt::Checked);
    page->cellClicked(1, 0);
    QVERIFY(table->headChecked());
}

void TestPrintPack::packTemplateListOnce()
{
    PrintPack_CBS* page = makePack(packList(packTrades(1)));
    m_boxes->setEnabled(false);
    auto* link = child<QLabel>(page, "m_templateLink");
    emit link->linkActivated(QStringLiteral("set"));
    auto lists = page->findChildren<ZORVA::Print::ConfigPackingList*>();
    QCOMPARE(lists.size(), 1);
    QVERIFY(lists.first()->isVisible());
    lists.first()->close();
    emit link->linkActivated(QStringLiteral("set"));
    QCOMPARE(page->findChildren<ZORVA::Print::ConfigPackingList*>().size(), 1);
    QVERIFY(lists.first()->isVisible());
    lists.first()->close();
}

// ---------------------------------------------------------------- packing-list print run

void TestPrintPack::printClick_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("templates");  // "stored", "none", "unreadable" or "damaged"
    QTest::addColumn<QString>("message");  // empty: the print data is asked
    QTest::addColumn<QString>("ids");
    const QJsonArray mixed{packTrade(1), packTrade(2, "申通速递", ""), packTrade(3, "圆通速递", ""), packTrade(4)};
    QTest::newRow("nothing ticked") << mixed << QList<int>{} << "stored" << "请选择要进行操作的订单！" << "";
    QTest::newRow("courier clash before the number check")
        << mixed << QList<int>{0, 1} << "stored" << "请选择相同快递公司的订单！" << "88001,88002";
    QTest::newRow("missing number") << mixed << QList<int>{0, 2, 3} << "stored" << "请先绑定快递单号，再进行打印！"
                                    << "88001,88003,88004";
    QTest::newRow("empty courier first never clashes")
        << QJsonArray{packTrade(1, ""), packTrade(2), packTrade(3)} << QList<int>{0, 1, 2} << "stored" << ""
        << "88001,88002,88003";
    QTest::newRow("no packing template") << mixed << QList<int>{0, 3} << "none"
                                         << "未找到打印模板，请先配置打印模板！" << "88001,88004";
    // A store that cannot be read is told, never taken for one without templates.
    QTest::newRow("packing templates unreadable")
        << mixed << QList<int>{0, 3} << "unreadable" << "模板读取失败！" << "88001,88004";
    // A read that fails after some rows too.
    QTest::newRow("packing templates damaged part-way")
        << mixed << QList<int>{0, 3} << "damaged" << "模板读取失败！" << "88001,88004";
    QTest::newRow("sent") << mixed << QList<int>{3, 0} << "stored" << "" << "88001,88004";
}

void TestPrintPack::printClick()
{
    QFETCH(QJsonArray, list);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, templates);
    QFETCH(QString, message);
    QFETCH(QString, ids);
    if (templates != QLatin1String("none"))
        insertPackTemplate("A4装箱单", false);
    PrintPack_CBS* page = makePack(packList(list));
    QTRY_COMPARE(child<CTableWidget>(page, "m_table")->rowCount(), list.size());
    tick(page, ticked);
    if (templates == QLatin1String("unreadable")) {
        QList<QSqlRecord> none;
        QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->exec(
                    QStringLiteral("alter table t_pack_template rename to t_pack_template_gone"), none)
                >= 0);
    }
    std::unique_ptr<TestKit::DamagedPage> damage;
    if (templates == QLatin1String("damaged")) {
        damage = TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")),
                                           QStringLiteral("t_pack_template"));
        QVERIFY(damage->isDamaged());
    }
    child<QPushButton>(page, "m_printButton")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kPrintData), 1);
        QCOMPARE(m_service->last().keys(), QStringList{"ids"});
        QCOMPARE(m_service->last().field("ids"), ids);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QVERIFY(m_boxes->waitForBoxes(1));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_service->count(kPrintData), 0);
}

// The templates fail to read between the button's check and the print
// data's arrival: the run window opens on no template and the page says why.
void TestPrintPack::templatesFailingBeforeThePrintDataAreTold()
{
    insertPackTemplate("A4装箱单", true);
    PrintPack_CBS* page = makePack(packList(packTrades(1)));
    auto* table = child<CTableWidget>(page, "m_table");
    QTRY_COMPARE(table->rowCount(), 1);
    tick(page, {0});
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", printTrades({"88001"})}}));
    child<QPushButton>(page, "m_printButton")->click();
    const auto damage =
        TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")), QStringLiteral("t_pack_template"));
    QVERIFY(damage->isDamaged());
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("模板读取失败！")});
    QTRY_VERIFY(child<QPushButton>(page, "m_printButton")->isEnabled());
    QVERIFY(page->findChildren<QuireFold*>().isEmpty());
}

void TestPrintPack::printedTradesAsk_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("sent");
    QTest::newRow("OK") << "确定" << 1;
    QTest::newRow("Cancel") << "取消" << 0;
    QTest::newRow("closed") << "" << 0;
}

void TestPrintPack::printedTradesAsk()
{
    QFETCH(QString, answer);
    QFETCH(int, sent);
    insertPackTemplate("A4装箱单", true);
    PrintPack_CBS* page = makePack(packList({packTrade(1), packTrade(2, "圆通速递", "YT2", "1")}));
    tick(page, {0, 1});
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    child<QPushButton>(page, "m_printButton")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(testkit::plainOf(m_boxes->last().text),
             QStringLiteral("选择的交易中包括已打印的交易，如果继续打印，\n已打印的快递单将会作废，确定继续吗？"));
    if (sent)
        QTRY_COMPARE(m_service->count(kPrintData), sent);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPrintData), sent);
}

void TestPrintPack::printOfAHeldOrLeftTradeOpensNothing_data()
{
    // "asked": a print takes the printed trade while the reprint question is
    // open; "left": the seller leaves while its print data is on its way.
    QTest::addColumn<QString>("when");
    QTest::newRow("held while asked") << "asked";
    QTest::newRow("print data after leaving") << "left";
}

void TestPrintPack::printOfAHeldOrLeftTradeOpensNothing()
{
    QFETCH(QString, when);
    insertPackTemplate("A4装箱单", true);
    PrintPack_CBS* page = makePack(packList({packTrade(2, "圆通速递", "YT2", "1")}));
    bool left = false;
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", printTrades({"88002"})}})
                                        .heldUntil([&left] { return left; }));
    tick(page, {0});
    m_boxes->clear();
    QObject printing;  // a print on its way, taking 88002 while the question is open
    QTimer whileAsked;
    if (when == QLatin1String("asked")) {
        m_boxes->setEnabled(false);
        whileAsked.setInterval(5);
        connect(&whileAsked, &QTimer::timeout, this, [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question || !question->isVisible())
                return;
            whileAsked.stop();
            ZORVA::Print::PrintRuns::instance()->holdOnItsWay(&printing, QStringLiteral("88002"),
                                                              ZORVA::Print::PrintRuns::PackingList);
            m_boxes->answerNext(QStringLiteral("确定"));
            m_boxes->setEnabled(true);
        });
        whileAsked.start();
    } else {
        m_boxes->answerNext(QStringLiteral("确定"));
    }
    child<QPushButton>(page, "m_printButton")->click();
    if (when == QLatin1String("asked")) {
        QTRY_COMPARE(m_boxes->count(), 2);
        QCOMPARE(testkit::plainOf(m_boxes->last().text), QStringLiteral("包含打印中的订单，不能重复打印！"));
        left = true;
        QTRY_VERIFY(testkit::transfersDone(page));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kPrintData), 0);
    } else {
        QTRY_COMPARE(m_service->count(kPrintData), 1);
        ZORVA::Print::PrintRuns::instance()->endSession();
        left = true;
        QTRY_VERIFY(child<QPushButton>(page, "m_printButton")->isEnabled());
        QTRY_VERIFY(testkit::transfersDone(page));
    }
    QVERIFY(page->findChildren<QuireFold*>().isEmpty());
}

void TestPrintPack::printDataReply_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error("<i>库存</i>不足") << "<i>库存</i>不足";
    QTest::newRow("other word")
        << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}, {"DATA", QJsonObject{{"MSG", "x"}}}})
        << "启动打印失败！";
    QTest::newRow("no trades") << ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{}}}) << "";
}

void TestPrintPack::printDataReply()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    insertPackTemplate("A4装箱单", true);
    m_service->setReply(kPrintData, reply);
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    tick(page, {0});
    child<QPushButton>(page, "m_printButton")->click();
    QTRY_COMPARE(m_service->count(kPrintData), 1);
    if (message.isEmpty()) {
        QTRY_VERIFY(testkit::transfersDone(page));
        QCOMPARE(m_boxes->count(), 0);
    } else {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(testkit::plainOf(m_boxes->last().text), message);
    }
    QVERIFY(page->findChildren<ZORVA::Print::QuireFold*>().isEmpty());
    QTRY_VERIFY(child<QPushButton>(page, "m_printButton")->isEnabled());
}

void TestPrintPack::printClickSendsOnce()
{
    insertPackTemplate("A4装箱单", true);
    m_service->setReply(kPrintData, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{}}}).delayed(300));
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    tick(page, {0});
    auto* print = child<QPushButton>(page, "m_printButton");
    print->click();
    print->click();
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_VERIFY(print->isEnabled());
    QCOMPARE(m_service->count(kPrintData), 1);
}

void TestPrintPack::printStates()
{
    PrintPack_CBS* page = makePack(packList(packTrades(3)));
    auto* table = child<CTableWidget>(page, "m_table");
    const QString tip = table->item(1, 2)->toolTip();
    page->recvNotifyPrintState(nullptr, "88002", 0, 1);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("打印中"));
    QCOMPARE(table->item(1, 2)->foreground().color(), QColor("green"));
    QCOMPARE(table->item(1, 2)->toolTip(), tip);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kPackRecord), 0);

    page->recvNotifyPrintState(nullptr, "88002", 1, 1);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("已打印"));
    QTRY_COMPARE(m_service->count(kPackRecord), 1);
    QCOMPARE(m_service->requests(kPackRecord).last().body, QByteArray("ids=88002&flag=1"));
    // A trade no longer on the page is still recorded.
    page->recvNotifyPrintState(nullptr, "99999", 1, 1);
    QTRY_COMPARE(m_service->count(kPackRecord), 2);
    QCOMPARE(m_service->requests(kPackRecord).last().field("ids"), QStringLiteral("99999"));
    QCOMPARE(rowTexts(table, 0).at(2), QStringLiteral("未打印"));
}

void TestPrintPack::printRecordReply_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("reloads");
    QTest::addColumn<QString>("message");
    QTest::newRow("success reloads") << ScriptedReply::success(QJsonObject{{"MSG", "ok"}}) << 1 << "";
    QTest::newRow("error tells") << ScriptedReply::error("记录失败") << 0 << "记录失败";
    QTest::newRow("other word is silent")
        << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}) << 0 << "";
}

void TestPrintPack::printRecordReply()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, reloads);
    QFETCH(QString, message);
    m_service->setReply(kPackRecord, reply);
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    auto* table = child<CTableWidget>(page, "m_table");
    m_service->clearRequests();
    page->recvNotifyPrintState(nullptr, "88001", 1, 1);
    QTRY_COMPARE(m_service->count(kPackRecord), 1);
    // The record's answer handled, and the reload it brings.
    QTRY_VERIFY(testkit::transfersDone(page));
    QTRY_COMPARE(m_service->count(kPackList), reloads);
    if (reloads)
        QCOMPARE(m_service->last().body, QByteArray("&rows=50&page=1"));
    QVERIFY(m_service->waitForQuiet());
    QTRY_COMPARE(m_boxes->count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_boxes->last().text, message);
    if (!reloads)
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("已打印"));
}


// Ticks the rows, prints, and returns the page's new print-run window once
// its trades are rendered.
QuireFold* TestPrintPack::openPrintWindow(PrintPack_CBS* page, const QList<int>& rows, const QStringList& ids,
                                          const QJsonArray& data)
{
    auto* table = child<CTableWidget>(page, "m_table");
    for (int row = 0; row < table->rowCount(); ++row)
        table->item(row, 0)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
    const auto before = page->findChildren<QuireFold*>();
    m_service->setReply(kPrintData,
                        ScriptedReply::success(QJsonObject{{"LIST", data.isEmpty() ? printTrades(ids) : data}}));
    const int asked = m_service->count(kPrintData);
    child<QPushButton>(page, "m_printButton")->click();
    if (!TestKit::waitFor([&] { return page->findChildren<QuireFold*>().size() > before.size(); },
                         TestKit::kConditionWaitMs))
        return nullptr;
    if (m_service->count(kPrintData) != asked + 1 || m_service->last().field("ids") != ids.join(QLatin1Char(',')))
        qWarning("print data asked for other trades");
    QuireFold* window = nullptr;
    for (QuireFold* found : page->findChildren<QuireFold*>())
        if (!before.contains(found))
            window = found;
    // Each trade's pages are ready: the editor reports them as it renders.
    // Unless real print data is given, what the editor says of a print is
    // scripted by printNext, so no printer is needed.
    // The hidden editor comes in a turn after the window's constructor.
    if (!TestKit::waitFor([&] { return window->findChild<ZORVA::Print::PackingListEdit*>() != nullptr; },
                         TestKit::kConditionWaitMs))
        return nullptr;
    auto* editor = window->findChild<ZORVA::Print::PackingListEdit*>();
    if (data.isEmpty())
        QObject::disconnect(editor, &ZORVA::Print::PackingListEdit::printFinished, window,
                            &QuireFold::printFinished);
    for (QString id : ids)
        emit editor->loadJsonObjectFinished(id);
    if (!TestKit::waitFor([&] { return child<QPushButton>(window, "m_startButton")->isEnabled(); },
                         TestKit::kWorkWaitMs))
        qWarning("print-run window not ready");
    return window;
}

void TestPrintPack::startRun(QuireFold* window, const QString& printer)
{
    auto* printers = child<QComboBox>(window, "m_printerCombo");
    printers->setEditable(true);
    printers->setEditText(printer);
    child<QPushButton>(window, "m_startButton")->click();
}

// One tick of the run, the trade reported printed by the editor.
void TestPrintPack::printNext(QuireFold* window, const QString& id)
{
    window->printTimerOut();
    window->printFinished(id, true, QString());
}

void TestPrintPack::printRunEndToEnd()
{
    insertPackTemplate("A4装箱单", true);
    PrintPack_CBS* page = makePack(packList(packTrades(3)));
    auto* table = child<CTableWidget>(page, "m_table");
    QuireFold* first = openPrintWindow(page, {0, 1}, {"88001", "88002"});
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->pos(), QPoint(100, 100));
    QCOMPARE(first->m_operatorName, QStringLiteral("13800138000"));
    QCOMPARE(m_service->requests(kPrintData).last().body, QByteArray("ids=88001,88002"));

    // Not started: its trades wait, so they cannot go into a second window.
    child<QPushButton>(page, "m_printButton")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("包含打印中的订单，不能重复打印！"));
    QCOMPARE(m_service->count(kPrintData), 1);

    startRun(first, "PDF");
    QTRY_COMPARE(first->m_printerName, QStringLiteral("PDF"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("打印中"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("打印中"));
    QCOMPARE(table->item(2, 2)->text(), QStringLiteral("未打印"));

    const int lists = m_service->count(kPackList);
    // The list the print's report brings again is new rows, unmarked.
    table->item(0, 0)->setData(kStaleRow, true);
    printNext(first, "88001");
    QTRY_COMPARE(m_service->count(kPackRecord), 1);
    QCOMPARE(m_service->requests(kPackRecord).first().body, QByteArray("ids=88001&flag=1"));
    QTRY_COMPARE(m_service->count(kPackList), lists + 1);
    QCOMPARE(m_service->last().body, QByteArray("&rows=50&page=1"));
    QTRY_VERIFY(table->item(0, 0) && !table->item(0, 0)->data(kStaleRow).toBool());

    // 88001 is printed, 88002 still waits in the running window.
    tick(page, {0});
    m_boxes->clear();
    QuireFold* second = openPrintWindow(page, {0, 2}, {"88001", "88003"});
    QVERIFY(second);
    QCOMPARE(m_boxes->count(), 0);
    m_boxes->clear();
    child<QPushButton>(page, "m_printButton")->click();  // 88001 and 88003 now wait in the second
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("包含打印中的订单，不能重复打印！"));

    // The first window holds its printer, whatever the letter case asked.
    m_boxes->clear();
    startRun(second, "pdf");
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("当前打印机正在使用，请更换打印机！"));
    QVERIFY(second->m_printerName.isEmpty());

    // Finished but open, the first window still holds it; closed, it frees it.
    printNext(first, "88002");
    QTRY_COMPARE(m_service->count(kPackRecord), 2);
    first->printTimerOut();
    m_boxes->clear();
    startRun(second, "pdf");
    QVERIFY(m_boxes->waitForBoxes(1));
    QVERIFY(second->m_printerName.isEmpty());
    QPointer<QuireFold> closed(first);
    first->close();
    QVERIFY(first->isHidden());
    QVERIFY(first->m_printerName.isEmpty());
    // Closed, the window goes with its hidden editors; the page passes over it.
    QTRY_VERIFY(closed.isNull());
    startRun(second, "pdf");
    QTRY_COMPARE(second->m_printerName, QStringLiteral("pdf"));
    QCOMPARE(page->findChildren<QuireFold*>().size(), 1);
}

void TestPrintPack::windowWithoutDefaultTemplate()
{
    // A template that is not the default still prints; the page keeps that window.
    insertPackTemplate("A5装箱单", false);
    PrintPack_CBS* page = makePack(packList(packTrades(2)));
    QuireFold* window = openPrintWindow(page, {1}, {"88002"});
    QVERIFY(window);
    QVERIFY(window->isVisible());
    startRun(window, "Office");
    QTRY_COMPARE(window->m_printerName, QStringLiteral("Office"));
    QTRY_COMPARE(child<CTableWidget>(page, "m_table")->item(1, 2)->text(), QStringLiteral("打印中"));
}

void TestPrintPack::printerHandShake_data()
{
    QTest::addColumn<QStringList>("printers");  // of the other windows
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("start");
    QTest::newRow("free") << QStringList{"Laser"} << QList<bool>{true} << "PDF" << true;
    QTest::newRow("same printer") << QStringList{"PDF"} << QList<bool>{true} << "PDF" << false;
    QTest::newRow("differing in case") << QStringList{"pdf"} << QList<bool>{true} << "PDF" << false;
    QTest::newRow("closed window frees it") << QStringList{"PDF"} << QList<bool>{false} << "PDF" << true;
    QTest::newRow("one of two holds it") << QStringList{"Laser", "Pdf"} << QList<bool>{true, true} << "PDF"
                                         << false;
}

void TestPrintPack::printerHandShake()
{
    QFETCH(QStringList, printers);
    QFETCH(QList<bool>, visible);
    QFETCH(QString, asked);
    QFETCH(bool, start);
    QVector<FakeWindow> others(printers.size());
    FakeWindow asking;
    QList<FakeWindow*> windows{&asking};
    for (int i = 0; i < printers.size(); ++i) {
        others[i].m_printerName = printers.at(i);
        others[i].visible = visible.at(i);
        windows << &others[i];
    }
    ZORVA::Print::answerPrinterCheck(windows, &asking, asked);
    QCOMPARE(asking.answers, QList<bool>{start});
    // The asking window's own printer counts too, once set.
    asking.m_printerName = asked;
    ZORVA::Print::answerPrinterCheck(windows, &asking, asked.toLower());
    QCOMPARE(asking.answers.last(), false);
}

void TestPrintPack::waitingTrades_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("printed");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<bool>("waiting");
    const QStringList three{"88001", "88002", "88003"};
    QTest::newRow("not started") << three << 0 << true << "88003" << true;
    QTest::newRow("started, not yet printed") << three << 1 << true << "88002" << true;
    QTest::newRow("already printed") << three << 2 << true << "88002" << false;
    QTest::newRow("not in the window") << three << 0 << true << "88009" << false;
    QTest::newRow("one of several") << three << 1 << true << "88009,88001,88003" << true;
    QTest::newRow("closed window") << three << 0 << false << "88001" << false;
    QTest::newRow("all printed") << three << 3 << true << "88001,88002,88003" << false;
}

void TestPrintPack::waitingTrades()
{
    QFETCH(QStringList, listed);
    QFETCH(int, printed);
    QFETCH(bool, visible);
    QFETCH(QString, ids);
    QFETCH(bool, waiting);
    FakeWindow empty;
    FakeWindow window;
    window.ids = listed;
    window.printed = printed;
    window.visible = visible;
    QCOMPARE(ZORVA::Print::tradesWaiting(QList<FakeWindow*>{&empty, &window}, ids), waiting);
}

// ---------------------------------------------------------------- screenshots

void TestPrintPack::screenshots()
{
    m_boxes->setEnabled(false);
    m_service->setReply(kRecords, ScriptedReply::json(standinReply(kRecords)));
    m_service->setReply(kMembers, ScriptedReply::json(standinReply(kMembers)));

    auto* records = new togetexp(nullptr);
    m_widgets << records;
    records->RequestRecord();
    records->show();
    QVERIFY(QTest::qWaitForWindowExposed(records));
    QTRY_VERIFY(child<CTableWidget>(records, "expRecord")->rowCount() > 0);
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(records, "notice_records")));

    const QDateTime at(kNoon.date(), QTime(14, 5));
    ZORVA::setClockForTesting([at] { return at; });
    child<QPushButton>(records, "newBtn")->click();
    auto* notice = records->findChild<toaddnotice*>();
    QVERIFY(QTest::qWaitForWindowExposed(notice));
    QTRY_VERIFY(child<QComboBox>(notice, "Receivercmb")->count() > 0);
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(notice, "notice_new")));
    notice->hide();
    records->hide();

    insertLogFixture();
    PrintRecord* log = makeLog();
    queryLog(log, 0, 0, "全部", "2015-06-01", "2015-07-31");
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(log, "print_log")));
    log->hide();

    // The installation's sample packing list, as the default template.
    QFile sample(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_pack_template"), QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
                QVariantList{"A4装箱单", "0", "1", QString::fromLatin1(sample.readAll().toBase64())})
            >= 0);
    m_boxes->setEnabled(true);
    PrintPack_CBS* pack = makePack(ScriptedReply::json(standinReply(kPackList)));
    m_boxes->setEnabled(false);
    pack->resize(1200, 640);
    QTRY_VERIFY(child<CTableWidget>(pack, "m_table")->rowCount() > 0);
    QTest::mouseClick(child<QPushButton>(pack, "m_moreButton"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(pack, "packing_page")));
    QuireFold* window = openPrintWindow(pack, {0, 1}, {"88001", "88002"});
    QVERIFY(window);
    startRun(window, "PDF");
    QTRY_COMPARE(child<CTableWidget>(pack, "m_table")->item(0, 2)->text(), QStringLiteral("打印中"));
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(window, "packing_print_window")));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(pack, "packing_page_printing")));
    window->hide();
    pack->hide();

    m_env->setConfig("elecServiceHost", "https://logistics.example.com");
    auto* info = new ElecTempSet_CBS(nullptr);
    m_widgets << info;
    info->resize(1000, 600);
    info->show();
    QVERIFY(QTest::qWaitForWindowExposed(info));
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(info, "elec_info")));
}

QTEST_MAIN(TestPrintPack)
#include "tst_printpack.moc"
