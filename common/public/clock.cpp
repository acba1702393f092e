#include "clock.h"

#include <QMutex>

namespace ZORVA {

namespace {
QMutex g_lock;
std::function<QDateTime()>& clockFunction()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime currentDateTime()
{
    QMutexLocker lock(&g_lock);
    const auto& fn = clockFunction();
    return fn ? fn() : QDateTime::currentDateTime();
}

void setClockForTesting(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&g_lock);
    clockFunction() = std::move(clock);
}

} // namespace ZORVA
