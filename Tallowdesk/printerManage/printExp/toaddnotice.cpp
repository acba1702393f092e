#include "toaddnotice.h"
#include "control_base/cmessagebox.h"
#include "ui_toaddnotice.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "trade/courierchoice.h"
#include "public/clock.h"

#include <QComboBox>
#include <QDebug>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalBlocker>

namespace ZORVA {
namespace printExp {

namespace {
const char kMembersAction[] = "getPickupMembersNoticeAction";
const char kNoticeAction[] = "noticePickupNoticeAction";
const QString kNow = QStringLiteral("立即");
} // namespace

toaddnotice::toaddnotice(QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_takeTimes{QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("10:30"), QStringLiteral("11:00"),
                  QStringLiteral("11:30"), QStringLiteral("12:00"), QStringLiteral("12:30"), QStringLiteral("13:00"),
                  QStringLiteral("13:30"), QStringLiteral("14:00"), QStringLiteral("14:30"), QStringLiteral("15:00"),
                  QStringLiteral("15:30"), QStringLiteral("16:00"), QStringLiteral("16:30"), QStringLiteral("17:00"),
                  QStringLiteral("17:30"), QStringLiteral("18:00"), QStringLiteral("18:30"), QStringLiteral("19:00"),
                  QStringLiteral("19:30"), QStringLiteral("20:00")}
    , ui(new Ui_toaddnotice)
{
    ui->setupUi(this);
    setFixedSize(470, 330);
    setModal(true);

    m_initHttp = new Client::CHttpBase(this);
    m_noticeHttp = new Client::CHttpBase(this);
    connect(m_initHttp, &Client::CHttpBase::signReadNumbers, this, &toaddnotice::ParseJSONofInit);
    connect(m_noticeHttp, &Client::CHttpBase::signReadNumbers, this, &toaddnotice::ParseJSONofNotice);
    // A notice that never got an answer may be sent again.
    connect(m_noticeHttp, &Client::CHttpBase::signRequestFailed, this, [this] { ui->Immbtn->setEnabled(true); });
    connect(ui->Immbtn, &QPushButton::clicked, this, &toaddnotice::ConfirmBtn_clicked);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &toaddnotice::CancelBtn_clicked);
    connect(ui->Netcmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { ExpCmbChanged(ui->Netcmb->itemText(index)); });
    ui->Immbtn->setCursor(Qt::PointingHandCursor);
    ui->CancelBtn->setCursor(Qt::PointingHandCursor);
}

toaddnotice::~toaddnotice()
{
    delete ui;
}

void toaddnotice::InitNotice()
{
    {
        const QSignalBlocker blocker(ui->Netcmb);
        ui->Netcmb->clear();
    }
    ui->Receivercmb->clear();
    m_shownMembers.clear();
    ui->taketimecmb->clear();
    ui->taketimecmb->addItem(kNow);
    ui->addrcmb->clear();
    SetTakeTimeCmb();
    RequestInit();
}

void toaddnotice::SetTakeTimeCmb()
{
    const QTime now = currentDateTime().time();
    const QString current = QStringLiteral("%1:%2")
                                .arg(now.hour(), 2, 10, QLatin1Char('0'))
                                .arg(now.minute(), 2, 10, QLatin1Char('0'));
    qDebug() << "CurrentTime" << current;
    for (const QString& slot : qAsConst(m_takeTimes)) {
        if (current < slot) {
            ui->taketimecmb->addItem(slot);
            qDebug() << "SetTakeTimeCmb" << slot;
        }
    }
}

void toaddnotice::RequestInit()
{
    m_initHttp->startRequest(trade::actionUrl(QLatin1String(kMembersAction)), QString(), QString());
}

void toaddnotice::ParseJSONofInit(const QByteArray& reply)
{
    m_allMembers.clear();
    const trade::ServiceReply parsed = trade::ServiceReply::parse(reply);
    if (!parsed.success())
        return;
    const QJsonObject& data = parsed.data;
    const QJsonArray list = data.value(QStringLiteral("LIST")).toArray();
    QStringList networks;
    {
        // The collector combo is built once, for the first network, below.
        const QSignalBlocker blocker(ui->Netcmb);
        for (const QJsonValue& value : list) {
            const QJsonObject entry = value.toObject();
            zorva_pickupmember_t member{gui::textOf(entry, "EXP_NET_NAME"), gui::textOf(entry, "EXP_NET_ID"),
                                        gui::textOf(entry, "MEMBER_PHONE"), gui::textOf(entry, "EXP_SITE_ID"),
                                        gui::textOf(entry, "EXP_SITE_NAME"), gui::textOf(entry, "MEMBER_NAME"),
                                        gui::textOf(entry, "EXP_MEMBER_ID")};
            m_allMembers.append(member);
            if (!networks.contains(member.expNetName)) {
                networks << member.expNetName;
                ui->Netcmb->addItem(member.expNetName, member.expNetId);
            }
        }
        if (ui->Netcmb->count() > 0)
            ui->Netcmb->setCurrentIndex(0);
    }
    ExpCmbChanged(ui->Netcmb->currentText());

    const QJsonArray addresses = data.value(QStringLiteral("ADDRLIST")).toArray();
    for (const QJsonValue& value : addresses)
        ui->addrcmb->addItem(gui::textOf(value.toObject(), "ADDR"));
    if (ui->addrcmb->count() > 0)
        ui->addrcmb->setCurrentIndex(0);
}

void toaddnotice::ExpCmbChanged(const QString& name)
{
    ui->Receivercmb->clear();
    m_shownMembers.clear();
    if (name.isEmpty())
        return;
    for (const zorva_pickupmember_t& member : qAsConst(m_allMembers)) {
        if (member.expNetName != name)
            continue;
        ui->Receivercmb->addItem(
            QStringList{member.memberPhone, member.memberName, member.expSiteName}.join(QLatin1Char(',')));
        m_shownMembers.append(member);
    }
}

void toaddnotice::ConfirmBtn_clicked()
{
    RequestNotice();
}

void toaddnotice::CancelBtn_clicked()
{
    hide();
}

void toaddnotice::RequestNotice()
{
    const int index = ui->Receivercmb->currentIndex();
    const zorva_pickupmember_t member =
        index >= 0 && index < m_shownMembers.size() ? m_shownMembers.at(index) : zorva_pickupmember_t();
    QString takeTime = ui->taketimecmb->currentText();
    if (takeTime == kNow) {
        // The service reads "now" without leading zeros.
        const QTime now = currentDateTime().time();
        takeTime = QStringLiteral("%1:%2").arg(now.hour()).arg(now.minute());
    }
    const QString content = Client::formBody({
        {QStringLiteral("phone"), member.memberPhone},
        {QStringLiteral("expNetId"), ui->Netcmb->currentData().toString()},
        {QStringLiteral("expNetName"), ui->Netcmb->currentText()},
        {QStringLiteral("siteId"), member.expSiteId},
        {QStringLiteral("siteName"), member.expSiteName},
        {QStringLiteral("takeMember"), member.memberName},
        {QStringLiteral("takeMemberId"), member.expMemberId},
        {QStringLiteral("takeTime"), takeTime},
        {QStringLiteral("takeAddr"), ui->addrcmb->currentText()},
    });
    qDebug() << "strContent" << content;
    // One press, one notice: the button waits for the answer.
    ui->Immbtn->setEnabled(false);
    m_noticeHttp->startRequest(trade::actionUrl(QLatin1String(kNoticeAction)), content, QString());
}

void toaddnotice::ParseJSONofNotice(const QByteArray& reply)
{
    ui->Immbtn->setEnabled(true);
    const trade::ServiceReply parsed = trade::ServiceReply::parse(reply);
    if (parsed.success()) {
        gui::showInformation(QStringLiteral("通知成功！"), this);
        hide();
        emit SuccessNotice();
        return;
    }
    gui::showInformation(parsed.message(), this);
}

} // namespace printExp
} // namespace ZORVA
