#include "smscountdown.h"

#include "public/clock.h"

namespace ZORVA {
namespace gui {

int codeWaitLeft(const QDateTime& start)
{
    const qint64 passed = start.secsTo(currentDateTime());
    return static_cast<int>(qBound<qint64>(0, kCodeWaitSeconds - passed, kCodeWaitSeconds));
}

} // namespace gui
} // namespace ZORVA
