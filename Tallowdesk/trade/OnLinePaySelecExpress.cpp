#include "OnLinePaySelecExpress.h"
#include "ui_OnLinePaySelecExpress.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"
#include "trade/courierchoice.h"
#include "trade/exhangematerial.h"
#include "trade/expdetail.h"
#include "trade/richtextdelegate.h"
#include "trade/selectexp.h"
#include "trade/setWeightToolTipDlg.h"
#include "trade/tradecell.h"

#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QShowEvent>

#include <iterator>

namespace ZORVA {
namespace trade {

namespace {
const char kListAction[] = "expressOnlineChooseExpressAction";
// The list's columns, at the least.
const int kColumnWidths[] = {25, 100, 150, 150, 100, 80, 100, 100, 100, 60, 110};
const char kAreaAction[] = "selectExpByAreaChooseExpressAction";
const char kCheckAction[] = "expressCheckChooseExpressAction";
const char kMatchAction[] = "autoMatchExpChooseExpressAction";
const char kRecallAction[] = "recallToOrderDealChooseExpressAction";
const char kWeightAction[] = "toCountWeight";
const char kPrintAction[] = "moveToPrintPrintAction";

// Top page 4 (items), navigation item 0, tab 0: where item weights are set.
const int kItemsPage = 0x400;

enum PendingAction { ByHand = 1, ByArea = 2, ByPrice = 3, ToPrint = 4 };

struct Badge
{
    const char* key;
    const char* text;
};
// Tested and shown in this order.
const Badge kBadges[] = {
    {"ADDRESS_ERROR_FLAG", "  <font color='#FFFFFF'><b style='background-color:lightpink'>址</b></font>"},
    {"MERGE_FLAG", "  <font color='#FFFFFF'><b style='background-color:blue'>合</b></font>"},
    {"MERGECOUNT", "  <font color='#FFFFFF'><b style='background-color:lightblue'>可</b></font>"},
    {"HAS_SELLER_MEMO", "  <font color='#FFFFFF'><b style='background-color:lightgreen'>备</b></font>"},
    {"HAS_BUYER_MESSAGE", "  <font color='#FFFFFF'><b style='background-color:orange'>留</b></font>"},
    {"HAS_REFUND", "  <font color='#FFFFFF'><b style='background-color:orange'>退</b></font>"},
};

int flag(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toString().toInt();
}

QString shippingCaption(const QString& type)
{
    if (type == QLatin1String("express"))
        return QStringLiteral("快递");
    if (type == QLatin1String("ems"))
        return QStringLiteral("EMS");
    if (type == QLatin1String("post"))
        return QStringLiteral("平邮");
    return type;
}
} // namespace

OnLinePaySelecExpress::OnLinePaySelecExpress(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , m_ui(new Ui_OnLinePaySelecExpress)
{
    m_ui->setupUi(this);
    // The table's constructor takes the header-box flag, which a form cannot
    // pass: it is made here, in the form's place below the action row.
    m_tableWidget = new gui::CTableWidget(true, this);
    m_tableWidget->setObjectName(QStringLiteral("m_tableWidget"));
    m_ui->verticalLayout->addWidget(m_tableWidget);
    m_ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(m_ui->m_MoreBtn, m_ui->extentWidget);

    setUpWidgets();
    initQueryParams();
    initFilterWidgets();

    m_listClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_listClient, QLatin1String(kListAction), gui::RequestGate::LatestOnly, this);
    m_listGate->setEmptyQuery(true);
    connect(m_listGate, &gui::RequestGate::replied, this, &OnLinePaySelecExpress::slotReadNumber);
    m_matchClient = new Client::CHttpBase(this);
    m_buttonOf.insert(m_matchClient, m_ui->m_SelectExpres_Btn);
    connect(m_matchClient, &Client::CHttpBase::signReadNumbers, this, &OnLinePaySelecExpress::actionReplyArrived);
    connect(m_matchClient, &Client::CHttpBase::signReadNumbers, this,
            &OnLinePaySelecExpress::slotParityChooseExpress);
    connect(m_matchClient, &Client::CHttpBase::signRequestFailed, this, &OnLinePaySelecExpress::requestFailed);

    connect(m_ui->queryBtn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotQueryBtn);
    connect(m_ui->resetBtn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotResetBtn);
    connect(m_ui->m_selmaterial_btn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotSelctMaterBtn);
    connect(m_ui->m_estweight_btn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotWeightSetBtn);
    connect(m_ui->m_UndoToSend_btn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotUndoToSendTrad);
    connect(m_ui->goPrintBtn, &QPushButton::clicked, this, &OnLinePaySelecExpress::slotGoPrint);
    connect(m_tableWidget, &QTableWidget::cellClicked, this, &OnLinePaySelecExpress::cellClicked);
    connect(m_tableWidget, &QTableWidget::itemClicked, this, &OnLinePaySelecExpress::slotitemClicked);

    m_floatingPanel = gui::FloatingWidgetBase::around(
        [this](QWidget* panel) { return m_expDetail = new expdetail(panel); }, this);
    m_floatingPanel->setObjectName(QStringLiteral("m_floatingPanel"));
    placePanel(m_floatingPanel->width());
    connect(m_floatingPanel, &gui::FloatingWidgetBase::notifyWinSizeChange, this,
            &OnLinePaySelecExpress::recvWinSizeChange);
    connect(m_expDetail, &expdetail::sigChangeExpress, this, &OnLinePaySelecExpress::slotChangeExpress);

    m_weightCountPending = 0;
    m_pendingAction = 0;
    m_rebuildQuery = true;
}

OnLinePaySelecExpress::~OnLinePaySelecExpress()
{
    delete m_ui;
}

void OnLinePaySelecExpress::setUpWidgets()
{
    m_tableWidget->setShowGrid(true);
    m_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList captions{QString(),
                               QStringLiteral("提醒/标签"),
                               QStringLiteral("交易号"),
                               QStringLiteral("收货省市"),
                               QStringLiteral("交易金额"),
                               QStringLiteral("估算重量"),
                               QStringLiteral("物流要求"),
                               QStringLiteral("快递网络"),
                               QStringLiteral("收派员"),
                               QStringLiteral("快递成本"),
                               QStringLiteral("店铺")};
    m_tableWidget->setColumnCount(captions.size());
    m_tableWidget->setHorizontalHeaderLabels(captions);
    for (int column = 0; column < captions.size(); ++column)
        m_tableWidget->setColumnWidth(column, kColumnWidths[column]);
    // Badges are drawn from rich text, with no label widget per row.
    m_cellDelegate = new RichTextDelegate(m_tableWidget);
    m_tableWidget->setItemDelegateForColumn(1, m_cellDelegate);

    m_ui->m_StartTime_lineEdit->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    m_ui->m_EndTime_lineEdit->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    m_ui->queryBtn->setCursor(Qt::PointingHandCursor);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("courierMenu"));
    const auto addAction = [this, menu](const QString& text, void (OnLinePaySelecExpress::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setIconVisibleInMenu(false);
        connect(action, &QAction::triggered, this, slot);
    };
    addAction(QStringLiteral("指定快递"), &OnLinePaySelecExpress::slotPointExpress);
    menu->addSeparator();
    addAction(QStringLiteral("分区选快递"), &OnLinePaySelecExpress::slotAeraExpress);
    menu->addSeparator();
    addAction(QStringLiteral("比价选快递"), &OnLinePaySelecExpress::slotPriceExpress);
    m_ui->m_SelectExpres_Btn->setMenu(menu);

    m_ui->m_dealStatuscom_comboBox->addItem(QStringLiteral("未选快递"), QStringLiteral("0"));
    m_ui->m_dealStatuscom_comboBox->addItem(QStringLiteral("已选快递"), QStringLiteral("1"));
    m_ui->m_dealStatuscom_comboBox->addItem(QStringLiteral("超区"), QStringLiteral("2"));
    m_ui->m_ReceiveCity_lineEdit->setAreaLevel(3);
}

void OnLinePaySelecExpress::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
    m_queryParams.insert(QStringLiteral("sord"), QStringLiteral("asc"));
    m_queryParams.insert(QStringLiteral("paymentType"), QStringLiteral("1"));
    for (const char* key : {"sidx", "tids", "shopId", "shippingType", "qubeginTime", "quendTime", "matchexpMark",
                            "noticeStatu", "expNetId", "receiverCountyId"})
        m_queryParams.insert(QLatin1String(key), QString());
}

void OnLinePaySelecExpress::initFilterWidgets()
{
    m_filterWidgets.insert(m_ui->m_shopName_comboBox, QStringLiteral("shopId"));
    m_filterWidgets.insert(m_ui->m_TradeID_lineEdit, QStringLiteral("tids"));
    m_filterWidgets.insert(m_ui->m_ReceiveCity_lineEdit, QStringLiteral("receiverCountyId"));
    m_filterWidgets.insert(m_ui->m_Logistics_comboBox, QStringLiteral("shippingType"));
    m_filterWidgets.insert(m_ui->m_dealStatuscom_comboBox, QStringLiteral("matchexpMark"));
    m_filterWidgets.insert(m_ui->m_expNamecom_comboBox, QStringLiteral("expNetId"));
    m_filterWidgets.insert(m_ui->m_StartTime_lineEdit, QStringLiteral("qubeginTime"));
    m_filterWidgets.insert(m_ui->m_EndTime_lineEdit, QStringLiteral("quendTime"));
}

void OnLinePaySelecExpress::afterShowQuery()
{
    m_autoSelectDone = 0;
}

// ---------------------------------------------------------------- list

void OnLinePaySelecExpress::queryList()
{
    gui::applySharedStyleSheet(this);
    m_tableWidget->setHeadChecked(false);
    if (m_rebuildQuery) {
        m_lastQuery = buildQueryString();
        m_rebuildQuery = false;
    }
    m_listGate->post(m_lastQuery);
}

void OnLinePaySelecExpress::slotReadNumber(QByteArray data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success())
        loadList(reply.data);
    else if (reply.error())
        gui::showInformation(reply.message(), this);
}

void OnLinePaySelecExpress::loadList(const QJsonObject& data)
{
    if (data.isEmpty())
        return;
    m_tableWidget->setUpdatesEnabled(false);
    m_tableWidget->setRowCount(0);
    m_totalCount = data.value(QStringLiteral("TOTALCOUNT")).toString();
    m_totalPage = data.value(QStringLiteral("TOTALPAGE")).toString();
    m_shipCmpList = data.value(QStringLiteral("SHIPCMPLIST")).toArray();
    m_orderList = data.value(QStringLiteral("ORDERLIST")).toArray();
    m_tableWidget->setRowCount(m_orderList.size());
    m_refundRows.clear();

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_orderList.size(); ++row) {
        const QJsonObject record = m_orderList.at(row).toObject();
        const auto text = [&record](const char* key) { return record.value(QLatin1String(key)).toString(); };

        QString badges;
        for (const Badge& badge : kBadges) {
            const int value = flag(record, badge.key);
            if (qstrcmp(badge.key, "MERGECOUNT") == 0 ? value > 1 : value == 1)
                badges += QString::fromUtf8(badge.text);
        }
        if (flag(record, "HAS_REFUND") == 1)
            m_refundRows.insert(row, 1);
        m_sendWareHouseId = text("SEND_WAREHOUSE_ID");
        if (!badges.isEmpty()) {
            auto* badgeItem = new QTableWidgetItem;
            badgeItem->setData(RichTextDelegate::RichTextRole, badges);
            m_tableWidget->setItem(row, 1, badgeItem);
        }

        auto* key = new QTableWidgetItem;
        key->setCheckState(Qt::Unchecked);
        key->setData(Qt::UserRole, text("ID"));
        m_tableWidget->setItem(row, 0, key);

        const QStringList cells{text("TID"),
                                text("RECEIVER_STATE") + text("RECEIVER_CITY"),
                                text("PAYMENT"),
                                text("TRADE_WEIGHT"),
                                shippingCaption(text("SHIPPING_TYPE")),
                                text("EXP_NET_NAME"),
                                text("TAKE_MEMBER_NAME") + text("TAKE_MEMBER_PHONE"),
                                text("EXPRESS_FEE"),
                                text("SHOP_NAME")};
        for (int column = 0; column < cells.size(); ++column)
            m_tableWidget->setItem(row, column + 2, tradeCell(cells.at(column), left));
    }
    // A column grows to its longest text (a courier's man and his phone), never below its own width.
    for (int column = 2; column < m_tableWidget->columnCount() && column < int(std::size(kColumnWidths)); ++column) {
        m_tableWidget->resizeColumnToContents(column);
        if (m_tableWidget->columnWidth(column) < kColumnWidths[column])
            m_tableWidget->setColumnWidth(column, kColumnWidths[column]);
    }
    m_tableWidget->setUpdatesEnabled(true);
    // No courier may be given from the panel to a trade the list no longer shows.
    if (m_orderList.isEmpty())
        m_expDetail->clearTradeDetail();

    m_ui->m_expNamecom_comboBox->clear();
    m_ui->m_expNamecom_comboBox->addItem(QStringLiteral("全部"), QString());
    for (const QJsonValue& value : qAsConst(m_shipCmpList)) {
        const QJsonObject courier = value.toObject();
        m_ui->m_expNamecom_comboBox->addItem(courier.value(QStringLiteral("EXP_NET_NAME")).toString(),
                                             courier.value(QStringLiteral("EXP_NET_ID")).toVariant());
    }
    updatePageInfo();

    if (m_autoSelectDone == 0) {
        m_autoSelectDone = 1;
        m_tableWidget->selectRow(0);
        if (QTableWidgetItem* current = m_tableWidget->currentItem())
            slotitemClicked(current);
    }
}

void OnLinePaySelecExpress::refillShopCombo()
{
    QComboBox* combo = m_ui->m_shopName_comboBox;
    combo->clear();
    combo->addItem(QStringLiteral("全部"), QString());
    const QJsonArray shops = LoadData::CGetShopInfo::GetInstance()->getShopList();
    for (const QJsonValue& value : shops) {
        const QJsonObject shop = value.toObject();
        combo->addItem(shop.value(QStringLiteral("SHOPNAME")).toString(),
                       shop.value(QStringLiteral("ID")).toVariant());
    }
}

void OnLinePaySelecExpress::slotitemClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    const QTableWidgetItem* key = m_tableWidget->item(item->row(), 0);
    if (key)
        m_expDetail->queryTradeDetail(key->data(Qt::UserRole).toString(), QStringLiteral("1"));
}

void OnLinePaySelecExpress::cellClicked(int row, int column)
{
    if (column != 0 || row < 0 || row >= m_tableWidget->rowCount())
        return;
    const QTableWidgetItem* item = m_tableWidget->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        m_tableWidget->setHeadChecked(false);
}

void OnLinePaySelecExpress::slotChangeExpress()
{
    queryList();
}

void OnLinePaySelecExpress::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous()) {
        resetFilterControls();
        refillShopCombo();
        initQueryParams();
        initFilterWidgets();
        // The list follows the filters as the base resets them.
        m_rebuildQuery = true;
        setResetPaging(1);
    }
    gui::CenterWidgetBase::showEvent(event);
}

void OnLinePaySelecExpress::slotQueryBtn()
{
    const QString start = m_ui->m_StartTime_lineEdit->text();
    const QString end = m_ui->m_EndTime_lineEdit->text();
    if (!end.isEmpty() && end < start) {
        gui::showInformation(QStringLiteral("开始时间不能大于结束时间,请重新填写。"), this);
        return;
    }
    m_rebuildQuery = true;
    setResetPaging(1);
    queryList();
}

void OnLinePaySelecExpress::slotResetBtn()
{
    // The list follows the filters as they now show, emptied.
    resetFilterControls();
    m_rebuildQuery = true;
    setResetPaging(1);
    queryList();
}

void OnLinePaySelecExpress::placePanel(int panelWidth)
{
    m_floatingPanel->move(width() - panelWidth, m_tableWidget->y() + m_floatingPanel->verticalCentreOffset());
}

void OnLinePaySelecExpress::resizeEvent(QResizeEvent* event)
{
    gui::CenterWidgetBase::resizeEvent(event);
    placePanel(m_floatingPanel->width());
}

void OnLinePaySelecExpress::recvWinSizeChange(int width, int height)
{
    qDebug() << "OnLinePaySelecExpress::recvWinSizeChange" << width << height;
    placePanel(width);
}

// ---------------------------------------------------------------- actions

Client::CHttpBase* OnLinePaySelecExpress::actionClient(Client::CHttpBase** client, QPushButton* button)
{
    if (!*client) {
        *client = new Client::CHttpBase(this);
        m_buttonOf.insert(*client, button);
        // Bookkeeping first: the button is free again before the reply is shown.
        connect(*client, &Client::CHttpBase::signReadNumbers, this, &OnLinePaySelecExpress::actionReplyArrived);
        connect(*client, &Client::CHttpBase::signRequestFailed, this, &OnLinePaySelecExpress::requestFailed);
        void (OnLinePaySelecExpress::*slot)(QByteArray) = &OnLinePaySelecExpress::slotUndoToSendTradHttp;
        if (client == &m_areaClient)
            slot = &OnLinePaySelecExpress::slotSelectExpByArea;
        else if (client == &m_checkClient)
            slot = &OnLinePaySelecExpress::slotCheckChooseExpress;
        connect(*client, &Client::CHttpBase::signReadNumbers, this, slot);
    }
    return *client;
}

void OnLinePaySelecExpress::post(Client::CHttpBase* client, const QString& action, const QString& content)
{
    // One click sends once: the button waits for the answer.
    ++m_inFlight[client];
    updateActionButtons();
    client->startRequest(actionUrl(action, true), content, QString());
}

void OnLinePaySelecExpress::actionReplyArrived(const QByteArray&)
{
    auto* client = qobject_cast<Client::CHttpBase*>(sender());
    if (client && m_inFlight.value(client) > 0)
        --m_inFlight[client];
    updateActionButtons();
}

void OnLinePaySelecExpress::requestFailed()
{
    auto* client = qobject_cast<Client::CHttpBase*>(sender());
    if (client && m_inFlight.value(client) > 0)
        --m_inFlight[client];
    if (client && client == m_weightClient)
        m_weightCountPending = 0;
    updateActionButtons();
}

void OnLinePaySelecExpress::updateActionButtons()
{
    QSet<QPushButton*> busy;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it)
        if (it.value() > 0)
            busy.insert(m_buttonOf.value(it.key()));
    for (QPushButton* button : {m_ui->m_SelectExpres_Btn, m_ui->m_UndoToSend_btn, m_ui->m_estweight_btn,
                                m_ui->goPrintBtn})
        button->setEnabled(!busy.contains(button));
}

QString OnLinePaySelecExpress::chosenTradeIds()
{
    const QString ids = tickedTradeIds(m_tableWidget);
    if (ids.isEmpty())
        gui::showInformation(QStringLiteral("请选择要操作的交易！"), nullptr);
    return ids;
}

setWeightToolTipDlg* OnLinePaySelecExpress::tipDialog()
{
    if (!m_tipDlg) {
        m_tipDlg = new setWeightToolTipDlg(this);
        m_tipDlg->setObjectName(QStringLiteral("m_tipDlg"));
        m_tipDlg->setWindowTitle(QStringLiteral("信息提示"));
        m_tipDlg->setFixedSize(300, 170);
    }
    return m_tipDlg;
}

bool OnLinePaySelecExpress::confirmRefundTrades()
{
    bool refund = false;
    for (int row = 0; row < m_tableWidget->rowCount() && !refund; ++row) {
        const QTableWidgetItem* item = m_tableWidget->item(row, 0);
        refund = item && item->checkState() == Qt::Checked && m_refundRows.contains(row);
    }
    if (!refund)
        return false;
    setWeightToolTipDlg* tip = tipDialog();
    disconnect(tip, &setWeightToolTipDlg::sigRetun, this, &OnLinePaySelecExpress::slotRetund);
    connect(tip, &setWeightToolTipDlg::sigRetun, this, &OnLinePaySelecExpress::slotRetund);
    tip->setTipType(3);
    tip->show();
    return true;
}

void OnLinePaySelecExpress::slotRetund()
{
    if (m_tipDlg)
        m_tipDlg->hide();
    runPendingAction();
}

void OnLinePaySelecExpress::startAction(int action)
{
    m_pendingAction = action;
    if (!confirmRefundTrades())
        runPendingAction();
}

void OnLinePaySelecExpress::runPendingAction()
{
    switch (m_pendingAction) {
    case ByHand:
        pointExpress();
        break;
    case ByArea:
        requestMatchByArea();
        break;
    case ByPrice:
        requestExpressCheck();
        break;
    case ToPrint:
        requestMoveToPrint();
        break;
    default:
        break;
    }
}

void OnLinePaySelecExpress::slotPointExpress()
{
    startAction(ByHand);
}

void OnLinePaySelecExpress::slotAeraExpress()
{
    startAction(ByArea);
}

void OnLinePaySelecExpress::slotPriceExpress()
{
    startAction(ByPrice);
}

void OnLinePaySelecExpress::slotGoPrint()
{
    startAction(ToPrint);
}

void OnLinePaySelecExpress::pointExpress()
{
    const QString ids = chosenTradeIds();
    qDebug() << "strExpIDs" << ids;
    if (ids.isEmpty())
        return;
    // One dialog kept, not one per click: the one before goes, once it has
    // the answer to a save it may still be waiting for.
    if (m_courierDialog)
        m_courierDialog->freeWhenAnswered();
    auto* dialog = new selectexp(this);
    m_courierDialog = dialog;
    dialog->setTradeIDs(ids);
    dialog->setResizable(true);
    dialog->setFixedSize(300, 181);
    connect(dialog, &selectexp::finished, this, &OnLinePaySelecExpress::slotSelexpfinished);
    dialog->show();
}

void OnLinePaySelecExpress::requestMatchByArea()
{
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    post(actionClient(&m_areaClient, m_ui->m_SelectExpres_Btn), QLatin1String(kAreaAction),
         Client::formBody({{QStringLiteral("ids"), ids}}));
}

void OnLinePaySelecExpress::slotSelectExpByArea(QByteArray data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.error()) {
        gui::showInformation(reply.message(), this);
        return;
    }
    if (!reply.success())
        return;
    if (!reply.text("NOSETAREA").isEmpty()) {
        gui::showInformation(QStringLiteral("以下省份未设置快递分区，请设置:") + reply.text("NOSETAREA"), this);
        queryList();
    }
    if (!reply.text("AREACOUNT").isEmpty()) {
        gui::showInformation(reply.text("AREACOUNT") + QStringLiteral("条匹配成功，") + reply.text("EXCEEDCOUNT")
                            + QStringLiteral("条匹配失败!"),
                        this);
        queryList();
    }
}

void OnLinePaySelecExpress::requestExpressCheck()
{
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    post(actionClient(&m_checkClient, m_ui->m_SelectExpres_Btn), QLatin1String(kCheckAction),
         Client::formBody({{QStringLiteral("ids"), ids},
                           {QStringLiteral("onlineordelivery"), QStringLiteral("1")},
                           {QStringLiteral("nohouseIds"), QString()},
                           {QStringLiteral("flag"), QStringLiteral("0")}}));
}

void OnLinePaySelecExpress::slotCheckChooseExpress(QByteArray data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.error()) {
        gui::showInformation(reply.message(), this);
        return;
    }
    if (!reply.success())
        return;
    if (reply.text("NOWEIGHT") != QLatin1String("1")) {
        requestAutoMatch();
        return;
    }
    setWeightToolTipDlg* tip = tipDialog();
    disconnect(tip, &setWeightToolTipDlg::sigNotifyChangePage, this, &OnLinePaySelecExpress::slotNotifyChangePage);
    disconnect(tip, &setWeightToolTipDlg::sigOkBtn, this, &OnLinePaySelecExpress::slotOkWeight);
    connect(tip, &setWeightToolTipDlg::sigNotifyChangePage, this, &OnLinePaySelecExpress::slotNotifyChangePage);
    connect(tip, &setWeightToolTipDlg::sigOkBtn, this, &OnLinePaySelecExpress::slotOkWeight);
    tip->setTipType(1);
    tip->show();
}

void OnLinePaySelecExpress::slotOkWeight()
{
    requestAutoMatch();
    if (m_tipDlg)
        m_tipDlg->hide();
}

void OnLinePaySelecExpress::slotNotifyChangePage(int page)
{
    emit sigSetWightChangePage(page);
}

void OnLinePaySelecExpress::requestAutoMatch()
{
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    post(m_matchClient, QLatin1String(kMatchAction),
         Client::formBody({{QStringLiteral("ids"), ids},
                           {QStringLiteral("onlineordelivery"), QStringLiteral("1")},
                           {QStringLiteral("flag"), QStringLiteral("1")},
                           {QStringLiteral("noMatchIds"), ids}}));
}

void OnLinePaySelecExpress::slotParityChooseExpress(QByteArray data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.error()) {
        gui::showInformation(reply.message(), this);
        return;
    }
    if (!reply.success())
        return;
    QString text = reply.text("AREACOUNT") + QStringLiteral("条匹配成功,") + reply.text("NOFEIGHTCOUNT")
                   + QStringLiteral("条匹配失败。");
    if (reply.text("NOFEIGHTCOUNT") != QLatin1String("0"))
        text += QStringLiteral("失败原因：") + reply.text("NOFEIGHTCOUNT") + QStringLiteral("条订单未设置运价.");
    gui::showInformation(text, this);
    queryList();
}

bool OnLinePaySelecExpress::allChosenHaveCourier() const
{
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        const QTableWidgetItem* key = m_tableWidget->item(row, 0);
        if (!key || key->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* courier = m_tableWidget->item(row, 7);
        if (!courier || courier->text().isEmpty())
            return false;
    }
    return true;
}

void OnLinePaySelecExpress::requestMoveToPrint()
{
    if (!allChosenHaveCourier()) {
        gui::showInformation(QStringLiteral("存在未选快递的订单，请先选择快递！"), this);
        return;
    }
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    post(actionClient(&m_printClient, m_ui->goPrintBtn), QLatin1String(kPrintAction),
         Client::formBody({{QStringLiteral("ids"), ids},
                           {QStringLiteral("onlineordelivery"), QStringLiteral("1")},
                           {QStringLiteral("sendWareHouseId"), m_sendWareHouseId}}));
}

void OnLinePaySelecExpress::slotUndoToSendTrad()
{
    const QString ids = tickedTradeIds(m_tableWidget);
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请先选择要撤回的交易！"), this);
        return;
    }
    post(actionClient(&m_recallClient, m_ui->m_UndoToSend_btn), QLatin1String(kRecallAction),
         Client::formBody({{QStringLiteral("ids"), ids}}));
}

void OnLinePaySelecExpress::slotWeightSetBtn()
{
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    Client::CHttpBase* client = actionClient(&m_weightClient, m_ui->m_estweight_btn);
    m_weightCountPending = 1;
    post(client, QLatin1String(kWeightAction), Client::formBody({{QStringLiteral("orderId"), ids}}));
}

void OnLinePaySelecExpress::slotSelctMaterBtn()
{
    const QString ids = chosenTradeIds();
    if (ids.isEmpty())
        return;
    // The dialog before goes as the next is made: one kept, not one per
    // click, and a closed one still hears the answer to its save.
    if (m_materialDialog)
        m_materialDialog->deleteLater();
    auto* dialog = new exhangematerial(this);
    m_materialDialog = dialog;
    dialog->queryMaterials(ids);
    dialog->setModal(true);
    connect(dialog, &exhangematerial::finished, this, &OnLinePaySelecExpress::slotSelexpfinished);
    dialog->exec();
}

void OnLinePaySelecExpress::slotSelexpfinished()
{
    queryList();
}

void OnLinePaySelecExpress::slotUndoToSendTradHttp(QByteArray data)
{
    auto* client = qobject_cast<Client::CHttpBase*>(sender());
    // Only the weight count's own reply is looked at for missing weights.
    const bool weightReply = client && client == m_weightClient;
    const bool weightAwaited = weightReply && m_weightCountPending == 1;
    if (weightReply)
        m_weightCountPending = 0;

    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success()) {
        if (weightAwaited && reply.text("WEIGHT") == QLatin1String("0")) {
            gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("您选择的交易中有宝贝没有设置重量！去设置重量"),
                                 QStringList{QStringLiteral("去设置重量")}, 0, this);
            connect(&box, QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), this,
                    &OnLinePaySelecExpress::slotGoSetWeight);
            box.exec();
            return;
        }
        gui::showInformation(QStringLiteral("操作成功"), this);
    } else if (reply.error()) {
        gui::showInformation(reply.message(), this);
    } else {
        QString failure = QStringLiteral("撤回交易到待发货区失败");
        if (weightReply)
            failure = QStringLiteral("估算重量失败");
        else if (client && client == m_printClient)
            failure = QStringLiteral("加入打印区失败");
        gui::showInformation(failure, this);
    }
    queryList();
}

void OnLinePaySelecExpress::slotGoSetWeight(QWidget* box, QString)
{
    if (box)
        box->close();
    emit sigSetWightChangePage(kItemsPage);
}

} // namespace trade
} // namespace ZORVA
