#include "SignSendInfo.h"

#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/sharedstyle.h"
#include "printerManage/SignSend/SignSendOperator.h"
#include "public/db/sqloperationS.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {
const QColor kTextColour(90, 90, 90, 255);

using FirstListPage::fieldLabel;

QLineEdit* edit(QWidget* parent, const char* name)
{
    return FirstListPage::fieldEdit(parent, name, 120);
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, int width)
{
    return FirstListPage::pageButton(parent, text, name, {width, 25});
}
} // namespace

CSignSendInfo::CSignSendInfo(QWidget* parent)
    : QWidget(parent)
{
    applySharedStyleSheet(this);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(fieldLabel(this, tr("店铺名称：")));
    m_shopCombo = new QComboBox(this);
    m_shopCombo->setObjectName(QStringLiteral("shopCombo"));
    m_shopCombo->setFixedWidth(120);
    if (!FirstListPage::fillBoundShops(m_shopCombo))
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
    row1->addWidget(m_shopCombo);
    row1->addWidget(fieldLabel(this, tr("交易号：")));
    m_tidEdit = edit(this, "tidEdit");
    row1->addWidget(m_tidEdit);
    row1->addWidget(fieldLabel(this, tr("快递单号：")));
    m_waybillEdit = edit(this, "waybillEdit");
    row1->addWidget(m_waybillEdit);
    row1->addStretch();

    auto* row2 = new QHBoxLayout;
    row2->addWidget(fieldLabel(this, tr("收货人：")));
    m_receiverEdit = edit(this, "receiverEdit");
    row2->addWidget(m_receiverEdit);
    row2->addWidget(fieldLabel(this, tr("客户昵称：")));
    m_buyerNickEdit = edit(this, "buyerNickEdit");
    row2->addWidget(m_buyerNickEdit);
    row2->addWidget(fieldLabel(this, tr("支付方式：")));
    m_paymentCombo = new QComboBox(this);
    m_paymentCombo->setObjectName(QStringLiteral("paymentCombo"));
    m_paymentCombo->addItems({tr("全部"), tr("在线支付"), tr("货到付款")});
    m_paymentCombo->setFixedWidth(120);
    row2->addWidget(m_paymentCombo);
    m_queryBtn = button(this, tr("查询"), "queryBtn", 93);
    connect(m_queryBtn, &QPushButton::clicked, this, &CSignSendInfo::BtnQuery);
    m_resetBtn = button(this, tr("重置"), "resetBtn", 93);
    connect(m_resetBtn, &QPushButton::clicked, this, &CSignSendInfo::BtnReset);
    row2->addWidget(m_queryBtn);
    row2->addWidget(m_resetBtn);
    row2->addStretch();

    auto* row3 = new QHBoxLayout;
    QPushButton* self = button(this, tr("自已联系物流发货"), "selfSendBtn", 120);
    connect(self, &QPushButton::clicked, this, &CSignSendInfo::BtnSelfSend);
    QPushButton* online = button(this, tr("在线下单发货"), "onlineSendBtn", 120);
    connect(online, &QPushButton::clicked, this, &CSignSendInfo::BtnOnlineSend);
    QPushButton* none = button(this, tr("无需物流发货"), "noLogisSendBtn", 120);
    connect(none, &QPushButton::clicked, this, &CSignSendInfo::BtnNoLogisSend);
    m_sendButtons = {self, online, none};
    for (QPushButton* b : qAsConst(m_sendButtons))
        row3->addWidget(b);
    row3->addStretch();

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("signSendTable"));
    FirstListPage::setUpList(m_table, QAbstractItemView::NoSelection);
    m_table->setRowCount(45);
    m_table->verticalHeader()->setDefaultSectionSize(24);
    FirstListPage::setHeadingRow(m_table,
                                 {tr("交易号"), tr("支付方式"), tr("执行结果"), tr("客户昵称"), tr("快递单号"),
                                  tr("快递公司"), tr("收货人"), tr("店铺名称"), tr("下单时间")},
                                 kTextColour);
    m_table->setColumnWidth(0, 25);
    LoadAllTrades();
    connect(m_table, &QTableWidget::cellClicked, this, &CSignSendInfo::ClickedTableCell);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 0, 5);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);
    layout->addWidget(m_table);
}

CSignSendInfo::~CSignSendInfo() = default;

void CSignSendInfo::paintEvent(QPaintEvent*)
{
}

QHash<QString, QSqlRecord> CSignSendInfo::tradeInfoRows(bool* read) const
{
    QHash<QString, QSqlRecord> rows;
    QList<QSqlRecord> all;
    if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade_info"), QString(), all) < 0)
        *read = false;
    for (const QSqlRecord& row : qAsConst(all)) {
        const QString tid = row.value(QStringLiteral("tid")).toString();
        if (!rows.contains(tid))
            rows.insert(tid, row);
    }
    return rows;
}

CSignSendInfo::_SignSendTableData_ CSignSendInfo::readTrade(const QSqlRecord& trade,
                                                           const QHash<QString, QSqlRecord>& infos) const
{
    auto text = [&trade](const char* column) { return trade.value(QLatin1String(column)).toString(); };
    _SignSendTableData_ record;
    record.strTid = text("tid");
    record.strPaymentType = text("payment_type");
    bool number = false;
    const qlonglong mark = text("is_shoppingMark").toLongLong(&number);
    record.strShoppingMark = QString::number(number ? mark : 0);
    record.strBuyerNick = text("buyer_nick");
    record.strTitle = text("title");
    record.strCreated = text("created");
    record.strSellerNick = text("seller_nick");
    const auto info = infos.constFind(record.strTid);
    if (info != infos.constEnd()) {
        record.strExpressNum = info->value(QStringLiteral("express_num")).toString();
        record.strExpressNet = info->value(QStringLiteral("express_net")).toString();
        record.strReceiverName = info->value(QStringLiteral("receiver_name")).toString();
    }
    return record;
}

void CSignSendInfo::fillRow(int row, const _SignSendTableData_& record)
{
    const QString payment = record.strPaymentType == QLatin1String("1") ? tr("在线支付") : tr("货到付款");
    QString result;
    if (record.strShoppingMark == QLatin1String("0"))
        result = tr("标记失败");
    else if (record.strShoppingMark != QLatin1String("-1"))
        result = tr("标记成功");
    m_table->setItem(row, 0, FirstListPage::checkItem());
    const QStringList cells{record.strTid,        payment,           result,
                            record.strBuyerNick,  record.strExpressNum, record.strExpressNet,
                            record.strReceiverName, record.strTitle,   record.strCreated};
    for (int c = 0; c < cells.size(); ++c)
        m_table->setItem(row, c + 1, FirstListPage::textItem(cells.at(c), kTextColour));
    _SignSendTableData_ listed = record;
    listed.strSession.clear();
    m_rowMap[row] = listed;
}

void CSignSendInfo::LoadAllTrades()
{
    // Trades that could not be read are told, never listed as none or without their numbers.
    if (!listAllTrades())
        FirstListPage::tellLater(this, FirstListPage::tradesUnread());
}

bool CSignSendInfo::listAllTrades()
{
    m_rowMap.clear();
    FirstListPage::keepHeadingRowOnly(m_table);
    QList<QSqlRecord> trades;
    bool read = sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade"), QString(), trades) >= 0;
    const QHash<QString, QSqlRecord> infos = tradeInfoRows(&read);
    if (!read)
        return false;
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(trades.size() + 1);
    for (int i = 0; i < trades.size(); ++i)
        fillRow(i + 1, readTrade(trades.at(i), infos));
    showWholeTradeIds();
    m_table->setUpdatesEnabled(true);
    m_table->viewport()->update();
    return true;
}

void CSignSendInfo::showWholeTradeIds()
{
    // Ids of up to 19 digits are read whole, not cut short.
    m_table->resizeColumnToContents(1);
}

void CSignSendInfo::BtnQuery()
{
    m_rowMap.clear();
    FirstListPage::keepHeadingRowOnly(m_table);
    // The typed id is a value, never part of the statement.
    QList<QSqlRecord> trades;
    const int found = m_tidEdit->text().isEmpty()
                          ? sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade"), QString(), trades)
                          : sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade"), QStringLiteral("tid = ?"),
                                                                      {m_tidEdit->text()}, trades);
    bool read = found >= 0;
    const QHash<QString, QSqlRecord> infos = tradeInfoRows(&read);
    if (!read) {
        FirstListPage::tellLater(this, FirstListPage::tradesUnread());
        return;
    }
    const QString waybill = m_waybillEdit->text();
    const QString shop = m_shopCombo->currentText();
    const QString receiver = m_receiverEdit->text();
    const QString buyer = m_buyerNickEdit->text();
    const QString payment = m_paymentCombo->currentText();
    m_table->setUpdatesEnabled(false);
    for (const QSqlRecord& trade : qAsConst(trades)) {
        const _SignSendTableData_ record = readTrade(trade, infos);
        if (!waybill.isEmpty() && record.strExpressNum != waybill)
            continue;
        if (shop != tr("全部") && record.strTitle.compare(shop, Qt::CaseInsensitive) != 0)
            continue;
        if (!receiver.isEmpty() && !record.strReceiverName.contains(receiver))
            continue;
        if (!buyer.isEmpty() && !record.strBuyerNick.contains(buyer))
            continue;
        if (payment == tr("在线支付") && record.strPaymentType != QLatin1String("1"))
            continue;
        if (payment == tr("货到付款") && record.strPaymentType != QLatin1String("0"))
            continue;
        const int row = m_table->rowCount();
        m_table->setRowCount(row + 1);
        fillRow(row, record);
    }
    showWholeTradeIds();
    m_table->setUpdatesEnabled(true);
    m_table->viewport()->update();
}

void CSignSendInfo::BtnReset()
{
    m_shopCombo->setCurrentIndex(0);
    m_tidEdit->setText(QString());
    m_waybillEdit->clear();
    m_receiverEdit->clear();
    m_buyerNickEdit->clear();
    m_paymentCombo->setCurrentIndex(m_paymentCombo->findText(tr("全部")));
    BtnQuery();
}

void CSignSendInfo::ClickedTableCell(int row, int column)
{
    qDebug() << "CSignSendInfo::ClickedTableCell" << row << column;
    FirstListPage::cellClicked(m_table, row, column);
}

void CSignSendInfo::BtnSelfSend()
{
    SignSendToTaoBao(0);
}

void CSignSendInfo::BtnOnlineSend()
{
    SignSendToTaoBao(1);
}

void CSignSendInfo::BtnNoLogisSend()
{
    SignSendToTaoBao(2);
}

void CSignSendInfo::setSending(bool sending)
{
    for (QPushButton* b : qAsConst(m_sendButtons))
        b->setEnabled(!sending);
}

void CSignSendInfo::SignSendToTaoBao(int SignType)
{
    if (FirstListPage::checkedRows(m_table).isEmpty()) {
        ShowMessageDialog(tr("信息提示"), tr("您未选择订单，请先选择订单后再进行操作！"));
        return;
    }
    // Nothing is sent without the shops' authorisations.
    if (!CollectCheckedTrades()) {
        ShowMessageDialog(tr("信息提示"), FirstListPage::shopsUnread());
        return;
    }
    // One batch at a time: the send buttons wait for its last answer.
    setSending(true);
    m_sendTells.begin();
    auto* sender = new CSignSendOperator(this);
    m_operator = sender;
    connect(sender, &CSignSendOperator::SignalOnlineSend, this, &CSignSendInfo::loadOnlineSendFinished);
    connect(sender, &CSignSendOperator::SignalOfflineSend, this, &CSignSendInfo::loadOfflineSendFinished);
    connect(sender, &CSignSendOperator::SignalDummySend, this, &CSignSendInfo::loadDummySendFinished);
    connect(sender, &CSignSendOperator::SignSendLoadErrorInfo, this, &CSignSendInfo::SignSendRecvErrorInfo);
    connect(sender, &CSignSendOperator::batchFinished, this, [this, sender] {
        setSending(false);
        sender->deleteLater();
    });
    sender->downLoadSignSendData(m_sendMap, SignType, m_sendTids);
}

bool CSignSendInfo::CollectCheckedTrades()
{
    m_sendMap.clear();
    m_sendTids.clear();
    for (int row : FirstListPage::checkedRows(m_table)) {
        const auto listed = m_rowMap.find(row);
        if (listed == m_rowMap.end())
            continue;
        _SignSendTableData_ record = listed->second;
        record.strSession.clear();
        m_sendTids << record.strTid;
        m_sendMap[row] = record;
    }
    for (auto& entry : m_sendMap) {
        _SignSendTableData_& record = entry.second;
        if (record.strSellerNick.isEmpty())
            continue;
        QList<QSqlRecord> tokens;
        if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("tao_session"),
                                                      QStringLiteral("taobao_user_nick = ?"), {record.strSellerNick},
                                                      tokens)
            < 0)
            return false;
        if (!tokens.isEmpty())
            record.strSession = tokens.first().value(QStringLiteral("access_token")).toString();
    }
    return true;
}

void CSignSendInfo::ModifyTradeDataForSignSend(QString strTid, bool isSuccess)
{
    // A mark not written is told once for the batch; the list shows what the store holds.
    if (!markShipment(strTid, isSuccess))
        m_sendTells.tellLater(this, QStringLiteral("发货标记保存失败！"));
    // Listed again after each answer; unread, told once for the batch.
    if (!listAllTrades())
        m_sendTells.tellLater(this, FirstListPage::tradesUnread());
}

void CSignSendInfo::ShowMessageDialog(const QString& title, const QString& text)
{
    // The page may go while the box is open, and the box with it.
    QPointer<CMessageBox> box = new CMessageBox(title, text, 0, this);
    box->raise();
    box->exec();
    delete box.data();
}

void CSignSendInfo::SignSendRecvErrorInfo(QString strTid, QString error, bool isSuccess)
{
    const QPointer<CSignSendInfo> self(this);
    // The gateway's text is shown as it stands, never read as markup.
    ShowMessageDialog(tr("错误"), tr("错误信息：") + error.toHtmlEscaped() + tr("<br><br>请重新操作！"));
    if (self)
        ModifyTradeDataForSignSend(strTid, isSuccess);
}

void CSignSendInfo::loadOnlineSendFinished(QString strTid, bool isSuccess)
{
    ModifyTradeDataForSignSend(strTid, isSuccess);
}

void CSignSendInfo::loadOfflineSendFinished(QString strTid, bool isSuccess)
{
    ModifyTradeDataForSignSend(strTid, isSuccess);
}

void CSignSendInfo::loadDummySendFinished(QString strTid, bool isSuccess)
{
    ModifyTradeDataForSignSend(strTid, isSuccess);
}

} // namespace gui
} // namespace ZORVA
