#include "addressManage.h"

#include "addShopAddress.h"
#include "addresscall.h"
#include "addressresult.h"
#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "download/gatewayreply.h"
#include "public/db/sqloperationS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {
const char kSearch[] = "taobao.logistics.address.search";
const char kRemove[] = "taobao.logistics.address.remove";
const QString kAll = QStringLiteral("全部");
const char kKindProperty[] = "addressKind";
const char kRunProperty[] = "addressRun";
const int kColumns = 8;
const int kRowHeight = 24;

QString field(const QSqlRecord& row, const char* name)
{
    return row.value(QLatin1String(name)).toString();
}

QString addressesUnread()
{
    return QStringLiteral("店铺地址读取失败！");
}

QString addressNotRemoved()
{
    return QStringLiteral("店铺地址删除失败！");
}

// What a search's store of its addresses tells, if anything.
QString storeFailure(baseSet::AddressResultTable::Stored stored)
{
    switch (stored) {
    case baseSet::AddressResultTable::Stored::ShopUnread:
        return FirstListPage::shopsUnread();
    case baseSet::AddressResultTable::Stored::NotWritten:
        return QStringLiteral("店铺地址保存失败！");
    case baseSet::AddressResultTable::Stored::All:
        break;
    }
    return QString();
}

// read turns false when the store could not be read.
QString firstValue(const QString& table, const QString& condition, const QString& value, const char* column,
                   bool* read)
{
    bool done = true;
    const QList<QSqlRecord> rows = sql::sqlOperationS::GetInstance()->records(table, condition, {value}, &done);
    if (!done)
        *read = false;
    return rows.isEmpty() ? QString() : field(rows.first(), column);
}

QTableWidgetItem* cellItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(QColor(QStringLiteral("#555555")));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The tooltip is rich text when it looks like it: the value is escaped.
    item->setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
    return item;
}
} // namespace

AddressManage::AddressManage(QWidget* parent)
    : QWidget(parent)
{
    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));

    auto* shopLabel = new QLabel(QStringLiteral("店铺名称："), this);
    shopLabel->setFixedSize(60, 25);
    m_shopCombo = new QComboBox(this);
    m_shopCombo->setObjectName(QStringLiteral("shopCombo"));
    m_shopCombo->setFixedWidth(100);
    loadTradeInfoFinished();

    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(93, 27);
        b->setAutoFillBackground(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    QPushButton* searchBtn = button(QStringLiteral("搜索"), "searchBtn");
    m_deleteBtn = button(QStringLiteral("删除地址"), "deleteBtn");
    QPushButton* syncBtn = button(QStringLiteral("同步地址"), "syncBtn");
    QPushButton* addBtn = button(QStringLiteral("添加地址"), "addBtn");
    connect(searchBtn, &QPushButton::clicked, this, &AddressManage::searchBtn_clicked);
    connect(m_deleteBtn, &QPushButton::clicked, this, &AddressManage::deleteBtn_clicked);
    connect(syncBtn, &QPushButton::clicked, this, &AddressManage::syncAdressBtn_clicked);
    connect(addBtn, &QPushButton::clicked, this, &AddressManage::addAdressBtn_clicked);

    m_addressTable = new QTableWidget(this);
    m_addressTable->setObjectName(QStringLiteral("addressTable"));
    m_addressTable->horizontalHeader()->hide();
    m_addressTable->verticalHeader()->hide();
    m_addressTable->horizontalHeader()->setStretchLastSection(true);
    m_addressTable->setShowGrid(true);
    m_addressTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_addressTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_addressTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_addressTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_addressTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_addressTable->setFocusPolicy(Qt::NoFocus);
    m_addressTable->setMouseTracking(true);
    m_addressTable->setColumnCount(kColumns);
    m_addressTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_addressTable->setRowCount(1);
    auto* all = new QTableWidgetItem;
    all->setCheckState(Qt::Unchecked);
    m_addressTable->setItem(0, 0, all);
    const QStringList headers{QStringLiteral("ID"),       QStringLiteral("店铺名称"), QStringLiteral("联系人"),
                              QStringLiteral("联系人手机"), QStringLiteral("发货地址"), QStringLiteral("公司名称"),
                              QStringLiteral("操作")};
    for (int c = 0; c < headers.size(); ++c) {
        auto* item = new QTableWidgetItem(headers.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(QColor(QStringLiteral("#555555")));
        m_addressTable->setItem(0, c + 1, item);
    }
    m_addressTable->setFixedSize(qMax(0, width() - 15), qMax(0, height() - 50));
    sizeColumns();
    loadAllShopAddress();
    connect(m_addressTable, &QTableWidget::cellClicked, this, &AddressManage::cellClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(shopLabel);
    top->addWidget(m_shopCombo);
    top->addWidget(searchBtn);
    top->addWidget(addBtn);
    top->addWidget(m_deleteBtn);
    top->addWidget(syncBtn);
    top->addStretch();
    auto* main = new QVBoxLayout(this);
    // Narrower than the table's 15 pixels, so the fixed table never widens the page.
    main->setContentsMargins(5, 5, 5, 5);
    main->addLayout(top);
    main->addWidget(m_addressTable);
    main->addStretch();

    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &AddressManage::slot_replyFinished);
}

AddressManage::~AddressManage()
{
    // The page may go under the box of a reply it handles, while the manager
    // still delivers that reply: the manager goes once it is done.
    m_networkManager->disconnect(this);
    m_networkManager->setParent(nullptr);
    m_networkManager->deleteLater();
}

void AddressManage::resizeEvent(QResizeEvent* event)
{
    m_addressTable->setFixedSize(qMax(0, width() - 15), qMax(0, height() - 50));
    sizeColumns();
    QWidget::resizeEvent(event);
}

void AddressManage::sizeColumns()
{
    const int share = (m_addressTable->width() - 25) / (kColumns - 1);
    m_addressTable->setColumnWidth(0, 25);
    for (int c = 1; c < kColumns; ++c)
        m_addressTable->setColumnWidth(c, c == kColumns - 1 ? share - 2 : share);
    for (int r = 1; r < m_addressTable->rowCount(); ++r)
        if (QWidget* label = m_addressTable->cellWidget(r, kColumns - 1))
            label->setFixedSize(qMax(0, share - 2 - 5), m_addressTable->rowHeight(r) - 2);
}

void AddressManage::loadTradeInfoFinished()
{
    const QSignalBlocker block(m_shopCombo);
    m_shopCombo->clear();
    m_shopCombo->addItem(kAll, kAll);
    bool read = true;
    const QList<QSqlRecord> shops =
        sql::sqlOperationS::GetInstance()->records(QStringLiteral("shop_info"), QString(), {}, &read);
    if (!read) {
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
        return;
    }
    for (const QSqlRecord& shop : shops)
        if (field(shop, "is_bind") == QLatin1String("1"))
            m_shopCombo->addItem(field(shop, "shop_title"), field(shop, "seller_nick"));
}

void AddressManage::loadAllShopAddress()
{
    bool read = true;
    fillTable(baseSet::AddressResultTable::all(&read));
    if (!read)
        FirstListPage::tellLater(this, addressesUnread());
}

void AddressManage::searchBtn_clicked()
{
    if (!listChosenShop())
        FirstListPage::tellLater(this, addressesUnread());
}

bool AddressManage::listChosenShop()
{
    const QString shop = m_shopCombo->currentText();
    bool read = true;
    fillTable(shop == kAll ? baseSet::AddressResultTable::all(&read)
                           : baseSet::AddressResultTable::ofShop(shop, &read));
    return read;
}

void AddressManage::fillTable(const QList<QSqlRecord>& rows)
{
    m_addressTable->setRowCount(1);
    for (const QSqlRecord& row : rows) {
        const int r = m_addressTable->rowCount();
        m_addressTable->insertRow(r);
        const QString id = field(row, "contact_id");
        QTableWidgetItem* check = cellItem(id);
        check->setToolTip(QString());
        check->setCheckState(Qt::Unchecked);
        m_addressTable->setItem(r, 0, check);
        const QString mobile = field(row, "mobile_phone");
        const QStringList texts{id,
                                field(row, "shop_name"),
                                field(row, "contact_name"),
                                mobile.isEmpty() ? field(row, "phone") : mobile,
                                field(row, "province") + field(row, "city") + field(row, "country") + field(row, "addr"),
                                field(row, "seller_company")};
        for (int c = 0; c < texts.size(); ++c)
            m_addressTable->setItem(r, c + 1, cellItem(texts.at(c)));

        const QString href = id.toHtmlEscaped();
        const QString edit = QStringLiteral("<a href =%1+2 style='text-decoration:none;'><font size=3 color=#555555>  编辑</font></a>")
                                 .arg(href);
        const QString gap(38, QLatin1Char(' '));
        const QString text =
            field(row, "send_def") == QLatin1String("1")
                ? QStringLiteral("<font size=3 color=#568bce>默认地址</font>") + gap + edit
                : QStringLiteral("<a href =%1+1 style='text-decoration:none;'><font size=3 color=#555555>设置默认</font></a>")
                          .arg(href)
                      + gap + edit;
        auto* label = new QLabel(text, m_addressTable);
        label->setAccessibleName(id);
        label->setAlignment(Qt::AlignCenter);
        connect(label, &QLabel::linkActivated, this, &AddressManage::openLink);
        m_addressTable->setCellWidget(r, kColumns - 1, label);
    }
    sizeColumns();
    m_addressTable->viewport()->update();
}

void AddressManage::openLink(QString link)
{
    qDebug() << "AddressManage::openLink" << link;
    const QStringList parts = link.split(QLatin1Char('+'));
    if (parts.size() != 2)
        return;
    if (parts.at(1) == QLatin1String("1"))
        setDefaultShopAddress(parts.at(0));
    else if (parts.at(1) == QLatin1String("2"))
        editShopAddress(parts.at(0));
}

void AddressManage::cellClicked(int row, int column)
{
    qDebug() << "AddressManage::cellClicked" << row << column;
    if (column != 0 || row != 0)
        return;
    const Qt::CheckState state = m_addressTable->item(0, 0)->checkState();
    for (int r = 1; r < m_addressTable->rowCount(); ++r)
        if (QTableWidgetItem* item = m_addressTable->item(r, 0))
            item->setCheckState(state);
}

void AddressManage::setDefaultShopAddress(const QString& contactId)
{
    baseSet::AddressResultTable::setDefaultSender(contactId);
    searchBtn_clicked();
}

QString AddressManage::sessionOfShop(const QString& shopTitle)
{
    bool read = true;
    const QString nick =
        firstValue(QStringLiteral("shop_info"), QStringLiteral("shop_title=?"), shopTitle, "seller_nick", &read);
    const QString session =
        nick.isEmpty() ? QString()
                       : firstValue(QStringLiteral("tao_session"), QStringLiteral("taobao_user_nick=?"), nick,
                                    "access_token", &read);
    if (!read)
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
    return session;
}

void AddressManage::editShopAddress(const QString& contactId)
{
    if (contactId.isEmpty())
        return;
    QSqlRecord row;
    bool read = true;
    const QString shop =
        baseSet::AddressResultTable::address(contactId, row, &read) ? field(row, "shop_name") : QString();
    if (!read) {
        FirstListPage::tellLater(this, addressesUnread());
        return;
    }
    const QString session = sessionOfShop(shop);
    if (session.isEmpty())
        return;
    auto* dialog = new AddShopAddress(contactId, session, this);
    connect(dialog, &AddShopAddress::notifyAddAdressFinished, this, &AddressManage::recvAddAdressFinished);
    dialog->show();
}

void AddressManage::addAdressBtn_clicked()
{
    if (m_shopCombo->currentText() == kAll) {
        FirstListPage::showBox(this, QStringLiteral("信息提示"), QStringLiteral("请先选择店铺！"));
        return;
    }
    bool read = true;
    const QList<QSqlRecord> rows = sql::sqlOperationS::GetInstance()->records(
        QStringLiteral("tao_session"), QStringLiteral("taobao_user_nick=?"), {m_shopCombo->currentData().toString()},
        &read);
    if (!read)
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
    if (rows.isEmpty())
        return;
    auto* dialog = new AddShopAddress(field(rows.first(), "access_token"), this);
    connect(dialog, &AddShopAddress::notifyAddAdressFinished, this, &AddressManage::recvAddAdressFinished);
    dialog->show();
}

void AddressManage::deleteBtn_clicked()
{
    // The button waits for every answer of a press: a press is a new batch.
    m_removalTells.begin();
    for (int r = 1; r < m_addressTable->rowCount(); ++r) {
        QTableWidgetItem* check = m_addressTable->item(r, 0);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* shop = m_addressTable->item(r, 2);
        const QString session = sessionOfShop(shop ? shop->text() : QString());
        if (!session.isEmpty())
            deleteShopAddress(check->text(), session);
    }
}

void AddressManage::syncAdressBtn_clicked()
{
    const bool all = m_shopCombo->currentText() == kAll;
    bool read = true;
    const QList<QSqlRecord> rows =
        all ? sql::sqlOperationS::GetInstance()->records(QStringLiteral("tao_session"), QString(), {}, &read)
            : sql::sqlOperationS::GetInstance()->records(QStringLiteral("tao_session"),
                                                         QStringLiteral("taobao_user_nick=?"),
                                                         {m_shopCombo->currentData().toString()}, &read);
    if (!read) {
        // No part of the shops is synchronised as if it were all of them.
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
        return;
    }
    m_syncNicks.clear();
    m_syncSessions.clear();
    for (const QSqlRecord& row : rows) {
        m_syncNicks << field(row, "taobao_user_nick");
        m_syncSessions << field(row, "access_token");
    }
    if (m_syncSessions.isEmpty())
        return;
    // A new run: replies of an earlier one no longer move the chain.
    ++m_syncRun;
    m_syncIndex = 0;
    m_syncTells.begin();
    downloadShopAddrInfo(m_syncSessions.first());
}

void AddressManage::recvAddAdressFinished()
{
    syncAdressBtn_clicked();
}

void AddressManage::downloadShopAddrInfo(const QString& session)
{
    startRequest(QLatin1String(kSearch), session, {}, QString(), SyncKind);
}

void AddressManage::deleteShopAddress(const QString& contactId, const QString& session)
{
    startRequest(QLatin1String(kRemove), session, {{QStringLiteral("contact_id"), contactId}}, contactId, RemoveKind);
}

void AddressManage::startRequest(const QString& method, const QString& session,
                                 const QList<QPair<QString, QString>>& own, const QString& mark, int kind)
{
    QNetworkReply* reply = baseSet::postAddressCall(m_networkManager, method, session, own, mark);
    reply->setProperty(kKindProperty, kind);
    reply->setProperty(kRunProperty, m_syncRun);
    if (kind == RemoveKind) {
        // One click removes once: the button waits for every answer.
        ++m_pendingRemovals;
        m_deleteBtn->setEnabled(false);
    }
}

baseSet::AddressResultTable::Stored AddressManage::saveShopAddrInfo(const QByteArray& body)
{
    const QJsonArray addresses = LoadData::gatewayObject(body)
                                     .value(QLatin1String("logistics_address_search_response"))
                                     .toObject()
                                     .value(QLatin1String("addresses"))
                                     .toObject()
                                     .value(QLatin1String("address_result"))
                                     .toArray();
    return baseSet::AddressResultTable::storeAddresses(addresses, m_syncNicks.value(m_syncIndex));
}

void AddressManage::advanceSync()
{
    ++m_syncIndex;
    if (m_syncIndex < m_syncSessions.size())
        downloadShopAddrInfo(m_syncSessions.at(m_syncIndex));
    else
        loadAllShopAddress();
}

void AddressManage::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const int kind = reply->property(kKindProperty).toInt();
    const QString mark = baseSet::replyMark(reply);
    QByteArray body;
    const QPointer<AddressManage> self(this);
    if (kind == RemoveKind) {
        const baseSet::AddressAnswer answer =
            baseSet::readAddressAnswer(reply, {QStringLiteral("logistics_address_remove_response")});
        if (--m_pendingRemovals <= 0) {
            m_pendingRemovals = 0;
            m_deleteBtn->setEnabled(true);
        }
        if (answer.kind == baseSet::AddressAnswer::Success) {
            // Listed again either way: an address the store kept stays listed.
            if (!baseSet::AddressResultTable::removeAddress(mark))
                m_removalTells.tellLater(this, addressNotRemoved());
            if (!listChosenShop())
                m_removalTells.tellLater(this, addressesUnread());
        } else if (answer.kind != baseSet::AddressAnswer::Unknown) {
            // A fixed "<br>" makes the text markup: the outside parts escaped.
            FirstListPage::showBox(this, QStringLiteral("信息提示"),
                                   QStringLiteral("删除店铺地址(%1)失败！<br>").arg(mark.toHtmlEscaped())
                                       + answer.text.toHtmlEscaped());
        }
        return;
    }
    // A search: only the replies of the current run move the chain.
    if (reply->property(kRunProperty).toInt() != m_syncRun)
        return;
    const baseSet::AddressAnswer answer =
        baseSet::readAddressAnswer(reply, {QStringLiteral("logistics_address_search_response")}, &body);
    QString told;
    switch (answer.kind) {
    case baseSet::AddressAnswer::Success: {
        // Told once for the run: every shop after it meets the same store.
        const QString failure = storeFailure(saveShopAddrInfo(body));
        if (!failure.isEmpty() && m_syncTells.first(failure))
            told = failure;
        break;
    }
    case baseSet::AddressAnswer::Failed:
        told = CMessageBox::plainText(answer.text);
        break;
    case baseSet::AddressAnswer::Refused:
        break;
    case baseSet::AddressAnswer::Unknown:
        return;
    }
    if (!told.isEmpty()) {
        const int run = m_syncRun;
        if (!FirstListPage::showBox(this, QStringLiteral("信息提示"), told))
            return;
        // A run started while the box was open carries on by itself.
        if (!self || run != m_syncRun)
            return;
    }
    advanceSync();
}

} // namespace gui
} // namespace ZORVA
