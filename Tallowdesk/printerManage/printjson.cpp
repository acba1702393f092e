#include "printjson.h"

#include "HttpBase/replynumber.h"
#include "baseSet/addressresult.h"
#include "control_base/cmessagebox.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QHash>
#include <QStringList>
#include <QList>
#include <QMessageBox>
#include <QSqlRecord>

#include <cmath>

namespace ZORVA {
namespace printJsonUse {

namespace {
sql::sqlOperationS* db()
{
    return sql::sqlOperationS::GetInstance();
}

// A column as text: NULL and a column the row lacks read as empty.
QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

// Keys every object carries with nothing in them.
const char* const kEmptyTradeKeys[] = {
    "DELIVERYCHAR", "CMPNAME",       "PRINTINDEX",   "PRINTUSERNAME", "DELIVERYSEQ",  "PACKAGECODE",
    "RECIPADDRESSID", "RECIPIENTID", "RECIPPHONEID", "TOTALPRODUCT",  "EXPEWAYBILLNUM", "SENDERCOMPANY",
    "SENSTREETID",  "PACKAGEDESC",   "CURRTIME",     "PACKAGEWEIGHT", "SENDORDERID",  "TOTALSHIPPING",
    "ORDERTIME",    "RESERVECODE",   "PRODUCTDESC",  "INSURANCE",     "BELONGCODE",   "RECEIVERCODE",
    "SELLERCODE",   "SIMPLEADDRESS", "SHORTADDRESS", "CONSIGNEEBRANCHNAME", "SHIPPINGBRANCHNAME"};

const char* const kEmptyItemKeys[] = {
    "SENDORDERID", "TAOBAOORDERID", "ORDERAMOUNT", "ORDERSITEMID", "ORDERSID",   "SOURCECLASSIFY", "PRODUCTTYPE",
    "PRODUCTCMP",  "PARTNUMBER",    "PARTNUMBER2", "HIDDENINFO",   "LISTPRICE",  "SIGNCOUNT",      "DAMAGECOUNT",
    "LOSTCOUNT",   "FENXIAOTYPE",   "VIRTUALTYPE", "TAONUMID",     "WAREUNIT",   "DELIVERYCHARO"};

struct KeyColumn
{
    const char* key;
    const char* column;
};

// The trade_info columns of an object, after "ID".
const KeyColumn kTradeInfoKeys[] = {
    {"SELLERNICK", "seller_nick"},      {"SHOPNAME", "title"},
    {"CITYNAME", "receiver_city"},      {"BUYERNICK", "buyer_nick"},
    {"POSTFEE", "post_fee"},            {"ZIPCODE", "receiver_zip"},
    {"BUYERMESSAGE", "buyer_message"},  {"RECEIVERDISTRICT", "receiver_district"},
    {"RECEIVERSTATE", "receiver_state"}, {"RECEIVERMOBILE", "receiver_mobile"},
    {"RECEIVERPHONE", "receiver_phone"}, {"PAYTIME", "pay_time"},
    {"QUANTITY", "num"},                {"SELLERMOBILE", "seller_mobile"},
    {"SELLERPHONE", "seller_phone"},    {"ADDRESSNAME", "receiver_address"},
    {"CUSTOMERNAME", "receiver_name"},  {"PRODUCTPRICE", "price"},
    {"DELIVERYID", "express_num"},      {"TOTALAMOUNT", "payment"},
    {"SERVICEREMARK", "seller_memo"},   {"DELCMPNAME", "express_net"},
    {"PRODUCTCOUNT", "num"}};

const KeyColumn kSenderKeys[] = {
    {"SENDSTATE", "province"},    {"SENDDISTRICT", "country"}, {"SENADDRESSNAME", "addr"},
    {"SENZIPCODE", "zip_code"},   {"SENNAME", "contact_name"}, {"SENCITYNAME", "city"},
    {"SENADDRESSID", "contact_id"}, {"SENCMPNAME", "seller_company"}};

// The unit price of a goods line; a count that is no number, or 0, gives 0,
// and so does a quotient past what a double holds (a tiny count).
QString unitPrice(const QString& totalFee, const QString& count)
{
    const double num = Client::finiteNumber(count);
    const double total = Client::finiteNumber(totalFee);
    const double price = num == 0.0 ? 0.0 : total / num;
    return QString::number(std::isfinite(price) ? price : 0.0, 'f', 2);
}

void noDefaultSender(const QString& shopName)
{
    QMessageBox::about(nullptr, QStringLiteral("信息提示"),
                       gui::CMessageBox::plainText(QStringLiteral("请到 基础设置 ->地址管理 为店铺   ") + shopName
                                                   + QStringLiteral("   设置默认地址！  ")));
}

// The keys a goods line takes from its item's row.
void addItemKeys(QJsonObject& line, const QSqlRecord& item)
{
    line.insert(QStringLiteral("PICURL"), text(item, "pic_url"));
    line.insert(QStringLiteral("PRODUCTWEIGHT"), text(item, "item_weight"));
    line.insert(QStringLiteral("WARESIZE"), text(item, "item_size"));
    line.insert(QStringLiteral("SHORTTITLE"), text(item, "item_short_title"));
    for (const char* key : kEmptyItemKeys)
        line.insert(QLatin1String(key), QString());
}

// One goods line from its orders row and, when the item is known, its item row.
QJsonObject goodsLine(const QSqlRecord& order, const QSqlRecord* item)
{
    QJsonObject line;
    line.insert(QStringLiteral("ID"), text(order, "num_iid"));
    line.insert(QStringLiteral("INDEX"), QString());
    line.insert(QStringLiteral("OUTERID"), text(order, "outer_iid"));
    line.insert(QStringLiteral("PRODUCTNAME"), text(order, "title"));
    line.insert(QStringLiteral("TOTALAMOUNT"), text(order, "payment"));
    line.insert(QStringLiteral("PRODUCTADJUST"), text(order, "adjust_fee"));
    line.insert(QStringLiteral("PRODUCTPRICE"), text(order, "price"));
    line.insert(QStringLiteral("PRODUCTCOUNT"), text(order, "num"));
    line.insert(QStringLiteral("PRODUCTSTATUS"), text(order, "status"));
    line.insert(QStringLiteral("TRANSACTIONPRICE"), unitPrice(text(order, "total_fee"), text(order, "num")));
    if (item)
        addItemKeys(line, *item);
    return line;
}

// The first province whose name the text holds, or that holds the text.
QString shortNameOf(const QString& province, const QList<QSqlRecord>& provinces)
{
    for (const QSqlRecord& row : provinces) {
        const QString name = text(row, "name");
        const bool matches = province.size() < name.size() ? name.contains(province) : province.contains(name);
        if (matches)
            return text(row, "p_shortName");
    }
    return QString();
}

QList<QSqlRecord> topLevelRegions(bool* read = nullptr)
{
    return db()->records(QStringLiteral("t_address"), QStringLiteral("p_id = -1"), {}, read);
}

// read turns false when the table could not be read.
QList<QSqlRecord> rowsIn(const QString& table, const QString& column, const QStringList& values, bool& read)
{
    QList<QSqlRecord> rows;
    if (db()->selectIn(table, column, values, QString(), rows) < 0) {
        read = false;
        rows.clear();
    }
    return rows;
}

// What the print data of a batch of trades is read from: the rows of each
// table for all its trades at once, kept as the lookups of one trade would
// find them (the first trade_info, trade and sender row, every goods row in
// order, the last item row).
struct BatchTables
{
    QHash<QString, QSqlRecord> infos;
    QHash<QString, QSqlRecord> trades;
    QHash<QString, QList<QSqlRecord>> orders;
    QHash<QString, QSqlRecord> items;
    QHash<QString, QSqlRecord> senders;
    QList<QSqlRecord> provinces;
    // False when a table could not be read: no trade is built from part of it.
    bool read = true;

    explicit BatchTables(const QVector<QString>& tradeIds)
    {
        QStringList ids;
        for (const QString& id : tradeIds)
            if (!id.isEmpty() && !ids.contains(id))
                ids << id;
        if (ids.isEmpty())
            return;
        QStringList shops;
        bool needProvinces = false;
        for (const QSqlRecord& row : rowsIn(QStringLiteral("trade_info"), QStringLiteral("tid"), ids, read)) {
            const QString id = text(row, "tid");
            if (infos.contains(id))
                continue;
            infos.insert(id, row);
            const QString shop = text(row, "title");
            if (!shops.contains(shop))
                shops << shop;
            needProvinces = needProvinces || text(row, "receiver_state").size() > 1;
        }
        for (const QSqlRecord& row : rowsIn(QStringLiteral("trade"), QStringLiteral("tid"), ids, read)) {
            if (!trades.contains(text(row, "tid")))
                trades.insert(text(row, "tid"), row);
        }
        QStringList itemIds;
        for (const QSqlRecord& row : rowsIn(QStringLiteral("orders"), QStringLiteral("tid"), ids, read)) {
            orders[text(row, "tid")] << row;
            if (!itemIds.contains(text(row, "num_iid")))
                itemIds << text(row, "num_iid");
        }
        for (const QSqlRecord& row : rowsIn(QStringLiteral("shop_item"), QStringLiteral("num_iid"), itemIds, read))
            items.insert(text(row, "num_iid"), row);
        bool sendersRead = true;
        senders = baseSet::AddressResultTable::defaultSenders(shops, &sendersRead);
        bool provincesRead = true;
        if (needProvinces)
            provinces = topLevelRegions(&provincesRead);
        read = read && sendersRead && provincesRead;
    }
};

// Appends the print data of one trade; false when it cannot be built.
bool buildTrade(const BatchTables& tables, QJsonArray& out, const QString& tradeId)
{
    // No trade has an empty id; none is built from tables read in part.
    if (tradeId.isEmpty() || !tables.read)
        return false;
    QJsonObject trade;
    QJsonArray goods;
    for (const QSqlRecord& order : tables.orders.value(tradeId)) {
        const auto item = tables.items.constFind(text(order, "num_iid"));
        goods.append(goodsLine(order, item == tables.items.constEnd() ? nullptr : &item.value()));
    }
    trade.insert(QStringLiteral("ORDERLIST"), goods);
    trade.insert(QStringLiteral("ID"), tradeId);

    const auto info = tables.infos.constFind(tradeId);
    if (info == tables.infos.constEnd())
        return false;
    for (const KeyColumn& pair : kTradeInfoKeys) {
        trade.insert(QLatin1String(pair.key), text(*info, pair.column));
        if (qstrcmp(pair.key, "RECEIVERSTATE") == 0) {
            const QString province = text(*info, "receiver_state");
            trade.insert(QStringLiteral("RECEIVERSTATECODE"),
                         province.size() > 1 ? shortNameOf(province, tables.provinces) : QString());
        }
    }
    const QString shopName = text(*info, "title");

    const auto row = tables.trades.constFind(tradeId);
    if (row == tables.trades.constEnd())
        return false;
    trade.insert(QStringLiteral("DISCOUNTFEE"), text(*row, "discount_fee"));
    trade.insert(QStringLiteral("LCCODE"), text(*row, "lc_code"));
    trade.insert(QStringLiteral("PRODUCTNAME"), text(*row, "title"));

    const auto sender = tables.senders.constFind(shopName);
    if (sender == tables.senders.constEnd()) {
        noDefaultSender(shopName);
        return false;
    }
    for (const KeyColumn& pair : kSenderKeys)
        trade.insert(QLatin1String(pair.key), text(*sender, pair.column));

    for (const char* key : kEmptyTradeKeys)
        trade.insert(QLatin1String(key), QString());
    trade.insert(QStringLiteral("TRADENUM"), QStringLiteral("1"));
    trade.insert(QStringLiteral("TRADEIDS"), tradeId);
    out.append(trade);
    // The buyer's name, phones and address stay out of the log.
    qDebug() << "print data built for trade" << tradeId;
    return true;
}

} // namespace

printJson* printJson::GetInstance()
{
    static printJson* instance = new printJson;
    return instance;
}

bool printJson::AddJsonArrList(QVector<QString>& tradeIds, QJsonArray& out)
{
    const BatchTables tables(tradeIds);
    for (const QString& id : tradeIds) {
        if (!buildTrade(tables, out, id))
            return false;
    }
    return true;
}

bool printJson::AddJsonArr(QJsonArray& out, QString tradeId)
{
    return buildTrade(BatchTables({tradeId}), out, tradeId);
}

bool printJson::AddOrderArr(QJsonArray& goods, QString tradeId)
{
    bool read = true;
    const QList<QSqlRecord> orders =
        db()->records(QStringLiteral("orders"), QStringLiteral("tid = ?"), {tradeId}, &read);
    if (!read)
        return false;
    for (const QSqlRecord& row : orders) {
        QJsonObject line = goodsLine(row, nullptr);
        AddItemInfo(line, QStringLiteral("shop_item"), text(row, "num_iid"));
        goods.append(line);
    }
    return true;
}

void printJson::AddItemInfo(QJsonObject& line, QString itemTable, QString itemId)
{
    const QList<QSqlRecord> items = db()->records(itemTable, QStringLiteral("num_iid = ?"), {itemId});
    if (!items.isEmpty())
        addItemKeys(line, items.last());
}

void printJson::GetStateShortName(const QString& province, QString& shortName)
{
    shortName.clear();
    if (province.size() <= 1)
        return;
    shortName = shortNameOf(province, topLevelRegions());
}

} // namespace printJsonUse
} // namespace ZORVA
