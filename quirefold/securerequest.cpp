#include "securerequest.h"

#include "codeimagemaker.h"
#include "picturework.h"
#include "HttpBase/formbody.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QVariant>
#include <QVector>

#include <zlib.h>

#include <limits>
#include <vector>

namespace ZORVA {
namespace Print {

namespace {
const char kCutProperty[] = "downloadCut";

bool withinPictureCaps(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide
        && size.height() <= kMaxPictureSide && qint64(size.width()) * size.height() <= kMaxDownloadPixels;
}

void setRefused(bool* refused, bool value)
{
    if (refused)
        *refused = value;
}

// The formats a picture from outside is taken in: what the service keeps
// (goods and template pictures, uploaded from PNG, JPEG, GIF or BMP files)
// and what a template names. Named by their own first bytes, so no other
// reader (icons, SVG, svgz, the text formats) decodes outside bytes.
QByteArray outsideFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

int byteAt(const QByteArray& bytes, qint64 at)
{
    return at < bytes.size() ? quint8(bytes.at(int(at))) : -1;
}

int littleEndian16(const QByteArray& bytes, qint64 at)
{
    return qMax(byteAt(bytes, at), 0) | (qMax(byteAt(bytes, at + 1), 0) << 8);
}

// How many pixels a GIF frame's LZW data expands to, counted code by code
// as Qt's reader expands them (a code's length is its prefix's plus one; the
// code size grows once the next free code reaches it), up to its end code,
// after which the reader reads no more of the frame. The rule: the walk
// counts only what the format allows, and answers -1 (cannot count) for
// anything else the reader would still decode on its own terms: a minimum
// code size past 1 to 11 (the reader takes 0 to 12), a first code past the
// clear code, a code above the next free one. It stops early only past most,
// with a count past it, never with a partial count below it.
qint64 lzwExpansion(const QByteArray& data, int minCodeSize, qint64 most)
{
    const int maxCodes = 4096;
    if (minCodeSize < 1 || minCodeSize > 11)
        return -1;
    const int clear = 1 << minCodeSize;
    std::vector<qint64> length(maxCodes, 1);
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    quint32 held = 0;
    int bits = 0;
    qint64 pixels = 0;
    for (const char c : data) {
        held |= quint32(quint8(c)) << bits;
        bits += 8;
        while (bits >= codeSize) {
            const int code = int(held & ((1u << codeSize) - 1));
            held >>= codeSize;
            bits -= codeSize;
            if (code == clear) {
                codeSize = minCodeSize + 1;
                next = clear + 2;
                previous = -1;
                continue;
            }
            if (code == clear + 1)
                return pixels;
            if ((previous < 0 && code > clear) || code > next)
                return -1;
            const qint64 added = previous < 0 ? 0 : length[size_t(previous)] + 1;
            pixels += code == next ? added : length[size_t(code)];
            if (pixels > most)
                return pixels;
            if (previous >= 0 && next < maxCodes) {
                length[size_t(next++)] = added;
                if (next >= (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            previous = code;
        }
    }
    return pixels;
}

// The sub-blocks from at, joined; at is left past their terminator. held
// turns false for a block whose length runs past the bytes held.
QByteArray gifSubBlocks(const QByteArray& bytes, qint64& at, bool* held)
{
    QByteArray data;
    for (int length = byteAt(bytes, at++); length > 0; length = byteAt(bytes, at++)) {
        if (at + length > bytes.size()) {
            *held = false;
            return data;
        }
        data += bytes.mid(int(at), length);
        at += length;
    }
    return data;
}

const char kPastTheBytes[] = "%1 whose length runs past the bytes held";

// Qt's GIF reader allocates the logical screen, clips each frame to it,
// and works through every pixel a frame's LZW data expands to, whatever
// the frame's size or the screen's; its size option may answer the first
// frame's. So the screen and each frame's expansion are read here, without
// decoding, before the reader is asked. The blocks are walked as the reader
// walks them; where its reading departs from the format's (a graphic control
// or application extension whose first block is empty: the reader takes the
// terminator for that block and reads on), the picture is refused.
QString gifPastCaps(const QByteArray& bytes)
{
    const QSize screen(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
    if (!withinPictureCaps(screen))
        return QStringLiteral("GIF screen %1 x %2").arg(screen.width()).arg(screen.height());
    const int screenFlags = qMax(byteAt(bytes, 10), 0);
    qint64 at = 13;
    if (screenFlags & 0x80)
        at += 3 * (2 << (screenFlags & 7));
    if (at > bytes.size())
        return QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("GIF colour table"));
    bool held = true;
    for (int introducer = byteAt(bytes, at++); introducer == 0x21 || introducer == 0x2c;
         introducer = byteAt(bytes, at++)) {
        if (introducer == 0x21) {
            const int label = byteAt(bytes, at++);
            if ((label == 0xf9 || label == 0xff) && byteAt(bytes, at) == 0)
                return QStringLiteral("GIF extension of an empty first block");
            gifSubBlocks(bytes, at, &held);
            if (!held)
                return QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("GIF extension block"));
            continue;
        }
        const int frameFlags = qMax(byteAt(bytes, at + 8), 0);
        at += 9;
        if (frameFlags & 0x80)
            at += 3 * (2 << (frameFlags & 7));
        if (at > bytes.size())
            return QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("GIF colour table"));
        const int minCodeSize = byteAt(bytes, at++);
        const QByteArray data = gifSubBlocks(bytes, at, &held);
        if (!held)
            return QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("GIF data block"));
        const qint64 pixels = lzwExpansion(data, minCodeSize, kMaxDownloadPixels);
        if (pixels < 0)
            return QStringLiteral("GIF frame data not read as the format has it");
        if (pixels > kMaxDownloadPixels)
            return QStringLiteral("GIF frame data of more than %1 pixels").arg(kMaxDownloadPixels);
    }
    return QString();
}
int bigEndian16(const QByteArray& bytes, qint64 at)
{
    return (qMax(byteAt(bytes, at), 0) << 8) | qMax(byteAt(bytes, at + 1), 0);
}

quint32 bigEndian32(const QByteArray& bytes, qint64 at)
{
    return (quint32(bigEndian16(bytes, at)) << 16) | quint32(bigEndian16(bytes, at + 2));
}

// The bytes a PNG's rows take once inflated: a filter byte and the pixels
// of each row, of each of the seven passes when interlaced.
qint64 pngRowBytes(const QByteArray& header)
{
    const qint64 width = bigEndian32(header, 0);
    const qint64 height = bigEndian32(header, 4);
    const int depth = byteAt(header, 8);
    const int channels = QVector<int>{1, 0, 3, 1, 2, 0, 4}.value(byteAt(header, 9), 4);
    auto rows = [depth, channels](qint64 w, qint64 h) {
        return w > 0 && h > 0 ? h * (1 + (w * channels * depth + 7) / 8) : 0;
    };
    if (byteAt(header, 12) != 1)
        return rows(width, height);
    // Adam7: each pass's first column and row, and its steps.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& pass : passes)
        total += rows((width - pass[0] + pass[2] - 1) / pass[2], (height - pass[1] + pass[3] - 1) / pass[3]);
    return total;
}

// Whether an iTXt chunk's text is compressed: its flag, after the keyword
// (up to 79 bytes) and its NUL, is not 0. libpng takes no chunk without
// one; such a chunk is counted all the same.
bool compressedText(const QByteArray& bytes, qint64 data, qint64 length)
{
    const QByteArray start = bytes.mid(int(qMin<qint64>(data, bytes.size())), int(qMin<qint64>(length, 81)));
    const int keywordEnd = start.indexOf('\0');
    return keywordEnd < 0 || byteAt(start, keywordEnd + 1) != 0;
}

// libpng inflates all of a PNG's image data, also what follows its last
// row, and every compressed text or profile (up to 8 MB each, a thousand of
// them): so the data is inflated here first, only as far as the rows, and
// the compressed chunks are counted. It allocates (and zeroes) a text
// chunk's declared length before reading it, and Qt's reader lets its own
// "too large" pass: so no chunk, text or other, may claim more than the
// bytes held.
QString pngPastCaps(const QByteArray& bytes)
{
    const int kMostCompressedChunks = 4;
    qint64 rowBytes = 0;
    int compressedChunks = 0;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QStringLiteral("PNG data not checked");
    auto done = qScopeGuard([&stream] { inflateEnd(&stream); });
    qint64 inflated = 0;
    bool ended = false;
    std::vector<Bytef> scratch(64 * 1024);
    for (qint64 at = 8; at + 8 <= bytes.size();) {
        const qint64 length = bigEndian32(bytes, at);
        const QByteArray type = bytes.mid(int(at) + 4, 4);
        const qint64 data = at + 8;
        at = data + length + 4;
        // Its data and check sum.
        if (at > bytes.size())
            return QString::fromLatin1(kPastTheBytes)
                .arg(QStringLiteral("PNG chunk %1").arg(QString::fromLatin1(type.toHex())));
        if (type == "IHDR") {
            // A header past the caps is refused as such, once its size is read.
            const QByteArray header = bytes.mid(int(data), 13);
            if (bigEndian32(header, 0) > quint32(kMaxPictureSide) || bigEndian32(header, 4) > quint32(kMaxPictureSide))
                return QString();
            rowBytes = pngRowBytes(header);
        } else if (type == "zTXt" || type == "iCCP" || (type == "iTXt" && compressedText(bytes, data, length))) {
            if (++compressedChunks > kMostCompressedChunks)
                return QStringLiteral("PNG of more than %1 compressed texts").arg(kMostCompressedChunks);
        } else if (type == "IDAT" && !ended) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + data));
            stream.avail_in = uInt(qMax<qint64>(0, qMin(length, bytes.size() - data)));
            while (stream.avail_in > 0 && !ended) {
                stream.next_out = scratch.data();
                stream.avail_out = uInt(scratch.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += qint64(scratch.size()) - stream.avail_out;
                if (inflated > rowBytes)
                    return QStringLiteral("PNG data past its rows");
                ended = result != Z_OK;
            }
        } else if (type == "IEND") {
            break;
        }
    }
    return QString();
}

// libjpeg works through the whole picture at each scan of a progressive
// JPEG, and takes as many as come: its own progressive script makes ten.
const int kMostJpegScans = 32;

// The scans of a JPEG; -1 for a marker segment whose length runs past the bytes held.
int jpegScans(const QByteArray& bytes)
{
    int scans = 0;
    for (qint64 at = 2; at + 1 < bytes.size();) {
        if (byteAt(bytes, at) != 0xff) {
            // Entropy-coded data, up to the next marker.
            at = bytes.indexOf('\xff', int(at));
            if (at < 0)
                break;
            continue;
        }
        const int marker = byteAt(bytes, at + 1);
        if (marker == 0xff) {
            ++at;  // fill
        } else if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;  // a stuffed byte, or a marker of no length
        } else if (marker == 0xd9) {
            break;
        } else {
            if (marker == 0xda)
                ++scans;
            at += 2 + bigEndian16(bytes, at + 2);
            if (at > bytes.size())
                return -1;
        }
    }
    return scans;
}

qint32 littleEndian32(const QByteArray& bytes, qint64 at)
{
    return qint32(quint32(littleEndian16(bytes, at)) | (quint32(littleEndian16(bytes, at + 2)) << 16));
}

// Qt's BMP reader makes the whole picture, then reads its rows until the
// bytes end and gives what it has, the rest of the picture never written:
// so rows (or a run-length stream of a declared size) that run past the
// bytes held are refused, counted from where the reader starts them.
QString bmpPastCaps(const QByteArray& bytes)
{
    const qint32 headerSize = littleEndian32(bytes, 14);
    const bool old = headerSize != 40 && headerSize != 64 && headerSize != 108 && headerSize != 124;
    const qint64 width = old ? qint16(littleEndian16(bytes, 18)) : littleEndian32(bytes, 18);
    const qint64 height = old ? qint16(littleEndian16(bytes, 20)) : littleEndian32(bytes, 22);
    const int bits = littleEndian16(bytes, old ? 24 : 28);
    const qint32 compression = old ? 0 : littleEndian32(bytes, 30);
    // A size past the caps is refused as such by the size check.
    if (!withinPictureCaps(QSize(int(qBound<qint64>(0, width, kMaxPictureSide + 1)),
                                 int(qBound<qint64>(0, qAbs(height), kMaxPictureSide + 1)))))
        return QString();
    const qint64 colourUsed = old ? 0 : quint32(littleEndian32(bytes, 46));
    const qint64 colours = bits <= 8 ? (colourUsed ? colourUsed : qint64(1) << bits) : 0;
    qint64 start = 14 + (headerSize >= 108 ? 40 : qint64(headerSize)) + colours * (headerSize == 12 ? 3 : 4);
    const qint32 offset = littleEndian32(bytes, 10);
    if (offset > start)
        start = offset;
    qint64 data = 0;
    if (compression == 0 || compression == 3)
        data = qAbs(height) * ((width * bits + 31) / 32) * 4;
    else if (compression == 1 || compression == 2)
        data = quint32(littleEndian32(bytes, 34));
    if (start + data > bytes.size())
        return QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("BMP pixel data"));
    return QString();
}
} // namespace

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void capDownload(QNetworkReply* reply)
{
    auto cutPast = [reply](qint64 bytes) {
        if (bytes <= kMaxDownloadBytes || reply->property(kCutProperty).toBool())
            return;
        qDebug() << "download cut past" << kMaxDownloadBytes << "bytes:"
                 << Client::maskSecretText(reply->url().toString());
        reply->setProperty(kCutProperty, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cutPast] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            cutPast(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [cutPast](qint64 received, qint64) { cutPast(received); });
    Client::refuseEncodedReply(reply);
}

QByteArray downloadedPictureBytes(QNetworkReply* reply, bool* refused)
{
    const bool cut = reply->property(kCutProperty).toBool() || Client::encodingRefused(reply);
    setRefused(refused, cut);
    if (cut || !reply->isReadable())
        return QByteArray();
    // One byte past the cap is enough for the decoder to refuse it.
    return reply->read(kMaxDownloadBytes + 1);
}

QImage downloadedPicture(QNetworkReply* reply, bool* refused)
{
    const QByteArray bytes = downloadedPictureBytes(reply, refused);
    return bytes.isEmpty() ? QImage() : decodePicture(bytes, refused);
}

QImage decodePicture(const QByteArray& bytes, bool* refused)
{
    notePictureDecode();
    setRefused(refused, false);
    auto refuse = [refused](const QString& why) {
        qDebug().noquote() << "picture not decoded," << why;
        setRefused(refused, true);
        return QImage();
    };
    if (bytes.size() > kMaxDownloadBytes)
        return refuse(QStringLiteral("past %1 bytes").arg(kMaxDownloadBytes));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = outsideFormat(bytes);
    if (format.isEmpty()) {
        // Bytes another reader would take are refused; others are no picture.
        const QByteArray other = QImageReader::imageFormat(&buffer);
        return other.isEmpty() ? QImage() : refuse(QStringLiteral("a format not taken from outside: ") + other);
    }
    // What the reader would work through besides the picture's own size.
    QString past;
    if (format == "gif")
        past = gifPastCaps(bytes);
    else if (format == "png")
        past = pngPastCaps(bytes);
    else if (format == "bmp")
        past = bmpPastCaps(bytes);
    else if (format == "jpeg") {
        const int scans = jpegScans(bytes);
        if (scans < 0)
            past = QString::fromLatin1(kPastTheBytes).arg(QStringLiteral("JPEG segment"));
        else if (scans > kMostJpegScans)
            past = QStringLiteral("JPEG of more than %1 scans").arg(kMostJpegScans);
    }
    if (!past.isEmpty())
        return refuse(QStringLiteral("too large: ") + past);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // The size is read from the header, before any pixel is decoded.
    QSize size = reader.size();
    // A BMP stored top-down gives its height negative; the reader allocates
    // the height as it is without its sign.
    if (format == "bmp" && size.height() < 0 && size.height() != std::numeric_limits<int>::min())
        size.setHeight(-size.height());
    if (!size.isValid())
        return QImage();
    if (!withinPictureCaps(size))
        return refuse(QStringLiteral("too large: %1 x %2").arg(size.width()).arg(size.height()));
    QImage picture;
    if (!reader.read(&picture) || !withinPictureCaps(picture.size()))
        return QImage();
    return picture;
}

QImage decodePictureFile(const QString& path, bool* refused)
{
    setRefused(refused, false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // One byte past the cap is enough for the decoder to refuse it.
    return decodePicture(file.read(kMaxDownloadBytes + 1), refused);
}

} // namespace Print
} // namespace ZORVA
