// The stand-in web service: HTTP parsing, its answers, the demo session and
// its request log.
#include "HttpBase/formbody.h"
#include "httpserver.h"
#include "standinservice.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

using namespace Standin;

class TestStandin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void knownActionAnswersItsSampleReply();
    void unknownActionAnswersJsonError();
    void badInput_data();
    void badInput();
    void clientDroppingMidRequestLeavesServerWorking();
    void inputWaitingBehindARequestIsCapped();
    void keepAliveAnswersRequestsInOrder();
    void connectionRules_data();
    void connectionRules();
    void unreadAnswersStopTheReading();
    void ownSettingsAreNoAction();
    void loginChecksDemoAccountAndSetsSession();
    void protectedActionNeedsSession();
    void logWritesSecretsAsStars();
    void logKeepsARequestOnOneLine();
    void logMasksEverySecretKey_data();
    void logMasksEverySecretKey();
    void staticFilesStayInsideTheirFolder();
    void uploadKeepsThePictureAndServesIt_data();
    void uploadKeepsThePictureAndServesIt();
    void uploadRefusals_data();
    void uploadRefusals();
    void employeeRepliesFollowTheirFields_data();
    void employeeRepliesFollowTheirFields();
    void photoAddressesCarryTheOwnAddress();

private:
    QByteArray exchange(const QByteArray& raw, int timeoutMs = TestKit::kConditionWaitMs);
    QByteArray post(const QString& path, const QByteArray& body, const QByteArray& cookie = QByteArray(),
                    QByteArray* setCookie = nullptr);
    QByteArray postMultipart(const QByteArray& body, const QByteArray& contentType, const QByteArray& cookie);
    QByteArray login();
    static QByteArray bodyOf(const QByteArray& response);
    static int statusOf(const QByteArray& response);

    HttpServer* m_server = nullptr;
    StandinService* m_service = nullptr;
    QBuffer* m_log = nullptr;
};

void TestStandin::init()
{
    m_service = new StandinService(QStringLiteral(STANDIN_REPLIES_DIR));
    m_log = new QBuffer;
    m_log->open(QIODevice::ReadWrite);
    m_service->setLog(m_log);
    m_server = new HttpServer;
    m_server->setHandler([this](const ZORVA::Server::ParsedRequest& r, const Responder& responder) {
        responder.send(m_service->handle(r));
    });
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_service->setOwnAddress(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()));
}

void TestStandin::cleanup()
{
    delete m_server;
    delete m_service;
    delete m_log;
}

QByteArray TestStandin::exchange(const QByteArray& raw, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    if (!socket.waitForConnected(timeoutMs))
        return QByteArray();
    socket.write(raw);
    QByteArray response;
    QElapsedTimer timer;
    timer.start();
    // Read until the server closes or a whole answer with its body is in.
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(5);
        response += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState)
            break;
        const int end = response.indexOf("\r\n\r\n");
        if (end >= 0) {
            const int lenAt = response.toLower().indexOf("content-length: ");
            if (lenAt >= 0 && lenAt < end) {
                const int lenEnd = response.indexOf("\r\n", lenAt);
                const int len = response.mid(lenAt + 16, lenEnd - lenAt - 16).toInt();
                if (response.size() >= end + 4 + len)
                    break;
            }
        }
    }
    return response;
}

QByteArray TestStandin::post(const QString& path, const QByteArray& body, const QByteArray& cookie,
                             QByteArray* setCookie)
{
    QByteArray raw = "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!cookie.isEmpty())
        raw += "Cookie: " + cookie + "\r\n";
    raw += "Connection: close\r\n\r\n" + body;
    const QByteArray response = exchange(raw);
    if (setCookie) {
        const int at = response.indexOf("Set-Cookie: ");
        *setCookie = at < 0 ? QByteArray() : response.mid(at + 12, response.indexOf(';', at) - at - 12);
    }
    return response;
}

QByteArray TestStandin::postMultipart(const QByteArray& body, const QByteArray& contentType, const QByteArray& cookie)
{
    QByteArray raw = "POST /FileUpload.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType
                     + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!cookie.isEmpty())
        raw += "Cookie: " + cookie + "\r\n";
    raw += "Connection: close\r\n\r\n" + body;
    return exchange(raw);
}

QByteArray TestStandin::login()
{
    QByteArray cookie;
    post(QStringLiteral("/loginSystemBs.aspx"), "userPhone=13800138000&password=demo1234", QByteArray(), &cookie);
    return cookie;
}

QByteArray TestStandin::bodyOf(const QByteArray& response)
{
    const int end = response.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : response.mid(end + 4);
}

int TestStandin::statusOf(const QByteArray& response)
{
    return response.mid(9, 3).toInt();
}

void TestStandin::knownActionAnswersItsSampleReply()
{
    QFile sample(QStringLiteral(STANDIN_REPLIES_DIR "/checkMobielExistRegister.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray response = post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1");
    QCOMPARE(statusOf(response), 200);
    QCOMPARE(bodyOf(response), sample.readAll());
    QVERIFY(response.contains("Content-Type: application/json"));
}

void TestStandin::unknownActionAnswersJsonError()
{
    const QByteArray response = post(QStringLiteral("/noSuchAction.aspx"), "x=1");
    QCOMPARE(statusOf(response), 200);
    const QJsonObject reply = QJsonDocument::fromJson(bodyOf(response)).object();
    QCOMPARE(reply.value("RESULT").toString(), QStringLiteral("error"));
    QVERIFY(reply.value("DATA").toObject().value("MSG").toString().contains(QStringLiteral("noSuchAction")));
}

void TestStandin::badInput_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::newRow("garbage request line") << QByteArray("HELLO THERE\r\n\r\n") << 400;
    QTest::newRow("bad header") << QByteArray("POST /a.aspx HTTP/1.1\r\nNo colon here\r\n\r\n") << 400;
    QTest::newRow("bad content length")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nContent-Length: x\r\n\r\n") << 400;
    QTest::newRow("declared body over limit")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nContent-Length: 104857600\r\n\r\nabc") << 413;
    QTest::newRow("chunked body over limit")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "100000\r\n" + QByteArray(0x100000, 'a') + "\r\n0\r\n\r\n") << 413;
    QTest::newRow("malformed chunk size")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n") << 400;
    QTest::newRow("chunk size over the body's limit, its bytes never sent")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFF\r\nabc\r\n") << 413;
    QTest::newRow("chunk extension past the limit")
        << QByteArray("POST /a.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;" + QByteArray(200000, 'e')) << 413;
}

void TestStandin::badInput()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    m_server->setMaxBodySize(1024);
    const QByteArray response = exchange(raw);
    QCOMPARE(statusOf(response), status);
    // The server goes on answering.
    QCOMPARE(statusOf(post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1")), 200);
}

void TestStandin::clientDroppingMidRequestLeavesServerWorking()
{
    for (const QByteArray& part : {QByteArray("POST /checkMobielExistRegister.aspx HTTP/1.1\r\nConte"),
                                   QByteArray("POST /checkMobielExistRegister.aspx HTTP/1.1\r\n"
                                              "Content-Length: 100\r\n\r\nonly-part")}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(socket.waitForConnected(TestKit::boundNow(TestKit::kConditionWaitMs)));
        socket.write(part);
        QVERIFY(socket.waitForBytesWritten(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QTest::qWait(20);
        socket.abort();
        QTest::qWait(20);
    }
    QCOMPARE(statusOf(post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1")), 200);
}

void TestStandin::inputWaitingBehindARequestIsCapped()
{
    // One request is held unanswered; its client goes on sending.
    const qint64 maxBody = 1024;
    m_server->setMaxBodySize(maxBody);
    QList<Responder> held;
    m_server->setHandler([this, &held](const ZORVA::Server::ParsedRequest& r, const Responder& responder) {
        if (r.path == QLatin1String("/hold.aspx"))
            held << responder;
        else
            responder.send(m_service->handle(r));
    });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(TestKit::boundNow(TestKit::kConditionWaitMs)));
    socket.write("POST /hold.aspx HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1");
    QTRY_COMPARE(held.size(), 1);

    // Far more than the largest request the server takes (headers and a body).
    const QByteArray chunk(16 * 1024, 'a');
    const qint64 limit = 80 * 1024 + maxBody;
    qint64 sent = 0;
    while (socket.state() == QAbstractSocket::ConnectedState && sent < 64 * limit) {
        sent += socket.write(chunk);
        socket.waitForBytesWritten(100);
        QTest::qWait(1);
    }
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    QVERIFY2(sent < 64 * limit, qPrintable(QString::number(sent)));
    QTRY_VERIFY(!held.first().isAlive());

    // Other clients are still answered.
    QCOMPARE(statusOf(post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1")), 200);
}

void TestStandin::keepAliveAnswersRequestsInOrder()
{
    const QByteArray one = "POST /checkMobielExistRegister.aspx HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1";
    const QByteArray two = "POST /nothingHere.aspx HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nx=2";
    const QByteArray response = exchange(one + two);
    QCOMPARE(response.count("HTTP/1.1 200 OK"), 2);
    QVERIFY(response.indexOf("该手机号可以注册") < response.indexOf("nothingHere"));
}

// The stand-in keeps the print service's connection rules: a silent
// client is closed, a head trickled in past its deadline is answered 408.
void TestStandin::connectionRules_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("trickle");  // one header line after another until answered
    QTest::addColumn<int>("status");    // 0: closed without an answer
    // Each row's other limit lies far past the one it tries, so a stalled
    // test process cannot meet it first.
    QTest::addColumn<int>("idleMs");
    QTest::addColumn<int>("headMs");
    QTest::newRow("half a head, then silence") << QByteArray("POST /checkMobielExistRegister.aspx HTTP/1.1\r\nConte")
                                               << false << 0 << 400 << 30000;
    QTest::newRow("nothing at all") << QByteArray() << false << 0 << 400 << 30000;
    QTest::newRow("a trickled head") << QByteArray("POST /checkMobielExistRegister.aspx HTTP/1.1\r\n") << true
                                     << 408 << 30000 << 1200;
}

void TestStandin::connectionRules()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, trickle);
    QFETCH(int, status);
    QFETCH(int, idleMs);
    QFETCH(int, headMs);
    ZORVA::Server::ConnectionLimits limits = m_server->limits();
    limits.idleMs = idleMs;
    limits.headMs = headMs;
    m_server->setLimits(limits);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(TestKit::boundNow(TestKit::kConditionWaitMs)));
    socket.write(sent);
    QTimer lines;
    QObject::connect(&lines, &QTimer::timeout, &socket, [&socket] { socket.write("X-Slow: 1\r\n"); });
    if (trickle)
        lines.start(50);
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, TestKit::kConditionWaitMs);
    lines.stop();
    const QByteArray answer = socket.readAll();
    QCOMPARE(statusOf(answer), status);
    if (status == 408)
        QCOMPARE(bodyOf(answer), QByteArray("Request Time-out\n"));
    QCOMPARE(statusOf(post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1")), 200);
}

// A client that sends and never reads: the stand-in stops reading it once
// its untaken answers pass the bound, and cuts it off when it closes.
void TestStandin::unreadAnswersStopTheReading()
{
    ZORVA::Server::ConnectionLimits limits = m_server->limits();
    limits.maxUnwritten = 64 * 1024;
    limits.idleMs = 5000;  // far past the pause below, on a stalled machine too
    limits.closeGraceMs = 300;
    m_server->setLimits(limits);
    QTcpSocket socket;
    socket.setReadBufferSize(1024);  // the client takes next to nothing
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QTRY_VERIFY(m_server->findChild<QTcpSocket*>());
    QPointer<QTcpSocket> served = m_server->findChild<QTcpSocket*>();
    served->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    const QByteArray batch = QByteArray("POST /checkMobielExistRegister.aspx HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1").repeated(200);
    for (int i = 0; i < 40 && served && served->bytesToWrite() <= limits.maxUnwritten; ++i) {
        socket.write(batch);
        (void)TestKit::waitFor([&] {
            return socket.bytesToWrite() == 0 || !served || served->bytesToWrite() > limits.maxUnwritten;
        }, TestKit::kConditionWaitMs);
    }
    QVERIFY(served);
    const qint64 answer = 400;  // one answer, head and body
    QVERIFY2(served->bytesToWrite() > limits.maxUnwritten, qPrintable(QString::number(served->bytesToWrite())));
    // Nothing more is taken while the answers lie there.
    QTest::qWait(300);
    QVERIFY(served);
    QVERIFY2(served->bytesToWrite() <= limits.maxUnwritten + answer, qPrintable(QString::number(served->bytesToWrite())));
    // Idle, it is closed; its last answers never taken, it is cut off.
    QTRY_VERIFY_WITH_TIMEOUT(!served, TestKit::kConditionWaitMs);
    QCOMPARE(statusOf(post(QStringLiteral("/checkMobielExistRegister.aspx"), "x=1")), 200);
}

// Only reply files are actions: the stand-in's own settings (passwords and
// secrets) are no answer, even to a logged-in client.
void TestStandin::ownSettingsAreNoAction()
{
    const QByteArray cookie = login();
    QVERIFY(!cookie.isEmpty());
    for (const QString& path : {QStringLiteral("/_standin.aspx"), QStringLiteral("/_standin.json")}) {
        const QByteArray response = post(path, "x=1", cookie);
        QVERIFY2(!response.contains("demo1234"), response.constData());
        QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("error"));
    }
}

void TestStandin::loginChecksDemoAccountAndSetsSession()
{
    QByteArray cookie;
    QByteArray response = post(QStringLiteral("/loginSystemBs.aspx"),
                               "userPhone=13800138000&ati=&password=wrong", QByteArray(), &cookie);
    QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("error"));
    QVERIFY(cookie.isEmpty());
    // A NUL and more after the password is another password.
    response = post(QStringLiteral("/loginSystemBs.aspx"), "userPhone=13800138000&ati=&password=demo1234%00whatever",
                    QByteArray(), &cookie);
    QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("error"));
    QVERIFY(cookie.isEmpty());

    response = post(QStringLiteral("/loginSystemBs.aspx"), "userPhone=13800138000&ati=&password=demo1234",
                    QByteArray(), &cookie);
    const QJsonObject reply = QJsonDocument::fromJson(bodyOf(response)).object();
    QCOMPARE(reply.value("RESULT").toString(), QStringLiteral("success"));
    QVERIFY(!reply.value("DATA").toObject().value("LIST").toArray().isEmpty());
    QVERIFY(cookie.startsWith("ZSESSION="));
    QVERIFY(cookie.size() > 20);
}

void TestStandin::protectedActionNeedsSession()
{
    QByteArray response = post(QStringLiteral("/pcOut.aspx"), "userPhone=13800138000");
    QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("error"));

    QByteArray cookie;
    post(QStringLiteral("/loginSystemBs.aspx"), "userPhone=13800138000&password=demo1234", QByteArray(), &cookie);
    response = post(QStringLiteral("/pcOut.aspx"), "userPhone=13800138000", cookie);
    QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("success"));
    // Signing out ends the session.
    response = post(QStringLiteral("/pcOut.aspx"), "userPhone=13800138000", cookie);
    QCOMPARE(QJsonDocument::fromJson(bodyOf(response)).object().value("RESULT").toString(), QStringLiteral("error"));
}

void TestStandin::logWritesSecretsAsStars()
{
    QByteArray cookie;
    post(QStringLiteral("/loginSystemBs.aspx"), "userPhone=13800138000&ati=abc123&password=demo1234", QByteArray(),
         &cookie);
    post(QStringLiteral("/pcOut.aspx"), "userPhone=13800138000", cookie);
    const QString log = QString::fromUtf8(m_log->data());
    QVERIFY2(log.contains(QStringLiteral("POST /loginSystemBs.aspx userPhone=13800138000&ati=***&password=***")),
             qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("demo1234")));
    QVERIFY(!log.contains(QStringLiteral("abc123")));
    const QByteArray sessionValue = cookie.mid(cookie.indexOf('=') + 1);
    QVERIFY(!log.contains(QString::fromLatin1(sessionValue)));
    QVERIFY(log.contains(QStringLiteral("cookies=ZSESSION(***)")));
}

void TestStandin::logKeepsARequestOnOneLine()
{
    post(QStringLiteral("/checkMobielExistRegister.aspx"),
         "userPhone=1%0D%0A2026-01-01 00:00:00 200 POST /loginSystemBs.aspx userPhone=13800138000&x%0A=%00");
    const QByteArray log = m_log->data();
    QCOMPARE(log.count('\n'), 1);
    QVERIFY2(log.contains("userPhone=1\\r\\n2026-01-01 00:00:00 200 POST /loginSystemBs.aspx userPhone=13800138000&x\\n=\\u0000"),
             log.constData());
}

void TestStandin::logMasksEverySecretKey_data()
{
    QTest::addColumn<QString>("key");
    // The request log goes by the one list of secret keys.
    for (const QString& key : ZORVA::Client::secretKeys())
        QTest::newRow(qPrintable(key)) << key;
}

void TestStandin::logMasksEverySecretKey()
{
    QFETCH(QString, key);
    post(QStringLiteral("/checkMobielExistRegister.aspx"), "userPhone=13800138000&" + key.toUtf8() + "=S3cr3t-4715");
    const QString log = QString::fromUtf8(m_log->data());
    QVERIFY2(log.contains("userPhone=13800138000&" + key + "=***"), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("S3cr3t-4715")), qPrintable(log));
}

void TestStandin::staticFilesStayInsideTheirFolder()
{
    for (const QByteArray& target : {QByteArray("/../_standin.json"), QByteArray("/%2e%2e/_standin.json"),
                                     QByteArray("/files/../../CMakeLists.txt")}) {
        const QByteArray response = exchange("GET " + target + " HTTP/1.1\r\nConnection: close\r\n\r\n");
        QCOMPARE(statusOf(response), 404);
        QVERIFY(!response.contains("demoAccount"));
    }
}


void TestStandin::uploadKeepsThePictureAndServesIt_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("storedName");

    // Binary bytes, a CRLF and a delimiter-like run inside the file.
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    picture += QByteArray(2, '\0') + "--not-the-boundary\r\nend";
    const QByteArray boundary = ZORVA::Client::multipartBoundary();
    QTest::newRow("the editor's body") << ZORVA::Client::multipartBody(QStringLiteral("scan.png"), picture)
                                       << "multipart/form-data; boundary=" + boundary << picture << "1_scan.png";
    const QByteArray standard = "--XyZ\r\nContent-Disposition: form-data; name=\"isPublic\"\r\n\r\n0\r\n"
                                "--XyZ\r\nContent-Disposition: form-data; name=\"FirstFileInfo\"; "
                                "filename=\"C:\\scans\\面单 1.png\"\r\nContent-Type: image/png\r\n\r\n"
                                + picture + "\r\n--XyZ--\r\n";
    QTest::newRow("a browser's body") << standard << QByteArray("multipart/form-data; boundary=\"XyZ\"") << picture
                                      << "1____1.png";
}

void TestStandin::uploadKeepsThePictureAndServesIt()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, picture);
    QFETCH(QString, storedName);
    const QByteArray cookie = login();
    const QByteArray response = postMultipart(body, contentType, cookie);
    const QJsonObject reply = QJsonDocument::fromJson(bodyOf(response)).object();
    QCOMPARE(reply.value("RESULT").toString(), QStringLiteral("success"));
    const QJsonObject data = reply.value("DATA").toObject();
    QCOMPARE(data.value("IMAGENAME").toString(), storedName);
    QCOMPARE(data.value("IMAGEPATH").toString(), QStringLiteral("upload\\") + storedName);
    QCOMPARE(data.value("SUCCESS").toString(), QStringLiteral("true"));

    // Served by GET without a session: the editor's downloads carry none.
    const QByteArray served = exchange("GET /upload/" + storedName.toUtf8() +
                                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QCOMPARE(statusOf(served), 200);
    QCOMPARE(bodyOf(served), picture);
    QVERIFY(m_log->data().contains("POST /FileUpload.aspx <"));
    QVERIFY(!m_log->data().contains("--not-the-boundary"));
}

void TestStandin::uploadRefusals_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("message");
    const QByteArray boundary = ZORVA::Client::multipartBoundary();
    const QByteArray multipart = "multipart/form-data; boundary=" + boundary;
    const QByteArray good = ZORVA::Client::multipartBody(QStringLiteral("a.png"), "bytes");
    QTest::newRow("no session") << false << good << multipart << "登录已失效，请重新登录！";
    QTest::newRow("not multipart") << true << QByteArray("a=1") << QByteArray("application/x-www-form-urlencoded")
                                   << "上传的不是图片表单";
    QTest::newRow("no file part") << true
                                  << "--" + boundary + "\r\nContent-Disposition: form-data; name=\"isPublic\"\r\n--"
                                         + boundary + "--\r\n"
                                  << multipart << "没有收到图片！";
    QTest::newRow("empty file") << true << ZORVA::Client::multipartBody(QStringLiteral("a.png"), QByteArray())
                                << multipart << "没有收到图片！";
}

void TestStandin::uploadRefusals()
{
    QFETCH(bool, session);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, message);
    const QByteArray response = postMultipart(body, contentType, session ? login() : QByteArray());
    const QJsonObject reply = QJsonDocument::fromJson(bodyOf(response)).object();
    QCOMPARE(reply.value("RESULT").toString(), QStringLiteral("error"));
    QCOMPARE(reply.value("DATA").toObject().value("MSG").toString(), message);
    // Nothing was kept.
    const QByteArray served = exchange("GET /upload/1_a.png HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QCOMPARE(statusOf(served), 404);
}


// The employees page asks one action for its list and for one employee: the
// "userId" field picks the single-employee reply; the rights and role menus
// follow their ids the same way, and other values fall back to the list.
void TestStandin::employeeRepliesFollowTheirFields_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("the list") << "findBasUser" << QByteArray("userName=&department=&userPhone=") << "4" << "张伟";
    QTest::newRow("one employee") << "findBasUser" << QByteArray("userId=1003") << "1" << "王强";
    QTest::newRow("the administrator has no name to change")
        << "findBasUser" << QByteArray("userId=1001") << "1" << "";
    QTest::newRow("an id it does not know") << "findBasUser" << QByteArray("userId=..%2F_standin") << "4" << "张伟";
    QTest::newRow("an employee's rights") << "findUseMeunBasUser" << QByteArray("userId=1004") << "11" << "";
    QTest::newRow("a role's menus") << "findRoleInfoBasRole" << QByteArray("roleId=32") << "6" << "";
}

void TestStandin::employeeRepliesFollowTheirFields()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    QFETCH(QString, count);
    QFETCH(QString, firstName);
    const QByteArray cookie = login();
    const QByteArray response = post(QLatin1Char('/') + action + QStringLiteral(".aspx"), body, cookie);
    const QJsonObject data = QJsonDocument::fromJson(bodyOf(response)).object().value("DATA").toObject();
    QCOMPARE(data.value("TOTALCOUNT").toString(), count);
    const QJsonObject first = data.value("ORDERLIST").toArray().first().toObject();
    if (action == QLatin1String("findBasUser"))
        QCOMPARE(first.value("USER_NAME").toString(), firstName);
    else
        QCOMPARE(first.value("PARENTID").toString(), QStringLiteral("0"));
}

// Photo addresses in the replies name the port the stand-in listens on, and
// the photo is served there.
void TestStandin::photoAddressesCarryTheOwnAddress()
{
    const QByteArray cookie = login();
    const QByteArray response = post(QStringLiteral("/findBasUser.aspx"), "userName=", cookie);
    const QJsonArray list =
        QJsonDocument::fromJson(bodyOf(response)).object().value("DATA").toObject().value("ORDERLIST").toArray();
    const QString own = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port());
    const QUrl photo(list.at(1).toObject().value("IMG_URL").toString());
    QVERIFY2(photo.toString().startsWith(own), qPrintable(photo.toString()));
    QVERIFY(!bodyOf(response).contains("{{standin}}"));
    const QByteArray served = exchange("GET " + photo.path().toUtf8() +
                                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QCOMPARE(statusOf(served), 200);
    QVERIFY(QImage::fromData(bodyOf(served)).width() > 0);
}

QTEST_MAIN(TestStandin)
#include "tst_standin.moc"
