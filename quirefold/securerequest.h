#ifndef ZORVA_PRINT_SECUREREQUEST_H
#define ZORVA_PRINT_SECUREREQUEST_H

#include "quirefold_global.h"
#include "HttpBase/securepost.h"

#include <QByteArray>
#include <QImage>
#include <QNetworkRequest>
#include <QSize>
#include <QUrl>

class QNetworkReply;

namespace ZORVA {
namespace Print {

// Only web addresses are fetched, never files or resources.
bool isWebAddress(const QUrl& url);

// The most a picture download may bring, and the most pixels a downloaded
// picture may decode to (a 300 dpi scan of the largest template), each side
// no more than a picture side (kMaxPictureSide).
const qint64 kMaxDownloadBytes = 10 * 1024 * 1024;
const qint64 kMaxDownloadPixels = 6000 * 6000;

// Ends a picture download as soon as its announced length or the bytes come
// in pass kMaxDownloadBytes, or its headers show an encoded body; its
// finished reply then holds no picture.
QUIREFOLD_EXPORT void capDownload(QNetworkReply* reply);
// The bytes of a finished picture download, for decodePicture where the
// reply cannot go; empty with refused set when capDownload cut it or its
// body came encoded.
QUIREFOLD_EXPORT QByteArray downloadedPictureBytes(QNetworkReply* reply, bool* refused = nullptr);
// The picture a finished download holds, null when it holds none within the
// caps. refused, when given, tells a download cut or encoded, or a picture
// too large, which a second attempt would only fetch again.
QUIREFOLD_EXPORT QImage downloadedPicture(QNetworkReply* reply, bool* refused = nullptr);
// The one decoder of pictures from outside (a reply, a download, a file
// saved from one). It takes PNG, JPEG, GIF and BMP only, no more than
// kMaxDownloadBytes, and refuses before any pixel is decoded a picture
// whose size past the caps is what the reader would allocate or work
// through (a GIF's screen, each frame, each frame's LZW expansion), and a
// picture whose bytes its walk cannot count as the reader will read them.
// So no picture costs more than an honest one at the caps. refused, when
// given, tells such a refusal apart from bytes that are no picture.
QUIREFOLD_EXPORT QImage decodePicture(const QByteArray& bytes, bool* refused = nullptr);
// The same for a file, of which no more than one byte past the cap is read.
QUIREFOLD_EXPORT QImage decodePictureFile(const QString& path, bool* refused = nullptr);

} // namespace Print
} // namespace ZORVA

#endif
