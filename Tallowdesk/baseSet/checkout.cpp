#include "checkout.h"
#include "ui_checkout.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace ZORVA {
namespace baseSet {

namespace {
const char kCode[] = "verificationCode";
const char kWithdraw[] = "consumeWithdrawalsConsumeManageAction";
const int kCodeWait = 60;
const QString kCodeCaption = QStringLiteral("获取验证码");
} // namespace

checkout::checkout(QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_codeWait(kCodeWait)
    , ui(new Ui_checkout)
{
    ui->setupUi(this);
    setModal(true);

    ui->passwordedt->setEchoMode(QLineEdit::Password);
    ui->getChkBtn->setCursor(Qt::PointingHandCursor);
    ui->submitBtn->setCursor(Qt::PointingHandCursor);
    // Any whole number without a leading zero; whole hundreds are checked on
    // submit, so 10100 can be typed on the way.
    ui->moneyedt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")), ui->moneyedt));
    ui->moneyedt->setMaxLength(14);
    ui->passwordedt->setMaxLength(30);
    ui->checkedt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,6}$")), ui->checkedt));

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &checkout::TimerUpdate);
    connect(ui->getChkBtn, &QPushButton::clicked, this, &checkout::GetChkBtn_clicked);
    connect(ui->submitBtn, &QPushButton::clicked, this, &checkout::SubmitBtn_clicked);

    m_submitClient = new Client::CHttpBase(this);
    m_submitGate = new gui::RequestGate(m_submitClient, QLatin1String(kWithdraw), gui::RequestGate::Every, this);
    connect(m_submitGate, &gui::RequestGate::replied, this, &checkout::ParseJSONofSubmit);
    // A withdrawal that went nowhere may be sent again.
    connect(m_submitGate, &gui::RequestGate::failed, this, [this] { ui->submitBtn->setEnabled(true); });
    m_codeClient = new Client::CHttpBase(this);
    m_codeGate = new gui::RequestGate(m_codeClient, QLatin1String(kCode), gui::RequestGate::Every, this);
    connect(m_codeGate, &gui::RequestGate::replied, this, &checkout::ParseJSONofCheck);
    // No code was sent: another may be asked for.
    connect(m_codeGate, &gui::RequestGate::failed, this, [this] {
        m_askingCode = false;
        ui->getChkBtn->setEnabled(true);
    });
}

checkout::~checkout()
{
    delete ui;
}

void checkout::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void checkout::InitWidget()
{
    m_countdown = kCodeWait;
    if (m_timer->isActive()) {
        qDebug() << "timerIsActive";
        endCodeWait();
    }
    ui->checkedt->clear();
    ui->passwordedt->clear();
    ui->moneyedt->clear();
}

void checkout::endCodeWait()
{
    m_timer->stop();
    m_countdown = kCodeWait;
    ui->getChkBtn->setText(kCodeCaption);
    ui->getChkBtn->setEnabled(!m_askingCode);
}

void checkout::GetChkBtn_clicked()
{
    // One click, one code: the button waits for the answer.
    m_askingCode = true;
    ui->getChkBtn->setEnabled(false);
    m_codeGate->post(Client::formBody({{QStringLiteral("flag"), QStringLiteral("4")}}));
}

void checkout::ParseJSONofCheck(const QByteArray& data)
{
    m_askingCode = false;
    const QJsonObject reply = gui::replyObject(data);
    if (gui::textOf(reply, "RESULT") == QLatin1String("error")) {
        const QString message = gui::replyMessage(reply);
        qDebug() << "ERROR" << message;
        showMessage(message);
        // No withdrawal account yet: no code was sent, so none is waited for.
        if (message.contains(QStringLiteral("提现设置"))) {
            qDebug() << "TOSET";
            ui->getChkBtn->setEnabled(true);
            return;
        }
    }
    ui->getChkBtn->setEnabled(false);
    m_countdown = kCodeWait;
    m_codeWait.start();
    m_timer->start(1000);
}

void checkout::TimerUpdate()
{
    // Read from the clock, so a busy event loop does not stretch the wait.
    m_countdown = m_codeWait.remaining();
    if (m_countdown < 0) {
        endCodeWait();
        return;
    }
    ui->getChkBtn->setText(QStringLiteral("%1s后重发").arg(qMin(m_countdown + 1, kCodeWait)));
}

bool checkout::findInputError(QString& message) const
{
    const QString amount = ui->moneyedt->text();
    const QString password = ui->passwordedt->text();
    const QString code = ui->checkedt->text();
    if (!amount.endsWith(QLatin1String("00")))
        message = QStringLiteral("提现金额应为100的整数倍");
    else if (password.isEmpty())
        message = QStringLiteral("请输入密码");
    else if (password.size() > 30)
        message = QStringLiteral("密码应应小于30位");
    else if (code.isEmpty())
        message = QStringLiteral("请输入验证码");
    else if (code.size() != 6)
        message = QStringLiteral("验证码应为6位");
    else
        return false;
    return true;
}

void checkout::SubmitBtn_clicked()
{
    QString message;
    if (findInputError(message)) {
        showMessage(message);
        return;
    }
    // One withdrawal per click: the button waits for the answer.
    ui->submitBtn->setEnabled(false);
    m_submitGate->post(Client::formBody({{QStringLiteral("money"), ui->moneyedt->text().trimmed()},
                                         {QStringLiteral("verCode"), ui->checkedt->text().trimmed()},
                                         {QStringLiteral("password"), ui->passwordedt->text().trimmed()}}));
}

void checkout::ParseJSONofSubmit(const QByteArray& data)
{
    ui->submitBtn->setEnabled(true);
    const QJsonObject reply = gui::replyObject(data);
    if (gui::replySucceeded(reply)) {
        showMessage(QStringLiteral("提现成功"));
        emit SuccChkout();
        hide();
        return;
    }
    const QString message = gui::replyMessage(reply);
    qDebug() << "ERROR" << message;
    showMessage(message);
}

} // namespace baseSet
} // namespace ZORVA
