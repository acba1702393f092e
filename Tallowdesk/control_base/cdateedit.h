#ifndef ZORVA_GUI_CDATEEDIT_H
#define ZORVA_GUI_CDATEEDIT_H

#include "control_base/cpopuplineedit.h"

#include <QDate>

class QPushButton;
class QRegExpValidator;

namespace ZORVA {
namespace gui {

class CCalendarWidget;

// A date field: takes only valid dates of its format, with a calendar button
// inside its right end; a plain click or the button opens the calendar.
class CDateEdit : public CPopupLineEdit
{
    Q_OBJECT
public:
    explicit CDateEdit(QWidget* parent = nullptr);

    void setDateFormat(const QString& format);
    QDate selectedDate() const;
    void setDate(QDate date);
    QString dateFormat() const;

public slots:
    void recvTextChanged(const QString& text);
    void recvReturnPressed();
    void recvSelectionChanged();
    void recvActivated(const QDate& date);
    void recvClicked(const QDate& date);
    void iconButton_clicked();

protected:
    void openPopup() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pop-up, built when it is first needed: a page holds many date
    // fields and most are never opened.
    CCalendarWidget* calendarPopup();
    // Selects the date as the calendar would, built or not.
    void selectDate(QDate date);

    QDate m_date;
    QDate m_calendarDate;  // the calendar's selected date while it is not built
    QString m_dateFormat;
    QRegExpValidator* m_validator = nullptr;
    QPushButton* m_iconButton = nullptr;
    CCalendarWidget* m_calendarPopup = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
