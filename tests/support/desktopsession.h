#ifndef TESTKIT_DESKTOPSESSION_H
#define TESTKIT_DESKTOPSESSION_H

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>

namespace TestKit {

// The desktop session's manager, as Qt 5.15 on X11 hands its messages to the
// program. A log-out (or shutdown) is a save of the session, then the Die; a
// checkpoint is the save alone; a log-out another program cancels is the
// save, then the cancel, which reaches no code of the program.
namespace DesktopSession {

// The manager's SaveYourself. A global save asks the program to commit its
// data; then, while Qt's fallback is on, every shown window is closed, modal
// ones first, and the log-out is cancelled as soon as one refuses (the
// manager lets the program interact, as at a log-out). A local save asks it
// to save its state. True when the program did not cancel.
inline bool save(bool global, bool local = false)
{
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager)
        qFatal("desktop session: the application has no session manager");
    if (global) {
        emit qApp->commitDataRequest(*manager);
        if (QGuiApplication::isFallbackSessionManagementEnabled()) {
            const auto closes = [](QWidget* window) { return window->windowHandle() && window->windowHandle()->close(); };
            while (QWidget* modal = QApplication::activeModalWidget()) {
                if (!modal->isVisible())
                    break;
                if (!closes(modal))
                    return false;
            }
            // Each close may close or show others: looked at again after each.
            for (int turn = 0, left = QApplication::topLevelWidgets().size(); turn <= left; ++turn) {
                QWidget* shown = nullptr;
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window->isVisible() && window->windowType() != Qt::Desktop
                        && !window->testAttribute(Qt::WA_DontShowOnScreen)) {
                        shown = window;
                        break;
                    }
                }
                if (!shown)
                    break;
                if (!closes(shown))
                    return false;
            }
        }
    }
    if (local)
        emit qApp->saveStateRequest(*manager);
    return true;
}

// The manager's Die: the session is over. Qt sends the application a quit,
// which, unless taken before, asks every window to close first.
inline void die()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
}

} // namespace DesktopSession

} // namespace TestKit

#endif
