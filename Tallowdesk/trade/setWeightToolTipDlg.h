#ifndef ZORVA_TRADE_SETWEIGHTTOOLTIPDLG_H
#define ZORVA_TRADE_SETWEIGHTTOOLTIPDLG_H

#include "control_base/cbasedialog.h"

class Ui_setWeightToolTipDlg;

namespace ZORVA {
namespace trade {

// The question asked before the online-paid page goes on with an action:
// 1 compare prices although trades lack an estimated weight (with the way to
// the weight settings), 2 an item has no weight, 3 go on although trades
// have a refund request.
class setWeightToolTipDlg : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit setWeightToolTipDlg(QWidget* parent = nullptr);
    ~setWeightToolTipDlg() override;

    void setTipType(int type);

signals:
    void sigNotifyChangePage(int page);
    void sigOkBtn();
    void sigRetun();

public slots:
    void slotToSetWeight();
    void slotOkBtn();

private:
    Ui_setWeightToolTipDlg* ui = nullptr;
    int m_tipType = 0;
};

} // namespace trade
} // namespace ZORVA

#endif
