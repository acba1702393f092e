#include "sendsync.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/editdialog.h"
#include "control_base/sharedstyle.h"
#include "printerManage/printruns.h"
#include "sending/pageparts.h"

#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QShowEvent>
#include <QTableWidgetItem>
#include <QToolTip>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {

const QString kWaiting = QStringLiteral("待同步");
const QString kCashOnDelivery = QStringLiteral("货到付款");
const QString kFoldClosed = QStringLiteral("更多 ﹀");
const QColor kResultColour(224, 142, 10, 255);
// As the waybill page refuses a number for a trade a print run holds.
const QString kHeldRefusal = QStringLiteral("包含打印中的订单，不能联想单号！");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(60, 25);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* pointingButton(const QString& text, const char* name, QSize size, QWidget* parent)
{
    auto* button = named(new QPushButton(text, parent), name);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SendSync::SendSync(QWidget* parent)
    : CenterWidgetBase(parent)
{
    applySharedStyleSheet(this);
    buildWidgets();

    m_shopClient = new Client::CHttpBase(this);
    m_listClient = new Client::CHttpBase(this);
    m_syncClient = new Client::CHttpBase(this);
    m_billNumClient = new Client::CHttpBase(this);
    m_shopGate = new RequestGate(m_shopClient, QStringLiteral("queryShopInfo"), RequestGate::LatestOnly, this);
    m_listGate =
        new RequestGate(m_listClient, QStringLiteral("getShippingListShipAction"), RequestGate::LatestOnly, this);
    m_syncGate = new RequestGate(m_syncClient, QStringLiteral("doMakeShipShipAction"), RequestGate::LatestOnly, this);
    // Every entry is answered for its own trade.
    m_billNumGate =
        new RequestGate(m_billNumClient, QStringLiteral("doAddNumTemplateAction"), RequestGate::Every, this);
    connect(m_shopGate, &RequestGate::replied, this, &SendSync::ParseJSONofShop);
    connect(m_listGate, &RequestGate::replied, this, &SendSync::ParseJSONofSendingInfo);
    connect(m_syncGate, &RequestGate::replied, this, &SendSync::ParseJSONofSync);
    connect(m_syncGate, &RequestGate::failed, this, [this] { setShipButtonsEnabled(true); });
    connect(m_billNumGate, &RequestGate::replied, this, [this](const QByteArray& data, int serial) {
        m_answeredEntry = m_billNumEntries.take(serial);
        ParseJSONofAddBillNum(data);
    });
    connect(m_billNumGate, &RequestGate::failed, this, [this](int serial) { m_billNumEntries.remove(serial); });

    m_shopGate->post(QString());

    m_editDialog = new control_base::editdialog(this);
    connect(m_editDialog, &control_base::editdialog::editfinish, this, &SendSync::setEdtContent);
}

SendSync::~SendSync() = default;

void SendSync::buildWidgets()
{
    m_shopCombo = named(new QComboBox(this), "m_shopCombo");
    m_tidEdit = named(new QLineEdit(this), "m_tidEdit");
    m_tidEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_tidEdit));
    m_billNumEdit = named(new QLineEdit(this), "m_billNumEdit");
    m_QueryBtn = pointingButton(QStringLiteral("查询"), "m_QueryBtn", QSize(55, 25), this);
    m_ResetBtn = pointingButton(QStringLiteral("重置"), "m_ResetBtn", QSize(55, 25), this);
    m_MoreBtn = pointingButton(kFoldClosed, "m_MoreBtn", QSize(43, 27), this);
    m_MoreBtn->setFlat(true);
    m_MoreBtn->setStyleSheet(
        QStringLiteral("background: transparent;color:#079cab;font-family:Microsoft YaHei;border: 0px;"));
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(caption(QStringLiteral("店铺名称"), this));
    firstRow->addWidget(m_shopCombo);
    firstRow->addWidget(caption(QStringLiteral("交易号"), this));
    firstRow->addWidget(m_tidEdit);
    firstRow->addWidget(caption(QStringLiteral("快递单号"), this));
    firstRow->addWidget(m_billNumEdit);
    firstRow->addWidget(m_QueryBtn);
    firstRow->addWidget(m_ResetBtn);
    firstRow->addWidget(m_MoreBtn);
    firstRow->addStretch();

    m_recNameLabel = named(caption(QStringLiteral("收货人"), this), "m_recNameLabel");
    m_recNameEdit = named(new QLineEdit(this), "m_recNameEdit");
    m_buyerNickLabel = named(caption(QStringLiteral("客户昵称"), this), "m_buyerNickLabel");
    m_buyerNickEdit = named(new QLineEdit(this), "m_buyerNickEdit");
    m_payTypeLabel = named(caption(QStringLiteral("支付方式"), this), "m_payTypeLabel");
    m_payTypeCombo = named(new QComboBox(this), "m_payTypeCombo");
    m_payTypeCombo->addItem(QStringLiteral("全部"));
    m_payTypeCombo->addItem(QStringLiteral("在线支付"), QStringLiteral("1"));
    m_payTypeCombo->addItem(kCashOnDelivery, QStringLiteral("0"));
    auto* secondRow = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_recNameLabel, m_recNameEdit, m_buyerNickLabel,
                                                          m_buyerNickEdit, m_payTypeLabel, m_payTypeCombo}) {
        secondRow->addWidget(widget);
        widget->hide();
    }
    secondRow->addStretch();
    for (QWidget* box : std::initializer_list<QWidget*>{m_shopCombo, m_tidEdit, m_billNumEdit, m_recNameEdit,
                                                       m_buyerNickEdit, m_payTypeCombo})
        box->setFixedSize(110, 25);

    m_OwnerBtn = pointingButton(QStringLiteral("自己联系物流发货"), "m_OwnerBtn", QSize(120, 27), this);
    m_SyncBtn = pointingButton(QStringLiteral("在线下单发货"), "m_SyncBtn", QSize(100, 27), this);
    m_NullBtn = pointingButton(QStringLiteral("无需物流发货"), "m_NullBtn", QSize(100, 27), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(2);
    buttonRow->addWidget(m_OwnerBtn);
    buttonRow->addWidget(m_SyncBtn);
    buttonRow->addWidget(m_NullBtn);
    buttonRow->addStretch();

    m_tableWidget = named(new CTableWidget(true, this), "m_tableWidget");
    const QStringList headers{QString(),
                              QStringLiteral("同步结果"),
                              QStringLiteral("交易号"),
                              QStringLiteral("买家昵称"),
                              QStringLiteral("收货人"),
                              QStringLiteral("快递网络"),
                              QStringLiteral("运单号"),
                              QStringLiteral("货款支付方式"),
                              QStringLiteral("店铺名称"),
                              QStringLiteral("下单时间")};
    const int widths[] = {35, 80, 140, 130, 80, 130, 150, 80, 150, 130};
    m_tableWidget->setColumnCount(headers.size());
    m_tableWidget->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i)
        m_tableWidget->setColumnWidth(i, widths[i]);

    connect(m_tableWidget, &QTableWidget::cellClicked, this, &SendSync::cellClicked);
    connect(m_shopCombo, &QComboBox::textHighlighted, this, &SendSync::shopNameComboHighlighted);
    connect(m_QueryBtn, &QPushButton::clicked, this, &SendSync::QueryBtn__clicked);
    connect(m_ResetBtn, &QPushButton::clicked, this, &SendSync::resetBtn_clicked);
    connect(m_MoreBtn, &QPushButton::clicked, this, &SendSync::MoreBtn__clicked);
    connect(m_OwnerBtn, &QPushButton::clicked, this, &SendSync::OwnerBtn_clicked);
    connect(m_SyncBtn, &QPushButton::clicked, this, &SendSync::SyncBtn_clicked);
    connect(m_NullBtn, &QPushButton::clicked, this, &SendSync::NullBtn_clicked);

    auto* column = new QVBoxLayout(this);
    column->addLayout(firstRow);
    column->addSpacing(3);
    column->addLayout(secondRow);
    column->addSpacing(5);
    column->addLayout(buttonRow);
    column->addSpacing(5);
    column->addWidget(m_tableWidget, 1);
    column->addWidget(pagingWidget());
}

void SendSync::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

void SendSync::initFilterWidgets()
{
}

// ---- shops and list ------------------------------------------------------

void SendSync::ParseJSONofShop(const QByteArray& data)
{
    m_shopCombo->clear();
    const QJsonObject reply = replyObject(data);
    if (replySucceeded(reply)) {
        const QJsonArray shops = replyData(reply).value(QStringLiteral("SHOPLIST")).toArray();
        for (const QJsonValue& value : shops) {
            const QJsonObject shop = value.toObject();
            m_shopList.append({textOf(shop, "SHOPNAME"), textOf(shop, "ID")});
        }
    }
    fillShopCombo();
}

void SendSync::fillShopCombo()
{
    m_shopCombo->clear();
    m_shopCombo->addItem(QStringLiteral("全部"));
    for (const auto& shop : qAsConst(m_shopList))
        m_shopCombo->addItem(shop.first, shop.second);
}

void SendSync::shopNameComboHighlighted(const QString& text)
{
    // A shop's name from the reply: shown as it stands.
    QToolTip::showText(QCursor::pos(), CMessageBox::plainText(text), m_shopCombo);
}

QString SendSync::SearchRow(const QString& query)
{
    const int at = query.indexOf(QLatin1String("rows="));
    if (at < 0)
        return QString();
    const int end = query.indexOf(QLatin1Char('&'), at);
    if (end < 0)
        return QString();
    return query.mid(at + 5, end - at - 5);
}

void SendSync::sendList(const QString& content)
{
    // Results of an earlier ship click belong to the list it was made on.
    m_syncRowMap.clear();
    m_listGate->post(content);
}

void SendSync::QueryBtn__clicked()
{
    const QString rows = SearchRow(buildQueryString());
    m_strShopId = m_shopCombo->currentData(Qt::UserRole).toString();
    m_strTid = m_tidEdit->text().trimmed();
    m_strOrderNum = m_billNumEdit->text().trimmed();
    m_strRecName = m_recNameEdit->text().trimmed();
    m_strBuyerNick = m_buyerNickEdit->text().trimmed();
    m_strPayMentType = m_payTypeCombo->currentData(Qt::UserRole).toString();
    sendList(Client::formBody({{QStringLiteral("page"), QStringLiteral("1")},
                               {QStringLiteral("rows"), rows},
                               {QStringLiteral("shopId"), m_strShopId},
                               {QStringLiteral("tid"), m_strTid},
                               {QStringLiteral("orderNum"), m_strOrderNum},
                               {QStringLiteral("recName"), m_strRecName},
                               {QStringLiteral("buyerNick"), m_strBuyerNick},
                               {QStringLiteral("payMentType"), m_strPayMentType}}));
    setResetPaging(1);
}

void SendSync::queryList()
{
    sendList(buildQueryString() + Client::formBody({{QStringLiteral("shopId"), m_strShopId},
                                                    {QStringLiteral("tid"), m_strTid},
                                                    {QStringLiteral("orderNum"), m_strOrderNum},
                                                    {QStringLiteral("recName"), m_strRecName},
                                                    {QStringLiteral("buyerNick"), m_strBuyerNick},
                                                    {QStringLiteral("payMentType"), m_strPayMentType}}));
}

void SendSync::ParseJSONofSendingInfo(const QByteArray& data)
{
    m_tradeList.clear();
    m_syncRowMap.clear();
    const QJsonObject reply = replyObject(data);
    if (replySucceeded(reply)) {
        const QJsonObject content = replyData(reply);
        m_totalCount = textOf(content, "TOTALCOUNT");
        m_totalPage = textOf(content, "TOTALPAGE");
        const QJsonArray list = content.value(QStringLiteral("LIST")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject t = value.toObject();
            shiptrade_t trade;
            trade.result = kWaiting;
            trade.tid = textOf(t, "TID");
            trade.buyerNick = textOf(t, "BUYER_NICK");
            trade.receiver = textOf(t, "RECEIVER_NAME");
            trade.expNetName = textOf(t, "EXP_NET_NAME");
            trade.waybillNum = textOf(t, "EXP_WAYBILL_NUM");
            trade.payment =
                textOf(t, "PAYMENT_TYPE") == QLatin1String("1") ? QStringLiteral("在线支付") : kCashOnDelivery;
            trade.shopName = textOf(t, "SHOP_NAME");
            trade.created = textOf(t, "CREATED");
            trade.id = textOf(t, "ID");
            trade.expNetId = textOf(t, "EXP_NET_ID");
            m_tradeList.append(trade);
        }
        updatePageInfo();
    }
    fillTable();
}

void SendSync::fillTable()
{
    // One layout pass for the whole list instead of one per row, and the
    // old rows dropped at once rather than one by one.
    m_tableWidget->setUpdatesEnabled(false);
    m_tableWidget->setRowCount(0);
    m_tableWidget->clearTable();
    m_tableWidget->setRowCount(m_tradeList.size());
    for (int row = 0; row < m_tradeList.size(); ++row)
        fillRow(m_tradeList.at(row), row);
    if (!m_tradeList.isEmpty())
        m_tableWidget->selectRow(0);
    m_tableWidget->setUpdatesEnabled(true);
}

QString SendSync::linkText(const QString& waybillNum, int row) const
{
    // The number is shown as text; the link names only the row.
    const QString shown = waybillNum.isEmpty() ? QStringLiteral("点击填写") : waybillNum.toHtmlEscaped();
    return tr("<a href=%2><font color=#079cab>%1</font></a>").arg(shown, QString::number(row));
}

void SendSync::fillRow(const shiptrade_t& trade, int row)
{
    QTableWidgetItem* result = textCell(trade.result);
    result->setForeground(kResultColour);
    m_tableWidget->setItem(row, 1, result);
    m_tableWidget->setItem(row, 2, textCell(trade.tid));
    m_tableWidget->setItem(row, 3, textCell(trade.buyerNick));
    m_tableWidget->setItem(row, 4, textCell(trade.receiver));
    m_tableWidget->setItem(row, 5, textCell(trade.expNetName));

    const QString link = linkText(trade.waybillNum, row);
    auto* label = new QLabel(m_tableWidget);
    label->setTextFormat(Qt::RichText);
    label->setText(link);
    label->setToolTip(link);
    connect(label, &QLabel::linkActivated, this, &SendSync::linkActivated);
    m_tableWidget->setCellWidget(row, 6, label);

    m_tableWidget->setItem(row, 7, textCell(trade.payment));
    m_tableWidget->setItem(row, 8, textCell(trade.shopName));
    m_tableWidget->setItem(row, 9, textCell(trade.created));

    auto* check = new QTableWidgetItem;
    check->setCheckState(Qt::Unchecked);
    m_tableWidget->setItem(row, 0, check);
}

void SendSync::cellClicked(int row, int column)
{
    Q_UNUSED(row)
    if (column != 0)
        return;
    bool all = m_tableWidget->rowCount() > 0;
    for (int r = 0; r < m_tableWidget->rowCount() && all; ++r) {
        const QTableWidgetItem* check = m_tableWidget->item(r, 0);
        all = check && check->checkState() == Qt::Checked;
    }
    m_tableWidget->setHeadChecked(all);
}

// ---- waybill entry -------------------------------------------------------

void SendSync::linkActivated(const QString& link)
{
    bool ok = false;
    const int row = link.toInt(&ok);
    if (!ok || row < 0 || row >= m_tradeList.size())
        return;
    const shiptrade_t& trade = m_tradeList.at(row);
    // A print run prints the number it was given: the trade keeps it while held.
    if (Print::PrintRuns::instance()->refuseHeld(trade.id, kHeldRefusal, this))
        return;
    m_strEditId = trade.id;
    m_strEditNetId = trade.expNetId;
    m_editDialog->setContent(trade.waybillNum);
    m_editDialog->move(QCursor::pos() + QPoint(-140, 10));
    m_editDialog->show();
}

void SendSync::setEdtContent(const QString&, QString& text)
{
    // The entry stayed open: a run may have taken the trade since.
    if (Print::PrintRuns::instance()->refuseHeld(m_strEditId, kHeldRefusal, this))
        return;
    requestAddBillNum(text);
}

void SendSync::requestAddBillNum(const QString& number)
{
    const int serial = m_billNumGate->post(Client::formBody({{QStringLiteral("expWaybillNum"), number},
                                                             {QStringLiteral("id"), m_strEditId},
                                                             {QStringLiteral("netId"), m_strEditNetId}}));
    m_billNumEntries.insert(serial, {m_strEditId, number});
}

void SendSync::ParseJSONofAddBillNum(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    if (!replySucceeded(reply))
        return;
    if (textOf(replyData(reply), "DORES") != QLatin1String("1")) {
        CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("运单号格式不正确"), 0, this);
        box.exec();
        return;
    }
    qDebug() << "edit success";
    // The number goes to the trade it was entered for, wherever the list now
    // shows it, or nowhere when the list no longer holds it.
    for (int row = 0; row < m_tradeList.size(); ++row) {
        if (m_tradeList.at(row).id != m_answeredEntry.id)
            continue;
        m_tradeList[row].waybillNum = m_answeredEntry.number;
        if (auto* label = qobject_cast<QLabel*>(m_tableWidget->cellWidget(row, 6))) {
            const QString link = linkText(m_answeredEntry.number, row);
            label->setText(link);
            label->setToolTip(link);
        }
        break;
    }
}

// ---- show, reset, fold ---------------------------------------------------

void SendSync::resetBtn_clicked()
{
    m_strShopId.clear();
    m_strTid.clear();
    m_strRecName.clear();
    m_strOrderNum.clear();
    m_strBuyerNick.clear();
    m_strPayMentType.clear();
    m_shopCombo->setCurrentIndex(0);
    m_payTypeCombo->setCurrentIndex(0);
    m_billNumEdit->clear();
    m_tidEdit->clear();
    m_recNameEdit->clear();
    m_buyerNickEdit->clear();
    resetFilterControls();
    queryList();
}

void SendSync::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous())
        resetBtn_clicked();
    QWidget::showEvent(event);
}

void SendSync::MoreBtn__clicked()
{
    const bool open = m_MoreBtn->text() == kFoldClosed;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_recNameLabel, m_recNameEdit, m_buyerNickLabel,
                                                          m_buyerNickEdit, m_payTypeLabel, m_payTypeCombo})
        widget->setVisible(open);
    m_MoreBtn->setText(open ? QStringLiteral("收起 ︿") : kFoldClosed);
}

// ---- shipment confirmation -----------------------------------------------

void SendSync::OwnerBtn_clicked()
{
    shipChecked(QStringLiteral("1"), true, true);
}

void SendSync::SyncBtn_clicked()
{
    shipChecked(QStringLiteral("2"), true, false);
}

void SendSync::NullBtn_clicked()
{
    shipChecked(QStringLiteral("3"), false, true);
}

void SendSync::shipChecked(const QString& type, bool needsWaybill, bool refusesCashOnDelivery)
{
    m_syncRowMap.clear();
    QStringList ids;
    bool checkedSeen = false;
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        const QTableWidgetItem* check = m_tableWidget->item(row, 0);
        if (!check || check->checkState() == Qt::Unchecked || row >= m_tradeList.size())
            continue;
        checkedSeen = true;
        QTableWidgetItem* result = m_tableWidget->item(row, 1);
        const shiptrade_t& trade = m_tradeList.at(row);
        const QTableWidgetItem* payment = m_tableWidget->item(row, 7);
        QString refusal;
        if (needsWaybill && trade.waybillNum.isEmpty())
            refusal = QStringLiteral("运单号不能为空");
        else if (refusesCashOnDelivery && payment && payment->text() == kCashOnDelivery)
            refusal = QStringLiteral("货到付款不能同步");
        if (!refusal.isEmpty()) {
            if (result) {
                result->setText(refusal);
                result->setToolTip(refusal);
            }
            continue;
        }
        m_syncRowMap.insert(trade.id, row);
        ids << trade.id;
    }
    if (!ids.isEmpty()) {
        requestMakeShip(ids.join(QLatin1Char(',')), type);
        return;
    }
    if (!checkedSeen) {
        CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("请选择要发货的交易"), 0, this);
        box.exec();
    }
}

void SendSync::requestMakeShip(const QString& ids, const QString& type)
{
    // One click ships once: the buttons wait for the answer.
    setShipButtonsEnabled(false);
    m_syncGate->post(Client::formBody({{QStringLiteral("ids"), ids}, {QStringLiteral("type"), type}}));
}

void SendSync::setShipButtonsEnabled(bool enabled)
{
    for (QPushButton* button : {m_OwnerBtn, m_SyncBtn, m_NullBtn})
        button->setEnabled(enabled);
}

void SendSync::ParseJSONofSync(const QByteArray& data)
{
    setShipButtonsEnabled(true);
    const QJsonObject reply = replyObject(data);
    if (!replySucceeded(reply))
        return;
    const QJsonArray results = replyData(reply).value(QStringLiteral("DORESULT")).toArray();
    for (const QJsonValue& value : results) {
        const QJsonObject result = value.toObject();
        showSyncResult(textOf(result, "ID"), textOf(result, "MSG") + QLatin1Char(' ') + textOf(result, "MSGINFO"));
    }
}

void SendSync::showSyncResult(const QString& id, const QString& text)
{
    // Only trades of the last click, on the list they were sent from.
    if (!m_syncRowMap.contains(id))
        return;
    const int row = m_syncRowMap.value(id);
    if (row >= m_tradeList.size() || m_tradeList.at(row).id != id)
        return;
    if (QTableWidgetItem* result = m_tableWidget->item(row, 1)) {
        // The cell cuts a long result: the tip gives it whole, as the text it is.
        result->setToolTip(CMessageBox::plainText(text));
        result->setText(text);
    }
}

} // namespace gui
} // namespace ZORVA
