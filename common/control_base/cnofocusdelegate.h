#ifndef ZORVA_GUI_CNOFOCUSDELEGATE_H
#define ZORVA_GUI_CNOFOCUSDELEGATE_H

#include <QStyledItemDelegate>

namespace ZORVA {
namespace gui {

// Paints items without the focus frame.
class CNoFocusDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CNoFocusDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace gui
} // namespace ZORVA

#endif
