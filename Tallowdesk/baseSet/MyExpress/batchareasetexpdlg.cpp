#include "batchareasetexpdlg.h"
#include "control_base/cmessagebox.h"
#include "ui_batchareasetexpdlg.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/areaexpcombo.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>

namespace ZORVA {
namespace baseSet {

namespace {
const char kNetMark[] = "queryExpNetErpFreightrateAction.aspx";
const char kSaveMark[] = "addOrUpdateExpAreaRuleSetExpress.aspx";
} // namespace

BatchAreaSetExpDlg::BatchAreaSetExpDlg(QWidget* parent, const QString& addressIds)
    : gui::CBaseDialog(parent)
    , ui(new Ui_BatchAreaSetExpDlg)
    , m_addressIds(addressIds)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("设置快递"));
    setFixedSize(322, 174);
    ui->pBtn_save->setCursor(Qt::PointingHandCursor);
    ui->pBtn_cancle->setCursor(Qt::PointingHandCursor);

    m_url = config::readConfig::GetInstance()->readConfigWebUrl();
    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &BatchAreaSetExpDlg::recvSignReadDatas);
    connect(m_http, &Client::CHttpBase::signRequestFailed, this, &BatchAreaSetExpDlg::recvRequestFailed);
    post(QStringLiteral("queryExpNetErpFreightrateAction"), QString());
}

BatchAreaSetExpDlg::~BatchAreaSetExpDlg()
{
    delete ui;
}

void BatchAreaSetExpDlg::post(const QString& action, const QString& body)
{
    m_http->startRequest(QUrl(m_url + QLatin1Char('/') + action + QStringLiteral(".aspx")), body,
                         action + QStringLiteral(".aspx"));
}

void BatchAreaSetExpDlg::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    qDebug() << mark << data;
    const QJsonObject reply = gui::replyObject(data);
    qDebug() << gui::textOf(reply, "RESULT");
    if (!gui::replySucceeded(reply)) {
        QPointer<BatchAreaSetExpDlg> alive(this);
        gui::showInformation(QStringLiteral("连接失败:%1").arg(gui::textOf(gui::replyData(reply), "MSG")), this);
        if (alive && mark == QLatin1String(kSaveMark))
            ui->pBtn_save->setEnabled(true);
        return;
    }
    if (mark == QLatin1String(kNetMark)) {
        ParseJSONofExpNet(gui::replyData(reply));
    } else if (mark == QLatin1String(kSaveMark)) {
        ui->pBtn_save->setEnabled(true);
        accept();
    }
}

void BatchAreaSetExpDlg::recvRequestFailed(const QString& mark)
{
    if (mark == QLatin1String(kSaveMark))
        ui->pBtn_save->setEnabled(true);
}

void BatchAreaSetExpDlg::ParseJSONofExpNet(const QJsonObject& data)
{
    m_expNetMap = expNetMapOf(data);
    InitExpComboBox();
}

void BatchAreaSetExpDlg::InitExpComboBox()
{
    fillExpComboBox(ui->cBox_firstExp, m_expNetMap);
    fillExpComboBox(ui->cBox_secExp, m_expNetMap);
}

void BatchAreaSetExpDlg::on_pBtn_save_clicked()
{
    // Only provinces and cities have areas below them to overwrite.
    if (m_addressIds.contains(QStringLiteral(",2")) || m_addressIds.contains(QStringLiteral(",3"))) {
        QPointer<BatchAreaSetExpDlg> alive(this);
        const bool confirmed = confirmAreaOverwrite();
        if (!alive || !confirmed)
            return;
    }
    saveSetBatchExp();
}

void BatchAreaSetExpDlg::saveSetBatchExp()
{
    QString firstId;
    QString firstName;
    QString secondId;
    QString secondName;
    currentExp(ui->cBox_firstExp, firstId, firstName);
    currentExp(ui->cBox_secExp, secondId, secondName);
    const QString body = Client::formBody({{QStringLiteral("firstExpId"), firstId},
                                           {QStringLiteral("firstExpName"), firstName},
                                           {QStringLiteral("secondExpId"), secondId},
                                           {QStringLiteral("secondExpName"), secondName},
                                           {QStringLiteral("addressIds"), m_addressIds},
                                           {QStringLiteral("expType"), QString()}});
    qDebug() << "BatchAreaSetExpDlg::saveSetBatchExp" << body;
    ui->pBtn_save->setEnabled(false);
    post(QStringLiteral("addOrUpdateExpAreaRuleSetExpress"), body);
}

void BatchAreaSetExpDlg::on_pBtn_cancle_clicked()
{
    reject();
}

} // namespace baseSet
} // namespace ZORVA
