#include "securerequest.h"

#include "codeimagemaker.h"
#include "HttpBase/formbody.h"

#include <QBuffer>
#include <QDebug>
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
}

QImage downloadedPicture(QNetworkReply* reply, bool* refused)
{
    setRefused(refused, false);
    if (reply->property(kCutProperty).toBool()) {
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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read from the header, before any pixel is decoded.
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

} // namespace Print
} // namespace ZORVA
