#ifndef TESTKIT_GUIPAUSEMETER_H
#define TESTKIT_GUIPAUSEMETER_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace TestKit {

// The longest gap between ticks of a 1 ms timer on the GUI thread while it
// lives: how long the window could not answer.
class GuiPauseMeter
{
public:
    GuiPauseMeter()
    {
        m_clock.start();
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_worst = qMax(m_worst, now - m_last);
            m_last = now;
        });
        m_tick.start();
    }
    qint64 worst() const { return qMax(m_worst, m_clock.elapsed() - m_last); }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

} // namespace TestKit

#endif
