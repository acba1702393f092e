// A child program of tst_installation: writes a picture over a file and is
// held or ended while the new bytes are being written, or sweeps a folder.
//   replacecut <file> hold|exit|save [named] [flock=<errno>] [syncing]
//   replacecut <folder> sweep [flock=<errno>]
// "hold": says "writing" on stdout once the bytes are written, and goes on
// with the save at a line on stdin (exit code 0 when it saved, 1 when not),
// unless it is killed first; "exit": ends itself there at once, as the close
// button's end does; "save": saves without a stop. "sweep": the start's sweep
// of the folder. "named": the folder holds no unnamed file, as some file
// systems cannot, so the temporary has its name from the start.
// "flock=<errno>": every lock is refused with that error, as a network share
// without a lock manager refuses it (ENOLCK), or as a lock another holds.
// "syncing": "hold" holds while the bytes are made durable, before the
// temporary is named where it can be unnamed, not just before the rename.
#include "lockrefusal.h"
#include "public/config/roaming.h"

#include <QCoreApplication>
#include <QImage>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool refuseUnnamed = false;
bool holdSyncing = false;

// Says "writing" and waits for a line on stdin; ends when none comes.
void holdHere()
{
    std::printf("writing\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        std::_Exit(4);
}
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

extern "C" int fsync(int fd)
{
    if (holdSyncing)
        holdHere();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "named") == 0)
            refuseUnnamed = true;
        else if (std::strncmp(argv[i], "flock=", 6) == 0)
            TestKit::refuseLocks(std::atoi(argv[i] + 6));
        else if (std::strcmp(argv[i], "syncing") == 0)
            holdSyncing = true;
        else
            return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (std::strcmp(argv[2], "sweep") == 0) {
        ZORVA::config::removeCutCopies(path);
        return 0;
    }
    const bool hold = std::strcmp(argv[2], "hold") == 0;
    holdSyncing = holdSyncing && hold;
    if (std::strcmp(argv[2], "save") != 0 && !holdSyncing) {
        ZORVA::config::setReplaceGateForTesting([hold] {
            if (!hold) {
                std::fflush(nullptr);
                std::_Exit(0);
            }
            holdHere();
        });
    }
    // Large enough that its bytes take more than one write.
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y * 13) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    return ZORVA::config::savePrivateImage(picture, path) ? 0 : 1;
}
