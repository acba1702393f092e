#include "richtextdelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace ZORVA {
namespace trade {

namespace {
const int kLeftMargin = 3;
} // namespace

RichTextDelegate::RichTextDelegate(QObject* parent)
    : gui::CNoFocusDelegate(parent)
{
}

QPoint RichTextDelegate::layOut(QTextDocument* document, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    document->setDocumentMargin(0);
    document->setDefaultFont(option.font);
    document->setHtml(index.data(RichTextRole).toString());
    const QSizeF size = document->size();
    const QRect rect = option.rect;
    return QPoint(rect.left() + kLeftMargin, rect.top() + (rect.height() - qRound(size.height())) / 2);
}

void RichTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.data(RichTextRole).isValid()) {
        gui::CNoFocusDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.state &= ~QStyle::State_HasFocus;
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    QTextDocument document;
    const QPoint origin = layOut(&document, option, index);
    painter->save();
    painter->setClipRect(option.rect);
    painter->translate(origin);
    document.drawContents(painter);
    painter->restore();
}

QSize RichTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.data(RichTextRole).isValid())
        return gui::CNoFocusDelegate::sizeHint(option, index);
    QTextDocument document;
    layOut(&document, option, index);
    return QSize(qRound(document.idealWidth()) + kLeftMargin, qRound(document.size().height()));
}

QString RichTextDelegate::anchorAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   const QPoint& pos) const
{
    if (!index.data(RichTextRole).isValid())
        return QString();
    QTextDocument document;
    const QPoint origin = layOut(&document, option, index);
    return document.documentLayout()->anchorAt(pos - origin);
}

bool RichTextDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QString link = anchorAt(option, index, mouse->pos());
            if (!link.isEmpty())
                emit linkActivated(link);
        }
    }
    return gui::CNoFocusDelegate::editorEvent(event, model, option, index);
}

} // namespace trade
} // namespace ZORVA
