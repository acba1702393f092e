#ifndef ZORVA_HOMEPAGE_HOMEPAGEACTIVITY_H
#define ZORVA_HOMEPAGE_HOMEPAGEACTIVITY_H

#include "HomePage/activityinfo.h"
#include "control_base/cbasedialog.h"

class QGroupBox;
class QJsonArray;
class QLabel;
class QLayout;
class Ui_HomePageActivity;

namespace ZORVA {
namespace HomePage {

class ActivityDetail;
class AddExpActivityDetail;
class CallAndPrintActDetail;

// "红包": the reward activities the service offers, one row each, whose
// amounts open the activity's detail. Popped up by the home page, or its rows
// lent to a page through getMainLayout(); the dialog keeps its records, its
// detail dialogs and the rows' link clicks either way.
class HomePageActivity : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit HomePageActivity(QWidget* parent = nullptr);
    ~HomePageActivity() override;

    // The whole reply of "getConsumeWayConsumeManageAction".
    void setActivityData(const QByteArray& reply);
    void hideBottomButtons();
    void setLinkEnabled(bool enabled);
    // Installed on a page's widget, it takes the rows along.
    QLayout* getMainLayout() const;

    QString maxMoney() const { return m_maxMoney; }
    const zorva_inviteinfo_t& inviteInfo() const { return m_inviteInfo; }
    const zorva_activityinfo_t& addExpInfo() const { return m_addExpInfo; }
    const zorva_activityinfo_t& callInfo() const { return m_callInfo; }
    const zorva_activityinfo_t& printInfo() const { return m_printInfo; }

signals:
    void NoShowActivityDlg(bool noShow);

private slots:
    void RecvlinkActivated(const QString& link);
    void on_pushButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void parseActivityData(const QByteArray& reply);
    void parseConsumeList(const QJsonArray& list);
    QStringList parseInviteList(const QJsonArray& list);
    static void centreOn(QWidget* detail, const QWidget* window);
    void showRow(QGroupBox* box, QLabel* offer, QLabel* amount, QLabel* unit, const QString& link,
                 const QString& money);

    Ui_HomePageActivity* ui;
    QString m_maxMoney;
    zorva_inviteinfo_t m_inviteInfo;
    zorva_activityinfo_t m_addExpInfo;  // service "3"
    zorva_activityinfo_t m_callInfo;    // service "2"
    zorva_activityinfo_t m_printInfo;   // service "1"
    ActivityDetail* m_pActivityDetail;
    AddExpActivityDetail* m_pAddExpDetail;
    CallAndPrintActDetail* m_pCallDetail;
    CallAndPrintActDetail* m_pPrintDetail;
};

} // namespace HomePage
} // namespace ZORVA

#endif
