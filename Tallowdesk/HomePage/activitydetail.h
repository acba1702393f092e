#ifndef ZORVA_HOMEPAGE_ACTIVITYDETAIL_H
#define ZORVA_HOMEPAGE_ACTIVITYDETAIL_H

#include "HomePage/activityinfo.h"
#include "control_base/cbasedialog.h"

class Ui_ActivityDetail;

namespace ZORVA {
namespace HomePage {

// "活动详情" of the merchant invitation: the time span and the reward table by
// shop grade and order period, the rules from the form.
class ActivityDetail : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit ActivityDetail(QWidget* parent = nullptr);
    ~ActivityDetail() override;

    void setActivityInfo(const zorva_inviteinfo_t& info);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_ActivityDetail* ui;
    // Draws the diagonal of the table's corner cell above the cells, which
    // cover whatever the dialog itself paints.
    QWidget* m_diagonal;
};

} // namespace HomePage
} // namespace ZORVA

#endif
