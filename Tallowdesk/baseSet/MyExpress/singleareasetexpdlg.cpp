#include "singleareasetexpdlg.h"

#include "ui_singleareasetexpdlg.h"

#include "HttpBase/formbody.h"
#include "HttpBase/requestgate.h"
#include "control_base/widentotable.h"
#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>

namespace ZORVA {
namespace baseSet {

namespace {
const char kRateAction[] = "findFTByAreaErpFreightrateAction";
} // namespace

SingleAreaSetExpDlg::SingleAreaSetExpDlg(QWidget* parent, const QString& caption)
    : AreaExpDialog(parent)
    , ui(new Ui_SingleAreaSetExpDlg)
{
    ui->setupUi(this);
    setSaveButton(ui->pBtn_save);
    ui->pBtn_save->setCursor(Qt::PointingHandCursor);
    ui->pBtn_cancle->setCursor(Qt::PointingHandCursor);
    setWindowTitle(QStringLiteral("设置快递"));
    ui->lab_area->setText(caption);
    m_expType = caption.contains(QStringLiteral("默认")) ? QStringLiteral("0") : QStringLiteral("1");

    ui->tableWidget->setColumnCount(5);
    ui->tableWidget->setHorizontalHeaderLabels({QStringLiteral("合作站点"), QStringLiteral("所属快递网络"),
                                                QStringLiteral("快递时效"), QStringLiteral("首重资费"),
                                                QStringLiteral("续重资费")});
}

SingleAreaSetExpDlg::~SingleAreaSetExpDlg()
{
    delete ui;
}

void SingleAreaSetExpDlg::setAddressIds(const QString& addressIds)
{
    m_addressIds = addressIds;
    const QString areaId = m_addressIds.section(QLatin1Char(','), 0, 0);
    post(QLatin1String(kRateAction), Client::formBody({{QStringLiteral("addrIds"), areaId}}));
}

void SingleAreaSetExpDlg::netsReceived(const QMap<QString, QString>& nets)
{
    m_expNetMap = nets;
    InitExpComboBox();
}

void SingleAreaSetExpDlg::otherReceived(const QString& mark, const QJsonObject& data)
{
    if (mark == QLatin1String(kRateAction) + QStringLiteral(".aspx"))
        ParseJSONofFreightRate(data);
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
            item->setToolTip(gui::CMessageBox::plainText(cells[column]));
            ui->tableWidget->setItem(row, column, item);
        }
    }
    gui::widenToTable(this, ui->tableWidget, kWidth);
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
    postSave(body);
}

void SingleAreaSetExpDlg::on_pBtn_cancle_clicked()
{
    reject();
}

} // namespace baseSet
} // namespace ZORVA
