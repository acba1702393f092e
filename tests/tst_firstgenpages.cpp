// The first shop, trade and shipping pages: the authorisation window on the
// stand-in's page, the shop list with its token rows and unbinding, the
// courier choice, the trade list with its filters and synchronisation, the
// shipping confirmation with its send operator, and pages that go while
// their downloads run.
#include "baseSet/authorWeb.h"
#include "baseSet/baseSet.h"
#include "baseSet/storeInfo.h"
#include "baseSet/webView.h"
#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/webviewlibrary.h"
#include "download/download.h"
#include "download/downloadthreads.h"
#include "HttpBase/securepost.h"
#include "printerManage/SignSend/SignSendInfo.h"
#include "printerManage/SignSend/SignSendOperator.h"
#include "public/clock.h"
#include "trade/assignexpress.h"
#include "trade/tradeInfo.h"
#include "trade/tradeprocess.h"

#include "fakeservice.h"
#include "finders.h"
#include "firstgen.h"
#include "modalanswerer.h"
#include "storefaults.h"
#include "testenv.h"
#include "urlcatcher.h"
#include "tlsserver.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTableWidget>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <memory>

using FirstGen::MarketGateway;
using FirstGen::gatewayJson;
using TestKit::ScriptedReply;
using ZORVA::gui::CSignSendInfo;
using ZORVA::gui::StoreInfo;
using ZORVA::gui::TradeInfo;
using ZORVA::web::AuthorWeb;

namespace {
const char kDemoToken[] = "6200f1e8a0b3c9d2demo7a1c5e0f4b2d8c";
const char kOffline[] = "taobao.logistics.offline.send";


QWebView* webViewOf(AuthorWeb* window)
{
    return qobject_cast<QWebView*>(window->view());
}

QTableWidget* tableOf(QWidget* page)
{
    return page->findChild<QTableWidget*>();
}

// The texts of one column of a list, heading row left out.
QStringList column(QTableWidget* table, int c)
{
    QStringList texts;
    for (int r = 1; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

void tick(QTableWidget* table, int row)
{
    table->item(row, 0)->setCheckState(Qt::Checked);
}

// Ticks the heading row's box as a click on it does.
void tickAll(QTableWidget* table)
{
    table->item(0, 0)->setCheckState(Qt::Checked);
    emit table->cellClicked(0, 0);
}

bool addTradeInfo(const QString& tid, const QString& title, const QString& status, const QString& payment,
                  const QString& created, const QString& buyer, const QString& mobile = QString(),
                  const QString& phone = QString(), const QString& receiver = QStringLiteral("李雷"))
{
    return FirstGen::exec(QStringLiteral("insert into trade_info(tid,title,trade_status,payment,trade_created_time,"
                                         "buyer_nick,receiver_mobile,receiver_phone,receiver_name,receiver_state) "
                                         "values (?,?,?,?,?,?,?,?,?,?)"),
                          {tid, title, status, payment, created, buyer, mobile, phone, receiver, QStringLiteral("浙江省")});
}

bool addTrade(const QString& tid, const QString& title, const QString& nick, const QString& paymentType,
              const QString& mark, const QString& buyer = QStringLiteral("lilei"))
{
    return FirstGen::exec(QStringLiteral("insert into trade(tid,title,seller_nick,payment_type,is_shoppingMark,"
                                         "buyer_nick,created) values (?,?,?,?,?,?,?)"),
                          {tid, title, nick, paymentType, mark, buyer, QStringLiteral("2015-03-02 10:15:20")});
}

QString mark(const QString& tid)
{
    return FirstGen::rows("trade", "tid=?", {tid}).value(0).value("is_shoppingMark").toString();
}

QJsonObject sendReply(const char* kind, const QJsonObject& shipping)
{
    return {{QStringLiteral("logistics_%1_send_response").arg(QLatin1String(kind)), QJsonObject{{"shipping", shipping}}}};
}
} // namespace

class TestFirstGenPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void authorisationThroughTheStandinPage();
    void pagesOpenedByScripts_data();
    void pagesOpenedByScripts();
    void tokenOnlyFromTheAuthorisationOrigin_data();
    void tokenOnlyFromTheAuthorisationOrigin();
    void viewGoesWhileItsPageLoads();
    void selfSignedPageRefused();
    void dragByTheTitleStrip_data();
    void dragByTheTitleStrip();
    void windowSize();

    void tokenFragment_data();
    void tokenFragment();
    void tokenRowKeptWhenItsInsertFails();
    void shopListAndEndOfAuthorisation();
    void unbindBySid();
    void unbindNotWrittenIsTold_data();
    void unbindNotWrittenIsTold();
    void addShopThroughTheStandin();
    void twoShopsAddedCloseTogether();
    void downloadErrorShownAsText();

    void courierOrder();
    void courierWrites();
    void courierDatabaseFailure();

    void tradeFilters_data();
    void tradeFilters();
    void tradeListTicksAndCourier();
    void listToolTipsArePlain_data();
    void listToolTipsArePlain();
    void tradeSyncThroughTheStandin();
    void tradeSyncErrorShown();
    void tradeSyncOnceUntilItsChainEnds();
    void tradeSyncOverUnreadShopsTellsOnce();
    void pagesGoUnderTheirBox_data();
    void pagesGoUnderTheirBox();
    void pagesGoWhileDownloading_data();
    void pagesGoWhileDownloading();

    void shippingList();
    void shippingQuery_data();
    void shippingQuery();
    void sendBodies_data();
    void sendBodies();
    void sendBatchThroughTheStandin();
    void sendBatchGoesOnPastFailures_data();
    void sendBatchGoesOnPastFailures();
    void sendBatchOverUnreadTradesTellsOnce();
    void shipmentMarkNotWrittenIsTold_data();
    void shipmentMarkNotWrittenIsTold();
    void sendWithoutSelection();

private:
    void logInAndUseStandin();
    AuthorWeb* openAuthorWeb(int type);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    MarketGateway* m_gateway = nullptr;
    MarketGateway* m_sandbox = nullptr;
    TestKit::UrlCatcher* m_catcher = nullptr;
    QList<QPointer<QWidget>> m_windows;
};

void TestFirstGenPages::initTestCase()
{
    // The suite runs from its own folder; the library is beside the program.
    ZORVA::webview::setFolderForTesting(QStringLiteral(TESTKIT_APP_DIR));
}

void TestFirstGenPages::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_gateway = new MarketGateway(*m_service);
    m_sandbox = new MarketGateway(*m_service, QStringLiteral("/sandbox/router/rest"));
    m_boxes = new TestKit::ModalAnswerer;
    m_catcher = new TestKit::UrlCatcher({"http", "https", "file", "about", "data", "qrc"});
    ZORVA::setClockForTesting([] { return QDateTime(QDate(2015, 3, 3), QTime(0, 0, 0)); });
}

void TestFirstGenPages::cleanup()
{
    for (const QPointer<QWidget>& window : qAsConst(m_windows))
        delete window.data();
    m_windows.clear();
    // Windows the pages opened themselves.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<AuthorWeb*>(window) || qobject_cast<ZORVA::SpecifyExpress*>(window))
            delete window;
    ZORVA::setClockForTesting({});
    delete m_catcher;
    delete m_boxes;
    delete m_sandbox;
    delete m_gateway;
    delete m_env;
    delete m_service;
}

void TestFirstGenPages::logInAndUseStandin()
{
    // The stand-in's own replies: its gateway, pages and courier list.
    m_service->clearReplies();
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
}

AuthorWeb* TestFirstGenPages::openAuthorWeb(int type)
{
    auto* window = new AuthorWeb(AuthorWeb::ModelType(type), nullptr);
    m_windows << window;
    QWebView* view = webViewOf(window);
    if (!view)
        qFatal("the web views did not load");
    QSignalSpy loaded(view, &QWebView::loadFinished);
    window->show();
    if (!loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)) && loaded.isEmpty())
        qWarning("the page did not load");
    return window;
}

// ---------------------------------------------------------------- authorisation window

void TestFirstGenPages::authorisationThroughTheStandinPage()
{
    logInAndUseStandin();
    AuthorWeb* window = openAuthorWeb(AuthorWeb::AddShop);
    QSignalSpy infos(window, &AuthorWeb::notifyAuthorInfo);
    const TestKit::RecordedRequest request = m_service->requests("/oauth/authorize").value(0);
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.keys(), (QStringList{"response_type", "client_id", "state", "view"}));
    QCOMPARE(request.field("response_type"), QStringLiteral("token"));
    QCOMPARE(request.field("client_id"), QStringLiteral("1000000001"));
    QCOMPARE(request.field("state"), QStringLiteral("1212"));
    QVERIFY(webViewOf(window)->page()->mainFrame()->toPlainText().contains(QStringLiteral("同意授权")));
    TestKit::saveScreenshot(window, QStringLiteral("firstgen-authorisation"));
    // A page without "expires_in" in its address gives nothing.
    QCOMPARE(infos.count(), 0);

    webViewOf(window)->page()->mainFrame()->evaluateJavaScript("document.getElementById('agree').click()");
    QTRY_COMPARE(infos.count(), 1);
    QCOMPARE(infos.first().at(0).toInt(), 0);
    const QString address = infos.first().at(1).toString();
    QVERIFY2(address.contains(QStringLiteral("/oauth/callback#access_token=") + kDemoToken), qPrintable(address));
    QVERIFY(address.contains(QStringLiteral("taobao_user_nick=示例卖家")));
    // Every load of the final page reports it again.
    webViewOf(window)->reload();
    QTRY_COMPARE(infos.count(), 2);

    AuthorWeb* again = openAuthorWeb(AuthorWeb::Reauthorise);
    QSignalSpy againInfos(again, &AuthorWeb::notifyAuthorInfo);
    webViewOf(again)->page()->mainFrame()->evaluateJavaScript("document.getElementById('agree').click()");
    QTRY_COMPARE(againInfos.count(), 1);
    QCOMPARE(againInfos.first().at(0).toInt(), 1);
}

void TestFirstGenPages::pagesOpenedByScripts_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web address") << "/final" << true;
    QTest::newRow("local file") << "file:///etc/hostname" << false;
    QTest::newRow("program resource") << "qrc:/images/ico.ico" << false;
}

void TestFirstGenPages::pagesOpenedByScripts()
{
    QFETCH(QString, target);
    QFETCH(bool, opened);
    const QString address = target.startsWith('/') ? m_service->url(target).toString() : target;
    // Opened by the user's click on the page's button.
    m_service->setReply("/oauth/authorize",
                        ScriptedReply::raw(QStringLiteral("<html><body style=\"margin:0\"><button style=\"position:absolute;"
                                                          "left:0;top:0;width:200px;height:100px\" "
                                                          "onclick=\"window.open('%1')\">open</button></body></html>")
                                               .arg(address)
                                               .toUtf8(),
                                           "text/html"));
    m_service->setReply("/final", ScriptedReply::raw("<html><body>final</body></html>", "text/html"));
    const int savedTimeout = ZORVA::Client::transferTimeout();
    // A page that is refused is given up after a short time-out; one that is
    // allowed has the usual time to load.
    if (!opened)
        ZORVA::Client::setTransferTimeout(300);
    auto restore = qScopeGuard([savedTimeout] { ZORVA::Client::setTransferTimeout(savedTimeout); });
    AuthorWeb* window = openAuthorWeb(AuthorWeb::AddShop);
    QTest::mouseClick(webViewOf(window), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    auto hidden = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = qobject_cast<ZORVA::web::WebView*>(widget))
                count += view->mode() == 3;
        return count;
    };
    if (opened) {
        QTRY_COMPARE_WITH_TIMEOUT(m_catcher->opened.size(), 1, TestKit::kConditionWaitMs);
        QCOMPARE(m_catcher->opened.first(), m_service->url(target));
    }
    QTRY_COMPARE(hidden(), 0);
    if (!opened) {
        QTest::qWait(200);
        QCOMPARE(m_catcher->opened, QList<QUrl>());
    }
}

void TestFirstGenPages::tokenOnlyFromTheAuthorisationOrigin_data()
{
    QTest::addColumn<QString>("host");  // of the address the page sends the view to
    QTest::addColumn<bool>("taken");
    QTest::newRow("the authorisation host") << "127.0.0.1" << true;
    // The same machine, but not the authorisation page's origin.
    QTest::newRow("another host") << "localhost" << false;
}

// A page sends the view to an address whose fragment carries a token: the
// shop list takes it only from the authorisation page's own origin.
void TestFirstGenPages::tokenOnlyFromTheAuthorisationOrigin()
{
    QFETCH(QString, host);
    QFETCH(bool, taken);
    QVERIFY(FirstGen::exec("insert into tao_session(taobao_user_id,access_token) values ('41','OLD')"));
    m_service->setReply("/oauth/authorize", ScriptedReply::raw("<html><body>ok</body></html>", "text/html"));
    m_service->setReply("/oauth/callback", ScriptedReply::raw("<html><body>done</body></html>", "text/html"));
    StoreInfo page(nullptr);
    AuthorWeb* window = openAuthorWeb(AuthorWeb::Reauthorise);
    connect(window, &AuthorWeb::notifyAuthorInfo, &page, &StoreInfo::recvAuthorInfo);
    QSignalSpy infos(window, &AuthorWeb::notifyAuthorInfo);
    QUrl callback = m_service->url("/oauth/callback");
    callback.setHost(host);
    callback.setFragment(QStringLiteral("access_token=NEW&expires_in=86400&taobao_user_id=41"));
    QSignalSpy loaded(webViewOf(window), &QWebView::loadFinished);
    webViewOf(window)->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("location.href = '%1'").arg(callback.toString()));
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QTRY_COMPARE(m_service->count("/oauth/callback"), 1);
    QCOMPARE(infos.count(), taken ? 1 : 0);
    const QList<QVariantMap> rows = FirstGen::rows("tao_session");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("access_token").toString(), taken ? QStringLiteral("NEW") : QStringLiteral("OLD"));
}

void TestFirstGenPages::viewGoesWhileItsPageLoads()
{
    // A window a page opened goes while its page still loads: the page's
    // last report reaches no part of the view that is already gone.
    // The page is held until the view has gone.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply("/slow", ScriptedReply::raw("<html><body>late</body></html>", "text/html").heldUntil([answer] {
        return *answer;
    }));
    FirstGen::LogCapture log(true);
    auto* view = new ZORVA::web::WebView(3, nullptr);
    view->load(m_service->url("/slow"));
    QTRY_COMPARE(m_service->requests("/slow").size(), 1);
    delete view;
    *answer = true;
    QCOMPARE(m_catcher->opened, QList<QUrl>());
    for (const QString& line : FirstGen::LogCapture::captured())
        QVERIFY2(!line.contains(QLatin1String("opened window")), qPrintable(line));
}

void TestFirstGenPages::selfSignedPageRefused()
{
    QVERIFY(QSslSocket::supportsSsl());
    TestKit::TlsServer server;
    QVERIFY(server.ready());
    m_env->setConfig(QStringLiteral("oauthUrl"), QStringLiteral("https://127.0.0.1:%1/oauth").arg(server.serverPort()));
    auto* window = new AuthorWeb(AuthorWeb::AddShop, nullptr);
    m_windows << window;
    QSignalSpy infos(window, &AuthorWeb::notifyAuthorInfo);
    QSignalSpy loaded(webViewOf(window), &QWebView::loadFinished);
    window->show();
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(loaded.first().first().toBool(), false);
    // Not even once: no request reached the server, nothing came of it.
    QCOMPARE(server.requests, 0);
    QCOMPARE(infos.count(), 0);
}

void TestFirstGenPages::dragByTheTitleStrip_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("29.4 is in the strip") << 29.4 << int(Qt::LeftButton) << true;
    QTest::newRow("29.6 is below it") << 29.6 << int(Qt::LeftButton) << false;
    QTest::newRow("another button") << 10.0 << int(Qt::RightButton) << false;
}

void TestFirstGenPages::dragByTheTitleStrip()
{
    QFETCH(double, y);
    QFETCH(int, button);
    QFETCH(bool, moves);
    m_service->setReply("/oauth/authorize", ScriptedReply::raw("<html><body>ok</body></html>", "text/html"));
    AuthorWeb* window = openAuthorWeb(AuthorWeb::AddShop);
    window->move(100, 100);
    const QPoint before = window->pos();
    const auto b = Qt::MouseButton(button);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, y), QPointF(300, 300), b, b, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(230, y + 10), QPointF(330, 310), Qt::NoButton, b, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(230, y + 10), QPointF(330, 310), b, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    QCOMPARE(window->pos() != before, moves);
    if (moves)
        QCOMPARE(window->pos(), before + QPoint(30, 10));
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

void TestFirstGenPages::windowSize()
{
    m_service->setReply("/oauth/authorize", ScriptedReply::raw("<html><body>ok</body></html>", "text/html"));
    AuthorWeb* window = openAuthorWeb(AuthorWeb::AddShop);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(window->size(), QSize(desktop.width() - 300, desktop.height() - 300));
    QCOMPARE(window->view()->geometry(), QRect(1, 30, window->width() - 2, window->height() - 31));
    QCOMPARE(window->windowTitle(), QStringLiteral("授权认证"));
    QList<QPoint> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        buttons << button->pos();
    QCOMPARE(buttons, (QList<QPoint>{QPoint(window->width() - 54, 5), QPoint(window->width() - 30, 5)}));
    // Closing it frees it.
    QPointer<AuthorWeb> guard(window);
    window->close();
    QTRY_VERIFY(!guard);
}

// ---------------------------------------------------------------- shop list

void TestFirstGenPages::tokenFragment_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("row");  // column=value pairs expected; empty: no row
    const QString base = QStringLiteral("http://127.0.0.1/oauth/callback");
    QTest::newRow("every key, any order")
        << base + "#access_token=T1&w2_expires_in=6&taobao_user_nick=甲&expires_in=86400&token_type=Bearer"
                  "&refresh_token=R1&re_expires_in=1&r1_expires_in=2&r2_expires_in=3&w1_expires_in=5&taobao_user_id=11"
        << QStringList{"taobao_user_id=11", "taobao_user_nick=甲",  "access_token=T1", "token_type=Bearer",
                       "token_time=2015-03-03 00:00:00", "expires_time=86400", "refresh_oken=R1",
                       "re_expires_time=1", "r1_expires_time=2", "r2_expires_time=3", "w1_expires_time=5",
                       "w2_expires_time=6", "parent_taobao_user_id=", "bas_user_id=",
                       "last_refresh_time=2000-01-01 00:00:00"};
    QTest::newRow("a key twice keeps the last") << base + "#access_token=T1&taobao_user_id=12&access_token=T2"
                                                << QStringList{"taobao_user_id=12", "access_token=T2",
                                                               "taobao_user_nick=", "expires_time="};
    QTest::newRow("a longer name is taken for its beginning")
        << base + "#access_token_x=T3&taobao_user_id=13" << QStringList{"access_token=T3"};
    QTest::newRow("a piece without =") << base + "#access_token=T4&token_type&taobao_user_id=14"
                                       << QStringList{"token_type=token_type"};
    QTest::newRow("quotes kept") << base + "#access_token=T5&taobao_user_id=15&taobao_user_nick=O'Neil\"s"
                                 << QStringList{"taobao_user_nick=O'Neil\"s"};
    QTest::newRow("no token marker") << base + "#expires_in=1&taobao_user_id=16" << QStringList();
    QTest::newRow("marker at the very start") << "#access_token=T7&taobao_user_id=17" << QStringList();
}

void TestFirstGenPages::tokenFragment()
{
    QFETCH(QString, address);
    QFETCH(QStringList, row);
    StoreInfo page(nullptr);
    page.recvAuthorInfo(AuthorWeb::Reauthorise, address);
    const QList<QVariantMap> rows = FirstGen::rows("tao_session");
    QCOMPARE(rows.size(), row.isEmpty() ? 0 : 1);
    for (const QString& pair : row) {
        const QString name = pair.section('=', 0, 0);
        QCOMPARE(name + "=" + rows.first().value(name).toString(), pair);
    }
    // Authorising again downloads nothing.
    QCOMPARE(page.findChild<ZORVA::LoadData::DownloadThreads*>()->running(), 0);
    if (!row.isEmpty()) {
        // The account's row is replaced, not added to.
        page.recvAuthorInfo(AuthorWeb::Reauthorise, address);
        QCOMPARE(FirstGen::rows("tao_session").size(), 1);
    }
}

void TestFirstGenPages::tokenRowKeptWhenItsInsertFails()
{
    StoreInfo page(nullptr);
    page.recvAuthorInfo(AuthorWeb::Reauthorise, "http://x/cb#access_token=OLD&taobao_user_id=21");
    QVERIFY(FirstGen::exec("create trigger refuse before insert on tao_session begin select raise(abort, 'x'); end"));
    page.recvAuthorInfo(AuthorWeb::Reauthorise, "http://x/cb#access_token=NEW&taobao_user_id=21");
    const QList<QVariantMap> rows = FirstGen::rows("tao_session");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("access_token").toString(), QStringLiteral("OLD"));
}

void TestFirstGenPages::shopListAndEndOfAuthorisation()
{
    QVERIFY(FirstGen::addShop("1", "甲店", "甲"));
    QVERIFY(FirstGen::addShop("2", "乙店", "乙", ""));
    QVERIFY(FirstGen::addShop("3", "丙店", "丙", "0"));
    QVERIFY(FirstGen::exec("insert into tao_session(taobao_user_id,taobao_user_nick,token_time,expires_time) "
                           "values ('1','甲','2015-03-01 08:00:00','3.9')"));
    StoreInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    QCOMPARE(column(table, 2), (QStringList{"甲店", "乙店"}));
    QCOMPARE(column(table, 1), (QStringList{"淘宝", "淘宝"}));
    QCOMPARE(column(table, 4), (QStringList{"2015-03-01 08:00:03", ""}));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("授权截止时间"));
    QVERIFY(table->horizontalHeader()->isHidden());
    page.show();
    page.resize(800, 600);
    QCOMPARE(table->size(), QSize(785, 545));
    QCOMPARE(table->columnWidth(1), 190);
}

void TestFirstGenPages::unbindBySid()
{
    QVERIFY(FirstGen::addShop("1", "同名店", "甲"));
    QVERIFY(FirstGen::addShop("2", "同名店", "乙"));
    QVERIFY(FirstGen::addShop("3", "丙店", "丙"));
    StoreInfo page(nullptr);
    QSignalSpy unbound(&page, &StoreInfo::notifyUnbindShop);
    QTableWidget* table = tableOf(&page);
    testkit::child<QPushButton>(&page, "unbindBtn")->click();
    QCOMPARE(unbound.count(), 0);
    QCOMPARE(table->rowCount(), 4);
    // Only the shop ticked goes, though another has its title.
    tick(table, 2);
    testkit::child<QPushButton>(&page, "unbindBtn")->click();
    QCOMPARE(unbound.count(), 1);
    QCOMPARE(FirstGen::rows("shop_info", "is_bind='0'").value(0).value("sid").toString(), QStringLiteral("2"));
    QCOMPARE(FirstGen::rows("shop_info", "is_bind='0'").size(), 1);
    QCOMPARE(column(table, 3), (QStringList{"甲", "丙"}));
    tickAll(table);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Checked);
    testkit::child<QPushButton>(&page, "unbindBtn")->click();
    QCOMPARE(FirstGen::rows("shop_info", "is_bind='0'").size(), 3);
    QCOMPARE(table->rowCount(), 1);
}

void TestFirstGenPages::unbindNotWrittenIsTold_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("when");     // the shops whose row is not written; all when empty
    QTest::addColumn<QStringList>("listed");  // the nicks listed afterwards
    const int full = FirstGen::UnwrittenTable::FullDisk;
    const int refused = FirstGen::UnwrittenTable::Refused;
    const int aside = FirstGen::UnwrittenTable::SetAside;
    QTest::newRow("full disk") << full << "" << QStringList{"甲", "乙", "丙"};
    QTest::newRow("update refused") << refused << "" << QStringList{"甲", "乙", "丙"};
    QTest::newRow("no row written") << aside << "" << QStringList{"甲", "乙", "丙"};
    QTest::newRow("one of two refused") << refused << "old.sid='3'" << QStringList{"乙", "丙"};
    QTest::newRow("one of two not written") << aside << "old.sid='3'" << QStringList{"乙", "丙"};
}

// 解除绑定 of two shops whose rows the store does not write: the press says
// so once, a shop not written stays listed as bound, and the other pages
// hear of an unbinding only when one was written.
void TestFirstGenPages::unbindNotWrittenIsTold()
{
    QFETCH(int, cause);
    QFETCH(QString, when);
    QFETCH(QStringList, listed);
    QVERIFY(FirstGen::addShop("1", "甲店", "甲"));
    QVERIFY(FirstGen::addShop("2", "乙店", "乙"));
    QVERIFY(FirstGen::addShop("3", "丙店", "丙"));
    StoreInfo page(nullptr);
    QSignalSpy unbound(&page, &StoreInfo::notifyUnbindShop);
    QTableWidget* table = tableOf(&page);
    tick(table, 1);
    tick(table, 3);
    {
        const FirstGen::UnwrittenTable unwritten(FirstGen::UnwrittenTable::Cause(cause),
                                                 m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("update"),
                                                 QStringLiteral("shop_info"), when);
        testkit::child<QPushButton>(&page, "unbindBtn")->click();
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("解除绑定保存失败！")});
    }
    QCOMPARE(unbound.count(), listed.size() < 3 ? 1 : 0);
    QStringList bound;
    for (const QVariantMap& shop : FirstGen::rows("shop_info", "is_bind='1'"))
        bound << shop.value("seller_nick").toString();
    QCOMPARE(bound, listed);
    QCOMPARE(column(table, 3), bound);
}

void TestFirstGenPages::addShopThroughTheStandin()
{
    logInAndUseStandin();
    FirstGen::LogCapture log;
    ZORVA::gui::BaseSet frame(nullptr);
    frame.resize(1100, 500);
    frame.show();
    StoreInfo* page = frame.storeInfo();
    QSignalSpy tradesLoaded(page, &StoreInfo::loadTradeInfoFinished);
    testkit::child<QPushButton>(page, "addStoreBtn")->click();
    const QList<AuthorWeb*> windows = testkit::topLevelsOf<AuthorWeb>();
    QCOMPARE(windows.size(), 1);
    QSignalSpy loaded(webViewOf(windows.first()), &QWebView::loadFinished);
    QVERIFY(loaded.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    webViewOf(windows.first())->page()->mainFrame()->evaluateJavaScript("document.getElementById('agree').click()");
    QTRY_COMPARE(tableOf(page)->rowCount(), 2);
    QCOMPARE(column(tableOf(page), 2), QStringList{"示例小铺"});
    QCOMPARE(column(tableOf(page), 3), QStringList{"示例卖家"});
    QCOMPARE(column(tableOf(page), 4), QStringList{"2015-03-04 00:00:00"});
    QTRY_COMPARE(tradesLoaded.count(), 1);
    // The chain is over: its downloader and thread are gone.
    QTRY_COMPARE(page->findChild<ZORVA::LoadData::DownloadThreads*>()->running(), 0);
    QCOMPARE(FirstGen::rows("trade_info").size(), 3);
    TestKit::saveScreenshot(&frame, QStringLiteral("firstgen-shops"));
    QCOMPARE(m_boxes->count(), 0);
    // The token fragment went through the window, the page and the
    // download: the debug stream saw neither token.
    const QStringList lines = FirstGen::LogCapture::captured();
    QVERIFY(lines.size() > 10);
    for (const QString& line : lines) {
        QVERIFY2(!line.contains(QLatin1String(kDemoToken)), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("6201e2c7b9a0demo3f5d1c8e4a2b6f0d9")), qPrintable(line));
    }
}

void TestFirstGenPages::twoShopsAddedCloseTogether()
{
    // Each shop is answered by the nick asked for; no trades follow.
    m_gateway->setMaker(QStringLiteral("taobao.shop.get"), [](const TestKit::RecordedRequest& call) {
        const QString nick = call.field("nick");
        return gatewayJson(QJsonObject{
            {"shop_get_response",
             QJsonObject{{"shop", QJsonObject{{"sid", nick == QStringLiteral("甲") ? 1 : 2},
                                               {"title", nick + QStringLiteral("店")},
                                               {"nick", nick}}}}}});
    });
    m_gateway->setReply(QStringLiteral("taobao.trades.sold.get"),
                        gatewayJson(QJsonObject{{"trades_sold_get_response", QJsonObject{{"total_results", 0}}}}));
    StoreInfo page(nullptr);
    page.recvAuthorInfo(AuthorWeb::AddShop, "http://x/cb#access_token=TA&taobao_user_id=31&taobao_user_nick=甲");
    page.recvAuthorInfo(AuthorWeb::AddShop, "http://x/cb#access_token=TB&taobao_user_id=32&taobao_user_nick=乙");
    auto* threads = page.findChild<ZORVA::LoadData::DownloadThreads*>();
    QTRY_COMPARE_WITH_TIMEOUT(threads->running(), 0, TestKit::kConditionWaitMs);
    QStringList asked;
    QStringList sessions;
    for (const TestKit::RecordedRequest& call : m_gateway->calls(QStringLiteral("taobao.shop.get"))) {
        asked << call.field("nick");
        sessions << call.field("session");
    }
    asked.sort();
    sessions.sort();
    QCOMPARE(asked, (QStringList{"乙", "甲"}));
    QCOMPARE(sessions, (QStringList{"TA", "TB"}));
    QStringList titles;
    for (const QVariantMap& shop : FirstGen::rows("shop_info"))
        titles << shop.value("shop_title").toString();
    titles.sort();
    QCOMPARE(titles, (QStringList{"乙店", "甲店"}));
}

void TestFirstGenPages::downloadErrorShownAsText()
{
    StoreInfo page(nullptr);
    page.recvLoadErrorInfo(QStringLiteral("<b>Invalid</b> session"));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("错误"));
    // The reader sees the gateway's text as it came, not as markup.
    QVERIFY2(testkit::plainOf(m_boxes->last().text).contains(QStringLiteral("错误信息：<b>Invalid</b> session")),
             qPrintable(m_boxes->last().text));
    QVERIFY(m_boxes->last().text.contains(QStringLiteral("请重新进行操作！")));
}

// ---------------------------------------------------------------- courier choice

void TestFirstGenPages::courierOrder()
{
    m_service->setReply("getNetInfoAllSetExpress",
                        ScriptedReply::success(QJsonObject{
                            {"LISTNET", QJsonArray{QJsonObject{{"NET_ID", "9"}, {"NET_NAME", "EMS"}},
                                                   QJsonObject{{"NET_ID", "10"}, {"NET_NAME", "旧名"}},
                                                   QJsonObject{{"NET_ID", "10"}, {"NET_NAME", "中通快递"}},
                                                   QJsonObject{{"NET_ID", 11}, {"NET_NAME", "无号"}}}}}));
    ZORVA::SpecifyExpress dialog({"1"}, nullptr);
    auto* table = testkit::child<QTableWidget>(&dialog, "expressTable");
    QTRY_COMPARE(table->rowCount(), 3);
    const TestKit::RecordedRequest request = m_service->requests("getNetInfoAllSetExpress").value(0);
    QCOMPARE(request.body, QByteArray());
    // By the id as text: "" (a number reads as empty), then "10" before "9".
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names << table->item(r, 1)->text();
    QCOMPARE(names, (QStringList{"无号", "中通快递", "EMS"}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("指定快递"));
    QCOMPARE(dialog.size(), QSize(371, 518));

    // A reply that is no success lists nothing.
    m_service->setReply("getNetInfoAllSetExpress", ScriptedReply::error(QStringLiteral("失败")));
    ZORVA::SpecifyExpress refused({"1"}, nullptr);
    QTRY_COMPARE(m_service->count("getNetInfoAllSetExpress"), 2);
    QTRY_VERIFY(testkit::transfersDone(&refused));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(testkit::child<QTableWidget>(&refused, "expressTable")->rowCount(), 0);
}

void TestFirstGenPages::courierWrites()
{
    logInAndUseStandin();
    for (const char* tid : {"1", "2", "3"})
        QVERIFY(addTradeInfo(tid, "示例小铺", "WAIT_SELLER_SEND_GOODS", "1", "2015-03-02 00:00:00", "b"));
    auto* dialog = new ZORVA::SpecifyExpress({"1", "3"}, nullptr);
    m_windows << dialog;
    dialog->show();
    auto* table = testkit::child<QTableWidget>(dialog, "expressTable");
    QTRY_COMPARE(table->rowCount(), 7);
    testkit::child<QPushButton>(dialog, "okBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"信息提示: 请选择快递"});
    QVERIFY(dialog->isVisible());
    // The chosen row stays chosen when a search hides it.
    int zto = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1)->text() == QStringLiteral("中通快递"))
            zto = r;
    QVERIFY(zto >= 0);
    qobject_cast<QRadioButton*>(table->cellWidget(zto, 0))->setChecked(true);
    testkit::child<QLineEdit>(dialog, "searchEdit")->setText(QStringLiteral("ems"));
    testkit::child<QPushButton>(dialog, "searchBtn")->click();
    QVERIFY(table->isRowHidden(zto));
    int shown = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        shown += !table->isRowHidden(r);
    QCOMPARE(shown, 1);
    testkit::child<QLineEdit>(dialog, "searchEdit")->clear();
    testkit::child<QPushButton>(dialog, "searchBtn")->click();
    TestKit::saveScreenshot(dialog, QStringLiteral("firstgen-courier"));
    testkit::child<QLineEdit>(dialog, "searchEdit")->setText(QStringLiteral("ems"));
    testkit::child<QPushButton>(dialog, "searchBtn")->click();
    testkit::child<QPushButton>(dialog, "okBtn")->click();
    QStringList written;
    for (const QVariantMap& row : FirstGen::rows("trade_info"))
        written << row.value("tid").toString() + ":" + row.value("express_net").toString() + ":"
                       + row.value("express_num").toString();
    QCOMPARE(written, (QStringList{"1:中通快递:1502", "2::", "3:中通快递:1502"}));
    QCOMPARE(m_boxes->count(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestFirstGenPages::courierDatabaseFailure()
{
    m_service->setReply("getNetInfoAllSetExpress",
                        ScriptedReply::success(QJsonObject{
                            {"LISTNET", QJsonArray{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}}}}));
    for (const char* tid : {"1", "2", "3"})
        QVERIFY(addTradeInfo(tid, "示例小铺", "WAIT_SELLER_SEND_GOODS", "1", "2015-03-02 00:00:00", "b"));
    QVERIFY(FirstGen::exec("create trigger refuse before update on trade_info when new.tid='2' "
                           "begin select raise(abort, 'refused'); end"));
    auto* dialog = new ZORVA::SpecifyExpress({"1", "2", "3"}, nullptr);
    m_windows << dialog;
    dialog->show();
    auto* table = testkit::child<QTableWidget>(dialog, "expressTable");
    QTRY_COMPARE(table->rowCount(), 1);
    qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->setChecked(true);
    testkit::child<QPushButton>(dialog, "okBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"信息提示: 指定快递失败：数据库保存失败"});
    QVERIFY(dialog->isVisible());
    QStringList written;
    for (const QVariantMap& row : FirstGen::rows("trade_info"))
        written << row.value("tid").toString() + ":" + row.value("express_num").toString();
    QCOMPARE(written, (QStringList{"1:1502", "2:", "3:"}));
}

// ---------------------------------------------------------------- trade list

void TestFirstGenPages::tradeFilters_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("tid");
    QTest::addColumn<QString>("buyer");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("found");
    const QString all = QStringLiteral("全部");
    QTest::newRow("nothing set") << all << "" << "" << "" << "" << "" << QStringList{"101", "102", "106", "107"};
    QTest::newRow("shop in other case") << "Shop A" << "" << "" << "" << "" << "" << QStringList{"107"};
    QTest::newRow("typed id") << all << "102" << "" << "" << "" << "" << QStringList{"102"};
    QTest::newRow("typed id with a condition") << all << "0 or 1=1" << "" << "" << "" << "" << QStringList();
    QTest::newRow("typed id closing a quote") << all << "102' or '1'='1" << "" << "" << "" << "" << QStringList();
    QTest::newRow("buyer part, letter case kept") << all << "" << "Lei" << "" << "" << "" << QStringList{"102"};
    QTest::newRow("minimum 10 keeps 10.00") << all << "" << "" << "10" << "" << "" << QStringList{"101", "106"};
    QTest::newRow("maximum not a number is 0") << all << "" << "" << "" << "abc" << "" << QStringList{"107"};
    QTest::newRow("both ends of the time") << all << "" << "" << "" << "" << "2015-03-01 00:00:00"
                                           << QStringList{"101", "102", "106", "107"};
    QTest::newRow("later start") << all << "" << "" << "" << "" << "2015-03-02 00:00:00"
                                 << QStringList{"102", "106", "107"};
}

void TestFirstGenPages::tradeFilters()
{
    QFETCH(QString, shop);
    QFETCH(QString, tid);
    QFETCH(QString, buyer);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, from);
    QFETCH(QStringList, found);
    QVERIFY(FirstGen::addShop("1", "示例小铺", "甲"));
    QVERIFY(FirstGen::addShop("2", "关店", "乙", "0"));
    QVERIFY(FirstGen::addShop("3", "Shop A", "丙"));
    QVERIFY(FirstGen::addShop("4", "shop a", "丁"));
    const QString wait = QStringLiteral("WAIT_SELLER_SEND_GOODS");
    QVERIFY(addTradeInfo("101", "示例小铺", wait, "10.00", "2015-03-01 00:00:00", "hz_lilei", "13912340001"));
    QVERIFY(addTradeInfo("102", "示例小铺", "SELLER_CONSIGNED_PART", "9.99", "2015-03-02 12:00:00", "LiLei", "",
                         "021-55550000"));
    QVERIFY(addTradeInfo("103", "示例小铺", "TRADE_FINISHED", "50", "2015-03-02 12:00:00", "x"));
    QVERIFY(addTradeInfo("104", "关店", wait, "50", "2015-03-02 12:00:00", "x"));
    QVERIFY(addTradeInfo("105", "无此店", wait, "50", "2015-03-02 12:00:00", "x"));
    QVERIFY(addTradeInfo("106", "示例小铺", wait, "100", "2015-03-03 00:00:00", "y"));
    QVERIFY(addTradeInfo("107", "shop a", wait, "-1", "2015-03-02 08:00:00", "z"));
    TradeInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    // The list as loaded: bound shops, the two waiting states.
    QCOMPARE(column(table, 1), (QStringList{"101", "102", "106", "107"}));
    QCOMPARE(column(table, 4).value(1), QStringLiteral("021-55550000"));
    auto* shops = testkit::child<QComboBox>(&page, "shopCombo");
    QCOMPARE(shops->count(), 4);
    QCOMPARE(shops->itemData(1).toString(), QStringLiteral("甲"));
    shops->setCurrentText(shop);
    testkit::child<QLineEdit>(&page, "tidEdit")->setText(tid);
    testkit::child<QLineEdit>(&page, "buyerNickEdit")->setText(buyer);
    testkit::child<QLineEdit>(&page, "minPaymentEdit")->setText(minimum);
    testkit::child<QLineEdit>(&page, "maxPaymentEdit")->setText(maximum);
    if (!from.isEmpty())
        testkit::child<QDateTimeEdit>(&page, "startTimeEdit")
            ->setDateTime(QDateTime::fromString(from, "yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(testkit::child<QDateTimeEdit>(&page, "endTimeEdit")->dateTime(), QDateTime(QDate(2015, 3, 3), QTime(0, 0)));
    testkit::child<QPushButton>(&page, "searchBtn")->click();
    QCOMPARE(column(table, 1), found);
    QCOMPARE(column(table, 0), found);
}

void TestFirstGenPages::tradeListTicksAndCourier()
{
    QVERIFY(FirstGen::addShop("1", "示例小铺", "甲"));
    for (const char* tid : {"201", "202", "203"})
        QVERIFY(addTradeInfo(tid, "示例小铺", "WAIT_SELLER_SEND_GOODS", "1", "2015-03-02 00:00:00", "b"));
    TradeInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    testkit::child<QPushButton>(&page, "specifyExpressBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"请先选择要指定快递的交易！"});
    // The courier dialogs are modal: the test drives them itself.
    m_boxes->setEnabled(false);
    tickAll(table);
    QCOMPARE(table->item(3, 0)->checkState(), Qt::Checked);
    table->item(2, 0)->setCheckState(Qt::Unchecked);
    emit table->cellClicked(2, 0);
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Unchecked);
    testkit::child<QPushButton>(&page, "specifyExpressBtn")->click();
    const QList<ZORVA::SpecifyExpress*> dialogs = testkit::topLevelsOf<ZORVA::SpecifyExpress>();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.first()->testAttribute(Qt::WA_DeleteOnClose));
    // The ids handed on: the dialog writes exactly those.
    m_service->setReply("getNetInfoAllSetExpress",
                        ScriptedReply::success(QJsonObject{
                            {"LISTNET", QJsonArray{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}}}}));
    delete dialogs.first();
    testkit::child<QPushButton>(&page, "specifyExpressBtn")->click();
    ZORVA::SpecifyExpress* dialog = testkit::topLevelsOf<ZORVA::SpecifyExpress>().value(0);
    QVERIFY(dialog);
    auto* couriers = testkit::child<QTableWidget>(dialog, "expressTable");
    QTRY_COMPARE(couriers->rowCount(), 1);
    qobject_cast<QRadioButton*>(couriers->cellWidget(0, 0))->setChecked(true);
    testkit::child<QPushButton>(dialog, "okBtn")->click();
    QStringList written;
    for (const QVariantMap& row : FirstGen::rows("trade_info"))
        written << row.value("tid").toString() + ":" + row.value("express_num").toString();
    QCOMPARE(written, (QStringList{"201:1502", "202:", "203:1502"}));
}

void TestFirstGenPages::listToolTipsArePlain_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("picture") << "<img src=\"file:///etc/hostname\">甲";
    QTest::newRow("markup") << "<b>李</b>雷";
    QTest::newRow("entity") << "A&amp;B";
    QTest::newRow("plain") << "示例卖家";
}

void TestFirstGenPages::listToolTipsArePlain()
{
    QFETCH(QString, text);
    QVERIFY(FirstGen::addShop("1", "示例小铺", "甲"));
    QVERIFY(addTradeInfo("201", "示例小铺", "WAIT_SELLER_SEND_GOODS", "1", "2015-03-02 00:00:00", text, QString(),
                         QString(), text));
    TradeInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    QCOMPARE(table->rowCount(), 2);
    int outside = 0;
    for (int c = 1; c < table->columnCount(); ++c) {
        QTableWidgetItem* item = table->item(1, c);
        if (!item || item->text() != text)
            continue;
        ++outside;
        QCOMPARE(testkit::autoTextOf(item->toolTip()), text);
    }
    QVERIFY(outside >= 2);
    // The shop list's cells are made the same way.
    const std::unique_ptr<QTableWidgetItem> cell(ZORVA::gui::FirstListPage::textItem(text, Qt::black));
    QCOMPARE(testkit::autoTextOf(cell->toolTip()), text);
}

void TestFirstGenPages::tradeSyncThroughTheStandin()
{
    logInAndUseStandin();
    QVERIFY(FirstGen::addShop("71000001", "示例小铺", "示例卖家"));
    QVERIFY(FirstGen::addToken("2200000001", "示例卖家", kDemoToken));
    ZORVA::gui::tradeProcess frame(nullptr);
    frame.resize(1280, 600);
    frame.show();
    TradeInfo* page = frame.tradeInfo();
    QTableWidget* table = tableOf(page);
    QCOMPARE(table->rowCount(), 1);
    auto* shops = testkit::child<QComboBox>(page, "shopCombo");
    shops->setCurrentIndex(1);
    testkit::child<QPushButton>(page, "syncTradeBtn")->click();
    QTRY_COMPARE(table->rowCount(), 4);
    QCOMPARE(column(table, 3), (QStringList{"李雷", "韩梅梅", "王芳"}));
    QCOMPARE(column(table, 4), (QStringList{"13912340001", "021-55550000", "13800001111"}));
    // The shop choice is filled again and stands on "全部".
    QCOMPARE(shops->currentIndex(), 0);
    QTRY_COMPARE(page->findChild<ZORVA::LoadData::DownloadThreads*>()->running(), 0);
    QCOMPARE(m_boxes->count(), 0);
    TestKit::saveScreenshot(&frame, QStringLiteral("firstgen-trades"));
}

void TestFirstGenPages::tradeSyncErrorShown()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-old"));
    m_gateway->refuseSession("tok-old");
    TradeInfo page(nullptr);
    testkit::child<QPushButton>(&page, "syncTradeBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("错误"));
    QVERIFY2(m_boxes->last().text.contains(QStringLiteral("Invalid session - SessionKey非法")),
             qPrintable(m_boxes->last().text));
}

void TestFirstGenPages::tradeSyncOnceUntilItsChainEnds()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    m_gateway->setReply("taobao.trades.sold.get", FirstGen::gatewayError("Invalid session").delayed(300));
    TradeInfo page(nullptr);
    auto* sync = testkit::child<QPushButton>(&page, "syncTradeBtn");
    sync->click();
    QVERIFY(!sync->isEnabled());
    sync->click();
    QTest::mouseDClick(sync, Qt::LeftButton);
    QTRY_COMPARE(m_boxes->count(), 1);
    QTRY_VERIFY(sync->isEnabled());
    QCOMPARE(m_gateway->calls("taobao.trades.sold.get").size(), 1);
    // Once over, the next sync goes out.
    sync->click();
    QTRY_COMPARE(m_gateway->calls("taobao.trades.sold.get").size(), 2);
    QTRY_VERIFY(sync->isEnabled());
}

// 同步交易 over three shops, the shops losing a page once the press has read
// their authorisations: after each shop the page fills its shop choice and
// lists its trades again, and each press says once that the shops could not
// be read.
void TestFirstGenPages::tradeSyncOverUnreadShopsTellsOnce()
{
    for (const QString n : {"1", "2", "3"}) {
        QVERIFY(FirstGen::addShop("7100000" + n, "店" + n, "卖家" + n));
        QVERIFY(FirstGen::addToken(n, "卖家" + n, "tok-" + n));
    }
    TestKit::PageLostLater damage(m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("shop_info"),
                                  QStringLiteral("shop_desc"));
    m_gateway->setMaker(QStringLiteral("taobao.trades.sold.get"), [&](const TestKit::RecordedRequest&) {
        damage.loseNow();
        return gatewayJson(QJsonObject{{"trades_sold_get_response", QJsonObject{{"total_results", 0}}}});
    });
    TradeInfo page(nullptr);
    auto* sync = testkit::child<QPushButton>(&page, "syncTradeBtn");
    for (int press = 1; press <= 2; ++press) {
        m_boxes->clear();
        sync->click();
        QVERIFY(TestKit::waitFor([&] { return sync->isEnabled(); }, TestKit::kConditionWaitMs));
        QCOMPARE(m_gateway->calls("taobao.trades.sold.get").size(), 3 * press);
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        QVERIFY(damage.isDamaged());
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("店铺信息读取失败！")});
        QCOMPARE(testkit::child<QComboBox>(&page, "shopCombo")->count(), 1);
    }
}

void TestFirstGenPages::pagesGoUnderTheirBox_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("trade list, nothing ticked") << "trades";
    QTest::newRow("shipping, nothing ticked") << "shipping";
}

void TestFirstGenPages::pagesGoUnderTheirBox()
{
    // The page goes while its box is open: the box goes with it, and
    // nothing of the page is touched afterwards.
    QFETCH(QString, page);
    QPointer<QWidget> widget;
    QPushButton* button = nullptr;
    if (page == QLatin1String("trades")) {
        widget = new TradeInfo(nullptr);
        button = testkit::child<QPushButton>(widget, "specifyExpressBtn");
    } else {
        widget = new CSignSendInfo(nullptr);
        button = testkit::child<QPushButton>(widget, "selfSendBtn");
    }
    QVERIFY(button);
    m_boxes->setEnabled(false);
    bool boxSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (qobject_cast<ZORVA::gui::CMessageBox*>(QApplication::activeModalWidget()) && widget) {
            boxSeen = true;
            delete widget.data();
        }
    });
    poll.start(10);
    button->click();
    QVERIFY(boxSeen);
    QVERIFY(!widget);
    QVERIFY(!QApplication::activeModalWidget());
    m_boxes->setEnabled(true);
}

void TestFirstGenPages::pagesGoWhileDownloading_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("trade list syncing") << "trades";
    QTest::newRow("shop list adding") << "shops";
}

void TestFirstGenPages::pagesGoWhileDownloading()
{
    QFETCH(QString, page);
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    m_gateway->setReply("taobao.trades.sold.get", ScriptedReply::silent());
    m_gateway->setReply("taobao.shop.get", ScriptedReply::silent());
    FirstGen::LogCapture warnings(true);
    {
        QWidget* widget = nullptr;
        if (page == QLatin1String("trades")) {
            auto* trades = new TradeInfo(nullptr);
            testkit::child<QPushButton>(trades, "syncTradeBtn")->click();
            widget = trades;
        } else {
            auto* shops = new StoreInfo(nullptr);
            shops->recvAuthorInfo(AuthorWeb::AddShop, "http://x/cb#access_token=tok-1&taobao_user_id=1&taobao_user_nick=甲");
            widget = shops;
        }
        QTRY_COMPARE(m_gateway->calls().size(), 1);
        QCOMPARE(widget->findChild<ZORVA::LoadData::DownloadThreads*>()->running(), 1);
        delete widget;
    }
    for (const QString& line : FirstGen::LogCapture::captured())
        QVERIFY2(!line.contains(QStringLiteral("Destroyed while thread")), qPrintable(line));
}

// ---------------------------------------------------------------- shipping confirmation

void TestFirstGenPages::shippingList()
{
    QVERIFY(addTrade("301", "示例小铺", "甲", "1", "-1"));
    QVERIFY(addTrade("302", "示例小铺", "甲", "0", "0"));
    QVERIFY(addTrade("303", "示例小铺", "甲", "2", "1"));
    QVERIFY(addTrade("304", "示例小铺", "甲", "1", ""));
    QVERIFY(FirstGen::exec("insert into trade_info(tid,express_num,express_net,receiver_name) values "
                           "('301','7700001','中通快递','李雷'),('301','7700009','圆通速递','别人')"));
    CSignSendInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    QCOMPARE(column(table, 1), (QStringList{"301", "302", "303", "304"}));
    QCOMPARE(column(table, 2), (QStringList{"在线支付", "货到付款", "货到付款", "在线支付"}));
    QCOMPARE(column(table, 3), (QStringList{"", "标记失败", "标记成功", "标记失败"}));
    QCOMPARE(column(table, 5), (QStringList{"7700001", "", "", ""}));
    QCOMPARE(column(table, 7), (QStringList{"李雷", "", "", ""}));
    QCOMPARE(int(page.rowMap().size()), 4);
    QCOMPARE(page.rowMap().begin()->first, 1);
    QCOMPARE(page.rowMap().at(4).strTid, QStringLiteral("304"));
    QCOMPARE(page.rowMap().at(1).strShoppingMark, QStringLiteral("-1"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("执行结果"));
}

void TestFirstGenPages::shippingQuery_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("nothing") << "" << "" << QStringList{"401", "402", "403"};
    QTest::newRow("waybill whole") << "waybillEdit" << "7700001" << QStringList{"401"};
    QTest::newRow("waybill beginning only") << "waybillEdit" << "7700" << QStringList();
    QTest::newRow("receiver's first letter") << "receiverEdit" << "李" << QStringList{"401"};
    QTest::newRow("buyer part") << "buyerNickEdit" << "mei" << QStringList{"402"};
    QTest::newRow("shop in other case") << "shopCombo" << "ABC" << QStringList{"403"};
    QTest::newRow("paid online") << "paymentCombo" << "在线支付" << QStringList{"401"};
    QTest::newRow("cash on delivery, not 2") << "paymentCombo" << "货到付款" << QStringList{"402"};
    QTest::newRow("typed id") << "tidEdit" << "402" << QStringList{"402"};
    QTest::newRow("typed id with a condition") << "tidEdit" << "0 or 1=1" << QStringList();
}

void TestFirstGenPages::shippingQuery()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    QVERIFY(FirstGen::addShop("1", "ABC", "丙"));
    QVERIFY(addTrade("401", "示例小铺", "甲", "1", "-1", "lilei"));
    QVERIFY(addTrade("402", "示例小铺", "甲", "0", "-1", "hanmeimei"));
    QVERIFY(addTrade("403", "abc", "丙", "2", "-1", "wang"));
    QVERIFY(FirstGen::exec("insert into trade_info(tid,express_num,receiver_name) values ('401','7700001','李雷')"));
    CSignSendInfo page(nullptr);
    if (auto* edit = page.findChild<QLineEdit*>(field))
        edit->setText(value);
    else if (auto* combo = page.findChild<QComboBox*>(field))
        combo->setCurrentText(value);
    testkit::child<QPushButton>(&page, "queryBtn")->click();
    QCOMPARE(column(tableOf(&page), 1), found);
    QCOMPARE(int(page.rowMap().size()), found.size());
    testkit::child<QPushButton>(&page, "resetBtn")->click();
    QCOMPARE(column(tableOf(&page), 1), (QStringList{"401", "402", "403"}));
}

void TestFirstGenPages::sendBodies_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("tail");  // the body's keys after sign_method
    QTest::newRow("own logistics") << "selfSendBtn" << kOffline << QStringList{"tid", "out_sid", "company_code"};
    QTest::newRow("online order") << "onlineSendBtn" << "taobao.logistics.online.send"
                                  << QStringList{"tid", "company_code"};
    QTest::newRow("no logistics") << "noLogisSendBtn" << "taobao.logistics.dummy.send" << QStringList{"tid"};
}

void TestFirstGenPages::sendBodies()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(QStringList, tail);
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    QVERIFY(addTrade("501", "示例小铺", "甲", "1", "-1"));
    const QString kind = method.section('.', 2, 2);
    m_sandbox->setReply(method, gatewayJson(sendReply(kind.toLatin1().constData(), {{"is_success", true}})));
    CSignSendInfo page(nullptr);
    tick(tableOf(&page), 1);
    testkit::child<QPushButton>(&page, button.toLatin1().constData())->click();
    QTRY_COMPARE(mark("501"), QStringLiteral("1"));
    const TestKit::RecordedRequest call = m_sandbox->calls().value(0);
    QCOMPARE(call.field("method"), method);
    QCOMPARE(call.field("session"), QStringLiteral("tok-1"));
    QCOMPARE(call.keys().mid(8), tail);
    QCOMPARE(call.field("tid"), QStringLiteral("501"));
    if (tail.contains("out_sid"))
        QCOMPARE(call.field("out_sid"), QStringLiteral("300000000001"));
    if (tail.contains("company_code"))
        QCOMPARE(call.field("company_code"), QStringLiteral("1001"));
    // Sent to the sandbox with an empty query, signed.
    QCOMPARE(call.target, QByteArray("/sandbox/router/rest?"));
    QCOMPARE(m_sandbox->badSignatures(), 0);
    QCOMPARE(m_gateway->calls().size(), 0);
}

void TestFirstGenPages::sendBatchThroughTheStandin()
{
    logInAndUseStandin();
    QVERIFY(FirstGen::addShop("71000001", "示例小铺", "示例卖家"));
    QVERIFY(FirstGen::addToken("2200000001", "示例卖家", kDemoToken));
    for (const char* tid : {"1501230000001001", "1501230000001002", "1501230000001003"})
        QVERIFY(addTrade(tid, "示例小铺", "示例卖家", "1", "-1"));
    QVERIFY(FirstGen::exec("insert into trade_info(tid,express_num,express_net,receiver_name) values "
                           "('1501230000001001','1502','中通快递','李雷')"));
    CSignSendInfo page(nullptr);
    page.resize(1280, 500);
    page.show();
    QTableWidget* table = tableOf(&page);
    tick(table, 3);
    tick(table, 1);
    auto* send = testkit::child<QPushButton>(&page, "selfSendBtn");
    send->click();
    // One batch at a time: the buttons wait for its end.
    QVERIFY(!send->isEnabled());
    QCOMPARE(page.sendTids(), (QStringList{"1501230000001001", "1501230000001003"}));
    QCOMPARE(page.sendMap().at(1).strSession, QString(kDemoToken));
    QTRY_VERIFY(send->isEnabled());
    QCOMPARE(column(table, 3), (QStringList{"标记成功", "", "标记成功"}));
    QStringList sent;
    for (const TestKit::RecordedRequest& call : m_service->requests("/sandbox/router/rest"))
        sent << call.field("tid");
    QCOMPARE(sent, (QStringList{"1501230000001001", "1501230000001003"}));
    QCOMPARE(m_boxes->count(), 0);
    QTRY_VERIFY(!page.findChild<ZORVA::gui::CSignSendOperator*>());
    TestKit::saveScreenshot(&page, QStringLiteral("firstgen-shipping"));
}

void TestFirstGenPages::sendBatchGoesOnPastFailures_data()
{
    QTest::addColumn<ScriptedReply>("second");   // the answer to the second send
    QTest::addColumn<bool>("secondHasToken");
    QTest::addColumn<QString>("message");
    QTest::newRow("gateway error") << FirstGen::gatewayError("Invalid arguments", "isv.logistics-offline-service-error")
                                   << true << "错误信息：Invalid arguments - isv.logistics-offline-service-error";
    QTest::newRow("dropped connection") << ScriptedReply::dropped() << true << "错误信息：";
    QTest::newRow("shop without token") << ScriptedReply() << false << "错误信息：店铺授权过期，请重新授权！";
    QTest::newRow("no is_success") << gatewayJson(sendReply("offline", {{"out_sid", "1"}})) << true << "";
}

void TestFirstGenPages::sendBatchGoesOnPastFailures()
{
    QFETCH(ScriptedReply, second);
    QFETCH(bool, secondHasToken);
    QFETCH(QString, message);
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    QVERIFY(addTrade("601", "示例小铺", "甲", "1", "-1"));
    QVERIFY(addTrade("602", "乙店", secondHasToken ? "甲" : "乙", "1", "-1"));
    QVERIFY(addTrade("603", "示例小铺", "甲", "1", "-1"));
    const ScriptedReply ok = gatewayJson(sendReply("offline", {{"is_success", true}}));
    m_sandbox->setMaker(kOffline, [second, ok](const TestKit::RecordedRequest& request) {
        return request.field("tid") == QLatin1String("602") ? second : ok;
    });
    CSignSendInfo page(nullptr);
    tickAll(tableOf(&page));
    testkit::child<QPushButton>(&page, "selfSendBtn")->click();
    QTRY_VERIFY(testkit::child<QPushButton>(&page, "selfSendBtn")->isEnabled());
    QStringList sent;
    for (const TestKit::RecordedRequest& call : m_sandbox->calls())
        sent << call.field("tid");
    // (The network library sends a post once more when its connection
    // drops before any answer.)
    sent.removeDuplicates();
    QCOMPARE(sent, (secondHasToken ? QStringList{"601", "602", "603"} : QStringList{"601", "603"}));
    QCOMPARE(mark("601"), QStringLiteral("1"));
    QCOMPARE(mark("602"), QStringLiteral("0"));
    QCOMPARE(mark("603"), QStringLiteral("1"));
    QCOMPARE(column(tableOf(&page), 3), (QStringList{"标记成功", "标记失败", "标记成功"}));
    if (message.isEmpty()) {
        QCOMPARE(m_boxes->count(), 0);
    } else {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("错误"));
        QVERIFY2(m_boxes->last().text.startsWith(message), qPrintable(m_boxes->last().text));
        QVERIFY(m_boxes->last().text.endsWith(QStringLiteral("请重新操作！")));
    }
}

// The trades lose a page once a batch of three is on its way: each answer
// lists them again, and each batch says once that they could not be read.
// Before the second batch the page is back, so the list has its trades to
// tick, and the batch loses it again.
void TestFirstGenPages::sendBatchOverUnreadTradesTellsOnce()
{
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    for (const char* tid : {"701", "702", "703"})
        QVERIFY(addTrade(tid, "示例小铺", "甲", "1", "-1"));
    TestKit::PageLostLater damage(m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("trade"),
                                  QStringLiteral("buyer_nick"));
    m_sandbox->setMaker(kOffline, [&](const TestKit::RecordedRequest&) {
        damage.loseNow();
        return gatewayJson(sendReply("offline", {{"is_success", true}}));
    });
    CSignSendInfo page(nullptr);
    auto* send = testkit::child<QPushButton>(&page, "selfSendBtn");
    for (int press = 1; press <= 2; ++press) {
        if (press == 2) {
            damage.restore();
            testkit::child<QPushButton>(&page, "queryBtn")->click();
        }
        QCOMPARE(column(tableOf(&page), 1).mid(0, 3), (QStringList{"701", "702", "703"}));
        for (int row = 1; row <= 3; ++row)
            tick(tableOf(&page), row);
        m_boxes->clear();
        send->click();
        QVERIFY(TestKit::waitFor([&] { return send->isEnabled(); }, TestKit::kConditionWaitMs));
        QCOMPARE(m_sandbox->calls().size(), 3 * press);
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        QVERIFY(damage.isDamaged());
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("交易信息读取失败！")});
        QCOMPARE(tableOf(&page)->rowCount(), 1);
    }
}

void TestFirstGenPages::shipmentMarkNotWrittenIsTold_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("full disk") << int(FirstGen::UnwrittenTable::FullDisk);
    QTest::newRow("update refused") << int(FirstGen::UnwrittenTable::Refused);
    QTest::newRow("no row written") << int(FirstGen::UnwrittenTable::SetAside);
}

// The marketplace confirms a batch of two, but the store does not write the
// trades' marks: the batch says so once, and the list shows them as the
// store holds them, not sent.
void TestFirstGenPages::shipmentMarkNotWrittenIsTold()
{
    QFETCH(int, cause);
    QVERIFY(FirstGen::addToken("1", "甲", "tok-1"));
    for (const char* tid : {"801", "802"})
        QVERIFY(addTrade(tid, "示例小铺", "甲", "1", "-1"));
    m_sandbox->setReply(kOffline, gatewayJson(sendReply("offline", {{"is_success", true}})));
    CSignSendInfo page(nullptr);
    QTableWidget* table = tableOf(&page);
    tickAll(table);
    auto* send = testkit::child<QPushButton>(&page, "selfSendBtn");
    {
        const FirstGen::UnwrittenTable unwritten(FirstGen::UnwrittenTable::Cause(cause),
                                                 m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("update"),
                                                 QStringLiteral("trade"));
        send->click();
        QVERIFY(TestKit::waitFor([&] { return send->isEnabled(); }, TestKit::kConditionWaitMs));
        QCOMPARE(m_sandbox->calls().size(), 2);
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("发货标记保存失败！")});
    }
    QCOMPARE(mark("801"), QStringLiteral("-1"));
    QCOMPARE(mark("802"), QStringLiteral("-1"));
    QCOMPARE(column(table, 1), (QStringList{"801", "802"}));
    QCOMPARE(column(table, 3), (QStringList{"", ""}));
}

void TestFirstGenPages::sendWithoutSelection()
{
    CSignSendInfo page(nullptr);
    testkit::child<QPushButton>(&page, "onlineSendBtn")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"您未选择订单，请先选择订单后再进行操作！"});
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

QTEST_MAIN(TestFirstGenPages)
#include "tst_firstgenpages.moc"
