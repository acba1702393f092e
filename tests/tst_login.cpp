// The login window: the login form with its remembered accounts, the company
// choice and its menu rights, the turning card, and the road from the login
// to the main window and back (log off, company switch, silent re-login).
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "login/Login_POP_SafeVerified.h"
#include "login/credentialstore.h"
#include "login/login.h"
#include "login/logincontrol.h"
#include "login/loginview.h"
#include "login/menurights.h"
#include "login/recoverypwd.h"
#include "login/registered.h"
#include "login/seletecompany.h"
#include "public/DB/sqloperation.h"
#include "widget.h"

#include "fakeservice.h"
#include "modalanswerer.h"
#include "platformfakes.h"
#include "finders.h"
#include "storefaults.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsRotation>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStateMachine>
#include <QTimer>
#include <QParallelAnimationGroup>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace ZORVA;
using gui::Login;
using gui::LoginControl;
using gui::LoginView;
using gui::MenuRightsMap;
using gui::RecoveryPwd;
using gui::Registered;
using gui::RoundRectItem;
using gui::SeleteCompany;
using gui::Widget;
using TestKit::ScriptedReply;

namespace {

// The credential store in memory; "later" answers on the next turn of the
// event loop, as the platform's store does.
class FakeStore : public gui::CredentialStore
{
public:
    bool available = true;
    bool later = false;
    QMap<QString, QString> passwords;
    // Reads asked and answered, so a test waits until the store has answered.
    int asked = 0;
    int answered = 0;

    void readPassword(const QString& account, QObject* context, ReadDone done) override
    {
        ++asked;
        const bool found = available && passwords.contains(account);
        const QString password = passwords.value(account);
        if (later) {
            const QPointer<QObject> alive(context);
            QTimer::singleShot(0, [this, alive, done, found, password] {
                if (alive)
                    done(found, password);
                ++answered;
            });
        } else {
            done(found, password);
            ++answered;
        }
    }
    void writePassword(const QString& account, const QString& password) override
    {
        if (available)
            passwords.insert(account, password);
    }
    void deletePassword(const QString& account) override { passwords.remove(account); }
};

// A security library whose session call answers with a chosen result.
class SessionLibrary : public TestKit::FakeSecurityLibrary
{
public:
    int sessionResult = Ok;
    int getSessionId(QByteArray* out) override
    {
        if (sessionResult == NotAvailable)
            return NotAvailable;
        *out = session;
        return sessionResult;
    }
};

QJsonObject company(const QString& name, const QString& id, const QString& phone)
{
    return {{"COMP_NAME", name}, {"COMP_ID", id}, {"ACC_PHONE", phone}};
}

QJsonObject loginData(const QJsonArray& companies, const QString& risk = QStringLiteral("false"))
{
    return {{"ACCID", "10001"},           {"RISK", risk},        {"SESSIONID", "sess-4711"},
            {"APPNAME", "tallowdesk"},    {"LOGSECRET", "secret-4711"}, {"TOPAPPKEY", "23000001"},
            {"APPKEY", "appkey-1"},       {"LIST", companies}};
}

ScriptedReply loginSuccess(const QJsonArray& companies, const QByteArray& cookie = "ZSESSION=s1; Path=/")
{
    return ScriptedReply::success(loginData(companies)).withHeader("Set-Cookie", cookie);
}

ScriptedReply rightsReply(const QStringList& codes, const QString& tag)
{
    QJsonArray list;
    for (const QString& code : codes)
        list.append(QJsonObject{{"MENU_ID", code}, {"MENU_NAME", tag + code}, {"PARENT_ID", tag}});
    return ScriptedReply::success(QJsonObject{{"LIST", list}});
}

QByteArray loginBody(const QJsonArray& companies)
{
    return QJsonDocument(QJsonObject{{"RESULT", "success"}, {"DATA", loginData(companies)}})
        .toJson(QJsonDocument::Compact);
}

const QJsonArray kOneCompany{company("示例商贸有限公司", "2001", "13800138000")};

// The controls of a login form.
struct LoginForm
{
    explicit LoginForm(Login* form)
        : form(form)
    {
        phone = form->findChild<QComboBox*>();
        remember = form->findChild<QCheckBox*>();
        const auto edits = form->findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits)
            if (edit->echoMode() == QLineEdit::Password)
                password = edit;
        const auto buttons = form->findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->text() == QStringLiteral("登 录"))
                button = b;
    }
    void type(const QString& number, const QString& secret, bool tick = false)
    {
        phone->setCurrentText(number);
        password->setText(secret);
        remember->setChecked(tick);
    }
    QStringList numbers() const
    {
        QStringList out;
        for (int i = 0; i < phone->count(); ++i)
            out << phone->itemText(i);
        return out;
    }
    Login* form;
    QComboBox* phone = nullptr;
    QLineEdit* password = nullptr;
    QCheckBox* remember = nullptr;
    QPushButton* button = nullptr;
};

QPushButton* buttonWithText(QWidget* parent, const QString& text)
{
    const auto buttons = parent->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

template <class Form>
Form* findFace(QGraphicsView* view)
{
    const auto items = view->scene()->items();
    for (QGraphicsItem* item : items) {
        if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item)) {
            if (auto* form = qobject_cast<Form*>(proxy->widget()))
                return form;
        }
    }
    return nullptr;
}

// The back faces come in a turn of their own after the card's first paint.
template <class Form>
Form* faceOf(QGraphicsView* view)
{
    Form* form = nullptr;
    if (!TestKit::waitFor([view, &form] { return (form = findFace<Form>(view)) != nullptr; }, TestKit::kConditionWaitMs))
        qWarning("no such face on the card");
    return form;
}

RoundRectItem* cardOf(QGraphicsView* view)
{
    const auto items = view->scene()->items();
    for (QGraphicsItem* item : items)
        if (auto* card = qobject_cast<RoundRectItem*>(item->toGraphicsObject()))
            return card;
    return nullptr;
}

qreal angleOf(QGraphicsView* view)
{
    return static_cast<QGraphicsRotation*>(cardOf(view)->transformations().first())->angle();
}

// The faces shown, by the class of their form.
QStringList shownFaces(QGraphicsView* view)
{
    QStringList shown;
    const auto items = view->scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : items) {
        auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
        if (proxy && proxy->isVisible())
            shown << QString::fromLatin1(proxy->widget()->metaObject()->className()).section(QStringLiteral("::"), -1);
    }
    return shown;
}

QList<QSqlRecord> sellerRows()
{
    QList<QSqlRecord> rows;
    sql::sqlOperation::GetInstance()->select(QStringLiteral("t_shop_seller"), QString(), rows);
    return rows;
}

QStringList columnOf(const QList<QSqlRecord>& rows, const char* name)
{
    QStringList out;
    for (const QSqlRecord& row : rows)
        out << row.value(QLatin1String(name)).toString();
    return out;
}

void insertSeller(const QString& phone, const QString& remember, const QString& recent)
{
    sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_shop_seller"),
        {"COMPNAME", "PHONE", "COMPID", "PASSWORD", "REMEMBER", "RECENT"},
        {"1", phone, "1", "", remember, recent});
}

QMap<QString, QString> holderCookies()
{
    QMap<QString, QString> out;
    const auto cookies = Cookie::CookieHolder::GetInstance()->allCookies();
    for (const QNetworkCookie& cookie : cookies)
        out.insert(QString::fromUtf8(cookie.name()), QString::fromUtf8(cookie.value()));
    return out;
}

Widget* mainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* widget = qobject_cast<Widget*>(window))
            return widget;
    return nullptr;
}

QList<Widget*> mainWindows()
{
    return testkit::topLevelsOf<Widget>();
}

Login_POP_SafeVerified* safetyCheck()
{
    const auto dialogs = testkit::topLevelsOf<Login_POP_SafeVerified>();
    for (Login_POP_SafeVerified* dialog : dialogs)
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The account the title bar shows, masked as it shows it.
bool showsAccount(Widget* window, const QString& masked)
{
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        if (button->text().startsWith(masked))
            return true;
    return false;
}

// Whether a navigation item of the main window carries the caption.
bool navigationHas(Widget* window, const QString& caption)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text().trimmed() == caption)
            return true;
    return false;
}

// Worker threads (the action reports) log too, so the lines are kept under a lock.
QMutex debugLinesLock;
QStringList debugLines;
void captureDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&debugLinesLock);
    debugLines << message;
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Login form
    void loginPostsTheFormIntact_data();
    void loginPostsTheFormIntact();
    void loginInputChecks_data();
    void loginInputChecks();
    void loginReplyFailures_data();
    void loginReplyFailures();
    void successfulLoginHandsOverTheSession();
    void oneClickSendsOneRequest();
    void sixLoginsKeepFiveAccountsNewestFirst();
    void savingReplacesTheLoggedInAccount();
    void refusedSaveKeepsTheAccount();
    void accountNotRememberedOnAFullDiskIsTold();
    void typedPhoneOfAnUnreadableStoreIsTold();
    void rememberedPasswordLivesInTheStore_data();
    void rememberedPasswordLivesInTheStore();
    void lateStoreAnswerIsDropped();
    void backFromAnotherFaceTakesThePhone();
    void riskyLoginWaitsForTheSafetyCheck();
    void missingSecurityLibrary();
    void installerRunsOncePerProcess();
    void secretsStayOutOfTheDebugStream();

    // Company choice
    void companyAThenBLeavesOnlyB();
    void companyChoiceFailures_data();
    void companyChoiceFailures();
    void companyReplyLeftBehindChoosesNothing();

    // Card
    void cardFacesFollowTheForms_data();
    void cardFacesFollowTheForms();
    void cardTurnsBeforeItsBackFacesAreBuilt_data();
    void cardTurnsBeforeItsBackFacesAreBuilt();
    void cardTurnsWithAScaleDip();
    void cardFollowsTheViewSize();
    void opaqueCardViewIsCoveredByTheBackground_data();
    void opaqueCardViewIsCoveredByTheBackground();

    // Login window
    void cookieCarriedByNextClientAndGoneAfterLogOff_data();
    void cookieCarriedByNextClientAndGoneAfterLogOff();
    void loginRoadReachesTheMainWindow();
    void silentReLoginReachesTheCompanysRights();
    void reLoginAfterLogOffIsDropped();
    void passwordAfterTheSession_data();
    void passwordAfterTheSession();
    void firstRunFilesAreTheUsersAlone();
    void dragByTheTitleStrip_data();
    void dragByTheTitleStrip();
    void standInAccounts_data();
    void standInAccounts();

private:
    void loginWith(LoginForm& form, const QString& phone, const QString& password, bool remember = false,
                   bool connectionDropped = false);
    // Logs in on the window's login face and confirms the company chosen;
    // the main window then made, or nullptr.
    Widget* enterMainWindow(LoginView& view, const QString& phone, const QString& password);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    SessionLibrary m_library;
    TestKit::FakeLauncher m_launcher;
    FakeStore m_store;
};

void TestLogin::initTestCase()
{
    platform::SecurityLibrary::setInstance(&m_library);
    platform::ProcessLauncher::setInstance(&m_launcher);
    gui::CredentialStore::setInstance(&m_store);
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    Widget::setProcessExitForTesting([](int) {});
}

void TestLogin::init()
{
    m_service = new TestKit::FakeService;
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_library.sessionResult = platform::SecurityLibrary::Ok;
    m_store = FakeStore();
    Cookie::CookieHolder::GetInstance()->clearCookies();
}

void TestLogin::cleanup()
{
    // Main windows a test left behind go before the service they talk to.
    qDeleteAll(mainWindows());
    QTest::qWait(20);
    delete m_boxes;
    delete m_env;
    delete m_service;
}

void TestLogin::cleanupTestCase()
{
    platform::SecurityLibrary::setInstance(nullptr);
    platform::ProcessLauncher::setInstance(nullptr);
    gui::CredentialStore::setInstance(nullptr);
    Widget::setLoadingDelayForTesting({});
    Widget::setProcessExitForTesting({});
}

void TestLogin::loginWith(LoginForm& form, const QString& phone, const QString& password, bool remember,
                          bool connectionDropped)
{
    const int before = m_service->count(QStringLiteral("loginSystemBs"));
    const int all = m_service->count();
    form.type(phone, password, remember);
    form.button->click();
    QVERIFY(m_service->waitForRequests(all + 1));
    // Counted once the button is back, its answer in: a second login would
    // have come before it.
    QVERIFY(TestKit::waitFor([&form] { return form.button->isEnabled(); }, TestKit::kConditionWaitMs));
    // Qt's network layer may send a request once more on its own when the
    // server drops the connection; the click itself sends once.
    const int sent = m_service->count(QStringLiteral("loginSystemBs")) - before;
    if (connectionDropped)
        QVERIFY2(sent == 1 || sent == 2, qPrintable(QString::number(sent)));
    else
        QCOMPARE(sent, 1);
}

Widget* TestLogin::enterMainWindow(LoginView& view, const QString& phone, const QString& password)
{
    LoginControl* card = view.findChild<LoginControl*>();
    LoginForm login(faceOf<Login>(card));
    loginWith(login, phone, password);
    if (QTest::currentTestFailed())
        return nullptr;
    buttonWithText(faceOf<SeleteCompany>(card), QStringLiteral("确 定"))->click();
    return TestKit::waitFor([] { return mainWindow() != nullptr; }, TestKit::kConditionWaitMs) ? mainWindow() : nullptr;
}

// --- Login form -------------------------------------------------------------

void TestLogin::loginPostsTheFormIntact_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "demo1234";
    QTest::newRow("form characters") << "a&b=c+d%26e";
    QTest::newRow("chinese and blanks") << "密码 1&2";
}

void TestLogin::loginPostsTheFormIntact()
{
    QFETCH(QString, password);
    m_service->setReply(QStringLiteral("loginSystemBs"), ScriptedReply::error(QStringLiteral("账号或密码错误！")));
    Login form;
    LoginForm login(&form);
    loginWith(login, QStringLiteral("13800138000"), password);

    const TestKit::RecordedRequest request = m_service->requests(QStringLiteral("loginSystemBs")).first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/loginSystemBs.aspx"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("Content-Length"), QByteArray::number(request.body.size()));
    QCOMPARE(request.keys(), (QStringList{"userPhone", "ati", "password"}));
    QCOMPARE(request.field(QStringLiteral("userPhone")), QStringLiteral("13800138000"));
    QCOMPARE(request.field(QStringLiteral("ati")), QStringLiteral("fake-session"));
    QCOMPARE(request.field(QStringLiteral("password")), password);
    // Plain text goes out byte for byte; Chinese counts three bytes a character.
    if (!password.contains(QLatin1Char('&')))
        QVERIFY(request.body.endsWith("password=" + password.toUtf8()));
}

void TestLogin::loginInputChecks_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("no number") << "" << "demo1234" << "请输入用户名！";
    QTest::newRow("no password") << "13800138000" << "" << "请输入密码！";
    QTest::newRow("no number, no password") << "" << "" << "请输入用户名！";
    QTest::newRow("second digit 2") << "12800138000" << "demo1234" << "输入手机号码格式错误！";
    QTest::newRow("ten digits") << "1380013800" << "demo1234" << "输入手机号码格式错误！";
    QTest::newRow("twelve digits") << "138001380001" << "demo1234" << "输入手机号码格式错误！";
    QTest::newRow("letters") << "1380013800a" << "demo1234" << "输入手机号码格式错误！";
}

void TestLogin::loginInputChecks()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(QString, message);
    Login form;
    LoginForm login(&form);
    login.type(phone, password);
    login.button->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

void TestLogin::loginReplyFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // a box that starts with it
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("账号或密码错误！")) << "账号或密码错误！";
    QTest::newRow("not json") << ScriptedReply::raw("<html>busy</html>", "text/html") << "登录失败！";
    QTest::newRow("other result") << ScriptedReply::json(QByteArray(R"({"RESULT":"expire","DATA":{}})"))
                                  << "登录失败！";
    QTest::newRow("no result") << ScriptedReply::json(QByteArray(R"({"DATA":{}})")) << "登录失败！";
    QTest::newRow("transfer fails") << ScriptedReply::dropped() << "登录失败:";
    // Said as a time-out, not as the network layer's "operation cancelled";
    // the service has counted the login before its time-out ends it.
    QTest::newRow("time-out") << ScriptedReply::timedOut() << "登录失败:服务器响应超时，请稍后重试！";
}

void TestLogin::loginReplyFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("loginSystemBs"), reply);
    Login form;
    LoginForm login(&form);
    QSignalSpy announced(&form, &Login::loginSignal);
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"), false,
              QLatin1String(QTest::currentDataTag()) == QLatin1String("transfer fails"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY2(m_boxes->last().text.startsWith(message), qPrintable(m_boxes->last().text));
    QTRY_VERIFY(login.button->isEnabled());
    QCOMPARE(announced.count(), 0);
    QVERIFY(sellerRows().isEmpty());
    QVERIFY(holderCookies().isEmpty());
}

void TestLogin::successfulLoginHandsOverTheSession()
{
    Cookie::CookieHolder::GetInstance()->setAllCookies(QNetworkCookie::parseCookies("OLD=1; Domain=127.0.0.1; Path=/"));
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    Login form;
    LoginForm login(&form);
    QSignalSpy announced(&form, &Login::loginSignal);
    QSignalSpy keys(&form, &Login::sendSignAtiTopAppKeyParam);
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"));

    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).toString(), QStringLiteral("13800138000"));
    QCOMPARE(QJsonDocument::fromJson(announced.first().at(1).toByteArray()).object().value("DATA").toObject(),
             loginData(kOneCompany));
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.first(), (QVariantList{"fake-session", "23000001"}));
    // The holder now carries the login's session and nothing from before.
    QCOMPARE(holderCookies(), (QMap<QString, QString>{{"ZSESSION", "s1"}}));
    QVERIFY(TestKit::waitFor([this] { return m_library.calls().contains("fake-session|23000001|login"); },
                            TestKit::kConditionWaitMs));

    // The next login starts with an empty jar: it carries no cookie of the last.
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany, "ZSESSION=s2; Path=/"));
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QVERIFY(m_service->requests(QStringLiteral("loginSystemBs")).last().cookies.isEmpty());
    QCOMPARE(holderCookies(), (QMap<QString, QString>{{"ZSESSION", "s2"}}));
}

void TestLogin::oneClickSendsOneRequest()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany).delayed(300));
    Login form;
    LoginForm login(&form);
    login.type(QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QTest::mouseClick(login.button, Qt::LeftButton);
    QTest::mouseClick(login.button, Qt::LeftButton);
    QVERIFY(TestKit::waitFor([&login] { return login.button->isEnabled(); }, TestKit::kConditionWaitMs));
    QCOMPARE(m_service->count(QStringLiteral("loginSystemBs")), 1);

    SeleteCompany choice;
    MenuRightsMap rights;
    choice.setRightMap(&rights);
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100"}, "A").delayed(300));
    choice.recvLoginSignal(QStringLiteral("13800138000"), loginBody(kOneCompany));
    QPushButton* ok = buttonWithText(&choice, QStringLiteral("确 定"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(TestKit::waitFor([ok] { return ok->isEnabled(); }, TestKit::kConditionWaitMs));
    QCOMPARE(m_service->count(QStringLiteral("getCompUserInfoBs")), 1);
}

void TestLogin::sixLoginsKeepFiveAccountsNewestFirst()
{
    const QStringList phones{"13800000001", "13800000002", "13800000003",
                             "13800000004", "13800000005", "13800000006"};
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    Login form;
    LoginForm login(&form);
    for (int i = 0; i < phones.size(); ++i)
        loginWith(login, phones.at(i), QStringLiteral("secret-") + QString::number(i), i % 2 == 0);

    const QList<QSqlRecord> rows = sellerRows();
    QCOMPARE(columnOf(rows, "PHONE"), phones.mid(1));  // oldest to newest
    QCOMPARE(columnOf(rows, "RECENT"), (QStringList{"0", "0", "0", "0", "1"}));
    QCOMPARE(columnOf(rows, "REMEMBER"), (QStringList{"0", "1", "0", "1", "0"}));
    QCOMPARE(columnOf(rows, "PASSWORD"), (QStringList{"", "", "", "", ""}));
    for (const QSqlRecord& row : rows)
        for (int c = 0; c < row.count(); ++c)
            QVERIFY(!row.value(c).toString().startsWith(QStringLiteral("secret-")));
    QCOMPARE(login.numbers(), (QStringList{phones[5], phones[4], phones[3], phones[2], phones[1]}));
    QCOMPARE(login.phone->currentText(), phones[5]);
    // The account pushed out of the list takes its password with it.
    QCOMPARE(m_store.passwords, (QMap<QString, QString>{{phones[2], "secret-2"}, {phones[4], "secret-4"}}));

    // A new form lists the same accounts, the newest shown.
    Login again;
    LoginForm second(&again);
    QCOMPARE(second.numbers(), login.numbers());
    QCOMPARE(second.phone->currentText(), phones[5]);
}

void TestLogin::savingReplacesTheLoggedInAccount()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    Login form;
    LoginForm login(&form);
    loginWith(login, QStringLiteral("13800000001"), QStringLiteral("a"));
    loginWith(login, QStringLiteral("13800000002"), QStringLiteral("b"));

    // The number in the box changes while the reply is on its way: the saved
    // account is the one that logged in, and the other stays as it was.
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany).delayed(200));
    login.type(QStringLiteral("13800000001"), QStringLiteral("a"));
    login.button->click();
    login.phone->setCurrentText(QStringLiteral("13800000002"));
    QVERIFY(TestKit::waitFor([&login] { return login.button->isEnabled(); }, TestKit::kConditionWaitMs));
    QCOMPARE(columnOf(sellerRows(), "PHONE"), (QStringList{"13800000002", "13800000001"}));
    QCOMPARE(columnOf(sellerRows(), "RECENT"), (QStringList{"0", "1"}));
}

void TestLogin::refusedSaveKeepsTheAccount()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    Login form;
    LoginForm login(&form);
    loginWith(login, QStringLiteral("13800000001"), QStringLiteral("a"));
    QCOMPARE(columnOf(sellerRows(), "PHONE"), QStringList{"13800000001"});
    // The new row cannot be written: the old one stays with it.
    QList<QSqlRecord> none;
    QVERIFY(sql::sqlOperation::GetInstance()->exec(
                QStringLiteral("create trigger refuse before insert on t_shop_seller "
                               "begin select raise(abort, 'refused'); end"),
                QVariantList(), none)
            >= 0);
    auto dropTrigger = qScopeGuard([] {
        QList<QSqlRecord> ignored;
        sql::sqlOperation::GetInstance()->exec(QStringLiteral("drop trigger refuse"), QVariantList(), ignored);
    });
    loginWith(login, QStringLiteral("13800000001"), QStringLiteral("a"));
    QCOMPARE(columnOf(sellerRows(), "PHONE"), QStringList{"13800000001"});
}

// On a full disk the account that logged in cannot be remembered: the login
// goes on, and the seller is told why the account will not be offered next
// time; the cause is in the error log.
void TestLogin::accountNotRememberedOnAFullDiskIsTold()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    Login form;
    LoginForm login(&form);
    QSignalSpy announced(&form, &Login::loginSignal);
    TestKit::FullDisk full(TestKit::FullDisk::pastTheLogOf(m_env->path(QStringLiteral("DB/user.data"))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^account not remembered: \"[^\"]+\"$")));
    m_boxes->clear();
    loginWith(login, QStringLiteral("13800000007"), QStringLiteral("secret"), true);
    QCOMPARE(announced.count(), 1);
    QTRY_COMPARE(m_boxes->texts(), QStringList{QStringLiteral("账号信息保存失败，下次登录需重新输入账号！")});
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(sellerRows().isEmpty());
}

// A remembered phone typed while the accounts cannot be read: told as the
// list's failed read is, never taken for an account not remembered.
void TestLogin::typedPhoneOfAnUnreadableStoreIsTold()
{
    insertSeller(QStringLiteral("13800000001"), QStringLiteral("1"), QStringLiteral("1"));
    m_store.passwords.insert(QStringLiteral("13800000001"), QStringLiteral("remembered"));
    Login form;
    LoginForm login(&form);
    QTRY_COMPARE(login.password->text(), QStringLiteral("remembered"));
    login.phone->setCurrentText(QString());
    QList<QSqlRecord> none;
    QVERIFY(sql::sqlOperation::GetInstance()->exec(QStringLiteral("alter table t_shop_seller rename to gone"),
                                                   QVariantList(), none)
            >= 0);
    m_boxes->clear();
    login.phone->setCurrentText(QStringLiteral("13800000001"));
    QTRY_COMPARE(m_boxes->texts(), QStringList{QStringLiteral("已记住的账号读取失败！")});
    QCOMPARE(login.password->text(), QString());
    QVERIFY(!login.remember->isChecked());
}

void TestLogin::rememberedPasswordLivesInTheStore_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("store");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("remember");
    QTest::newRow("ticked") << true << true << "p&ss+1%" << "1";
    QTest::newRow("not ticked") << false << true << "" << "0";
    QTest::newRow("ticked, no credential store") << true << false << "" << "1";
}

void TestLogin::rememberedPasswordLivesInTheStore()
{
    QFETCH(bool, tick);
    QFETCH(bool, store);
    QFETCH(QString, shown);
    QFETCH(QString, remember);
    m_store.available = store;
    m_store.later = true;
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    {
        Login form;
        LoginForm login(&form);
        loginWith(login, QStringLiteral("13800138000"), QStringLiteral("p&ss+1%"), tick);
        // The form shows what was remembered, not what was typed.
        QTRY_COMPARE(login.password->text(), shown);
        QCOMPARE(login.remember->isChecked(), !shown.isEmpty());
    }
    const QList<QSqlRecord> rows = sellerRows();
    QCOMPARE(columnOf(rows, "PHONE"), QStringList{"13800138000"});
    QCOMPARE(columnOf(rows, "REMEMBER"), QStringList{remember});
    QCOMPARE(columnOf(rows, "PASSWORD"), QStringList{QString()});

    Login form;
    LoginForm login(&form);
    QCOMPARE(login.phone->currentText(), QStringLiteral("13800138000"));
    QTRY_COMPARE(m_store.answered, m_store.asked);
    QCOMPARE(login.password->text(), shown);
    QCOMPARE(login.remember->isChecked(), !shown.isEmpty());

    // Unticked at the next login: the store forgets the password.
    if (tick && store) {
        loginWith(login, QStringLiteral("13800138000"), QStringLiteral("other"), false);
        QVERIFY(m_store.passwords.isEmpty());
        Login third;
        QTRY_COMPARE(m_store.answered, m_store.asked);
        QCOMPARE(LoginForm(&third).password->text(), QString());
    }
}

void TestLogin::lateStoreAnswerIsDropped()
{
    insertSeller(QStringLiteral("13800000001"), QStringLiteral("1"), QStringLiteral("0"));
    insertSeller(QStringLiteral("13800000002"), QStringLiteral("0"), QStringLiteral("1"));
    m_store.passwords.insert(QStringLiteral("13800000001"), QStringLiteral("remembered"));
    m_store.later = true;
    Login form;
    LoginForm login(&form);
    QCOMPARE(login.numbers(), (QStringList{"13800000002", "13800000001"}));
    QCOMPARE(login.phone->currentText(), QStringLiteral("13800000002"));

    // The remembered account is chosen, then a number the table does not know
    // is typed before the store answers: the answer no longer counts.
    login.password->setText(QStringLiteral("typed"));
    login.phone->setCurrentIndex(1);
    login.phone->setCurrentText(QStringLiteral("13900000000"));
    QTRY_COMPARE(m_store.answered, m_store.asked);
    QCOMPARE(login.password->text(), QStringLiteral("typed"));
    QVERIFY(!login.remember->isChecked());

    // Chosen and left alone, it is filled in.
    login.phone->setCurrentIndex(1);
    QVERIFY(TestKit::waitFor([&login] { return login.password->text() == QStringLiteral("remembered"); },
                            TestKit::kConditionWaitMs));
    QVERIFY(login.remember->isChecked());
    // Text that is no mobile number clears the field at once.
    login.phone->setCurrentText(QStringLiteral("1380"));
    QCOMPARE(login.password->text(), QString());
    QVERIFY(!login.remember->isChecked());
}

void TestLogin::backFromAnotherFaceTakesThePhone()
{
    insertSeller(QStringLiteral("13800000001"), QStringLiteral("1"), QStringLiteral("1"));
    m_store.passwords.insert(QStringLiteral("13800000001"), QStringLiteral("remembered"));
    m_store.later = true;
    Login form;
    LoginForm login(&form);
    QVERIFY(TestKit::waitFor([&login] { return login.password->text() == QStringLiteral("remembered"); },
                            TestKit::kConditionWaitMs));

    form.recvBackLoadSignal(QString());
    QCOMPARE(login.phone->currentText(), QStringLiteral("13800000001"));
    QCOMPARE(login.password->text(), QStringLiteral("remembered"));

    // The registered number comes back; the store's late answer for it does
    // not fill the field that the new account must type.
    login.phone->setCurrentText(QStringLiteral("13800000009"));
    form.recvBackLoadSignal(QStringLiteral("13800000001"));
    QTRY_COMPARE(m_store.answered, m_store.asked);
    QCOMPARE(login.phone->currentText(), QStringLiteral("13800000001"));
    QCOMPARE(login.password->text(), QString());
    QVERIFY(!login.remember->isChecked());
}

void TestLogin::riskyLoginWaitsForTheSafetyCheck()
{
    m_service->setReply(QStringLiteral("loginSystemBs"),
                        ScriptedReply::success(loginData(kOneCompany, QStringLiteral("true"))));
    Login form;
    LoginForm login(&form);
    QSignalSpy announced(&form, &Login::loginSignal);
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QCOMPARE(announced.count(), 0);
    QVERIFY(sellerRows().isEmpty());

    const QByteArray verified = loginBody(kOneCompany);
    form.recvSafeVerifySignal(QStringLiteral("13800138000"), verified);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first(), (QVariantList{"13800138000", verified}));
    QCOMPARE(columnOf(sellerRows(), "PHONE"), QStringList{"13800138000"});
}

void TestLogin::missingSecurityLibrary()
{
    m_library.sessionResult = platform::SecurityLibrary::NotAvailable;
    Login form;
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("获取安全锁ati失败"));
    QVERIFY(m_launcher.waited().isEmpty());

    // The login still goes, with an empty session string.
    LoginForm login(&form);
    m_service->setReply(QStringLiteral("loginSystemBs"), ScriptedReply::error(QStringLiteral("x")));
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QCOMPARE(m_service->last().field(QStringLiteral("ati")), QString());
}

void TestLogin::installerRunsOncePerProcess()
{
    // The form's flag lives as long as the process: this is the one test that
    // sets it.
    QVERIFY(!Login::installerStarted());
    m_library.sessionResult = platform::SecurityLibrary::RunInstaller;
    {
        Login first;
        Login second;
    }
    QCOMPARE(m_launcher.waited(), QStringList{QCoreApplication::applicationDirPath() + "/aliedit.exe /S"});
    QVERIFY(Login::installerStarted());
    QCOMPARE(m_boxes->count(), 0);  // the session string came all the same
}

void TestLogin::secretsStayOutOfTheDebugStream()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany, "ZSESSION=cookie-4711; Path=/"));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100"}, "A"));
    {
        QMutexLocker lock(&debugLinesLock);
        debugLines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    {
        LoginView view;
        LoginControl* card = view.findChild<LoginControl*>();
        LoginForm login(faceOf<Login>(card));
        loginWith(login, QStringLiteral("13800138000"), QStringLiteral("Pa55-4711"));
        QPushButton* ok = buttonWithText(faceOf<SeleteCompany>(card), QStringLiteral("确 定"));
        ok->click();
        QVERIFY(TestKit::waitFor([this] { return m_service->count(QStringLiteral("getCompUserInfoBs")) == 1; },
                                TestKit::kConditionWaitMs));
        QVERIFY(TestKit::waitFor([] { return mainWindow() != nullptr; }, TestKit::kConditionWaitMs));
        view.recvPasswordModified(QStringLiteral("New-4711"));
        QVERIFY(TestKit::waitFor([this] { return m_service->count(QStringLiteral("getCompUserInfoBs")) == 2; },
                                TestKit::kConditionWaitMs));
        QVERIFY(m_service->waitForQuiet());
    }
    qInstallMessageHandler(previous);
    QMutexLocker lock(&debugLinesLock);
    const QString all = debugLines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("loginSystemBs")), "the requests were logged");
    for (const char* secret : {"Pa55-4711", "New-4711", "fake-session", "cookie-4711", "secret-4711", "sess-4711"})
        QVERIFY2(!all.contains(QLatin1String(secret)), secret);
}

// --- Company choice ---------------------------------------------------------

void TestLogin::companyAThenBLeavesOnlyB()
{
    Cookie::CookieHolder::GetInstance()->setAllCookies(
        QNetworkCookie::parseCookies("ZSESSION=s1; Domain=127.0.0.1; Path=/"));
    MenuRightsMap rights;
    SeleteCompany choice;
    choice.setRightMap(&rights);
    QSignalSpy finished(&choice, &SeleteCompany::sendLoadFinishedSignal);
    const QJsonObject a = company("甲公司", "2001", "13800000011");
    const QJsonObject b = company("乙公司", "2002", "13800000022");
    choice.recvLoginSignal(QStringLiteral("13800138000"), loginBody({a, b}));
    auto* combo = choice.findChild<QComboBox*>();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("甲公司"));
    QPushButton* ok = buttonWithText(&choice, QStringLiteral("确 定"));

    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100", "200"}, "A"));
    ok->click();
    QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    TestKit::RecordedRequest request = m_service->last();
    QCOMPARE(request.path, QStringLiteral("/getCompUserInfoBs.aspx"));
    QCOMPARE(request.keys(), (QStringList{"accId", "compId", "userPhone"}));
    QCOMPARE(request.field(QStringLiteral("accId")), QStringLiteral("10001"));
    QCOMPARE(request.field(QStringLiteral("compId")), QStringLiteral("2001"));
    QCOMPARE(request.field(QStringLiteral("userPhone")), QStringLiteral("13800000011"));
    QCOMPARE(request.cookies.value(QStringLiteral("ZSESSION")), QStringLiteral("s1"));
    QCOMPARE(rights.keys(), (QStringList{"100", "200"}));
    QCOMPARE(finished.last(), (QVariantList{"13800138000", a}));

    combo->setCurrentIndex(1);
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100", "300"}, "B"));
    ok->click();
    QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(m_service->last().field(QStringLiteral("compId")), QStringLiteral("2002"));
    QCOMPARE(rights.keys(), (QStringList{"100", "300"}));
    QCOMPARE(rights.value(QStringLiteral("100")), (QStringList{"B100", "B"}));
    QCOMPARE(finished.last(), (QVariantList{"13800138000", b}));
}

void TestLogin::companyChoiceFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("没有权限")) << "没有权限";
    QTest::newRow("not json") << ScriptedReply::raw("oops", "text/plain") << "登录失败，请重试！";
    QTest::newRow("transfer fails") << ScriptedReply::dropped() << "登录失败，请重试！";
}

void TestLogin::companyChoiceFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    MenuRightsMap rights{{"900", {"角色管理", "9"}}};
    SeleteCompany choice;
    choice.setRightMap(&rights);
    QSignalSpy finished(&choice, &SeleteCompany::sendLoadFinishedSignal);
    choice.recvLoginSignal(QStringLiteral("13800138000"), loginBody(kOneCompany));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), reply);
    QPushButton* ok = buttonWithText(&choice, QStringLiteral("确 定"));
    ok->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rights.keys(), QStringList{"900"});
    QVERIFY(ok->isEnabled());

    // A login reply that is no success leaves the list as it was.
    choice.recvLoginSignal(QStringLiteral("13800138000"), QByteArray(R"({"RESULT":"error"})"));
    QCOMPARE(choice.findChild<QComboBox*>()->count(), 1);
}

void TestLogin::companyReplyLeftBehindChoosesNothing()
{
    MenuRightsMap rights;
    SeleteCompany choice;
    choice.setRightMap(&rights);
    QSignalSpy finished(&choice, &SeleteCompany::sendLoadFinishedSignal);
    QSignalSpy back(&choice, &SeleteCompany::backLoadSignal);
    choice.recvLoginSignal(QStringLiteral("13800138000"), loginBody(kOneCompany));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100"}, "A").delayed(200));
    buttonWithText(&choice, QStringLiteral("确 定"))->click();
    // Back to the login before the rights have come.
    buttonWithText(&choice, QStringLiteral("返回登录"))->click();
    QCOMPARE(back.count(), 1);
    QTRY_VERIFY(testkit::transfersDone(&choice));  // the late rights are in, or dropped
    QCOMPARE(finished.count(), 0);
    QVERIFY(rights.isEmpty());
}

// --- Card -------------------------------------------------------------------

void TestLogin::cardFacesFollowTheForms_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("face");
    QTest::addColumn<qreal>("angle");
    QTest::newRow("at start") << QStringList() << "Login" << 0.0;
    QTest::newRow("registration") << QStringList{"register"} << "Registered" << 180.0;
    QTest::newRow("registration and back") << QStringList{"register", "registerBack"} << "Login" << 0.0;
    QTest::newRow("recovery") << QStringList{"recovery"} << "RecoveryPwd" << 180.0;
    QTest::newRow("recovery and back") << QStringList{"recovery", "recoveryBack"} << "Login" << 0.0;
    QTest::newRow("logged in") << QStringList{"login"} << "SeleteCompany" << 180.0;
    QTest::newRow("company back link") << QStringList{"login", "companyBack"} << "Login" << 0.0;
    QTest::newRow("log off") << QStringList{"login", "reLogin"} << "Login" << 0.0;
    QTest::newRow("company back while registering") << QStringList{"register", "companyBack"} << "Registered"
                                                    << 180.0;
    QTest::newRow("login while recovering") << QStringList{"recovery", "login"} << "RecoveryPwd" << 180.0;
    QTest::newRow("log off on the login face") << QStringList{"reLogin"} << "Login" << 0.0;
    QTest::newRow("round trip") << QStringList{"register", "registerBack", "login", "companyBack", "recovery"}
                                << "RecoveryPwd" << 180.0;
}

void TestLogin::cardFacesFollowTheForms()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, face);
    QFETCH(qreal, angle);
    QGraphicsScene scene(0, 0, 900, 700);
    LoginControl card(QSize(3, 3), &scene);
    card.setFixedSize(900, 700);
    card.show();
    auto* login = faceOf<Login>(&card);
    auto* registered = faceOf<Registered>(&card);
    auto* recovery = faceOf<RecoveryPwd>(&card);
    auto* choice = faceOf<SeleteCompany>(&card);
    QVERIFY(TestKit::waitFor([&card] { return shownFaces(&card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    for (const QString& step : qAsConst(steps)) {
        // The forms' own controls send the signals the card follows.
        if (step == QLatin1String("register"))
            buttonWithText(login, QStringLiteral("立即注册LumetaShopwarden"))->click();
        else if (step == QLatin1String("recovery"))
            buttonWithText(login, QStringLiteral("忘记密码"))->click();
        else if (step == QLatin1String("login"))
            emit login->loginSignal(QStringLiteral("13800138000"), loginBody(kOneCompany));
        else if (step == QLatin1String("registerBack"))
            buttonWithText(registered, QStringLiteral("返回登录"))->click();
        else if (step == QLatin1String("recoveryBack"))
            buttonWithText(recovery, QStringLiteral("返回登录"))->click();
        else if (step == QLatin1String("companyBack"))
            buttonWithText(choice, QStringLiteral("返回登录"))->click();
        else if (step == QLatin1String("reLogin"))
            emit card.reLogin();
        QTest::qWait(20);
    }
    // The faces change at once; the turn takes its half second.
    QCOMPARE(shownFaces(&card), QStringList{face});
    QVERIFY(TestKit::waitFor([&card, angle] { return angleOf(&card) == angle && cardOf(&card)->scale() == 1.0; },
                            TestKit::kConditionWaitMs));
    QTest::qWait(50);
    TestKit::saveScreenshot(&card, QStringLiteral("login_card_") + face);
}

// A turn asked for before the back faces are built (the card not painted
// yet) builds them first: the card turns to the face asked for, and the
// company face gets the login that turned it.
void TestLogin::cardTurnsBeforeItsBackFacesAreBuilt_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("face");
    QTest::newRow("registration") << "register" << "Registered";
    QTest::newRow("recovery") << "recovery" << "RecoveryPwd";
    QTest::newRow("logged in") << "login" << "SeleteCompany";
}

void TestLogin::cardTurnsBeforeItsBackFacesAreBuilt()
{
    QFETCH(QString, step);
    QFETCH(QString, face);
    QGraphicsScene scene(0, 0, 900, 700);
    MenuRightsMap rights;
    LoginControl card(QSize(3, 3), &scene);
    card.setRightMap(&rights);
    auto* login = findFace<Login>(&card);
    QVERIFY(login);
    QVERIFY(!findFace<Registered>(&card));
    // The machine enters the login face in the first turn of the loop.
    QVERIFY(TestKit::waitFor([&card] { return shownFaces(&card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    if (step == QLatin1String("register"))
        emit login->openRegistered();
    else if (step == QLatin1String("recovery"))
        emit login->recoveryPwdSignal();
    else
        emit login->loginSignal(QStringLiteral("13800138000"), loginBody(kOneCompany));
    QVERIFY(TestKit::waitFor([&card, face] { return shownFaces(&card) == QStringList{face}; },
                            TestKit::kConditionWaitMs));
    QVERIFY(TestKit::waitFor([&card] { return angleOf(&card) == 180.0; }, TestKit::kConditionWaitMs));
    if (step == QLatin1String("login")) {
        auto* companies = faceOf<SeleteCompany>(&card)->findChild<QComboBox*>();
        QCOMPARE(companies->count(), 1);
        QCOMPARE(companies->itemText(0), QStringLiteral("示例商贸有限公司"));
    }
}

void TestLogin::cardTurnsWithAScaleDip()
{
    QGraphicsScene scene(0, 0, 900, 700);
    LoginControl card(QSize(3, 3), &scene);
    card.show();
    QVERIFY(TestKit::waitFor([&card] { return shownFaces(&card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    RoundRectItem* item = cardOf(&card);
    emit faceOf<Login>(&card)->openRegistered();
    // Halfway through the turn the card is at its smallest. The turn is held
    // there, since a loaded machine may draw no frame near the middle.
    auto* flip = card.findChild<QParallelAnimationGroup*>();
    QVERIFY(flip);
    QVERIFY(TestKit::waitFor([flip] { return flip->state() == QAbstractAnimation::Running; },
                            TestKit::kConditionWaitMs));
    flip->pause();
    flip->setCurrentTime(flip->duration() / 2);
    QVERIFY2(qAbs(item->scale() - 0.7) < 0.01, qPrintable(QString::number(item->scale())));
    QVERIFY2(qAbs(angleOf(&card) - 90.0) < 1.0, qPrintable(QString::number(angleOf(&card))));
    flip->setCurrentTime(flip->duration() / 4);
    QVERIFY(item->scale() > 0.7 && item->scale() < 1.0);
    flip->resume();
    QVERIFY(TestKit::waitFor([&card] { return angleOf(&card) == 180.0; }, TestKit::kConditionWaitMs));
    QCOMPARE(item->scale(), 1.0);
    // The outline only: nothing fills the card.
    QCOMPARE(item->boundingRect(), QRectF(-1.5, -1.5, 4, 4));
    QVERIFY(!item->fill());
}

void TestLogin::opaqueCardViewIsCoveredByTheBackground_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("2560x1440") << QSize(2560, 1440);
}

// The window paints no background under the card view: every pixel of the
// view must be painted by the background picture, whatever the window size.
void TestLogin::opaqueCardViewIsCoveredByTheBackground()
{
    QFETCH(QSize, size);
    LoginView view;
    view.setGeometry(QRect(QPoint(0, 0), size));
    LoginControl* card = view.findChild<LoginControl*>();
    QVERIFY(card);
    QVERIFY(card->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    QTRY_COMPARE(card->size(), QSize(size.width(), size.height() - 30));
    // The background is the item of the largest extent in the scene.
    QRectF background;
    const QList<QGraphicsItem*> items = card->scene()->items();
    for (QGraphicsItem* item : items) {
        const QRectF rect = item->sceneBoundingRect();
        if (rect.width() * rect.height() > background.width() * background.height())
            background = rect;
    }
    const QRectF shown = card->mapToScene(card->viewport()->rect()).boundingRect();
    QVERIFY2(background.contains(shown), qPrintable(QStringLiteral("background %1,%2 %3x%4, view %5,%6 %7x%8")
                                                        .arg(background.x()).arg(background.y())
                                                        .arg(background.width()).arg(background.height())
                                                        .arg(shown.x()).arg(shown.y())
                                                        .arg(shown.width()).arg(shown.height())));
}

void TestLogin::cardFollowsTheViewSize()
{
    QGraphicsScene scene(0, 0, 800, 600);
    LoginControl card(QSize(3, 3), &scene);
    card.setFixedSize(800, 600);
    card.show();
    RoundRectItem* item = cardOf(&card);
    QVERIFY(TestKit::waitFor([&card] { return shownFaces(&card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    // Every face's top edge at (600 - 532) / 2 + 175 = 209; the login face is 260 high.
    QCOMPARE(item->pos(), QPointF(400, 209 + 130));
    // A scene of the view's size is shown as it is, so the faces stay sharp.
    QVERIFY(card.transform().isIdentity());

    emit faceOf<Login>(&card)->openRegistered();
    QVERIFY(TestKit::waitFor([item] { return item->pos() == QPointF(400, 209 + 225); }, TestKit::kConditionWaitMs));

    // Narrower: the card stays until the next turn, which takes the new place.
    scene.setSceneRect(0, 0, 700, 600);
    card.setFixedSize(700, 600);
    QTest::qWait(20);
    QCOMPARE(item->pos(), QPointF(400, 209 + 225));
    buttonWithText(faceOf<Registered>(&card), QStringLiteral("返回登录"))->click();
    QVERIFY(TestKit::waitFor([item] { return item->pos() == QPointF(350, 209 + 130); }, TestKit::kConditionWaitMs));

    // Wider, on another face: the card moves at once, to the login face's height.
    emit faceOf<Login>(&card)->recoveryPwdSignal();
    QVERIFY(TestKit::waitFor([item] { return item->pos() == QPointF(350, 209 + 135); }, TestKit::kConditionWaitMs));
    scene.setSceneRect(0, 0, 1000, 600);
    card.setFixedSize(1000, 600);
    QTest::qWait(20);
    QCOMPARE(item->pos(), QPointF(500, 209 + 130));

    // A scene larger than the view is fitted in.
    scene.setSceneRect(0, 0, 2000, 600);
    card.setFixedSize(1001, 600);
    QVERIFY(TestKit::waitFor([&card] { return card.transform().m11() < 0.6; }, TestKit::kConditionWaitMs));
    QCOMPARE(card.transform().m11(), card.transform().m22());
}

// --- Login window -----------------------------------------------------------

void TestLogin::cookieCarriedByNextClientAndGoneAfterLogOff_data()
{
    QTest::addColumn<bool>("logOff");  // else "返回登录" from the company choice
    QTest::newRow("log off") << true;
    QTest::newRow("back from the company choice") << false;
}

// Every road back to the login face leaves the process-wide holder empty: the
// next request from it (a registration of another number) carries no session.
void TestLogin::cookieCarriedByNextClientAndGoneAfterLogOff()
{
    QFETCH(bool, logOff);
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany, "ZSESSION=s1; Path=/"));
    m_service->setReply(QStringLiteral("queryShopInfo"), ScriptedReply::success(QJsonArray()));
    LoginView view;
    LoginControl* card = view.findChild<LoginControl*>();
    LoginForm login(faceOf<Login>(card));
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("demo1234"));

    const QUrl probe = m_service->url(QStringLiteral("queryShopInfo"));
    {
        Client::CHttpBase client;
        QSignalSpy replied(&client, &Client::CHttpBase::signReadDatas);
        client.startRequest(probe, QString(), QStringLiteral("probe"));
        QVERIFY(replied.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QCOMPARE(m_service->last().cookies.value(QStringLiteral("ZSESSION")), QStringLiteral("s1"));
    }

    if (logOff) {
        view.logOff();
    } else {
        QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"SeleteCompany"}; },
                                TestKit::kConditionWaitMs));
        buttonWithText(faceOf<SeleteCompany>(card), QStringLiteral("返回登录"))->click();
    }
    QVERIFY(holderCookies().isEmpty());
    QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    {
        Client::CHttpBase client;
        QSignalSpy replied(&client, &Client::CHttpBase::signReadDatas);
        client.startRequest(probe, QString(), QStringLiteral("probe"));
        QVERIFY(replied.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QVERIFY(m_service->last().cookies.isEmpty());
    }
}

void TestLogin::loginRoadReachesTheMainWindow()
{
    // The stand-in's second account: two companies with rights of their own.
    LoginView view;
    view.setGeometry(0, 0, 1280, 800);
    LoginControl* card = view.findChild<LoginControl*>();
    LoginForm login(faceOf<Login>(card));
    auto* choice = faceOf<SeleteCompany>(card);
    auto* combo = choice->findChild<QComboBox*>();
    QSignalSpy chosen(card, &LoginControl::sendLoadFinishedSignal);
    login.type(QStringLiteral("13900139000"), QStringLiteral("demo1234"));
    QTest::qWait(200);
    TestKit::saveScreenshot(&view, QStringLiteral("login_face"));

    loginWith(login, QStringLiteral("13900139000"), QStringLiteral("demo1234"));
    QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"SeleteCompany"}; },
                            TestKit::kConditionWaitMs));
    QCOMPARE(combo->count(), 2);
    QVERIFY(TestKit::waitFor([card] { return angleOf(card) == 180.0; }, TestKit::kConditionWaitMs));
    combo->setCurrentIndex(1);
    QTest::qWait(200);
    TestKit::saveScreenshot(&view, QStringLiteral("login_company_face"));

    buttonWithText(choice, QStringLiteral("确 定"))->click();
    QVERIFY(chosen.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(chosen.last().at(0).toString(), QStringLiteral("13900139000"));
    QVERIFY(!view.isVisible());
    QPointer<Widget> first = mainWindow();
    QVERIFY(first);
    QVERIFY(TestKit::waitFor([&first] { return first->isVisible(); }, TestKit::kConditionWaitMs));
    QVERIFY(showsAccount(first, QStringLiteral("139****9001")));
    // The shop branch holds the trade, print and ship pages only.
    QVERIFY(navigationHas(first, QStringLiteral("待处理交易")));
    QVERIFY(!navigationHas(first, QStringLiteral("角色管理")));
    const TestKit::RecordedRequest rightsRequest = m_service->requests(QStringLiteral("getCompUserInfoBs")).last();
    QCOMPARE(rightsRequest.field(QStringLiteral("compId")), QStringLiteral("2102"));
    QCOMPARE(rightsRequest.field(QStringLiteral("userPhone")), QStringLiteral("13900139001"));
    QVERIFY(!rightsRequest.cookies.value(QStringLiteral("ZSESSION")).isEmpty());
    first->setGeometry(0, 0, 1280, 750);
    QTest::qWait(50);
    TestKit::saveScreenshot(first, QStringLiteral("login_main_window"));

    // Company switch: back on the company face with the last choice; the
    // session waits there, the rights are gone.
    const QMap<QString, QString> session = holderCookies();
    QVERIFY(!session.isEmpty());
    emit first->switchCompany();
    QVERIFY(view.isVisible());
    QVERIFY(!first->isVisible());
    QCOMPARE(shownFaces(card), QStringList{"SeleteCompany"});
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(holderCookies().isEmpty());

    // Choosing again replaces the main window; the session is back.
    combo->setCurrentIndex(0);
    buttonWithText(choice, QStringLiteral("确 定"))->click();
    QVERIFY(chosen.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(m_service->requests(QStringLiteral("getCompUserInfoBs")).last().cookies.value("ZSESSION"),
             session.value(QStringLiteral("ZSESSION")));
    QCOMPARE(holderCookies(), session);
    QVERIFY(TestKit::waitFor([&first] { return first.isNull(); }, TestKit::kConditionWaitMs));
    Widget* second = mainWindow();
    QVERIFY(second);
    QVERIFY(TestKit::waitFor([second] { return second->isVisible(); }, TestKit::kConditionWaitMs));
    QVERIFY(showsAccount(second, QStringLiteral("139****9000")));
    QVERIFY(navigationHas(second, QStringLiteral("角色管理")));

    // Log off: the login face, no session; the main window stays, hidden.
    emit second->logOff();
    QVERIFY(view.isVisible());
    QVERIFY(second->isHidden());
    QVERIFY(holderCookies().isEmpty());
    QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    QCOMPARE(mainWindows().size(), 1);
}

void TestLogin::silentReLoginReachesTheCompanysRights()
{
    const QJsonObject chosen = company("示例商贸有限公司", "2001", "13911112222");
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess({chosen}));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100", "200"}, "A"));
    LoginView view;
    Widget* window = enterMainWindow(view, QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QVERIFY(window);

    // The title bar's password change reaches the login window through the
    // main window; the re-login sends the account as typed at login.
    m_service->clearRequests();
    m_service->setReply(QStringLiteral("loginSystemBs"),
                        loginSuccess({company("别的公司", "3001", "13700000000"), chosen,
                                      company("示例商贸有限公司", "2009", "13700000009")},
                                     "ZSESSION=re1; Path=/"));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"900"}, "R"));
    emit window->notifyPasswordModified(QStringLiteral("n&w+p%1"));
    QVERIFY(TestKit::waitFor([this] { return m_service->count(QStringLiteral("getCompUserInfoBs")) == 1; },
                            TestKit::kConditionWaitMs));
    const TestKit::RecordedRequest relogin = m_service->requests(QStringLiteral("loginSystemBs")).first();
    QCOMPARE(relogin.keys(), (QStringList{"userPhone", "ati", "password"}));
    QCOMPARE(relogin.field(QStringLiteral("userPhone")), QStringLiteral("13800138000"));
    QCOMPARE(relogin.field(QStringLiteral("ati")), QStringLiteral("fake-session"));
    QCOMPARE(relogin.field(QStringLiteral("password")), QStringLiteral("n&w+p%1"));

    const TestKit::RecordedRequest rights = m_service->requests(QStringLiteral("getCompUserInfoBs")).first();
    QCOMPARE(rights.field(QStringLiteral("accId")), QStringLiteral("10001"));
    QCOMPARE(rights.field(QStringLiteral("compId")), QStringLiteral("2001"));
    QCOMPARE(rights.field(QStringLiteral("userPhone")), QStringLiteral("13911112222"));
    QCOMPARE(rights.cookies.value(QStringLiteral("ZSESSION")), QStringLiteral("re1"));
    QTRY_VERIFY(testkit::transfersDone(faceOf<SeleteCompany>(view.findChild<LoginControl*>())));
    QVERIFY(m_service->waitForQuiet());
    // The main window and its rights stay as they were.
    QCOMPARE(mainWindow(), window);
    QCOMPARE(holderCookies(), (QMap<QString, QString>{{"ZSESSION", "re1"}}));
}

void TestLogin::reLoginAfterLogOffIsDropped()
{
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100"}, "A"));
    LoginView view;
    QVERIFY(enterMainWindow(view, QStringLiteral("13800138000"), QStringLiteral("demo1234")));

    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany, "ZSESSION=late").delayed(200));
    view.recvPasswordModified(QStringLiteral("new"));
    view.logOff();
    QVERIFY(m_service->waitForQuiet());
    // The logged-off user's session does not come back with the late reply.
    QVERIFY(holderCookies().isEmpty());
    QCOMPARE(m_service->count(QStringLiteral("getCompUserInfoBs")), 1);
}

void TestLogin::passwordAfterTheSession_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("logOff");  // else back from the company choice
    QTest::addColumn<QString>("shown");
    for (const bool logOff : {true, false}) {
        const char* road = logOff ? "log off" : "back from the company choice";
        QTest::addRow("not ticked, %s", road) << false << true << logOff << "";
        QTest::addRow("ticked, %s", road) << true << true << logOff << "Pw-hG-7731x";
        QTest::addRow("ticked, no credential store, %s", road) << true << false << logOff << "";
    }
}

// Back on the login face after a session, the next person at the desk finds
// the account and only a password the user asked to remember.
void TestLogin::passwordAfterTheSession()
{
    QFETCH(bool, tick);
    QFETCH(bool, store);
    QFETCH(bool, logOff);
    QFETCH(QString, shown);
    m_store.available = store;
    m_store.later = true;
    insertSeller(QStringLiteral("13800000007"), QStringLiteral("0"), QStringLiteral("0"));
    m_service->setReply(QStringLiteral("loginSystemBs"), loginSuccess(kOneCompany));
    m_service->setReply(QStringLiteral("getCompUserInfoBs"), rightsReply({"100"}, "A"));
    LoginView view;
    LoginControl* card = view.findChild<LoginControl*>();
    LoginForm login(faceOf<Login>(card));
    auto* choice = faceOf<SeleteCompany>(card);
    loginWith(login, QStringLiteral("13800138000"), QStringLiteral("Pw-hG-7731x"), tick);
    QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"SeleteCompany"}; },
                            TestKit::kConditionWaitMs));
    if (logOff) {
        buttonWithText(choice, QStringLiteral("确 定"))->click();
        QVERIFY(TestKit::waitFor([] { return mainWindow() != nullptr; }, TestKit::kConditionWaitMs));
        Widget* window = mainWindow();
        QVERIFY(TestKit::waitFor([window] { return window->isVisible(); }, TestKit::kConditionWaitMs));
        auto* menu = window->findChild<QDialog*>(QStringLiteral("accountMenu"));
        QVERIFY(menu);
        buttonWithText(menu, QStringLiteral("退出登录"))->click();
        QVERIFY(view.isVisible());
    } else {
        buttonWithText(choice, QStringLiteral("返回登录"))->click();
    }
    QVERIFY(TestKit::waitFor([card] { return shownFaces(card) == QStringList{"Login"}; }, TestKit::kConditionWaitMs));
    // The store answers on a later turn; it holds nothing that could come
    // later for an empty field (below).
    QTRY_COMPARE(login.password->text(), shown);
    QCOMPARE(login.remember->isChecked(), !shown.isEmpty());
    QCOMPARE(login.phone->currentText(), QStringLiteral("13800138000"));
    QCOMPARE(login.numbers(), (QStringList{"13800138000", "13800000007"}));
    QCOMPARE(m_store.passwords.value(QStringLiteral("13800138000")), tick && store ? shown : QString());

    // One click on "登 录" no longer logs anyone in without the password.
    const int logins = m_service->count(QStringLiteral("loginSystemBs"));
    if (shown.isEmpty()) {
        login.button->click();
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("请输入密码！"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(QStringLiteral("loginSystemBs")), logins);
    }
}

namespace {
// Every folder and file below root, by its path below home ("/" ending a
// folder's), with its mode.
QMap<QString, QString> modesBelow(const QString& home, const QString& root)
{
    QMap<QString, QString> modes;
    QStringList paths{root};
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths << walk.next();
    for (const QString& path : qAsConst(paths)) {
        const QString kind = QFileInfo(path).isDir() ? QStringLiteral("/") : QString();
        modes.insert(QDir(home).relativeFilePath(path) + kind, TestKit::fileMode(path));
    }
    return modes;
}
} // namespace

// A first run with a fresh home and the usual umask, from the login to the
// main window and its template refresh: everything it makes below the home
// is the user's alone; the installation's files keep their modes.
void TestLogin::firstRunFilesAreTheUsersAlone()
{
    const mode_t keptMask = ::umask(022);
    const auto restoreMask = qScopeGuard([keptMask] { ::umask(keptMask); });
    const QString home = m_env->homeDir();
    QVERIFY(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    const QStringList installed{QStringLiteral("config.ini"), QStringLiteral("DB/user.data"),
                                QStringLiteral("DB/brova.db")};
    for (const QString& file : installed) {
        QVERIFY(QFile::setPermissions(m_env->path(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(TestKit::fileMode(m_env->path(file)), QStringLiteral("644"));
    }
    // A refused request of the refresh writes the error log.
    m_service->setReply(QStringLiteral("queryExpNetList"), ScriptedReply::error(QStringLiteral("快递列表暂不可用")));

    LoginView view;
    Widget* window = enterMainWindow(view, QStringLiteral("13800138000"), QStringLiteral("demo1234"));
    QVERIFY(window);
    QVERIFY(TestKit::waitFor([window] { return window->isVisible(); }, TestKit::kConditionWaitMs));
    // The public templates' pictures come in the background: every one asked
    // for is saved.
    const QString pictures = m_env->roamingDir() + QStringLiteral("/templateimg");
    auto picturesAskedFor = [this] {
        QSet<QString> paths;
        const auto requests = m_service->requests();
        for (const TestKit::RecordedRequest& request : requests)
            if (request.path.startsWith(QLatin1String("/templateimg/")))
                paths.insert(request.path);
        return paths.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(picturesAskedFor() > 0
                                 && QDir(pictures).entryList(QDir::Files).size() == picturesAskedFor(),
                             TestKit::kConditionWaitMs);
    QTRY_VERIFY(QFileInfo::exists(Client::CHttpBase::errorLogPath()));

    const QMap<QString, QString> modes = modesBelow(home, home + QStringLiteral("/AppData"));
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it) {
        qInfo("%s %s", qPrintable(it.value()), qPrintable(it.key()));
        const QString wanted = it.key().endsWith(QLatin1Char('/')) ? QStringLiteral("700") : QStringLiteral("600");
        QVERIFY2(it.value() == wanted, qPrintable(it.key() + QStringLiteral(" is ") + it.value()));
    }
    for (const char* made : {"AppData/", "AppData/Roaming/", "AppData/Roaming/Zorva/",
                                "AppData/Roaming/Zorva/LOG/", "AppData/Roaming/Zorva/LOG/error.log",
                                "AppData/Roaming/Zorva/templateimg/"})
        QVERIFY2(modes.contains(QLatin1String(made)), made);
    for (const QString& file : installed)
        QCOMPARE(TestKit::fileMode(m_env->path(file)), QStringLiteral("644"));
}

void TestLogin::dragByTheTitleStrip_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("drags");
    QTest::newRow("left button in the strip") << 10.0 << int(Qt::LeftButton) << true;
    QTest::newRow("29.4 rounds into the strip") << 29.4 << int(Qt::LeftButton) << true;
    QTest::newRow("29.6 rounds out of it") << 29.6 << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << 10.0 << int(Qt::RightButton) << false;
}

void TestLogin::dragByTheTitleStrip()
{
    QFETCH(qreal, y);
    QFETCH(int, button);
    QFETCH(bool, drags);
    LoginView view;
    view.showNormal();
    view.setGeometry(100, 100, 900, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint start = view.pos();
    const QPointF local(400, y);
    const QPointF global = view.mapToGlobal(QPoint(400, 0)) + QPointF(0, y);
    const auto mouseButton = Qt::MouseButton(button);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, mouseButton, mouseButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent move(QEvent::MouseMove, local + QPointF(30, 20), global + QPointF(30, 20), Qt::NoButton, mouseButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + QPointF(30, 20), global + QPointF(30, 20), mouseButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    QCOMPARE(view.pos(), drags ? start + QPoint(30, 20) : start);
    QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
}

void TestLogin::standInAccounts_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QStringList>("companies");
    QTest::addColumn<bool>("risky");
    QTest::newRow("demo account") << "13800138000" << QStringList{"示例商贸有限公司"} << false;
    QTest::newRow("two companies") << "13900139000" << QStringList{"东篱电子商务有限公司", "南山日用品商行"} << false;
    QTest::newRow("risky login") << "13700137000" << QStringList{"北岸贸易有限公司"} << true;
}

void TestLogin::standInAccounts()
{
    QFETCH(QString, phone);
    QFETCH(QStringList, companies);
    QFETCH(bool, risky);
    Login form;
    LoginForm login(&form);
    SeleteCompany choice;
    MenuRightsMap rights;
    choice.setRightMap(&rights);
    connect(&form, &Login::loginSignal, &choice, &SeleteCompany::recvLoginSignal);
    QSignalSpy announced(&form, &Login::loginSignal);
    loginWith(login, phone, QStringLiteral("wrong"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("账号或密码错误！"));

    if (risky) {
        // The safety check is a modal dialog; the code is the stand-in's.
        m_boxes->setEnabled(false);
        loginWith(login, phone, QStringLiteral("demo1234"));
        QCOMPARE(announced.count(), 0);
        QTRY_VERIFY(safetyCheck());
        QPointer<Login_POP_SafeVerified> dialog = safetyCheck();
        m_boxes->leaveOpen(dialog);
        m_boxes->setEnabled(true);
        buttonWithText(dialog, QStringLiteral("发送验证码"))->click();
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("123456"));
        buttonWithText(dialog, QStringLiteral("确定"))->click();
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    } else {
        loginWith(login, phone, QStringLiteral("demo1234"));
    }
    QTRY_COMPARE(announced.count(), 1);
    QCOMPARE(m_boxes->count(), 1);
    auto* combo = choice.findChild<QComboBox*>();
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    QCOMPARE(names, companies);
    // Every company's rights open the pending-trades page, the one built so far.
    QSignalSpy finished(&choice, &SeleteCompany::sendLoadFinishedSignal);
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        buttonWithText(&choice, QStringLiteral("确 定"))->click();
        QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QVERIFY(rights.contains(QStringLiteral("100")));
    }
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
