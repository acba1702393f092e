// A child program of tst_installation: writes a picture over a file and is
// held or ended while the new bytes are being written.
//   replacecut <file> hold|exit [named]
// "hold": says "writing" on stdout once the bytes are written, and goes on
// with the save at a line on stdin (exit code 0 when it saved, 1 when not),
// unless it is killed first; "exit": ends itself there at once, as the close
// button's end does. "named": the folder holds no unnamed file, as some file
// systems cannot, so the temporary has its name from the start.
#include "public/config/roaming.h"

#include <QCoreApplication>
#include <QImage>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>

namespace {
bool refuseUnnamed = false;
}

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (refuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(AT_FDCWD, path, flags, mode);
}

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    const bool hold = std::strcmp(argv[2], "hold") == 0;
    refuseUnnamed = argc > 3 && std::strcmp(argv[3], "named") == 0;
    ZORVA::config::setReplaceGateForTesting([hold] {
        if (!hold) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        std::printf("writing\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            std::_Exit(4);
    });
    // Large enough that its bytes take more than one write.
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y * 13) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    return ZORVA::config::savePrivateImage(picture, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
