#ifndef ZORVA_PRINT_PICTUREWORK_H
#define ZORVA_PRINT_PICTUREWORK_H

#include "quirefold_global.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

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
// dropped; nothing waits for the work. owner lives on the GUI thread.
QUIREFOLD_EXPORT void pictureWork(QObject* owner, std::function<DecodedPicture()> work,
                                  std::function<void(const DecodedPicture&)> done);
// decodePicture / decodePictureFile off the GUI thread.
QUIREFOLD_EXPORT void decodePictureLater(QObject* owner, const QByteArray& bytes,
                                         std::function<void(const DecodedPicture&)> done);
QUIREFOLD_EXPORT void decodePictureFileLater(QObject* owner, const QString& path,
                                             std::function<void(const DecodedPicture&)> done);

// Called by the decoder at each decode; counts those made on the GUI thread.
void notePictureDecode();
// For tests: how many pictures were decoded on the GUI thread so far, and how
// many picture works are still running.
QUIREFOLD_EXPORT int guiThreadDecodesForTesting();
QUIREFOLD_EXPORT int pictureWorksRunningForTesting();

} // namespace Print
} // namespace ZORVA

#endif
