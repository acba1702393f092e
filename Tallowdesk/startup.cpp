#include "startup.h"

#include "HttpBase/httpbase.h"
#include "desktopend.h"
#include "control_base/programfont.h"
#include "public/clock.h"
#include "firstwindowprobe.h"
#include "login/loginview.h"
#include "pageimages.h"
#include "picturework.h"
#include "processlauncher.h"
#include "public/config/roaming.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QSqlDatabase>
#include <QTranslator>

#include <cerrno>
#include <future>

#include <sys/file.h>

namespace ZORVA {
namespace startup {

bool errorLogExpired(const QDateTime& birth, const QDateTime& metadataChange, const QDateTime& lastModified,
                     const QDateTime& now)
{
    QDateTime created = birth;
    if (!created.isValid()) {
        // The oldest time the file system does keep.
        created = metadataChange;
        if (lastModified.isValid() && (!created.isValid() || lastModified < created))
            created = lastModified;
    }
    return created.isValid() && created < now.addDays(-7);
}

void cleanErrorLog()
{
    const QFileInfo log(Client::CHttpBase::errorLogPath());
    if (!log.exists())
        return;
    qDebug() << "file create time:" << log.birthTime();
    if (errorLogExpired(log.birthTime(), log.metadataChangeTime(), log.lastModified(), ZORVA::currentDateTime()))
        QFile::remove(log.filePath());
}

void prepareApplication(QTranslator& translator)
{
    // Every relative path ("./config.ini", "./DB/...") is relative to the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    cleanErrorLog();

    QApplication::setFont(gui::programFont());

    // Only the windows that mean to end the program do so.
    QApplication::setQuitOnLastWindowClosed(false);

    if (translator.load(QStringLiteral(":/qt_zh_cn")))
        QCoreApplication::installTranslator(&translator);

    QFile style(QStringLiteral(":/MainFrame"));
    if (style.open(QIODevice::ReadOnly)) {
        const QByteArray sheet = style.readAll();
        qApp->setStyleSheet(QString::fromLatin1(sheet.constData()));
        style.close();
    }
}

SingleInstanceGuard::SingleInstanceGuard() = default;

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

bool SingleInstanceGuard::acquire()
{
    m_heldElsewhere = false;
    m_takesNoLock = false;
    if (m_file.isOpen())
        return true;
    // The account's own folder, whatever TMPDIR says; opened close-on-exec, so
    // the updater started from here never inherits the lock.
    m_path = config::roamingFolder() + QStringLiteral("/printServer.lock");
    m_file.setFileName(m_path);
    errno = 0;
    if (!config::openPrivateFile(m_file, QIODevice::ReadWrite)) {
        const int cause = errno;
        qWarning().noquote() << "single instance: cannot make the lock file" << m_path << ":"
                             << (cause ? qt_error_string(cause) : QStringLiteral("unknown cause"));
        return false;
    }
    // Held by the open file: a killed instance leaves the file but not the lock.
    if (::flock(m_file.handle(), LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        m_file.close();
        // Only a lock another process holds means another instance runs.
        m_heldElsewhere = cause == EWOULDBLOCK;
        m_takesNoLock = config::takesNoLock(cause);
        if (!m_heldElsewhere)
            qWarning().noquote() << "single instance: cannot lock" << m_path << ":" << qt_error_string(cause);
        return false;
    }
    return true;
}

void SingleInstanceGuard::release()
{
    // The file stays: removing it would let a second start lock a new file
    // while this one is still held.
    if (m_file.isOpen()) {
        ::flock(m_file.handle(), LOCK_UN);
        m_file.close();
    }
}

bool claimSingleInstance(SingleInstanceGuard& guard)
{
    if (guard.acquire())
        return true;
    // A lock that cannot be made is no other copy running: the seller is told
    // what stands in the way, the log has the path and the cause. Without
    // locks neither this claim nor the stores hold, so the start stops there.
    if (guard.heldElsewhere()) {
        QMessageBox::information(nullptr, QStringLiteral("进程唯一"), QStringLiteral("服务已经启动！"), QMessageBox::Ok);
    } else if (guard.takesNoLock()) {
        // The folder's name as it stands: a home named like markup is no markup.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("无法启动"),
                        QStringLiteral("目录“%1”所在的文件系统不支持文件锁，程序无法启动！")
                            .arg(QDir::toNativeSeparators(config::roamingFolder())),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    } else {
        QMessageBox::warning(nullptr, QStringLiteral("无法启动"),
                             QStringLiteral("无法创建程序锁文件，请检查用户目录的权限！"), QMessageBox::Ok);
    }
    return false;
}

int refusedStartStatus(const SingleInstanceGuard& guard)
{
    return guard.heldElsewhere() ? 0 : 1;
}

void startUpdater()
{
    // No elevation here: the updater runs as a plain program of the user.
    const QString updater = platform::ProcessLauncher::programPath(QStringLiteral("Upcrest.exe"));
    if (!platform::ProcessLauncher::instance()->startDetached(updater, QStringList()))
        qWarning() << "updater not started:" << updater;
}

void loadPluginsAhead()
{
    // Asking for a PNG reader tries every picture plug-in before the built-in
    // reader, and so loads them all.
    QImageReader(QStringLiteral(":/images/title_0.png")).canRead();
    {
        const QString name = QStringLiteral("pluginsAhead");
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
    }
    // The first network manager made loads the bearer plug-ins.
    { QNetworkAccessManager bearers; }
    // Fills the process-wide font list; the GUI thread's fonts then only look
    // their families up. (Fonts themselves are opened per thread.)
    QFontDatabase().families();
}

} // namespace startup
} // namespace ZORVA

int qMain(int argc, char** argv)
{
    ZORVA::startup::keepWindowsOffOpenGl();
    QApplication app(argc, argv);
    ZORVA::startup::installFirstWindowProbe();
    ZORVA::startup::installMainWindowProbe("ZORVA::gui::Widget");

    QTranslator translator;
    ZORVA::startup::prepareApplication(translator);

    ZORVA::startup::SingleInstanceGuard guard;
    if (!ZORVA::startup::claimSingleInstance(guard))
        return ZORVA::startup::refusedStartStatus(guard);
    // The only instance now: page images and batch files lying about were
    // left by a run that was killed, and they hold buyers' data.
    ZORVA::Print::PageImages::removeLeftovers();
    // So are the temporaries of picture copies it cut short: below the
    // roaming folder (the template pictures, and the public templates'
    // refreshed ones wherever the service's picture path puts them) and the
    // canvas's ("./source").
    ZORVA::config::removeCutCopies(ZORVA::config::roamingFolder());
    ZORVA::config::removeCutCopies(QDir::current().filePath(QStringLiteral("source")));
    // Meanwhile, on threads of their own: the login window's picture, which
    // takes longest, and the plug-ins (after the font substitutes are in;
    // waited for at the latest on return).
    ZORVA::gui::LoginView::decodeBackgroundAhead();
    const std::future<void> pluginsAhead = std::async(std::launch::async, ZORVA::startup::loadPluginsAhead);
    ZORVA::startup::startUpdater();

    ZORVA::startup::takeDesktopEnds();

    ZORVA::gui::LoginView login(nullptr);
    login.show();
    const int result = ZORVA::startup::runEventLoop();
    ZORVA::startup::hideEveryWindow();
    // Before the picture wait, which may end the process at once.
    ZORVA::startup::settleStores();
    guard.release();
    // While the application still stands: a long decode never meets Qt's
    // global objects gone.
    ZORVA::Print::endPictureThreads(result);
    return result;
}
