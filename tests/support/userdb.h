#ifndef TESTKIT_USERDB_H
#define TESTKIT_USERDB_H

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace TestKit {

// The user database of the test's working folder, on a connection of the
// test's own beside the program's gateway. A fixture statement that fails
// ends the run: the row would test nothing.
class UserDb
{
public:
    explicit UserDb(const QString& connection)
        : m_connection(connection)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QStringLiteral("DB/user.data"));
        if (!db.open())
            qFatal("fixture database does not open");
    }
    ~UserDb()
    {
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    UserDb(const UserDb&) = delete;
    UserDb& operator=(const UserDb&) = delete;

    void exec(const QString& sql, const QVariantList& values = QVariantList())
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            qFatal("fixture statement failed: %s", qPrintable(query.lastError().text()));
    }

protected:
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection); }

private:
    QString m_connection;
};

} // namespace TestKit

#endif
