#include "desktopend.h"

#include "printstores.h"
#include "public/DB/sqloperation.h"
#include "widget.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace ZORVA {
namespace startup {

namespace {

// The signal handler's end of the pair, and the event loop's.
int wakeFds[2] = {-1, -1};

void wakeOnSignal(int)
{
    // Only wakes the event loop: nothing else is safe in a handler.
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(wakeFds[0], &byte, 1);
    static_cast<void>(written);
    errno = saved;
}

void endFromOutside(bool quitWithoutWindow)
{
    if (gui::Widget* window = gui::Widget::sessionWindow())
        window->endProgram();
    else if (quitWithoutWindow)
        QCoreApplication::quit();
}

// The quit the platform asks of the application: on X11 the session
// manager's Die, the one message that ends the session (a log-out, a
// shutdown, whatever its save). Taken before the application would ask
// every window to close, where a run's question would hold the desktop.
class PlatformQuit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        endFromOutside(true);
        return true;
    }
};

} // namespace

void takeDesktopEnds()
{
    static bool taken = false;
    if (taken || !qApp)
        return;
    taken = true;

    // Qt's fallback would close every window at a save of the session and
    // cancel the log-out when one refuses, as the main window refuses a close
    // that is to take its road.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    qApp->installEventFilter(new PlatformQuit(qApp));
#ifdef Q_OS_WIN
    // Windows' end-of-session query is never a checkpoint, and the process is
    // ended right after it: the session ends in that turn.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
                     [](QSessionManager&) { endFromOutside(false); }, Qt::DirectConnection);
#endif

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0) {
        qWarning() << "signals: no pair to wake the event loop with:" << std::strerror(errno);
        return;
    }
    auto* notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[64];
        while (::read(wakeFds[1], bytes, sizeof bytes) > 0) {
        }
        endFromOutside(true);
    });
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = wakeOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT}) {
        if (::sigaction(number, &action, nullptr) != 0)
            qWarning() << "signals: not taken:" << number << std::strerror(errno);
    }
}

int runEventLoop()
{
    int result = QApplication::exec();
    while (gui::Widget::ending())
        result = QApplication::exec();
    return result;
}

namespace {
void hideWindowsBut(QWidget* keep)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != keep)
            window->hide();
    }
}
} // namespace

void hideEveryWindow()
{
    hideWindowsBut(nullptr);
}

namespace {
// Hides each window shown from now on, but the one it belongs to; it goes
// with that window.
class WindowsKeptHidden : public QObject
{
public:
    explicit WindowsKeptHidden(QWidget* keep)
        : QObject(keep)
        , m_keep(keep)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || widget == m_keep)
            return false;
        // A turn later: hidden inside its own show, it would be mapped all
        // the same. A modal box's loop ends as it hides.
        QPointer<QWidget> shown(widget);
        QMetaObject::invokeMethod(this, [shown] {
            if (shown)
                shown->hide();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* m_keep;
};
} // namespace

void hideEveryWindowBut(QWidget* keep)
{
    hideWindowsBut(keep);
    new WindowsKeptHidden(keep);
}

namespace {
std::function<void()>& settleGate()
{
    static std::function<void()> gate;
    return gate;
}
} // namespace

void setSettleGateForTesting(std::function<void()> gate)
{
    settleGate() = std::move(gate);
}

void settleStores()
{
    if (settleGate())
        settleGate()();
    sql::settleStores();
    Print::settlePrintStores();
}

} // namespace startup
} // namespace ZORVA
