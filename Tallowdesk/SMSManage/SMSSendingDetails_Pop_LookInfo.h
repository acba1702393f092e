#ifndef SMSSENDINGDETAILS_POP_LOOKINFO_H
#define SMSSENDINGDETAILS_POP_LOOKINFO_H

#include "control_base/cbasedialog.h"

#include <QString>

class Ui_SMSSendingDetails_Pop_LookInfo;

// Shows one sent buyer SMS: the mobile it went to, when, and its whole text,
// as text. Made anew for each click of a log row's link; a closed viewer
// deletes itself.
class SMSSendingDetails_Pop_LookInfo : public ZORVA::gui::CBaseDialog {
    Q_OBJECT
public:
    SMSSendingDetails_Pop_LookInfo(const QString& phone, const QString& sendTime, const QString& content,
                                   QWidget* parent);
    ~SMSSendingDetails_Pop_LookInfo() override;

private slots:
    void OnClickReturn();

private:
    Ui_SMSSendingDetails_Pop_LookInfo* ui = nullptr;
    QString m_phone;
    QString m_sendTime;
    QString m_content;
};

#endif
