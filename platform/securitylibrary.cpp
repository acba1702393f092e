#include "securitylibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QMutex>

namespace ZORVA {
namespace platform {

namespace {
SecurityLibrary* g_override = nullptr;
QMutex g_overrideLock;

using GetSessionIdFn = int (*)(char*, char*);
using SyncReportActionV2Fn = int (*)(const char*, const char*, const char*);
} // namespace

SecurityLibrary::~SecurityLibrary() = default;

SecurityLibrary* SecurityLibrary::instance()
{
    QMutexLocker lock(&g_overrideLock);
    if (g_override)
        return g_override;
    static LinuxSecurityLibrary library;
    return &library;
}

void SecurityLibrary::setInstance(SecurityLibrary* library)
{
    QMutexLocker lock(&g_overrideLock);
    g_override = library;
}

LinuxSecurityLibrary::LinuxSecurityLibrary(const QString& folder)
    : m_folder(folder)
{
}

QString LinuxSecurityLibrary::libraryPath() const
{
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).absoluteFilePath(QStringLiteral("libHchSafe.so"));
}

int LinuxSecurityLibrary::getSessionId(QByteArray* session)
{
    QLibrary library(libraryPath());
    if (!library.load())
        return NotAvailable;
    auto fn = reinterpret_cast<GetSessionIdFn>(library.resolve("GetSessionId"));
    int result = NotAvailable;
    if (fn) {
        QByteArray first(1024, '\0');
        QByteArray second(4096, '\0');
        result = fn(first.data(), second.data());
        first[first.size() - 1] = '\0';
        *session = QByteArray(first.constData());
    }
    library.unload();
    return result;
}

int LinuxSecurityLibrary::syncReportActionV2(const QByteArray& ati, const QByteArray& topAppKey,
                                             const QByteArray& action)
{
    QLibrary library(libraryPath());
    if (!library.load())
        return NotAvailable;
    auto fn = reinterpret_cast<SyncReportActionV2Fn>(library.resolve("SyncReportActionV2"));
    int result = NotAvailable;
    if (fn)
        result = fn(ati.constData(), topAppKey.constData(), action.constData());
    else
        qWarning() << "security library without SyncReportActionV2:" << library.fileName();
    library.unload();
    return result;
}

} // namespace platform
} // namespace ZORVA
