#include "printexpress_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/requestgate.h"
#include "control_base/caddressedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/cnofocusdelegate.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "printerManage/printExp/createelecnum.h"
#include "printerManage/printExp/createnetnum.h"
#include "printerManage/printExp/notifyExpress_cbs.h"
#include "printerManage/printExp/togetexp.h"
#include "printerManage/printruns.h"
#include "printerManage/printwindows.h"
#include "public/DB/sqloperation.h"
#include "trade/courierchoice.h"

#include "configexpresslist.h"
#include "quirefold.h"

#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegExpValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kList[] = "toQueryBSPrintAction";
const char kCount[] = "countPrintWaybillBSPrintAction";
const char kCountAfterMove[] = "countPrintByMoveToChange";
const char kShops[] = "queryShopInfo";
const char kAbleMove[] = "ableMoveToChangePrintAction";
const char kMove[] = "moveToChangePrintAction";
const char kElecCancel[] = "elecNumCaneclPrintAction";
const char kElecInfo[] = "getElecServiceInfoPrintAction";
const char kPrintData[] = "getPackageinfoServicePrintAction";
const char kPickup[] = "getPickupMembersNoticeAction";
const char kRecord[] = "doWayBillPrintPrintAction";
const char kAddTemplate[] = "doAddTemplateAction";

const char kSelectedStyle[] =
    "background: transparent;background-color: #ffaa96;color:#ffffff;font-family:Microsoft YaHei;border: 0px;";
const char kPlainStyle[] = "background: transparent;color:#079cab;font-family:Microsoft YaHei;border: 0px;";

const char kTotalText[] = "共 <font color=#ffaa96>%1</font> 条交易";

enum Column {
    CheckColumn = 0,
    PrintStateColumn = 1,
    SendStateColumn = 2,
    SerialColumn = 3,
    TidColumn = 4,
    WaybillColumn = 5,
    NetColumn = 6,
    CityColumn = 7,
    ShopColumn = 8,
    PayTimeColumn = 9,
    BillTypeColumn = 10,
};

int number(const QJsonObject& object, const char* key)
{
    return gui::textOf(object, key).toInt();
}

QString rowKey(const QJsonObject& record)
{
    return gui::textOf(record, "ID")
        + QStringLiteral("+%1+%2+%3+%4+%5")
              .arg(gui::textOf(record, "TID"), gui::textOf(record, "ELEC_FLAG"), gui::textOf(record, "EXPRESS_BILL_TEMPLATE_ID"),
                   gui::textOf(record, "SHOP_ID"), gui::textOf(record, "NET_ID"));
}

QColor cellColour(const QString& cell)
{
    if (cell == QStringLiteral("已打印") || cell == QStringLiteral("已发货"))
        return QColor(QStringLiteral("green"));
    if (cell == QStringLiteral("未打印") || cell == QStringLiteral("未发货"))
        return QColor(QStringLiteral("#ffaa96"));
    return QColor(85, 85, 85);
}

QTableWidgetItem* tradeItem(const QString& cell)
{
    auto* item = new QTableWidgetItem(cell);
    item->setForeground(cellColour(cell));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setToolTip(gui::CMessageBox::plainText(cell));
    return item;
}

QPushButton* actionButton(const QString& caption, int width, int height, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setFixedSize(width, height);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

bool ask(const QString& question, QWidget* parent)
{
    gui::CMessageBox box(QStringLiteral("信息提示"), question, QMessageBox::Ok | QMessageBox::Cancel, 0, parent);
    return box.exec() == QMessageBox::Ok;
}

// The trade "ID"s (first field of the row key) of the ticked rows, in row
// order, joined with ",".
QString tickedIds(const QTableWidget* table)
{
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, CheckColumn);
        if (item && item->checkState() == Qt::Checked)
            ids << item->data(Qt::UserRole).toString().split(QLatin1Char('+')).value(0);
    }
    return ids.join(QLatin1Char(','));
}

// The trade "ID"s of records, joined with ",".
QString idsOf(const QJsonArray& trades)
{
    QStringList ids;
    for (const QJsonValue& value : trades)
        ids << gui::textOf(value.toObject(), "ID");
    return ids.join(QLatin1Char(','));
}

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// ---------------------------------------------------------------- the tab

PrintExpressBase_CBS::PrintExpressBase_CBS(QString account, int payType, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_payType(payType)
    , m_printMark(QStringLiteral("0"))
{
    gui::applySharedStyleSheet(this);
    buildControls();

    m_httpBase = new Client::CHttpBase(this);
    for (const char* action : {kList, kCount, kShops, kAbleMove, kMove, kElecCancel, kElecInfo, kPrintData, kPickup,
                               kRecord, kAddTemplate}) {
        const QString name = QLatin1String(action);
        auto* gate = new gui::RequestGate(
            m_httpBase, name, name == QLatin1String(kList) ? gui::RequestGate::LatestOnly : gui::RequestGate::Every,
            this);
        m_gates.insert(name, gate);
        connect(gate, &gui::RequestGate::replied, this, [this, name](const QByteArray& data, int serial) {
            if (name == QLatin1String(kRecord))
                PrintRuns::instance()->release(m_reportHolds.take(serial));
            if (name == QLatin1String(kPrintData) || name == QLatin1String(kPickup)) {
                printRoadReplied(name, data, serial);
                return;
            }
            const bool afterMove = name == QLatin1String(kCount) && m_countsAfterMove.remove(serial);
            recvSignReadDatas(data, afterMove ? QString::fromLatin1(kCountAfterMove) : name);
        });
        connect(gate, &gui::RequestGate::failed, this, [this, name](int serial) { requestFailed(name, serial); });
    }

    requestPrintCounts(false);
}

PrintExpressBase_CBS::~PrintExpressBase_CBS()
{
    qDebug() << "PrintExpressBase_CBS::~PrintExpressBase_CBS";
    delete m_httpBase;
    m_httpBase = nullptr;
    delete m_templateList;
    m_templateList = nullptr;
}

void PrintExpressBase_CBS::buildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* stateRow = new QHBoxLayout;
    auto* stateCaption = new QLabel(QStringLiteral("<b>打印状态</b>"), this);
    stateCaption->setFixedSize(60, 25);
    stateRow->addWidget(stateCaption);
    stateRow->addSpacing(20);
    m_allStateButton = named(actionButton(QStringLiteral("全部"), 30, 25, this), "m_allStateButton");
    m_unprintedButton = named(actionButton(QStringLiteral("未打印(0)"), 80, 25, this), "m_unprintedButton");
    m_printedButton = named(actionButton(QStringLiteral("已打印(0)"), 80, 25, this), "m_printedButton");
    for (QPushButton* button : {m_allStateButton, m_unprintedButton, m_printedButton})
        button->setFlat(true);
    stateRow->addWidget(m_allStateButton);
    stateRow->addSpacing(5);
    stateRow->addWidget(m_unprintedButton);
    stateRow->addSpacing(5);
    stateRow->addWidget(m_printedButton);
    stateRow->addStretch();
    layout->addLayout(stateRow);
    selectStateButton(2);
    connect(m_allStateButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::printBtn_all_clicked);
    connect(m_unprintedButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::printBtn_no_clicked);
    connect(m_printedButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::printBtn_ok_clicked);

    auto* courierRow = new QHBoxLayout;
    auto* courierCaption = new QLabel(QStringLiteral("<b>快递公司</b>"), this);
    courierCaption->setFixedSize(60, 25);
    courierRow->addWidget(courierCaption);
    courierRow->addSpacing(20);
    m_expNetListWidget = named(new QListWidget(this), "m_expNetListWidget");
    m_expNetListWidget->setViewMode(QListView::IconMode);
    m_expNetListWidget->setFlow(QListView::LeftToRight);
    m_expNetListWidget->setWrapping(true);
    m_expNetListWidget->setMovement(QListView::Static);
    m_expNetListWidget->setResizeMode(QListView::Adjust);
    m_expNetListWidget->setAcceptDrops(false);
    m_expNetListWidget->setItemDelegate(new gui::CNoFocusDelegate(m_expNetListWidget));
    m_expNetListWidget->setCursor(Qt::PointingHandCursor);
    m_expNetListWidget->setStyleSheet(QStringLiteral(
        "QListWidget{background-color:transparent;border: 0px;}QListWidget::item{height:25px;color:#079cab;"
        "background-color:transparent;}QListWidget::item:selected{color:#ffffff;background-color:#ffaa96;}"));
    m_expNetListWidget->setFixedWidth(qMax(1, width() - 70));
    m_expNetListWidget->setFixedHeight(25);
    courierRow->addWidget(m_expNetListWidget);
    courierRow->addStretch();
    layout->addLayout(courierRow);
    connect(m_expNetListWidget, &QListWidget::itemClicked, this, &PrintExpressBase_CBS::expNetListItemClicked);

    auto* filterRow = new QHBoxLayout;
    auto* filterCaption = new QLabel(QStringLiteral("更多条件"), this);
    filterCaption->setFixedSize(60, 25);
    filterRow->addWidget(filterCaption);
    filterRow->addSpacing(20);
    m_shopCombo = named(new QComboBox(this), "m_shopCombo");
    m_shopCombo->addItem(QStringLiteral("筛选店铺"), QString());
    m_billTypeCombo = named(new QComboBox(this), "m_billTypeCombo");
    m_billTypeCombo->addItem(QStringLiteral("筛选面单类型"), QString());
    m_billTypeCombo->addItem(QStringLiteral("传统面单"), QStringLiteral("0"));
    m_billTypeCombo->addItem(QStringLiteral("电子面单"), QStringLiteral("1"));
    m_sendStateCombo = named(new QComboBox(this), "m_sendStateCombo");
    m_sendStateCombo->addItem(QStringLiteral("筛选发货状态"), QString());
    m_sendStateCombo->addItem(QStringLiteral("未发货"), QStringLiteral("0"));
    m_sendStateCombo->addItem(QStringLiteral("已发货"), QStringLiteral("1"));
    for (QComboBox* box : {m_shopCombo, m_billTypeCombo, m_sendStateCombo}) {
        box->setFixedSize(110, 25);
        filterRow->addWidget(box);
    }
    m_cityEdit = named(new gui::CAddressEdit(3, this), "m_cityEdit");
    m_cityEdit->setFixedSize(110, 25);
    m_cityEdit->setPlaceholderText(QStringLiteral("收货城市"));
    filterRow->addWidget(m_cityEdit);
    m_searchEdit = named(new QLineEdit(this), "m_searchEdit");
    m_searchEdit->setFixedSize(110, 25);
    m_searchEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_searchEdit));
    m_searchEdit->setPlaceholderText(QStringLiteral("交易号或快递单号"));
    filterRow->addWidget(m_searchEdit);
    auto* searchButton = named(actionButton(QStringLiteral("查询"), 55, 25, this), "searchButton");
    auto* resetButton = named(actionButton(QStringLiteral("重置"), 55, 25, this), "resetButton");
    filterRow->addWidget(searchButton);
    filterRow->addWidget(resetButton);
    filterRow->addStretch();
    layout->addLayout(filterRow);
    connect(searchButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::searchBtn_clicked);
    connect(resetButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::resetBtn_clicked);
    connect(m_shopCombo, &QComboBox::textHighlighted, this,
            &PrintExpressBase_CBS::shopNameComboHighlighted);

    m_separatorLine = named(new QLabel(this), "m_separatorLine");
    m_separatorLine->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;"));
    m_separatorLine->setFixedSize(qMax(1, width() - 10), 1);
    layout->addWidget(m_separatorLine);

    auto* actionRow = new QHBoxLayout;
    struct Action
    {
        const char* caption;
        const char* name;
        void (PrintExpressBase_CBS::*slot)();
    };
    const Action actions[] = {
        {"撤销至选快递", "revokeButton", &PrintExpressBase_CBS::revokeBtn_clicked},
        {"联想快递单号", "associateButton", &PrintExpressBase_CBS::associateBtn_clicked},
        {"预约电子面单号", "getElecNumButton", &PrintExpressBase_CBS::getElecNumBtn_clicked},
        {"取消电子面单号", "cancelButton", &PrintExpressBase_CBS::cancelBtn_clicked},
        {"打印快递单", "printButton", &PrintExpressBase_CBS::printListBtn_clicked},
    };
    for (const Action& action : actions) {
        auto* button = named(actionButton(QString::fromUtf8(action.caption), 93, 25, this), action.name);
        actionRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, action.slot);
        if (action.slot == &PrintExpressBase_CBS::revokeBtn_clicked)
            m_revokeButton = button;
        else if (action.slot == &PrintExpressBase_CBS::cancelBtn_clicked)
            m_cancelButton = button;
        else if (action.slot == &PrintExpressBase_CBS::getElecNumBtn_clicked)
            m_elecNumButton = button;
        else if (action.slot == &PrintExpressBase_CBS::printListBtn_clicked)
            m_printButton = button;
    }
    auto* templateLink = named(new QLabel(QStringLiteral("<a href ='set' style='text-decoration:underline;font:13px;"
                                                         "color:#079cab'>设置快递单模板</a>"),
                                          this),
                               "templateLink");
    templateLink->setFixedSize(93, 25);
    templateLink->setCursor(Qt::PointingHandCursor);
    actionRow->addWidget(templateLink);
    connect(templateLink, &QLabel::linkActivated, this, [this](const QString&) { setTempBtn_clicked(); });
    if (m_payType == 0) {
        auto* recordLink = named(new QLabel(QStringLiteral("<a href ='notify' style='text-decoration:underline;"
                                                           "font:13px;color:#079cab'>通知取件记录</a>"),
                                            this),
                                 "noticeRecordLink");
        recordLink->setFixedSize(93, 25);
        recordLink->setCursor(Qt::PointingHandCursor);
        actionRow->addWidget(recordLink);
        connect(recordLink, &QLabel::linkActivated, this, [this](const QString&) { GoRecordBtn_clciked(); });
        m_noticeRecordDialog = new printExp::togetexp(this);
        m_noticeRecordDialog->setObjectName(QStringLiteral("m_noticeRecordDialog"));
        m_noticeRecordDialog->hide();
    }
    actionRow->addStretch();
    m_totalLabel = named(new QLabel(QString::fromUtf8(kTotalText).arg(m_totalCount), this), "m_totalLabel");
    m_totalLabel->setFixedSize(100, 27);
    m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    actionRow->addWidget(m_totalLabel);
    actionRow->addSpacing(10);
    layout->addLayout(actionRow);

    m_tradeTable = named(new gui::CTableWidget(true, this), "m_tradeTable");
    const QStringList headers{QString(),
                              QStringLiteral("快递单打印状态"),
                              QStringLiteral("发货状态"),
                              QStringLiteral("打印流水号"),
                              QStringLiteral("交易号"),
                              QStringLiteral("快递单号"),
                              QStringLiteral("快递公司"),
                              QStringLiteral("到达城市"),
                              QStringLiteral("店铺名称"),
                              QStringLiteral("成交时间"),
                              QStringLiteral("面单类型")};
    m_tradeTable->setColumnCount(headers.size());
    m_tradeTable->setHorizontalHeaderLabels(headers);
    m_tradeTable->setColumnWidth(CheckColumn, 25);
    setColumnWidths();
    layout->addWidget(m_tradeTable);
    connect(m_tradeTable, &QTableWidget::cellClicked, this, &PrintExpressBase_CBS::cellClicked);
    layout->addStretch();

    auto* pagingRow = new QHBoxLayout;
    pagingRow->addStretch();
    auto pageButton = [this](const QString& caption, const char* name) {
        auto* button = named(actionButton(caption, 24, 24, this), name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("background-image: url(:/images/page_btn.png);border: 0px;"));
        return button;
    };
    auto* firstButton = pageButton(QStringLiteral("%1  ").arg(QChar(0x300A)), "firstPageButton");
    auto* previousButton = pageButton(QStringLiteral("%1  ").arg(QChar(0x3008)), "previousPageButton");
    m_pageEdit = named(new QLineEdit(QStringLiteral("%1").arg(m_currentPage), this), "m_pageEdit");
    m_pageEdit->setFixedSize(30, 24);
    m_pageEdit->setAlignment(Qt::AlignCenter);
    m_pageEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_pageEdit));
    m_pageEdit->setEnabled(false);
    m_pageCountLabel = named(new QLabel(QStringLiteral("共 0 页"), this), "m_pageCountLabel");
    m_pageCountLabel->setFixedSize(50, 24);
    m_pageCountLabel->setAlignment(Qt::AlignCenter);
    auto* nextButton = pageButton(QStringLiteral("  %1").arg(QChar(0x3009)), "nextPageButton");
    auto* lastButton = pageButton(QStringLiteral("  %1").arg(QChar(0x300B)), "lastPageButton");
    m_pageSizeCombo = named(new QComboBox(this), "m_pageSizeCombo");
    m_pageSizeCombo->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("300"),
                               QStringLiteral("500")});
    m_pageSizeCombo->setFixedSize(50, 24);
    m_rangeLabel = named(new QLabel(QStringLiteral("无数据信息"), this), "m_rangeLabel");
    m_rangeLabel->setFixedSize(150, 24);
    m_rangeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* widget : std::initializer_list<QWidget*>{firstButton, previousButton, m_pageEdit, m_pageCountLabel,
                                                           nextButton, lastButton, m_pageSizeCombo})
        pagingRow->addWidget(widget);
    pagingRow->addStretch();
    pagingRow->addWidget(m_rangeLabel);
    pagingRow->addSpacing(15);
    layout->addLayout(pagingRow);
    layout->addSpacing(15);
    connect(firstButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::startPageBtn_clicked);
    connect(previousButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::prePageBtn_clicked);
    connect(nextButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::nextPageBtn_clicked);
    connect(lastButton, &QPushButton::clicked, this, &PrintExpressBase_CBS::endPageBtn_clicked);
    connect(m_pageSizeCombo, &QComboBox::currentTextChanged, this, &PrintExpressBase_CBS::pageNumComboChanged);
}

void PrintExpressBase_CBS::setColumnWidths()
{
    // The four wide columns share what the fixed ones leave, about 24
    // pixels short of the table's width.
    const int wide = (m_tradeTable->width() - 555) / 4 - 1;
    const int widths[] = {-1, 100, 80, 80, wide, wide, 90, 90, wide, wide, 70};
    for (int column = PrintStateColumn; column <= BillTypeColumn; ++column)
        m_tradeTable->setColumnWidth(column, widths[column]);
}

void PrintExpressBase_CBS::updateExpressInfo(QJsonArray& list)
{
    qDebug() << "PrintExpressBase_CBS::updateExpressInfo";
    m_expressNetList = list;
    emit notifyUpdateExpressInfo(list);
}

int PrintExpressBase_CBS::post(const char* action, const QString& body)
{
    return m_gates.value(QLatin1String(action))->post(body);
}

void PrintExpressBase_CBS::requestFailed(const QString& action, int serial)
{
    m_countsAfterMove.remove(serial);
    if (action == QLatin1String(kRecord))
        PrintRuns::instance()->release(m_reportHolds.take(serial));
    // A failed transfer gives back the button that waited for it.
    if (action == QLatin1String(kAbleMove) || action == QLatin1String(kMove))
        m_revokeButton->setEnabled(true);
    else if (action == QLatin1String(kElecCancel))
        m_cancelButton->setEnabled(true);
    else if (action == QLatin1String(kElecInfo))
        m_elecNumButton->setEnabled(true);
    else if (action == QLatin1String(kPrintData) || action == QLatin1String(kPickup))
        printRoadFailed(action, serial);
}

void PrintExpressBase_CBS::requestPrintCounts(bool afterMove)
{
    const int serial = post(
        kCount, Client::formBody({{QStringLiteral("type"), m_payType == 0 ? QStringLiteral("1") : QStringLiteral("0")}}));
    if (afterMove)
        m_countsAfterMove.insert(serial);
}

void PrintExpressBase_CBS::requestShopList()
{
    post(kShops, QString());
}

void PrintExpressBase_CBS::sendListQuery(bool allFields)
{
    Client::FormFields fields{{QStringLiteral("type"), m_payType == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                              {QStringLiteral("rows"), m_pageSizeCombo->currentText()},
                              {QStringLiteral("page"), QString::number(m_currentPage)},
                              {QStringLiteral("expWaybillprintMark"), m_printMark}};
    if (allFields) {
        fields << qMakePair(QStringLiteral("expNetId"), m_expNetId) << qMakePair(QStringLiteral("shopId"), m_shopId)
               << qMakePair(QStringLiteral("isSended"), m_isSended) << qMakePair(QStringLiteral("isElec"), m_isElec)
               << qMakePair(QStringLiteral("receiverCityId"), m_receiverCityId)
               << qMakePair(QStringLiteral("searchNum"), m_searchNum);
    }
    post(kList, Client::formBody(fields));
}

void PrintExpressBase_CBS::sendSreachRequest()
{
    sendListQuery(true);
}

void PrintExpressBase_CBS::sendFirstPageRequest()
{
    sendListQuery(false);
}

void PrintExpressBase_CBS::initializationPage()
{
    m_totalCount = 0;
    m_totalPages = 0;
    m_printedCount = 0;
    m_unprintedCount = 0;
    m_currentPage = 1;
    m_printMark = QStringLiteral("0");
    m_expNetId.clear();
    m_shopId.clear();
    m_isSended.clear();
    m_isElec.clear();
    m_receiverCityId.clear();
    m_searchNum.clear();
    m_printStateIndex = 2;
    m_operateIds.clear();
    m_cancelIds.clear();

    m_shopCombo->clear();
    m_shopCombo->addItem(QStringLiteral("筛选店铺"), QString());
    m_billTypeCombo->setCurrentIndex(0);
    m_sendStateCombo->setCurrentIndex(0);
    {
        // The reset is one action: the size box going back to "50" must not
        // send a query of its own.
        const QSignalBlocker blocker(m_pageSizeCombo);
        m_pageSizeCombo->setCurrentIndex(0);
    }
    m_cityEdit->clear();
    m_cityEdit->setAreaIds(QString());
    m_searchEdit->clear();
    selectStateButton(2);

    requestPrintCounts(false);
    requestShopList();
    sendFirstPageRequest();
}

void PrintExpressBase_CBS::recvRefreshPage()
{
    requestShopList();
    searchBtn_clicked();
}

void PrintExpressBase_CBS::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous())
        initializationPage();
    QWidget::showEvent(event);
}

void PrintExpressBase_CBS::selectStateButton(int index)
{
    m_allStateButton->setStyleSheet(QLatin1String(index == 0 ? kSelectedStyle : kPlainStyle));
    m_printedButton->setStyleSheet(QLatin1String(index == 1 ? kSelectedStyle : kPlainStyle));
    m_unprintedButton->setStyleSheet(QLatin1String(index == 2 ? kSelectedStyle : kPlainStyle));
}

void PrintExpressBase_CBS::choosePrintState(int index, const QString& mark, const QJsonArray& counts)
{
    m_printStateIndex = index;
    selectStateButton(index);
    if (m_printMark == mark)
        return;
    m_expNetId.clear();
    m_currentPage = 1;
    m_printMark = mark;
    fillExpNetList(counts);
    sendSreachRequest();
}

void PrintExpressBase_CBS::printBtn_all_clicked()
{
    choosePrintState(0, QString(), m_allNetCounts);
}

void PrintExpressBase_CBS::printBtn_no_clicked()
{
    choosePrintState(2, QStringLiteral("0"), m_unprintedNetCounts);
}

void PrintExpressBase_CBS::printBtn_ok_clicked()
{
    choosePrintState(1, QStringLiteral("1"), m_printedNetCounts);
}

void PrintExpressBase_CBS::expNetListItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    m_expNetId = item->data(Qt::UserRole).toString();
    m_currentPage = 1;
    sendSreachRequest();
}

void PrintExpressBase_CBS::searchBtn_clicked()
{
    m_shopId = m_shopCombo->currentData().toString();
    m_isElec = m_billTypeCombo->currentData().toString();
    m_isSended = m_sendStateCombo->currentData().toString();
    m_receiverCityId = m_cityEdit->text().isEmpty() ? QString() : m_cityEdit->areaIds();
    m_searchNum = m_searchEdit->text();
    // New filters start at their first page: the page shown before may not
    // exist under them.
    m_currentPage = 1;
    sendSreachRequest();
}

void PrintExpressBase_CBS::resetBtn_clicked()
{
    initializationPage();
}

void PrintExpressBase_CBS::shopNameComboHighlighted(QString shopName)
{
    QToolTip::showText(QCursor::pos(), gui::CMessageBox::plainText(shopName), m_shopCombo);
}

void PrintExpressBase_CBS::GoRecordBtn_clciked()
{
    if (!m_noticeRecordDialog)
        return;
    m_noticeRecordDialog->RequestRecord();
    m_noticeRecordDialog->show();
}

void PrintExpressBase_CBS::fillShopCombo(const QJsonArray& shops)
{
    m_shopCombo->clear();
    m_shopCombo->addItem(QStringLiteral("筛选店铺"), QString());
    for (const QJsonValue& value : shops) {
        const QJsonObject shop = value.toObject();
        m_shopCombo->addItem(gui::textOf(shop, "SHOPNAME"), gui::textOf(shop, "ID"));
    }
}

// ---------------------------------------------------------------- table, counts, paging

void PrintExpressBase_CBS::fillTradeTable(const QJsonArray& items)
{
    m_tradeTable->clearTable();
    m_tradeTable->setUpdatesEnabled(false);
    m_itemsList = items;
    m_tradeTable->setRowCount(items.size());
    for (int row = 0; row < items.size(); ++row) {
        const QJsonObject record = items.at(row).toObject();
        auto* check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        check->setData(Qt::UserRole, rowKey(record));
        m_tradeTable->setItem(row, CheckColumn, check);
        const QString cells[] = {
            gui::textOf(record, "EXP_WAYBILLPRINT_MARK") == QStringLiteral("1") ? QStringLiteral("已打印")
                                                                         : QStringLiteral("未打印"),
            gui::textOf(record, "CONSIGN_TIME").isEmpty() ? QStringLiteral("未发货") : QStringLiteral("已发货"),
            gui::textOf(record, "PRINT_SERIAL_NUM"),
            gui::textOf(record, "TID"),
            gui::textOf(record, "EXP_WAYBILL_NUM"),
            gui::textOf(record, "NET_NAME"),
            gui::textOf(record, "RECEIVER_CITY"),
            gui::textOf(record, "SHOP_NAME"),
            gui::textOf(record, "PAY_TIME"),
            gui::textOf(record, "ELEC_FLAG") == QStringLiteral("1") ? QStringLiteral("电子面单")
                                                             : QStringLiteral("传统面单"),
        };
        for (int column = PrintStateColumn; column <= BillTypeColumn; ++column)
            m_tradeTable->setItem(row, column, tradeItem(cells[column - 1]));
    }
    m_tradeTable->setUpdatesEnabled(true);
    m_tradeTable->selectRow(0);

    m_totalLabel->setText(QString::fromUtf8(kTotalText).arg(m_totalCount));
    m_pageEdit->setText(QStringLiteral("%1").arg(m_currentPage));
    m_pageCountLabel->setText(QStringLiteral("共 %1 页").arg(m_totalPages));
    if (m_totalCount == 0) {
        m_rangeLabel->setText(QStringLiteral("无数据显示"));
    } else {
        const int rows = m_pageSizeCombo->currentText().toInt();
        // The page may be the reply's last one, however far: counted in 64 bits.
        const qint64 first = qMin(qint64(m_currentPage - 1) * rows + 1, qint64(m_totalCount));
        const qint64 last = qMin(qint64(m_currentPage) * rows, qint64(m_totalCount));
        m_rangeLabel->setText(QStringLiteral("%1-%2   共 %3 条").arg(first).arg(last).arg(m_totalCount));
    }
}

void PrintExpressBase_CBS::updatePrintCounts(const QJsonObject& data)
{
    m_printedCount = number(data, "COUNTPRINTED");
    m_unprintedCount = number(data, "COUNTNOPRINT");
    m_allNetCounts = data.value(QStringLiteral("ALLPRINTEDNETLIST")).toArray();
    m_printedNetCounts = data.value(QStringLiteral("PRINTEDNETLIST")).toArray();
    m_unprintedNetCounts = data.value(QStringLiteral("NOPRINTNETLIST")).toArray();
    const QString count = gui::textOf(data, m_payType == 0 ? "COUNTONLINE" : "COUNTHD");
    const QString caption = m_payType == 0 ? QStringLiteral("在线支付") : QStringLiteral("货到付款");
    setWindowTitle(count.toInt() < 1 ? caption : caption + QStringLiteral("(%1)").arg(count));
    refreshStateButtons();
}

void PrintExpressBase_CBS::refreshStateButtons()
{
    m_unprintedButton->setText(QStringLiteral("未打印(%1)").arg(m_unprintedCount));
    m_printedButton->setText(QStringLiteral("已打印(%1)").arg(m_printedCount));
    const QJsonArray* lists[] = {&m_allNetCounts, &m_printedNetCounts, &m_unprintedNetCounts};
    if (m_printStateIndex >= 0 && m_printStateIndex <= 2)
        fillExpNetList(*lists[m_printStateIndex]);
}

void PrintExpressBase_CBS::fillExpNetList(QJsonArray counts)
{
    m_expNetListWidget->clear();
    const QFontMetrics metrics(m_expNetListWidget->font());
    auto* all = new QListWidgetItem(QStringLiteral("全部"), m_expNetListWidget);
    int sum = metrics.horizontalAdvance(all->text()) + 10;
    bool selected = false;
    for (const QJsonValue& value : counts) {
        const QJsonObject entry = value.toObject();
        auto* item = new QListWidgetItem(
            QStringLiteral("%1(%2)").arg(gui::textOf(entry, "NETNAME"), gui::textOf(entry, "COUNT")), m_expNetListWidget);
        item->setData(Qt::UserRole, gui::textOf(entry, "NETID"));
        if (gui::textOf(entry, "NETID") == m_expNetId) {
            item->setSelected(true);
            m_expNetListWidget->setCurrentItem(item);
            selected = true;
        }
        sum += metrics.horizontalAdvance(item->text()) + 10;
    }
    if (!selected) {
        m_expNetId.clear();
        m_expNetListWidget->setCurrentItem(all);
        all->setSelected(true);
    }
    const int stripWidth = qMax(1, m_expNetListWidget->width());
    const int lines = sum / stripWidth + (sum % stripWidth ? 1 : 0);
    m_expNetListWidget->setFixedHeight(lines * 25);
    m_tradeTable->setFixedHeight(qMax(0, height() - lines * 25 - 180));
}

void PrintExpressBase_CBS::cellClicked(int row, int column)
{
    qDebug() << "PrintExpressBase_CBS::cellClicked" << row << column;
    if (column != CheckColumn || row < 0)
        return;
    const QTableWidgetItem* item = m_tradeTable->item(row, CheckColumn);
    if (item && item->checkState() == Qt::Unchecked)
        m_tradeTable->setHeadChecked(false);
}

void PrintExpressBase_CBS::startPageBtn_clicked()
{
    if (m_currentPage > 1) {
        m_currentPage = 1;
        sendSreachRequest();
    }
}

void PrintExpressBase_CBS::prePageBtn_clicked()
{
    if (m_currentPage > 1) {
        --m_currentPage;
        sendSreachRequest();
    }
}

void PrintExpressBase_CBS::nextPageBtn_clicked()
{
    if (m_currentPage < m_totalPages) {
        ++m_currentPage;
        sendSreachRequest();
    }
}

void PrintExpressBase_CBS::endPageBtn_clicked()
{
    if (m_currentPage < m_totalPages) {
        m_currentPage = m_totalPages;
        sendSreachRequest();
    }
}

void PrintExpressBase_CBS::pageNumComboChanged(QString)
{
    m_currentPage = 1;
    sendSreachRequest();
}

void PrintExpressBase_CBS::resizeEvent(QResizeEvent* event)
{
    m_expNetListWidget->setFixedWidth(qMax(1, width() - 70));
    m_separatorLine->setFixedSize(qMax(1, width() - 10), 1);
    m_tradeTable->setFixedSize(qMax(0, width() - 15), qMax(0, height() - m_expNetListWidget->height() - 180));
    setColumnWidths();
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- routing and revoke

void PrintExpressBase_CBS::recvSignReadDatas(QByteArray data, QString strMark)
{
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    QJsonObject payload = reply.value(QStringLiteral("DATA")).toObject();
    const bool success = result == QLatin1String("success");
    const bool error = result == QLatin1String("error");
    const QString message = gui::textOf(payload, "MSG");

    if (strMark == QLatin1String(kList)) {
        if (!success)
            return;
        m_totalCount = number(payload, "TOTALCOUNT");
        m_totalPages = number(payload, "TOTALPAGE");
        m_expNetIdMap = payload.value(QStringLiteral("EXPNETIDMAP")).toArray();
        fillTradeTable(payload.value(QStringLiteral("ITEMSLIST")).toArray());
    } else if (strMark == QLatin1String(kCount)) {
        if (success)
            updatePrintCounts(payload);
    } else if (strMark == QLatin1String(kCountAfterMove)) {
        if (success)
            updatePrintCounts(payload);
        sendSreachRequest();
    } else if (strMark == QLatin1String(kShops)) {
        if (success)
            fillShopCombo(payload.value(QStringLiteral("SHOPLIST")).toArray());
    } else if (strMark == QLatin1String(kAbleMove)) {
        m_revokeButton->setEnabled(true);
        if (success)
            checkMoveToChange(payload);
        else
            gui::showInformation(error ? message : QStringLiteral("撤销失败！"), this);
    } else if (strMark == QLatin1String(kMove)) {
        m_revokeButton->setEnabled(true);
        if (success && gui::textOf(payload, "DORESULT") == QLatin1String("true")) {
            requestPrintCounts(true);
            gui::showInformation(QStringLiteral("撤销成功！"), this);
        } else {
            gui::showInformation(error ? message : QStringLiteral("撤销失败！"), this);
        }
    } else if (strMark == QLatin1String(kElecCancel)) {
        m_cancelButton->setEnabled(true);
        if (error) {
            gui::showInformation(message, this);
            return;
        }
        sendSreachRequest();
        if (!success)
            gui::showInformation(QStringLiteral("取消电子面单号失败！"), this);
    } else if (strMark == QLatin1String(kRecord)) {
        if (success)
            return;
        // The service refused to record the print: say why, then show the
        // service's own state again.
        if (error)
            gui::showInformation(message, this);
        sendSreachRequest();
    } else if (strMark == QLatin1String(kElecInfo)) {
        m_elecNumButton->setEnabled(true);
        if (success)
            openElecNumDialog(payload);
        else if (error)
            gui::showInformation(message, this);
    }
}

void PrintExpressBase_CBS::revokeBtn_clicked()
{
    const QString ids = tickedIds(m_tradeTable);
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要进行操作的订单！"), this);
        return;
    }
    if (PrintRuns::instance()->refuseHeld(ids, QStringLiteral("包含打印中的订单，无法撤销！"), this))
        return;
    m_operateIds = ids;
    // The revoke moves trades: its button waits for the last answer.
    m_revokeButton->setEnabled(false);
    post(kAbleMove, Client::formBody({{QStringLiteral("ids"), ids}}));
}

void PrintExpressBase_CBS::checkMoveToChange(QJsonObject& data)
{
    const QString result = gui::textOf(data, "DORESULT");
    if (result == QLatin1String("1")) {
        requestMoveToChange();
    } else if (result == QLatin1String("2")) {
        if (ask(QStringLiteral("选择的交易中包括已打印的交易，如果撤销，已打印的快递单将会作废，确定继续吗？"), this))
            requestMoveToChange();
    } else if (result == QLatin1String("3")) {
        gui::showInformation(QStringLiteral("交易中有打印中的交易，无法撤销！"), this);
    } else if (result == QLatin1String("4")) {
        gui::showInformation(QStringLiteral("既有已打印的交易又有打印中的交易，无法撤销！"), this);
    } else if (result == QLatin1String("5")) {
        gui::showInformation(QStringLiteral("含有已通知取件的交易，无法撤销！"), this);
    } else if (result == QLatin1String("6")) {
        gui::showInformation(QStringLiteral("含有已标记发货的交易，无法撤销！"), this);
    }
}

void PrintExpressBase_CBS::requestMoveToChange()
{
    // A run may have taken them while the service or the question was asked.
    if (PrintRuns::instance()->refuseHeld(m_operateIds, QStringLiteral("包含打印中的订单，无法撤销！"), this))
        return;
    m_revokeButton->setEnabled(false);
    post(kMove, Client::formBody({{QStringLiteral("ids"), m_operateIds}}));
}

// ---------------------------------------------------------------- waybill numbers

bool PrintExpressBase_CBS::chooseTrades(bool associate)
{
    QJsonArray selection;
    QString courier;
    QString shop;
    bool shopTaken = false;
    bool printed = false;
    bool mixedCouriers = false;
    for (int row = 0; row < m_tradeTable->rowCount(); ++row) {
        const QTableWidgetItem* check = m_tradeTable->item(row, CheckColumn);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        const QStringList key = check->data(Qt::UserRole).toString().split(QLatin1Char('+'));
        const QString id = key.value(0);
        const QString netId = key.value(5);
        for (const QJsonValue& value : qAsConst(m_itemsList)) {
            const QJsonObject record = value.toObject();
            if (gui::textOf(record, "ID") != id)
                continue;
            if (selection.isEmpty() || netId == courier) {
                courier = netId;
                selection.append(record);
            } else {
                mixedCouriers = true;
            }
            break;
        }
        const QTableWidgetItem* state = m_tradeTable->item(row, PrintStateColumn);
        if (state && state->text() == QStringLiteral("已打印"))
            printed = true;
        if (associate) {
            const QTableWidgetItem* kind = m_tradeTable->item(row, BillTypeColumn);
            if (kind && kind->text() == QStringLiteral("电子面单")) {
                gui::showInformation(QStringLiteral("所选交易包含电子面单，不能联想单号！"), this);
                return false;
            }
        } else {
            const QTableWidgetItem* shopItem = m_tradeTable->item(row, ShopColumn);
            const QString rowShop = shopItem ? shopItem->text() : QString();
            if (!shopTaken) {
                shop = rowShop;
                shopTaken = true;
            } else if (rowShop != shop) {
                shop.clear();
                break;
            }
        }
    }
    if (mixedCouriers) {
        gui::showInformation(QStringLiteral("请选择相同快递公司的订单！"), this);
        return false;
    }
    if (selection.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要进行操作的订单！"), this);
        return false;
    }
    if (!associate && shop.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择相同店铺的订单！"), this);
        return false;
    }
    if (PrintRuns::instance()->refuseHeld(idsOf(selection),
                                          associate ? QStringLiteral("包含打印中的订单，不能联想单号！")
                                                    : QStringLiteral("包含打印中的订单，不能预约电子面单号！"),
                                          this))
        return false;
    m_selectedTrades = selection;
    if (printed) {
        const QString question = associate ? QStringLiteral("选择的交易中包括已打印的交易，如果联想快递单号，<br>"
                                                            "已打印的快递单将会作废，确定继续吗？")
                                           : QStringLiteral("选择的交易中包括已打印的交易，如果预约电子面单号，<br>"
                                                            "已打印的快递单将会作废，确定继续吗？");
        if (!ask(question, this))
            return false;
    }
    return true;
}

void PrintExpressBase_CBS::associateBtn_clicked()
{
    if (!chooseTrades(true))
        return;
    auto* dialog = new CreateNetNum(m_selectedTrades, this);
    keepNumberDialog(dialog);
    connect(dialog, &CreateNetNum::notifyCreateFinished, this, &PrintExpressBase_CBS::sendSreachRequest);
    dialog->show();
}

// The number dialog before goes as the next opens: one kept, not one per
// click, and a closed one still hears the answer to its save. Both are modal,
// so the one before is closed by then.
void PrintExpressBase_CBS::keepNumberDialog(QDialog* dialog)
{
    if (m_numberDialog && !m_numberDialog->isVisible())
        m_numberDialog->deleteLater();
    m_numberDialog = dialog;
}

void PrintExpressBase_CBS::getElecNumBtn_clicked()
{
    if (chooseTrades(false))
        requestElecServiceInfo(m_selectedTrades);
}

void PrintExpressBase_CBS::requestElecServiceInfo(QJsonArray trades)
{
    if (trades.isEmpty())
        return;
    const QJsonObject first = trades.first().toObject();
    // One dialog per click: the button waits for the subscriptions' answer.
    m_elecNumButton->setEnabled(false);
    post(kElecInfo, Client::formBody({{QStringLiteral("netId"), gui::textOf(first, "NET_ID")},
                                      {QStringLiteral("shopId"), gui::textOf(first, "SHOP_ID")}}));
}

void PrintExpressBase_CBS::openElecNumDialog(const QJsonObject& data)
{
    // A print may have taken the trades while the subscriptions were asked.
    if (PrintRuns::instance()->refuseHeld(idsOf(m_selectedTrades), QStringLiteral("包含打印中的订单，不能预约电子面单号！"),
                                          this))
        return;
    const QJsonArray subscriptions = data.value(QStringLiteral("INFO"))
                                         .toObject()
                                         .value(QStringLiteral("WLB_WAYBILL_I_SEARCH_RESPONSE"))
                                         .toObject()
                                         .value(QStringLiteral("SUBSCRIBTIONS"))
                                         .toObject()
                                         .value(QStringLiteral("WAYBILL_APPLY_SUBSCRIPTION_INFO"))
                                         .toArray();
    if (subscriptions.isEmpty()) {
        gui::showInformation(QStringLiteral("当前快递公司未开通电子面单服务！"), this);
        return;
    }
    auto* dialog = new CreateElecNum(m_selectedTrades, subscriptions, this);
    keepNumberDialog(dialog);
    connect(dialog, &CreateElecNum::notifyCreateFinished, this, &PrintExpressBase_CBS::sendSreachRequest);
    dialog->exec();
}

void PrintExpressBase_CBS::cancelBtn_clicked()
{
    const QString ids = tickedIds(m_tradeTable);
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要进行操作的订单！"), this);
        return;
    }
    if (PrintRuns::instance()->refuseHeld(ids, QStringLiteral("包含打印中的订单，不能取消电子面单号！"), this))
        return;
    m_cancelIds = ids;
    if (!ask(QStringLiteral("电子面单号取消之后，需要重新预约单号才能打印，<br>取消的单号作废！您确定要取消吗？"), this))
        return;
    // A run may have taken them while the question was open.
    if (PrintRuns::instance()->refuseHeld(m_cancelIds, QStringLiteral("包含打印中的订单，不能取消电子面单号！"), this))
        return;
    m_cancelButton->setEnabled(false);
    post(kElecCancel, Client::formBody({{QStringLiteral("ids"), m_cancelIds}}));
}

// ---------------------------------------------------------------- print road

void PrintExpressBase_CBS::printListBtn_clicked()
{
    PrintAttempt attempt;
    bool somePrinted = false;
    bool allBound = true;
    for (int row = 0; row < m_tradeTable->rowCount(); ++row) {
        const QTableWidgetItem* check = m_tradeTable->item(row, CheckColumn);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        const QStringList key = check->data(Qt::UserRole).toString().split(QLatin1Char('+'));
        if (attempt.netId.isEmpty() || attempt.netId == key.value(5)) {
            attempt.netId = key.value(5);
        } else {
            gui::showInformation(QStringLiteral("请选择相同快递公司的订单！"), this);
            return;
        }
        if (!attempt.ids.isEmpty())
            attempt.ids += QLatin1Char(',');
        attempt.ids += key.value(0);
        if (m_tradeTable->item(row, PrintStateColumn)->text() == QStringLiteral("已打印"))
            somePrinted = true;
        if (m_tradeTable->item(row, WaybillColumn)->text().isEmpty())
            allBound = false;
        const QString kind = m_tradeTable->item(row, BillTypeColumn)->text();
        if (attempt.billType.isEmpty() || attempt.billType == kind) {
            attempt.billType = kind;
        } else {
            gui::showInformation(QStringLiteral("所选交易中包含多种面单类型，不能一起打印！"), this);
            return;
        }
    }
    if (!allBound) {
        gui::showInformation(QStringLiteral("请先绑定快递单号，再进行打印！"), this);
        return;
    }
    if (attempt.ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要进行操作的订单！"), this);
        return;
    }
    // Another waybill run holds them; a packing-list run does not.
    if (PrintRuns::instance()->refuseHeld(attempt.ids, QStringLiteral("包含打印中的订单，不能重复打印！"), this,
                                          PrintRuns::Waybill))
        return;
    if (somePrinted
        && !ask(QStringLiteral("选择的交易中包括已打印的交易，如果继续打印，<br>已打印的快递单将会作废，确定继续吗？"),
                this))
        return;

    for (const QJsonValue& value : qAsConst(m_expNetIdMap)) {
        const QJsonObject entry = value.toObject();
        if (gui::textOf(entry, "NAME") == attempt.netId) {
            attempt.courierName = gui::textOf(entry, "VALUE");
            break;
        }
    }
    QList<QSqlRecord> rows;
    if (sql::sqlOperation::GetInstance()->select(QStringLiteral("t_express_template"),
                                                 QStringLiteral("company_name=?"), QVariantList{attempt.courierName},
                                                 rows)
        < 0) {
        gui::showInformation(Print::TemplateLists::readFailure(), this);
        return;
    }
    if (rows.isEmpty()) {
        gui::showInformation(QStringLiteral("未找到打印模板，请先配置打印模板！"), this);
        return;
    }
    requestPrintData(attempt);
}

void PrintExpressBase_CBS::requestPrintData(PrintAttempt attempt)
{
    // Another run may have taken them while the question was open.
    if (PrintRuns::instance()->refuseHeld(attempt.ids, QStringLiteral("包含打印中的订单，不能重复打印！"), this,
                                          PrintRuns::Waybill))
        return;
    // One press, one road: the button waits until the road has ended. The
    // trades are held from now: the window prints the numbers its print
    // data is fetched with.
    m_printButton->setEnabled(false);
    attempt.hold = PrintRuns::instance()->holdOnItsWay(this, attempt.ids, PrintRuns::Waybill);
    m_printDataAttempts.insert(post(kPrintData, Client::formBody({{QStringLiteral("ids"), attempt.ids}})), attempt);
}

void PrintExpressBase_CBS::printRoadReplied(const QString& action, const QByteArray& data, int serial)
{
    const QJsonObject reply = gui::replyObject(data);
    const bool success = gui::replySucceeded(reply);
    const bool error = gui::textOf(reply, "RESULT") == QLatin1String("error");
    const QJsonObject payload = gui::replyData(reply);
    if (action == QLatin1String(kPrintData)) {
        if (!m_printDataAttempts.contains(serial))
            return;
        PrintAttempt attempt = m_printDataAttempts.take(serial);
        attempt.trades = payload.value(QStringLiteral("LIST")).toArray();
        // The runs were ended meanwhile (a log off): nothing opens.
        if (success && !attempt.trades.isEmpty() && PrintRuns::instance()->stillHeld(attempt.hold)) {
            m_pickupAttempts.insert(post(kPickup, Client::formBody({{QStringLiteral("netId"), attempt.netId}})),
                                    attempt);
            return;
        }
        PrintRuns::instance()->release(attempt.hold);
        m_printButton->setEnabled(true);
        if (!success)
            gui::showInformation(error ? gui::textOf(payload, "MSG") : QStringLiteral("启动打印失败！"), this);
        return;
    }
    if (!m_pickupAttempts.contains(serial))
        return;
    // The attempt holds its trades until its window does, through the
    // pick-up prompt and any box; the page may be gone after them.
    const PrintAttempt attempt = m_pickupAttempts.value(serial);
    QPointer<PrintExpressBase_CBS> self(this);
    if (success && PrintRuns::instance()->stillHeld(attempt.hold))
        createPrintWindow(attempt, payload);
    else if (error)
        gui::showInformation(gui::textOf(payload, "MSG"), this);
    if (!self)
        return;
    m_pickupAttempts.remove(serial);
    PrintRuns::instance()->release(attempt.hold);
    m_printButton->setEnabled(true);
}

void PrintExpressBase_CBS::printRoadFailed(const QString& action, int serial)
{
    QHash<int, PrintAttempt>& waiting = action == QLatin1String(kPrintData) ? m_printDataAttempts : m_pickupAttempts;
    if (!waiting.contains(serial))
        return;
    PrintRuns::instance()->release(waiting.take(serial).hold);
    m_printButton->setEnabled(true);
}

void PrintExpressBase_CBS::createPrintWindow(PrintAttempt attempt, const QJsonObject& data)
{
    if (!data.isEmpty() && gui::textOf(data, "ISNOTICE") != QLatin1String("true")) {
        QPointer<PrintExpressBase_CBS> self(this);
        QPointer<CNotifyExpress_CBS> prompt = new CNotifyExpress_CBS(attempt.netId, data, this);
        prompt->exec();
        if (!self)
            return;
        if (prompt)
            prompt->freeWhenAnswered();
        // Ended while the prompt was open.
        if (!PrintRuns::instance()->stillHeld(attempt.hold))
            return;
    }
    if (attempt.courierName.isEmpty()) {
        for (const QJsonValue& value : qAsConst(m_allNetCounts)) {
            const QJsonObject entry = value.toObject();
            if (gui::textOf(entry, "NETID") == attempt.netId) {
                attempt.courierName = gui::textOf(entry, "NETNAME");
                break;
            }
        }
    }
    QString payment = m_payType == 0 ? QStringLiteral("在线支付") : QStringLiteral("货到付款");
    const QuireFold::ModelType type =
        attempt.billType == QStringLiteral("电子面单") ? QuireFold::ModelType(2) : QuireFold::ModelType(0);
    auto* window = new QuireFold(attempt.courierName, payment, attempt.trades, type, this);
    if (!window->isVisible()) {
        const bool unread = window->templatesUnread();
        delete window;  // no template, or the store could not be read: it closed at once
        if (unread)
            gui::showInformation(Print::TemplateLists::readFailure(), this);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->m_operatorName = m_account;
    m_printWindows.removeAll(nullptr);
    m_printWindows.append(window);
    PrintRuns::instance()->addWindow(window, PrintRuns::Waybill);
    connect(window, &QuireFold::notifyPrintState, this, &PrintExpressBase_CBS::recvNotifyPrintState,
            Qt::DirectConnection);
    connect(window, &QuireFold::notifyWindowClose, this, &PrintExpressBase_CBS::recvPrintWindowClose,
            Qt::DirectConnection);
    connect(window, &QuireFold::checkPrinterState, this, &PrintExpressBase_CBS::checkPrinterState,
            Qt::DirectConnection);
    window->move(100, 100);
    window->show();
}

void PrintExpressBase_CBS::checkPrinterState(QWidget* object, QString printerName)
{
    qDebug() << "PrintExpressBase_CBS::checkPrinterState";
    answerPrinterCheck(m_printWindows, qobject_cast<QuireFold*>(object), printerName);
}

void PrintExpressBase_CBS::recvPrintWindowClose(QWidget*)
{
}

void PrintExpressBase_CBS::recvNotifyPrintState(QWidget*, QString tradeID, int state, int)
{
    for (int row = 0; row < m_tradeTable->rowCount(); ++row) {
        const QTableWidgetItem* check = m_tradeTable->item(row, CheckColumn);
        if (!check || check->data(Qt::UserRole).toString().split(QLatin1Char('+')).value(0) != tradeID)
            continue;
        QTableWidgetItem* cell = m_tradeTable->item(row, PrintStateColumn);
        cell->setForeground(QColor(QStringLiteral("green")));
        cell->setText(state == 0 ? QStringLiteral("打印中") : QStringLiteral("已打印"));
        break;
    }
    if (state == 1)
        recordWayBillPrint(tradeID, 1);
}

void PrintExpressBase_CBS::recordWayBillPrint(QString ids, int flag)
{
    const int serial =
        post(kRecord, Client::formBody({{QStringLiteral("ids"), ids}, {QStringLiteral("flag"), QString::number(flag)}}));
    m_reportHolds.insert(serial, PrintRuns::instance()->reportOnItsWay(this));
}

void PrintExpressBase_CBS::setTempBtn_clicked()
{
    if (!m_templateList) {
        m_templateList = new ConfigExpressList(m_expressNetList, this);
        connect(this, &PrintExpressBase_CBS::notifyUpdateExpressInfo, m_templateList,
                &ConfigExpressList::recvUpdateExpressInfo);
    }
    m_templateList->setNetCookie(Cookie::CookieHolder::GetInstance()->allCookies());
    if (m_templateList->isMinimized())
        m_templateList->showNormal();
    else
        m_templateList->show();
    m_templateList->raise();
}

void PrintExpressBase_CBS::recvSaveTemplate(QString data, int type)
{
    const QJsonObject model = QJsonDocument::fromJson(data.toUtf8()).object();
    post(kAddTemplate, Client::formBody({{QStringLiteral("templateImage"), gui::textOf(model, "IMAGENAME")},
                                         {QStringLiteral("templateInfo"), data},
                                         {QStringLiteral("codMark"), gui::textOf(model, "CODMARK")},
                                         {QStringLiteral("templateName"), gui::textOf(model, "TEMPLATENAME")},
                                         {QStringLiteral("deliCompany"), gui::textOf(model, "EXPNETID")},
                                         {QStringLiteral("timeFormSet"), QStringLiteral("yyyy-MM-dd HH:mm:ss")},
                                         {QStringLiteral("pubtempId"), QString()},
                                         {QStringLiteral("isPublic"), QStringLiteral("0")},
                                         {QStringLiteral("elecFlag"), QString::number(type)}}));
}

// ---------------------------------------------------------------- the frame

PrintExpress_CBS::PrintExpress_CBS(QString account, QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setFixedSize(qMax(1, width() - 20), qMax(1, height() - 10));
    m_tabWidget->move(10, 10);

    m_onlinePage = new PrintExpressBase_CBS(account, 0, gui::tabPageParent(m_tabWidget));
    m_onlinePage->setObjectName(QStringLiteral("m_onlinePage"));
    m_onlinePage->setWindowTitle(QStringLiteral("在线支付"));
    m_tabWidget->addTab(m_onlinePage, m_onlinePage->windowTitle());
    m_codPage = new PrintExpressBase_CBS(account, 1, gui::tabPageParent(m_tabWidget));
    m_codPage->setObjectName(QStringLiteral("m_codPage"));
    m_codPage->setWindowTitle(QStringLiteral("货到付款"));
    m_tabWidget->addTab(m_codPage, m_codPage->windowTitle());

    for (PrintExpressBase_CBS* page : {m_onlinePage, m_codPage}) {
        connect(page, &QWidget::windowTitleChanged, this, &PrintExpress_CBS::pageTitleChanged);
        connect(this, &PrintExpress_CBS::initializationPage, page, &PrintExpressBase_CBS::initializationPage);
        connect(this, &PrintExpress_CBS::notifyRefreshPage, page, &PrintExpressBase_CBS::recvRefreshPage);
    }
}

PrintExpress_CBS::~PrintExpress_CBS() = default;

void PrintExpress_CBS::recvUpdateExpressInfo(QJsonArray& jaExpressList)
{
    qDebug() << "PrintExpress_CBS::recvUpdateExpressInfo";
    m_onlinePage->updateExpressInfo(jaExpressList);
    m_codPage->updateExpressInfo(jaExpressList);
}

void PrintExpress_CBS::recvChangeTabIndex(int index)
{
    if (index == 0 || index == 1)
        m_tabWidget->setCurrentIndex(index);
}

void PrintExpress_CBS::pageTitleChanged(QString)
{
    m_tabWidget->setTabText(0, m_onlinePage->windowTitle());
    m_tabWidget->setTabText(1, m_codPage->windowTitle());
}

void PrintExpress_CBS::resizeEvent(QResizeEvent* event)
{
    m_tabWidget->setFixedSize(qMax(1, width() - 20), qMax(1, height() - 10));
    QWidget::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
