#ifndef ZORVA_WITHDRAWAL_UI_WITHDRAWAL_H
#define ZORVA_WITHDRAWAL_UI_WITHDRAWAL_H

#include "public/countdown.h"

#include <QWidget>

class QTimer;
class Ui_withdrawal;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace HomePage {
class HomePageActivity;
}
namespace withdrawal_ui {

// "提现设置": the account that withdrawals are paid to (a mobile confirmed by
// an SMS code, the withdrawal password and the payee account), shown, or
// edited and saved; below it the rule and the reward offers, not clickable.
class withdrawal : public QWidget
{
    Q_OBJECT
public:
    explicit withdrawal(QWidget* parent = nullptr);
    ~withdrawal() override;

public slots:
    void GetVerification();
    void SubmitBtn();
    void slot_replyFinished(const QByteArray& data, const QString& mark);
    void TimerOutWr1();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setEditMode(bool edit);
    bool checkInput();
    void activityInfoDataShow(const QByteArray& data);
    void showAccount(const QByteArray& data);
    void showMessage(const QString& text, QWidget* parent);
    void endCodeWait();

    Ui_withdrawal* ui;
    Client::CHttpBase* m_client;
    gui::RequestGate* m_accountGate;
    gui::RequestGate* m_activityGate;
    gui::RequestGate* m_codeGate;
    gui::RequestGate* m_createGate;
    gui::RequestGate* m_updateGate;
    QString m_accountId;
    QTimer* m_timer;
    int m_countdown = 59;  // shown beside the code button while it waits
    ClockCountdown m_codeWait;
    bool m_saving = false;  // a create or update is out
    // One for the page's life: its rows, once lent to the page, are refilled.
    HomePage::HomePageActivity* m_activity;
};

} // namespace withdrawal_ui
} // namespace ZORVA

#endif
