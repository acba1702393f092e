// The shop authorisation dialog: the page's address and the session cookie,
// the script object's calls and the account name taken from the page, the
// login form filled in child frames only, no object for pages of another
// origin, windows a page opens, a self-signed certificate refused, the
// dialog's size; and a shop bound through the stand-in's own page.
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "baseSet/authorWeb_cbs.h"
#include "baseSet/shopInfo_cbs.h"
#include "baseSet/webView.h"
#include "control_base/webviewlibrary.h"
#include "download/cgetshopinfo.h"

#include "fakeservice.h"
#include "modalanswerer.h"
#include "standinlogin.h"
#include "testenv.h"
#include "urlcatcher.h"
#include "tlsserver.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

using TestKit::ScriptedReply;
using ZORVA::web::AuthorWeb_CBS;
using ZORVA::web::WebView;

namespace {
const char kPage[] = "/goToTaobao.aspx";

ScriptedReply html(const QByteArray& body)
{
    return ScriptedReply::raw(body, "text/html; charset=utf-8");
}

QWebView* webViewOf(AuthorWeb_CBS* dialog)
{
    return qobject_cast<QWebView*>(dialog->view());
}

// A page whose one button, filling its top left corner, runs the script.
QByteArray clickPage(const QString& onClick, const QString& onLoad = QString())
{
    return QStringLiteral("<html><body style=\"margin:0\"><button id=\"b\" style=\"position:absolute;left:0;top:0;"
                          "width:200px;height:100px\" onclick=\"%1\">open</button><script>%2</script></body></html>")
        .arg(onClick, onLoad)
        .toUtf8();
}

// The user's click on that button.
void clickTheButton(QWebView* view)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
}

// The page's windows opened but not handed on yet.
int hiddenWindows()
{
    int count = 0;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        if (auto* view = qobject_cast<WebView*>(widget))
            count += view->mode() == 3;
    return count;
}
} // namespace

class TestAuthorWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageAddress_data();
    void pageAddress();
    void scriptResults_data();
    void scriptResults();
    void accountFromChangeUser();
    void scriptObjectOffersOnlyItsCalls();
    void nestedLoopRoadLeavesTheProgramWhole();
    void callsDuringAForwardOrAfterTheDialogAreDropped();
    void shopNameOnlyWithTheAuthorisationOrigin();
    void loginFilledInChildFramesOnly_data();
    void loginFilledInChildFramesOnly();
    void noObjectForAnotherOrigin_data();
    void noObjectForAnotherOrigin();
    void openedWindows_data();
    void openedWindows();
    void windowsOnlyOnAClick_data();
    void windowsOnlyOnAClick();
    void selfSignedPageRefused();
    void sizeAndTitleStrip();

    void bindThroughTheStandinPage();
    void authoriseThroughTheStandinPage();

private:
    // A dialog on the service's page, loaded.
    AuthorWeb_CBS* openDialog(int type, const QString& shop);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::UrlCatcher* m_catcher = nullptr;
    QList<QPointer<QWidget>> m_windows;
};

void TestAuthorWeb::initTestCase()
{
    // The suite runs from its own folder; the library is beside the program.
    ZORVA::webview::setFolderForTesting(QStringLiteral(TESTKIT_APP_DIR));
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    // Its reply is awaited here: one lost with this service would raise a
    // box in the middle of the first test.
    QTRY_VERIFY(ZORVA::LoadData::CGetShopInfo::GetInstance()->isLoaded());
    QCOMPARE(service.count("queryShopInfo"), 1);
}

void TestAuthorWeb::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_catcher = new TestKit::UrlCatcher({"http", "https", "file", "about", "data", "qrc"});
    QNetworkCookie session("ZSESSION", "s3ss10n");
    session.setPath(QStringLiteral("/"));
    ZORVA::Cookie::CookieHolder::GetInstance()->setAllCookies({session});
}

void TestAuthorWeb::cleanup()
{
    for (const QPointer<QWidget>& window : qAsConst(m_windows))
        delete window.data();
    m_windows.clear();
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    delete m_catcher;
    delete m_env;
    delete m_service;
}

AuthorWeb_CBS* TestAuthorWeb::openDialog(int type, const QString& shop)
{
    auto* dialog = new AuthorWeb_CBS(AuthorWeb_CBS::ModelType(type), shop, nullptr);
    m_windows << dialog;
    QWebView* view = webViewOf(dialog);
    if (!view)
        qFatal("the web views did not load");
    QSignalSpy loaded(view, &QWebView::loadFinished);
    dialog->show();
    if (!loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)) && loaded.isEmpty())
        qWarning("the page did not load");
    return dialog;
}

// ---------------------------------------------------------------- address and cookies

void TestAuthorWeb::pageAddress_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("bind") << 0 << "" << QStringList{"gofor=bindShop"};
    QTest::newRow("bind ignores the shop") << 0 << "abc" << QStringList{"gofor=bindShop"};
    QTest::newRow("authorise") << 1 << "abc" << QStringList{"gofor=authorize", "dataShopname=abc"};
    QTest::newRow("authorise, one value whatever it holds")
        << 1 << "a&b#c+d%e =店&gofor=x" << QStringList{"gofor=authorize", "dataShopname=a&b#c+d%e =店&gofor=x"};
}

void TestAuthorWeb::pageAddress()
{
    QFETCH(int, type);
    QFETCH(QString, shop);
    QFETCH(QStringList, fields);
    m_service->setReply(kPage, html("<html><body>ok</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(type, shop);
    QCOMPARE(m_service->count(kPage), 1);
    const TestKit::RecordedRequest request = m_service->requests(kPage).first();
    QCOMPARE(request.method, QByteArray("GET"));
    QStringList got;
    for (const auto& field : request.fields)
        got << field.first + QLatin1Char('=') + field.second;
    QCOMPARE(got, fields);
    // The page opens with the login's session.
    QCOMPARE(request.cookies.value(QStringLiteral("ZSESSION")), QStringLiteral("s3ss10n"));
    QCOMPARE(dialog->pageUrl().path(), QString(kPage));
}

// ---------------------------------------------------------------- the script object

void TestAuthorWeb::scriptResults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("shopName");
    QTest::addColumn<QString>("result");
    QTest::newRow("one text") << 1 << "AuthorWeb_CBS.jsInvokAuthorResult('{\"RESULT\":\"success\"}')" << "示例商贸"
                              << "{\"RESULT\":\"success\"}";
    QTest::newRow("two texts") << 0 << "AuthorWeb_CBS.jsInvokAuthorResult('r2', 's2')"
                               << "s2"
                               << "r2";
    QTest::newRow("empty result") << 0 << "AuthorWeb_CBS.jsInvokAuthorResult('')" << "" << "";
}

void TestAuthorWeb::scriptResults()
{
    QFETCH(int, type);
    QFETCH(QString, script);
    QFETCH(QString, shopName);
    QFETCH(QString, result);
    m_service->setReply(kPage, html("<html><body>ok</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(type, type ? QStringLiteral("示例商贸") : QString());
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    QSignalSpy infos(dialog, &AuthorWeb_CBS::notifyAuthorInfo);
    // The receivers run before the dialog closes.
    bool openWhenReported = false;
    connect(dialog, &AuthorWeb_CBS::notifyAuthorResult, this, [&] { openWhenReported = dialog->isVisible(); });
    webViewOf(dialog)->page()->mainFrame()->evaluateJavaScript(script);
    // Forwarded from the event loop, never inside the page's script.
    QCOMPARE(results.count(), 0);
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(0).toInt(), type);
    QCOMPARE(results.first().at(1).toString(), shopName);
    QCOMPARE(results.first().at(2).toString(), result);
    QVERIFY(openWhenReported);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(infos.count(), 0);

    // The page may report through the public signal too.
    AuthorWeb_CBS* second = openDialog(0, QString());
    QSignalSpy secondInfos(second, &AuthorWeb_CBS::notifyAuthorInfo);
    webViewOf(second)->page()->mainFrame()->evaluateJavaScript("AuthorWeb_CBS.notifyAuthorInfo(0, true)");
    QTRY_COMPARE(secondInfos.count(), 1);
    QCOMPARE(secondInfos.first().at(1).toBool(), true);
}

void TestAuthorWeb::accountFromChangeUser()
{
    // Before the marketplace shows an account, the shop given goes with the result.
    m_service->setReply(kPage, html("<html><body><p>登录</p></body></html>"));
    AuthorWeb_CBS* before = openDialog(1, QStringLiteral("旧名"));
    QSignalSpy first(before, &AuthorWeb_CBS::notifyAuthorResult);
    webViewOf(before)->page()->mainFrame()->evaluateJavaScript("AuthorWeb_CBS.jsInvokAuthorResult('r')");
    QTRY_COMPARE(first.count(), 1);
    QCOMPARE(first.first().at(1).toString(), QStringLiteral("旧名"));

    m_service->setReply(kPage, html("<html><body><div>x</div><p class=\"change_user\">淘宝账户名：<b>seller01</b> "
                                    "<a href=\"#\">换个账户名</a></p><img src=\"/pixel.png\"></body></html>"));
    m_service->setReply("/pixel.png", ScriptedReply::raw("GIF89a", "image/gif"));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("旧名"));
    QTRY_COMPARE(dialog->shopName(), QStringLiteral("seller01"));
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    webViewOf(dialog)->page()->mainFrame()->evaluateJavaScript("AuthorWeb_CBS.jsInvokAuthorResult('r')");
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(1).toString(), QStringLiteral("seller01"));
    QCOMPARE(results.first().at(2).toString(), QStringLiteral("r"));
}

// The page finds its calls and nothing else: not the dialog's members, not
// QObject's own.
void TestAuthorWeb::scriptObjectOffersOnlyItsCalls()
{
    m_service->setReply(kPage, html("<html><body>ok</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("x"));
    QWebFrame* frame = webViewOf(dialog)->page()->mainFrame();
    const QString names =
        frame->evaluateJavaScript("var n = []; for (var k in AuthorWeb_CBS) n.push(k); n.sort().join(' ')").toString();
    QCOMPARE(names, QStringLiteral("jsInvokAuthorResult(QString) jsInvokAuthorResult(QString,QString) "
                                   "notifyAuthorInfo(int,bool)"));
    const QStringList absent{"exec",       "deleteLater", "close",      "setStyleSheet", "show",
                             "showMaximized", "grab",     "objectName", "destroyed",     "objectNameChanged",
                             "notifyAuthorResult", "addObjectToJs", "setWindowTitle", "parent", "children"};
    for (const QString& name : absent)
        QVERIFY2(frame->evaluateJavaScript(QStringLiteral("typeof AuthorWeb_CBS.%1").arg(name)).toString()
                     == QLatin1String("undefined"),
                 qPrintable(name));
    for (const char* name : {"jsInvokAuthorResult", "notifyAuthorInfo"})
        QCOMPARE(frame->evaluateJavaScript(QStringLiteral("typeof AuthorWeb_CBS.%1").arg(name)).toString(),
                 QStringLiteral("function"));
    // Nothing of the dialog changed through it.
    frame->evaluateJavaScript("try { AuthorWeb_CBS.objectName = 'x'; AuthorWeb_CBS.setStyleSheet('*{}'); } catch (e) {}");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("授权认证"));
    QVERIFY(dialog->isVisible());
}

// The road that once ran the dialog's loop under the page's script: the
// page asks for exec(), then moves on to a page that reports its result.
void TestAuthorWeb::nestedLoopRoadLeavesTheProgramWhole()
{
    m_service->setReply(kPage, html("<html><body><script>"
                                    "try { AuthorWeb_CBS.exec(); } catch (e) { document.title = 'refused'; }"
                                    "location.href = '/done.html';</script></body></html>"));
    m_service->setReply("/done.html",
                        html("<html><body><script>AuthorWeb_CBS.jsInvokAuthorResult('r', 's');</script></body></html>"));
    auto* dialog = new AuthorWeb_CBS(AuthorWeb_CBS::Authorize, QStringLiteral("x"), nullptr);
    QPointer<AuthorWeb_CBS> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    dialog->show();
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(2).toString(), QStringLiteral("r"));
    // The dialog closed and went; the program goes on.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(m_service->count("/done.html"), 1);
}

void TestAuthorWeb::callsDuringAForwardOrAfterTheDialogAreDropped()
{
    m_service->setReply(kPage, html("<html><body>ok</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("x"));
    QWebFrame* frame = webViewOf(dialog)->page()->mainFrame();

    // A receiver runs a nested loop, in which the page calls again.
    int infos = 0;
    connect(dialog, &AuthorWeb_CBS::notifyAuthorInfo, this, [&] {
        if (++infos > 1)
            return;
        frame->evaluateJavaScript("AuthorWeb_CBS.notifyAuthorInfo(0, false)");
        QEventLoop loop;
        // Queued after the page's call, so the loop has run it when it ends.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, [frame] { frame->evaluateJavaScript("AuthorWeb_CBS.notifyAuthorInfo(1, false)"); },
                                  Qt::QueuedConnection);
        loop.exec();
    });
    frame->evaluateJavaScript("AuthorWeb_CBS.notifyAuthorInfo(0, true)");
    QTRY_COMPARE(infos, 1);
    QCoreApplication::processEvents();
    QCOMPARE(infos, 1);

    // A result once: the page's second report is dropped.
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    frame->evaluateJavaScript("AuthorWeb_CBS.jsInvokAuthorResult('a'); AuthorWeb_CBS.jsInvokAuthorResult('b');");
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(2).toString(), QStringLiteral("a"));
    QCoreApplication::processEvents();
    QCOMPARE(results.count(), 1);

    // A call still on its way when the dialog goes reaches nothing.
    AuthorWeb_CBS* second = openDialog(1, QStringLiteral("y"));
    int late = 0;
    connect(second, &AuthorWeb_CBS::notifyAuthorResult, this, [&late] { ++late; });
    webViewOf(second)->page()->mainFrame()->evaluateJavaScript("AuthorWeb_CBS.jsInvokAuthorResult('late')");
    delete second;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(late, 0);
}

// The shop name goes into, and comes from, pages of the authorisation's
// origins only: the service's and the configured marketplace page's.
void TestAuthorWeb::shopNameOnlyWithTheAuthorisationOrigin()
{
    TestKit::FakeService other;
    QUrl foreign = other.url("/login.html");
    foreign.setHost(QStringLiteral("localhost"));
    const QByteArray login = "<html><body><form><input name=\"TPL_username\"></form></body></html>";
    other.setReply("/login.html", html(login));
    m_service->setReply("/login.html", html(login));
    m_service->setReply(kPage, html("<html><body><iframe src=\"/login.html\"></iframe><iframe src=\""
                                    + foreign.toEncoded() + "\"></iframe><img src=\"/pixel.png\"></body></html>"));
    m_service->setReply("/pixel.png", ScriptedReply::raw("GIF89a", "image/gif"));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("示例商贸"));
    QWebFrame* main = webViewOf(dialog)->page()->mainFrame();
    QTRY_COMPARE(main->childFrames().size(), 2);
    QTRY_COMPARE(other.count("/login.html"), 1);
    QWebFrame* own = main->childFrames().at(0);
    QWebFrame* theirs = main->childFrames().at(1);
    QTRY_COMPARE(own->findFirstElement("input[name=TPL_username]").attribute("value"), QStringLiteral("示例商贸"));
    QTRY_VERIFY(!theirs->findFirstElement("input[name=TPL_username]").isNull());
    // Looked at once more when all is there: still not filled.
    webViewOf(dialog)->reload();
    QTRY_COMPARE(main->childFrames().size(), 2);
    QTRY_COMPARE(other.count("/login.html"), 2);
    QTRY_COMPARE(main->childFrames().at(0)->findFirstElement("input[name=TPL_username]").attribute("value"),
                 QStringLiteral("示例商贸"));
    QCOMPARE(main->childFrames().at(1)->findFirstElement("input[name=TPL_username]").attribute("value"), QString());

    // A page of another origin that shows an account gives no shop name.
    QUrl account = other.url("/account.html");
    account.setHost(QStringLiteral("localhost"));
    other.setReply("/account.html", html("<html><body><div>x</div><p class=\"change_user\">淘宝账户名：<b>intruder</b> "
                                         "<a href=\"#\">换个账户名</a></p></body></html>"));
    QSignalSpy loaded(webViewOf(dialog), &QWebView::loadFinished);
    webViewOf(dialog)->load(account);
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(dialog->shopName(), QStringLiteral("示例商贸"));
}

void TestAuthorWeb::loginFilledInChildFramesOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("filled");
    QTest::newRow("authorise") << 1 << "示例商贸" << "示例商贸";
    QTest::newRow("bind") << 0 << "" << "";
}

void TestAuthorWeb::loginFilledInChildFramesOnly()
{
    QFETCH(int, type);
    QFETCH(QString, shop);
    QFETCH(QString, filled);
    m_service->setReply(kPage, html("<html><body><input name=\"TPL_username\" id=\"top\">"
                                    "<iframe src=\"/login.html\"></iframe></body></html>"));
    m_service->setReply("/login.html",
                        html("<html><body><form><input name=\"TPL_username\"></form><img src=\"/pixel.png\"></body></html>"));
    m_service->setReply("/pixel.png", ScriptedReply::raw("GIF89a", "image/gif"));
    AuthorWeb_CBS* dialog = openDialog(type, shop);
    QWebFrame* main = webViewOf(dialog)->page()->mainFrame();
    QCOMPARE(main->childFrames().size(), 1);
    QWebFrame* login = main->childFrames().first();
    QTRY_COMPARE(m_service->count("/pixel.png"), 1);
    QTRY_COMPARE(login->findFirstElement("input[name=TPL_username]").attribute("value"), filled);
    QCOMPARE(main->findFirstElement("#top").attribute("value"), QString());
}

// ---------------------------------------------------------------- origins and windows

void TestAuthorWeb::noObjectForAnotherOrigin_data()
{
    QTest::addColumn<bool>("sameHostOtherPort");
    QTest::newRow("another port of the host") << true;
    QTest::newRow("another host") << false;
}

void TestAuthorWeb::noObjectForAnotherOrigin()
{
    QFETCH(bool, sameHostOtherPort);
    const QByteArray probe = "<html><head><script>document.title = typeof AuthorWeb_CBS;</script></head></html>";
    m_service->setReply(kPage, html(probe));
    TestKit::FakeService other;
    other.setReply("/page.html", html(probe));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("x"));
    QWebView* view = webViewOf(dialog);
    QCOMPARE(view->title(), QStringLiteral("object"));

    // "localhost" names the same machine, but not the service's origin.
    QUrl page = other.url("/page.html");
    if (!sameHostOtherPort)
        page.setHost(QStringLiteral("localhost"));
    QSignalSpy loaded(view, &QWebView::loadFinished);
    view->load(page);
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(view->title(), QStringLiteral("undefined"));
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    view->page()->mainFrame()->evaluateJavaScript("AuthorWeb_CBS.jsInvokAuthorResult('x')");
    QCOMPARE(results.count(), 0);

    // Back on the service's own page, the object is there again.
    view->load(m_service->url(kPage));
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(view->title(), QStringLiteral("object"));
}

void TestAuthorWeb::openedWindows_data()
{
    QTest::addColumn<QString>("target");  // a path on the service, or an address
    QTest::addColumn<QString>("opened");  // path on the service; empty: nothing
    QTest::newRow("http, redirected") << "/open" << "/final";
    QTest::newRow("local file") << "file:///etc/hostname" << "";
    QTest::newRow("program resource") << "qrc:/images/ico.ico" << "";
    QTest::newRow("blank page") << "about:blank" << "";
    QTest::newRow("data address") << "data:text/html,<p>x</p>" << "";
}

void TestAuthorWeb::openedWindows()
{
    QFETCH(QString, target);
    QFETCH(QString, opened);
    m_service->setReply(kPage, html(clickPage(QStringLiteral("window.open('%1')").arg(target))));
    m_service->setReply("/open", ScriptedReply::httpStatus(302).withHeader("Location", m_service->url("/final").toEncoded()));
    m_service->setReply("/final", html("<html><body>final</body></html>"));
    // A window the engine never loads goes after the transfer time-out: a
    // short one where nothing is to load, the usual one where a redirect is
    // to be followed within it.
    const int savedTimeout = ZORVA::Client::transferTimeout();
    if (opened.isEmpty())
        ZORVA::Client::setTransferTimeout(1500);
    auto restore = qScopeGuard([savedTimeout] { ZORVA::Client::setTransferTimeout(savedTimeout); });
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("x"));
    const int windowsBefore = QApplication::topLevelWidgets().size();
    clickTheButton(webViewOf(dialog));
    if (opened.isEmpty()) {
        // Whatever the engine made of it, no window stays and nothing is opened.
        QTRY_COMPARE(hiddenWindows(), 0);
        QTest::qWait(200);
        QCOMPARE(m_catcher->opened, QList<QUrl>());
    } else {
        QTRY_COMPARE(m_catcher->opened.size(), 1);
        QCOMPARE(m_catcher->opened.first(), m_service->url(opened));
        // The hidden view that loaded it goes.
        QTRY_COMPARE(hiddenWindows(), 0);
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

void TestAuthorWeb::windowsOnlyOnAClick_data()
{
    QTest::addColumn<QString>("onClick");
    QTest::addColumn<QString>("onLoad");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("windows");
    const QString loop = QStringLiteral("for (var i = 0; i < 40; ++i) window.open('/final?' + i);");
    QTest::newRow("a loop at load, no click") << QString() << loop << false << 0;
    QTest::newRow("a loop, one click") << loop << QString() << true << 1;
    QTest::newRow("a timer after the click")
        << QStringLiteral("setTimeout(function () { window.open('/final'); document.title = 'tried'; }, 300);")
        << QString() << true << 0;
}

void TestAuthorWeb::windowsOnlyOnAClick()
{
    QFETCH(QString, onClick);
    QFETCH(QString, onLoad);
    QFETCH(bool, click);
    QFETCH(int, windows);
    m_service->setReply(kPage, html(clickPage(onClick, onLoad + QStringLiteral("document.title = 'loaded';"))));
    m_service->setReply("/final", html("<html><body>final</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(1, QStringLiteral("x"));
    QWebView* view = webViewOf(dialog);
    QCOMPARE(view->title(), QStringLiteral("loaded"));
    if (click)
        clickTheButton(view);
    if (onClick.contains(QLatin1String("tried")))
        QTRY_COMPARE(view->title(), QStringLiteral("tried"));
    // A window is made within the call that asks for it.
    QCOMPARE(hiddenWindows(), windows);
    if (windows) {
        QTRY_COMPARE(m_catcher->opened.size(), windows);
        QTRY_COMPARE(hiddenWindows(), 0);
    }
    QCOMPARE(m_catcher->opened.size(), windows);
    // The script's own calls open nothing either.
    view->page()->mainFrame()->evaluateJavaScript("window.open('/final')");
    QCOMPARE(hiddenWindows(), 0);
}

void TestAuthorWeb::selfSignedPageRefused()
{
    QVERIFY(QSslSocket::supportsSsl());
    TestKit::TlsServer server;
    QVERIFY(server.ready());
    m_env->setConfig(QStringLiteral("url"), QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()));
    auto* dialog = new AuthorWeb_CBS(AuthorWeb_CBS::Authorize, QStringLiteral("x"), nullptr);
    m_windows << dialog;
    QWebView* view = webViewOf(dialog);
    QSignalSpy loaded(view, &QWebView::loadFinished);
    dialog->show();
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(loaded.first().first().toBool(), false);
    QCOMPARE(server.requests, 0);
    QVERIFY(!view->page()->mainFrame()->toPlainText().contains(QStringLiteral("success")));
}

void TestAuthorWeb::sizeAndTitleStrip()
{
    m_service->setReply(kPage, html("<html><body>ok</body></html>"));
    AuthorWeb_CBS* dialog = openDialog(0, QString());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(dialog->size(), QSize(desktop.width() - 300, desktop.height() - 300));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("授权认证"));
    QVERIFY(dialog->isModal());
    QCOMPARE(webViewOf(dialog)->geometry(), QRect(1, 30, dialog->width() - 2, dialog->height() - 31));

    // The strip shows minimise and close.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->repaint();
    QStringList shown;
    for (QPushButton* button : dialog->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString style = button->styleSheet();
        if (!button->isVisible())
            continue;
        if (style.contains(QStringLiteral("min_0")))
            shown << "minimise";
        else if (style.contains(QStringLiteral("window_max")) || style.contains(QStringLiteral("window_normal")))
            shown << "maximise";
        else if (style.contains(QStringLiteral("btn_close")))
            shown << "close";
    }
    shown.sort();
    QCOMPARE(shown, (QStringList{"close", "minimise"}));

    dialog->setFixedSize(1000, 700);
    QCOMPARE(webViewOf(dialog)->size(), QSize(998, 669));
}

// ---------------------------------------------------------------- the stand-in's page

// Logged in as the demo account: the stand-in's session cookie is the login's.
void TestAuthorWeb::bindThroughTheStandinPage()
{
    QVERIFY(TestKit::logInToStandin(*m_service));

    auto* page = new ZORVA::gui::ShopInfo_CBS;
    m_windows << page;
    page->resize(1100, 600);
    page->show();
    QTRY_COMPARE(m_service->count("getSubUserInfoBasCompInfoAction"), 1);
    QSignalSpy finished(page, &ZORVA::gui::ShopInfo_CBS::loadTradeInfoFinished);
    page->findChild<QPushButton*>("addStoreBtn")->click();
    QList<AuthorWeb_CBS*> dialogs;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<AuthorWeb_CBS*>(top))
            dialogs << found;
    QCOMPARE(dialogs.size(), 1);
    QPointer<AuthorWeb_CBS> dialog = dialogs.first();
    QWebView* view = webViewOf(dialog);
    QTRY_VERIFY(view->page()->mainFrame()->findFirstElement("#grant").geometry().isValid());
    QTRY_COMPARE(dialog->shopName(), QStringLiteral("示例新店"));
    QTRY_VERIFY(view->page()->mainFrame()->toPlainText().contains(QStringLiteral("同意授权")));
    QTRY_COMPARE(view->page()->mainFrame()->childFrames().size(), 1);
    QTRY_VERIFY(view->page()->mainFrame()->childFrames().first()->toPlainText().contains(QStringLiteral("账户名")));
    // Pictured at the size it has on a 1920 x 1080 desktop.
    const QSize shown = dialog->size();
    dialog->setFixedSize(1620, 780);
    QVERIFY(QFileInfo(TestKit::saveScreenshot(dialog, "shops_authorisation")).size() > 0);
    dialog->setFixedSize(shown);

    // The button clicked as a seller does, scrolled into sight first.
    QWebFrame* frame = view->page()->mainFrame();
    const QRect grant = frame->findFirstElement("#grant").geometry();
    frame->setScrollPosition(QPoint(0, grant.top() - 10));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, grant.center() - frame->scrollPosition());
    QTRY_COMPARE(finished.count(), 1);
    const auto pulls = m_service->requests("pullTradesBySellerNick");
    QCOMPARE(pulls.size(), 1);
    QCOMPARE(pulls.first().field("shopId"), QStringLiteral("3004"));
    QCOMPARE(pulls.first().field("type"), QStringLiteral("0"));
    QCOMPARE(pulls.first().field("dataShopname"), QStringLiteral("示例新店"));
    // The dialog closed and went.
    QTRY_VERIFY(dialog.isNull());
}

void TestAuthorWeb::authoriseThroughTheStandinPage()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    // A bound shop logs in again: its nick is filled into the login frame.
    auto* dialog = new AuthorWeb_CBS(AuthorWeb_CBS::Authorize, QStringLiteral("示例杂货"), nullptr);
    m_windows << dialog;
    dialog->show();
    QWebFrame* main = webViewOf(dialog)->page()->mainFrame();
    QTRY_COMPARE(main->childFrames().size(), 1);
    QTRY_COMPARE(main->childFrames().first()->findFirstElement("input[name=TPL_username]").attribute("value"),
                 QStringLiteral("示例杂货"));
    QSignalSpy results(dialog, &AuthorWeb_CBS::notifyAuthorResult);
    main->evaluateJavaScript("document.getElementById('grant').click()");
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(results.first().at(1).toString(), QStringLiteral("示例杂货"));
    const QJsonObject result = QJsonDocument::fromJson(results.first().at(2).toString().toUtf8()).object();
    QCOMPARE(result.value("RESULT").toString(), QStringLiteral("success"));
    QCOMPARE(result.value("DATA").toObject().value("SHOPID").toString(), QStringLiteral("3002"));
    QCOMPARE(result.value("DATA").toObject().value("TYPE").toString(), QStringLiteral("1"));
}

QTEST_MAIN(TestAuthorWeb)
#include "tst_authorweb.moc"
