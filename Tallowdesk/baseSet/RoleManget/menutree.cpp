#include "menutree.h"

#include <QHash>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace ZORVA {
namespace baseSet {

QMap<QTreeWidgetItem*, QString> buildMenuTree(QTreeWidget* tree, const QJsonArray& menus, MenuTreeKind kind)
{
    const QSignalBlocker quiet(tree);
    tree->clear();
    QMap<QTreeWidgetItem*, QString> rights;
    QHash<QString, QTreeWidgetItem*> byId;
    const bool checkable = kind == MenuTreeKind::Checkable;
    for (const QJsonValue& value : menus) {
        const QJsonObject menu = value.toObject();
        const QString name = menu.value(QStringLiteral("MENUNAME")).toString();
        const QString parentId = menu.value(QStringLiteral("PARENTID")).toString();
        const QString id = menu.value(QStringLiteral("MENUID")).toString();
        const bool top = parentId.isEmpty() || parentId == QLatin1String("0");
        QTreeWidgetItem* parent = top ? nullptr : byId.value(parentId);
        if (!top && !parent)
            continue;
        auto* item = new QTreeWidgetItem(QStringList{name});
        if (checkable) {
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(0, Qt::Unchecked);
        }
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        if (top)
            item->setExpanded(true);
        if (!checkable) {
            byId.insert(id, item);
        } else if (!byId.contains(id)) {
            byId.insert(id, item);
            rights.insert(item, id);
        }
    }
    return rights;
}

} // namespace baseSet
} // namespace ZORVA
