// The local print service against a real browser: headless Chromium loads
// pages of other origins and the web service's own page, and the service's
// side counts what acted. From another origin nothing acts, whatever the
// technique; nor does what the browser asks on its own (a speculation
// prefetch or prerender), a typed address or a redirect after a link opened
// from outside; from the web service's origin a JSONP callback runs, a fetch
// reads its answer and a navigation acts once; a reply's markup never runs
// as a page.
#include "HttpBase/httpserver.h"
#include "debugcapture.h"
#include "expresslistedit.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "pagetable.h"
#include "testenv.h"
#include "widget.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZORVA;
using gui::Widget;
using Server::HttpServer;

namespace {

// Pages by path, over plain HTTP or TLS with the fixture certificate, each
// answered and closed; every request's path is kept.
class PageServer : public QTcpServer
{
public:
    PageServer(const QHostAddress& address, bool tls)
        : m_tls(tls)
    {
        if (tls) {
            m_certificate =
                QSslCertificate::fromPath(QStringLiteral(TESTKIT_FIXTURES_DIR "/tls-127.0.0.1.crt")).value(0);
            QFile keyFile(QStringLiteral(TESTKIT_FIXTURES_DIR "/tls-127.0.0.1.key"));
            if (keyFile.open(QIODevice::ReadOnly))
                m_key = QSslKey(&keyFile, QSsl::Rsa);
        }
        listen(address, 0);
    }

    QHash<QByteArray, QByteArray> pages;      // path to HTML
    QHash<QByteArray, QByteArray> redirects;  // path to the address it sends the browser on to
    QByteArrayList paths;                     // every path asked for

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& in = m_input[socket];
            in += socket->readAll();
            if (!in.contains("\r\n\r\n"))
                return;
            const QByteArray path = in.split(' ').value(1);
            paths << path;
            const QByteArray bare = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
            const QByteArray page = pages.value(bare);
            QByteArray head = page.isEmpty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
            if (redirects.contains(bare))
                head = "HTTP/1.1 302 Found\r\nLocation: " + redirects.value(bare) + "\r\n";
            socket->write(head + "Content-Type: text/html; charset=utf-8\r\nContent-Length: "
                          + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
            socket->disconnectFromHost();
        });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_input.remove(socket); });
        if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
            secure->setLocalCertificate(m_certificate);
            secure->setPrivateKey(m_key);
            secure->startServerEncryption();
        }
    }

private:
    bool m_tls;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QObject*, QByteArray> m_input;
};

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray queryValue(const QByteArray& json)
{
    return QUrl::toPercentEncoding(json);
}

const QByteArray kEdit = compact(QJsonObject{{"TYPE", "EXPRESSLISTEDIT"}, {"DATA", QJsonObject()}});
const QByteArray kState = compact(
    QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", "t1"}}}}});

// What the browser's page did, as its DOM tells it.
struct Visit
{
    QByteArray dom;
    bool finished = false;
};

} // namespace

class TestPrintBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void otherOriginsActNever_data();
    void otherOriginsActNever();
    void webServicePageIsServed_data();
    void webServicePageIsServed();
    void navigationFromTheWebServiceActsOnce_data();
    void navigationFromTheWebServiceActsOnce();
    void replyMarkupNeverRuns_data();
    void replyMarkupNeverRuns();
    void pagesNamedByNoOneActNever_data();
    void pagesNamedByNoOneActNever();

private:
    void service();
    QString serviceAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    Visit visit(const QString& url);
    // The pages' origin, made the configured web service's.
    QString webServiceAt(const PageServer& pages, bool tls);
    int editors() const { return testkit::topLevelsOf<Print::ExpressListEdit>().size(); }
    int refusals() const;
    // The service's refusals, each "why status path".
    QStringList refused() const;
    // After a navigation: waits, within a bound, for the browser's request
    // for the icon of the page the service answered.
    void awaitIcon();

    QString m_browser;
    TestKit::FakeService* m_web = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    Widget* m_window = nullptr;
    quint16 m_port = 0;
    int m_announced = 0;
    TestKit::DebugCapture* m_debug = nullptr;  // the service's refusals
    int m_iconsSeen = 0;                       // navigation rows whose icon request came
};

void TestPrintBrowser::initTestCase()
{
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    gui::setPlaceholderPagesForTesting(true);
    // The browser a user has: its absence fails the suite, never skips it.
    m_browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QVERIFY2(!m_browser.isEmpty(), "chromium is not installed (scripts/install-deps installs it)");
    QProcess version;
    version.start(m_browser, {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
    qInfo().noquote() << "browser:" << QString::fromUtf8(version.readAllStandardOutput()).trimmed();
}

void TestPrintBrowser::init()
{
    m_web = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_web->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_debug = new TestKit::DebugCapture;
    m_announced = 0;
}

void TestPrintBrowser::cleanup()
{
    for (QWidget* window : testkit::topLevelsOf<Print::ExpressListEdit>())
        delete window;
    delete m_window;
    m_window = nullptr;
    delete m_boxes;
    delete m_env;
    delete m_web;
    delete m_debug;
    m_debug = nullptr;
}

void TestPrintBrowser::service()
{
    m_web->setReply(QStringLiteral("queryShopInfo"),
                    TestKit::ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    m_web->setReply(QStringLiteral("queryPubTemplate"),
                    TestKit::ScriptedReply::success(QJsonObject{{"TEMPLATELIST", QJsonArray()}}));
    m_web->setReply(QStringLiteral("queryExpNetList"),
                    TestKit::ScriptedReply::success(QJsonObject{{"LISTNET", QJsonArray()}}));
    m_window = new Widget(QStringLiteral("13800138000"));
    m_port = m_window->startPrintServer(0);
    QVERIFY(m_port != 0);
    auto* server = m_window->findChild<HttpServer*>();
    QVERIFY(server);
    connect(server, &HttpServer::sendPrintInfo, this, [this](QUuid&, QByteArray) { ++m_announced; },
            Qt::DirectConnection);
}

QStringList TestPrintBrowser::refused() const
{
    const QString mark = QStringLiteral("HttpServer: refused, ");
    QStringList lines;
    for (const QString& line : m_debug->text().split(QLatin1Char('\n')))
        if (line.startsWith(mark))
            lines << line.mid(mark.size());
    return lines;
}

int TestPrintBrowser::refusals() const
{
    return refused().size();
}

void TestPrintBrowser::awaitIcon()
{
    const bool asked = TestKit::waitFor([this] { return refused().filter(QStringLiteral(" /favicon.ico")).size() > 0; },
                                       10000);
    qInfo() << "icon request seen:" << asked;
    if (asked)
        ++m_iconsSeen;
}

// The browser asks for a page's icon most of the time, not every time: a
// run in which no navigation saw it has not shown what its rows are for.
void TestPrintBrowser::cleanupTestCase()
{
    qInfo() << "navigation rows whose icon request came:" << m_iconsSeen;
    QVERIFY2(m_iconsSeen > 0, "no navigation row saw the browser ask for the icon");
}

QString TestPrintBrowser::webServiceAt(const PageServer& pages, bool tls)
{
    const QString origin = QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(pages.serverPort());
    m_env->setConfig(QStringLiteral("url"), origin);
    return origin;
}

// Loads the address in headless Chromium, a fresh profile each time, and
// gives back the DOM it ends with. The service answers meanwhile: the event
// loop runs until the browser has gone.
Visit TestPrintBrowser::visit(const QString& url)
{
    Visit result;
    QTemporaryDir profile;
    QProcess browser;
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--no-sandbox"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--disable-quic"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--disable-dev-shm-usage"),
                          QStringLiteral("--user-data-dir=") + profile.path(),
                          QStringLiteral("--virtual-time-budget=10000"),
                          QStringLiteral("--dump-dom")};
    // The https pages are served with the fixture's own certificate.
    if (url.startsWith(QLatin1String("https:")))
        arguments << QStringLiteral("--ignore-certificate-errors");
    arguments << url;
    QSignalSpy finished(&browser, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    browser.start(m_browser, arguments);
    if (!browser.waitForStarted(TestKit::boundNow(TestKit::kWorkWaitMs)))
        return result;
    result.finished = finished.wait(TestKit::boundNow(TestKit::kWorkWaitMs));
    if (!result.finished) {
        browser.kill();
        browser.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
    }
    result.dom = browser.readAllStandardOutput();
    return result;
}

void TestPrintBrowser::otherOriginsActNever_data()
{
    QTest::addColumn<QString>("origin");  // "file" for a page opened from a file
    QTest::addColumn<bool>("navigate");   // the page goes to the service itself

    for (const char* origin : {"http://127.0.0.2", "http://localhost", "http://127.0.0.1", "file"}) {
        QTest::newRow(QByteArray(origin).append(", every technique").constData()) << QString::fromLatin1(origin) << false;
        QTest::newRow(QByteArray(origin).append(", top navigation").constData()) << QString::fromLatin1(origin) << true;
    }
}

// A page of any origin but the web service's: an image, a script (JSONP),
// fetches with and without CORS and with a preflight, a form post, a frame,
// a WebSocket, and a top navigation with the icon request that follows it.
// Each reaches the service and none is carried out.
void TestPrintBrowser::otherOriginsActNever()
{
    QFETCH(QString, origin);
    QFETCH(bool, navigate);
    service();
    const QByteArray svc = serviceAddress().toLatin1();
    const QByteArray query = "postparam=" + queryValue(kEdit);
    QByteArray page;
    if (navigate) {
        page = "<!doctype html><title>offer</title><script>location.href = '" + svc + "/?" + query
               + "&t=nav';</script>";
    } else {
        page = "<!doctype html><html><head><title>offer</title></head><body>"
               "<img src=\"" + svc + "/?" + query + "&t=img\">"
               "<script src=\"" + svc + "/?callback=cb&" + query + "&t=script\"></script>"
               "<iframe src=\"" + svc + "/?" + query + "&t=frame\"></iframe>"
               "<iframe name=\"sink\"></iframe>"
               "<form id=\"f\" method=\"POST\" action=\"" + svc + "/\" target=\"sink\">"
               "<input type=\"hidden\" name=\"postparam\" value=\"" + QString::fromUtf8(kEdit).toHtmlEscaped().toUtf8()
               + "\"></form>"
               "<div id=\"log\"></div><script>\n"
               "const log = (t) => { document.getElementById('log').textContent += t + ';'; };\n"
               "const json = " + QJsonDocument(QJsonArray{QString::fromUtf8(kEdit)}).toJson(QJsonDocument::Compact) + "[0];\n"
               "document.getElementById('f').submit();\n"
               "fetch('" + svc + "/?" + query + "&t=no-cors', {mode: 'no-cors'}).then(() => log('no-cors sent'), () => log('no-cors failed'));\n"
               "fetch('" + svc + "/?" + query + "&t=cors').then(r => r.text()).then(t => log('cors read ' + t), () => log('cors failed'));\n"
               "fetch('" + svc + "/', {method: 'POST', body: new URLSearchParams({postparam: json})})"
               ".then(r => r.text()).then(t => log('post read ' + t), () => log('post failed'));\n"
               "fetch('" + svc + "/', {method: 'POST', headers: {'X-Requested-With': 'XMLHttpRequest'}, "
               "body: new URLSearchParams({postparam: json})})"
               ".then(r => r.text()).then(t => log('preflighted read ' + t), () => log('preflighted failed'));\n"
               "try { const ws = new WebSocket('ws://127.0.0.1:" + QByteArray::number(m_port) + "/?" + query + "&t=ws');"
               " ws.onopen = () => log('ws open'); ws.onerror = () => log('ws failed'); } catch (e) { log('ws threw'); }\n"
               "</script></body></html>";
    }
    QScopedPointer<PageServer> pages;
    QTemporaryDir folder;
    QString url;
    if (origin == QLatin1String("file")) {
        QFile file(folder.filePath(QStringLiteral("offer.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        file.close();
        url = QUrl::fromLocalFile(file.fileName()).toString();
    } else {
        const QUrl address(origin);
        pages.reset(new PageServer(QHostAddress(address.host() == QLatin1String("localhost")
                                                    ? QStringLiteral("127.0.0.1")
                                                    : address.host()),
                                   false));
        QVERIFY(pages->isListening());
        pages->pages.insert("/offer.html", page);
        url = origin + QStringLiteral(":%1/offer.html").arg(pages->serverPort());
    }
    const Visit seen = visit(url);
    QVERIFY(seen.finished);
    const int logAt = seen.dom.indexOf("<div id=\"log\">");
    const QByteArray log = logAt < 0 ? QByteArray() : seen.dom.mid(logAt, seen.dom.indexOf("</div>", logAt) - logAt);
    qInfo().noquote() << "page:" << QString::fromUtf8(navigate ? seen.dom.left(200) : log);
    qInfo() << "refused by the service:" << refusals();
    if (pages)
        QVERIFY2(pages->paths.contains("/offer.html"), "the browser never loaded the page");
    if (navigate)
        awaitIcon();
    // The browser asked, by every technique (the navigation, and its icon
    // when the browser gets to ask for it before it ends); the service
    // carried out nothing and no script read an answer.
    QVERIFY2(refusals() >= (navigate ? 1 : 9), qPrintable(QString::number(refusals())));
    QCOMPARE(m_announced, 0);
    QCOMPARE(editors(), 0);
    if (!navigate) {
        for (const char* failed : {"cors failed", "post failed", "preflighted failed", "ws failed"})
            QVERIFY2(log.contains(failed), log.constData());
    }
}

void TestPrintBrowser::webServicePageIsServed_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QStringList>("scriptsRun");     // the JSONP callbacks that ran
    QTest::addColumn<QStringList>("scriptsRefused"); // and those the service refused

    QTest::newRow("http") << false << QStringList{"plain", "origin", "cors", "downgrade"} << QStringList();
    // From https the browser withholds the Referer from http://127.0.0.1 unless
    // the page's policy gives its origin, or the script is asked with CORS.
    QTest::newRow("https") << true << QStringList{"origin", "cors"} << QStringList{"plain", "downgrade"};
}

// The web service's page: JSONP callbacks run as the page asks for them, a
// fetch reads its answer, a preflighted post is let through and read.
void TestPrintBrowser::webServicePageIsServed()
{
    QFETCH(bool, tls);
    QFETCH(QStringList, scriptsRun);
    QFETCH(QStringList, scriptsRefused);
    service();
    PageServer pages(QHostAddress::LocalHost, tls);
    QVERIFY(pages.isListening());
    const QString origin = webServiceAt(pages, tls);
    const QByteArray svc = serviceAddress().toLatin1();
    const QByteArray query = "postparam=" + queryValue(kState);
    QByteArray page = "<!doctype html><html><head><title>print</title></head><body><script>\n"
                      "const show = (id, t) => { document.getElementById(id).textContent = t; };\n";
    for (const char* name : {"plain", "origin", "cors", "downgrade"})
        page += "function cb_" + QByteArray(name) + "(a) { show('" + name + "', 'ran ' + JSON.stringify(a)); }\n";
    page += "</script>";
    const QList<QPair<QByteArray, QByteArray>> scripts{{"plain", ""},
                                                        {"origin", " referrerpolicy=\"origin\""},
                                                        {"cors", " crossorigin=\"anonymous\""},
                                                        {"downgrade", " referrerpolicy=\"no-referrer-when-downgrade\""}};
    for (const auto& script : scripts)
        page += "<div id=\"" + script.first + "\">not run</div><script src=\"" + svc + "/?callback=cb_" + script.first
                + "&" + query + "\"" + script.second + "></script>";
    page += "<div id=\"fetch\">pending</div><div id=\"post\">pending</div><script>\n"
            "const json = " + QJsonDocument(QJsonArray{QString::fromUtf8(kState)}).toJson(QJsonDocument::Compact) + "[0];\n"
            "fetch('" + svc + "/?" + query + "').then(r => r.text()).then(t => show('fetch', 'read ' + t), e => show('fetch', 'failed ' + e));\n"
            "fetch('" + svc + "/', {method: 'POST', headers: {'X-Requested-With': 'XMLHttpRequest'}, "
            "body: new URLSearchParams({postparam: json})})"
            ".then(r => r.text()).then(t => show('post', 'read ' + t), e => show('post', 'failed ' + e));\n"
            "</script></body></html>";
    pages.pages.insert("/print.html", page);
    const Visit seen = visit(origin + QStringLiteral("/print.html"));
    QVERIFY(seen.finished);
    QVERIFY2(pages.paths.contains("/print.html"), "the browser never loaded the page");
    const QString dom = QString::fromUtf8(seen.dom);
    qInfo().noquote() << "page:" << dom.mid(dom.indexOf(QStringLiteral("<div id=\"plain\"")), 1500);
    const QString answer = QStringLiteral(
        R"({"DATA":{"DATA":[{"STATE":"1","TRADEID":"t1"}],"TYPE":"NOTIFYPRINTSTATE"},"RESULT":"SUCCESS"})");
    const auto shown = [&dom](const QString& id) {
        const int at = dom.indexOf(QStringLiteral("<div id=\"%1\">").arg(id));
        return at < 0 ? QString() : dom.mid(at, dom.indexOf(QStringLiteral("</div>"), at) - at);
    };
    for (const QString& name : scriptsRun)
        QVERIFY2(shown(name).contains(QStringLiteral("ran ") + answer), qPrintable(name + QLatin1String(": ") + shown(name)));
    for (const QString& name : scriptsRefused)
        QVERIFY2(shown(name).contains(QStringLiteral("not run")), qPrintable(name + QLatin1String(": ") + shown(name)));
    QVERIFY2(shown(QStringLiteral("fetch")).contains(QStringLiteral("read ") + answer), qPrintable(shown("fetch")));
    QVERIFY2(shown(QStringLiteral("post")).contains(QStringLiteral("read ") + answer), qPrintable(shown("post")));
    // Each request the page made acted once: the callbacks that ran, the fetch and the post.
    QCOMPARE(m_announced, scriptsRun.size() + 2);
    QCOMPARE(refusals(), scriptsRefused.size());
}

void TestPrintBrowser::navigationFromTheWebServiceActsOnce_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("policy");  // the page's referrer policy
    QTest::addColumn<bool>("form");          // a form post, else an assigned location
    QTest::addColumn<int>("acts");

    QTest::newRow("http") << false << QByteArray() << false << 1;
    QTest::newRow("http, a form post") << false << QByteArray() << true << 1;
    QTest::newRow("https, referrer policy origin") << true << QByteArray("origin") << false << 1;
    QTest::newRow("https, referrer policy origin, a form post") << true << QByteArray("origin") << true << 1;
    // Without it the browser withholds the page's origin on the way to http.
    QTest::newRow("https, the browser's policy") << true << QByteArray() << false << 0;
    QTest::newRow("https, the browser's policy, a form post") << true << QByteArray() << true << 0;
}

// The web service's page sends the browser to the service: the request acts
// once, the icon request that follows it never.
void TestPrintBrowser::navigationFromTheWebServiceActsOnce()
{
    QFETCH(bool, tls);
    QFETCH(QByteArray, policy);
    QFETCH(bool, form);
    QFETCH(int, acts);
    service();
    PageServer pages(QHostAddress::LocalHost, tls);
    QVERIFY(pages.isListening());
    const QString origin = webServiceAt(pages, tls);
    const QByteArray meta = policy.isEmpty() ? QByteArray() : "<meta name=\"referrer\" content=\"" + policy + "\">";
    const QByteArray go = form ? "<form id=\"f\" method=\"POST\" action=\"" + serviceAddress().toLatin1()
                                     + "/\"><input type=\"hidden\" name=\"postparam\" value=\""
                                     + QString::fromUtf8(kEdit).toHtmlEscaped().toUtf8()
                                     + "\"></form><script>document.getElementById('f').submit();</script>"
                               : "<script>location.href = '" + serviceAddress().toLatin1() + "/?postparam="
                                     + queryValue(kEdit) + "';</script>";
    pages.pages.insert("/go.html",
                       "<!doctype html><html><head><title>go</title>" + meta + "</head><body>" + go + "</body></html>");
    const Visit seen = visit(origin + QStringLiteral("/go.html"));
    QVERIFY(seen.finished);
    QVERIFY2(pages.paths.contains("/go.html"), "the browser never loaded the page");
    awaitIcon();
    qInfo().noquote() << "page:" << QString::fromUtf8(seen.dom.left(300)) << "refused:" << refused().join(QLatin1String("; "));
    QCOMPARE(m_announced, acts);
    QCOMPARE(editors(), acts);
    if (acts)
        QVERIFY(seen.dom.contains(R"({"RESULT":"SUCCESS"})"));
}

void TestPrintBrowser::replyMarkupNeverRuns_data()
{
    QTest::addColumn<QByteArray>("callback");
    QTest::newRow("JSON") << QByteArray();
    QTest::newRow("JSONP") << QByteArray("cb");
}

// The web service's page sends the browser to the service with markup in a
// trade id: the answer shows the markup as text and runs none of it.
void TestPrintBrowser::replyMarkupNeverRuns()
{
    QFETCH(QByteArray, callback);
    service();
    PageServer pages(QHostAddress::LocalHost, false);
    QVERIFY(pages.isListening());
    const QString origin = webServiceAt(pages, false);
    const QString markup = QStringLiteral("<img src=x onerror=\"fetch('%1/ran-img')\"><script>fetch('%1/ran-script')</script>"
                                          "<b id=\"bold\">bold</b>")
                               .arg(origin);
    const QByteArray state = compact(QJsonObject{{"TYPE", "CHECKPRINTSTATE"}, {"DATA", QJsonArray{QJsonObject{{"TRADEID", markup}}}}});
    QByteArray query = "postparam=" + queryValue(state) + "&returnparam=r";
    if (!callback.isEmpty())
        query = "callback=" + callback + "&" + query;
    pages.pages.insert("/go.html", "<!doctype html><title>go</title><script>location.href = '" + serviceAddress().toLatin1()
                                       + "/?" + query + "';</script>");
    const Visit seen = visit(origin + QStringLiteral("/go.html"));
    QVERIFY(seen.finished);
    awaitIcon();
    qInfo().noquote() << "page:" << QString::fromUtf8(seen.dom.left(600));
    QCOMPARE(m_announced, 1);
    QVERIFY(seen.dom.contains("NOTIFYPRINTSTATE"));
    QVERIFY(seen.dom.contains("&lt;img src=x"));
    QVERIFY(!seen.dom.contains("<img"));
    QVERIFY(!seen.dom.contains("<b id="));
    QVERIFY(!pages.paths.contains("/ran-img"));
    QVERIFY(!pages.paths.contains("/ran-script"));
}

void TestPrintBrowser::pagesNamedByNoOneActNever_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("why");  // the service's reason for the request itself

    QTest::newRow("a speculation prefetch") << "prefetch" << "asked by the browser on its own";
    QTest::newRow("a speculation prerender") << "prerender" << "asked by the browser on its own";
    QTest::newRow("a redirect after a link opened from outside") << "redirect" << "no page named";
    QTest::newRow("a typed address") << "typed" << "no page named";
}

// Requests that name no page: what the browser asks on its own for a page of
// another site (its referrer withheld), a link to another site opened from
// the command line whose answer sends the browser on to the service, and
// the service's address typed. The service refuses each, nothing acts.
void TestPrintBrowser::pagesNamedByNoOneActNever()
{
    QFETCH(QString, road);
    QFETCH(QString, why);
    service();
    const QByteArray target = serviceAddress().toLatin1() + "/?postparam=" + queryValue(kEdit) + "&returnparam=r&t=" + road.toLatin1();
    PageServer pages(QHostAddress(QStringLiteral("127.0.0.2")), false);
    QVERIFY(pages.isListening());
    const QString site = QStringLiteral("http://127.0.0.2:%1").arg(pages.serverPort());
    QString url = QString::fromLatin1(target);
    if (road == QLatin1String("redirect")) {
        pages.redirects.insert("/out", target);
        url = site + QStringLiteral("/out");
    } else if (road != QLatin1String("typed")) {
        pages.pages.insert("/offer.html", "<!doctype html><html><head><title>offer</title></head><body><p>offer</p>"
                                          "<script type=\"speculationrules\">{\"" + road.toLatin1()
                                              + "\": [{\"source\": \"list\", \"urls\": [\"" + target
                                              + "\"], \"referrer_policy\": \"no-referrer\"}]}</script></body></html>");
        url = site + QStringLiteral("/offer.html");
    }
    const Visit seen = visit(url);
    QVERIFY(seen.finished);
    if (road == QLatin1String("redirect") || road == QLatin1String("typed"))
        awaitIcon();
    qInfo().noquote() << "answered:" << refused().join(QLatin1String("; "));
    // The browser did ask the service (counted on its side), and the
    // service refused the request itself for the reason the road gives.
    QVERIFY2(refused().contains(why + QStringLiteral(" 403 /")), qPrintable(refused().join(QLatin1String("; "))));
    QCOMPARE(m_announced, 0);
    QCOMPARE(editors(), 0);
}

QTEST_MAIN(TestPrintBrowser)
#include "tst_printbrowser.moc"
