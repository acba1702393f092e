#include "tradestore.h"

#include "HttpBase/replynumber.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace Standin {

namespace {

using ZORVA::Client::finiteNumber;

const char kOperationDone[] = "操作成功";

QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : value.isDouble() ? QString::number(value.toDouble()) : QString();
}

QString text(const QJsonObject& object, const char* key)
{
    return textOf(object.value(QLatin1String(key)));
}

// The first value of a key; empty when the form has none.
QString value(const TradeStore::Fields& fields, const char* key)
{
    for (const auto& field : fields)
        if (field.first == QLatin1String(key))
            return field.second.trimmed();
    return QString();
}

bool has(const TradeStore::Fields& fields, const char* key)
{
    for (const auto& field : fields)
        if (field.first == QLatin1String(key))
            return true;
    return false;
}

// "1,2,3" as ids, each once and in order.
QStringList idList(const QString& joined)
{
    QStringList ids;
    for (const QString& part : joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QJsonObject success(const QJsonObject& data)
{
    return QJsonObject{{QStringLiteral("RESULT"), QStringLiteral("success")}, {QStringLiteral("DATA"), data}};
}

QJsonObject done()
{
    return success(QJsonObject{{QStringLiteral("MSG"), QString::fromUtf8(kOperationDone)}});
}

QJsonObject refusal(const QString& message)
{
    return QJsonObject{{QStringLiteral("RESULT"), QStringLiteral("error")},
                       {QStringLiteral("DATA"), QJsonObject{{QStringLiteral("MSG"), message}}}};
}

QJsonObject readReply(const QDir& dir, const QString& file)
{
    QFile f(dir.filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("DATA")).toObject();
}

QJsonArray listIn(const QDir& dir, const QString& file, const char* key)
{
    return readReply(dir, file).value(QLatin1String(key)).toArray();
}

// A page number or row count from a form; the fallback when it is none.
int positive(const QString& number, int fallback, int most)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok && n > 0 ? std::min(n, most) : fallback;
}

bool contains(const QString& haystack, const QString& needle)
{
    return needle.isEmpty() || haystack.contains(needle, Qt::CaseInsensitive);
}

// "yyyy-MM-dd" bounds on a date-and-time text; an undated trade passes.
bool withinDates(const QString& when, const QString& from, const QString& to)
{
    const QString day = when.left(10);
    if (day.isEmpty())
        return true;
    return (from.isEmpty() || day >= from) && (to.isEmpty() || day <= to);
}

bool isAmount(const QString& amount)
{
    bool ok = false;
    const double v = amount.toDouble(&ok);
    return ok && v >= 0 && v < 1e6;
}

// A goods line's unit price, as a print record's "TRANSACTIONPRICE" holds it:
// the line's total over its count, two decimals; 0.00 for a count of none.
QString unitPrice(const QString& total, const QString& count)
{
    const double n = finiteNumber(count);
    return QString::number(n == 0.0 ? 0.0 : finiteNumber(total) / n, 'f', 2);
}

bool isWaybill(const QString& number)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{6,30}$"));
    return form.match(number).hasMatch();
}

// The sum of two runs of decimal digits, however long; the width of the
// first kept (its leading zeros count), one digit more on a carry out of it.
QString addDigits(const QString& digits, const QString& step)
{
    QString sum;
    int carry = 0;
    for (int i = digits.size() - 1, j = step.size() - 1; i >= 0 || j >= 0 || carry; --i, --j) {
        const int d = carry + (i >= 0 ? digits.at(i).digitValue() : 0) + (j >= 0 ? step.at(j).digitValue() : 0);
        sum.append(QChar(QLatin1Char(char('0' + d % 10))));
        carry = d / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// The waybill numbers of a series: the whole run of trailing digits counted
// on by step (a run of digits without leading zeros), their width kept,
// whatever stands before them kept as it is.
bool series(const QString& first, int count, const QString& step, QStringList* numbers, QString* next)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9]*?)([0-9]+)$"));
    const auto match = form.match(first);
    if (!match.hasMatch() || first.size() > 30)
        return false;
    const QString prefix = match.captured(1);
    QString digits = match.captured(2);
    for (int i = 0; i < count; ++i) {
        numbers->append(prefix + digits);
        digits = addDigits(digits, step);
    }
    *next = prefix + digits;
    return true;
}

// Trade keys of the print record's keys.
const QList<QPair<const char*, const char*>>& printKeys()
{
    static const QList<QPair<const char*, const char*>> keys{
        {"TRADEIDS", "TID"},          {"BUYERNICK", "BUYER_NICK"},         {"CUSTOMERNAME", "RECEIVER_NAME"},
        {"RECEIVERMOBILE", "RECEIVER_MOBILE"}, {"RECEIVERPHONE", "RECEIVER_PHONE"}, {"RECEIVERSTATE", "RECEIVER_STATE"},
        {"CITYNAME", "RECEIVER_CITY"}, {"RECEIVERDISTRICT", "RECEIVER_DISTRICT"}, {"ADDRESSNAME", "RECEIVER_ADDRESS"},
        {"ZIPCODE", "RECEIVER_ZIP"},  {"SHOPNAME", "SHOP_NAME"},           {"TOTALPRICE", "PAYMENT"},
        {"PAYTIME", "PAYTIME"},       {"BUYERMESSAGE", "BUYER_MESSAGE"},   {"ORDERTIME", "CREATED"},
        {"POSTFEE", "POST_FEE"},      {"TOTALAMOUNT", "TOTAL_FEE"},        {"SERVICEREMARK", "SELLER_MEMO"},
    };
    return keys;
}

const char* const kSenderKeys[] = {"SENNAME",        "SELLERMOBILE", "SELLERPHONE", "SENDSTATE",    "SENCITYNAME",
                                   "SENDDISTRICT",   "SENADDRESSNAME", "SENZIPCODE", "SELLERNICK", "PRINTUSERNAME"};

// One goods line as the store keeps it, from a detail, print or scan line.
QJsonObject goodsLine(const QJsonObject& line)
{
    const auto first = [&line](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (line.contains(QLatin1String(key)))
                return text(line, key);
        return QString();
    };
    // A print line holds the unit price; the line's total is kept.
    QString payment = text(line, "PAYMENT");
    if (!line.contains(QStringLiteral("PAYMENT")) && line.contains(QStringLiteral("TRANSACTIONPRICE")))
        payment = QString::number(
            finiteNumber(text(line, "TRANSACTIONPRICE")) * finiteNumber(text(line, "PRODUCTCOUNT")), 'f', 2);
    return QJsonObject{{QStringLiteral("TITLE"), first({"TITLE", "PRODUCTNAME"})},
                       {QStringLiteral("OUTER_ID"), first({"OUTER_ID", "OUTERID"})},
                       {QStringLiteral("SKU_PROPERTIES_NAME"), first({"SKU_PROPERTIES_NAME", "WAREUNIT"})},
                       {QStringLiteral("NUM"), first({"NUM", "PRODUCTCOUNT"})},
                       {QStringLiteral("PRICE"), first({"PRICE", "PRODUCTPRICE"})},
                       {QStringLiteral("PAYMENT"), payment}};
}

QJsonObject paged(const QList<QJsonObject>& records, const QString& pageText, const QString& rowsText,
                  int defaultRows, const char* listKey)
{
    const int rows = positive(rowsText, defaultRows, 1000);
    const int page = positive(pageText, 1, std::numeric_limits<int>::max() / 1000);
    const int total = records.size();
    QJsonArray list;
    for (int i = (page - 1) * rows; i < std::min(total, page * rows); ++i)
        list.append(records.at(i));
    return QJsonObject{{QStringLiteral("TOTALCOUNT"), QString::number(total)},
                       {QStringLiteral("TOTALPAGE"), QString::number((total + rows - 1) / rows)},
                       {QLatin1String(listKey), list}};
}

} // namespace

// ---------------------------------------------------------------- seeding

void TradeStore::load(const QString& repliesDir)
{
    QMutexLocker lock(&m_mutex);
    m_replies = QDir(repliesDir);
    m_trades.clear();
    m_order.clear();
    m_couriers = QJsonArray();
    m_sender = QJsonObject();
    m_lastSerial = 0;
    const QDir& dir = m_replies;

    // Couriers as the courier-choice and print samples name them.
    QSet<QString> knownCouriers;
    const auto addCourier = [&](const QJsonObject& from, const char* idKey, const char* nameKey) {
        const QString id = text(from, idKey);
        if (id.isEmpty() || knownCouriers.contains(id))
            return;
        knownCouriers.insert(id);
        m_couriers.append(QJsonObject{{QStringLiteral("EXP_NET_ID"), id},
                                      {QStringLiteral("EXP_NET_NAME"), text(from, nameKey)},
                                      {QStringLiteral("TAKE_MEMBER_NAME"), text(from, "TAKE_MEMBER_NAME")},
                                      {QStringLiteral("TAKE_MEMBER_PHONE"), text(from, "TAKE_MEMBER_PHONE")},
                                      {QStringLiteral("EXPRESS_FEE"), text(from, "EXPRESS_FEE")}});
    };
    const QJsonArray choosing = listIn(dir, QStringLiteral("expressOnlineChooseExpressAction.json"), "ORDERLIST");
    for (const QJsonValue& v : choosing)
        addCourier(v.toObject(), "EXP_NET_ID", "EXP_NET_NAME");
    for (const QJsonValue& v : listIn(dir, QStringLiteral("expressOnlineChooseExpressAction.json"), "SHIPCMPLIST"))
        addCourier(v.toObject(), "EXP_NET_ID", "EXP_NET_NAME");
    for (const QJsonValue& v : listIn(dir, QStringLiteral("toQueryBSPrintAction.json"), "EXPNETIDMAP"))
        addCourier(v.toObject(), "NAME", "VALUE");

    QHash<QString, QString> shopIds;
    for (const QJsonValue& v : listIn(dir, QStringLiteral("queryShopInfo.json"), "SHOPLIST"))
        shopIds.insert(text(v.toObject(), "SHOPNAME"), text(v.toObject(), "ID"));

    // Trades not yet paid: listed elsewhere, refused on the road.
    for (const QJsonValue& v : listIn(dir, QStringLiteral("queryNoPayOrderProcessMainAction.json"), "ORDERLIST"))
        put(v.toObject(), Stage::Unpaid);

    // The pending trades, page by page when the pages are there.
    const QString pending = QStringLiteral("queryWaitSendGoodsOrderProcessMainAction");
    QStringList pages = QDir(dir.filePath(pending)).entryList({QStringLiteral("*.json")}, QDir::Files);
    std::sort(pages.begin(), pages.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).baseName().toInt() < QFileInfo(b).baseName().toInt();
    });
    for (QString& page : pages)
        page = pending + QLatin1Char('/') + page;
    if (pages.isEmpty())
        pages << pending + QStringLiteral(".json");
    for (const QString& page : qAsConst(pages))
        for (const QJsonValue& v : listIn(dir, page, "ORDERLIST"))
            put(v.toObject(), Stage::Pending);

    // At courier choice: online trades, then cash on delivery.
    for (const QJsonValue& v : choosing)
        if (Trade* trade = put(v.toObject(), Stage::Choosing))
            trade->online = true;
    for (const QJsonValue& v : listIn(dir, QStringLiteral("expressOnlineChooseExpressAction/0.json"), "ORDERLIST"))
        if (Trade* trade = put(v.toObject(), Stage::Choosing))
            trade->online = false;

    // The print queue, with the print records and packing marks of its trades.
    QHash<QString, QJsonObject> printRecords;
    for (const QJsonValue& v : listIn(dir, QStringLiteral("getPackageinfoServicePrintAction.json"), "LIST")) {
        const QJsonObject record = v.toObject();
        printRecords.insert(text(record, "ID"), record);
        if (m_sender.isEmpty())
            for (const char* key : kSenderKeys)
                m_sender.insert(QLatin1String(key), text(record, key));
    }
    QHash<QString, bool> packed;
    for (const QJsonValue& v : listIn(dir, QStringLiteral("toBoxPrintPrintAction.json"), "ITEMSLIST"))
        packed.insert(text(v.toObject(), "ID"), text(v.toObject(), "IINVOICEPRINT_MARK") == QLatin1String("1"));
    const auto queued = [&](const QJsonObject& sample, bool online) {
        const bool shipped = !text(sample, "CONSIGN_TIME").isEmpty();
        Trade* trade = put(sample, shipped ? Stage::Shipped : Stage::Queue);
        if (!trade)
            return;
        trade->online = online;
        trade->packingPrinted = packed.value(text(sample, "ID"));
        trade->printSample = printRecords.value(text(sample, "ID"));
        // Who the parcel goes to, as its print record says.
        for (const auto& key : printKeys())
            if (text(trade->fields, key.second).isEmpty() && trade->printSample.contains(QLatin1String(key.first)))
                trade->fields.insert(QLatin1String(key.second), text(trade->printSample, key.first));
    };
    for (const QJsonValue& v : listIn(dir, QStringLiteral("toQueryBSPrintAction.json"), "ITEMSLIST"))
        queued(v.toObject(), true);
    for (const QJsonValue& v : listIn(dir, QStringLiteral("toQueryBSPrintAction/0.json"), "ITEMSLIST"))
        queued(v.toObject(), false);

    // Printed parcels at the scan, then those that wait to be shipped.
    for (const QString& file : {QStringLiteral("findTradeInfoWeight.json"), QStringLiteral("findTradeInfoWeight/0.json"),
                                QStringLiteral("findTradeInfoWeight/1.json")}) {
        for (const QJsonValue& v : listIn(dir, file, "LIST")) {
            const QJsonObject sample = v.toObject();
            const bool verified = text(sample, "PC_STATUS") == QLatin1String("1");
            if (Trade* trade = put(sample, verified ? Stage::Verified : Stage::Queue))
                trade->waybillPrinted = true;
        }
    }
    for (const QJsonValue& v : listIn(dir, QStringLiteral("getShippingListShipAction.json"), "LIST")) {
        // Past printing: they wait only to be shipped.
        if (Trade* trade = put(v.toObject(), Stage::Verified)) {
            trade->verified = true;
            trade->waybillPrinted = true;
        }
    }

    m_defaultGoods = QJsonArray();
    for (const QJsonValue& v : listIn(dir, QStringLiteral("findItemWeight.json"), "ITEMLIST"))
        m_defaultGoods.append(goodsLine(v.toObject()));
    for (auto it = m_trades.begin(); it != m_trades.end(); ++it) {
        QJsonObject& fields = it->fields;
        if (text(fields, "SHOP_ID").isEmpty() && shopIds.contains(text(fields, "SHOP_NAME")))
            fields.insert(QStringLiteral("SHOP_ID"), shopIds.value(text(fields, "SHOP_NAME")));
        static const QRegularExpression serialNumber(QStringLiteral("^[A-Z]*0*([0-9]+)$"));
        m_lastSerial = std::max(m_lastSerial, serialNumber.match(it->serial).captured(1).toInt());
    }
}

TradeStore::Trade* TradeStore::put(const QJsonObject& sample, Stage stage)
{
    const QString id = text(sample, "ID");
    if (id.isEmpty())
        return nullptr;
    if (!m_trades.contains(id)) {
        // The pages' samples name some trades under ids of their own. A trade
        // is in one place, so the first sample of its marketplace number
        // places it; a later one only tells what is not known of it yet.
        const QString placed = holderOf(text(sample, "TID"));
        if (!placed.isEmpty()) {
            Trade& trade = m_trades[placed];
            for (auto it = sample.begin(); it != sample.end(); ++it) {
                if (it.key() == QLatin1String("ID") || !textOf(trade.fields.value(it.key())).isEmpty()
                    || textOf(it.value()).isEmpty())
                    continue;
                trade.fields.insert(it.key(), it.value());
                if (it.key() == QLatin1String("PAYMENT_TYPE"))
                    trade.online = textOf(it.value()) == QLatin1String("1");
            }
            return nullptr;
        }
        m_order << id;
    }
    Trade& trade = m_trades[id];
    for (auto it = sample.begin(); it != sample.end(); ++it)
        trade.fields.insert(it.key(), it.value());
    trade.stage = stage;
    if (sample.contains(QStringLiteral("PAYMENT_TYPE")))
        trade.online = text(sample, "PAYMENT_TYPE") == QLatin1String("1");
    using Names = QPair<const char*, const char*>;
    for (const Names& names : {Names("EXP_NET_ID", "EXP_NET_NAME"), Names("NET_ID", "NET_NAME")}) {
        if (sample.contains(QLatin1String(names.first)) || sample.contains(QLatin1String(names.second))) {
            trade.netId = text(sample, names.first);
            trade.netName = text(sample, names.second);
        }
    }
    // One id per courier: the samples do not always agree on it.
    if (!trade.netName.isEmpty()) {
        QString known;
        for (const QJsonValue& v : qAsConst(m_couriers))
            if (text(v.toObject(), "EXP_NET_NAME") == trade.netName && known.isEmpty())
                known = text(v.toObject(), "EXP_NET_ID");
        if (known.isEmpty() && !trade.netId.isEmpty())
            m_couriers.append(QJsonObject{{QStringLiteral("EXP_NET_ID"), trade.netId},
                                          {QStringLiteral("EXP_NET_NAME"), trade.netName}});
        else if (!known.isEmpty())
            trade.netId = known;
    }
    if (text(trade.fields, "PAYTIME").isEmpty() && sample.contains(QStringLiteral("PAY_TIME")))
        trade.fields.insert(QStringLiteral("PAYTIME"), text(sample, "PAY_TIME"));
    if (sample.contains(QStringLiteral("EXP_WAYBILL_NUM")))
        trade.waybill = text(sample, "EXP_WAYBILL_NUM");
    if (sample.contains(QStringLiteral("PRINT_SERIAL_NUM")))
        trade.serial = text(sample, "PRINT_SERIAL_NUM");
    if (sample.contains(QStringLiteral("EXP_WAYBILLPRINT_MARK")))
        trade.waybillPrinted = text(sample, "EXP_WAYBILLPRINT_MARK") == QLatin1String("1");
    if (sample.contains(QStringLiteral("CONSIGN_TIME")))
        trade.consignTime = text(sample, "CONSIGN_TIME");
    if (sample.contains(QStringLiteral("PC_STATUS"))) {
        trade.verified = text(sample, "PC_STATUS") == QLatin1String("1");
        trade.pcFee = text(sample, "PC_FEE");
        trade.pcWeight = text(sample, "PC_WEIGHT");
    }
    return &trade;
}

// ---------------------------------------------------------------- reading

bool TradeStore::answers(const QString& action)
{
    return handlers().contains(action);
}

QStringList TradeStore::actions()
{
    QStringList names = handlers().keys();
    names.sort();
    return names;
}

const QHash<QString, TradeStore::Handler>& TradeStore::handlers()
{
    static const QHash<QString, Handler> table{
        {QStringLiteral("queryWaitSendGoodsOrderProcessMainAction"), &TradeStore::pendingList},
        {QStringLiteral("goExpressChooseExpressAction"), &TradeStore::toCourierChoice},
        {QStringLiteral("suspendTradeOrderProcessMainAction"), &TradeStore::suspend},
        {QStringLiteral("restoreTradeOrderProcessMainAction"), &TradeStore::restore},
        {QStringLiteral("expressOnlineChooseExpressAction"), &TradeStore::courierList},
        {QStringLiteral("expressChangeCmpSaveChooseExpressAction"), &TradeStore::courierSave},
        {QStringLiteral("exchangeExpChooseExpressAction"), &TradeStore::courierOfOne},
        {QStringLiteral("selectExpByAreaChooseExpressAction"), &TradeStore::matchByArea},
        {QStringLiteral("autoMatchExpChooseExpressAction"), &TradeStore::matchByPrice},
        {QStringLiteral("recallToOrderDealChooseExpressAction"), &TradeStore::recall},
        {QStringLiteral("moveToPrintPrintAction"), &TradeStore::toPrint},
        {QStringLiteral("toQueryBSPrintAction"), &TradeStore::printList},
        {QStringLiteral("countPrintWaybillBSPrintAction"), &TradeStore::printCounts},
        {QStringLiteral("ableMoveToChangePrintAction"), &TradeStore::mayRevoke},
        {QStringLiteral("moveToChangePrintAction"), &TradeStore::revoke},
        {QStringLiteral("createWaybillNumTemplateAction"), &TradeStore::numberSeries},
        {QStringLiteral("saveWaybillNumTemplateAction"), &TradeStore::bindSeries},
        {QStringLiteral("getPackageinfoServicePrintAction"), &TradeStore::printData},
        {QStringLiteral("doWayBillPrintPrintAction"), &TradeStore::waybillPrinted},
        {QStringLiteral("toBoxPrintPrintAction"), &TradeStore::packingList},
        {QStringLiteral("doBoxPrintPrintAction"), &TradeStore::packingPrinted},
        {QStringLiteral("findTradeInfoWeight"), &TradeStore::scanList},
        {QStringLiteral("findItemWeight"), &TradeStore::scanGoods},
        {QStringLiteral("saveFeeWeight"), &TradeStore::verify},
        {QStringLiteral("getShippingListShipAction"), &TradeStore::shippingList},
        {QStringLiteral("doAddNumTemplateAction"), &TradeStore::bindOne},
        {QStringLiteral("doMakeShipShipAction"), &TradeStore::ship},
    };
    return table;
}

QByteArray TradeStore::reply(const QString& action, const Fields& fields)
{
    const Handler handler = handlers().value(action);
    if (!handler)
        return QJsonDocument(refusal(QStringLiteral("未知的请求：%1").arg(action))).toJson(QJsonDocument::Compact);
    QMutexLocker lock(&m_mutex);
    return QJsonDocument((this->*handler)(fields)).toJson(QJsonDocument::Compact);
}

TradeStore::State TradeStore::stateOf(const Trade& trade)
{
    switch (trade.stage) {
    case Stage::Unpaid:
        return State::Unpaid;
    case Stage::Pending:
        return State::Pending;
    case Stage::Suspended:
        return State::Suspended;
    case Stage::Choosing:
        return trade.netId.isEmpty() ? State::Choosing : State::CourierChosen;
    case Stage::Queue:
        if (trade.waybillPrinted)
            return trade.packingPrinted ? State::PackingPrinted : State::WaybillPrinted;
        return trade.waybill.isEmpty() ? State::InQueue : State::NumberBound;
    case Stage::Verified:
        return State::Verified;
    case Stage::Shipped:
        return State::Shipped;
    }
    return State::Unknown;
}

TradeStore::State TradeStore::state(const QString& id) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_trades.constFind(id);
    return it == m_trades.constEnd() ? State::Unknown : stateOf(*it);
}

QString TradeStore::stateName(State state)
{
    switch (state) {
    case State::Unknown:
        return QStringLiteral("unknown");
    case State::Unpaid:
        return QStringLiteral("unpaid");
    case State::Pending:
        return QStringLiteral("pending");
    case State::Suspended:
        return QStringLiteral("suspended");
    case State::Choosing:
        return QStringLiteral("choosing");
    case State::CourierChosen:
        return QStringLiteral("courier chosen");
    case State::InQueue:
        return QStringLiteral("in print queue");
    case State::NumberBound:
        return QStringLiteral("number bound");
    case State::WaybillPrinted:
        return QStringLiteral("waybill printed");
    case State::PackingPrinted:
        return QStringLiteral("packing list printed");
    case State::Verified:
        return QStringLiteral("verified");
    case State::Shipped:
        return QStringLiteral("shipped");
    }
    return QString();
}

QJsonObject TradeStore::record(const QString& id) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_trades.constFind(id);
    return it == m_trades.constEnd() ? QJsonObject() : recordOf(*it);
}

QStringList TradeStore::ids() const
{
    QMutexLocker lock(&m_mutex);
    return m_order;
}

QJsonObject TradeStore::recordOf(const Trade& trade) const
{
    QJsonObject r = trade.fields;
    const auto fallback = [&r](const char* key, const QString& value) {
        if (text(r, key).isEmpty())
            r.insert(QLatin1String(key), value);
    };
    r.insert(QStringLiteral("PAYMENT_TYPE"), trade.online ? QStringLiteral("1") : QStringLiteral("0"));
    r.insert(QStringLiteral("EXP_NET_ID"), trade.netId);
    r.insert(QStringLiteral("EXP_NET_NAME"), trade.netName);
    r.insert(QStringLiteral("NET_ID"), trade.netId);
    r.insert(QStringLiteral("NET_NAME"), trade.netName);
    r.insert(QStringLiteral("EXP_WAYBILL_NUM"), trade.waybill);
    r.insert(QStringLiteral("PRINT_SERIAL_NUM"), trade.serial);
    r.insert(QStringLiteral("EXP_WAYBILLPRINT_MARK"), trade.waybillPrinted ? QStringLiteral("1") : QStringLiteral("0"));
    r.insert(QStringLiteral("IINVOICEPRINT_MARK"), trade.packingPrinted ? QStringLiteral("1") : QStringLiteral("0"));
    r.insert(QStringLiteral("CONSIGN_TIME"), trade.consignTime);
    r.insert(QStringLiteral("PC_STATUS"), trade.verified ? QStringLiteral("1") : QStringLiteral("0"));
    r.insert(QStringLiteral("PC_WEIGHT"), trade.pcWeight);
    r.insert(QStringLiteral("PC_FEE"), trade.pcFee);
    // The names each list reads the same facts under.
    fallback("PAY_TIME", text(r, "PAYTIME"));
    fallback("BUYER_POST_FEE", text(r, "POST_FEE").isEmpty() ? QStringLiteral("0.00") : text(r, "POST_FEE"));
    fallback("ADDRESS_ERROR_FLAG", text(r, "ADDRESS_ERROR_FLAG5"));
    fallback("HAS_SELLER_MEMO", text(r, "SELLER_MEMO_FLAG1"));
    fallback("MERGE_FLAG", text(r, "SPLIT_MERGE_FLAG"));
    fallback("ELEC_FLAG", QStringLiteral("0"));
    fallback("SHIPPING_TYPE", QStringLiteral("express"));
    fallback("SEND_WAREHOUSE_ID", QStringLiteral("9001"));
    for (const char* key : {"ADDRESS_ERROR_FLAG", "HAS_SELLER_MEMO", "MERGE_FLAG", "HAS_BUYER_MESSAGE", "HAS_REFUND"})
        fallback(key, QStringLiteral("0"));
    fallback("MERGECOUNT", QStringLiteral("1"));
    for (const char* key : {"TRADE_WEIGHT", "EXPRESS_FEE", "TAKE_MEMBER_NAME", "TAKE_MEMBER_PHONE",
                            "EXPRESS_BILL_TEMPLATE_ID", "RECEIVER_PROVINCE_ID", "RECEIVER_CITY_ID",
                            "RECEIVER_COUNTY_ID"})
        fallback(key, QString());
    return r;
}

QList<TradeStore::Trade*> TradeStore::matching(const Filter& filter)
{
    QList<Trade*> out;
    for (const QString& id : qAsConst(m_order)) {
        Trade& trade = m_trades[id];
        if (filter(trade))
            out << &trade;
    }
    return out;
}

QString TradeStore::holderOf(const QString& tid) const
{
    if (tid.isEmpty())
        return QString();
    for (const QString& id : m_order)
        if (text(m_trades.constFind(id)->fields, "TID") == tid)
            return id;
    return QString();
}

QString TradeStore::ownerOf(const QString& waybill, const QStringList& except) const
{
    if (waybill.isEmpty())
        return QString();
    for (const QString& id : m_order) {
        const Trade& trade = m_trades[id];
        if (!except.contains(id) && trade.waybill.compare(waybill, Qt::CaseInsensitive) == 0)
            return text(trade.fields, "TID").isEmpty() ? id : text(trade.fields, "TID");
    }
    return QString();
}

QString TradeStore::checkAll(const QStringList& ids, const Check& check) const
{
    if (ids.isEmpty())
        return QStringLiteral("请选择要操作的交易！");
    for (const QString& id : ids) {
        const auto it = m_trades.constFind(id);
        if (it == m_trades.constEnd())
            return QStringLiteral("交易%1不存在！").arg(id);
        const QString refused = check(*it);
        if (!refused.isEmpty())
            return refused;
    }
    return QString();
}

QJsonObject TradeStore::changeAll(const QStringList& ids, const Check& check,
                                  const std::function<void(Trade&)>& change, const QJsonObject& reply)
{
    const QString refused = checkAll(ids, check);
    if (!refused.isEmpty())
        return refusal(refused);
    for (const QString& id : ids)
        change(m_trades[id]);
    return reply;
}

namespace {
// How a refusal names a trade: its marketplace number when it has one.
QString nameOf(const QJsonObject& fields)
{
    const QString tid = text(fields, "TID");
    return tid.isEmpty() ? text(fields, "ID") : tid;
}

QString notQueued(const QJsonObject& fields)
{
    return QStringLiteral("交易%1不在打印区！").arg(nameOf(fields));
}
} // namespace

bool TradeStore::inQueue(const Trade& trade)
{
    return trade.stage == Stage::Queue || trade.stage == Stage::Verified || trade.stage == Stage::Shipped;
}

bool TradeStore::atScan(const Trade& trade)
{
    return (trade.stage == Stage::Queue && trade.waybillPrinted)
           || ((trade.stage == Stage::Verified || trade.stage == Stage::Shipped) && trade.verified);
}

bool TradeStore::awaitsShipping(const Trade& trade)
{
    return (trade.stage == Stage::Queue && trade.waybillPrinted) || trade.stage == Stage::Verified;
}

QString TradeStore::unprintable(const Trade& trade)
{
    if (!inQueue(trade))
        return notQueued(trade.fields);
    return trade.waybill.isEmpty() ? QStringLiteral("交易%1尚未绑定快递单号！").arg(nameOf(trade.fields)) : QString();
}

TradeStore::Check TradeStore::atStage(Stage stage, const char* refused)
{
    return [stage, refused](const Trade& t) {
        return t.stage == stage ? QString() : QString::fromUtf8(refused).arg(nameOf(t.fields));
    };
}

QJsonArray TradeStore::goodsOf(Trade& trade)
{
    if (trade.goodsLoaded)
        return trade.goods;
    trade.goodsLoaded = true;
    const QString id = text(trade.fields, "ID");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    QJsonArray lines;
    if (plain.match(id).hasMatch())
        lines = listIn(m_replies, QStringLiteral("getTradeAndItemDetailOrderProcessMainAction/%1.json").arg(id),
                       "ITEMLIST");
    if (lines.isEmpty())
        lines = trade.printSample.value(QStringLiteral("ORDERLIST")).toArray();
    for (const QJsonValue& line : qAsConst(lines))
        trade.goods.append(goodsLine(line.toObject()));
    if (trade.goods.isEmpty())
        trade.goods = m_defaultGoods;
    return trade.goods;
}

QJsonObject TradeStore::printRecordOf(Trade& trade)
{
    QJsonObject r = trade.printSample;
    if (r.isEmpty()) {
        r = m_sender;
        for (const auto& key : printKeys())
            r.insert(QLatin1String(key.first), text(trade.fields, key.second));
        if (text(r, "TOTALAMOUNT").isEmpty())
            r.insert(QStringLiteral("TOTALAMOUNT"), text(trade.fields, "PAYMENT"));
        QJsonArray lines;
        int quantity = 0;
        for (const QJsonValue& v : goodsOf(trade)) {
            const QJsonObject line = v.toObject();
            quantity += text(line, "NUM").toInt();
            lines.append(QJsonObject{{QStringLiteral("PRODUCTNAME"), text(line, "TITLE")},
                                     {QStringLiteral("SHORTTITLE"), text(line, "TITLE")},
                                     {QStringLiteral("WAREUNIT"), text(line, "SKU_PROPERTIES_NAME")},
                                     {QStringLiteral("PRODUCTPRICE"), text(line, "PRICE")},
                                     {QStringLiteral("DELIVERYCHARO"), QString()},
                                     {QStringLiteral("PRODUCTCOUNT"), text(line, "NUM")},
                                     {QStringLiteral("OUTERID"), text(line, "OUTER_ID")},
                                     {QStringLiteral("PICURL"), QString()},
                                     {QStringLiteral("PRODUCTADJUST"), QStringLiteral("0.00")},
                                     {QStringLiteral("TRANSACTIONPRICE"),
                                      unitPrice(text(line, "PAYMENT"), text(line, "NUM"))}});
        }
        r.insert(QStringLiteral("ORDERLIST"), lines);
        r.insert(QStringLiteral("QUANTITY"), QString::number(quantity));
        r.insert(QStringLiteral("TRADENUM"), QStringLiteral("1"));
        r.insert(QStringLiteral("DELIVERYSEQ"), QStringLiteral("1"));
        r.insert(QStringLiteral("DISCOUNTFEE"), QStringLiteral("0.00"));
        for (const char* key : {"SHIPPINGBRANCHNAME", "CONSIGNEEBRANCHNAME", "SHORTADDRESS", "RECEIVERCODE",
                                "RECEIVERSTATECODE"})
            r.insert(QLatin1String(key), QString());
    }
    r.insert(QStringLiteral("ID"), text(trade.fields, "ID"));
    r.insert(QStringLiteral("EXPEWAYBILLNUM"), trade.waybill);
    r.insert(QStringLiteral("DELCMPNAME"), trade.netName);
    r.insert(QStringLiteral("EXPNETID"), trade.netId);
    const QString weight = trade.pcWeight.isEmpty() ? text(trade.fields, "TRADE_WEIGHT") : trade.pcWeight;
    if (!weight.isEmpty() || !r.contains(QStringLiteral("PACKAGEWEIGHT")))
        r.insert(QStringLiteral("PACKAGEWEIGHT"), weight);
    return r;
}

void TradeStore::chooseCourier(Trade& trade, const QString& netId, const QString& netName)
{
    trade.netId = netId;
    trade.netName = netName;
    QJsonObject courier;
    for (const QJsonValue& v : qAsConst(m_couriers))
        if (text(v.toObject(), "EXP_NET_ID") == netId)
            courier = v.toObject();
    if (trade.netName.isEmpty())
        trade.netName = text(courier, "EXP_NET_NAME");
    for (const char* key : {"TAKE_MEMBER_NAME", "TAKE_MEMBER_PHONE", "EXPRESS_FEE"})
        trade.fields.insert(QLatin1String(key), text(courier, key));
}

// ---------------------------------------------------------------- pending trades

QJsonObject TradeStore::pendingList(const Fields& fields)
{
    const QString type = value(fields, "queryType");
    const bool suspended = type == QLatin1String("zhfh");
    const bool online = type != QLatin1String("hdfk");
    const QString shop = value(fields, "shopId");
    const QString tids = value(fields, "tids");
    const QString nick = value(fields, "buyerNick");
    const QString from = value(fields, "qubeginTime");
    const QString to = value(fields, "quendTime");
    const QString receiver = value(fields, "receiverName");
    const QString mobile = value(fields, "receiverMobile");
    const QString minFee = value(fields, "minFee");
    const QString maxFee = value(fields, "maxFee");
    // A ticked reminder keeps only the trades that carry it.
    const QList<QPair<const char*, const char*>> flags{{"splitMergeFlag", "SPLIT_MERGE_FLAG"},
                                                       {"hasBuyerMessage", "HAS_BUYER_MESSAGE"},
                                                       {"sellerMemoFlag1", "SELLER_MEMO_FLAG1"},
                                                       {"addressErrorFlag5", "ADDRESS_ERROR_FLAG5"},
                                                       {"hasRefund", "HAS_REFUND"}};
    const bool mergeable = value(fields, "phoneErrorFlag6") == QLatin1String("1");
    QList<QJsonObject> records;
    for (Trade* trade : matching([&](const Trade& t) {
             if (suspended ? t.stage != Stage::Suspended : (t.stage != Stage::Pending || t.online != online))
                 return false;
             const QJsonObject& f = t.fields;
             if ((!shop.isEmpty() && text(f, "SHOP_ID") != shop) || !contains(text(f, "TID"), tids)
                 || !contains(text(f, "BUYER_NICK"), nick) || !withinDates(text(f, "CREATED"), from, to)
                 || !contains(text(f, "RECEIVER_NAME"), receiver) || !contains(text(f, "RECEIVER_MOBILE"), mobile))
                 return false;
             const double fee = text(f, "PAYMENT").toDouble();
             if ((!minFee.isEmpty() && fee < minFee.toDouble()) || (!maxFee.isEmpty() && fee > maxFee.toDouble()))
                 return false;
             for (const auto& flag : flags)
                 if (value(fields, flag.first) == QLatin1String("1") && text(f, flag.second) != QLatin1String("1"))
                     return false;
             return !mergeable || text(f, "MERGECOUNT").toInt() > 1;
         }))
        records << recordOf(*trade);
    return success(paged(records, value(fields, "page"), value(fields, "rows"), 50, "ORDERLIST"));
}

QJsonObject TradeStore::toCourierChoice(const Fields& fields)
{
    return changeAll(idList(value(fields, "ids")), atStage(Stage::Pending, "交易%1不在待处理区，不能去选快递！"),
                     [](Trade& t) { t.stage = Stage::Choosing; }, done());
}

QJsonObject TradeStore::suspend(const Fields& fields)
{
    return changeAll(idList(value(fields, "expressBillIds")),
                     atStage(Stage::Pending, "交易%1不在待处理区，不能暂缓发货！"),
                     [](Trade& t) { t.stage = Stage::Suspended; }, done());
}

QJsonObject TradeStore::restore(const Fields& fields)
{
    return changeAll(idList(value(fields, "expressBillIds")), atStage(Stage::Suspended, "交易%1不在暂缓发货区！"),
                     [](Trade& t) { t.stage = Stage::Pending; }, done());
}

// ---------------------------------------------------------------- courier choice

QJsonObject TradeStore::courierList(const Fields& fields)
{
    const bool online = value(fields, "paymentType") != QLatin1String("0");
    const QString shop = value(fields, "shopId");
    const QString tids = value(fields, "tids");
    const QString shipping = value(fields, "shippingType");
    const QString from = value(fields, "qubeginTime");
    const QString to = value(fields, "quendTime");
    const QString mark = value(fields, "matchexpMark");
    const QString net = value(fields, "expNetId");
    QList<QJsonObject> records;
    QJsonArray couriers;
    QSet<QString> named;
    for (Trade* trade : matching([&](const Trade& t) { return t.stage == Stage::Choosing && t.online == online; })) {
        if (!trade->netId.isEmpty() && !named.contains(trade->netId)) {
            named.insert(trade->netId);
            couriers.append(QJsonObject{{QStringLiteral("EXP_NET_NAME"), trade->netName},
                                        {QStringLiteral("EXP_NET_ID"), trade->netId}});
        }
        const QJsonObject& f = trade->fields;
        const QString when = text(f, "CREATED").isEmpty() ? text(f, "PAYTIME") : text(f, "CREATED");
        if ((!shop.isEmpty() && text(f, "SHOP_ID") != shop) || !contains(text(f, "TID"), tids)
            || !withinDates(when, from, to) || (!net.isEmpty() && trade->netId != net))
            continue;
        const QJsonObject record = recordOf(*trade);
        if (!shipping.isEmpty() && text(record, "SHIPPING_TYPE") != shipping)
            continue;
        // 0: no courier yet; 1: a courier; 2 (outside its area) never happens here.
        if ((mark == QLatin1String("0") && !trade->netId.isEmpty())
            || (mark == QLatin1String("1") && trade->netId.isEmpty()) || mark == QLatin1String("2"))
            continue;
        records << record;
    }
    QJsonObject data = paged(records, value(fields, "page"), value(fields, "rows"), 50, "ORDERLIST");
    data.insert(QStringLiteral("SHIPCMPLIST"), couriers);
    return success(data);
}

QJsonObject TradeStore::courierSave(const Fields& fields)
{
    const QString netId = value(fields, "expNetId");
    if (netId.isEmpty())
        return refusal(QStringLiteral("请选择快递公司"));
    const QString netName = value(fields, "expNetName");
    return changeAll(idList(value(fields, "ids")), atStage(Stage::Choosing, "交易%1不在选快递区，不能指定快递！"),
                     [&](Trade& t) { chooseCourier(t, netId, netName); }, done());
}

QJsonObject TradeStore::courierOfOne(const Fields& fields)
{
    // "<courier id>/<courier name>///"
    const QStringList parts = value(fields, "value").split(QLatin1Char('/'));
    const QString netId = parts.value(0).trimmed();
    if (netId.isEmpty())
        return refusal(QStringLiteral("请选择快递公司"));
    return changeAll(idList(value(fields, "expressBillId")),
                     atStage(Stage::Choosing, "交易%1不在选快递区，不能更换快递！"),
                     [&](Trade& t) { chooseCourier(t, netId, parts.value(1).trimmed()); }, done());
}

QJsonObject TradeStore::matchByArea(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "ids"));
    const Check check = atStage(Stage::Choosing, "交易%1不在选快递区，不能分区选快递！");
    if (m_couriers.isEmpty())
        return changeAll(ids, check, [](Trade&) {},
                         success(QJsonObject{{QStringLiteral("NOSETAREA"), QStringLiteral("全部省份")},
                                             {QStringLiteral("AREACOUNT"), QStringLiteral("0")},
                                             {QStringLiteral("EXCEEDCOUNT"), QString::number(ids.size())}}));
    // Every area goes to the company's first courier.
    const QJsonObject first = m_couriers.first().toObject();
    return changeAll(ids, check,
                     [&](Trade& t) { chooseCourier(t, text(first, "EXP_NET_ID"), text(first, "EXP_NET_NAME")); },
                     success(QJsonObject{{QStringLiteral("NOSETAREA"), QString()},
                                         {QStringLiteral("AREACOUNT"), QString::number(ids.size())},
                                         {QStringLiteral("EXCEEDCOUNT"), QStringLiteral("0")}}));
}

QJsonObject TradeStore::matchByPrice(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "ids"));
    const Check check = atStage(Stage::Choosing, "交易%1不在选快递区，不能比价选快递！");
    // The courier with the lowest known freight.
    QJsonObject cheapest;
    for (const QJsonValue& v : qAsConst(m_couriers)) {
        const QJsonObject courier = v.toObject();
        bool priced = false;
        const double fee = text(courier, "EXPRESS_FEE").toDouble(&priced);
        if (priced && (cheapest.isEmpty() || fee < text(cheapest, "EXPRESS_FEE").toDouble()))
            cheapest = courier;
    }
    if (cheapest.isEmpty())
        return changeAll(ids, check, [](Trade&) {},
                         success(QJsonObject{{QStringLiteral("AREACOUNT"), QStringLiteral("0")},
                                             {QStringLiteral("NOFEIGHTCOUNT"), QString::number(ids.size())}}));
    return changeAll(
        ids, check, [&](Trade& t) { chooseCourier(t, text(cheapest, "EXP_NET_ID"), text(cheapest, "EXP_NET_NAME")); },
        success(QJsonObject{{QStringLiteral("AREACOUNT"), QString::number(ids.size())},
                            {QStringLiteral("NOFEIGHTCOUNT"), QStringLiteral("0")}}));
}

QJsonObject TradeStore::recall(const Fields& fields)
{
    return changeAll(idList(value(fields, "ids")), atStage(Stage::Choosing, "交易%1不在选快递区，不能撤回！"),
                     [this](Trade& t) {
                         chooseCourier(t, QString(), QString());
                         t.stage = Stage::Pending;
                     },
                     done());
}

QJsonObject TradeStore::toPrint(const Fields& fields)
{
    const Check choosing = atStage(Stage::Choosing, "交易%1不在选快递区，不能加入打印区！");
    return changeAll(idList(value(fields, "ids")),
                     [&choosing](const Trade& t) {
                         const QString refused = choosing(t);
                         if (refused.isEmpty() && t.netId.isEmpty())
                             return QStringLiteral("存在未选快递的订单，请先选择快递！");
                         return refused;
                     },
                     [this](Trade& t) {
                         t.stage = Stage::Queue;
                         t.serial = QStringLiteral("P%1").arg(++m_lastSerial, 4, 10, QLatin1Char('0'));
                     },
                     done());
}

// ---------------------------------------------------------------- print queue

QJsonObject TradeStore::printList(const Fields& fields)
{
    const bool online = value(fields, "type") != QLatin1String("0");
    const QString mark = value(fields, "expWaybillprintMark");
    const QString net = value(fields, "expNetId");
    const QString shop = value(fields, "shopId");
    const QString sent = value(fields, "isSended");
    const QString elec = value(fields, "isElec");
    const QString search = value(fields, "searchNum");
    QList<QJsonObject> records;
    for (Trade* trade : matching([&](const Trade& t) {
             if (!inQueue(t) || t.online != online)
                 return false;
             if ((!mark.isEmpty() && t.waybillPrinted != (mark == QLatin1String("1"))) || (!net.isEmpty() && t.netId != net)
                 || (!shop.isEmpty() && text(t.fields, "SHOP_ID") != shop)
                 || (!sent.isEmpty() && (t.stage == Stage::Shipped) != (sent == QLatin1String("1"))))
                 return false;
             if (!elec.isEmpty() && (text(t.fields, "ELEC_FLAG") == QLatin1String("1")) != (elec == QLatin1String("1")))
                 return false;
             return search.isEmpty() || text(t.fields, "TID").contains(search) || t.waybill.contains(search);
         }))
        records << recordOf(*trade);
    QJsonObject data = paged(records, value(fields, "page"), value(fields, "rows"), 50, "ITEMSLIST");
    QJsonArray map;
    for (const QJsonValue& v : qAsConst(m_couriers))
        map.append(QJsonObject{{QStringLiteral("NAME"), text(v.toObject(), "EXP_NET_ID")},
                               {QStringLiteral("VALUE"), text(v.toObject(), "EXP_NET_NAME")}});
    data.insert(QStringLiteral("EXPNETIDMAP"), map);
    return success(data);
}

QJsonObject TradeStore::printCounts(const Fields& fields)
{
    const bool online = value(fields, "type") != QLatin1String("0");
    int printed = 0;
    int unprinted = 0;
    int onlineCount = 0;
    int codCount = 0;
    QStringList netOrder;
    QHash<QString, QString> netNames;
    QHash<QString, int> all;
    QHash<QString, int> printedByNet;
    QHash<QString, int> unprintedByNet;
    for (Trade* trade : matching([](const Trade& t) {
             return inQueue(t);
         })) {
        ++(trade->online ? onlineCount : codCount);
        if (trade->online != online)
            continue;
        if (!netNames.contains(trade->netId)) {
            netOrder << trade->netId;
            netNames.insert(trade->netId, trade->netName);
        }
        ++all[trade->netId];
        if (trade->waybillPrinted) {
            ++printed;
            ++printedByNet[trade->netId];
        } else {
            ++unprinted;
            ++unprintedByNet[trade->netId];
        }
    }
    const auto counts = [&](const QHash<QString, int>& byNet) {
        QJsonArray list;
        for (const QString& net : qAsConst(netOrder))
            if (byNet.value(net) > 0)
                list.append(QJsonObject{{QStringLiteral("NETID"), net},
                                        {QStringLiteral("COUNT"), QString::number(byNet.value(net))},
                                        {QStringLiteral("NETNAME"), netNames.value(net)}});
        return list;
    };
    return success(QJsonObject{{QStringLiteral("COUNTPRINTED"), QString::number(printed)},
                               {QStringLiteral("COUNTNOPRINT"), QString::number(unprinted)},
                               {QStringLiteral("ALLPRINTEDNETLIST"), counts(all)},
                               {QStringLiteral("PRINTEDNETLIST"), counts(printedByNet)},
                               {QStringLiteral("NOPRINTNETLIST"), counts(unprintedByNet)},
                               {QStringLiteral("COUNTONLINE"), QString::number(onlineCount)},
                               {QStringLiteral("COUNTHD"), QString::number(codCount)}});
}

QJsonObject TradeStore::mayRevoke(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "ids"));
    const QString refused = checkAll(ids, [](const Trade& t) {
        return inQueue(t) ? QString()
                                                                                                   : notQueued(t.fields);
    });
    if (!refused.isEmpty())
        return refusal(refused);
    // 6: some shipped; 2: some printed, whose waybills would be void; 1: free to go.
    QString answer = QStringLiteral("1");
    for (const QString& id : ids) {
        const Trade& trade = m_trades[id];
        if (trade.stage == Stage::Shipped)
            return success(QJsonObject{{QStringLiteral("DORESULT"), QStringLiteral("6")}});
        if (trade.waybillPrinted || trade.stage == Stage::Verified)
            answer = QStringLiteral("2");
    }
    return success(QJsonObject{{QStringLiteral("DORESULT"), answer}});
}

QJsonObject TradeStore::revoke(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "ids"));
    const QString refused = checkAll(ids, [](const Trade& t) {
        return t.stage == Stage::Queue || t.stage == Stage::Verified ? QString() : notQueued(t.fields);
    });
    if (!refused.isEmpty())
        return success(QJsonObject{{QStringLiteral("DORESULT"), QStringLiteral("false")}});
    for (const QString& id : ids) {
        Trade& trade = m_trades[id];
        trade.stage = Stage::Choosing;
        trade.waybill.clear();
        trade.serial.clear();
        trade.waybillPrinted = trade.packingPrinted = trade.verified = false;
        trade.pcWeight.clear();
        trade.pcFee.clear();
    }
    return success(QJsonObject{{QStringLiteral("DORESULT"), QStringLiteral("true")}});
}

QJsonObject TradeStore::numberSeries(const Fields& fields)
{
    bool counted = false;
    const int count = value(fields, "count").toInt(&counted);
    if (!counted || count < 1 || count > 1000)
        return refusal(QStringLiteral("快递单号的数目不正确！"));
    QString step = QStringLiteral("1");
    if (value(fields, "type") == QLatin1String("1")) {
        // A step as long as a waybill number at most, counted as digits.
        static const QRegularExpression digitsOnly(QStringLiteral("^0*([0-9]{1,30})$"));
        const auto match = digitsOnly.match(value(fields, "addNum").trimmed());
        step = match.captured(1);
        if (!match.hasMatch() || step.count(QLatin1Char('0')) == step.size())
            return refusal(QStringLiteral("递增量不正确！"));
    }
    QStringList numbers;
    QString next;
    if (!series(value(fields, "waybillNum"), count, step, &numbers, &next))
        return refusal(QStringLiteral("初始快递单号格式不正确！"));
    return success(QJsonObject{{QStringLiteral("NUMARRAY"), numbers.join(QLatin1Char(','))},
                               {QStringLiteral("NEXTNUM"), next},
                               {QStringLiteral("MSG"), QString()}});
}

QJsonObject TradeStore::bindSeries(const Fields& fields)
{
    if (value(fields, "ids").isEmpty())
        return refusal(QStringLiteral("请选择要操作的交易！"));
    const QStringList ids = value(fields, "ids").split(QLatin1Char(','));
    const QStringList numbers = value(fields, "waybillNums").split(QLatin1Char(','));
    if (ids.size() != numbers.size() || QSet<QString>(ids.begin(), ids.end()).size() != ids.size())
        return refusal(QStringLiteral("交易与快递单号的数目不一致！"));
    QString refused = checkAll(ids, [](const Trade& t) {
        if (t.stage == Stage::Verified || t.stage == Stage::Shipped)
            return QStringLiteral("交易%1已验货或已发货，不能更换快递单号！").arg(nameOf(t.fields));
        return t.stage == Stage::Queue ? QString() : notQueued(t.fields);
    });
    // Numbers may change places between the trades of one save, but none
    // may be another trade's.
    QSet<QString> taken;
    for (int i = 0; i < ids.size() && refused.isEmpty(); ++i) {
        const QString number = numbers.at(i).trimmed();
        if (number.isEmpty())
            continue;
        const QString owner = ownerOf(number, ids);
        if (!isWaybill(number))
            refused = QStringLiteral("快递单号%1格式不正确！").arg(number);
        else if (taken.contains(number.toUpper()))
            refused = QStringLiteral("快递单号%1重复！").arg(number);
        else if (!owner.isEmpty())
            refused = QStringLiteral("快递单号%1已被交易%2使用！").arg(number, owner);
        taken.insert(number.toUpper());
    }
    if (!refused.isEmpty())
        return refusal(refused);
    for (int i = 0; i < ids.size(); ++i) {
        Trade& trade = m_trades[ids.at(i)];
        const QString number = numbers.at(i).trimmed();
        if (number != trade.waybill) {
            // The waybill printed with the old number is void.
            trade.waybill = number;
            trade.waybillPrinted = false;
        }
    }
    return success(QJsonObject{{QStringLiteral("MSG"), QStringLiteral("保存成功")}});
}

QJsonObject TradeStore::printData(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "ids"));
    const QString refused = checkAll(ids, &TradeStore::unprintable);
    if (!refused.isEmpty())
        return refusal(refused);
    QJsonArray list;
    for (const QString& id : ids)
        list.append(printRecordOf(m_trades[id]));
    return success(QJsonObject{{QStringLiteral("LIST"), list}});
}

QJsonObject TradeStore::waybillPrinted(const Fields& fields)
{
    const bool printed = value(fields, "flag") == QLatin1String("1");
    return changeAll(idList(value(fields, "ids")), &TradeStore::unprintable,
                     [printed](Trade& t) { t.waybillPrinted = printed; }, done());
}

QJsonObject TradeStore::packingList(const Fields& fields)
{
    const QString shop = value(fields, "shopId");
    const QString net = value(fields, "expNetId");
    const QString sent = value(fields, "isSended");
    const QString mark = value(fields, "iinvoiceprintMark");
    const QString tid = value(fields, "ids");
    const QString serial = value(fields, "printSerialNum");
    QList<QJsonObject> records;
    for (Trade* trade : matching([&](const Trade& t) {
             if (!inQueue(t))
                 return false;
             if ((!shop.isEmpty() && text(t.fields, "SHOP_ID") != shop) || (!net.isEmpty() && t.netId != net)
                 || (!sent.isEmpty() && (t.stage == Stage::Shipped) != (sent == QLatin1String("1")))
                 || (!mark.isEmpty() && t.packingPrinted != (mark == QLatin1String("1"))))
                 return false;
             return text(t.fields, "TID").contains(tid) && t.serial.contains(serial);
         }))
        records << recordOf(*trade);
    QJsonObject data = paged(records, value(fields, "page"), value(fields, "rows"), 50, "ITEMSLIST");
    QJsonArray map{QJsonObject{{QStringLiteral("NAME"), QString()}, {QStringLiteral("VALUE"), QStringLiteral("全部")}}};
    for (const QJsonValue& v : qAsConst(m_couriers))
        map.append(QJsonObject{{QStringLiteral("NAME"), text(v.toObject(), "EXP_NET_ID")},
                               {QStringLiteral("VALUE"), text(v.toObject(), "EXP_NET_NAME")}});
    data.insert(QStringLiteral("EXPNETIDMAP"), map);
    return success(data);
}

QJsonObject TradeStore::packingPrinted(const Fields& fields)
{
    const bool printed = value(fields, "flag") == QLatin1String("1");
    return changeAll(idList(value(fields, "ids")),
                     [](const Trade& t) { return inQueue(t) ? QString() : notQueued(t.fields); },
                     [printed](Trade& t) { t.packingPrinted = printed; },
                     success(QJsonObject{{QStringLiteral("MSG"), QStringLiteral("记录成功")}}));
}

// ---------------------------------------------------------------- scan and shipping

QJsonObject TradeStore::scanList(const Fields& fields)
{
    const bool scanned = has(fields, "param");
    const QString param = value(fields, "param");
    const bool verifiedTab = value(fields, "pcStatus") == QLatin1String("1");
    QList<QJsonObject> records;
    for (Trade* trade : matching([&](const Trade& t) {
             if (scanned)
                 return !param.isEmpty() && atScan(t)
                        && (text(t.fields, "TID") == param || t.waybill.compare(param, Qt::CaseInsensitive) == 0);
             return atScan(t) && t.verified == verifiedTab;
         }))
        records << recordOf(*trade);
    return success(paged(records, value(fields, "page"), value(fields, "rows"), 10, "LIST"));
}

QJsonObject TradeStore::scanGoods(const Fields& fields)
{
    const QString param = value(fields, "param");
    Trade* found = nullptr;
    for (const QString& id : qAsConst(m_order)) {
        Trade& trade = m_trades[id];
        if (!param.isEmpty() && atScan(trade)
            && (text(trade.fields, "TID") == param || trade.waybill.compare(param, Qt::CaseInsensitive) == 0)) {
            found = &trade;
            break;
        }
    }
    QJsonArray items;
    if (found) {
        // A weighed parcel's weight and cost stand on its first line.
        bool first = true;
        for (const QJsonValue& v : goodsOf(*found)) {
            const QJsonObject line = v.toObject();
            const bool weighed = first && found->verified;
            items.append(QJsonObject{{QStringLiteral("TITLE"), text(line, "TITLE")},
                                     {QStringLiteral("OUTER_ID"), text(line, "OUTER_ID")},
                                     {QStringLiteral("SKU_PROPERTIES_NAME"), text(line, "SKU_PROPERTIES_NAME")},
                                     {QStringLiteral("NUM"), text(line, "NUM")},
                                     {QStringLiteral("PC_WEIGHT"), weighed ? found->pcWeight : QStringLiteral("0")},
                                     {QStringLiteral("PC_FEE"), weighed ? found->pcFee : QStringLiteral("0")}});
            first = false;
        }
    }
    return success(QJsonObject{{QStringLiteral("ITEMLIST"), items}});
}

QJsonObject TradeStore::verify(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "billId"));
    if (ids.size() > 1)
        return refusal(QStringLiteral("一次只能验货一条交易！"));
    const QString id = ids.value(0);
    const QString weight = value(fields, "weight");
    const QString fee = value(fields, "fee");
    const QString refused = checkAll(ids, [](const Trade& t) {
        if (t.verified || t.stage == Stage::Verified)
            return QStringLiteral("交易%1已验货！").arg(nameOf(t.fields));
        if (t.stage != Stage::Queue)
            return QStringLiteral("交易%1不在待验货状态！").arg(nameOf(t.fields));
        return t.waybillPrinted ? QString() : QStringLiteral("交易%1的快递单尚未打印，不能验货！").arg(nameOf(t.fields));
    });
    if (!refused.isEmpty())
        return refusal(refused);
    if (!isAmount(weight) || !isAmount(fee))
        return refusal(QStringLiteral("重量或价格格式有问题，请检查"));
    Trade& trade = m_trades[id];
    trade.stage = Stage::Verified;
    trade.verified = true;
    trade.pcWeight = weight;
    trade.pcFee = fee;
    return success(QJsonObject{{QStringLiteral("MSG"), QStringLiteral("验货成功")}});
}

QJsonObject TradeStore::shippingList(const Fields& fields)
{
    const QString shop = value(fields, "shopId");
    const QString tid = value(fields, "tid");
    const QString number = value(fields, "orderNum");
    const QString receiver = value(fields, "recName");
    const QString nick = value(fields, "buyerNick");
    const QString payment = value(fields, "payMentType");
    QList<QJsonObject> records;
    for (Trade* trade : matching([&](const Trade& t) {
             if (!awaitsShipping(t))
                 return false;
             if ((!shop.isEmpty() && text(t.fields, "SHOP_ID") != shop)
                 || (!payment.isEmpty() && t.online != (payment == QLatin1String("1"))))
                 return false;
             return contains(text(t.fields, "TID"), tid) && contains(t.waybill, number)
                    && contains(text(t.fields, "RECEIVER_NAME"), receiver) && contains(text(t.fields, "BUYER_NICK"), nick);
         }))
        records << recordOf(*trade);
    return success(paged(records, value(fields, "page"), value(fields, "rows"), 50, "LIST"));
}

QJsonObject TradeStore::bindOne(const Fields& fields)
{
    const QStringList ids = idList(value(fields, "id"));
    if (ids.size() > 1)
        return refusal(QStringLiteral("一次只能填写一条交易的运单号！"));
    const QString id = ids.value(0);
    const QString number = value(fields, "expWaybillNum");
    const QString refused = checkAll(ids, [](const Trade& t) {
        return awaitsShipping(t)
                   ? QString()
                   : QStringLiteral("交易%1不在待发货状态！").arg(nameOf(t.fields));
    });
    if (!refused.isEmpty())
        return refusal(refused);
    Trade& trade = m_trades[id];
    // "0": not taken, the number is malformed or another trade's.
    if (!isWaybill(number) || !ownerOf(number, {id}).isEmpty())
        return success(QJsonObject{{QStringLiteral("DORES"), QStringLiteral("0")}});
    trade.waybill = number;
    return success(QJsonObject{{QStringLiteral("DORES"), QStringLiteral("1")}});
}

QJsonObject TradeStore::ship(const Fields& fields)
{
    const QString type = value(fields, "type");
    if (type != QLatin1String("1") && type != QLatin1String("2") && type != QLatin1String("3"))
        return refusal(QStringLiteral("发货方式不正确！"));
    const QStringList ids = idList(value(fields, "ids"));
    if (ids.isEmpty())
        return refusal(QStringLiteral("请选择要发货的交易"));
    const bool needsNumber = type != QLatin1String("3");
    const bool refusesCod = type != QLatin1String("2");
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QJsonArray results;
    for (const QString& id : ids) {
        const auto result = [&results, &id](const char* message, const QString& detail) {
            results.append(QJsonObject{{QStringLiteral("ID"), id},
                                       {QStringLiteral("MSG"), QString::fromUtf8(message)},
                                       {QStringLiteral("MSGINFO"), detail}});
        };
        const auto it = m_trades.find(id);
        if (it == m_trades.end()) {
            result("发货失败", QStringLiteral("交易不存在"));
        } else if (it->stage == Stage::Shipped) {
            result("发货失败", QStringLiteral("交易已发货"));
        } else if (!awaitsShipping(*it)) {
            result("发货失败", QStringLiteral("交易尚未打印快递单，不能发货"));
        } else if (needsNumber && it->waybill.isEmpty()) {
            result("发货失败", QStringLiteral("运单号不能为空"));
        } else if (refusesCod && !it->online) {
            result("发货失败", QStringLiteral("货到付款不能同步"));
        } else {
            it->stage = Stage::Shipped;
            it->consignTime = now;
            result("发货成功", QStringLiteral("已通知淘宝发货"));
        }
    }
    return success(QJsonObject{{QStringLiteral("DORESULT"), results}});
}

} // namespace Standin
