#ifndef TESTKIT_HOSTILEPICTURES_H
#define TESTKIT_HOSTILEPICTURES_H

#include <QBuffer>
#include <QColorSpace>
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
#include <unordered_map>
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

// GIF LZW codes written as Qt's reader takes them: its code size grows once
// its next free code reaches the size's reach, and stops growing at 4096
// codes.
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
        m_codeOfLength.assign(4097, -1);
        m_codeOfLength[1] = 0;
        m_longest = 1;
    }
    void code(int code)
    {
        put(code);
        if (m_previous >= 0 && m_next < 4096) {
            const int length = int(m_length[size_t(m_previous)] + 1);
            m_length[size_t(m_next)] = length;
            if (m_codeOfLength[size_t(length)] < 0)
                m_codeOfLength[size_t(length)] = m_next;
            m_longest = std::max(m_longest, length);
            if (++m_next >= (1 << m_codeSize) && m_codeSize < 12)
                ++m_codeSize;
        }
        m_previous = code;
    }
    // Just after a clear, a run of colour 0: each new code one pixel longer
    // than the last where it fits the code size, else the longest code so
    // far; once the table is full the longest over and over, the last code
    // cut to the rest.
    void run(qint64 pixels)
    {
        code(0);
        qint64 left = pixels - 1;
        while (left > 0) {
            const qint64 longer = m_length[size_t(m_previous)] + 1;
            if (m_next < 4096 && m_next < (1 << m_codeSize) && longer <= left) {
                code(m_next);
                left -= longer;
                continue;
            }
            const qint64 take = std::min<qint64>(left, m_longest);
            code(m_codeOfLength[size_t(take)]);
            left -= take;
        }
    }
    // Those colour indexes, as an encoder codes them: the longest string in
    // its table that the code size reaches, then a new entry of it and the
    // next index; a clear code once the table is full.
    void encode(const QByteArray& indexes)
    {
        std::unordered_map<int, int> table;
        int next = (1 << m_min) + 2;
        int string = -1;
        for (const char c : indexes) {
            const int index = quint8(c);
            if (string < 0) {
                string = index;
                continue;
            }
            const auto found = table.find(string << 8 | index);
            if (found != table.end() && found->second < (1 << m_codeSize)) {
                string = found->second;
                continue;
            }
            code(string);
            table[string << 8 | index] = next++;
            if (next == 4096) {
                clear();
                table.clear();
                next = (1 << m_min) + 2;
            }
            string = index;
        }
        if (string >= 0)
            code(string);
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
    std::vector<int> m_codeOfLength;  // a code of each length of a run
    int m_longest = 1;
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

// A GIF of one frame filling a screen of that size, of four colours: those
// LZW data of that minimum code size, after those blocks.
inline QByteArray gifOfLzw(const QSize& size, int minCodeSize, const QByteArray& lzw,
                           const QByteArray& before = QByteArray())
{
    using namespace detail;
    QByteArray gif("GIF89a");
    gif += littleEndian16(size.width()) + littleEndian16(size.height());
    gif += QByteArray("\x81\x00\x00", 3);
    gif += QByteArray("\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff", 12);
    gif += before;
    gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(size.width())
           + littleEndian16(size.height()) + '\0';
    return gif + char(minCodeSize) + subBlocks(lzw) + ';';
}

// LZW data that Qt's reader takes and expands to a run of that many pixels
// of colour 0, however it starts (before the run's clear code).
template <typename Start>
QByteArray lzwRun(int minCodeSize, qint64 pixels, Start start)
{
    detail::LzwWriter lzw(minCodeSize);
    start(lzw);
    lzw.run(pixels);
    return lzw.finish();
}

// How an encoder writes a GIF: colour indexes of so many bits (a table of
// as many colours), a minimum code size (0: the bits, at least 2), rows
// interlaced or not, index 0 transparent or not.
struct GifStyle
{
    int colourBits = 8;
    int minCodeSize = 0;
    bool interlaced = false;
    bool transparent = false;
};

// A picture of that size in colour indexes below 2^bits: a gradient through
// every index, and a disc.
inline QImage indexedPicture(const QSize& size, int bits, int shift = 0)
{
    QImage picture(size, QImage::Format_Indexed8);
    const int colours = 1 << bits;
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(i * 255 / std::max(1, colours - 1), (i * 37) & 0xff, 255 - i * 255 / std::max(1, colours - 1));
    picture.setColorTable(table);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const int dx = x - size.width() / 2 - shift;
            const int dy = y - size.height() / 2;
            const bool disc = dx * dx + dy * dy < size.height() * size.height() / 9;
            line[x] = uchar(disc ? colours - 1 : (x + y + shift) * colours / (size.width() + size.height()));
        }
    }
    return picture;
}

// An honest GIF as an encoder writes it: the screen of the pictures' size,
// each picture (all of one size) a frame with its own colour table, after a
// graphic control block of a tenth of a second; several loop for ever.
inline QByteArray encodedGif(const QList<QImage>& pictures, const GifStyle& style = GifStyle())
{
    using namespace detail;
    const QSize size = pictures.first().size();
    QByteArray gif("GIF89a");
    gif += littleEndian16(size.width()) + littleEndian16(size.height()) + QByteArray("\x00\x00\x00", 3);
    if (pictures.size() > 1)
        gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const int minCodeSize = style.minCodeSize > 0 ? style.minCodeSize : std::max(2, style.colourBits);
    QList<int> rows;  // in the order they are written
    for (int y = 0; y < size.height(); ++y)
        rows << y;
    if (style.interlaced) {
        rows.clear();
        const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const auto& pass : passes)
            for (int y = pass[0]; y < size.height(); y += pass[1])
                rows << y;
    }
    for (const QImage& picture : pictures) {
        gif += QByteArray("\x21\xf9\x04", 3) + char(style.transparent ? 0x09 : 0x08) + littleEndian16(10)
               + QByteArray(2, '\0');
        gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(size.width())
               + littleEndian16(size.height()) + char(0x80 | (style.interlaced ? 0x40 : 0) | (style.colourBits - 1));
        for (int i = 0; i < (1 << style.colourBits); ++i) {
            const QRgb colour = picture.color(i);
            gif += char(qRed(colour)) + QByteArray(1, char(qGreen(colour))) + char(qBlue(colour));
        }
        QByteArray indexes;
        for (const int y : rows)
            indexes += QByteArray(reinterpret_cast<const char*>(picture.constScanLine(y)), size.width());
        LzwWriter lzw(minCodeSize);
        lzw.encode(indexes);
        gif += char(minCodeSize) + subBlocks(lzw.finish());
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

// Those chunks put into a whole PNG of that size, after its header.
inline QByteArray pngWithChunks(const QSize& size, const QByteArray& chunks, bool colour = false)
{
    const QByteArray whole = compactPng(size, 0, colour);
    const int afterHeader = 8 + 12 + 13;
    return whole.left(afterHeader) + chunks + whole.mid(afterHeader);
}

// A small PNG with that many compressed texts of 8 MB of zeros each, which
// a reader inflates one by one; international ones (iTXt) flagged so.
inline QByteArray pngWithCompressedTexts(int count, bool international = false)
{
    using namespace detail;
    const QByteArray text = deflatedRepeats(QByteArray(7999000, '\0'), 1);
    QByteArray chunks;
    for (int i = 0; i < count; ++i) {
        const QByteArray keyword = "t" + QByteArray::number(i) + '\0';
        chunks += international ? pngChunk("iTXt", keyword + QByteArray("\x01\x00\x00\x00", 4) + text)
                                : pngChunk("zTXt", keyword + '\0' + text);
    }
    return pngWithChunks(QSize(30, 20), chunks);
}

// A PNG of 16 x 12 and 104 bytes whose one text chunk of that type ("tEXt",
// "zTXt" or "iTXt") says it holds 0x7ffffff0 bytes: what follows it, its
// image data and its end, are all it holds. A reader that believes the
// length allocates 2 GiB before it reads the chunk.
inline QByteArray pngWithTextClaim(const char* type)
{
    using namespace detail;
    QByteArray head = bigEndian(0x7ffffff0) + type + "Comment" + '\0';
    if (qstrcmp(type, "tEXt") != 0)
        head += QByteArray(qstrcmp(type, "zTXt") == 0 ? 1 : 4, '\0');  // method; flag, method, language, key
    const int whole = pngWithChunks(QSize(16, 12), head).size();
    return pngWithChunks(QSize(16, 12), head + QByteArray(std::max(0, 104 - whole), 'x'));
}

// A PNG as a photo program writes one: its colour profile, three
// compressed texts, and its XMP packet as a plain international text.
inline QByteArray pngWithProfileAndTexts(const QSize& size)
{
    using namespace detail;
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    QByteArray chunks = pngChunk("iCCP", QByteArray("sRGB", 5) + '\0' + qCompress(profile).mid(4));
    for (const char* text : {"Title", "Author", "Description"})
        chunks += pngChunk("zTXt", QByteArray(text) + '\0' + '\0' + qCompress(QByteArray(text).repeated(20)).mid(4));
    const QByteArray xmp = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta><?xpacket end=\"w\"?>";
    chunks += pngChunk("iTXt", QByteArray("XML:com.adobe.xmp", 18) + QByteArray(4, '\0') + xmp);
    return pngWithChunks(size, chunks, true);
}

// A 24-bit BMP stored top-down, as the format allows (its height negative):
// its first ten rows red, the rest blue.
inline QByteArray topDownBmp(const QSize& size)
{
    using namespace detail;
    auto littleEndian32 = [](qint32 value) {
        QByteArray out(4, '\0');
        qToLittleEndian(value, out.data());
        return out;
    };
    const int stride = (size.width() * 3 + 3) & ~3;
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y) {
        const QByteArray row = QByteArray(y < 10 ? "\x00\x00\xff" : "\xff\x00\x00", 3).repeated(size.width());
        pixels += row + QByteArray(stride - row.size(), '\0');
    }
    QByteArray bmp = "BM" + littleEndian32(14 + 40 + pixels.size()) + littleEndian32(0) + littleEndian32(14 + 40);
    bmp += littleEndian32(40) + littleEndian32(size.width()) + littleEndian32(-size.height());
    bmp += littleEndian16(1) + littleEndian16(24) + littleEndian32(0) + littleEndian32(pixels.size());
    bmp += littleEndian32(2835) + littleEndian32(2835) + littleEndian32(0) + littleEndian32(0);
    return bmp + pixels;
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
    using detail::LzwWriter;
    const QSize tiny(10, 10);
    const qint64 bomb = qint64(250) * 1000 * 1000;
    const auto noStart = [](LzwWriter&) {};
    const QByteArray gifPastTheBytes = encodedGif({indexedPicture(QSize(120, 80), 4)}, {4, 0, false, false});
    const QByteArray bmpPastTheBytes = topDownBmp(QSize(400, 300));
    const QByteArray jpegPastTheBytes = jpegPicture(QSize(64, 64));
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
        // Its image data claims more than the bytes held.
        {"truncated PNG", whole.left(whole.size() / 2), QSize(), true},
        {"PNG at the bound", compactPng(QSize(6000, 6000)), QSize(6000, 6000), false},
        {"colour PNG at the bound", compactPng(QSize(6000, 6000), 0, true), QSize(6000, 6000), false},
        {"GIF at the bound", gifPicture(QSize(6000, 6000), {{QSize(6000, 6000)}}), QSize(6000, 6000), false},
        // Bombs of ten by ten the reader would expand on its own terms: a
        // quarter of a milliard pixels, a second of work, in 90 KB.
        {"GIF of a code above the next free one", gifOfLzw(tiny, 2, lzwRun(2, bomb, [](LzwWriter& lzw) {
             lzw.code(0);
             lzw.code(7);
             lzw.clear();
         })),
         QSize(), true},
        {"GIF of a first code past the clear code", gifOfLzw(tiny, 2, lzwRun(2, bomb, [](LzwWriter& lzw) {
             lzw.code(6);
             lzw.clear();
         })),
         QSize(), true},
        {"GIF of minimum code size 0", gifOfLzw(tiny, 0, lzwRun(0, bomb, noStart)), QSize(), true},
        {"GIF of minimum code size 1 past the caps", gifOfLzw(tiny, 1, lzwRun(1, bomb, noStart)), QSize(), true},
        {"GIF frame behind an empty graphic control block",
         gifOfLzw(tiny, 2, lzwRun(2, bomb, noStart), QByteArray("!\xf9\x00\x05" "abcde\x00", 10)), QSize(), true},
        {"GIF frame behind an empty application block",
         gifOfLzw(tiny, 2, lzwRun(2, bomb, noStart), QByteArray("!\xff\x00\x05" "abcde\x00", 10)), QSize(), true},
        {"GIF of 9 MB of a code above the next free one",
         gifOfLzw(tiny, 2, lzwRun(2, qint64(24) * 1000 * 1000 * 1000, [](LzwWriter& lzw) {
             lzw.code(0);
             lzw.code(7);
             lzw.clear();
         })),
         QSize(), true},
        // GIFs as encoders write them.
        {"animated GIF", encodedGif({indexedPicture(QSize(120, 80), 8), indexedPicture(QSize(120, 80), 8, 20),
                                     indexedPicture(QSize(120, 80), 8, 40)}),
         QSize(120, 80), false},
        {"interlaced GIF", encodedGif({indexedPicture(QSize(120, 83), 4)}, {4, 0, true, false}), QSize(120, 83),
         false},
        {"transparent GIF", encodedGif({indexedPicture(QSize(120, 80), 4)}, {4, 0, false, true}), QSize(120, 80),
         false},
        {"GIF of two colours", encodedGif({indexedPicture(QSize(120, 80), 1)}, {1, 0, false, false}),
         QSize(120, 80), false},
        {"GIF of two colours, minimum code size 1", encodedGif({indexedPicture(QSize(120, 80), 1)}, {1, 1}),
         QSize(120, 80), false},
        {"GIF of 256 colours, a table filled many times", encodedGif({indexedPicture(QSize(1500, 1000), 8)}),
         QSize(1500, 1000), false},
        {"top-down BMP", topDownBmp(QSize(400, 300)), QSize(400, 300), false},
        {"PNG of a profile, three compressed texts and a plain one", pngWithProfileAndTexts(QSize(300, 200)),
         QSize(300, 200), false},
        {"PNG of 100 compressed international texts", pngWithCompressedTexts(100, true), QSize(), true},
        // Chunks and blocks that claim more than the bytes held, refused at
        // once without the memory a reader would take for them.
        {"PNG of a tEXt chunk claiming 2 GiB", pngWithTextClaim("tEXt"), QSize(), true},
        {"PNG of a zTXt chunk claiming 2 GiB", pngWithTextClaim("zTXt"), QSize(), true},
        {"PNG of an iTXt chunk claiming 2 GiB", pngWithTextClaim("iTXt"), QSize(), true},
        {"GIF of minimum code size 12", gifOfLzw(tiny, 12, lzwRun(12, 100, noStart)), QSize(), true},
        {"GIF whose data block runs past the bytes held", gifPastTheBytes.left(gifPastTheBytes.size() - 20),
         QSize(), true},
        {"GIF whose comment block runs past the bytes held",
         gifOfLzw(tiny, 2, lzwRun(2, 100, noStart), QByteArray("!\xfe\xf0" "abc", 6)), QSize(), true},
        {"GIF whose colour table runs past the bytes held", gifPicture(tiny, {{tiny}}).left(20), QSize(), true},
        {"BMP whose rows run past the bytes held", bmpPastTheBytes.left(bmpPastTheBytes.size() / 2), QSize(),
         true},
        {"JPEG whose table segment runs past the bytes held",
         jpegPastTheBytes.left(jpegPastTheBytes.indexOf("\xff\xdb") + 10), QSize(), true},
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
