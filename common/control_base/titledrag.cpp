#include "titledrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace ZORVA {
namespace gui {

void TitleStripDrag::press(QWidget* window, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) < 30) {
        m_dragging = true;
        m_x = qRound(event->screenPos().x());
        m_y = qRound(event->screenPos().y());
        window->setCursor(Qt::SizeAllCursor);
    }
}

void TitleStripDrag::move(QWidget* window, QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int x = qRound(event->screenPos().x());
    const int y = qRound(event->screenPos().y());
    window->move(window->pos() + QPoint(x - m_x, y - m_y));
    m_x = x;
    m_y = y;
}

bool TitleStripDrag::release(QWidget* window)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    window->setCursor(Qt::ArrowCursor);
    return true;
}

} // namespace gui
} // namespace ZORVA
