#ifndef ZORVA_PRINTJSONUSE_PRINTJSON_H
#define ZORVA_PRINTJSONUSE_PRINTJSON_H

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace ZORVA {
namespace printJsonUse {

// Builds the print data of trades kept in the local tables of the region
// database: one object per trade with the print field keys, the goods lines
// and the shop's default sender address, for the print-run window.
class printJson
{
public:
    static printJson* GetInstance();

    // Appends one object per trade id, in order; stops at the first trade
    // that cannot be built and answers false.
    bool AddJsonArrList(QVector<QString>& tradeIds, QJsonArray& out);
    // Appends the trade's object; false, with nothing appended, when the
    // trade or its shop's default sender address is missing.
    bool AddJsonArr(QJsonArray& out, QString tradeId);
    bool AddOrderArr(QJsonArray& goods, QString tradeId);
    void AddItemInfo(QJsonObject& line, QString itemTable, QString itemId);
    // The short name of the province the text names, or empty.
    void GetStateShortName(const QString& province, QString& shortName);

private:
    printJson() = default;
};

} // namespace printJsonUse
} // namespace ZORVA

#endif
