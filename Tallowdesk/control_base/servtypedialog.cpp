#include "servtypedialog.h"
#include "ui_servtypedialog.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/sharedstyle.h"

#include <QIcon>

namespace ZORVA {
namespace control_base {

servtypedialog::servtypedialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_servtypedialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("服务类型"));
    setWindowIcon(QIcon(QStringLiteral(":/images/check.png")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->Okbtn->setCursor(Qt::PointingHandCursor);
    ui->Cancelbtn->setCursor(Qt::PointingHandCursor);
    gui::applySharedStyleSheet(this);
    initItemData();

    m_client = new Client::CHttpBase(this);
    m_gate = new gui::RequestGate(m_client, QStringLiteral("updateServiceTypeSetExpress"), gui::RequestGate::Every, this);
    connect(ui->Okbtn, &QPushButton::clicked, this, &servtypedialog::OkBtn_clicked);
    connect(ui->Cancelbtn, &QPushButton::clicked, this, &servtypedialog::CancelBtn_clicked);
    connect(m_gate, &gui::RequestGate::replied, this, &servtypedialog::ParseJSONofUpdate);
    connect(m_gate, &gui::RequestGate::failed, this, &servtypedialog::updateFailed);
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
    // A change still on its way was the earlier opening's.
    m_openedAt = m_lastSerial;
    ui->Okbtn->setEnabled(true);
    const int index = ui->servTypecmb->findText(typeText, Qt::MatchExactly);
    if (index >= 0)
        ui->servTypecmb->setCurrentIndex(index);
}

void servtypedialog::OkBtn_clicked()
{
    const QString code = ui->servTypecmb->currentData(Qt::UserRole).toString();
    // One change at a time: 确定 waits for the answer.
    ui->Okbtn->setEnabled(false);
    m_lastSerial =
        m_gate->post(Client::formBody({{QStringLiteral("id"), m_id}, {QStringLiteral("serviceType"), code}}));
    m_sent.insert(m_lastSerial, Change{m_id, m_row, code});
}

void servtypedialog::CancelBtn_clicked()
{
    hide();
}

void servtypedialog::ParseJSONofUpdate(const QByteArray& data, int serial)
{
    const Change change = m_sent.take(serial);
    const bool current = serial > m_openedAt;
    if (current)
        ui->Okbtn->setEnabled(true);
    if (!gui::replySucceeded(gui::replyObject(data)))
        return;
    // What the web service took, whatever the box shows by now; the page
    // finds the record by its id.
    emit Selectfinished(change.row, change.code, change.id);
    if (current)
        hide();
}

void servtypedialog::updateFailed(int serial)
{
    m_sent.remove(serial);
    if (serial > m_openedAt)
        ui->Okbtn->setEnabled(true);
}

} // namespace control_base
} // namespace ZORVA
