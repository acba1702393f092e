#include "modifypassword.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ModifyPassword::ModifyPassword(const QString& phone, QWidget* parent)
    : CBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    setFixedSize(320, 210);

    auto* form = new QFormLayout(this);
    form->setContentsMargins(30, 15, 30, 15);
    auto* account = new QLabel(this);
    account->setTextFormat(Qt::PlainText);
    account->setText(phone);
    form->addRow(QStringLiteral("账号："), account);
    for (const QString& caption : {QStringLiteral("原密码："), QStringLiteral("新密码："), QStringLiteral("确认密码：")}) {
        auto* edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        form->addRow(caption, edit);
    }
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setEnabled(false);
    form->addRow(save);
}
