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
    QDate m_date;
    QString m_dateFormat;
    QRegExpValidator* m_validator = nullptr;
    QPushButton* m_iconButton = nullptr;
    CCalendarWidget* m_calendarPopup = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
