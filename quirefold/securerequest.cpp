#include "securerequest.h"

#include "codeimagemaker.h"
#include "HttpBase/formbody.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QNetworkReply>
#include <QVariant>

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

// What the SVG decoder would read beyond the document: an entity (expanded
// by the parser) or another picture (decoded whole, at its own size). A
// document not in one byte per character (UTF-16) is not looked into.
bool svgReachesFurther(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return true;
    for (const char* mark : {"<!ENTITY", "<image", ":image"})
        if (bytes.contains(mark))
            return true;
    return false;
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

QImage downloadedPicture(QNetworkReply* reply, bool* refused)
{
    setRefused(refused, false);
    if (reply->property(kCutProperty).toBool() || Client::encodingRefused(reply)) {
        setRefused(refused, true);
        return QImage();
    }
    if (!reply->isReadable())
        return QImage();
    const QByteArray bytes = reply->read(kMaxDownloadBytes + 1);
    if (bytes.size() > kMaxDownloadBytes) {
        qDebug() << "download past" << kMaxDownloadBytes << "bytes not read:"
                 << Client::maskSecretText(reply->url().toString());
        setRefused(refused, true);
        return QImage();
    }
    return decodePicture(bytes, refused);
}

QImage decodePicture(const QByteArray& bytes, bool* refused)
{
    setRefused(refused, false);
    // gzip data (an svgz) would be inflated whole before its header is read.
    if (bytes.startsWith("\x1f\x8b")) {
        qDebug() << "picture not decoded: compressed data";
        setRefused(refused, true);
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format().startsWith("svg") && svgReachesFurther(bytes)) {
        qDebug() << "picture not decoded: an SVG that names entities or pictures";
        setRefused(refused, true);
        return QImage();
    }
    // The size is read from the header, before any pixel is decoded; an
    // SVG's from its width, height or view box.
    const QSize size = reader.size();
    if (!size.isValid())
        return QImage();
    if (!withinPictureCaps(size)) {
        qDebug() << "picture not decoded, too large:" << size;
        setRefused(refused, true);
        return QImage();
    }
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
    if (file.size() > kMaxDownloadBytes) {
        qDebug() << "picture file past" << kMaxDownloadBytes << "bytes not read:" << path;
        setRefused(refused, true);
        return QImage();
    }
    return decodePicture(file.read(kMaxDownloadBytes + 1), refused);
}

} // namespace Print
} // namespace ZORVA
