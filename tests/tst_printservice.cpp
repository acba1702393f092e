// The local print service: the shared request reading, the response writer,
// the server on 127.0.0.1, and the main window's intake and handlers that
// open the print library's windows and report back to the web service.
#include "control_base/TitleWidget.h"
#include "HttpBase/httpconnection.h"
#include "HttpBase/httprequestparser.h"
#include "HttpBase/httpresponse.h"
#include "HttpBase/httpserver.h"
#include "HttpBase/securepost.h"
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "expresslistedit.h"
#include "fakeservice.h"
#include "finders.h"
#include "login/menurights.h"
#include "modalanswerer.h"
#include "packinglistedit.h"
#include "pagetable.h"
#include "printcheck.h"
#include "printerManage/printruns.h"
#include "printerstate.h"
#include "printpreview.h"
#include "public/DB/sqloperation.h"
#include "public/clock.h"
#include "quirefold.h"
#include "httpserver.h"  // the stand-in's
#include "standinservice.h"
#include "storefaults.h"
#include "testenv.h"
#include "widget.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QDialog>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace ZORVA;
using gui::Widget;
using Print::QuireFold;
using Server::HttpConnection;
using Server::HttpRequest;
using Server::HttpResponse;
using Server::HttpLimits;
using Server::HttpServer;

namespace {

// Where the main window's reports go: "Path/postdata" of the installation.
const QString kReports = QStringLiteral("getPrintDataPostAction");
const QByteArray kUndefined = R"({"DATA":{"TYPE":"UNDEFINEDTYPE"},"RESULT":"ERROR"})";

// One answer off the wire.
struct Answer
{
    QByteArray head;  // status line and header lines
    QByteArray body;
    bool complete = false;

    int status() const { return head.mid(9, 3).toInt(); }
    QByteArray statusLine() const { return head.left(head.indexOf("\r\n")); }
    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

// A client on one connection, speaking raw bytes.
class PageClient
{
public:
    explicit PageClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(TestKit::boundNow(TestKit::kConditionWaitMs));
    }
    QTcpSocket& socket() { return m_socket; }
    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The next whole answer; what came when the server closed first.
    Answer next(int timeoutMs = TestKit::boundNow(TestKit::kConditionWaitMs))
    {
        Answer answer;
        waitFor([&] { return take(&answer) || closed(); }, timeoutMs);
        m_buffer += m_socket.readAll();
        if (!answer.complete && !m_buffer.isEmpty()) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            answer.head = end < 0 ? m_buffer : m_buffer.left(end);
            answer.body = end < 0 ? QByteArray() : m_buffer.mid(end + 4);
            answer.complete = end >= 0 && closed();
            m_buffer.clear();
        }
        return answer;
    }
    bool waitClosed(int timeoutMs = TestKit::boundNow(TestKit::kConditionWaitMs))
    {
        return waitFor([this] { return closed(); }, timeoutMs);
    }
    QByteArray rest()
    {
        m_buffer += m_socket.readAll();
        return m_buffer;
    }

private:
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // Runs the event loop until the socket has news that make done() true.
    bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        QEventLoop loop;
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        for (;;) {
            m_buffer += m_socket.readAll();
            if (done())
                return true;
            if (!timer.isActive())
                return false;
            loop.exec();
        }
    }

    bool take(Answer* answer)
    {
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Answer a;
        a.head = m_buffer.left(end);
        const QByteArray length = a.header("Content-Length");
        if (length.isEmpty())
            return false;  // the body runs to the close
        const int size = length.toInt();
        if (m_buffer.size() < end + 4 + size)
            return false;
        a.body = m_buffer.mid(end + 4, size);
        a.complete = true;
        m_buffer.remove(0, end + 4 + size);
        *answer = a;
        return true;
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

QByteArray hostLine(quint16 port)
{
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

// The origin of the configured web service ("Path/url"), set for each test.
QByteArray s_webOrigin;

// The line by which the web service's page names itself, as a browser sends
// it for the page's fetch or form post; a local program asks the same way.
QByteArray pageLine()
{
    return "Origin: " + s_webOrigin + "\r\n";
}

QByteArray encoded(const QJsonObject& object)
{
    return QUrl::toPercentEncoding(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A page's JSONP call: the parameters in the query of a GET.
QByteArray getRequest(quint16 port, const QByteArray& query, const QByteArray& path = "/")
{
    return "GET " + path + "?" + query + " HTTP/1.1\r\n" + hostLine(port) + pageLine() + "\r\n";
}

// A page's form post.
QByteArray postRequest(quint16 port, const QByteArray& body)
{
    return "POST / HTTP/1.1\r\n" + hostLine(port) + pageLine()
           + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\n\r\n" + body;
}

// The sample trade of the installation under another id.
QJsonObject fixtureTrade(const QString& id)
{
    QFile in(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    in.open(QIODevice::ReadOnly);
    QJsonObject trade = QJsonDocument::fromJson(in.readAll()).array().first().toObject();
    trade.insert(QStringLiteral("ID"), id);
    return trade;
}

QJsonArray fixtureTrades(const QStringList& ids)
{
    QJsonArray trades;
    for (const QString& id : ids)
        trades.append(fixtureTrade(id));
    return trades;
}

QJsonObject readJson(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(in.readAll()).object();
}

QString base64Of(const QJsonObject& object)
{
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

// The installation's waybill template, stored for a courier (template type 1
// for electronic waybills).
void storeWaybillTemplate(const QString& name, const QString& courier, const QString& templateType)
{
    QJsonObject object = readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    object.insert(QStringLiteral("TEMPLATENAME"), name);
    QVERIFY(sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"),
                {"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
                {name, courier, QStringLiteral("在线支付"), "1", base64Of(object), templateType})
            >= 0);
}

void storePackTemplate(const QString& name)
{
    QJsonObject object = readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    object.insert(QStringLiteral("TEMPLATENAME"), name);
    QVERIFY(sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_pack_template"), {"template_name", "paper_type", "default_isnot", "jason_info"},
                {name, object.value(QStringLiteral("PAGERTYPE")).toString(), "1", base64Of(object)})
            >= 0);
}

QList<QuireFold*> runWindows()
{
    return testkit::topLevelsOf<QuireFold>();
}

QList<QuireFold*> openRunWindows()
{
    QList<QuireFold*> open;
    for (QuireFold* window : runWindows())
        if (window->isVisible())
            open << window;
    return open;
}

// The editor's print outcomes scripted: every trade a tick hands it counts
// as printed, no printer is needed.
void scriptPrints(QuireFold* window)
{
    // The family's hidden editor comes in a turn after the window's constructor.
    QTRY_VERIFY(window->findChild<Print::TemplateEditor*>());
    auto* waybills = window->findChild<Print::ExpressListEdit*>();
    auto* packing = window->findChild<Print::PackingListEdit*>();
    auto printed = [window](QString id, bool, QString) { window->printFinished(id, true, QString()); };
    if (waybills) {
        QObject::disconnect(waybills, &Print::ExpressListEdit::printFinished, window, &QuireFold::printFinished);
        QObject::connect(waybills, &Print::ExpressListEdit::printFinished, window, printed);
    }
    if (packing) {
        QObject::disconnect(packing, &Print::PackingListEdit::printFinished, window, &QuireFold::printFinished);
        QObject::connect(packing, &Print::PackingListEdit::printFinished, window, printed);
    }
}

// Starts a window's run on a printer as its user would; the hand-shake goes
// through the main window.
void clickStart(QuireFold* window, const QString& printer)
{
    auto* printers = testkit::child<QComboBox>(window, "m_printerCombo");
    printers->setCurrentText(printer);
    auto* start = testkit::child<QPushButton>(window, "m_startButton");
    QVERIFY(TestKit::waitFor([start] { return start->isEnabled(); }, TestKit::kWorkWaitMs));
    start->click();
}

// A report as the web service saw it: the decoded postparam and returnparam.
struct Report
{
    QJsonObject post;
    QString returnParam;
    bool hasReturnParam = false;
};

Report reportOf(const TestKit::RecordedRequest& request)
{
    Report r;
    r.post = QJsonDocument::fromJson(request.field(QStringLiteral("postparam")).toUtf8()).object();
    for (const auto& f : request.fields)
        if (f.first == QLatin1String("returnparam")) {
            r.hasReturnParam = true;
            r.returnParam = f.second;
        }
    return r;
}

// The reports the main window has issued so far, in the order it issued
// them (each reply is a child of its manager, in creation order).
QList<QJsonObject> issuedReports(Widget* window)
{
    QList<QJsonObject> reports;
    auto* manager = window->findChild<QNetworkAccessManager*>();
    const auto replies = manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reports << QJsonDocument::fromJson(QUrlQuery(reply->url()).queryItemValue(QStringLiteral("postparam"),
                                                                                  QUrl::FullyDecoded)
                                               .toUtf8())
                       .object();
    return reports;
}

QJsonObject stateReport(const QString& type, const QString& id, int state)
{
    return QJsonObject{{"TYPE", type}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", id}, {"STATE", QString::number(state)}}}}};
}

// Debug lines written while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_lines)
            s_lines->append(text);
    }
    static QStringList* s_lines;
    QStringList m_lines;
    QtMessageHandler m_previous;
};
QStringList* DebugCapture::s_lines = nullptr;

// Requests as an HttpConnection announces them, each answered "ok" unless told.
struct ConnectionProbe
{
    QTcpServer listener;
    QObject owner;
    QList<QPointer<HttpConnection>> connections;
    QStringList announced;  // method, path, version, sorted header lines
    QList<bool> keepAlive;
    QByteArrayList parameters;
    QByteArrayList data;
    int chunks = 0;
    bool answer = true;
    QList<QPointer<HttpResponse>> held;

    ConnectionProbe()
    {
        listener.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener, &QTcpServer::newConnection, &owner, [this] {
            while (QTcpSocket* socket = listener.nextPendingConnection()) {
                auto* connection = new HttpConnection(socket, &owner);
                connections << connection;
                QObject::connect(connection, &HttpConnection::SendReceviedInfo, &owner, [this] { ++chunks; });
                QObject::connect(connection, &HttpConnection::newRequest, &owner,
                                 [this](HttpRequest* request, HttpResponse* response) {
                                     QStringList headers;
                                     for (const auto& line : request->headerLines())
                                         headers << QString::fromLatin1(line.first.toLower() + '=' + line.second);
                                     headers.sort();
                                     announced << request->method() + QLatin1Char(' ')
                                                      + request->url().toString() + QLatin1Char(' ')
                                                      + request->version() + QLatin1Char(' ')
                                                      + headers.join(QLatin1Char(';'));
                                     keepAlive << response->keepAlive();
                                     parameters << request->parameters();
                                     QObject::connect(request, &HttpRequest::data, &owner,
                                                      [this](QByteArray body) { data << body; });
                                     if (answer) {
                                         response->setStatus(200);
                                         response->end(QByteArray("ok"));
                                     } else {
                                         held << response;
                                     }
                                 });
            }
        });
    }
    quint16 port() const { return listener.serverPort(); }
};

} // namespace

class TestPrintService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Reading
    void parserKeepsEachRequestsOwnBytes_data();
    void parserKeepsEachRequestsOwnBytes();
    void parserLimits_data();
    void parserLimits();
    void connectionAnnouncesRequests_data();
    void connectionAnnouncesRequests();
    void parametersComeFromTheRequestAlone_data();
    void parametersComeFromTheRequestAlone();
    void requestsGoWithTheirConnection();
    void keepAliveIsDecidedAlike_data();
    void keepAliveIsDecidedAlike();
    void pipelinedCloseEndsAtTheLastAnswer_data();
    void pipelinedCloseEndsAtTheLastAnswer();

    // Writing
    void responseBytes_data();
    void responseBytes();
    void contentTypeBySuffix();

    // Server
    void serverListensOnLoopbackOnly();
    void serverAnnouncesEachRequestWithItsOwnParameters();
    void answersFindTheirRequests();
    void clientGoneBeforeTheAnswer();

    // The service behind the main window
    void hostileRequests_data();
    void hostileRequests();
    void webServicePageIsServed();
    void ownAddressIsNeverThePage_data();
    void ownAddressIsNeverThePage();
    void refusedBodyIsNeverRead_data();
    void refusedBodyIsNeverRead();
    void oversizedBodyIsNotRead();
    void silentClientIsClosed();
    void connectionsOverTheLimit();
    void requestsInTheIntakeKeepTheirPlace_data();
    void requestsInTheIntakeKeepTheirPlace();
    void requestUnreadInTheSocketKeepsItsPlace();
    void followUpNeverReplaysAPrint();
    void clientGoneDuringThePrint();
    void unreadAnswersStopTheReading();
    void serviceWindowsAreBounded();
    void intake_data();
    void intake();
    void printOpensTheRunWindow_data();
    void printOpensTheRunWindow();
    void printTypeOutsideTheModelsTouchesNothing();
    void printOnTemplatesFailingPartWaySaysSo();
    void previewAnswersForItsOwnWindow_data();
    void previewAnswersForItsOwnWindow();
    void printOfAHeldTradeIsRefused_data();
    void printOfAHeldTradeIsRefused();
    void printAfterLeavingIsRefused_data();
    void printAfterLeavingIsRefused();
    void leavingClosesTheSessionsWindows_data();
    void leavingClosesTheSessionsWindows();
    void checkPrintState_data();
    void checkPrintState();
    void handShake_data();
    void handShake();
    void reportsReachTheService_data();
    void reportsReachTheService();
    void printsOnThePdfQueue();
    void editorsReportSavedTemplates();
    void templateListsAreRaisedNotMadeAgain();
    void badReportRepliesChangeNothing_data();
    void badReportRepliesChangeNothing();
    void buyersPhoneStaysOutOfTheDebugStream();
    void standinTakesReports();

    // Speed
    void benchCheckPrintState();
    void benchBodyAtTheLimit();

    // Under a real screen
    void screenshot();

    // Last: it ends the event loop of the run.
    void printOverAnswersThenEndsTheLoop();

private:
    Widget* service(const HttpLimits& limits = HttpLimits());
    Answer ask(const QByteArray& raw);
    int reports() const { return m_web->count(kReports); }
    void setCouriers();

    TestKit::FakeService* m_web = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    Widget* m_window = nullptr;
    quint16 m_port = 0;
    platform::FakePrinterState m_printers;
};

void TestPrintService::initTestCase()
{
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    gui::setPlaceholderPagesForTesting(true);
}

void TestPrintService::init()
{
    m_web = new TestKit::FakeService;
    m_web->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    m_env = new TestKit::TestEnv(m_web->baseUrl());
    s_webOrigin = m_web->baseUrl().toLatin1();
    m_boxes = new TestKit::ModalAnswerer;
    m_printers = platform::FakePrinterState();
    m_printers.printerNames = QStringList{"PDF", "Office"};
    m_printers.defaultName = QStringLiteral("PDF");
    m_printers.statuses.insert(QStringLiteral("PDF"), platform::FakePrinterState::make(platform::PrinterStatus::Idle));
    m_printers.statuses.insert(QStringLiteral("Office"),
                               platform::FakePrinterState::make(platform::PrinterStatus::Idle));
    platform::PrinterState::setInstance(&m_printers);
}

void TestPrintService::cleanup()
{
    // The service's windows have no parent and are never freed by it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QuireFold*>(window) || qobject_cast<Print::PrintPreView*>(window)
            || qobject_cast<Print::TemplateEditor*>(window) || qobject_cast<Print::TemplateListWindow*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows)
        delete window;
    delete m_window;
    m_window = nullptr;
    m_port = 0;
    delete m_boxes;
    delete m_env;
    delete m_web;
    platform::PrinterState::setInstance(nullptr);
    setClockForTesting({});
}

Widget* TestPrintService::service(const HttpLimits& limits)
{
    // What the main window asks for as it is made, answered empty: its
    // courier list stays the test's own and no box says the session is gone.
    m_web->setReply(QStringLiteral("queryShopInfo"), TestKit::ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    m_web->setReply(QStringLiteral("queryPubTemplate"),
                    TestKit::ScriptedReply::success(QJsonObject{{"TEMPLATELIST", QJsonArray()}}));
    m_web->setReply(QStringLiteral("queryExpNetList"), TestKit::ScriptedReply::success(QJsonObject{{"LISTNET", QJsonArray()}}));
    m_window = new Widget(QStringLiteral("13800138000"));
    m_port = m_window->startPrintServer(0);
    auto* server = m_window->findChild<HttpServer*>();
    if (server)
        server->setLimits(limits);
    return m_window;
}

Answer TestPrintService::ask(const QByteArray& raw)
{
    PageClient client(m_port);
    client.send(raw);
    return client.next();
}

void TestPrintService::setCouriers()
{
    const QJsonArray couriers{QJsonObject{{"NET_ID", "ZT01"}, {"NET_NAME", "中通快递"}},
                              QJsonObject{{"NET_ID", "YD02"}, {"NET_NAME", "韵达快递"}}};
    QVERIFY(QMetaObject::invokeMethod(m_window, "saveExpressInfo", Q_ARG(QJsonArray, couriers)));
}

// --- Reading ----------------------------------------------------------------

void TestPrintService::parserKeepsEachRequestsOwnBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("raws");

    const QByteArray get = "GET /?postparam=%7B%7D HTTP/1.1\r\nHost: 127.0.0.1:9\r\n\r\n";
    const QByteArray post = "POST / HTTP/1.1\r\nHost: 127.0.0.1:9\r\nContent-Length: 11\r\n\r\npostparam=x";
    const QByteArray follow = "GET /?callback=cb HTTP/1.1\r\nHost: 127.0.0.1:9\r\n\r\n";
    const QByteArray chunked =
        "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n5\r\npostp\r\n0\r\n\r\n";
    QTest::newRow("one request") << get << QByteArrayList{get};
    QTest::newRow("a follow-up after a print") << post + follow << QByteArrayList{post, follow};
    QTest::newRow("three pipelined") << get + post + follow << QByteArrayList{get, post, follow};
    QTest::newRow("chunked body as sent") << chunked + get << QByteArrayList{chunked, get};
    QTest::newRow("blank lines before a request stay with it") << "\r\n" + get << QByteArrayList{"\r\n" + get};
}

void TestPrintService::parserKeepsEachRequestsOwnBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, raws);
    // Every way the bytes can come in two reads.
    for (int split = 0; split <= bytes.size(); ++split) {
        Server::HttpRequestParser parser;
        parser.append(bytes.left(split));
        QByteArrayList got;
        Server::ParsedRequest request;
        while (parser.next(request) == Server::HttpRequestParser::Request)
            got << request.raw;
        parser.append(bytes.mid(split));
        while (parser.next(request) == Server::HttpRequestParser::Request)
            got << request.raw;
        QCOMPARE(got, raws);
    }
}

void TestPrintService::parserLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("taken");

    const QByteArray longValue(3000, 'x');
    QTest::newRow("head at its limit")
        << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(4096 - 26, 'x') + "\r\n\r\n") << "GET";
    QTest::newRow("head over its limit, sent whole")
        << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(5000, 'x') + "\r\n\r\n") << "error 413";
    QTest::newRow("head over its limit, never ended")
        << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(5000, 'x')) << "error 413";
    QTest::newRow("query over the head's limit")
        << QByteArray("GET /?postparam=" + QByteArray(5000, 'x') + " HTTP/1.1\r\n\r\n") << "error 413";
    QTest::newRow("body at its limit")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 8192\r\n\r\n" + QByteArray(8192, 'b')) << "POST";
    QTest::newRow("body over its limit, announced")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 8193\r\n\r\n") << "error 413";
    QTest::newRow("body over its limit, sent in chunks")
        << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2001\r\n" + QByteArray(8193, 'b')
                      + "\r\n0\r\n\r\n")
        << "error 413";
    QTest::newRow("length beside chunked encoding")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
        << "error 400";
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << "error 400";
    // Framing bytes count: head, body and a small allowance, no more.
    const QByteArray chunkedHead = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("chunk extension past the limit")
        << QByteArray(chunkedHead + "5;" + QByteArray(40000, 'e')) << "error 413";
    QTest::newRow("chunk size over the body's limit, announced")
        << QByteArray(chunkedHead + "2001\r\n") << "error 413";
    QTest::newRow("chunks at the body's limit")
        << QByteArray(chunkedHead + "1000\r\n" + QByteArray(4096, 'b') + "\r\n1000\r\n" + QByteArray(4096, 'b')
                      + "\r\n0\r\n\r\n")
        << "POST";
    QTest::newRow("chunk extension within the allowance")
        << QByteArray(chunkedHead + "5;" + QByteArray(4000, 'e') + "\r\nhello\r\n0\r\n\r\n") << "POST";
    QTest::newRow("leading zeros of a chunk size past the limit")
        << QByteArray(chunkedHead + QByteArray(40000, '0') + "5\r\nhello\r\n0\r\n\r\n") << "error 413";
    QTest::newRow("blank lines before a request line past the head's limit")
        << QByteArray(QByteArray(2100 * 2, '\n').replace("\n\n", "\r\n") + "GET / HTTP/1.1\r\n\r\n") << "error 413";
    QTest::newRow("line ends count in the head")
        << QByteArray("GET / HTTP/1.1\r\n" + QByteArray("A: b\r\n").repeated(700) + "\r\n") << "error 413";
    QTest::newRow("header line without a colon") << QByteArray("GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n")
                                                 << "error 400";
}

void TestPrintService::parserLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, taken);
    // The same whichever way the bytes are split into reads.
    for (const int split : {bytes.size(), 1, bytes.size() / 3, bytes.size() / 2, bytes.size() - 2}) {
        Server::HttpRequestParser parser(8192, 4096);
        Server::ParsedRequest request;
        parser.append(bytes.left(split));
        auto result = parser.next(request);
        if (result == Server::HttpRequestParser::NeedMore) {
            parser.append(bytes.mid(split));
            result = parser.next(request);
        }
        const QString got = result == Server::HttpRequestParser::Request ? QString::fromLatin1(request.method)
                            : result == Server::HttpRequestParser::Error
                                ? QStringLiteral("error %1").arg(parser.errorStatus())
                                : QStringLiteral("more");
        QVERIFY2(got == taken, qPrintable(QStringLiteral("split at %1: %2").arg(split).arg(got)));
        if (result == Server::HttpRequestParser::Error)
            QCOMPARE(parser.buffered(), 0);  // nothing more is held
    }
}

void TestPrintService::connectionAnnouncesRequests_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<QList<bool>>("keepAlive");

    const QByteArray a = "GET /a/b?postparam=1#f HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nX-One: 1\r\n\r\n";
    const QByteArray b = "POST /%25x HTTP/1.1\r\nhost: localhost:9\r\nContent-Length: 3\r\n\r\nabc";
    QTest::newRow("query and fragment stay out of the address")
        << QByteArrayList{a} << QStringList{"GET http://127.0.0.1:8080/a/b 1.1 host=127.0.0.1:8080;x-one=1"}
        << QList<bool>{true};
    QTest::newRow("two pipelined in one read")
        << QByteArrayList{a + b}
        << QStringList{"GET http://127.0.0.1:8080/a/b 1.1 host=127.0.0.1:8080;x-one=1",
                       "POST http://localhost:9/%25x 1.1 content-length=3;host=localhost:9"}
        << QList<bool>{true, true};
    QTest::newRow("a request line split over two reads")
        << QByteArrayList{"GET /fi", "rst/second HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n"}
        << QStringList{"GET http://127.0.0.1:1/first/second 1.1 host=127.0.0.1:1"} << QList<bool>{true};
    QTest::newRow("a repeated header keeps every line, names in lower case")
        << QByteArrayList{"GET / HTTP/1.1\r\nX-A: 1\r\nx-a: 2\r\n\r\n"} << QStringList{"GET http://localhost/ 1.1 x-a=1;x-a=2"}
        << QList<bool>{true};
    QTest::newRow("a header with an empty value is a header")
        << QByteArrayList{"GET / HTTP/1.1\r\nX-Empty:\r\nX-B: 2\r\n\r\n"}
        << QStringList{"GET http://localhost/ 1.1 x-b=2;x-empty="} << QList<bool>{true};
    QTest::newRow("HTTP/1.0 ends its connection")
        << QByteArrayList{"GET / HTTP/1.0\r\n\r\n"} << QStringList{"GET http://localhost/ 1.0 "} << QList<bool>{false};
    QTest::newRow("HTTP/1.0 with Connection: keep-alive ends its connection")
        << QByteArrayList{"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"}
        << QStringList{"GET http://localhost/ 1.0 connection=keep-alive"} << QList<bool>{false};
    QTest::newRow("HTTP/1.1 with Connection: close ends its connection")
        << QByteArrayList{"GET / HTTP/1.1\r\nConnection: close\r\n\r\n"}
        << QStringList{"GET http://localhost/ 1.1 connection=close"} << QList<bool>{false};
    QTest::newRow("absolute address: its path only")
        << QByteArrayList{"GET http://evil.example/x HTTP/1.1\r\nHost: 127.0.0.1:5\r\n\r\n"}
        << QStringList{"GET http://127.0.0.1:5/x 1.1 host=127.0.0.1:5"} << QList<bool>{true};
}

void TestPrintService::connectionAnnouncesRequests()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QStringList, announced);
    QFETCH(QList<bool>, keepAlive);
    ConnectionProbe probe;
    PageClient client(probe.port());
    for (const QByteArray& read : reads) {
        client.send(read);
        QTRY_COMPARE(probe.chunks, reads.indexOf(read) + 1);
    }
    QTRY_COMPARE(probe.announced.size(), announced.size());
    QCOMPARE(probe.announced, announced);
    QCOMPARE(probe.keepAlive, keepAlive);
    for (int i = 0; i < announced.size(); ++i)
        QCOMPARE(client.next().body, QByteArray("ok"));
}

void TestPrintService::parametersComeFromTheRequestAlone_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("parameters");

    const QByteArray form = "Content-Type: application/x-www-form-urlencoded\r\n";
    auto post = [](const QByteArray& head, const QByteArray& body) {
        return "POST /?q=1 HTTP/1.1\r\n" + head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    QTest::newRow("the query") << QByteArray("GET /p?a=1&b=%262 HTTP/1.1\r\n\r\n") << QByteArray("a=1&b=%262");
    QTest::newRow("no query") << QByteArray("GET /postparam=1 HTTP/1.1\r\n\r\n") << QByteArray();
    QTest::newRow("a fragment is no query") << QByteArray("GET /#?postparam=1 HTTP/1.1\r\n\r\n") << QByteArray();
    QTest::newRow("query, then a form body") << post(form, "postparam=2") << QByteArray("q=1&postparam=2");
    QTest::newRow("a form body with its charset")
        << post("Content-Type: Application/X-WWW-Form-Urlencoded; charset=UTF-8\r\n", "a=2") << QByteArray("q=1&a=2");
    QTest::newRow("a body of another type is not read")
        << post("Content-Type: text/plain\r\n", "postparam=2") << QByteArray("q=1");
    QTest::newRow("a body that names no type is not read") << post(QByteArray(), "postparam=2") << QByteArray("q=1");
    QTest::newRow("a type that only begins like a form")
        << post("Content-Type: application/x-www-form-urlencodedx\r\n", "postparam=2") << QByteArray("q=1");
    QTest::newRow("headers are never read")
        << QByteArray("GET /favicon.ico HTTP/1.1\r\nReferer: http://127.0.0.1:1/?postparam=3\r\n"
                      "X-Anything: callback=cb&postparam=4\r\n\r\n")
        << QByteArray();
}

// A request's parameters are its target's query and its form body, never a
// header or another request's bytes.
void TestPrintService::parametersComeFromTheRequestAlone()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, parameters);
    ConnectionProbe probe;
    PageClient client(probe.port());
    // An earlier request on the same connection lends nothing.
    client.send("GET /?postparam=earlier HTTP/1.1\r\nX-P: postparam=0\r\n\r\n" + request);
    QTRY_COMPARE(probe.parameters.size(), 2);
    QCOMPARE(probe.parameters.first(), QByteArray("postparam=earlier"));
    QCOMPARE(probe.parameters.last(), parameters);
}

void TestPrintService::requestsGoWithTheirConnection()
{
    ConnectionProbe probe;
    probe.answer = false;
    QPointer<HttpRequest> request;
    {
        PageClient client(probe.port());
        client.send("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody");
        client.send("GET /next HTTP/1.1\r\n\r\n");
        QTRY_COMPARE(probe.announced.size(), 1);
        // The body reaches whoever listens once the request is handed out.
        QCOMPARE(probe.data, QByteArrayList{"body"});
        // The second waits for the answer to the first.
        QTest::qWait(50);
        QCOMPARE(probe.announced.size(), 1);
        request = probe.connections.first()->findChild<HttpRequest*>();
        probe.held.first()->setStatus(200);
        probe.held.first()->end(QByteArray("one"));
        QTRY_COMPARE(probe.announced.size(), 2);
        QCOMPARE(client.next().body, QByteArray("one"));
    }
    // The client has gone: its connection, socket and requests with it; the
    // response still held writes nothing and is freed when ended.
    QTRY_VERIFY(probe.connections.first().isNull());
    QVERIFY(request.isNull());
    QVERIFY(probe.held.at(1));
    QVERIFY(!probe.held.at(1)->connection());
    probe.held.at(1)->end(QByteArray("two"));
    QTRY_VERIFY(probe.held.at(1).isNull());
}

void TestPrintService::keepAliveIsDecidedAlike_data()
{
    QTest::addColumn<QByteArray>("head");  // request line and headers but the last blank line
    QTest::addColumn<bool>("kept");

    QTest::newRow("HTTP/1.1") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n") << true;
    QTest::newRow("HTTP/1.1, Connection: keep-alive")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n") << true;
    QTest::newRow("HTTP/1.1, Connection: close")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n") << false;
    QTest::newRow("HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n") << false;
    QTest::newRow("HTTP/1.0, Connection: keep-alive")
        << QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n") << false;
}

// The stand-in and the print service keep or end a connection by one rule.
void TestPrintService::keepAliveIsDecidedAlike()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, kept);
    ConnectionProbe probe;
    Standin::HttpServer standin;
    QVERIFY(standin.listen());
    standin.setHandler([](const Server::ParsedRequest&, const Standin::Responder& responder) {
        Standin::HttpResponse response;
        response.body = "ok";
        responder.send(response);
    });
    for (const quint16 port : {probe.port(), standin.port()}) {
        PageClient client(port);
        client.send(head + "\r\n");
        const Answer answer = client.next();
        QCOMPARE(answer.body, QByteArray("ok"));
        QCOMPARE(answer.header("Connection"), kept ? QByteArray("keep-alive") : QByteArray("close"));
        if (kept) {
            client.send(head + "\r\n");
            QCOMPARE(client.next().body, QByteArray("ok"));
        } else {
            QVERIFY(client.waitClosed());
        }
    }
}

void TestPrintService::pipelinedCloseEndsAtTheLastAnswer_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("oneWrite");

    QTest::newRow("2 in one write") << 2 << true;
    QTest::newRow("3 in one write") << 3 << true;
    QTest::newRow("5 in one write") << 5 << true;
    QTest::newRow("3 in separate writes") << 3 << false;
}

// Requests sent in a row, the last with "Connection: close": the connection
// ends as soon as the last answer is out, on the print service (which answers
// each inside the reading of the one before) and on the stand-in alike. The
// grace is long, so only our own close can end it in time.
void TestPrintService::pipelinedCloseEndsAtTheLastAnswer()
{
    QFETCH(int, requests);
    QFETCH(bool, oneWrite);
    HttpLimits limits;
    limits.closeGraceMs = 600000;
    service(limits);
    Standin::HttpServer standin;
    standin.setLimits(limits);
    QVERIFY(standin.listen());
    standin.setHandler([](const Server::ParsedRequest& request, const Standin::Responder& responder) {
        Standin::HttpResponse response;
        response.body = request.path.toUtf8();
        responder.send(response);
    });
    for (const quint16 port : {m_port, standin.port()}) {
        QByteArrayList raws;
        for (int i = 0; i < requests; ++i) {
            const QByteArray close = i == requests - 1 ? "Connection: close\r\n" : "";
            raws << "GET /" + QByteArray::number(i) + "?postparam={} HTTP/1.1\r\n" + hostLine(port) + pageLine() + close
                        + "\r\n";
        }
        PageClient client(port);
        if (oneWrite)
            client.send(raws.join());
        for (int i = 0; i < requests; ++i) {
            if (!oneWrite)
                client.send(raws.at(i));
            const Answer answer = client.next();
            QVERIFY(answer.complete);
            QCOMPARE(answer.body, port == m_port ? kUndefined : "/" + QByteArray::number(i));
        }
        QVERIFY2(client.waitClosed(), port == m_port ? "print service" : "stand-in");
        QVERIFY(client.rest().isEmpty());
    }
}

// --- Writing ----------------------------------------------------------------

Q_DECLARE_METATYPE(std::function<void(HttpResponse*)>)

void TestPrintService::responseBytes_data()
{
    using Fill = std::function<void(HttpResponse*)>;
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");

    const QByteArray date = "Date: Fri, 11 Dec 2026 21:30:05 GMT\r\n";
    // A status and the body "x", nothing else set.
    auto statusAndX = [](int status) {
        return Fill([status](HttpResponse* r) {
            r->setStatus(status);
            r->end(QByteArray("x"));
        });
    };
    const QByteArray get11 = "GET / HTTP/1.1\r\n\r\n";
    const QByteArray get10 = "GET / HTTP/1.0\r\n\r\n";
    QTest::newRow("status never set, no body")
        << get11 << Fill([](HttpResponse* r) { r->end(QString()); })
        << "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n" + date + "\r\n" << true;
    QTest::newRow("keep-alive with data")
        << get11 << Fill([](HttpResponse* r) {
               r->setStatus(200);
               r->setHeader("Content-Type", "text/html");
               r->end(QByteArray("hello"));
           })
        << "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\nConnection: keep-alive\r\n" + date
               + "\r\nhello"
        << false;
    // Typed for what they hold, never sniffed into a page.
    const QByteArray typed = "X-Content-Type-Options: nosniff\r\nVary: Origin\r\n";
    QTest::newRow("the service's JSONP answer")
        << get11 << Fill([](HttpResponse* r) {
               HttpServer server;
               server.sendResp(r, R"(cb({"RESULT":"SUCCESS"}))", HttpServer::Script);
           })
        << "HTTP/1.1 200 OK\r\nContent-Type: application/javascript; charset=utf-8\r\n" + typed
               + "Content-Length: 24\r\nConnection: keep-alive\r\n" + date + "\r\ncb({\"RESULT\":\"SUCCESS\"})"
        << false;
    QTest::newRow("the service's JSON answer")
        << get11 << Fill([](HttpResponse* r) {
               HttpServer server;
               server.sendResp(r, R"({"RESULT":"SUCCESS"})");
           })
        << "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n" + typed
               + "Content-Length: 20\r\nConnection: keep-alive\r\n" + date + "\r\n{\"RESULT\":\"SUCCESS\"}"
        << false;
    QTest::newRow("an empty answer of the service keeps the connection")
        << get11 << Fill([](HttpResponse* r) {
               HttpServer server;
               server.sendResp(r, QByteArray());
           })
        << "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n" + typed
               + "Content-Length: 0\r\nConnection: keep-alive\r\n" + date + "\r\n"
        << false;
    QTest::newRow("Connection: Close is the caller's word")
        << get11 << Fill([](HttpResponse* r) {
               r->setStatus(200);
               r->setHeader("Connection", "Close");
               r->end(QByteArray("x"));
           })
        << "HTTP/1.1 200 OK\r\nConnection: Close\r\nContent-Length: 1\r\n" + date + "\r\nx" << false;
    QTest::newRow("chunked announced, body unframed")
        << get11 << Fill([](HttpResponse* r) {
               r->setStatus(200);
               r->setHeader("Transfer-Encoding", "chunked");
               r->writeHead();
               r->write(QByteArray("3\r\nabc\r\n0\r\n\r\n"));
               r->end(QByteArray());
           })
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n" + date
               + "\r\n3\r\nabc\r\n0\r\n\r\n"
        << false;
    QTest::newRow("HTTP/1.0 with data closes")
        << get10 << statusAndX(200)
        << "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n" + date + "\r\nx" << true;
    QTest::newRow("a status without a text")
        << get11 << statusAndX(299)
        << "HTTP/1.1 299 \r\nContent-Length: 1\r\nConnection: keep-alive\r\n" + date + "\r\nx" << false;
    QTest::newRow("head written twice goes once, body before it is dropped")
        << get11 << Fill([](HttpResponse* r) {
               r->write(QByteArray("early"));
               r->setStatus(204);
               r->setHeader("Content-Length", "0");
               r->writeHead();
               r->writeHead();
               r->end(QByteArray());
           })
        << "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: keep-alive\r\n" + date + "\r\n" << false;
    QTest::newRow("a NUL ends a header value")
        << get11 << Fill([](HttpResponse* r) {
               r->setStatus(200);
               r->setHeader("X-Note", QStringLiteral("a") + QChar(0) + QStringLiteral("\r\nSet-Cookie: x"));
               r->end(QByteArray("x"));
           })
        << "HTTP/1.1 200 OK\r\nX-Note: a\r\nContent-Length: 1\r\nConnection: keep-alive\r\n" + date + "\r\nx"
        << false;
    QTest::newRow("a teapot keeps its odd text")
        << get11 << statusAndX(418)
        << "HTTP/1.1 418 I\"m a teapot\r\nContent-Length: 1\r\nConnection: keep-alive\r\n" + date + "\r\nx" << false;
}

void TestPrintService::responseBytes()
{
    QFETCH(QByteArray, request);
    QFETCH(std::function<void(HttpResponse*)>, fill);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    const QDateTime moment(QDate(2026, 12, 11), QTime(21, 30, 5), Qt::UTC);
    setClockForTesting([moment] { return moment; });
    ConnectionProbe probe;
    probe.answer = false;
    PageClient client(probe.port());
    client.send(request);
    QTRY_COMPARE(probe.held.size(), 1);
    fill(probe.held.first());
    if (closed) {
        QVERIFY(client.waitClosed());
    } else {
        QTRY_COMPARE(client.rest().size(), bytes.size());
        QTest::qWait(20);
        QCOMPARE(client.socket().state(), QAbstractSocket::ConnectedState);
    }
    QCOMPARE(client.rest(), bytes);
}

void TestPrintService::contentTypeBySuffix()
{
    ConnectionProbe probe;
    HttpResponse response(nullptr);
    QVERIFY(!response.setHeaderContentType(QStringLiteral(".HTML")));
    QVERIFY(!response.setHeaderContentType(QStringLiteral("html")));
    QVERIFY(response.setHeaderContentType(QStringLiteral(".html")));
    QVERIFY(response.setHeaderContentType(QStringLiteral(".avi")));
}

// --- Server -----------------------------------------------------------------

void TestPrintService::serverListensOnLoopbackOnly()
{
    HttpServer server;
    QVERIFY(!server.listen(QHostAddress::Any, 0));
    QVERIFY(!server.listen(QHostAddress::AnyIPv4, 0));
    QVERIFY(!server.listen(QHostAddress(QStringLiteral("::1")), 0));
    QVERIFY(server.listen(0));
    QVERIFY(server.serverPort() != 0);
    const quint16 port = server.serverPort();
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QVERIFY(!server.listen(taken.serverPort()));
    // The listener that works is kept.
    QCOMPARE(server.serverPort(), port);
    PageClient client(port);
    QTRY_COMPARE(server.connectionCount(), 1);
}

void TestPrintService::serverAnnouncesEachRequestWithItsOwnParameters()
{
    HttpServer server;
    QVERIFY(server.listen(0));
    QList<QUuid> ids;
    QByteArrayList bytes;
    connect(&server, &HttpServer::sendPrintInfo, this, [&](QUuid& id, QByteArray str) {
        ids << id;
        bytes << str;
        server.sendRespById(id, "answer " + QByteArray::number(ids.size()));
    }, Qt::DirectConnection);
    const QByteArray host = hostLine(server.serverPort()) + pageLine();
    const QByteArray first = "POST / HTTP/1.1\r\n" + host
                             + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 11\r\n\r\npostparam=1";
    const QByteArray second = "GET /?callback=cb HTTP/1.1\r\n" + host + "\r\n";
    const QByteArray third = "GET /?postparam=3 HTTP/1.1\r\n" + host + "\r\n";
    PageClient client(server.serverPort());
    client.send(first.left(20));
    client.send(first.mid(20) + second);
    client.send(third);
    QCOMPARE(client.next().body, QByteArray("answer 1"));
    QCOMPARE(client.next().body, QByteArray("answer 2"));
    QCOMPARE(client.next().body, QByteArray("answer 3"));
    QCOMPARE(bytes, (QByteArrayList{"postparam=1", "callback=cb", "postparam=3"}));
    QCOMPARE(QSet<QUuid>(ids.begin(), ids.end()).size(), 3);
}

void TestPrintService::answersFindTheirRequests()
{
    HttpServer server;
    QVERIFY(server.listen(0));
    QList<QUuid> ids;
    connect(&server, &HttpServer::sendPrintInfo, this, [&](QUuid& id, QByteArray) { ids << id; },
            Qt::DirectConnection);
    PageClient one(server.serverPort());
    PageClient two(server.serverPort());
    one.send(getRequest(server.serverPort(), "postparam=1"));
    QTRY_COMPARE(ids.size(), 1);
    two.send(getRequest(server.serverPort(), "postparam=2"));
    QTRY_COMPARE(ids.size(), 2);
    // Answers in any order; a second answer for an id, or one for an id
    // never announced, does nothing.
    server.sendRespById(ids.at(1), "second");
    server.sendRespById(ids.at(1), "again");
    server.sendRespById(QUuid::createUuid(), "stray");
    server.sendRespById(ids.at(0), "first");
    QCOMPARE(two.next().body, QByteArray("second"));
    QCOMPARE(one.next().body, QByteArray("first"));
    QTest::qWait(50);
    QVERIFY(one.rest().isEmpty());
    QVERIFY(two.rest().isEmpty());
}

void TestPrintService::clientGoneBeforeTheAnswer()
{
    QPointer<HttpServer> server = new HttpServer;
    QVERIFY(server->listen(0));
    QList<QUuid> ids;
    connect(server, &HttpServer::sendPrintInfo, this, [&](QUuid& id, QByteArray) { ids << id; },
            Qt::DirectConnection);
    {
        PageClient client(server->serverPort());
        client.send(getRequest(server->serverPort(), "postparam=1"));
        QTRY_COMPARE(ids.size(), 1);
        client.socket().abort();
    }
    QTRY_COMPARE(server->connectionCount(), 0);
    // The record went with the client: the late answer writes nowhere.
    server->sendRespById(ids.first(), "late");
    // A waiting answer of a client still there goes when the server goes.
    PageClient waiting(server->serverPort());
    waiting.send(getRequest(server->serverPort(), "postparam=2"));
    QTRY_COMPARE(ids.size(), 2);
    delete server;
    QVERIFY(waiting.waitClosed());
    QVERIFY(waiting.rest().isEmpty());
}

// --- The service behind the main window ------------------------------------

void TestPrintService::hostileRequests_data()
{
    // "PORT" stands for the service's port, "WEB" for the configured web service's.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");      // empty: not looked at
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("allow");

    const QByteArray host = "Host: 127.0.0.1:PORT\r\n";
    const QByteArray page = "Origin: http://127.0.0.1:WEB\r\n";
    s_webOrigin = "http://127.0.0.1:WEB";  // in the rows built by getRequest()
    const QByteArray lists = encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}});
    const QByteArray state = encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "t1"}}}}});
    const QByteArray stateAnswer =
        R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"t1"}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})";

    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\r\n\r\n") << 400
                             << QByteArray("Bad Request\n") << true << QByteArray();
    QTest::newRow("bad request line") << "GET /?postparam=" + lists + " HTTP/1.1 extra\r\n" + host + "\r\n" << 400
                                      << QByteArray() << true << QByteArray();
    QTest::newRow("bad header") << "GET /?postparam=" + lists + " HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n" << 400
                                << QByteArray() << true << QByteArray();
    QTest::newRow("head over its limit")
        << "GET /?postparam=" + lists + " HTTP/1.1\r\n" + host + "X-Pad: " + QByteArray(70000, 'p') + "\r\n\r\n"
        << 413 << QByteArray("Request Entity Too Large\n") << true << QByteArray();
    QTest::newRow("body over its limit, announced")
        << "POST / HTTP/1.1\r\n" + host + page + "Content-Length: 70000\r\n\r\npostparam=" + lists << 413 << QByteArray()
        << true << QByteArray();
    QTest::newRow("body over its limit, sent chunked")
        << "POST / HTTP/1.1\r\n" + host + page + "Transfer-Encoding: chunked\r\n\r\n11171\r\npostparam=" + lists
               + QByteArray(70000, '&') + "\r\n0\r\n\r\n"
        << 413 << QByteArray() << true << QByteArray();
    QTest::newRow("Content-Length with chunked encoding")
        << "POST / HTTP/1.1\r\n" + host + page + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
        << 400 << QByteArray() << true << QByteArray();
    for (const char* method : {"PUT", "DELETE", "HEAD", "OPTIONS", "TRACE"})
        QTest::newRow(method) << QByteArray(method) + " /?postparam=" + lists + " HTTP/1.1\r\n" + host + page
                                     + "Content-Length: 0\r\n\r\n"
                              << 405 << QByteArray() << true << QByteArray("GET, POST");
    QTest::newRow("CONNECT") << "CONNECT 127.0.0.1:PORT HTTP/1.1\r\n" + host + page + "\r\n" << 405 << QByteArray() << true
                             << QByteArray("GET, POST");
    for (const char* path : {"/../../config.ini", "/%2e%2e/", "http://evil.example/x", "//x", "/a%00b"})
        QTest::newRow(path) << "GET " + QByteArray(path) + "?postparam=" + state + "&returnparam=r HTTP/1.1\r\n" + host
                                   + page + "\r\n"
                            << 200 << stateAnswer << false << QByteArray();
    QTest::newRow("Host: a rebound name") << getRequest(0, "postparam=" + lists).replace("127.0.0.1:0", "evil.example:PORT")
                                          << 403 << QByteArray("Forbidden\n") << true << QByteArray();
    QTest::newRow("Host: our address on another port")
        << getRequest(0, "postparam=" + lists).replace("127.0.0.1:0", "127.0.0.1:1") << 403 << QByteArray() << true
        << QByteArray();
    QTest::newRow("two Host headers") << "GET /?postparam=" + lists + " HTTP/1.1\r\n" + host
                                             + "Host: evil.example:PORT\r\n\r\n"
                                      << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("no Host") << "GET /?postparam=" + lists + " HTTP/1.1\r\n\r\n" << 403 << QByteArray() << true
                             << QByteArray();
    QTest::newRow("no Host, HTTP/1.0") << "GET /?postparam=" + lists + " HTTP/1.0\r\n\r\n" << 403 << QByteArray()
                                       << true << QByteArray();
    QTest::newRow("Host: localhost is ours") << getRequest(0, "postparam=" + state + "&returnparam=r").replace("127.0.0.1:0", "LocalHost:PORT")
                                             << 200 << stateAnswer << false << QByteArray();
    // Pages of other sites; the web service's own page (on 127.0.0.1 here).
    const QByteArray asked = "GET /?postparam=" + lists + " HTTP/1.1\r\n" + host;
    QTest::newRow("Origin: another site") << asked + "Origin: https://evil.example\r\n\r\n" << 403
                                          << QByteArray("Forbidden\n") << true << QByteArray();
    QTest::newRow("Origin: null") << asked + "Origin: null\r\n\r\n" << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("Referer: another site's page")
        << asked + "Referer: http://evil.example/print.html\r\n\r\n" << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("Origin ours, Referer another site's")
        << asked + "Origin: http://127.0.0.1\r\nReferer: http://evil.example/\r\n\r\n" << 403 << QByteArray() << true
        << QByteArray();
    QTest::newRow("Sec-Fetch-Site: cross-site, no page named")
        << asked + "Sec-Fetch-Site: cross-site\r\n\r\n" << 403 << QByteArray() << true << QByteArray();
    // A request that names no page never acts, whatever the browser says of
    // it: a typed address, a link opened from outside, a redirect after one.
    QTest::newRow("no page named, no Sec-Fetch-Site") << asked + "\r\n" << 403 << QByteArray("Forbidden\n") << true
                                                      << QByteArray();
    QTest::newRow("no page named, Sec-Fetch-Site: none")
        << asked + "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\n\r\n" << 403 << QByteArray() << true
        << QByteArray();
    QTest::newRow("no page named, Sec-Fetch-Site: none, Sec-Fetch-User: ?1")
        << asked + "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-User: ?1\r\nSec-Fetch-Dest: document\r\n\r\n"
        << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("no page named, a form post")
        << "POST / HTTP/1.1\r\n" + host + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
               + QByteArray::number(10 + lists.size()) + "\r\n\r\npostparam=" + lists
        << 403 << QByteArray() << true << QByteArray();
    // The browser's own requests: a speculation prefetch or prerender.
    QTest::newRow("Sec-Purpose: prefetch, no page named")
        << asked + "Sec-Purpose: prefetch\r\nSec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\n\r\n" << 403
        << QByteArray() << true << QByteArray();
    QTest::newRow("Sec-Purpose: prefetch;prerender, no page named")
        << asked + "Sec-Purpose: prefetch;prerender\r\nSec-Fetch-Site: none\r\n\r\n" << 403 << QByteArray() << true
        << QByteArray();
    QTest::newRow("Sec-Purpose: prefetch from the web service's page")
        << asked + page + "Referer: http://127.0.0.1:WEB/print.aspx\r\nSec-Purpose: prefetch\r\n\r\n" << 403
        << QByteArray() << true << QByteArray();
    // One convention for a repeated header: the request is refused.
    QTest::newRow("two Origin headers, both the web service's")
        << asked + page + page + "\r\n" << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("two Referer headers, both the web service's")
        << asked + "Referer: http://127.0.0.1:WEB/a\r\nReferer: http://127.0.0.1:WEB/b\r\n\r\n" << 403 << QByteArray()
        << true << QByteArray();
    QTest::newRow("two Host headers, both ours") << asked + host + page + "\r\n" << 403 << QByteArray() << true
                                                 << QByteArray();
    QTest::newRow("the web service's page named by its Referer alone")
        << "GET /?postparam=" + state + "&returnparam=r HTTP/1.1\r\n" + host
               + "Referer: http://127.0.0.1:WEB/print.aspx\r\n\r\n"
        << 200 << stateAnswer << false << QByteArray();
    QTest::newRow("the web service's page")
        << "GET /?postparam=" + state + "&returnparam=r HTTP/1.1\r\n" + host
               + "Origin: http://127.0.0.1:WEB\r\nReferer: http://127.0.0.1:WEB/print.aspx\r\nSec-Fetch-Site: same-site\r\n\r\n"
        << 200 << stateAnswer << false << QByteArray();
    // An origin is scheme, host and port; the service's own pages are never the web service's.
    QTest::newRow("Origin: our host on another port") << asked + "Origin: http://127.0.0.1:1\r\n\r\n" << 403
                                                      << QByteArray() << true << QByteArray();
    QTest::newRow("Referer: our host and port, another scheme")
        << asked + "Referer: https://127.0.0.1:WEB/print.aspx\r\n\r\n" << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("Origin: the service's own") << asked + "Origin: http://127.0.0.1:PORT\r\n\r\n" << 403
                                               << QByteArray() << true << QByteArray();
    QTest::newRow("Referer: the service's own page (its icon asked)")
        << "GET /favicon.ico HTTP/1.1\r\n" + host + "Referer: http://127.0.0.1:PORT/?postparam=" + lists + "\r\n\r\n"
        << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("Referer: the service's own page by name")
        << "GET /favicon.ico HTTP/1.1\r\n" + host + "Referer: http://localhost:PORT/?postparam=" + lists + "\r\n\r\n"
        << 403 << QByteArray() << true << QByteArray();
    QTest::newRow("a preflight of another site's page")
        << "OPTIONS /?postparam=" + lists + " HTTP/1.1\r\n" + host
               + "Origin: https://evil.example\r\nAccess-Control-Request-Method: POST\r\n\r\n"
        << 403 << QByteArray() << true << QByteArray();
    // Parameters anywhere but the request's own query and form body are not read.
    QTest::newRow("parameters in a header only")
        << "GET /favicon.ico HTTP/1.1\r\n" + host + page + "X-Anything: callback=cb&postparam=" + lists + "\r\n\r\n" << 200
        << kUndefined << false << QByteArray();
    QTest::newRow("parameters in a body of another type")
        << "POST / HTTP/1.1\r\n" + host + page + "Content-Type: text/plain\r\nContent-Length: "
               + QByteArray::number(10 + lists.size()) + "\r\n\r\npostparam=" + lists
        << 200 << kUndefined << false << QByteArray();
    QTest::newRow("Connection: close is honoured")
        << "GET /?postparam=" + state + "&returnparam=r HTTP/1.1\r\n" + host + page + "Connection: close\r\n\r\n" << 200
        << stateAnswer << true << QByteArray();
    QTest::newRow("a WebSocket upgrade")
        << asked + "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n"
        << 403 << QByteArray("Forbidden\n") << true << QByteArray();
    // Framing bytes past head, body and allowance; a head trickled in past its deadline.
    QTest::newRow("chunk extension past the limit")
        << "POST / HTTP/1.1\r\n" + host + page + "Transfer-Encoding: chunked\r\n\r\n5;" + QByteArray(200000, 'e') << 413
        << QByteArray("Request Entity Too Large\n") << true << QByteArray();
    QTest::newRow("a chunk announced past the body's limit")
        << "POST / HTTP/1.1\r\n" + host + page + "Transfer-Encoding: chunked\r\n\r\n7FFFFFFF\r\npostparam=" + lists << 413
        << QByteArray("Request Entity Too Large\n") << true << QByteArray();
    QTest::newRow("blank lines before a request line past the limit")
        << QByteArray(40000 * 2, '\n').replace("\n\n", "\r\n") + asked + "\r\n" << 413 << QByteArray() << true
        << QByteArray();
    QTest::newRow("a trickled head") << asked + "<trickle>X-Slow: 1\r\n" << 408 << QByteArray("Request Time-out\n")
                                     << true << QByteArray();
    QTest::newRow("a trickled body")
        << "POST / HTTP/1.1\r\n" + host + page + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\n"
               "postparam=" + lists + "<trickle>&"
        << 408 << QByteArray("Request Time-out\n") << true << QByteArray();
    QTest::newRow("callback alert(1)//") << getRequest(0, "callback=alert(1)//&postparam=" + lists)
                                            << 200 << kUndefined << false << QByteArray();
    QTest::newRow("callback <script>") << getRequest(0, "callback=%3Cscript%3E&postparam=" + lists) << 200 << kUndefined
                                       << false << QByteArray();
    QTest::newRow("callback of 200 characters")
        << getRequest(0, "callback=" + QByteArray(200, 'c') + "&postparam=" + lists) << 200 << kUndefined << false
        << QByteArray();
}

void TestPrintService::hostileRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, closed);
    QFETCH(QByteArray, allow);
    HttpLimits limits;
    limits.maxHead = 64 * 1024;
    limits.maxBody = 64 * 1024;
    limits.headMs = 1500;
    limits.bodyMs = 1500;
    service(limits);
    request.replace("PORT", QByteArray::number(m_port));
    const QByteArray webOrigin = "http://127.0.0.1:" + QByteArray::number(QUrl(m_web->baseUrl()).port());
    request.replace("http://127.0.0.1:WEB", webOrigin);
    request.replace("WEB", webOrigin.mid(17));
    request.replace("127.0.0.1:0", "127.0.0.1:" + QByteArray::number(m_port));
    PageClient client(m_port);
    // "<trickle>": from there on what follows it, again and again, each
    // well within the idle time, until the answer comes.
    QTimer trickle;
    const int trickleAt = request.indexOf("<trickle>");
    if (trickleAt >= 0) {
        const QByteArray piece = request.mid(trickleAt + 9);
        request.truncate(trickleAt);
        QObject::connect(&trickle, &QTimer::timeout, [&client, piece] { client.send(piece); });
        trickle.start(50);
    }
    client.send(request);
    const Answer answer = client.next();
    trickle.stop();
    qInfo().noquote() << "answer:" << QString::fromLatin1(answer.statusLine())
                      << (answer.header("Allow").isEmpty() ? QString() : "Allow: " + answer.header("Allow"))
                      << QString::fromLatin1(answer.body.left(100)).trimmed()
                      << (client.waitClosed(closed ? TestKit::kConditionWaitMs : 300) ? "closed" : "open");
    QCOMPARE(answer.status(), status);
    if (!body.isEmpty())
        QCOMPARE(answer.body, body);
    QCOMPARE(answer.header("Allow"), allow);
    if (status != 200)
        QCOMPARE(answer.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    else if (answer.body.startsWith('{'))
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    else
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/javascript; charset=utf-8"));
    // Never sniffed into a page, and no page of another origin reads it.
    QCOMPARE(answer.header("X-Content-Type-Options"), QByteArray("nosniff"));
    const bool ours = status == 200 && request.contains("\r\nOrigin: " + webOrigin + "\r\n");
    QCOMPARE(answer.header("Access-Control-Allow-Origin"), ours ? webOrigin : QByteArray());
    QCOMPARE(client.socket().state() == QAbstractSocket::UnconnectedState, closed);
    // Nothing ran: the template list the requests ask for never opened.
    QTest::qWait(20);
    QVERIFY(testkit::topLevelsOf<Print::ConfigPackingList>().isEmpty());
    // The service still serves.
    const QByteArray lists = encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}});
    QCOMPARE(ask(postRequest(m_port, "callback=cb&postparam=" + lists)).body, QByteArray(R"(cb({"RESULT":"SUCCESS"}))"));
    QCOMPARE(testkit::topLevelsOf<Print::ConfigPackingList>().size(), 1);
}

// The web service's page as browsers send it today: its preflight is
// answered, and its fetch may read the answer.
void TestPrintService::webServicePageIsServed()
{
    service();
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(QUrl(m_web->baseUrl()).port());
    const QByteArray lists = encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}});
    PageClient client(m_port);
    client.send("OPTIONS /?callback=cb HTTP/1.1\r\n" + hostLine(m_port) + "Origin: " + origin
                + "\r\nAccess-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type,x-requested-with"
                  "\r\nAccess-Control-Request-Private-Network: true\r\nSec-Fetch-Mode: cors\r\n\r\n");
    Answer preflight = client.next();
    QCOMPARE(preflight.status(), 204);
    QCOMPARE(preflight.header("Access-Control-Allow-Origin"), origin);
    QCOMPARE(preflight.header("Access-Control-Allow-Methods"), QByteArray("GET, POST"));
    QCOMPARE(preflight.header("Access-Control-Allow-Headers"), QByteArray("content-type,x-requested-with"));
    QCOMPARE(preflight.header("Access-Control-Allow-Private-Network"), QByteArray("true"));
    QCOMPARE(preflight.header("Vary"), QByteArray("Origin"));
    QVERIFY(preflight.body.isEmpty());
    // Nothing was asked of the main window by the preflight.
    QVERIFY(testkit::topLevelsOf<Print::ConfigPackingList>().isEmpty());
    // The request it cleared, on the same connection.
    const QByteArray body = "postparam=" + lists;
    client.send("POST / HTTP/1.1\r\n" + hostLine(m_port) + "Origin: " + origin
                + "\r\nContent-Type: application/x-www-form-urlencoded\r\nX-Requested-With: XMLHttpRequest\r\n"
                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    const Answer answer = client.next();
    QCOMPARE(answer.body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(answer.header("Access-Control-Allow-Origin"), origin);
    QCOMPARE(answer.header("Vary"), QByteArray("Origin"));
    QCOMPARE(testkit::topLevelsOf<Print::ConfigPackingList>().size(), 1);
    // A preflight that asks for no private network is not told of one; one
    // naming a header that is no name is not told of headers.
    client.send("OPTIONS / HTTP/1.1\r\n" + hostLine(m_port) + "Origin: " + origin
                + "\r\nAccess-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: x-a:b\r\n\r\n");
    preflight = client.next();
    QCOMPARE(preflight.status(), 204);
    QCOMPARE(preflight.header("Access-Control-Allow-Private-Network"), QByteArray());
    QCOMPARE(preflight.header("Access-Control-Allow-Headers"), QByteArray());
    // Its script, which names its page in the Referer only, is answered
    // without naming any origin.
    client.send("GET /?callback=cb&postparam=" + lists + " HTTP/1.1\r\n" + hostLine(m_port) + "Referer: " + origin
                + "/print.aspx\r\nSec-Fetch-Site: same-site\r\nSec-Fetch-Dest: script\r\n\r\n");
    const Answer script = client.next();
    QCOMPARE(script.body, QByteArray(R"(cb({"RESULT":"SUCCESS"}))"));
    QCOMPARE(script.header("Content-Type"), QByteArray("application/javascript; charset=utf-8"));
    QCOMPARE(script.header("Access-Control-Allow-Origin"), QByteArray());
}

void TestPrintService::ownAddressIsNeverThePage_data()
{
    QTest::addColumn<QString>("webService");  // "PORT": the print service's own
    QTest::addColumn<QByteArray>("named");    // the header naming the page

    QTest::newRow("127.0.0.1, by Origin") << "http://127.0.0.1:PORT" << QByteArray("Origin: http://127.0.0.1:PORT");
    QTest::newRow("127.0.0.1 with a path, by Referer")
        << "http://127.0.0.1:PORT/print/" << QByteArray("Referer: http://127.0.0.1:PORT/print/go.html");
    QTest::newRow("localhost, by Origin") << "http://localhost:PORT" << QByteArray("Origin: http://localhost:PORT");
    QTest::newRow("LocalHost, by Referer") << "http://LocalHost:PORT/" << QByteArray("Referer: http://localhost:PORT/");
}

// "Path/url" set to the service's own address does not make its own pages
// (a page it answered, its icon) the web service's.
void TestPrintService::ownAddressIsNeverThePage()
{
    QFETCH(QString, webService);
    QFETCH(QByteArray, named);
    service();
    const QByteArray port = QByteArray::number(m_port);
    m_env->setConfig(QStringLiteral("url"), webService.replace(QStringLiteral("PORT"), QString::fromLatin1(port)));
    const QByteArray lists = encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}});
    const Answer answer = ask("GET /?postparam=" + lists + " HTTP/1.1\r\n" + hostLine(m_port)
                              + named.replace("PORT", port) + "\r\n\r\n");
    QCOMPARE(answer.status(), 403);
    QVERIFY(testkit::topLevelsOf<Print::ConfigPackingList>().isEmpty());
}

void TestPrintService::refusedBodyIsNeverRead_data()
{
    QTest::addColumn<bool>("sendsOn");

    QTest::newRow("the client stops at the close") << false;
    QTest::newRow("the client sends on after the close") << true;
}

// A request refused by its head is answered at once; its body is never
// read, only a little thrown away so the client reads its answer, however
// long the client goes on sending.
void TestPrintService::refusedBodyIsNeverRead()
{
    QFETCH(bool, sendsOn);
    HttpLimits limits;
    limits.closeGraceMs = 500;
    service(limits);
    auto* server = m_window->findChild<HttpServer*>();
    const QByteArray body = "postparam=" + encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}}) + "&pad="
                            + QByteArray(4 * 1024 * 1024, 'p');
    const QByteArray request = "POST / HTTP/1.1\r\n" + hostLine(m_port) + "Referer: http://evil.example/\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    qint64 read = 0;
    const auto countReads = [&] {
        connect(server->findChild<HttpConnection*>(), &HttpConnection::SendReceviedInfo, this,
                [&read](QByteArray bytes) { read += bytes.size(); });
    };
    if (!sendsOn) {
        // Qt's socket ends its side as soon as the server has ended its own.
        PageClient client(m_port);
        QTRY_VERIFY(server->findChild<HttpConnection*>());
        countReads();
        client.send(request);
        const Answer answer = client.next();
        QCOMPARE(answer.status(), 403);
        QCOMPARE(answer.header("Connection"), QByteArray("close"));
        QVERIFY(client.waitClosed());
    } else {
        // A plain socket writes on after the 403 and the server's close, in a
        // thread of its own, until the whole request is out or the server cuts
        // it off.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval bound{20, 0};  // never hangs the suite
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        QVERIFY(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0);
        QTRY_VERIFY(server->findChild<HttpConnection*>());
        countReads();
        std::atomic<qint64> sent{0};
        std::atomic<bool> done{false};
        std::thread writer([&] {
            while (sent < request.size()) {
                const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            done = true;
        });
        const auto finish = qScopeGuard([&] {
            ::shutdown(fd, SHUT_RDWR);
            writer.join();
        });
        QTRY_VERIFY(done);
        qInfo("the client got %lld of %d bytes off", qint64(sent), request.size());
        QTRY_VERIFY(!server->findChild<HttpConnection*>());
    }
    qInfo("read of a refused request of %d bytes: %lld bytes", body.size(), read);
    QVERIFY2(read <= 256 * 1024, qPrintable(QString::number(read)));
    QVERIFY(testkit::topLevelsOf<Print::ConfigPackingList>().isEmpty());
}

void TestPrintService::oversizedBodyIsNotRead()
{
    HttpLimits limits;
    limits.maxBody = 64 * 1024;
    service(limits);
    PageClient client(m_port);
    // The head alone: the answer comes without waiting for the body.
    client.send("POST / HTTP/1.1\r\n" + hostLine(m_port) + pageLine() + "Content-Length: 100000000\r\n\r\n");
    const Answer answer = client.next();
    QCOMPARE(answer.status(), 413);
    QVERIFY(client.waitClosed());
}

void TestPrintService::silentClientIsClosed()
{
    HttpLimits limits;
    limits.idleMs = 300;
    service(limits);
    PageClient partial(m_port);
    partial.send("GET /?postparam=");
    PageClient idle(m_port);
    idle.send(getRequest(m_port, "postparam={}"));
    QCOMPARE(idle.next().status(), 200);
    QVERIFY(partial.waitClosed());
    QVERIFY(partial.rest().isEmpty());
    QVERIFY(idle.waitClosed());
}

// Every place taken: the client heard from longest ago that has no request
// waiting gives way, so silent or trickling clients never shut a page out.
void TestPrintService::connectionsOverTheLimit()
{
    HttpLimits limits;
    limits.maxConnections = 2;
    service(limits);
    auto* server = m_window->findChild<HttpServer*>();
    PageClient silent(m_port);
    QTRY_COMPARE(server->connectionCount(), 1);
    PageClient partial(m_port);
    partial.send("GET /?postparam=");
    QTRY_COMPARE(server->connectionCount(), 2);
    // A third is taken; the silent one, heard from longest ago, gives way.
    PageClient third(m_port);
    third.send(getRequest(m_port, "postparam={}"));
    QCOMPARE(third.next().body, kUndefined);
    QVERIFY(silent.waitClosed());
    QVERIFY(silent.rest().isEmpty());
    QCOMPARE(server->connectionCount(), 2);
    // Then the one whose head never ended, not the one just served.
    PageClient fourth(m_port);
    fourth.send(getRequest(m_port, "postparam={}"));
    QCOMPARE(fourth.next().body, kUndefined);
    QVERIFY(partial.waitClosed());
    QCOMPARE(third.socket().state(), QAbstractSocket::ConnectedState);
    third.send(getRequest(m_port, "postparam={}"));
    QCOMPARE(third.next().body, kUndefined);
}

void TestPrintService::requestsInTheIntakeKeepTheirPlace_data()
{
    QTest::addColumn<bool>("midBody");

    QTest::newRow("requests waiting for their answers") << false;
    QTest::newRow("bodies still coming") << true;
}

// Every place held by a request in the intake, or by a post whose body is
// still coming: newcomers wait, nobody gives way; once the answers are out
// the clients at rest make room, so every request that acted gets its answer
// and the newcomers are served in turn.
void TestPrintService::requestsInTheIntakeKeepTheirPlace()
{
    QFETCH(bool, midBody);
    HttpServer server;
    HttpLimits limits;
    limits.maxConnections = 3;
    server.setLimits(limits);
    QVERIFY(server.listen(0));
    const quint16 port = server.serverPort();
    int accepted = 0;  // by the listener, after the server has looked for room
    connect(server.findChild<QTcpServer*>(), &QTcpServer::newConnection, this, [&accepted] { ++accepted; });
    QHash<QByteArray, QUuid> ids;  // by the request's parameters
    bool hold = !midBody;
    connect(&server, &HttpServer::sendPrintInfo, this, [&](QUuid& id, QByteArray str) {
        ids.insert(str, id);
        if (!hold)
            server.sendRespById(id, "answer to " + str);
    }, Qt::DirectConnection);
    std::vector<std::unique_ptr<PageClient>> clients;
    QByteArrayList rests;  // of the bodies still coming
    for (int i = 0; i < 3; ++i)
        clients.emplace_back(new PageClient(port));
    QTRY_COMPARE(server.connectionCount(), 3);
    qint64 read = 0;
    for (HttpConnection* connection : server.findChildren<HttpConnection*>())
        connect(connection, &HttpConnection::SendReceviedInfo, this, [&read](QByteArray bytes) { read += bytes.size(); });
    qint64 sent = 0;
    for (int i = 0; i < 3; ++i) {
        const QByteArray parameters = "postparam=" + QByteArray::number(i);
        QByteArray request = midBody ? postRequest(port, parameters) : getRequest(port, parameters);
        if (midBody)
            rests << request.right(6);
        request.chop(midBody ? 6 : 0);
        clients.at(size_t(i))->send(request);
        sent += request.size();
    }
    // Read whole, nothing of them waits in a buffer.
    QTRY_COMPARE(read, sent);
    QTRY_COMPARE(ids.size(), midBody ? 0 : 3);
    // Newcomers, one silent, the others asking at once.
    for (int i = 3; i < 8; ++i) {
        clients.emplace_back(new PageClient(port));
        if (i > 3)
            clients.back()->send(getRequest(port, "postparam=" + QByteArray::number(i)));
    }
    QTRY_COMPARE(accepted, 8);
    QCOMPARE(server.connectionCount(), 3);
    QCOMPARE(ids.size(), midBody ? 0 : 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(clients.at(size_t(i))->socket().state(), QAbstractSocket::ConnectedState);
    // The held ones answered, or their bodies ended, each on its own connection.
    hold = false;
    for (int i = 0; i < 3; ++i) {
        if (midBody)
            clients.at(size_t(i))->send(rests.at(i));
        else
            server.sendRespById(ids.value("postparam=" + QByteArray::number(i)),
                                "answer to postparam=" + QByteArray::number(i));
    }
    for (int i = 0; i < 8; ++i) {
        if (i == 3)
            continue;
        const Answer answer = clients.at(size_t(i))->next();
        QCOMPARE(answer.body, "answer to postparam=" + QByteArray::number(i));
    }
    QCOMPARE(ids.size(), 7);
    QVERIFY(server.connectionCount() <= 3);
}

// A keep-alive client's next request that the system holds and the server
// has not read yet (its GUI thread was busy) is a request all the same: a
// newcomer let in at that moment never takes its place.
void TestPrintService::requestUnreadInTheSocketKeepsItsPlace()
{
    HttpServer server;
    HttpLimits limits;
    limits.maxConnections = 1;
    server.setLimits(limits);
    QVERIFY(server.listen(0));
    const quint16 port = server.serverPort();
    int accepted = 0;  // by the listener, after the server has looked for room
    connect(server.findChild<QTcpServer*>(), &QTcpServer::newConnection, this, [&accepted] { ++accepted; });
    QHash<QByteArray, QUuid> ids;  // by the request's parameters
    bool hold = true;
    connect(&server, &HttpServer::sendPrintInfo, this, [&](QUuid& id, QByteArray str) {
        ids.insert(str, id);
        if (!hold)
            server.sendRespById(id, "answer to " + str);
    }, Qt::DirectConnection);
    PageClient first(port);
    first.send(getRequest(port, "postparam=0"));
    QTRY_COMPARE(ids.size(), 1);
    // The one place is held by a request waiting for its answer.
    PageClient newcomer(port);
    newcomer.send(getRequest(port, "postparam=1"));
    QTRY_COMPARE(accepted, 1);
    QCOMPARE(server.connectionCount(), 1);
    // The next request goes out before the answer comes, and lies in the
    // system's buffer: the answer lets the server look for room at once,
    // before its event loop reads that socket again.
    first.send(getRequest(port, "postparam=2"));
    hold = false;
    server.sendRespById(ids.value("postparam=0"), "answer to postparam=0");
    QCoreApplication::sendPostedEvents(&server, QEvent::MetaCall);
    QCOMPARE(first.next().body, QByteArray("answer to postparam=0"));
    QCOMPARE(first.next().body, QByteArray("answer to postparam=2"));
    QCOMPARE(newcomer.next().body, QByteArray("answer to postparam=1"));
}

void TestPrintService::followUpNeverReplaysAPrint()
{
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    const QJsonObject print{{"TYPE", "PRINT"},
                            {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"71"})}}}};
    PageClient client(m_port);
    client.send(postRequest(m_port, "callback=cb&postparam=" + encoded(print) + "&returnparam=r1"));
    QCOMPARE(client.next().body, QByteArray(R"(cb({"RESULT":"SUCCESS"}))"));
    QCOMPARE(openRunWindows().size(), 1);
    // The same connection asks again without a post parameter...
    client.send("GET /?callback=cb&_=2 HTTP/1.1\r\n" + hostLine(m_port) + pageLine() + "\r\n");
    QCOMPARE(client.next().body, QByteArray("cb(" + kUndefined + ")"));
    QCOMPARE(runWindows().size(), 1);
    // ...and twice more in one go, the print's parameters in a header.
    client.send("GET /?callback=cb&_=3 HTTP/1.1\r\n" + hostLine(m_port) + pageLine() + "\r\n"
                + "GET /?callback=cb2 HTTP/1.1\r\n" + hostLine(m_port) + pageLine() + "X-Again: postparam=" + encoded(print) + "\r\n\r\n");
    QCOMPARE(client.next().body, QByteArray("cb(" + kUndefined + ")"));
    QCOMPARE(client.next().body, QByteArray("cb2(" + kUndefined + ")"));
    QCOMPARE(runWindows().size(), 1);
}

void TestPrintService::clientGoneDuringThePrint()
{
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    const QJsonObject print{{"TYPE", "PRINT"},
                            {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"72"})}}}};
    auto* server = m_window->findChild<HttpServer*>();
    {
        PageClient client(m_port);
        client.send(postRequest(m_port, "postparam=" + encoded(print)));
        client.socket().abort();
    }
    QTRY_COMPARE(server->connectionCount(), 0);
    // No crash; the service goes on.
    QCOMPARE(ask(getRequest(m_port, "postparam={}")).body, kUndefined);
}

// A client that sends and never reads: once its untaken answers pass the
// bound nothing more of it is read; closed idle, it is cut off after the
// grace period instead of waiting for it for ever.
void TestPrintService::unreadAnswersStopTheReading()
{
    HttpLimits limits;
    limits.maxUnwritten = 64 * 1024;
    limits.idleMs = 1500;
    limits.closeGraceMs = 300;
    service(limits);
    auto* server = m_window->findChild<HttpServer*>();
    PageClient client(m_port);
    client.socket().setReadBufferSize(1024);  // the client takes next to nothing
    QTRY_COMPARE(server->connectionCount(), 1);
    QPointer<QTcpSocket> served = server->findChild<QTcpSocket*>();
    QVERIFY(served);
    // Small system buffers on the server's side, so its own queue shows soon.
    served->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    const QByteArray one = getRequest(m_port, "postparam={}");
    const QByteArray batch = one.repeated(500);
    for (int i = 0; i < 40 && served && served->bytesToWrite() <= limits.maxUnwritten; ++i) {
        client.socket().write(batch);
        (void)TestKit::waitFor([&] {
            return client.socket().bytesToWrite() == 0 || !served || served->bytesToWrite() > limits.maxUnwritten;
        }, TestKit::kConditionWaitMs);
    }
    QVERIFY(served);
    const qint64 answer = 300;  // one answer, head and body
    QVERIFY2(served->bytesToWrite() > limits.maxUnwritten, qPrintable(QString::number(served->bytesToWrite())));
    // Nothing more is taken while the answers lie there.
    QTest::qWait(300);
    QVERIFY(served);
    QVERIFY2(served->bytesToWrite() <= limits.maxUnwritten + answer, qPrintable(QString::number(served->bytesToWrite())));
    // Idle, it is closed; its last answers never taken, it is cut off.
    QTRY_COMPARE(server->connectionCount(), 0);
    QCOMPARE(ask(getRequest(m_port, "postparam={}")).body, kUndefined);
}

// Run windows, previews and editors a page keeps open are bounded; one
// closed makes room again.
void TestPrintService::serviceWindowsAreBounded()
{
    HttpLimits limits;
    limits.maxWindows = 2;
    service(limits);
    const QJsonObject waybill = readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    const QByteArray edit = "postparam=" + encoded(QJsonObject{{"TYPE", "EXPRESSLISTEDIT"},
                                                                {"DATA", QJsonObject{{"TEMPLATEINFO", waybill}}}});
    const QByteArray preview = "postparam=" + encoded(QJsonObject{
        {"TYPE", "PRINTPREVIEW"},
        {"DATA", QJsonObject{{"TYPE", "0"}, {"TEMPLATEINFO", waybill}, {"TRADELIST", fixtureTrades({"51"})}}}});
    const QByteArray success = R"({"RESULT":"SUCCESS"})";
    const QByteArray error = R"({"RESULT":"ERROR"})";
    QCOMPARE(ask(postRequest(m_port, edit)).body, success);
    QCOMPARE(ask(postRequest(m_port, edit)).body, success);
    QCOMPARE(ask(postRequest(m_port, edit)).body, error);
    QCOMPARE(ask(postRequest(m_port, preview)).body, error);
    QCOMPARE(testkit::topLevelsOf<Print::ExpressListEdit>().size(), 2);
    QVERIFY(testkit::topLevelsOf<Print::PrintPreView>().isEmpty());
    testkit::topLevelsOf<Print::ExpressListEdit>().first()->close();
    QCOMPARE(ask(postRequest(m_port, preview)).body, success);
    QCOMPARE(testkit::topLevelsOf<Print::PrintPreView>().size(), 1);
    QCOMPARE(ask(postRequest(m_port, edit)).body, error);

    // Windows the user closed go, run windows and editors alike.
    const QByteArray packingEdit = "postparam=" + encoded(QJsonObject{{"TYPE", "PACKINGLISTEDIT"},
                                                                       {"DATA", QJsonObject{{"TEMPLATEINFO", waybill}}}});
    for (QWidget* window : testkit::topLevelsOf<Print::ExpressListEdit>())
        window->close();
    testkit::topLevelsOf<Print::PrintPreView>().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(testkit::topLevelsOf<Print::PrintPreView>().isEmpty());
    QVERIFY(testkit::topLevelsOf<Print::ExpressListEdit>().isEmpty());
    QCOMPARE(ask(postRequest(m_port, packingEdit)).body, success);
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    const QByteArray print = "postparam=" + encoded(QJsonObject{
        {"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"52"})}}}});
    QCOMPARE(ask(postRequest(m_port, print)).body, success);
    QCOMPARE(testkit::topLevelsOf<Print::QuireFold>().size(), 1);
    testkit::topLevelsOf<Print::QuireFold>().first()->close();
    for (QWidget* editor : testkit::topLevelsOf<Print::PackingListEdit>())
        if (editor->isVisible())
            editor->close();
    // A run window closed while its trade is still in the editor goes once
    // the editor is done with it.
    QTRY_VERIFY(testkit::topLevelsOf<Print::QuireFold>().isEmpty());
    QTRY_VERIFY(testkit::topLevelsOf<Print::PackingListEdit>().isEmpty());
}

void TestPrintService::intake_data()
{
    // Body of a post; "GET " + query for a request line; "POST " + query + "<body>" + body for both.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");

    const QByteArray state = encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"},
                                                 {"DATA", QJsonArray{QJsonObject{{"TRADEID", "a"}}, QJsonObject{}}}});
    const QByteArray stateData = R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"a"},{"STATE":"1","TRADEID":""}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})";
    QTest::newRow("type in lower case") << "postparam=" + encoded(QJsonObject{{"TYPE", "print"}}) << kUndefined;
    QTest::newRow("type a number") << "postparam=" + encoded(QJsonObject{{"TYPE", 1}}) << kUndefined;
    QTest::newRow("no type") << "postparam=" + encoded(QJsonObject{{"DATA", QJsonObject()}}) << kUndefined;
    QTest::newRow("not JSON") << QByteArray("postparam=PRINT") << kUndefined;
    QTest::newRow("no postparam, JSON elsewhere") << "x=" + encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}})
                                                  << kUndefined;
    QTest::newRow("wrapped for its callback") << "callback=jQuery_1.cb$2&postparam=" + state
                                              << "jQuery_1.cb$2(" + stateData + ")";
    QTest::newRow("post parameter last in a body") << "postparam=" + state << stateData;
    QTest::newRow("returnparam cuts the content") << "postparam=" + state + "&returnparam=r1" << stateData;
    QTest::newRow("callback last takes the rest of the body")
        << "postparam=" + state + "&returnparam=r1&callback=cb" << "cb(" + stateData + ")";
    QTest::newRow("%26 stays in its value")
        << "postparam="
               + encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "a&b=c"}}}}})
        << QByteArray(R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"a&b=c"}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})");
    QTest::newRow("%26 in a callback is no script name") << "callback=cb%26x=1&postparam=" + state << kUndefined;
    QTest::newRow("+ is a blank") << "callback=c+b&postparam=" + state << kUndefined;
    QTest::newRow("%2B is a plus")
        << "postparam="
               + encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "a+b c"}}}}})
                     .replace("%20", "+")
        << QByteArray(R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"a+b c"}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})");
    QTest::newRow("the first of a name counts")
        << "callback=cb&callback=other&postparam=" + state + "&postparam=x" << "cb(" + stateData + ")";
    QTest::newRow("in a query, cut by returnparam")
        << "GET postparam=" + state + "&returnparam=r1&callback=cb&_=1" << "cb(" + stateData + ")";
    QTest::newRow("callback last in a query is its own value")
        << "GET postparam=" + state + "&returnparam=r1&callback=cb" << "cb(" + stateData + ")";
    QTest::newRow("in a query, a form body beside it")
        << "POST callback=cb&postparam=" + state + "<body>returnparam=r2" << "cb(" + stateData + ")";
    QTest::newRow("in a form body, a query beside it")
        << "POST callback=cb<body>postparam=" + state << "cb(" + stateData + ")";
    // Only "%" and two hex digits are an escape.
    QTest::newRow("a malformed escape stays as it is") << "callback=cb%%41&postparam=" + state << kUndefined;
    QTest::newRow("%zz in a value stays as it is")
        << "postparam="
               + encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "aQQ"}}}}})
                     .replace("QQ", "%zz")
        << QByteArray(R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"a%zz"}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})");
    QTest::newRow("template list with data of any kind")
        << "postparam=" + encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}, {"DATA", 5}})
        << QByteArray(R"({"RESULT":"SUCCESS"})");
}

void TestPrintService::intake()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    service();
    QByteArray raw = request.startsWith("GET ") ? getRequest(m_port, request.mid(4)) : postRequest(m_port, request);
    const int bodyAt = request.indexOf("<body>");
    if (request.startsWith("POST ") && bodyAt > 0)
        raw = postRequest(m_port, request.mid(bodyAt + 6)).replace("POST / ", "POST /?" + request.mid(5, bodyAt - 5) + " ");
    QCOMPARE(ask(raw).body, answer);
}

void TestPrintService::printOpensTheRunWindow_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("templateName");  // of the window opened, empty for none

    const QJsonArray trades = fixtureTrades({"81", "82"});
    QTest::newRow("waybill of a known courier")
        << QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"CODMARK", "1"}, {"TRADELIST", trades}} << "SUCCESS"
        << "中通一";
    QTest::newRow("waybill of a courier with no template")
        << QJsonObject{{"TYPE", "0"}, {"NET_ID", "YD02"}, {"TRADELIST", trades}} << "ERROR" << QString();
    QTest::newRow("waybill of an unknown network: the templates of no courier")
        << QJsonObject{{"TYPE", "0"}, {"NET_ID", "zt01"}, {"CODMARK", "5"}, {"TRADELIST", trades}} << "SUCCESS"
        << "电子一";
    QTest::newRow("packing list") << QJsonObject{{"TYPE", "1"}, {"CODMARK", "-1"}, {"TRADELIST", trades}} << "SUCCESS"
                                  << "装箱一";
    QTest::newRow("electronic waybill") << QJsonObject{{"TYPE", "2"}, {"TRADELIST", trades}} << "SUCCESS" << "电子一";
    QTest::newRow("type a number: paper waybill") << QJsonObject{{"TYPE", 1}, {"NET_ID", "ZT01"}, {"TRADELIST", trades}}
                                                  << "SUCCESS" << "中通一";
}

void TestPrintService::printOpensTheRunWindow()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, answer);
    QFETCH(QString, templateName);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    storeWaybillTemplate(QStringLiteral("电子一"), QStringLiteral(""), QStringLiteral("1"));
    storePackTemplate(QStringLiteral("装箱一"));
    const QJsonObject print{{"TYPE", "PRINT"}, {"DATA", data}};
    QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(print))).body,
             QByteArray(R"({"RESULT":")" + answer.toLatin1() + R"("})"));
    // A window without a template is not kept.
    QTRY_COMPARE(runWindows().size(), templateName.isEmpty() ? 0 : 1);
    if (templateName.isEmpty())
        return;
    QuireFold* window = runWindows().first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), QPoint(100, 100));
    QCOMPARE(testkit::child<QComboBox>(window, "m_templateCombo")->currentText(), templateName);
    int printed = -1;
    QVERIFY(TestKit::waitFor([window, &printed] { return window->getTradeIDList(printed) == QStringList{"81", "82"}; },
                            TestKit::kWorkWaitMs));
}

// Templates whose read fails after some rows: the request is refused with
// the reason, never taken for a courier without templates.
void TestPrintService::printOnTemplatesFailingPartWaySaysSo()
{
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    const auto damage =
        TestKit::damagedTemplates(m_env->path(QStringLiteral("DB/user.data")), QStringLiteral("t_express_template"));
    QVERIFY(damage->isDamaged());
    const QJsonObject data{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"81"})}};
    const QJsonObject print{{"TYPE", "PRINT"}, {"DATA", data}};
    QCOMPARE(QJsonDocument::fromJson(ask(postRequest(m_port, "postparam=" + encoded(print))).body).object(),
             (QJsonObject{{"RESULT", "ERROR"}, {"DATA", QJsonObject{{"TYPE", "PRINT"}, {"MSG", "模板读取失败！"}}}}));
    QCOMPARE(runWindows().size(), 0);
}

void TestPrintService::printTypeOutsideTheModelsTouchesNothing()
{
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    auto print = [this](const QString& type) {
        const QJsonObject request{
            {"TYPE", "PRINT"},
            {"DATA", QJsonObject{{"TYPE", type}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"91"})}}}};
        return ask(postRequest(m_port, "returnparam=r&postparam=" + encoded(request))).body;
    };
    QCOMPARE(print("3"), QByteArray(R"({"RESULT":"ERROR"})"));  // before any window
    QCOMPARE(print("0"), QByteArray(R"({"RESULT":"SUCCESS"})"));
    QuireFold* window = openRunWindows().first();
    QCOMPARE(print("3"), QByteArray(R"({"RESULT":"ERROR"})"));
    QCOMPARE(print("-1"), QByteArray(R"({"RESULT":"ERROR"})"));
    QCOMPARE(runWindows().size(), 1);
    // Its run is reported once per trade: it was listed and connected once.
    scriptPrints(window);
    m_web->clearRequests();
    clickStart(window, QStringLiteral("PDF"));
    QCOMPARE(issuedReports(m_window).size(), 1);
    QTRY_COMPARE(reports(), 1);
    QVERIFY(m_web->waitForQuiet());
    QCOMPARE(reports(), 1);
}

void TestPrintService::previewAnswersForItsOwnWindow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");
    QTest::newRow("waybill") << "0" << "SUCCESS";
    QTest::newRow("packing list") << "1" << "SUCCESS";
    QTest::newRow("electronic waybill: no preview") << "2" << "ERROR";
    QTest::newRow("not a number") << "x" << "SUCCESS";  // read as 0
}

void TestPrintService::previewAnswersForItsOwnWindow()
{
    QFETCH(QString, type);
    QFETCH(QString, answer);
    service();
    const QString file = type == QLatin1String("1") ? QStringLiteral("/print_packing.json")
                                                    : QStringLiteral("/print_express.json");
    auto preview = [&](const QString& t) {
        const QJsonObject request{{"TYPE", "PRINTPREVIEW"},
                                  {"DATA", QJsonObject{{"TYPE", t},
                                                       {"TEMPLATEINFO", readJson(TestKit::TestEnv::distDir() + file)},
                                                       {"TRADELIST", fixtureTrades({"61"})}}}};
        return ask(postRequest(m_port, "postparam=" + encoded(request))).body;
    };
    QCOMPARE(preview(type), QByteArray(R"({"RESULT":")" + answer.toLatin1() + R"("})"));
    const auto previews = testkit::topLevelsOf<Print::PrintPreView>();
    QCOMPARE(previews.size(), answer == QLatin1String("SUCCESS") ? 1 : 0);
    if (previews.isEmpty())
        return;
    QCOMPARE(previews.first()->pos(), QPoint(100, 100));
    // Closed, it goes; a later request that makes no preview does not ride
    // on the earlier one.
    QPointer<Print::PrintPreView> gone = previews.first();
    gone->close();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(preview(QStringLiteral("2")), QByteArray(R"({"RESULT":"ERROR"})"));
}

void TestPrintService::printOfAHeldTradeIsRefused_data()
{
    // What holds trade 61 when the page asks: "none", a page's open
    // "waybill run" or "packing run", a page's "waybill print on its way",
    // or the service's own "service waybill window".
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("type");     // of the PRINT asked: "0" waybill, "1" packing list
    QTest::addColumn<bool>("refused");

    QTest::newRow("none, waybill") << "none" << "0" << false;
    QTest::newRow("none, packing list") << "none" << "1" << false;
    QTest::newRow("page waybill run, waybill") << "waybill run" << "0" << true;
    QTest::newRow("page waybill run, electronic waybill") << "waybill run" << "2" << true;
    QTest::newRow("page waybill run, packing list") << "waybill run" << "1" << false;
    QTest::newRow("page packing run, packing list") << "packing run" << "1" << true;
    QTest::newRow("page packing run, waybill") << "packing run" << "0" << false;
    QTest::newRow("page print on its way, waybill") << "waybill print on its way" << "0" << true;
    QTest::newRow("service's own window, waybill again") << "service waybill window" << "0" << true;
}

// PRINT of a trade a run of the same document holds opens no window and says
// why; CHECKPRINTSTATE counts every run of the program.
void TestPrintService::printOfAHeldTradeIsRefused()
{
    QFETCH(QString, holder);
    QFETCH(QString, type);
    QFETCH(bool, refused);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    storePackTemplate(QStringLiteral("装箱一"));
    auto print = [this](const QString& type) {
        const QJsonObject request{
            {"TYPE", "PRINT"},
            {"DATA", QJsonObject{{"TYPE", type}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"61"})}}}};
        return ask(postRequest(m_port, "postparam=" + encoded(request))).body;
    };
    Print::PrintRuns* runs = Print::PrintRuns::instance();
    QObject printingPage;
    QPointer<QuireFold> pageWindow;
    if (holder.endsWith(QLatin1String(" run"))) {
        // A print page's run window, as the page makes and records it.
        const bool waybill = holder.startsWith(QLatin1String("waybill"));
        QString courier = waybill ? QStringLiteral("中通快递") : QString();
        QString payText = QStringLiteral("在线支付");
        QJsonArray trades = fixtureTrades({"61"});
        pageWindow = new QuireFold(courier, payText, trades, QuireFold::ModelType(waybill ? 0 : 1), nullptr);
        pageWindow->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(pageWindow->isVisible());
        runs->addWindow(pageWindow, waybill ? Print::PrintRuns::Waybill : Print::PrintRuns::PackingList);
        int printed = 0;
        QVERIFY(TestKit::waitFor(
            [pageWindow, &printed] { return pageWindow->getTradeIDList(printed) == QStringList{"61"}; },
            TestKit::kWorkWaitMs));
    } else if (holder == QLatin1String("waybill print on its way")) {
        runs->holdOnItsWay(&printingPage, QStringLiteral("61"), Print::PrintRuns::Waybill);
    } else if (holder == QLatin1String("service waybill window")) {
        QCOMPARE(print(QStringLiteral("0")), QByteArray(R"({"RESULT":"SUCCESS"})"));
    }
    const int windowsBefore = openRunWindows().size();

    const QJsonObject check{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "61"}}}}};
    const QByteArray state = ask(postRequest(m_port, "postparam=" + encoded(check))).body;
    QVERIFY2(state.contains(holder == QLatin1String("none") ? R"("STATE":"1")" : R"("STATE":"0")"), state.constData());

    const QByteArray answer = print(type);
    if (!refused) {
        QCOMPARE(answer, QByteArray(R"({"RESULT":"SUCCESS"})"));
        QCOMPARE(openRunWindows().size(), windowsBefore + 1);
        return;
    }
    const QJsonObject refusal{{"RESULT", "ERROR"},
                              {"DATA", QJsonObject{{"TYPE", "PRINT"}, {"MSG", "包含打印中的订单，不能重复打印！"}}}};
    QCOMPARE(QJsonDocument::fromJson(answer).object(), refusal);
    QCOMPARE(openRunWindows().size(), windowsBefore);
    // Asked again, again refused: nothing opens however often a page asks.
    QCOMPARE(QJsonDocument::fromJson(print(type)).object(), refusal);
    QCOMPARE(openRunWindows().size(), windowsBefore);
}

// Left for a log off or another company, the main window opens nothing: no
// run prints without a session, no buyer's data or template shows, and none
// is left for the window's retirement.
void TestPrintService::printAfterLeavingIsRefused_data()
{
    QTest::addColumn<QString>("type");
    for (const char* type : {"PRINT", "PRINTPREVIEW", "EXPRESSLISTEDIT", "PACKINGLISTEDIT", "CONFIGEXPRESSLIST",
                             "CONFIGPACKINGLIST"})
        QTest::newRow(type) << type;
}

void TestPrintService::printAfterLeavingIsRefused()
{
    QFETCH(QString, type);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    QJsonObject data{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"62"})}};
    if (type != QLatin1String("PRINT"))
        data.insert(QStringLiteral("TEMPLATEINFO"), readJson(TestKit::TestEnv::distDir() + "/print_express.json"));
    const QByteArray request = "postparam=" + encoded(QJsonObject{{"TYPE", type}, {"DATA", data}});
    const QWidgetList before = QApplication::topLevelWidgets();
    QSignalSpy left(m_window, &Widget::logOff);
    emit m_window->findChild<CTitleWidget*>()->logOff();
    QCOMPARE(left.count(), 1);
    QCOMPARE(ask(postRequest(m_port, request)).body, QByteArray(R"({"RESULT":"ERROR"})"));
    QVERIFY(openRunWindows().isEmpty());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(window) || !window->isVisible(), window->metaObject()->className());
}

void TestPrintService::leavingClosesTheSessionsWindows_data()
{
    QTest::addColumn<QString>("leaving");
    // The window open when the seller leaves.
    QTest::addColumn<QString>("kind");
    for (const char* leaving : {"退出登录", "切换公司"})
        for (const char* kind : {"service preview", "service editor", "template list", "page dialog"})
            QTest::addRow("%s, %s", leaving, kind) << leaving << kind;
}

// Every window of the session is closed before the main window lets it go,
// whoever opened it; none is left over the login face or the company choice.
void TestPrintService::leavingClosesTheSessionsWindows()
{
    QFETCH(QString, leaving);
    QFETCH(QString, kind);
    service();
    setCouriers();
    const QJsonObject waybill = readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    QPointer<QWidget> window;
    if (kind == QLatin1String("service preview")) {
        const QJsonObject request{
            {"TYPE", "PRINTPREVIEW"},
            {"DATA", QJsonObject{{"TYPE", "0"}, {"TEMPLATEINFO", waybill}, {"TRADELIST", fixtureTrades({"61"})}}}};
        QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
        window = testkit::topLevelsOf<Print::PrintPreView>().value(0);
    } else if (kind == QLatin1String("service editor")) {
        const QJsonObject request{{"TYPE", "EXPRESSLISTEDIT"},
                                  {"DATA", QJsonObject{{"EXPRESSINFO", QJsonArray()}, {"TEMPLATEINFO", waybill}}}};
        QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
        window = testkit::topLevelsOf<Print::ExpressListEdit>().value(0);
    } else if (kind == QLatin1String("template list")) {
        const QByteArray request = "postparam=" + encoded(QJsonObject{{"TYPE", "CONFIGEXPRESSLIST"}});
        QCOMPARE(ask(postRequest(m_port, request)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
        window = testkit::topLevelsOf<Print::ConfigExpressList>().value(0);
    } else {
        // A page's own dialog, over the main window.
        auto* dialog = new QDialog(m_window);
        dialog->setWindowTitle(QStringLiteral("设置"));
        dialog->show();
        window = dialog;
    }
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());

    // What shows when the main window lets the session go.
    QStringList shownAtLeaving;
    const auto signal = leaving == QStringLiteral("退出登录") ? &Widget::logOff : &Widget::switchCompany;
    connect(m_window, signal, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window && top->isVisible())
                shownAtLeaving << QString::fromLatin1(top->metaObject()->className()) + " " + top->windowTitle();
    });
    QSignalSpy left(m_window, signal);
    if (leaving == QStringLiteral("退出登录"))
        emit m_window->findChild<CTitleWidget*>()->logOff();
    else
        emit m_window->findChild<CTitleWidget*>()->switchCompany();
    QCOMPARE(left.count(), 1);
    QCOMPARE(shownAtLeaving, QStringList());
    QVERIFY(!window || !window->isVisible());
    // Nothing brings one back: the service opens none for the left session.
    const QByteArray again = "postparam=" + encoded(QJsonObject{{"TYPE", "CONFIGEXPRESSLIST"}});
    QCOMPARE(ask(postRequest(m_port, again)).body, QByteArray(R"({"RESULT":"ERROR"})"));
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(top == m_window || !top->isVisible(), top->metaObject()->className());
}

void TestPrintService::checkPrintState_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("states");

    // Window A holds 11, 12, 13 and has printed 11 and 12; window B holds
    // 21, 22, 11 and has not started; window C held 31 and was closed.
    QTest::newRow("printed in A") << QStringList{"12"} << QStringList{"1"};
    QTest::newRow("printed in A, waiting in B") << QStringList{"11"} << QStringList{"0"};
    QTest::newRow("next in A") << QStringList{"13"} << QStringList{"0"};
    QTest::newRow("in B, not started") << QStringList{"21", "22"} << QStringList{"0", "0"};
    QTest::newRow("in a closed window") << QStringList{"31"} << QStringList{"1"};
    QTest::newRow("in no window") << QStringList{"99", ""} << QStringList{"1", "1"};
    QTest::newRow("a waiting trade does not carry over") << QStringList{"13", "99", "12"}
                                                         << QStringList{"0", "1", "1"};
}

void TestPrintService::checkPrintState()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, states);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    auto print = [this](const QStringList& ids) {
        const QJsonObject request{
            {"TYPE", "PRINT"},
            {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades(ids)}}}};
        QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    };
    print({"11", "12", "13"});
    print({"31"});
    const QList<QuireFold*> windows = openRunWindows();
    QCOMPARE(windows.size(), 2);
    QuireFold* a = nullptr;
    QuireFold* c = nullptr;
    // Each window fills its list in its own time.
    const auto findAAndC = [&] {
        a = c = nullptr;
        for (QuireFold* w : windows) {
            int printed = 0;
            if (w->getTradeIDList(printed).contains(QStringLiteral("12")))
                a = w;
            if (w->getTradeIDList(printed) == QStringList{"31"})
                c = w;
        }
        return a && c;
    };
    QVERIFY(TestKit::waitFor(findAAndC, TestKit::kWorkWaitMs));
    c->close();
    QVERIFY(!c->isVisible());
    scriptPrints(a);
    a->setTickInterval(3600 * 1000);
    clickStart(a, QStringLiteral("PDF"));
    a->printTimerOut();
    a->printTimerOut();
    int printed = 0;
    QCOMPARE(a->getTradeIDList(printed), (QStringList{"11", "12", "13"}));
    QCOMPARE(printed, 2);
    // 11 printed in A is free for another run.
    print({"21", "22", "11"});

    QJsonArray list;
    for (const QString& id : asked)
        list.append(id.isEmpty() ? QJsonObject() : QJsonObject{{"TRADEID", id}});
    const QJsonObject request{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", list}};
    QJsonArray expected;
    for (int i = 0; i < asked.size(); ++i)
        expected.append(QJsonObject{{"TRADEID", asked.at(i)}, {"STATE", states.at(i)}});
    const QJsonObject answer{{"RESULT", "SUCCESS"},
                             {"DATA", QJsonObject{{"TYPE", "NOTIFYPRINTSTATE"}, {"DATA", expected}}}};
    QCOMPARE(ask(getRequest(m_port, "postparam=" + encoded(request) + "&returnparam=x")).body,
             QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

void TestPrintService::handShake_data()
{
    QTest::addColumn<QString>("otherPrinter");  // of the other open window's run, empty for none
    QTest::addColumn<bool>("otherClosed");
    QTest::addColumn<QString>("ownPrinter");    // left from the asking window's earlier run
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("starts");

    QTest::newRow("printer free") << QString() << false << QString() << "PDF" << true;
    QTest::newRow("printer of another open window") << "PDF" << false << QString() << "PDF" << false;
    QTest::newRow("same printer in other letters") << "pdf" << false << QString() << "PDF" << false;
    QTest::newRow("another printer") << "Office" << false << QString() << "PDF" << true;
    QTest::newRow("printer of a closed window") << "PDF" << true << QString() << "PDF" << true;
    QTest::newRow("the asking window's own earlier run") << QString() << false << "PDF" << "PDF" << false;
}

void TestPrintService::handShake()
{
    QFETCH(QString, otherPrinter);
    QFETCH(bool, otherClosed);
    QFETCH(QString, ownPrinter);
    QFETCH(QString, asked);
    QFETCH(bool, starts);
    service();
    storePackTemplate(QStringLiteral("装箱一"));
    auto print = [this](const QStringList& ids) {
        const QJsonObject request{{"TYPE", "PRINT"},
                                  {"DATA", QJsonObject{{"TYPE", "1"}, {"TRADELIST", fixtureTrades(ids)}}}};
        QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    };
    print({"41"});
    print({"51", "52"});
    QuireFold* other = runWindows().at(0);
    QuireFold* asking = runWindows().at(1);
    int printed = 0;
    if (asking->getTradeIDList(printed).contains("41"))
        std::swap(other, asking);
    if (otherClosed)
        other->close();
    other->m_printerName = otherPrinter;  // as its run left it
    asking->m_printerName = ownPrinter;
    scriptPrints(asking);
    asking->setTickInterval(3600 * 1000);
    m_boxes->clear();
    const int before = issuedReports(m_window).size();  // the closed window's report
    clickStart(asking, asked);
    if (starts) {
        // Each trade's state "0" was issued before the hand-shake returned.
        QCOMPARE(issuedReports(m_window).mid(before),
                 (QList<QJsonObject>{stateReport("PACKINGLISTPRINTSTATE", "51", 0),
                                     stateReport("PACKINGLISTPRINTSTATE", "52", 0)}));
        QCOMPARE(asking->m_printerName, asked);
        QCOMPARE(m_boxes->count(), 0);
    } else {
        QCOMPARE(issuedReports(m_window).size(), before);
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("当前打印机正在使用，请更换打印机！"));
    }
}

void TestPrintService::reportsReachTheService_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("returnParam");  // as the page sends it, encoded
    QTest::addColumn<QString>("reportType");
    QTest::addColumn<QString>("returned");        // decoded at the service; "-" for none sent

    QTest::newRow("paper waybill, returnparam=abc") << "0" << QByteArray("abc") << "EXPRESSLISTPRINTSTATE" << "abc";
    QTest::newRow("packing list") << "1" << QByteArray("abc") << "PACKINGLISTPRINTSTATE" << "abc";
    QTest::newRow("electronic waybill reports as a packing list") << "2" << QByteArray("abc")
                                                                   << "PACKINGLISTPRINTSTATE" << "abc";
    QTest::newRow("no returnparam") << "0" << QByteArray() << "EXPRESSLISTPRINTSTATE" << "-";
    QTest::newRow("returnparam with signs and Chinese")
        << "0" << QUrl::toPercentEncoding(QStringLiteral("a+b %25 #x 中通")) << "EXPRESSLISTPRINTSTATE"
        << "a+b %25 #x 中通";
}

void TestPrintService::reportsReachTheService()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, returnParam);
    QFETCH(QString, reportType);
    QFETCH(QString, returned);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    storeWaybillTemplate(QStringLiteral("电子一"), QStringLiteral(""), QStringLiteral("1"));
    storePackTemplate(QStringLiteral("装箱一"));
    const QStringList ids{"71", "72"};
    const QJsonObject request{
        {"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", model}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades(ids)}}}};
    QByteArray body = "postparam=" + encoded(request);
    if (!returnParam.isEmpty())
        body += "&returnparam=" + returnParam;
    QCOMPARE(ask(postRequest(m_port, body)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QuireFold* window = openRunWindows().first();
    scriptPrints(window);
    window->setTickInterval(3600 * 1000);
    m_web->clearRequests();
    clickStart(window, QStringLiteral("PDF"));
    window->printTimerOut();
    window->printTimerOut();
    window->printTimerOut();
    window->close();
    QTRY_COMPARE(reports(), 5);
    QList<QJsonObject> seen;
    for (const TestKit::RecordedRequest& r : m_web->requests(kReports)) {
        QCOMPARE(r.method, QByteArray("GET"));
        const Report report = reportOf(r);
        seen << report.post;
        // The return parameter rides with the print states only.
        const bool state = report.post.value("TYPE").toString() != QLatin1String("PRINTOVER");
        QCOMPARE(report.hasReturnParam, state && returned != QLatin1String("-"));
        if (report.hasReturnParam)
            QCOMPARE(report.returnParam, returned);
    }
    QList<QJsonObject> expected{stateReport(reportType, ids.at(0), 0), stateReport(reportType, ids.at(1), 0),
                                stateReport(reportType, ids.at(0), 1), stateReport(reportType, ids.at(1), 1),
                                QJsonObject{{"TYPE", "PRINTOVER"}}};
    // The service may see them in another order than they were sent.
    auto byText = [](const QJsonObject& a, const QJsonObject& b) {
        return QJsonDocument(a).toJson() < QJsonDocument(b).toJson();
    };
    std::sort(seen.begin(), seen.end(), byText);
    std::sort(expected.begin(), expected.end(), byText);
    QCOMPARE(seen, expected);
}

void TestPrintService::printsOnThePdfQueue()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    platform::PrinterState::setInstance(nullptr);
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    // A waybill number of this run's own, so its page is known by its code.
    const QString number = QStringLiteral("77%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
    QJsonObject trade = fixtureTrade(QStringLiteral("8801"));
    trade.insert(QStringLiteral("EXPEWAYBILLNUM"), number);
    const QJsonObject request{
        {"TYPE", "PRINT"},
        {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", QJsonArray{trade}}}}};
    QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request) + "&returnparam=q1")).body,
             QByteArray(R"({"RESULT":"SUCCESS"})"));
    QuireFold* window = openRunWindows().first();
    window->setTickInterval(500);
    const int before = TestKit::PdfQueue::lastJob();
    m_web->clearRequests();
    clickStart(window, queue.name());
    const QString pdf = queue.waitForPage(before, number, TestKit::boundNow(TestKit::kWorkWaitMs));
    QVERIFY2(!pdf.isEmpty(), qPrintable("no page of waybill " + number));
    QTRY_COMPARE(reports(), 2);
    QStringList states;
    for (const TestKit::RecordedRequest& r : m_web->requests(kReports)) {
        const Report report = reportOf(r);
        states << report.post.value("DATA").toArray().first().toObject().value("STATE").toString();
        QCOMPARE(report.returnParam, QStringLiteral("q1"));
    }
    QCOMPARE(states, (QStringList{"0", "1"}));
    // Asked now, the trade no longer waits.
    const QJsonObject check{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "8801"}}}}};
    QVERIFY(ask(postRequest(m_port, "postparam=" + encoded(check))).body.contains(R"("STATE":"1")"));
}

void TestPrintService::editorsReportSavedTemplates()
{
    service();
    QJsonObject waybill = readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    waybill.insert(QStringLiteral("TEMPLATENAME"), QStringLiteral("网页模板"));
    const QJsonArray couriers{QJsonObject{{"NET_ID", "N1"}, {"NET_NAME", "网页快递"}}};
    auto edit = [&](const QString& name) {
        QJsonObject tpl = waybill;
        tpl.insert(QStringLiteral("TEMPLATENAME"), name);
        const QJsonObject request{{"TYPE", "EXPRESSLISTEDIT"},
                                  {"DATA", QJsonObject{{"EXPRESSINFO", couriers}, {"TEMPLATEINFO", tpl}}}};
        return ask(postRequest(m_port, "postparam=" + encoded(request))).body;
    };
    QCOMPARE(edit(QStringLiteral("第一")), QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(edit(QStringLiteral("第二")), QByteArray(R"({"RESULT":"SUCCESS"})"));
    const auto editors = testkit::topLevelsOf<Print::ExpressListEdit>();
    QCOMPARE(editors.size(), 2);
    Print::ExpressListEdit* first = nullptr;
    for (auto* editor : editors) {
        QVERIFY(editor->isVisible());
        if (editor->findChild<QLineEdit*>(QStringLiteral("templateNameEdit"))->text() == QStringLiteral("第一"))
            first = editor;
    }
    QVERIFY(first);
    auto* courier = first->findChild<QComboBox*>(QStringLiteral("courierCombo"));
    QCOMPARE(courier->itemText(1), QStringLiteral("网页快递"));

    // Saving the first editor still reports, once, and closes it.
    m_web->clearRequests();
    QAction* save = nullptr;
    for (QAction* a : first->findChildren<QAction*>())
        if (a->text() == QStringLiteral("保存"))
            save = a;
    QVERIFY(save);
    save->trigger();
    QVERIFY(!first->isVisible());
    QTRY_COMPARE(reports(), 1);
    QVERIFY(m_web->waitForQuiet());
    QCOMPARE(reports(), 1);
    const Report report = reportOf(m_web->requests(kReports).last());
    QCOMPARE(report.post.value("TYPE").toString(), QStringLiteral("SAVETEMPLATE"));
    QVERIFY(!report.hasReturnParam);
    const QJsonValue info = report.post.value("DATA").toObject().value("TEMPLATEINFO");
    QVERIFY(info.isString());
    QCOMPARE(QJsonDocument::fromJson(info.toString().toUtf8()).object().value("TEMPLATENAME").toString(),
             QStringLiteral("第一"));

    // The packing-list editor reports the same way.
    const QJsonObject packing{{"TYPE", "PACKINGLISTEDIT"},
                              {"DATA", QJsonObject{{"TEMPLATEINFO", readJson(TestKit::TestEnv::distDir()
                                                                             + QStringLiteral("/print_packing.json"))}}}};
    QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(packing))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    auto* packEditor = testkit::topLevelsOf<Print::PackingListEdit>().value(0);
    QVERIFY(packEditor && packEditor->isVisible());
    m_web->clearRequests();
    for (QAction* a : packEditor->findChildren<QAction*>())
        if (a->text() == QStringLiteral("保存"))
            a->trigger();
    QTRY_COMPARE(reports(), 1);
    QVERIFY(reportOf(m_web->requests(kReports).last()).post.value("DATA").toObject().value("TEMPLATEINFO").isString());
}

void TestPrintService::templateListsAreRaisedNotMadeAgain()
{
    service();
    setCouriers();
    const QByteArray express = encoded(QJsonObject{{"TYPE", "CONFIGEXPRESSLIST"}});
    const QByteArray packing = encoded(QJsonObject{{"TYPE", "CONFIGPACKINGLIST"}});
    QCOMPARE(ask(postRequest(m_port, "postparam=" + express)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    auto* list = testkit::topLevelsOf<Print::ConfigExpressList>().value(0);
    QVERIFY(list && list->isVisible());
    list->showMinimized();
    QCOMPARE(ask(postRequest(m_port, "postparam=" + express)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(testkit::topLevelsOf<Print::ConfigExpressList>(), QList<Print::ConfigExpressList*>{list});
    QVERIFY(list->isVisible());
    QVERIFY(!list->isMinimized());
    list->close();
    QCOMPARE(ask(postRequest(m_port, "postparam=" + express)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QVERIFY(list->isVisible());

    QCOMPARE(ask(postRequest(m_port, "postparam=" + packing)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(ask(postRequest(m_port, "postparam=" + packing)).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(testkit::topLevelsOf<Print::ConfigPackingList>().size(), 1);
}

void TestPrintService::badReportRepliesChangeNothing_data()
{
    QTest::addColumn<TestKit::ScriptedReply>("reply");
    QTest::newRow("error word") << TestKit::ScriptedReply::error(QStringLiteral("失败"));
    QTest::newRow("not JSON") << TestKit::ScriptedReply::raw("<html>", "text/html");
    QTest::newRow("status 500") << TestKit::ScriptedReply::httpStatus(500);
    QTest::newRow("connection dropped") << TestKit::ScriptedReply::dropped();
    QTest::newRow("never answered") << TestKit::ScriptedReply::timedOut();
}

void TestPrintService::badReportRepliesChangeNothing()
{
    QFETCH(TestKit::ScriptedReply, reply);
    service();
    m_web->setReply(kReports, reply);
    const QJsonObject request{
        {"TYPE", "PACKINGLISTEDIT"},
        {"DATA", QJsonObject{{"TEMPLATEINFO", readJson(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"))}}}};
    QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    auto* editor = testkit::topLevelsOf<Print::PackingListEdit>().value(0);
    QVERIFY(editor);
    for (QAction* a : editor->findChildren<QAction*>())
        if (a->text() == QStringLiteral("保存"))
            a->trigger();
    // (A dropped connection makes the network layer send the GET once more.)
    QTRY_VERIFY(reports() >= 1);
    // The reply, whatever it is, only reaches the debug stream, and goes.
    auto* manager = m_window->findChild<QNetworkAccessManager*>();
    QTRY_VERIFY(manager->findChildren<QNetworkReply*>().isEmpty());
    QCOMPARE(m_boxes->texts().join(QLatin1Char('|')), QString());
    QCOMPARE(ask(postRequest(m_port, "postparam={}")).body, kUndefined);
}

void TestPrintService::buyersPhoneStaysOutOfTheDebugStream()
{
    service();
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    QJsonObject trade = fixtureTrade(QStringLiteral("5501"));
    const QString phone = QStringLiteral("13987654321");
    trade.insert(QStringLiteral("RECEIVERMOBILE"), phone);
    trade.insert(QStringLiteral("RECEIVERPHONE"), phone);
    const QJsonObject request{
        {"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", QJsonArray{trade}}}}};
    const QJsonObject preview{{"TYPE", "PRINTPREVIEW"},
                              {"DATA", QJsonObject{{"TYPE", "0"},
                                                   {"TEMPLATEINFO", readJson(TestKit::TestEnv::distDir()
                                                                             + QStringLiteral("/print_express.json"))},
                                                   {"TRADELIST", QJsonArray{trade}}}}};
    DebugCapture debug;
    QCOMPARE(ask(getRequest(m_port, "postparam=" + encoded(request) + "&returnparam=" + phone.toLatin1())).body,
             QByteArray(R"({"RESULT":"SUCCESS"})"));
    QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(preview))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    QuireFold* window = openRunWindows().first();
    scriptPrints(window);
    clickStart(window, QStringLiteral("PDF"));
    window->printTimerOut();
    QTRY_COMPARE(reports(), 2);
    QVERIFY(debug.all().contains(QLatin1String("Widget::recvQuireFold")));
    QVERIFY2(!debug.all().contains(phone), qPrintable(debug.all().mid(debug.all().indexOf(phone) - 200, 300)));
}

void TestPrintService::standinTakesReports()
{
    // The stand-in answers the reports without a session and logs their decoded fields.
    Standin::StandinService standin(QStringLiteral(STANDIN_REPLIES_DIR));
    QBuffer log;
    log.open(QIODevice::WriteOnly);
    standin.setLog(&log);
    Server::HttpRequestParser parser;
    parser.append("GET /getPrintDataPostAction.aspx?postparam=%7B%22TYPE%22%3A%22PRINTOVER%22%7D&returnparam=a%2Bb"
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    Server::ParsedRequest request;
    QCOMPARE(parser.next(request), Server::HttpRequestParser::Request);
    const Standin::HttpResponse response = standin.handle(request);
    QCOMPARE(response.status, 200);
    QCOMPARE(QJsonDocument::fromJson(response.body).object().value("RESULT").toString(), QStringLiteral("success"));
    QVERIFY(log.data().contains(R"(postparam={"TYPE":"PRINTOVER"}&returnparam=a+b)"));
    // A post to it is an ordinary action and wants a session.
    Server::HttpRequestParser postParser;
    postParser.append("POST /getPrintDataPostAction.aspx HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(postParser.next(request), Server::HttpRequestParser::Request);
    QVERIFY(standin.handle(request).body.contains("error"));
}

// --- Speed ------------------------------------------------------------------

namespace {
// The speed figures take minutes to set up: the full sizes run only when the
// benchmarks are asked for (scripts/bench); the ordinary run checks the same
// road with a handful of trades.
bool benchAsked()
{
    return qEnvironmentVariableIsSet("TALLOWDESK_BENCH");
}
} // namespace

void TestPrintService::benchCheckPrintState()
{
    const bool full = benchAsked();
    const int windows = full ? 5 : 2;
    const int tradesPerWindow = full ? 500 : 5;
    const int requestCount = full ? 1000 : 40;
    const int idsPerRequest = full ? 50 : 5;
    // Debug lines and the offscreen platform's warnings of thousands of
    // windows are written nowhere here: the figure is the service's, not the
    // test log's, and the log keeps the figure.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.warning=false"));
    service();
    storePackTemplate(QStringLiteral("装箱一"));
    QStringList all;
    for (int w = 0; w < windows; ++w) {
        QStringList ids;
        for (int t = 0; t < tradesPerWindow; ++t)
            ids << QStringLiteral("B%1-%2").arg(w).arg(t, 3, 10, QLatin1Char('0'));
        all += ids;
        const QJsonObject request{{"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", "1"}, {"TRADELIST", fixtureTrades(ids)}}}};
        QCOMPARE(ask(postRequest(m_port, "postparam=" + encoded(request))).body, QByteArray(R"({"RESULT":"SUCCESS"})"));
    }
    for (QuireFold* window : openRunWindows()) {
        int printed = 0;
        QVERIFY(TestKit::waitFor(
            [window, &printed, tradesPerWindow] { return window->getTradeIDList(printed).size() == tradesPerWindow; },
            TestKit::kWorkWaitMs));
    }
    // The requests over 8 keep-alive connections.
    QList<QByteArray> requests;
    for (int r = 0; r < requestCount; ++r) {
        QJsonArray list;
        for (int i = 0; i < idsPerRequest; ++i)
            list.append(QJsonObject{{"TRADEID", all.at((r * idsPerRequest + i * 37) % all.size())}});
        requests << getRequest(m_port, "callback=cb&postparam=" + encoded(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", list}})
                                           + "&returnparam=x");
    }
    std::vector<std::unique_ptr<PageClient>> clients;
    for (int c = 0; c < 8; ++c)
        clients.push_back(std::make_unique<PageClient>(m_port));
    qint64 worst = 0;
    qint64 total = 0;
    int answered = 0;
    bool wrong = false;
    QBENCHMARK_ONCE {
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        QVector<qint64> sentAt(8);
        QVector<int> next(8);
        QVector<QByteArray> buffers(8);
        for (int c = 0; c < 8; ++c) {
            // Each connection sends its next request once its answer is in.
            QObject::connect(&clients[c]->socket(), &QTcpSocket::readyRead, &loop, [&, c] {
                buffers[c] += clients[c]->socket().readAll();
                for (;;) {
                    const int end = buffers[c].indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const int lenAt = buffers[c].indexOf("Content-Length: ");
                    const int size = buffers[c].mid(lenAt + 16, buffers[c].indexOf("\r\n", lenAt) - lenAt - 16).toInt();
                    if (buffers[c].size() < end + 4 + size)
                        return;
                    wrong = wrong || !buffers[c].mid(end + 4, size).startsWith("cb({\"DATA\"");
                    buffers[c].remove(0, end + 4 + size);
                    worst = qMax(worst, clock.nsecsElapsed() - sentAt[c]);
                    if (++answered == requests.size())
                        loop.quit();
                    if (next[c] < requests.size()) {
                        sentAt[c] = clock.nsecsElapsed();
                        clients[c]->send(requests.at(next[c]));
                        next[c] += 8;
                    }
                }
            });
            sentAt[c] = clock.nsecsElapsed();
            clients[c]->send(requests.at(c));
            next[c] = c + 8;
        }
        QTimer::singleShot(TestKit::boundNow(TestKit::kWorkWaitMs), &loop, &QEventLoop::quit);
        loop.exec();
        total = clock.elapsed();
    }
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(answered, requestCount);
    QVERIFY(!wrong);
    qInfo("%d CHECKPRINTSTATE requests of %d ids, 8 keep-alive connections, %d windows of %d trades: "
          "all answered in %lld ms, longest wait %.1f ms",
          requestCount, idsPerRequest, windows, tradesPerWindow, total, worst / 1e6);
}

void TestPrintService::benchBodyAtTheLimit()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.warning=false"));
    const HttpLimits limits;
    // A batch of trades posted, padded in front to the body's limit.
    auto bodyOf = [](int count) {
        QJsonArray trades;
        for (int i = 0; i < count; ++i)
            trades.append(fixtureTrade(QStringLiteral("L%1").arg(i)));
        return "&callback=cb&returnparam=r&postparam="
               + encoded(QJsonObject{{"TYPE", "PRINT"}, {"DATA", QJsonObject{{"TYPE", "9"}, {"TRADELIST", trades}}}});
    };
    int count = int(limits.maxBody / (bodyOf(1).size() + 3));
    QByteArray body = bodyOf(count);
    while (body.size() > limits.maxBody - 16)
        body = bodyOf(count -= count / 20 + 1);
    body.prepend("pad=" + QByteArray(int(limits.maxBody) - body.size() - 4, 'x'));
    QCOMPARE(qint64(body.size()), limits.maxBody);
    const QByteArray raw = "POST / HTTP/1.1\r\nHost: 127.0.0.1:1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    qint64 parsedNs = 0;
    QBENCHMARK_ONCE {
        QElapsedTimer clock;
        clock.start();
        Server::HttpRequestParser parser(limits.maxBody, limits.maxHead);
        parser.setDecodeFields(false);  // as the service reads
        // As a socket hands it over, 64 KiB at a time.
        Server::ParsedRequest request;
        for (int at = 0; at < raw.size(); at += 64 * 1024) {
            parser.append(raw.mid(at, 64 * 1024));
            if (parser.next(request) == Server::HttpRequestParser::Request)
                break;
        }
        parsedNs = clock.nsecsElapsed();
        QCOMPARE(request.body.size(), body.size());

    }
    // The whole road: read, announced, cut, parsed, answered.
    service();
    QByteArray ours = raw;
    ours.replace("Host: 127.0.0.1:1\r\n", hostLine(m_port) + pageLine());
    QElapsedTimer road;
    road.start();
    const Answer answer = ask(ours);
    const qint64 roadMs = road.elapsed();
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(answer.body, QByteArray(R"(cb({"RESULT":"ERROR"}))"));
    qInfo("a body at the limit (%lld bytes, %d trades): parsed in %.1f ms, answered through the service in %lld ms",
          limits.maxBody, count, parsedNs / 1e6, roadMs);
}

// --- Under a real screen ----------------------------------------------------

void TestPrintService::screenshot()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("taken under xvfb-run (tst_printservice_screens)");
    // The main window is built and shown, then the service is started on it.
    gui::MenuRightsMap rights;
    auto* window = new Widget(QStringLiteral("13800138000"));
    m_window = window;
    window->setRightMap(&rights);
    QVERIFY(TestKit::waitFor([window] { return window->isVisible(); }, TestKit::kConditionWaitMs));
    m_port = window->startPrintServer(0);
    QVERIFY(m_port != 0);
    setCouriers();
    storeWaybillTemplate(QStringLiteral("中通一"), QStringLiteral("中通快递"), QStringLiteral("0"));
    const QJsonObject request{
        {"TYPE", "PRINT"},
        {"DATA", QJsonObject{{"TYPE", "0"}, {"NET_ID", "ZT01"}, {"TRADELIST", fixtureTrades({"9001", "9002", "9003"})}}}};
    QCOMPARE(ask(getRequest(m_port, "callback=cb&postparam=" + encoded(request) + "&returnparam=s1")).body,
             QByteArray(R"(cb({"RESULT":"SUCCESS"}))"));
    QuireFold* printRun = openRunWindows().value(0);
    QVERIFY(printRun);
    QVERIFY(QTest::qWaitForWindowExposed(printRun));
    int printed = 0;
    QVERIFY(TestKit::waitFor([printRun, &printed] { return printRun->getTradeIDList(printed).size() == 3; },
                            TestKit::kWorkWaitMs));
    QTRY_VERIFY(testkit::child<QPushButton>(printRun, "m_startButton")->isEnabled());
    QTest::qWait(200);
    TestKit::saveScreenshot(printRun, QStringLiteral("printservice-print-run"));
    window->setRightMap(nullptr);
}

// --- Last -------------------------------------------------------------------

void TestPrintService::printOverAnswersThenEndsTheLoop()
{
    service();
    PageClient client(m_port);
    client.send(getRequest(m_port, "callback=cb&postparam=" + encoded(QJsonObject{{"TYPE", "PRINTOVER"}})
                                       + "&returnparam=r"));
    // The program's loop: it ends, with 0, once the answer is on its way.
    QEventLoop loop;
    QTimer::singleShot(TestKit::kConditionWaitMs, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    // Nothing more of the loop is needed to read the answer.
    QVERIFY(client.socket().waitForReadyRead(TestKit::boundNow(TestKit::kConditionWaitMs)) || client.socket().bytesAvailable() > 0);
    QByteArray bytes = client.socket().readAll();
    while (!bytes.endsWith(")") && client.socket().waitForReadyRead(TestKit::boundNow(TestKit::kConditionWaitMs)))
        bytes += client.socket().readAll();
    QVERIFY(bytes.endsWith(R"(cb({"DATA":{"TYPE":"PRINTOVER"},"RESULT":"SUCCESS"}))"));
}

QTEST_MAIN(TestPrintService)
#include "tst_printservice.moc"
