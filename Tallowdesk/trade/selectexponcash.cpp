#include "selectexponcash.h"
#include "control_base/cmessagebox.h"
#include "ui_selectexponcash.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/sharedstyle.h"
#include "trade/courierchoice.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace ZORVA {
namespace trade {

namespace {
const char kListAction[] = "getCommonExpByConditionSetExpress";
const char kSaveAction[] = "expressChangeCmpSaveChooseExpressAction";
} // namespace

selectexponcash::selectexponcash(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_selectexponcash)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    ui->savebtn->setCursor(Qt::PointingHandCursor);
    ui->cancelbtn->setCursor(Qt::PointingHandCursor);
    connect(ui->savebtn, &QPushButton::clicked, this, &selectexponcash::saveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &selectexponcash::cancelBtn_clicked);

    m_listClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_listClient, QLatin1String(kListAction), gui::RequestGate::LatestOnly, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &selectexponcash::ParseJSONofExpList);
    m_saveClient = new Client::CHttpBase(this);
    m_saveGate = new gui::RequestGate(m_saveClient, QLatin1String(kSaveAction), gui::RequestGate::Every, this);
    connect(m_saveGate, &gui::RequestGate::replied, this, &selectexponcash::ParseJSONofSave);
    connect(m_saveGate, &gui::RequestGate::failed, this, &selectexponcash::saveFailed);
}

selectexponcash::~selectexponcash()
{
    delete ui;
}

void selectexponcash::setTradeIDs(const QString& ids)
{
    m_strIDs = ids;
    m_saveGate->dropPending();
    ui->savebtn->setEnabled(true);
}

void selectexponcash::requestExpList()
{
    m_listGate->post(Client::formBody({{QStringLiteral("type"), QStringLiteral("0")}}));
}

void selectexponcash::ParseJSONofExpList(const QByteArray& data)
{
    ui->expcmb->clear();
    ui->expcmb->addItem(QStringLiteral("全部"), QString());
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success())
        return;
    for (const QJsonValue& value : reply.data.value(QStringLiteral("LIST")).toArray()) {
        const QJsonObject courier = value.toObject();
        ui->expcmb->addItem(courier.value(QStringLiteral("EXP_NET_NAME")).toString(),
                            courier.value(QStringLiteral("EXP_NET_ID")).toVariant());
    }
}

void selectexponcash::saveBtn_clicked()
{
    const QString name = ui->expcmb->currentText();
    if (name.isEmpty() || name == QStringLiteral("全部")) {
        gui::showInformation(QStringLiteral("请选择快递公司"), this);
        return;
    }
    requestSave();
}

void selectexponcash::requestSave()
{
    const QString netId = ui->expcmb->currentData().toString();
    qDebug() << "requestSave m_strIDs" << m_strIDs;
    qDebug() << "requestSave expNetId" << netId;
    // One click saves once: the button waits for the answer.
    ui->savebtn->setEnabled(false);
    m_saveGate->post(Client::formBody(courierChangeFields(m_strIDs, netId, ui->expcmb->currentText())));
}

void selectexponcash::ParseJSONofSave(const QByteArray& data)
{
    ui->savebtn->setEnabled(true);
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success()) {
        // Not saved: the dialog stays, so the user can try again or cancel.
        gui::showInformation(saveFailureText(reply), this);
        return;
    }
    qDebug() << "success";
    emit finished();
    close();
}

void selectexponcash::saveFailed()
{
    ui->savebtn->setEnabled(true);
}

void selectexponcash::cancelBtn_clicked()
{
    close();
}

} // namespace trade
} // namespace ZORVA
