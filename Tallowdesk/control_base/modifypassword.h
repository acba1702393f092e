#ifndef MODIFYPASSWORD_H
#define MODIFYPASSWORD_H

#include "control_base/cbasedialog.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
}

// The "修改密码" dialog: a logged-in user changes the account's password by
// giving the current one. An accepted change is announced with the new
// password, which the login window uses to log in again.
class ModifyPassword : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    ModifyPassword(const QString& phone, QWidget* parent);
    ~ModifyPassword() override;

signals:
    void notifyPasswordModified(QString password);

private slots:
    void saveButton_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);

private:
    void showMessage(const QString& text);

    QString m_phone;
    QString m_newPassword;
    QLineEdit* m_currentPwdEdit = nullptr;
    QLineEdit* m_newPwdEdit = nullptr;
    QLineEdit* m_confirmPwdEdit = nullptr;
    QPushButton* m_saveButton = nullptr;  // waits for the reply of its change
    ZORVA::Client::CHttpBase* m_http = nullptr;
};

#endif
