#include "babyset.h"
#include "ui_babyset.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "commodity/modifybabyinfo.h"
#include "commodity/valuelinks.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"
#include "trade/richtextdelegate.h"
#include "trade/tradecell.h"

#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace ZORVA {
namespace commodity {

namespace {
const char kQuery[] = "queryItemShopItem";
const char kPull[] = "pullItemsShopItem";
const char kUpdate[] = "updateItemTitleShopItem";
const char kInfoTitle[] = "信息提示";
const char kNotSet[] = "未设置";
const int kWeightColumn = 4;
const int kShortNameColumn = 5;
const int kShortNameLength = 8;
} // namespace

babySet::babySet(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_babySet)
{
    ui->setupUi(this);

    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->moreBtn, ui->morewidget_8);
    gui::applySharedStyleSheet(this);

    gui::CTableWidget* table = ui->morewidget;
    const QStringList headers{QString(),
                              QStringLiteral("宝贝名称"),
                              QStringLiteral("商家编码"),
                              QStringLiteral("宝贝状态"),
                              QStringLiteral("宝贝重量"),
                              QStringLiteral("宝贝简称")};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setMinimumSectionSize(25);
    table->setColumnWidth(0, 25);
    // Link cells are drawn, not made of a label per cell.
    m_linkDelegate = new trade::RichTextDelegate(table);
    table->setItemDelegateForColumn(kWeightColumn, m_linkDelegate);
    table->setItemDelegateForColumn(kShortNameColumn, m_linkDelegate);
    connect(m_linkDelegate, &trade::RichTextDelegate::linkActivated, this, &babySet::tabLinkActivated);
    connect(table, &QTableWidget::cellClicked, this, &babySet::moreWidgetCellClicked);

    ui->shopNameCombox->clear();
    ui->shopNameCombox->addItems(LoadData::CGetShopInfo::GetInstance()->getShopNames());
    ui->babyStatusCombox->clear();
    ui->babyStatusCombox->addItem(QStringLiteral("全部"), QString());
    ui->babyStatusCombox->addItem(QStringLiteral("在售"), QStringLiteral("onsale"));
    ui->babyStatusCombox->addItem(QStringLiteral("仓库"), QStringLiteral("instock"));

    for (QPushButton* button : {ui->m_QueryBtn, ui->m_ResetBtn})
        button->setFixedSize(53, 27);
    for (QPushButton* button : {ui->syncGoods, ui->modifyShortNames, ui->modifyWeights})
        button->setFixedSize(93, 27);
    for (QPushButton* button : {ui->m_QueryBtn, ui->m_ResetBtn, ui->syncGoods, ui->modifyShortNames, ui->modifyWeights})
        button->setCursor(Qt::PointingHandCursor);

    auto* weight = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kWeightPattern)), this);
    ui->babyMinWeightEdit->setValidator(weight);
    ui->babyMaxWeightEdit->setValidator(weight);

    m_pHttp = new Client::CHttpBase(this);
    m_queryGate = new gui::RequestGate(m_pHttp, QLatin1String(kQuery), gui::RequestGate::LatestOnly, this);
    m_pullGate = new gui::RequestGate(m_pHttp, QLatin1String(kPull), gui::RequestGate::LatestOnly, this);
    m_updateGate = new gui::RequestGate(m_pHttp, QLatin1String(kUpdate), gui::RequestGate::LatestOnly, this);
    for (gui::RequestGate* gate : {m_queryGate, m_pullGate, m_updateGate}) {
        const QString mark = gate->action();
        connect(gate, &gui::RequestGate::replied, this,
                [this, mark](const QByteArray& data) { recvSignReadDatas(data, mark); });
    }
    connect(m_pullGate, &gui::RequestGate::failed, this, &babySet::recvPullFailed);
    connect(m_updateGate, &gui::RequestGate::failed, this, &babySet::recvUpdateFailed);

    initQueryParams();
    m_editMode = -1;
    buildEditBox();
}

babySet::~babySet()
{
    delete ui;
}

void babySet::buildEditBox()
{
    m_editBox = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    m_editBox->setObjectName(QStringLiteral("m_editBox"));
    m_editBox->setWindowModality(Qt::ApplicationModal);
    m_weightEdit = new QLineEdit(m_editBox);
    m_weightEdit->setObjectName(QStringLiteral("m_weightEdit"));
    m_weightEdit->setFixedWidth(100);
    m_weightEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(kWeightPattern)), m_weightEdit));
    m_shortNameEdit = new QLineEdit(m_editBox);
    m_shortNameEdit->setObjectName(QStringLiteral("m_shortNameEdit"));
    m_shortNameEdit->setFixedWidth(100);
    m_shortNameEdit->setMaxLength(kShortNameLength);
    m_boxSaveButton = new QPushButton(QStringLiteral("保存"), m_editBox);
    m_boxSaveButton->setObjectName(QStringLiteral("boxOkBtn"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_editBox);
    cancel->setObjectName(QStringLiteral("boxCancelBtn"));
    for (QPushButton* button : {m_boxSaveButton, cancel}) {
        button->setFixedSize(53, 27);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    auto* layout = new QHBoxLayout(m_editBox);
    layout->addSpacing(10);
    layout->addWidget(m_weightEdit);
    layout->addWidget(m_shortNameEdit);
    layout->addWidget(m_boxSaveButton);
    layout->addWidget(cancel);
    layout->addStretch();
    connect(m_boxSaveButton, &QPushButton::clicked, this, &babySet::boxOkBtn_clicked);
    connect(cancel, &QPushButton::clicked, this, &babySet::boxCancelBtn_clicked);
    m_editBox->hide();
}

void babySet::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

// The page builds its search fields itself: the base gives the paging fields.
void babySet::initFilterWidgets() { }

void babySet::showMessage(const QString& title, const QString& text)
{
    gui::CMessageBox box(title, gui::CMessageBox::plainText(text), 0, this);
    box.exec();
}

bool babySet::hasShop()
{
    if (!LoadData::CGetShopInfo::GetInstance()->getShopNames().isEmpty())
        return true;
    auto* box = new gui::CMessageBox(QString::fromUtf8(kInfoTitle), QStringLiteral("请添先加店铺！"), 0, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return false;
}

void babySet::showEvent(QShowEvent* event)
{
    // Chosen again, the shops may have changed: the first one becomes current
    // again. A window restored keeps the user's choice.
    if (!event->spontaneous()) {
        ui->shopNameCombox->clear();
        ui->shopNameCombox->addItems(LoadData::CGetShopInfo::GetInstance()->getShopNames());
        on_m_QueryBtn_clicked();
    }
    QWidget::showEvent(event);
}

void babySet::on_m_QueryBtn_clicked()
{
    if (!hasShop())
        return;
    const QString shopId = LoadData::CGetShopInfo::GetInstance()->getShopIdByName(ui->shopNameCombox->currentText());
    m_searchParams =
        Client::formBody({{QStringLiteral("shopIds"), shopId},
                          {QStringLiteral("title"), ui->babyNameEdit->text()},
                          {QStringLiteral("outerId"), ui->sellNumEdit->text()},
                          {QStringLiteral("approveStatus"), ui->babyStatusCombox->currentData().toString()},
                          {QStringLiteral("minWeight"), ui->babyMinWeightEdit->text()},
                          {QStringLiteral("maxWeight"), ui->babyMaxWeightEdit->text()}});
    toFirstPage();
    queryList();
}

void babySet::queryList()
{
    // Nothing to page through before a search with a shop.
    if (m_searchParams.isEmpty())
        return;
    m_queryGate->post(m_searchParams + QLatin1Char('&') + buildQueryString());
}

void babySet::on_m_ResetBtn_clicked()
{
    ui->shopNameCombox->setCurrentIndex(0);
    ui->babyNameEdit->clear();
    ui->sellNumEdit->clear();
    ui->babyStatusCombox->setCurrentIndex(0);
    ui->babyMinWeightEdit->clear();
    ui->babyMaxWeightEdit->clear();
    on_m_QueryBtn_clicked();
}

void babySet::on_syncGoods_clicked()
{
    if (!hasShop())
        return;
    // The pull has a body of its own: the search fields stay those of the
    // last search, so paging afterwards still lists.
    const QString shopId = LoadData::CGetShopInfo::GetInstance()->getShopIdByName(ui->shopNameCombox->currentText());
    const QString body = Client::formBody(
        {{QStringLiteral("shopId"), shopId}, {QStringLiteral("type"), ui->babyStatusCombox->currentData().toString()}});
    ui->syncGoods->setEnabled(false);
    m_pullGate->post(body + QLatin1Char('&') + buildQueryString());
}

void babySet::recvPullFailed()
{
    ui->syncGoods->setEnabled(true);
}

void babySet::recvUpdateFailed()
{
    m_boxSaveButton->setEnabled(true);
}

void babySet::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    const bool query = strMark == QLatin1String(kQuery);
    const bool pull = strMark == QLatin1String(kPull);
    const bool update = strMark == QLatin1String(kUpdate);
    if (!query && !pull && !update)
        return;
    if (pull)
        ui->syncGoods->setEnabled(true);
    if (update)
        m_boxSaveButton->setEnabled(true);

    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("error")) {
        gui::showInformation(gui::replyMessage(reply), this);
        return;
    }
    if (result != QLatin1String("success"))
        return;
    if (query) {
        QJsonObject payload = gui::replyData(reply);
        loadBabyInfo(payload);
    } else if (pull) {
        const QPointer<babySet> alive(this);
        showMessage(QStringLiteral("提示信息"), gui::textOf(gui::replyData(reply), "MSG"));
        if (alive)
            on_m_QueryBtn_clicked();
    } else {
        // The same search and page again, with the new value.
        queryList();
    }
}

void babySet::loadBabyInfo(QJsonObject& joPackage)
{
    m_totalPage = gui::textOf(joPackage, "TOTALPAGE");
    m_totalCount = gui::textOf(joPackage, "TOTALCOUNT");
    m_babyList = joPackage.value(QStringLiteral("EXPLIST")).toArray();

    gui::CTableWidget* table = ui->morewidget;
    table->clearTable();
    table->setRowCount(m_babyList.size());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_babyList.size(); ++row) {
        const QJsonObject baby = m_babyList.at(row).toObject();
        auto* check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        check->setData(Qt::UserRole, gui::textOf(baby, "ID"));
        table->setItem(row, 0, check);
        table->setItem(row, 1, trade::tradeCell(gui::textOf(baby, "TITLE"), left));
        table->setItem(row, 2, trade::tradeCell(gui::textOf(baby, "OUTER_ID"), left));
        const bool onSale = gui::textOf(baby, "APPROVE_STATUS") == QLatin1String("onsale");
        table->setItem(row, 3, trade::tradeCell(onSale ? QStringLiteral("在售") : QStringLiteral("仓库"), left));
        for (const auto& cell :
             {std::make_pair(kWeightColumn, "ITEM_WEIGHT"), std::make_pair(kShortNameColumn, "ITEM_SHORT_TITLE")}) {
            QString shown = gui::textOf(baby, cell.second);
            if (shown.isEmpty())
                shown = QString::fromUtf8(kNotSet);
            table->setItem(row, cell.first, valueLinkCell(cell.first, row, shown));
        }
    }
    if (table->rowCount() > 0)
        table->selectRow(0);
    ui->m_BabyCount_label_4->setText(
        QStringLiteral("共 <font color=#ffaa96>%1</font> 条交易").arg(m_totalCount.toHtmlEscaped()));
    updatePageInfo();
}

void babySet::tabLinkActivated(const QString& link)
{
    qDebug() << "babySet::tabLinkActivated" << link;
    int column = 0;
    int row = 0;
    if (!parseValueLink(link, m_babyList.size(), &column, &row))
        return;
    const QJsonObject baby = m_babyList.at(row).toObject();
    // The value as the list holds it: an item without one opens empty.
    const QPoint at = QCursor::pos();
    if (column == kWeightColumn) {
        m_weightEdit->setAccessibleName(link);
        m_weightEdit->setText(gui::textOf(baby, "ITEM_WEIGHT"));
        m_editBox->setFixedSize(240, 50);
        m_editBox->move(at.x() - 110, at.y() + 10);
        m_editBox->show();
        m_weightEdit->show();
        m_shortNameEdit->hide();
        m_weightEdit->setFocus();
        m_editMode = 0;
    } else if (column == kShortNameColumn) {
        m_shortNameEdit->setAccessibleName(link);
        m_shortNameEdit->setText(gui::textOf(baby, "ITEM_SHORT_TITLE"));
        m_editBox->setFixedSize(240, 50);
        m_editBox->move(at.x() - 120, at.y() + 10);
        m_editBox->show();
        m_weightEdit->hide();
        m_shortNameEdit->show();
        m_shortNameEdit->setFocus();
        m_editMode = 1;
    } else {
        return;
    }
    m_editItemId = gui::textOf(baby, "ID");
}

void babySet::boxOkBtn_clicked()
{
    if (m_editMode < 0)
        return;
    QLineEdit* edit = m_editMode == 0 ? m_weightEdit : m_shortNameEdit;
    if (m_editMode == 1) {
        const QString name = m_shortNameEdit->text();
        if (name.isEmpty() || name.size() > kShortNameLength) {
            gui::showInformation(QStringLiteral("宝贝简称不能为空或超过8个汉字！"), this);
            return;
        }
    }
    const QString property = m_editMode == 0 ? QStringLiteral("ITEM_WEIGHT") : QStringLiteral("ITEM_SHORT_TITLE");
    m_editBox->hide();
    // One click saves once: the button waits for the answer.
    m_boxSaveButton->setEnabled(false);
    m_updateGate->post(Client::formBody({{QStringLiteral("itemIds"), m_editItemId},
                                         {QStringLiteral("property"), property},
                                         {QStringLiteral("pvalue"), edit->text()}}));
}

void babySet::boxCancelBtn_clicked()
{
    m_weightEdit->clear();
    m_shortNameEdit->clear();
    m_editBox->hide();
}

void babySet::moreWidgetCellClicked(int row, int column)
{
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* item = ui->morewidget->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        ui->morewidget->setHeadChecked(false);
}

void babySet::openBatchDialog(int modifyType)
{
    QStringList ids;
    for (int row = 0; row < ui->morewidget->rowCount(); ++row) {
        const QTableWidgetItem* item = ui->morewidget->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            ids << item->data(Qt::UserRole).toString();
    }
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要修改的宝贝"), this);
        return;
    }
    auto* dialog = new ModifyBabyInfo(this, ids.join(QLatin1Char(',')), modifyType);
    connect(dialog, &ModifyBabyInfo::sendSaveFinished, this, &babySet::recvSaveFinished);
    dialog->show();
}

void babySet::on_modifyShortNames_clicked()
{
    openBatchDialog(0);
}

void babySet::on_modifyWeights_clicked()
{
    openBatchDialog(1);
}

void babySet::recvSaveFinished()
{
    // The same search and page again, with the new values.
    queryList();
}

void babySet::resizeEvent(QResizeEvent* event)
{
    const int width = (this->width() - 50) / 5;
    for (int column = 1; column < ui->morewidget->columnCount(); ++column)
        ui->morewidget->setColumnWidth(column, width);
    QWidget::resizeEvent(event);
}

} // namespace commodity
} // namespace ZORVA
