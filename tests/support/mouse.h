#ifndef TESTKIT_MOUSE_H
#define TESTKIT_MOUSE_H

#include <QEvent>
#include <QPoint>

class QWidget;

namespace testkit {

// One mouse event with explicit positions and held buttons, as a hand makes it;
// QTest's helpers give no global position and no held buttons on moves.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
               Qt::MouseButton button, Qt::MouseButtons held);

// Same, with the global position mapped from the widget.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons held);

// A plain click: press and release at one point.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, const QPoint& at = QPoint(5, 5));

// Press at a local point, move by delta with the button held, release there.
void drag(QWidget* widget, const QPoint& local, const QPoint& delta, Qt::MouseButton button = Qt::LeftButton);

// Press at the left end, drag to the right end, release.
void dragAcross(QWidget* widget);

} // namespace testkit

#endif
