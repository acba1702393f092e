#ifndef ZORVA_HOMEPAGE_CALLANDPRINTACTDETAIL_H
#define ZORVA_HOMEPAGE_CALLANDPRINTACTDETAIL_H

#include "HomePage/activityinfo.h"
#include "control_base/cbasedialog.h"

class Ui_CallAndPrintActDetail;

namespace ZORVA {
namespace HomePage {

// "活动详情" of a reward per order: kind "3" for calling a courier, "4" for
// printing waybills; another kind keeps the form as it is.
class CallAndPrintActDetail : public gui::CBaseDialog
{
    Q_OBJECT
public:
    CallAndPrintActDetail(const QString& kind, QWidget* parent = nullptr);
    ~CallAndPrintActDetail() override;

    void setActivityInfo(const zorva_activityinfo_t& info);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui_CallAndPrintActDetail* ui;
    QString m_kind;
};

} // namespace HomePage
} // namespace ZORVA

#endif
