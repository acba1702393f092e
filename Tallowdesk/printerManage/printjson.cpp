#include "printjson.h"

#include "baseSet/addressresult.h"
#include "control_base/cmessagebox.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QList>
#include <QMessageBox>
#include <QSqlRecord>

namespace ZORVA {
namespace printJsonUse {

namespace {
sql::sqlOperationS* db()
{
    return sql::sqlOperationS::GetInstance();
}

QList<QSqlRecord> rowsWhere(const QString& table, const QString& condition, const QVariantList& values)
{
    QList<QSqlRecord> rows;
    db()->select(table, condition, values, rows);
    return rows;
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

// The unit price of a goods line; a count that is no number, or 0, gives 0.
QString unitPrice(const QString& totalFee, const QString& count)
{
    const double num = count.toDouble();
    const double total = totalFee.toDouble();
    return QString::number(num == 0.0 ? 0.0 : total / num, 'f', 2);
}

void noDefaultSender(const QString& shopName)
{
    QMessageBox::about(nullptr, QStringLiteral("信息提示"),
                       gui::CMessageBox::plainText(QStringLiteral("请到 基础设置 ->地址管理 为店铺   ") + shopName
                                                   + QStringLiteral("   设置默认地址！  ")));
}
} // namespace

printJson* printJson::GetInstance()
{
    static printJson* instance = new printJson;
    return instance;
}

bool printJson::AddJsonArrList(QVector<QString>& tradeIds, QJsonArray& out)
{
    for (const QString& id : tradeIds) {
        if (!AddJsonArr(out, id))
            return false;
    }
    return true;
}

bool printJson::AddJsonArr(QJsonArray& out, QString tradeId)
{
    // No trade has an empty id.
    if (tradeId.isEmpty())
        return false;
    QJsonObject trade;
    QJsonArray goods;
    AddOrderArr(goods, tradeId);
    trade.insert(QStringLiteral("ORDERLIST"), goods);
    trade.insert(QStringLiteral("ID"), tradeId);

    const QList<QSqlRecord> infos = rowsWhere(QStringLiteral("trade_info"), QStringLiteral("tid = ?"), {tradeId});
    if (infos.isEmpty())
        return false;
    const QSqlRecord& info = infos.first();
    for (const KeyColumn& pair : kTradeInfoKeys) {
        trade.insert(QLatin1String(pair.key), text(info, pair.column));
        if (qstrcmp(pair.key, "RECEIVERSTATE") == 0) {
            QString shortName;
            GetStateShortName(text(info, "receiver_state"), shortName);
            trade.insert(QStringLiteral("RECEIVERSTATECODE"), shortName);
        }
    }
    const QString shopName = text(info, "title");

    const QList<QSqlRecord> trades = rowsWhere(QStringLiteral("trade"), QStringLiteral("tid = ?"), {tradeId});
    if (trades.isEmpty())
        return false;
    trade.insert(QStringLiteral("DISCOUNTFEE"), text(trades.first(), "discount_fee"));
    trade.insert(QStringLiteral("LCCODE"), text(trades.first(), "lc_code"));
    trade.insert(QStringLiteral("PRODUCTNAME"), text(trades.first(), "title"));

    QSqlRecord sender;
    if (!baseSet::AddressResultTable::defaultSender(shopName, sender)) {
        noDefaultSender(shopName);
        return false;
    }
    for (const KeyColumn& pair : kSenderKeys)
        trade.insert(QLatin1String(pair.key), text(sender, pair.column));

    for (const char* key : kEmptyTradeKeys)
        trade.insert(QLatin1String(key), QString());
    trade.insert(QStringLiteral("TRADENUM"), QStringLiteral("1"));
    trade.insert(QStringLiteral("TRADEIDS"), tradeId);
    out.append(trade);
    // The buyer's name, phones and address stay out of the log.
    qDebug() << "print data built for trade" << tradeId;
    return true;
}

bool printJson::AddOrderArr(QJsonArray& goods, QString tradeId)
{
    const QList<QSqlRecord> orders = rowsWhere(QStringLiteral("orders"), QStringLiteral("tid = ?"), {tradeId});
    for (const QSqlRecord& row : orders) {
        QJsonObject line;
        const QString itemId = text(row, "num_iid");
        line.insert(QStringLiteral("ID"), itemId);
        line.insert(QStringLiteral("INDEX"), QString());
        line.insert(QStringLiteral("OUTERID"), text(row, "outer_iid"));
        line.insert(QStringLiteral("PRODUCTNAME"), text(row, "title"));
        line.insert(QStringLiteral("TOTALAMOUNT"), text(row, "payment"));
        line.insert(QStringLiteral("PRODUCTADJUST"), text(row, "adjust_fee"));
        line.insert(QStringLiteral("PRODUCTPRICE"), text(row, "price"));
        line.insert(QStringLiteral("PRODUCTCOUNT"), text(row, "num"));
        line.insert(QStringLiteral("PRODUCTSTATUS"), text(row, "status"));
        line.insert(QStringLiteral("TRANSACTIONPRICE"), unitPrice(text(row, "total_fee"), text(row, "num")));
        AddItemInfo(line, QStringLiteral("shop_item"), itemId);
        goods.append(line);
    }
    return true;
}

void printJson::AddItemInfo(QJsonObject& line, QString itemTable, QString itemId)
{
    const QList<QSqlRecord> items = rowsWhere(itemTable, QStringLiteral("num_iid = ?"), {itemId});
    for (const QSqlRecord& row : items) {
        line.insert(QStringLiteral("PICURL"), text(row, "pic_url"));
        line.insert(QStringLiteral("PRODUCTWEIGHT"), text(row, "item_weight"));
        line.insert(QStringLiteral("WARESIZE"), text(row, "item_size"));
        line.insert(QStringLiteral("SHORTTITLE"), text(row, "item_short_title"));
        for (const char* key : kEmptyItemKeys)
            line.insert(QLatin1String(key), QString());
    }
}

void printJson::GetStateShortName(const QString& province, QString& shortName)
{
    shortName.clear();
    if (province.size() <= 1)
        return;
    const QList<QSqlRecord> provinces = rowsWhere(QStringLiteral("t_address"), QStringLiteral("p_id = -1"), {});
    for (const QSqlRecord& row : provinces) {
        const QString name = text(row, "name");
        const bool matches = province.size() < name.size() ? name.contains(province) : province.contains(name);
        if (matches) {
            shortName = text(row, "p_shortName");
            return;
        }
    }
}

} // namespace printJsonUse
} // namespace ZORVA
