#include "Login_POP_SafeVerified.h"

#include "ui_Login_POP_SafeVerified.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/cmessagebox.h"
#include "login/directrequest.h"
#include "login/smscountdown.h"
#include "public/clock.h"
#include "public/config/creadconfig.h"
#include "verifyservice.h"

#include <QJsonDocument>
#include <QTimer>

using ZORVA::Client::CHttpBase;
namespace Verify = ZORVA::platform::VerifyService;

namespace {

QString requestTime()
{
    return ZORVA::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The marks of a check: "确定" waits from the code check through the web
// service's answer.
bool isCheckMark(const QString& mark)
{
    return mark == QLatin1String("checkVerifyCode") || mark == QLatin1String("isVerifyPassed");
}

} // namespace

Login_POP_SafeVerified::Login_POP_SafeVerified(const QString& appKey, const QString& secret, const QString& ati,
                                               const QString& account, const QString& token, QWidget* parent)
    : CBaseDialog(parent)
    , m_ui(new Ui_Login_POP_SafeVerified)
    , m_ati(ati)
    , m_account(account)
    , m_secret(secret)
    , m_appKey(appKey)
    , m_token(token)
{
    m_ui->setupUi(this);
    setEnabled(true);
    InitDialog();
}

Login_POP_SafeVerified::~Login_POP_SafeVerified()
{
    delete m_ui;
}

void Login_POP_SafeVerified::InitDialog()
{
    // Local 8-bit text is UTF-8 here already; the process-wide codec is left alone.
    setFixedSize(400, 248);
    setWindowTitle(QStringLiteral("安全验证"));
    connect(m_ui->m_Btn_SendVeriCode, &QPushButton::clicked, this, &Login_POP_SafeVerified::OnClickSendVeriCode);
    connect(m_ui->m_pushButton_OK, &QPushButton::clicked, this, &Login_POP_SafeVerified::OnClickBtnOK);
    connect(m_ui->m_pushButton_Cancel, &QPushButton::clicked, this, &Login_POP_SafeVerified::OnClickBtnCancel);
    m_webUrl = ZORVA::config::readConfig::GetInstance()->readConfigWebUrl();
    m_http = new CHttpBase(this);
    connect(m_http, &CHttpBase::signReadDatas, this, &Login_POP_SafeVerified::recvInterfaceData);
    // A check that failed on the way (the client has told why) may be tried again.
    connect(m_http, &CHttpBase::signRequestFailed, this, [this](const QString& mark) {
        if (isCheckMark(mark))
            m_ui->m_pushButton_OK->setEnabled(true);
    });
    m_countdown = ZORVA::gui::kCodeWaitSeconds;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Login_POP_SafeVerified::GetSMSVerifyCode);
    m_codeButton = m_ui->m_Btn_SendVeriCode;
    InitVerifyWay();
}

void Login_POP_SafeVerified::InitVerifyWay()
{
    if (m_account.isEmpty()) {
        ZORVA::gui::showInformation(QStringLiteral("获取的登录账号为空"), nullptr);
        return;
    }
    m_ui->m_comboBox_Phone->clear();
    QString masked = m_account;
    if (masked.size() >= 3)
        masked.replace(3, 5, QStringLiteral("*****"));
    m_ui->m_comboBox_Phone->addItem(QStringLiteral("手机短信(") + masked + QLatin1Char(')'));
}

void Login_POP_SafeVerified::OnClickSendVeriCode()
{
    const Verify::Params params{{QStringLiteral("appKey"), m_appKey},
                                {QStringLiteral("time"), requestTime()},
                                {QStringLiteral("token"), m_token}};
    const QString base = ZORVA::gui::verifyServiceBase();
    if (base.isEmpty())
        return;
    m_http->startRequest(Verify::requestUrl(base, QStringLiteral("/sendVerifyCode")),
                         Verify::signedContent(params, m_secret), QStringLiteral("sendVerifyCode"));

    m_countdown = ZORVA::gui::kCodeWaitSeconds;
    m_countdownStart = ZORVA::currentDateTime();
    m_codeButton->setText(QStringLiteral("短信发送中(%1)").arg(m_countdown));
    m_codeButton->setEnabled(false);
    m_timer->start(1000);
}

void Login_POP_SafeVerified::GetSMSVerifyCode()
{
    m_countdown = ZORVA::gui::codeWaitLeft(m_countdownStart);
    if (m_countdown <= 0) {
        m_timer->stop();
        m_codeButton->setText(QStringLiteral("发送验证码"));
        m_codeButton->setEnabled(true);
    } else {
        m_codeButton->setText(QStringLiteral("短信发送中(%1)").arg(m_countdown));
    }
}

void Login_POP_SafeVerified::OnClickBtnOK()
{
    const QString time = requestTime();
    const QString code = m_ui->m_lineEditVerCode->text();
    if (code.isEmpty()) {
        ZORVA::gui::showInformation(QStringLiteral("请输入短信验证码"), nullptr);
        return;
    }
    const Verify::Params params{{QStringLiteral("appKey"), m_appKey},
                                {QStringLiteral("captcha"), code},
                                {QStringLiteral("time"), time},
                                {QStringLiteral("token"), m_token}};
    const QString base = ZORVA::gui::verifyServiceBase();
    if (base.isEmpty())
        return;
    // One click, one check: "确定" waits for its answer.
    m_ui->m_pushButton_OK->setEnabled(false);
    m_http->startRequest(Verify::requestUrl(base, QStringLiteral("/checkVerifyCode")),
                         Verify::signedContent(params, m_secret), QStringLiteral("checkVerifyCode"));
}

void Login_POP_SafeVerified::OnClickBtnCancel()
{
    close();
}

void Login_POP_SafeVerified::IsVerifyPassed()
{
    m_ui->m_pushButton_OK->setEnabled(false);
    m_http->startRequest(QUrl(m_webUrl + QStringLiteral("/isVerifyPassed.aspx")),
                         ZORVA::Client::formBody({{QStringLiteral("ati"), m_ati}, {QStringLiteral("token"), m_token}}),
                         QStringLiteral("isVerifyPassed"));
}

void Login_POP_SafeVerified::recvInterfaceData(const QByteArray& data, const QString& mark)
{
    // The check ends with this answer, unless a passed code goes on to the web service.
    if (isCheckMark(mark))
        m_ui->m_pushButton_OK->setEnabled(true);
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    // The web service answers with "RESULT", the verification service with "result".
    QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result.isEmpty())
        result = reply.value(QStringLiteral("result")).toString();
    if (result == QLatin1String("success")) {
        HandleInterfaceData(data, reply, mark);
    } else if (result == QLatin1String("error")) {
        ZORVA::gui::showInformation(reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString(), nullptr);
    } else if (reply.value(QStringLiteral("result")).toString() == QLatin1String("fail")) {
        const QString message = reply.value(QStringLiteral("errMsg")).toString();
        ZORVA::gui::showInformation(message == QLatin1String("send code too fast") ? QStringLiteral("发送验证码过于频繁") : message, nullptr);
    } else if (result.isEmpty()) {
        ZORVA::gui::showInformation(QStringLiteral("接口返回信息错误"), nullptr);
    }
}

void Login_POP_SafeVerified::HandleInterfaceData(const QByteArray& data, const QJsonObject& reply, const QString& mark)
{
    if (mark == QLatin1String("checkVerifyCode")) {
        if (reply.value(QStringLiteral("verifyResult")).toString() == QLatin1String("success")) {
            IsVerifyPassed();
        } else {
            // A wrong code is told, so the user knows to type it again.
            const QString message = reply.value(QStringLiteral("errMsg")).toString();
            ZORVA::gui::showInformation(message.isEmpty() ? QStringLiteral("短信验证码错误，请重新输入！") : message, nullptr);
        }
    } else if (mark == QLatin1String("isVerifyPassed")) {
        emit loginSafeVerifySignal(m_account, data);
        close();
    }
}
