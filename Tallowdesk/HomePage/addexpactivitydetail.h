#ifndef ZORVA_HOMEPAGE_ADDEXPACTIVITYDETAIL_H
#define ZORVA_HOMEPAGE_ADDEXPACTIVITYDETAIL_H

#include "HomePage/activityinfo.h"
#include "control_base/cbasedialog.h"

class Ui_AddExpActivityDetail;

namespace ZORVA {
namespace HomePage {

// "活动详情" of the partner-collector invitation: the rules from the form,
// the time span and the reward per invited collector from the record.
class AddExpActivityDetail : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit AddExpActivityDetail(QWidget* parent = nullptr);
    ~AddExpActivityDetail() override;

    void setActivityInfo(const zorva_activityinfo_t& info);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui_AddExpActivityDetail* ui;
};

} // namespace HomePage
} // namespace ZORVA

#endif
