#ifndef ZORVA_REGISTERED_H
#define ZORVA_REGISTERED_H

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ZORVA {
namespace gui {

class CLineEdit;

// The "注册" face of the login card, where a seller registers a company
// account. This face shows the form; it sends nothing yet.
class Registered : public QWidget
{
    Q_OBJECT
public:
    explicit Registered(QWidget* parent = nullptr);

signals:
    void backLoadSignal(QString phone);

private slots:
    void backLoadBtn_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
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
};

} // namespace gui
} // namespace ZORVA

#endif
