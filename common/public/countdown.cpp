#include "countdown.h"

#include "clock.h"

namespace ZORVA {

ClockCountdown::ClockCountdown(int seconds)
    : m_seconds(seconds)
{
}

void ClockCountdown::start()
{
    m_elapsedMs = 0;
    m_lastReading = currentDateTime();
}

int ClockCountdown::remaining()
{
    // Past the end nothing more needs counting.
    const qint64 kEnough = (qint64(m_seconds) + 1) * 1000;
    const QDateTime now = currentDateTime();
    if (m_lastReading.isValid()) {
        const qint64 step = m_lastReading.msecsTo(now);
        if (step > 0)
            m_elapsedMs = qMin(m_elapsedMs + qMin(step, kEnough), kEnough);
    }
    m_lastReading = now;
    return static_cast<int>(qMax<qint64>(m_seconds - m_elapsedMs / 1000, -1));
}

} // namespace ZORVA
