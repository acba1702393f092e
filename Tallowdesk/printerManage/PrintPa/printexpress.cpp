#include "printexpress.h"

#include "configexpresslist.h"
#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/sharedstyle.h"
#include "localprintparts.h"
#include "printerManage/printjson.h"
#include "printerManage/printwindows.h"
#include "public/DB/sqloperation.h"
#include "public/db/sqloperationS.h"
#include "quirefold.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

namespace ZORVA {
namespace Print {

namespace {
const QString kAll = QStringLiteral("全部");
const QString kPrinted = QStringLiteral("已打印");
const QString kNotPrinted = QStringLiteral("未打印");
const int kColumns = 12;

QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

QString shipText(const QString& status)
{
    return status == QLatin1String("TRADE_BUYER_SIGNED") || status == QLatin1String("WAIT_BUYER_CONFIRM_GOODS")
               ? QStringLiteral("已发货")
               : QStringLiteral("未发货");
}
} // namespace

PrintExpress::PrintExpress(QWidget* parent) : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(filterLabel(QStringLiteral("店铺名称："), this));
    m_shopCombo = new QComboBox(this);
    m_shopCombo->setObjectName(QStringLiteral("m_shopCombo"));
    m_shopCombo->setFixedWidth(100);
    filters->addWidget(m_shopCombo);
    filters->addWidget(filterLabel(QStringLiteral("打印状态："), this));
    m_printStateCombo = new QComboBox(this);
    m_printStateCombo->setObjectName(QStringLiteral("m_printStateCombo"));
    m_printStateCombo->setFixedWidth(100);
    filters->addWidget(m_printStateCombo);
    filters->addWidget(filterLabel(QStringLiteral("交易号："), this));
    m_tradeIdEdit = new QLineEdit(this);
    m_tradeIdEdit->setObjectName(QStringLiteral("m_tradeIdEdit"));
    m_tradeIdEdit->setFixedWidth(138);
    filters->addWidget(m_tradeIdEdit);
    QPushButton* query = pageButton(QStringLiteral("查询"), QSize(55, 25), this);
    query->setObjectName(QStringLiteral("qureyBtn"));
    filters->addWidget(query);
    filters->addStretch();

    auto* buttons = new QHBoxLayout;
    QPushButton* print = pageButton(QStringLiteral("打印快递单"), QSize(93, 25), this);
    print->setObjectName(QStringLiteral("printExpBtn"));
    QPushButton* templates = pageButton(QStringLiteral("设置快递单"), QSize(93, 25), this);
    templates->setObjectName(QStringLiteral("setExpBtn"));
    buttons->addWidget(print);
    buttons->addWidget(templates);
    buttons->addStretch();
    connect(query, &QPushButton::clicked, this, &PrintExpress::qureyBtn_clicked);
    connect(print, &QPushButton::clicked, this, &PrintExpress::printExpBtn_clicked);
    connect(templates, &QPushButton::clicked, this, &PrintExpress::setExpBtn_clicked);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("m_table"));
    setupTradeTable(m_table, kColumns);
    m_table->setColumnWidth(0, 25);
    m_table->setRowCount(20);
    m_table->setItem(0, 0, checkCell());
    const QStringList titles{QStringLiteral("交易号"),   QStringLiteral("打印状态"),     QStringLiteral("发货状态"),
                             QStringLiteral("快递模版"), QStringLiteral("快递公司"),     QStringLiteral("通知取件状态"),
                             QStringLiteral("收货城市"), QStringLiteral("店铺名称"),     QStringLiteral("打印流水号"),
                             QStringLiteral("物流属性"), QStringLiteral("付款时间")};
    for (int column = 1; column < kColumns; ++column) {
        auto* title = new QTableWidgetItem(titles.at(column - 1));
        title->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_table->setItem(0, column, title);
    }
    connect(m_table, &QTableWidget::cellClicked, this, &PrintExpress::tablelcellClicked);

    auto* layout = new QVBoxLayout;
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(m_table);
    setLayout(layout);

    initFilterBoxes();
    qureyBtn_clicked();
}

PrintExpress::~PrintExpress() = default;

void PrintExpress::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
}

void PrintExpress::initFilterBoxes()
{
    m_shopCombo->addItem(kAll, kAll);
    QList<QSqlRecord> shops;
    // "全部" alone then, and why told once the page is up.
    if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("shop_info"), QString(), shops) < 0)
        gui::FirstListPage::tellLater(this, gui::FirstListPage::shopsUnread());
    for (const QSqlRecord& shop : qAsConst(shops)) {
        if (text(shop, "is_bind") == QLatin1String("1"))
            m_shopCombo->addItem(text(shop, "shop_title"), text(shop, "seller_nick"));
    }
    for (const QString& state : {kAll, kPrinted, kNotPrinted})
        m_printStateCombo->addItem(state, state);
}

void PrintExpress::qureyBtn_clicked()
{
    // The print-state choice reads the stored code as the table's column
    // shows it: "0" not printed, any other code printed.
    QStringList clauses;
    QVariantList values;
    if (m_shopCombo->currentText() != kAll) {
        clauses << QStringLiteral("title = ?");
        values << m_shopCombo->currentText();
    }
    if (m_printStateCombo->currentText() == kNotPrinted)
        clauses << QStringLiteral("express_status = '0'");
    else if (m_printStateCombo->currentText() == kPrinted)
        clauses << QStringLiteral("ifnull(express_status, '') <> '0'");
    QList<QSqlRecord> rows;
    const bool read = sql::sqlOperationS::GetInstance()->select(QStringLiteral("trade_info"),
                                                                clauses.join(QStringLiteral(" and ")), values, rows)
                      >= 0;
    m_trades.clear();
    QHash<QString, zorva_printtrade_t> templates;  // by courier, for this query
    for (const QSqlRecord& row : qAsConst(rows)) {
        zorva_printtrade_t record;
        record.tradeId = text(row, "tid");
        record.printState = text(row, "express_status");
        record.tradeStatus = text(row, "trade_status");
        record.courier = text(row, "express_net");
        record.receiverCity = text(row, "receiver_city");
        record.shopTitle = text(row, "title");
        record.payTime = text(row, "pay_time");
        auto known = templates.constFind(record.courier);
        if (known == templates.constEnd()) {
            templateOf(record);
            templates.insert(record.courier, record);
        } else {
            record.templateName = known->templateName;
            record.templateState = known->templateState;
        }
        m_trades.insert(record.tradeId, record);
    }
    // New rows start unticked, and so does the select-all box: a print
    // takes only trades the user can see ticked.
    if (QTableWidgetItem* all = m_table->item(0, 0))
        all->setCheckState(Qt::Unchecked);
    fillTradeTable();
    // Listed empty, and told (the page's first query runs as it is built):
    // no print takes a trade of an earlier query.
    if (!read)
        gui::FirstListPage::tellLater(this, gui::FirstListPage::tradesUnread());
}

void PrintExpress::templateOf(zorva_printtrade_t& record)
{
    QList<QSqlRecord> rows;
    record.templateName.clear();
    record.templateState.clear();
    if (sql::sqlOperation::GetInstance()->select(QStringLiteral("t_express_template"),
                                                 QStringLiteral("company_name = ?"), {record.courier}, rows)
        < 0) {
        record.templateState = QStringLiteral("-1");
        return;
    }
    bool defaultMet = false;
    for (const QSqlRecord& row : qAsConst(rows)) {
        if (text(row, "default_isnot") != QLatin1String("0")) {
            record.templateName = text(row, "template_name");
            record.templateState = QStringLiteral("1");
            defaultMet = true;
        } else if (!defaultMet) {
            record.templateState = QStringLiteral("0");
        }
    }
}

void PrintExpress::fillTradeTable()
{
    m_table->setRowCount(1);
    m_table->setRowCount(m_trades.size() + 1);
    int row = 1;
    for (const zorva_printtrade_t& record : qAsConst(m_trades)) {
        m_table->setItem(row, 0, checkCell(record.tradeId));
        const QStringList cells{record.tradeId,
                                record.printState == QLatin1String("0") ? kNotPrinted : kPrinted,
                                shipText(record.tradeStatus),
                                record.templateName,
                                record.courier,
                                record.noticeState,
                                record.receiverCity,
                                record.shopTitle,
                                record.printSerial,
                                record.logisticsKind,
                                record.payTime};
        for (int column = 1; column < kColumns; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells.at(column - 1)));
        m_table->setColumnWidth(1, 130);
        m_table->setColumnWidth(11, 150);
        ++row;
    }
}

void PrintExpress::checkTemplateState(const QString& tradeId, QString& message)
{
    const QString state = m_trades.value(tradeId).templateState;
    if (state == QLatin1String("-1"))
        message = TemplateLists::readFailure();
    else if (state == QLatin1String("0"))
        message = QStringLiteral("没有设置默认快递模版，请设置模版");
    else if (state.isEmpty())
        message = QStringLiteral("没有快递模版，请添加快递模版");
}

bool PrintExpress::allRowsChecked()
{
    for (int row = 1; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, 0);
        if (item && item->checkState() == Qt::Unchecked)
            return false;
    }
    return true;
}

bool PrintExpress::showMessage(const QString& text)
{
    return gui::FirstListPage::showBox(this, QStringLiteral("信息提示"), text);
}

void PrintExpress::printExpBtn_clicked()
{
    QStringList taken;
    if (isChecked(m_table, 0)) {
        taken = m_trades.keys();
    } else {
        for (int row = 1; row < m_table->rowCount(); ++row) {
            if (isChecked(m_table, row))
                taken << m_table->item(row, 0)->text();
        }
    }
    QVector<QString> ids;
    QString courier;
    for (const QString& id : qAsConst(taken)) {
        // One batch goes to one window, which prints with one courier's template.
        const QString tradeCourier = m_trades.value(id).courier;
        if (ids.isEmpty()) {
            courier = tradeCourier;
        } else if (tradeCourier != courier) {
            showMessage(QStringLiteral("请选择相同公司！"));
            return;
        }
        QString message;
        checkTemplateState(id, message);
        if (!message.isEmpty()) {
            showMessage(message);
            return;
        }
        ids << id;
    }
    if (ids.isEmpty()) {
        showMessage(QStringLiteral("请选择数据"));
        return;
    }
    // Trades still waiting in an open window are not printed a second time
    // from another, on another printer.
    m_windows.removeAll(nullptr);
    if (tradesWaiting(m_windows, QStringList(ids.toList()).join(QLatin1Char(',')))) {
        showMessage(QStringLiteral("包含打印中的订单，不能重复打印！"));
        return;
    }
    QJsonArray data;
    // The builder may ask about a shop's sender in a box of its own, and the
    // page may go meanwhile.
    const QPointer<PrintExpress> self(this);
    const bool built = printJsonUse::printJson::GetInstance()->AddJsonArrList(ids, data);
    if (!self)
        return;
    if (!built) {
        showMessage(QStringLiteral("读取打印数据失败"));
        return;
    }
    QString payText;
    auto* window = new QuireFold(courier, payText, data, QuireFold::ModelType(TitleView::PaperWaybill), nullptr);
    if (!window->isVisible()) {
        const bool unread = window->templatesUnread();
        delete window;  // it found no template to print with, or could not read them
        if (unread)
            showMessage(TemplateLists::readFailure());
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_windows.removeAll(nullptr);
    m_windows << window;
    connect(window, &QuireFold::checkPrinterState, this, &PrintExpress::checkPrinterState);
    window->show();
}

void PrintExpress::checkPrinterState(QWidget* window, QString printerName)
{
    answerHandShake(m_windows, window, printerName);
}

void PrintExpress::setExpBtn_clicked()
{
    QJsonArray couriers;
    auto* list = new ConfigExpressList(couriers, nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setWindowModality(Qt::ApplicationModal);
    list->show();
}

void PrintExpress::tablelcellClicked(int row, int column)
{
    const QTableWidgetItem* clicked = m_table->item(row, 0);
    if (!clicked)
        return;
    const Qt::CheckState state = clicked->checkState();
    QTableWidgetItem* all = m_table->item(0, 0);
    if (row == 0) {
        if (column != 0)
            return;
        for (int r = 1; r < m_table->rowCount(); ++r) {
            if (QTableWidgetItem* item = m_table->item(r, 0))
                item->setCheckState(state);
        }
        return;
    }
    if (state == Qt::Checked && allRowsChecked())
        all->setCheckState(Qt::Checked);
    else if (state == Qt::Unchecked && all->checkState() == Qt::Checked)
        all->setCheckState(Qt::Unchecked);
}

} // namespace Print
} // namespace ZORVA
