#ifndef TESTKIT_GUIPAUSEMETER_H
#define TESTKIT_GUIPAUSEMETER_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <time.h>

namespace TestKit {

// The longest gap between ticks of a 1 ms timer on the GUI thread while it
// lives: how long the window could not answer. Beside it, the CPU time the
// GUI thread spent in that same gap: on a loaded machine a long gap may be
// the machine's wait, not the program's work.
class GuiPauseMeter
{
public:
    GuiPauseMeter()
    {
        m_clock.start();
        m_lastCpuNs = threadCpuNs();
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const qint64 cpu = threadCpuNs();
            if (now - m_last > m_worst) {
                m_worst = now - m_last;
                m_worstCpuNs = cpu - m_lastCpuNs;
            }
            m_last = now;
            m_lastCpuNs = cpu;
        });
        m_tick.start();
    }
    // The longest turn: its wall time and the GUI thread's CPU time in it,
    // in milliseconds; read on the GUI thread.
    struct Turn
    {
        qint64 wallMs = 0;
        qint64 cpuMs = 0;
    };
    Turn longest() const
    {
        // The turn under way when it is read counts as far as it has gone.
        const qint64 now = m_clock.elapsed();
        if (now - m_last > m_worst)
            return {now - m_last, (threadCpuNs() - m_lastCpuNs) / 1000000};
        return {m_worst, m_worstCpuNs / 1000000};
    }
    qint64 worst() const { return longest().wallMs; }

private:
    // The calling thread's CPU time: the ticks come on the meter's thread.
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_lastCpuNs = 0;
    qint64 m_worstCpuNs = 0;
};

} // namespace TestKit

#endif
