#include "cheaderview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace ZORVA {
namespace gui {

namespace {
// The drawn box; a release toggles only on its upper-left 12 x 12 pixels.
const QRect kBoxRect(3, 5, 14, 14);
const QRect kHitRect(3, 5, 12, 12);
} // namespace

CHeaderView::CHeaderView(bool checkable, Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_checkable(checkable)
{
    updateSection(0);
}

void CHeaderView::setChecked(bool checked)
{
    if (!isEnabled() || checked == m_checked)
        return;
    m_checked = checked;
    updateSection(0);
}

void CHeaderView::setCheckable(bool checkable)
{
    m_checkable = checkable;
    updateSection(0);
}

void CHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!m_checkable) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0)
        return;
    QStyleOptionButton option;
    option.rect = kBoxRect;
    option.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    option.state |= m_checked ? QStyle::State_On : QStyle::State_Off;
    style()->drawControl(QStyle::CE_CheckBox, &option, painter);
}

void CHeaderView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QHeaderView::mousePressEvent(event);
}

void CHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed && m_checkable && kHitRect.contains(event->localPos().toPoint())) {
        m_checked = !m_checked;
        emit headCheckBoxToggled(m_checked);
        updateSection(0);
    }
    update();
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace gui
} // namespace ZORVA
