#include "recoverypwd.h"

#include "HttpBase/formbody.h"
#include "control_base/clineedit.h"
#include "HttpBase/securepost.h"
#include "control_base/cmessagebox.h"
#include "login/directrequest.h"
#include "login/loginface.h"
#include "login/smscountdown.h"
#include "public/clock.h"
#include "HttpBase/requestgate.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace ZORVA {
namespace gui {

RecoveryPwd::RecoveryPwd(QWidget* parent)
    : QWidget(parent)
{
    const int w = 250;
    prepareFace(this, QStringLiteral("找回密码"), QSize(w, 270), 80);
    connect(addBackLink(this), &QPushButton::clicked, this, &RecoveryPwd::backLoadBtn_clicked);

    m_phoneEdit = new CLineEdit(CLineEdit::Mobile, this);
    m_phoneEdit->setPlaceholderText(QStringLiteral("填写注册用的手机号"));
    m_phoneEdit->setGeometry(10, 80, w - 20, 27);
    m_codeEdit = addField(this, QStringLiteral("验证码"), QRect(10, 120, (w - 30) / 2 + 15, 27));
    m_codeButton = addCodeButton(this, QRect((w - 30) / 2 + 35, 120, 94, 27));
    connect(m_codeButton, &QPushButton::clicked, this, &RecoveryPwd::getCaptchaBtn_clicked);
    m_newPwdEdit = addField(this, QStringLiteral("输入新密码"), QRect(10, 160, w - 20, 27), true);
    m_confirmPwdEdit = addField(this, QStringLiteral("确认新密码"), QRect(10, 200, w - 20, 27), true);
    m_submitButton = addFaceButton(this, QStringLiteral("提 交"), 240);
    connect(m_submitButton, &QPushButton::clicked, this, &RecoveryPwd::registeredBtn_clicked);

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &RecoveryPwd::slot_replyFinished);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &RecoveryPwd::timeout);
}

void RecoveryPwd::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

void RecoveryPwd::startRequest(QUrl url, QString content)
{
    Client::postForm(m_manager, url, content);
}

void RecoveryPwd::getCaptchaBtn_clicked()
{
    m_phoneEdit->setFocus();
    const QString phone = m_phoneEdit->text();
    if (phone.isEmpty()) {
        showInformation(QStringLiteral("请输入找回密码手机号！"), nullptr);
        return;
    }
    if (!isMobileNumber(phone)) {
        showInformation(QStringLiteral("输入手机号格式错误，请重新输入！"), nullptr);
        return;
    }
    m_codeEdit->setFocus();
    startRequest(actionUrl(QStringLiteral("checkMobielExistRegister")),
                 Client::formBody({{QStringLiteral("phone"), phone}}));

    startCodeWait(m_timer, m_countdownStart, m_countdown, m_codeButton);
}

void RecoveryPwd::timeout()
{
    tickCodeWait(m_timer, m_countdownStart, m_countdown, m_codeButton);
}

void RecoveryPwd::resetCountdown()
{
    resetCodeWait(m_timer, m_countdown, m_codeButton);
}

void RecoveryPwd::registeredBtn_clicked()
{
    const QString phone = m_phoneEdit->text();
    const QString code = m_codeEdit->text();
    const QString password = m_newPwdEdit->text();
    const QString confirm = m_confirmPwdEdit->text();
    QString refusal;
    static const QRegularExpression rule(QStringLiteral("^[0-9a-zA-Z]{6,16}$"));
    if (phone.isEmpty())
        refusal = QStringLiteral("请输入注册手机号！");
    else if (code.isEmpty())
        refusal = QStringLiteral("请输入验证码！");
    else if (password.isEmpty())
        refusal = QStringLiteral("请输入密码！");
    else if (confirm.isEmpty())
        refusal = QStringLiteral("请输入确认密码！");
    else if (password != confirm)
        refusal = QStringLiteral("两次输入的密码不一致！");
    else if (!rule.match(password).hasMatch())
        refusal = QStringLiteral("密码长度为6-16个字符！");
    if (!refusal.isEmpty()) {
        showInformation(refusal, nullptr);
        return;
    }
    // One click, one change: "提 交" waits for the answer.
    m_submitButton->setEnabled(false);
    startRequest(actionUrl(QStringLiteral("updateUserPasswordBasUser")),
                 Client::formBody({{QStringLiteral("userPhone"), phone},
                                   {QStringLiteral("newPassword"), password},
                                   {QStringLiteral("verCode"), code}}));
}

void RecoveryPwd::slot_replyFinished(QNetworkReply* reply)
{
    const QByteArray body = readReply(reply, "slot_replyFinished::");
    const QString address = reply->url().toString();
    // A failed transfer is told as such, never as the service's refusal.
    const bool failed = transferFailed(reply);
    reply->deleteLater();
    const QJsonObject object = replyObject(body);
    const QString result = object.value(QStringLiteral("RESULT")).toString();

    if (address.contains(QLatin1String("checkMobielExistRegister"))) {
        if (failed) {
            resetCountdown();
            return;
        }
        QString registered = QStringLiteral("false");
        if (result == QLatin1String("success"))
            registered = object.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("ISEXIST")).toString();
        if (registered == QLatin1String("false")) {
            showInformation(QStringLiteral("当前手机号码错误或未注册！"), nullptr);
            resetCountdown();
        } else {
            startRequest(actionUrl(QStringLiteral("verificationCode")),
                         Client::formBody({{QStringLiteral("phone"), m_phoneEdit->text()},
                                           {QStringLiteral("flag"), QStringLiteral("1")}}));
        }
    } else if (address.contains(QLatin1String("updateUserPasswordBasUser"))) {
        m_submitButton->setEnabled(true);
        if (failed)
            return;
        if (acceptReply(object, QStringLiteral("修改密码失败，请重试！")))
            emit backLoadSignal(m_phoneEdit->text());
    } else if (address.contains(QLatin1String("verificationCode"))) {
        if (failed) {
            resetCountdown();
            return;
        }
        if (result == QLatin1String("success"))
            return;
        showInformation(result == QLatin1String("error") ? replyMessage(object)
                                                         : QStringLiteral("发送验证码失败，请重试！"), nullptr);
        resetCountdown();
    }
}

void RecoveryPwd::backLoadBtn_clicked()
{
    close();
    emit backLoadSignal(QString());
}

} // namespace gui
} // namespace ZORVA
