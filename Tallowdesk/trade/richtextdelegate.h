#ifndef ZORVA_TRADE_RICHTEXTDELEGATE_H
#define ZORVA_TRADE_RICHTEXTDELEGATE_H

#include "control_base/cnofocusdelegate.h"

class QTextDocument;

namespace ZORVA {
namespace trade {

// Draws a cell from the rich text under RichTextRole, so a table of hundreds
// of rows needs no label widget per cell; a click on a link in it is
// reported by linkActivated. Cells without that role are drawn as usual.
class RichTextDelegate : public gui::CNoFocusDelegate
{
    Q_OBJECT
public:
    enum { RichTextRole = Qt::UserRole + 1 };

    explicit RichTextDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The link under a point of the cell, empty when there is none.
    QString anchorAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const;

signals:
    void linkActivated(const QString& link);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Lays the cell's text out in the document; returns the document's
    // top-left corner in the view.
    QPoint layOut(QTextDocument* document, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace trade
} // namespace ZORVA

#endif
