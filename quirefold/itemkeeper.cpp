#include "itemkeeper.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QHash>

namespace ZORVA {
namespace Print {

namespace {
// GUI thread only, as every canvas item.
QHash<const QGraphicsItem*, int>& holders()
{
    static QHash<const QGraphicsItem*, int> counts;
    return counts;
}
} // namespace

void ItemKeeper::hold(QGraphicsItem* item)
{
    if (item)
        ++holders()[item];
}

void ItemKeeper::release(QGraphicsItem* item)
{
    if (!item)
        return;
    auto it = holders().find(item);
    if (it == holders().end())
        return;
    if (--it.value() > 0)
        return;
    holders().erase(it);
    if (!item->scene())
        delete item;
}

bool ItemKeeper::isHeld(const QGraphicsItem* item)
{
    return holders().contains(item);
}

void ItemKeeper::discard(QGraphicsItem* item)
{
    if (!item)
        return;
    if (QGraphicsScene* scene = item->scene())
        scene->removeItem(item);
    if (isHeld(item))
        return;
    // A text item may be inside its own focus-out handler.
    if (QGraphicsObject* object = item->toGraphicsObject())
        object->deleteLater();
    else
        delete item;
}

void ItemKeeper::sceneGoing(QGraphicsScene* scene)
{
    const QList<QGraphicsItem*> items = scene->items();
    for (QGraphicsItem* item : items) {
        if (!item->parentItem() && isHeld(item))
            scene->removeItem(item);
    }
}

} // namespace Print
} // namespace ZORVA
