#ifndef ZORVA_RECOVERYPWD_H
#define ZORVA_RECOVERYPWD_H

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTimer;

namespace ZORVA {
namespace gui {

class CLineEdit;

// The "找回密码" face of the login card: the account's mobile number is
// proved with an SMS code and a new password is set, without a login. It
// posts through a manager of its own, so no login cookie goes along.
class RecoveryPwd : public QWidget
{
    Q_OBJECT
public:
    explicit RecoveryPwd(QWidget* parent = nullptr);

    void startRequest(QUrl url, QString content);

signals:
    void backLoadSignal(QString phone);

private slots:
    void registeredBtn_clicked();
    void getCaptchaBtn_clicked();
    void backLoadBtn_clicked();
    void slot_replyFinished(QNetworkReply* reply);
    void timeout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void resetCountdown();

    int m_countdown = 60;
    QPushButton* m_submitButton = nullptr;
    QPushButton* m_codeButton = nullptr;
    CLineEdit* m_phoneEdit = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_newPwdEdit = nullptr;
    QLineEdit* m_confirmPwdEdit = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QTimer* m_timer = nullptr;
    QDateTime m_countdownStart;
};

} // namespace gui
} // namespace ZORVA

#endif
