// A child program of tst_shell: the canvas takes the seller's two picture
// files, and the program quits while they decode, as the program quits: its
// event loop ends, its application goes and main returns. With
// TALLOWDESK_WIDE_EXIT set, the process does not end before the picture works
// have: their last steps would run after Qt's global objects have gone.
//   picturequit <picture> <picture>
// Prints "decoding at quit: <works begun> copies: <copies written>" to stdout.
#include "diagramscene.h"
#include "picturework.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {
// What is left of the picture works once main has returned. A work is
// counted until its result is handed over or dropped, and its owner, the
// scene, is gone by then: left to themselves, the works end soon; the wait
// is bounded all the same.
void waitForPictureWorks()
{
    for (int turns = 0; turns < 6000 && ZORVA::Print::pictureWorksRunningForTesting() > 0; ++turns)
        ::usleep(10 * 1000);
}
} // namespace

int main(int argc, char* argv[])
{
    // Before Qt makes any of its global objects, so it runs after they are gone.
    if (qEnvironmentVariableIsSet("TALLOWDESK_WIDE_EXIT"))
        std::atexit(waitForPictureWorks);
    if (argc < 3) {
        std::fprintf(stderr, "usage: picturequit <picture> <picture>\n");
        return 2;
    }
    std::atomic<int> begun{0};
    int begunAtQuit = -1;
    QString copies;
    {
        QApplication app(argc, argv);
        // The program quits as soon as a picture has begun decoding.
        ZORVA::Print::setPictureWorkGateForTesting([&] {
            if (++begun == 1)
                QMetaObject::invokeMethod(&app, [&] {
                    begunAtQuit = begun;
                    QCoreApplication::quit();
                }, Qt::QueuedConnection);
        });
        ZORVA::Print::DiagramScene scene;
        copies = scene.cacheFolder();
        scene.imageInserted(QString::fromLocal8Bit(argv[1]), QStringLiteral("PICTURE"));
        scene.imageInserted(QString::fromLocal8Bit(argv[2]), QStringLiteral("PICTURE"));
        app.exec();
    }
    ZORVA::Print::setPictureWorkGateForTesting({});
    int written = 0;
    for (QDirIterator it(copies, QDir::Files); it.hasNext(); it.next())
        ++written;
    std::printf("decoding at quit: %d copies: %d\n", begunAtQuit, written);
    std::fflush(stdout);
    return 0;
}
