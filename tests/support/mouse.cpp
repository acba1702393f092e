#include "mouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testkit {

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
               Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    sendMouse(widget, type, local, widget->mapToGlobal(local), button, held);
}

void click(QWidget* widget, Qt::MouseButton button, const QPoint& at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void drag(QWidget* widget, const QPoint& local, const QPoint& delta, Qt::MouseButton button)
{
    const QPoint global = widget->mapToGlobal(local);
    sendMouse(widget, QEvent::MouseButtonPress, local, global, button, button);
    sendMouse(widget, QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, button);
    sendMouse(widget, QEvent::MouseButtonRelease, local + delta, global + delta, button, Qt::NoButton);
}

void dragAcross(QWidget* widget)
{
    const QPoint from(3, widget->height() / 2);
    const QPoint to(widget->width() - 3, widget->height() / 2);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace testkit
