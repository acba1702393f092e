#include "roaming.h"

#include <QDir>
#include <QFile>
#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZORVA {
namespace config {

namespace {
std::function<void()> replaceGate;

QString home()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    return homes.isEmpty() ? QString() : homes.first();
}
} // namespace

QString roamingFolder()
{
    const QString h = home();
    return h.isEmpty() ? QDir::currentPath() : h + QStringLiteral("/AppData/Roaming/Zorva");
}

QString templateFolder()
{
    if (home().isEmpty())
        return QDir::currentPath() + QStringLiteral("/template/");
    const QString folder = roamingFolder() + QStringLiteral("/template/");
    makePrivateFolder(folder);
    return folder;
}

QString fileBelow(const QString& base, QString relative)
{
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char(':'))
        || relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString root = QDir::cleanPath(base);
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + relative);
    return full.startsWith(root + QLatin1Char('/')) ? full : QString();
}

namespace {
QString withoutLeadingSlashes(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}
} // namespace

QString roamingFile(QString urlPath)
{
    return fileBelow(roamingFolder(), withoutLeadingSlashes(urlPath));
}

QString templateFile(QString imageName)
{
    return fileBelow(templateFolder(), withoutLeadingSlashes(imageName));
}

namespace {
const mode_t kFolderMode = 0700;
const mode_t kFileMode = 0600;

// The roaming path and everything below it: "<home>/AppData" down. Nothing
// when no home is known, as then the roaming folder is the working folder.
bool onRoamingPath(const QString& cleanPath)
{
    const QString h = home();
    if (h.isEmpty())
        return false;
    const QString top = QDir::cleanPath(h + QStringLiteral("/AppData"));
    return cleanPath == top || cleanPath.startsWith(top + QLatin1Char('/'));
}

// Narrows an existing folder or file to mode; a wider one is an earlier
// version's, or was made by a plain mkpath.
void narrow(const QString& cleanPath, mode_t mode)
{
    const QByteArray name = QFile::encodeName(cleanPath);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && (st.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
}
} // namespace

bool makePrivateFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;  // innermost first
    for (QString p = path; !QFileInfo::exists(p);) {
        missing << p;
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    for (int i = missing.size() - 1; i >= 0; --i) {
        const QByteArray name = QFile::encodeName(missing.at(i));
        if (::mkdir(name.constData(), kFolderMode) == 0)
            ::chmod(name.constData(), kFolderMode);  // the umask may have taken bits away
        else if (errno != EEXIST)
            return false;
    }
    for (QString p = path; onRoamingPath(p); p = QFileInfo(p).path())
        narrow(p, kFolderMode);
    return QFileInfo(path).isDir();
}

bool openPrivateFile(QFile& file, QIODevice::OpenMode mode)
{
    if (!(mode & (QIODevice::WriteOnly | QIODevice::Append)))
        return file.open(mode);
    const QString path = QDir::cleanPath(QFileInfo(file.fileName()).absoluteFilePath());
    if (file.fileName().isEmpty() || !makePrivateFolder(QFileInfo(path).path()))
        return false;
    // As QFile::open: writing alone, not appending, empties the file.
    // A link in the file's place is never written through.
    int flags = ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOFOLLOW;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    else if ((mode & QIODevice::Truncate) || !(mode & QIODevice::ReadOnly))
        flags |= O_TRUNC;
    // Made with its mode, so no one else can open it before it is narrowed.
    const QByteArray name = QFile::encodeName(path);
    bool created = true;
    int fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, kFileMode);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(name.constData(), flags);
    }
    if (fd < 0)
        return false;
    struct stat st {};
    if ((created || onRoamingPath(path)) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_mode & 07777) != kFileMode)
        ::fchmod(fd, kFileMode);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool savePrivateImage(const QImage& image, const QString& file, const char* format, int quality)
{
    if (image.isNull() || file.isEmpty())
        return false;
    // A file written from its handle has no name to take the format from.
    const QByteArray type = format ? QByteArray(format) : QFileInfo(file).suffix().toLower().toLatin1();
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (!makePrivateFolder(QFileInfo(path).path()))
        return false;
    // Written beside the file and renamed into place, so an end or a kill
    // mid-write keeps the earlier picture whole. The new file is made 0600
    // and exclusively; the rename replaces a link in the file's place rather
    // than writing through it.
    QTemporaryFile out(path + QStringLiteral(".XXXXXX"));
    if (!out.open() || ::fchmod(out.handle(), kFileMode) != 0)
        return false;
    if (!image.save(&out, type.isEmpty() ? nullptr : type.constData(), quality) || !out.flush())
        return false;
    if (replaceGate)
        replaceGate();
    if (::fsync(out.handle()) != 0)
        return false;
    const QByteArray from = QFile::encodeName(out.fileName());
    if (::rename(from.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

void removeCutCopies(const QString& folder)
{
    // Only a name savePrivateImage's temporary takes: a picture in a format
    // the program takes pictures in, then six letters or digits.
    static const QRegularExpression cut(QStringLiteral("^.+\\.(png|jpe?g|gif|bmp)\\.[A-Za-z0-9]{6}$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
        return;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (cut.match(it.fileName()).hasMatch() && !QFile::remove(file))
            qDebug() << "a cut picture's temporary not removed:" << file;
    }
}

void setReplaceGateForTesting(std::function<void()> gate)
{
    replaceGate = std::move(gate);
}

} // namespace config
} // namespace ZORVA
