#include "packageset.h"
#include "ui_packageset.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "commodity/addMaterial_cbs.h"
#include "commodity/valuelinks.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "trade/richtextdelegate.h"
#include "trade/tradecell.h"

#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ZORVA {
namespace commodity {

namespace {
const char kList[] = "queryMaterialsFenyeShopMaterials";
const char kDelete[] = "deleteMaterialsShopMaterials";
const char kSetDefault[] = "setDefPackagingAction";
const char kNameWeight[] = "updateObjsShopMaterials";
const char kSize[] = "updateShopforLWHShopMaterials";
const char kAllSorts[] = "全部";
const int kNameColumn = 1;
const int kWeightColumn = 3;
const int kSizeColumn = 4;
const int kDefaultColumn = 7;
const int kNameLength = 20;

QRegularExpressionValidator* weightValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(kWeightPattern)), parent);
}
} // namespace

packageSet::packageSet(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_packageSet)
{
    ui->setupUi(this);
    m_totalCount = QStringLiteral("0");
    m_totalPage = QStringLiteral("0");

    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->moreBtn, ui->widget);
    gui::applySharedStyleSheet(this);
    for (QPushButton* button : {ui->m_QueryBtn, ui->m_ResetBtn, ui->m_AddPackageBtn, ui->m_DeletePackageBtn}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    ui->m_packageType_comboBox->addItems(
        {QString::fromUtf8(kAllSorts), QStringLiteral("木箱类"), QStringLiteral("纸箱类"), QStringLiteral("包装袋")});
    QRegularExpressionValidator* weight = weightValidator(this);
    ui->m_MinWeight_lineEdit->setValidator(weight);
    ui->m_MaxWeight_lineEdit->setValidator(weight);

    gui::CTableWidget* table = ui->morewidget;
    const QStringList headers{QString(),
                              QStringLiteral("包材名称"),
                              QStringLiteral("包材编码"),
                              QStringLiteral("重量（kg）"),
                              QStringLiteral("尺寸（长*宽*高）cm³"),
                              QStringLiteral("包装分类"),
                              QStringLiteral("备注"),
                              QStringLiteral("操作")};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setMinimumSectionSize(25);
    table->setColumnWidth(0, 25);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Link cells are drawn, not made of a label per cell.
    m_linkDelegate = new trade::RichTextDelegate(table);
    for (int column : {kNameColumn, kWeightColumn, kSizeColumn, kDefaultColumn})
        table->setItemDelegateForColumn(column, m_linkDelegate);
    connect(m_linkDelegate, &trade::RichTextDelegate::linkActivated, this, &packageSet::tabLinkActivated);
    connect(table, &QTableWidget::cellClicked, this, &packageSet::moreWidgetCellClicked);

    m_pHttp = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_pHttp, QLatin1String(kList), gui::RequestGate::LatestOnly, this);
    m_deleteGate = new gui::RequestGate(m_pHttp, QLatin1String(kDelete), gui::RequestGate::LatestOnly, this);
    m_defaultGate = new gui::RequestGate(m_pHttp, QLatin1String(kSetDefault), gui::RequestGate::LatestOnly, this);
    m_nameWeightGate = new gui::RequestGate(m_pHttp, QLatin1String(kNameWeight), gui::RequestGate::LatestOnly, this);
    m_sizeGate = new gui::RequestGate(m_pHttp, QLatin1String(kSize), gui::RequestGate::LatestOnly, this);
    for (gui::RequestGate* gate : {m_listGate, m_deleteGate, m_defaultGate, m_nameWeightGate, m_sizeGate}) {
        const QString mark = gate->action();
        connect(gate, &gui::RequestGate::replied, this,
                [this, mark](const QByteArray& data) { recvSignReadDatas(data, mark); });
    }
    // A change that went nowhere may be tried again.
    connect(m_deleteGate, &gui::RequestGate::failed, ui->m_DeletePackageBtn,
            [this] { ui->m_DeletePackageBtn->setEnabled(true); });
    connect(m_defaultGate, &gui::RequestGate::failed, this, [this] { m_settingDefault = false; });
    for (gui::RequestGate* gate : {m_nameWeightGate, m_sizeGate})
        connect(gate, &gui::RequestGate::failed, this, [this] { m_pBoxOkButton->setEnabled(true); });

    buildEditBox();
    initQueryParams();
}

packageSet::~packageSet()
{
    delete ui;
}

void packageSet::buildEditBox()
{
    m_pEditBox = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    m_pEditBox->setObjectName(QStringLiteral("m_pEditBox"));
    m_pEditBox->setWindowModality(Qt::ApplicationModal);
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, m_pEditBox);
        l->setFixedWidth(25);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(m_pEditBox);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(100);
        e->setValidator(weightValidator(e));
        return e;
    };
    m_pLengthLabel = label(QStringLiteral("长："));
    m_pWidthLabel = label(QStringLiteral("宽："));
    m_pHeightLabel = label(QStringLiteral("高："));
    m_pValueEdit = edit("m_pValueEdit");
    m_valueValidator = m_pValueEdit->validator();
    m_pWidthEdit = edit("m_pWidthEdit");
    m_pHeightEdit = edit("m_pHeightEdit");
    m_pBoxOkButton = new QPushButton(QStringLiteral("确定"), m_pEditBox);
    m_pBoxOkButton->setObjectName(QStringLiteral("boxOkBtn"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_pEditBox);
    cancel->setObjectName(QStringLiteral("boxCancelBtn"));
    for (QPushButton* button : {m_pBoxOkButton, cancel}) {
        button->setFixedSize(53, 27);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto* layout = new QVBoxLayout(m_pEditBox);
    auto* first = new QHBoxLayout;
    first->addWidget(m_pLengthLabel);
    first->addWidget(m_pValueEdit);
    first->addWidget(m_pBoxOkButton);
    first->addWidget(cancel);
    first->addStretch();
    layout->addLayout(first);
    for (const auto& row :
         {std::make_pair(m_pWidthLabel, m_pWidthEdit), std::make_pair(m_pHeightLabel, m_pHeightEdit)}) {
        auto* line = new QHBoxLayout;
        line->addWidget(row.first);
        line->addWidget(row.second);
        line->addStretch();
        layout->addLayout(line);
    }
    layout->addStretch();
    connect(m_pBoxOkButton, &QPushButton::clicked, this, &packageSet::boxOkBtn_clicked);
    connect(cancel, &QPushButton::clicked, this, &packageSet::boxCancelBtn_clicked);
    m_pEditBox->hide();
}

void packageSet::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

// The page builds its filter part itself: the base gives the paging fields.
void packageSet::initFilterWidgets() { }

void packageSet::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous())
        on_m_ResetBtn_clicked();
    QWidget::showEvent(event);
}

void packageSet::on_m_QueryBtn_clicked()
{
    Client::FormFields fields{{QStringLiteral("materialName"), ui->m_PackageName_lineEdit->text()},
                              {QStringLiteral("minWeiht"), ui->m_MinWeight_lineEdit->text()},
                              {QStringLiteral("maxWeiht"), ui->m_MaxWeight_lineEdit->text()}};
    if (ui->m_packageType_comboBox->currentIndex() > 0)
        fields.append({QStringLiteral("materialSort"), ui->m_packageType_comboBox->currentText()});
    fields.append({QStringLiteral("materialNumber"), ui->m_PackageEncod_lineEdit->text()});
    m_filter = Client::formBody(fields);
    toFirstPage();
    queryList();
}

void packageSet::on_m_ResetBtn_clicked()
{
    ui->m_PackageName_lineEdit->clear();
    ui->m_MinWeight_lineEdit->clear();
    ui->m_MaxWeight_lineEdit->clear();
    ui->m_packageType_comboBox->setCurrentIndex(0);
    ui->m_PackageEncod_lineEdit->clear();
    on_m_QueryBtn_clicked();
}

void packageSet::queryList()
{
    m_listGate->post(m_filter + QLatin1Char('&') + buildQueryString());
}

void packageSet::recvAddMaterialFinished()
{
    queryList();
}

void packageSet::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    QString failure;
    if (strMark == QLatin1String(kDelete)) {
        ui->m_DeletePackageBtn->setEnabled(true);
        failure = QStringLiteral("删除包材失败！");
    } else if (strMark == QLatin1String(kSetDefault)) {
        m_settingDefault = false;
        failure = QStringLiteral("设置默认包材失败！");
    } else if (strMark == QLatin1String(kNameWeight) || strMark == QLatin1String(kSize)) {
        m_pBoxOkButton->setEnabled(true);
        failure = QStringLiteral("保存失败！");
    } else if (strMark != QLatin1String(kList)) {
        return;
    }
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("error")) {
        gui::showInformation(gui::replyMessage(reply), this);
    } else if (result == QLatin1String("success")) {
        if (strMark == QLatin1String(kList))
            fillTable(gui::replyData(reply));
        else
            queryList();
    } else if (!failure.isEmpty()) {
        gui::showInformation(failure, this);
    }
}

void packageSet::fillTable(const QJsonObject& data)
{
    m_totalPage = gui::textOf(data, "TOTALPAGE");
    m_totalCount = gui::textOf(data, "TOTALCOUNT");
    m_materials = data.value(QStringLiteral("MATERIALSLIST")).toArray();

    gui::CTableWidget* table = ui->morewidget;
    table->clearTable();
    table->setRowCount(m_materials.size());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_materials.size(); ++row) {
        const QJsonObject material = m_materials.at(row).toObject();
        const QString isDefault = gui::textOf(material, "IS_DEFAULT");
        auto* check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        check->setData(Qt::UserRole, gui::textOf(material, "ID") + QLatin1Char('+') + isDefault);
        table->setItem(row, 0, check);
        table->setItem(row, kNameColumn, valueLinkCell(kNameColumn, row, gui::textOf(material, "MATERIAL_NAME")));
        table->setItem(row, 2, trade::tradeCell(gui::textOf(material, "MATERIAL_NUMBER"), left));
        table->setItem(row, kWeightColumn, valueLinkCell(kWeightColumn, row, gui::textOf(material, "MATERIAL_WEIGHT")));
        const QString size = QStringLiteral("%1*%2*%3")
                                 .arg(gui::textOf(material, "MATERIAL_LENGTH"), gui::textOf(material, "MATERIAL_WIDTH"),
                                      gui::textOf(material, "MATERIAL_HEIGHT"));
        table->setItem(row, kSizeColumn, valueLinkCell(kSizeColumn, row, size));
        table->setItem(row, 5, trade::tradeCell(gui::textOf(material, "MATERIAL_SORT"), left));
        table->setItem(row, 6, trade::tradeCell(gui::textOf(material, "REMARK"), left));
        if (isDefault != QLatin1String("0")) {
            auto* mark = new QTableWidgetItem(QStringLiteral("默认包材"));
            mark->setData(trade::RichTextDelegate::RichTextRole,
                          QStringLiteral("<p align='left'><font size=3 color=#000000>默认包材</font></p>"));
            mark->setToolTip(QStringLiteral("默认包材"));
            table->setItem(row, kDefaultColumn, mark);
        } else {
            table->setItem(row, kDefaultColumn, valueLinkCell(kDefaultColumn, row, QStringLiteral("设为默认包材")));
        }
    }
    if (table->rowCount() > 0)
        table->selectRow(0);
    ui->m_PackageCount_label_4->setText(
        QStringLiteral("共 <font color=#ffaa96>%1</font> 条包材").arg(m_totalCount.toHtmlEscaped()));
    updatePageInfo();
}

void packageSet::resizeEvent(QResizeEvent* event)
{
    const int width = (this->width() - 50) / 7;
    for (int column = 1; column < ui->morewidget->columnCount(); ++column)
        ui->morewidget->setColumnWidth(column, width);
    QWidget::resizeEvent(event);
}

void packageSet::moreWidgetCellClicked(int row, int column)
{
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* item = ui->morewidget->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        ui->morewidget->setHeadChecked(false);
}

void packageSet::tabLinkActivated(const QString& link)
{
    qDebug() << "packageSet::tabLinkActivated" << link;
    int column = 0;
    int row = 0;
    if (!parseValueLink(link, m_materials.size(), &column, &row))
        return;
    const QJsonObject material = m_materials.at(row).toObject();
    if (column == kDefaultColumn) {
        m_pEditBox->hide();
        if (m_settingDefault || gui::textOf(material, "IS_DEFAULT") != QLatin1String("0"))
            return;
        m_settingDefault = true;
        m_defaultGate->post(Client::formBody({{QStringLiteral("ids"), gui::textOf(material, "ID")}}));
        return;
    }
    if (column == kNameColumn || column == kWeightColumn || column == kSizeColumn)
        openEditBox(column, material);
}

void packageSet::openEditBox(int column, const QJsonObject& material)
{
    m_editColumn = column;
    m_editId = gui::textOf(material, "ID");
    const bool sizes = column == kSizeColumn;
    if (column == kNameColumn) {
        m_pValueEdit->setValidator(nullptr);
        m_pValueEdit->setMaxLength(kNameLength);
        m_pValueEdit->setText(gui::textOf(material, "MATERIAL_NAME"));
    } else {
        m_pValueEdit->setMaxLength(32767);
        m_pValueEdit->setValidator(m_valueValidator);
        m_pValueEdit->setText(sizes ? gui::textOf(material, "MATERIAL_LENGTH")
                                    : gui::textOf(material, "MATERIAL_WEIGHT"));
    }
    m_pWidthEdit->setText(sizes ? gui::textOf(material, "MATERIAL_WIDTH") : QString());
    m_pHeightEdit->setText(sizes ? gui::textOf(material, "MATERIAL_HEIGHT") : QString());
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_pLengthLabel, m_pWidthLabel, m_pHeightLabel, m_pWidthEdit, m_pHeightEdit})
        widget->setVisible(sizes);
    m_pEditBox->setFixedSize(sizes ? QSize(270, 120) : QSize(240, 50));
    const QPoint at = QCursor::pos();
    m_pEditBox->move(at.x() - 110, at.y() + 10);
    m_pEditBox->show();
    m_pValueEdit->setFocus();
}

void packageSet::postChange(const QString& action, const QString& body)
{
    m_pEditBox->hide();
    // One click saves once: the button waits for the answer.
    m_pBoxOkButton->setEnabled(false);
    (action == QLatin1String(kSize) ? m_sizeGate : m_nameWeightGate)->post(body);
}

void packageSet::boxOkBtn_clicked()
{
    const QString value = m_pValueEdit->text();
    if (m_editColumn == kNameColumn || m_editColumn == kWeightColumn) {
        const bool name = m_editColumn == kNameColumn;
        if (value.isEmpty()) {
            gui::showInformation(name ? QStringLiteral("包材名称不能为空！") : QStringLiteral("包材重量不能为空！"), this);
            return;
        }
        postChange(QLatin1String(kNameWeight),
                   Client::formBody({{QStringLiteral("id"), m_editId},
                                     {QStringLiteral("flag"), name ? QStringLiteral("2") : QStringLiteral("1")},
                                     {QStringLiteral("value"), value}}));
    } else if (m_editColumn == kSizeColumn) {
        const std::pair<QLineEdit*, const char*> checks[] = {{m_pValueEdit, "包材长度不能为空！"},
                                                             {m_pWidthEdit, "包材宽度不能为空！"},
                                                             {m_pHeightEdit, "包材高度不能为空！"}};
        for (const auto& check : checks) {
            if (check.first->text().isEmpty()) {
                gui::showInformation(QString::fromUtf8(check.second), nullptr);
                return;
            }
        }
        postChange(QLatin1String(kSize),
                   Client::formBody({{QStringLiteral("id"), m_editId},
                                     {QStringLiteral("materialLength"), value},
                                     {QStringLiteral("materialWidth"), m_pWidthEdit->text()},
                                     {QStringLiteral("materialHeight"), m_pHeightEdit->text()}}));
    }
}

void packageSet::boxCancelBtn_clicked()
{
    m_pValueEdit->clear();
    m_pWidthEdit->clear();
    m_pHeightEdit->clear();
    m_pEditBox->hide();
}

void packageSet::on_m_DeletePackageBtn_clicked()
{
    QStringList ids;
    for (int row = 0; row < ui->morewidget->rowCount() && row < m_materials.size(); ++row) {
        const QTableWidgetItem* item = ui->morewidget->item(row, 0);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        const QJsonObject material = m_materials.at(row).toObject();
        if (gui::textOf(material, "IS_DEFAULT") == QLatin1String("1")) {
            gui::showInformation(QStringLiteral("默认包材不能被删除，请重新选择！"), this);
            return;
        }
        ids << gui::textOf(material, "ID");
    }
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要删除的包材！"), this);
        return;
    }
    // One click deletes once: the button waits for the answer.
    ui->m_DeletePackageBtn->setEnabled(false);
    m_deleteGate->post(Client::formBody({{QStringLiteral("ids"), ids.join(QLatin1Char(','))}}));
}

void packageSet::on_m_AddPackageBtn_clicked()
{
    auto* dialog = new AddMaterial_CBS(this);
    connect(dialog, &AddMaterial_CBS::sendAddMaterialFinished, this, &packageSet::recvAddMaterialFinished);
    dialog->show();
}

} // namespace commodity
} // namespace ZORVA
