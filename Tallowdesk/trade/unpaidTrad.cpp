#include "unpaidTrad.h"
#include "ui_unpaidTrad.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"
#include "public/config/creadconfig.h"
#include "trade/tradecell.h"
#include "trade/unpaidTrad_Detail.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QUrl>

namespace ZORVA {
namespace trade {

namespace {
const char kListAction[] = "queryNoPayOrderProcessMainAction";
const char kDetailAction[] = "getTradeAndItemDetailOrderProcessMainAction";
const char kLogAction[] = "queryLogsListExpressLogAction";
const char kRemindAction[] = "sendCKSmsBasSmsLogAction";
const char kDateFormat[] = "yyyy-MM-dd";

QUrl actionUrl(const char* action)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/')
                + QLatin1String(action) + QStringLiteral(".aspx?"));
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

QString sendState(const QString& status)
{
    if (status == QLatin1String("0"))
        return QStringLiteral("已发送");
    if (status == QLatin1String("1"))
        return QStringLiteral("发送成功");
    if (status == QLatin1String("2"))
        return QStringLiteral("发送失败");
    return QStringLiteral("未发送");
}
} // namespace

unpaidTrad::unpaidTrad(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_unpaidTrad)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->m_MoreBtn, ui->extentWidget);

    ui->m_TradeDunningBtn->setCursor(Qt::PointingHandCursor);
    ui->m_QueryBtn->setCursor(Qt::PointingHandCursor);
    ui->m_ResetBtn->setCursor(Qt::PointingHandCursor);
    ui->m_TradeDunningBtn->setFixedSize(95, 28);
    ui->m_QueryBtn->setFixedSize(70, 28);
    ui->m_ResetBtn->setFixedSize(70, 28);

    // Amounts are decimal numbers of yuan.
    auto* money = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
    ui->m_TradePrice_lineEdit->setValidator(money);
    ui->m_TradePriceEnd_lineEdit->setValidator(money);

    initTableWidget();
    initQueryParams();
    initFilterWidgets();

    m_webClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_webClient, QLatin1String(kListAction), gui::RequestGate::LatestOnly, this);
    m_listGate->setEmptyQuery(true);
    connect(m_listGate, &gui::RequestGate::replied, this, &unpaidTrad::slotReadNumber);

    m_floatingWidget = gui::FloatingWidgetBase::around(
        [this](QWidget* panel) { return m_detail = new unpaidTrad_Detail(panel); }, this);
    m_floatingWidget->setObjectName(QStringLiteral("m_floatingWidget"));

    connect(m_detail, &unpaidTrad_Detail::signaMainQuery, this, &unpaidTrad::slotQueryBtn);
    connect(m_floatingWidget, &gui::FloatingWidgetBase::notifyWinSizeChange, this, &unpaidTrad::recvWinSizeChange);
    connect(ui->m_QueryBtn, &QPushButton::clicked, this, &unpaidTrad::slotQueryBtn);
    connect(ui->m_ResetBtn, &QPushButton::clicked, this, &unpaidTrad::slotResetBtn);
    connect(ui->m_TradeDunningBtn, &QPushButton::clicked, this, &unpaidTrad::slotTradeDumming);

    initShopComboBox();
    m_rebuildQuery = true;
    ui->m_ReceiveCity_lineEdit->setAreaLevel(3);
}

unpaidTrad::~unpaidTrad()
{
    delete ui;
}

void unpaidTrad::initTableWidget()
{
    gui::CTableWidget* table = ui->m_tableWidget;
    table->setHeadCheckable(true);
    table->setColumnCount(9);
    table->setHorizontalHeaderLabels({QString(), tr("买家昵称"), tr("收件人信息"), tr("收件人地区"), tr("交易金额"),
                                      tr("交易号"), tr("店铺"), tr("下单距今时间"), tr("发送状态")});
    const int widths[] = {28, 100, 150, 150, 100, 150, 100, 150, 60};
    for (int column = 0; column < 9; ++column)
        table->setColumnWidth(column, widths[column]);
    ui->m_StartTime_lineEdit->setDateFormat(QLatin1String(kDateFormat));
    ui->m_EndTime_lineEdit->setDateFormat(QLatin1String(kDateFormat));
    connect(table, &QTableWidget::cellClicked, this, &unpaidTrad::cellClicked);
    connect(table, &QTableWidget::itemClicked, this, &unpaidTrad::itemClickSlot);
}

void unpaidTrad::initShopComboBox()
{
    for (const QJsonValue& value : LoadData::CGetShopInfo::GetInstance()->getShopList()) {
        const QJsonObject shop = value.toObject();
        ui->m_shopName_comboBox->addItem(text(shop, "SHOPNAME"), text(shop, "ID"));
    }
}

void unpaidTrad::initQueryParams()
{
    m_queryParams.clear();
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
    m_queryParams.insert(QStringLiteral("sord"), QStringLiteral("asc"));
    for (const char* name : {"sidx", "tids", "shopId", "buyerNick", "qubeginTime", "quendTime", "maxFee", "minFee",
                             "receiverName", "receiverMobile", "receiverCountyId"})
        m_queryParams.insert(QLatin1String(name), QString());
}

void unpaidTrad::initFilterWidgets()
{
    m_filterWidgets.clear();
    m_filterWidgets.insert(ui->m_shopName_comboBox, QStringLiteral("shopId"));
    m_filterWidgets.insert(ui->m_TradeID_lineEdit, QStringLiteral("tids"));
    m_filterWidgets.insert(ui->m_BuyerNick_lineEdit, QStringLiteral("buyerNick"));
    m_filterWidgets.insert(ui->m_StartTime_lineEdit, QStringLiteral("qubeginTime"));
    m_filterWidgets.insert(ui->m_EndTime_lineEdit, QStringLiteral("quendTime"));
    m_filterWidgets.insert(ui->m_Recevier_lineEdit, QStringLiteral("receiverName"));
    m_filterWidgets.insert(ui->m_Phone_lineEdit, QStringLiteral("receiverMobile"));
    m_filterWidgets.insert(ui->m_ReceiveCity_lineEdit, QStringLiteral("receiverCountyId"));
    m_filterWidgets.insert(ui->m_TradePrice_lineEdit, QStringLiteral("minFee"));
    m_filterWidgets.insert(ui->m_TradePriceEnd_lineEdit, QStringLiteral("maxFee"));
}

void unpaidTrad::afterShowQuery()
{
    m_firstRowLoaded = 0;
}

void unpaidTrad::showMessage(const QString& message)
{
    gui::showInformation(message, nullptr);
}

bool unpaidTrad::successData(const QByteArray& data, QJsonObject* payload)
{
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    *payload = reply.value(QStringLiteral("DATA")).toObject();
    if (result == QLatin1String("error"))
        showMessage(payload->value(QStringLiteral("MSG")).toString());
    return result == QLatin1String("success");
}

// ---------------------------------------------------------------- queries

void unpaidTrad::queryList()
{
    if (m_rebuildQuery) {
        m_lastQuery = buildQueryString();
        m_rebuildQuery = false;
    }
    m_listGate->post(m_lastQuery);
}

void unpaidTrad::queryInfoToTabelWgt()
{
    queryList();
}

void unpaidTrad::amountsInOrder()
{
    // An empty bound, or one that is no number, is no bound; a range typed
    // the wrong way round is turned.
    QLineEdit* minEdit = ui->m_TradePrice_lineEdit;
    QLineEdit* maxEdit = ui->m_TradePriceEnd_lineEdit;
    bool minOk = false;
    bool maxOk = false;
    const double minimum = QLocale::c().toDouble(minEdit->text(), &minOk);
    const double maximum = QLocale::c().toDouble(maxEdit->text(), &maxOk);
    if (!minOk)
        minEdit->clear();
    if (!maxOk)
        maxEdit->clear();
    if (minOk && maxOk && maximum < minimum) {
        const QString lower = maxEdit->text();
        maxEdit->setText(minEdit->text());
        minEdit->setText(lower);
    }
}

void unpaidTrad::slotQueryBtn()
{
    const QString start = ui->m_StartTime_lineEdit->text();
    const QString end = ui->m_EndTime_lineEdit->text();
    if (!end.isEmpty() && end < start) {
        showMessage(QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
        return;
    }
    amountsInOrder();
    m_rebuildQuery = true;
    queryList();
}

void unpaidTrad::slotResetBtn()
{
    // The list follows the cleared fields, not the search before them.
    resetFilterControls();
    m_rebuildQuery = true;
    queryList();
}

void unpaidTrad::slotReadNumber(const QByteArray& data)
{
    QJsonObject payload;
    if (successData(data, &payload))
        fillTradeList(payload);
}

void unpaidTrad::fillTradeList(const QJsonObject& data)
{
    if (data.isEmpty())
        return;
    gui::CTableWidget* table = ui->m_tableWidget;
    // New rows start unticked, and so does the header box.
    table->clearTable();
    m_totalCount = text(data, "TOTALCOUNT");
    m_totalPage = text(data, "TOTALPAGE");
    m_orderList = data.value(QStringLiteral("ORDERLIST")).toArray();
    table->setRowCount(m_orderList.size());
    m_rowInfos.clear();

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_orderList.size(); ++row) {
        const QJsonObject trade = m_orderList.at(row).toObject();
        const QString id = text(trade, "ID");
        const QString tid = text(trade, "TID");

        auto* key = new QTableWidgetItem;
        key->setCheckState(Qt::Unchecked);
        key->setData(Qt::UserRole, id + tr("+%1+%2").arg(tid, QStringLiteral("0")));
        table->setItem(row, 0, key);

        const QStringList cells{
            text(trade, "BUYER_NICK"),
            text(trade, "RECEIVER_NAME") + QLatin1Char(',') + text(trade, "RECEIVER_MOBILE"),
            text(trade, "RECEIVER_STATE") + text(trade, "RECEIVER_CITY") + text(trade, "RECEIVER_ADDRESS"),
            text(trade, "PAYMENT"),
            tid,
            text(trade, "SHOP_NAME"),
            text(trade, "JUJINTIME"),
            sendState(text(trade, "BSL_STATUS")),
        };
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column + 1, tradeCell(cells.at(column), left));

        m_rowInfos.append({row, id, text(trade, "CREATED"), tid});
    }
    updatePageInfo();

    if (m_firstRowLoaded == 0) {
        m_firstRowLoaded = 1;
        table->selectRow(0);
        if (QTableWidgetItem* current = table->currentItem())
            itemClickSlot(current);
    }
}

// ---------------------------------------------------------------- detail

void unpaidTrad::itemClickSlot(QTableWidgetItem* item)
{
    if (!item || !item->tableWidget() || item->row() < 0)
        return;
    if (!m_detailClient) {
        m_detailClient = new Client::CHttpBase(this);
        m_detailGate =
            new gui::RequestGate(m_detailClient, QLatin1String(kDetailAction), gui::RequestGate::LatestOnly, this);
        m_detailGate->setEmptyQuery(true);
        connect(m_detailGate, &gui::RequestGate::replied, this, &unpaidTrad::slotReadDetailInfo);
    }
    QString id;
    QString created;
    for (const zorva_unpaidrow_t& info : qAsConst(m_rowInfos)) {
        if (info.row == item->row()) {
            id = info.id;
            created = info.created;
            break;
        }
    }
    m_detailGate->post(
        Client::formBody({{QStringLiteral("expressBillId"), id}, {QStringLiteral("created"), created}}));

    if (!m_logClient) {
        m_logClient = new Client::CHttpBase(this);
        m_logGate = new gui::RequestGate(m_logClient, QLatin1String(kLogAction), gui::RequestGate::LatestOnly, this);
        m_logGate->setEmptyQuery(true);
        connect(m_logGate, &gui::RequestGate::replied, this, &unpaidTrad::slotOperytLog);
    }
    m_logGate->post(Client::formBody({{QStringLiteral("waybillId"), id}}));
}

void unpaidTrad::slotReadDetailInfo(const QByteArray& data)
{
    qDebug() << "OperatLog:::::::::::::::::" << Client::maskSecretText(data);
    QJsonObject payload;
    if (successData(data, &payload))
        m_detail->readDetailInfo(payload);
}

void unpaidTrad::slotOperytLog(const QByteArray& data)
{
    QJsonObject payload;
    if (successData(data, &payload))
        m_detail->readOperateLog(payload.value(QStringLiteral("LOGLIST")).toArray());
}

void unpaidTrad::cellClicked(int row, int column)
{
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* item = ui->m_tableWidget->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        ui->m_tableWidget->setHeadChecked(false);
}

// ---------------------------------------------------------------- reminder

QString unpaidTrad::selectedTids() const
{
    QStringList tids;
    for (int row = 0; row < ui->m_tableWidget->rowCount(); ++row) {
        const QTableWidgetItem* item = ui->m_tableWidget->item(row, 0);
        if (item && item->checkState() == Qt::Checked && row < m_rowInfos.size())
            tids << m_rowInfos.at(row).tid;
    }
    return tids.join(QLatin1Char(','));
}

void unpaidTrad::slotTradeDumming()
{
    const QString tids = selectedTids();
    if (tids.isEmpty()) {
        showMessage(QStringLiteral("请选择要催款的交易!"));
        return;
    }
    if (!m_remindClient) {
        m_remindClient = new Client::CHttpBase(this);
        connect(m_remindClient, &Client::CHttpBase::signReadNumbers, this, &unpaidTrad::slotTradeDummHttp);
        connect(m_remindClient, &Client::CHttpBase::signRequestFailed, this, &unpaidTrad::recvRemindFailed);
    }
    // One click sends one reminder: the button waits for the answer.
    ui->m_TradeDunningBtn->setEnabled(false);
    m_remindClient->startRequest(actionUrl(kRemindAction), Client::formBody({{QStringLiteral("tid"), tids}}), QString());
}

void unpaidTrad::slotTradeDummHttp(const QByteArray& data)
{
    qDebug() << "result:::::::::::" << Client::maskSecretText(data);
    ui->m_TradeDunningBtn->setEnabled(true);
    QJsonObject payload;
    if (successData(data, &payload)) {
        const QString info = payload.value(QStringLiteral("INFO")).toString();
        showMessage(info.isEmpty() ? QStringLiteral("发送成功!") : info);
    }
    // The send states have changed: the same page again.
    queryList();
}

void unpaidTrad::recvRemindFailed(QString)
{
    ui->m_TradeDunningBtn->setEnabled(true);
}

// ---------------------------------------------------------------- side panel

void unpaidTrad::resizeEvent(QResizeEvent* event)
{
    m_floatingWidget->move(width() - m_floatingWidget->width(),
                           ui->m_tableWidget->y() + m_floatingWidget->verticalCentreOffset() + 20);
    gui::CenterWidgetBase::resizeEvent(event);
}

void unpaidTrad::recvWinSizeChange(int width, int height)
{
    qDebug() << "unpaidTrad::recvWinSizeChange" << width << height;
    m_floatingWidget->move(this->width() - width, ui->m_tableWidget->y() + m_floatingWidget->verticalCentreOffset());
}

void unpaidTrad::hideEvent(QHideEvent* event)
{
    m_detail->memoBox()->hide();
    m_detail->addressBox()->hide();
    // Coming back resets the fields; the query then follows them.
    m_rebuildQuery = true;
    gui::CenterWidgetBase::hideEvent(event);
}

} // namespace trade
} // namespace ZORVA
