#ifndef ZORVA_BASESET_CHECKOUT_H
#define ZORVA_BASESET_CHECKOUT_H

#include "control_base/cbasedialog.h"
#include "public/countdown.h"

class QTimer;
class Ui_checkout;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace baseSet {

// "提现申请": an amount in whole hundreds, the withdrawal password and an SMS
// code, whose button then waits 60 seconds before a new code may be asked.
// Kept by the balance page and opened again for every withdrawal.
class checkout : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit checkout(QWidget* parent = nullptr);
    ~checkout() override;

    // Empties the fields and ends a running wait; before every opening.
    void InitWidget();
    // True, with the message of the first faulty field, when nothing may be sent.
    bool findInputError(QString& message) const;

signals:
    void SuccChkout();

public slots:
    void GetChkBtn_clicked();
    void SubmitBtn_clicked();
    void ParseJSONofCheck(const QByteArray& data);
    void ParseJSONofSubmit(const QByteArray& data);
    void TimerUpdate();

private:
    void showMessage(const QString& text);
    void endCodeWait();

    bool m_askingCode = false;  // a code request is out
    int m_countdown = 60;  // seconds left of the wait for a new code
    ClockCountdown m_codeWait;
    QTimer* m_timer;
    Client::CHttpBase* m_codeClient;
    Client::CHttpBase* m_submitClient;
    gui::RequestGate* m_codeGate;
    gui::RequestGate* m_submitGate;
    Ui_checkout* ui;
};

} // namespace baseSet
} // namespace ZORVA

#endif
