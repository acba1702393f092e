#include "selectexponcash.h"
#include "ui_selectexponcash.h"

#include "HttpBase/httpbase.h"
#include "control_base/sharedstyle.h"
#include "trade/courierchoice.h"
#include "trade/replymark.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextCodec>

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
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    gui::applySharedStyleSheet(this);
    ui->savebtn->setCursor(Qt::PointingHandCursor);
    ui->cancelbtn->setCursor(Qt::PointingHandCursor);
    connect(ui->savebtn, &QPushButton::clicked, this, &selectexponcash::saveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &selectexponcash::cancelBtn_clicked);

    m_listClient = new Client::CHttpBase(this);
    connect(m_listClient, &Client::CHttpBase::signReadDatas, this, &selectexponcash::listReplyArrived);
    m_saveClient = new Client::CHttpBase(this);
    connect(m_saveClient, &Client::CHttpBase::signReadNumbers, this, &selectexponcash::ParseJSONofSave);
    connect(m_saveClient, &Client::CHttpBase::signRequestFailed, this, &selectexponcash::saveFailed);
}

selectexponcash::~selectexponcash()
{
    delete ui;
}

void selectexponcash::setTradeIDs(const QString& ids)
{
    m_strIDs = ids;
}

void selectexponcash::requestExpList()
{
    m_listClient->startRequest(actionUrl(QLatin1String(kListAction)),
                               Client::formBody({{QStringLiteral("type"), QStringLiteral("0")}}),
                               taggedMark(QLatin1String(kListAction), QString::number(++m_listSerial)));
}

void selectexponcash::listReplyArrived(const QByteArray& data, const QString& mark)
{
    if (markTag(mark) == QString::number(m_listSerial))
        ParseJSONofExpList(data);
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
        showInformation(QStringLiteral("请选择快递公司"), this);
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
    m_saveClient->startRequest(actionUrl(QLatin1String(kSaveAction)),
                               Client::formBody(courierChangeFields(m_strIDs, netId, ui->expcmb->currentText())),
                               QString());
}

void selectexponcash::ParseJSONofSave(const QByteArray& data)
{
    ui->savebtn->setEnabled(true);
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success()) {
        qDebug() << "success";
        emit finished();
    } else if (reply.error()) {
        showInformation(reply.message(), this);
    }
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
