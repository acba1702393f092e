#include "cpopuplineedit.h"

#include <QMouseEvent>

namespace ZORVA {
namespace gui {

CPopupLineEdit::CPopupLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Also runs when the line edit's own press handling clears a selection.
    connect(this, &QLineEdit::selectionChanged, this, [this] { m_selectionChanged = true; });
}

void CPopupLineEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_selectionChanged = false;
    QLineEdit::mousePressEvent(event);
}

void CPopupLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_selectionChanged)
        openPopup();
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace gui
} // namespace ZORVA
