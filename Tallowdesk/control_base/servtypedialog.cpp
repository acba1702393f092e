#include "servtypedialog.h"
#include "ui_servtypedialog.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/sharedstyle.h"
#include "public/config/creadconfig.h"

#include <QIcon>
#include <QUrl>

namespace ZORVA {
namespace control_base {

servtypedialog::servtypedialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_servtypedialog)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/images/check.png")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->Okbtn->setCursor(Qt::PointingHandCursor);
    ui->Cancelbtn->setCursor(Qt::PointingHandCursor);
    gui::applySharedStyleSheet(this);
    initItemData();

    m_client = new Client::CHttpBase(this);
    connect(ui->Okbtn, &QPushButton::clicked, this, &servtypedialog::OkBtn_clicked);
    connect(ui->Cancelbtn, &QPushButton::clicked, this, &servtypedialog::CancelBtn_clicked);
    connect(m_client, &Client::CHttpBase::signReadNumbers, this, &servtypedialog::ParseJSONofUpdate);
    connect(m_client, &Client::CHttpBase::signRequestFailed, this, &servtypedialog::updateFailed);
}

servtypedialog::~servtypedialog()
{
    delete ui;
}

void servtypedialog::initItemData()
{
    for (int i = 0; i < ui->servTypecmb->count(); ++i)
        ui->servTypecmb->setItemData(i, i, Qt::UserRole);
}

void servtypedialog::setServiceInfo(const QString& id, const QString& typeText, int row)
{
    m_id = id;
    m_row = row;
    const int index = ui->servTypecmb->findText(typeText, Qt::MatchExactly);
    if (index >= 0)
        ui->servTypecmb->setCurrentIndex(index);
}

void servtypedialog::OkBtn_clicked()
{
    m_sentCode = ui->servTypecmb->currentData(Qt::UserRole).toString();
    // One change at a time: 确定 waits for the answer.
    ui->Okbtn->setEnabled(false);
    const QUrl url(config::readConfig::GetInstance()->readConfigWebUrl()
                   + QStringLiteral("/updateServiceTypeSetExpress.aspx"));
    m_client->startRequest(
        url, Client::formBody({{QStringLiteral("id"), m_id}, {QStringLiteral("serviceType"), m_sentCode}}), QString());
}

void servtypedialog::CancelBtn_clicked()
{
    hide();
}

void servtypedialog::ParseJSONofUpdate(const QByteArray& data)
{
    ui->Okbtn->setEnabled(true);
    if (!gui::replySucceeded(gui::replyObject(data)))
        return;
    // The code the web service took, whatever the box shows by now.
    emit Selectfinished(m_row, m_sentCode);
    hide();
}

void servtypedialog::updateFailed()
{
    ui->Okbtn->setEnabled(true);
}

} // namespace control_base
} // namespace ZORVA
