#include "sendscan.h"

#include "HttpBase/replynumber.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "sending/pageparts.h"

#include <QColor>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QHeaderView>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QStyleOptionMenuItem>
#include <QTableWidgetItem>
#include <QToolTip>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {

const QString kVerified = QStringLiteral("已验货");
const QString kUnverified = QStringLiteral("未验货");
const int kEstimateIndex = 2;
const int kManualIndex = 1;
// How far in from its field's edges a closed choice box paints its text.
const int kClosedTextInset = 4;

QComboBox* modeBox(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    box->addItems({QStringLiteral("忽略"), QStringLiteral("手工输入"), QStringLiteral("按商品与包材重量自动估算")});
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->ensurePolished();
    const QString longest = box->itemText(kEstimateIndex);
    // At least the form's width, and wide enough for its longest entry: the
    // closed box paints its text a few pixels in from the field's edge, which
    // the style's size for the text leaves out, so the arrow would cover the
    // last character.
    QStyleOptionComboBox closed;
    closed.initFrom(box);
    const QSize closedText(box->fontMetrics().horizontalAdvance(longest) + 2 * kClosedTextInset,
                           box->fontMetrics().height());
    box->setMinimumWidth(qMax(120, box->style()->sizeFromContents(QStyle::CT_ComboBox, &closed, closedText, box).width()));
    // The open list paints its choices as menu entries, which take more room
    // than the box's own text: it is made as wide as the longest one needs.
    QStyleOptionMenuItem entry;
    entry.initFrom(box);
    entry.menuItemType = QStyleOptionMenuItem::Normal;
    entry.checkType = QStyleOptionMenuItem::NonExclusive;
    entry.text = longest;
    entry.maxIconWidth = box->iconSize().width() + 4;
    entry.font = box->font();
    entry.fontMetrics = box->fontMetrics();
    const QSize textSize(entry.fontMetrics.horizontalAdvance(longest), entry.fontMetrics.height());
    box->view()->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_MenuItem, &entry, textSize, box).width());
    return box;
}

QLabel* caption(const QString& text, int width, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(width, 25);
    return label;
}

// Weight and cost: empty counts as "0".
QString amountOf(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

CTableWidget* listTable(QWidget* parent, const char* name)
{
    auto* table = named(new CTableWidget(false, parent), name);
    const QStringList headers{QStringLiteral("验货状态"), QStringLiteral("交易号"), QStringLiteral("买家昵称"),
                              QStringLiteral("收货人"),   QStringLiteral("收货地区"), QStringLiteral("快递单号"),
                              QStringLiteral("快递公司"), QStringLiteral("快递成本"), QStringLiteral("客户运费")};
    const int widths[] = {70, 150, 150, 120, 350, 150, 150, 100, 100};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i)
        table->setColumnWidth(i, widths[i]);
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    return table;
}

} // namespace

SendScan::SendScan(QWidget* parent)
    : CenterWidgetBase(parent)
{
    applySharedStyleSheet(this);
    buildWidgets();

    m_goodsClient = new Client::CHttpBase(this);
    m_listClient = new Client::CHttpBase(this);
    m_weightClient = new Client::CHttpBase(this);
    m_costClient = new Client::CHttpBase(this);
    m_saveClient = new Client::CHttpBase(this);
    m_goodsGate = new RequestGate(m_goodsClient, QStringLiteral("findItemWeight"), RequestGate::LatestOnly, this);
    m_listGate = new RequestGate(m_listClient, QStringLiteral("findTradeInfoWeight"), RequestGate::LatestOnly, this);
    m_weightGate = new RequestGate(m_weightClient, QStringLiteral("toCountWeight"), RequestGate::LatestOnly, this);
    m_costGate = new RequestGate(m_costClient, QStringLiteral("countFeeWeight"), RequestGate::LatestOnly, this);
    m_saveGate = new RequestGate(m_saveClient, QStringLiteral("saveFeeWeight"), RequestGate::LatestOnly, this);
    connect(m_goodsGate, &RequestGate::replied, this, &SendScan::ParseJSONofGoods);
    connect(m_listGate, &RequestGate::replied, this, &SendScan::ParseJSONofExpress);
    connect(m_weightGate, &RequestGate::replied, this, &SendScan::ParseJSONofEstimateWgt);
    connect(m_costGate, &RequestGate::replied, this, &SendScan::ParseJSONofEstimateCost);
    connect(m_saveGate, &RequestGate::replied, this, &SendScan::ParseJSONofSave);
    connect(m_saveGate, &RequestGate::failed, this, &SendScan::recvSaveFailed);
}

SendScan::~SendScan()
{
    // The weight field reports losing its focus while the widgets go.
    disconnect(m_weightEdit, nullptr, this, nullptr);
}

void SendScan::buildWidgets()
{
    m_scanEdit = named(new QLineEdit(this), "m_scanEdit");
    m_scanEdit->setFixedWidth(200);
    m_scanEdit->setPlaceholderText(QStringLiteral("扫描交易号或快递单号"));
    m_scanEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]+$")), m_scanEdit));
    m_helpBtn = named(new QPushButton(this), "m_helpBtn");
    m_helpBtn->setFlat(true);
    m_helpBtn->setFixedSize(25, 25);
    m_helpBtn->setCursor(Qt::PointingHandCursor);
    m_helpBtn->setIcon(QIcon(QStringLiteral(":/images/help_icon.png")));
    m_helpBtn->setIconSize(QSize(16, 16));
    m_helpBtn->setToolTip(
        QStringLiteral("您可以用扫描枪扫描交易号或快递单号，也可以键盘输入后回车，或直接从列表选中进行确认"));
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(m_scanEdit);
    scanRow->addSpacing(10);
    scanRow->addWidget(m_helpBtn);
    scanRow->addStretch();

    m_warnLabel = named(new QLabel(QStringLiteral("请输入扫描单号或快递单号"), this), "m_warnLabel");
    m_warnLabel->setFixedSize(200, 25);
    m_warnLabel->setStyleSheet(QStringLiteral("color:red;"));
    m_warnLabel->hide();
    auto* warnRow = new QHBoxLayout;
    warnRow->addWidget(m_warnLabel);
    warnRow->addStretch();

    m_receiverLabel = named(new QLabel(this), "m_receiverLabel");
    m_receiverLabel->setTextFormat(Qt::PlainText);
    m_receiverLabel->setFixedSize(50, 25);
    auto* receiverRow = new QHBoxLayout;
    receiverRow->addWidget(caption(QStringLiteral("收货人信息："), 80, this));
    receiverRow->addSpacing(10);
    receiverRow->addWidget(m_receiverLabel);
    receiverRow->addStretch();

    m_goodsTable = named(new CTableWidget(false, this), "m_goodsTable");
    m_goodsTable->setFixedHeight(200);
    m_goodsTable->setColumnCount(4);
    m_goodsTable->setHorizontalHeaderLabels(
        {QStringLiteral("商品名称"), QStringLiteral("商家编码"), QStringLiteral("规格"), QStringLiteral("数量")});
    const int goodsWidths[] = {300, 200, 200, 200};
    for (int i = 0; i < 4; ++i)
        m_goodsTable->setColumnWidth(i, goodsWidths[i]);
    m_goodsTable->setShowGrid(true);
    m_goodsTable->verticalHeader()->hide();
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(m_goodsTable);

    m_weightCombo = modeBox(this, "m_weightCombo");
    m_costCombo = modeBox(this, "m_costCombo");
    m_weightEdit = named(new QLineEdit(QStringLiteral("0"), this), "m_weightEdit");
    m_costEdit = named(new QLineEdit(QStringLiteral("0"), this), "m_costEdit");
    // Decimal numbers from 0 to 99999 with at most two decimals.
    auto* amount = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{1,5}(\\.[0-9]{0,2})?$")), this);
    for (QLineEdit* edit : {m_weightEdit, m_costEdit}) {
        edit->setFixedWidth(100);
        edit->setValidator(amount);
        edit->setEnabled(false);
    }
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(15);
    amountRow->addWidget(caption(QStringLiteral("包裹重量(千克)："), 100, this));
    amountRow->addWidget(m_weightCombo);
    amountRow->addWidget(m_weightEdit);
    amountRow->addWidget(caption(QStringLiteral("快递成本(元)："), 100, this));
    amountRow->addWidget(m_costCombo);
    amountRow->addWidget(m_costEdit);
    amountRow->addStretch();

    m_confirmBtn = named(new QPushButton(QStringLiteral("确认"), this), "m_confirmBtn");
    m_skipBtn = named(new QPushButton(QStringLiteral("跳过"), this), "m_skipBtn");
    for (QPushButton* button : {m_confirmBtn, m_skipBtn}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_checkedBtn = named(new QPushButton(QIcon(QStringLiteral(":/images/check.png")), kVerified,
                                         this),
                         "m_checkedBtn");
    m_checkedBtn->setFixedSize(70, 25);
    m_checkedBtn->setStyleSheet(
        QStringLiteral("font:16px;background-color:rgba(255,255,255, 100);border: 0px;color:rgb(133,184,125)"));
    m_checkedBtn->setAutoFillBackground(true);
    m_checkedBtn->hide();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addSpacing(150);
    buttonRow->addWidget(m_confirmBtn);
    auto* gap = new QLabel(this);
    gap->setFixedSize(20, 25);
    buttonRow->addWidget(gap);
    buttonRow->addWidget(m_checkedBtn);
    buttonRow->addWidget(m_skipBtn);
    buttonRow->addStretch();

    m_tabWidget = named(new QTabWidget(this), "m_tabWidget");
    m_uncheckedTable = listTable(gui::tabPageParent(m_tabWidget), "m_uncheckedTable");
    m_checkedTable = listTable(gui::tabPageParent(m_tabWidget), "m_checkedTable");
    m_tabWidget->addTab(m_uncheckedTable, kUnverified);
    m_tabWidget->addTab(m_checkedTable, kVerified);

    auto* column = new QVBoxLayout(this);
    column->addLayout(scanRow);
    column->addSpacing(2);
    column->addLayout(warnRow);
    column->addSpacing(3);
    column->addLayout(receiverRow);
    column->addSpacing(4);
    column->addLayout(goodsRow);
    column->addSpacing(5);
    column->addLayout(amountRow);
    column->addSpacing(10);
    column->addLayout(buttonRow);
    column->addSpacing(10);
    column->addWidget(m_tabWidget, 1);
    column->addWidget(pagingWidget());

    connect(m_uncheckedTable, &QTableWidget::cellClicked, this, &SendScan::cellClicked);
    connect(m_checkedTable, &QTableWidget::cellClicked, this, &SendScan::cellClicked);
    connect(m_skipBtn, &QPushButton::clicked, this, &SendScan::skipBtn_clicked);
    connect(m_confirmBtn, &QPushButton::clicked, this, &SendScan::ConfirmBtn__clicked);
    // Index changes only: the three items' texts differ.
    connect(m_weightCombo, &QComboBox::currentTextChanged, this, &SendScan::weightCombob_Changed);
    connect(m_costCombo, &QComboBox::currentTextChanged, this, &SendScan::costCombob_Changed);
    connect(m_weightCombo, &QComboBox::textHighlighted, this, &SendScan::weightcmbHighlighted);
    connect(m_costCombo, &QComboBox::textHighlighted, this, &SendScan::costcmbHighlighted);
    connect(m_scanEdit, &QLineEdit::returnPressed, this, &SendScan::queryOrder_EnterPressed);
    connect(m_weightEdit, &QLineEdit::editingFinished, this, &SendScan::WgtLoseFocus);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &SendScan::CurrentChanged);
}

void SendScan::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("10"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

void SendScan::initFilterWidgets()
{
}

CTableWidget* SendScan::currentTable() const
{
    return m_strPcStatus == QLatin1String("0") ? m_uncheckedTable : m_checkedTable;
}

void SendScan::showVerifyControls(bool show)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_weightCombo, m_costCombo, m_confirmBtn, m_skipBtn})
        widget->setVisible(show);
}

void SendScan::hideVerifyButtons()
{
    m_confirmBtn->hide();
    m_skipBtn->hide();
    m_checkedBtn->hide();
}

void SendScan::clearScanArea()
{
    m_scanEdit->clear();
    m_warnLabel->hide();
    m_goodsTable->clearTable();
    setReceiverText(QString());
}

void SendScan::setModeBoxesToIgnore()
{
    m_weightCombo->setCurrentIndex(0);
    m_costCombo->setCurrentIndex(0);
}

void SendScan::setReceiverText(const QString& text)
{
    m_receiverLabel->setText(text);
    m_receiverLabel->setFixedWidth(text.isEmpty() ? 50 : fontMetrics().horizontalAdvance(text) + 5);
}

void SendScan::showInfo(const QString& text)
{
    CMessageBox box(QStringLiteral("信息提示"), text, 0, this);
    box.exec();
}

void SendScan::queryList()
{
    // Goods asked for on the list shown so far answer nothing now.
    m_goodsGate->dropPending();
    clearScanArea();
    if (m_strPcStatus == QLatin1String("0")) {
        m_checkedBtn->hide();
        showVerifyControls(true);
        setModeBoxesToIgnore();
    } else {
        m_checkedBtn->show();
        showVerifyControls(false);
    }
    m_listGate->post(buildQueryString() + Client::formBody({{QStringLiteral("pcStatus"), m_strPcStatus}}));
}

void SendScan::queryOrder_EnterPressed()
{
    const QString scanned = m_scanEdit->text().trimmed();
    if (scanned.isEmpty()) {
        m_warnLabel->show();
        return;
    }
    m_bQuery = true;
    m_warnLabel->hide();
    m_goodsGate->post(Client::formBody({{QStringLiteral("param"), scanned}}));
    // The marks of the original web form go out as they stand.
    const QString none = QStringLiteral("''");
    m_listGate->post(Client::formBody({{QStringLiteral("_search"), none},
                                       {QStringLiteral("nd"), none},
                                       {QStringLiteral("rows"), QStringLiteral("10")},
                                       {QStringLiteral("page"), QStringLiteral("1")},
                                       {QStringLiteral("sidx"), none},
                                       {QStringLiteral("sord"), none},
                                       {QStringLiteral("param"), scanned}}));
}

void SendScan::ParseJSONofExpress(const QByteArray& data)
{
    m_tradeList.clear();
    m_strBillId.clear();
    m_nCurRow = -1;
    const QJsonObject reply = replyObject(data);
    if (replySucceeded(reply)) {
        const QJsonObject content = replyData(reply);
        m_totalCount = textOf(content, "TOTALCOUNT");
        m_totalPage = textOf(content, "TOTALPAGE");
        const QJsonArray list = content.value(QStringLiteral("LIST")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject t = value.toObject();
            scantrade_t trade;
            trade.state = textOf(t, "PC_STATUS") == QLatin1String("1") ? kVerified : kUnverified;
            trade.tid = textOf(t, "TID");
            trade.buyerNick = textOf(t, "BUYER_NICK");
            trade.receiverName = textOf(t, "RECEIVER_NAME");
            trade.province = textOf(t, "RECEIVER_STATE");
            trade.city = textOf(t, "RECEIVER_CITY");
            trade.district = textOf(t, "RECEIVER_DISTRICT");
            trade.address = textOf(t, "RECEIVER_ADDRESS");
            trade.waybillNum = textOf(t, "EXP_WAYBILL_NUM");
            trade.expNetName = textOf(t, "EXP_NET_NAME");
            trade.pcFee = textOf(t, "PC_FEE");
            trade.buyerPostFee = textOf(t, "BUYER_POST_FEE");
            trade.billId = textOf(t, "ID");
            trade.expNetId = textOf(t, "EXP_NET_ID");
            trade.provinceId = textOf(t, "RECEIVER_PROVINCE_ID");
            trade.cityId = textOf(t, "RECEIVER_CITY_ID");
            trade.countyId = textOf(t, "RECEIVER_COUNTY_ID");
            m_tradeList.append(trade);
        }
        if (!m_tradeList.isEmpty()) {
            m_strBillId = m_tradeList.first().billId;
            m_nCurRow = 0;
        }
    }
    addToExpress();
    setResetPaging(false);
    updatePageInfo();
}

void SendScan::addToExpress()
{
    for (CTableWidget* table : {m_uncheckedTable, m_checkedTable}) {
        table->clearTable();
        table->setRowCount(m_tradeList.size());
    }
    const bool verified = !m_tradeList.isEmpty() && m_tradeList.first().state == kVerified;
    const int target = verified ? 1 : 0;
    CTableWidget* table = verified ? m_checkedTable : m_uncheckedTable;
    for (int row = 0; row < m_tradeList.size(); ++row) {
        const scantrade_t& trade = m_tradeList.at(row);
        QTableWidgetItem* state = textCell(trade.state);
        state->setForeground(trade.state == kUnverified ? QColor(255, 0, 0) : QColor(133, 184, 125));
        table->setItem(row, 0, state);
        table->setItem(row, 1, textCell(trade.tid));
        table->setItem(row, 2, textCell(trade.buyerNick));
        table->setItem(row, 3, textCell(trade.receiverName));
        table->setItem(row, 4, textCell(trade.province + trade.city + trade.district + trade.address));
        table->setItem(row, 5, textCell(trade.waybillNum));
        table->setItem(row, 6, textCell(trade.expNetName));
        table->setItem(row, 7, textCell(trade.pcFee));
        table->setItem(row, 8, textCell(trade.buyerPostFee));
    }

    if (!m_bQuery)
        return;
    QString receiver;
    if (!m_tradeList.isEmpty()) {
        const scantrade_t& first = m_tradeList.first();
        receiver = first.receiverName + QLatin1Char(',') + first.province + first.city + first.district + first.address;
    }
    setReceiverText(receiver);
    if (m_tabWidget->currentIndex() == target) {
        m_bQuery = false;
    } else {
        // Its handler clears m_bQuery and asks for nothing; the scan's goods still count.
        m_scanTabSwitch = true;
        m_tabWidget->setCurrentIndex(target);
        m_scanTabSwitch = false;
    }
    if (target == 0) {
        showVerifyControls(true);
        setModeBoxesToIgnore();
        m_checkedBtn->hide();
    } else {
        showVerifyControls(false);
        m_checkedBtn->show();
    }
}

void SendScan::cellClicked(int row, int)
{
    const QTableWidgetItem* tidItem = currentTable()->item(row, 1);
    // The other tab's table keeps empty rows after a list reply.
    if (!tidItem || row < 0 || row >= m_tradeList.size())
        return;
    const QString tid = tidItem->text();
    m_strBillId = m_tradeList.at(row).billId;
    m_nCurRow = row;
    m_goodsGate->post(Client::formBody({{QStringLiteral("param"), tid}}));
    m_scanEdit->clear();
    m_scanEdit->setText(tid);

    const QTableWidgetItem* receiver = currentTable()->item(row, 3);
    const QTableWidgetItem* area = currentTable()->item(row, 4);
    setReceiverText((receiver ? receiver->text() : QString()) + QLatin1Char(',') + (area ? area->text() : QString()));

    const QTableWidgetItem* state = currentTable()->item(row, 0);
    if (state && state->text() == kVerified) {
        showVerifyControls(false);
        m_checkedBtn->show();
    } else {
        showVerifyControls(true);
        setModeBoxesToIgnore();
        m_checkedBtn->hide();
    }
}

void SendScan::ParseJSONofGoods(const QByteArray& data)
{
    m_goodsList.clear();
    const QJsonObject reply = replyObject(data);
    if (replySucceeded(reply)) {
        const QJsonArray items = replyData(reply).value(QStringLiteral("ITEMLIST")).toArray();
        if (items.isEmpty())
            hideVerifyButtons();
        double weight = 0;
        double cost = 0;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            m_goodsList.append({textOf(item, "TITLE"), textOf(item, "OUTER_ID"), textOf(item, "SKU_PROPERTIES_NAME"),
                                textOf(item, "NUM")});
            weight += Client::finiteNumber(textOf(item, "PC_WEIGHT"));
            cost += Client::finiteNumber(textOf(item, "PC_FEE"));
        }
        if (m_tabWidget->currentIndex() == 1) {
            m_weightEdit->setText(QString::number(weight, 'g', 6));
            m_costEdit->setText(QString::number(cost, 'g', 6));
        }
    }
    m_goodsTable->clearTable();
    m_goodsTable->setRowCount(m_goodsList.size());
    for (int row = 0; row < m_goodsList.size(); ++row) {
        const scangoods_t& goods = m_goodsList.at(row);
        m_goodsTable->setItem(row, 0, textCell(goods.title));
        m_goodsTable->setItem(row, 1, textCell(goods.outerId));
        m_goodsTable->setItem(row, 2, textCell(goods.skuName));
        m_goodsTable->setItem(row, 3, textCell(goods.num));
    }
}

void SendScan::CurrentChanged(int index)
{
    // Goods asked for on another tab fill nothing here; the scan's list
    // choosing its tab is part of that scan.
    if (!m_scanTabSwitch)
        m_goodsGate->dropPending();
    for (QLineEdit* edit : {m_weightEdit, m_costEdit}) {
        edit->setText(QStringLiteral("0"));
        edit->setEnabled(false);
    }
    m_strPcStatus = QString::number(index);
    if (m_bQuery) {
        m_bQuery = false;
        return;
    }
    resetFilterControls();
    queryList();
}

void SendScan::skipBtn_clicked()
{
    if (m_scanEdit->text().isEmpty()) {
        showInfo(QStringLiteral("请选择订单"));
        return;
    }
    m_goodsTable->clearTable();
    setModeBoxesToIgnore();
    m_weightEdit->setText(QStringLiteral("0"));
    m_costEdit->setText(QStringLiteral("0"));
    m_scanEdit->clear();
    setReceiverText(QString());
    m_confirmBtn->hide();
    m_skipBtn->hide();
    queryList();
}

void SendScan::RefreshBtn_clicked()
{
    m_scanEdit->clear();
    setModeBoxesToIgnore();
    m_costCombo->show();
    m_weightCombo->show();
    for (QLineEdit* edit : {m_weightEdit, m_costEdit}) {
        edit->setText(QStringLiteral("0"));
        edit->setEnabled(false);
    }
    m_warnLabel->hide();
    setReceiverText(QString());
    hideVerifyButtons();
    resetFilterControls();
    queryList();
}

// ---- weight and cost -----------------------------------------------------

void SendScan::weightCombob_Changed(const QString& text)
{
    if (text == QStringLiteral("忽略")) {
        m_weightEdit->setText(QStringLiteral("0"));
        m_weightEdit->setEnabled(false);
        if (m_costCombo->currentIndex() == kEstimateIndex)
            m_costEdit->setText(QStringLiteral("0"));
    } else if (text == QStringLiteral("手工输入")) {
        m_weightEdit->clear();
        m_weightEdit->setEnabled(true);
    } else {
        m_weightEdit->setEnabled(false);
        if (!m_scanEdit->text().isEmpty() && m_uncheckedTable->rowCount() > 0) {
            m_wgtEstimateBillId = m_strBillId;
            m_weightGate->post(Client::formBody({{QStringLiteral("orderId"), m_strBillId}}));
        }
    }
}

void SendScan::costCombob_Changed(const QString& text)
{
    if (text == QStringLiteral("忽略")) {
        m_costEdit->setText(QStringLiteral("0"));
        m_costEdit->setEnabled(false);
    } else if (text == QStringLiteral("手工输入")) {
        m_costEdit->clear();
        m_costEdit->setEnabled(true);
    } else {
        m_costEdit->setEnabled(false);
        if (!m_scanEdit->text().isEmpty() && m_uncheckedTable->rowCount() > 0)
            RequestCostEst();
    }
}

void SendScan::WgtLoseFocus()
{
    if (m_costCombo->currentIndex() == kEstimateIndex && m_weightCombo->currentIndex() == kManualIndex)
        RequestCostEst();
}

void SendScan::ParseJSONofEstimateWgt(const QByteArray& data)
{
    // An estimate counts only while its box still asks for one, and only for
    // the trade it was asked for.
    if (m_weightCombo->currentIndex() != kEstimateIndex || m_strBillId != m_wgtEstimateBillId)
        return;
    const QJsonObject reply = replyObject(data);
    if (!replySucceeded(reply))
        return;
    m_weightEdit->setText(textOf(replyData(reply), "WEIGHT"));
    if (m_costCombo->currentIndex() == kEstimateIndex)
        RequestCostEst();
}

void SendScan::RequestCostEst()
{
    if (m_nCurRow < 0 || m_nCurRow >= m_tradeList.size())
        return;
    const scantrade_t& trade = m_tradeList.at(m_nCurRow);
    m_costEstimateBillId = m_strBillId;
    m_costGate->post(Client::formBody({{QStringLiteral("weight"), amountOf(m_weightEdit)},
                                       {QStringLiteral("netId"), trade.expNetId},
                                       // the web service's spelling
                                       {QStringLiteral("reveiveProvinceId"), trade.provinceId},
                                       {QStringLiteral("receiveCityId"), trade.cityId},
                                       {QStringLiteral("receiveCountyId"), trade.countyId},
                                       {QStringLiteral("weightFlag"), QStringLiteral("2")}}));
}

void SendScan::ParseJSONofEstimateCost(const QByteArray& data)
{
    if (m_costCombo->currentIndex() != kEstimateIndex || m_strBillId != m_costEstimateBillId)
        return;
    const QJsonObject reply = replyObject(data);
    if (replySucceeded(reply))
        m_costEdit->setText(textOf(replyData(reply), "FEE"));
}

void SendScan::weightcmbHighlighted(const QString& text)
{
    QToolTip::showText(QCursor::pos(), text, m_weightCombo);
}

void SendScan::costcmbHighlighted(const QString& text)
{
    QToolTip::showText(QCursor::pos(), text, m_costCombo);
}

void SendScan::ConfirmBtn__clicked()
{
    if (m_uncheckedTable->rowCount() == 0)
        return;
    if (m_scanEdit->text().isEmpty()) {
        m_warnLabel->show();
        showInfo(QStringLiteral("请选择订单"));
        return;
    }
    if (m_costEdit->text().endsWith(QLatin1Char('.')) || m_weightEdit->text().endsWith(QLatin1Char('.'))) {
        showInfo(QStringLiteral("重量或价格格式有问题，请检查"));
        return;
    }
    if (m_weightCombo->currentIndex() == kManualIndex && m_weightEdit->text().trimmed().size() > 6) {
        showInfo(QStringLiteral("重量最大位数为6位"));
        return;
    }
    if (m_costCombo->currentIndex() == kManualIndex && m_costEdit->text().trimmed().size() > 6) {
        showInfo(QStringLiteral("价格最大位数为6位"));
        return;
    }
    // One click saves once: the button waits for the answer.
    m_confirmBtn->setEnabled(false);
    m_saveGate->post(Client::formBody({{QStringLiteral("billId"), m_strBillId},
                                       {QStringLiteral("fee"), amountOf(m_costEdit)},
                                       {QStringLiteral("weight"), amountOf(m_weightEdit)}}));
}

void SendScan::ParseJSONofSave(const QByteArray& data)
{
    m_confirmBtn->setEnabled(true);
    const QJsonObject reply = replyObject(data);
    if (!replySucceeded(reply)) {
        // The trade, its weight and cost stay for another try.
        showInfo(CMessageBox::plainText(replyMessage(reply)));
        return;
    }
    m_weightCombo->hide();
    m_costCombo->hide();
    m_confirmBtn->hide();
    m_skipBtn->hide();
    m_checkedBtn->show();
    resetFilterControls();
    queryList();
}

void SendScan::recvSaveFailed()
{
    m_confirmBtn->setEnabled(true);
}

} // namespace gui
} // namespace ZORVA
