#include "singleareasetexpdlg.h"
#include "control_base/cmessagebox.h"
#include "ui_singleareasetexpdlg.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/areaexpcombo.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QUrl>

namespace ZORVA {
namespace baseSet {

namespace {
const char kNetAction[] = "queryExpNetErpFreightrateAction";
const char kRateAction[] = "findFTByAreaErpFreightrateAction";
const char kSaveAction[] = "addOrUpdateExpAreaRuleSetExpress";

QString markOf(const char* action)
{
    return QLatin1String(action) + QStringLiteral(".aspx");
}
} // namespace

SingleAreaSetExpDlg::SingleAreaSetExpDlg(QWidget* parent, const QString& caption)
    : gui::CBaseDialog(parent)
    , ui(new Ui_SingleAreaSetExpDlg)
{
    ui->setupUi(this);
    ui->pBtn_save->setCursor(Qt::PointingHandCursor);
    ui->pBtn_cancle->setCursor(Qt::PointingHandCursor);
    setWindowTitle(QStringLiteral("设置快递"));
    ui->lab_area->setText(caption);
    m_expType = caption.contains(QStringLiteral("默认")) ? QStringLiteral("0") : QStringLiteral("1");

    ui->tableWidget->setColumnCount(5);
    ui->tableWidget->setHorizontalHeaderLabels({QStringLiteral("合作站点"), QStringLiteral("所属快递网络"),
                                                QStringLiteral("快递时效"), QStringLiteral("首重资费"),
                                                QStringLiteral("续重资费")});

    m_url = config::readConfig::GetInstance()->readConfigWebUrl();
    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &SingleAreaSetExpDlg::recvSignReadDatas);
    connect(m_http, &Client::CHttpBase::signRequestFailed, this, &SingleAreaSetExpDlg::recvRequestFailed);
    post(kNetAction, QString());
}

SingleAreaSetExpDlg::~SingleAreaSetExpDlg()
{
    delete ui;
}

void SingleAreaSetExpDlg::post(const QString& action, const QString& body)
{
    m_http->startRequest(QUrl(m_url + QLatin1Char('/') + action + QStringLiteral(".aspx")), body,
                         action + QStringLiteral(".aspx"));
}

void SingleAreaSetExpDlg::setAddressIds(const QString& addressIds)
{
    m_addressIds = addressIds;
    const QString areaId = m_addressIds.section(QLatin1Char(','), 0, 0);
    post(QLatin1String(kRateAction), Client::formBody({{QStringLiteral("addrIds"), areaId}}));
}

void SingleAreaSetExpDlg::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    qDebug() << mark << data;
    const QJsonObject reply = gui::replyObject(data);
    qDebug() << gui::textOf(reply, "RESULT");
    if (!gui::replySucceeded(reply)) {
        QPointer<SingleAreaSetExpDlg> alive(this);
        gui::showInformation(QStringLiteral("连接失败:%1").arg(gui::textOf(gui::replyData(reply), "MSG")), this);
        if (alive && mark == markOf(kSaveAction))
            ui->pBtn_save->setEnabled(true);
        return;
    }
    const QJsonObject payload = gui::replyData(reply);
    if (mark == markOf(kNetAction)) {
        ParseJSONofExpNet(payload);
    } else if (mark == markOf(kSaveAction)) {
        ui->pBtn_save->setEnabled(true);
        accept();
    } else if (mark == markOf(kRateAction)) {
        ParseJSONofFreightRate(payload);
    }
}

void SingleAreaSetExpDlg::recvRequestFailed(const QString& mark)
{
    if (mark == markOf(kSaveAction))
        ui->pBtn_save->setEnabled(true);
}

void SingleAreaSetExpDlg::ParseJSONofExpNet(const QJsonObject& data)
{
    m_expNetMap = expNetMapOf(data);
    InitExpComboBox();
}

void SingleAreaSetExpDlg::InitExpComboBox()
{
    fillExpComboBox(ui->comboBox, m_expNetMap);
}

void SingleAreaSetExpDlg::ParseJSONofFreightRate(const QJsonObject& data)
{
    m_freightRates.clear();
    const QJsonArray list = data.value(QStringLiteral("FREIGHTRATELIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        zorva_sitefreight_t rate;
        rate.cityId = gui::textOf(entry, "CITYID");
        rate.expNetName = gui::textOf(entry, "EXPNETNAME");
        rate.produce = gui::textOf(entry, "PRODUCE");
        rate.siteName = gui::textOf(entry, "SITENAME");
        rate.firstInfo = gui::textOf(entry, "FRISTINFO");
        const QJsonArray ranges = entry.value(QStringLiteral("COUTINUEINFO")).toArray();
        for (const QJsonValue& range : ranges) {
            const QJsonObject r = range.toObject();
            rate.continueInfo += QStringLiteral("%1(%2);").arg(gui::textOf(r, "WEIGHT"), gui::textOf(r, "PRICE"));
        }
        m_freightRates.append(rate);
    }
    InitFreightRateTable();
}

void SingleAreaSetExpDlg::InitFreightRateTable()
{
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(m_freightRates.size());
    for (int row = 0; row < m_freightRates.size(); ++row) {
        const zorva_sitefreight_t& rate = m_freightRates.at(row);
        const QString cells[] = {rate.siteName, rate.expNetName, rate.produce, rate.firstInfo, rate.continueInfo};
        for (int column = 0; column < 5; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            ui->tableWidget->setItem(row, column, item);
        }
    }
}

void SingleAreaSetExpDlg::on_pBtn_save_clicked()
{
    // A district has nothing below it to overwrite.
    if (!m_addressIds.contains(QStringLiteral(",4"))) {
        QPointer<SingleAreaSetExpDlg> alive(this);
        const bool confirmed = confirmAreaOverwrite();
        if (!alive || !confirmed)
            return;
    }
    saveSetSingleExp();
}

void SingleAreaSetExpDlg::saveSetSingleExp()
{
    QString id;
    QString name;
    currentExp(ui->comboBox, id, name);
    const bool first = m_expType == QLatin1String("0");
    const QString body = Client::formBody({{first ? QStringLiteral("firstExpId") : QStringLiteral("secondExpId"), id},
                                           {first ? QStringLiteral("firstExpName") : QStringLiteral("secondExpName"), name},
                                           {QStringLiteral("addressIds"), m_addressIds},
                                           {QStringLiteral("expType"), m_expType}});
    // One press, one save: the button waits for the answer.
    ui->pBtn_save->setEnabled(false);
    post(QLatin1String(kSaveAction), body);
}

void SingleAreaSetExpDlg::on_pBtn_cancle_clicked()
{
    reject();
}

} // namespace baseSet
} // namespace ZORVA
