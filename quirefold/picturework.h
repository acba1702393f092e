#ifndef ZORVA_PRINT_PICTUREWORK_H
#define ZORVA_PRINT_PICTUREWORK_H

#include "quirefold_global.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QNetworkReply;
class QObject;

namespace ZORVA {
namespace Print {

// What a picture's work off the GUI thread hands back: the decoded picture
// (null when there is none), whether the decoder refused it, and the path of
// a copy the work wrote, if it wrote one.
struct DecodedPicture {
    QImage image;
    bool refused = false;
    QString copy;
};

// Runs work on the picture threads and hands its result to done on owner's
// thread. When owner has gone by then, done never runs and the result is
// dropped; nothing waits for the work. owner's thread runs an event loop.
// Once the program ends (endPictureThreads, or its application object goes),
// no work starts any more and the threads are waited for, bounded.
QUIREFOLD_EXPORT void pictureWork(QObject* owner, std::function<DecodedPicture()> work,
                                  std::function<void(const DecodedPicture&)> done);
// What to do with a decoded picture on the picture thread before done has
// it (scale it, write a copy); may be empty. Skipped once the program is
// ending: a work makes no Qt call after its decode then, so every step that
// follows a decode belongs here, never inside the work.
using PictureStep = std::function<void(DecodedPicture&)>;
// The program is ending: a work of its own makes no Qt call any more.
QUIREFOLD_EXPORT bool pictureThreadsClosing();
// The program ends with exitCode once its event loop is over, while its
// application still stands: no work starts, and the ones running are waited
// for, bounded. One still running past the bound ends with the process, which
// then ends at once with exitCode, never destroying Qt's global objects under
// it. A program that does not call this has its application's going end the
// threads the same way, as failed when a work outlasts the wait.
QUIREFOLD_EXPORT void endPictureThreads(int exitCode);

// decodePicture / decodePictureFile off the GUI thread, then after.
QUIREFOLD_EXPORT void decodePictureLater(QObject* owner, const QByteArray& bytes,
                                         std::function<void(const DecodedPicture&)> done,
                                         PictureStep after = PictureStep());
QUIREFOLD_EXPORT void decodePictureFileLater(QObject* owner, const QString& path,
                                             std::function<void(const DecodedPicture&)> done,
                                             PictureStep after = PictureStep());
// downloadedPicture off the GUI thread: the finished reply's bytes are taken
// here, decoded there. A reply cut or ended without bytes hands done no
// picture; one refused for its encoding, no picture and refused.
QUIREFOLD_EXPORT void decodeDownloadLater(QObject* owner, QNetworkReply* reply,
                                          std::function<void(const DecodedPicture&)> done,
                                          PictureStep after = PictureStep());

// The picture in the format a pixmap keeps it in, made on the picture
// threads, so QPixmap::fromImage on the GUI thread neither converts nor scans
// a large one.
QUIREFOLD_EXPORT QImage readyForPixmap(const QImage& image);

// Called by the decoder at each decode; counts those made on the GUI thread.
void notePictureDecode();
// For tests: how many pictures were decoded on the GUI thread so far, and how
// many picture works are still running or have a result not yet handed over
// or dropped.
QUIREFOLD_EXPORT int guiThreadDecodesForTesting();
QUIREFOLD_EXPORT int pictureWorksRunningForTesting();
// For tests: how long the ending program waits for works still running;
// a negative value restores the bound of one decode at the caps.
QUIREFOLD_EXPORT void setPictureClosingWaitForTesting(int milliseconds);
// For tests: runs on the picture thread before each work, so a test can hold
// a work where it is; an empty function takes it away.
QUIREFOLD_EXPORT void setPictureWorkGateForTesting(std::function<void()> gate);

} // namespace Print
} // namespace ZORVA

#endif
