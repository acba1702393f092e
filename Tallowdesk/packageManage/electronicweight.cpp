#include "electronicweight.h"

#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "HttpBase/httpbase.h"
#include "ui_electronicweight.h"
#include "ui_electronicweightfloatwidget.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>

namespace ZORVA {
namespace gui {

ElectronicWeightFloatWidget::ElectronicWeightFloatWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ElectronicWeightFloatWidget)
{
    ui->setupUi(this);
    // The panel sizes itself from its content: the form keeps its own size.
    setFixedSize(size());
}

ElectronicWeightFloatWidget::~ElectronicWeightFloatWidget()
{
    delete ui;
}

ElectronicWeight::ElectronicWeight(QWidget* parent)
    : CenterWidgetBase(parent)
    , ui(new Ui_ElectronicWeight)
{
    ui->setupUi(this);
    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
    ui->verticalLayout_3->addWidget(pagingWidget());

    m_table = ui->morewidget;
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_headers << tr("快递单号") << tr("交易号") << tr("预估重量(kg)") << tr("称重重量(kg)") << tr("称重状态")
              << tr("超轻/超重") << tr("买家支付运费") << tr("实际运费") << tr("称重时间") << tr("称重人")
              << tr("买家昵称") << tr("快递公司");
    m_table->setColumnCount(m_headers.size());
    m_table->setHorizontalHeaderLabels(m_headers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setMinimumSectionSize(20);
    m_table->setColumnWidth(0, 20);

    m_panel = FloatingWidgetBase::around(
        [this](QWidget* panel) { return m_floatWidget = new ElectronicWeightFloatWidget(panel); }, this);
    placePanel(m_panel->width());
    connect(m_panel, &FloatingWidgetBase::notifyWinSizeChange, this, &ElectronicWeight::recvWinSizeChange);

    m_table->clear();
    m_table->setHorizontalHeaderLabels(m_headers);
    m_table->setColumnWidth(0, 20);

    m_client = new Client::CHttpBase(this);
    connect(m_client, &Client::CHttpBase::signReadDatas, this, &ElectronicWeight::recvSignReadDatas);

    m_table->setColumnCount(m_headers.size());
    m_table->setHorizontalHeaderLabels(m_headers);
    connect(m_table, &QTableWidget::cellClicked, this, &ElectronicWeight::moreWidgetCellClicked);
}

ElectronicWeight::~ElectronicWeight()
{
    // The page may go under the box of a reply its client still routes: the
    // client goes once it is done with it.
    m_client->disconnect(this);
    m_client->setParent(nullptr);
    m_client->deleteLater();
    delete ui;
}

void ElectronicWeight::placePanel(int panelWidth)
{
    m_panel->move(width() - panelWidth, m_table->y() + m_panel->verticalCentreOffset());
}

void ElectronicWeight::recvWinSizeChange(int width, int height)
{
    Q_UNUSED(height)
    placePanel(width);
}

void ElectronicWeight::resizeEvent(QResizeEvent* event)
{
    const int column = (width() - 50) / 5;
    for (int c = 0; c < m_table->columnCount(); ++c)
        m_table->setColumnWidth(c, column);
    QWidget::resizeEvent(event);
}

// The page keeps its table as it is when shown: no reset, no query.
void ElectronicWeight::showEvent(QShowEvent* event)
{
    Q_UNUSED(event)
}

void ElectronicWeight::queryList() {}

void ElectronicWeight::initQueryParams() {}

void ElectronicWeight::initFilterWidgets() {}

void ElectronicWeight::recvSignReadDatas(QByteArray data, QString strMark)
{
    if (strMark != QLatin1String("queryItemShopItem") && strMark != QLatin1String("pullItemsShopItem")
        && strMark != QLatin1String("updateItemTitleShopItem"))
        return;
    const QJsonObject root = QJsonDocument::fromJson(data).object();
    const QString result = root.value(QLatin1String("RESULT")).toString();
    // The service's message, shown as text.
    const QString message =
        CMessageBox::plainText(root.value(QLatin1String("DATA")).toObject().value(QLatin1String("MSG")).toString());
    if (result == QLatin1String("error")) {
        FirstListPage::showBox(this, QStringLiteral("信息提示"), message);
        return;
    }
    if (result != QLatin1String("success"))
        return;
    if (strMark == QLatin1String("pullItemsShopItem")) {
        if (FirstListPage::showBox(this, QStringLiteral("提示信息"), message))
            queryList();
    } else if (strMark == QLatin1String("updateItemTitleShopItem")) {
        queryList();
    }
}

void ElectronicWeight::moreWidgetCellClicked(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
}

void ElectronicWeight::loadBabyInfo(QJsonObject& joPackage)
{
    Q_UNUSED(joPackage)
}

void ElectronicWeight::on_m_QueryBtn_clicked() {}

void ElectronicWeight::on_m_ResetBtn_clicked() {}

void ElectronicWeight::on_syncGoods_clicked() {}

void ElectronicWeight::promptSelection()
{
    FirstListPage::showBox(this, QStringLiteral("信息提示"), QStringLiteral("请选择数据"));
}

void ElectronicWeight::on_modifyShortNames_clicked()
{
    promptSelection();
}

void ElectronicWeight::on_modifyWeights_clicked()
{
    promptSelection();
}

void ElectronicWeight::recvSaveFinished()
{
    queryList();
}

void ElectronicWeight::boxOkBtn_clicked() {}

void ElectronicWeight::boxCancelBtn_clicked() {}

} // namespace gui
} // namespace ZORVA
