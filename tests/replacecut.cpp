// A child program of tst_installation: writes a picture over a file and is
// ended while the new bytes are being written.
//   replacecut <file> kill|exit
// "kill": says "writing" on stdout once the bytes are written and waits to be
// killed; "exit": ends itself there at once, as the close button's end does.
#include "public/config/roaming.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    const bool kill = std::strcmp(argv[2], "kill") == 0;
    ZORVA::config::setReplaceGateForTesting([kill] {
        if (!kill) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        std::printf("writing\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    // Large enough that its bytes take more than one write.
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y * 13) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    ZORVA::config::savePrivateImage(picture, QString::fromLocal8Bit(argv[1]));
    return 3;  // never: the gate ends the program first
}
