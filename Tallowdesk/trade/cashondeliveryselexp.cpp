#include "cashondeliveryselexp.h"
#include "ui_cashondeliveryselexp.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"
#include "trade/courierchoice.h"
#include "trade/exhangematerial.h"
#include "trade/expdetail.h"
#include "trade/selectexponcash.h"
#include "trade/tradecell.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace ZORVA {
namespace trade {

namespace {
const char kShopAction[] = "queryShopInfo";
const char kListAction[] = "expressOnlineChooseExpressAction";
const char kRecallAction[] = "recallToOrderDealChooseExpressAction";
const char kPrintAction[] = "moveToPrintPrintAction";
const char kWeightAction[] = "toCountWeight";
const char kDetailAction[] = "getTradeExpressChooseExpressAction";

// Top page 4 (items), navigation item 0, tab 0: where item weights are set.
const int kItemsPage = 0x400;

enum ActionKind { NoAction = 0, Undo = 1, ToPrint = 2 };

const char kRefundQuestion[] = "您所选择的交易包含已申请退款交易，是否继续";

const char* const kShippingTypes[][2] = {
    {"free", "卖家包邮"}, {"post", "平邮"}, {"express", "快递"}, {"ems", "EMS"},
    {"virtual", "虚拟发货"}, {"25", "次日必达"}, {"26", "预约配送"},
};

zorva_codtradeinfo_t recordFromJson(const QJsonObject& object)
{
    const auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString(); };
    zorva_codtradeinfo_t info;
    info.hasBuyerMessage = text("HAS_BUYER_MESSAGE");
    info.addressErrorFlag = text("ADDRESS_ERROR_FLAG");
    info.hasSellerMemo = text("HAS_SELLER_MEMO");
    info.hasRefund = text("HAS_REFUND");
    info.tid = text("TID");
    info.receiverState = text("RECEIVER_STATE");
    info.receiverCity = text("RECEIVER_CITY");
    info.payment = text("PAYMENT");
    info.tradeWeight = text("TRADE_WEIGHT");
    info.shippingType = cashondeliveryselexp::shippingTypeToText(text("SHIPPING_TYPE"));
    info.expNetName = text("EXP_NET_NAME");
    info.expressFee = text("EXPRESS_FEE");
    info.shopName = text("SHOP_NAME");
    info.id = text("ID");
    info.sendWarehouseId = text("SEND_WAREHOUSE_ID");
    return info;
}

QString areaText(const zorva_codtradeinfo_t& info)
{
    return info.receiverState + QLatin1Char(' ') + info.receiverCity;
}

// A question box titled "信息提示"; its buttons report to the slot, which
// closes it.
void ask(const QString& text, cashondeliveryselexp* page, void (cashondeliveryselexp::*slot)(QWidget*, QString),
         const QStringList& buttons)
{
    gui::CMessageBox box(QStringLiteral("信息提示"), text, buttons, 0, page);
    QObject::connect(&box, QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), page, slot);
    box.exec();
}

const QStringList& confirmButtons()
{
    static const QStringList buttons{QStringLiteral("确定"), QStringLiteral("取消")};
    return buttons;
}
} // namespace

cashondeliveryselexp::cashondeliveryselexp(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_cashondeliveryselexp)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);

    // The table takes the header-box flag, which a form cannot pass: it is
    // made here, in the form's place below the action row.
    m_table = new gui::CTableWidget(true, this);
    m_table->setObjectName(QStringLiteral("expOfDelInfo"));
    ui->verticalLayout->addWidget(m_table);
    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->moreBtn, ui->morewidget);

    initTable();
    initQueryParams();
    initFilterWidgets();

    for (QPushButton* button : {ui->queryBtn, ui->resetBtn, ui->undobtn, ui->selmaterialbtn, ui->estweightbtn,
                                ui->selExpbtn, ui->goPrintBtn})
        button->setCursor(Qt::PointingHandCursor);
    connect(ui->queryBtn, &QPushButton::clicked, this, &cashondeliveryselexp::QueryBtn_clicked);
    connect(ui->resetBtn, &QPushButton::clicked, this, &cashondeliveryselexp::resetBtn_clicked);
    connect(ui->undobtn, &QPushButton::clicked, this, &cashondeliveryselexp::undoBtn_clicked);
    connect(ui->selmaterialbtn, &QPushButton::clicked, this, &cashondeliveryselexp::selmaterialBtn_clicked);
    connect(ui->estweightbtn, &QPushButton::clicked, this, &cashondeliveryselexp::estweightBtn_clicked);
    connect(ui->selExpbtn, &QPushButton::clicked, this, &cashondeliveryselexp::selexpBtn_clicked);
    connect(ui->goPrintBtn, &QPushButton::clicked, this, &cashondeliveryselexp::goprintBtn_clicked);

    m_materialDlg = new exhangematerial(this);
    m_materialDlg->setObjectName(QStringLiteral("m_materialDlg"));
    connect(m_materialDlg, &exhangematerial::finished, this, &cashondeliveryselexp::selexpfinished);

    m_shopClient = new Client::CHttpBase(this);
    connect(m_shopClient, &Client::CHttpBase::signReadNumbers, this, &cashondeliveryselexp::ParseJSONofShopList);
    m_listClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_listClient, QLatin1String(kListAction), gui::RequestGate::LatestOnly, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &cashondeliveryselexp::ParseJSONofExpInfo);
    m_actionClient = new Client::CHttpBase(this);
    connect(m_actionClient, &Client::CHttpBase::signReadNumbers, this, &cashondeliveryselexp::ParseSuccess);
    connect(m_actionClient, &Client::CHttpBase::signRequestFailed, this, &cashondeliveryselexp::actionFailed);
    m_weightClient = new Client::CHttpBase(this);
    connect(m_weightClient, &Client::CHttpBase::signReadNumbers, this, &cashondeliveryselexp::ParseJSONofWeight);
    connect(m_weightClient, &Client::CHttpBase::signRequestFailed, this, &cashondeliveryselexp::weightFailed);

    initStatusCombo();

    m_selectExpDlg = new selectexponcash(this);
    m_selectExpDlg->setObjectName(QStringLiteral("m_selectExpDlg"));
    connect(m_selectExpDlg, &selectexponcash::finished, this, &cashondeliveryselexp::selexpfinished);

    m_floatingPanel = gui::FloatingWidgetBase::around(
        [this](QWidget* panel) {
            m_detail = new expdetail(panel);
            m_detail->setFixedWidth(600);
            return m_detail;
        },
        this);
    m_floatingPanel->setObjectName(QStringLiteral("m_floatingPanel"));
    placePanel(m_floatingPanel->width());
    connect(m_floatingPanel, &gui::FloatingWidgetBase::notifyWinSizeChange, this,
            &cashondeliveryselexp::recvWinSizeChange);
    connect(m_detail, &expdetail::SigChangeWarning, this, &cashondeliveryselexp::EditWarning);
    connect(m_detail, &expdetail::SigChangeAddr, this, &cashondeliveryselexp::EditRecAddr);
    connect(m_detail, &expdetail::SigChangeExp, this, &cashondeliveryselexp::EditExp);
    // The panel's detail replies tell which trade it has on screen; they
    // reach the panel first, as it connected first.
    for (gui::RequestGate* gate : m_detail->findChildren<gui::RequestGate*>())
        if (gate->action() == QLatin1String(kDetailAction))
            connect(gate, &gui::RequestGate::replied, this, &cashondeliveryselexp::panelDetailArrived);

    ui->receiverZonelineEdt->setAreaLevel(3);
    connect(m_table, &QTableWidget::cellClicked, this, &cashondeliveryselexp::cellClicked);
    ui->dealNumlineEdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), ui->dealNumlineEdt));

    m_rebuildQuery = true;
}

cashondeliveryselexp::~cashondeliveryselexp()
{
    delete ui;
}

QString cashondeliveryselexp::shippingTypeToText(const QString& type)
{
    for (const auto& pair : kShippingTypes)
        if (type == QLatin1String(pair[0]))
            return QString::fromUtf8(pair[1]);
    return QString();
}

QString cashondeliveryselexp::shippingTextToType(const QString& text)
{
    for (const auto& pair : kShippingTypes)
        if (text == QString::fromUtf8(pair[1]))
            return QLatin1String(pair[0]);
    return QString();
}

QString cashondeliveryselexp::warningText(const zorva_codtradeinfo_t& info)
{
    QString text;
    if (info.hasBuyerMessage == QLatin1String("1"))
        text += QStringLiteral("  <font color='#FFFFFF'><b style='background-color:orange'>留</b></font>");
    if (info.hasSellerMemo == QLatin1String("1"))
        text += QStringLiteral("  <font color='#FFFFFF'><b style='background-color:lightgreen'>备</b></font>");
    if (info.addressErrorFlag == QLatin1String("1"))
        text += QStringLiteral("  <font color='#FFFFFF'><b style='background-color:lightpink'>址</b></font>");
    if (info.hasRefund == QLatin1String("1"))
        text += QStringLiteral("  <font color='#FFFFFF'><b style='background-color:orange'>退</b></font>");
    return text;
}

void cashondeliveryselexp::initTable()
{
    ui->startdateTimeEdt->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    ui->enddateTimeEdt->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    const QStringList captions{QString(),
                               QStringLiteral("提醒/标签"),
                               QStringLiteral("交易号"),
                               QStringLiteral("收货地市"),
                               QStringLiteral("交易金额"),
                               QStringLiteral("预估重量"),
                               QStringLiteral("物流要求"),
                               QStringLiteral("快递网络"),
                               QStringLiteral("快递成本"),
                               QStringLiteral("店铺")};
    const int widths[] = {25, 100, 150, 150, 100, 80, 100, 100, 100, 60};
    m_table->setColumnCount(captions.size());
    m_table->setHorizontalHeaderLabels(captions);
    for (int column = 0; column < captions.size(); ++column)
        m_table->setColumnWidth(column, widths[column]);
}

void cashondeliveryselexp::initStatusCombo()
{
    const char* const data[] = {"", "0", "1", "2"};
    for (int i = 0; i < ui->dealStatuscombb->count() && i < 4; ++i)
        ui->dealStatuscombb->setItemData(i, QString::fromLatin1(data[i]));
}

void cashondeliveryselexp::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

void cashondeliveryselexp::initFilterWidgets()
{
    // The page keeps its search conditions itself.
}

// ---------------------------------------------------------------- list

void cashondeliveryselexp::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous())
        resetBtn_clicked();
    QWidget::showEvent(event);
}

void cashondeliveryselexp::resetConditionWidgets()
{
    for (QComboBox* combo : {ui->shopcmb, ui->logisticscmbb, ui->dealStatuscombb, ui->expNamecombb})
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    ui->dealNumlineEdt->clear();
    ui->receiverZonelineEdt->clear();
    ui->startdateTimeEdt->clear();
    ui->enddateTimeEdt->clear();
}

void cashondeliveryselexp::clearQueryConditions()
{
    for (QString* condition : {&m_shopId, &m_tids, &m_receiverCountyId, &m_shippingText, &m_matchexpMark,
                               &m_expNetId, &m_beginTime, &m_endTime})
        condition->clear();
}

void cashondeliveryselexp::resetBtn_clicked()
{
    resetConditionWidgets();
    resetFilterControls();
    clearQueryConditions();
    queryList();
}

void cashondeliveryselexp::queryShopList()
{
    m_shopClient->startRequest(actionUrl(QLatin1String(kShopAction)), QString(), QString());
}

void cashondeliveryselexp::queryList()
{
    queryShopList();
    if (m_rebuildQuery) {
        m_lastQuery = buildQueryString();
        m_rebuildQuery = false;
    }
    postList(m_lastQuery + Client::formBody(conditionFields()));
}

Client::FormFields cashondeliveryselexp::conditionFields() const
{
    return {{QStringLiteral("paymentType"), QStringLiteral("0")},
            {QStringLiteral("expNetId"), m_expNetId},
            {QStringLiteral("matchexpMark"), m_matchexpMark},
            {QStringLiteral("qubeginTime"), m_beginTime},
            {QStringLiteral("quendTime"), m_endTime},
            {QStringLiteral("receiverCountyId"), m_receiverCountyId},
            {QStringLiteral("shippingType"), shippingTextToType(m_shippingText)},
            {QStringLiteral("shopId"), m_shopId},
            {QStringLiteral("tids"), m_tids}};
}

void cashondeliveryselexp::postList(const QString& content)
{
    m_listGate->post(content);
}

QString cashondeliveryselexp::SearchRow(const QString& text) const
{
    const int start = text.indexOf(QLatin1String("rows="));
    if (start < 0)
        return QString();
    const int end = text.indexOf(QLatin1Char('&'), start);
    if (end < 0)
        return QString();
    return text.mid(start + 5, end - start - 5);
}

void cashondeliveryselexp::QueryBtn_clicked()
{
    const QString start = ui->startdateTimeEdt->text();
    const QString end = ui->enddateTimeEdt->text();
    if (!end.isEmpty() && end < start) {
        gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("开始时间不能大于结束时间,请重新填写。"), 0,
                             nullptr);
        box.exec();
        return;
    }
    const QString rows = SearchRow(buildQueryString());
    m_expNetId = ui->expNamecombb->currentData().toString();
    m_matchexpMark = ui->dealStatuscombb->currentData().toString();
    m_beginTime = start;
    m_endTime = end;
    m_receiverCountyId = ui->receiverZonelineEdt->areaIds();
    m_shippingText = ui->logisticscmbb->currentText();
    m_shopId = ui->shopcmb->currentData().toString();
    m_tids = ui->dealNumlineEdt->text().trimmed();
    postList(Client::formBody(Client::FormFields{{QStringLiteral("page"), QStringLiteral("1")},
                                                 {QStringLiteral("rows"), rows}}
                              + conditionFields()));
    setResetPaging(1);
}

void cashondeliveryselexp::ParseJSONofShopList(const QByteArray& data)
{
    QComboBox* combo = ui->shopcmb;
    combo->clear();
    combo->addItem(QStringLiteral("全部"), QString());
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success()) {
        for (const QJsonValue& value : reply.data.value(QStringLiteral("SHOPLIST")).toArray()) {
            const QJsonObject shop = value.toObject();
            combo->addItem(shop.value(QStringLiteral("SHOPNAME")).toString(),
                           shop.value(QStringLiteral("ID")).toVariant());
        }
    }
    // The combo shows the shop that filters the list.
    if (m_shopId.isEmpty())
        return;
    for (int index = 1; index < combo->count(); ++index) {
        if (combo->itemData(index).toString() == m_shopId) {
            combo->setCurrentIndex(index);
            break;
        }
    }
}

void cashondeliveryselexp::ParseJSONofExpInfo(const QByteArray& data)
{
    ui->expNamecombb->clear();
    ui->expNamecombb->addItem(QStringLiteral("全部"), QString());
    m_tradeInfos.clear();
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success())
        return;
    m_table->setHeadChecked(false);
    m_totalPage = reply.text("TOTALPAGE");
    m_totalCount = reply.text("TOTALCOUNT");
    for (const QJsonValue& value : reply.data.value(QStringLiteral("SHIPCMPLIST")).toArray()) {
        const QJsonObject courier = value.toObject();
        ui->expNamecombb->addItem(courier.value(QStringLiteral("EXP_NET_NAME")).toString(),
                                  courier.value(QStringLiteral("EXP_NET_ID")).toVariant());
    }
    m_currentRow = 0;
    const QJsonArray orders = reply.data.value(QStringLiteral("ORDERLIST")).toArray();
    resetTableRows(orders.size());
    if (orders.isEmpty()) {
        m_panelTradeId.clear();
        m_shownTradeId.clear();
        m_detail->clearTradeDetail();
        updatePageInfo();
        return;
    }
    m_table->setUpdatesEnabled(false);
    for (int row = 0; row < orders.size(); ++row) {
        const zorva_codtradeinfo_t info = recordFromJson(orders.at(row).toObject());
        m_sendWarehouseId = info.sendWarehouseId;
        fillTradeRow(row, info);
        if (row == 0)
            showInPanel(info.id);
        m_tradeInfos.insert(info.id, info);
    }
    m_table->setUpdatesEnabled(true);
    m_table->selectRow(0);
    updatePageInfo();
}

void cashondeliveryselexp::resetTableRows(int rows)
{
    m_table->setRowCount(0);
    m_table->setRowCount(rows);
}

void cashondeliveryselexp::setBadge(int row, const QString& badges, Qt::Alignment alignment)
{
    m_table->removeCellWidget(row, 1);
    if (badges.isEmpty())
        return;
    auto* label = new QLabel(badges, m_table);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(alignment);
    m_table->setCellWidget(row, 1, label);
}

void cashondeliveryselexp::fillTradeRow(int row, const zorva_codtradeinfo_t& info)
{
    auto* key = new QTableWidgetItem;
    key->setData(Qt::UserRole, info.id);
    key->setCheckState(Qt::Unchecked);
    m_table->setItem(row, 0, key);
    setBadge(row, warningText(info), Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList cells{info.tid,         areaText(info),  info.payment,    info.tradeWeight,
                            info.shippingType, info.expNetName, info.expressFee, info.shopName};
    for (int column = 0; column < cells.size(); ++column)
        m_table->setItem(row, column + 2, tradeCell(cells.at(column), Qt::AlignLeft | Qt::AlignVCenter));
}

QString cashondeliveryselexp::rowId(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void cashondeliveryselexp::showInPanel(const QString& tradeId)
{
    m_panelTradeId = tradeId;
    m_detail->queryTradeDetail(tradeId, QStringLiteral("0"));
}

void cashondeliveryselexp::panelDetailArrived(const QByteArray& data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    const QJsonArray orders = reply.data.value(QStringLiteral("ORDERLIST")).toArray();
    if (!reply.success() || orders.isEmpty())
        return;
    const QString id = orders.first().toObject().value(QStringLiteral("ID")).toString();
    if (id == m_panelTradeId)
        m_shownTradeId = id;
}

void cashondeliveryselexp::cellClicked(int row, int column)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    const QTableWidgetItem* item = m_table->item(row, 0);
    if (column == 0 && item && item->checkState() == Qt::Unchecked)
        m_table->setHeadChecked(false);
    m_currentRow = row;
    showInPanel(rowId(row));
}

// ---------------------------------------------------------------- panel changes

QList<int> cashondeliveryselexp::rowsOf(const QString& tradeId) const
{
    QList<int> rows;
    if (tradeId.isEmpty())
        return rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (rowId(row) == tradeId)
            rows << row;
    return rows;
}

void cashondeliveryselexp::EditWarning(bool bHasMemo)
{
    // The memo was saved for the trade on the panel, whichever row is current.
    auto it = m_tradeInfos.find(m_shownTradeId);
    if (it == m_tradeInfos.end())
        return;
    it->hasSellerMemo = bHasMemo ? QStringLiteral("1") : QStringLiteral("0");
    const QString badges = warningText(*it);
    for (int row : rowsOf(it->id))
        setBadge(row, badges, Qt::AlignCenter);
}

void cashondeliveryselexp::EditRecAddr(const QString& strState, const QString& strCity)
{
    auto it = m_tradeInfos.find(m_shownTradeId);
    if (it == m_tradeInfos.end())
        return;
    it->receiverState = strState;
    it->receiverCity = strCity;
    for (int row : rowsOf(it->id))
        m_table->setItem(row, 3, tradeCell(areaText(*it), Qt::AlignLeft | Qt::AlignVCenter));
}

void cashondeliveryselexp::EditExp(const QString& strExp)
{
    // The panel reports a courier only for the trade it was last handed.
    auto it = m_tradeInfos.find(m_panelTradeId);
    if (it == m_tradeInfos.end())
        return;
    it->expNetName = strExp;
    for (int row : rowsOf(it->id))
        m_table->setItem(row, 7, tradeCell(strExp, Qt::AlignLeft | Qt::AlignVCenter));
}

// ---------------------------------------------------------------- actions

QString cashondeliveryselexp::tickedTradeIds() const
{
    QStringList ids;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, 0);
        if (item && item->checkState() != Qt::Unchecked)
            ids << item->data(Qt::UserRole).toString();
    }
    return ids.join(QLatin1Char(','));
}

bool cashondeliveryselexp::tickedHaveRefund() const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, 0);
        if (item && item->checkState() != Qt::Unchecked
            && m_tradeInfos.value(rowId(row)).hasRefund == QLatin1String("1"))
            return true;
    }
    return false;
}

void cashondeliveryselexp::postAction(const QString& action, const QString& content, int kind)
{
    // One click sends once: undo and move to print wait for the answer.
    m_actionKind = kind;
    ui->undobtn->setEnabled(false);
    ui->goPrintBtn->setEnabled(false);
    m_actionClient->startRequest(actionUrl(action), content, QString());
}

void cashondeliveryselexp::actionFailed()
{
    m_actionKind = NoAction;
    ui->undobtn->setEnabled(true);
    ui->goPrintBtn->setEnabled(true);
}

void cashondeliveryselexp::undoBtn_clicked()
{
    const QString ids = tickedTradeIds();
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择交易"), this);
        return;
    }
    m_undoIds = ids;
    ask(QStringLiteral("您确定要将选中交易撤回到待发货页面吗？"), this,
        &cashondeliveryselexp::messageBoxBtnClicked, confirmButtons());
}

void cashondeliveryselexp::messageBoxBtnClicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == QStringLiteral("确定"))
        postAction(QLatin1String(kRecallAction), Client::formBody({{QStringLiteral("ids"), m_undoIds}}), Undo);
}

void cashondeliveryselexp::selmaterialBtn_clicked()
{
    const QString ids = tickedTradeIds();
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择交易"), this);
        return;
    }
    m_materialDlg->queryMaterials(ids);
    m_materialDlg->setModal(true);
    m_materialDlg->exec();
}

void cashondeliveryselexp::estweightBtn_clicked()
{
    const QString ids = tickedTradeIds();
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要估算重量的交易"), this);
        return;
    }
    ui->estweightbtn->setEnabled(false);
    m_weightClient->startRequest(actionUrl(QLatin1String(kWeightAction)),
                                 Client::formBody({{QStringLiteral("orderId"), ids}}), QString());
}

void cashondeliveryselexp::weightFailed()
{
    ui->estweightbtn->setEnabled(true);
}

void cashondeliveryselexp::ParseJSONofWeight(const QByteArray& data)
{
    ui->estweightbtn->setEnabled(true);
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success()) {
        gui::showInformation(reply.error() ? reply.message() : QStringLiteral("估算重量失败"), this);
        return;
    }
    if (!reply.data.value(QStringLiteral("NOITEMLIST")).toArray().isEmpty()) {
        ask(QStringLiteral("您选择的交易中有宝贝没有设置重量！去设置重量"), this,
            &cashondeliveryselexp::GoSetWeight, {QStringLiteral("去设置重量")});
        return;
    }
    gui::showInformation(QStringLiteral("操作成功"), this);
    queryList();
}

void cashondeliveryselexp::GoSetWeight(QWidget* box, QString)
{
    if (box)
        box->close();
    emit sigNotifyChangePage(kItemsPage);
}

void cashondeliveryselexp::selexpBtn_clicked()
{
    if (tickedTradeIds().isEmpty()) {
        gui::showInformation(QStringLiteral("请先选择快递要打印的交易!"), this);
        return;
    }
    if (tickedHaveRefund()) {
        ask(QString::fromUtf8(kRefundQuestion), this, &cashondeliveryselexp::GoSelExp, confirmButtons());
        return;
    }
    openCourierDialog(true);
}

void cashondeliveryselexp::openCourierDialog(bool fixSize)
{
    m_selectExpDlg->setTradeIDs(tickedTradeIds());
    m_selectExpDlg->requestExpList();
    if (fixSize) {
        m_selectExpDlg->setFixedSize(276, 165);
        m_selectExpDlg->setResizable(true);
    }
    m_selectExpDlg->exec();
}

void cashondeliveryselexp::GoSelExp(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == QStringLiteral("确定"))
        openCourierDialog(false);
}

void cashondeliveryselexp::goprintBtn_clicked()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, 0);
        if (item && item->checkState() != Qt::Unchecked && m_tradeInfos.value(rowId(row)).expNetName.isEmpty()) {
            gui::showInformation(QStringLiteral("存在未选快递的订单,请先选择快递!"), this);
            return;
        }
    }
    if (tickedTradeIds().isEmpty()) {
        gui::showInformation(QStringLiteral("请先选择快递要打印的交易!"), this);
        return;
    }
    if (tickedHaveRefund()) {
        ask(QString::fromUtf8(kRefundQuestion), this, &cashondeliveryselexp::ConfirmInfoBtn_clicked,
            confirmButtons());
        return;
    }
    requestMoveToPrint();
}

void cashondeliveryselexp::ConfirmInfoBtn_clicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == QStringLiteral("确定"))
        requestMoveToPrint();
}

void cashondeliveryselexp::requestMoveToPrint()
{
    const QString ids = tickedTradeIds();
    if (ids.isEmpty())
        return;
    postAction(QLatin1String(kPrintAction),
               Client::formBody({{QStringLiteral("ids"), ids},
                                 {QStringLiteral("onlineordelivery"), QStringLiteral("0")},
                                 {QStringLiteral("sendWareHouseId"), m_sendWarehouseId}}),
               ToPrint);
}

void cashondeliveryselexp::ParseSuccess(const QByteArray& data)
{
    const int kind = m_actionKind;
    actionFailed();  // the buttons are free again
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success()) {
        gui::showInformation(QStringLiteral("操作成功"), this);
        queryList();
        return;
    }
    if (reply.error())
        gui::showInformation(reply.message(), this);
    else
        gui::showInformation(kind == ToPrint ? QStringLiteral("加入打印区失败") : QStringLiteral("撤回交易到待发货区失败"),
                        this);
}

void cashondeliveryselexp::selexpfinished()
{
    queryList();
}

// ---------------------------------------------------------------- side panel

void cashondeliveryselexp::placePanel(int panelWidth)
{
    m_floatingPanel->move(width() - panelWidth, m_table->y() + m_floatingPanel->verticalCentreOffset());
}

void cashondeliveryselexp::resizeEvent(QResizeEvent* event)
{
    gui::CenterWidgetBase::resizeEvent(event);
    placePanel(m_floatingPanel->width());
}

void cashondeliveryselexp::recvWinSizeChange(int width, int height)
{
    Q_UNUSED(height);
    placePanel(width);
}

} // namespace trade
} // namespace ZORVA
