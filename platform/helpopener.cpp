#include "helpopener.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>
// The platform library links QtCore only; the program that uses this links QtGui.
#include <QDesktopServices>

namespace ZORVA {
namespace platform {

namespace {
HelpOpener* g_override = nullptr;
QMutex g_overrideLock;
} // namespace

HelpOpener::~HelpOpener() = default;

QString HelpOpener::helpPath(const QString& file)
{
    if (QDir::isAbsolutePath(file))
        return QDir::cleanPath(file);
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(file);
}

HelpOpener* HelpOpener::instance()
{
    QMutexLocker lock(&g_overrideLock);
    if (g_override)
        return g_override;
    static LinuxHelpOpener opener;
    return &opener;
}

void HelpOpener::setInstance(HelpOpener* opener)
{
    QMutexLocker lock(&g_overrideLock);
    g_override = opener;
}

bool LinuxHelpOpener::openHelp(const QString& file)
{
    const QString path = helpPath(file);
    if (!QFileInfo(path).isFile()) {
        qWarning() << "help file missing, not opened:" << path;
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        qWarning() << "help file could not be shown:" << path;
        return false;
    }
    return true;
}

} // namespace platform
} // namespace ZORVA
