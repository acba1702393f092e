#include "pendingTrade_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/caddressedit.h"
#include "control_base/cdateedit.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"
#include "trade/messengerlink.h"
#include "trade/pendingTradeDetail_cbs.h"
#include "trade/richtextdelegate.h"
#include "trade/setMergedInfo_cbs.h"
#include "trade/tradecell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace ZORVA {
namespace trade {

namespace {
const char kListAction[] = "queryWaitSendGoodsOrderProcessMainAction";
const char kShopAction[] = "queryShopInfo";
const char kMergeAction[] = "mergeTradeOrderProcessMainAction";
const char kUndoMergeAction[] = "undoMergeTradeOrderProcessMainAction";
const char kSuspendAction[] = "suspendTradeOrderProcessMainAction";
const char kRestoreAction[] = "restoreTradeOrderProcessMainAction";
const char kToCourierAction[] = "goExpressChooseExpressAction";
const char kAll[] = "全部";

const char kDatePattern[] =
    "(([0-9]{3}[1-9]|[0-9]{2}[1-9][0-9]{1}|[0-9]{1}[1-9][0-9]{2}|[1-9][0-9]{3})-(((0[13578]|1[02])-(0[1-9]|[12]["
    "0-9]|3[01]))|((0[469]|11)-(0[1-9]|[12][0-9]|30))|(02-(0[1-9]|[1][0-9]|2[0-8]))))|((([0-9]{2})(0[48]|[2468]["
    "048]|[13579][26])|((0[48]|[2468][048]|[3579][26])00))-02-29)";
const char kDateFormat[] = "yyyy-MM-dd";

const QStringList& tabTitles()
{
    static const QStringList titles{QStringLiteral("在线支付"), QStringLiteral("货到付款"), QStringLiteral("暂缓发货")};
    return titles;
}

struct Badge
{
    const char* key;
    const char* text;
};
// Tested and shown in this order.
const Badge kBadges[] = {
    {"ADDRESS_ERROR_FLAG5", "  <font color='#FFFFFF'><b style='background-color:lightpink'>址</b></font>"},
    {"SPLIT_MERGE_FLAG", "  <font color='#FFFFFF'><b style='background-color:blue'>合</b></font>"},
    {"MERGECOUNT", "  <font color='#FFFFFF'><b style='background-color:lightblue'>可</b></font>"},
    {"SELLER_MEMO_FLAG1", "  <font color='#FFFFFF'><b style='background-color:lightgreen'>备</b></font>"},
    {"HAS_BUYER_MESSAGE", "  <font color='#FFFFFF'><b style='background-color:orange'>留</b></font>"},
    {"HAS_REFUND", "  <font color='#FFFFFF'><b style='background-color:orange'>退</b></font>"},
};

int number(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toInt();
}

bool isDate(const QString& text)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(kDatePattern)));
    return re.match(text).hasMatch();
}

QLabel* fixedLabel(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(width, 25);
    label->setAlignment(alignment);
    return label;
}

QLabel* rightLabel(const QString& text, int width, QWidget* parent)
{
    return fixedLabel(text, width, Qt::AlignRight | Qt::AlignVCenter, parent);
}

QLabel* centredLabel(const QString& text, int width, QWidget* parent)
{
    return fixedLabel(text, width, Qt::AlignCenter, parent);
}

void addCaptioned(QHBoxLayout* row, QLabel* caption, QWidget* field)
{
    row->addWidget(caption);
    row->addWidget(field);
}

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// ---------------------------------------------------------------- page

PendingTrade_CBS::PendingTrade_CBS(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);
    resize(1200, 760);

    m_tabWidget = named(new QTabWidget(this), "m_tabWidget");
    m_tabWidget->setFixedSize(width() - 20, height() - 10);
    m_tabWidget->move(10, 10);

    PendingTradeBase_CBS** tabs[] = {&m_onlineTab, &m_codTab, &m_suspendTab};
    for (int mode = 0; mode < 3; ++mode) {
        auto* tab = new PendingTradeBase_CBS(mode, gui::tabPageParent(m_tabWidget));
        tab->setWindowTitle(tabTitles().at(mode));
        m_tabWidget->addTab(tab, tab->windowTitle());
        *tabs[mode] = tab;
    }

    connect(m_onlineTab, &PendingTradeBase_CBS::notifyRefreshPage, m_suspendTab, &PendingTradeBase_CBS::recvRefreshPage);
    connect(m_codTab, &PendingTradeBase_CBS::notifyRefreshPage, m_suspendTab, &PendingTradeBase_CBS::recvRefreshPage);
    connect(m_suspendTab, &PendingTradeBase_CBS::notifyRefreshPage, m_onlineTab, &PendingTradeBase_CBS::recvRefreshPage);
    connect(m_suspendTab, &PendingTradeBase_CBS::notifyRefreshPage, m_codTab, &PendingTradeBase_CBS::recvRefreshPage);
    for (PendingTradeBase_CBS* tab : {m_onlineTab, m_codTab, m_suspendTab}) {
        connect(tab, &QWidget::windowTitleChanged, this, &PendingTrade_CBS::pageTitleChanged);
        connect(this, &PendingTrade_CBS::initializationPage, tab, &PendingTradeBase_CBS::initializationPage);
        connect(this, &PendingTrade_CBS::notifyRefreshPage, tab, &PendingTradeBase_CBS::recvRefreshPage);
    }
}

void PendingTrade_CBS::recvChangeTabIndex(int index)
{
    if (index >= 0 && index <= 2)
        m_tabWidget->setCurrentIndex(index);
}

void PendingTrade_CBS::pageTitleChanged(const QString&)
{
    m_tabWidget->setTabText(0, m_onlineTab->windowTitle());
    m_tabWidget->setTabText(1, m_codTab->windowTitle());
    m_tabWidget->setTabText(2, m_suspendTab->windowTitle());
}

void PendingTrade_CBS::resizeEvent(QResizeEvent* event)
{
    m_tabWidget->setFixedSize(width() - 20, height() - 10);
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- tab

PendingTradeBase_CBS::PendingTradeBase_CBS(int mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    gui::applySharedStyleSheet(this);

    m_digitsValidator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this);
    m_moneyValidator = new QRegExpValidator(
        QRegExp(QStringLiteral("^(([1-9]\\d*(\\.\\d*[1-9])?)|(0\\.\\d*[1-9]))$")), this);

    auto* layout = new QVBoxLayout(this);
    // The table follows the tab's size (resizeEvent), not the other way round;
    // the margins leave room for its width of the tab's width less 15.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(5, 5, 5, 5);
    buildFilters();
    buildActions();
    buildPagingBar();

    m_webClient = new Client::CHttpBase(this);
    const auto gate = [this](const QString& action, gui::RequestGate::Policy policy) {
        auto* gate = new gui::RequestGate(m_webClient, action, policy, this);
        connect(gate, &gui::RequestGate::replied, this,
                [this, action](const QByteArray& data) { recvSignReadDatas(data, action); });
        connect(gate, &gui::RequestGate::failed, this, [this, action] { recvRequestFailed(action); });
        return gate;
    };
    m_listGate = gate(QLatin1String(kListAction), gui::RequestGate::LatestOnly);
    m_shopGate = gate(QLatin1String(kShopAction), gui::RequestGate::LatestOnly);
    for (auto it = m_actionButtons.cbegin(); it != m_actionButtons.cend(); ++it)
        m_actionGates.insert(it.key(), gate(it.key(), gui::RequestGate::Every));

    m_floatingWidget = named(gui::FloatingWidgetBase::around(
                                 [this](QWidget* panel) { return m_detail = new PendingTradeDetail_CBS(panel); }, this),
                             "m_floatingWidget");
    connect(m_detail, &PendingTradeDetail_CBS::notifyRefreshPage, this, &PendingTradeBase_CBS::recvRefreshPage);
    connect(m_floatingWidget, &gui::FloatingWidgetBase::notifyWinSizeChange, this,
            &PendingTradeBase_CBS::recvWinSizeChange);

    // The layout was filled by the builders; the side panel floats over it.
    Q_UNUSED(layout);
    m_floatingWidget->move(width() - m_floatingWidget->width(),
                           m_table->y() + m_floatingWidget->verticalCentreOffset());
    m_floatingWidget->raise();

    m_mergedCheck->setVisible(m_mode != 1);
    m_mergeableCheck->setVisible(m_mode == 0);
    m_mergeBtn->setVisible(m_mode == 0);
    m_cancelBtn->setVisible(m_mode == 0);
    m_suspendedBtn->setVisible(m_mode != 2);
    m_selectExpBtn->setVisible(m_mode != 2);
    m_recoveryBtn->setVisible(m_mode == 2);

    queryTradeList(QString());
}

PendingTradeBase_CBS::~PendingTradeBase_CBS()
{
    qDebug() << "PendingTradeBase_CBS::~PendingTradeBase_CBS";
    delete m_webClient;
}

void PendingTradeBase_CBS::buildFilters()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    m_shopNameCombo = named(new QComboBox(this), "m_shopNameCombo");
    m_shopNameCombo->setFixedSize(110, 25);
    m_shopNameCombo->addItem(QString::fromUtf8(kAll));
    connect(m_shopNameCombo, &QComboBox::textHighlighted, this,
            &PendingTradeBase_CBS::shopNameComboHighlighted);
    m_tidEdit = named(new QLineEdit(this), "m_tidEdit");
    m_tidEdit->setFixedSize(110, 25);
    m_tidEdit->setValidator(m_digitsValidator);
    m_buyerNickEdit = named(new QLineEdit(this), "m_buyerNickEdit");
    m_buyerNickEdit->setFixedSize(110, 25);
    m_startDateEdit = named(new gui::CDateEdit(this), "m_startDateEdit");
    m_endDateEdit = named(new gui::CDateEdit(this), "m_endDateEdit");
    for (gui::CDateEdit* edit : {m_startDateEdit, m_endDateEdit}) {
        edit->setFixedSize(110, 25);
        edit->setDateFormat(QLatin1String(kDateFormat));
    }
    auto* searchButton = named(new QPushButton(QStringLiteral("查询"), this), "m_searchBtn");
    auto* resetButton = named(new QPushButton(QStringLiteral("重置"), this), "m_resetBtn");
    for (QPushButton* button : {searchButton, resetButton}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(searchButton, &QPushButton::clicked, this, &PendingTradeBase_CBS::searchBtn_clicked);
    connect(resetButton, &QPushButton::clicked, this, &PendingTradeBase_CBS::resetBtn_clicked);
    m_moreButton = named(new QPushButton(QStringLiteral("更多 ﹀"), this), "m_moreButton");
    m_moreButton->setFixedSize(55, 25);
    m_moreButton->setFlat(true);
    m_moreButton->setCursor(Qt::PointingHandCursor);
    m_moreButton->setStyleSheet(
        QStringLiteral("background: transparent;color:#079cab;font-family:Microsoft YaHei;border: 0px;"));
    m_moreButton->setCheckable(true);
    m_moreButton->setChecked(false);

    auto* filterRow = new QHBoxLayout;
    addCaptioned(filterRow, rightLabel(QStringLiteral("店铺"), 50, this), m_shopNameCombo);
    addCaptioned(filterRow, rightLabel(QStringLiteral("交易号"), 40, this), m_tidEdit);
    addCaptioned(filterRow, rightLabel(QStringLiteral("买家昵称"), 50, this), m_buyerNickEdit);
    addCaptioned(filterRow, rightLabel(QStringLiteral("下单时间"), 50, this), m_startDateEdit);
    addCaptioned(filterRow, centredLabel(QStringLiteral("-"), 5, this), m_endDateEdit);
    filterRow->addWidget(searchButton);
    filterRow->addWidget(resetButton);
    filterRow->addWidget(m_moreButton);
    filterRow->addStretch();
    layout->addLayout(filterRow);

    m_morePanel = named(new QWidget(this), "m_morePanel");
    m_receiverNameEdit = named(new QLineEdit(m_morePanel), "m_receiverNameEdit");
    m_receiverMobileEdit = named(new gui::CLineEdit(9, m_morePanel), "m_receiverMobileEdit");
    m_areaEdit = named(new gui::CAddressEdit(3, m_morePanel), "m_areaEdit");
    m_minFeeEdit = named(new QLineEdit(m_morePanel), "m_minFeeEdit");
    m_maxFeeEdit = named(new QLineEdit(m_morePanel), "m_maxFeeEdit");
    for (QLineEdit* edit : {m_receiverNameEdit, static_cast<QLineEdit*>(m_receiverMobileEdit),
                            static_cast<QLineEdit*>(m_areaEdit), m_minFeeEdit, m_maxFeeEdit})
        edit->setFixedSize(110, 25);
    m_minFeeEdit->setValidator(m_moneyValidator);
    m_maxFeeEdit->setValidator(m_moneyValidator);

    auto* row2 = new QHBoxLayout;
    addCaptioned(row2, rightLabel(QStringLiteral("收货人"), 40, m_morePanel), m_receiverNameEdit);
    addCaptioned(row2, rightLabel(QStringLiteral("电话"), 40, m_morePanel), m_receiverMobileEdit);
    addCaptioned(row2, rightLabel(QStringLiteral("收货省市"), 50, m_morePanel), m_areaEdit);
    addCaptioned(row2, rightLabel(QStringLiteral("交易金额"), 50, m_morePanel), m_minFeeEdit);
    addCaptioned(row2, centredLabel(QStringLiteral("-"), 8, m_morePanel), m_maxFeeEdit);
    row2->addStretch();

    auto* row3 = new QHBoxLayout;
    QLabel* remind = rightLabel(QStringLiteral("<b>提醒</b>"), 40, m_morePanel);
    remind->setTextFormat(Qt::RichText);
    row3->addWidget(remind);
    const auto check = [this, row3](const QString& text, const char* name) {
        auto* box = named(new QCheckBox(text, m_morePanel), name);
        box->setFixedWidth(80);
        box->setChecked(false);
        row3->addWidget(box);
        return box;
    };
    m_mergedCheck = check(QStringLiteral("已合单"), "m_mergedCheck");
    m_mergeableCheck = check(QStringLiteral("可合单"), "m_mergeableCheck");
    m_buyerMessageCheck = check(QStringLiteral("有留言"), "m_buyerMessageCheck");
    m_sellerMemoCheck = check(QStringLiteral("有备注"), "m_sellerMemoCheck");
    m_addressErrorCheck = check(QStringLiteral("地址异常"), "m_addressErrorCheck");
    m_refundCheck = check(QStringLiteral("退款"), "m_refundCheck");
    row3->addStretch();

    auto* panelLayout = new QVBoxLayout(m_morePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(row2);
    panelLayout->addLayout(row3);
    panelLayout->addStretch();
    m_morePanel->hide();
    connect(m_moreButton, &QPushButton::toggled, m_morePanel, &QWidget::setVisible);
    connect(m_moreButton, &QPushButton::clicked, this, &PendingTradeBase_CBS::moreButton_clicked);
    layout->addWidget(m_morePanel);

    m_separator = named(new QLabel(this), "m_separator");
    m_separator->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;"));
    m_separator->setFixedSize(std::max(0, width() - 10), 1);
    layout->addWidget(m_separator);
}

void PendingTradeBase_CBS::buildActions()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const auto button = [this](const QString& text, const char* name) {
        auto* b = named(new QPushButton(text, this), name);
        b->setFixedSize(93, 27);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_mergeBtn = button(QStringLiteral("合并发货"), "m_mergeBtn");
    m_cancelBtn = button(QStringLiteral("撤销合并"), "m_cancelBtn");
    m_suspendedBtn = button(QStringLiteral("暂缓发货"), "m_suspendedBtn");
    m_selectExpBtn = button(QStringLiteral("去选快递 >"), "m_selectExpBtn");
    m_recoveryBtn = button(QStringLiteral("恢复发货"), "m_recoveryBtn");
    connect(m_mergeBtn, &QPushButton::clicked, this, &PendingTradeBase_CBS::mergeBtn_clicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &PendingTradeBase_CBS::cancelBtn_clicked);
    connect(m_suspendedBtn, &QPushButton::clicked, this, &PendingTradeBase_CBS::suspendedBtn_clicked);
    connect(m_selectExpBtn, &QPushButton::clicked, this, &PendingTradeBase_CBS::SelectExpBtn_clicked);
    connect(m_recoveryBtn, &QPushButton::clicked, this, &PendingTradeBase_CBS::recoveryBtn_clicked);
    m_actionButtons.insert(QLatin1String(kMergeAction), m_mergeBtn);
    m_actionButtons.insert(QLatin1String(kUndoMergeAction), m_cancelBtn);
    m_actionButtons.insert(QLatin1String(kSuspendAction), m_suspendedBtn);
    m_actionButtons.insert(QLatin1String(kRestoreAction), m_recoveryBtn);
    m_actionButtons.insert(QLatin1String(kToCourierAction), m_selectExpBtn);

    m_tradeCountLabel = named(new QLabel(this), "m_tradeCountLabel");
    m_tradeCountLabel->setFixedSize(100, 27);
    m_tradeCountLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_tradeCountLabel->setText(QStringLiteral("共 <font color=#ffaa96>%1</font> 条交易").arg(m_totalCount));

    auto* actionRow = new QHBoxLayout;
    for (QPushButton* b : {m_mergeBtn, m_cancelBtn, m_suspendedBtn, m_selectExpBtn, m_recoveryBtn})
        actionRow->addWidget(b);
    actionRow->addStretch();
    actionRow->addWidget(m_tradeCountLabel);
    actionRow->addSpacing(10);
    layout->addLayout(actionRow);

    m_table = named(new gui::CTableWidget(true, this), "m_table");
    m_table->setFixedSize(std::max(0, width() - 15), std::max(0, height() - 200));
    m_table->setColumnCount(9);
    m_table->setHorizontalHeaderLabels({QString(), QStringLiteral("提醒/标签"), QStringLiteral("买家昵称"),
                                        QStringLiteral("收件人信息"), QStringLiteral("收件人地区"),
                                        QStringLiteral("交易金额"), QStringLiteral("交易号"), QStringLiteral("店铺"),
                                        QStringLiteral("下单时间")});
    // The check-box column is narrower than the style's least section.
    m_table->horizontalHeader()->setMinimumSectionSize(25);
    m_table->setColumnWidth(0, 25);
    // Badges and the buyer cell are drawn, not made of a label per cell.
    m_cellDelegate = new RichTextDelegate(m_table);
    m_table->setItemDelegateForColumn(1, m_cellDelegate);
    m_table->setItemDelegateForColumn(2, m_cellDelegate);
    connect(m_cellDelegate, &RichTextDelegate::linkActivated, this, &PendingTradeBase_CBS::msgLinkActivated);
    connect(m_table, &QTableWidget::cellClicked, this, &PendingTradeBase_CBS::recvCellClicked);
    connect(m_table, &QTableWidget::cellPressed, this, &PendingTradeBase_CBS::recvCellPressed);
    layout->addWidget(m_table);
    layout->addStretch();
}

void PendingTradeBase_CBS::buildPagingBar()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const auto pageButton = [this](const QString& text, const char* name) {
        auto* b = named(new QPushButton(text, this), name);
        b->setFixedSize(24, 24);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("background-image: url(:/images/page_btn.png);border: 0px;"));
        return b;
    };
    QPushButton* first = pageButton(QStringLiteral("%1  ").arg(QChar(0x300A)), "m_startPageBtn");
    QPushButton* previous = pageButton(QStringLiteral("%1  ").arg(QChar(0x3008)), "m_prePageBtn");
    QPushButton* next = pageButton(QStringLiteral("  %1").arg(QChar(0x3009)), "m_nextPageBtn");
    QPushButton* last = pageButton(QStringLiteral("  %1").arg(QChar(0x300B)), "m_endPageBtn");
    connect(first, &QPushButton::clicked, this, &PendingTradeBase_CBS::startPageBtn_clicked);
    connect(previous, &QPushButton::clicked, this, &PendingTradeBase_CBS::prePageBtn_clicked);
    connect(next, &QPushButton::clicked, this, &PendingTradeBase_CBS::nextPageBtn_clicked);
    connect(last, &QPushButton::clicked, this, &PendingTradeBase_CBS::endPageBtn_clicked);

    m_pageEdit = named(new QLineEdit(QStringLiteral("1"), this), "m_pageEdit");
    m_pageEdit->setFixedSize(30, 24);
    m_pageEdit->setAlignment(Qt::AlignCenter);
    m_pageEdit->setValidator(m_digitsValidator);
    m_pageEdit->setEnabled(false);
    m_pageCountLabel = named(new QLabel(QStringLiteral("共 0 页"), this), "m_pageCountLabel");
    m_pageCountLabel->setFixedSize(50, 24);
    m_pageCountLabel->setAlignment(Qt::AlignCenter);
    m_pageNumCombo = named(new QComboBox(this), "m_pageNumCombo");
    m_pageNumCombo->setFixedSize(50, 24);
    m_pageNumCombo->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("300"), QStringLiteral("500")});
    m_pageNumCombo->setCurrentIndex(0);
    connect(m_pageNumCombo, &QComboBox::currentTextChanged, this, &PendingTradeBase_CBS::pageNumComboChanged);
    m_footerLabel = named(new QLabel(QStringLiteral("无数据信息"), this), "m_footerLabel");
    m_footerLabel->setFixedSize(150, 24);
    m_footerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(first);
    bar->addWidget(previous);
    bar->addWidget(m_pageEdit);
    bar->addWidget(m_pageCountLabel);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addWidget(m_pageNumCombo);
    bar->addStretch();
    bar->addWidget(m_footerLabel);
    bar->addSpacing(15);
    layout->addLayout(bar);
    layout->addSpacing(15);
}

// ---------------------------------------------------------------- queries

void PendingTradeBase_CBS::queryTradeList(const QString& postData)
{
    Client::FormFields fields{{QStringLiteral("page"), QString::number(m_curPage)},
                              {QStringLiteral("rows"), m_pageNumCombo->currentText()}};
    if (m_mode == 1)
        fields.append({QStringLiteral("queryType"), QStringLiteral("hdfk")});
    else if (m_mode == 2)
        fields.append({QStringLiteral("queryType"), QStringLiteral("zhfh")});
    QString content;
    if (postData.isEmpty()) {
        content = Client::formBody(fields);
    } else {
        // The filter text was built by the same helper and begins with "&".
        fields.append({QStringLiteral("selectMark"), QStringLiteral("1")});
        fields.append({QStringLiteral("postData"), QString()});
        content = Client::formBody(fields) + postData;
    }
    m_listGate->post(content);
}

void PendingTradeBase_CBS::requestShopList()
{
    m_shopGate->post(QString());
}

void PendingTradeBase_CBS::fillShopCombo(const QJsonArray& shops)
{
    // A refill keeps the shop chosen before when it is still bound.
    const QString chosen = m_shopNameCombo->currentIndex() > 0 ? m_shopNameCombo->currentData().toString() : QString();
    m_shopNameCombo->clear();
    m_shopNameCombo->addItem(QString::fromUtf8(kAll));
    for (const QJsonValue& value : shops) {
        const QJsonObject shop = value.toObject();
        m_shopNameCombo->addItem(shop.value(QStringLiteral("SHOPNAME")).toString(),
                                 shop.value(QStringLiteral("ID")).toString());
    }
    if (!chosen.isEmpty())
        m_shopNameCombo->setCurrentIndex(std::max(0, m_shopNameCombo->findData(chosen)));
}

void PendingTradeBase_CBS::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void PendingTradeBase_CBS::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    const QString& action = strMark;
    const bool isList = action == QLatin1String(kListAction);
    const bool isShops = action == QLatin1String(kShopAction);
    if (!isList && !isShops && !m_actionButtons.contains(action))
        return;

    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    const QJsonObject payload = reply.value(QStringLiteral("DATA")).toObject();
    const bool success = result == QLatin1String("success");
    const bool error = result == QLatin1String("error");
    const QString message = payload.value(QStringLiteral("MSG")).toString();

    if (isList || isShops) {
        if (success && isList)
            fillTradeList(payload);
        else if (success)
            fillShopCombo(payload.value(QStringLiteral("SHOPLIST")).toArray());
        else if (error)
            showMessage(message);
        return;
    }

    if (QPushButton* button = m_actionButtons.value(action))
        button->setEnabled(true);
    if (error) {
        showMessage(message);
        return;
    }
    if (!success) {
        static const QHash<QString, QString> failures{
            {QLatin1String(kMergeAction), QStringLiteral("合并订单失败！")},
            {QLatin1String(kUndoMergeAction), QStringLiteral("撤销合并失败！")},
            {QLatin1String(kSuspendAction), QStringLiteral("加入暂缓发货区失败！")},
            {QLatin1String(kRestoreAction), QStringLiteral("放回发货区失败！")},
            {QLatin1String(kToCourierAction), QStringLiteral("加入选快递区失败！")},
        };
        showMessage(failures.value(action));
        return;
    }
    queryTradeList(m_postData);
    if (action == QLatin1String(kMergeAction) || action == QLatin1String(kUndoMergeAction))
        return;
    emit notifyRefreshPage();
    if (action == QLatin1String(kToCourierAction))
        showMessage(QStringLiteral("交易已成功转移到选快递区！"));
}

void PendingTradeBase_CBS::recvRequestFailed(QString action)
{
    if (QPushButton* button = m_actionButtons.value(action))
        button->setEnabled(true);
}

// ---------------------------------------------------------------- rows

void PendingTradeBase_CBS::fillTradeList(const QJsonObject& data)
{
    if (data.isEmpty())
        return;
    const int totalPage = number(data, "TOTALPAGE");
    // A page past the last one (the list shrank) is asked again as the last.
    const int lastPage = std::max(totalPage, 1);
    if (m_curPage > lastPage) {
        m_curPage = lastPage;
        queryTradeList(m_postData);
        return;
    }

    m_table->setUpdatesEnabled(false);
    m_table->clearTable();
    m_totalCount = number(data, "TOTALCOUNT");
    m_totalPage = totalPage;
    m_orderList = data.value(QStringLiteral("ORDERLIST")).toArray();
    m_table->setRowCount(m_orderList.size());

    QString chosenId;
    QString chosenTime;
    int chosenRow = 0;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_orderList.size(); ++row) {
        const QJsonObject trade = m_orderList.at(row).toObject();
        const auto text = [&trade](const char* key) { return trade.value(QLatin1String(key)).toString(); };

        QString badges;
        for (const Badge& badge : kBadges) {
            const int flag = number(trade, badge.key);
            const bool on = qstrcmp(badge.key, "MERGECOUNT") == 0 ? flag > 1 : flag == 1;
            if (on)
                badges += QString::fromUtf8(badge.text);
        }
        const QString refund = number(trade, "HAS_REFUND") == 1 ? QStringLiteral("1") : QStringLiteral("0");
        if (!badges.isEmpty()) {
            auto* badgeItem = new QTableWidgetItem;
            badgeItem->setData(RichTextDelegate::RichTextRole, badges);
            m_table->setItem(row, 1, badgeItem);
        }

        const QString id = text("ID");
        const QString tid = text("TID");
        const QString created = text("CREATED");
        const QString nick = text("BUYER_NICK");
        QString payment = text("PAYMENT");
        if (text("POST_FEE").toDouble() > 0)
            payment += QStringLiteral("(含运:%1)").arg(text("POST_FEE"));

        if (row == 0 || (!m_currentTradeId.isEmpty() && m_currentTradeId == id)) {
            chosenId = id;
            chosenTime = created;
            chosenRow = row;
        }

        auto* keyItem = new QTableWidgetItem;
        keyItem->setCheckState(Qt::Unchecked);
        keyItem->setData(Qt::UserRole, id + QStringLiteral("+%1+%2").arg(tid, refund));
        m_table->setItem(row, 0, keyItem);

        // The link carries the trade's id; the chat is opened for the
        // record's buyer, whatever the nick holds.
        auto* buyerItem = new QTableWidgetItem(nick);
        buyerItem->setData(RichTextDelegate::RichTextRole,
                           QStringLiteral("<a target='_blank' href=\"%1\"><img src=':/images/wangwang.gif' "
                                          "border='0'></a>  <font color=#555555>%2</font>")
                               .arg(id.toHtmlEscaped(), nick.toHtmlEscaped()));
        buyerItem->setToolTip(gui::CMessageBox::plainText(nick));
        m_table->setItem(row, 2, buyerItem);

        m_table->setItem(row, 3, tradeCell(text("RECEIVER_NAME") + QStringLiteral(", ") + text("RECEIVER_MOBILE"), left));
        QTableWidgetItem* area =
            tradeCell(text("RECEIVER_STATE") + text("RECEIVER_CITY") + text("RECEIVER_DISTRICT"), left);
        area->setData(Qt::UserRole, text("RECEIVER_ADDRESS") + QLatin1Char(',') + text("RECEIVER_ZIP"));
        m_table->setItem(row, 4, area);
        m_table->setItem(row, 5, tradeCell(payment, left));
        m_table->setItem(row, 6, tradeCell(tid, left));
        m_table->setItem(row, 7, tradeCell(text("SHOP_NAME"), left));
        m_table->setItem(row, 8, tradeCell(created, left));
    }
    m_table->setUpdatesEnabled(true);

    m_tradeCountLabel->setText(QStringLiteral("共 <font color=#ffaa96>%1</font> 条交易").arg(m_totalCount));
    m_pageEdit->setText(QString::number(m_curPage));
    m_pageCountLabel->setText(QStringLiteral("共 %1 页").arg(m_totalPage));
    if (m_totalCount != 0) {
        const int rows = m_pageNumCombo->currentText().toInt();
        // The page may be the reply's last one, however far: counted in 64 bits.
        const qint64 first = std::min(qint64(m_curPage - 1) * rows + 1, qint64(m_totalCount));
        const qint64 last = std::min(qint64(m_curPage) * rows, qint64(m_totalCount));
        m_footerLabel->setText(QStringLiteral("%1-%2   共 %3 条").arg(first).arg(last).arg(m_totalCount));
    } else {
        m_footerLabel->setText(QStringLiteral("无数据显示"));
    }

    if (!chosenId.isEmpty()) {
        m_currentTradeId = chosenId;
        m_floatingWidget->show();
        m_detail->queryTradeDetail(chosenId, chosenTime);
        m_table->selectRow(chosenRow);
    } else {
        // The panel goes as it is: open or folded, it comes back so.
        m_floatingWidget->hide();
    }

    if (!m_isSearched)
        updateCaption();
}

void PendingTradeBase_CBS::updateCaption()
{
    const QString title = tabTitles().value(m_mode);
    setWindowTitle(m_totalCount > 0 ? QStringLiteral("%1(%2)").arg(title).arg(m_totalCount) : title);
}

void PendingTradeBase_CBS::recvCellClicked(int row, int column)
{
    qDebug() << "PendingTradeBase_CBS::recvCellClicked" << row << column;
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* item = m_table->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        m_table->setHeadChecked(false);
}

void PendingTradeBase_CBS::recvCellPressed(int row, int column)
{
    qDebug() << "PendingTradeBase_CBS::recvCellPressed" << row << column;
    if (row < 0)
        return;
    const QTableWidgetItem* item = m_table->item(row, 0);
    if (!item)
        return;
    const QString id = item->data(Qt::UserRole).toString().split(QLatin1Char('+')).value(0);
    if (id == m_detail->expressBillId())
        return;
    m_currentTradeId = id;
    const QTableWidgetItem* created = m_table->item(row, m_table->columnCount() - 1);
    m_detail->queryTradeDetail(id, created ? created->text() : QString());
}

void PendingTradeBase_CBS::msgLinkActivated(QString link)
{
    qDebug() << "msgLinkActivated:" << link;
    for (const QJsonValue& value : qAsConst(m_orderList)) {
        const QJsonObject trade = value.toObject();
        if (trade.value(QStringLiteral("ID")).toString() == link) {
            openMessenger(trade.value(QStringLiteral("BUYER_NICK")).toString());
            return;
        }
    }
}

// ---------------------------------------------------------------- paging

void PendingTradeBase_CBS::startPageBtn_clicked()
{
    if (m_curPage <= 1)
        return;
    m_curPage = 1;
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::prePageBtn_clicked()
{
    if (m_curPage <= 1)
        return;
    --m_curPage;
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::nextPageBtn_clicked()
{
    if (m_curPage >= m_totalPage)
        return;
    ++m_curPage;
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::endPageBtn_clicked()
{
    if (m_curPage >= m_totalPage)
        return;
    m_curPage = m_totalPage;
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::pageNumComboChanged(const QString&)
{
    m_curPage = 1;
    queryTradeList(m_postData);
}

// ---------------------------------------------------------------- refresh

void PendingTradeBase_CBS::initializationPage()
{
    m_shopNameCombo->clear();
    m_shopNameCombo->addItem(QString::fromUtf8(kAll));
    m_tidEdit->clear();
    m_buyerNickEdit->clear();
    m_startDateEdit->setText(QString());
    m_endDateEdit->setText(QString());
    m_receiverNameEdit->clear();
    m_receiverMobileEdit->clear();
    m_areaEdit->clear();
    m_areaEdit->setAreaIds(QString());
    m_minFeeEdit->clear();
    m_maxFeeEdit->clear();
    for (QCheckBox* box : {m_mergedCheck, m_mergeableCheck, m_buyerMessageCheck, m_sellerMemoCheck,
                           m_addressErrorCheck, m_refundCheck})
        box->setChecked(false);
    m_postData.clear();
    requestShopList();
    queryTradeList(QString());
}

void PendingTradeBase_CBS::recvRefreshPage()
{
    requestShopList();
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::recvMergedFinished()
{
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous()) {
        requestShopList();
        resetBtn_clicked();
    }
    QWidget::showEvent(event);
}

void PendingTradeBase_CBS::resizeEvent(QResizeEvent*)
{
    // A tab not yet laid out may be smaller than its margins.
    m_separator->setFixedSize(std::max(0, width() - 10), 1);
    m_table->setFixedSize(std::max(0, width() - 15),
                          std::max(0, m_morePanel->isVisible() ? height() - 220 : height() - 145));
    const int column = (m_table->width() - 127) / 7;
    m_table->setColumnWidth(1, 100);
    for (int c = 2; c <= 8; ++c)
        m_table->setColumnWidth(c, column);
    m_floatingWidget->move(width() - m_floatingWidget->width(),
                           m_table->y() + m_floatingWidget->verticalCentreOffset());
}

void PendingTradeBase_CBS::recvWinSizeChange(int width, int height)
{
    qDebug() << "PendingTradeBase_CBS::recvWinSizeChange" << width << height;
    m_floatingWidget->move(this->width() - width, m_table->y() + m_floatingWidget->verticalCentreOffset());
}

// ---------------------------------------------------------------- filters

bool PendingTradeBase_CBS::datesInOrder(const QString& start, const QString& end) const
{
    const QDate from = QDate::fromString(start, QLatin1String(kDateFormat));
    const QDate to = QDate::fromString(end, QLatin1String(kDateFormat));
    return !(from.isValid() && to.isValid() && from > to);
}

void PendingTradeBase_CBS::searchBtn_clicked()
{
    m_isSearched = true;
    Client::FormFields filter;
    if (m_shopNameCombo->currentIndex() > 0)
        filter.append({QStringLiteral("shopId"), m_shopNameCombo->currentData().toString()});
    filter.append({QStringLiteral("tids"), m_tidEdit->text()});
    filter.append({QStringLiteral("buyerNick"), m_buyerNickEdit->text()});

    const QString start = m_startDateEdit->text();
    const QString end = m_endDateEdit->text();
    if (isDate(start) && isDate(end)) {
        // The dates as typed decide, not what a calendar last held.
        if (!datesInOrder(start, end)) {
            showMessage(QStringLiteral("开始时间不能大于结束时间，请重新填写！"));
            return;
        }
        filter.append({QStringLiteral("qubeginTime"), start});
        filter.append({QStringLiteral("quendTime"), end});
    } else {
        if (!start.isEmpty() && isDate(start))
            filter.append({QStringLiteral("qubeginTime"), start});
        if (!end.isEmpty() && isDate(end))
            filter.append({QStringLiteral("quendTime"), end});
    }

    filter.append({QStringLiteral("receiverName"), m_receiverNameEdit->text()});
    filter.append({QStringLiteral("receiverMobile"), m_receiverMobileEdit->text()});
    filter.append({QStringLiteral("receiverCountyId"), m_areaEdit->areaIds()});
    filter.append({QStringLiteral("minFee"), m_minFeeEdit->text()});
    filter.append({QStringLiteral("maxFee"), m_maxFeeEdit->text()});
    const auto flag = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    filter.append({QStringLiteral("splitMergeFlag"), flag(m_mergedCheck)});
    filter.append({QStringLiteral("phoneErrorFlag6"), flag(m_mergeableCheck)});
    filter.append({QStringLiteral("hasBuyerMessage"), flag(m_buyerMessageCheck)});
    filter.append({QStringLiteral("sellerMemoFlag1"), flag(m_sellerMemoCheck)});
    filter.append({QStringLiteral("addressErrorFlag5"), flag(m_addressErrorCheck)});
    filter.append({QStringLiteral("hasRefund"), flag(m_refundCheck)});

    m_postData = QLatin1Char('&') + Client::formBody(filter);
    // A new search starts on its first page.
    m_curPage = 1;
    queryTradeList(m_postData);
}

void PendingTradeBase_CBS::resetBtn_clicked()
{
    m_shopNameCombo->setCurrentIndex(0);
    m_tidEdit->clear();
    m_buyerNickEdit->clear();
    m_startDateEdit->setText(QString());
    m_endDateEdit->setText(QString());
    m_receiverNameEdit->clear();
    m_receiverMobileEdit->clear();
    m_areaEdit->clear();
    m_areaEdit->setAreaIds(QString());
    m_minFeeEdit->clear();
    m_maxFeeEdit->clear();
    for (QCheckBox* box : {m_mergedCheck, m_mergeableCheck, m_buyerMessageCheck, m_sellerMemoCheck,
                           m_addressErrorCheck, m_refundCheck})
        box->setChecked(false);
    m_isSearched = false;
    m_postData.clear();
    m_curPage = 1;
    queryTradeList(QString());
}

void PendingTradeBase_CBS::moreButton_clicked()
{
    const int height = m_pageEdit->mapTo(this, QPoint()).y() - m_morePanel->mapTo(this, QPoint()).y() - 55;
    if (m_morePanel->isHidden()) {
        m_moreButton->setText(QStringLiteral("更多 ﹀"));
        m_table->setFixedHeight(std::max(0, height));
    } else {
        m_moreButton->setText(QStringLiteral("收起 ︿"));
        m_table->setFixedHeight(std::max(0, height - m_morePanel->height()));
    }
}

void PendingTradeBase_CBS::shopNameComboHighlighted(const QString& shopName)
{
    QToolTip::showText(QCursor::pos(), gui::CMessageBox::plainText(shopName), m_shopNameCombo);
}

void PendingTradeBase_CBS::startTimeChanged(QString text)
{
    if (isDate(text) && isDate(m_endDateEdit->text()) && !datesInOrder(text, m_endDateEdit->text()))
        showMessage(QStringLiteral("开始时间不能大于结束时间，请重新填写！"));
}

void PendingTradeBase_CBS::endTimeChanged(QString text)
{
    if (isDate(text) && isDate(m_startDateEdit->text()) && !datesInOrder(m_startDateEdit->text(), text))
        showMessage(QStringLiteral("结束时间不能小于开始时间，请重新填写！"));
}

// ---------------------------------------------------------------- actions

QList<PendingTradeBase_CBS::ChosenRow> PendingTradeBase_CBS::chosenRows() const
{
    QList<ChosenRow> rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* key = m_table->item(row, 0);
        if (!key || key->checkState() != Qt::Checked)
            continue;
        const QStringList parts = key->data(Qt::UserRole).toString().split(QLatin1Char('+'));
        const auto text = [this, row](int column) {
            const QTableWidgetItem* item = m_table->item(row, column);
            return item ? item->text() : QString();
        };
        ChosenRow chosen;
        chosen.id = parts.value(0);
        chosen.tid = parts.value(1);
        chosen.refund = parts.value(2);
        chosen.shop = text(7);
        chosen.receiver = text(3);
        chosen.buyer = text(2);
        const QTableWidgetItem* area = m_table->item(row, 4);
        chosen.address = text(4) + QLatin1Char(',') + (area ? area->data(Qt::UserRole).toString() : QString());
        const QTableWidgetItem* badges = m_table->item(row, 1);
        chosen.merged =
            badges && badges->data(RichTextDelegate::RichTextRole).toString().contains(QStringLiteral("合"));
        rows.append(chosen);
    }
    return rows;
}

void PendingTradeBase_CBS::sendAction(const QString& action, const QString& idField, const QStringList& ids)
{
    Client::FormFields fields{{idField, ids.join(QLatin1Char(','))}};
    if (action == QLatin1String(kToCourierAction))
        fields.append({QStringLiteral("onlineordelivery"), m_mode == 1 ? QStringLiteral("0") : QStringLiteral("1")});
    // One click sends once: the button waits for the answer.
    if (QPushButton* button = m_actionButtons.value(action))
        button->setEnabled(false);
    m_actionGates.value(action)->post(Client::formBody(fields));
}

void PendingTradeBase_CBS::mergeBtn_clicked()
{
    const QList<ChosenRow> rows = chosenRows();
    QStringList ids;
    QStringList tids;
    int shopChanges = 0;
    int receiverChanges = 0;
    int buyerChanges = 0;
    QStringList addresses;
    ChosenRow previous;
    for (const ChosenRow& row : rows) {
        ids << row.id;
        tids << row.tid;
        shopChanges += row.shop != previous.shop;
        receiverChanges += row.receiver != previous.receiver;
        buyerChanges += row.buyer != previous.buyer;
        if (row.address != previous.address)
            addresses << row.address;
        previous = row;
    }
    if (rows.size() < 2) {
        showMessage(QStringLiteral("请先选择2条或2以上要合并的交易！"));
        return;
    }
    if (shopChanges >= 2) {
        showMessage(QStringLiteral("不是同一家店铺，手工合并发货的条件不满足！"));
        return;
    }
    if (receiverChanges >= 2) {
        showMessage(QStringLiteral("收货人不相同，合并发货的条件不满足！"));
        return;
    }
    if (buyerChanges >= 2) {
        showMessage(QStringLiteral("系统只支持合并同一买家的相同收货人和收货地址的交易订单，请重新选择！"));
        return;
    }
    if (addresses.size() == 1) {
        sendAction(QLatin1String(kMergeAction), QStringLiteral("tradeTids"), tids);
        return;
    }
    QJsonArray trades;
    for (const QJsonValue& value : qAsConst(m_orderList)) {
        if (ids.contains(value.toObject().value(QStringLiteral("ID")).toString()))
            trades.append(value);
    }
    auto* dialog = new SetMergedInfo_CBS(trades, this);
    connect(dialog, &SetMergedInfo_CBS::notifyMergedFinished, this, &PendingTradeBase_CBS::recvMergedFinished);
    dialog->show();
}

void PendingTradeBase_CBS::sendForChosen(const QString& action, bool mergedOnly, const QString& noneChosen)
{
    QStringList ids;
    for (const ChosenRow& row : chosenRows()) {
        if (row.merged || !mergedOnly)
            ids << row.id;
    }
    if (ids.isEmpty()) {
        showMessage(noneChosen);
        return;
    }
    sendAction(action, QStringLiteral("expressBillIds"), ids);
}

void PendingTradeBase_CBS::cancelBtn_clicked()
{
    // Only the merged trades among the ticked ones can be unmerged.
    sendForChosen(QLatin1String(kUndoMergeAction), true, QStringLiteral("请先选择要撤销合并的交易！"));
}

void PendingTradeBase_CBS::suspendedBtn_clicked()
{
    sendForChosen(QLatin1String(kSuspendAction), false, QStringLiteral("请先选择要暂缓发货的交易！"));
}

void PendingTradeBase_CBS::recoveryBtn_clicked()
{
    sendForChosen(QLatin1String(kRestoreAction), false, QStringLiteral("请先选择要放回发货区的交易！"));
}

void PendingTradeBase_CBS::SelectExpBtn_clicked()
{
    QStringList ids;
    bool refund = false;
    for (const ChosenRow& row : chosenRows()) {
        ids << row.id;
        refund = refund || row.refund == QLatin1String("1");
    }
    if (ids.isEmpty()) {
        showMessage(QStringLiteral("请先选择要去选快递的交易！"));
        return;
    }
    m_selectExpIds = ids.join(QLatin1Char(','));
    if (!refund) {
        sendAction(QLatin1String(kToCourierAction), QStringLiteral("ids"), ids);
        return;
    }
    gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("您所选择的交易包含已申请退款交易，是否去选快递？"),
                         QStringList{QStringLiteral("是"), QStringLiteral("否")}, 0, this);
    connect(&box, QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), this, &PendingTradeBase_CBS::SelectExpMess_clicked);
    box.exec();
}

void PendingTradeBase_CBS::SelectExpMess_clicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == QStringLiteral("是"))
        sendAction(QLatin1String(kToCourierAction), QStringLiteral("ids"), m_selectExpIds.split(QLatin1Char(',')));
}

} // namespace trade
} // namespace ZORVA
