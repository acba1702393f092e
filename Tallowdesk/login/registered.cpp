#include "registered.h"

#include "control_base/clineedit.h"
#include "login/loginface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ZORVA {
namespace gui {

Registered::Registered(QWidget* parent)
    : QWidget(parent)
{
    const int w = 250;
    prepareFace(this, QStringLiteral("注册"), QSize(w, 450), 60);
    connect(addBackLink(this), &QPushButton::clicked, this, &Registered::backLoadBtn_clicked);

    m_phoneEdit = new CLineEdit(CLineEdit::Mobile, this);
    m_phoneEdit->setPlaceholderText(QStringLiteral("手机号"));
    m_phoneEdit->setGeometry(10, 60, w - 20, 27);
    m_codeEdit = addField(this, QStringLiteral("验证码"), QRect(10, 95, (w - 30) / 2 + 15, 27));
    m_codeButton = addCodeButton(this, QRect((w - 30) / 2 + 35, 95, 94, 27));
    m_pwdEdit = addField(this, QStringLiteral("密码"), QRect(10, 130, w - 20, 27), true);
    m_confirmPwdEdit = addField(this, QStringLiteral("确认密码"), QRect(10, 165, w - 20, 27), true);
    m_companyEdit = addField(this, QStringLiteral("公司名称"), QRect(10, 200, w - 105, 27));
    m_contactEdit = addField(this, QStringLiteral("联系人(选填)"), QRect(w - 90, 200, 80, 27));

    m_provinceCombo = new QComboBox(this);
    m_provinceCombo->addItem(QStringLiteral("省/市"));
    m_provinceCombo->move(10, 235);
    m_provinceCombo->setFixedWidth(62);
    m_cityCombo = new QComboBox(this);
    m_cityCombo->addItem(QStringLiteral("市/区/县"));
    m_cityCombo->move(80, 235);
    m_cityCombo->setFixedWidth(72);
    m_countyCombo = new QComboBox(this);
    m_countyCombo->addItem(QStringLiteral("区/县"));
    m_countyCombo->move(160, 235);
    m_countyCombo->setFixedWidth(80);

    m_detailAddrEdit = new QTextEdit(this);
    m_detailAddrEdit->setAcceptRichText(false);
    m_detailAddrEdit->setPlaceholderText(QStringLiteral("详细地址"));
    m_detailAddrEdit->setGeometry(10, 270, w - 20, 27);
    m_invitationEdit =
        addField(this, QStringLiteral("请输入邀请码或邀请人手机号(选填)"), QRect(10, 305, w - 20, 27));

    m_agreeCheckBox = new QCheckBox(QStringLiteral("我已阅读并同意"), this);
    m_agreeCheckBox->setChecked(true);
    m_agreeCheckBox->setStyleSheet(QStringLiteral("font-size:12px;color:#717171;"));
    m_agreeCheckBox->adjustSize();
    m_agreeCheckBox->move(10, 340);
    auto* terms = new QPushButton(QStringLiteral("服务条款"), this);
    terms->setFlat(true);
    terms->setCursor(Qt::PointingHandCursor);
    terms->setStyleSheet(QStringLiteral("background: transparent;font-size:12px;color:#10bacb;"
                                        "border-width:1px;border-style:none none solid none;border-color:#10bacb;"));
    terms->adjustSize();
    terms->move(m_agreeCheckBox->width() + 20, 340);

    m_registerButton = addFaceButton(this, QStringLiteral("立即注册"), 375);
}

void Registered::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

void Registered::backLoadBtn_clicked()
{
    close();
    emit backLoadSignal(QString());
}

} // namespace gui
} // namespace ZORVA
