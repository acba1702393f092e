#ifndef LOGIN_POP_SAFEVERIFIED_H
#define LOGIN_POP_SAFEVERIFIED_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

class QPushButton;
class QTimer;
class Ui_Login_POP_SafeVerified;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
}

// The "安全验证" dialog of a risky login: an SMS code sent and checked by the
// account-verification service, then the web service's "isVerifyPassed",
// whose reply takes the login reply's place.
class Login_POP_SafeVerified : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    Login_POP_SafeVerified(const QString& appKey, const QString& secret, const QString& ati, const QString& account,
                           const QString& token, QWidget* parent = nullptr);
    ~Login_POP_SafeVerified() override;

signals:
    void loginSafeVerifySignal(QString account, QByteArray reply);

private slots:
    void recvInterfaceData(const QByteArray& data, const QString& mark);
    void OnClickSendVeriCode();
    void OnClickBtnOK();
    void OnClickBtnCancel();
    void GetSMSVerifyCode();

private:
    void InitDialog();
    void InitVerifyWay();
    void IsVerifyPassed();
    void HandleInterfaceData(const QByteArray& data, const QJsonObject& reply, const QString& mark);

    Ui_Login_POP_SafeVerified* m_ui = nullptr;
    QString m_ati;
    QString m_account;
    QString m_secret;
    QString m_appKey;
    QString m_token;
    QString m_webUrl;
    ZORVA::Client::CHttpBase* m_http = nullptr;
    QTimer* m_timer = nullptr;
    int m_countdown = 60;
    QPushButton* m_codeButton = nullptr;
    QDateTime m_countdownStart;
};

#endif
