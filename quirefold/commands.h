#ifndef ZORVA_GUI_COMMANDS_H
#define ZORVA_GUI_COMMANDS_H

#include "quirefold_global.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsItem;
class QGraphicsScene;

namespace ZORVA {
namespace Print {
class DiagramScene;
}

namespace gui {

// The undo commands of the template editors. Each names its item through the
// canvas's ItemKeeper, so an item lives while a command can still reach it and
// is freed once, when neither a scene nor a command has it.
class QUIREFOLD_EXPORT AddCommand : public QUndoCommand
{
public:
    AddCommand(QGraphicsItem* item, ZORVA::Print::DiagramScene* scene, const QPointF& position,
               QUndoCommand* parent = nullptr);
    ~AddCommand() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsItem* m_item;
    QPointer<ZORVA::Print::DiagramScene> m_scene;
    QPointF m_position;
};

class QUIREFOLD_EXPORT DeleteCommand : public QUndoCommand
{
public:
    // The item argument is not used: the command takes the scene's first selected item.
    DeleteCommand(QGraphicsScene* scene, QGraphicsItem* item, QUndoCommand* parent = nullptr);
    ~DeleteCommand() override;

    void undo() override;
    void redo() override;

private:
    QGraphicsItem* m_item = nullptr;
    QPointer<QGraphicsScene> m_scene;
};

class QUIREFOLD_EXPORT MoveCommand : public QUndoCommand
{
public:
    enum { Id = 1234 };

    MoveCommand(QGraphicsItem* item, const QPointF& oldPosition, QUndoCommand* parent = nullptr);
    ~MoveCommand() override;

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* command) override;

private:
    QGraphicsItem* m_item;
    QPointF m_oldPosition;
    QPointF m_newPosition;
};

// "<type> at (<x>, <y>)", the name every command gives its item.
QUIREFOLD_EXPORT QString createCommandString(QGraphicsItem* item, const QPointF& position);

} // namespace gui
} // namespace ZORVA

#endif
