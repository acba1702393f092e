// A trade that a print run holds, held across the whole program: the real
// pages against the stand-in's own trade store, each road that changes a
// trade's number, courier or place, or prints it again, with the trade held
// by a waybill run, by a packing-list run, and with no run open; then the log
// off, the company switch and the close button with a run under way.
#include "control_base/TitleWidget.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/editdialog.h"
#include "desktopend.h"
#include "desktopsession.h"
#include "fakeservice.h"
#include "finders.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "login/menurights.h"
#include "modalanswerer.h"
#include "printcheck.h"
#include "printerManage/PrintPa/printpack_cbs.h"
#include "printerManage/printExp/createnetnum.h"
#include "printerManage/printExp/printexpress_cbs.h"
#include "printerManage/printruns.h"
#include "public/DB/sqloperation.h"
#include "sending/sendsync.h"
#include "standinlogin.h"
#include "testenv.h"
#include "widget.h"

#include "quirefold.h"
#include "roadtemplates.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

using ZORVA::Print::PrintExpressBase_CBS;
using ZORVA::Print::PrintExpress_CBS;
using ZORVA::Print::PrintPack_CBS;
using ZORVA::Print::QuireFold;
using ZORVA::gui::CMessageBox;
using ZORVA::gui::CTableWidget;
using testkit::child;

namespace {

const QString kHeld = QStringLiteral("88003");
const QString kHeldTid = QStringLiteral("3912004511003");
const QString kHeldNumber = QStringLiteral("731234567893");
const QString kRecord = QStringLiteral("doWayBillPrintPrintAction");

// The windows the window system asks to close while it stands (the closes
// Qt's quit sends each window before it ends), by class.
class SpontaneousCloses : public QObject
{
public:
    SpontaneousCloses() { qApp->installEventFilter(this); }
    ~SpontaneousCloses() override { qApp->removeEventFilter(this); }
    QStringList windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous() && watched->isWidgetType())
            windows << QString::fromLatin1(watched->metaObject()->className());
        return false;
    }
};

// One action posted with the program's session, as a page posts it; the reply.
QJsonObject postAction(TestKit::FakeService& service, const QString& action, const QByteArray& body)
{
    QNetworkAccessManager manager;
    ZORVA::Cookie::CookieHolder::GetInstance()->copyInto(manager.cookieJar(), service.url(action));
    QNetworkRequest request(service.url(action));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = manager.post(request, body);
    if (!TestKit::waitFor([reply] { return reply->isFinished(); }, TestKit::kConditionWaitMs))
        return QJsonObject();
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return object;
}

// The trade as the service's print queue holds it now.
QJsonObject queued(TestKit::FakeService& service, const QString& id)
{
    const QJsonObject reply = postAction(service, QStringLiteral("toQueryBSPrintAction"),
                                         "type=1&rows=500&page=1&expWaybillprintMark=");
    for (const QJsonValue& v : reply.value("DATA").toObject().value("ITEMSLIST").toArray())
        if (v.toObject().value("ID").toString() == id)
            return v.toObject();
    return QJsonObject();
}

// Ticks the rows whose column holds one of the values (column 0: the row key's id).
void tick(QTableWidget* table, int column, const QStringList& values)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, column);
        const QString value = column == 0 && item ? item->data(Qt::UserRole).toString().section('+', 0, 0)
                              : item              ? item->text()
                                                  : QString();
        table->item(row, 0)->setCheckState(values.contains(value) ? Qt::Checked : Qt::Unchecked);
    }
}

// The run window a page made last, once it shows and has listed the trades.
QuireFold* openedWindow(QWidget* page, int trades)
{
    QuireFold* window = nullptr;
    const bool opened = TestKit::waitFor(
        [&] {
            const auto windows = page->findChildren<QuireFold*>();
            window = windows.isEmpty() ? nullptr : windows.last();
            int printed = 0;
            return window && window->isVisible() && window->getTradeIDList(printed).size() == trades;
        },
        TestKit::kWorkWaitMs);
    return opened ? window : nullptr;
}

// Both print pages show the marketplace number in column 4: true once 88003 is listed.
bool listsTheHeldTrade(QTableWidget* table)
{
    return TestKit::waitFor(
        [table] {
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 4) && table->item(row, 4)->text() == kHeldTid)
                    return true;
            return false;
        },
        TestKit::kConditionWaitMs);
}

// The shipping page's waybill link of a trade, by its marketplace number.
QLabel* numberLink(ZORVA::gui::SendSync* page, const QString& tid, int* row)
{
    auto* table = child<CTableWidget>(page, "m_tableWidget");
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 2) && table->item(r, 2)->text() == tid) {
            *row = r;
            return qobject_cast<QLabel*>(table->cellWidget(r, 6));
        }
    }
    return nullptr;
}

// The service took the print report, and the sign-out after it.
bool reportedBeforeSignOut(const TestKit::FakeService& service)
{
    return service.askedBefore(kRecord, QStringLiteral("pcOut"));
}

// The local print service's answer to the web page's request: its body.
QByteArray askPrintService(quint16 port, const QByteArray& origin, const QJsonObject& request)
{
    const QByteArray body =
        "postparam=" + QUrl::toPercentEncoding(QJsonDocument(request).toJson(QJsonDocument::Compact));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write("POST / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nOrigin: " + origin
                 + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    int length = -1;
    const bool whole = TestKit::waitFor([&] {
        answer += socket.readAll();
        const int end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            return socket.state() == QAbstractSocket::UnconnectedState;
        for (const QByteArray& line : answer.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        return answer.size() - end - 4 >= length;
    });
    const int end = answer.indexOf("\r\n\r\n");
    return !whole || end < 0 ? QByteArray() : answer.mid(end + 4, length);
}

// The intervals of the close's waits standing under the main window: its
// single-shot timers of the given intervals, a transfer's own time-out left out.
QList<int> standingWaits(QObject* main, const QList<int>& intervals)
{
    QList<int> waits;
    for (QTimer* timer : main->findChildren<QTimer*>()) {
        bool transfer = false;
        for (QObject* above = timer->parent(); above && !transfer; above = above->parent())
            transfer = above->inherits("QNetworkReply");
        if (!transfer && timer->isActive() && timer->isSingleShot() && intervals.contains(timer->interval()))
            waits << timer->interval();
    }
    return waits;
}

// The process's end, taken by the row while it stands: each exit's code,
// with what onExit records as the exit comes.
class ProcessExits
{
public:
    explicit ProcessExits(std::function<void()> onExit = {})
    {
        ZORVA::gui::Widget::setProcessExitForTesting([this, onExit](int code) {
            m_codes << code;
            if (onExit)
                onExit();
        });
    }
    ~ProcessExits() { ZORVA::gui::Widget::setProcessExitForTesting({}); }
    ProcessExits(const ProcessExits&) = delete;
    ProcessExits& operator=(const ProcessExits&) = delete;

    QList<int> codes() const { return m_codes; }

private:
    QList<int> m_codes;
};

} // namespace

class TestHeldTrades : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roadsAskTheOneRecord_data();
    void roadsAskTheOneRecord();
    void shippingNumberOfAPrintingTradeMatchesItsWaybill();
    void leavingWithARunUnderWay_data();
    void leavingWithARunUnderWay();
    void leaveQuestionHoldsTheRuns_data();
    void leaveQuestionHoldsTheRuns();
    void nextMainWindowBeginsTheSession();
    void desktopSaveLeavesTheRunGoing_data();
    void desktopSaveLeavesTheRunGoing();
    // Both end the session as the program's end does: last.
    void closeButtonEndsTheSessionAtThePress_data();
    void closeButtonEndsTheSessionAtThePress();
    void closeButtonReportsWhatPrinted();
    void desktopEndPassesTheRunWindowsQuestion();

private:
    PrintExpressBase_CBS* waybillPage();
    PrintPack_CBS* packingPage();
    ZORVA::gui::SendSync* shippingPage();
    // A run of the document takes the trade: its window opens and holds it.
    QuireFold* holdBy(const QString& document, const QStringList& ids);
    // A waybill run of the trades on the PDF queue, ready to start; its
    // ticks come only when the row says.
    QuireFold* readyRun(const QStringList& ids, const TestKit::PdfQueue& queue);
    // The same run started, its first label printed and reported, the
    // service's requests recorded from the start.
    QuireFold* runPastItsFirstLabel(const QStringList& ids, const TestKit::PdfQueue& queue);
    // No page's transfer is still on its way.
    bool pagesSettled() const;

    std::unique_ptr<TestKit::FakeService> m_service;
    std::unique_ptr<TestKit::TestEnv> m_env;
    std::unique_ptr<TestKit::ModalAnswerer> m_boxes;
    std::unique_ptr<PrintExpress_CBS> m_waybills;
    std::unique_ptr<PrintPack_CBS> m_packing;
    std::unique_ptr<ZORVA::gui::SendSync> m_shipping;
    bool m_answerReports = true;  // the service answers the print reports
    bool m_answerSignOut = true;  // the service answers the sign-out
};

void TestHeldTrades::initTestCase()
{
    // As the program takes them: the desktop session's end and the signals.
    ZORVA::startup::takeDesktopEnds();
}

void TestHeldTrades::init()
{
    m_answerReports = true;
    m_answerSignOut = true;
    // The row about the next session's start begins none itself: only its
    // main window may.
    if (QByteArray(QTest::currentTestFunction()) != "nextMainWindowBeginsTheSession")
        ZORVA::Print::PrintRuns::instance()->beginSession();
    m_service.reset(new TestKit::FakeService);
    m_env.reset(new TestKit::TestEnv(m_service->baseUrl()));
    m_boxes.reset(new TestKit::ModalAnswerer);
    QVERIFY(TestKit::logInToStandin(*m_service));
    addTemplate(QStringLiteral("中通快递"));
    addPackingTemplate();
    // 88003 was printed before: it waits to be shipped, with its number.
    const QJsonObject printed = postAction(*m_service, kRecord, "ids=88003&flag=1");
    QCOMPARE(printed.value("RESULT").toString(), QStringLiteral("success"));
}

void TestHeldTrades::cleanup()
{
    m_shipping.reset();
    m_packing.reset();
    m_waybills.reset();  // and with the pages their run windows
    m_boxes.reset();
    m_env.reset();
    m_service.reset();
}

PrintExpressBase_CBS* TestHeldTrades::waybillPage()
{
    if (!m_waybills) {
        m_waybills.reset(new PrintExpress_CBS(QStringLiteral("13800138000"), nullptr));
        m_waybills->resize(1400, 800);
        m_waybills->show();
    }
    auto* tab = m_waybills->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    // Every print state, so the printed 88003 is listed.
    child<QPushButton>(tab, "m_allStateButton")->click();
    return listsTheHeldTrade(child<CTableWidget>(tab, "m_tradeTable")) ? tab : nullptr;
}

PrintPack_CBS* TestHeldTrades::packingPage()
{
    if (!m_packing) {
        m_packing.reset(new PrintPack_CBS(QStringLiteral("13800138000"), nullptr));
        m_packing->resize(1400, 800);
        m_packing->show();
    }
    return listsTheHeldTrade(child<CTableWidget>(m_packing.get(), "m_table")) ? m_packing.get() : nullptr;
}

ZORVA::gui::SendSync* TestHeldTrades::shippingPage()
{
    if (!m_shipping) {
        m_shipping.reset(new ZORVA::gui::SendSync(nullptr));
        m_shipping->resize(1400, 800);
        m_shipping->show();
    }
    int row = 0;
    const bool listed = TestKit::waitFor([&] { return numberLink(m_shipping.get(), kHeldTid, &row) != nullptr; },
                                        TestKit::kConditionWaitMs);
    return listed ? m_shipping.get() : nullptr;
}

QuireFold* TestHeldTrades::holdBy(const QString& document, const QStringList& ids)
{
    if (document == QLatin1String("waybill")) {
        PrintExpressBase_CBS* tab = waybillPage();
        if (!tab)
            return nullptr;
        tick(child<CTableWidget>(tab, "m_tradeTable"), 0, ids);
        // 88003 printed before: printed again; no pick-up notice.
        if (ids.contains(kHeld))
            m_boxes->answerNext(QStringLiteral("确定"));
        m_boxes->answerNext(QStringLiteral("不想通知，继续"));
        child<QPushButton>(tab, "printButton")->click();
        return openedWindow(tab, ids.size());
    }
    PrintPack_CBS* page = packingPage();
    if (!page)
        return nullptr;
    tick(child<CTableWidget>(page, "m_table"), 0, ids);
    // 88003's packing list printed before too: printed again.
    if (ids.contains(kHeld))
        m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(page, "m_printButton")->click();
    return openedWindow(page, ids.size());
}

QuireFold* TestHeldTrades::readyRun(const QStringList& ids, const TestKit::PdfQueue& queue)
{
    QuireFold* window = holdBy(QStringLiteral("waybill"), ids);
    if (!window)
        return nullptr;
    window->setTickInterval(3600 * 1000);
    child<QComboBox>(window, "m_printerCombo")->setCurrentText(queue.name());
    auto* start = child<QPushButton>(window, "m_startButton");
    return TestKit::waitFor([start] { return start->isEnabled(); }, TestKit::kConditionWaitMs) ? window : nullptr;
}

QuireFold* TestHeldTrades::runPastItsFirstLabel(const QStringList& ids, const TestKit::PdfQueue& queue)
{
    QuireFold* window = readyRun(ids, queue);
    if (!window)
        return nullptr;
    m_service->clearRequests();
    child<QPushButton>(window, "m_startButton")->click();
    window->printTimerOut();
    if (!TestKit::waitFor([this] { return m_service->count(kRecord) == 1; }, TestKit::kWorkWaitMs))
        return nullptr;
    int printed = 0;
    window->getTradeIDList(printed);
    return printed == 1 ? window : nullptr;
}

bool TestHeldTrades::pagesSettled() const
{
    const QList<QObject*> pages{m_waybills.get(), m_packing.get(), m_shipping.get()};
    for (QObject* page : pages)
        if (page && !testkit::transfersDone(page))
            return false;
    return true;
}

void TestHeldTrades::roadsAskTheOneRecord_data()
{
    QTest::addColumn<QString>("road");
    // What holds 88003: "waybill" or "packing" run, or "none".
    QTest::addColumn<QString>("holder");
    // "before" the road's first press, or "after" it, before its last one.
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("refusal");  // empty: the road goes on
    QTest::addColumn<QString>("request");  // what the road sends when it goes on

    const struct
    {
        const char* road;
        const char* request;
        const char* refusal;
        const char* refusingHolders;  // the holders it refuses
        bool hasLastPress;            // a dialog between its first and last press
    } roads[] = {
        {"发货同步 number link", "doAddNumTemplateAction", "包含打印中的订单，不能联想单号！", "waybill packing", true},
        {"联想快递单号", "saveWaybillNumTemplateAction", "包含打印中的订单，不能联想单号！", "waybill packing", true},
        {"撤销至选快递", "ableMoveToChangePrintAction", "包含打印中的订单，无法撤销！", "waybill packing", false},
        {"打印快递单", "getPackageinfoServicePrintAction", "包含打印中的订单，不能重复打印！", "waybill", false},
        {"打印装箱单", "getPackageinfoServicePrintAction", "包含打印中的订单，不能重复打印！", "packing", false},
    };
    for (const auto& road : roads) {
        for (const char* holder : {"none", "waybill", "packing"}) {
            // A page's own second print of one document is its own suite's row.
            if ((QByteArray(road.road) == "打印快递单" && QByteArray(holder) == "waybill"))
                continue;
            const bool refused = QByteArray(road.refusingHolders).contains(holder);
            for (const char* when : {"before", "after"}) {
                if (QByteArray(when) == "after" && (!road.hasLastPress || QByteArray(holder) == "none"))
                    continue;
                QTest::addRow("%s, held by %s %s", road.road, holder, when)
                    << road.road << holder << when << (refused ? road.refusal : "") << road.request;
            }
        }
    }
}

void TestHeldTrades::roadsAskTheOneRecord()
{
    QFETCH(QString, road);
    QFETCH(QString, holder);
    QFETCH(QString, when);
    QFETCH(QString, refusal);
    QFETCH(QString, request);

    const auto hold = [&] {
        if (holder != QLatin1String("none"))
            QVERIFY(holdBy(holder, {kHeld}));
        QTRY_VERIFY(pagesSettled());
        m_boxes->clear();
        m_service->clearRequests();
    };
    if (when == QLatin1String("before"))
        hold();
    if (QTest::currentTestFailed())
        return;

    if (road == QStringLiteral("发货同步 number link")) {
        ZORVA::gui::SendSync* page = shippingPage();
        QVERIFY(page);
        if (when == QLatin1String("before")) {
            m_boxes->clear();
            m_service->clearRequests();
        }
        auto* dialog = page->findChild<ZORVA::control_base::editdialog*>();
        m_boxes->leaveOpen(dialog);
        int row = 0;
        emit numberLink(page, kHeldTid, &row)->linkActivated(QString::number(row));
        if (!refusal.isEmpty() && when == QLatin1String("before")) {
            QVERIFY(!dialog->isVisible());
        } else {
            QVERIFY(dialog->isVisible());
            if (when == QLatin1String("after"))
                hold();
            if (QTest::currentTestFailed())
                return;
            dialog->findChild<QLineEdit*>()->setText(QStringLiteral("731234599999"));
            dialog->findChild<QPushButton*>("Okbtn")->click();
        }
    } else if (road == QStringLiteral("打印装箱单")) {
        PrintPack_CBS* page = packingPage();
        QVERIFY(page);
        if (when == QLatin1String("before")) {
            m_boxes->clear();
            m_service->clearRequests();
        }
        tick(child<CTableWidget>(page, "m_table"), 0, {kHeld});
        m_boxes->answerNext(QStringLiteral("确定"));  // printed before: again
        child<QPushButton>(page, "m_printButton")->click();
    } else {
        PrintExpressBase_CBS* tab = waybillPage();
        QVERIFY(tab);
        if (when == QLatin1String("before")) {
            m_boxes->clear();
            m_service->clearRequests();
        }
        tick(child<CTableWidget>(tab, "m_tradeTable"), 0, {kHeld});
        // Printed before: each action asks about it once the hold has let it by.
        m_boxes->answerNext(QStringLiteral("确定"));
        if (road == QStringLiteral("联想快递单号")) {
            child<QPushButton>(tab, "associateButton")->click();
            auto* dialog = tab->findChildren<ZORVA::Print::CreateNetNum*>().value(0);
            if (!refusal.isEmpty() && when == QLatin1String("before")) {
                QVERIFY(!dialog || !dialog->isVisible());
            } else {
                QVERIFY(dialog && dialog->isVisible());
                m_boxes->leaveOpen(dialog);
                if (when == QLatin1String("after"))
                    hold();
                if (QTest::currentTestFailed())
                    return;
                auto* cell = child<CTableWidget>(dialog, "m_table")->cellWidget(0, 4);
                child<QLineEdit>(cell, "m_numEdit")->setText(QStringLiteral("731234599999"));
                child<QPushButton>(dialog, "m_saveButton")->click();
            }
        } else if (road == QStringLiteral("撤销至选快递")) {
            child<QPushButton>(tab, "revokeButton")->click();
        } else {
            child<QPushButton>(tab, "printButton")->click();
        }
    }

    if (!refusal.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QVERIFY2(m_boxes->texts().last() == refusal, qPrintable(m_boxes->texts().join(" | ")));
        QTRY_VERIFY(pagesSettled());
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(request), 0);
        // The service keeps the number the run prints.
        QCOMPARE(queued(*m_service, kHeld).value("EXP_WAYBILL_NUM").toString(), kHeldNumber);
    } else {
        QTRY_VERIFY2(m_service->count(request) == 1, qPrintable(m_boxes->texts().join(" | ")));
        const QString key = request == QLatin1String("doAddNumTemplateAction") ? QStringLiteral("id") : QStringLiteral("ids");
        QVERIFY(m_service->requests(request).last().field(key).split(QLatin1Char(',')).contains(kHeld));
    }
}

// The shipping page's number link while a reprint holds the trade: refused,
// and the waybill printed carries the number the service holds.
void TestHeldTrades::shippingNumberOfAPrintingTradeMatchesItsWaybill()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    QuireFold* window = holdBy(QStringLiteral("waybill"), {kHeld});
    QVERIFY(window);
    ZORVA::gui::SendSync* page = shippingPage();
    QVERIFY(page);
    m_boxes->clear();
    m_service->clearRequests();
    int row = 0;
    emit numberLink(page, kHeldTid, &row)->linkActivated(QString::number(row));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->texts(), QStringList{"包含打印中的订单，不能联想单号！"});
    QVERIFY(!page->findChild<ZORVA::control_base::editdialog*>()->isVisible());

    window->setTickInterval(1000);
    auto* printers = child<QComboBox>(window, "m_printerCombo");
    printers->setCurrentText(queue.name());
    auto* start = child<QPushButton>(window, "m_startButton");
    QTRY_VERIFY(start->isEnabled());
    const int before = TestKit::PdfQueue::lastJob();
    start->click();
    const QString pdf = queue.waitForPage(before, kHeldNumber, TestKit::boundNow(TestKit::kWorkWaitMs));
    QVERIFY2(!pdf.isEmpty(), "no waybill of 88003");
    QVERIFY(TestKit::zbar(TestKit::pdfPage(pdf, 300)).split(QLatin1Char('\n')).contains(kHeldNumber));
    QTRY_VERIFY(m_service->count(kRecord) >= 1);
    const QJsonObject held = queued(*m_service, kHeld);
    QCOMPARE(held.value("EXP_WAYBILL_NUM").toString(), kHeldNumber);
    QCOMPARE(held.value("EXP_WAYBILLPRINT_MARK").toString(), QStringLiteral("1"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("doAddNumTemplateAction")), 0);
}

void TestHeldTrades::leavingWithARunUnderWay_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("answer");
    for (const char* leaving : {"退出登录", "切换公司"})
        for (const char* answer : {"取消", "确定"})
            QTest::addRow("%s, %s", leaving, answer) << leaving << answer;
}

void TestHeldTrades::leavingWithARunUnderWay()
{
    QFETCH(QString, leaving);
    QFETCH(QString, answer);
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    std::unique_ptr<ZORVA::gui::Widget> main(new ZORVA::gui::Widget(QStringLiteral("13800138000")));
    auto* title = main->findChild<CTitleWidget*>();
    QVERIFY(title);
    QSignalSpy left(main.get(), leaving == QStringLiteral("退出登录") ? &ZORVA::gui::Widget::logOff
                                                                   : &ZORVA::gui::Widget::switchCompany);
    // What the service had received when the main window let the session go.
    int reportsAtLeaving = -1;
    connect(main.get(), leaving == QStringLiteral("退出登录") ? &ZORVA::gui::Widget::logOff
                                                           : &ZORVA::gui::Widget::switchCompany,
            this, [&] { reportsAtLeaving = m_service->count(kRecord); });

    // A run of two waybills under way: the first printed and reported, the
    // second waits for a tick that does not come.
    const QStringList ids{kHeld, QStringLiteral("88004")};
    QPointer<QuireFold> window = readyRun(ids, queue);
    QVERIFY(window);
    auto* start = child<QPushButton>(window, "m_startButton");
    m_service->clearRequests();
    // The service takes its time over the print report.
    m_service->setReply(kRecord, TestKit::ScriptedReply::success(QJsonObject()).heldUntil([this] {
        return m_answerReports;
    }));
    m_answerReports = false;
    start->click();
    window->printTimerOut();
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kRecord) == 1; }, TestKit::kWorkWaitMs));
    QVERIFY(ZORVA::Print::PrintRuns::instance()->runUnderWay());
    int printed = 0;
    const QStringList order = window->getTradeIDList(printed);
    QCOMPARE(printed, 1);
    QCOMPARE(m_service->requests(kRecord).first().field(QStringLiteral("ids")), order.first());

    m_boxes->clear();
    m_boxes->answerNext(answer);
    if (leaving == QStringLiteral("退出登录"))
        emit title->logOff();
    else
        emit title->switchCompany();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->texts(), QStringList{"还有交易尚未打印，确定要结束打印吗？"});
    if (answer == QStringLiteral("取消")) {
        // Everything as it was: the run, its window, the session.
        QVERIFY(window && window->isVisible());
        QVERIFY(ZORVA::Print::PrintRuns::instance()->runUnderWay());
        QCOMPARE(left.count(), 0);
        QVERIFY(!ZORVA::Cookie::CookieHolder::GetInstance()->allCookies().isEmpty());
        // Asked again, it asks again.
        m_boxes->answerNext(QStringLiteral("取消"));
        emit title->logOff();
        QVERIFY(m_boxes->waitForBoxes(2));
        QCOMPARE(left.count(), 0);
        m_answerReports = true;
        return;
    }
    // The run ends as its window's "确定" ends it; the session goes once the
    // report on its way has its answer.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(left.count(), 0);
    // Meanwhile the main window still shows: a new run of 88004 starts nothing.
    const QString next = QStringLiteral("88004");
    PrintExpressBase_CBS* tab = m_waybills->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    tick(child<CTableWidget>(tab, "m_tradeTable"), 0, {next});
    m_boxes->answerNext(QStringLiteral("不想通知，继续"));
    child<QPushButton>(tab, "printButton")->click();
    m_answerReports = true;
    QTRY_COMPARE(left.count(), 1);
    QTRY_VERIFY(pagesSettled());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("getPackageinfoServicePrintAction")), 0);
    QVERIFY(tab->findChildren<QuireFold*>().isEmpty());
    // Nothing of the session shows over the login face; 88004 never printed.
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), top->metaObject()->className());
    QCOMPARE(queued(*m_service, next).value("EXP_WAYBILLPRINT_MARK").toString(), QStringLiteral("0"));
    QCOMPARE(reportsAtLeaving, 1);
    QVERIFY(ZORVA::Print::PrintRuns::instance()->settled());
    // Received with the session; the second trade never printed.
    QVERIFY(!m_service->requests(kRecord).first().cookies.value(QStringLiteral("ZSESSION")).isEmpty());
    QCOMPARE(m_service->count(kRecord), 1);
    // Left once: a second press gives nothing more.
    emit title->logOff();
    emit title->switchCompany();
    QCOMPARE(left.count(), 1);
}

void TestHeldTrades::leaveQuestionHoldsTheRuns_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("run printing") << false;
    QTest::newRow("run paused") << true;
}

// While the leave's question stands, no run hands a trade to the printer, as
// while the run window's own close asks; "取消" lets the run go on, and a
// paused run stays paused.
void TestHeldTrades::leaveQuestionHoldsTheRuns()
{
    QFETCH(bool, paused);
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    std::unique_ptr<ZORVA::gui::Widget> main(new ZORVA::gui::Widget(QStringLiteral("13800138000")));
    auto* title = main->findChild<CTitleWidget*>();
    QVERIFY(title);
    QSignalSpy left(main.get(), &ZORVA::gui::Widget::logOff);

    // A run of two waybills: the first printed, the second due at the next tick.
    QPointer<QuireFold> window = runPastItsFirstLabel({kHeld, QStringLiteral("88004")}, queue);
    QVERIFY(window);
    int printed = 0;
    if (paused) {
        emit child<QLabel>(window, "m_pauseLabel")->linkActivated(QStringLiteral("pause"));
        QCOMPARE(child<QLabel>(window, "m_stateLabel")->text(), QStringLiteral("已暂停"));
    }
    // The next tick comes soon, had nothing held it.
    window->setTickInterval(20);
    auto* ticks = window->findChild<QTimer*>(QStringLiteral("m_printTimer"));
    QVERIFY(ticks);
    QCOMPARE(ticks->isActive(), !paused);

    // Left open, as a seller who thinks it over does, for three of the run's
    // ticks; then a tick comes all the same; then "取消".
    m_boxes->setEnabled(false);
    const auto answerAgain = qScopeGuard([this] { m_boxes->setEnabled(true); });
    QString asked;
    bool tickedWhileAsked = true;
    int printedWhileAsked = -1;
    int reportsWhileAsked = -1;
    QTimer reference;
    reference.setInterval(window->tickInterval());
    int referenceTicks = 0;
    QPointer<CMessageBox> question;
    connect(&reference, &QTimer::timeout, this, [&] {
        if (!question) {
            question = qobject_cast<CMessageBox*>(QApplication::activeModalWidget());
            if (!question)
                return;
            m_boxes->leaveOpen(question);
            asked = TestKit::ModalAnswerer::visibleText(question);
            tickedWhileAsked = ticks->isActive();
        }
        if (++referenceTicks < 3)
            return;
        reference.stop();
        window->printTimerOut();
        window->getTradeIDList(printedWhileAsked);
        reportsWhileAsked = m_service->count(kRecord);
        for (QAbstractButton* button : question->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("取消"))
                button->click();
    });
    reference.start();
    emit title->logOff();
    reference.stop();
    QVERIFY2(asked.contains(QStringLiteral("还有交易尚未打印，确定要结束打印吗？")), qPrintable(asked));
    QVERIFY(!tickedWhileAsked);
    QCOMPARE(printedWhileAsked, 1);
    QCOMPARE(reportsWhileAsked, 1);
    QCOMPARE(left.count(), 0);
    QVERIFY(window && window->isVisible());

    if (paused) {
        // Still paused: no tick comes until the seller resumes.
        QVERIFY(!ticks->isActive());
        QCOMPARE(child<QLabel>(window, "m_stateLabel")->text(), QStringLiteral("已暂停"));
        emit child<QLabel>(window, "m_pauseLabel")->linkActivated(QStringLiteral("resume"));
    }
    // It prints on: the second label and its report.
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kRecord) == 2; }, TestKit::kWorkWaitMs));
    QTRY_VERIFY((window->getTradeIDList(printed), printed == 2));
}

// A log off, then the next main window: its pages print, with nothing but
// the window itself beginning the new session.
void TestHeldTrades::nextMainWindowBeginsTheSession()
{
    using ZORVA::gui::Widget;
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    const auto restore = qScopeGuard([] { Widget::setLoadingDelayForTesting({}); });
    {
        std::unique_ptr<Widget> first(new Widget(QStringLiteral("13800138000")));
        QSignalSpy left(first.get(), &Widget::logOff);
        emit first->findChild<CTitleWidget*>()->logOff();
        QTRY_COMPARE(left.count(), 1);
        QVERIFY(ZORVA::Print::PrintRuns::instance()->sessionEnded());
    }
    const ZORVA::gui::MenuRightsMap rights{{QStringLiteral("200"), {QStringLiteral("打印快递单"), QStringLiteral("200")}}};
    std::unique_ptr<Widget> next(new Widget(QStringLiteral("13800138000")));
    next->setRightMap(&rights);
    QVERIFY(TestKit::waitFor([&next] { return next->isVisible(); }, TestKit::kWorkWaitMs));
    auto* tab = next->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    QVERIFY(tab);
    child<QPushButton>(tab, "m_allStateButton")->click();
    auto* table = child<CTableWidget>(tab, "m_tradeTable");
    QVERIFY(listsTheHeldTrade(table));
    QTRY_VERIFY(testkit::transfersDone(tab));
    m_service->clearRequests();
    m_boxes->clear();
    tick(table, 0, {QStringLiteral("88004")});
    m_boxes->answerNext(QStringLiteral("不想通知，继续"));
    child<QPushButton>(tab, "printButton")->click();
    QTRY_COMPARE(m_service->count(QStringLiteral("getPackageinfoServicePrintAction")), 1);
    QVERIFY2(openedWindow(tab, 1), qPrintable(m_boxes->texts().join(" | ")));
}

void TestHeldTrades::desktopSaveLeavesTheRunGoing_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<bool>("local");
    // A checkpoint: the desktop saves its session and goes on.
    QTest::newRow("checkpoint, global save") << true << false;
    QTest::newRow("checkpoint, local save") << false << true;
    QTest::newRow("checkpoint, both saves") << true << true;
    // A log-out's save, then another program cancels it: the cancel reaches
    // no code of the program, and no Die comes.
    QTest::newRow("log-out cancelled by another program") << true << true;
}

// A save of the desktop session with a run under way ends nothing: no
// question, no sign-out, the run prints on, the window stays as it was.
void TestHeldTrades::desktopSaveLeavesTheRunGoing()
{
    QFETCH(bool, global);
    QFETCH(bool, local);
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    using ZORVA::gui::Widget;
    const ProcessExits exits;
    std::unique_ptr<Widget> main(new Widget(QStringLiteral("13800138000")));
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get(), TestKit::boundNow(TestKit::kConditionWaitMs)));
    auto* title = main->findChild<CTitleWidget*>();
    QVERIFY(title);
    QSignalSpy closeStarted(title, &CTitleWidget::closeStarted);

    // A run of two waybills: the first printed, the second due at the next tick.
    QPointer<QuireFold> window = runPastItsFirstLabel({kHeld, QStringLiteral("88004")}, queue);
    QVERIFY(window);
    int printed = 0;

    const int boxes = m_boxes->count();
    QVERIFY(TestKit::DesktopSession::save(global, local));
    QVERIFY2(m_boxes->count() == boxes, qPrintable(m_boxes->texts().join(" | ")));
    QCOMPARE(closeStarted.count(), 0);
    QVERIFY(window && window->isVisible());
    QVERIFY(ZORVA::Print::PrintRuns::instance()->runUnderWay());
    QVERIFY(main->isVisible());
    QVERIFY(!main->findChild<QLabel*>(QStringLiteral("m_endingWord")));

    // It prints on: the second label and its report; the session stays.
    window->setTickInterval(20);
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kRecord) == 2; }, TestKit::kWorkWaitMs));
    QTRY_VERIFY((window->getTradeIDList(printed), printed == 2));
    QVERIFY(testkit::transfersDone(title));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), 0);
    QVERIFY(exits.codes().isEmpty());
    QVERIFY(!ZORVA::Cookie::CookieHolder::GetInstance()->allCookies().isEmpty());
}

void TestHeldTrades::closeButtonEndsTheSessionAtThePress_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << QStringLiteral("button");
    // A shortcut or a taskbar's "close window": the close event comes from the
    // window system, not from the program.
    QTest::newRow("window system's close") << QStringLiteral("window system");
    // The session's end as its manager ends it: the Die alone (a shutdown
    // with a local save or none, a client given up on), and a log-out whose
    // save asks the program to commit, then the Die.
    QTest::newRow("the desktop's Die") << QStringLiteral("die");
    QTest::newRow("the desktop's log-out") << QStringLiteral("log-out");
}

// The close button, the window system's close, or the desktop session's end,
// with a run under way, the print report and the sign-out answered late: the
// session ends at the press, the window says it is ending, the label printed
// before it is reported before the sign-out, nothing prints or opens after
// it, a second press changes nothing, the desktop's log-out goes on, and the
// process ends at the sign-out's answer.
void TestHeldTrades::closeButtonEndsTheSessionAtThePress()
{
    QFETCH(QString, way);
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    using ZORVA::gui::Widget;
    // The close's two waits, far past this row: only the answers end them.
    const int transferWait = 100 * TestKit::kWorkWaitMs;
    const int signOutWait = transferWait + 1;
    const int transferTimeout = ZORVA::Client::transferTimeout();
    ZORVA::Client::setTransferTimeout(transferWait);
    int reportsAtExit = -1;
    int signOutsAtExit = -1;
    const ProcessExits exits([&] {
        reportsAtExit = m_service->count(kRecord);
        signOutsAtExit = m_service->count(QStringLiteral("pcOut"));
    });
    QMetaObject::Connection printing;
    const auto restore = qScopeGuard([&] {
        QObject::disconnect(printing);
        ZORVA::Client::setTransferTimeout(transferTimeout);
    });
    std::unique_ptr<Widget> main(new Widget(QStringLiteral("13800138000")));
    // On the screen, as the program has it.
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get(), TestKit::boundNow(TestKit::kConditionWaitMs)));
    auto* title = main->findChild<CTitleWidget*>();
    QVERIFY(title);
    title->setSignOutWait(signOutWait);
    const quint16 port = main->startPrintServer(0);
    QVERIFY(port);
    int exitsAtSignOut = -1;
    connect(title, &CTitleWidget::closeWin, this, [&] { exitsAtSignOut = exits.codes().size(); });
    // What the page's print below and the service's print would take.
    const QString other = QStringLiteral("88007");
    const QJsonObject otherTrade = queued(*m_service, other);
    QVERIFY(!otherTrade.isEmpty());

    const QStringList ids{kHeld, QStringLiteral("88004")};
    QPointer<QuireFold> window = readyRun(ids, queue);
    QVERIFY(window);
    auto* start = child<QPushButton>(window, "m_startButton");
    m_service->clearRequests();
    m_service->setReply(kRecord, TestKit::ScriptedReply::success(QJsonObject()).heldUntil([this] {
        return m_answerReports;
    }));
    m_service->setReply(QStringLiteral("pcOut"), TestKit::ScriptedReply::success(QJsonObject()).heldUntil([this] {
        return m_answerSignOut;
    }));
    m_answerReports = false;
    m_answerSignOut = false;
    bool pressed = false;
    QStringList printedBefore;
    QStringList printedAfter;
    printing = connect(window, &QuireFold::notifyPrintState, this, [&](QWidget*, QString id, int state, int) {
        if (state == 1)
            (pressed ? printedAfter : printedBefore) << id;
    });
    start->click();
    window->printTimerOut();
    QVERIFY(TestKit::waitFor([this] { return m_service->count(kRecord) == 1; }, TestKit::kWorkWaitMs));
    int printed = 0;
    const QStringList order = window->getTradeIDList(printed);
    QCOMPARE(printed, 1);
    QCOMPARE(printedBefore, QStringList{order.first()});
    // Had it gone on, the run's next tick would come at once.
    window->setTickInterval(20);

    // The press, and a second one of the same way later.
    const auto press = [&] {
        if (way == QLatin1String("window system")) {
            // As the window system sends it: a spontaneous close, refused
            // while the road goes on.
            QVERIFY(!main->windowHandle()->close());
        } else if (way == QLatin1String("die") || way == QLatin1String("log-out")) {
            // The road is taken before any window is asked to close, so no
            // window's question can hold it.
            const SpontaneousCloses closes;
            if (way == QLatin1String("log-out"))
                QVERIFY2(TestKit::DesktopSession::save(true), "the log-out was cancelled");
            TestKit::DesktopSession::die();
            QVERIFY2(closes.windows.isEmpty(), qPrintable(closes.windows.join(',')));
        } else {
            // The button's own slot: the main window is not built here, so not enabled.
            title->signCloseWin(false);
        }
    };
    pressed = true;
    const int boxesAtPress = m_boxes->count();
    press();
    if (QTest::currentTestFailed())
        return;
    // No question stood in its way: not the run window's, nor any other.
    QVERIFY2(m_boxes->count() == boxesAtPress, qPrintable(m_boxes->texts().join(" | ")));
    // The run ended at the press, its window closed; the close waits for the
    // report, bounded by one transfer time-out.
    QVERIFY(!window || !window->isVisible());
    QCOMPARE(standingWaits(main.get(), {transferWait, signOutWait}), QList<int>{transferWait});
    // The window stays until its road ends, and says that it is ending.
    QVERIFY(main->isVisible());
    auto* ending = main->findChild<QLabel*>(QStringLiteral("m_endingWord"));
    QVERIFY(ending && ending->isVisible());
    QCOMPARE(ending->text(), QStringLiteral("正在退出…"));
    QCOMPARE(ending->geometry(), main->rect());

    // Meanwhile a page's print and the print service's are refused, without a word.
    const int boxes = m_boxes->count();
    PrintExpressBase_CBS* tab = m_waybills->findChild<PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    tick(child<CTableWidget>(tab, "m_tradeTable"), 0, {other});
    m_boxes->answerNext(QStringLiteral("确定"));  // printed before: again, were it asked
    auto* printButton = child<QPushButton>(tab, "printButton");
    printButton->click();
    // A print that went on would wait for its data with the button disabled.
    QVERIFY(printButton->isEnabled());
    const QJsonObject print{{"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", "1"}, {"TRADELIST", QJsonArray{otherTrade}}}}};
    QCOMPARE(askPrintService(port, m_service->baseUrl().toLatin1(), print), QByteArray(R"({"RESULT":"ERROR"})"));
    QCOMPARE(m_boxes->count(), boxes);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QuireFold*>(top) || !top->isVisible(), "a run window opened after the press");
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), 0);

    // The report answered, the sign-out goes; its wait the only one left.
    m_answerReports = true;
    QTRY_COMPARE(m_service->count(QStringLiteral("pcOut")), 1);
    // A second press meanwhile is the same close.
    press();
    QVERIFY(exits.codes().isEmpty());
    QVERIFY(ending->isVisible());
    QCOMPARE(standingWaits(main.get(), {transferWait, signOutWait}), QList<int>{signOutWait});
    // The sign-out answered, the process ends in that turn.
    m_answerSignOut = true;
    QTRY_COMPARE(exits.codes(), QList<int>{0});
    QCOMPARE(exitsAtSignOut, 1);
    QCOMPARE(reportsAtExit, 1);
    QCOMPARE(signOutsAtExit, 1);
    QVERIFY(reportedBeforeSignOut(*m_service));
    QCOMPARE(m_service->requests(kRecord).first().field(QStringLiteral("ids")), order.first());
    // Nothing printed after the press: the second trade waits as unprinted.
    QVERIFY2(printedAfter.isEmpty(), qPrintable(printedAfter.join(',')));
    QCOMPARE(m_service->count(kRecord), 1);
    QCOMPARE(queued(*m_service, order.last()).value("EXP_WAYBILLPRINT_MARK").toString(), QStringLiteral("0"));
    QTRY_VERIFY(pagesSettled());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("getPackageinfoServicePrintAction")), 0);
    // One sign-out in all, whatever the second press would have sent.
    QVERIFY(TestKit::waitFor([title] { return testkit::transfersDone(title); }, TestKit::kConditionWaitMs));
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), 1);
    QVERIFY(!main->isVisible());
}

// The close button pressed as the label prints.
void TestHeldTrades::closeButtonReportsWhatPrinted()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    using ZORVA::gui::Widget;
    // What the service had received when the process would have ended.
    int reportsAtExit = -1;
    int signOutsAtExit = -1;
    const ProcessExits exits([&] {
        reportsAtExit = m_service->count(kRecord);
        signOutsAtExit = m_service->count(QStringLiteral("pcOut"));
    });
    std::unique_ptr<Widget> main(new Widget(QStringLiteral("13800138000")));
    auto* title = main->findChild<CTitleWidget*>();
    QVERIFY(title);

    // A run of one waybill, its label printed by the tick below.
    QPointer<QuireFold> window = readyRun({QStringLiteral("88004")}, queue);
    QVERIFY(window);
    auto* start = child<QPushButton>(window, "m_startButton");
    m_service->clearRequests();
    // In the turn the label prints, once the page has queued its report.
    bool signOutInThatTurn = false;
    connect(window, &QuireFold::notifyPrintState, this, [&](QWidget*, QString, int state, int) {
        if (state != 1)
            return;
        // The button's own slot: the main window is not built here, so not enabled.
        title->signCloseWin(false);
        signOutInThatTurn = !testkit::transfersDone(title);
    }, Qt::DirectConnection);
    start->click();
    window->printTimerOut();
    QVERIFY(TestKit::waitFor([&exits] { return exits.codes() == QList<int>{0}; }, TestKit::kWorkWaitMs));
    QCOMPARE(reportsAtExit, 1);
    QCOMPARE(m_service->requests(kRecord).first().field(QStringLiteral("ids")), QStringLiteral("88004"));
    QVERIFY(!main->isVisible());
    // The sign-out waited for the report's answer: the service took the
    // report with the session, and signed out after.
    QVERIFY(!signOutInThatTurn);
    QCOMPARE(signOutsAtExit, 1);
    QVERIFY(reportedBeforeSignOut(*m_service));
}

// The seller closed the run window and its question stands, unanswered,
// when the desktop session ends: the road goes past it, reports the label
// printed, signs out and ends the process; the second label never prints.
void TestHeldTrades::desktopEndPassesTheRunWindowsQuestion()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    using ZORVA::gui::Widget;
    const ProcessExits exits;
    const auto restore = qScopeGuard([this] { m_boxes->setEnabled(true); });
    std::unique_ptr<Widget> main(new Widget(QStringLiteral("13800138000")));
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get(), TestKit::boundNow(TestKit::kConditionWaitMs)));

    QPointer<QuireFold> window = runPastItsFirstLabel({kHeld, QStringLiteral("88004")}, queue);
    QVERIFY(window);

    m_boxes->setEnabled(false);
    window->close();
    QPointer<QWidget> question = QApplication::activeModalWidget();
    QVERIFY(question && question->isVisible());
    QVERIFY(TestKit::ModalAnswerer::visibleText(question).contains(QStringLiteral("还有交易尚未打印，确定要结束打印吗？")));
    QVERIFY(window->isVisible());

    window->setTickInterval(20);
    TestKit::DesktopSession::die();
    QVERIFY(!window || !window->isVisible());
    QVERIFY(!question || !question->isVisible());
    QVERIFY(TestKit::waitFor([&exits] { return exits.codes() == QList<int>{0}; }, TestKit::kWorkWaitMs));
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), 1);
    QVERIFY(reportedBeforeSignOut(*m_service));
    QCOMPARE(m_service->count(kRecord), 1);
    QVERIFY(!main->isVisible());
}

QTEST_MAIN(TestHeldTrades)
#include "tst_heldtrades.moc"
