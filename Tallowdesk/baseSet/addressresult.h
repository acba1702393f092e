#ifndef ZORVA_BASESET_ADDRESSRESULT_H
#define ZORVA_BASESET_ADDRESSRESULT_H

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ZORVA {
namespace baseSet {

// The shops' sender addresses in "address_result" of the region database:
// the marketplace's address book copied row by row, one row per contact id,
// every value kept as text, one default sender address per shop.
class AddressResultTable
{
public:
    // The columns in the order they are written.
    static QStringList columns();
    // The row of one address of a search reply, for the shop of that title.
    static QVariantList rowValues(const QJsonObject& address, const QString& shopName);

    enum class Stored { All, ShopUnread, NotWritten };
    // Stores the addresses of one search reply for the shop whose seller has
    // the nick; each replaces the row of its contact id in one transaction.
    // ShopUnread, nothing stored, when the seller's shop could not be read;
    // NotWritten when the store refused some of them (their old rows stay).
    static Stored storeAddresses(const QJsonArray& addresses, const QString& sellerNick);
    // Makes the address the only default sender of its shop.
    static void setDefaultSender(const QString& contactId);
    // False when the store refused the removal.
    static bool removeAddress(const QString& contactId);

    // read, when given, is false for a store that could not be read (no rows then).
    static QList<QSqlRecord> all(bool* read = nullptr);
    static QList<QSqlRecord> ofShop(const QString& shopName, bool* read = nullptr);
    // The first row of the contact id; false when there is none.
    static bool address(const QString& contactId, QSqlRecord& row, bool* read = nullptr);
    // The shop's first default sender address; false when it has none.
    static bool defaultSender(const QString& shopName, QSqlRecord& row);
    // The first default sender address of each of the shops that has one.
    // read, when given, is false for a store that could not be read (none then).
    static QHash<QString, QSqlRecord> defaultSenders(const QStringList& shopNames, bool* read = nullptr);
};

} // namespace baseSet
} // namespace ZORVA

#endif
