#ifndef ZORVA_GUI_CCALENDARWIDGET_H
#define ZORVA_GUI_CCALENDARWIDGET_H

#include "control_base/cbasedialog.h"

#include <QDate>

class QCalendarWidget;
class QLabel;

namespace ZORVA {
namespace gui {

// The pop-up of the date field: a month calendar under a blue bar with year
// and month steps, and a strip with today's date.
class CCalendarWidget : public CBaseDialog
{
    Q_OBJECT
public:
    explicit CCalendarWidget(QWidget* parent = nullptr);

    void setSelectedDate(const QDate& date);
    QDate selectedDate() const;

signals:
    void activated(const QDate& date);
    void clicked(const QDate& date);

public slots:
    void recvActivated(const QDate& date);
    void recvClicked(const QDate& date);
    void yearGoBtn_clicked();
    void monthGoBtn_clicked();
    void monthBackBtn_clicked();
    void yearBackBtn_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_navBar = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_todayLabel = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
