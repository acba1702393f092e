#ifndef TESTKIT_DESKTOPSESSION_H
#define TESTKIT_DESKTOPSESSION_H

#include <QApplication>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>

namespace TestKit {

// The desktop session ends (a log-out, a shutdown) as its manager drives the
// program through Qt 5.15 when it lets the program interact, as the X
// session manager and Windows do at a log-out: the program is asked to
// commit its data; then, while Qt's fallback is on, every shown window is
// closed, modal ones first, and the log-out is cancelled as soon as one
// refuses. True when the log-out goes on.
inline bool endDesktopSession()
{
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager)
        qFatal("desktop session: the application has no session manager");
    emit qApp->commitDataRequest(*manager);
    if (!QGuiApplication::isFallbackSessionManagementEnabled())
        return true;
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
            return true;
        if (!closes(shown))
            return false;
    }
    return true;
}

} // namespace TestKit

#endif
