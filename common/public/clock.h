#ifndef ZORVA_CLOCK_H
#define ZORVA_CLOCK_H

#include <QDateTime>

#include <functional>

namespace ZORVA {

// The one clock that time stamps, countdowns and lock-outs read, so tests can
// set the time instead of waiting.
QDateTime currentDateTime();
void setClockForTesting(std::function<QDateTime()> clock);  // empty function restores

} // namespace ZORVA

#endif
