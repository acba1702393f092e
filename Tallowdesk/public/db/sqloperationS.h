#ifndef ZORVA_SQLOPERATIONS_H
#define ZORVA_SQLOPERATIONS_H

#include "public/DB/sqloperation.h"

namespace ZORVA {
namespace sql {

// The gateway to the region database "./DB/brova.db": regions, courier
// networks and the first-generation tables.
class sqlOperationS : public QObject
{
    Q_OBJECT
public:
    explicit sqlOperationS(QObject* parent = nullptr);
    ~sqlOperationS() override;

    static sqlOperationS* GetInstance();

    int select(const QString& table, const QString& condition, QList<QSqlRecord>& rows);
    int selectDistinct(const QString& columns, const QString& table, const QString& condition,
                       QList<QSqlRecord>& rows);
    int insert(const QString& table, const QString& columns, const QString& values);
    int delet(QString& table, QString& condition);
    int update(QString& table, QString& assignments, QString& condition);
    int open();

    // Bound forms: values stand for the "?" of the condition or assignments.
    int select(const QString& table, const QString& condition, const QVariantList& values, QList<QSqlRecord>& rows);
    int selectDistinct(const QString& columns, const QString& table, const QString& condition,
                       const QVariantList& values, QList<QSqlRecord>& rows);
    int insert(const QString& table, const QStringList& columns, const QVariantList& values);
    int delet(const QString& table, const QString& condition, const QVariantList& values);
    int update(const QString& table, const QString& assignments, const QString& condition,
               const QVariantList& values);

    // The region's names from its province down to itself, joined by "-".
    bool GetAddrName(const QString& id, QString& out);

    sqlDatabaseHolder* holder() { return m_holder; }

private:
    sqlDatabaseHolder* m_holder;
};

} // namespace sql
} // namespace ZORVA

#endif
