// The web-service client and what it stands on: configuration reader, session
// cookies, worker threads and the marketplace action reports.
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "control_base/cmessagebox.h"
#include "fakeservice.h"
#include "login/ReportActionToToTaoBao.h"
#include "modalanswerer.h"
#include "platformfakes.h"
#include "processlauncher.h"
#include "public/clock.h"
#include "public/config/creadconfig.h"
#include "public/thread/zorvathread.h"
#include "securitylibrary.h"
#include "testenv.h"
#include "tlsserver.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

using namespace ZORVA;
using Client::CHttpBase;
using TestKit::FakeService;
using TestKit::ScriptedReply;

using TestKit::FakeLauncher;
using TestKit::FakeSecurityLibrary;

class TestWebClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // configuration
    void configReaders();
    void configMissingFile();
    void configSeesChangeBetweenCalls();
    void configWriteKeepsOtherKeys();

    // cookies
    void cookieJarOperations();
    void holderCookiesTravelOnlyToTheirHost();

    // client
    void postWireForm();
    void formValuesArriveIntact_data();
    void formValuesArriveIntact();
    void formDecoding_data();
    void formDecoding();
    void routingByMark();
    void pcOutOnRefusedPort();
    void transferFailureShowsBoxAndSignals_data();
    void transferFailureShowsBoxAndSignals();
    void encodedReplyRefused_data();
    void encodedReplyRefused();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void expireShowsMessageAndDeliversNothing_data();
    void expireShowsMessageAndDeliversNothing();
    void failedReplyIsLoggedAndDelivered();
    void invalidJsonIsDropped_data();
    void invalidJsonIsDropped();
    void uploadBodyByteForByte();
    void uploadOfUnreadableFileSendsNothing();
    void failureOnWorkerThreadRaisesNoWidget();
    void freedInsideItsOwnHandler_data();
    void freedInsideItsOwnHandler();
    void tlsPeerIsVerified_data();
    void tlsPeerIsVerified();

    // secrets
    void secretKeysAreMasked_data();
    void secretKeysAreMasked();
    void secretsStayOutOfTheLogs_data();
    void secretsStayOutOfTheLogs();

    // reports
    void listedActionsStartReports_data();
    void listedActionsStartReports();
    void reportTextsGoAsGbk();
    void absentLibraryReportsNothing();
    void installerRunsOncePerProcess();
    void linuxLibraryIsLoadedByPath();

    // worker threads
    void workerThreadOutcomes_data();
    void workerThreadOutcomes();
    void workerThreadDeletesItselfWhenAsked();

private:
    FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    FakeSecurityLibrary m_security;
    FakeLauncher m_launcher;
    QByteArray m_localeCodec;
};

void TestWebClient::initTestCase()
{
    platform::SecurityLibrary::setInstance(&m_security);
    platform::ProcessLauncher::setInstance(&m_launcher);
    m_localeCodec = QTextCodec::codecForLocale()->name();
}

void TestWebClient::init()
{
    m_service = new FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    Cookie::CookieHolder::GetInstance()->clearCookies();
    m_security.answer = 0;
}

void TestWebClient::cleanup()
{
    delete m_boxes;
    delete m_env;
    delete m_service;
    setClockForTesting({});
    // The process-wide codec is never switched by anything the client runs.
    QCOMPARE(QTextCodec::codecForLocale()->name(), m_localeCodec);
}

void TestWebClient::configReaders()
{
    m_env->writeFile("config.ini", "[Path]\nurl=http://h:1\npostdata=pd.aspx\npublicTemplate=pt\nexpressList=el\n"
                                   "pubtemplmodified=pm\noauthUrl=http://o/a\napiUrl=http://api\n"
                                   "PlatformSource=7\nActivityDlg=1\n");
    config::readConfig* c = config::readConfig::GetInstance();
    QCOMPARE(c->readConfigWebUrl(), QStringLiteral("http://h:1"));
    QCOMPARE(c->readPostDataUrl(), QStringLiteral("http://h:1/pd.aspx"));
    QCOMPARE(c->readPublicTemplateUrl(), QStringLiteral("http://h:1/pt"));
    QCOMPARE(c->readExpressListUrl(), QStringLiteral("http://h:1/el"));
    QCOMPARE(c->readPubTemplModifiedUrl(), QStringLiteral("http://h:1/pm"));
    QCOMPARE(c->readOAuthUrl(), QStringLiteral("http://o/a"));
    QCOMPARE(c->readApiUrl(), QStringLiteral("http://api"));
    QCOMPARE(c->readInstallSourceFlag(), QStringLiteral("7"));
    QCOMPARE(c->readShowActivityFlag(), QStringLiteral("1"));
    QVERIFY(c->GetInstance() == config::readConfig::GetInstance());
}

void TestWebClient::configMissingFile()
{
    QVERIFY(QFile::remove("config.ini"));
    config::readConfig* c = config::readConfig::GetInstance();
    QCOMPARE(c->readConfigWebUrl(), QString());
    QCOMPARE(c->readApiUrl(), QString());
    QCOMPARE(c->readPostDataUrl(), QStringLiteral("/"));
    QCOMPARE(c->readExpressListUrl(), QStringLiteral("/"));
}

void TestWebClient::configSeesChangeBetweenCalls()
{
    config::readConfig* c = config::readConfig::GetInstance();
    QCOMPARE(c->readConfigWebUrl(), m_service->baseUrl());
    m_env->setConfig("url", "http://127.0.0.1:9");
    QCOMPARE(c->readConfigWebUrl(), QStringLiteral("http://127.0.0.1:9"));
    m_env->writeFile("config.ini", "[Path]\nurl=http://127.0.0.1:8\n");
    QCOMPARE(c->readConfigWebUrl(), QStringLiteral("http://127.0.0.1:8"));
}

void TestWebClient::configWriteKeepsOtherKeys()
{
    m_env->writeFile("config.ini", "[Path]\nurl=http://h:1\nActivityDlg=1\n[Other]\nk=v\n");
    config::readConfig* c = config::readConfig::GetInstance();
    QVERIFY(c->writeShowActivityFlag("0"));
    QCOMPARE(c->readShowActivityFlag(), QStringLiteral("0"));
    QSettings ini("./config.ini", QSettings::IniFormat);
    QCOMPARE(ini.value("Path/url").toString(), QStringLiteral("http://h:1"));
    QCOMPARE(ini.value("Other/k").toString(), QStringLiteral("v"));
}

void TestWebClient::cookieJarOperations()
{
    Cookie::NetworkCookie jar;
    jar.deleteAllCookies();
    QVERIFY(jar.allCookies().isEmpty());
    QNetworkCookie a("A", "1");
    a.setDomain("127.0.0.1");
    QNetworkCookie b("B", "2");
    b.setDomain("127.0.0.1");
    jar.setAllCookies({a, b});
    QCOMPARE(jar.allCookies().size(), 2);
    jar.setAllCookies({b});
    QCOMPARE(jar.allCookies().size(), 1);
    jar.deleteAllCookies();
    QVERIFY(jar.allCookies().isEmpty());
}

static QNetworkCookie sessionCookie(const QByteArray& value, const QString& domain = "127.0.0.1")
{
    QNetworkCookie cookie("ZSESSION", value);
    cookie.setDomain(domain);
    cookie.setPath("/");
    return cookie;
}

void TestWebClient::holderCookiesTravelOnlyToTheirHost()
{
    auto* holder = Cookie::CookieHolder::GetInstance();
    holder->setAllCookies({sessionCookie("first"), sessionCookie("other", "example.invalid")});
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    client.startRequest(m_service->url("a"), "x=1", "a");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(m_service->last().cookies, (QMap<QString, QString>{{"ZSESSION", "first"}}));

    // A later login replaces the cookie of the same name; the same client
    // sends the new value.
    holder->setAllCookies({sessionCookie("second")});
    client.startRequest(m_service->url("a"), "x=1", "a");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(m_service->last().cookies.value("ZSESSION"), QStringLiteral("second"));

    // After a log off the same client carries no session of its own.
    holder->clearCookies();
    client.startRequest(m_service->url("a"), "x=1", "a");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QVERIFY(m_service->last().cookies.isEmpty());
    CHttpBase fresh;
    QSignalSpy freshData(&fresh, &CHttpBase::signReadDatas);
    fresh.startRequest(m_service->url("a"), "x=1", "a");
    QVERIFY(freshData.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QVERIFY(m_service->last().cookies.isEmpty());
}

void TestWebClient::postWireForm()
{
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject()));
    Cookie::CookieHolder::GetInstance()->setAllCookies({sessionCookie("s1")});
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    const QString content = QStringLiteral("userPhone=13800138000&shopName=店铺");
    client.startRequest(QUrl(m_service->baseUrl() + "/queryShopInfo.aspx"), content, "queryShopInfo");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    const TestKit::RecordedRequest r = m_service->last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QStringLiteral("/queryShopInfo.aspx"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("Content-Length"), QByteArray::number(content.toUtf8().size()));
    QCOMPARE(r.body, content.toUtf8());
    QCOMPARE(r.header("Cookie"), QByteArray("ZSESSION=s1"));
    QCOMPARE(data.first().at(1).toString(), QStringLiteral("queryShopInfo"));
}

void TestWebClient::formValuesArriveIntact_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("equals") << "a=b";
    QTest::newRow("plus") << "1+1";
    QTest::newRow("percent") << "100%25";
    QTest::newRow("blank") << "two words";
    QTest::newRow("chinese") << "浙江省 杭州市";
    QTest::newRow("all at once") << "&=+% 中文&x=y";
    QTest::newRow("empty") << "";
}

void TestWebClient::formValuesArriveIntact()
{
    QFETCH(QString, value);
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    client.startRequest(m_service->url("save"), Client::formBody({{"memo", value}, {"id", "7"}}), "save");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    const TestKit::RecordedRequest r = m_service->last();
    QCOMPARE(r.keys(), (QStringList{"memo", "id"}));
    QCOMPARE(r.field("memo"), value);
    QCOMPARE(r.field("id"), QStringLiteral("7"));
    // Plain values go out byte for byte.
    if (!value.contains(QRegularExpression("[%&=+]")))
        QVERIFY(r.body.startsWith("memo=" + value.toUtf8() + "&"));
}

void TestWebClient::formDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value");  // of the first field
    QTest::newRow("a NUL keeps the rest of the value") << QByteArray("password=demo1234%00whatever")
                                                       << QStringLiteral("demo1234").append(QChar(0)).append("whatever");
    QTest::newRow("a NUL in the key") << QByteArray("a%00b=1") << "1";
    QTest::newRow("%zz stays as it is") << QByteArray("v=%zz") << "%zz";
    QTest::newRow("%%41 is a percent and an A") << QByteArray("v=%%41") << "%A";
    QTest::newRow("a percent at the end") << QByteArray("v=50%") << "50%";
    QTest::newRow("a percent and one digit at the end") << QByteArray("v=5%4") << "5%4";
    QTest::newRow("escapes in either case") << QByteArray("v=%e4%B8%ad") << "中";
    QTest::newRow("+ is a blank, %2B a plus") << QByteArray("v=a+b%2Bc") << "a b+c";
}

void TestWebClient::formDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, value);
    const Client::FormFields fields = Client::decodeForm(body);
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().second, value);
    if (body.startsWith("a%00b"))
        QCOMPARE(fields.first().first, QStringLiteral("a").append(QChar(0)).append("b"));
}

void TestWebClient::routingByMark()
{
    m_service->setJson("one", "{\"RESULT\":\"success\",\"N\":1}");
    m_service->setReply("two", ScriptedReply::json(QByteArray("{\"RESULT\":\"success\",\"N\":2}")).delayed(100));
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy numbers(&client, &CHttpBase::signReadNumbers);
    client.startRequest(m_service->url("two"), "", "second");
    client.startRequest(m_service->url("one"), "", "");
    QTRY_COMPARE(data.count() + numbers.count(), 2);
    QCOMPARE(numbers.count(), 1);
    QCOMPARE(numbers.first().at(0).toByteArray(), QByteArray("{\"RESULT\":\"success\",\"N\":1}"));
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first().at(0).toByteArray(), QByteArray("{\"RESULT\":\"success\",\"N\":2}"));
    QCOMPARE(data.first().at(1).toString(), QStringLiteral("second"));
}

static quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

void TestWebClient::pcOutOnRefusedPort()
{
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/pcOut.aspx").arg(refusedPort())),
                        "userPhone=13800138000", "pcOut");
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(!m_boxes->last().text.isEmpty());
    QCOMPARE(data.first().at(0).toByteArray(), QByteArray("pcOut"));
    QCOMPARE(data.first().at(1).toString(), QStringLiteral("pcOut"));
    QCOMPARE(failed.count(), 0);

    // A reply to pcOut goes through untouched, whatever it holds.
    m_service->setReply("pcOut", ScriptedReply::raw("bye", "text/plain"));
    client.startRequest(m_service->url("pcOut"), "userPhone=1", "pcOut");
    QTRY_COMPARE(data.count(), 2);
    QCOMPARE(data.last().at(0).toByteArray(), QByteArray("bye"));
}

void TestWebClient::transferFailureShowsBoxAndSignals_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("http 500") << ScriptedReply::httpStatus(500, "{\"RESULT\":\"success\"}");
    QTest::newRow("http 404") << ScriptedReply::httpStatus(404);
    QTest::newRow("dropped") << ScriptedReply::dropped();
}

void TestWebClient::transferFailureShowsBoxAndSignals()
{
    QFETCH(ScriptedReply, reply);
    m_service->setReply("act", reply);
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(m_service->url("act"), "x=1", "act");
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("act"));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(data.count(), 0);
    QVERIFY(!QFile::exists(CHttpBase::errorLogPath()));
}

void TestWebClient::encodedReplyRefused_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("form post, gzip") << "post" << QByteArray("gzip");
    QTest::newRow("form post, deflate") << "post" << QByteArray("deflate");
    QTest::newRow("photo upload, gzip") << "upload" << QByteArray("gzip");
    QTest::newRow("secure post of a form's own manager, gzip") << "direct" << QByteArray("gzip");
}

// Every request asks for the body as it is; a reply encoded all the same
// (300 MB of JSON in 300 KB) is refused as a failed transfer, not inflated.
void TestWebClient::encodedReplyRefused()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, encoding);
    const QByteArray packed = qCompress(QByteArray(300 * 1024 * 1024, ' '), 9).mid(4);
    m_service->setReply("act", ScriptedReply::json(packed).withHeader("Content-Encoding", encoding));
    const QString refusal = QStringLiteral("服务器的回复无法识别，请稍后重试！");
    if (road == QLatin1String("direct")) {
        QNetworkAccessManager manager;
        QNetworkReply* reply = Client::postForm(&manager, m_service->url("act"), "x=1");
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QVERIFY(Client::encodingRefused(reply));
        QCOMPARE(Client::transferFailureText(reply), refusal);
        QCOMPARE(m_service->last().header("accept-encoding"), QByteArray("identity"));
        delete reply;
        return;
    }
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    if (road == QLatin1String("upload")) {
        m_env->writeFile("pics/a.jpg", "jpeg");
        client.uploadFileRequest(m_service->url("act"), m_env->path("pics/a.jpg"), "act");
    } else {
        client.startRequest(m_service->url("act"), "x=1", "act");
    }
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("act"));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, refusal);
    QCOMPARE(data.count(), 0);
    QCOMPARE(m_service->last().header("accept-encoding"), QByteArray("identity"));
}

void TestWebClient::silentServerTimesOut_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("form post") << "post";
    QTest::newRow("photo upload") << "upload";
    QTest::newRow("secure post of a form's own manager") << "direct";
}

// A server that takes the request and never answers fails it once the
// transfer time-out has passed, as a dropped connection does. The service
// ends the transfer as its time-out does once it has counted it; the set
// time-out is past the row's waits, so nothing else ends it.
void TestWebClient::silentServerTimesOut()
{
    QFETCH(QString, road);
    const int kept = Client::transferTimeout();
    Client::setTransferTimeout(2 * TestKit::kConditionWaitMs);
    const auto restore = qScopeGuard([kept] { Client::setTransferTimeout(kept); });
    QCOMPARE(Client::secureRequest(m_service->url("act")).transferTimeout(), 2 * TestKit::kConditionWaitMs);
    m_service->setReply("act", ScriptedReply::timedOut());

    if (road == QLatin1String("direct")) {
        QNetworkAccessManager manager;
        QNetworkReply* reply = Client::postForm(&manager, m_service->url("act"), "x=1");
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QCOMPARE(Client::transferFailureText(reply), QStringLiteral("服务器响应超时，请稍后重试！"));
        QCOMPARE(m_service->count("act"), 1);
        delete reply;
        return;
    }
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    int boxesAtFailure = -1;
    connect(&client, &CHttpBase::signRequestFailed, this, [&] { boxesAtFailure = m_boxes->count(); });
    if (road == QLatin1String("upload")) {
        m_env->writeFile("pics/a.jpg", "jpeg");
        client.uploadFileRequest(m_service->url("act"), m_env->path("pics/a.jpg"), "act");
    } else {
        client.startRequest(m_service->url("act"), "x=1", "act");
    }
    QVERIFY(failed.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("act"));
    QCOMPARE(m_service->count("act"), 1);
    // The box comes first, then the page hears of the failure.
    QCOMPARE(boxesAtFailure, 1);
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("服务器响应超时，请稍后重试！"));
    QCOMPARE(data.count(), 0);
}

// What a label in automatic text format shows of a text, and its links.
static QString displayedText(const QString& labelText)
{
    if (!Qt::mightBeRichText(labelText))
        return labelText;
    QTextDocument doc;
    doc.setHtml(labelText);
    return doc.toPlainText();
}

static QStringList linksIn(const QString& labelText)
{
    QStringList links;
    if (!Qt::mightBeRichText(labelText))
        return links;
    QTextDocument doc;
    doc.setHtml(labelText);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().charFormat().anchorHref();
    return links;
}

void TestWebClient::expireShowsMessageAndDeliversNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with message") << QByteArray("{\"RESULT\":\"expire\",\"DATA\":{\"MSG\":\"店铺A授权过期\"}}")
                                  << "店铺A授权过期";
    QTest::newRow("empty message") << QByteArray("{\"RESULT\":\"expire\",\"DATA\":{\"MSG\":\"\"}}")
                                   << "店铺授权过期，请重新授权！";
    QTest::newRow("no data") << QByteArray("{\"RESULT\":\"expire\"}") << "店铺授权过期，请重新授权！";
    QTest::newRow("markup in the message")
        << QByteArray("{\"RESULT\":\"expire\",\"DATA\":{\"MSG\":\"<b>x</b><a href='http://evil'>y</a>\"}}")
        << "<b>x</b><a href='http://evil'>y</a>";
}

void TestWebClient::expireShowsMessageAndDeliversNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    m_service->setJson("act", reply);
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(m_service->url("act"), "", "act");
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(m_boxes->count(), 1);
    // The reply's text is shown as it stands; the box holds no link of the reply's.
    QCOMPARE(displayedText(m_boxes->last().text), shown);
    QCOMPARE(linksIn(m_boxes->last().text), QStringList());
    QCOMPARE(data.count(), 0);
    QVERIFY(!QFile::exists(CHttpBase::errorLogPath()));
}

void TestWebClient::failedReplyIsLoggedAndDelivered()
{
    setClockForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });
    const QByteArray first = "{\"RESULT\":\"error\",\"DATA\":{\"MSG\":\"失败\",\"token\":\"t0p\"}}";
    const QByteArray second = "[1,2]";
    m_service->setJson("a", first);
    m_service->setJson("b", second);
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy numbers(&client, &CHttpBase::signReadNumbers);
    client.startRequest(m_service->url("a"), "", "a");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    client.startRequest(m_service->url("b"), "", "");
    QVERIFY(numbers.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(data.first().at(0).toByteArray(), first);
    QCOMPARE(numbers.first().at(0).toByteArray(), second);
    QCOMPARE(m_boxes->count(), 0);

    // On a fresh installation the first entry makes the folder.
    const QString logPath = m_env->homeDir() + "/AppData/Roaming/Zorva/LOG/error.log";
    QCOMPARE(CHttpBase::errorLogPath(), logPath);
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray expected = "2026-03-05 14:07:09 request::" + m_service->url("a").toString().toUtf8() + "\r\n"
                                + "{\"DATA\":{\"MSG\":\"失败\",\"token\":\"***\"},\"RESULT\":\"error\"}\n"
                                + "2026-03-05 14:07:09 request::" + m_service->url("b").toString().toUtf8()
                                + "\r\n[1,2]\n";
    QCOMPARE(log.readAll(), expected);
}

void TestWebClient::invalidJsonIsDropped_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("html page") << QByteArray("<html><body>Server busy</body></html>");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("truncated json") << QByteArray("{\"RESULT\":\"succ");
}

void TestWebClient::invalidJsonIsDropped()
{
    QFETCH(QByteArray, body);
    m_service->setReply("act", ScriptedReply::raw(body, "text/html"));
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(m_service->url("act"), "", "act");
    QVERIFY(failed.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(data.count(), 0);
    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(!QFile::exists(CHttpBase::errorLogPath()));
}

void TestWebClient::uploadBodyByteForByte()
{
    QByteArray photo("\xff\xd8\xff\xe0JFIF\r\n\0\x01--tail", 19);
    m_env->writeFile("pics/员工.jpg", photo);
    m_service->setJson("FileUpload", "{\"RESULT\":\"success\"}");
    Cookie::CookieHolder::GetInstance()->setAllCookies({sessionCookie("up")});
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    client.uploadFileRequest(m_service->url("FileUpload"), m_env->path("pics/员工.jpg"), "employmanageAddSetRolePic");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(data.first().at(1).toString(), QStringLiteral("employmanageAddSetRolePic"));

    const QByteArray b = "------------------------0cdd66d44ba0611c";
    QCOMPARE(b.size(), 40);
    const QByteArray expected = "--" + b + "\r\n"
                                "Content-Disposition: form-data; name=\"FirstFileInfo\"; filename=\"员工.jpg\"\r\n"
                                "Content-Type: image/jpg\r\n\r\n"
                                + photo + "--" + b + "\r\n"
                                "Content-Disposition: form-data; name=\"isPublic\"\r\n"
                                "--" + b + "--\r\n";
    const TestKit::RecordedRequest r = m_service->last();
    QCOMPARE(r.body, expected);
    QCOMPARE(r.header("Content-Type"), "multipart/form-data; boundary=" + b);
    QCOMPARE(r.header("Content-Length"), QByteArray::number(expected.size()));
    QCOMPARE(r.cookies.value("ZSESSION"), QStringLiteral("up"));
    QCOMPARE(r.path, QStringLiteral("/FileUpload.aspx"));
}

void TestWebClient::uploadOfUnreadableFileSendsNothing()
{
    CHttpBase client;
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.uploadFileRequest(m_service->url("FileUpload"), m_env->path("missing.jpg"), "pic");
    QCOMPARE(failed.count(), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

void TestWebClient::failureOnWorkerThreadRaisesNoWidget()
{
    m_service->setReply("act", ScriptedReply::httpStatus(503));
    m_service->setReply("exp", ScriptedReply::json(QByteArray("{\"RESULT\":\"expire\"}")));
    QThread worker;
    worker.start();
    CHttpBase* client = new CHttpBase;
    client->moveToThread(&worker);
    QSignalSpy failed(client, &CHttpBase::signRequestFailed);
    const QUrl act = m_service->url("act");
    const QUrl exp = m_service->url("exp");
    QMetaObject::invokeMethod(client, [client, act, exp] {
        client->startRequest(act, "", "act");
        client->startRequest(exp, "", "exp");
    });
    QTRY_COMPARE(failed.count(), 2);
    QCOMPARE(m_boxes->count(), 0);
    QMetaObject::invokeMethod(client, &QObject::deleteLater);
    worker.quit();
    worker.wait();
}

void TestWebClient::freedInsideItsOwnHandler_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("pageBox");  // the page's own box, else the client's
    QTest::newRow("box of the page's reply slot") << ScriptedReply::error("失败") << true;
    QTest::newRow("client's expire box") << ScriptedReply::json(QByteArray("{\"RESULT\":\"expire\"}")) << false;
    QTest::newRow("client's transfer error box") << ScriptedReply::httpStatus(500) << false;
}

void TestWebClient::freedInsideItsOwnHandler()
{
    // A page frees its client (deleteLater) while a box shown during the
    // routing of a reply is open; the client goes only after the routing.
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, pageBox);
    m_service->setReply("act", reply);
    m_boxes->setEnabled(false);
    auto* client = new CHttpBase;
    const QPointer<CHttpBase> alive(client);
    if (pageBox) {
        connect(client, &CHttpBase::signReadDatas, this, [] {
            gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("失败"), 0, nullptr);
            box.exec();
        });
    }
    bool freed = false;
    bool aliveWhenBoxCloses = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        client->deleteLater();
        freed = true;
        QTimer::singleShot(50, box, [&, box] {
            aliveWhenBoxCloses = !alive.isNull();
            box->reject();
        });
    });
    watch.start();
    client->startRequest(m_service->url("act"), "x=1", "act");
    QTRY_VERIFY(freed);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(aliveWhenBoxCloses);
    QTRY_VERIFY(alive.isNull());
}

void TestWebClient::tlsPeerIsVerified_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("self-signed certificate") << false;
    QTest::newRow("certificate of a trusted authority") << true;
}

void TestWebClient::tlsPeerIsVerified()
{
    QFETCH(bool, trusted);
    QVERIFY(QSslSocket::supportsSsl());
    TestKit::TlsServer server;
    QVERIFY(server.ready());
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    auto restore = qScopeGuard([&saved] { QSslConfiguration::setDefaultConfiguration(saved); });
    if (trusted) {
        QSslConfiguration withFixture = saved;
        withFixture.setCaCertificates(saved.caCertificates() << server.certificate());
        QSslConfiguration::setDefaultConfiguration(withFixture);
    }

    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy numbers(&client, &CHttpBase::signReadNumbers);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(QUrl(QStringLiteral("https://127.0.0.1:%1/x.aspx").arg(server.serverPort())), "x=1", "x");
    if (!trusted) {
        // A certificate error fails the request like a network error.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("x"));
        QCOMPARE(m_boxes->count(), 1);
        QTest::qWait(50);
        QCOMPARE(data.count(), 0);
        QCOMPARE(numbers.count(), 0);
        QCOMPARE(server.requests, 0);
    } else {
        // The same client reaches a server it can verify, over a current protocol.
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(server.requests, 1);
        QCOMPARE(server.protocols.size(), 1);
        QVERIFY2(server.protocols.first() == QSsl::TlsV1_2 || server.protocols.first() == QSsl::TlsV1_3,
                 qPrintable(QString::number(int(server.protocols.first()))));
    }
}

// Every secret field a page sends or a reply carries, spelled as it goes.
static QStringList expectedSecretKeys()
{
    return {"password",     "passWord",  "newPassword", "oldPassword",   "pwd",      "newPwd",
            "oldPwd",       "PASSWORD",  "WITHDRAW_PASSWORD", "ACC_PASSWORD", "verCode", "captcha",
            "code",         "token",     "access_token", "refresh_token", "ati",     "session",
            "sessionId",    "SESSIONID", "LOGSECRET",   "sign",          "cookie",   "Cookie",
            "Set-Cookie"};
}

void TestWebClient::secretKeysAreMasked_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("secret");
    for (const QString& key : expectedSecretKeys())
        QTest::newRow(qPrintable(key)) << key << true;
    for (const char* key : {"userPhone", "mobile", "money", "appKey", "app_key", "topAppKey", "sign_method",
                            "timestamp", "company_code", "id", "shopId", "NETNAME"})
        QTest::newRow(key) << QString::fromLatin1(key) << false;
}

void TestWebClient::secretKeysAreMasked()
{
    QFETCH(QString, key);
    QFETCH(bool, secret);
    const QString value = QStringLiteral("S3cr3t-value");
    QCOMPARE(Client::isSecretKey(key), secret);
    QCOMPARE(Client::secretKeys().contains(key), secret);

    const QString form = Client::maskSecrets("userPhone=13800138000&" + key + "=" + value + "&x=1");
    QCOMPARE(form.contains(value), !secret);
    QVERIFY(form.startsWith("userPhone=13800138000&"));
    QVERIFY(form.endsWith("&x=1"));

    const QByteArray json = QJsonDocument(QJsonObject{{"RESULT", "error"},
                                                      {"DATA", QJsonObject{{key, value}, {"MSG", "m"}}}})
                                .toJson(QJsonDocument::Compact);
    QCOMPARE(Client::maskJsonSecrets(json).contains(value.toUtf8()), !secret);
    QCOMPARE(Client::maskSecretText(json).contains(value.toUtf8()), !secret);

    // Text that is not JSON: form pairs, headers, markup, broken JSON.
    for (const QString& text : {"<p>" + key + "=" + value + "</p>", key + ": " + value + "\r\nX: 1",
                                "{\"" + key + "\":\"" + value + "\",", "a=1&" + key + "='" + value + "'"}) {
        const QByteArray masked = Client::maskSecretText(text.toUtf8());
        QVERIFY2(masked.contains(value.toUtf8()) == !secret, masked.constData());
        QVERIFY2(masked.contains(key.toUtf8()), masked.constData());
    }
}

namespace {
QStringList* g_captured = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_captured)
        g_captured->append(message);
}
} // namespace

void TestWebClient::secretsStayOutOfTheLogs_data()
{
    QTest::addColumn<QString>("address");  // below the service
    QTest::addColumn<QString>("content");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("sms code and password in the form")
        << "/updateUserPasswordBasUser.aspx" << "userPhone=13800138000&newPassword=N3w-4711&verCode=123456"
        << ScriptedReply::error("验证码错误") << QStringList{"N3w-4711", "123456"};
    QTest::newRow("reply that is not json")
        << "/act.aspx" << "x=1"
        << ScriptedReply::raw("<html><p>sessionId=Se55-4712; token: Tok-4712</p></html>", "text/html")
        << QStringList{"Se55-4712", "Tok-4712"};
    QTest::newRow("secrets in a json reply")
        << "/act.aspx" << "x=1"
        << ScriptedReply::json(QByteArray("{\"RESULT\":\"error\",\"DATA\":{\"SESSIONID\":\"Sid-4713\","
                                          "\"LOGSECRET\":\"Log-4713\",\"access_token\":\"Acc-4713\"}}"))
        << QStringList{"Sid-4713", "Log-4713", "Acc-4713"};
    QTest::newRow("session string in the address")
        << "/act.aspx?ati=Ati-4714&x=1" << "sign=Sig-4714"
        << ScriptedReply::error("no") << QStringList{"Ati-4714", "Sig-4714"};
}

void TestWebClient::secretsStayOutOfTheLogs()
{
    QFETCH(QString, address);
    QFETCH(QString, content);
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, secrets);
    m_service->setReply(QUrl(address).path(), reply);

    QStringList captured;
    g_captured = &captured;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        g_captured = nullptr;
    });
    CHttpBase client;
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    QSignalSpy failed(&client, &CHttpBase::signRequestFailed);
    client.startRequest(QUrl(m_service->baseUrl() + address), content, "act");
    QTRY_COMPARE(data.count() + failed.count(), 1);
    restore.dismiss();
    qInstallMessageHandler(previous);
    g_captured = nullptr;

    // The request did reach the service with its secrets, and the logs saw it.
    QCOMPARE(m_service->count(), 1);
    QVERIFY(captured.join('\n').contains("startRequest:"));
    QVERIFY(captured.join('\n').contains("CHttpBase::replyFinished"));
    QByteArray errorLog;
    QFile log(CHttpBase::errorLogPath());
    if (log.open(QIODevice::ReadOnly))
        errorLog = log.readAll();
    for (const QString& secret : secrets) {
        QVERIFY2(!captured.join('\n').contains(secret), qPrintable(secret + " in " + captured.join('\n')));
        QVERIFY2(!errorLog.contains(secret.toUtf8()), qPrintable(secret + " in " + QString::fromUtf8(errorLog)));
    }
}

void TestWebClient::listedActionsStartReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reported");
    for (const QString& file : CHttpBase::listedActions())
        QTest::newRow(qPrintable(file)) << file << file.section('.', 0, 0);
    QTest::newRow("not listed") << "queryShopInfo.aspx" << "";
    QTest::newRow("other letter case") << "ConfirmSendShipAction.aspx" << "";
    QTest::newRow("no aspx") << "confirmSendShipAction" << "";
}

void TestWebClient::listedActionsStartReports()
{
    QFETCH(QString, file);
    QFETCH(QString, reported);
    QCOMPARE(CHttpBase::listedActions().size(), 17);
    CHttpBase client;
    client.RecvSignAtiTopAppKey("ati-1", "key-1");
    const int before = m_security.calls().size();
    QSignalSpy data(&client, &CHttpBase::signReadDatas);
    client.startRequest(QUrl(m_service->baseUrl() + "/" + file), "", "m");
    QVERIFY(data.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    if (reported.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(m_security.calls().size(), before);
    } else {
        QTRY_COMPARE(m_security.calls().size(), before + 1);
        QCOMPARE(m_security.calls().last(), "ati-1|key-1|" + reported.toUtf8());
    }
}

void TestWebClient::reportTextsGoAsGbk()
{
    auto* report = new gui::ReportActionToToTaoBao(QStringLiteral("中文"), QStringLiteral("k"), "login");
    report->setAutoDelete(true);
    QPointer<gui::ReportActionToToTaoBao> alive(report);
    const int before = m_security.calls().size();
    report->start();
    QTRY_COMPARE(m_security.calls().size(), before + 1);
    QCOMPARE(m_security.calls().last(), QByteArray("\xd6\xd0\xce\xc4|k|login"));
    // Report threads free themselves.
    QTRY_VERIFY(alive.isNull());
}

void TestWebClient::absentLibraryReportsNothing()
{
    platform::LinuxSecurityLibrary absent(m_env->workDir());
    QByteArray session = "unchanged";
    QCOMPARE(absent.getSessionId(&session), int(platform::SecurityLibrary::NotAvailable));
    QCOMPARE(session, QByteArray("unchanged"));
    QCOMPARE(absent.syncReportActionV2("a", "b", "c"), int(platform::SecurityLibrary::NotAvailable));

    platform::SecurityLibrary::setInstance(&absent);
    gui::ReportActionToToTaoBao report("a", "b", "login");
    report.start();
    QVERIFY(report.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    platform::SecurityLibrary::setInstance(&m_security);
    QVERIFY(m_launcher.waited().isEmpty());
    QVERIFY(!gui::ReportActionToToTaoBao::installerStarted());
}

void TestWebClient::installerRunsOncePerProcess()
{
    m_security.answer = platform::SecurityLibrary::RunInstaller;
    m_security.delayMs = 30;  // the two reports overlap
    gui::ReportActionToToTaoBao first("a", "b", "login");
    gui::ReportActionToToTaoBao second("a", "b", "confirmSendShipAction");
    first.start();
    second.start();
    QVERIFY(first.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QVERIFY(second.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    m_security.delayMs = 0;
    const QStringList waited = m_launcher.waited();
    QCOMPARE(waited.size(), 1);
    QVERIFY(waited.first().endsWith("/aliedit.exe /S"));
    QVERIFY(QDir::isAbsolutePath(waited.first().section(' ', 0, 0)));
    QVERIFY(gui::ReportActionToToTaoBao::installerStarted());

    gui::ReportActionToToTaoBao third("a", "b", "login");
    third.start();
    QVERIFY(third.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(m_launcher.waited().size(), 1);
}

void TestWebClient::linuxLibraryIsLoadedByPath()
{
    const QString log = m_env->path("reports.log");
    qputenv("HCHSAFE_LOG", log.toUtf8());
    qputenv("HCHSAFE_RESULT", "3");
    platform::LinuxSecurityLibrary library(QStringLiteral(FAKE_SECURITY_DIR));
    QCOMPARE(library.syncReportActionV2("ati", "key", "login"), 3);
    QByteArray session;
    QCOMPARE(library.getSessionId(&session), 0);
    QCOMPARE(session, QByteArray("fake-session"));
    qunsetenv("HCHSAFE_LOG");
    qunsetenv("HCHSAFE_RESULT");
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ati|key|login\n"));
}

class ScriptedThread : public gui::ZorvaThread
{
public:
    int mode = 0;  // 0 true, 1 false, 2 throws
    QStringList* events = nullptr;

protected:
    bool Progress() override
    {
        if (mode == 2)
            throw 42;
        return mode == 0;
    }
    void afterRun() override
    {
        *events << QStringLiteral("hook") + (QThread::currentThread() == thread() ? "@owner" : "@worker");
    }
};

void TestWebClient::workerThreadOutcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("returns true") << 0 << QStringList{"successed", "hook@owner"};
    QTest::newRow("returns false") << 1 << QStringList{"hook@owner"};
    QTest::newRow("throws") << 2 << QStringList{"failed:Unknown exception!", "hook@owner"};
}

void TestWebClient::workerThreadOutcomes()
{
    QFETCH(int, mode);
    QFETCH(QStringList, events);
    QStringList seen;
    ScriptedThread thread;
    thread.mode = mode;
    thread.events = &seen;
    connect(&thread, &gui::ZorvaThread::successed, this, [&seen] { seen << "successed"; });
    connect(&thread, &gui::ZorvaThread::failed, this, [&seen](const QString& msg) { seen << "failed:" + msg; },
            Qt::DirectConnection);
    thread.start();
    QTRY_COMPARE(seen, events);
}

void TestWebClient::workerThreadDeletesItselfWhenAsked()
{
    QStringList seen;
    auto* kept = new ScriptedThread;
    kept->events = &seen;
    QPointer<ScriptedThread> keptAlive(kept);
    kept->start();
    auto* freed = new ScriptedThread;
    freed->events = &seen;
    freed->setAutoDelete(true);
    QPointer<ScriptedThread> freedAlive(freed);
    freed->start();
    QTRY_VERIFY(freedAlive.isNull());
    QTRY_COMPARE(seen.size(), 2);
    QVERIFY(!keptAlive.isNull());
    delete kept;
}

QTEST_MAIN(TestWebClient)
#include "tst_webclient.moc"
