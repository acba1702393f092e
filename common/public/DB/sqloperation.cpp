#include "sqloperation.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QAtomicInteger>
#include <QCoreApplication>
#include <QThread>
#include <QThreadStorage>

namespace ZORVA {
namespace sql {

namespace {
// Each deliverable compiles this file in: the tag keeps their connection
// names apart in the process-wide registry.
const char g_moduleTag = 0;

QString moduleTag()
{
    return QString::number(reinterpret_cast<quintptr>(&g_moduleTag), 16);
}

// A number no other thread of the process ever has, unlike a thread's address.
quint64 threadNumber()
{
    static QAtomicInteger<quint64> next(0);
    thread_local const quint64 number = ++next;
    return number;
}

// The connections a worker thread made; they go when the thread ends, so a
// thread per refresh run does not leave one more connection behind. By then
// the thread holds no handle or query on them.
struct ThreadConnections
{
    QStringList names;
    ~ThreadConnections()
    {
        for (const QString& name : qAsConst(names))
            QSqlDatabase::removeDatabase(name);
    }
};

QThreadStorage<ThreadConnections*>& threadConnections()
{
    static QThreadStorage<ThreadConnections*> storage;
    return storage;
}

// The GUI thread keeps its connections for the life of the gateway.
bool isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Each holder's connections carry a number of their own, so two holders of
// one gateway never share or remove each other's.
QString holderNumber()
{
    static QAtomicInt next(0);
    return QString::number(++next);
}

QAtomicInt& statementCounter()
{
    static QAtomicInt count(0);
    return count;
}

// This module's holders, for settleStores.
QMutex& holdersLock()
{
    static QMutex lock;
    return lock;
}

QList<sqlDatabaseHolder*>& holders()
{
    static QList<sqlDatabaseHolder*> list;
    return list;
}

// The driver's error of the calling thread's last failure, for lastFailure().
QString& threadFailure()
{
    thread_local QString failure;
    return failure;
}

// Writes a failure to the debug stream and keeps the driver's error for lastFailure().
void noteFailure(const char* what, const QString& sql, const QString& error)
{
    threadFailure() = error;
    if (sql.isEmpty())
        qDebug() << what << error;
    else
        qDebug() << what << sql << error;
}

// Whether the driver's error says the file is damaged (a malformed page, no
// database): the connection then goes, so what it held of the file is not
// read again, and a file mended meanwhile is read anew.
bool damaged(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// Prepares, binds and runs one statement; the driver's error goes to the
// debug stream when it fails.
bool execBound(QSqlQuery& query, const BoundStatement& statement)
{
    statementCounter().fetchAndAddRelaxed(1);
    bool ok = query.prepare(statement.sql);
    if (ok) {
        for (const QVariant& value : statement.values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        noteFailure("statement failed:", statement.sql, query.lastError().text());
    return ok;
}

// Appends the rows of a statement that ran. One that fails after some rows
// (a damaged page met part-way) fails whole: the rows it gave are taken back,
// as a smaller store is no answer.
bool readAll(QSqlQuery& query, const BoundStatement& statement, QList<QSqlRecord>& rows)
{
    const int before = rows.size();
    while (query.next())
        rows.append(query.record());
    if (!query.lastError().isValid())
        return true;
    noteFailure("statement failed:", statement.sql, query.lastError().text());
    rows.erase(rows.begin() + before, rows.end());
    return false;
}

// How long a statement waits for a lock another process holds before it
// fails: a save while another program writes the file waits for it.
int& busyTimeoutMs()
{
    static int milliseconds = 5000;
    return milliseconds;
}

// Opens the connection once. A commit then only appends to the write-ahead
// log, without waiting for the disk, so a long list saved in many small
// transactions does not keep other threads' statements waiting on the disk;
// a crash of the machine can lose the last commits, never the file.
bool openConnection(QSqlDatabase& db)
{
    if (db.isOpen())
        return true;
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
    if (!db.open())
        return false;
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}
} // namespace

QString lastFailure()
{
    return threadFailure();
}

QMutex& databaseMutex()
{
    static QMutex mutex;
    return mutex;
}

sqlDatabaseHolder::sqlDatabaseHolder(const QString& fileName, const QString& connectionName)
    : m_fileName(fileName)
    , m_connectionName(connectionName + QLatin1Char('_') + moduleTag() + QLatin1Char('_') + holderNumber()
                       + QLatin1Char('_'))
{
    QMutexLocker lock(&holdersLock());
    holders().append(this);
}

sqlDatabaseHolder::~sqlDatabaseHolder()
{
    {
        QMutexLocker lock(&holdersLock());
        holders().removeOne(this);
    }
    // Under the database mutex no statement of any thread holds a handle.
    QMutexLocker lock(&databaseMutex());
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString& name : names) {
        if (name.startsWith(m_connectionName))
            QSqlDatabase::removeDatabase(name);
    }
}

QString sqlDatabaseHolder::fileName() const
{
    QMutexLocker lock(&m_lock);
    return m_fileName;
}

void sqlDatabaseHolder::setFileName(const QString& fileName)
{
    QMutexLocker lock(&m_lock);
    m_fileName = fileName;
}

QString sqlDatabaseHolder::threadConnectionName() const
{
    return m_connectionName + QString::number(threadNumber());
}

QString sqlDatabaseHolder::connectionForThread()
{
    QMutexLocker lock(&m_lock);
    const QString name = threadConnectionName();
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!isGuiThread()) {
            if (!threadConnections().hasLocalData())
                threadConnections().setLocalData(new ThreadConnections);
            threadConnections().localData()->names << name;
        }
    }
    // Connections stay open between statements; a relative name is the file
    // in the current folder at the time of the statement, so a folder or file
    // changed since closes the connection first.
    const QString file = QFileInfo(m_fileName).absoluteFilePath();
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.databaseName() != file) {
        db.close();
        db.setDatabaseName(file);
    }
    return name;
}

void sqlDatabaseHolder::settle()
{
    const QString name = threadConnectionName();
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            // Another thread's connection may stay open: the log is emptied
            // into the file all the same. The program's end waits on no one:
            // what a reader in another process still uses stays in the log,
            // which the next open takes in.
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA busy_timeout = 0"))
                || !query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
                noteFailure("store not settled:", db.databaseName(), query.lastError().text());
            else if (query.next() && query.value(0).toInt() != 0)
                qDebug() << "store settled in part, the rest stays in its log:" << db.databaseName();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void setBusyTimeoutForTesting(int milliseconds)
{
    busyTimeoutMs() = milliseconds;
}

void settleStores()
{
    QMutexLocker lock(&databaseMutex());
    QList<sqlDatabaseHolder*> all;
    {
        QMutexLocker listLock(&holdersLock());
        all = holders();
    }
    for (sqlDatabaseHolder* holder : qAsConst(all))
        holder->settle();
}

int sqlDatabaseHolder::open()
{
    QMutexLocker lock(&databaseMutex());
    QSqlDatabase db = QSqlDatabase::database(connectionForThread(), false);
    return openConnection(db) ? 0 : -1;
}

int sqlDatabaseHolder::run(const QString& statement, QList<QSqlRecord>& rows)
{
    return run(BoundStatement{statement, {}}, rows);
}

int sqlDatabaseHolder::run(const BoundStatement& statement, QList<QSqlRecord>& rows)
{
    QMutexLocker lock(&databaseMutex());
    const QString name = connectionForThread();
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!openConnection(db)) {
        noteFailure("database does not open:", db.databaseName(), db.lastError().text());
        return -1;
    }
    int result = -1;
    bool damagedFile = false;
    {
        QSqlQuery query(db);
        if (execBound(query, statement) && readAll(query, statement, rows))
            result = rows.size();
        else
            damagedFile = damaged(query.lastError());
    }
    if (damagedFile)
        db.close();
    return result;
}

int sqlDatabaseHolder::runAll(const QList<BoundStatement>& statements)
{
    return runInTransaction([&statements](StatementRunner& runner) {
        for (const BoundStatement& statement : statements)
            if (runner.write(statement) < 0)
                return false;
        return true;
    });
}

int StatementRunner::write(const BoundStatement& statement)
{
    QList<QSqlRecord> rows;
    return run(statement, rows);
}

int StatementRunner::changedRows(const BoundStatement& statement)
{
    QList<QSqlRecord> changed;
    if (write(statement) < 0 || run({QStringLiteral("select changes()"), {}}, changed) < 0)
        return -1;
    return changed.value(0).value(0).toInt();
}

int sqlDatabaseHolder::changedRows(const BoundStatement& statement)
{
    int changed = -1;
    const int result = runInTransaction([&](StatementRunner& runner) {
        changed = runner.changedRows(statement);
        return changed >= 0;
    });
    return result < 0 ? -1 : changed;
}

int sqlDatabaseHolder::runInTransaction(const std::function<bool(StatementRunner&)>& work)
{
    class Runner : public StatementRunner
    {
    public:
        explicit Runner(QSqlDatabase& db) : m_db(db) {}
        int run(const BoundStatement& statement, QList<QSqlRecord>& rows) override
        {
            QSqlQuery query(m_db);
            if (execBound(query, statement) && readAll(query, statement, rows))
                return rows.size();
            damagedFile = damagedFile || damaged(query.lastError());
            return -1;
        }
        bool damagedFile = false;

    private:
        QSqlDatabase& m_db;
    };

    QMutexLocker lock(&databaseMutex());
    QSqlDatabase db = QSqlDatabase::database(connectionForThread(), false);
    if (!openConnection(db)) {
        noteFailure("database does not open:", db.databaseName(), db.lastError().text());
        return -1;
    }
    int result = -1;
    // The write lock is taken at the start, where a lock another process holds
    // is waited for; a transaction that read first and then writes would fail
    // at once instead, as SQLite never waits to upgrade a read.
    bool begun = false;
    {
        QSqlQuery begin(db);
        begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            noteFailure("transaction does not begin:", QString(), begin.lastError().text());
    }
    if (begun) {
        Runner runner(db);
        if (!work(runner)) {
            db.rollback();
        } else if (db.commit()) {
            result = 0;
        } else {
            // A full disk may first show at the commit, where the log is written.
            noteFailure("transaction not committed:", QString(), db.lastError().text());
            db.rollback();
        }
        if (runner.damagedFile)
            db.close();
    }
    return result;
}

int sqlDatabaseHolder::statementsRun()
{
    return statementCounter().loadAcquire();
}

int sqlDatabaseHolder::execute(const QString& statement)
{
    QList<QSqlRecord> rows;
    return run(statement, rows) < 0 ? -1 : 1;
}

bool sqlDatabaseHolder::insertBatch(const QString& table, const QStringList& columns,
                                    const QList<QVariantList>& rows)
{
    if (columns.isEmpty())
        return false;
    QList<BoundStatement> statements;
    for (const QVariantList& row : rows)
        statements << sqlGateway::insertStatement(table, columns, row);
    return runAll(statements) == 0;
}

sqlGateway::sqlGateway(const QString& fileName, const QString& connectionName, QObject* parent)
    : QObject(parent)
    , m_holder(new sqlDatabaseHolder(fileName, connectionName))
{
}

sqlGateway::~sqlGateway()
{
    delete m_holder;
}

int sqlGateway::open()
{
    return m_holder->open();
}

QString sqlGateway::selectSql(const QString& what, const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("select ") + what + QStringLiteral(" from ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    return sql;
}

QString sqlGateway::insertSql(const QString& table, const QString& columns, const QString& values)
{
    return QStringLiteral("insert into ") + table + QStringLiteral("(") + columns + QStringLiteral(")")
           + QStringLiteral(" values (") + values + QStringLiteral(");");
}

QString sqlGateway::deleteSql(const QString& table, const QString& condition)
{
    return QStringLiteral("delete from ") + table + QStringLiteral(" where ") + condition;
}

QString sqlGateway::updateSql(const QString& table, const QString& assignments, const QString& condition)
{
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments + QStringLiteral(" where ")
           + condition;
}

int sqlGateway::write(const BoundStatement& statement)
{
    QList<QSqlRecord> rows;
    return m_holder->run(statement, rows);
}

int sqlGateway::select(const QString& table, const QString& condition, QList<QSqlRecord>& rows)
{
    return select(table, condition, QVariantList(), rows);
}

int sqlGateway::insert(const QString& table, const QString& columns, const QString& values)
{
    return write(BoundStatement{insertSql(table, columns, values), {}});
}

int sqlGateway::delet(QString& table, QString& condition)
{
    const QString sql = deleteSql(table, condition);
    qDebug() << "\"" + sql + "\"";
    return write(BoundStatement{sql, {}});
}

int sqlGateway::update(QString& table, QString& assignments, QString& condition)
{
    const QString sql = updateSql(table, assignments, condition);
    qDebug() << "\"" + sql + "\"";
    return write(BoundStatement{sql, {}});
}

int sqlGateway::select(const QString& table, const QString& condition, const QVariantList& values,
                       QList<QSqlRecord>& rows)
{
    return m_holder->run(BoundStatement{selectSql(QStringLiteral("*"), table, condition), values}, rows);
}

int sqlGateway::transaction(const QList<BoundStatement>& statements)
{
    return m_holder->runAll(statements);
}

QList<QSqlRecord> sqlGateway::records(const QString& table, const QString& condition, const QVariantList& values)
{
    bool read = false;
    return records(table, condition, values, &read);
}

QList<QSqlRecord> sqlGateway::records(const QString& table, const QString& condition, const QVariantList& values,
                                      bool* read)
{
    QList<QSqlRecord> rows;
    const bool done = select(table, condition, values, rows) >= 0;
    if (read)
        *read = done;
    if (!done)
        rows.clear();
    return rows;
}

int sqlGateway::selectIn(const QString& table, const QString& column, const QStringList& values,
                         const QString& alsoTrue, QList<QSqlRecord>& rows)
{
    const int chunk = 400;
    for (int from = 0; from < values.size(); from += chunk) {
        const QStringList part = values.mid(from, chunk);
        QStringList marks;
        QVariantList bound;
        for (const QString& value : part) {
            marks << QStringLiteral("?");
            bound << value;
        }
        QString condition = column + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        if (!alsoTrue.isEmpty())
            condition += QStringLiteral(" and ") + alsoTrue;
        if (select(table, condition, bound, rows) < 0)
            return -1;
    }
    return rows.size();
}

BoundStatement sqlGateway::insertStatement(const QString& table, const QStringList& columns,
                                           const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return BoundStatement{insertSql(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), values};
}

int sqlGateway::insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    return write(insertStatement(table, columns, values));
}

BoundStatement sqlGateway::deleteStatement(const QString& table, const QString& condition,
                                           const QVariantList& values)
{
    return BoundStatement{deleteSql(table, condition), values};
}

BoundStatement sqlGateway::updateStatement(const QString& table, const QString& assignments,
                                           const QString& condition, const QVariantList& values)
{
    return BoundStatement{updateSql(table, assignments, condition), values};
}

int sqlGateway::delet(const QString& table, const QString& condition, const QVariantList& values)
{
    return write(deleteStatement(table, condition, values));
}

int sqlGateway::update(const QString& table, const QString& assignments, const QString& condition,
                       const QVariantList& values)
{
    return write(updateStatement(table, assignments, condition, values));
}

sqlOperation::sqlOperation(QObject* parent)
    : sqlGateway(databaseFile(), QStringLiteral("ZorvaUserData"), parent)
{
}

QString sqlOperation::databaseFile()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    if (!homes.isEmpty()) {
        const QString roaming = homes.first() + QStringLiteral("/AppData/Roaming/Zorva/DB/user.data");
        if (QFileInfo::exists(roaming))
            return roaming;
    }
    return QStringLiteral("./DB/user.data");
}

sqlOperation* sqlOperation::GetInstance()
{
    // One instance for the process; it is never replaced while another thread
    // may hold it. The file is chosen once, and anew only when it has gone:
    // nothing is opened here, on the GUI thread, for every call.
    static sqlOperation* instance = new sqlOperation(nullptr);
    if (!QFileInfo::exists(instance->m_holder->fileName()))
        instance->m_holder->setFileName(databaseFile());
    return instance;
}

int sqlOperation::exec(const QString& statement, QList<QSqlRecord>& rows)
{
    return m_holder->run(statement, rows);
}

int sqlOperation::exec(const QString& statement, const QVariantList& values, QList<QSqlRecord>& rows)
{
    return m_holder->run(BoundStatement{statement, values}, rows);
}


} // namespace sql
} // namespace ZORVA
