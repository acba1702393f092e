#include "virtualTrade.h"
#include "ui_virtualTrade.h"

#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"

#include <QJsonObject>

namespace ZORVA {
namespace trade {

virtualTrade::virtualTrade(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_virtualTrade)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    ui->m_QueryBtn->setFixedSize(70, 28);
    ui->m_ResetBtn->setFixedSize(70, 28);
    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->m_MoreBtn, ui->extentWidget);
    ui->m_virtualSend_Btn->setFixedSize(95, 28);

    connect(ui->m_ResetBtn, &QPushButton::clicked, this, &virtualTrade::slotResetInfo);
    connect(ui->m_QueryBtn, &QPushButton::clicked, this, &virtualTrade::slotQueryInfo);

    for (const QJsonValue& value : LoadData::CGetShopInfo::GetInstance()->getShopList()) {
        const QJsonObject shop = value.toObject();
        ui->m_shopName_comboBox->addItem(shop.value(QStringLiteral("SHOPNAME")).toString(),
                                         shop.value(QStringLiteral("ID")).toString());
    }

    ui->m_RecevierAdd_lineEdit->setAreaLevel(3);
    ui->m_StartTime_lineEdit->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    ui->m_EndTime_lineEdit->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    for (QPushButton* button : {ui->m_QueryBtn, ui->m_ResetBtn, ui->m_virtualSend_Btn})
        button->setCursor(Qt::PointingHandCursor);
}

virtualTrade::~virtualTrade()
{
    delete ui;
}

void virtualTrade::queryList()
{
    slotResetInfo();
}

// No list lies behind the page: no parameter and no filter is registered,
// and the base's maps stay empty.
void virtualTrade::initQueryParams()
{
}

void virtualTrade::initFilterWidgets()
{
}

void virtualTrade::slotResetInfo()
{
    ui->m_shopName_comboBox->setCurrentIndex(0);
    for (QLineEdit* edit : {ui->m_TradeID_lineEdit, ui->m_BuyerNick_lineEdit, ui->m_Recevier_lineEdit,
                            ui->m_Phone_lineEdit, static_cast<QLineEdit*>(ui->m_RecevierAdd_lineEdit),
                            ui->m_TradePrice_lineEdit, ui->m_TradePriceEndlineEdit,
                            static_cast<QLineEdit*>(ui->m_EndTime_lineEdit),
                            static_cast<QLineEdit*>(ui->m_StartTime_lineEdit)})
        edit->clear();
}

void virtualTrade::slotQueryInfo()
{
    const QString end = ui->m_EndTime_lineEdit->text();
    if (!end.isEmpty() && end < ui->m_StartTime_lineEdit->text()) {
        gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("开始时间不能大于结束时间,请重新填写。"), 0,
                             nullptr);
        box.exec();
    }
}

} // namespace trade
} // namespace ZORVA
