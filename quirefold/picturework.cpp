#include "picturework.h"

#include "securerequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ZORVA {
namespace Print {

namespace {

std::atomic<int> guiThreadDecodes{0};
std::atomic<int> running{0};
// Set once the program quits: no work starts, and none writes a copy.
std::atomic<bool> closing{false};

// The most the quitting program waits for the works still running: an
// honest decode at the caps (a progressive 6000 x 6000 JPEG) takes 2-3.5 s
// on one core, and a loaded machine stretches it; the steps after are skipped.
const int kClosingWaitMs = 15000;
std::atomic<int> closingWaitMs{kClosingWaitMs};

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

QThreadPool* picturePool();

// The picture threads end before the program does: a work still running
// when Qt's global objects go (its image reader and writer plug-ins among
// them) would meet them gone. Works not yet started end at once, running
// ones skip their steps after the decode, and the wait is bounded by one
// decode at the caps; a decode that outlasts it ends with the process, which
// then goes without destroying anything a work could still touch.
void closeWithExitCode(int exitCode)
{
    closing = true;
    if (picturePool()->waitForDone(closingWaitMs))
        return;
    qWarning() << "picture work still running as the program ends: ending at once";
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// A program that did not end its picture threads itself ends them as its
// application goes; it ends at once as failed if a work outlasts the wait,
// as the code it was to end with is not known there.
void closePictureThreads()
{
    closeWithExitCode(EXIT_FAILURE);
}

// Pictures have threads of their own: a few large decodes never starve
// other pool users, nor take every core.
QThreadPool* picturePool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(qBound(1, QThread::idealThreadCount() / 2, 2));
        // Closed as the application goes, whichever way its program ends
        // (an event loop may run and end more than once before).
        qAddPostRoutine(closePictureThreads);
        return made;
    }();
    return pool;
}

// A decode's step after it (its copy among them) is skipped once the program
// is ending: nothing would take the result, and the writer may be gone.
void finishPicture(DecodedPicture& result, const PictureStep& after)
{
    if (after && !closing)
        after(result);
}

} // namespace

bool pictureThreadsClosing()
{
    return closing;
}

void endPictureThreads(int exitCode)
{
    closeWithExitCode(exitCode);
}

void pictureWork(QObject* owner, std::function<DecodedPicture()> work,
                 std::function<void(const DecodedPicture&)> done)
{
    Q_ASSERT(owner && owner->thread() == QThread::currentThread());
    // The program is ending: the result would reach nobody.
    if (closing)
        return;
    // The watcher is the owner's child: when the owner goes, so does the
    // watcher, and the result is never delivered.
    auto* watcher = new QFutureWatcher<DecodedPicture>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
        const DecodedPicture result = watcher->future().resultCount() > 0 ? watcher->result() : DecodedPicture();
        watcher->deleteLater();
        done(result);
    });
    // Running until its work is done and its result handed over or dropped,
    // so a test that waits for none running sees every result applied.
    ++running;
    auto left = std::make_shared<std::atomic<int>>(2);
    const auto release = [left] {
        if (--*left == 0)
            --running;
    };
    QObject::connect(watcher, &QObject::destroyed, release);
    watcher->setFuture(QtConcurrent::run(picturePool(), [work, release] {
        // The gate stands for a decode under way: a work held there when the
        // program begins to end goes on as a long decode would.
        DecodedPicture result;
        if (!closing) {
            passGate();
            result = work();
        }
        release();
        return result;
    }));
}

void decodePictureLater(QObject* owner, const QByteArray& bytes,
                        std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    pictureWork(owner, [bytes, after] {
        DecodedPicture result;
        result.image = decodePicture(bytes, &result.refused);
        finishPicture(result, after);
        return result;
    }, std::move(done));
}

void decodePictureFileLater(QObject* owner, const QString& path,
                            std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    pictureWork(owner, [path, after] {
        DecodedPicture result;
        result.image = decodePictureFile(path, &result.refused);
        finishPicture(result, after);
        return result;
    }, std::move(done));
}

void decodeDownloadLater(QObject* owner, QNetworkReply* reply,
                         std::function<void(const DecodedPicture&)> done, PictureStep after)
{
    bool refused = false;
    const QByteArray bytes = downloadedPictureBytes(reply, &refused);
    pictureWork(owner, [bytes, refused, after] {
        DecodedPicture result;
        result.refused = refused;
        if (!bytes.isEmpty())
            result.image = decodePicture(bytes, &result.refused);
        finishPicture(result, after);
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
    for (int y = 0; y < ready.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(ready.constScanLine(y));
        for (int x = 0; x < ready.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return ready;
        }
    }
    // Opaque after all: kept without its alpha channel, as the pixmap would
    // after looking at every pixel.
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

void setPictureClosingWaitForTesting(int milliseconds)
{
    closingWaitMs = milliseconds < 0 ? kClosingWaitMs : milliseconds;
}

void setPictureWorkGateForTesting(std::function<void()> gate)
{
    QMutexLocker lock(&gateMutex);
    workGate = std::move(gate);
}

} // namespace Print
} // namespace ZORVA
