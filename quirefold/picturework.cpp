#include "picturework.h"

#include "securerequest.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QNetworkReply>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>

namespace ZORVA {
namespace Print {

namespace {

std::atomic<int> guiThreadDecodes{0};
std::atomic<int> running{0};

// Pictures have threads of their own: a few large decodes never starve
// other pool users, nor take every core.
QThreadPool* picturePool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(qBound(1, QThread::idealThreadCount() / 2, 2));
        // Left to the process's end: a decode still running then is
        // abandoned, not waited for.
        return made;
    }();
    return pool;
}

} // namespace

void pictureWork(QObject* owner, std::function<DecodedPicture()> work,
                 std::function<void(const DecodedPicture&)> done)
{
    Q_ASSERT(owner && owner->thread() == QThread::currentThread());
    // The watcher is the owner's child: when the owner goes, so does the
    // watcher, and the result is never delivered.
    auto* watcher = new QFutureWatcher<DecodedPicture>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
        const DecodedPicture result = watcher->future().resultCount() > 0 ? watcher->result() : DecodedPicture();
        watcher->deleteLater();
        done(result);
    });
    ++running;
    watcher->setFuture(QtConcurrent::run(picturePool(), [work] {
        DecodedPicture result = work();
        --running;
        return result;
    }));
}

void decodePictureLater(QObject* owner, const QByteArray& bytes,
                        std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    pictureWork(owner, [bytes, after] {
        DecodedPicture result;
        result.image = decodePicture(bytes, &result.refused);
        if (after)
            after(result);
        return result;
    }, std::move(done));
}

void decodePictureFileLater(QObject* owner, const QString& path,
                            std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    pictureWork(owner, [path, after] {
        DecodedPicture result;
        result.image = decodePictureFile(path, &result.refused);
        if (after)
            after(result);
        return result;
    }, std::move(done));
}

void decodeDownloadLater(QObject* owner, QNetworkReply* reply,
                         std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    // A download cut past its cap or refused for its encoding was aborted,
    // and an aborted reply is no longer readable: it brings no bytes.
    const bool refused = Client::encodingRefused(reply);
    const QByteArray bytes = reply->isReadable() && !refused ? reply->read(kMaxDownloadBytes + 1) : QByteArray();
    pictureWork(owner, [bytes, refused, after] {
        DecodedPicture result;
        result.refused = refused;
        if (!bytes.isEmpty())
            result.image = decodePicture(bytes, &result.refused);
        if (after)
            after(result);
        return result;
    }, std::move(done));
}

QImage screenReady(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage ready = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ready.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(ready.constScanLine(y));
        for (int x = 0; x < ready.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return ready;
        }
    }
    // Opaque after all: taken as such, as the pixmap would take it.
    ready.reinterpretAsFormat(QImage::Format_RGB32);
    return ready;
}

void notePictureDecode()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        ++guiThreadDecodes;
}

int guiThreadDecodesForTesting()
{
    return guiThreadDecodes;
}

int pictureWorksRunningForTesting()
{
    return running;
}

} // namespace Print
} // namespace ZORVA
