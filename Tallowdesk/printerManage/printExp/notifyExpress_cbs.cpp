#include "notifyExpress_cbs.h"

#include "HttpBase/replynumber.h"
#include "HomePage/addexpactivitydetail.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "public/clock.h"
#include "public/db/sqloperationS.h"
#include "trade/courierchoice.h"
#include "trade/tradecell.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QToolTip>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kActivity[] = "getConsumeWayConsumeManageAction";
const char kSite[] = "getSiteByPhoneSetExpress";
const char kNotice[] = "noticePickupNoticeAction";

QLabel* caption(const QString& words, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setFixedSize(80, 25);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QHBoxLayout* captionRow(QLabel* label, QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->addSpacing(10);
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch();
    return row;
}
} // namespace

QStringList CNotifyExpress_CBS::pickupTimes(const QTime& now)
{
    QStringList items{QStringLiteral("立即")};
    const QTime opening(9, 0);
    const QTime closing(20, 0);
    QTime first = opening;
    if (now > opening && now < closing) {
        const QTime halfPast(now.hour(), 30);
        first = now < halfPast ? halfPast : QTime(now.hour() + 1, 0);
    }
    for (QTime time = first; time.isValid() && time <= closing; time = time.addSecs(30 * 60)) {
        items << time.toString(QStringLiteral("hh:mm"));
        if (time == closing)
            break;
    }
    return items;
}

CNotifyExpress_CBS::CNotifyExpress_CBS(QString netId, QJsonObject data, QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_netId(netId)
    , m_data(data)
{
    setFixedSize(620, 520);
    setWindowTitle(QStringLiteral("通知取件提示"));

    const QString memberConsume = gui::textOf(m_data, "MEMBER_CONSUME");
    const double printConsume = Client::finiteNumber(gui::textOf(m_data, "PRING_CONSUME"));

    // Reward row.
    m_moneyPicture = new QLabel(this);
    m_moneyPicture->setObjectName(QStringLiteral("m_moneyPicture"));
    m_moneyPicture->setPixmap(QPixmap(QStringLiteral(":/images/money.png")).scaled(21, 25));
    m_inviteLink = new QLabel(this);
    m_inviteLink->setObjectName(QStringLiteral("m_inviteLink"));
    m_inviteLink->setText(QStringLiteral("<a href ='aa' style='color:#ff6106;'>邀请合作的快递员注册“Kestrio快递员”，赚</a>"
                                         "<a href ='aa' style='color:#aa0000;'>%1</a>"
                                         "<a href ='aa' style='color:#ff6106;'>元/人</a>")
                              .arg(memberConsume.toHtmlEscaped()));
    if (memberConsume.isEmpty() || memberConsume == QLatin1String("0")) {
        m_moneyPicture->hide();
        m_inviteLink->hide();
    }
    auto* rewardRow = new QHBoxLayout;
    rewardRow->addStretch();
    rewardRow->addWidget(m_moneyPicture);
    rewardRow->addWidget(m_inviteLink);
    rewardRow->addStretch();

    // The courier's name from the local courier networks; the id itself
    // when the table does not know it or cannot be read: the name only
    // words the prompt, the notice goes by the id, and nothing is written.
    m_courierName = m_netId;
    QList<QSqlRecord> rows;
    if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("netinfo"), QStringLiteral("net_id=?"),
                                                  QVariantList{m_netId}, rows)
            > 0)
        m_courierName = rows.first().value(QStringLiteral("net_name")).toString();

    QString message = QStringLiteral("亲，您今天还没有通知“<font color=#ffc90e>%1</font>”的收派员来取件，"
                                     "系统可以向收派员发送取件消息。")
                          .arg(m_courierName.toHtmlEscaped());
    if (printConsume > 0)
        message += QStringLiteral("现在通知的话，每打印一单还能获得<font color=#ed1c24>%1</font>分钱奖励哦~")
                       .arg(QString::number(printConsume * 100, 'g', 6));
    m_messageLabel = new QLabel(message, this);
    m_messageLabel->setObjectName(QStringLiteral("m_messageLabel"));
    m_messageLabel->setTextFormat(Qt::RichText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setFixedWidth(width() - 100);
    auto* messageRow = new QHBoxLayout;
    messageRow->addStretch();
    messageRow->addWidget(m_messageLabel);
    messageRow->addStretch();

    // Entry rows.
    m_phoneEdit = new gui::CLineEdit(gui::CLineEdit::Mobile, this);
    m_phoneEdit->setObjectName(QStringLiteral("m_phoneEdit"));
    m_siteEdit = new gui::CLineEdit(this);
    m_siteEdit->setObjectName(QStringLiteral("m_siteEdit"));
    m_memberEdit = new gui::CLineEdit(this);
    m_memberEdit->setObjectName(QStringLiteral("m_memberEdit"));
    connect(m_phoneEdit, &QLineEdit::editingFinished, this, &CNotifyExpress_CBS::requestSiteByPhone);
    QLabel* phoneCaption = caption(QStringLiteral("<font color=red>*</font>收派员手机："), this);
    QLabel* siteCaption = caption(QStringLiteral("<font color=red>*</font>所属站点："), this);
    QLabel* memberCaption = caption(QStringLiteral("<font color=red>*</font>收派员姓名："), this);
    m_entryWidgets = {phoneCaption, m_phoneEdit, siteCaption, m_siteEdit, memberCaption, m_memberEdit};

    // Collector table.
    m_memberTable = new gui::CTableWidget(false, this);
    m_memberTable->setObjectName(QStringLiteral("m_memberTable"));
    m_memberTable->setColumnCount(5);
    m_memberTable->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("快递网络"),
                                              QStringLiteral("收派员手机"), QStringLiteral("所属站点"),
                                              QStringLiteral("收派员名称")});
    m_memberTable->setColumnWidth(0, 35);

    // Time and address.
    m_timeCombo = new QComboBox(this);
    m_timeCombo->setObjectName(QStringLiteral("m_timeCombo"));
    m_timeCombo->addItems(pickupTimes(ZORVA::currentDateTime().time()));
    m_addressCombo = new QComboBox(this);
    m_addressCombo->setObjectName(QStringLiteral("m_addressCombo"));
    for (const QJsonValue& value : m_data.value(QStringLiteral("ADDRLIST")).toArray()) {
        const QJsonObject address = value.toObject();
        m_addressCombo->addItem(gui::textOf(address, "ADDR"), gui::textOf(address, "ADDRID"));
    }
    connect(m_addressCombo, &QComboBox::textHighlighted, this,
            &CNotifyExpress_CBS::addressComboHighlighted);
    for (QWidget* field : std::initializer_list<QWidget*>{m_phoneEdit, m_siteEdit, m_memberEdit, m_timeCombo,
                                                          m_addressCombo})
        field->setFixedSize(250, 25);

    // Bottom row.
    auto* noLink = new QLabel(QStringLiteral("<a href ='NO' style='font-size:13px;color:#767676;'>不想通知，继续</a>"),
                              this);
    noLink->setObjectName(QStringLiteral("noLink"));
    noLink->setFixedSize(93, 25);
    m_notifyButton = new QPushButton(QStringLiteral("立即通知"), this);
    m_notifyButton->setObjectName(QStringLiteral("m_notifyButton"));
    m_notifyButton->setFixedSize(93, 25);
    m_notifyButton->setCursor(Qt::PointingHandCursor);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addStretch();
    bottomRow->addWidget(noLink);
    bottomRow->addSpacing(10);
    bottomRow->addWidget(m_notifyButton);

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(10);
    layout->addLayout(rewardRow);
    layout->addSpacing(10);
    layout->addLayout(messageRow);
    layout->addSpacing(10);
    layout->addWidget(m_memberTable);
    layout->addSpacing(10);
    layout->addLayout(captionRow(phoneCaption, m_phoneEdit));
    layout->addLayout(captionRow(siteCaption, m_siteEdit));
    layout->addLayout(captionRow(memberCaption, m_memberEdit));
    layout->addLayout(captionRow(caption(QStringLiteral("取件时间："), this), m_timeCombo));
    layout->addLayout(captionRow(caption(QStringLiteral("取件地址："), this), m_addressCombo));
    layout->addStretch();
    layout->addLayout(bottomRow);

    connect(noLink, &QLabel::linkActivated, this, &CNotifyExpress_CBS::noLabel_linkActivated);
    connect(m_inviteLink, &QLabel::linkActivated, this, &CNotifyExpress_CBS::linkLabelActivated);
    connect(m_notifyButton, &QPushButton::clicked, this, &CNotifyExpress_CBS::notifyButton_clicked);
    m_httpBase = new Client::CHttpBase(this);
    connect(m_httpBase, &Client::CHttpBase::signReadDatas, this, &CNotifyExpress_CBS::recvSignReadDatas);
    // "立即通知" waits for its answer; a failed transfer gives it back.
    connect(m_httpBase, &Client::CHttpBase::signRequestFailed, this, [this](const QString& mark) {
        if (mark == QLatin1String(kNotice))
            m_notifyButton->setEnabled(true);
        answered();
    });

    const QJsonArray members = m_data.value(QStringLiteral("LIST")).toArray();
    if (members.isEmpty()) {
        setFixedSize(650, 370);
        m_memberTable->hide();
        post(kActivity, QString());
    } else {
        m_moneyPicture->hide();
        m_inviteLink->hide();
        for (QWidget* widget : qAsConst(m_entryWidgets))
            widget->hide();
        fillMemberTable(members);
    }
    m_memberTable->setFixedSize(width() - 20, height() - 240);
}

CNotifyExpress_CBS::~CNotifyExpress_CBS()
{
    qDebug() << "CNotifyExpress_CBS::~CNotifyExpress_CBS";
    // The prompt may go under its own box, while the client still routes the
    // reply that opened it: the client goes once it is done with it.
    m_httpBase->disconnect(this);
    m_httpBase->setParent(nullptr);
    m_httpBase->deleteLater();
}

void CNotifyExpress_CBS::post(const char* action, const QString& body)
{
    ++m_waiting;
    m_httpBase->startRequest(trade::actionUrl(QLatin1String(action)), body, QLatin1String(action));
}

void CNotifyExpress_CBS::freeWhenAnswered()
{
    m_freeWhenAnswered = true;
    if (m_waiting == 0)
        deleteLater();
}

void CNotifyExpress_CBS::answered()
{
    if (--m_waiting == 0 && m_freeWhenAnswered)
        deleteLater();
}

void CNotifyExpress_CBS::fillMemberTable(const QJsonArray& members)
{
    m_memberTable->clear();
    m_memberTable->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("快递网络"),
                                              QStringLiteral("收派员手机"), QStringLiteral("所属站点"),
                                              QStringLiteral("收派员名称")});
    m_memberTable->setRowCount(members.size());
    auto* group = new QButtonGroup(m_memberTable);
    for (int row = 0; row < members.size(); ++row) {
        const QJsonObject member = members.at(row).toObject();
        QRadioButton* radio = trade::choiceRadio(gui::textOf(member, "ID"), nullptr);
        group->addButton(radio);
        m_memberTable->setCellWidget(row, 0, radio);
        if (gui::textOf(member, "FLAG") == QLatin1String("1")) {
            radio->setChecked(true);
            m_memberTable->selectRow(row);
        }
        const char* keys[] = {"EXP_NET_NAME", "MEMBER_PHONE", "EXP_SITE_NAME", "MEMBER_NAME"};
        for (int column = 1; column <= 4; ++column)
            m_memberTable->setItem(row, column,
                                   trade::tradeCell(gui::textOf(member, keys[column - 1]), Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void CNotifyExpress_CBS::noLabel_linkActivated(const QString&)
{
    emit sendNotifyFinished();
    close();
}

void CNotifyExpress_CBS::linkLabelActivated(const QString&)
{
    // One window of details, brought up again, not one per click.
    if (!m_detail)
        m_detail = new HomePage::AddExpActivityDetail(this);
    m_detail->setActivityInfo(m_activityInfo);
    m_detail->show();
    m_detail->raise();
    m_detail->activateWindow();
}

void CNotifyExpress_CBS::requestSiteByPhone()
{
    const QString phone = m_phoneEdit->text();
    if (phone.size() > 10)
        post(kSite, Client::formBody({{QStringLiteral("phone"), phone}}));
}

void CNotifyExpress_CBS::addressComboHighlighted(const QString& text)
{
    QToolTip::showText(QCursor::pos(), gui::CMessageBox::plainText(text), m_addressCombo);
}

void CNotifyExpress_CBS::fillSiteByPhone(const QJsonObject& reply)
{
    const QJsonArray sites = reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("LISTSITE")).toArray();
    if (sites.isEmpty()) {
        for (gui::CLineEdit* field : {m_siteEdit, m_memberEdit}) {
            field->clear();
            field->setEnabled(true);
        }
        return;
    }
    const QJsonObject site = sites.first().toObject();
    m_siteEdit->setText(gui::textOf(site, "COMPNAME"));
    m_memberEdit->setText(gui::textOf(site, "DELIVERNAME"));
    m_siteEdit->setEnabled(false);
    m_memberEdit->setEnabled(false);
}

void CNotifyExpress_CBS::parseActivityInfo(const QJsonObject& reply)
{
    const QJsonArray list = reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("LIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        if (gui::textOf(entry, "CONSUME_SERVICE") != QLatin1String("3"))
            continue;
        m_activityInfo.money = gui::textOf(entry, "CONSUME_MONEY");
        m_activityInfo.quota = gui::textOf(entry, "CONSUME_QUOTA");
        m_activityInfo.startTime = gui::textOf(entry, "EFFECTIVE_START_TIME");
        m_activityInfo.endTime = gui::textOf(entry, "EFFECTIVE_END_TIME");
    }
}

void CNotifyExpress_CBS::notifyButton_clicked()
{
    Client::FormFields fields{{QStringLiteral("expNetId"), m_netId}};
    if (m_memberTable->isHidden()) {
        const struct
        {
            gui::CLineEdit* field;
            const char* empty;
        } checks[] = {{m_phoneEdit, "请输入手机号码！"}, {m_siteEdit, "请输入所属站点！"}, {m_memberEdit, "请输入收派员姓名！"}};
        for (const auto& check : checks) {
            if (check.field->text().isEmpty()) {
                gui::showInformation(QString::fromUtf8(check.empty), this);
                return;
            }
            if (check.field == m_phoneEdit && m_phoneEdit->text().size() <= 10) {
                gui::showInformation(QStringLiteral("无效的手机号码！"), this);
                return;
            }
        }
        fields << qMakePair(QStringLiteral("phone"), m_phoneEdit->text())
               << qMakePair(QStringLiteral("expNetName"), m_courierName)
               << qMakePair(QStringLiteral("siteName"), m_siteEdit->text())
               << qMakePair(QStringLiteral("takeMember"), m_memberEdit->text());
    } else {
        QString chosen;
        for (int row = 0; row < m_memberTable->rowCount(); ++row) {
            const auto* radio = qobject_cast<QRadioButton*>(m_memberTable->cellWidget(row, 0));
            if (radio && radio->isChecked()) {
                chosen = radio->accessibleName();
                break;
            }
        }
        if (chosen.isEmpty())
            return;
        QJsonObject member;
        for (const QJsonValue& value : m_data.value(QStringLiteral("LIST")).toArray()) {
            if (gui::textOf(value.toObject(), "ID") == chosen) {
                member = value.toObject();
                break;
            }
        }
        fields << qMakePair(QStringLiteral("phone"), gui::textOf(member, "MEMBER_PHONE"))
               << qMakePair(QStringLiteral("expNetName"), gui::textOf(member, "EXP_NET_NAME"))
               << qMakePair(QStringLiteral("siteId"), gui::textOf(member, "EXP_SITE_ID"))
               << qMakePair(QStringLiteral("siteName"), gui::textOf(member, "EXP_SITE_NAME"))
               << qMakePair(QStringLiteral("takeMember"), gui::textOf(member, "MEMBER_NAME"))
               << qMakePair(QStringLiteral("takeMemberId"), gui::textOf(member, "EXP_MEMBER_ID"));
    }
    const QString time = m_timeCombo->currentIndex() == 0
                             ? ZORVA::currentDateTime().time().toString(QStringLiteral("hh:mm"))
                             : m_timeCombo->currentText();
    fields << qMakePair(QStringLiteral("takeTime"), time)
           << qMakePair(QStringLiteral("takeAddr"), m_addressCombo->currentText());
    post(kNotice, Client::formBody(fields));
    m_notifyButton->setEnabled(false);
}

void CNotifyExpress_CBS::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    // The prompt goes, when it is to, only once the reply and its box are done.
    QPointer<CNotifyExpress_CBS> self(this);
    const auto handled = qScopeGuard([self] {
        if (self)
            self->answered();
    });
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (mark == QLatin1String(kNotice)) {
        m_notifyButton->setEnabled(true);
        if (result == QLatin1String("success")) {
            gui::showInformation(QStringLiteral("通知取件成功！"), this);
            if (!self)
                return;
            emit sendNotifyFinished();
            close();
        } else if (result == QLatin1String("error")) {
            gui::showInformation(gui::textOf(reply.value(QStringLiteral("DATA")).toObject(), "MSG"), this);
        } else {
            gui::showInformation(QStringLiteral("通知取件失败，请重试！"), this);
        }
    } else if (mark == QLatin1String(kActivity)) {
        if (result == QLatin1String("success"))
            parseActivityInfo(reply);
    } else if (mark == QLatin1String(kSite)) {
        if (result == QLatin1String("success"))
            fillSiteByPhone(reply);
    }
}

void CNotifyExpress_CBS::resizeEvent(QResizeEvent* event)
{
    if (m_messageLabel)
        m_messageLabel->setFixedWidth(width() - 100);
    if (m_memberTable) {
        m_memberTable->setFixedSize(width() - 20, height() - 240);
        const int column = (m_memberTable->width() - 35) / 4 - 1;
        for (int i = 1; i <= 4; ++i)
            m_memberTable->setColumnWidth(i, column);
    }
    gui::CBaseDialog::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
