// The files that come with the installation, as the build lays them out, and
// the modes of the files the program makes beside them and below the home.
#include "HttpBase/httpbase.h"
#include "public/config/roaming.h"
#include "public/log/debuglog.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

using namespace ZORVA;

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void tablesAndColumns_data();
    void tablesAndColumns();
    void regionTreeHasThreeLevels();
    void municipalitiesHaveNoCityLevel();
    void countiesUnderTheProvinceAreCities_data();
    void countiesUnderTheProvinceAreCities();
    void courierNetworks();
    void packBaseTemplates();
    void configHasEveryKey();
    void sampleFiles();
    void userFilesAreTheUsersAlone_data();
    void userFilesAreTheUsersAlone();
    void failedPictureLeavesNoFile();
    void pictureCutMidWriteKeepsTheEarlierOne_data();
    void pictureCutMidWriteKeepsTheEarlierOne();
    void linkInAFilesPlaceIsNotWrittenThrough();
    void sweepTakesOnlyCutTemporaries_data();
    void sweepTakesOnlyCutTemporaries();
    void sweepDoesNotWalkALinkedFolder_data();
    void sweepDoesNotWalkALinkedFolder();
    void sweepLeavesATemporaryItsWriterHolds_data();
    void sweepLeavesATemporaryItsWriterHolds();
    void sweepLeavesWhatItCannotLock_data();
    void sweepLeavesWhatItCannotLock();

private:
    QSqlDatabase open(const QString& file);
    static QString app(const QString& name) { return TestKit::TestEnv::appDir() + QLatin1Char('/') + name; }
    int count(QSqlDatabase& db, const QString& sql);
};

QSqlDatabase TestInstallation::open(const QString& file)
{
    const QString name = QStringLiteral("inst-") + file;
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // As the installation step makes it, not as a program run from build/app left it.
    db.setDatabaseName(TestKit::TestEnv::pristineDir() + QStringLiteral("/DB/") + file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.open();
    return db;
}

int TestInstallation::count(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TestInstallation::cleanupTestCase()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name).close();
    }
}

void TestInstallation::tablesAndColumns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    const QString user = QStringLiteral("user.data");
    const QString brova = QStringLiteral("brova.db");
    QTest::newRow("t_shop_seller") << user << "t_shop_seller"
        << QStringList{"COMPNAME", "PHONE", "COMPID", "PASSWORD", "REMEMBER", "RECENT"};
    QTest::newRow("t_express_template") << user << "t_express_template"
        << QStringList{"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"};
    QTest::newRow("t_pack_template") << user << "t_pack_template"
        << QStringList{"template_name", "paper_type", "default_isnot", "jason_info"};
    QTest::newRow("t_packbase_template") << user << "t_packbase_template"
        << QStringList{"template_name", "jason_info"};
    QTest::newRow("t_template") << user << "t_template"
        << QStringList{"template_name", "template_id", "template_info", "url_path", "netid", "netname",
                       "modified_time", "codmark", "template_type"};
    QTest::newRow("t_printrecord") << user << "t_printrecord"
        << QStringList{"ID", "COMPNAME", "PRINTMATHNAME", "BILLTYPE", "PRINTSTATE", "EXPRESSNUM", "PRINTDATE",
                       "PRINTER", "COMPUTENAME", "PRINTPAGE", "PRINTTIME", "ERRORDIAL"};
    QTest::newRow("t_address") << brova << "t_address"
        << QStringList{"id", "p_id", "name", "lev", "f_order", "p_shortName"};
    QTest::newRow("netinfo") << brova << "netinfo" << QStringList{"net_id", "net_name", "first_letter"};
    QTest::newRow("shop_info") << brova << "shop_info"
        << QStringList{"sid", "cid", "seller_nick", "shop_title", "is_bind"};
    QTest::newRow("tao_session") << brova << "tao_session"
        << QStringList{"taobao_user_id", "taobao_user_nick", "access_token", "token_time", "expires_time",
                       "refresh_oken", "last_refresh_time"};
    QTest::newRow("trade") << brova << "trade"
        << QStringList{"tid", "status", "payment_type", "is_shoppingMark", "num_iid"};
    QTest::newRow("trade_info") << brova << "trade_info"
        << QStringList{"tid", "receiver_name", "send_time", "express_net", "express_num", "express_status",
                       "package_status"};
    QTest::newRow("orders") << brova << "orders" << QStringList{"oid", "tid", "sku_properties_name", "cid"};
    QTest::newRow("shop_item") << brova << "shop_item"
        << QStringList{"shop_id", "num_iid", "item_short_title", "item_size", "item_weight"};
    QTest::newRow("address_result") << brova << "address_result"
        << QStringList{"shop_name", "contact_id", "country", "send_def", "modify_date", "id"};
}

void TestInstallation::tablesAndColumns()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QSqlDatabase db = open(file);
    QVERIFY(db.isOpen());
    const QSqlRecord record = db.record(table);
    QVERIFY2(!record.isEmpty(), qPrintable(table));
    for (const QString& column : columns)
        QVERIFY2(record.indexOf(column) >= 0, qPrintable(table + "." + column));
}

void TestInstallation::regionTreeHasThreeLevels()
{
    QSqlDatabase db = open(QStringLiteral("brova.db"));
    QCOMPARE(count(db, "select count(*) from t_address where p_id='-1' and lev='2'"), 34);
    QVERIFY(count(db, "select count(*) from t_address where lev='3'") > 300);
    QVERIFY(count(db, "select count(*) from t_address where lev='4'") > 2800);
    // Every row below a province hangs on an existing parent of the level above.
    QCOMPARE(count(db, "select count(*) from t_address c where c.p_id<>'-1' and not exists "
                       "(select 1 from t_address p where p.id=c.p_id and cast(p.lev as int)<cast(c.lev as int))"),
             0);
    QCOMPARE(count(db, "select count(*) from t_address where length(id)<>2 and lev='2'"), 0);
    QSqlQuery q(db);
    QVERIFY(q.exec("select name, p_id from t_address where id='330106'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("西湖区"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("3301"));
    QVERIFY(q.exec("select p_shortName, f_order from t_address where id='15'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("内蒙古"));
    QVERIFY(!q.value(1).toString().isEmpty());
}

void TestInstallation::municipalitiesHaveNoCityLevel()
{
    QSqlDatabase db = open(QStringLiteral("brova.db"));
    for (const char* id : {"11", "12", "31", "50"}) {
        const QString pid = QString::fromLatin1(id);
        QCOMPARE(count(db, "select count(*) from t_address where p_id='" + pid + "' and lev='3'"), 0);
        QVERIFY(count(db, "select count(*) from t_address where p_id='" + pid + "' and lev='4'") > 5);
    }
}

void TestInstallation::countiesUnderTheProvinceAreCities_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("province");
    QTest::newRow("Henan") << "419001" << "济源市" << "41";
    QTest::newRow("Hubei") << "429021" << "神农架林区" << "42";
    QTest::newRow("Hainan") << "469002" << "琼海市" << "46";
    QTest::newRow("Xinjiang") << "659001" << "石河子市" << "65";
}

// The counties that answer to their province directly are cities of it,
// with no counties of their own; no pseudo-city groups them.
void TestInstallation::countiesUnderTheProvinceAreCities()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, province);
    QSqlDatabase db = open(QStringLiteral("brova.db"));
    QCOMPARE(count(db, "select count(*) from t_address where name like '%直辖县级行政区划'"), 0);
    QCOMPARE(count(db, "select count(*) from t_address where id in ('4190', '4290', '4690', '6590')"), 0);
    QSqlQuery q(db);
    QVERIFY(q.exec("select name, p_id, lev from t_address where id='" + id + "'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toString(), province);
    QCOMPARE(q.value(2).toString(), QStringLiteral("3"));
    QCOMPARE(count(db, "select count(*) from t_address where p_id='" + id + "'"), 0);
}

void TestInstallation::courierNetworks()
{
    QSqlDatabase db = open(QStringLiteral("brova.db"));
    const QMap<QString, QString> common{{"999", "EMS"},        {"1001", "顺丰速运"},    {"1002", "宅急送"},
                                        {"1500", "申通快递"},   {"1501", "圆通速递"},    {"1502", "中通快递"},
                                        {"1503", "百世汇通"},   {"1504", "韵达快递"},    {"1588", "EMS经济快递"},
                                        {"2078", "新顺丰（NSF）"}};
    for (auto it = common.begin(); it != common.end(); ++it) {
        QSqlQuery q(db);
        QVERIFY(q.exec("select net_name from netinfo where net_id='" + it.key() + "'"));
        QVERIFY2(q.next(), qPrintable(it.key()));
        QCOMPARE(q.value(0).toString(), it.value());
    }
    QCOMPARE(count(db, "select count(*) from netinfo where first_letter not glob '[A-Z]'"), 0);
    QCOMPARE(count(db, "select count(*) from netinfo where net_id in (select net_id from netinfo group by net_id "
                       "having count(*)>1)"),
             0);
    QVERIFY(count(db, "select count(*) from netinfo") >= 40);
}

void TestInstallation::packBaseTemplates()
{
    QSqlDatabase db = open(QStringLiteral("user.data"));
    QSqlQuery q(db);
    QVERIFY(q.exec("select template_name, jason_info from t_packbase_template"));
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromBase64(q.value(1).toByteArray())).object();
        QCOMPARE(doc.value("TEMPLATENAME").toString(), q.value(0).toString());
        QVERIFY(doc.value("ITEMS").isArray());
    }
    QCOMPARE(names, (QStringList{"系统模板A4", "系统模板1/2", "系统模板1/3", "系统模板自定义"}));
}

void TestInstallation::configHasEveryKey()
{
    QSettings ini(app(QStringLiteral("config.ini")), QSettings::IniFormat);
    for (const char* key : {"url", "postdata", "publicTemplate", "expressList", "pubtemplmodified", "oauthUrl",
                            "apiUrl", "sandboxUrl", "netInfoUrl", "appKey", "appSecret", "ActivityDlg", "PlatformSource"})
        QVERIFY2(ini.contains(QStringLiteral("Path/") + QLatin1String(key)), key);
    QVERIFY(ini.value("Path/url").toString().startsWith(QStringLiteral("http://127.0.0.1:")));
}

void TestInstallation::sampleFiles()
{
    auto read = [](const QString& name) {
        QFile f(app(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QDomDocument version;
    QVERIFY(version.setContent(read(QStringLiteral("version.xml"))));
    QVERIFY(!version.elementsByTagName("plugin").at(0).toElement().firstChildElement("num").text().isEmpty());

    QVERIFY(read(QStringLiteral("agreementinfo.html")).contains("协议"));

    const QJsonObject express = QJsonDocument::fromJson(read(QStringLiteral("print_express.json"))).object();
    QVERIFY(!express.value("EXPNETNAME").toString().isEmpty());
    QVERIFY(!express.value("ITEMS").toArray().isEmpty());
    const QJsonObject packing = QJsonDocument::fromJson(read(QStringLiteral("print_packing.json"))).object();
    QVERIFY(packing.contains("PAGERTYPE"));
    QVERIFY(!packing.contains("EXPNETNAME"));
    const QJsonArray trades = QJsonDocument::fromJson(read(QStringLiteral("tradelist.config"))).array();
    QVERIFY(trades.size() >= 2);
    QVERIFY(trades.at(0).toObject().contains("EXPEWAYBILLNUM"));

    QDomDocument numbers;
    QVERIFY(numbers.setContent(read(QStringLiteral("expNetNumConfig.xml"))));
    const QDomElement first = numbers.documentElement().firstChildElement("ExpNets");
    QVERIFY(!first.firstChildElement("ExpNetID").text().isEmpty());
    QVERIFY(!first.firstChildElement("Number").text().isEmpty());
}

namespace {
void setMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

using Writer = std::function<void(const TestKit::TestEnv&)>;

void writeBelowWorkDir(const TestKit::TestEnv& env)
{
    QFile file(env.path(QStringLiteral("LOG/kept.txt")));
    if (config::openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Append))
        file.write("line\n");
}
} // namespace

Q_DECLARE_METATYPE(Writer)

void TestInstallation::userFilesAreTheUsersAlone_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QString>("file");          // "~/..." below the home, else below the working folder
    QTest::addColumn<QString>("folderBefore");  // its folder's mode before; empty: not there
    QTest::addColumn<QString>("fileBefore");
    QTest::addColumn<QString>("folderAfter");
    QTest::addColumn<QString>("fileAfter");
    const Writer errorLog = [](const TestKit::TestEnv&) { Client::CHttpBase::appendErrorLine(QStringLiteral("x")); };
    const Writer debugLog = [](const TestKit::TestEnv&) {
        ZORVA::debugLogHandler(QtInfoMsg, QMessageLogContext(), QStringLiteral("x"));
    };
    const Writer picture = [](const TestKit::TestEnv&) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        config::savePrivateImage(image, config::templateFile(QStringLiteral("/a.png")));
    };
    const QString log = QStringLiteral("~/AppData/Roaming/Zorva/LOG/error.log");
    QTest::newRow("error log, first") << errorLog << log << "" << "" << "700" << "600";
    // What an earlier version made is narrowed at its next write.
    QTest::newRow("error log of an earlier version") << errorLog << log << "755" << "644" << "700" << "600";
    QTest::newRow("debug log") << debugLog << "~/AppData/Roaming/Zorva/LOG/qDebug.log" << "" << "" << "700"
                               << "600";
    QTest::newRow("template picture") << picture << "~/AppData/Roaming/Zorva/template/a.png" << "" << ""
                                      << "700" << "600";
    QTest::newRow("template picture over an earlier one")
        << picture << "~/AppData/Roaming/Zorva/template/a.png" << "775" << "664" << "700" << "600";
    // Outside the roaming path only what is made new is narrowed.
    QTest::newRow("new file beside the installation") << Writer(writeBelowWorkDir) << "LOG/kept.txt" << "755" << ""
                                                      << "755" << "600";
    QTest::newRow("file of the installation") << Writer(writeBelowWorkDir) << "LOG/kept.txt" << "755" << "644"
                                              << "755" << "644";
}

void TestInstallation::userFilesAreTheUsersAlone()
{
    QFETCH(Writer, write);
    QFETCH(QString, file);
    QFETCH(QString, folderBefore);
    QFETCH(QString, fileBefore);
    QFETCH(QString, folderAfter);
    QFETCH(QString, fileAfter);
    // The widest umask: the modes must not come from it.
    const mode_t keptMask = ::umask(0);
    const auto restoreMask = qScopeGuard([keptMask] { ::umask(keptMask); });
    TestKit::TestEnv env;
    const QString path = file.startsWith(QLatin1Char('~')) ? env.homeDir() + file.mid(1) : env.path(file);
    const QString folder = QFileInfo(path).path();
    if (!folderBefore.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        setMode(folder, folderBefore.toUInt(nullptr, 8));
    }
    if (!fileBefore.isEmpty()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        setMode(path, fileBefore.toUInt(nullptr, 8));
    }
    write(env);
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    QCOMPARE(TestKit::fileMode(path), fileAfter);
    QCOMPARE(TestKit::fileMode(folder), folderAfter);
    // Every folder of the roaming path, made or met, is the user's alone.
    if (file.startsWith(QLatin1Char('~'))) {
        for (QString up = folder; up != env.homeDir(); up = QFileInfo(up).path())
            QCOMPARE(TestKit::fileMode(up), QStringLiteral("700"));
    }
}

namespace {
// The temporaries of picture saves below folder, as their paths.
QStringList cutTemporaries(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".tallowdesk-save-*")}, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The bytes of file; none when it cannot be read.
QByteArray bytesOf(const QString& file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// Saves a small picture to file, for a later save to replace; its bytes, or
// none when it was not saved.
QByteArray earlierPicture(const QString& file)
{
    QImage earlier(60, 40, QImage::Format_RGB32);
    earlier.fill(Qt::blue);
    return config::savePrivateImage(earlier, file) ? bytesOf(file) : QByteArray();
}

// Starts the child program replacecut; with "hold", true once it says the
// new bytes are written.
bool startReplaceCut(QProcess& child, const QStringList& arguments)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/replacecut"), arguments);
    if (!child.waitForStarted())
        return false;
    if (arguments.value(1) != QLatin1String("hold"))
        return true;
    return TestKit::waitFor([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; },
                           TestKit::kWorkWaitMs)
           && child.readLine() == "writing\n";
}

// replacecut's option that refuses every lock with error.
QString lockRefused(int error)
{
    return QStringLiteral("flock=%1").arg(error);
}

// The start's sweep of folder, run in the child program replacecut.
bool sweepInChild(const QString& folder, const QStringList& options)
{
    QProcess child;
    return startReplaceCut(child, QStringList{folder, QStringLiteral("sweep")} + options)
           && child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)) && child.exitStatus() == QProcess::NormalExit
           && child.exitCode() == 0;
}
} // namespace

void TestInstallation::failedPictureLeavesNoFile()
{
    TestKit::TestEnv env;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString file = config::templateFile(QStringLiteral("/a.unknownformat"));
    QVERIFY(!config::savePrivateImage(image, file));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!config::savePrivateImage(QImage(), config::templateFile(QStringLiteral("/b.png"))));
    QVERIFY(!QFileInfo::exists(config::templateFile(QStringLiteral("/b.png"))));
    // Over an earlier file, a failed save keeps it as it was.
    env.writeFile(QStringLiteral("earlier.unknownformat"), "earlier");
    QVERIFY(!config::savePrivateImage(image, env.path(QStringLiteral("earlier.unknownformat"))));
    QCOMPARE(bytesOf(env.path(QStringLiteral("earlier.unknownformat"))), QByteArray("earlier"));
    QCOMPARE(QDir(env.path(QString())).entryList({QStringLiteral("earlier*")}, QDir::Files),
             QStringList{QStringLiteral("earlier.unknownformat")});
    QCOMPARE(cutTemporaries(env.path(QString())) + cutTemporaries(env.homeDir()), QStringList());
}

void TestInstallation::pictureCutMidWriteKeepsTheEarlierOne_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("options");  // replacecut's
    QTest::addColumn<bool>("left");            // a temporary left for the next start's sweep
    QTest::newRow("killed") << QStringLiteral("hold") << QStringList() << true;
    QTest::newRow("the close button's end") << QStringLiteral("exit") << QStringList() << true;
    // No sweep can tell a cut temporary there, so none is named while it is written.
    const QStringList noLock{lockRefused(ENOLCK), QStringLiteral("syncing")};
    QTest::newRow("killed while writing where no lock is taken") << QStringLiteral("hold") << noLock << false;
    QTest::newRow("killed while writing where no lock is taken, no unnamed files")
        << QStringLiteral("hold") << noLock + QStringList{QStringLiteral("named")} << true;
    // Every name it makes held by a sweep, which removes it: never a save without the lock.
    const QStringList held{lockRefused(EWOULDBLOCK)};
    QTest::newRow("given up, every lock held by another") << QStringLiteral("save") << held << true;
    QTest::newRow("given up, every lock held by another, no unnamed files")
        << QStringLiteral("save") << held + QStringList{QStringLiteral("named")} << true;
}

// A picture the program replaces (a refreshed template picture, a copy) is
// replaced whole: a program ended while it writes the new one, or a save that
// gives up, leaves the earlier picture as it was.
void TestInstallation::pictureCutMidWriteKeepsTheEarlierOne()
{
    QFETCH(QString, end);
    QFETCH(QStringList, options);
    QFETCH(bool, left);
    TestKit::TestEnv env;
    const QString file = config::templateFile(QStringLiteral("/express.png"));
    const QByteArray before = earlierPicture(file);
    QVERIFY(!before.isEmpty());

    QProcess child;
    QVERIFY(startReplaceCut(child, QStringList{file, end} + options));
    if (end == QLatin1String("hold"))
        child.kill();
    QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
    if (end != QLatin1String("hold"))
        QCOMPARE(child.exitCode(), end == QLatin1String("exit") ? 0 : 1);

    QCOMPARE(bytesOf(file), before);
    QImage after;
    QVERIFY(after.load(file));
    QCOMPARE(after.size(), QSize(60, 40));
    QCOMPARE(!cutTemporaries(env.homeDir()).isEmpty(), left);
}

// A link where the program writes (planted, or left from elsewhere) is never
// written through: what it points at stays as it was.
void TestInstallation::linkInAFilesPlaceIsNotWrittenThrough()
{
    TestKit::TestEnv env;
    const QString outside = env.path(QStringLiteral("outside.txt"));
    env.writeFile(QStringLiteral("outside.txt"), "kept");
    setMode(outside, 0644);
    const QString log = Client::CHttpBase::errorLogPath();
    QVERIFY(config::makePrivateFolder(QFileInfo(log).path()));
    QVERIFY(QFile::link(outside, log));
    Client::CHttpBase::appendErrorLine(QStringLiteral("x"));
    QCOMPARE(bytesOf(outside), QByteArray("kept"));
    QCOMPARE(TestKit::fileMode(outside), QStringLiteral("644"));
}

void TestInstallation::sweepTakesOnlyCutTemporaries_data()
{
    QTest::addColumn<QString>("name");  // below the swept folder
    QTest::addColumn<QString>("kind");  // file, link (to a file outside), folder, pipe
    QTest::addColumn<bool>("removed");
    QTest::newRow("a cut save's temporary") << ".tallowdesk-save-a1B2c3D4" << "file" << true;
    QTest::newRow("one in a picture folder below") << "templateimg/.tallowdesk-save-Zz9yX8w7" << "file" << true;
    // The link goes; what it leads to stays.
    QTest::newRow("a link of its name") << ".tallowdesk-save-L1nkL1nk" << "link" << true;
    // A seller's own names, the earlier version's form among them.
    for (const char* name : {"x.png.backup", "photo.JPG.Backup", "notes.png.README", "logo.gif.orig12",
                             "templateimg/1.png.a1B2c3", "tallowdesk-save-a1B2c3D4",
                             ".tallowdesk-save-a1B2c3D4.png", ".tallowdesk-save-a1B2c3"})
        QTest::newRow(name) << name << "file" << false;
    QTest::newRow("a folder of its name") << ".tallowdesk-save-F0lderF0" << "folder" << false;
    // Opening one would wait for a writer that never comes.
    QTest::newRow("a pipe of its name") << ".tallowdesk-save-P1peP1pe" << "pipe" << false;
    // A linked folder below is not walked.
    QTest::newRow("one below a linked folder") << "linked/.tallowdesk-save-a1B2c3D4" << "file" << false;
}

void TestInstallation::sweepTakesOnlyCutTemporaries()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    TestKit::TestEnv env;
    const QString swept = env.roamingDir();
    const QString outside = env.path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(swept + QStringLiteral("/templateimg")));
    QVERIFY(QFile::link(outside, swept + QStringLiteral("/linked")));
    // What is planted below the linked folder lies outside.
    const QString file = name.startsWith(QLatin1String("linked/")) ? outside + name.mid(6) : swept + '/' + name;
    if (kind == QLatin1String("file")) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("link")) {
        env.writeFile(QStringLiteral("outside/picture.png"), "kept");
        QVERIFY(QFile::link(outside + QStringLiteral("/picture.png"), file));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    }
    config::removeCutCopies(swept);
    QCOMPARE(!QFileInfo::exists(file) && !QFileInfo(file).isSymLink(), removed);
    if (kind == QLatin1String("link"))
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/picture.png")));
}

void TestInstallation::sweepDoesNotWalkALinkedFolder_data()
{
    QTest::addColumn<QString>("folder");  // below the roaming folder, as the sweep is given it
    QTest::newRow("template folder") << "template";
    QTest::newRow("template folder, as templateFolder() names it") << "template/";
}

void TestInstallation::sweepDoesNotWalkALinkedFolder()
{
    QFETCH(QString, folder);
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("outside/.tallowdesk-save-a1B2c3D4"), "");
    QVERIFY(config::makePrivateFolder(env.roamingDir()));
    QVERIFY(QFile::link(env.path(QStringLiteral("outside")), env.roamingDir() + QStringLiteral("/template")));
    config::removeCutCopies(env.roamingDir() + '/' + folder);
    QVERIFY(QFileInfo::exists(env.path(QStringLiteral("outside/.tallowdesk-save-a1B2c3D4"))));
}

void TestInstallation::sweepLeavesATemporaryItsWriterHolds_data()
{
    QTest::addColumn<QString>("folder");  // "unnamed": one that holds unnamed files; "named": one that does not
    QTest::addColumn<bool>("killed");     // its writer, after the first sweep
    QTest::addColumn<int>("refused");     // the error every lock there meets; 0: locks work
    QTest::newRow("the save goes on") << "unnamed" << false << 0;
    QTest::newRow("the writer killed") << "unnamed" << true << 0;
    QTest::newRow("no unnamed files, the save goes on") << "named" << false << 0;
    QTest::newRow("no unnamed files, the writer killed") << "named" << true << 0;
    // A file system that takes no lock (a share without a lock manager) is
    // no reason to fail a save; the sweep there cannot lock its temporary either.
    for (const QString& folder : {QStringLiteral("unnamed"), QStringLiteral("named")}) {
        const QByteArray way = folder == QLatin1String("named") ? ", no unnamed files" : "";
        QTest::newRow("no lock manager (ENOLCK)" + way) << folder << false << int(ENOLCK);
        QTest::newRow("locks not supported (EOPNOTSUPP)" + way) << folder << false << int(EOPNOTSUPP);
        QTest::newRow("no lock for a plain file (EINVAL)" + way) << folder << false << int(EINVAL);
    }
}

// A second start while the first still ends sweeps as the first writes: what
// the first still holds stays, and its save ends well; what a killed writer
// left goes at the next sweep.
void TestInstallation::sweepLeavesATemporaryItsWriterHolds()
{
    QFETCH(QString, folder);
    QFETCH(bool, killed);
    QFETCH(int, refused);
    TestKit::TestEnv env;
    const QString file = config::roamingFile(QStringLiteral("/templateimg/express.png"));
    const QByteArray before = earlierPicture(file);
    QVERIFY(!before.isEmpty());

    QProcess child;
    QStringList arguments{file, QStringLiteral("hold")};
    if (folder == QLatin1String("named"))
        arguments << folder;
    const QStringList options = refused != 0 ? QStringList{lockRefused(refused)} : QStringList();
    QVERIFY(startReplaceCut(child, arguments + options));
    const QStringList held = cutTemporaries(env.roamingDir());
    QCOMPARE(held.size(), 1);
    QCOMPARE(TestKit::fileMode(held.first()), QStringLiteral("600"));

    if (refused != 0)
        QVERIFY(sweepInChild(env.roamingDir(), options));
    else
        config::removeCutCopies(env.roamingDir());
    QCOMPARE(cutTemporaries(env.roamingDir()), held);
    if (killed) {
        child.kill();
        QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
        config::removeCutCopies(env.roamingDir());
        QCOMPARE(cutTemporaries(env.roamingDir()), QStringList());
        QCOMPARE(bytesOf(file), before);
        return;
    }
    child.write("go\n");
    QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(cutTemporaries(env.roamingDir()), QStringList());
    QImage saved;
    QVERIFY(saved.load(file));
    QCOMPARE(saved.size(), QSize(1200, 900));
    QCOMPARE(TestKit::fileMode(file), QStringLiteral("600"));
}

void TestInstallation::sweepLeavesWhatItCannotLock_data()
{
    QTest::addColumn<int>("refused");  // the error every lock meets; 0: locks work
    QTest::addColumn<bool>("removed");
    QTest::newRow("locks work") << 0 << true;
    QTest::newRow("no lock manager (ENOLCK)") << int(ENOLCK) << false;
    QTest::newRow("locks not supported (EOPNOTSUPP)") << int(EOPNOTSUPP) << false;
}

// Where the file system takes no lock, nothing tells a cut save's temporary
// from a running one's, so the sweep leaves it.
void TestInstallation::sweepLeavesWhatItCannotLock()
{
    QFETCH(int, refused);
    QFETCH(bool, removed);
    TestKit::TestEnv env;
    const QString file = env.roamingDir() + QStringLiteral("/templateimg/.tallowdesk-save-a1B2c3D4");
    QVERIFY(config::makePrivateFolder(QFileInfo(file).path()));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    QVERIFY(sweepInChild(env.roamingDir(), refused != 0 ? QStringList{lockRefused(refused)} : QStringList()));
    QCOMPARE(!QFileInfo::exists(file), removed);
}

QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
