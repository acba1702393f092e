#ifndef ZORVA_GUI_CPOPUPLINEEDIT_H
#define ZORVA_GUI_CPOPUPLINEEDIT_H

#include <QLineEdit>

namespace ZORVA {
namespace gui {

// A line edit whose plain left click opens a pop-up. A press and release that
// changed the text selection opens nothing: a drag or double-click that
// selected text, or a click that cleared a selection.
class CPopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CPopupLineEdit(QWidget* parent = nullptr);

protected:
    // Opens the field's pop-up by the mouse pointer.
    virtual void openPopup() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_selectionChanged = false;
};

} // namespace gui
} // namespace ZORVA

#endif
