#include "smssendingdetails.h"
#include "ui_smssendingdetails.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "SMSManage/SMSSendingDetails_Pop_LookInfo.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "public/config/creadconfig.h"
#include "trade/richtextdelegate.h"
#include "trade/tradecell.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZORVA {
namespace SMSManage {

namespace {
const char kList[] = "getSendDetailBasSmsLogAction";
const char kShops[] = "queryShopInfo";
const char kResend[] = "buFasendBasSmsLogAction";
const int kLinkColumn = 6;

QString typeText(const QString& type)
{
    static const char* const names[] = {"交易催付", "发货提醒", "派送提醒", "签收提醒", "交易关怀"};
    for (int i = 0; i < 5; ++i)
        if (type == QString::number(i))
            return QString::fromUtf8(names[i]);
    return QString();
}

QString stateText(const QString& status)
{
    if (status == QLatin1String("1"))
        return QStringLiteral("发送成功");
    if (status == QLatin1String("2"))
        return QStringLiteral("发送失败");
    return QString();
}
} // namespace

SMSSendingDetails::SMSSendingDetails(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_SMSSendingDetails)
{
    ui->setupUi(this);
    connect(ui->m_QueryBtn, &QPushButton::clicked, this, &SMSSendingDetails::QueryBtn_clicked);
    connect(ui->m_ResetBtn, &QPushButton::clicked, this, &SMSSendingDetails::resetBtn_clicked);
    connect(ui->m_reissueSMS_Btn, &QPushButton::clicked, this, &SMSSendingDetails::OnClickReissueSMS);
    ui->verticalLayout->addWidget(pagingWidget());
    setMoreButton(ui->m_MoreBtn, ui->extentWidget);
    gui::applySharedStyleSheet(this);

    gui::CTableWidget* table = ui->sms_TableWidget;
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList headers{QString(),
                              QStringLiteral("店铺名称"),
                              QStringLiteral("交易号"),
                              QStringLiteral("买家昵称"),
                              QStringLiteral("手机号"),
                              QStringLiteral("短信类型"),
                              QStringLiteral("短信内容"),
                              QStringLiteral("发送条数"),
                              QStringLiteral("发送状态"),
                              QStringLiteral("发送时间")};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->horizontalHeader()->setMinimumSectionSize(20);
    table->horizontalHeader()->resizeSection(0, 20);
    // The link cells are drawn, not made of a label per row.
    m_linkDelegate = new trade::RichTextDelegate(table);
    table->setItemDelegateForColumn(kLinkColumn, m_linkDelegate);
    connect(m_linkDelegate, &trade::RichTextDelegate::linkActivated, this, &SMSSendingDetails::slot_linkActivated);
    connect(table, &QTableWidget::cellClicked, this, &SMSSendingDetails::SMSCellClicked);

    // The address is the one configured when the page was made.
    m_strUrl = config::readConfig::GetInstance()->readConfigWebUrl();
    m_pHttpClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_pHttpClient, QLatin1String(kList), gui::RequestGate::LatestOnly, this);
    m_listGate->setEmptyQuery(true);
    m_shopGate = new gui::RequestGate(m_pHttpClient, QLatin1String(kShops), gui::RequestGate::LatestOnly, this);
    m_resendGate = new gui::RequestGate(m_pHttpClient, QLatin1String(kResend), gui::RequestGate::LatestOnly, this);
    for (gui::RequestGate* gate : {m_listGate, m_shopGate, m_resendGate}) {
        gate->setBase(m_strUrl);
        const QString mark = gate->action();
        connect(gate, &gui::RequestGate::replied, this,
                [this, mark](const QByteArray& data) { recvInterfaceData(data, mark); });
    }
    // A resend that went nowhere may be tried again.
    connect(m_resendGate, &gui::RequestGate::failed, ui->m_reissueSMS_Btn,
            [this] { ui->m_reissueSMS_Btn->setEnabled(true); });

    InitQueryCondition();
    initQueryParams();
    initFilterWidgets();
    m_rebuildQuery = true;
}

SMSSendingDetails::~SMSSendingDetails()
{
    delete ui;
}

void SMSSendingDetails::InitQueryCondition()
{
    ui->m_shopName_comboBox->clear();
    m_shopGate->post(QString());

    ui->m_SMSSendState_comboBox->clear();
    ui->m_SMSType_comboBox->clear();
    ui->m_SMSSendState_comboBox->addItem(QStringLiteral("全部"), QString());
    ui->m_SMSSendState_comboBox->addItem(QStringLiteral("发送成功"), 1);
    ui->m_SMSSendState_comboBox->addItem(QStringLiteral("发送失败"), 2);

    ui->m_reissueSMS_Btn->setFixedSize(93, 27);
    ui->m_reissueSMS_Btn->setAutoFillBackground(true);
    ui->m_reissueSMS_Btn->setCursor(Qt::PointingHandCursor);

    ui->m_SMSType_comboBox->addItem(QStringLiteral("全部"), QString());
    const QStringList types{QStringLiteral("交易催付"), QStringLiteral("发货提醒"), QStringLiteral("派送提醒"),
                            QStringLiteral("签收提醒"), QStringLiteral("交易关怀")};
    for (int i = 0; i < types.size(); ++i)
        ui->m_SMSType_comboBox->addItem(types.at(i), i + 1);
    ui->m_SMSType_comboBox->setItemText(0, QStringLiteral("全部"));

    ui->m_TradeID_lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), ui->m_TradeID_lineEdit));
    for (gui::CDateEdit* date : {ui->m_StartTime_lineEdit, ui->m_EndTime_lineEdit}) {
        date->setFixedSize(110, 25);
        date->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    }
}

void SMSSendingDetails::initQueryParams()
{
    // The paging bar gives "page" and "rows".
    buildQueryString();
    m_queryParams.insert(QStringLiteral("sord"), QStringLiteral("asc"));
    for (const char* key :
         {"buyerNick", "tids", "shopId", "sendStatus", "startTime", "endTime", "smsType", "receiverMobile"})
        m_queryParams.insert(QLatin1String(key), QString());
}

void SMSSendingDetails::initFilterWidgets()
{
    m_filterWidgets.insert(ui->m_shopName_comboBox, QStringLiteral("shopId"));
    m_filterWidgets.insert(ui->m_TradeID_lineEdit, QStringLiteral("tids"));
    m_filterWidgets.insert(ui->m_SMSSendState_comboBox, QStringLiteral("sendStatus"));
    m_filterWidgets.insert(ui->m_BuyerNick_lineEdit, QStringLiteral("buyerNick"));
    m_filterWidgets.insert(ui->m_SMSType_comboBox, QStringLiteral("smsType"));
    m_filterWidgets.insert(ui->m_Telephone_lineEdit, QStringLiteral("receiverMobile"));
    m_filterWidgets.insert(ui->m_StartTime_lineEdit, QStringLiteral("startTime"));
    m_filterWidgets.insert(ui->m_EndTime_lineEdit, QStringLiteral("endTime"));
}

void SMSSendingDetails::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void SMSSendingDetails::hideEvent(QHideEvent* event)
{
    // Coming back resets the filters; the list then follows them.
    m_rebuildQuery = true;
    gui::CenterWidgetBase::hideEvent(event);
}

void SMSSendingDetails::queryList()
{
    if (ui->sms_TableWidget->headChecked())
        ui->sms_TableWidget->setHeadChecked(false);
    QString query;
    if (m_rebuildQuery) {
        query = buildQueryString();
        m_lastQuery = query;
        m_rebuildQuery = false;
    } else {
        query = m_lastQuery;
    }
    qDebug() << "sms:::::::::::::" << Client::maskSecrets(query);
    m_listGate->post(query);
}

void SMSSendingDetails::QueryBtn_clicked()
{
    const QString start = ui->m_StartTime_lineEdit->text();
    const QString end = ui->m_EndTime_lineEdit->text();
    if (!end.isEmpty() && end < start) {
        gui::showInformation(QStringLiteral("开始时间不能大于结束时间,请重新填写。"), this);
        return;
    }
    m_rebuildQuery = true;
    setResetPaging(1);
    queryList();
}

void SMSSendingDetails::resetBtn_clicked()
{
    // The list follows the cleared filters, from the first page.
    resetFilterControls();
    m_rebuildQuery = true;
    queryList();
}

void SMSSendingDetails::recvInterfaceData(const QByteArray& data, const QString& strMark)
{
    if (strMark == QLatin1String(kResend))
        ui->m_reissueSMS_Btn->setEnabled(true);
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    qDebug() << "SMSSendingDetails::recvInterfaceData" << strMark << result;
    if (result == QLatin1String("success"))
        LoadQueryConditionDataForSms(reply, strMark);
    else if (result == QLatin1String("error"))
        gui::showInformation(gui::replyMessage(reply), this);
}

void SMSSendingDetails::LoadQueryConditionDataForSms(QJsonObject data, QString strMark)
{
    const QJsonObject payload = gui::replyData(data);
    if (strMark == QLatin1String(kShops)) {
        QComboBox* shops = ui->m_shopName_comboBox;
        shops->addItem(QStringLiteral("全部"), QString());
        for (const QJsonValue& value : payload.value(QStringLiteral("SHOPLIST")).toArray()) {
            const QJsonObject shop = value.toObject();
            shops->addItem(gui::textOf(shop, "SHOPNAME"), gui::textOf(shop, "ID"));
        }
        shops->setItemData(0, QString());
    } else if (strMark == QLatin1String(kResend)) {
        const QString message = gui::textOf(payload, "MSG");
        if (message.isEmpty())
            return;
        const QPointer<SMSSendingDetails> alive(this);
        gui::showInformation(message, this);
        if (!alive)
            return;
        setResetPaging(0);
        queryList();
    } else if (strMark == QLatin1String(kList)) {
        m_totalPage = gui::textOf(payload, "TOTALPAGE");
        m_totalCount = gui::textOf(payload, "TOTALCOUNT");
        m_vecSMSLog.clear();
        for (const QJsonValue& value : payload.value(QStringLiteral("ITEMSLIST")).toArray()) {
            const QJsonObject entry = value.toObject();
            m_vecSMSLog.append({gui::textOf(entry, "ID"), gui::textOf(entry, "SHOP_ID"),
                                gui::textOf(entry, "SHOP_NAME"), gui::textOf(entry, "TID"),
                                gui::textOf(entry, "BUYER_NICK"), gui::textOf(entry, "PHONE"),
                                gui::textOf(entry, "TYPE"), gui::textOf(entry, "MESSAGE"),
                                gui::textOf(entry, "SMS_NUM"), gui::textOf(entry, "STATUS"),
                                gui::textOf(entry, "CREATED_TIME"), gui::textOf(entry, "SPLIT_MERGE_FLAG")});
        }
        fillTable();
    }
}

void SMSSendingDetails::fillTable()
{
    gui::CTableWidget* table = ui->sms_TableWidget;
    while (table->rowCount() > 0)
        table->removeRow(0);
    table->setRowCount(m_vecSMSLog.size());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < m_vecSMSLog.size(); ++row) {
        const zorva_smslog_t& log = m_vecSMSLog.at(row);
        auto* check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        check->setData(Qt::UserRole, log.id);
        table->setItem(row, 0, check);
        const QString cells[] = {log.shopName, log.tid, log.buyerNick, log.phone, typeText(log.type)};
        for (int column = 1; column <= 5; ++column)
            table->setItem(row, column, trade::tradeCell(cells[column - 1], left));
        // The link names the row's record; the message is never part of it.
        auto* link = new QTableWidgetItem(QStringLiteral("查看详情"));
        link->setData(
            trade::RichTextDelegate::RichTextRole,
            QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#079cb3>查看详情</font></a>")
                .arg(row));
        link->setToolTip(gui::CMessageBox::plainText(log.message));
        table->setItem(row, kLinkColumn, link);
        table->setItem(row, 7, trade::tradeCell(log.smsNum, left));
        table->setItem(row, 8, trade::tradeCell(stateText(log.status), left));
        table->setItem(row, 9, trade::tradeCell(log.createdTime, left));
    }
    if (m_totalPage == QLatin1String("0"))
        m_totalPage = QStringLiteral("1");
    updatePageInfo();
    if (table->rowCount() > 0)
        table->selectRow(0);
}

void SMSSendingDetails::SMSCellClicked(int row, int column)
{
    qDebug() << "SMSCellClicked::SMSCellClicked" << row << column;
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* item = ui->sms_TableWidget->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked)
        ui->sms_TableWidget->setHeadChecked(false);
}

QString SMSSendingDetails::getSelSMSRowIDs()
{
    if (m_vecSMSLog.isEmpty())
        return QString();
    QStringList ids;
    for (int row = 0; row < ui->sms_TableWidget->rowCount() && row < m_vecSMSLog.size(); ++row) {
        const QTableWidgetItem* item = ui->sms_TableWidget->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            ids << m_vecSMSLog.at(row).id;
    }
    const QString joined = ids.join(QLatin1Char(','));
    qDebug() << "strIds-----" << joined;
    if (ids.isEmpty())
        gui::showInformation(QStringLiteral("请选择要操作的交易！"), this);
    return joined;
}

void SMSSendingDetails::OnClickReissueSMS()
{
    const QString ids = getSelSMSRowIDs();
    if (ids.isEmpty())
        return;
    // One click resends once: the button waits for the answer.
    ui->m_reissueSMS_Btn->setEnabled(false);
    m_resendGate->post(Client::formBody({{QStringLiteral("smsLogId"), ids}}));
}

void SMSSendingDetails::slot_linkActivated(QString link)
{
    bool ok = false;
    const int row = link.toInt(&ok);
    if (!ok || row < 0 || row >= m_vecSMSLog.size())
        return;
    const zorva_smslog_t& log = m_vecSMSLog.at(row);
    auto* viewer = new SMSSendingDetails_Pop_LookInfo(log.phone, log.createdTime, log.message, nullptr);
    viewer->show();
}

} // namespace SMSManage
} // namespace ZORVA
