#ifndef ZORVA_CONTROLBASE_TITLEDRAG_H
#define ZORVA_CONTROLBASE_TITLEDRAG_H

class QMouseEvent;
class QWidget;

namespace ZORVA {
namespace gui {

// Moving a frameless window by its 30-pixel title strip: a left press in the
// strip starts, each move follows the pointer, the release ends.
class TitleStripDrag
{
public:
    void press(QWidget* window, QMouseEvent* event);
    void move(QWidget* window, QMouseEvent* event);
    // True when a drag ended.
    bool release(QWidget* window);

private:
    bool m_dragging = false;
    int m_x = 0;
    int m_y = 0;
};

} // namespace gui
} // namespace ZORVA

#endif
