#include "cnofocusdelegate.h"

namespace ZORVA {
namespace gui {

CNoFocusDelegate::CNoFocusDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CNoFocusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace gui
} // namespace ZORVA
