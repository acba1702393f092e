#ifndef ZORVA_PRINT_DIAGRAMPROXY_H
#define ZORVA_PRINT_DIAGRAMPROXY_H

#include "quirefold_global.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QPointF>

namespace ZORVA {
namespace Print {

// The goods table's canvas item. It keeps the proxy type (12), by which the
// canvas and the editors know a table. A press below the header band moves
// the whole item; a press on the header reaches the header, where columns
// are widened and moved. On a printer a table is drawn as text and lines at
// the printer's own resolution rather than as a picture of the widget.
class QUIREFOLD_EXPORT DiagramProxy : public QGraphicsProxyWidget
{
    Q_OBJECT
public:
    explicit DiagramProxy(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QCursor m_cursor;
    bool m_pressed = false;
    bool m_moving = false;
    QPointF m_lastScenePos;
};

} // namespace Print
} // namespace ZORVA

#endif
