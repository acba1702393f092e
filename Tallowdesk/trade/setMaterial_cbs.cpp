#include "setMaterial_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "trade/courierchoice.h"
#include "trade/materialrecord.h"
#include "trade/tradecell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ZORVA {
namespace trade {

namespace {
const char kMark[] = "queryMaterialsShopMaterials";
const char kLabelStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;";

QStringList headerLabels()
{
    return {QString(), QStringLiteral("包材名称"), QStringLiteral("包材编码"), QStringLiteral("重量(kg)"),
            QStringLiteral("尺寸(长*宽*高)cm³"), QStringLiteral("包装分类"), QStringLiteral("备注")};
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(35, 25);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(55, 25);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

SetMaterial_CBS::SetMaterial_CBS(QWidget* parent)
    : gui::CBaseDialog(parent)
{
    setFixedSize(650, 480);
    setWindowTitle(QStringLiteral("指定包材"));

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("m_nameEdit"));
    m_nameEdit->setFixedSize(110, 25);
    m_sortCombo = new QComboBox(this);
    m_sortCombo->setObjectName(QStringLiteral("m_sortCombo"));
    m_sortCombo->setFixedSize(110, 25);
    m_sortCombo->addItems({QStringLiteral("全部"), QStringLiteral("木箱类"), QStringLiteral("纸箱类"),
                           QStringLiteral("包装袋")});
    QPushButton* searchButton = button(QStringLiteral("查询"), this);
    QPushButton* resetButton = button(QStringLiteral("重置"), this);

    auto* filterRow = new QHBoxLayout;
    filterRow->addSpacing(10);
    filterRow->addWidget(caption(QStringLiteral("名称："), this));
    filterRow->addWidget(m_nameEdit);
    filterRow->addWidget(caption(QStringLiteral("类别："), this));
    filterRow->addWidget(m_sortCombo);
    filterRow->addSpacing(50);
    filterRow->addWidget(searchButton);
    filterRow->addWidget(resetButton);
    filterRow->addStretch();

    m_line = new QLabel(this);
    m_line->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;"));
    m_line->setFixedSize(width() - 20, 1);

    m_table = new gui::CTableWidget(false, this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_table->setFixedSize(width() - 20, height() - 130);
    m_table->setColumnCount(7);
    m_table->setHorizontalHeaderLabels(headerLabels());
    m_table->horizontalHeader()->setMinimumSectionSize(25);
    m_table->setColumnWidth(0, 25);
    m_table->setColumnWidth(2, 80);
    m_table->setColumnWidth(3, 80);
    m_table->setColumnWidth(4, 150);

    QPushButton* saveButton = button(QStringLiteral("保存"), this);
    QPushButton* cancelButton = button(QStringLiteral("取消"), this);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addStretch();
    bottomRow->addWidget(saveButton);
    bottomRow->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_line);
    layout->addWidget(m_table);
    layout->addStretch();
    layout->addLayout(bottomRow);

    connect(searchButton, &QPushButton::clicked, this, &SetMaterial_CBS::searchButton_clicked);
    connect(resetButton, &QPushButton::clicked, this, &SetMaterial_CBS::resetButton_clicked);
    connect(saveButton, &QPushButton::clicked, this, &SetMaterial_CBS::saveButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);

    m_radioGroup = new QButtonGroup(this);
    m_radioGroup->setExclusive(true);

    m_client = new Client::CHttpBase(this);
    m_queryGate = new gui::RequestGate(m_client, QLatin1String(kMark), gui::RequestGate::LatestOnly, this);
    connect(m_queryGate, &gui::RequestGate::replied, this, &SetMaterial_CBS::recvSignReadDatas);

    postQuery(QString());
}

SetMaterial_CBS::~SetMaterial_CBS()
{
    qDebug() << "SetMaterial_CBS::~SetMaterial_CBS";
}

void SetMaterial_CBS::postQuery(const QString& content)
{
    m_queryGate->post(content);
}

void SetMaterial_CBS::searchButton_clicked()
{
    const QString sort = m_sortCombo->currentIndex() != 0 ? m_sortCombo->currentText() : QString();
    postQuery(Client::formBody({{QStringLiteral("materialName"), m_nameEdit->text()},
                                {QStringLiteral("materialSort"), sort}}));
}

void SetMaterial_CBS::resetButton_clicked()
{
    m_nameEdit->clear();
    m_sortCombo->setCurrentIndex(0);
    postQuery(QString());
}

void SetMaterial_CBS::saveButton_clicked()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* radio = qobject_cast<QRadioButton*>(m_table->cellWidget(row, 0));
        if (radio && radio->isChecked()) {
            emit sendSelectMaterial(radio->accessibleName());
            close();
            return;
        }
    }
    gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("请选择要操作的包材信息！"), 0, this);
    box.exec();
}

void SetMaterial_CBS::recvSignReadDatas(QByteArray data)
{
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    const QJsonObject payload = reply.value(QStringLiteral("DATA")).toObject();
    if (result == QLatin1String("success")) {
        fillTable(payload.value(QStringLiteral("MATERIALSLIST")).toArray());
    } else if (result == QLatin1String("error")) {
        gui::CMessageBox box(QStringLiteral("信息提示"),
                             gui::CMessageBox::plainText(payload.value(QStringLiteral("MSG")).toString()), 0, this);
        box.exec();
    }
}

void SetMaterial_CBS::fillTable(const QJsonArray& materials)
{
    for (QAbstractButton* old : m_radioGroup->buttons())
        m_radioGroup->removeButton(old);
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(7);
    m_table->setHorizontalHeaderLabels(headerLabels());
    m_table->setRowCount(materials.size());
    for (int row = 0; row < materials.size(); ++row) {
        const zorva_materiallist_t material = materialFromJson(materials.at(row).toObject());
        QRadioButton* radio = choiceRadio(material.id, m_table);
        m_radioGroup->addButton(radio);
        m_table->setCellWidget(row, 0, radio);
        const QStringList cells{material.materialName,     material.materialNumber, material.materialWeight,
                                materialSizeText(material), material.materialSort,   material.remark};
        for (int column = 1; column <= cells.size(); ++column)
            m_table->setItem(row, column, tradeCell(cells.at(column - 1), Qt::AlignLeft | Qt::AlignVCenter));
    }
    m_table->selectRow(0);
}

void SetMaterial_CBS::resizeEvent(QResizeEvent* event)
{
    if (m_line)
        m_line->setFixedWidth(width() - 20);
    if (m_table)
        m_table->setFixedSize(width() - 20, height() - 130);
    gui::CBaseDialog::resizeEvent(event);
}

} // namespace trade
} // namespace ZORVA
