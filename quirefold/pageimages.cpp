#include "pageimages.h"

#include "public/config/roaming.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include <libdeflate.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZORVA {
namespace Print {

namespace {

// What one thread keeps from page to page: a run writes one page after
// another, and fresh memory for every page costs more than the encoding.
struct Encoder
{
    Encoder() : compressor(libdeflate_alloc_compressor(2)) {}
    ~Encoder() { libdeflate_free_compressor(compressor); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Pages are read back at once and thrown away: of the fast levels, the one
    // fastest on pages (the first is slower on long runs of ground).
    libdeflate_compressor* compressor;
    std::vector<uchar> rows;
    std::vector<uchar> png;
};

// The rows as PNG holds them, each behind its filter byte (0, none), in
// straight (not premultiplied) colour: gray and alpha while every pixel is
// gray, which halves what is compressed for the usual black print; RGBA from
// the first coloured pixel on. Done here rather than by the toolkit's
// converter, which hands a page to its thread pool and waits. True for gray.
bool straightRows(const QImage& premultiplied, std::vector<uchar>& rows)
{
    const int width = premultiplied.width();
    const int height = premultiplied.height();
    for (int channels : {2, 4}) {
        const size_t rowBytes = size_t(width) * size_t(channels) + 1;
        rows.resize(rowBytes * size_t(height));
        bool gray = true;
        for (int y = 0; y < height && gray; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
            uchar* out = rows.data() + size_t(y) * rowBytes;
            *out++ = 0;
            for (int x = 0; x < width; ++x, out += channels) {
                const uint alpha = qAlpha(line[x]);
                const QRgb p = alpha == 255 || alpha == 0 ? line[x] : qUnpremultiply(line[x]);
                if (channels == 2) {
                    if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                        gray = false;
                        break;
                    }
                    out[0] = uchar(qRed(p));
                    out[1] = uchar(alpha);
                } else {
                    out[0] = uchar(qRed(p));
                    out[1] = uchar(qGreen(p));
                    out[2] = uchar(qBlue(p));
                    out[3] = uchar(alpha);
                }
            }
        }
        if (gray)
            return channels == 2;
    }
    return false;
}

// A chunk's length, type, data and check sum at at; its data is already in place
// after the type when data is null. Returns the end.
uchar* chunk(uchar* at, const char* type, const uchar* data, size_t size)
{
    qToBigEndian<quint32>(quint32(size), at);
    std::memcpy(at + 4, type, 4);
    if (data && size > 0)
        std::memcpy(at + 8, data, size);
    qToBigEndian<quint32>(quint32(libdeflate_crc32(0, at + 4, size + 4)), at + 8 + size);
    return at + 12 + size;
}

// The PNG file of the page in encoder.png: 8-bit channels, one IDAT of the rows'
// zlib stream. False when the stream does not fit, which it always should.
bool encode(const QImage& premultiplied, Encoder& encoder)
{
    const bool gray = straightRows(premultiplied, encoder.rows);
    const size_t bound = libdeflate_zlib_compress_bound(encoder.compressor, encoder.rows.size());
    // Signature, IHDR, IDAT around the stream, IEND.
    encoder.png.resize(8 + 25 + 12 + bound + 12);
    uchar* png = encoder.png.data();
    std::memcpy(png, "\x89PNG\r\n\x1a\n", 8);
    uchar header[13] = {};
    qToBigEndian<quint32>(quint32(premultiplied.width()), header);
    qToBigEndian<quint32>(quint32(premultiplied.height()), header + 4);
    header[8] = 8;            // bits per channel
    header[9] = gray ? 4 : 6;  // gray and alpha, or RGBA
    uchar* end = chunk(png + 8, "IHDR", header, sizeof header);
    const size_t stream =
        libdeflate_zlib_compress(encoder.compressor, encoder.rows.data(), encoder.rows.size(), end + 8, bound);
    if (stream == 0)
        return false;
    end = chunk(end, "IDAT", nullptr, stream);
    end = chunk(end, "IEND", nullptr, 0);
    encoder.png.resize(size_t(end - png));
    return true;
}

} // namespace

bool PageImages::isSafeTradeId(const QString& tradeId)
{
    if (tradeId.isEmpty())
        return false;
    for (const QChar c : tradeId) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                        || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString PageImages::root()
{
    return QDir::cleanPath(config::roamingFolder() + QStringLiteral("/~temp"));
}

bool PageImages::makeRoot()
{
    // The user's own folder, never a link's target: what is written there
    // must not land anywhere else.
    const QString folder = root();
    if (QFileInfo(folder).isSymLink() && !QFile::remove(folder))
        return false;
    return config::makePrivateFolder(folder);
}

QString PageImages::pageFile(const QString& folder, int page)
{
    return QDir(folder).filePath(QString::number(page) + QStringLiteral(".png"));
}

bool PageImages::save(const QImage& page, const QString& file)
{
    if (page.isNull()) {
        qDebug() << "page image not written, no picture:" << file;
        return false;
    }
    static thread_local Encoder encoder;
    if (!encoder.compressor
        || !encode(page.format() == QImage::Format_ARGB32_Premultiplied
                       ? page
                       : page.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                   encoder)) {
        qDebug() << "page image not encoded:" << file;
        return false;
    }
    const auto size = qint64(encoder.png.size());
    // The page of an earlier render, or a link planted in its place, goes:
    // the file is made new, the user's alone whatever the umask, and a link
    // is never written through.
    const QByteArray name = QFile::encodeName(file);
    ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    QFile out;
    if (fd < 0 || ::fchmod(fd, 0600) != 0 || !out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        qDebug() << "page image not written:" << file << std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (out.write(reinterpret_cast<const char*>(encoder.png.data()), size) != size || !out.flush()) {
        qDebug() << "page image not written:" << file << out.errorString();
        return false;
    }
    return true;
}

bool PageImages::removeTree(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            removeTree(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

void PageImages::removeLeftovers()
{
    const QString earlier = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("~temp")));
    for (const QString& folder : {root(), earlier}) {
        const QFileInfo info(folder);
        if (info.isSymLink())
            QFile::remove(folder);
        else if (info.isDir() && !removeTree(folder))
            qDebug() << "page images: what a killed run left is not all removed:" << folder;
    }
}

PageFolder::~PageFolder()
{
    remove();
}

QString PageFolder::tradeFolder(const QString& tradeId)
{
    if (!PageImages::isSafeTradeId(tradeId)) {
        qDebug() << "page images: trade id refused:" << tradeId;
        return QString();
    }
    const QFileInfo made(m_path);
    if (m_path.isEmpty() || !made.isDir() || made.isSymLink()) {
        m_path.clear();
        // mkdtemp makes the folder 0700 under a fresh name: no link or
        // folder of another can be in its place.
        QByteArray name = QFile::encodeName(PageImages::root() + QStringLiteral("/pages-XXXXXX"));
        if (!PageImages::makeRoot() || !::mkdtemp(name.data())) {
            qDebug() << "page images: cannot make a folder in" << PageImages::root() << std::strerror(errno);
            return QString();
        }
        ::chmod(name.constData(), 0700);  // the umask may have taken bits away
        m_path = QFile::decodeName(name);
    }
    const QString folder = m_path + QLatin1Char('/') + tradeId;
    if ((QFileInfo(folder).isSymLink() && !QFile::remove(folder)) || !config::makePrivateFolder(folder)) {
        qDebug() << "page images: cannot make" << folder;
        return QString();
    }
    return folder;
}

QString PageFolder::pagesOf(const QString& tradeId) const
{
    if (m_path.isEmpty() || !PageImages::isSafeTradeId(tradeId))
        return QString();
    return m_path + QLatin1Char('/') + tradeId;
}

void PageFolder::remove()
{
    if (m_path.isEmpty())
        return;
    const QFileInfo info(m_path);
    bool removed = true;
    if (info.isDir() && !info.isSymLink())
        removed = PageImages::removeTree(m_path);
    else if (info.isSymLink() || info.exists())
        removed = QFile::remove(m_path);  // a link is removed, never followed
    if (!removed) {
        // Tried again when the owner goes; a killed run's are removed at the next start.
        qDebug() << "page images: not all removed:" << m_path;
        return;
    }
    m_path.clear();
    QDir().rmdir(PageImages::root());  // only when no other window's folder is left
}

} // namespace Print
} // namespace ZORVA
