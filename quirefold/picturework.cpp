#include "picturework.h"

#include "securerequest.h"

#include <QCoreApplication>
#include <QFutureWatcher>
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
