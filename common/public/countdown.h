#ifndef ZORVA_COUNTDOWN_H
#define ZORVA_COUNTDOWN_H

#include <QDateTime>

namespace ZORVA {

// A wait of whole seconds measured on the program's clock (currentDateTime).
// Only forward steps of the clock count, so a clock set back does not
// lengthen the wait; a late or missed tick does not stretch it either.
class ClockCountdown
{
public:
    explicit ClockCountdown(int seconds);

    void start();
    // The length less the whole seconds gone since start(), reading the clock
    // now; below zero once the wait is over.
    int remaining();

private:

    int m_seconds;
    qint64 m_elapsedMs = 0;
    QDateTime m_lastReading;
};

} // namespace ZORVA

#endif
