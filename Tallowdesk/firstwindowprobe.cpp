#include "firstwindowprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ZORVA {
namespace startup {

namespace {
// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or -1.
long long statusKib(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key)) {
            bool ok = false;
            const long long kib = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
    return -1;
}

long long residentKib()
{
    return statusKib("VmRSS:");
}

// CPU time of a clock (this thread's, the whole process's) in milliseconds.
double cpuMs(clockid_t clock)
{
    timespec spent{};
    if (clock_gettime(clock, &spent) != 0)
        return -1;
    return spent.tv_sec * 1e3 + spent.tv_nsec / 1e6;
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
                // Less disturbed by a busy machine than the wall clock.
                std::fprintf(stderr, "first-window-gui-cpu-ms %.1f\n", cpuMs(CLOCK_THREAD_CPUTIME_ID));
                std::fprintf(stderr, "first-window-cpu-ms %.1f\n", cpuMs(CLOCK_PROCESS_CPUTIME_ID));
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
// Drives the login and the company choice, then times the main window. A
// 5 ms heartbeat marks the turns of the event loop: a longer gap between two
// beats is a turn that held the loop.
class MainWindowProbe : public QObject
{
public:
    MainWindowProbe(const QString& phone, const QString& password, const char* mainWindowClass, QObject* parent)
        : QObject(parent)
        , m_phone(phone)
        , m_password(password)
        , m_class(mainWindowClass)
    {
        connect(&m_drive, &QTimer::timeout, this, &MainWindowProbe::drive);
        m_drive.start(20);
        m_beat.setTimerType(Qt::PreciseTimer);
        connect(&m_beat, &QTimer::timeout, this, &MainWindowProbe::beat);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_pressed && !m_shown && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && isMainWindow(window)) {
                m_shown = true;
                // The window paints while it handles this event: it is on
                // screen at the next turn.
                QTimer::singleShot(0, this, &MainWindowProbe::painted);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isMainWindow(QWindow* window) const
    {
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget* top : tops) {
            if (top->windowHandle() == window)
                return top->inherits(m_class);
        }
        return false;
    }

    static QPushButton* shownButton(const QString& text)
    {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            auto* button = qobject_cast<QPushButton*>(widget);
            if (button && button->text() == text && button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    }

    void drive()
    {
        QPushButton* ok = shownButton(QStringLiteral("确 定"));
        auto* companies = ok ? ok->parentWidget()->findChild<QComboBox*>() : nullptr;
        if (companies && companies->count() > 0) {
            m_drive.stop();
            m_pressed = true;
            m_sincePress.start();
            m_cpuAtPressMs = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            m_sinceBeat.start();
            m_beat.start(5);
            ok->click();
            return;
        }
        if (m_loggedIn)
            return;
        QPushButton* login = shownButton(QStringLiteral("登 录"));
        if (!login)
            return;
        QWidget* face = login->parentWidget();
        const QList<QLineEdit*> edits = face->findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits) {
            if (edit->echoMode() == QLineEdit::Password)
                edit->setText(m_password);
        }
        if (auto* phone = face->findChild<QComboBox*>())
            phone->setEditText(m_phone);
        m_loggedIn = true;
        login->click();
    }

    void painted()
    {
        const double ms = m_sincePress.nsecsElapsed() / 1e6;
        beat();
        std::fprintf(stderr, "main-window-ms %.1f\n", ms);
        std::fprintf(stderr, "main-window-build-stall-ms %.1f\n", m_longest / 1e6);
        // The GUI thread's own work, whatever else runs on the machine.
        std::fprintf(stderr, "main-window-cpu-ms %.1f\n", cpuMs(CLOCK_THREAD_CPUTIME_ID) - m_cpuAtPressMs);
        std::fflush(stderr);
        m_longest = 0;
        QTimer::singleShot(3000, this, &MainWindowProbe::finish);
    }

    void beat()
    {
        m_longest = qMax(m_longest, m_sinceBeat.nsecsElapsed());
        m_sinceBeat.restart();
    }

    void finish()
    {
        beat();
        std::fprintf(stderr, "main-window-stall-ms %.1f\n", m_longest / 1e6);
        std::fprintf(stderr, "main-window-peak-kib %lld\n", statusKib("VmHWM:"));
        std::fflush(stderr);
        m_beat.stop();
        QCoreApplication::quit();
    }

    QString m_phone;
    QString m_password;
    const char* m_class;
    QTimer m_drive;
    QTimer m_beat;
    QElapsedTimer m_sincePress;
    QElapsedTimer m_sinceBeat;
    qint64 m_longest = 0;
    double m_cpuAtPressMs = 0;
    bool m_loggedIn = false;
    bool m_pressed = false;
    bool m_shown = false;
};
} // namespace

void installMainWindowProbe(const char* mainWindowClass)
{
    const QString login = qEnvironmentVariable("TALLOWDESK_BENCH_LOGIN");
    const int slash = login.indexOf(QLatin1Char('/'));
    if (slash < 0 || !QCoreApplication::instance())
        return;
    auto* probe = new MainWindowProbe(login.left(slash), login.mid(slash + 1), mainWindowClass,
                                      QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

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
