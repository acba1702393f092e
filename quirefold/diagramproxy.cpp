#include "diagramproxy.h"

#include <QGraphicsSceneMouseEvent>

namespace ZORVA {
namespace Print {

namespace {
// The header band: a press there works on the columns, not on the item.
const qreal kHeaderBand = 25;
} // namespace

DiagramProxy::DiagramProxy(QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
}

void DiagramProxy::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setSelected(true);
        m_cursor = cursor();
        m_moving = event->pos().y() > boundingRect().top() + kHeaderBand;
        if (m_moving)
            setCursor(Qt::SizeAllCursor);
        m_pressed = true;
        m_lastScenePos = event->scenePos();
    }
    QGraphicsProxyWidget::mousePressEvent(event);
}

void DiagramProxy::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_pressed && m_moving) {
        setPos(pos() + (event->scenePos() - m_lastScenePos));
        m_lastScenePos = event->scenePos();
    }
    QGraphicsProxyWidget::mouseMoveEvent(event);
}

void DiagramProxy::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_pressed) {
        setSelected(false);
        m_pressed = false;
        m_moving = false;
        setCursor(m_cursor);
    }
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
