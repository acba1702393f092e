#include "baseSet.h"

#include "baseSet/storeInfo.h"

#include <QDebug>
#include <QPushButton>

namespace ZORVA {
namespace gui {

BaseSet::BaseSet(QWidget* parent)
    : SinglePageFrame(tr("基础设置"), tr("店铺信息"), new StoreInfo(nullptr), parent)
{
    m_storeInfo = findChild<StoreInfo*>();
    navigationButton()->setObjectName(QStringLiteral("storeInfoBtn"));
    connect(navigationButton(), &QPushButton::clicked, this, &BaseSet::storeInfoBtn_clicked);
}

BaseSet::~BaseSet() = default;

void BaseSet::storeInfoBtn_clicked()
{
    qDebug() << "BaseSet::storeInfoBtn_clicked";
    showPage();
}

} // namespace gui
} // namespace ZORVA
