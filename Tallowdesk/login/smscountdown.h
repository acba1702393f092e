#ifndef ZORVA_SMSCOUNTDOWN_H
#define ZORVA_SMSCOUNTDOWN_H

#include <QDateTime>

namespace ZORVA {
namespace gui {

// The SMS-code buttons wait this long before a code may be asked again.
constexpr int kCodeWaitSeconds = 60;

// Seconds left of the wait that began at `start`, read from the program's
// clock, so a stalled event loop does not stretch it; never below 0.
int codeWaitLeft(const QDateTime& start);

} // namespace gui
} // namespace ZORVA

#endif
