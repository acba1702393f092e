#include "homepageactivity.h"
#include "ui_homepageactivity.h"

#include "HttpBase/replynumber.h"
#include "HomePage/activitydetail.h"
#include "HomePage/addexpactivitydetail.h"
#include "HomePage/callandprintactdetail.h"
#include "HttpBase/requestgate.h"
#include "public/config/creadconfig.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>

namespace ZORVA {
namespace HomePage {

namespace {

using gui::textOf;

// The amounts per order are shown as numbers: "0.50" as 0.5, "5.00" as 5.
QString perOrderMoney(const QJsonObject& entry)
{
    return QString::number(Client::finiteNumber(textOf(entry, "CONSUME_MONEY")), 'g', 6);
}

zorva_activityinfo_t activityOf(const QJsonObject& entry, const QString& money)
{
    return {money, textOf(entry, "CONSUME_QUOTA"), textOf(entry, "EFFECTIVE_START_TIME"),
            textOf(entry, "EFFECTIVE_END_TIME")};
}

} // namespace

HomePageActivity::HomePageActivity(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_HomePageActivity)
{
    setResizable(false);
    ui->setupUi(this);
    setFixedSizeAtLeast(QSize(406, 230));
    ui->pushButton->setCursor(Qt::PointingHandCursor);
    setWindowTitle(QStringLiteral("红包"));

    m_pActivityDetail = new ActivityDetail(this);
    m_pAddExpDetail = new AddExpActivityDetail(this);
    m_pCallDetail = new CallAndPrintActDetail(QStringLiteral("3"), this);
    m_pPrintDetail = new CallAndPrintActDetail(QStringLiteral("4"), this);
}

HomePageActivity::~HomePageActivity()
{
    delete ui;
}

void HomePageActivity::setActivityData(const QByteArray& reply)
{
    parseActivityData(reply);

    for (QGroupBox* box : {ui->groupBox, ui->groupBox_2, ui->groupBox_3, ui->groupBox_4})
        box->show();
    if (!m_inviteInfo.inviteList1.isEmpty() || !m_inviteInfo.inviteList2.isEmpty()
        || !m_inviteInfo.inviteList3.isEmpty())
        showRow(ui->groupBox, ui->label_apply1, ui->label_apply2, ui->label_apply3, QStringLiteral("1"), m_maxMoney);
    else
        ui->groupBox->hide();
    if (!m_addExpInfo.money.isEmpty())
        showRow(ui->groupBox_2, ui->label_add1, ui->label_add2, ui->label_add3, QStringLiteral("2"),
                m_addExpInfo.money);
    else
        ui->groupBox_2->hide();
    if (!m_callInfo.money.isEmpty())
        showRow(ui->groupBox_3, ui->label_call1, ui->label_call2, ui->label_call3, QStringLiteral("3"),
                m_callInfo.money);
    else
        ui->groupBox_3->hide();
    if (!m_printInfo.money.isEmpty())
        showRow(ui->groupBox_4, ui->label_print1, ui->label_print2, ui->label_print3, QStringLiteral("4"),
                m_printInfo.money);
    else
        ui->groupBox_4->hide();
}

void HomePageActivity::parseActivityData(const QByteArray& reply)
{
    // Every reply says afresh what is on offer: an activity that has ended
    // must not stay on the page that keeps this dialog for its whole life.
    m_inviteInfo = zorva_inviteinfo_t();
    m_addExpInfo = zorva_activityinfo_t();
    m_callInfo = zorva_activityinfo_t();
    m_printInfo = zorva_activityinfo_t();

    const QJsonObject data = gui::replyData(gui::replyObject(reply));
    m_maxMoney = textOf(data, "MAXMONEY");
    parseConsumeList(data.value(QLatin1String("LIST")).toArray());
    // No reward per merchant: the invitation is not offered.
    if (m_maxMoney == QLatin1String("0"))
        return;
    m_inviteInfo.inviteList2 = parseInviteList(data.value(QLatin1String("INVITALIST2")).toArray());
    m_inviteInfo.inviteList1 = parseInviteList(data.value(QLatin1String("INVITALIST1")).toArray());
    m_inviteInfo.inviteList3 = parseInviteList(data.value(QLatin1String("INVITALIST3")).toArray());
}

void HomePageActivity::parseConsumeList(const QJsonArray& list)
{
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const QString service = textOf(entry, "CONSUME_SERVICE");
        if (service == QLatin1String("1"))
            m_printInfo = activityOf(entry, perOrderMoney(entry));
        else if (service == QLatin1String("2"))
            m_callInfo = activityOf(entry, perOrderMoney(entry));
        else if (service == QLatin1String("3"))
            m_addExpInfo = activityOf(entry, textOf(entry, "CONSUME_MONEY"));
    }
}

QStringList HomePageActivity::parseInviteList(const QJsonArray& list)
{
    if (list.isEmpty())
        return QStringList();
    static const QStringList periods{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")};
    QStringList amounts{QString(), QString(), QString(), QString()};
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const int slot = periods.indexOf(textOf(entry, "ORDER_PERIOD"));
        if (slot < 0)
            continue;
        amounts[slot] = textOf(entry, "REBATE_FIXED_AMOUNT");
        m_inviteInfo.startTime = textOf(entry, "EFFECTIVE_START_TIME");
        m_inviteInfo.endTime = textOf(entry, "EFFECTIVE_END_TIME");
    }
    return amounts;
}

void HomePageActivity::showRow(QGroupBox* box, QLabel* offer, QLabel* amount, QLabel* unit, const QString& link,
                               const QString& money)
{
    box->show();
    // The amount comes from the service: it goes into the link as text.
    amount->setText(QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#aa0000>%2</font></a>")
                        .arg(link, money.toHtmlEscaped()));
    // Filled again on every reply; one click must still open one dialog.
    for (QLabel* label : {offer, amount, unit})
        connect(label, &QLabel::linkActivated, this, &HomePageActivity::RecvlinkActivated, Qt::UniqueConnection);
}

void HomePageActivity::hideBottomButtons()
{
    ui->checkBox->hide();
    ui->pushButton->hide();
}

void HomePageActivity::setLinkEnabled(bool enabled)
{
    for (QLabel* label : {ui->label_apply1, ui->label_apply2, ui->label_apply3, ui->label_add1, ui->label_add2,
                          ui->label_add3, ui->label_call1, ui->label_call2, ui->label_call3, ui->label_print1,
                          ui->label_print2, ui->label_print3})
        label->setEnabled(enabled);
}

QLayout* HomePageActivity::getMainLayout() const
{
    return ui->verticalLayout_2;
}

void HomePageActivity::RecvlinkActivated(const QString& link)
{
    gui::CBaseDialog* detail = nullptr;
    if (link == QLatin1String("1")) {
        m_pActivityDetail->setActivityInfo(m_inviteInfo);
        detail = m_pActivityDetail;
    } else if (link == QLatin1String("2")) {
        m_pAddExpDetail->setActivityInfo(m_addExpInfo);
        detail = m_pAddExpDetail;
    } else if (link == QLatin1String("3")) {
        m_pCallDetail->setActivityInfo(m_callInfo);
        detail = m_pCallDetail;
    } else if (link == QLatin1String("4")) {
        m_pPrintDetail->setActivityInfo(m_printInfo);
        detail = m_pPrintDetail;
    }
    if (!detail)
        return;
    // Over the window the clicked row stands in: lent to a page, the rows
    // leave this dialog hidden, and a dialog centred on it would open in the
    // screen's corner.
    const auto* label = qobject_cast<QWidget*>(sender());
    centreOn(detail, label ? label->window() : this);
    // Modal by its base, but nothing waits for it.
    detail->show();
    detail->raise();
}

void HomePageActivity::centreOn(QWidget* detail, const QWidget* window)
{
    QRect box(QPoint(0, 0), detail->frameGeometry().size());
    box.moveCenter(window->frameGeometry().center());
    // Kept whole on the window's screen.
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        box.moveLeft(qMax(area.left(), qMin(box.left(), area.right() + 1 - box.width())));
        box.moveTop(qMax(area.top(), qMin(box.top(), area.bottom() + 1 - box.height())));
    }
    detail->move(box.topLeft());
}

void HomePageActivity::on_pushButton_clicked()
{
    close();
}

void HomePageActivity::closeEvent(QCloseEvent* event)
{
    if (ui->checkBox->isChecked())
        config::readConfig::GetInstance()->writeShowActivityFlag(QStringLiteral("0"));
    emit NoShowActivityDlg(false);
    QDialog::closeEvent(event);
}

} // namespace HomePage
} // namespace ZORVA
