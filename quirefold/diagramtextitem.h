#ifndef ZORVA_PRINT_DIAGRAMTEXTITEM_H
#define ZORVA_PRINT_DIAGRAMTEXTITEM_H

#include "quirefold_global.h"

#include <QGraphicsTextItem>
#include <QPointF>

namespace ZORVA {
namespace Print {

// Field item or custom text item of the canvas; its right edge drags its text width.
class QUIREFOLD_EXPORT DiagramTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit DiagramTextItem(QGraphicsItem* parent = nullptr);

    qreal getHeight() const;
    void setCustom(bool custom);
    QString getTextName() const;

signals:
    void lostFocus(DiagramTextItem* item);
    void selectedChange(QGraphicsItem* item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    bool m_custom = false;
    bool m_resizing = false;
    bool m_pressed = false;
    QPointF m_pressScenePos;
    qreal m_pressWidth = 0;
    QString m_textName;
};

} // namespace Print
} // namespace ZORVA

#endif
