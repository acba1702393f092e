#include "createelecnum.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "printerManage/printruns.h"
#include "trade/courierchoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kReserve[] = "getElecNumPrintAction";
const char kCaptionStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;";

QJsonObject firstAddress(const QJsonObject& account)
{
    return account.value(QStringLiteral("SHIPP_ADDRESS_COLS"))
        .toObject()
        .value(QStringLiteral("WAYBILL_ADDRESS"))
        .toArray()
        .at(0)
        .toObject();
}

QLabel* caption(const QString& words, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setStyleSheet(QLatin1String(kCaptionStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The service's codes and counts are shown as they stand.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

CreateElecNum::CreateElecNum(QJsonArray trades, QJsonArray subscriptions, QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_tradeArray(trades)
    , m_subscriptionArray(subscriptions)
{
    setFixedSize(520, 320);
    setWindowTitle(QStringLiteral("预约电子面单"));

    m_noticeLabel = new QLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("m_noticeLabel"));
    m_noticeLabel->setFixedSize(width() - 20, 100);
    m_noticeLabel->setStyleSheet(
        QStringLiteral("background-color: #d9edf7;font-size:12px;font-family:Microsoft YaHei;color:#3a87ad;"));
    m_noticeLabel->setText(QStringLiteral(
        "　　温馨提示:<br>　　1.请您检测无误后再获取单号！<br>　　2.不确定快递公司是否可达的，请谨慎获取单号（避免浪费）！"
        "<br>　　3.选用加盟型快递公司时，请确保您的发货地址与开通电子面单服务时填写的地址一致！"));

    m_courierLabel = caption(QStringLiteral("快递公司："), this);
    m_courierLabel->setObjectName(QStringLiteral("m_courierLabel"));
    m_addressCaption = caption(QStringLiteral("发货地址："), this);
    m_addressCombo = new QComboBox(this);
    m_addressCombo->setObjectName(QStringLiteral("m_addressCombo"));
    m_addressCombo->setFixedWidth(250);
    m_branchLabel = caption(QStringLiteral("网点信息：网点编码 --"), this);
    m_branchLabel->setObjectName(QStringLiteral("m_branchLabel"));
    m_numberLabel = caption(QStringLiteral("单号信息：可用单号： 0 (已用单号：0)"), this);
    m_numberLabel->setObjectName(QStringLiteral("m_numberLabel"));

    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(0);
    addressRow->addWidget(m_addressCaption);
    addressRow->addWidget(m_addressCombo);
    addressRow->addStretch();

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("m_okButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {m_okButton, cancelButton}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_noticeLabel);
    layout->addSpacing(30);
    layout->addWidget(m_courierLabel);
    layout->addLayout(addressRow);
    layout->addWidget(m_branchLabel);
    layout->addWidget(m_numberLabel);
    layout->addStretch();
    layout->addLayout(buttonRow);

    m_httpBase = new Client::CHttpBase(this);
    connect(m_okButton, &QPushButton::clicked, this, &CreateElecNum::saveButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_addressCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateElecNum::currentIndexChanged);
    connect(m_httpBase, &Client::CHttpBase::signReadDatas, this, &CreateElecNum::recvSignReadDatas);
    // "确定" waits for its answer; a failed transfer gives it back.
    connect(m_httpBase, &Client::CHttpBase::signRequestFailed, this, [this](const QString& mark) {
        if (mark == QLatin1String(kReserve))
            m_okButton->setEnabled(true);
    });

    if (!m_subscriptionArray.isEmpty())
        showSubscription(m_subscriptionArray.first().toObject());
}

CreateElecNum::~CreateElecNum() = default;

void CreateElecNum::showSubscription(const QJsonObject& entry)
{
    if (entry.isEmpty())
        return;
    m_cpCode = gui::textOf(entry, "CP_CODE");
    m_branchAccountArray = entry.value(QStringLiteral("BRANCH_ACCOUNT_COLS"))
                               .toObject()
                               .value(QStringLiteral("WAYBILL_BRANCH_ACCOUNT"))
                               .toArray();
    m_courierLabel->setText(QStringLiteral("快递公司：%1").arg(m_cpCode));
    m_addressCombo->clear();
    for (int i = 0; i < m_branchAccountArray.size(); ++i) {
        const QJsonObject address = firstAddress(m_branchAccountArray.at(i).toObject());
        if (address.isEmpty())
            continue;
        m_addressCombo->addItem(gui::textOf(address, "PROVINCE") + gui::textOf(address, "CITY") + gui::textOf(address, "AREA")
                                    + gui::textOf(address, "ADDRESS_DETAIL"),
                                i);
    }
    if (m_addressCombo->count() > 0) {
        m_addressCombo->setCurrentIndex(0);
        currentIndexChanged(0);
    }
}

QJsonObject CreateElecNum::currentAccount() const
{
    if (m_addressCombo->currentIndex() < 0)
        return QJsonObject();
    return m_branchAccountArray.at(m_addressCombo->currentData().toInt()).toObject();
}

void CreateElecNum::currentIndexChanged(int)
{
    const QJsonObject account = currentAccount();
    if (account.isEmpty())
        return;
    m_branchLabel->setText(QStringLiteral("网点信息：网点编码 %1").arg(gui::textOf(account, "BRANCH_CODE")));
    m_numberLabel->setText(QStringLiteral("单号信息：可用单号： %1 (已用单号：%2)")
                               .arg(gui::textOf(account, "QUANTITY"), gui::textOf(account, "ALLOCATED_QUANTITY")));
}

void CreateElecNum::saveButton_clicked()
{
    const QJsonObject account = currentAccount();
    if (account.isEmpty())
        return;
    const QJsonObject address = firstAddress(account);
    if (address.isEmpty())
        return;
    QStringList ids;
    for (const QJsonValue& trade : qAsConst(m_tradeArray))
        ids << gui::textOf(trade.toObject(), "ID");
    // A run may have taken them since the dialog opened.
    if (PrintRuns::instance()->refuseHeld(ids.join(QLatin1Char(',')),
                                          QStringLiteral("包含打印中的订单，不能预约电子面单号！"), this))
        return;
    m_okButton->setEnabled(false);
    m_httpBase->startRequest(trade::actionUrl(QLatin1String(kReserve)),
                             Client::formBody({{QStringLiteral("ids"), ids.join(QLatin1Char(','))},
                                               {QStringLiteral("addsId"), gui::textOf(address, "WAYBILL_ADDRESS_ID")},
                                               {QStringLiteral("addsPro"), gui::textOf(address, "PROVINCE")},
                                               {QStringLiteral("addsCity"), gui::textOf(address, "CITY")},
                                               {QStringLiteral("addsArea"), gui::textOf(address, "AREA")},
                                               {QStringLiteral("addsDetail"), gui::textOf(address, "ADDRESS_DETAIL")}}),
                             QLatin1String(kReserve));
}

void CreateElecNum::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    if (mark != QLatin1String(kReserve))
        return;
    m_okButton->setEnabled(true);
    const trade::ServiceReply reply = trade::ServiceReply::parse(data);
    if (reply.success()) {
        emit notifyCreateFinished();
        close();
    } else {
        gui::showInformation(reply.error() ? reply.message() : QStringLiteral("预约电子面单号失败！"), this);
    }
}

void CreateElecNum::resizeEvent(QResizeEvent* event)
{
    if (m_noticeLabel)
        m_noticeLabel->setFixedSize(width() - 20, 100);
    gui::CBaseDialog::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
