#ifndef ZORVA_PRINT_ITEMKEEPER_H
#define ZORVA_PRINT_ITEMKEEPER_H

#include "quirefold_global.h"

class QGraphicsItem;
class QGraphicsScene;

namespace ZORVA {
namespace Print {

// The canvas and the undo commands share items. A scene owns what it holds;
// an item off every scene belongs to the commands that still name it and is
// freed when the last of them goes. Nothing frees an item a command can reach.
class QUIREFOLD_EXPORT ItemKeeper
{
public:
    static void hold(QGraphicsItem* item);     // a command names the item
    static void release(QGraphicsItem* item);  // that command goes; frees the item when it was the last and no scene has it
    static bool isHeld(const QGraphicsItem* item);

    // Takes the item off its scene for good: freed now, or by the last command that names it.
    static void discard(QGraphicsItem* item);

    // Called by a scene before it frees its items: the held ones are handed to their commands.
    static void sceneGoing(QGraphicsScene* scene);
};

} // namespace Print
} // namespace ZORVA

#endif
