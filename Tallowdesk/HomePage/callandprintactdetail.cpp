#include "callandprintactdetail.h"
#include "ui_callandprintactdetail.h"

#include <QCloseEvent>

namespace ZORVA {
namespace HomePage {

CallAndPrintActDetail::CallAndPrintActDetail(const QString& kind, QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_CallAndPrintActDetail)
    , m_kind(kind)
{
    setResizable(false);
    ui->setupUi(this);
    // Times and amounts come from the service: shown as they are.
    for (QLabel* label : {ui->label_starTime, ui->label_endTime, ui->label_money, ui->label_maxMoney})
        label->setTextFormat(Qt::PlainText);
    setFixedSize(410, 318);
    setWindowTitle(QStringLiteral("活动详情"));
}

CallAndPrintActDetail::~CallAndPrintActDetail()
{
    delete ui;
}

void CallAndPrintActDetail::setActivityInfo(const zorva_activityinfo_t& info)
{
    const bool call = m_kind == QLatin1String("3");
    if (!call && m_kind != QLatin1String("4"))
        return;
    ui->label_starTime->setText(info.startTime);
    ui->label_endTime->setText(info.endTime);
    ui->label_money->setText(info.money);
    ui->label_maxMoney->setText(info.quota);
    if (call) {
        ui->label_step1->setText(QStringLiteral("1 每叫一单可赚取"));
        ui->label_step1_1->setText(QStringLiteral("毛钱，每天限额"));
        ui->label_step2->setText(QStringLiteral("2 只有叫快递成功，并收派员取件成功后方可获得奖励"));
        ui->label_step3->setText(QStringLiteral("3 重复叫快递，只奖励一次"));
    } else {
        ui->label_step1->setText(QStringLiteral("1 每打一单可赚取"));
        ui->label_step1_1->setText(QStringLiteral("分钱，每天限额"));
        ui->label_step2->setText(QStringLiteral("2 打印的快递单当天必须通知取件了才可获取打印奖励"));
        ui->label_step3->setText(QStringLiteral("3 订单重复打单，只奖励一次"));
    }
}

void CallAndPrintActDetail::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

} // namespace HomePage
} // namespace ZORVA
