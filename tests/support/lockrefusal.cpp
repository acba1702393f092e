#include "lockrefusal.h"

#include <atomic>
#include <cerrno>

#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<int> refused{0};
} // namespace

void TestKit::refuseLocks(int error)
{
    refused = error;
}

extern "C" int flock(int fd, int operation)
{
    if (const int error = refused.load()) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}
