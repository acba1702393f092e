#ifndef ZORVA_GUI_BASESET_H
#define ZORVA_GUI_BASESET_H

#include "control_base/singlepageframe.h"

namespace ZORVA {
namespace gui {

class StoreInfo;

// The first settings frame "基础设置" with its one page, the shop list.
class BaseSet : public SinglePageFrame
{
    Q_OBJECT
public:
    explicit BaseSet(QWidget* parent);
    ~BaseSet() override;

    StoreInfo* storeInfo() const { return m_storeInfo; }

private slots:
    void storeInfoBtn_clicked();

private:
    StoreInfo* m_storeInfo;
};

} // namespace gui
} // namespace ZORVA

#endif
