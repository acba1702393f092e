#include "addexpactivitydetail.h"
#include "ui_addexpactivitydetail.h"

#include <QCloseEvent>

namespace ZORVA {
namespace HomePage {

AddExpActivityDetail::AddExpActivityDetail(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_AddExpActivityDetail)
{
    setResizable(false);
    ui->setupUi(this);
    // Times and amount come from the service: shown as they are.
    for (QLabel* label : {ui->label_starTime, ui->label_endTime, ui->label_money})
        label->setTextFormat(Qt::PlainText);
    setFixedSize(525, 419);
    setWindowTitle(QStringLiteral("活动详情"));
}

AddExpActivityDetail::~AddExpActivityDetail()
{
    delete ui;
}

void AddExpActivityDetail::setActivityInfo(const zorva_activityinfo_t& info)
{
    ui->label_starTime->setText(info.startTime);
    ui->label_endTime->setText(info.endTime);
    ui->label_money->setText(info.money);
}

void AddExpActivityDetail::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

} // namespace HomePage
} // namespace ZORVA
