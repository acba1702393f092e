#include "testenv.h"

#include "printerstate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QWidget>

#include <sys/stat.h>

namespace TestKit {

QString TestEnv::appDir()
{
    return QStringLiteral(TESTKIT_APP_DIR);
}

QString TestEnv::pristineDir()
{
    return QStringLiteral(TESTKIT_PRISTINE_DIR);
}

QString TestEnv::distDir()
{
    return QStringLiteral(TESTKIT_DIST_DIR);
}

TestEnv::TestEnv(const QString& serviceUrl)
{
    if (!m_dir.isValid())
        qFatal("TestEnv: no temporary folder");
    m_oldCwd = QDir::currentPath();
    m_oldHome = qgetenv("HOME");
    m_hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
    m_oldTmpDir = qgetenv("TMPDIR");

    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("home"));
    root.mkpath(QStringLiteral("DB"));
    root.mkpath(QStringLiteral("tmp"));
    qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toUtf8());

    for (const char* db : {"user.data", "brova.db"}) {
        // As installed, never what the program run from the runnable folder wrote.
        const QString from = pristineDir() + QStringLiteral("/DB/") + QLatin1String(db);
        const QString to = root.filePath(QStringLiteral("DB/") + QLatin1String(db));
        if (!QFile::copy(from, to))
            qFatal("TestEnv: cannot copy %s (build the dist target first)", qPrintable(from));
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QFile::copy(distDir() + QStringLiteral("/config.ini"), root.filePath(QStringLiteral("config.ini")));
    QFile::setPermissions(root.filePath(QStringLiteral("config.ini")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir::setCurrent(m_dir.path());
    if (!serviceUrl.isEmpty()) {
        setConfig(QStringLiteral("url"), serviceUrl);
        // The in-process service also plays the account-verification service,
        // the marketplace's authorisation page and gateways, and the first
        // courier choice's host.
        setConfig(QStringLiteral("verifyUrl"), serviceUrl);
        setConfig(QStringLiteral("oauthUrl"), serviceUrl + QStringLiteral("/oauth/authorize"));
        setConfig(QStringLiteral("apiUrl"), serviceUrl + QStringLiteral("/router/rest"));
        setConfig(QStringLiteral("sandboxUrl"), serviceUrl + QStringLiteral("/sandbox/router/rest"));
        setConfig(QStringLiteral("netInfoUrl"), serviceUrl);
    }
}

TestEnv::~TestEnv()
{
    QDir::setCurrent(m_oldCwd);
    qputenv("HOME", m_oldHome);
    if (m_hadTmpDir)
        qputenv("TMPDIR", m_oldTmpDir);
    else
        qunsetenv("TMPDIR");
}

QString TestEnv::workDir() const
{
    return m_dir.path();
}

QString TestEnv::homeDir() const
{
    return m_dir.path() + QStringLiteral("/home");
}

QString TestEnv::roamingDir() const
{
    return homeDir() + QStringLiteral("/AppData/Roaming/Zorva");
}

QString TestEnv::path(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

void TestEnv::setConfig(const QString& key, const QString& value)
{
    QSettings settings(path(QStringLiteral("config.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Path/") + key, value);
    settings.sync();
}

void TestEnv::writeFile(const QString& relative, const QByteArray& bytes)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("TestEnv: cannot write %s", qPrintable(file));
    f.write(bytes);
}

QString pagePath(const QString& relative)
{
    const QString root = QDir::homePath() + QStringLiteral("/AppData/Roaming/Zorva/~temp");
    if (relative.isEmpty())
        return root;
    // A trade's pages lie in the folder of the window that wrote them.
    const QString trade = relative.section(QLatin1Char('/'), 0, 0);
    const QFileInfoList windows =
        QDir(root).entryInfoList({QStringLiteral("pages-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& window : windows) {
        const QFileInfo held(window.filePath() + QLatin1Char('/') + trade);
        if (held.exists() || held.isSymLink())
            return window.filePath() + QLatin1Char('/') + relative;
    }
    return root + QLatin1Char('/') + relative;
}

QString ownPrintQueue()
{
    const QString set = qEnvironmentVariable("TALLOWDESK_TEST_PRINTER");
    if (!set.isEmpty())
        return set;
    const QByteArray folder = QByteArrayLiteral(TESTKIT_PDF_DIR);
    return QStringLiteral("TallowdeskPDF-")
           + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(8));
}

void confinePrinting()
{
    // CUPS takes the default from LPDEST, then PRINTER, then the user's and
    // the server's choice: PRINTER alone names it, as scripts/test does.
    const QString queue = ownPrintQueue();
    qunsetenv("LPDEST");
    qputenv("PRINTER", queue.toLocal8Bit());
    // Without a default, Qt prints to the first queue CUPS lists, another
    // checkout's as like as not: while this one's is not there, the run sees
    // no spooler at all, and a print goes nowhere.
    if (!ZORVA::platform::CupsPrinterState().printers().contains(queue))
        qputenv("CUPS_SERVER", QFile::encodeName(QDir::tempPath() + QStringLiteral("/no-spooler-for-this-run")));
}

QString fileMode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QString::number(st.st_mode & 07777, 8);
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(TESTKIT_SCREENS_DIR);
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(file, "PNG");
    return file;
}

} // namespace TestKit
