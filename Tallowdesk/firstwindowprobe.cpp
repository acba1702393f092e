#include "firstwindowprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace ZORVA {
namespace startup {

namespace {
// The resident set of this process in KiB ("VmRSS" of /proc/self/status), or -1.
long long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const long long kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
    return -1;
}

class FirstWindowProbe : public QObject
{
public:
    FirstWindowProbe(long long launchNs, QObject* parent)
        : QObject(parent)
        , m_launchNs(launchNs)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_done = true;
                const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
                std::fprintf(stderr, "first-window-ms %.1f\n", double(now - m_launchNs) / 1e6);
                std::fprintf(stderr, "first-window-rss-kib %lld\n", residentKib());
                std::fflush(stderr);
                // Queued: the window may show before the event loop runs.
                QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_launchNs;
    bool m_done = false;
};
} // namespace

void installFirstWindowProbe()
{
    bool ok = false;
    const long long launchNs = qEnvironmentVariable("TALLOWDESK_BENCH_T0").toLongLong(&ok);
    if (!ok || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new FirstWindowProbe(launchNs, QCoreApplication::instance()));
}

} // namespace startup
} // namespace ZORVA
