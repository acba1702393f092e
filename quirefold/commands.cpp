#include "commands.h"

#include "diagramscene.h"
#include "itemkeeper.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace ZORVA {
namespace gui {

using ZORVA::Print::ItemKeeper;

QString createCommandString(QGraphicsItem* item, const QPointF& position)
{
    return QStringLiteral("%1 at (%2, %3)")
        .arg(item->type())
        .arg(QString::number(position.x(), 'g', 6), QString::number(position.y(), 'g', 6));
}

AddCommand::AddCommand(QGraphicsItem* item, ZORVA::Print::DiagramScene* scene, const QPointF& position,
                       QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_scene(scene)
    , m_position(position)
{
    ItemKeeper::hold(m_item);
    if (m_scene)
        m_scene->update();
    setText(QStringLiteral("Add ") + createCommandString(m_item, m_position));
}

AddCommand::~AddCommand()
{
    ItemKeeper::release(m_item);
}

void AddCommand::redo()
{
    if (!m_scene)
        return;
    if (m_item->scene() != m_scene)
        m_scene->addItem(m_item);
    m_item->setPos(m_position);
    m_scene->clearSelection();
    m_scene->update();
}

void AddCommand::undo()
{
    if (!m_scene)
        return;
    if (m_item->scene() == m_scene)
        m_scene->removeItem(m_item);
    m_scene->update();
}

DeleteCommand::DeleteCommand(QGraphicsScene* scene, QGraphicsItem* item, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_scene(scene)
{
    // The command takes the item it is given; without one, the first
    // selected item. Taking "the first selected" for a given item could take
    // another one, such as a table its editor frees at once.
    if (!item) {
        const QList<QGraphicsItem*> selected = scene ? scene->selectedItems() : QList<QGraphicsItem*>();
        if (selected.isEmpty())
            return;
        item = selected.constFirst();
    }
    m_item = item;
    m_item->setSelected(false);
    ItemKeeper::hold(m_item);
    setText(QStringLiteral("Delete ") + createCommandString(m_item, m_item->pos()));
}

DeleteCommand::~DeleteCommand()
{
    ItemKeeper::release(m_item);
}

void DeleteCommand::redo()
{
    if (m_item && m_scene && m_item->scene() == m_scene)
        m_scene->removeItem(m_item);
}

void DeleteCommand::undo()
{
    if (!m_item || !m_scene)
        return;
    if (m_item->scene() != m_scene)
        m_scene->addItem(m_item);
    m_scene->update();
}

MoveCommand::MoveCommand(QGraphicsItem* item, const QPointF& oldPosition, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_item(item)
    , m_oldPosition(oldPosition)
    , m_newPosition(item->pos())
{
    ItemKeeper::hold(m_item);
}

MoveCommand::~MoveCommand()
{
    ItemKeeper::release(m_item);
}

void MoveCommand::redo()
{
    m_item->setPos(m_newPosition);
    setText(QStringLiteral("Move ") + createCommandString(m_item, m_newPosition));
}

void MoveCommand::undo()
{
    m_item->setPos(m_oldPosition);
    if (m_item->scene())
        m_item->scene()->update();
    setText(QStringLiteral("Move ") + createCommandString(m_item, m_newPosition));
}

bool MoveCommand::mergeWith(const QUndoCommand* command)
{
    const auto* other = static_cast<const MoveCommand*>(command);
    if (other->m_item != m_item)
        return false;
    m_newPosition = m_item->pos();
    setText(QStringLiteral("Move ") + createCommandString(m_item, m_newPosition));
    return true;
}

} // namespace gui
} // namespace ZORVA
