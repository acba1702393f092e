#include "withdrawal.h"
#include "ui_withdrawal.h"

#include "HomePage/homepageactivity.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"

#include <QShowEvent>
#include <QDebug>
#include <QJsonArray>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTimer>

namespace ZORVA {
namespace withdrawal_ui {

namespace {
const char kAccount[] = "getCompConsumeAccountConsumeManageAction";
const char kActivities[] = "getConsumeWayConsumeManageAction";
const char kCode[] = "verificationCode";
const char kCreate[] = "createConsumeAccountConsumeManageAction";
const char kUpdate[] = "updateConsumeAccountConsumeManageAction";
const QString kSaved = QStringLiteral("ManageAction");
const int kCodeWait = 59;
const QString kCodeCaption = QStringLiteral("获取验证码");
const QString kSubmit = QStringLiteral("提交");
const QString kChange = QStringLiteral("修改");

bool isMobile(const QString& text)
{
    return gui::CLineEdit::matches(gui::CLineEdit::Mobile, text);
}
} // namespace

withdrawal::withdrawal(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_withdrawal)
    , m_codeWait(kCodeWait)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);

    m_client = new Client::CHttpBase(this);
    const struct
    {
        gui::RequestGate** gate;
        const char* action;
        QString mark;
    } gates[] = {{&m_accountGate, kAccount, QLatin1String(kAccount)},
                 {&m_activityGate, kActivities, QStringLiteral("/getConsumeWayConsumeManageAction.aspx")},
                 {&m_codeGate, kCode, QLatin1String(kCode)},
                 {&m_createGate, kCreate, kSaved},
                 {&m_updateGate, kUpdate, kSaved}};
    for (const auto& entry : gates) {
        *entry.gate = new gui::RequestGate(m_client, QLatin1String(entry.action), gui::RequestGate::LatestOnly, this);
        const QString mark = entry.mark;
        connect(*entry.gate, &gui::RequestGate::replied, this,
                [this, mark](const QByteArray& data) { slot_replyFinished(data, mark); });
    }
    // A save that went nowhere may be tried again; so may one whose account
    // could not be read back.
    for (gui::RequestGate* gate : {m_createGate, m_updateGate})
        connect(gate, &gui::RequestGate::failed, this, [this] {
            m_saving = false;
            ui->pushButton_2->setEnabled(true);
        });
    connect(m_accountGate, &gui::RequestGate::failed, this, [this] {
        if (!m_saving)
            ui->pushButton_2->setEnabled(true);
    });
    // No code was sent: another may be asked for.
    connect(m_codeGate, &gui::RequestGate::failed, this, [this] { ui->pushButton->setEnabled(true); });

    for (QPushButton* button : {ui->pushButton, ui->pushButton_2}) {
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(ui->pushButton, &QPushButton::clicked, this, &withdrawal::GetVerification);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &withdrawal::SubmitBtn);

    ui->lineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("10|([0-9]{0,11})")), ui->lineEdit));
    ui->lineEdit->setMaxLength(11);
    // The account's mobile and payee come from the service: shown as they are.
    ui->label_6->setTextFormat(Qt::PlainText);
    ui->label_7->setTextFormat(Qt::PlainText);
    // The form's 130 pixels cut an address: the field to change the account
    // is as wide as the account shown above it.
    ui->lineEdit_4->setFixedWidth(ui->label_7->maximumWidth());
    setEditMode(false);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &withdrawal::TimerOutWr1);
    ui->lineEdit_3->setEchoMode(QLineEdit::Password);

    m_activity = new HomePage::HomePageActivity(this);
}

withdrawal::~withdrawal()
{
    delete ui;
}

void withdrawal::showMessage(const QString& text, QWidget* parent)
{
    gui::showInformation(text, parent);
}

void withdrawal::showEvent(QShowEvent* event)
{
    update();
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous()) {
        m_accountGate->post(QString());
        m_activityGate->post(QString());
    }
    QWidget::showEvent(event);
}

void withdrawal::setEditMode(bool edit)
{
    if (edit) {
        ui->groupBox_motiy->hide();
        ui->groupBox_drawCash->show();
        if (ui->pushButton_2->text() != kSubmit) {
            ui->pushButton_2->setText(kSubmit);
            ui->lineEdit_3->clear();
        }
        return;
    }
    ui->label_6->setText(ui->lineEdit->text());
    ui->label_7->setText(ui->lineEdit_4->text());
    ui->groupBox_drawCash->hide();
    ui->groupBox_motiy->show();
    if (ui->pushButton_2->text() != kChange) {
        ui->pushButton_2->setText(kChange);
        ui->pushButton->setText(kCodeCaption);
    }
}

void withdrawal::GetVerification()
{
    if (m_timer->isActive() || ui->pushButton->text() != kCodeCaption)
        return;  // a code was sent a moment ago
    const QString mobile = ui->lineEdit->text();
    if (mobile.isEmpty()) {
        showMessage(QStringLiteral("手机号码不能为空！"), this);
        return;
    }
    if (!isMobile(mobile)) {
        showMessage(QStringLiteral("输入手机号格式错误，请重新输入！"), nullptr);
        return;
    }
    // One click, one code: the button waits for the answer.
    ui->pushButton->setEnabled(false);
    m_codeGate->post(Client::formBody({{QStringLiteral("phone"), mobile}, {QStringLiteral("flag"), QStringLiteral("3")}}));
}

void withdrawal::TimerOutWr1()
{
    // Read from the clock, so a busy event loop does not stretch the wait.
    m_countdown = m_codeWait.remaining();
    if (m_countdown < 0) {
        endCodeWait();
        return;
    }
    ui->pushButton->setText(QStringLiteral("获取验证码(%1)").arg(qMin(m_countdown, kCodeWait - 1)));
}

void withdrawal::endCodeWait()
{
    m_timer->stop();
    m_countdown = kCodeWait;
    ui->pushButton->setText(kCodeCaption);
}

bool withdrawal::checkInput()
{
    const struct
    {
        QLineEdit* field;
        const char* message;
    } required[] = {{ui->lineEdit, "手机号码不能为空！"},
                    {ui->lineEdit_2, "验证码不能为空！"},
                    {ui->lineEdit_3, "提现密码不能为空！"},
                    {ui->lineEdit_4, "支付宝账号不能为空！"}};
    for (const auto& entry : required) {
        if (entry.field->text().isEmpty()) {
            showMessage(QString::fromUtf8(entry.message), this);
            return false;
        }
    }
    if (!isMobile(ui->lineEdit->text())) {
        showMessage(QStringLiteral("输入手机号格式错误，请重新输入！"), nullptr);
        return false;
    }
    return true;
}

void withdrawal::SubmitBtn()
{
    if (ui->pushButton_2->text() == kChange) {
        setEditMode(true);
        return;
    }
    if (!checkInput())
        return;
    const QString body = Client::formBody({{QStringLiteral("mobile"), ui->lineEdit->text()},
                                           {QStringLiteral("verCode"), ui->lineEdit_2->text()},
                                           {QStringLiteral("password"), ui->lineEdit_3->text()},
                                           {QStringLiteral("alipayAccount"), ui->lineEdit_4->text()}});
    // One save per click: the button waits for the answer.
    m_saving = true;
    ui->pushButton_2->setEnabled(false);
    if (m_accountId.isEmpty())
        m_createGate->post(body);
    else
        m_updateGate->post(body + QLatin1Char('&') + Client::formBody({{QStringLiteral("id"), m_accountId}}));
}

void withdrawal::slot_replyFinished(const QByteArray& data, const QString& mark)
{
    const QJsonObject reply = gui::replyObject(data);
    const bool succeeded = gui::replySucceeded(reply);
    if (mark == QLatin1String(kCode)) {
        ui->pushButton->setEnabled(true);
        if (!succeeded)
            showMessage(gui::replyMessage(reply), this);
        m_countdown = kCodeWait;
        m_codeWait.start();
        m_timer->start(1000);
    } else if (mark == QLatin1String(kAccount)) {
        // The form is the save's until its answer.
        if (m_saving)
            return;
        ui->pushButton_2->setEnabled(true);
        if (succeeded) {
            showAccount(data);
        } else {
            setEditMode(true);
            showMessage(gui::replyMessage(reply), this);
        }
    } else if (mark == kSaved) {
        m_saving = false;
        if (!succeeded) {
            ui->pushButton_2->setEnabled(true);
            showMessage(gui::replyMessage(reply), this);
            return;
        }
        endCodeWait();
        showMessage(QStringLiteral("提交成功"), this);
        if (ui->pushButton_2->text() == kSubmit)
            setEditMode(false);
        // A new account has an id now: the button waits until it is read, so
        // the next save changes that account.
        if (m_accountId.isEmpty())
            m_accountGate->post(QString());
        else
            ui->pushButton_2->setEnabled(true);
    } else {
        activityInfoDataShow(data);
    }
}

void withdrawal::showAccount(const QByteArray& data)
{
    QString id;
    QString account;
    QString mobile;
    const QJsonArray list = gui::replyData(gui::replyObject(data)).value(QLatin1String("LIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        id = gui::textOf(entry, "ID");
        account = gui::textOf(entry, "ALIPAY_ACCOUNT");
        mobile = gui::textOf(entry, "REG_MOBILE");
    }
    // The stored password is neither shown nor kept: a change types it anew.
    ui->lineEdit->setText(mobile);
    ui->lineEdit_3->clear();
    ui->lineEdit_4->setText(account);
    // An address longer than the field shows from its start.
    ui->lineEdit_4->setCursorPosition(0);
    m_accountId = id;
    setEditMode(mobile.isEmpty());
}

void withdrawal::activityInfoDataShow(const QByteArray& data)
{
    qDebug() << "/getConsumeWayConsumeManageAction.aspx" << "::" << data.left(4096);
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        const QJsonObject offers = gui::replyData(reply);
        if (offers.value(QLatin1String("INVITALIST2")).toArray().isEmpty()
            && offers.value(QLatin1String("LIST")).toArray().isEmpty())
            return;
        m_activity->setActivityData(data);
        m_activity->hideBottomButtons();
        m_activity->setLinkEnabled(false);
        if (!ui->groupBox_activty->layout())
            ui->groupBox_activty->setLayout(m_activity->getMainLayout());
    } else if (result == QLatin1String("error")) {
        showMessage(QStringLiteral("连接失败:%1").arg(gui::replyMessage(reply)), this);
    } else {
        showMessage(QStringLiteral("获取数据失败"), this);
    }
}

} // namespace withdrawal_ui
} // namespace ZORVA
