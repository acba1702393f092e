#ifndef TESTKIT_HOSTILEPICTURES_H
#define TESTKIT_HOSTILEPICTURES_H

#include <QByteArray>
#include <QSize>
#include <QtEndian>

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
} // namespace detail

// A whole black-and-white PNG of that size in a few kilobytes: one bit a
// pixel, every row alike, so it decodes to the full size. dotsPerMetre 0
// leaves the resolution out.
inline QByteArray compactPng(const QSize& size, int dotsPerMetre = 0)
{
    using namespace detail;
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    header += QByteArray("\x01\x00\x00\x00\x00", 5);  // 1 bit grey, deflate, no filter, no interlace
    const QByteArray row = QByteArray(1 + (size.width() + 7) / 8, '\0');
    QByteArray pixels;
    pixels.reserve(row.size() * size.height());
    for (int y = 0; y < size.height(); ++y)
        pixels += row;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", header);
    if (dotsPerMetre > 0)
        png += pngChunk("pHYs", bigEndian(quint32(dotsPerMetre)) + bigEndian(quint32(dotsPerMetre)) + '\x01');
    png += pngChunk("IDAT", qCompress(pixels, 9).mid(4));  // qCompress puts the length first
    png += pngChunk("IEND", QByteArray());
    return png;
}

// A picture of a hundred bytes that would decode to that size.
inline QByteArray compactSvg(const QSize& size)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + QByteArray::number(size.width())
           + "\" height=\"" + QByteArray::number(size.height()) + "\"/>";
}

} // namespace TestKit

#endif
