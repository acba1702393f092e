#ifndef ZORVA_PRINT_GRAPHICSVIEW_H
#define ZORVA_PRINT_GRAPHICSVIEW_H

#include "quirefold_global.h"

#include <QCursor>
#include <QGraphicsView>
#include <QPointF>

namespace ZORVA {
namespace Print {

// The canvas view: room for the rulers at its top and left, right button
// swallowed, and the sum of its scrolling reported for the rulers.
class QUIREFOLD_EXPORT GraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    GraphicsView(QGraphicsScene* scene, QWidget* parent = nullptr);

signals:
    void scrollOffSet(QPointF& offSet);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QCursor m_savedCursor;
    bool m_pressed = false;
    int m_horizontalTotal = 0;
    int m_verticalTotal = 0;
};

} // namespace Print
} // namespace ZORVA

#endif
