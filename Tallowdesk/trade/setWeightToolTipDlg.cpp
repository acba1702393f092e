#include "setWeightToolTipDlg.h"
#include "ui_setWeightToolTipDlg.h"

namespace ZORVA {
namespace trade {

namespace {
// Top page 4 (items), navigation item 0, tab 0: where item weights are set.
const int kItemsPage = 0x400;
} // namespace

setWeightToolTipDlg::setWeightToolTipDlg(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_setWeightToolTipDlg)
{
    ui->setupUi(this);
    m_tipType = 0;
    ui->toSetWeight_Btn->setFlat(true);
    ui->toSetWeight_Btn->setCursor(Qt::PointingHandCursor);
    connect(ui->toSetWeight_Btn, &QPushButton::clicked, this, &setWeightToolTipDlg::slotToSetWeight);
    connect(ui->pushButton, &QPushButton::clicked, this, &setWeightToolTipDlg::slotOkBtn);
    connect(ui->cancel_btn, &QPushButton::clicked, this, &QWidget::close);
}

setWeightToolTipDlg::~setWeightToolTipDlg()
{
    delete ui;
}

void setWeightToolTipDlg::setTipType(int type)
{
    m_tipType = type;
    switch (type) {
    case 1:
        ui->label->setText(tr("包含未估算重量的交易，您确定要继续比价吗？"));
        ui->label_2->show();
        ui->toSetWeight_Btn->show();
        break;
    case 2:
        ui->label->setText(tr("您选择的交易中有宝贝没有设置重量!"));
        ui->label_2->hide();
        ui->toSetWeight_Btn->show();
        break;
    case 3:
        ui->label->setText(tr("您所选择的交易中包含已申请退款交易，是否继续？"));
        ui->label_2->hide();
        ui->toSetWeight_Btn->hide();
        break;
    default:
        break;
    }
}

void setWeightToolTipDlg::slotToSetWeight()
{
    emit sigNotifyChangePage(kItemsPage);
    close();
}

void setWeightToolTipDlg::slotOkBtn()
{
    if (m_tipType == 3)
        emit sigRetun();
    else
        emit sigOkBtn();
    hide();
}

} // namespace trade
} // namespace ZORVA
