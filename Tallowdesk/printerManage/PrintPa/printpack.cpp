#include "printpack.h"

#include "configpackinglist.h"
#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/sharedstyle.h"
#include "localprintparts.h"
#include "printerManage/printjson.h"
#include "printerManage/printwindows.h"
#include "public/db/sqloperationS.h"
#include "quirefold.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QJsonArray>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

namespace ZORVA {
namespace printpack_ui {

using Print::QuireFold;

namespace {
const QString kAll = QStringLiteral("全部");
const QString kPrinted = QStringLiteral("已打印");
const QString kNotPrinted = QStringLiteral("未打印");
const QColor kGrey(85, 85, 85);
const int kColumns = 6;

QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

QComboBox* filterBox(const char* name, int width, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(width);
    return box;
}

// A grey cell of a trade row, its text also its tool tip.
QTableWidgetItem* tradeCell(const QString& value)
{
    auto* item = new QTableWidgetItem(value);
    item->setForeground(QBrush(kGrey));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setToolTip(gui::CMessageBox::plainText(value));
    return item;
}

// Only the mark "1" says the trade was sent; "-1" says it is still to go.
QString shipText(const QSet<QString>& sentIds, const QString& tradeId)
{
    return sentIds.contains(tradeId) ? QStringLiteral("已发货") : QStringLiteral("未发货");
}

// The listed trades that "trade" marks as sent, read in one go; read set
// false when they could not be read.
QSet<QString> sentTrades(const QStringList& tradeIds, bool* read)
{
    QSet<QString> sent;
    QList<QSqlRecord> rows;
    if (tradeIds.isEmpty())
        return sent;
    if (sql::sqlOperationS::GetInstance()->selectIn(QStringLiteral("trade"), QStringLiteral("tid"), tradeIds,
                                                    QString(), rows)
        < 0) {
        *read = false;
        return sent;
    }
    // The first row of a trade counts, as a look-up of one trade would read it.
    QSet<QString> seen;
    for (const QSqlRecord& row : qAsConst(rows)) {
        const QString tid = text(row, "tid");
        if (seen.contains(tid))
            continue;
        seen.insert(tid);
        if (text(row, "is_shoppingMark") == QLatin1String("1"))
            sent.insert(tid);
    }
    return sent;
}

// False when the page went while the box was open.
bool tell(QWidget* parent, const QString& message)
{
    const QPointer<QWidget> alive(parent);
    QMessageBox::about(parent, QStringLiteral("信息提示"), message);
    return alive;
}
} // namespace

PrintPack::PrintPack(QWidget* parent) : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    m_shopCombo = filterBox("m_shopCombo", 100, this);
    m_shopCombo->addItem(kAll);
    QList<QSqlRecord> shops;
    // "全部" alone then, and why told once the page is up.
    if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("shop_info"), QString(), shops) < 0)
        gui::FirstListPage::tellLater(this, gui::FirstListPage::shopsUnread());
    for (const QSqlRecord& shop : qAsConst(shops))
        m_shopCombo->addItem(text(shop, "shop_title"));

    m_printStateCombo = filterBox("m_printStateCombo", 100, this);
    m_printStateCombo->addItems({kAll, kPrinted, kNotPrinted});

    m_courierCombo = filterBox("m_courierCombo", 138, this);
    m_courierCombo->addItem(kAll);
    QList<QSqlRecord> couriers;
    if (sql::sqlOperationS::GetInstance()->selectDistinct(QStringLiteral("express_net"), QStringLiteral("trade_info"),
                                                          QString(), couriers)
        < 0)
        gui::FirstListPage::tellLater(this, gui::FirstListPage::tradesUnread());
    for (const QSqlRecord& courier : qAsConst(couriers)) {
        const QString name = courier.value(0).toString();
        if (!name.isEmpty())
            m_courierCombo->addItem(name);
    }

    QPushButton* query = Print::pageButton(QStringLiteral("查询"), QSize(93, 25), this);
    query->setObjectName(QStringLiteral("qureyBtn"));
    QPushButton* print = Print::pageButton(QStringLiteral("打印装箱单"), QSize(93, 25), this);
    print->setObjectName(QStringLiteral("printExpBtn"));
    QPushButton* templates = Print::pageButton(QStringLiteral("设置装箱单"), QSize(93, 25), this);
    templates->setObjectName(QStringLiteral("setExpBtn"));
    connect(query, &QPushButton::clicked, this, &PrintPack::qureyBtn_clicked);
    connect(print, &QPushButton::clicked, this, &PrintPack::printExpBtn_clicked);
    connect(templates, &QPushButton::clicked, this, &PrintPack::setExpBtn_clicked);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("m_table"));
    Print::setupTradeTable(m_table, kColumns);
    const int widths[] = {20, 70, 70, 70, 200};
    for (int column = 0; column < 5; ++column)
        m_table->setColumnWidth(column, widths[column]);
    connect(m_table, &QTableWidget::cellClicked, this, &PrintPack::cellClicked);
    m_titles = QStringList{QString(),
                           QStringLiteral("打印状态"),
                           QStringLiteral("发货状态"),
                           QStringLiteral("支付方式"),
                           QStringLiteral("店铺名称"),
                           QStringLiteral("快递公司")};
    m_table->setHorizontalHeaderLabels(m_titles);
    resetTradeTable();

    auto* filters = new QHBoxLayout;
    filters->addWidget(Print::filterLabel(QStringLiteral("店铺名称："), this));
    filters->addWidget(m_shopCombo);
    filters->addWidget(Print::filterLabel(QStringLiteral("打印状态："), this));
    filters->addWidget(m_printStateCombo);
    filters->addWidget(Print::filterLabel(QStringLiteral("快递公司："), this));
    filters->addWidget(m_courierCombo);
    filters->addWidget(query);
    filters->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(templates);
    buttons->addStretch();
    auto* layout = new QVBoxLayout;
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(m_table);
    setLayout(layout);

    qureyBtn_clicked();
}

PrintPack::~PrintPack()
{
    // The windows outlive the page; each goes once it is closed, and one
    // closed already goes now.
    for (const QPointer<QuireFold>& window : qAsConst(m_windows)) {
        if (!window)
            continue;
        if (window->isVisible())
            window->setAttribute(Qt::WA_DeleteOnClose);
        else
            window->deleteLater();
    }
}

void PrintPack::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
}

void PrintPack::resetTradeTable()
{
    m_table->clearContents();
    m_table->setRowCount(1);
    m_table->setItem(0, 0, Print::checkCell());
    for (int column = 1; column < kColumns; ++column) {
        auto* title = new QTableWidgetItem(m_titles.at(column));
        title->setForeground(QBrush(kGrey));
        title->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(0, column, title);
    }
    m_rowTradeIds.clear();
}

void PrintPack::qureyBtn_clicked()
{
    resetTradeTable();
    QList<QSqlRecord> rows;
    bool read = sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade_info"), QString(), rows) >= 0;
    QStringList listedIds;
    for (const QSqlRecord& row : qAsConst(rows))
        listedIds << text(row, "tid");
    const QSet<QString> sentIds = sentTrades(listedIds, &read);
    // Listed empty, and told (the page's first query runs as it is built):
    // not as a store without trades, nor every trade unsent.
    if (!read) {
        m_table->setRowCount(1);
        gui::FirstListPage::tellLater(this, gui::FirstListPage::tradesUnread());
        return;
    }
    m_table->setRowCount(rows.size() + 1);
    int next = 1;
    const QString shop = m_shopCombo->currentText();
    const QString state = m_printStateCombo->currentText();
    const QString courierFilter = m_courierCombo->currentText();
    for (const QSqlRecord& row : qAsConst(rows)) {
        const QString status = text(row, "package_status");
        const bool printed = !(status.isEmpty() || status == QLatin1String("0"));
        if ((printed && state == kNotPrinted) || (!printed && state == kPrinted))
            continue;
        const QString tradeId = text(row, "tid");
        const QString title = text(row, "title");
        if (shop != kAll && shop != title)
            continue;
        const QString courier = text(row, "express_net");
        if (courierFilter != kAll && courierFilter != courier)
            continue;
        const QString pay = text(row, "trade_type") == QLatin1String("cod") ? QStringLiteral("货到付款")
                                                                            : QStringLiteral("在线付款");
        m_table->setItem(next, 0, Print::checkCell());
        const QStringList cells{printed ? kPrinted : kNotPrinted, shipText(sentIds, tradeId), pay, title, courier};
        for (int column = 1; column < kColumns; ++column)
            m_table->setItem(next, column, tradeCell(cells.at(column - 1)));
        m_rowTradeIds << tradeId;
        ++next;
    }
    m_table->setRowCount(next);
    m_table->viewport()->update();
}

void PrintPack::printExpBtn_clicked()
{
    if (m_table->rowCount() < 2)
        return;
    QVector<QString> ids;
    QString courier;
    QString payText;
    for (int row = 1; row < m_table->rowCount(); ++row) {
        if (!Print::isChecked(m_table, row))
            continue;
        const QString rowCourier = m_table->item(row, 5)->text();
        const QString rowPay = m_table->item(row, 3)->text();
        if (ids.isEmpty()) {
            courier = rowCourier;
            payText = rowPay;
        } else if (rowCourier != courier) {
            tell(this, QStringLiteral("请选择相同公司！"));
            return;
        } else if (rowPay != payText) {
            tell(this, QStringLiteral("请选择相同支付方式！"));
            return;
        }
        ids << m_rowTradeIds.value(row - 1);
    }
    if (ids.isEmpty()) {
        tell(this, QStringLiteral("请勾选！"));
        return;
    }
    // Trades still waiting in an open window, one still printing included,
    // are not printed a second time from another. The page's idle window
    // makes way below, so its trades do not count.
    m_windows.removeAll(nullptr);
    QList<QPointer<QuireFold>> holding = m_windows;
    if (m_printWindow && !Print::isPrinting(m_printWindow))
        holding.removeAll(m_printWindow);
    if (Print::tradesWaiting(holding, QStringList(ids.toList()).join(QLatin1Char(',')))) {
        tell(this, QStringLiteral("包含打印中的订单，不能重复打印！"));
        return;
    }
    QJsonArray data;
    // The builder may ask about a shop's sender in a box of its own, and the
    // page may go meanwhile.
    const QPointer<PrintPack> self(this);
    const bool built = printJsonUse::printJson::GetInstance()->AddJsonArrList(ids, data);
    if (!self)
        return;
    if (!built) {
        tell(this, QStringLiteral("读取打印数据失败"));
        return;
    }
    if (m_printWindow) {
        // A window still printing is never cut off: it stays until it has
        // been closed, and goes then. An idle one makes way at once.
        if (Print::isPrinting(m_printWindow)) {
            m_printWindow->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            m_windows.removeAll(m_printWindow);
            delete m_printWindow.data();
        }
        m_printWindow = nullptr;
    }
    auto* window = new QuireFold(courier, payText, data, QuireFold::ModelType(Print::TitleView::PackingList), nullptr);
    if (!window->isVisible()) {
        const bool unread = window->templatesUnread();
        delete window;  // it found no packing-list template, or could not read them
        if (unread)
            tell(this, Print::TemplateLists::readFailure());
        return;
    }
    m_printWindow = window;
    m_windows.removeAll(nullptr);
    m_windows << window;
    connect(window, &QuireFold::checkPrinterState, this, &PrintPack::checkPrinterState);
    window->show();
}

void PrintPack::checkPrinterState(QWidget* window, QString printerName)
{
    Print::answerHandShake(m_windows, window, printerName);
}

void PrintPack::setExpBtn_clicked()
{
    if (!m_templateList)
        m_templateList = new Print::ConfigPackingList(nullptr);
    m_templateList->show();
}

void PrintPack::cellClicked(int row, int column)
{
    qDebug() << "packing-list table clicked at" << row << column;
    if (row != 0 || column != 0)
        return;
    const QTableWidgetItem* all = m_table->item(0, 0);
    if (!all)
        return;
    const Qt::CheckState state = all->checkState();
    for (int r = 1; r < m_table->rowCount(); ++r) {
        if (QTableWidgetItem* item = m_table->item(r, 0))
            item->setCheckState(state);
    }
}

} // namespace printpack_ui
} // namespace ZORVA
