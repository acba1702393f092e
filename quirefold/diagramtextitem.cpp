#include "diagramtextitem.h"

#include "richtext.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QTextDocument>

namespace ZORVA {
namespace Print {

DiagramTextItem::DiagramTextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
{
    setDefaultTextColor(QColor(0, 0, 0, 255));
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setTextWidth(150);
}

qreal DiagramTextItem::getHeight() const
{
    return document()->size().height();
}

void DiagramTextItem::setCustom(bool custom)
{
    m_custom = custom;
}

QString DiagramTextItem::getTextName() const
{
    return m_textName;
}

QVariant DiagramTextItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == QGraphicsItem::ItemSelectedHasChanged)
        emit selectedChange(this);
    return value;
}

void DiagramTextItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setSelected(true);
    m_textName = toPlainText();
    setHtml(highlightedRich(m_textName));
    setTextInteractionFlags(Qt::NoTextInteraction);
    if (event->pos().x() > textWidth() - 10) {
        m_resizing = true;
        m_pressWidth = textWidth();
        m_pressScenePos = event->scenePos();
        setCursor(Qt::SizeHorCursor);
        event->accept();
        return;
    }
    setCursor(Qt::SizeAllCursor);
    QGraphicsTextItem::mousePressEvent(event);
}

void DiagramTextItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        setTextWidth(event->scenePos().x() - m_pressScenePos.x() + m_pressWidth);
        setCursor(Qt::SizeHorCursor);
        event->accept();
        return;
    }
    QGraphicsTextItem::mouseMoveEvent(event);
}

void DiagramTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::SizeAllCursor);
    m_pressed = false;
    if (m_custom)
        setHtml(highlightedRich(toPlainText()));
    if (m_resizing) {
        m_resizing = false;
        event->accept();
        return;
    }
    QGraphicsTextItem::mouseReleaseEvent(event);
}

void DiagramTextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (textInteractionFlags() == Qt::NoTextInteraction) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFocus(Qt::MouseFocusReason);
    }
    // Without the focus the standard handling would take this for a press,
    // and a press ends editing.
    if (hasFocus())
        QGraphicsTextItem::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void DiagramTextItem::focusOutEvent(QFocusEvent* event)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    emit lostFocus(this);
    QGraphicsTextItem::focusOutEvent(event);
}

} // namespace Print
} // namespace ZORVA
