#include "shopDetailInfo_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ZORVA {
namespace gui {

namespace {
const int kPanelWidth = 530;
const char kLineStyle[] = "background: transparent;border: 1px solid #dedede;color:#4a91d9;";

const QStringList& subUserHeaders()
{
    static const QStringList headers{QStringLiteral("账户名"), QStringLiteral("姓名"), QStringLiteral("部门"),
                                     QStringLiteral("职称"), QStringLiteral("邮箱")};
    return headers;
}

QTableWidgetItem* grayItem(const QString& text, bool withTip)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(QColor(85, 85, 85));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (withTip)
        item->setToolTip(gui::CMessageBox::plainText(text));
    return item;
}

QLabel* separatorLine(QWidget* parent, int y)
{
    auto* line = new QLabel(parent);
    line->setStyleSheet(QLatin1String(kLineStyle));
    line->setGeometry(5, y, 515, 1);
    return line;
}

QPushButton* refreshButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral("刷新"), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(462, 5, 55, 25);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

CTableWidget* addressTable(QWidget* parent, const char* name, int y)
{
    auto* table = new CTableWidget(false, parent);
    table->setObjectName(QLatin1String(name));
    table->setGeometry(10, y, 507, 152);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setRowCount(6);
    table->setColumnCount(2);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setColumnWidth(0, 150);
    table->setColumnWidth(1, 355);
    table->verticalHeader()->setDefaultSectionSize(25);
    const char* const captions[] = {"地区", "街道", "邮编", "联系人", "电话号码", "手机号"};
    for (int row = 0; row < 6; ++row) {
        table->setRowHeight(row, 25);
        table->setItem(row, 0, grayItem(QString::fromUtf8(captions[row]), false));
    }
    return table;
}
} // namespace

ShopDetailInfo_CBS::ShopDetailInfo_CBS(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);
    setFixedWidth(kPanelWidth);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setGeometry(0, 0, kPanelWidth, height());

    auto* addresses = new QWidget;
    auto* sendCaption = new QLabel(QStringLiteral("发货地址"), addresses);
    sendCaption->move(10, 15);
    m_syncBtn = refreshButton(addresses, "refreshBtn_page_1");
    separatorLine(addresses, 38);
    m_sendAddrTable = addressTable(addresses, "m_sendAddrTable", 43);
    auto* returnCaption = new QLabel(QStringLiteral("退货地址"), addresses);
    returnCaption->move(10, 205);
    separatorLine(addresses, 225);
    m_returnAddrTable = addressTable(addresses, "m_returnAddrTable", 230);
    m_tabWidget->addTab(addresses, QStringLiteral("店铺地址信息"));

    auto* subUsers = new QWidget;
    QPushButton* subUserRefresh = refreshButton(subUsers, "refreshBtn_page_2");
    separatorLine(subUsers, 38);
    m_subUserTable = new CTableWidget(false, subUsers);
    m_subUserTable->setObjectName(QStringLiteral("m_subUserTable"));
    m_subUserTable->move(10, 43);
    m_subUserTable->setFixedSize(507, qMax(0, m_tabWidget->height() - 90));
    m_subUserTable->verticalHeader()->hide();
    m_subUserTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_subUserTable->setColumnCount(subUserHeaders().size());
    m_subUserTable->setHorizontalHeaderLabels(subUserHeaders());
    m_subUserTable->setRowCount(6);
    m_tabWidget->addTab(subUsers, QStringLiteral("子帐号信息"));

    connect(m_syncBtn, &QPushButton::clicked, this, &ShopDetailInfo_CBS::refreshBtn_page_1_clicked);
    connect(subUserRefresh, &QPushButton::clicked, this, &ShopDetailInfo_CBS::refreshBtn_page_2_clicked);

    m_client = new Client::CHttpBase(this);
    // Each answer is for the shop it was asked for: one chosen since drops it.
    m_addressGate = new RequestGate(m_client, QStringLiteral("clickQueryShopAddress"), RequestGate::LatestOnly, this);
    m_subUserGate =
        new RequestGate(m_client, QStringLiteral("getSubUserInfoBasCompInfoAction"), RequestGate::LatestOnly, this);
    m_syncGate = new RequestGate(m_client, QStringLiteral("toSyncTaobaoShopAddress"), RequestGate::LatestOnly, this);
    connect(m_addressGate, &RequestGate::replied, this, &ShopDetailInfo_CBS::recvAddresses);
    connect(m_subUserGate, &RequestGate::replied, this, &ShopDetailInfo_CBS::recvSubUsers);
    connect(m_syncGate, &RequestGate::replied, this, &ShopDetailInfo_CBS::recvSynced);
    connect(m_syncGate, &RequestGate::failed, this, &ShopDetailInfo_CBS::recvSyncFailed);
}

ShopDetailInfo_CBS::~ShopDetailInfo_CBS()
{
    delete m_client;
}

void ShopDetailInfo_CBS::showMessage(const QString& text)
{
    gui::showInformation(text, nullptr);
}

void ShopDetailInfo_CBS::postAddresses()
{
    m_addressGate->post(Client::formBody({{QStringLiteral("shopId"), m_shopId}}));
}

void ShopDetailInfo_CBS::postSubUsers()
{
    m_subUserGate->post(
        Client::formBody({{QStringLiteral("shopId"), m_shopId}, {QStringLiteral("sellerNick"), m_sellerNick}}));
}

void ShopDetailInfo_CBS::setShopInfo(QString shopId, QString sellerNick)
{
    m_shopId = shopId;
    m_sellerNick = sellerNick;
    m_refreshed = false;
    // A fetch of the shop before is no longer wanted.
    m_syncGate->dropPending();
    m_syncBtn->setEnabled(true);
    postAddresses();
    postSubUsers();
}

void ShopDetailInfo_CBS::refreshBtn_page_1_clicked()
{
    m_refreshed = true;
    // One fetch at a time: the button waits for its answer.
    m_syncBtn->setEnabled(false);
    m_syncGate->post(Client::formBody({{QStringLiteral("shopId"), m_shopId}}));
}

void ShopDetailInfo_CBS::refreshBtn_page_2_clicked()
{
    m_refreshed = true;
    postSubUsers();
}

void ShopDetailInfo_CBS::recvAddresses(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        QJsonArray list = replyData(reply).value(QStringLiteral("SHOPLIST")).toArray();
        loadShopAddressInfo(list);
    } else if (result == QLatin1String("error")) {
        if (m_refreshed)
            showMessage(replyMessage(reply));
        else
            clearShopAddressInfo();
    }
}

void ShopDetailInfo_CBS::recvSubUsers(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        QJsonArray list = replyData(reply).value(QStringLiteral("SUBINFOLIST")).toArray();
        loadSubUserInfo(list);
    } else if (result == QLatin1String("error")) {
        if (m_refreshed)
            showMessage(replyMessage(reply));
        else
            clearSubUsers();
    }
}

void ShopDetailInfo_CBS::recvSynced(const QByteArray& data)
{
    m_syncBtn->setEnabled(true);
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success"))
        postAddresses();
    else if (result == QLatin1String("error"))
        showMessage(replyMessage(reply));
}

void ShopDetailInfo_CBS::recvSyncFailed()
{
    m_syncBtn->setEnabled(true);
}

void ShopDetailInfo_CBS::writeAddress(CTableWidget* table, const QJsonObject& record)
{
    const QString values[] = {textOf(record, "PROVINCE") + textOf(record, "CITY") + textOf(record, "COUNTRY"),
                              textOf(record, "ADDR"),
                              textOf(record, "ZIPCODE"),
                              textOf(record, "CONTACTNAME"),
                              textOf(record, "PHONE"),
                              textOf(record, "MOBILEPHONE")};
    for (int row = 0; row < 6; ++row) {
        if (QTableWidgetItem* item = table->item(row, 1)) {
            item->setText(values[row]);
            item->setToolTip(gui::CMessageBox::plainText(values[row]));
        } else {
            table->setItem(row, 1, grayItem(values[row], true));
        }
    }
    table->viewport()->update();
    table->selectRow(0);
}

void ShopDetailInfo_CBS::clearAddress(CTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* item = table->item(row, 1)) {
            item->setText(QString());
            item->setToolTip(QString());
        }
    }
}

void ShopDetailInfo_CBS::loadShopAddressInfo(QJsonArray& list)
{
    bool sendFound = false;
    bool returnFound = false;
    for (const QJsonValue& value : qAsConst(list)) {
        const QJsonObject record = value.toObject();
        const QLatin1String flagged("1");
        if (textOf(record, "SENDDEF") == flagged || textOf(record, "GETDEF") == flagged) {
            writeAddress(m_sendAddrTable, record);
            sendFound = true;
        }
        if (textOf(record, "CANCELDEF") == flagged) {
            writeAddress(m_returnAddrTable, record);
            returnFound = true;
        }
    }
    // A table no address is flagged for shows none, never the shop before's.
    if (!sendFound)
        clearAddress(m_sendAddrTable);
    if (!returnFound)
        clearAddress(m_returnAddrTable);
}

void ShopDetailInfo_CBS::clearShopAddressInfo()
{
    clearAddress(m_sendAddrTable);
    clearAddress(m_returnAddrTable);
}

void ShopDetailInfo_CBS::clearSubUsers()
{
    m_subUserTable->clear();
    m_subUserTable->setHorizontalHeaderLabels(subUserHeaders());
    m_subUserTable->setRowCount(0);
}

void ShopDetailInfo_CBS::loadSubUserInfo(QJsonArray& list)
{
    clearSubUsers();
    m_subUserTable->setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row) {
        const QJsonObject record = list.at(row).toObject();
        const char* const keys[] = {"SUBNICK", "EMPLOYEENAME", "DEPARTMENTNAME", "DUTYNAME", "SUBUSEREMAIL"};
        for (int column = 0; column < 5; ++column)
            m_subUserTable->setItem(row, column, grayItem(textOf(record, keys[column]), true));
    }
    m_subUserTable->viewport()->update();
    m_subUserTable->selectRow(0);
}

void ShopDetailInfo_CBS::resizeEvent(QResizeEvent* event)
{
    m_tabWidget->setFixedHeight(height());
    m_subUserTable->setFixedHeight(qMax(0, m_tabWidget->height() - 90));
    QWidget::resizeEvent(event);
}

} // namespace gui
} // namespace ZORVA
