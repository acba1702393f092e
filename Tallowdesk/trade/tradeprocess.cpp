#include "tradeprocess.h"

#include "trade/tradeInfo.h"

#include <QDebug>
#include <QPushButton>

namespace ZORVA {
namespace gui {

tradeProcess::tradeProcess(QWidget* parent)
    : SinglePageFrame(tr("交易处理"), tr("待发货交易"), new TradeInfo(nullptr), parent)
{
    m_tradeInfo = findChild<TradeInfo*>();
    navigationButton()->setObjectName(QStringLiteral("tradeInfoBtn"));
    connect(navigationButton(), &QPushButton::clicked, this, &tradeProcess::tradeInfoBtn_clicked);
}

tradeProcess::~tradeProcess() = default;

void tradeProcess::tradeInfoBtn_clicked()
{
    qDebug() << "tradeProcess::tradeInfoBtn_clicked";
    showPage();
}

} // namespace gui
} // namespace ZORVA
