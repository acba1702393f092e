#include "recoverypwd.h"

#include "control_base/clineedit.h"
#include "login/loginface.h"

#include <QLineEdit>
#include <QPushButton>

namespace ZORVA {
namespace gui {

RecoveryPwd::RecoveryPwd(QWidget* parent)
    : QWidget(parent)
{
    const int w = 250;
    prepareFace(this, QStringLiteral("找回密码"), QSize(w, 270), 80);
    connect(addBackLink(this), &QPushButton::clicked, this, &RecoveryPwd::backLoadBtn_clicked);

    m_phoneEdit = new CLineEdit(CLineEdit::Mobile, this);
    m_phoneEdit->setPlaceholderText(QStringLiteral("填写注册用的手机号"));
    m_phoneEdit->setGeometry(10, 80, w - 20, 27);
    m_codeEdit = addField(this, QStringLiteral("验证码"), QRect(10, 120, (w - 30) / 2 + 15, 27));
    m_codeButton = addCodeButton(this, QRect((w - 30) / 2 + 35, 120, 94, 27));
    m_newPwdEdit = addField(this, QStringLiteral("输入新密码"), QRect(10, 160, w - 20, 27), true);
    m_confirmPwdEdit = addField(this, QStringLiteral("确认新密码"), QRect(10, 200, w - 20, 27), true);
    m_submitButton = addFaceButton(this, QStringLiteral("提 交"), 240);
}

void RecoveryPwd::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

void RecoveryPwd::backLoadBtn_clicked()
{
    close();
    emit backLoadSignal(QString());
}

} // namespace gui
} // namespace ZORVA
