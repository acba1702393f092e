#ifndef ZORVA_REGISTERED_H
#define ZORVA_REGISTERED_H

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextEdit;
class QTimer;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CLineEdit;

// The "注册" face of the login card, where a seller registers a company
// account: SMS code, password, company, warehouse area and the terms. Its
// own requests go through a manager of its own (no login cookie); only the
// install-source report goes through the common client.
class Registered : public QWidget
{
    Q_OBJECT
public:
    explicit Registered(QWidget* parent = nullptr);
    ~Registered() override;

    void startRequest(QUrl url, QString content);

signals:
    void backLoadSignal(QString phone);

private slots:
    void registeredBtn_clicked();
    void getCaptchaBtn_clicked();
    void agreeButton_clicked();
    void backLoadBtn_clicked();
    void slot_replyFinished(QNetworkReply* reply);
    void provinceComboChanged(const QString& text);
    void cityComboChanged(const QString& text);
    void countryComboChanged(const QString& text);
    void comboxHighlighted(const QString& text);
    void timeout();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void resetCountdown();
    void sendRegistration();

    int m_countdown = 60;
    QPushButton* m_registerButton = nullptr;
    QPushButton* m_codeButton = nullptr;
    CLineEdit* m_phoneEdit = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_pwdEdit = nullptr;
    QLineEdit* m_confirmPwdEdit = nullptr;
    QLineEdit* m_companyEdit = nullptr;
    QLineEdit* m_contactEdit = nullptr;
    QTextEdit* m_detailAddrEdit = nullptr;
    QLineEdit* m_invitationEdit = nullptr;
    QCheckBox* m_agreeCheckBox = nullptr;
    QComboBox* m_provinceCombo = nullptr;
    QComboBox* m_cityCombo = nullptr;
    QComboBox* m_countyCombo = nullptr;
    QString m_areaId;
    QNetworkAccessManager* m_manager = nullptr;
    QTimer* m_timer = nullptr;
    Client::CHttpBase* m_http = nullptr;
    QDateTime m_countdownStart;
};

} // namespace gui
} // namespace ZORVA

#endif
