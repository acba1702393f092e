#include "sessionwindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ZORVA {
namespace gui {

SessionWindows::SessionWindows(QWidget* mainWindow)
    : QObject(mainWindow)
    , m_main(mainWindow)
{
    const QWidgetList existing = QApplication::topLevelWidgets();
    for (QWidget* window : existing)
        m_before << window;
    qApp->installEventFilter(this);
}

SessionWindows::~SessionWindows()
{
    if (m_watching)
        qApp->removeEventFilter(this);
}

bool SessionWindows::listed(const QList<QPointer<QWidget>>& windows, const QWidget* window)
{
    for (const QPointer<QWidget>& entry : windows)
        if (entry == window)
            return true;
    return false;
}

bool SessionWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || window == m_main || listed(m_before, window) || listed(m_windows, window))
        return false;
    m_windows.removeAll(nullptr);
    m_windows << window;
    return false;
}

void SessionWindows::closeAll()
{
    if (m_watching) {
        qApp->removeEventFilter(this);
        m_watching = false;
    }
    const QList<QPointer<QWidget>> windows = m_windows;
    m_windows.clear();
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !window->isVisible())
            continue;
        // Each goes its own way (a dialog's loop ends, a window that frees
        // itself on closing does); one that refuses is hidden all the same.
        window->close();
        if (window && window->isVisible())
            window->hide();
    }
}

} // namespace gui
} // namespace ZORVA
