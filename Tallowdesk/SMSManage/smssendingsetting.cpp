#include "smssendingsetting.h"
#include "ui_smssendingsetting.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "SMSManage/SMSSendingSetting_POP_Set.h"
#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QJsonArray>
#include <QPixmap>
#include <QPointer>
#include <QShowEvent>

namespace ZORVA {
namespace SMSManage {

namespace {
const char kQuery[] = "queryBasSendsmsRule";
const char kSave[] = "saveRuleBasSendsmsRule";
const char kOn[] = "  已启用";
const char kOff[] = "已关闭  ";
const char kOpenStyle[] = "QPushButton{text-align :left;background-image: url(:/images/SMS_OpenPic.png);font:13px;"
                          "color:rgb(255,255,255);border: 0px;}";
const char kClosedStyle[] =
    "text-align :right;background-image: url(:/images/SMS_ClosePic.png);font:13px;color:rgb(94,94,94);border: 0px;";
const char kOpenFrame[] = "background-color:rgb(235,252,249);border:1px solid #717171;";
const char kClosedFrame[] = "background-color:rgb(255,255,255);border:1px solid #717171;";

// The type's index among the cards, -1 for any other text.
int cardIndex(const QString& templateType)
{
    bool ok = false;
    const int type = templateType.toInt(&ok);
    return ok && templateType.size() == 1 && type >= 0 && type <= 4 ? type : -1;
}
} // namespace

SMSSendingSetting::SMSSendingSetting(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_SMSSendingSetting)
{
    ui->setupUi(this);
    // The page lists no records: its base's paging bar has no place here.
    pagingWidget()->hide();
    m_cards = {
        {QStringLiteral("0"), ui->widget, ui->m_pBtnUrgePaymentNew, ui->m_pLabelUrgePayment_Msg,
         ui->m_pBtnUrgePayment_Set, ui->m_pLabelUrgePayment_ico, QStringLiteral(":/images/SMS_urge_payment.png"),
         QStringLiteral(":/images/SMS_urge_payment2.png"), ui->m_pBtnUrgePayment},
        {QStringLiteral("1"), ui->widget1, ui->m_pBtnDelivery, ui->m_pLabelDelivery_Msg, ui->m_pBtnDelivery_Set,
         ui->m_pLabelDelivery_ico, QStringLiteral(":/images/SMS_delivery.png"),
         QStringLiteral(":/images/SMS_delivery2.png"), nullptr},
        {QStringLiteral("2"), ui->widget2, ui->m_pBtnDispatch, ui->m_pLabelDispatch_Msg, ui->m_pBtnDispatch_Set,
         ui->m_pLabelDispatch_ico, QStringLiteral(":/images/SMS_dispatch.png"),
         QStringLiteral(":/images/SMS_dispatch2.png"), nullptr},
        {QStringLiteral("3"), ui->widget3, ui->m_pBtnSign, ui->m_pLabelSign_Msg, ui->m_pBtnSign_Set,
         ui->m_pLabelSign_ico, QStringLiteral(":/images/SMS_The_sign.png"),
         QStringLiteral(":/images/SMS_The_sign2.png"), nullptr},
        {QStringLiteral("4"), ui->widget4, ui->m_pBtnConfirmation, ui->m_pLabelConfirmation_Msg,
         ui->m_pBtnConfirmation_Set, ui->m_pLabelConfirmation_ico, QStringLiteral(":/images/SMS_Confirmation.png"),
         QStringLiteral(":/images/SMS_Confirmation2.png"), nullptr},
    };
    InitSMSSendingSetting();
}

SMSSendingSetting::~SMSSendingSetting()
{
    delete ui;
}

void SMSSendingSetting::InitSMSSendingSetting()
{
    m_pWebClient = new Client::CHttpBase(this);
    m_queryGate = new gui::RequestGate(m_pWebClient, QLatin1String(kQuery), gui::RequestGate::LatestOnly, this);
    m_saveGate = new gui::RequestGate(m_pWebClient, QLatin1String(kSave), gui::RequestGate::Every, this);
    connect(m_queryGate, &gui::RequestGate::replied, this,
            [this](const QByteArray& data) { recvSMSQuerySetData(data, QLatin1String(kQuery)); });
    connect(m_saveGate, &gui::RequestGate::replied, this, [this](const QByteArray& data, int serial) {
        const int card = m_savingCards.take(serial);
        m_cards.at(card).switchButton->setEnabled(true);
        recvSMSQuerySetData(data, QLatin1String(kSave));
    });
    // A save that went nowhere: the cards are drawn again from the service.
    connect(m_saveGate, &gui::RequestGate::failed, this, [this](int serial) {
        const int card = m_savingCards.take(serial);
        m_cards.at(card).switchButton->setEnabled(true);
        QuerySMSSetData();
    });

    connect(ui->m_pBtnUrgePaymentNew, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSToUrgePayment);
    connect(ui->m_pBtnDelivery, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSDelivery);
    connect(ui->m_pBtnDispatch, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSDispatch);
    connect(ui->m_pBtnSign, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSSign);
    connect(ui->m_pBtnConfirmation, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSConfirmation);
    connect(ui->m_pBtnUrgePayment_Set, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSToUrgePayment_Set);
    connect(ui->m_pBtnDelivery_Set, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSDelivery_Set);
    connect(ui->m_pBtnDispatch_Set, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSDispatch_Set);
    connect(ui->m_pBtnSign_Set, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSSign_Set);
    connect(ui->m_pBtnConfirmation_Set, &QPushButton::clicked, this, &SMSSendingSetting::OnClick_SMSConfirmation_Set);
}

// The page lists no records: neither paging nor filters.
void SMSSendingSetting::queryList() { }

void SMSSendingSetting::initQueryParams() { }

void SMSSendingSetting::initFilterWidgets() { }

void SMSSendingSetting::showEvent(QShowEvent* event)
{
    // Only the page chosen asks again, not a window restored.
    if (!event->spontaneous())
        QuerySMSSetData();
    QWidget::showEvent(event);
}

void SMSSendingSetting::QuerySMSSetData()
{
    m_queryGate->post(QString());
}

void SMSSendingSetting::recvSMSQuerySetData(const QByteArray& data, const QString& mark)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        GetQuerySMSData(reply, mark);
    } else if (result == QLatin1String("error")) {
        const QPointer<SMSSendingSetting> alive(this);
        gui::showInformation(gui::replyMessage(reply), this);
        // A refused switch: the cards show what the service keeps.
        if (alive && mark == QLatin1String(kSave))
            QuerySMSSetData();
    }
}

void SMSSendingSetting::GetQuerySMSData(const QJsonObject& reply, const QString& mark)
{
    if (mark == QLatin1String(kQuery)) {
        m_vecSMSRule.clear();
        const QJsonArray list = gui::replyData(reply).value(QStringLiteral("RULELIST")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject rule = value.toObject();
            m_vecSMSRule.append({gui::textOf(rule, "ID"), gui::textOf(rule, "TEMPLATE_ID"),
                                 gui::textOf(rule, "TEMPLATE_TYPE"), gui::textOf(rule, "TEMPLATE_CONTENT"),
                                 gui::textOf(rule, "STATUS")});
        }
        ShowQuerySMSData(m_vecSMSRule);
    } else if (mark == QLatin1String(kSave)) {
        m_strTemplateType.clear();
        m_strStatus.clear();
        QuerySMSSetData();
    }
}

void SMSSendingSetting::setOpenLook(const Card& card)
{
    card.switchButton->setText(QString::fromUtf8(kOn));
    card.switchButton->setStyleSheet(QLatin1String(kOpenStyle));
    card.switchButton->setFixedSize(78, 26);
    card.switchButton->setAutoFillBackground(true);
    card.switchButton->setCursor(Qt::PointingHandCursor);
    card.picture->setPixmap(QPixmap(card.pictureOn));
    card.message->show();
    card.setButton->show();
    if (card.jump)
        card.jump->show();
    card.frame->setStyleSheet(QLatin1String(kOpenFrame));
}

void SMSSendingSetting::setClosedLook(const Card& card)
{
    card.switchButton->setText(QString::fromUtf8(kOff));
    card.switchButton->setStyleSheet(QLatin1String(kClosedStyle));
    card.switchButton->setFixedSize(78, 26);
    card.switchButton->setAutoFillBackground(true);
    card.switchButton->setCursor(Qt::PointingHandCursor);
    card.picture->setPixmap(QPixmap(card.pictureOff));
    card.message->hide();
    card.setButton->hide();
    if (card.jump)
        card.jump->hide();
    card.frame->setStyleSheet(QLatin1String(kClosedFrame));
}

void SMSSendingSetting::ShowQuerySMSData(QVector<zorva_smsrule_t> rules)
{
    if (rules.isEmpty()) {
        ResetAllSMSSet();
        return;
    }
    for (const zorva_smsrule_t& rule : qAsConst(rules)) {
        const int index = cardIndex(rule.templateType);
        if (index < 0)
            continue;
        const Card& card = m_cards.at(index);
        if (rule.status == QLatin1String("1"))
            setOpenLook(card);
        else if (rule.status == QLatin1String("0"))
            setClosedLook(card);
        else
            continue;
        card.switchButton->setAccessibleName(rule.id + QLatin1Char(',') + rule.templateId);
        card.message->setText(rule.templateContent);
    }
    ResetClosedSMSSet();
}

void SMSSendingSetting::ResetAllSMSSet()
{
    for (const Card& card : qAsConst(m_cards)) {
        card.switchButton->setText(QString::fromUtf8(kOff));
        card.switchButton->setStyleSheet(QLatin1String(kClosedStyle));
        card.switchButton->setFixedSize(78, 26);
        card.switchButton->setCursor(Qt::PointingHandCursor);
        card.switchButton->setAccessibleName(QString());
        card.setButton->hide();
        card.message->clear();
        card.picture->setPixmap(QPixmap(card.pictureOff));
        if (card.jump)
            card.jump->hide();
    }
}

void SMSSendingSetting::ResetClosedSMSSet()
{
    for (const Card& card : qAsConst(m_cards)) {
        if (!card.switchButton->text().contains(QStringLiteral("已关闭")))
            continue;
        card.switchButton->setAccessibleName(QString());
        card.message->clear();
        card.setButton->hide();
        card.picture->setPixmap(QPixmap(card.pictureOff));
        if (card.jump)
            card.jump->hide();
    }
}

bool SMSSendingSetting::ruleOfType(const QString& templateType, zorva_smsrule_t* rule) const
{
    bool found = false;
    for (const zorva_smsrule_t& candidate : m_vecSMSRule) {
        if (candidate.templateType == templateType) {
            *rule = candidate;
            found = true;
        }
    }
    return found;
}

void SMSSendingSetting::clickSwitch(int type)
{
    const Card& card = m_cards.at(type);
    const bool switchingOff = card.switchButton->text().contains(QStringLiteral("已启用"));
    m_strTemplateType = card.type;
    m_strStatus = switchingOff ? QStringLiteral("close") : QStringLiteral("open");
    if (switchingOff)
        setClosedLook(card);
    else
        setOpenLook(card);
    OnClickSwitch(card.type, m_strStatus);
}

void SMSSendingSetting::OnClick_SMSToUrgePayment()
{
    clickSwitch(0);
}

void SMSSendingSetting::OnClick_SMSDelivery()
{
    clickSwitch(1);
}

void SMSSendingSetting::OnClick_SMSDispatch()
{
    clickSwitch(2);
}

void SMSSendingSetting::OnClick_SMSSign()
{
    clickSwitch(3);
}

void SMSSendingSetting::OnClick_SMSConfirmation()
{
    clickSwitch(4);
}

void SMSSendingSetting::OnClickSwitch(const QString& templateType, const QString& statusWord)
{
    // The names the redraw emptied for closed cards come back from the rules.
    for (const zorva_smsrule_t& rule : qAsConst(m_vecSMSRule)) {
        const int index = cardIndex(rule.templateType);
        if (index >= 0)
            m_cards.at(index).switchButton->setAccessibleName(rule.id + QLatin1Char(',') + rule.templateId);
    }
    if (cardIndex(templateType) < 0)
        return;
    if (statusWord == QLatin1String("close"))
        OnClickStop(templateType);
    else
        OnClickStart(templateType);
}

void SMSSendingSetting::OnClickStart(const QString& templateType)
{
    saveRule(templateType, true);
}

void SMSSendingSetting::OnClickStop(const QString& templateType)
{
    saveRule(templateType, false);
}

void SMSSendingSetting::saveRule(const QString& templateType, bool start)
{
    // The rule is addressed by its own record, so an id or template id
    // holding a comma goes out whole.
    zorva_smsrule_t rule;
    const bool known = ruleOfType(templateType, &rule);
    Client::FormFields fields{{QStringLiteral("templateType"), templateType},
                              {QStringLiteral("status"), start ? QStringLiteral("1") : QStringLiteral("0")}};
    if (known) {
        fields.append({QStringLiteral("id"), rule.id});
        fields.append({QStringLiteral("templateId"), rule.templateId});
    }
    const QString body = Client::formBody(fields);
    qDebug() << body;
    const int index = cardIndex(templateType);
    // One click switches once: the switch waits for the answer.
    m_cards.at(index).switchButton->setEnabled(false);
    m_savingCards.insert(m_saveGate->post(body), index);
    if (start && rule.templateId.isEmpty())
        gui::showInformation(QStringLiteral("模板为空，请单击右边按钮去设置模板"), this);
}

void SMSSendingSetting::openEditor(int type)
{
    static const char* const titles[] = {"选择交易催付提醒模板", nullptr, "选择派送提醒模板", "选择签收提醒模板",
                                         "选择交易关怀提醒模板"};
    const Card& card = m_cards.at(type);
    // The card's own rule, whatever text its message shows.
    zorva_smsrule_t rule;
    ruleOfType(card.type, &rule);
    auto* editor = new SMSSendingSetting_POP_Set(card.type, rule.id, rule.templateId, rule.templateContent, nullptr);
    editor->SetParentPage(this);
    connect(editor, &SMSSendingSetting_POP_Set::RefreshParentSignal, this, &SMSSendingSetting::RefreshParentSlot);
    if (titles[type])
        editor->setWindowTitle(QString::fromUtf8(titles[type]));
    editor->setModal(true);
    editor->show();
}

void SMSSendingSetting::OnClick_SMSToUrgePayment_Set()
{
    openEditor(0);
}

void SMSSendingSetting::OnClick_SMSDelivery_Set()
{
    openEditor(1);
}

void SMSSendingSetting::OnClick_SMSDispatch_Set()
{
    openEditor(2);
}

void SMSSendingSetting::OnClick_SMSSign_Set()
{
    openEditor(3);
}

void SMSSendingSetting::OnClick_SMSConfirmation_Set()
{
    openEditor(4);
}

void SMSSendingSetting::SetRuleContent(const QString& templateType, const QString&, const QString& content)
{
    const int index = cardIndex(templateType);
    if (content.isEmpty() || index < 0)
        return;
    QLabel* message = m_cards.at(index).message;
    message->setText(content);
    message->repaint();
}

void SMSSendingSetting::RefreshParentSlot(const QString&, const QString&)
{
    QuerySMSSetData();
}

void SMSSendingSetting::on_m_pBtnUrgePayment_clicked()
{
    // The unpaid trades: top page 1, its first navigation item, tab unchanged.
    emit notifyChangePage(0x11F);
}

} // namespace SMSManage
} // namespace ZORVA
