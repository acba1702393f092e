#include "exhangematerial.h"
#include "control_base/cmessagebox.h"
#include "ui_exhangematerial.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/sharedstyle.h"
#include "trade/courierchoice.h"
#include "trade/tradecell.h"

#include <QButtonGroup>
#include <QDebug>
#include <QJsonArray>
#include <QRadioButton>

namespace ZORVA {
namespace trade {

namespace {
const char kListAction[] = "queryMaterialsShopMaterials";
const char kSaveAction[] = "savePackageMaterWeight";
const char kAll[] = "全部";
} // namespace

exhangematerial::exhangematerial(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_exhangematerial)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);

    ui->materialList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->materialList->setFocusPolicy(Qt::NoFocus);
    ui->materialList->setShowGrid(true);
    for (QPushButton* button : {ui->savebtn, ui->cancelbtn, ui->querybtn, ui->resetbtn})
        button->setCursor(Qt::PointingHandCursor);

    m_queryClient = new Client::CHttpBase(this);
    m_saveClient = new Client::CHttpBase(this);
    connect(ui->resetbtn, &QPushButton::clicked, this, &exhangematerial::resetBtn_clicked);
    connect(ui->querybtn, &QPushButton::clicked, this, &exhangematerial::queryBtn_clicked);
    connect(ui->savebtn, &QPushButton::clicked, this, &exhangematerial::saveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &exhangematerial::cancelBtn_clicked);
    m_listGate = new gui::RequestGate(m_queryClient, QLatin1String(kListAction), gui::RequestGate::LatestOnly, this);
    m_saveGate = new gui::RequestGate(m_saveClient, QLatin1String(kSaveAction), gui::RequestGate::Every, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &exhangematerial::ParseJSONofList);
    connect(m_saveGate, &gui::RequestGate::replied, this, &exhangematerial::ParseJSONofSuccess);
    connect(m_saveGate, &gui::RequestGate::failed, this, &exhangematerial::saveFailed);
}

exhangematerial::~exhangematerial()
{
    delete ui;
}

void exhangematerial::queryMaterials(const QString& tradeIds)
{
    clearFilters();
    m_tradeIds = tradeIds;
    // A save still on its way belongs to the use before.
    m_saveGate->dropPending();
    ui->savebtn->setEnabled(true);
    postList(QString());
}

void exhangematerial::clearFilters()
{
    ui->namelineEdt->clear();
    ui->typecmb->setCurrentIndex(0);
}

void exhangematerial::postList(const QString& content)
{
    m_listGate->post(content);
}

void exhangematerial::queryBtn_clicked()
{
    const QString name = ui->namelineEdt->text().trimmed();
    const QString sort = ui->typecmb->currentText();
    qDebug() << "strSort" << sort;
    queryMaterialList(name, sort);
}

void exhangematerial::resetBtn_clicked()
{
    clearFilters();
    queryMaterialList(QString(), QString());
}

void exhangematerial::queryMaterialList(const QString& name, const QString& sort)
{
    Client::FormFields fields{{QStringLiteral("materialName"), name}};
    if (sort != QString::fromUtf8(kAll))
        fields.append({QStringLiteral("materialSort"), sort});
    postList(Client::formBody(fields));
}

void exhangematerial::ParseJSONofList(QByteArray data)
{
    m_materials.clear();
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success()) {
        // No row may stand without its record: a save reads the record.
        initTables(0);
        return;
    }
    const QJsonArray list = reply.data.value(QStringLiteral("MATERIALSLIST")).toArray();
    initTables(list.size());
    for (int row = 0; row < list.size(); ++row) {
        const zorva_materiallist_t material = materialFromJson(list.at(row).toObject());
        fillRow(material, row);
        m_materials.append(material);
    }
}

void exhangematerial::initTables(int rows)
{
    ui->materialList->clearContents();
    ui->materialList->setRowCount(rows);
    qDebug() << "n_sum_rows" << rows;
    ui->materialList->setColumnWidth(0, 25);
}

void exhangematerial::fillRow(const zorva_materiallist_t& material, int row)
{
    // One group per table: at most one row is chosen, and none after a fill.
    auto* group = ui->materialList->findChild<QButtonGroup*>(QStringLiteral("materialGroup"));
    if (!group) {
        group = new QButtonGroup(ui->materialList);
        group->setObjectName(QStringLiteral("materialGroup"));
    }
    QRadioButton* radio = choiceRadio(material.id, ui->materialList);
    group->addButton(radio);
    ui->materialList->setCellWidget(row, 0, radio);

    const QStringList cells{material.materialName, material.materialNumber, material.materialWeight,
                            materialSizeText(material), material.materialSort, material.remark};
    for (int column = 0; column < cells.size(); ++column)
        ui->materialList->setItem(row, column + 1, tradeCell(cells.at(column), Qt::AlignLeft | Qt::AlignVCenter));
}

void exhangematerial::saveBtn_clicked()
{
    for (int row = 0; row < ui->materialList->rowCount() && row < m_materials.size(); ++row) {
        auto* radio = qobject_cast<QRadioButton*>(ui->materialList->cellWidget(row, 0));
        if (!radio || !radio->isChecked())
            continue;
        m_material = m_materials.at(row);
        saveMaterial(radio->accessibleName(), m_tradeIds);
        return;
    }
}

void exhangematerial::saveMaterial(const QString& materialId, const QString& tradeIds)
{
    // One click saves once: the button waits for the answer.
    ui->savebtn->setEnabled(false);
    m_saveGate->post(
        Client::formBody({{QStringLiteral("materId"), materialId}, {QStringLiteral("orderId"), tradeIds}}));
}

void exhangematerial::ParseJSONofSuccess(QByteArray data)
{
    ui->savebtn->setEnabled(true);
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success()) {
        // The dialog stays open, so the user can save again or cancel.
        gui::showInformation(saveFailureText(reply), this);
        return;
    }
    emit finished();
    emit finishedInDetail(m_material);
    close();
}

void exhangematerial::saveFailed()
{
    ui->savebtn->setEnabled(true);
}

void exhangematerial::cancelBtn_clicked()
{
    close();
}

} // namespace trade
} // namespace ZORVA
