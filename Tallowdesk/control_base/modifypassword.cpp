#include "modifypassword.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using ZORVA::Client::CHttpBase;
using ZORVA::gui::CMessageBox;

ModifyPassword::ModifyPassword(const QString& phone, QWidget* parent)
    : CBaseDialog(parent)
    , m_phone(phone)
{
    setFixedSize(320, 210);
    setWindowTitle(QStringLiteral("修改密码"));

    auto* layout = new QVBoxLayout(this);
    auto addRow = [this, layout](const QString& caption) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption, this);
        label->setFixedWidth(80);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font-size:12px;font-family:'Microsoft YaHei';color:#5a5b5c;"));
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(200);
        edit->setEchoMode(QLineEdit::Password);
        row->addWidget(label);
        row->addWidget(edit);
        row->addStretch();
        layout->addSpacing(10);
        layout->addLayout(row);
        return edit;
    };
    m_currentPwdEdit = addRow(QStringLiteral("当前密码："));
    m_newPwdEdit = addRow(QStringLiteral("新密码："));
    m_newPwdEdit->setPlaceholderText(QStringLiteral("由6-16位字符组成，区分大小写"));
    m_confirmPwdEdit = addRow(QStringLiteral("确认新密码："));
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton* button : {m_saveButton, cancel}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &ModifyPassword::saveButton_clicked);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    m_http = new CHttpBase(this);
    connect(m_http, &CHttpBase::signReadDatas, this, &ModifyPassword::recvSignReadDatas);
    // A change that failed on the way (the client has told why) may be saved again.
    connect(m_http, &CHttpBase::signRequestFailed, this, [this](const QString& mark) {
        if (mark == QLatin1String("updateUserPasswordBasUser"))
            m_saveButton->setEnabled(true);
    });
}

ModifyPassword::~ModifyPassword()
{
    qDebug() << "ModifyPassword::~ModifyPassword";
    delete m_http;
    m_http = nullptr;
}

void ModifyPassword::showMessage(const QString& text)
{
    ZORVA::gui::showInformation(text, this);
}

void ModifyPassword::saveButton_clicked()
{
    const QString current = m_currentPwdEdit->text();
    const QString newPassword = m_newPwdEdit->text();
    const QString confirm = m_confirmPwdEdit->text();
    if (current.isEmpty()) {
        showMessage(QStringLiteral("请输入当前登录密码！"));
        return;
    }
    if (newPassword.isEmpty()) {
        showMessage(QStringLiteral("请输入新密码！"));
        return;
    }
    if (newPassword.size() < 6 || newPassword.size() > 16) {
        showMessage(QStringLiteral("为了保障您的账户安全，密码长度在6~16位！"));
        return;
    }
    if (confirm.isEmpty()) {
        showMessage(QStringLiteral("请输入确认新密码！"));
        return;
    }
    if (confirm != newPassword) {
        showMessage(QStringLiteral("两次密码输入不一致，请重新输入！"));
        return;
    }
    m_newPassword = newPassword;
    // One click, one change (and one re-login): "保存" waits for the answer.
    m_saveButton->setEnabled(false);
    const QUrl url(ZORVA::config::readConfig::GetInstance()->readConfigWebUrl()
                   + QStringLiteral("/updateUserPasswordBasUser.aspx"));
    m_http->startRequest(url,
                         ZORVA::Client::formBody({{QStringLiteral("phone"), m_phone},
                                                  {QStringLiteral("newPassword"), newPassword},
                                                  {QStringLiteral("oldPassword"), current}}),
                         QStringLiteral("updateUserPasswordBasUser"));
}

void ModifyPassword::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    if (strMark != QLatin1String("updateUserPasswordBasUser"))
        return;
    m_saveButton->setEnabled(true);
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        hide();
        showMessage(QStringLiteral("修改密码成功！"));
        emit notifyPasswordModified(m_newPassword);
        close();
    } else if (result == QLatin1String("error")) {
        showMessage(reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString());
    } else {
        showMessage(QStringLiteral("修改密码失败，请重试！"));
    }
}
