#ifndef ZORVA_RECOVERYPWD_H
#define ZORVA_RECOVERYPWD_H

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ZORVA {
namespace gui {

class CLineEdit;

// The "找回密码" face of the login card, where a forgotten password is reset
// with an SMS code. This face shows the form; it sends nothing yet.
class RecoveryPwd : public QWidget
{
    Q_OBJECT
public:
    explicit RecoveryPwd(QWidget* parent = nullptr);

signals:
    void backLoadSignal(QString phone);

private slots:
    void backLoadBtn_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_submitButton = nullptr;
    QPushButton* m_codeButton = nullptr;
    CLineEdit* m_phoneEdit = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_newPwdEdit = nullptr;
    QLineEdit* m_confirmPwdEdit = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
