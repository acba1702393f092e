#ifndef ZORVA_BASESET_MENUTREE_H
#define ZORVA_BASESET_MENUTREE_H

#include <QJsonArray>
#include <QMap>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace ZORVA {
namespace baseSet {

// How a rights tree is built from a menu list.
enum class MenuTreeKind {
    // Shown only: top-level menus expanded; a later entry with an id already
    // seen takes that id over for the entries after it.
    Plain,
    // Ticked by the user: every item checkable and unticked; the first item
    // of an id keeps it, a second one stays in the tree without a right.
    Checkable,
};

// Empties the tree and builds it from a menu list, whose entries carry
// "MENUID", "PARENTID" (empty or "0" at the top) and "MENUNAME", parents
// before children. An entry whose parent has not been built (listed later,
// or absent) is left out, and so is everything under it. A checkable tree
// returns its items that carry a right, with their menu ids; a plain one
// returns none. The tree's signals stay quiet while it is built.
QMap<QTreeWidgetItem*, QString> buildMenuTree(QTreeWidget* tree, const QJsonArray& menus, MenuTreeKind kind);

} // namespace baseSet
} // namespace ZORVA

#endif
