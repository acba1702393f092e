#ifndef ZORVA_LOGIN_H
#define ZORVA_LOGIN_H

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class Login_POP_SafeVerified;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace Cookie {
class NetworkCookie;
}

namespace gui {

// The "登录" face of the login card: the mobile number (the last five
// accounts are remembered), the password and the login to the web service.
// A successful login hands its session cookies to the process-wide holder
// (a risky one only once its safety check has passed), reports the "login"
// action and announces itself with the reply.
class Login : public QWidget
{
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);
    ~Login() override;

    void startRequest(QUrl url, QString content);
    void saveAccountInfo();
    bool GetSafeSessionId();
    int RunAliedit();
    bool RickControlOperator();
    QString GetLocalIPAddress();

    // The installer of the security component runs at most once per process
    // from this form.
    static bool installerStarted();

signals:
    void openRegistered();
    void loginSignal(QString account, QByteArray reply);
    void recoveryPwdSignal();
    void sendSignAtiTopAppKeyParam(const QString& ati, const QString& topAppKey);

public slots:
    void recvBackLoadSignal(QString phone);
    void loginButton_clicked();
    void openRegisteredLink();
    void openForgetPWDLink();
    void slot_replyFinished(QNetworkReply* reply);
    void linkActivated(const QString&);
    void currentTextChanged(const QString& text);
    void recvSafeVerifySignal(QString, QByteArray reply);
    void recvInterfaceData(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillPhoneList();
    // Once a login is through: the form keeps the account and shows only a
    // password the user asked to remember, as at start. It is out of reach
    // until a log off or a return from the company choice shows it again,
    // so it is shown then as it was left here.
    void showRememberedPassword();
    void showSafeVerifyDialog(const QJsonObject& reply, const QString& mark);
    // Ends a safety check under way; its session goes with it.
    void dropSafetyCheck();

    QString m_userPhone;
    QString m_password;
    QPushButton* m_loginButton = nullptr;
    QComboBox* m_phoneCombo = nullptr;
    QLineEdit* m_pwdEdit = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    Cookie::NetworkCookie* m_cookieJar = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    Client::CHttpBase* m_http = nullptr;
    QJsonObject m_loginData;
    QString m_ati;
    QString m_appName;
    QString m_secret;
    QString m_risk;
    QString m_topAppKey;
    QString m_sessionId;
    QString m_appKey;
    QString m_accId;
    QString m_token;
    QPointer<Login_POP_SafeVerified> m_verifyDialog;
    QList<QNetworkCookie> m_heldSession;  // a risky login's, until its check passes
    bool m_tokenAwaited = false;          // the check's token asked for, no dialog yet
    int m_lookup = 0;  // counts the password look-ups, so a late answer is known
};

} // namespace gui
} // namespace ZORVA

#endif
