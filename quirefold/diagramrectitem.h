#ifndef ZORVA_PRINT_DIAGRAMRECTITEM_H
#define ZORVA_PRINT_DIAGRAMRECTITEM_H

#include "quirefold_global.h"

#include <QCursor>
#include <QGraphicsRectItem>
#include <QPointF>

namespace ZORVA {
namespace Print {

// Rectangle item of the canvas whose edges can be dragged.
class QUIREFOLD_EXPORT DiagramRectItem : public QGraphicsRectItem
{
public:
    explicit DiagramRectItem(QGraphicsItem* parent = nullptr);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum Edge { NoEdge = 0, LeftEdge = 2, RightEdge = 3, TopEdge = 4, BottomEdge = 5 };
    int m_edge = NoEdge;
    QPointF m_lastScenePos;
    QCursor m_savedCursor;
};

} // namespace Print
} // namespace ZORVA

#endif
