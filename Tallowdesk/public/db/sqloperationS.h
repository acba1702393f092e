#ifndef ZORVA_SQLOPERATIONS_H
#define ZORVA_SQLOPERATIONS_H

#include "public/DB/sqloperation.h"

namespace ZORVA {
namespace sql {

// The gateway to the region database "./DB/brova.db": regions, courier
// networks and the first-generation tables.
class sqlOperationS : public sqlGateway
{
    Q_OBJECT
public:
    explicit sqlOperationS(QObject* parent = nullptr);

    static sqlOperationS* GetInstance();

    int selectDistinct(const QString& columns, const QString& table, const QString& condition,
                       QList<QSqlRecord>& rows);
    int selectDistinct(const QString& columns, const QString& table, const QString& condition,
                       const QVariantList& values, QList<QSqlRecord>& rows);

    // The region's names from its province down to itself, joined by "-".
    bool GetAddrName(const QString& id, QString& out);
};

} // namespace sql
} // namespace ZORVA

#endif
