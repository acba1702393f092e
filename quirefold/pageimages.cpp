#include "pageimages.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace ZORVA {
namespace Print {

namespace {

// The fixed codes of deflate, bit-reversed as they go out first bit first.
struct FixedCodes
{
    quint16 symbol[288];
    quint8 symbolBits[288];
    quint16 lengthSymbol[259];
    quint8 lengthExtra[259];
    quint8 lengthExtraBits[259];

    FixedCodes()
    {
        for (int s = 0; s < 288; ++s) {
            int code;
            int bits;
            if (s < 144) {
                code = 0x30 + s;
                bits = 8;
            } else if (s < 256) {
                code = 0x190 + s - 144;
                bits = 9;
            } else if (s < 280) {
                code = s - 256;
                bits = 7;
            } else {
                code = 0xc0 + s - 280;
                bits = 8;
            }
            symbol[s] = quint16(reversed(quint32(code), bits));
            symbolBits[s] = quint8(bits);
        }
        static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int length = 0; length < 3; ++length) {
            lengthSymbol[length] = 0;
            lengthExtra[length] = 0;
            lengthExtraBits[length] = 0;
        }
        for (int length = 3; length <= 258; ++length) {
            int k = 28;
            while (base[k] > length)
                --k;
            lengthSymbol[length] = quint16(257 + k);
            lengthExtra[length] = quint8(length - base[k]);
            lengthExtraBits[length] = quint8(extra[k]);
        }
    }

    static quint32 reversed(quint32 value, int bits)
    {
        quint32 r = 0;
        for (int i = 0; i < bits; ++i)
            r |= ((value >> i) & 1u) << (bits - 1 - i);
        return r;
    }
};

const FixedCodes kCodes;
constexpr quint32 kDistanceFour = 0x18;  // distance code 3 (4 bytes back), 5 bits reversed
constexpr quint32 kAdlerBase = 65521;

quint32 crc32(quint32 crc, const uchar* data, size_t size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

template <typename T> T load(const uchar* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A PNG of one fixed-code deflate block whose only matches repeat the bytes
// four back, one pixel: long runs (the transparent ground, rules, bars) shrink
// to a few bits, and there is no search for matches. The buffers stay for the
// next page, as a run writes one page after another.
class PngWriter
{
public:
    // The file's bytes; valid until the next page on this thread.
    const std::vector<uchar>& encode(const QImage& page)
    {
        static thread_local std::vector<uchar> rows;
        static thread_local std::vector<uchar> out;
        const int width = page.width();
        const int height = page.height();
        const size_t rowBytes = size_t(width) * 4 + 1;
        rows.resize(rowBytes * size_t(height));
        filterRows(page, rows.data(), rowBytes);

        // Signature, IHDR, IDAT's length and type, data (every byte a 9-bit
        // literal at worst), IDAT's CRC, IEND.
        const size_t head = 8 + 25 + 8;
        out.resize(head + rows.size() + rows.size() / 8 + 64 + 4 + 12);
        uchar* png = out.data();
        std::memcpy(png, "\x89PNG\r\n\x1a\n", 8);
        uchar header[13] = {};
        qToBigEndian<quint32>(quint32(width), header);
        qToBigEndian<quint32>(quint32(height), header + 4);
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA
        uchar* end = chunk(png + 8, "IHDR", header, sizeof header);
        m_next = end + 8;
        deflate(rows.data(), rows.size());
        const size_t idat = size_t(m_next - (end + 8));
        end = chunk(end, "IDAT", nullptr, idat);
        end = chunk(end, "IEND", nullptr, 0);
        out.resize(size_t(end - png));
        return out;
    }

private:
    // Unpremultiplied RGBA rows, each behind filter 2 (minus the row above),
    // so a ground or a shape that goes on from row to row turns into zeros;
    // a pixel like the one above needs no work at all.
    static void filterRows(const QImage& page, uchar* rows, size_t rowBytes)
    {
        const int width = page.width();
        const QRgb* above = nullptr;
        for (int y = 0; y < page.height(); ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            uchar* line = rows + size_t(y) * rowBytes;
            line[0] = 2;
            uchar* out = line + 1;
            if (above && std::memcmp(pixels, above, rowBytes - 1) == 0) {
                std::memset(out, 0, rowBytes - 1);
            } else {
                for (int x = 0; x < width; ++x, out += 4) {
                    const QRgb p = pixels[x];
                    const QRgb q = above ? above[x] : 0;
                    if (p == q) {
                        std::memset(out, 0, 4);
                        continue;
                    }
                    uchar now[4];
                    uchar before[4];
                    toRgba(p, now);
                    toRgba(q, before);
                    for (int k = 0; k < 4; ++k)
                        out[k] = uchar(now[k] - before[k]);
                }
            }
            above = pixels;
        }
    }

    static void toRgba(QRgb premultiplied, uchar* out)
    {
        const uint alpha = premultiplied >> 24;
        const QRgb p = alpha == 0 ? 0 : alpha == 255 ? premultiplied : qUnpremultiply(premultiplied);
        out[0] = uchar(p >> 16);
        out[1] = uchar(p >> 8);
        out[2] = uchar(p);
        out[3] = uchar(alpha);
    }

    // A zlib stream of data; its check sum is counted as the tokens go out.
    void deflate(const uchar* data, size_t size)
    {
        *m_next++ = 0x78;  // deflate, 32 KiB window
        *m_next++ = 0x01;  // fastest; makes the header a multiple of 31
        put(1, 1);         // the last block
        put(1, 2);         // of fixed codes
        quint64 a = 1;
        quint64 b = 0;
        int tokens = 0;
        size_t i = 0;
        while (i < size) {
            size_t run = 0;
            if (i >= 4) {
                const size_t most = std::min<size_t>(258, size - i);
                while (run + 8 <= most && load<quint64>(data + i + run) == load<quint64>(data + i + run - 4))
                    run += 8;
                while (run < most && data[i + run] == data[i + run - 4])
                    ++run;
            }
            if (run >= 3) {
                put(kCodes.symbol[kCodes.lengthSymbol[run]], kCodes.symbolBits[kCodes.lengthSymbol[run]]);
                put(kCodes.lengthExtra[run], kCodes.lengthExtraBits[run]);
                put(kDistanceFour, 5);
                if (load<quint32>(data + i - 4) == 0) {
                    b += run * a;
                } else {
                    for (size_t k = 0; k < run; ++k) {
                        a += data[i + k];
                        b += a;
                    }
                }
                i += run;
            } else {
                put(kCodes.symbol[data[i]], kCodes.symbolBits[data[i]]);
                a += data[i];
                b += a;
                ++i;
            }
            // 64 bits hold 256 tokens of 258 bytes each before the modulo.
            if (++tokens == 256) {
                a %= kAdlerBase;
                b %= kAdlerBase;
                tokens = 0;
            }
        }
        put(kCodes.symbol[256], kCodes.symbolBits[256]);
        if (m_count > 0)
            *m_next++ = uchar(m_bits);
        qToBigEndian<quint32>(quint32(((b % kAdlerBase) << 16) | (a % kAdlerBase)), m_next);
        m_next += 4;
    }

    void put(quint32 value, int bits)
    {
        m_bits |= quint64(value) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            *m_next++ = uchar(m_bits);
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // Writes length, type, data (copied unless it already stands after the
    // type) and CRC at at; returns the end.
    static uchar* chunk(uchar* at, const char* type, const uchar* data, size_t size)
    {
        qToBigEndian<quint32>(quint32(size), at);
        std::memcpy(at + 4, type, 4);
        if (data && size > 0)
            std::memcpy(at + 8, data, size);
        qToBigEndian<quint32>(crc32(0, at + 4, size + 4), at + 8 + size);
        return at + 12 + size;
    }

    uchar* m_next = nullptr;
    quint64 m_bits = 0;
    int m_count = 0;
};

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

QString PageImages::tradeFolder(const QString& workingFolder, const QString& tradeId)
{
    if (!isSafeTradeId(tradeId)) {
        qDebug() << "page images: trade id refused:" << tradeId;
        return QString();
    }
    const QString folder = QDir(workingFolder).filePath(QStringLiteral("~temp/") + tradeId);
    if (!QDir().mkpath(folder)) {
        qDebug() << "page images: cannot make" << folder;
        return QString();
    }
    return folder;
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
    const QImage premultiplied = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<uchar>& png = PngWriter().encode(premultiplied);
    const auto size = qint64(png.size());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(reinterpret_cast<const char*>(png.data()), size) != size || !out.flush()) {
        qDebug() << "page image not written:" << file << out.errorString();
        return false;
    }
    return true;
}

} // namespace Print
} // namespace ZORVA
