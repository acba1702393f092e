#include "roaming.h"

#include <QDir>
#include <QFile>
#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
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
    if (QFileInfo(path).isDir())
        return true;
    // A file stands in the folder's place; the caller's log names it.
    errno = ENOTDIR;
    return false;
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

// A share without a lock manager gives ENOLCK; some file systems give
// EOPNOTSUPP or EINVAL for a plain file's lock. A lock another holds
// (EWOULDBLOCK) is not this.
bool takesNoLock(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

namespace {
// A fresh name for a picture's temporary in folder: hidden, and of a form no
// seller gives a file, so the start's sweep takes nothing of theirs.
QByteArray temporaryName(const QString& folder)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QFile::encodeName(folder) + "/.tallowdesk-save-";
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives name a fresh temporary name through made, which returns false with
// EEXIST when the name is taken.
template <typename Make>
bool underFreshName(const QString& folder, QByteArray& name, Make made)
{
    for (int tries = 0; tries < 16; ++tries) {
        name = temporaryName(folder);
        if (made(name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// True when fd is locked, or where the file system takes no lock: there the
// sweep cannot lock it either, and so leaves it. errno tells why not.
bool lockTemporary(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || takesNoLock(errno);
}

// The writer holds its temporary locked for the whole of its named life, so
// another start's sweep leaves it alone; the lock ends with a killed writer.
// Unnamed until its bytes are written, where the folder can hold it so.
int openUnnamed(const QString& folder)
{
    // It is named through its handle's entry under /proc: without one, the
    // named way from the start.
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, kFileMode);
    if (fd >= 0 && !lockTemporary(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Elsewhere made under its name and locked at once: a sweep that took the
// name in between has it, and another name is made.
int openNamed(const QString& folder, QByteArray& name)
{
    int fd = -1;
    underFreshName(folder, name, [&fd](const QByteArray& fresh) {
        fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (fd < 0)
            return false;
        const bool locked = lockTemporary(fd);
        const int lockError = locked ? 0 : errno;
        struct stat held {}, named {};
        if (locked && ::fstat(fd, &held) == 0 && ::lstat(fresh.constData(), &named) == 0 && sameFile(held, named))
            return true;
        const bool swept = locked || lockError == EWOULDBLOCK;
        if (!swept)
            ::unlink(fresh.constData());  // no sweep holds it to remove it
        ::close(fd);
        fd = -1;
        errno = swept ? EEXIST : lockError;
        return false;
    });
    return fd;
}

bool nameUnnamed(int fd, const QString& folder, QByteArray& name)
{
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    return underFreshName(folder, name, [&handle](const QByteArray& fresh) {
        return ::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, fresh.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}
} // namespace

bool savePrivateImage(const QImage& image, const QString& file, const char* format, int quality)
{
    if (image.isNull() || file.isEmpty())
        return false;
    // A file written from its handle has no name to take the format from.
    const QByteArray type = format ? QByteArray(format) : QFileInfo(file).suffix().toLower().toLatin1();
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString folder = QFileInfo(path).path();
    if (!makePrivateFolder(folder))
        return false;
    // Written beside the file and renamed into place, so an end or a kill
    // mid-write keeps the earlier picture whole. The new file is made 0600
    // and exclusively; the rename replaces a link in the file's place rather
    // than writing through it.
    QByteArray temporary;  // empty while it has no name
    int fd = openUnnamed(folder);
    if (fd < 0)
        fd = openNamed(folder, temporary);
    if (fd < 0)
        return false;
    // The name goes before the handle, which holds the lock.
    const auto done = qScopeGuard([&temporary, fd] {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        ::close(fd);
    });
    QFile out;
    if (::fchmod(fd, kFileMode) != 0 || !out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    if (!image.save(&out, type.isEmpty() ? nullptr : type.constData(), quality) || !out.flush()
        || ::fsync(fd) != 0)
        return false;
    if (temporary.isEmpty() && !nameUnnamed(fd, folder, temporary))
        return false;
    if (replaceGate)
        replaceGate();
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temporary.clear();
    return true;
}

namespace {
// Only a temporary no writer holds: a running copy (the first start still
// ending while a second one sweeps) writes its own. Where the file system
// takes no lock, nothing tells a cut one from a running one's: it stays. A
// link is removed, never followed.
void removeIfLeft(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0)
        return;
    int fd = -1;
    if (!S_ISLNK(named.st_mode)) {
        if (!S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            return;
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat held {};
        // Still this name's file once locked: its writer may have renamed it away.
        const bool left = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
                          && ::lstat(name.constData(), &named) == 0 && sameFile(held, named);
        if (!left) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
    }
    // Removed while locked, so a writer that made the name meanwhile finds it gone.
    if (::unlink(name.constData()) != 0)
        qDebug() << "a cut picture's temporary not removed:" << file;
    if (fd >= 0)
        ::close(fd);
}
} // namespace

void removeCutCopies(const QString& folder)
{
    // Only the name savePrivateImage gives its temporary.
    static const QRegularExpression cut(QStringLiteral("^\\.tallowdesk-save-[A-Za-z0-9]{8}$"));
    // "a/link/" reads as the folder the link leads to, never as the link.
    const QString root = QDir::cleanPath(folder);
    if (root.isEmpty() || !QFileInfo(root).isDir() || QFileInfo(root).isSymLink())
        return;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (cut.match(it.fileName()).hasMatch())
            removeIfLeft(file);
    }
}

void setReplaceGateForTesting(std::function<void()> gate)
{
    replaceGate = std::move(gate);
}

} // namespace config
} // namespace ZORVA
