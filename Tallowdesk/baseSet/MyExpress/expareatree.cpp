#include "expareatree.h"

#include <QDebug>
#include <QTreeWidget>

namespace ZORVA {
namespace baseSet {

namespace {

const char kFirstPrompt[] = "设置默认快递";
const char kSecondPrompt[] = "设置备选快递";


QString prompt(int column)
{
    return QString::fromUtf8(column == 1 ? kFirstPrompt : kSecondPrompt);
}

} // namespace

ExpAreaTree::ExpAreaTree(QTreeWidget* tree, QObject* parent)
    : gui::RegionTree(tree, parent)
{
}

QString ExpAreaTree::areaLink(int column, const QString& name, const QString& id)
{
    return QString::number(column) + QLatin1Char('+') + name + QLatin1Char('+') + id;
}

QString ExpAreaTree::getAreaLevel(const QString& id)
{
    switch (id.size()) {
    case 2:
        return QStringLiteral("2");
    case 4:
        return QStringLiteral("3");
    case 6:
        return QStringLiteral("4");
    default:
        return QString();
    }
}

void ExpAreaTree::decorateRow(QTreeWidgetItem* row, const Region& region)
{
    for (int column = 1; column <= 2; ++column) {
        row->setData(column, Qt::UserRole, prompt(column));
        setLink(row, column, areaLink(column, region.name, region.id), prompt(column));
    }
}

void ExpAreaTree::rowExpanded(QTreeWidgetItem* row)
{
    // The root is expanded by every rebuild, the whole tree's and a
    // search's: its own rule ("10") is shown then, and passed down.
    if (!row->parent())
        updateTreeExp();
    else
        updateChildExp(row);
}

void ExpAreaTree::ruleNames(const zorva_exparea_t& rule, QString& first, QString& second) const
{
    first = rule.firstExpName.isEmpty() ? prompt(1) : rule.firstExpName;
    second = rule.secondExpName.isEmpty() ? prompt(2) : rule.secondExpName;
}

void ExpAreaTree::updateTreeExp()
{
    // A search may have left the tree without rows: nothing to show then.
    QTreeWidgetItem* top = root();
    if (!top)
        return;
    const auto rule = m_rules.constFind(regionId(top));
    if (rule != m_rules.constEnd()) {
        QString first;
        QString second;
        ruleNames(*rule, first, second);
        setItemExpText(top, first, second);
    }
    updateChildExp(top);
}

void ExpAreaTree::updateChildExp(QTreeWidgetItem* item)
{
    const QString parentId = regionId(item);
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const QString childId = regionId(child);
        if (childId.isEmpty() || isPlaceholder(child) || childId == parentId)
            return;
        QString first;
        QString second;
        const auto rule = m_rules.constFind(childId);
        if (rule != m_rules.constEnd())
            ruleNames(*rule, first, second);
        else if (!getItemExpText(item, first, second))
            return;
        setItemExpText(child, first, second);
        updateChildExp(child);
    }
}

void ExpAreaTree::setItemExpText(QTreeWidgetItem* item, const QString& first, const QString& second)
{
    const QString name = item->text(0);
    const QString id = regionId(item);
    if (!hasLink(item, 1))
        return;
    setLink(item, 1, areaLink(1, name, id), first);
    item->setData(1, Qt::UserRole, first);
    if (!hasLink(item, 2))
        return;
    setLink(item, 2, areaLink(2, name, id), second);
    item->setData(2, Qt::UserRole, second);
}

// The names a row shows, as plain text: a child takes its parent's names,
// never its markup.
bool ExpAreaTree::getItemExpText(QTreeWidgetItem* item, QString& first, QString& second) const
{
    if (!hasLink(item, 1))
        return false;
    first = item->data(1, Qt::UserRole).toString();
    if (!hasLink(item, 2))
        return false;
    second = item->data(2, Qt::UserRole).toString();
    return true;
}

} // namespace baseSet
} // namespace ZORVA
