#include "printpack_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "configpackinglist.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "printerManage/printruns.h"
#include "printerManage/printwindows.h"
#include "printerManage/tablecells.h"
#include "public/DB/sqloperation.h"
#include "quirefold.h"
#include "sending/pageparts.h"
#include "trade/courierchoice.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {

const char kShopAction[] = "queryShopInfo";
const char kListAction[] = "toBoxPrintPrintAction";
const char kPrintDataAction[] = "getPackageinfoServicePrintAction";
const char kRecordAction[] = "doBoxPrintPrintAction";

const QString kAll = QStringLiteral("全部");
const QString kPrinted = QStringLiteral("已打印");
const QString kNotPrinted = QStringLiteral("未打印");
const QString kShipped = QStringLiteral("已发货");
const QString kNotShipped = QStringLiteral("未发货");
const QString kFoldClosed = QStringLiteral("更多 ﹀");
const QString kFoldOpen = QStringLiteral("收起 ︿");
const QString kGreen = QStringLiteral("green");
const QString kPink = QStringLiteral("#ffaa96");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* filterCombo(const char* name, QWidget* parent)
{
    auto* combo = gui::named(new QComboBox(parent), name);
    combo->setFixedWidth(110);
    return combo;
}

QPushButton* pageButton(QChar mark, bool markFirst, const char* name, QWidget* parent)
{
    const QString text = markFirst ? QStringLiteral("%1  ").arg(mark) : QStringLiteral("  %1").arg(mark);
    auto* button = gui::named(new QPushButton(text, parent), name);
    button->setFixedSize(24, 24);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background-image: url(:/images/page_btn.png);border: 0px;"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QColor cellColour(const QString& text)
{
    if (text == kPrinted || text == kShipped)
        return QColor(kGreen);
    if (text == kNotPrinted || text == kNotShipped)
        return QColor(kPink);
    return QColor(85, 85, 85);
}

// The trade id of a row: the first part of its row key.
QString rowTradeId(const QTableWidgetItem* check)
{
    return check ? check->data(Qt::UserRole).toString().split(QLatin1Char('+'), Qt::KeepEmptyParts).first()
                 : QString();
}

} // namespace

PrintPack_CBS::PrintPack_CBS(QString account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
{
    gui::applySharedStyleSheet(this);
    buildWidgets();
    m_http = new Client::CHttpBase(this);
    for (const char* action : {kShopAction, kListAction, kPrintDataAction, kRecordAction}) {
        const QString name = QLatin1String(action);
        const bool latest = name == QLatin1String(kShopAction) || name == QLatin1String(kListAction);
        auto* gate = new gui::RequestGate(m_http, name, latest ? gui::RequestGate::LatestOnly : gui::RequestGate::Every,
                                          this);
        m_gates.insert(name, gate);
        connect(gate, &gui::RequestGate::replied, this, [this, name](const QByteArray& data, int serial) {
            if (name == QLatin1String(kRecordAction))
                PrintRuns::instance()->release(m_reportHolds.take(serial));
            recvSignReadDatas(data, name);
        });
    }
    connect(m_gates.value(QLatin1String(kPrintDataAction)), &gui::RequestGate::failed, m_printButton, [this] {
        PrintRuns::instance()->release(m_printHold);
        m_printButton->setEnabled(true);
    });
    connect(m_gates.value(QLatin1String(kRecordAction)), &gui::RequestGate::failed, this,
            [this](int serial) { PrintRuns::instance()->release(m_reportHolds.take(serial)); });
}

PrintPack_CBS::~PrintPack_CBS()
{
    qDebug() << "PrintPack_CBS::~PrintPack_CBS";
    delete m_http;
    m_http = nullptr;
    delete m_configPackingList;
    m_configPackingList = nullptr;
}

void PrintPack_CBS::buildWidgets()
{
    m_shopCombo = filterCombo("m_shopCombo", this);
    m_expCombo = filterCombo("m_expCombo", this);
    m_printStateCombo = filterCombo("m_printStateCombo", this);
    m_sendStateCombo = filterCombo("m_sendStateCombo", this);
    m_shopCombo->addItem(kAll, QString());
    m_expCombo->addItem(kAll, QString());
    m_printStateCombo->addItem(kAll, QString());
    m_printStateCombo->addItem(kNotPrinted, QStringLiteral("0"));
    m_printStateCombo->addItem(kPrinted, QStringLiteral("1"));
    m_sendStateCombo->addItem(kAll, QString());
    m_sendStateCombo->addItem(kNotShipped, QStringLiteral("0"));
    m_sendStateCombo->addItem(kShipped, QStringLiteral("1"));

    auto* searchButton = gui::named(new QPushButton(QStringLiteral("查询"), this), "m_searchButton");
    auto* resetButton = gui::named(new QPushButton(QStringLiteral("重置"), this), "m_resetButton");
    m_moreButton = gui::named(new QPushButton(kFoldClosed, this), "m_moreButton");
    m_moreButton->setFlat(true);
    m_moreButton->setCheckable(true);
    m_moreButton->setChecked(false);
    m_moreButton->setStyleSheet(
        QStringLiteral("background: transparent;color:#079cab;font-family:Microsoft YaHei;border: 0px;"));

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(caption(QStringLiteral("店铺名称"), this));
    filterRow->addWidget(m_shopCombo);
    filterRow->addWidget(caption(QStringLiteral("快递公司"), this));
    filterRow->addWidget(m_expCombo);
    filterRow->addWidget(caption(QStringLiteral("打印状态"), this));
    filterRow->addWidget(m_printStateCombo);
    filterRow->addWidget(caption(QStringLiteral("发货状态"), this));
    filterRow->addWidget(m_sendStateCombo);
    filterRow->addSpacing(14);
    filterRow->addWidget(searchButton);
    filterRow->addWidget(resetButton);
    filterRow->addWidget(m_moreButton);
    filterRow->addStretch();

    m_moreWidget = gui::named(new QWidget(this), "m_moreWidget");
    m_serialEdit = gui::named(new QLineEdit(m_moreWidget), "m_serialEdit");
    m_serialEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9-]+$")), m_serialEdit));
    m_tidEdit = gui::named(new QLineEdit(m_moreWidget), "m_tidEdit");
    m_tidEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_tidEdit));
    auto* moreRow = new QHBoxLayout(m_moreWidget);
    moreRow->setContentsMargins(0, 0, 0, 0);
    moreRow->addWidget(caption(QStringLiteral("打印流水号"), m_moreWidget));
    moreRow->addWidget(m_serialEdit);
    moreRow->addWidget(caption(QStringLiteral("交易号"), m_moreWidget));
    moreRow->addWidget(m_tidEdit);
    moreRow->addStretch();
    m_moreWidget->hide();

    m_lineLabel = gui::named(new QLabel(this), "m_lineLabel");
    m_lineLabel->setFixedHeight(1);
    m_lineLabel->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;"));

    m_printButton = gui::named(new QPushButton(QStringLiteral("打印装箱单"), this), "m_printButton");
    auto* templateLink = gui::named(
        new QLabel(QStringLiteral("<a href ='set' style='text-decoration:underline;font:13px;color:#079cab'>"
                                  "设置装箱单模板</a>"),
                   this),
        "m_templateLink");
    templateLink->setCursor(Qt::PointingHandCursor);
    m_countLabel = gui::named(new QLabel(this), "m_countLabel");
    m_countLabel->setText(QStringLiteral("共 <font color=#ffaa96>%1</font> 条交易").arg(m_totalCount));
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(m_printButton);
    actionRow->addWidget(templateLink);
    actionRow->addStretch();
    actionRow->addWidget(m_countLabel);

    m_table = gui::named(new gui::CTableWidget(true, this), "m_table");
    const QStringList headers{QString(),
                              QStringLiteral("打印流水号"),
                              QStringLiteral("装箱单打印状态"),
                              QStringLiteral("发货状态"),
                              QStringLiteral("交易号"),
                              QStringLiteral("店铺名称"),
                              QStringLiteral("快递公司"),
                              QStringLiteral("快递单号"),
                              QStringLiteral("快递单打印状态"),
                              QStringLiteral("交易类型")};
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setMinimumSectionSize(25);
    m_table->setColumnWidth(0, 25);

    auto* firstButton = pageButton(QChar(0x300A), true, "m_firstPageButton", this);
    auto* previousButton = pageButton(QChar(0x3008), true, "m_prePageButton", this);
    auto* nextButton = pageButton(QChar(0x3009), false, "m_nextPageButton", this);
    auto* lastButton = pageButton(QChar(0x300B), false, "m_endPageButton", this);
    m_pageEdit = gui::named(new QLineEdit(QStringLiteral("1"), this), "m_pageEdit");
    m_pageEdit->setEnabled(false);
    m_pageEdit->setFixedWidth(40);
    m_pageEdit->setAlignment(Qt::AlignCenter);
    m_pageCountLabel = gui::named(new QLabel(QStringLiteral("共 0 页"), this), "m_pageCountLabel");
    m_pageSizeCombo = gui::named(new QComboBox(this), "m_pageSizeCombo");
    m_pageSizeCombo->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("300"),
                               QStringLiteral("500")});
    m_pageSizeCombo->setCurrentIndex(0);
    m_pageInfoLabel = gui::named(new QLabel(QStringLiteral("无数据信息"), this), "m_pageInfoLabel");
    auto* pagingRow = new QHBoxLayout;
    pagingRow->addStretch();
    for (QWidget* widget : std::initializer_list<QWidget*>{firstButton, previousButton, m_pageEdit,
                                                          m_pageCountLabel, nextButton, lastButton,
                                                          m_pageSizeCombo})
        pagingRow->addWidget(widget);
    pagingRow->addStretch();
    pagingRow->addWidget(m_pageInfoLabel);

    for (QPushButton* button : {searchButton, resetButton, m_moreButton, m_printButton})
        button->setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(4);
    column->addLayout(filterRow);
    column->addWidget(m_moreWidget);
    column->addWidget(m_lineLabel);
    column->addLayout(actionRow);
    column->addWidget(m_table);
    column->addLayout(pagingRow);
    column->addStretch();

    connect(searchButton, &QPushButton::clicked, this, &PrintPack_CBS::searchBtn_clicked);
    connect(resetButton, &QPushButton::clicked, this, &PrintPack_CBS::resetBtn_clicked);
    connect(m_moreButton, &QPushButton::clicked, this, &PrintPack_CBS::moreButton_clicked);
    connect(m_moreButton, &QPushButton::toggled, m_moreWidget, &QWidget::setVisible);
    connect(m_printButton, &QPushButton::clicked, this, &PrintPack_CBS::printListBtn_clicked);
    connect(templateLink, &QLabel::linkActivated, this, &PrintPack_CBS::setTempBtn_clicked);
    connect(m_table, &QTableWidget::cellClicked, this, &PrintPack_CBS::cellClicked);
    connect(firstButton, &QPushButton::clicked, this, &PrintPack_CBS::startPageBtn_clicked);
    connect(previousButton, &QPushButton::clicked, this, &PrintPack_CBS::prePageBtn_clicked);
    connect(nextButton, &QPushButton::clicked, this, &PrintPack_CBS::nextPageBtn_clicked);
    connect(lastButton, &QPushButton::clicked, this, &PrintPack_CBS::endPageBtn_clicked);
    connect(m_pageSizeCombo, &QComboBox::currentTextChanged, this, &PrintPack_CBS::pageNumComboChanged);
}

// ---- requests --------------------------------------------------------------

int PrintPack_CBS::post(const char* action, const QString& body)
{
    return m_gates.value(QLatin1String(action))->post(body);
}

void PrintPack_CBS::requestShopInfo()
{
    post(kShopAction, QString());
}

void PrintPack_CBS::requestPrintList()
{
    const QString body = m_queryText + QStringLiteral("&rows=%2").arg(m_pageSizeCombo->currentText())
                         + QStringLiteral("&page=%1").arg(m_curPage);
    post(kListAction, body);
}

void PrintPack_CBS::recordPackPrinted(const QString& tradeId, int flag)
{
    const int serial = post(
        kRecordAction, Client::formBody({{QStringLiteral("ids"), tradeId}, {QStringLiteral("flag"), QString::number(flag)}}));
    m_reportHolds.insert(serial, PrintRuns::instance()->reportOnItsWay(this));
}

// ---- initialisation, search, paging -----------------------------------------

void PrintPack_CBS::initializationPage()
{
    m_totalCount = 0;
    m_totalPage = 0;
    m_curPage = 1;
    m_queryText.clear();
    m_expText.clear();
    m_shopCombo->clear();
    m_shopCombo->addItem(kAll, QString());
    m_expCombo->clear();
    m_expCombo->addItem(kAll, QString());
    m_sendStateCombo->setCurrentIndex(0);
    m_printStateCombo->setCurrentIndex(0);
    {
        // Set back by code: the list below is the one request.
        const QSignalBlocker blocker(m_pageSizeCombo);
        m_pageSizeCombo->setCurrentIndex(0);
    }
    m_serialEdit->clear();
    m_tidEdit->clear();
    requestShopInfo();
    requestPrintList();
}

void PrintPack_CBS::recvRefreshPage()
{
    requestShopInfo();
    requestPrintList();
}

void PrintPack_CBS::searchBtn_clicked()
{
    m_queryText.clear();
    m_expText = m_expCombo->currentText();
    m_queryText = Client::formBody({{QStringLiteral("shopId"), m_shopCombo->currentData().toString()},
                                    {QStringLiteral("expNetId"), m_expCombo->currentData().toString()},
                                    {QStringLiteral("isSended"), m_sendStateCombo->currentData().toString()},
                                    {QStringLiteral("iinvoiceprintMark"), m_printStateCombo->currentData().toString()},
                                    {QStringLiteral("ids"), m_tidEdit->text()},
                                    {QStringLiteral("printSerialNum"), m_serialEdit->text()}});
    // A new filter starts on its first page.
    m_curPage = 1;
    requestPrintList();
}

void PrintPack_CBS::resetBtn_clicked()
{
    m_shopCombo->setCurrentIndex(0);
    m_expCombo->setCurrentIndex(0);
    m_printStateCombo->setCurrentIndex(0);
    m_sendStateCombo->setCurrentIndex(0);
    m_serialEdit->clear();
    m_tidEdit->clear();
    m_queryText.clear();
    m_expText.clear();
    m_curPage = 1;
    requestPrintList();
}

void PrintPack_CBS::startPageBtn_clicked()
{
    if (m_curPage <= 1)
        return;
    m_curPage = 1;
    requestPrintList();
}

void PrintPack_CBS::prePageBtn_clicked()
{
    if (m_curPage <= 1)
        return;
    --m_curPage;
    requestPrintList();
}

void PrintPack_CBS::nextPageBtn_clicked()
{
    if (m_curPage >= m_totalPage)
        return;
    ++m_curPage;
    requestPrintList();
}

void PrintPack_CBS::endPageBtn_clicked()
{
    if (m_curPage >= m_totalPage)
        return;
    m_curPage = m_totalPage;
    requestPrintList();
}

void PrintPack_CBS::pageNumComboChanged(const QString&)
{
    m_curPage = 1;
    requestPrintList();
}

void PrintPack_CBS::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous())
        initializationPage();
    QWidget::showEvent(event);
}

// ---- replies ----------------------------------------------------------------

void PrintPack_CBS::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    const QString& action = strMark;
    const QJsonObject reply = gui::replyObject(data);
    const bool success = gui::replySucceeded(reply);
    const QString result = gui::textOf(reply, "RESULT");
    const QJsonObject content = gui::replyData(reply);

    if (action == QLatin1String(kShopAction)) {
        if (!success)
            return;
        m_shopList = content.value(QStringLiteral("SHOPLIST")).toArray();
        fillShopCombo();
    } else if (action == QLatin1String(kListAction)) {
        if (!success)
            return;
        m_expNetList = content.value(QStringLiteral("EXPNETIDMAP")).toArray();
        m_itemsList = content.value(QStringLiteral("ITEMSLIST")).toArray();
        m_totalCount = gui::textOf(content, "TOTALCOUNT").toInt();
        m_totalPage = gui::textOf(content, "TOTALPAGE").toInt();
        fillExpCombo();
        fillPrintTable();
    } else if (action == QLatin1String(kPrintDataAction)) {
        m_printButton->setEnabled(true);
        // The runs ended meanwhile (a log off): nothing opens.
        const bool held = PrintRuns::instance()->stillHeld(m_printHold);
        PrintRuns::instance()->release(m_printHold);
        if (success && held)
            createPrintWindow(content);
        else if (result == QLatin1String("error"))
            gui::showInformation(gui::textOf(content, "MSG"), this);
        else
            gui::showInformation(QStringLiteral("启动打印失败！"), this);
    } else if (action == QLatin1String(kRecordAction)) {
        if (success)
            requestPrintList();
        else if (result == QLatin1String("error"))
            gui::showInformation(gui::textOf(content, "MSG"), this);
    }
}

void PrintPack_CBS::fillShopCombo()
{
    m_shopCombo->clear();
    m_shopCombo->addItem(kAll, QString());
    for (const QJsonValue& value : qAsConst(m_shopList)) {
        const QJsonObject shop = value.toObject();
        m_shopCombo->addItem(gui::textOf(shop, "SHOPNAME"), gui::textOf(shop, "ID"));
    }
}

void PrintPack_CBS::fillExpCombo()
{
    m_expCombo->clear();
    m_expCombo->addItem(kAll, QString());
    for (const QJsonValue& value : qAsConst(m_expNetList)) {
        const QJsonObject net = value.toObject();
        const QString name = gui::textOf(net, "VALUE");
        if (name != kAll)
            m_expCombo->addItem(name, gui::textOf(net, "NAME"));
    }
    const int again = m_expCombo->findText(m_expText, Qt::MatchExactly);
    if (!m_expText.isEmpty() && again >= 0)
        m_expCombo->setCurrentIndex(again);
}

void PrintPack_CBS::fillPrintTable()
{
    m_table->setUpdatesEnabled(false);
    m_table->clearTable();
    m_table->setRowCount(m_itemsList.size());
    for (int row = 0; row < m_itemsList.size(); ++row) {
        const QJsonObject trade = m_itemsList.at(row).toObject();
        auto* check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        check->setData(Qt::UserRole, QStringList{gui::textOf(trade, "ID"), gui::textOf(trade, "TID"),
                                                 gui::textOf(trade, "IINVOICEPRINT_MARK"),
                                                 gui::textOf(trade, "SHOP_ID")}
                                         .join(QLatin1Char('+')));
        m_table->setItem(row, 0, check);
        const QString texts[] = {
            gui::textOf(trade, "PRINT_SERIAL_NUM"),
            gui::textOf(trade, "IINVOICEPRINT_MARK") == QLatin1String("1") ? kPrinted : kNotPrinted,
            gui::textOf(trade, "CONSIGN_TIME").isEmpty() ? kNotShipped : kShipped,
            gui::textOf(trade, "TID"),
            gui::textOf(trade, "SHOP_NAME"),
            gui::textOf(trade, "NET_NAME"),
            gui::textOf(trade, "EXP_WAYBILL_NUM"),
            gui::textOf(trade, "EXP_WAYBILLPRINT_MARK") == QLatin1String("1") ? kPrinted : kNotPrinted,
            gui::textOf(trade, "PAYMENT_TYPE") == QLatin1String("1") ? QStringLiteral("在线付款")
                                                                     : QStringLiteral("货到付款"),
        };
        for (int column = 1; column <= 9; ++column) {
            const QString& text = texts[column - 1];
            QTableWidgetItem* item = plainTextCell(text);
            item->setForeground(cellColour(text));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->selectRow(0);
    m_table->setUpdatesEnabled(true);

    m_countLabel->setText(QStringLiteral("共 <font color=#ffaa96>%1</font> 条交易").arg(m_totalCount));
    m_pageEdit->setText(QStringLiteral("%1").arg(m_curPage));
    m_pageCountLabel->setText(QStringLiteral("共 %1 页").arg(m_totalPage));
    if (m_totalCount == 0) {
        m_pageInfoLabel->setText(QStringLiteral("无数据显示"));
        return;
    }
    const int size = m_pageSizeCombo->currentText().toInt();
    // The page may be the reply's last one, however far: counted in 64 bits.
    const qint64 first = qMin(qint64(m_curPage - 1) * size + 1, qint64(m_totalCount));
    const qint64 last = qMin(qint64(m_curPage) * size, qint64(m_totalCount));
    m_pageInfoLabel->setText(QStringLiteral("%1-%2   共 %3 条").arg(first).arg(last).arg(m_totalCount));
}

// ---- table, fold, sizes ---------------------------------------------------------

void PrintPack_CBS::cellClicked(int row, int column)
{
    qDebug() << "PrintPack_CBS::cellClicked" << row << column;
    if (row < 0 || column != 0)
        return;
    const QTableWidgetItem* check = m_table->item(row, 0);
    if (check && check->checkState() == Qt::Unchecked)
        m_table->setHeadChecked(false);
}

void PrintPack_CBS::moreButton_clicked()
{
    m_moreButton->setText(m_moreWidget->isVisible() ? kFoldOpen : kFoldClosed);
    // The height follows the page and the panel, however often it is folded.
    placeTable();
}

void PrintPack_CBS::placeTable()
{
    const int w = width();
    const int h = height();
    m_table->setFixedSize(qMax(0, w - 20), qMax(0, h - (m_moreWidget->isVisible() ? 195 : 145)));
}

void PrintPack_CBS::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    m_lineLabel->setFixedWidth(qMax(0, w - 20));
    placeTable();
    const int tableWidth = m_table->width();
    const int widths[] = {0, 80, 100, 80, ((tableWidth - 705) / 2) - 1, ((tableWidth - 705) / 2) - 1, 120, 110, 100,
                          80};
    for (int column = 1; column <= 9; ++column)
        m_table->setColumnWidth(column, widths[column]);
    QWidget::resizeEvent(event);
}

void PrintPack_CBS::setTempBtn_clicked()
{
    if (!m_configPackingList)
        m_configPackingList = new ConfigPackingList(this);
    if (m_configPackingList->isMinimized())
        m_configPackingList->showNormal();
    else
        m_configPackingList->show();
    m_configPackingList->raise();
}

// ---- print run --------------------------------------------------------------------

void PrintPack_CBS::printListBtn_clicked()
{
    QString courier;
    m_selectIds.clear();
    bool numbered = true;
    bool printed = false;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* check = m_table->item(row, 0);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        if (!m_selectIds.isEmpty())
            m_selectIds += QLatin1Char(',');
        m_selectIds += rowTradeId(check);
        const QTableWidgetItem* state = m_table->item(row, 2);
        if (state && state->text() == kPrinted)
            printed = true;
        const QTableWidgetItem* net = m_table->item(row, 6);
        const QString rowCourier = net ? net->text() : QString();
        if (!courier.isEmpty() && courier != rowCourier) {
            gui::showInformation(QStringLiteral("请选择相同快递公司的订单！"), this);
            return;
        }
        courier = rowCourier;
        const QTableWidgetItem* number = m_table->item(row, 7);
        if (!number || number->text().isEmpty())
            numbered = false;
    }
    if (!numbered) {
        gui::showInformation(QStringLiteral("请先绑定快递单号，再进行打印！"), this);
        return;
    }
    if (m_selectIds.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要进行操作的订单！"), this);
        return;
    }
    // Another packing-list run holds them; a waybill run does not.
    if (PrintRuns::instance()->refuseHeld(m_selectIds, QStringLiteral("包含打印中的订单，不能重复打印！"), this,
                                          PrintRuns::PackingList))
        return;
    if (printed) {
        gui::CMessageBox question(
            QStringLiteral("信息提示"),
            QStringLiteral("选择的交易中包括已打印的交易，如果继续打印，<br>已打印的快递单将会作废，确定继续吗？"),
            QMessageBox::Ok | QMessageBox::Cancel, 0, this);
        if (question.exec() != QMessageBox::Ok)
            return;
    }
    QList<QSqlRecord> templates;
    if (sql::sqlOperation::GetInstance()->select(QStringLiteral("t_pack_template"), QString(), templates) < 0) {
        gui::showInformation(Print::TemplateLists::readFailure(), nullptr);
        return;
    }
    if (templates.isEmpty()) {
        gui::showInformation(QStringLiteral("未找到打印模板，请先配置打印模板！"), nullptr);
        return;
    }
    // Another run may have taken them while the question was open.
    if (PrintRuns::instance()->refuseHeld(m_selectIds, QStringLiteral("包含打印中的订单，不能重复打印！"), this,
                                          PrintRuns::PackingList))
        return;
    // One click, one print-data request: the button waits for the answer,
    // and the trades are held from now.
    m_printButton->setEnabled(false);
    m_printHold = PrintRuns::instance()->holdOnItsWay(this, m_selectIds, PrintRuns::PackingList);
    post(kPrintDataAction, Client::formBody({{QStringLiteral("ids"), m_selectIds}}));
}

void PrintPack_CBS::createPrintWindow(const QJsonObject& data)
{
    QJsonArray trades = data.value(QStringLiteral("LIST")).toArray();
    if (trades.isEmpty())
        return;
    QString company;
    QString codText;
    auto* window = new QuireFold(company, codText, trades, QuireFold::ModelType(1), this);
    if (!window->isVisible()) {
        const bool unread = window->templatesUnread();
        delete window;  // no template, or the store could not be read: it closed at once
        if (unread)
            gui::showInformation(Print::TemplateLists::readFailure(), this);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->m_operatorName = m_account;
    m_printWindowList.removeAll(nullptr);
    m_printWindowList.append(window);
    PrintRuns::instance()->addWindow(window, PrintRuns::PackingList);
    connect(window, &QuireFold::notifyPrintState, this, &PrintPack_CBS::recvNotifyPrintState);
    connect(window, &QuireFold::notifyWindowClose, this, &PrintPack_CBS::recvPrintWindowClose);
    connect(window, &QuireFold::checkPrinterState, this, &PrintPack_CBS::checkPrinterState);
    window->move(100, 100);
    window->show();
}

void PrintPack_CBS::checkPrinterState(QWidget* window, QString printerName)
{
    qDebug() << "PrintPack_CBS::checkPrinterState";
    answerPrinterCheck(m_printWindowList, qobject_cast<QuireFold*>(window), printerName);
}

void PrintPack_CBS::recvPrintWindowClose(QWidget*)
{
}

void PrintPack_CBS::recvNotifyPrintState(QWidget*, QString tradeId, int state, int)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (rowTradeId(m_table->item(row, 0)) != tradeId)
            continue;
        if (QTableWidgetItem* cell = m_table->item(row, 2)) {
            cell->setForeground(QColor(kGreen));
            cell->setText(state == 0 ? QStringLiteral("打印中") : kPrinted);
        }
        break;
    }
    if (state == 1)
        recordPackPrinted(tradeId, 1);
}

} // namespace Print
} // namespace ZORVA
