#include "login.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "login/ReportActionToToTaoBao.h"
#include "login/credentialstore.h"
#include "HttpBase/securepost.h"
#include "login/directrequest.h"
#include "HttpBase/requestgate.h"
#include "login/Login_POP_SafeVerified.h"
#include "login/loginface.h"
#include "public/clock.h"
#include "verifyservice.h"
#include "processlauncher.h"
#include "public/DB/sqloperation.h"
#include "securitylibrary.h"

#include <QAtomicInt>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHostInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTextCodec>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <utility>

namespace ZORVA {
namespace gui {

namespace {
const char kTable[] = "t_shop_seller";
const int kKeptAccounts = 5;

QAtomicInt g_installerStarted(0);

QString column(const QSqlRecord& row, const char* name)
{
    return row.value(QLatin1String(name)).toString();
}

QList<QSqlRecord> accountRows(const QString& condition = QString(), const QVariantList& values = QVariantList(),
                              bool* read = nullptr)
{
    bool ok = false;
    const QList<QSqlRecord> rows =
        sql::sqlOperation::GetInstance()->records(QLatin1String(kTable), condition, values, &ok);
    if (read)
        *read = ok;
    return rows;
}

// Runs the action once it is on the screen: a window shown but not yet drawn
// would wait behind a box that the action opens.
class AfterFirstDraw : public QObject
{
public:
    AfterFirstDraw(QWindow* window, std::function<void()> action)
        : QObject(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
        // A window the screen never draws (minimised) holds nothing back for long.
        QTimer::singleShot(2000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide
            || (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())) {
            // Queued, so the expose draws the window first.
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        if (!m_action)
            return;
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    std::function<void()> m_action;
};

void whenWindowsDrawn(QObject* context, const std::function<void()>& action)
{
    QTimer::singleShot(0, context, [action] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && !window->isExposed()) {
                new AfterFirstDraw(window, action);
                return;
            }
        }
        action();
    });
}

// The remembered accounts could not be read: told, never shown as none.
void tellAccountsUnread(QObject* context)
{
    whenWindowsDrawn(context, [] { showInformation(QStringLiteral("已记住的账号读取失败！"), nullptr); });
}

// The account that logged in could not be remembered (a full disk): told once
// the windows the login opens are drawn.
void tellAccountNotSaved(QObject* context)
{
    whenWindowsDrawn(context,
                     [] { showInformation(QStringLiteral("账号信息保存失败，下次登录需重新输入账号！"), nullptr); });
}
} // namespace

Login::Login(QWidget* parent)
    : QWidget(parent)
{
    const int w = 250;
    prepareFace(this, QStringLiteral("登录"), QSize(w, 260), 60);

    m_phoneCombo = new QComboBox(this);
    m_phoneCombo->setEditable(true);
    m_phoneCombo->setContextMenuPolicy(Qt::NoContextMenu);
    m_phoneCombo->setGeometry(10, 60, w - 20, 27);
    m_phoneCombo->lineEdit()->setPlaceholderText(QStringLiteral("手机号"));
    connect(m_phoneCombo, &QComboBox::currentTextChanged, this, &Login::currentTextChanged);

    m_pwdEdit = new QLineEdit(this);
    m_pwdEdit->setEchoMode(QLineEdit::Password);
    m_pwdEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pwdEdit->setGeometry(10, 110, w - 20, 27);
    m_pwdEdit->setPlaceholderText(QStringLiteral("密码"));

    m_rememberBox = new QCheckBox(QStringLiteral("记住密码"), this);
    m_rememberBox->setStyleSheet(QStringLiteral("font-size:14px;color:#717171;"));
    m_rememberBox->move(10, 150);
    m_rememberBox->adjustSize();

    fillPhoneList();

    auto* forgot = new QPushButton(QStringLiteral("忘记密码"), this);
    forgot->setFlat(true);
    forgot->setCursor(Qt::PointingHandCursor);
    forgot->setGeometry(w - 65, 150, 60, 30);
    forgot->setStyleSheet(QStringLiteral("background: transparent;color:#717171;border: 0px;"));
    connect(forgot, &QPushButton::clicked, this, &Login::openForgetPWDLink);

    m_loginButton = addFaceButton(this, QStringLiteral("登 录"), 190);
    connect(m_loginButton, &QPushButton::clicked, this, &Login::loginButton_clicked);

    auto* noAccount = new QLabel(QStringLiteral("没有账号？"), this);
    noAccount->setStyleSheet(QStringLiteral("background: transparent;font-size:12px;color:#717171;"));
    noAccount->adjustSize();
    auto* registerLink = new QPushButton(QStringLiteral("立即注册LumetaShopwarden"), this);
    registerLink->setFlat(true);
    registerLink->setCursor(Qt::PointingHandCursor);
    registerLink->setStyleSheet(QStringLiteral("background: transparent;font-size:12px;color:#10bacb;"
                                               "border-width:1px;border-style:none none solid none;"
                                               "border-color:#10bacb;"));
    registerLink->adjustSize();
    // The pair moves left as far as the link needs to end inside the card.
    const int askWidth = QFontMetrics(noAccount->font()).horizontalAdvance(noAccount->text());
    const int left = qMax(10, qMin(30, w - 5 - askWidth - registerLink->width()));
    noAccount->move(left, 231);
    registerLink->move(left + askWidth, 230);
    connect(registerLink, &QPushButton::clicked, this, &Login::openRegisteredLink);

    m_cookieJar = new Cookie::NetworkCookie(nullptr);
    m_manager = new QNetworkAccessManager(nullptr);
    m_manager->setCookieJar(m_cookieJar);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Login::slot_replyFinished);

    m_http = new Client::CHttpBase(this);
    connect(this, &Login::sendSignAtiTopAppKeyParam, m_http, &Client::CHttpBase::RecvSignAtiTopAppKey);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &Login::recvInterfaceData);
    connect(m_http, &Client::CHttpBase::signRequestFailed, this, [this](const QString& mark) {
        if (mark == QLatin1String("getVerifyToken") && !m_verifyDialog)
            dropSafetyCheck();
    });

    GetSafeSessionId();
    // Told once the login window is on the screen, rather than having it wait
    // half built behind the box.
    if (m_ati.isEmpty())
        whenWindowsDrawn(this, [] { showInformation(QStringLiteral("获取安全锁ati失败"), nullptr); });
}

Login::~Login()
{
    qDebug() << "Login::~Login";
    dropSafetyCheck();
    delete m_manager;
    m_manager = nullptr;
}

void Login::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

bool Login::installerStarted()
{
    return g_installerStarted.loadAcquire() != 0;
}

bool Login::GetSafeSessionId()
{
    QByteArray session;
    const int result = platform::SecurityLibrary::instance()->getSessionId(&session);
    if (result == platform::SecurityLibrary::NotAvailable)
        return true;
    // The library writes GBK text; the process-wide codec stays as it is.
    static QTextCodec* gbk = QTextCodec::codecForName("GBK");
    m_ati = gbk ? gbk->toUnicode(session) : QString::fromLocal8Bit(session);
    if (result == platform::SecurityLibrary::Ok) {
        std::puts("ok");
    } else if (result == platform::SecurityLibrary::RunInstaller) {
        if (!installerStarted())
            RunAliedit();
    } else {
        std::puts("Error");
    }
    std::fflush(stdout);
    return true;
}

int Login::RunAliedit()
{
    // The flag goes first, so a start that fails is not tried again.
    if (!g_installerStarted.testAndSetOrdered(0, 1))
        return 1;
    const QString installer = platform::ProcessLauncher::programPath(QStringLiteral("aliedit.exe"));
    if (!platform::ProcessLauncher::instance()->runAndWait(installer, {QStringLiteral("/S")}))
        qWarning() << "installer not started:" << installer;
    return 1;
}

void Login::fillPhoneList()
{
    bool read = false;
    const QList<QSqlRecord> rows = accountRows(QString(), QVariantList(), &read);
    if (!read)
        tellAccountsUnread(this);
    const int n = rows.size();
    const int kept = qMin(n, kKeptAccounts);
    QString recent;
    // Newest first: the account saved last is the last row.
    for (int i = n - 1; i >= n - kept; --i) {
        const QString phone = column(rows.at(i), "PHONE");
        m_phoneCombo->addItem(phone);
        if (column(rows.at(i), "RECENT") == QLatin1String("1"))
            recent = phone;
    }
    if (recent.isEmpty())
        return;
    const int index = m_phoneCombo->findText(recent, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_phoneCombo->setCurrentIndex(index);
}

void Login::currentTextChanged(const QString& text)
{
    const int lookup = ++m_lookup;
    if (!isMobileNumber(text)) {
        m_pwdEdit->clear();
        m_rememberBox->setChecked(false);
        return;
    }
    bool read = false;
    const QList<QSqlRecord> rows = accountRows(QStringLiteral("PHONE=?"), {text}, &read);
    if (!read) {
        m_pwdEdit->clear();
        m_rememberBox->setChecked(false);
        tellAccountsUnread(this);
        return;
    }
    if (rows.isEmpty())
        return;
    if (column(rows.first(), "REMEMBER") != QLatin1String("1")) {
        m_pwdEdit->clear();
        m_rememberBox->setChecked(false);
        return;
    }
    CredentialStore::instance()->readPassword(text, this, [this, lookup](bool found, const QString& password) {
        // An answer that a later look-up or choice has overtaken is dropped.
        if (lookup != m_lookup)
            return;
        m_pwdEdit->setText(found ? password : QString());
        m_rememberBox->setChecked(found);
    });
}

void Login::recvBackLoadSignal(QString phone)
{
    if (phone.isEmpty())
        return;
    m_phoneCombo->setCurrentText(phone);
    ++m_lookup;
    m_pwdEdit->clear();
    m_rememberBox->setChecked(false);
}

void Login::showRememberedPassword()
{
    m_password.clear();
    m_pwdEdit->clear();
    m_rememberBox->setChecked(false);
    // The account's own look-up fills in what is remembered.
    currentTextChanged(m_phoneCombo->currentText());
}

void Login::openRegisteredLink()
{
    qDebug() << "Login::openRegisteredLink";
    emit openRegistered();
}

void Login::openForgetPWDLink()
{
    qDebug() << "Login::openForgetPWDLink";
    emit recoveryPwdSignal();
}

void Login::linkActivated(const QString&)
{
    qDebug() << "Login::linkActivated";
}

void Login::loginButton_clicked()
{
    const QString phone = m_phoneCombo->currentText();
    if (phone.isEmpty()) {
        showInformation(QStringLiteral("请输入用户名！"), nullptr);
        return;
    }
    if (m_pwdEdit->text().isEmpty()) {
        showInformation(QStringLiteral("请输入密码！"), nullptr);
        return;
    }
    if (!isMobileNumber(phone)) {
        showInformation(QStringLiteral("输入手机号码格式错误！"), nullptr);
        return;
    }
    m_userPhone = phone;
    m_password = m_pwdEdit->text();
    startRequest(actionUrl(QStringLiteral("loginSystemBs")),
                 Client::formBody({{QStringLiteral("userPhone"), m_userPhone},
                                   {QStringLiteral("ati"), m_ati},
                                   {QStringLiteral("password"), m_password}}));
}

void Login::startRequest(QUrl url, QString content)
{
    // The jar then holds exactly what the login reply sets; a check still
    // open belongs to the login before.
    dropSafetyCheck();
    m_cookieJar->deleteAllCookies();
    // One click, one login: the button waits for the reply.
    m_loginButton->setEnabled(false);
    Client::postForm(m_manager, url, content);
}

void Login::slot_replyFinished(QNetworkReply* reply)
{
    m_loginButton->setEnabled(true);
    const QByteArray body = readReply(reply, "slot_replyFinished::");
    const bool failed = reply->error() != QNetworkReply::NoError;
    const QString errorText = Client::transferFailureText(reply);
    reply->deleteLater();
    if (failed) {
        showInformation(QStringLiteral("登录失败:") + errorText, nullptr);
        return;
    }

    const QJsonObject object = replyObject(body);
    if (!acceptReply(object, QStringLiteral("登录失败！")))
        return;

    Cookie::CookieHolder* holder = Cookie::CookieHolder::GetInstance();
    holder->clearCookies();
    // The session leaves the login's own jar; it reaches the holder below,
    // or, for a risky login, once the safety check has passed.
    const QList<QNetworkCookie> session = m_cookieJar->allCookies();
    m_cookieJar->deleteAllCookies();

    m_loginData = object.value(QStringLiteral("DATA")).toObject();
    auto text = [this](const char* key) { return m_loginData.value(QLatin1String(key)).toString(); };
    m_accId = text("ACCID");
    m_risk = text("RISK");
    m_sessionId = text("SESSIONID");
    m_appName = text("APPNAME");
    m_secret = text("LOGSECRET");
    m_topAppKey = text("TOPAPPKEY");
    m_appKey = text("APPKEY");

    emit sendSignAtiTopAppKeyParam(m_ati, m_topAppKey);
    auto* report = new ReportActionToToTaoBao(m_ati, m_topAppKey, QStringLiteral("login"), nullptr);
    report->setAutoDelete(true);
    report->start(QThread::InheritPriority);

    if (m_risk == QLatin1String("true")) {
        m_heldSession = session;
        RickControlOperator();
        return;
    }
    holder->setAllCookies(session);
    emit loginSignal(m_userPhone, body);
    saveAccountInfo();
}

QString Login::GetLocalIPAddress()
{
    const QString name = QHostInfo::localHostName();
    qDebug() << "localHostName:" << name;
    QString address;
    const auto addresses = QHostInfo::fromName(name).addresses();
    for (const QHostAddress& host : addresses) {
        if (host.protocol() == QAbstractSocket::IPv4Protocol)
            qDebug() << "IPV4 Address: " << host.toString();
        if (!host.toString().isEmpty())
            address = host.toString();
    }
    return address;
}

bool Login::RickControlOperator()
{
    namespace Verify = platform::VerifyService;
    // Without the service's address the session and the account go nowhere.
    const QString base = verifyServiceBase();
    if (base.isEmpty()) {
        m_heldSession.clear();
        return true;
    }
    // The service's "time" is eight hours behind UTC milliseconds.
    const QString time = QString::number(currentDateTime().toMSecsSinceEpoch() - 28800000);
    const Verify::Params params{{QStringLiteral("appKey"), m_appKey},    {QStringLiteral("appName"), m_appName},
                                {QStringLiteral("ati"), m_ati},          {QStringLiteral("mobile"), m_userPhone},
                                {QStringLiteral("sessionId"), m_sessionId}, {QStringLiteral("time"), time},
                                {QStringLiteral("topAppKey"), m_topAppKey}, {QStringLiteral("userId"), m_accId},
                                {QStringLiteral("userIp"), GetLocalIPAddress()}};
    m_tokenAwaited = true;
    m_http->startRequest(Verify::requestUrl(base, QStringLiteral("/getVerifyToken")),
                         Verify::signedContent(params, m_secret), QStringLiteral("getVerifyToken"));
    return true;
}

void Login::recvInterfaceData(const QByteArray& data, const QString& mark)
{
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result.isEmpty())
        result = reply.value(QStringLiteral("result")).toString();
    if (result == QLatin1String("success")) {
        showSafeVerifyDialog(reply, mark);
        return;
    }
    // No token, no check: the risky login ends here, its session unused.
    if (mark == QLatin1String("getVerifyToken") && !m_verifyDialog)
        dropSafetyCheck();
    if (result == QLatin1String("error")) {
        showInformation(replyMessage(reply), nullptr);
    } else if (reply.value(QStringLiteral("result")).toString() == QLatin1String("fail")) {
        const QString message = reply.value(QStringLiteral("errMsg")).toString();
        showInformation(message == QLatin1String("appkey is invalid") ? QStringLiteral("appkey无效") : message, nullptr);
    }
}

void Login::showSafeVerifyDialog(const QJsonObject& reply, const QString& mark)
{
    if (mark != QLatin1String("getVerifyToken"))
        return;
    // A token that no login waits for (a new login has begun) opens nothing;
    // one login opens one check.
    if (!m_tokenAwaited || m_verifyDialog)
        return;
    m_tokenAwaited = false;
    m_token = reply.value(QStringLiteral("token")).toString();
    auto* dialog = new Login_POP_SafeVerified(m_appKey, m_secret, m_ati, m_userPhone, m_token, nullptr);
    m_verifyDialog = dialog;
    // A closed dialog is not shown again; it goes once it has closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &Login_POP_SafeVerified::loginSafeVerifySignal, this,
            [this, dialog](QString account, QByteArray passed) {
                if (dialog == m_verifyDialog)
                    recvSafeVerifySignal(account, passed);
            });
    // Closed without passing (cancelled, or given up after a failed code):
    // the session is dropped unused.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog != m_verifyDialog)
            return;
        m_verifyDialog = nullptr;
        m_heldSession.clear();
        m_password.clear();
    });
    dialog->show();
}

void Login::dropSafetyCheck()
{
    m_tokenAwaited = false;
    m_heldSession.clear();
    if (!m_verifyDialog)
        return;
    Login_POP_SafeVerified* dialog = m_verifyDialog;
    m_verifyDialog = nullptr;
    disconnect(dialog, nullptr, this, nullptr);
    dialog->close();
}

void Login::recvSafeVerifySignal(QString, QByteArray reply)
{
    // The check has passed: only now does the login's session count.
    if (!m_heldSession.isEmpty())
        Cookie::CookieHolder::GetInstance()->setAllCookies(m_heldSession);
    m_heldSession.clear();
    emit loginSignal(m_userPhone, reply);
    saveAccountInfo();
}

void Login::saveAccountInfo()
{
    const QString table = QLatin1String(kTable);
    const bool remember = m_rememberBox->isChecked();
    sql::sqlOperation* db = sql::sqlOperation::GetInstance();
    // Saving moves the account to the end: the last row is the newest. The
    // old row goes only together with the new one's arrival, so an end in
    // between leaves the table as it was. The password goes to the
    // credential store, never to the table.
    const bool saved =
        db->transaction(
            {sql::sqlGateway::deleteStatement(table, QStringLiteral("PHONE=?"), {m_userPhone}),
             sql::sqlGateway::insertStatement(
                 table,
                 {QStringLiteral("COMPNAME"), QStringLiteral("PHONE"), QStringLiteral("COMPID"),
                  QStringLiteral("PASSWORD"), QStringLiteral("REMEMBER"), QStringLiteral("RECENT")},
                 {QStringLiteral("1"), m_userPhone, QStringLiteral("1"), QStringLiteral(""),
                  remember ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("1")})})
        == 0;
    CredentialStore* store = CredentialStore::instance();
    if (remember)
        store->writePassword(m_userPhone, m_password);
    else
        store->deletePassword(m_userPhone);
    if (!saved) {
        // The login goes on; the seller learns why the account is not offered next time.
        qWarning() << "account not remembered:" << sql::lastFailure();
        tellAccountNotSaved(this);
    }

    const QList<QSqlRecord> rows = accountRows();
    m_phoneCombo->clear();
    const int n = rows.size();
    for (int i = 1; i <= n; ++i) {
        const QString phone = column(rows.at(n - i), "PHONE");
        if (i > kKeptAccounts) {
            db->delet(table, QStringLiteral("PHONE=?"), {phone});
            store->deletePassword(phone);
            continue;
        }
        if (phone != m_userPhone)
            db->update(table, QStringLiteral("RECENT=?"), QStringLiteral("PHONE=?"), {QStringLiteral("0"), phone});
        m_phoneCombo->addItem(phone);
    }
    m_phoneCombo->setCurrentText(m_userPhone);
    showRememberedPassword();
}

} // namespace gui
} // namespace ZORVA
