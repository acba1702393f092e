#include "addressresult.h"

#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QJsonValue>

namespace ZORVA {
namespace baseSet {

namespace {
const QString kTable = QStringLiteral("address_result");

sql::sqlOperationS* db()
{
    return sql::sqlOperationS::GetInstance();
}

// A JSON number as a whole decimal number; anything else counts as 0.
QString wholeNumber(const QJsonValue& value)
{
    return QString::number(value.toDouble(), 'f', 0);
}

QString flag(const QJsonValue& value)
{
    return value.isBool() && value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

// The title of the seller's shop; false when the shops could not be read.
bool shopOfSeller(const QString& sellerNick, QString* title)
{
    bool read = false;
    const QList<QSqlRecord> shops =
        db()->records(QStringLiteral("shop_info"), QStringLiteral("seller_nick=?"), {sellerNick}, &read);
    *title = shops.isEmpty() ? QString() : shops.first().value(QStringLiteral("shop_title")).toString();
    return read;
}
} // namespace

QStringList AddressResultTable::columns()
{
    return {QStringLiteral("shop_name"),    QStringLiteral("contact_id"),     QStringLiteral("contact_name"),
            QStringLiteral("province"),     QStringLiteral("city"),           QStringLiteral("country"),
            QStringLiteral("addr"),         QStringLiteral("zip_code"),       QStringLiteral("phone"),
            QStringLiteral("mobile_phone"), QStringLiteral("seller_company"), QStringLiteral("memo"),
            QStringLiteral("area_id"),      QStringLiteral("send_def"),       QStringLiteral("get_def"),
            QStringLiteral("cancel_def"),   QStringLiteral("modify_date"),    QStringLiteral("id")};
}

QVariantList AddressResultTable::rowValues(const QJsonObject& address, const QString& shopName)
{
    const QString contactId = wholeNumber(address.value(QStringLiteral("contact_id")));
    QVariantList values{shopName, contactId};
    for (const char* key : {"contact_name", "province", "city", "country", "addr", "zip_code", "phone",
                            "mobile_phone", "seller_company", "memo"})
        values << address.value(QLatin1String(key)).toString();
    values << wholeNumber(address.value(QStringLiteral("area_id")));
    for (const char* key : {"send_def", "get_def", "cancel_def"})
        values << flag(address.value(QLatin1String(key)));
    values << address.value(QStringLiteral("modify_date")).toString() << QStringLiteral("11") + contactId;
    return values;
}

AddressResultTable::Stored AddressResultTable::storeAddresses(const QJsonArray& addresses, const QString& sellerNick)
{
    // No address is filed under a shop name a failed read gave as none.
    QString shop;
    if (!shopOfSeller(sellerNick, &shop))
        return Stored::ShopUnread;
    Stored stored = Stored::All;
    for (const QJsonValue& element : addresses) {
        const QVariantList values = rowValues(element.toObject(), shop);
        const QString contactId = values.at(1).toString();
        // The address, not its contact's name or phones, goes to the log.
        if (db()->transaction({sql::sqlGateway::deleteStatement(kTable, QStringLiteral("contact_id=?"), {contactId}),
                               sql::sqlGateway::insertStatement(kTable, columns(), values)})
            < 0) {
            qDebug() << "sender address not stored:" << contactId;
            stored = Stored::NotWritten;
        } else {
            qDebug() << "sender address stored:" << contactId;
        }
    }
    return stored;
}

void AddressResultTable::setDefaultSender(const QString& contactId)
{
    QSqlRecord chosen;
    if (!address(contactId, chosen))
        return;
    const QString shop = chosen.value(QStringLiteral("shop_name")).toString();
    if (shop.isEmpty())
        return;
    QList<sql::BoundStatement> updates;
    for (const QSqlRecord& row : ofShop(shop)) {
        const QString id = row.value(QStringLiteral("contact_id")).toString();
        const bool isChosen = id.compare(contactId, Qt::CaseInsensitive) == 0;
        updates << sql::sqlGateway::updateStatement(kTable, QStringLiteral("send_def=?"), QStringLiteral("contact_id=?"),
                                                    {isChosen ? QStringLiteral("1") : QStringLiteral("0"), id});
    }
    db()->transaction(updates);
}

bool AddressResultTable::removeAddress(const QString& contactId)
{
    return db()->delet(kTable, QStringLiteral("contact_id=?"), {contactId}) >= 0;
}

QList<QSqlRecord> AddressResultTable::all(bool* read)
{
    return db()->records(kTable, QString(), {}, read);
}

QList<QSqlRecord> AddressResultTable::ofShop(const QString& shopName, bool* read)
{
    return db()->records(kTable, QStringLiteral("shop_name=?"), {shopName}, read);
}

bool AddressResultTable::address(const QString& contactId, QSqlRecord& row, bool* read)
{
    const QList<QSqlRecord> rows = db()->records(kTable, QStringLiteral("contact_id=?"), {contactId}, read);
    if (rows.isEmpty())
        return false;
    row = rows.first();
    return true;
}

bool AddressResultTable::defaultSender(const QString& shopName, QSqlRecord& row)
{
    const QHash<QString, QSqlRecord> senders = defaultSenders({shopName});
    if (senders.isEmpty())
        return false;
    row = senders.value(shopName);
    return true;
}

QHash<QString, QSqlRecord> AddressResultTable::defaultSenders(const QStringList& shopNames, bool* read)
{
    QList<QSqlRecord> rows;
    const bool done =
        db()->selectIn(kTable, QStringLiteral("shop_name"), shopNames, QStringLiteral("send_def = '1'"), rows) >= 0;
    if (read)
        *read = done;
    if (!done)
        return {};
    QHash<QString, QSqlRecord> senders;
    for (const QSqlRecord& row : qAsConst(rows)) {
        const QString shop = row.value(QStringLiteral("shop_name")).toString();
        if (!senders.contains(shop))
            senders.insert(shop, row);
    }
    return senders;
}

} // namespace baseSet
} // namespace ZORVA
