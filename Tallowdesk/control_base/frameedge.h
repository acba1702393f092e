#ifndef ZORVA_GUI_FRAMEEDGE_H
#define ZORVA_GUI_FRAMEEDGE_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace ZORVA {
namespace gui {

// The edge rule of the frameless windows that resize themselves: which
// 3-pixel border band a pointer is on, its pointer shape, and the window's
// rectangle after that border is dragged. The codes are the windows' own.
enum FrameEdge {
    EdgeTop,
    EdgeBottom,
    EdgeLeft,
    EdgeRight,
    EdgeTopLeft,
    EdgeBottomLeft,
    EdgeBottomRight,
    EdgeTopRight,
    EdgeNone
};

// The band under the global point g, for a window whose top-left and
// bottom-right pixels lie at tl and br.
FrameEdge frameEdgeAt(const QPoint& g, const QPoint& tl, const QPoint& br);
Qt::CursorShape frameEdgeCursor(FrameEdge edge);
// The window rectangle after dragging the edge to the global point g.
QRect frameEdgeResized(FrameEdge edge, const QRect& rect, const QPoint& g, const QSize& minimum);

// The pointer state of such a window between a left press and its release:
// an edge drag resizes it, a drag off the edges moves it when the window
// lets it. Positions are global, taken to the nearest whole pixel.
class FrameEdgeDrag
{
public:
    explicit FrameEdgeDrag(QWidget* window);

    FrameEdge edge() const { return m_edge; }
    bool leftDown() const { return m_leftDown; }
    QPoint dragOffset() const { return m_dragOffset; }

    // The edge rule for a pointer at g; sets the window's pointer shape.
    void detect(const QPoint& g);
    // A left press at g: off the edges it records where the window was taken.
    void press(const QPoint& g);
    // The left release: an edge drag gives up the pointer and the arrow returns.
    void release();
    // A move to g: with the left button up the edge rule runs again; held on
    // an edge it resizes the window; held off the edges it moves the window
    // when moveAllowed, and answers true then.
    bool move(const QPoint& g, bool moveAllowed);

private:
    QWidget* m_window;
    FrameEdge m_edge = EdgeNone;
    bool m_leftDown = false;
    QPoint m_dragOffset;
};

} // namespace gui
} // namespace ZORVA

#endif
