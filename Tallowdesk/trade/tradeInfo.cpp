#include "tradeInfo.h"

#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/sharedstyle.h"
#include "download/download.h"
#include "download/downloadthreads.h"
#include "public/clock.h"
#include "public/db/sqloperationS.h"
#include "trade/assignexpress.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {
const QColor kTextColour(85, 85, 85, 255);
const char kAll[] = "全部";
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

using FirstListPage::fieldEdit;
using FirstListPage::fieldLabel;

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    return FirstListPage::pageButton(parent, text, name, {95, 25});
}

QDateTimeEdit* timeEdit(QWidget* parent, const char* name, const QDateTime& value)
{
    auto* e = new QDateTimeEdit(value, parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QLatin1String(kTimeFormat));
    e->setFixedSize(150, 24);
    return e;
}

// The columns the list shows and filters by.
const char kListed[] = "tid,title,receiver_name,receiver_mobile,receiver_phone,receiver_address,payment,"
                       "trade_created_time,buyer_nick,receiver_state,trade_status";

// The trades of the condition; read false when they could not be read.
QList<QSqlRecord> listedTrades(const QString& condition, const QVariantList& values, bool* read)
{
    QString sql = QStringLiteral("select ") + QLatin1String(kListed) + QStringLiteral(" from trade_info");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    QList<QSqlRecord> trades;
    *read = sql::sqlOperationS::GetInstance()->holder()->run({sql, values}, trades) >= 0;
    return trades;
}


bool waitsForShipping(const QString& status)
{
    return status == QLatin1String("SELLER_CONSIGNED_PART") || status == QLatin1String("WAIT_SELLER_SEND_GOODS");
}
} // namespace

TradeInfo::TradeInfo(QWidget* parent)
    : QWidget(parent)
    , m_downloads(new LoadData::DownloadThreads(this))
{
    applySharedStyleSheet(this);
    const QDateTime now = currentDateTime();

    auto* row1 = new QHBoxLayout;
    row1->addWidget(fieldLabel(this, tr("店铺名称：")));
    m_shopCombo = new QComboBox(this);
    m_shopCombo->setObjectName(QStringLiteral("shopCombo"));
    m_shopCombo->setFixedWidth(100);
    if (!fillShopCombo())
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
    row1->addWidget(m_shopCombo);
    row1->addWidget(fieldLabel(this, tr("交易号：")));
    m_tidEdit = fieldEdit(this, "tidEdit", 138);
    row1->addWidget(m_tidEdit);
    row1->addWidget(fieldLabel(this, tr("下单时间：")));
    m_startTimeEdit = timeEdit(this, "startTimeEdit", now.addDays(-30));
    row1->addWidget(m_startTimeEdit);
    row1->addWidget(new QLabel(QStringLiteral("-"), this));
    m_endTimeEdit = timeEdit(this, "endTimeEdit", now);
    row1->addWidget(m_endTimeEdit);
    row1->addStretch();

    auto* row2 = new QHBoxLayout;
    row2->addWidget(fieldLabel(this, tr("买家昵称：")));
    m_buyerNickEdit = fieldEdit(this, "buyerNickEdit", 100);
    row2->addWidget(m_buyerNickEdit);
    row2->addWidget(fieldLabel(this, tr("交易金额：")));
    m_minPaymentEdit = fieldEdit(this, "minPaymentEdit", 60);
    row2->addWidget(m_minPaymentEdit);
    row2->addWidget(new QLabel(QStringLiteral("-"), this));
    m_maxPaymentEdit = fieldEdit(this, "maxPaymentEdit", 60);
    row2->addWidget(m_maxPaymentEdit);
    QPushButton* search = button(this, tr("搜索"), "searchBtn");
    connect(search, &QPushButton::clicked, this, &TradeInfo::searchBtn_clicked);
    QPushButton* specify = button(this, tr("指定快递"), "specifyExpressBtn");
    connect(specify, &QPushButton::clicked, this, &TradeInfo::specifyExpressBtn_clicked);
    QPushButton* sync = button(this, tr("同步交易"), "syncTradeBtn");
    m_syncBtn = sync;
    connect(sync, &QPushButton::clicked, this, &TradeInfo::syncTradeBtnBtn_clicked);
    row2->addWidget(search);
    row2->addWidget(specify);
    row2->addWidget(sync);
    row2->addStretch();

    m_tradeTable = new QTableWidget(this);
    m_tradeTable->setObjectName(QStringLiteral("tradeTable"));
    FirstListPage::setUpList(m_tradeTable, QAbstractItemView::SingleSelection);
    m_tradeTable->setRowCount(5);
    m_tradeTable->setFixedSize(width() - 15, height() - 75);
    m_tradeTable->verticalHeader()->setDefaultSectionSize(24);
    FirstListPage::setHeadingRow(m_tradeTable,
                                 {tr("交易号"), tr("店铺名称"), tr("收件人"), tr("收件人手机"), tr("收件人地址"),
                                  tr("交易金额"), tr("下单时间"), tr("买家昵称"), tr("到达省份")},
                                 kTextColour);
    setColumnWidths();
    const QString unread = loadTradeTable();
    if (!unread.isEmpty())
        FirstListPage::tellLater(this, unread);
    connect(m_tradeTable, &QTableWidget::cellClicked, this, &TradeInfo::cellClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 0, 5);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(m_tradeTable);
    layout->addStretch();
}

TradeInfo::~TradeInfo() = default;

bool TradeInfo::fillShopCombo()
{
    return FirstListPage::fillBoundShops(m_shopCombo);
}

QHash<QString, QString> TradeInfo::bindByTitle(bool* read) const
{
    // One read for the whole list: the first row of each title counts.
    QHash<QString, QString> binds;
    QList<QSqlRecord> shops;
    *read = sql::sqlOperationS::GetInstance()->select(QStringLiteral("shop_info"), QString(), shops) >= 0;
    for (const QSqlRecord& shop : qAsConst(shops)) {
        const QString title = shop.value(QStringLiteral("shop_title")).toString();
        if (!binds.contains(title))
            binds.insert(title, shop.value(QStringLiteral("is_bind")).toString());
    }
    return binds;
}

bool TradeInfo::shopBound(const QString& title, const QHash<QString, QString>& binds) const
{
    return binds.value(title, QStringLiteral("0")) != QLatin1String("0");
}

void TradeInfo::appendTrade(const QSqlRecord& trade)
{
    auto text = [&trade](const char* column) { return trade.value(QLatin1String(column)).toString(); };
    QString mobile = text("receiver_mobile");
    if (mobile.isEmpty())
        mobile = text("receiver_phone");
    const int row = m_tradeTable->rowCount();
    m_tradeTable->setRowCount(row + 1);
    m_tradeTable->setItem(row, 0, FirstListPage::checkItem(text("tid")));
    const QStringList cells{text("tid"),     text("title"),   text("receiver_name"), mobile,
                            text("receiver_address"), text("payment"), text("trade_created_time"),
                            text("buyer_nick"), text("receiver_state")};
    for (int c = 0; c < cells.size(); ++c)
        m_tradeTable->setItem(row, c + 1, FirstListPage::textItem(cells.at(c), kTextColour));
}

QString TradeInfo::loadTradeTable()
{
    FirstListPage::keepHeadingRowOnly(m_tradeTable);
    bool read = true;
    const QHash<QString, QString> binds = bindByTitle(&read);
    // Without the shops no trade is known to be of a bound one: told, not listed as none.
    if (!read)
        return FirstListPage::shopsUnread();
    const QList<QSqlRecord> trades = listedTrades(QString(), {}, &read);
    if (!read)
        return FirstListPage::tradesUnread();
    m_tradeTable->setUpdatesEnabled(false);
    for (const QSqlRecord& trade : trades)
        if (shopBound(trade.value(QStringLiteral("title")).toString(), binds)
            && waitsForShipping(trade.value(QStringLiteral("trade_status")).toString()))
            appendTrade(trade);
    m_tradeTable->setUpdatesEnabled(true);
    m_tradeTable->viewport()->update();
    return QString();
}

void TradeInfo::searchBtn_clicked()
{
    FirstListPage::keepHeadingRowOnly(m_tradeTable);
    // The typed id is a value, never part of the statement.
    bool read = true;
    const QList<QSqlRecord> trades = m_tidEdit->text().isEmpty()
                                         ? listedTrades(QString(), {}, &read)
                                         : listedTrades(QStringLiteral("tid=?"), {m_tidEdit->text()}, &read);
    if (!read) {
        FirstListPage::tellLater(this, FirstListPage::tradesUnread());
        return;
    }
    const QHash<QString, QString> binds = bindByTitle(&read);
    if (!read) {
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
        return;
    }
    const QString shop = m_shopCombo->currentText();
    const QString buyer = m_buyerNickEdit->text();
    const QString minText = m_minPaymentEdit->text();
    const QString maxText = m_maxPaymentEdit->text();
    const QDateTime from = m_startTimeEdit->dateTime();
    const QDateTime to = m_endTimeEdit->dateTime();
    m_tradeTable->setUpdatesEnabled(false);
    for (const QSqlRecord& trade : trades) {
        const QString title = trade.value(QStringLiteral("title")).toString();
        const double payment = trade.value(QStringLiteral("payment")).toString().toDouble();
        if (shop != QString::fromUtf8(kAll) && title.compare(shop, Qt::CaseInsensitive) != 0)
            continue;
        if (!buyer.isEmpty() && !trade.value(QStringLiteral("buyer_nick")).toString().contains(buyer))
            continue;
        if (!minText.isEmpty() && payment < minText.toDouble())
            continue;
        if (!maxText.isEmpty() && payment > maxText.toDouble())
            continue;
        const QDateTime created = QDateTime::fromString(trade.value(QStringLiteral("trade_created_time")).toString(),
                                                        QLatin1String(kTimeFormat));
        if (created < from || created > to)
            continue;
        if (!shopBound(title, binds) || !waitsForShipping(trade.value(QStringLiteral("trade_status")).toString()))
            continue;
        appendTrade(trade);
    }
    m_tradeTable->setUpdatesEnabled(true);
    m_tradeTable->viewport()->update();
}

void TradeInfo::cellClicked(int row, int column)
{
    qDebug() << "TradeInfo::cellClicked" << row << column;
    FirstListPage::cellClicked(m_tradeTable, row, column);
}

void TradeInfo::loadTradeInfoFinished()
{
    qDebug() << "TradeInfo::loadTradeInfoFinished";
    // After each shop of a sync: a store it cannot read is told once for the press.
    if (!fillShopCombo())
        m_syncTells.tellLater(this, FirstListPage::shopsUnread());
    const QString unread = loadTradeTable();
    if (!unread.isEmpty())
        m_syncTells.tellLater(this, unread);
}

void TradeInfo::recvUnbindShop()
{
    if (!fillShopCombo())
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
    searchBtn_clicked();
}

void TradeInfo::recvLoadErrorInfo(QString error)
{
    LoadData::showDownloadError(this, error);
}

void TradeInfo::setColumnWidths()
{
    const int n = m_tradeTable->columnCount();
    // Within the frame, so no column is cut off behind a scroll bar.
    const int w = m_tradeTable->width() - 2 * m_tradeTable->frameWidth() - 25;
    m_tradeTable->setColumnWidth(0, 25);
    for (int c = 1; c <= n - 2; ++c)
        m_tradeTable->setColumnWidth(c, w / (n - 1));
    m_tradeTable->setColumnWidth(n - 1, w / (n - 1) - 2);
}

void TradeInfo::resizeEvent(QResizeEvent* event)
{
    m_tradeTable->setFixedSize(width() - 15, height() - 80);
    setColumnWidths();
    QWidget::resizeEvent(event);
}

void TradeInfo::specifyExpressBtn_clicked()
{
    m_selectedTids.clear();
    for (int row : FirstListPage::checkedRows(m_tradeTable))
        m_selectedTids << m_tradeTable->item(row, 0)->text();
    if (m_selectedTids.isEmpty()) {
        FirstListPage::showBox(this, tr("信息提示"), tr("请先选择要指定快递的交易！"));
        return;
    }
    auto* dialog = new SpecifyExpress(m_selectedTids, nullptr);
    dialog->setAttribute(Qt::WA_ShowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TradeInfo::syncTradeBtnBtn_clicked()
{
    // One sync at a time: a second click would double every gateway call.
    if (!m_syncBtn->isEnabled())
        return;
    m_syncBtn->setEnabled(false);
    m_syncTells.begin();
    LoadData::DownLoad* downloader = m_downloads->start();
    connect(downloader, &LoadData::DownLoad::chainFinished, this, [this] { m_syncBtn->setEnabled(true); });
    connect(downloader, &LoadData::DownLoad::loadTradeInfoFinished, this, &TradeInfo::loadTradeInfoFinished);
    // Sync errors show on this page too.
    connect(downloader, &LoadData::DownLoad::notifyLoadErrorInfo, this, &TradeInfo::recvLoadErrorInfo);
    QMetaObject::invokeMethod(downloader, "SyncTradeInfo", Qt::QueuedConnection,
                              Q_ARG(QString, m_shopCombo->currentData().toString()));
}

} // namespace gui
} // namespace ZORVA
