#include "myexpresstab.h"

#include "baseSet/MyExpress/myexpress.h"
#include "baseSet/MyExpress/setexpressarea.h"
#include "control_base/sharedstyle.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace baseSet {

MyExpressTab::MyExpressTab(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_myExpress = new MyExpress(gui::tabPageParent(m_tabWidget));
    m_tabWidget->addTab(m_myExpress, QStringLiteral("我的快递"));
    m_expressArea = new SetExpressArea(gui::tabPageParent(m_tabWidget));
    m_tabWidget->addTab(m_expressArea, QStringLiteral("快递分区设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
}

void MyExpressTab::recvChangeTabIndex(int index)
{
    if (index == 0 || index == 1)
        m_tabWidget->setCurrentIndex(index);
}

} // namespace baseSet
} // namespace ZORVA
