#include "diagrampixmapitem.h"

namespace ZORVA {
namespace Print {

DiagramPixmapItem::DiagramPixmapItem(QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
{
    setAcceptDrops(true);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

} // namespace Print
} // namespace ZORVA
