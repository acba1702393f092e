#include "diagrampixmapitem.h"

namespace ZORVA {
namespace Print {

DiagramPixmapItem::DiagramPixmapItem(QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
{
    setAcceptDrops(true);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Grabbed anywhere inside its rectangle, between a code's bars too.
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
}

} // namespace Print
} // namespace ZORVA
