// A child program of tst_shell that quits while pictures decode, as the
// program quits: its event loop ends, its picture threads are ended and its
// application goes.
//   picturequit <picture> <picture>
// The canvas takes the seller's two picture files and the program quits as
// soon as one has begun decoding. With TALLOWDESK_WIDE_EXIT set, the process
// does not end before the picture works have: their last steps would run
// after Qt's global objects have gone. Prints "decoding at quit: <works
// begun> copies: <copies written>" to stdout.
//   picturequit --packing <template file> <picture> <picture>
// A packing run of one trade whose two goods lines show the pictures; their
// decodes are held from their start until Qt's global objects have gone, far
// past the program's (shortened) wait for its picture works: the process
// must end on its own before it reaches them. Prints "packing: <works held>"
// to stdout when it returns from main.
#include "diagramscene.h"
#include "packinglistedit.h"
#include "waits.h"
#include "picturegate.h"
#include "picturework.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {
TestKit::PictureGate* heldDecodes = nullptr;

// What is left of the picture works once main has returned. A work is
// counted until its result is handed over or dropped, and its owner is gone
// by then: left to themselves, the works end soon; the wait is bounded all
// the same. Decodes held till now go on first.
void waitForPictureWorks()
{
    if (heldDecodes)
        heldDecodes->release();
    for (int turns = 0; turns < 6000 && ZORVA::Print::pictureWorksRunningForTesting() > 0; ++turns)
        ::usleep(10 * 1000);
}

int canvasQuit(int argc, char* argv[])
{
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

int packingQuit(int argc, char* argv[])
{
    int held = 0;
    {
        QApplication app(argc, argv);
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        QJsonObject templateObject = QJsonDocument::fromJson(file.readAll()).object();
        QJsonArray goods;
        for (int i = 3; i < 5; ++i)
            goods.append(QJsonObject{{"PRODUCTNAME", QStringLiteral("商品%1").arg(i)},
                                     {"PRODUCTCOUNT", "1"},
                                     {"TRANSACTIONPRICE", "10.00"},
                                     {"PICURL", QString::fromLocal8Bit(argv[i])}});
        QJsonArray trades{QJsonObject{{"ID", "70"},
                                      {"TRADEIDS", "100070"},
                                      {"DELCMPNAME", "中通快递"},
                                      {"EXPEWAYBILLNUM", "7370"},
                                      {"EXPNETID", "1502"},
                                      {"CUSTOMERNAME", "张三"},
                                      {"ORDERLIST", goods}}};
        // The program waits a moment only, so the held decodes outlast it.
        ZORVA::Print::setPictureClosingWaitForTesting(100);
        heldDecodes = new TestKit::PictureGate;
        ZORVA::Print::PackingListEdit editor(ZORVA::Print::PackingListEdit::RenderMode);
        editor.loadJsonObject(templateObject, trades);
        // It quits once the run's goods pictures have begun decoding.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &app, [&] {
            if (heldDecodes->entered() >= 1)
                QCoreApplication::quit();
        });
        look.start(10);
        const int result = app.exec();
        held = heldDecodes->entered();
        std::fprintf(stderr, "picturequit: %d picture works held at quit\n", held);
        ZORVA::Print::endPictureThreads(result);
    }
    std::printf("packing: %d\n", held);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    // Before Qt makes any of its global objects, so it runs after they are gone.
    const bool packing = argc > 1 && std::strcmp(argv[1], "--packing") == 0;
    if (packing || qEnvironmentVariableIsSet("TALLOWDESK_WIDE_EXIT"))
        std::atexit(waitForPictureWorks);
    if (packing && argc >= 5)
        return packingQuit(argc, argv);
    if (!packing && argc >= 3)
        return canvasQuit(argc, argv);
    std::fprintf(stderr, "usage: picturequit <picture> <picture>\n"
                         "       picturequit --packing <template file> <picture> <picture>\n");
    return 2;
}
