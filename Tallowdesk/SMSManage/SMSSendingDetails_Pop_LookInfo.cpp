#include "SMSSendingDetails_Pop_LookInfo.h"
#include "ui_SMSSendingDetails_Pop_LookInfo.h"

SMSSendingDetails_Pop_LookInfo::SMSSendingDetails_Pop_LookInfo(const QString& phone, const QString& sendTime,
                                                               const QString& content, QWidget* parent)
    : ZORVA::gui::CBaseDialog(parent)
    , ui(new Ui_SMSSendingDetails_Pop_LookInfo)
    , m_phone(phone)
    , m_sendTime(sendTime)
    , m_content(content)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->m_pushButton_return, &QPushButton::clicked, this, &SMSSendingDetails_Pop_LookInfo::OnClickReturn);
    setFixedSize(417, 223);
    if (!m_phone.isEmpty()) {
        ui->m_label_phone->setText(m_phone);
        ui->m_label_phone->repaint();
    }
    if (!m_sendTime.isEmpty()) {
        ui->m_label_sendTime->setText(m_sendTime);
        ui->m_label_sendTime->repaint();
    }
    if (!m_content.isEmpty()) {
        // The buyer's message as it was sent, never read as markup.
        ui->m_lineEdit_SendContent->setPlainText(m_content);
        ui->m_lineEdit_SendContent->setEnabled(false);
        ui->m_lineEdit_SendContent->setWordWrapMode(QTextOption::WordWrap);
        ui->m_lineEdit_SendContent->repaint();
    }
}

SMSSendingDetails_Pop_LookInfo::~SMSSendingDetails_Pop_LookInfo()
{
    delete ui;
}

void SMSSendingDetails_Pop_LookInfo::OnClickReturn()
{
    close();
}
