#include "SMSSendingSetting_POP_Set.h"
#include "ui_SMSSendingSetting_POP_Set.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "SMSManage/smssendingsetting.h"
#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

using namespace ZORVA;

namespace {
const char kTemplates[] = "smsModelDetailBasSendsmsRule";
const char kSend[] = "sendNoteBasSmsLogAction";
const char kSave[] = "saveRuleBasSendsmsRule";
const char kSending[] = "发送中";
} // namespace

SMSSendingSetting_POP_Set::SMSSendingSetting_POP_Set(const QString& templateType, const QString& ruleId,
                                                     const QString& templateId, const QString& templateContent,
                                                     QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_SMSSendingSetting_POP_Set)
    , m_strRuleId(ruleId)
    , m_strTemplateId(templateId)
    , m_strTemplateType(templateType)
    , m_strTemplateContent(templateContent)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    InitSMSPOPSet();
}

SMSSendingSetting_POP_Set::~SMSSendingSetting_POP_Set()
{
    delete ui;
}

void SMSSendingSetting_POP_Set::InitSMSPOPSet()
{
    m_pParentPage = nullptr;
    m_strChosenTemplateId.clear();
    setFixedSize(750, 285);
    ui->groupBox->setStyleSheet(QStringLiteral("border:none"));
    // Mobile numbers begin with 13, 15, 17 or 18.
    ui->lineEdit_phoneNum->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("1[3578][0-9]{0,9}")), ui->lineEdit_phoneNum));
    ui->lineEdit_phoneNum->setToolTip(QStringLiteral("请输入手机号码"));

    m_sendingTimer = new QTimer(this);
    m_sendingTimer->setObjectName(QStringLiteral("sendingTimer"));
    m_sendingTimer->setSingleShot(true);
    connect(m_sendingTimer, &QTimer::timeout, this, &SMSSendingSetting_POP_Set::timerUpDate);

    m_pWebClient = new Client::CHttpBase(this);
    m_templateGate = new gui::RequestGate(m_pWebClient, QLatin1String(kTemplates), gui::RequestGate::LatestOnly, this);
    m_sendGate = new gui::RequestGate(m_pWebClient, QLatin1String(kSend), gui::RequestGate::LatestOnly, this);
    m_saveGate = new gui::RequestGate(m_pWebClient, QLatin1String(kSave), gui::RequestGate::LatestOnly, this);
    for (gui::RequestGate* gate : {m_templateGate, m_sendGate, m_saveGate}) {
        const QString mark = gate->action();
        connect(gate, &gui::RequestGate::replied, this, [this, mark](const QByteArray& data) {
            if (mark == QLatin1String(kSend))
                ui->btn_SendSMS->setEnabled(true);
            else if (mark == QLatin1String(kSave))
                ui->btn_OK->setEnabled(true);
            recvSMSPOPData(data, mark);
        });
    }
    // A message or save that went nowhere may be tried again.
    connect(m_sendGate, &gui::RequestGate::failed, ui->btn_SendSMS, [this] { ui->btn_SendSMS->setEnabled(true); });
    connect(m_saveGate, &gui::RequestGate::failed, ui->btn_OK, [this] { ui->btn_OK->setEnabled(true); });

    for (QRadioButton* radio : {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3})
        connect(radio, &QRadioButton::clicked, this, &SMSSendingSetting_POP_Set::OnClickRadioBtn);
    connect(ui->btn_SendSMS, &QPushButton::clicked, this, &SMSSendingSetting_POP_Set::OnBtnClickSendSMS);
    connect(ui->btn_OK, &QPushButton::clicked, this, &SMSSendingSetting_POP_Set::OnBtnClickOK);
    connect(ui->btn_Cancel, &QPushButton::clicked, this, &SMSSendingSetting_POP_Set::OnBtnClickCancel);

    m_templateGate->post(Client::formBody({{QStringLiteral("templateType"), m_strTemplateType}}));
}

void SMSSendingSetting_POP_Set::SetParentPage(SMSManage::SMSSendingSetting* page)
{
    m_pParentPage = page;
}

void SMSSendingSetting_POP_Set::recvSMSPOPData(const QByteArray& data, const QString& mark)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success"))
        GetSMSPOPData(reply, mark);
    else if (result == QLatin1String("error"))
        gui::showInformation(gui::replyMessage(reply), this);
}

void SMSSendingSetting_POP_Set::GetSMSPOPData(const QJsonObject& reply, const QString& mark)
{
    m_mapTemplates.clear();
    const QJsonObject data = gui::replyData(reply);
    if (mark == QLatin1String(kTemplates)) {
        for (const QJsonValue& value : data.value(QStringLiteral("ITEMSLIST")).toArray()) {
            const QJsonObject entry = value.toObject();
            m_mapTemplates.insert(gui::textOf(entry, "ID"), gui::textOf(entry, "TEMPLATE_CONTENT"));
        }
        ShowSMSTemplates(m_mapTemplates, m_strTemplateContent);
    } else if (mark == QLatin1String(kSend)) {
        ui->btn_SendSMS->setToolTip(gui::CMessageBox::plainText(gui::textOf(data, "MSG")));
        ui->btn_SendSMS->setText(QString::fromUtf8(kSending));
        // One timer of the dialog's own: a later message starts the wait anew.
        m_sendingWait.start();
        m_sendingTimer->start(kSendingStepMs);
    } else if (mark == QLatin1String(kSave)) {
        const QString preview = ui->radioButton_label_content->text();
        QString message = checkedSlotText();
        if (message.isEmpty())
            message = preview;
        if (m_pParentPage)
            m_pParentPage->SetRuleContent(m_strTemplateType, m_strChosenTemplateId, message);
        emit RefreshParentSignal(m_strTemplateType, preview);
        close();
    }
}

void SMSSendingSetting_POP_Set::ShowSMSTemplates(const QMap<QString, QString>& templates, const QString& currentText)
{
    ui->radioButton_label_content->setText(currentText);
    if (templates.isEmpty())
        return;
    QRadioButton* const radios[] = {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3};
    QLabel* const labels[] = {ui->radioButton_label_1, ui->radioButton_label_2, ui->radioButton_label_3};
    int slot = 0;
    for (auto it = templates.cbegin(); it != templates.cend() && slot < 3; ++it, ++slot) {
        radios[slot]->setAccessibleName(it.key());
        radios[slot]->setAccessibleDescription(it.value());
        labels[slot]->setText(it.value());
        labels[slot]->setWordWrap(true);
        labels[slot]->setAccessibleName(it.key());
        labels[slot]->setAccessibleDescription(it.value());
    }

    int position = -1;
    const QStringList ids = templates.keys();
    const QStringList texts = templates.values();
    if (!currentText.isEmpty())
        position = texts.indexOf(currentText);
    if (position < 0 && !m_strTemplateId.isEmpty())
        position = ids.indexOf(m_strTemplateId);
    if (position < 0)
        position = 0;
    QRadioButton* checked = position == 1 ? radios[1] : position == 2 ? radios[2] : radios[0];
    checked->setChecked(true);
    ui->radioButton_label_content->setText(checkedSlotText());
}

QRadioButton* SMSSendingSetting_POP_Set::checkedSlot() const
{
    for (QRadioButton* radio : {ui->radioButton_1, ui->radioButton_2, ui->radioButton_3})
        if (radio->isChecked())
            return radio;
    return nullptr;
}

QString SMSSendingSetting_POP_Set::checkedSlotId() const
{
    QRadioButton* radio = checkedSlot();
    return radio ? radio->accessibleName() : QString();
}

QString SMSSendingSetting_POP_Set::checkedSlotText() const
{
    QRadioButton* radio = checkedSlot();
    return radio ? radio->accessibleDescription() : QString();
}

void SMSSendingSetting_POP_Set::OnClickRadioBtn()
{
    const QString text = checkedSlotText();
    ui->radioButton_label_content->setText(text.isEmpty() ? m_strTemplateContent : text);
    ui->radioButton_label_content->repaint();
}

void SMSSendingSetting_POP_Set::OnBtnClickSendSMS()
{
    const QString mobile = ui->lineEdit_phoneNum->text();
    if (mobile.isEmpty()) {
        gui::showInformation(QStringLiteral("请输入手机号码！"), this);
        return;
    }
    if (mobile.size() != 11) {
        gui::showInformation(QStringLiteral("您输入的手机号码不合法，请重新输入！"), this);
        return;
    }
    QString message = checkedSlotText();
    if (message.isEmpty())
        message = ui->radioButton_label_content->text();
    // One click sends one message: the button waits for the answer.
    ui->btn_SendSMS->setEnabled(false);
    m_sendGate->post(
        Client::formBody({{QStringLiteral("testMobile"), mobile}, {QStringLiteral("testContent"), message}}));
}

void SMSSendingSetting_POP_Set::OnBtnClickOK()
{
    m_strChosenTemplateId = checkedSlotId();
    Client::FormFields fields{{QStringLiteral("templateType"), m_strTemplateType},
                              {QStringLiteral("templateId"), m_strChosenTemplateId},
                              {QStringLiteral("status"), QStringLiteral("1")}};
    if (!m_strRuleId.isEmpty())
        fields.append({QStringLiteral("id"), m_strRuleId});
    const QString body = Client::formBody(fields);
    qDebug() << body;
    // One click saves once: the button waits for the answer.
    ui->btn_OK->setEnabled(false);
    m_saveGate->post(body);
}

void SMSSendingSetting_POP_Set::OnBtnClickCancel()
{
    close();
}

void SMSSendingSetting_POP_Set::timerUpDate()
{
    // The wait counts the program's clock, looked at every step, not how
    // long the timer itself has run; a clock set back does not lengthen it.
    if (m_sendingWait.remaining() > 0) {
        m_sendingTimer->start(kSendingStepMs);
        return;
    }
    if (ui->btn_SendSMS->text() == QString::fromUtf8(kSending))
        ui->btn_SendSMS->setText(QStringLiteral("发送"));
}
