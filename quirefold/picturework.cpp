#include "picturework.h"

#include "securerequest.h"

#include "HttpBase/securepost.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMutex>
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

QMutex gateMutex;
std::function<void()> workGate;

void passGate()
{
    std::function<void()> gate;
    {
        QMutexLocker lock(&gateMutex);
        gate = workGate;
    }
    if (gate)
        gate();
}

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
        passGate();
        DecodedPicture result = work();
        --running;
        return result;
    }));
}

void decodePictureLater(QObject* owner, const QByteArray& bytes,
                        std::function<void(const DecodedPicture&)> done)
{
    pictureWork(owner, [bytes] {
        DecodedPicture result;
        result.image = decodePicture(bytes, &result.refused);
        return result;
    }, std::move(done));
}

void decodePictureFileLater(QObject* owner, const QString& path,
                            std::function<void(const DecodedPicture&)> done)
{
    pictureWork(owner, [path] {
        DecodedPicture result;
        result.image = decodePictureFile(path, &result.refused);
        return result;
    }, std::move(done));
}

QImage readyForPixmap(const QImage& image)
{
    if (image.isNull())
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage ready = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An opaque picture with an alpha channel is kept without it, as the
    // pixmap would after looking at every pixel.
    for (int y = 0; y < ready.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(ready.constScanLine(y));
        for (int x = 0; x < ready.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return ready;
        }
    }
    ready.reinterpretAsFormat(QImage::Format_RGB32);
    return ready;
}

QByteArray downloadedPictureBytes(QNetworkReply* reply, bool* refused)
{
    // capDownload marks a reply it cut with this property.
    const bool cut = reply->property("downloadCut").toBool() || Client::encodingRefused(reply);
    if (refused)
        *refused = cut;
    if (cut || !reply->isReadable())
        return QByteArray();
    // One byte past the cap is enough for the decoder to refuse it.
    return reply->read(kMaxDownloadBytes + 1);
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

void setPictureWorkGateForTesting(std::function<void()> gate)
{
    QMutexLocker lock(&gateMutex);
    workGate = std::move(gate);
}

} // namespace Print
} // namespace ZORVA
