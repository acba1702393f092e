// The local databases: the user-database and region-database gateways.
#include "public/DB/sqloperation.h"
#include "public/db/sqloperationS.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

using ZORVA::sql::BoundStatement;
using ZORVA::sql::sqlOperation;
using ZORVA::sql::sqlOperationS;

namespace {
QMutex g_warningsLock;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker lock(&g_warningsLock);
        g_warnings << message;
    }
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, message);
}
} // namespace

class TestLocalData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectCases_data();
    void selectCases();
    void writesReportFailures_data();
    void writesReportFailures();
    void boundFormsKeepQuotes();
    void transactionIsAllOrNothing();
    void unopenableFileGivesMinusOne();
    void roamingDatabaseIsPreferred();
    void fileIsDecidedOnce_data();
    void fileIsDecidedOnce();
    void addressNames_data();
    void addressNames();
    void addressNameOfUnopenableFile();
    void selectDistinct();
    void twoThreadsAtOnce();
    void threadConnectionsEndWithTheirThreads();
    void insertBatch();

private:
    int count(const QString& table);
    TestKit::TestEnv* m_env = nullptr;
};

void TestLocalData::init()
{
    m_env = new TestKit::TestEnv;
}

void TestLocalData::cleanup()
{
    delete m_env;
}

int TestLocalData::count(const QString& table)
{
    QList<QSqlRecord> rows;
    return sqlOperation::GetInstance()->select(table, QString(), rows);
}

void TestLocalData::selectCases_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("result");
    QTest::newRow("appends to a list that has rows") << 3 << "t_template" << "template_id<>'x'" << 5;
    QTest::newRow("empty condition takes all") << 0 << "t_template" << "" << 3;
    QTest::newRow("blank condition is a condition") << 0 << "t_template" << " " << -1;
    QTest::newRow("no match") << 2 << "t_template" << "template_id='nope'" << 2;
    QTest::newRow("missing table") << 1 << "t_missing" << "" << -1;
}

void TestLocalData::selectCases()
{
    QFETCH(int, before);
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(int, result);
    sqlOperation* db = sqlOperation::GetInstance();
    QCOMPARE(db->insert("t_template", "template_name,template_id", "'a','1'"), 0);
    QCOMPARE(db->insert("t_template", "template_name,template_id", "'b','2'"), 0);
    QCOMPARE(db->insert("t_template", "template_name,template_id", "'c','x'"), 0);
    QList<QSqlRecord> rows;
    for (int i = 0; i < before; ++i)
        rows << QSqlRecord();
    QCOMPARE(db->select(table, condition, rows), result);
    if (result > before) {
        QCOMPARE(rows.size(), result);
        QCOMPARE(rows.at(before).value("template_name").toString(), QStringLiteral("a"));
    } else {
        QCOMPARE(rows.size(), before);  // a failure leaves the list as it was
    }
}

void TestLocalData::writesReportFailures_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("result");
    QTest::newRow("insert") << "insert" << 0;
    QTest::newRow("insert into missing table") << "insert-missing" << -1;
    QTest::newRow("insert with a stray quote") << "insert-quote" << -1;
    QTest::newRow("delete with empty condition") << "delete-empty" << -1;
    QTest::newRow("delete") << "delete" << 0;
    QTest::newRow("update") << "update" << 0;
    QTest::newRow("update of missing column") << "update-missing" << -1;
}

void TestLocalData::writesReportFailures()
{
    QFETCH(QString, op);
    QFETCH(int, result);
    sqlOperation* db = sqlOperation::GetInstance();
    QString table = "t_template";
    QString condition = "template_id='1'";
    QString assignments = "template_name='z'";
    db->insert(table, "template_name,template_id", "'a','1'");
    int got = 0;
    if (op == "insert")
        got = db->insert(table, "template_name,template_id", "'b','2'");
    else if (op == "insert-missing")
        got = db->insert("t_missing", "a", "'b'");
    else if (op == "insert-quote")
        got = db->insert(table, "template_name", "'O'Brien'");
    else if (op == "delete-empty") {
        QString empty;
        got = db->delet(table, empty);
    } else if (op == "delete")
        got = db->delet(table, condition);
    else if (op == "update")
        got = db->update(table, assignments, condition);
    else if (op == "update-missing") {
        QString bad = "nope='1'";
        got = db->update(table, bad, condition);
    }
    QCOMPARE(got, result);
}

void TestLocalData::boundFormsKeepQuotes()
{
    sqlOperation* db = sqlOperation::GetInstance();
    const QString name = QStringLiteral("O'Brien's 模板'); drop table t_template; --");
    QCOMPARE(db->insert("t_template", QStringList{"template_name", "template_id"}, QVariantList{name, "7"}), 0);
    QList<QSqlRecord> rows;
    QCOMPARE(db->select("t_template", "template_name=?", QVariantList{name}, rows), 1);
    QCOMPARE(rows.first().value("template_id").toString(), QStringLiteral("7"));
    QCOMPARE(db->update("t_template", "template_id=?", "template_name=?", QVariantList{"8", name}), 0);
    rows.clear();
    QCOMPARE(db->select("t_template", "template_id=?", QVariantList{"8"}, rows), 1);
    QCOMPARE(db->delet("t_template", "template_name=?", QVariantList{name}), 0);
    QCOMPARE(count("t_template"), 0);
}

void TestLocalData::transactionIsAllOrNothing()
{
    sqlOperation* db = sqlOperation::GetInstance();
    db->insert("t_template", QStringList{"template_id", "template_name"}, QVariantList{"1", "old"});
    const BoundStatement remove{"delete from t_template where template_id=?", {"1"}};
    const BoundStatement add = sqlOperation::insertStatement("t_template", {"template_id", "template_name"}, {"1", "new"});
    const BoundStatement broken{"insert into t_missing values (?)", {"x"}};
    QCOMPARE(db->transaction({remove, add, broken}), -1);
    QList<QSqlRecord> rows;
    QCOMPARE(db->select("t_template", QString(), rows), 1);
    QCOMPARE(rows.first().value("template_name").toString(), QStringLiteral("old"));
    QCOMPARE(db->transaction({remove, add}), 0);
    rows.clear();
    db->select("t_template", QString(), rows);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("template_name").toString(), QStringLiteral("new"));
}

void TestLocalData::unopenableFileGivesMinusOne()
{
    QDir().rename("DB", "DB-away");
    QList<QSqlRecord> rows;
    QCOMPARE(sqlOperation::GetInstance()->select("t_template", QString(), rows), -1);
    QCOMPARE(sqlOperation::GetInstance()->insert("t_template", "template_id", "'1'"), -1);
    QCOMPARE(sqlOperationS::GetInstance()->select("t_address", QString(), rows), -1);
    QDir().rename("DB-away", "DB");
    QVERIFY(sqlOperation::GetInstance()->select("t_template", QString(), rows) >= 0);
}

void TestLocalData::roamingDatabaseIsPreferred()
{
    QCOMPARE(sqlOperation::databaseFile(), QStringLiteral("./DB/user.data"));
    const QString roaming = m_env->roamingDir() + "/DB/user.data";
    QDir().mkpath(m_env->roamingDir() + "/DB");
    QVERIFY(QFile::copy("DB/user.data", roaming));
    QCOMPARE(sqlOperation::databaseFile(), roaming);
    sqlOperation::GetInstance()->holder()->setFileName(sqlOperation::databaseFile());
    QCOMPARE(sqlOperation::GetInstance()->insert("t_template", "template_id", "'r'"), 0);
    QCOMPARE(count("t_template"), 1);
    sqlOperation::GetInstance()->holder()->setFileName("./DB/user.data");
    QCOMPARE(count("t_template"), 0);
}

void TestLocalData::fileIsDecidedOnce_data()
{
    QTest::addColumn<bool>("roamingLater");
    QTest::addColumn<bool>("removeLocal");
    QTest::addColumn<bool>("removeRoaming");
    QTest::addColumn<QString>("used");  // "local" or "roaming"
    QTest::newRow("nothing changed") << false << false << false << "local";
    QTest::newRow("roaming made later is not taken") << true << false << false << "local";
    QTest::newRow("local removed, roaming there") << true << true << false << "roaming";
    QTest::newRow("local removed, no roaming") << false << true << false << "local";
    QTest::newRow("roaming removed again") << true << true << true << "local";
}

void TestLocalData::fileIsDecidedOnce()
{
    QFETCH(bool, roamingLater);
    QFETCH(bool, removeLocal);
    QFETCH(bool, removeRoaming);
    QFETCH(QString, used);
    const QString local = QStringLiteral("./DB/user.data");
    const QString roaming = m_env->roamingDir() + "/DB/user.data";
    QCOMPARE(sqlOperation::GetInstance()->holder()->fileName(), local);
    if (roamingLater) {
        QDir().mkpath(m_env->roamingDir() + "/DB");
        QVERIFY(QFile::copy("DB/user.data", roaming));
    }
    QCOMPARE(sqlOperation::GetInstance()->holder()->fileName(), local);
    if (removeLocal)
        QVERIFY(QFile::remove("DB/user.data"));
    QCOMPARE(sqlOperation::GetInstance()->holder()->fileName(), roamingLater && removeLocal ? roaming : local);
    if (removeRoaming) {
        QVERIFY(QFile::remove(roaming));
        sqlOperation::GetInstance();
    }
    // Asking for the instance opens nothing, so a removed file is not made again.
    QCOMPARE(QFile::exists("DB/user.data"), !removeLocal);
    QCOMPARE(sqlOperation::GetInstance()->holder()->fileName(), used == "local" ? local : roaming);
    QCOMPARE(sqlOperation::GetInstance()->insert("t_template", "template_id", "'d'"), used == "local" && removeLocal ? -1 : 0);
}

void TestLocalData::addressNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("out");
    QTest::newRow("county") << "330106" << true << "浙江省-杭州市-西湖区";
    QTest::newRow("province") << "33" << true << "浙江省";
    QTest::newRow("municipality district") << "110101" << true << "北京市-东城区";
    QTest::newRow("unknown id") << "999999" << false << "unchanged";
    QTest::newRow("missing parent") << "880001" << true << "孤岛区";
    QTest::newRow("quote in id") << "33' or '1'='1" << false << "unchanged";
}

void TestLocalData::addressNames()
{
    QFETCH(QString, id);
    QFETCH(bool, found);
    QFETCH(QString, out);
    sqlOperationS* db = sqlOperationS::GetInstance();
    QCOMPARE(db->insert("t_address", QStringList{"id", "p_id", "name", "lev"},
                        QVariantList{"880001", "8800", QStringLiteral("孤岛区"), "4"}),
             0);
    QString result = "unchanged";
    QCOMPARE(db->GetAddrName(id, result), found);
    QCOMPARE(result, out);
}

void TestLocalData::addressNameOfUnopenableFile()
{
    QDir().rename("DB", "DB-away");
    QString result = "unchanged";
    QVERIFY(!sqlOperationS::GetInstance()->GetAddrName("33", result));
    QCOMPARE(result, QStringLiteral("unchanged"));
    QDir().rename("DB-away", "DB");
}

void TestLocalData::selectDistinct()
{
    QList<QSqlRecord> rows;
    const int n = sqlOperationS::GetInstance()->selectDistinct("lev", "t_address", QString(), rows);
    QCOMPARE(n, 3);
    rows.clear();
    QCOMPARE(sqlOperationS::GetInstance()->selectDistinct("first_letter", "netinfo", "first_letter=?",
                                                          QVariantList{"S"}, rows),
             1);
}

class Hammer : public QThread
{
public:
    int failures = 0;

protected:
    void run() override
    {
        for (int i = 0; i < 50; ++i) {
            QList<QSqlRecord> rows;
            if (sqlOperation::GetInstance()->insert("t_template", QStringList{"template_id"},
                                                    QVariantList{QString::number(i)}) != 0)
                ++failures;
            if (sqlOperationS::GetInstance()->select("t_address", "p_id=?", QVariantList{"33"}, rows) <= 0)
                ++failures;
        }
    }
};

void TestLocalData::twoThreadsAtOnce()
{
    g_warnings.clear();
    g_previous = qInstallMessageHandler(recordWarnings);
    Hammer one;
    Hammer two;
    one.start();
    two.start();
    for (int i = 0; i < 50; ++i) {
        QList<QSqlRecord> rows;
        QVERIFY(sqlOperation::GetInstance()->select("t_template", QString(), rows) >= 0);
    }
    QVERIFY(one.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QVERIFY(two.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    qInstallMessageHandler(g_previous);
    QCOMPARE(one.failures + two.failures, 0);
    QCOMPARE(count("t_template"), 100);
    QCOMPARE(g_warnings, QStringList());
}

class OneStatement : public QThread
{
public:
    int failures = 0;

protected:
    void run() override
    {
        QList<QSqlRecord> rows;
        if (sqlOperation::GetInstance()->select("t_template", QString(), rows) < 0)
            ++failures;
        if (sqlOperationS::GetInstance()->select("t_address", "id=?", QVariantList{"33"}, rows) < 0)
            ++failures;
    }
};

void TestLocalData::threadConnectionsEndWithTheirThreads()
{
    QList<QSqlRecord> rows;
    QVERIFY(sqlOperation::GetInstance()->select("t_template", QString(), rows) >= 0);
    QVERIFY(sqlOperationS::GetInstance()->select("t_address", "id='33'", rows) >= 0);
    const QStringList before = QSqlDatabase::connectionNames();
    for (int i = 0; i < 8; ++i) {
        OneStatement thread;
        thread.start();
        QVERIFY(thread.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QCOMPARE(thread.failures, 0);
    }
    QStringList after = QSqlDatabase::connectionNames();
    QStringList sortedBefore = before;
    sortedBefore.sort();
    after.sort();
    QCOMPARE(after, sortedBefore);  // the GUI thread's connections stay, the others are gone
    QVERIFY(sqlOperation::GetInstance()->select("t_template", QString(), rows) >= 0);
}

void TestLocalData::insertBatch()
{
    ZORVA::sql::sqlDatabaseHolder* holder = sqlOperation::GetInstance()->holder();
    QVERIFY(holder->insertBatch("t_template", {"template_id", "template_name"},
                                {{"1", QStringLiteral("O'Brien")}, {"2", "b"}}));
    QVERIFY(!holder->insertBatch("t_template", {"template_id", "nope"}, {{"3", "c"}}));
    QVERIFY(!holder->insertBatch("t_template", {}, {{"4"}}));
    QList<QSqlRecord> rows;
    QCOMPARE(sqlOperation::GetInstance()->select("t_template", "template_name=?", QVariantList{"O'Brien"}, rows), 1);
    QCOMPARE(count("t_template"), 2);
}

QTEST_MAIN(TestLocalData)
#include "tst_localdata.moc"
