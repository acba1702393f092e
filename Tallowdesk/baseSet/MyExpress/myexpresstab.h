#ifndef ZORVA_BASESET_MYEXPRESSTAB_H
#define ZORVA_BASESET_MYEXPRESSTAB_H

#include <QWidget>

class QTabWidget;

namespace ZORVA {
namespace baseSet {

class MyExpress;
class SetExpressArea;

// The courier settings page "常用快递": tab 0 the common couriers ("我的快递"),
// tab 1 the couriers by area ("快递分区设置").
class MyExpressTab : public QWidget
{
    Q_OBJECT
public:
    explicit MyExpressTab(QWidget* parent);

public slots:
    // 0 or 1 selects that tab; any other number leaves the tab alone.
    void recvChangeTabIndex(int index);

private:
    QTabWidget* m_tabWidget;
    MyExpress* m_myExpress;
    SetExpressArea* m_expressArea;
};

} // namespace baseSet
} // namespace ZORVA

#endif
