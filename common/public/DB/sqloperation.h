#ifndef ZORVA_SQLOPERATION_H
#define ZORVA_SQLOPERATION_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace ZORVA {
namespace sql {

// The one mutex around every statement of this module's database gateways.
QMutex& databaseMutex();

// For the program's end: each store this module holds gets its write-ahead
// log moved into its own file, and the calling thread's connections close
// (the last one to close takes the log file with it), so a copy of the file
// alone holds every write. It never waits for another process: what a
// reader there still uses stays in the log for the next open. A statement
// after it opens its connection anew.
void settleStores();

// How long this module's connections opened from now on wait for a lock
// another process holds (5 s unless set).
void setBusyTimeoutForTesting(int milliseconds);

// The driver's error of the last statement, transaction or opening that
// failed in the calling thread ("database or disk is full"): for the error
// log of a caller that tells the user its record was not written.
QString lastFailure();

// One statement with its bound values ("?" placeholders).
struct BoundStatement
{
    QString sql;
    QVariantList values;
};

// Runs statements inside the transaction that runInTransaction opened.
class StatementRunner
{
public:
    // As sqlDatabaseHolder::run: the rows' count afterwards, or -1.
    virtual int run(const BoundStatement& statement, QList<QSqlRecord>& rows) = 0;
    int write(const BoundStatement& statement);
    // Runs a write: the rows it changed, or -1 when it fails.
    int changedRows(const BoundStatement& statement);

protected:
    ~StatementRunner() = default;
};

// Holds one SQLite file and gives each thread a connection of its own, so no
// connection is ever used from a thread that did not make it.
class sqlDatabaseHolder
{
public:
    sqlDatabaseHolder(const QString& fileName, const QString& connectionName);
    ~sqlDatabaseHolder();
    sqlDatabaseHolder(const sqlDatabaseHolder&) = delete;
    sqlDatabaseHolder& operator=(const sqlDatabaseHolder&) = delete;

    QString fileName() const;
    void setFileName(const QString& fileName);

    int open();  // 0 when the calling thread's connection opens, else -1
    // Runs one statement under the database mutex; rows are appended. Returns
    // the list's length afterwards, or -1 when the file does not open or the
    // statement fails, also after some rows (the driver's error goes to the
    // debug stream, and the statement adds no row to the list).
    int run(const QString& statement, QList<QSqlRecord>& rows);
    int run(const BoundStatement& statement, QList<QSqlRecord>& rows);
    // Runs the statements in one transaction: all or nothing. 0 or -1.
    int runAll(const QList<BoundStatement>& statements);
    // Runs the work under the database mutex inside one transaction: it is
    // committed when the work returns true and rolled back otherwise, so a
    // read and the writes that depend on it see no other statement between
    // them. 0 when committed, else -1.
    int runInTransaction(const std::function<bool(StatementRunner&)>& work);
    // Runs one write: the rows it changed (none for a write a trigger set
    // aside), or -1 when it fails.
    int changedRows(const BoundStatement& statement);

    int execute(const QString& statement);
    // How many statements all holders have run so far, in any thread: tests
    // count the statements a page's action costs.
    static int statementsRun();
    bool insertBatch(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

    // settleStores for this file; the database mutex is held.
    void settle();

private:
    QString connectionForThread();
    QString threadConnectionName() const;

    QString m_fileName;
    QString m_connectionName;  // prefix of every thread's connection name
    mutable QMutex m_lock;
};

// What both gateways do: statements built from the caller's texts, plus bound
// forms for every value that comes from outside (values stand for the "?" of
// the condition or assignments).
class sqlGateway : public QObject
{
    Q_OBJECT
public:
    sqlGateway(const QString& fileName, const QString& connectionName, QObject* parent);
    ~sqlGateway() override;

    int select(const QString& table, const QString& condition, QList<QSqlRecord>& rows);
    int insert(const QString& table, const QString& columns, const QString& values);
    int delet(QString& table, QString& condition);
    int update(QString& table, QString& assignments, QString& condition);
    int open();

    int select(const QString& table, const QString& condition, const QVariantList& values, QList<QSqlRecord>& rows);
    // The rows of a bound select, in the database's order; none when it fails.
    QList<QSqlRecord> records(const QString& table, const QString& condition, const QVariantList& values = {});
    // The same, and whether the store could be read: false when the statement
    // failed, at once or after some rows (the driver's error goes to the debug
    // stream), so a store that cannot be read is told from one with fewer rows.
    // read may be null.
    QList<QSqlRecord> records(const QString& table, const QString& condition, const QVariantList& values,
                              bool* read);
    // The rows whose column holds one of the values (and for which alsoTrue,
    // a condition from code, holds), in the database's order; a long list is
    // read a few hundred values at a time. -1 when a statement fails.
    int selectIn(const QString& table, const QString& column, const QStringList& values, const QString& alsoTrue,
                 QList<QSqlRecord>& rows);
    int insert(const QString& table, const QStringList& columns, const QVariantList& values);
    int delet(const QString& table, const QString& condition, const QVariantList& values);
    int update(const QString& table, const QString& assignments, const QString& condition,
               const QVariantList& values);

    // Runs the statements in one transaction: all or nothing.
    int transaction(const QList<BoundStatement>& statements);

    static BoundStatement insertStatement(const QString& table, const QStringList& columns,
                                          const QVariantList& values);
    static BoundStatement deleteStatement(const QString& table, const QString& condition,
                                          const QVariantList& values);
    static BoundStatement updateStatement(const QString& table, const QString& assignments,
                                          const QString& condition, const QVariantList& values);

    sqlDatabaseHolder* holder() { return m_holder; }

protected:
    // The statement texts, joined as the callers' texts expect.
    static QString selectSql(const QString& what, const QString& table, const QString& condition);
    // Every insert, text or bound, single or batch, is built by this one.
    static QString insertSql(const QString& table, const QString& columns, const QString& values);
    static QString deleteSql(const QString& table, const QString& condition);
    static QString updateSql(const QString& table, const QString& assignments, const QString& condition);
    int write(const BoundStatement& statement);  // on a fresh row list

    sqlDatabaseHolder* m_holder;
};

// The gateway to the user database "user.data".
class sqlOperation : public sqlGateway
{
    Q_OBJECT
public:
    explicit sqlOperation(QObject* parent = nullptr);

    static sqlOperation* GetInstance();
    // "<home>/AppData/Roaming/Zorva/DB/user.data" when it exists, else "./DB/user.data".
    static QString databaseFile();

    using sqlGateway::select;
    int exec(const QString& statement, QList<QSqlRecord>& rows);
    int exec(const QString& statement, const QVariantList& values, QList<QSqlRecord>& rows);
};

} // namespace sql
} // namespace ZORVA

#endif
