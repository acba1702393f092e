#ifndef TESTKIT_STOREFAULTS_H
#define TESTKIT_STOREFAULTS_H

// Faults of a SQLite store as a disk makes them: a page lost in the middle of
// a table, a disk that fills.
#include <QAtomicInt>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace TestKit {

namespace detail {
// Runs the work on a connection of its own to the file, gone afterwards.
inline void onOwnConnection(const QString& file, const std::function<void(QSqlQuery&)>& work)
{
    static QAtomicInt next(0);
    const QString name = QStringLiteral("storefaults-%1").arg(++next);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("store-fault fixture: %s does not open", qPrintable(file));
        QSqlQuery query(db);
        work(query);
    }
    QSqlDatabase::removeDatabase(name);
}

inline void execOrDie(QSqlQuery& query, const QString& sql, const QVariantList& values = QVariantList())
{
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("store-fault fixture: %s", qPrintable(query.lastError().text()));
}

// Other connections to the file (the program's) read it anew: a write of
// the header, which changes the file's log or its change counter, tells them.
// The write goes into the file itself at once, the log left empty, so the
// program's connections have nothing of it to write later.
inline void touchHeader(QSqlQuery& query)
{
    execOrDie(query, QStringLiteral("PRAGMA user_version"));
    const int version = query.next() ? query.value(0).toInt() : 0;
    execOrDie(query, QStringLiteral("PRAGMA user_version=%1").arg(version + 1));
    execOrDie(query, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
} // namespace detail

// Rows of about 3 KB, the text column filled: each lies on a leaf page of its
// own (two do not fit in a 4 KiB page), so the table's b-tree has pages to damage.
inline void addLeafRows(const QString& file, const QString& table, const QString& column, int count)
{
    detail::onOwnConnection(file, [&](QSqlQuery& query) {
        for (int i = 0; i < count; ++i)
            detail::execOrDie(query, QStringLiteral("insert into %1 (%2) values (?)").arg(table, column),
                              {QString(3000, QLatin1Char('a' + i % 26))});
    });
}

// A page in the middle of a table's b-tree zeroed, as a disk that lost it
// leaves it: a read of the table gives the rows before it, then fails
// ("database disk image is malformed"). The page is found by SQLite's own
// page list (dbstat), after what the program's connections wrote is in the
// file itself, and they are told to read the file anew; it goes back as it
// was with restore() or when this goes, and nothing tells them then.
class DamagedPage
{
public:
    DamagedPage(const QString& file, const QString& table)
        : m_file(file)
    {
        QList<qint64> leaves;
        qint64 pageSize = 0;
        detail::onOwnConnection(file, [&](QSqlQuery& query) {
            detail::execOrDie(query, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            detail::execOrDie(query, QStringLiteral("PRAGMA page_size"));
            pageSize = query.next() ? query.value(0).toLongLong() : 0;
            detail::execOrDie(query,
                              QStringLiteral("select pageno from dbstat where name=? and pagetype='leaf' "
                                             "order by pageno"),
                              {table});
            while (query.next())
                leaves << query.value(0).toLongLong();
            detail::touchHeader(query);
        });
        // Rows on pages before it and after it.
        if (leaves.size() < 3 || pageSize <= 0)
            return;
        m_page = leaves.at(leaves.size() / 2);
        m_offset = (m_page - 1) * pageSize;
        QFile out(m_file);
        if (!out.open(QIODevice::ReadWrite) || !out.seek(m_offset))
            return;
        m_bytes = out.read(pageSize);
        out.seek(m_offset);
        out.write(QByteArray(m_bytes.size(), '\0'));
    }
    ~DamagedPage() { restore(); }
    DamagedPage(const DamagedPage&) = delete;
    DamagedPage& operator=(const DamagedPage&) = delete;

    // A page was found and zeroed.
    bool isDamaged() const { return !m_bytes.isEmpty(); }
    qint64 page() const { return m_page; }

    void restore()
    {
        if (m_bytes.isEmpty())
            return;
        {
            QFile out(m_file);
            if (out.open(QIODevice::ReadWrite) && out.seek(m_offset))
                out.write(m_bytes);
        }
        m_bytes.clear();
    }

private:
    QString m_file;
    qint64 m_page = 0;
    qint64 m_offset = 0;
    QByteArray m_bytes;
};

// A templates table ("t_express_template", "t_pack_template") given leaf
// pages of its own (five rows of 3 KB after those it holds), one of them lost.
inline std::unique_ptr<DamagedPage> damagedTemplates(const QString& file, const QString& table)
{
    addLeafRows(file, table, QStringLiteral("jason_info"), 5);
    return std::make_unique<DamagedPage>(file, table);
}

// A table given leaf pages of its own (five rows of 3 KB, the column filled),
// one of them lost once an action is on its way: the first loseNow() (from a
// fake service's answer, say) loses it as DamagedPage does, later ones change
// nothing until restore() puts it back, so a page can list the table again
// before its next action loses it anew. The page goes back when this goes.
class PageLostLater
{
public:
    PageLostLater(const QString& file, const QString& table, const QString& column)
        : m_file(file)
        , m_table(table)
    {
        addLeafRows(file, table, column, 5);
    }
    void loseNow()
    {
        if (!m_page)
            m_page = std::make_unique<DamagedPage>(m_file, m_table);
    }
    // The connections that met the loss have closed, so they read it anew.
    void restore() { m_page.reset(); }
    bool isDamaged() const { return m_page && m_page->isDamaged(); }

private:
    QString m_file;
    QString m_table;
    std::unique_ptr<DamagedPage> m_page;
};

// A disk that fills now: no file of the process grows past room bytes (the
// limit of file size, its signal ignored). With room a few bytes past the end
// of the user database's log, the next page SQLite appends there is cut
// short and the statement fails with "database or disk is full", on every
// connection of the process, as on a disk without space; with room 0 nothing
// can be written at all. Lifted when this goes.
class FullDisk
{
public:
    explicit FullDisk(qint64 room)
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit full = m_oldLimit;
        full.rlim_cur = rlim_t(room);
        setrlimit(RLIMIT_FSIZE, &full);
    }
    // Room for less than a page past the end of the database's log.
    static qint64 pastTheLogOf(const QString& file) { return QFileInfo(file + QStringLiteral("-wal")).size() + 16; }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_oldLimit{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

} // namespace TestKit

#endif
