#ifndef ZORVA_GUI_TRADEPROCESS_H
#define ZORVA_GUI_TRADEPROCESS_H

#include "control_base/singlepageframe.h"

namespace ZORVA {
namespace gui {

class TradeInfo;

// The first trade frame "交易处理" with its one page, the trades waiting to
// be shipped.
class tradeProcess : public SinglePageFrame
{
    Q_OBJECT
public:
    explicit tradeProcess(QWidget* parent);
    ~tradeProcess() override;

    TradeInfo* tradeInfo() const { return m_tradeInfo; }

private slots:
    void tradeInfoBtn_clicked();

private:
    TradeInfo* m_tradeInfo;
};

} // namespace gui
} // namespace ZORVA

#endif
