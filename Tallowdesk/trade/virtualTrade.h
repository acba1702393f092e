#ifndef ZORVA_TRADE_VIRTUALTRADE_H
#define ZORVA_TRADE_VIRTUALTRADE_H

#include "control_base/centerwidgetbase.h"

class Ui_virtualTrade;

namespace ZORVA {
namespace trade {

// The virtual-trades page: the filters of the trade pages over an empty
// table. Nothing lies behind it yet, so it sends no request: its query only
// empties the fields and its search only checks the order of the dates.
class virtualTrade : public gui::CenterWidgetBase
{
    Q_OBJECT
public:
    explicit virtualTrade(QWidget* parent = nullptr);
    ~virtualTrade() override;

protected:
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

public slots:
    void slotResetInfo();
    void slotQueryInfo();

private:
    Ui_virtualTrade* ui = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
