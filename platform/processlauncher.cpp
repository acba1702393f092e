#include "processlauncher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace ZORVA {
namespace platform {

namespace {
ProcessLauncher* g_override = nullptr;
QMutex g_overrideLock;

bool isRunnable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        qWarning() << "program missing, not started:" << path;
        return false;
    }
    return true;
}
} // namespace

ProcessLauncher::~ProcessLauncher() = default;

QString ProcessLauncher::programPath(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return QDir::cleanPath(program);
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(program);
}

ProcessLauncher* ProcessLauncher::instance()
{
    QMutexLocker lock(&g_overrideLock);
    if (g_override)
        return g_override;
    static LinuxProcessLauncher launcher;
    return &launcher;
}

void ProcessLauncher::setInstance(ProcessLauncher* launcher)
{
    QMutexLocker lock(&g_overrideLock);
    g_override = launcher;
}

bool LinuxProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    const QString path = programPath(program);
    if (!isRunnable(path))
        return false;
    return QProcess::startDetached(path, arguments);
}

bool LinuxProcessLauncher::runAndWait(const QString& program, const QStringList& arguments)
{
    const QString path = programPath(program);
    if (!isRunnable(path))
        return false;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForStarted(-1)) {
        qWarning() << "program could not start:" << path << process.errorString();
        return false;
    }
    process.waitForFinished(-1);
    return true;
}

} // namespace platform
} // namespace ZORVA
