#ifndef TESTKIT_HOSTILEPICTURES_H
#define TESTKIT_HOSTILEPICTURES_H

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace TestKit {

namespace detail {
inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A zlib stream of those bytes so many times over, made as it goes: runs
// of one byte pack a thousand to one.
inline QByteArray deflatedRepeats(const QByteArray& unit, qint64 times)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE);
    QByteArray packed;
    QByteArray out(1024 * 1024, '\0');
    auto drain = [&](int flush) {
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, flush);
            packed += out.left(out.size() - int(stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result == Z_OK));
    };
    for (qint64 i = 0; i < times; ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(unit.constData()));
        stream.avail_in = uInt(unit.size());
        drain(Z_NO_FLUSH);
    }
    drain(Z_FINISH);
    deflateEnd(&stream);
    return packed;
}
} // namespace detail

// A whole black-and-white PNG of that size in a few kilobytes: one bit a
// pixel, every row alike, so it decodes to the full size. dotsPerMetre 0
// leaves the resolution out. In colour: 8 bits a channel, as a photo is.
inline QByteArray compactPng(const QSize& size, int dotsPerMetre = 0, bool colour = false)
{
    using namespace detail;
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    // grey of 1 bit or colour of 8, deflate, no filter, no interlace
    header += colour ? QByteArray("\x08\x02\x00\x00\x00", 5) : QByteArray("\x01\x00\x00\x00\x00", 5);
    const QByteArray row = colour ? QByteArray(1, '\0') + QByteArray(3 * size.width(), '\x60')
                                  : QByteArray(1 + (size.width() + 7) / 8, '\0');
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", header);
    if (dotsPerMetre > 0)
        png += pngChunk("pHYs", bigEndian(quint32(dotsPerMetre)) + bigEndian(quint32(dotsPerMetre)) + '\x01');
    png += pngChunk("IDAT", deflatedRepeats(row, size.height()));
    png += pngChunk("IEND", QByteArray());
    return png;
}

// A picture of a hundred bytes that would decode to that size.
inline QByteArray compactSvg(const QSize& size)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + QByteArray::number(size.width())
           + "\" height=\"" + QByteArray::number(size.height()) + "\"/>";
}

// ---------------------------------------------------------------- GIF

namespace detail {
inline QByteArray littleEndian16(int value)
{
    return QByteArray(1, char(value & 0xff)) + char((value >> 8) & 0xff);
}

// GIF LZW codes written as a reader takes them: its code size grows when
// its table reaches the next power of two, and stops growing at 4096 codes.
class LzwWriter
{
public:
    explicit LzwWriter(int minCodeSize) : m_min(minCodeSize), m_codeSize(minCodeSize + 1) { clear(); }

    void clear()
    {
        put(1 << m_min);
        m_codeSize = m_min + 1;
        m_next = (1 << m_min) + 2;
        m_previous = -1;
        m_length.assign(4096, 1);
    }
    void code(int code)
    {
        put(code);
        if (m_previous >= 0 && m_next < 4096) {
            m_length[size_t(m_next)] = m_length[size_t(m_previous)] + 1;
            if (++m_next == (1 << m_codeSize) && m_codeSize < 12)
                ++m_codeSize;
        }
        m_previous = code;
    }
    // A run of colour 0: each new code one pixel longer than the last, then
    // the longest code over and over, the last code cut to the rest.
    void run(qint64 pixels)
    {
        code(0);
        qint64 left = pixels - 1;
        const int firstEntry = (1 << m_min) + 2;
        while (left > 0) {
            const qint64 longer = m_length[size_t(m_previous)] + 1;
            if (m_next < 4096 && longer <= left) {
                code(m_next);
                left -= longer;
                continue;
            }
            const qint64 longest = m_length[size_t(m_next - 1)];
            const qint64 take = std::min(left, longest);
            code(take == 1 ? 0 : int(firstEntry + take - 2));
            left -= take;
        }
    }
    QByteArray finish()
    {
        put((1 << m_min) + 1);
        if (m_bits > 0)
            m_out += char(m_held & 0xff);
        return m_out;
    }

private:
    void put(int code)
    {
        m_held |= quint32(code) << m_bits;
        m_bits += m_codeSize;
        while (m_bits >= 8) {
            m_out += char(m_held & 0xff);
            m_held >>= 8;
            m_bits -= 8;
        }
    }

    int m_min;
    int m_codeSize;
    int m_next = 0;
    int m_previous = -1;
    std::vector<qint64> m_length;
    QByteArray m_out;
    quint32 m_held = 0;
    int m_bits = 0;
};

inline QByteArray subBlocks(const QByteArray& data)
{
    QByteArray out;
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        out += char(part.size());
        out += part;
    }
    return out + '\0';
}
} // namespace detail

// One GIF frame: its size, and the pixels its LZW data expands to (one run
// of colour 0; 0 for as many as the frame holds).
struct GifFrame
{
    QSize size;
    qint64 pixels = 0;
};

// A GIF of four colours on that logical screen.
inline QByteArray gifPicture(const QSize& screen, const QList<GifFrame>& frames)
{
    using namespace detail;
    QByteArray gif("GIF89a");
    gif += littleEndian16(screen.width()) + littleEndian16(screen.height());
    gif += QByteArray("\x81\x00\x00", 3);  // a global table of four colours
    gif += QByteArray("\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff", 12);
    for (const GifFrame& frame : frames) {
        gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(frame.size.width())
               + littleEndian16(frame.size.height()) + '\0';
        gif += '\x02';
        LzwWriter lzw(2);
        lzw.run(frame.pixels > 0 ? frame.pixels : qint64(frame.size.width()) * frame.size.height());
        gif += subBlocks(lzw.finish());
    }
    return gif + ';';
}

// ---------------------------------------------------------------- other formats

// An icon (or, cursor, a cursor) whose one directory entry says 16 x 16 and
// whose data is that PNG.
inline QByteArray iconOfPng(const QByteArray& png, bool cursor)
{
    using namespace detail;
    QByteArray ico = littleEndian16(0) + littleEndian16(cursor ? 2 : 1) + littleEndian16(1);
    ico += QByteArray("\x10\x10\x00\x00", 4) + littleEndian16(1) + littleEndian16(32);
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(png.size()), length.data());
    QByteArray offset(4, '\0');
    qToLittleEndian(quint32(6 + 16), offset.data());
    return ico + length + offset + png;
}

// The SVG in UTF-7 as its declaration says, every "<" after it written
// "+ADw-" and every "+" "+-": an XML reader reads back the same document.
inline QByteArray utf7Svg(const QByteArray& svg)
{
    QByteArray body = svg;
    body.replace('+', "+-");
    body.replace("<", "+ADw-");
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + body;
}

inline QByteArray svgDrawing(const QSize& size, const QByteArray& inner)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
           + QByteArray::number(size.width()) + "\" height=\"" + QByteArray::number(size.height()) + "\">" + inner
           + "</svg>";
}

// A gzip member of one stored block holding that text, its trailer left off
// (its length would hold NULs): no NUL byte anywhere, for a text of 256 to
// 65279 bytes whose length has no zero byte.
inline QByteArray gzipWithoutNul(const QByteArray& text)
{
    QByteArray gz("\x1f\x8b\x08\x01\x01\x01\x01\x01\x02\x03\x01", 11);  // text flag, a time, stored, final
    QByteArray length(2, '\0');
    qToLittleEndian(quint16(text.size()), length.data());
    QByteArray inverse(2, '\0');
    qToLittleEndian(quint16(~quint16(text.size())), inverse.data());
    return gz + length + inverse + text;
}

// A grey PNG of 1 x 1 whose image data inflates to that many bytes: its
// row, then zeros that a reader would inflate after it.
inline QByteArray pngWithDataPastItsRows(qint64 inflated)
{
    using namespace detail;
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", bigEndian(1) + bigEndian(1) + QByteArray("\x08\x00\x00\x00\x00", 5));
    png += pngChunk("IDAT", deflatedRepeats(zeros, inflated / zeros.size()));
    return png + pngChunk("IEND", QByteArray());
}

// A small PNG with that many compressed texts of 8 MB of zeros each, which
// a reader inflates one by one.
inline QByteArray pngWithCompressedTexts(int count)
{
    using namespace detail;
    const QByteArray whole = compactPng(QSize(30, 20));
    const QByteArray text = deflatedRepeats(QByteArray(7999000, '\0'), 1);
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += pngChunk("zTXt", "t" + QByteArray::number(i) + QByteArray(2, '\0') + text);
    const int afterHeader = 8 + 12 + 13;
    return whole.left(afterHeader) + chunks + whole.mid(afterHeader);
}

// A JPEG of that size, of as many scans as it has plus extraScans copies of
// its last (progressive when there are any).
inline QByteArray jpegPicture(const QSize& size, int extraScans = 0)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(extraScans > 0);
    writer.write(picture);
    if (extraScans == 0)
        return jpeg;
    const int lastScan = jpeg.lastIndexOf("\xff\xda");
    const int end = jpeg.lastIndexOf("\xff\xd9");
    return jpeg.left(end) + jpeg.mid(lastScan, end - lastScan).repeated(extraScans) + jpeg.mid(end);
}

// ---------------------------------------------------------------- the table

// A picture from outside that costs far more than its bytes, or is broken,
// or is honest at the caps: what the one decoder makes of it.
struct HostilePicture
{
    QByteArray name;
    QByteArray bytes;
    QSize shown;   // empty: no picture
    bool refused;  // refused before decoding, rather than no picture
};

// A picture file on this machine, for an SVG to name; it lasts the process.
inline QString localPictureFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("local.png"));
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(compactPng(QSize(40, 20)));
    return path;
}

inline QList<HostilePicture> makeHostilePictures()
{
    const QString localPicture = localPictureFile();
    const QSize big(12000, 12000);
    const QByteArray bigPng = compactPng(big);
    const QByteArray bigColourPng = compactPng(big, 0, true);
    const QByteArray fullRect = "<rect width=\"6000\" height=\"6000\" fill=\"red\"/>";
    const QByteArray small = svgDrawing(QSize(40, 20), "<rect width=\"40\" height=\"20\" fill=\"red\"/>");
    QByteArray padded = compactPng(QSize(30, 20));
    padded += QByteArray(10 * 1024 * 1024 + 1 - padded.size(), '\0');
    QByteArray wrapped = small;  // a length whose bytes are not zero
    wrapped += QByteArray(300 - wrapped.size(), ' ');
    const QByteArray whole = compactPng(QSize(300, 200));
    QList<HostilePicture> rows{
        {"tiny SVG of 12000 x 12000", svgDrawing(big, "<rect width=\"12000\" height=\"12000\"/>"), QSize(), true},
        {"SVG sized by its view box",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 12000 12000\"/>", QSize(), true},
        {"small PNG of 12000 x 12000", bigPng, QSize(), true},
        {"small SVG", small, QSize(), true},
        {"SVG that draws another picture",
         svgDrawing(QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\"data:image/png;base64,"
                                       + bigPng.toBase64() + "\"/>"),
         QSize(), true},
        {"SVG with an entity",
         "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">]>"
             + svgDrawing(QSize(40, 20), "<text>&a;</text>"),
         QSize(), true},
        {"UTF-7 SVG with an embedded picture",
         utf7Svg(svgDrawing(QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\"data:image/png;base64,"
                                               + bigPng.toBase64() + "\"/>")),
         QSize(), true},
        {"UTF-7 SVG with a local file",
         utf7Svg(svgDrawing(QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\""
                                               + QFile::encodeName(localPicture) + "\"/>")),
         QSize(), true},
        {"SVG of 1000 full-size elements", svgDrawing(QSize(6000, 6000), fullRect.repeated(1000)), QSize(), true},
        {"compressed SVG", qCompress(svgDrawing(big, QByteArray())).mid(4).prepend("\x1f\x8b\x08\x00"), QSize(),
         true},
        {"gzip stream without a NUL byte", gzipWithoutNul(wrapped), QSize(), true},
        {"ICO of a 12000 x 12000 PNG entry", iconOfPng(bigColourPng, false), QSize(), true},
        {"CUR of a 12000 x 12000 PNG entry", iconOfPng(bigColourPng, true), QSize(), true},
        {"GIF screen of 12000 x 12000", gifPicture(big, {{QSize(1, 1)}}), QSize(), true},
        {"GIF frame of 65535 x 65535 on a 10 x 10 screen",
         gifPicture(QSize(10, 10), {{QSize(65535, 65535)}}), QSize(), true},
        {"GIF second frame whose LZW data runs past the caps",
         gifPicture(QSize(100, 100), {{QSize(100, 100)}, {QSize(100, 100), qint64(1000) * 1000 * 1000}}), QSize(),
         true},
        {"GIF frame whose LZW data runs past the caps",
         gifPicture(QSize(10, 10), {{QSize(6000, 6000), qint64(1000) * 1000 * 1000}}), QSize(), true},
        {"PNG padded past 10 MB", padded, QSize(), true},
        {"PNG whose data inflates 256 MB past its rows", pngWithDataPastItsRows(qint64(256) << 20), QSize(), true},
        {"PNG of 100 compressed texts", pngWithCompressedTexts(100), QSize(), true},
        {"JPEG of 200 scans", jpegPicture(QSize(2000, 2000), 190), QSize(), true},
        {"JPEG at the bound", jpegPicture(QSize(6000, 6000)), QSize(6000, 6000), false},
        {"truncated PNG", whole.left(whole.size() / 2), QSize(), false},
        {"PNG at the bound", compactPng(QSize(6000, 6000)), QSize(6000, 6000), false},
        {"colour PNG at the bound", compactPng(QSize(6000, 6000), 0, true), QSize(6000, 6000), false},
        {"GIF at the bound", gifPicture(QSize(6000, 6000), {{QSize(6000, 6000)}}), QSize(6000, 6000), false},
    };
    return rows;
}

// Made once a process: some take seconds to make.
inline const QList<HostilePicture>& hostilePictures()
{
    static const QList<HostilePicture> rows = makeHostilePictures();
    return rows;
}

// ---------------------------------------------------------------- cost

// What the process has held at most since the last reset, in MiB; the reset
// starts a new peak (Linux's clear_refs), so a step's own peak is read.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

inline qint64 peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+)")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() / 1024 : -1;
}

// An honest picture at the 6000 x 6000 cap, decoded at 32 bits a pixel
// (137 MiB) and copied once, with room to spare.
const qint64 kHonestPeakMiB = 300;

// A step's peak memory over what the process held before it, and its time,
// printed for the record.
struct StepCost
{
    qint64 peakMiB = 0;
    qint64 msecs = 0;
};

template <typename Step>
StepCost measuredStep(const QByteArray& what, Step step)
{
    resetPeakMemory();
    const qint64 before = peakMemoryMiB();
    QElapsedTimer timer;
    timer.start();
    step();
    StepCost cost{peakMemoryMiB() - before, timer.elapsed()};
    qInfo("%s: peak +%lld MiB, %lld ms", what.constData(), cost.peakMiB, cost.msecs);
    return cost;
}

} // namespace TestKit

#endif
