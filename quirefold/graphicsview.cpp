#include "graphicsview.h"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace ZORVA {
namespace Print {

GraphicsView::GraphicsView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    viewport()->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAcceptDrops(true);
    setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCacheMode(QGraphicsView::CacheBackground);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setCursor(Qt::OpenHandCursor);
    verticalScrollBar()->setCursor(Qt::OpenHandCursor);
}

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    setViewportMargins(27, 27, -1, -1);
    QGraphicsView::resizeEvent(event);
}

void GraphicsView::scrollContentsBy(int dx, int dy)
{
    m_horizontalTotal += dx;
    m_verticalTotal += dy;
    QPointF offset(m_horizontalTotal, m_verticalTotal);
    emit scrollOffSet(offset);
    QGraphicsView::scrollContentsBy(dx, dy);
}

void GraphicsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_savedCursor = cursor();
    m_pressed = true;
    QGraphicsView::mousePressEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    setCursor(m_savedCursor);
    viewport()->setCursor(m_savedCursor);
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && cursor().shape() == Qt::ArrowCursor) {
        setCursor(Qt::SizeAllCursor);
        viewport()->setCursor(Qt::SizeAllCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::dragMoveEvent(QDragMoveEvent* event)
{
    // QMimeData::hasText() also answers for a bare list of files.
    const QStringList formats = event->mimeData()->formats();
    const bool plainText = std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format.startsWith(QLatin1String("text/plain"));
    });
    if (!plainText) {
        event->ignore();
        return;
    }
    if (event->source() == this || event->source() == viewport()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

} // namespace Print
} // namespace ZORVA
