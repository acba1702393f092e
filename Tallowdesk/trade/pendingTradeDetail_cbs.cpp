#include "pendingTradeDetail_cbs.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/caddressedit.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "trade/messengerlink.h"
#include "trade/setMaterial_cbs.h"
#include "trade/tradecell.h"

#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace trade {

namespace {
const char kDetailAction[] = "getTradeAndItemDetailOrderProcessMainAction";
const char kLogAction[] = "queryLogsListExpressLogAction";
const char kEditAction[] = "editTradeInfoOrderProcessMainAction";
const char kMaterialAction[] = "savePackageMaterWeight";
const char kFillIn[] = "点击填写";

const char kCaptionStyle[] = "background-color:rgb(237,243,244);border: 1px solid #b5b5b5;";
const char kMemoCaptionStyle[] = "background-color:#edf3f4;border: 1px solid #b5b5b5;";
const char kValueStyle[] = "background-color:rgb(255,255,255);border: 1px solid #b5b5b5;";
const char kMemoValueStyle[] = "background-color:#ffffff;border: 1px solid #b5b5b5;";
const char kTitleStyle[] = "background-color:#ffffff;border: 0px solid;font:15px;font-weight:bold;";
const char kLineStyle[] = "background: transparent;border: 1px solid #717171;";

const char kInitialPayment[] = " 支付类型：在线支付 交易金额：0.00元 客户运费：0.00元";
const char kInitialLogistics[] = "  运输方法：快递  快递公司：-- ";

// An edit link: the key and the value in the target, the value as its text.
QString editLink(const QString& key, const QString& value)
{
    const QString shown = value.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1+%2\" style='color:#079cab;'>%2</a>").arg(key, shown);
}

QLabel* fixedLabel(const QString& text, const QSize& size, const char* style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(size);
    if (style)
        label->setStyleSheet(QLatin1String(style));
    return label;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

gui::CTableWidget* detailTable(const QStringList& headers, const QList<int>& widths, QWidget* parent)
{
    auto* table = new gui::CTableWidget(false, parent);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    for (int column = 0; column < widths.size(); ++column)
        table->setColumnWidth(column, widths.at(column));
    return table;
}

// Empties the table and sets its headers again.
void resetTable(QTableWidget* table, const QStringList& headers, int rows)
{
    table->clear();
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(rows);
}

const QStringList& goodsHeaders()
{
    static const QStringList headers{QStringLiteral("宝贝名称"), QStringLiteral("退款状态"), QStringLiteral("单价"),
                                     QStringLiteral("数量"),     QStringLiteral("优惠"),     QStringLiteral("商品总价")};
    return headers;
}

const QStringList& materialHeaders()
{
    static const QStringList headers{QStringLiteral("包材编码"), QStringLiteral("包材类型"),
                                     QStringLiteral("尺寸(长*宽*高)cm³"), QStringLiteral("重量(kg)")};
    return headers;
}

const QStringList& logHeaders()
{
    static const QStringList headers{QStringLiteral("时间"), QStringLiteral("操作"), QStringLiteral("操作人")};
    return headers;
}

// One field of the edit request and the trade-record key it repeats.
struct Piece
{
    const char* field;
    const char* key;
};
const Piece kId{"id", "ID"};
const Piece kState{"receiverState", "RECEIVER_STATE"};
const Piece kCity{"receiverCity", "RECEIVER_CITY"};
const Piece kDistrict{"receiverDistrict", "RECEIVER_DISTRICT"};
const Piece kAddress{"receiverAddress", "RECEIVER_ADDRESS"};
const Piece kMobile{"receiverMobile", "RECEIVER_MOBILE"};
const Piece kName{"receiverName", "RECEIVER_NAME"};
const Piece kPhone{"receiverPhone", "RECEIVER_PHONE"};
const Piece kZip{"receiverZipCode", "RECEIVER_ZIP"};
const Piece kMemo{"memo", "SELLER_MEMO"};

} // namespace

PendingTradeDetail_CBS::PendingTradeDetail_CBS(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(500, 500);
    gui::applySharedStyleSheet(this);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setFixedSize(size());
    m_tabWidget->move(0, 0);

    m_tradePage = new QWidget(gui::tabPageParent(m_tabWidget));
    m_tradePage->setWindowTitle(QStringLiteral("交易信息与物流信息"));
    initTradeInfoTab(m_tradePage);
    m_tabWidget->addTab(m_tradePage, m_tradePage->windowTitle());

    m_goodsPage = new QWidget(gui::tabPageParent(m_tabWidget));
    m_goodsPage->setWindowTitle(QStringLiteral("商品与包材"));
    initGoodsTab(m_goodsPage);
    m_tabWidget->addTab(m_goodsPage, m_goodsPage->windowTitle());

    m_logPage = new QWidget(gui::tabPageParent(m_tabWidget));
    m_logPage->setWindowTitle(QStringLiteral("操作日志"));
    initLogTab(m_logPage);
    m_tabWidget->addTab(m_logPage, m_logPage->windowTitle());

    initEditDialogs();

    // Named for the tests and the style sheet.
    const QList<QPair<QObject*, const char*>> names{
        {m_shopLabel, "m_shopLabel"},       {m_tidLabel, "m_tidLabel"},
        {m_buyerNickLabel, "m_buyerNickLabel"}, {m_sellerMemoLabel, "m_sellerMemoLabel"},
        {m_paymentLabel, "m_paymentLabel"}, {m_receiverNameLabel, "m_receiverNameLabel"},
        {m_receiverAddressLabel, "m_receiverAddressLabel"}, {m_materialLabel, "m_materialLabel"},
        {m_editLine, "m_editLine"},         {m_areaEdit, "m_areaEdit"},
        {m_addressLine, "m_addressLine"}};
    for (const auto& name : names)
        name.first->setObjectName(QLatin1String(name.second));

    m_http = new Client::CHttpBase(this);
    m_detailGate = new gui::RequestGate(m_http, QLatin1String(kDetailAction), gui::RequestGate::LatestOnly, this);
    connect(m_detailGate, &gui::RequestGate::replied, this, &PendingTradeDetail_CBS::detailReplied);
    connect(m_detailGate, &gui::RequestGate::failed, this, &PendingTradeDetail_CBS::detailFailed);
    m_logGate = new gui::RequestGate(m_http, QLatin1String(kLogAction), gui::RequestGate::LatestOnly, this);
    connect(m_logGate, &gui::RequestGate::replied, this, &PendingTradeDetail_CBS::logReplied);
    m_editGate = saveGate(kEditAction);
    m_materialGate = saveGate(kMaterialAction);
}

gui::RequestGate* PendingTradeDetail_CBS::saveGate(const char* action)
{
    auto* gate = new gui::RequestGate(m_http, QLatin1String(action), gui::RequestGate::Every, this);
    connect(gate, &gui::RequestGate::replied, this,
            [this, gate](const QByteArray& data, int serial) { saveReplied(gate, serial, data); });
    connect(gate, &gui::RequestGate::failed, this, [this, gate](int serial) { saveFailed(gate, serial); });
    return gate;
}

PendingTradeDetail_CBS::~PendingTradeDetail_CBS() = default;

void PendingTradeDetail_CBS::initTradeInfoTab(QWidget* page)
{
    const int w = width();
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);

    m_shopLabel = plainLabel(QStringLiteral("店铺:"), page);
    m_tidLabel = plainLabel(QStringLiteral("订单编号:"), page);
    m_createdLabel = plainLabel(QStringLiteral("下单时间:"), page);
    m_payTimeLabel = plainLabel(QStringLiteral("付款时间:"), page);
    // Two to a row: a trade number and a date and time read whole.
    const QList<QPair<QLabel*, QLabel*>> pairs{{m_shopLabel, m_tidLabel}, {m_createdLabel, m_payTimeLabel}};
    for (const auto& pair : pairs) {
        auto* row = new QHBoxLayout;
        for (QLabel* label : {pair.first, pair.second}) {
            label->setFixedWidth((w - 40) / 2);
            row->addSpacing(10);
            row->addWidget(label);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addSpacing(10);

    const auto valueRow = [&](const QString& caption, const char* captionStyle, QLabel* value,
                              const char* valueStyle) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(10);
        row->addWidget(fixedLabel(caption, QSize(100, 30), captionStyle, page));
        value->setFixedSize(w - 140, 30);
        value->setStyleSheet(QLatin1String(valueStyle));
        row->addWidget(value);
        row->addStretch();
        layout->addLayout(row);
    };
    m_buyerNickLabel = new QLabel(QStringLiteral("买家昵称"), page);
    m_buyerNickLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_buyerNickLabel, &QLabel::linkActivated, this, &PendingTradeDetail_CBS::msgLinkActivated);
    valueRow(QStringLiteral("买家昵称"), kCaptionStyle, m_buyerNickLabel, kValueStyle);
    m_buyerMessageLabel = plainLabel(QStringLiteral("买家留言"), page);
    valueRow(QStringLiteral("买家留言"), kCaptionStyle, m_buyerMessageLabel, kValueStyle);
    m_sellerMemoLabel = new QLabel(QStringLiteral("卖家备注"), page);
    connect(m_sellerMemoLabel, &QLabel::linkActivated, this, &PendingTradeDetail_CBS::linkActivated);
    valueRow(QStringLiteral("卖家备注"), kMemoCaptionStyle, m_sellerMemoLabel, kMemoValueStyle);

    const auto section = [&](const QString& title) {
        layout->addSpacing(10);
        layout->addWidget(fixedLabel(title, QSize(100, 30), kTitleStyle, page));
        layout->addSpacing(5);
        layout->addWidget(fixedLabel(QString(), QSize(w - 20, 1), kLineStyle, page));
        layout->addSpacing(5);
    };
    section(QStringLiteral("支付信息"));
    m_paymentLabel = fixedLabel(QString::fromUtf8(kInitialPayment), QSize(w - 20, 30), nullptr, page);
    layout->addWidget(m_paymentLabel);

    section(QStringLiteral("收货地址"));
    m_receiverNameLabel = fixedLabel(QStringLiteral(" 收货人："), QSize(w - 20, 25), nullptr, page);
    m_receiverMobileLabel = fixedLabel(QStringLiteral(" 收货人电话："), QSize(w - 20, 25), nullptr, page);
    m_receiverZipLabel = fixedLabel(QStringLiteral(" 邮编："), QSize(w - 20, 25), nullptr, page);
    m_receiverAddressLabel = fixedLabel(QStringLiteral(" 收货人地址："), QSize(w - 20, 25), nullptr, page);
    for (QLabel* label : {m_receiverNameLabel, m_receiverMobileLabel, m_receiverZipLabel, m_receiverAddressLabel}) {
        connect(label, &QLabel::linkActivated, this, &PendingTradeDetail_CBS::linkActivated);
        layout->addWidget(label);
    }

    section(QStringLiteral("物流信息"));
    m_logisticsLabel = fixedLabel(QString::fromUtf8(kInitialLogistics), QSize(w - 20, 30), nullptr, page);
    layout->addWidget(m_logisticsLabel);
    layout->addSpacing(5);
    layout->addStretch();
}

void PendingTradeDetail_CBS::initGoodsTab(QWidget* page)
{
    const int w = width();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fixedLabel(QStringLiteral("宝贝信息"), QSize(100, 30), kTitleStyle, page));

    // The goods' names take the room the figures do not need.
    m_goodsTable = detailTable(goodsHeaders(), {190, 70, 55, 40, 50, 69}, page);
    m_goodsTable->setObjectName(QStringLiteral("m_goodsTable"));
    m_goodsTable->setFixedWidth(w - 20);
    layout->addWidget(m_goodsTable);

    m_materialLabel = fixedLabel(QString(), QSize(w - 20, 30), kTitleStyle, page);
    m_materialLabel->setTextFormat(Qt::RichText);
    setMaterialLink(false);
    connect(m_materialLabel, &QLabel::linkActivated, this, &PendingTradeDetail_CBS::materialLinkActivated);
    layout->addWidget(m_materialLabel);

    m_materialTable = detailTable(materialHeaders(), {109, 109, 150, 109}, page);
    m_materialTable->setObjectName(QStringLiteral("m_materialTable"));
    m_materialTable->setFixedWidth(w - 20);
    layout->addWidget(m_materialTable);
    layout->addStretch();
}

void PendingTradeDetail_CBS::initLogTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    m_logTable = detailTable(logHeaders(), {155, 155, 155}, page);
    m_logTable->setObjectName(QStringLiteral("m_logTable"));
    m_logTable->setFixedSize(width() - 30, height() - 50);
    layout->addWidget(m_logTable);
    layout->addStretch();
}

void PendingTradeDetail_CBS::initEditDialogs()
{
    const auto dialog = [this](const QSize& size, const char* name) {
        auto* d = new QDialog(this);
        d->setObjectName(QLatin1String(name));
        d->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
        d->setWindowTitle(QStringLiteral("编辑"));
        d->setModal(true);
        d->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        d->setFixedSize(size);
        d->hide();
        return d;
    };
    const auto button = [](const QString& text, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        b->setFixedSize(55, 25);
        b->setAutoFillBackground(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };

    m_editDialog = dialog(QSize(257, 50), "m_editDialog");
    m_editLine = new QLineEdit(m_editDialog);
    m_editLine->setFixedWidth(110);
    QPushButton* ok1 = button(QStringLiteral("确定"), m_editDialog);
    QPushButton* cancel1 = button(QStringLiteral("取消"), m_editDialog);
    auto* editRow = new QHBoxLayout(m_editDialog);
    editRow->addWidget(m_editLine);
    editRow->addWidget(ok1);
    editRow->addWidget(cancel1);
    editRow->addStretch(1);
    connect(ok1, &QPushButton::clicked, this, &PendingTradeDetail_CBS::boxOkBtn_1_clicked);
    connect(cancel1, &QPushButton::clicked, this, &PendingTradeDetail_CBS::boxCancelBtn_1_clicked);

    m_addressDialog = dialog(QSize(230, 110), "m_addressDialog");
    m_areaEdit = new gui::CAddressEdit(4, m_addressDialog);
    m_areaEdit->setAreaLevel(4);
    m_areaEdit->setFinalSelectionOnly(true);
    m_areaEdit->setPopupMode(1);
    m_areaEdit->setFixedWidth(150);
    m_addressLine = new QLineEdit(m_addressDialog);
    m_addressLine->setFixedWidth(150);
    QPushButton* ok2 = button(QStringLiteral("确定"), m_addressDialog);
    QPushButton* cancel2 = button(QStringLiteral("取消"), m_addressDialog);
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(new QLabel(QStringLiteral("所在地区"), m_addressDialog));
    areaRow->addWidget(m_areaEdit);
    areaRow->addStretch();
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(QStringLiteral("详细地址"), m_addressDialog));
    detailRow->addWidget(m_addressLine);
    detailRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok2);
    buttonRow->addWidget(cancel2);
    auto* addressLayout = new QVBoxLayout(m_addressDialog);
    addressLayout->addLayout(areaRow);
    addressLayout->addLayout(detailRow);
    addressLayout->addLayout(buttonRow);
    addressLayout->addStretch();
    connect(ok2, &QPushButton::clicked, this, &PendingTradeDetail_CBS::boxOkBtn_2_clicked);
    connect(cancel2, &QPushButton::clicked, this, &PendingTradeDetail_CBS::boxCancelBtn_1_clicked);
}

void PendingTradeDetail_CBS::resizeEvent(QResizeEvent* event)
{
    m_tabWidget->setFixedSize(size());
    QWidget::resizeEvent(event);
}

QString PendingTradeDetail_CBS::expressBillId() const
{
    return m_expressBillId;
}

QString PendingTradeDetail_CBS::record(const char* key) const
{
    return m_tradeInfo.value(QLatin1String(key)).toString();
}

void PendingTradeDetail_CBS::queryTradeDetail(const QString& expressBillId, const QString& created)
{
    // The panel never shows one trade while its ids name another.
    if (expressBillId != m_expressBillId)
        clearDisplay();
    m_expressBillId = expressBillId;
    m_created = created;
    // The log asked for after an earlier load belongs to that load.
    m_logGate->dropPending();
    m_detailGate->post(Client::formBody(
        {{QStringLiteral("expressBillId"), expressBillId}, {QStringLiteral("created"), created}}));
}

void PendingTradeDetail_CBS::postLogQuery()
{
    m_logGate->post(Client::formBody({{QStringLiteral("waybillId"), m_expressBillId}}));
}

void PendingTradeDetail_CBS::clearDisplay()
{
    m_tradeInfo = QJsonObject();
    m_shopLabel->setText(QStringLiteral("店铺:"));
    m_tidLabel->setText(QStringLiteral("订单编号:"));
    m_createdLabel->setText(QStringLiteral("下单时间:"));
    m_payTimeLabel->setText(QStringLiteral("付款时间:"));
    m_buyerNickLabel->setText(QStringLiteral("买家昵称"));
    m_buyerMessageLabel->setText(QStringLiteral("买家留言"));
    m_sellerMemoLabel->setText(QStringLiteral("卖家备注"));
    m_paymentLabel->setText(QString::fromUtf8(kInitialPayment));
    m_receiverNameLabel->setText(QStringLiteral(" 收货人："));
    m_receiverMobileLabel->setText(QStringLiteral(" 收货人电话："));
    m_receiverZipLabel->setText(QStringLiteral(" 邮编："));
    m_receiverAddressLabel->setText(QStringLiteral(" 收货人地址："));
    for (QLabel* label : {m_shopLabel, m_tidLabel, m_createdLabel, m_payTimeLabel, m_buyerNickLabel,
                          m_buyerMessageLabel, m_sellerMemoLabel, m_receiverNameLabel, m_receiverMobileLabel,
                          m_receiverZipLabel, m_receiverAddressLabel})
        label->setToolTip(QString());
    resetTable(m_goodsTable, goodsHeaders(), 0);
    resetTable(m_materialTable, materialHeaders(), 0);
    resetTable(m_logTable, logHeaders(), 0);
    setMaterialLink(false);
    // Edits and the material choice belong to the trade that goes.
    m_editDialog->hide();
    m_addressDialog->hide();
    if (m_picker)
        m_picker->close();
    m_savePending = false;
    setEditsEnabled(true);
}

void PendingTradeDetail_CBS::setMaterialLink(bool change)
{
    m_materialLabel->setText(
        QStringLiteral("包材信息  <a href='SETPACKAGE' style='text-decoration:none;color:#079cab;'>"
                       "<img src=':/images/packageicon.png'>  %1</a>")
            .arg(change ? QStringLiteral("更换包材") : QStringLiteral("指定包材")));
}

void PendingTradeDetail_CBS::setEditsEnabled(bool enabled)
{
    for (QLabel* label : {m_sellerMemoLabel, m_receiverNameLabel, m_receiverMobileLabel, m_receiverZipLabel,
                          m_receiverAddressLabel, m_materialLabel})
        label->setEnabled(enabled);
}

void PendingTradeDetail_CBS::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void PendingTradeDetail_CBS::detailReplied(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    const QJsonObject payload = gui::replyData(reply);
    if (result == QLatin1String("success")) {
        showMaterialList(payload.value(QStringLiteral("MATERIALLIST")).toArray());
        showTradeInfo(payload.value(QStringLiteral("ORDERLIST")).toArray());
        showItemList(payload.value(QStringLiteral("ITEMLIST")).toArray());
    }
    // The reload after a save is in: edits are built from the new record.
    m_savePending = false;
    setEditsEnabled(true);
    postLogQuery();
    if (result == QLatin1String("error"))
        showMessage(gui::textOf(payload, "MSG"));
}

void PendingTradeDetail_CBS::logReplied(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    const QJsonObject payload = gui::replyData(reply);
    if (result == QLatin1String("success"))
        showLogList(payload.value(QStringLiteral("LOGLIST")).toArray());
    else if (result == QLatin1String("error"))
        showMessage(gui::textOf(payload, "MSG"));
}

void PendingTradeDetail_CBS::detailFailed()
{
    m_savePending = false;
    setEditsEnabled(true);
}

bool PendingTradeDetail_CBS::saveIsForTheTradeShown(const gui::RequestGate* gate, int serial)
{
    return m_saveTrades.take({gate, serial}) == m_expressBillId;
}

void PendingTradeDetail_CBS::saveReplied(const gui::RequestGate* gate, int serial, const QByteArray& data)
{
    if (!saveIsForTheTradeShown(gate, serial)) {
        qDebug() << "PendingTradeDetail_CBS: save reply of another trade dropped";
        return;
    }
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        // Edits stay closed until the reload is in.
        queryTradeDetail(QString(m_expressBillId), QString(m_created));
        emit notifyRefreshPage();
        showMessage(QStringLiteral("保存成功！"));
    } else {
        m_savePending = false;
        setEditsEnabled(true);
        showMessage(result == QLatin1String("error") ? gui::textOf(gui::replyData(reply), "MSG")
                                                     : QStringLiteral("保存失败！"));
    }
}

void PendingTradeDetail_CBS::saveFailed(const gui::RequestGate* gate, int serial)
{
    if (saveIsForTheTradeShown(gate, serial)) {
        m_savePending = false;
        setEditsEnabled(true);
    }
}

QString PendingTradeDetail_CBS::elidedLabelText(QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label)
        return QString();
    return label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->width(), Qt::TextShowMnemonic);
}

void PendingTradeDetail_CBS::showTradeInfo(const QJsonArray& orders)
{
    for (const QJsonValue& value : orders) {
        m_tradeInfo = value.toObject();
        const auto plain = [this](QLabel* label, const QString& text) {
            label->setText(text);
            label->setToolTip(gui::CMessageBox::plainText(text));
            label->setText(elidedLabelText(label));
        };
        plain(m_shopLabel, QStringLiteral("店铺:") + record("SHOP_NAME"));
        plain(m_tidLabel, QStringLiteral("订单编号:") + record("TID"));
        plain(m_createdLabel, record("CREATED"));
        plain(m_payTimeLabel, record("PAYTIME"));

        const QString nick = record("BUYER_NICK");
        m_buyerNickLabel->setText(
            QStringLiteral("%1  <a target='_blank' href=\"%1\"><img src=':/images/wangwangmsg.gif' border='0'></a>")
                .arg(nick.toHtmlEscaped()));
        m_buyerNickLabel->setToolTip(gui::CMessageBox::plainText(nick));

        m_buyerMessageLabel->setText(record("BUYER_MESSAGE"));
        m_buyerMessageLabel->setToolTip(gui::CMessageBox::plainText(record("BUYER_MESSAGE")));

        const QString memo = record("SELLER_MEMO");
        m_sellerMemoLabel->setToolTip(gui::CMessageBox::plainText(memo));
        m_sellerMemoLabel->setText(
            editLink(QStringLiteral("SELLER_MEMO"), memo.isEmpty() ? QString::fromUtf8(kFillIn) : memo));

        const QString payType =
            record("PAYMENT_TYPE") == QLatin1String("1") ? QStringLiteral("在线支付") : QStringLiteral("货到付款");
        m_paymentLabel->setText(QStringLiteral(" 支付类型：%1 交易金额：<font color=#ffa542><b>%2</b></font>元 "
                                               "客户运费：<font color=#ffa542><b>%3</b></font>元")
                                    .arg(payType, record("PAYMENT").toHtmlEscaped(),
                                         record("POST_FEE").toHtmlEscaped()));

        const auto link = [](QLabel* label, const QString& caption, const QString& key, const QString& value) {
            label->setText(caption + editLink(key, value));
            label->setToolTip(gui::CMessageBox::plainText(value));
        };
        link(m_receiverNameLabel, QStringLiteral(" 收货人："), QStringLiteral("RECEIVER_NAME"),
             record("RECEIVER_NAME"));
        link(m_receiverMobileLabel, QStringLiteral(" 收货人电话："), QStringLiteral("RECEIVER_MOBILE"),
             record("RECEIVER_MOBILE"));
        link(m_receiverZipLabel, QStringLiteral(" 邮编："), QStringLiteral("RECEIVER_ZIP"), record("RECEIVER_ZIP"));
        link(m_receiverAddressLabel, QStringLiteral(" 收货人地址："), QStringLiteral("RECEIVER_ADDRESS"),
             areaText() + QLatin1Char(',') + record("RECEIVER_ADDRESS"));
    }
}

QString PendingTradeDetail_CBS::areaText() const
{
    QString area = record("RECEIVER_STATE");
    if (!record("RECEIVER_CITY").isEmpty())
        area += QLatin1Char('-') + record("RECEIVER_CITY");
    if (!record("RECEIVER_DISTRICT").isEmpty())
        area += QLatin1Char('-') + record("RECEIVER_DISTRICT");
    return area;
}

void PendingTradeDetail_CBS::showItemList(const QJsonArray& items)
{
    resetTable(m_goodsTable, goodsHeaders(), items.size() * 2);
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        const auto text = [&item](const char* key) { return item.value(QLatin1String(key)).toString(); };
        QString tid = text("TID");
        tid.replace(QStringLiteral("&nbsp;"), QStringLiteral("  "));
        m_goodsTable->setSpan(2 * i, 0, 1, goodsHeaders().size());
        m_goodsTable->setItem(2 * i, 0, tradeCell(tid, Qt::AlignLeft | Qt::AlignVCenter));
        const QStringList cells{text("TITLE"), text("REFUND_STATUS"), text("PRICE"),
                                text("NUM"),   text("DISCOUNT_FEE"),  text("PAYMENT")};
        for (int column = 0; column < cells.size(); ++column)
            m_goodsTable->setItem(2 * i + 1, column, tradeCell(cells.at(column), Qt::AlignCenter));
    }
    m_goodsTable->selectRow(0);
}

void PendingTradeDetail_CBS::showMaterialList(const QJsonArray& materials)
{
    resetTable(m_materialTable, materialHeaders(), materials.size());
    for (int row = 0; row < materials.size(); ++row) {
        const QJsonObject material = materials.at(row).toObject();
        const auto text = [&material](const char* key) { return material.value(QLatin1String(key)).toString(); };
        const QStringList cells{
            text("MATERIAL_NUMBER"), text("MATERIAL_SORT"),
            QStringLiteral("%1*%2*%3").arg(text("MATERIAL_LENGTH"), text("MATERIAL_WIDTH"), text("MATERIAL_HEIGHT")),
            text("MATERIAL_WEIGHT")};
        for (int column = 0; column < cells.size(); ++column)
            m_materialTable->setItem(row, column, tradeCell(cells.at(column), Qt::AlignCenter));
    }
    setMaterialLink(m_materialTable->rowCount() > 0);
}

void PendingTradeDetail_CBS::showLogList(const QJsonArray& logs)
{
    resetTable(m_logTable, logHeaders(), logs.size());
    for (int row = 0; row < logs.size(); ++row) {
        const QJsonObject entry = logs.at(row).toObject();
        const QStringList cells{entry.value(QStringLiteral("LOG_CREATETIME")).toString(),
                                entry.value(QStringLiteral("LOG_DESCRIPTION")).toString(),
                                entry.value(QStringLiteral("LOG_CONTROLLER_NAME")).toString()};
        for (int column = 0; column < cells.size(); ++column)
            m_logTable->setItem(row, column, tradeCell(cells.at(column), Qt::AlignCenter));
    }
    m_logTable->selectRow(0);
}

void PendingTradeDetail_CBS::msgLinkActivated(const QString& link)
{
    qDebug() << "msgLinkActivated:" << link;
    // The chat goes to the buyer of the trade on screen, not to the link's text.
    openMessenger(record("BUYER_NICK"));
}

// ---------------------------------------------------------------- edits

void PendingTradeDetail_CBS::placeDialog(QWidget* dialog, const QPoint& offset)
{
    QRect desktop;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    QPoint at = QCursor::pos() + offset;
    if (at.y() + dialog->height() >= desktop.height() - 49)
        at.setY(at.y() - dialog->height() - 25);
    if (at.x() + dialog->width() > desktop.width())
        at.setX(desktop.width() - dialog->width() - 10);
    dialog->move(at);
}

void PendingTradeDetail_CBS::linkActivated(const QString& link)
{
    qDebug() << "linkActivated:" << link;
    if (m_savePending || m_tradeInfo.isEmpty())
        return;
    // The link names the item; the dialog is filled from the stored record.
    const QString key = link.section(QLatin1Char('+'), 0, 0);
    if (key == QLatin1String("RECEIVER_ADDRESS")) {
        m_areaEdit->setText(areaText());
        m_addressLine->setText(record("RECEIVER_ADDRESS"));
        m_addressLine->setAccessibleName(key);
        placeDialog(m_addressDialog, QPoint(-140, 10));
        m_addressDialog->show();
        m_addressDialog->raise();
        return;
    }
    m_editLine->setText(m_tradeInfo.value(key).toString());
    m_editLine->setAccessibleName(key);
    placeDialog(m_editDialog, QPoint(-100, 10));
    m_editDialog->raise();
    m_editDialog->show();
}

void PendingTradeDetail_CBS::boxOkBtn_1_clicked()
{
    const QString key = m_editLine->accessibleName();
    const QString text = m_editLine->text();
    if (key != QLatin1String("SELLER_MEMO") && text.isEmpty()) {
        showMessage(QStringLiteral("输入内容不能为空！"));
        return;
    }
    bool sent = false;
    if (key == QLatin1String("SELLER_MEMO"))
        sent = editSellerMemo(text);
    else if (key == QLatin1String("RECEIVER_NAME"))
        sent = editReceiverName(text);
    else if (key == QLatin1String("RECEIVER_MOBILE"))
        sent = editReceiverMobile(text);
    else if (key == QLatin1String("RECEIVER_ZIP"))
        sent = editReceiverZip(text);
    else
        sent = true;  // nothing to save under that key
    // A refused input stays in the open dialog, so it does not look saved.
    if (sent)
        m_editDialog->hide();
}

void PendingTradeDetail_CBS::boxOkBtn_2_clicked()
{
    if (m_areaEdit->text().isEmpty() || m_addressLine->text().isEmpty()) {
        showMessage(QStringLiteral("输入内容不能为空！"));
        return;
    }
    bool sent = true;
    if (m_addressLine->accessibleName() == QLatin1String("RECEIVER_ADDRESS"))
        sent = editReceiverAddress(m_addressLine->text());
    if (sent)
        m_addressDialog->hide();
}

void PendingTradeDetail_CBS::boxCancelBtn_1_clicked()
{
    m_editLine->clear();
    m_editDialog->hide();
    m_addressDialog->hide();
}

void PendingTradeDetail_CBS::sendSave(gui::RequestGate* gate, const Client::FormFields& fields)
{
    m_savePending = true;
    setEditsEnabled(false);
    m_saveTrades.insert({gate, gate->post(Client::formBody(fields))}, m_expressBillId);
}

namespace {
// The edit request: the pieces in order, each from the record unless the
// edit gives it a new value.
Client::FormFields editFields(const QJsonObject& record, const QList<Piece>& order,
                              const QMap<QString, QString>& edited)
{
    Client::FormFields fields;
    for (const Piece& piece : order) {
        const QString key = QLatin1String(piece.key);
        fields.append({QLatin1String(piece.field),
                       edited.contains(key) ? edited.value(key) : record.value(key).toString()});
    }
    return fields;
}
} // namespace

bool PendingTradeDetail_CBS::acceptedInput(const QString& pattern, const QString& text, const QString& refusal)
{
    // The whole text must match, as an exact match of the pattern.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (re.match(text).hasMatch())
        return true;
    showMessage(refusal);
    return false;
}

bool PendingTradeDetail_CBS::editSellerMemo(const QString& memo)
{
    sendSave(m_editGate,
             editFields(m_tradeInfo, {kId, kState, kCity, kDistrict, kAddress, kMobile, kName, kPhone, kZip, kMemo},
                        {{QLatin1String(kMemo.key), memo}}));
    return true;
}

bool PendingTradeDetail_CBS::editReceiverName(const QString& name)
{
    sendSave(m_editGate,
             editFields(m_tradeInfo, {kId, kState, kCity, kDistrict, kAddress, kMobile, kPhone, kZip, kMemo, kName},
                        {{QLatin1String(kName.key), name}}));
    return true;
}

bool PendingTradeDetail_CBS::editReceiverMobile(const QString& mobile)
{
    if (!acceptedInput(gui::CLineEdit::pattern(gui::CLineEdit::Mobile), mobile, QStringLiteral("输入手机号码格式错误！")))
        return false;
    sendSave(m_editGate,
             editFields(m_tradeInfo, {kId, kState, kCity, kDistrict, kAddress, kPhone, kZip, kMemo, kName, kMobile},
                        {{QLatin1String(kMobile.key), mobile}}));
    return true;
}

bool PendingTradeDetail_CBS::editReceiverZip(const QString& zip)
{
    if (!acceptedInput(QStringLiteral("[1-9]\\d{5}(?!\\d)"), zip, QStringLiteral("输入邮编格式错误！")))
        return false;
    sendSave(m_editGate,
             editFields(m_tradeInfo, {kId, kState, kCity, kDistrict, kAddress, kPhone, kMobile, kMemo, kName, kZip},
                        {{QLatin1String(kZip.key), zip}}));
    return true;
}

bool PendingTradeDetail_CBS::editReceiverAddress(const QString& address)
{
    const QStringList parts = m_areaEdit->text().split(QLatin1Char('-'));
    QString state;
    QString city;
    QString district;
    if (parts.size() == 2) {
        static const QStringList municipalities{QStringLiteral("北京"), QStringLiteral("重庆"), QStringLiteral("上海"),
                                                QStringLiteral("天津")};
        state = parts.at(0);
        if (municipalities.contains(parts.at(0))) {
            city = parts.at(0);
            district = parts.at(1);
        } else {
            city = parts.at(1);
        }
    } else if (parts.size() == 3) {
        state = parts.at(0);
        city = parts.at(1);
        district = parts.at(2);
    } else {
        showMessage(QStringLiteral("选择省市区错误！"));
        return false;
    }
    sendSave(m_editGate,
             editFields(m_tradeInfo, {kId, kState, kCity, kDistrict, kAddress, kMobile, kName, kPhone, kZip, kMemo},
                        {{QLatin1String(kState.key), state},
                         {QLatin1String(kCity.key), city},
                         {QLatin1String(kDistrict.key), district},
                         {QLatin1String(kAddress.key), address}}));
    return true;
}

// ---------------------------------------------------------------- packing material

void PendingTradeDetail_CBS::materialLinkActivated(const QString& link)
{
    qDebug() << "packagelinkActivated:" << link;
    if (m_savePending || m_expressBillId.isEmpty())
        return;
    m_picker = new SetMaterial_CBS(this);
    connect(m_picker.data(), &SetMaterial_CBS::sendSelectMaterial, this, &PendingTradeDetail_CBS::recvSelectMaterial);
    m_picker->show();
}

void PendingTradeDetail_CBS::recvSelectMaterial(QString materialId)
{
    qDebug() << "SelectMaterial:" << materialId;
    if (m_savePending)
        return;
    sendSave(m_materialGate,
             {{QStringLiteral("orderId"), m_expressBillId}, {QStringLiteral("materId"), materialId}});
}

} // namespace trade
} // namespace ZORVA
