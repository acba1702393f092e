#include "diagramrectitem.h"

#include <QGraphicsSceneMouseEvent>

namespace ZORVA {
namespace Print {

DiagramRectItem::DiagramRectItem(QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
{
    setAcceptDrops(true);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

void DiagramRectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsRectItem::mousePressEvent(event);
        return;
    }
    m_savedCursor = cursor();
    const QPointF p = event->pos();
    const QRectF r = rect();
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (p.y() - r.y() < 5) {
        m_edge = TopEdge;
        shape = Qt::SizeVerCursor;
    } else if (p.y() - r.y() > r.height() - 10) {
        m_edge = BottomEdge;
        shape = Qt::SizeVerCursor;
    } else if (p.x() - r.x() < 5) {
        m_edge = LeftEdge;
        shape = Qt::SizeHorCursor;
    } else if (p.x() - r.x() > r.width() - 5) {
        m_edge = RightEdge;
        shape = Qt::SizeHorCursor;
    } else {
        m_edge = NoEdge;
    }
    if (m_edge != NoEdge) {
        m_lastScenePos = event->scenePos();
        setCursor(shape);
        event->accept();
        return;
    }
    setCursor(Qt::SizeAllCursor);
    QGraphicsRectItem::mousePressEvent(event);
}

void DiagramRectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_edge == NoEdge) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    const QRectF r = rect();
    const QPointF delta = event->scenePos() - m_lastScenePos;
    switch (m_edge) {
    case LeftEdge:
        if (r.width() - delta.x() >= 0)
            setRect(r.x() + delta.x(), r.y(), r.width() - delta.x(), r.height());
        break;
    case RightEdge:
        if (r.width() + delta.x() >= 0)
            setRect(r.x(), r.y(), r.width() + delta.x(), r.height());
        break;
    case TopEdge:
        if (r.height() - delta.y() >= 0)
            setRect(r.x(), r.y() + delta.y(), r.width(), r.height() - delta.y());
        break;
    case BottomEdge:
        if (r.height() + delta.y() >= 0)
            setRect(r.x(), r.y(), r.width(), r.height() + delta.y());
        break;
    default:
        break;
    }
    m_lastScenePos = event->scenePos();
    event->accept();
}

void DiagramRectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_edge == NoEdge) {
        QGraphicsRectItem::mouseReleaseEvent(event);
        return;
    }
    m_edge = NoEdge;
    setCursor(m_savedCursor);
    event->accept();
}

} // namespace Print
} // namespace ZORVA
