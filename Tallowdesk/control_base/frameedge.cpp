#include "frameedge.h"

#include <QWidget>

namespace ZORVA {
namespace gui {

FrameEdge frameEdgeAt(const QPoint& g, const QPoint& tl, const QPoint& br)
{
    const bool left = tl.x() <= g.x() && g.x() <= tl.x() + 2;
    const bool right = br.x() - 2 <= g.x() && g.x() <= br.x();
    const bool top = tl.y() <= g.y() && g.y() <= tl.y() + 2;
    const bool bottom = br.y() - 2 <= g.y() && g.y() <= br.y();
    if (left && top)
        return EdgeTopLeft;
    if (right && bottom)
        return EdgeBottomRight;
    if (left && bottom)
        return EdgeBottomLeft;
    if (right && top)
        return EdgeTopRight;
    if (left)
        return EdgeLeft;
    if (right)
        return EdgeRight;
    if (top)
        return EdgeTop;
    if (bottom)
        return EdgeBottom;
    return EdgeNone;
}

Qt::CursorShape frameEdgeCursor(FrameEdge edge)
{
    switch (edge) {
    case EdgeTopLeft:
    case EdgeBottomRight:
        return Qt::SizeFDiagCursor;
    case EdgeBottomLeft:
    case EdgeTopRight:
        return Qt::SizeBDiagCursor;
    case EdgeLeft:
    case EdgeRight:
        return Qt::SizeHorCursor;
    case EdgeTop:
    case EdgeBottom:
        return Qt::SizeVerCursor;
    case EdgeNone:
        break;
    }
    return Qt::ArrowCursor;
}

QRect frameEdgeResized(FrameEdge edge, const QRect& rect, const QPoint& g, const QSize& minimum)
{
    const bool movesLeft = edge == EdgeLeft || edge == EdgeTopLeft || edge == EdgeBottomLeft;
    const bool movesTop = edge == EdgeTop || edge == EdgeTopLeft || edge == EdgeTopRight;
    const bool movesRight = edge == EdgeRight || edge == EdgeBottomRight || edge == EdgeTopRight;
    const bool movesBottom = edge == EdgeBottom || edge == EdgeBottomRight || edge == EdgeBottomLeft;
    // The bottom-left and top-right corners move their left or top side
    // without the minimum-size test.
    const bool untested = edge == EdgeBottomLeft || edge == EdgeTopRight;
    QRect r = rect;
    if (movesLeft && (untested || rect.right() - g.x() > minimum.width()))
        r.setLeft(g.x());
    if (movesTop && (untested || rect.bottom() - g.y() > minimum.height()))
        r.setTop(g.y());
    if (movesRight)
        r.setRight(g.x() - 1);
    if (movesBottom)
        r.setBottom(g.y() - 1);
    return r;
}

FrameEdgeDrag::FrameEdgeDrag(QWidget* window) : m_window(window)
{
}

void FrameEdgeDrag::detect(const QPoint& g)
{
    const QRect area = m_window->rect();
    m_edge = frameEdgeAt(g, m_window->mapToGlobal(area.topLeft()), m_window->mapToGlobal(area.bottomRight()));
    m_window->setCursor(frameEdgeCursor(m_edge));
}

void FrameEdgeDrag::press(const QPoint& g)
{
    m_leftDown = true;
    if (m_edge == EdgeNone)
        m_dragOffset = g - m_window->frameGeometry().topLeft();
}

void FrameEdgeDrag::release()
{
    m_leftDown = false;
    if (m_edge != EdgeNone) {
        m_window->releaseMouse();
        m_window->setCursor(Qt::ArrowCursor);
    }
}

bool FrameEdgeDrag::move(const QPoint& g, bool moveAllowed)
{
    if (!m_leftDown) {
        detect(g);
        return false;
    }
    if (m_edge == EdgeNone) {
        if (!moveAllowed)
            return false;
        m_window->move(g - m_dragOffset);
        return true;
    }
    const QRect area = m_window->rect();
    const QRect from(m_window->mapToGlobal(area.topLeft()), m_window->mapToGlobal(area.bottomRight()));
    QRect to = frameEdgeResized(m_edge, from, g, m_window->minimumSize());
    // A window inside another is placed in its parent's coordinates.
    if (!m_window->isWindow() && m_window->parentWidget())
        to.moveTopLeft(m_window->parentWidget()->mapFromGlobal(to.topLeft()));
    m_window->setGeometry(to);
    return false;
}

} // namespace gui
} // namespace ZORVA
