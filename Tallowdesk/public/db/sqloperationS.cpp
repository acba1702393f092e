#include "sqloperationS.h"

#include <QDebug>
#include <QSet>

namespace ZORVA {
namespace sql {

namespace {
const char kRegionFile[] = "./DB/brova.db";
}

sqlOperationS::sqlOperationS(QObject* parent)
    : sqlGateway(QString::fromLatin1(kRegionFile), QStringLiteral("ZorvaRegions"), parent)
{
}

sqlOperationS* sqlOperationS::GetInstance()
{
    static sqlOperationS* instance = new sqlOperationS(nullptr);
    return instance;
}

int sqlOperationS::selectDistinct(const QString& columns, const QString& table, const QString& condition,
                                  QList<QSqlRecord>& rows)
{
    return selectDistinct(columns, table, condition, QVariantList(), rows);
}

int sqlOperationS::selectDistinct(const QString& columns, const QString& table, const QString& condition,
                                  const QVariantList& values, QList<QSqlRecord>& rows)
{
    return m_holder->run(BoundStatement{selectSql(QStringLiteral("Distinct ") + columns, table, condition), values},
                         rows);
}

bool sqlOperationS::GetAddrName(const QString& id, QString& out)
{
    const QString lookup = QStringLiteral("select * from t_address where id = ?");
    QList<QSqlRecord> rows;
    if (m_holder->run(BoundStatement{lookup, {id}}, rows) <= 0)
        return false;
    QStringList names{rows.first().value(QStringLiteral("name")).toString()};
    QString parent = rows.first().value(QStringLiteral("p_id")).toString();
    qDebug() << "strPId" << parent;
    // A cycle in the parent ids must not walk for ever.
    QSet<QString> seen{id};
    while (parent != QLatin1String("-1") && !seen.contains(parent)) {
        seen.insert(parent);
        rows.clear();
        if (m_holder->run(BoundStatement{lookup, {parent}}, rows) <= 0)
            break;
        names.prepend(rows.first().value(QStringLiteral("name")).toString());
        parent = rows.first().value(QStringLiteral("p_id")).toString();
        qDebug() << "strPId" << parent;
    }
    out = names.join(QLatin1Char('-'));
    qDebug() << "strout" << out;
    return true;
}

} // namespace sql
} // namespace ZORVA
