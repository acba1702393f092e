#include "desktopend.h"

#include "widget.h"

#include <QApplication>
#include <QDebug>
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

} // namespace

void takeDesktopEnds()
{
    static bool taken = false;
    if (taken || !qApp)
        return;
    taken = true;

    // Qt's fallback would close every window at the session's end and cancel
    // the log-out when one refuses, as the main window refuses a close that
    // is to take its road.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    // In the manager's own turn: the session ends at once, and the log-out
    // goes on meanwhile.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
                     [](QSessionManager&) { endFromOutside(false); }, Qt::DirectConnection);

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

void hideEveryWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
}

} // namespace startup
} // namespace ZORVA
