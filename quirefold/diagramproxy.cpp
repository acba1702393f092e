#include "diagramproxy.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace ZORVA {
namespace Print {

namespace {
// The header band: a press there works on the columns, not on the item.
const qreal kHeaderBand = 25;

bool onPrinter(const QPainter* painter)
{
    if (painter->device() && painter->device()->devType() == QInternal::Printer)
        return true;
    const QPaintEngine* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// The font in pixels, as the widget shows it: a size in points would be
// taken at the printer's resolution while the table's geometry is not.
QFont shownFont(const QWidget& widget, QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * widget.logicalDpiY() / 72.0)));
    return font;
}

// The table's frame in its widget: the header and the shown columns and
// rows, as far as the widget shows them. The widget itself is wider.
QRect tableFrame(const QTableView& table)
{
    const QHeaderView* columns = table.horizontalHeader();
    const QHeaderView* rows = table.verticalHeader();
    const QRect viewport = table.viewport()->geometry();
    const int top = columns->isHidden() ? viewport.top() : columns->geometry().top();
    const QRect content(viewport.left() - columns->offset(), top, columns->length(),
                        viewport.top() - rows->offset() + rows->length() - top);
    return content & QRect(viewport.left(), top, viewport.width(), viewport.bottom() + 1 - top);
}

// The four sides of a rectangle, one pixel wide, inside it.
void drawBox(QPainter* painter, const QRect& box, const QColor& color)
{
    painter->fillRect(QRect(box.left(), box.top(), box.width(), 1), color);
    painter->fillRect(QRect(box.left(), box.bottom(), box.width(), 1), color);
    painter->fillRect(QRect(box.left(), box.top(), 1, box.height()), color);
    painter->fillRect(QRect(box.right(), box.top(), 1, box.height()), color);
}

void paintHeader(QPainter* painter, const QTableView& table, const QColor& lines)
{
    const QHeaderView* columns = table.horizontalHeader();
    if (columns->isHidden())
        return;
    const QAbstractItemModel* model = table.model();
    const QRect band = columns->geometry();
    const QFont font = shownFont(*columns, columns->font());
    const QFontMetrics metrics(font);
    const int margin = columns->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, columns);
    painter->setFont(font);
    for (int c = 0; c < columns->count(); ++c) {
        if (columns->isSectionHidden(c))
            continue;
        const QRect section(band.left() + columns->sectionViewportPosition(c), band.top(), columns->sectionSize(c),
                            band.height());
        if (section.isEmpty())
            continue;
        painter->fillRect(section, columns->palette().button());
        // Each section has a border of its own, as the header's style sheet draws it.
        drawBox(painter, section, lines);
        const QVariant aligned = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        const int alignment = aligned.isValid() ? aligned.toInt() : int(columns->defaultAlignment());
        const QRect textRect = section.adjusted(margin, 1, -margin, -1);
        QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (columns->textElideMode() != Qt::ElideNone)
            caption = metrics.elidedText(caption, columns->textElideMode(), textRect.width());
        painter->save();
        painter->setClipRect(section, Qt::IntersectClip);
        painter->setPen(columns->palette().color(QPalette::ButtonText));
        painter->drawText(textRect, alignment, caption);
        painter->restore();
    }
}

// The shown cells: their text, their widgets (goods pictures) and the grid.
// The text is laid out, wrapped and elided by the table's own delegate.
void paintCells(QPainter* painter, const QTableView& table, const QRect& frame, const QColor& lines)
{
    const QAbstractItemModel* model = table.model();
    const QPoint viewport = table.viewport()->geometry().topLeft();
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.font = shownFont(table, table.font());
    option.fontMetrics = QFontMetrics(option.font);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationAlignment = Qt::AlignCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const int icon = table.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &table);
    option.decorationSize = table.iconSize().isValid() ? table.iconSize() : QSize(icon, icon);
    option.textElideMode = table.textElideMode();
    option.features = table.wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
    option.widget = &table;
    const int grid = table.showGrid() ? 1 : 0;
    QList<QRect> cells;  // the shown cells, each within its grid lines
    QList<QRect> spans;
    for (int r = 0; r < model->rowCount(table.rootIndex()); ++r) {
        for (int c = 0; c < model->columnCount(table.rootIndex()); ++c) {
            const bool spanned = table.rowSpan(r, c) > 1 || table.columnSpan(r, c) > 1;
            const bool shown = !table.isRowHidden(r) && !table.isColumnHidden(c);
            if (!spanned && !shown)
                continue;
            const QRect own(viewport.x() + table.columnViewportPosition(c), viewport.y() + table.rowViewportPosition(r),
                            table.columnWidth(c) - grid, table.rowHeight(r) - grid);
            if (shown && own.adjusted(0, 0, grid, grid).intersects(frame))
                cells << own;
            // A span is drawn once, from its first cell, where its text is.
            const QModelIndex index = model->index(r, c, table.rootIndex());
            const QRect area = spanned ? table.visualRect(index).translated(viewport) : own;
            if (area.isEmpty() || !area.adjusted(0, 0, grid, grid).intersects(frame) || spans.contains(area))
                continue;
            if (spanned)
                spans << area;
            painter->save();
            // The style clips to the rectangle it is given, whatever the painter's
            // clip: a cell the frame cuts is given only its shown part.
            option.rect = area & frame;
            table.itemDelegate(index)->paint(painter, option, index);
            painter->setClipRect(area & frame, Qt::IntersectClip);
            if (QWidget* widget = table.indexWidget(index))
                widget->render(painter, widget->mapTo(&table, QPoint()), QRegion(), QWidget::DrawChildren);
            painter->restore();
        }
    }
    if (!grid)
        return;
    // Each cell has its lines on its right and below; a span has them
    // instead of the cells it covers. The widget's left edge is closed too.
    auto lined = [&](const QRect& cell) {
        painter->fillRect(QRect(cell.right() + 1, cell.top(), 1, cell.height() + 1), lines);
        painter->fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width() + 1, 1), lines);
    };
    for (const QRect& cell : qAsConst(cells))
        if (std::none_of(spans.cbegin(), spans.cend(), [&cell](const QRect& span) { return span.contains(cell); }))
            lined(cell);
    for (const QRect& span : qAsConst(spans))
        lined(span);
    painter->fillRect(QRect(frame.left(), viewport.y(), 1, frame.bottom() + 1 - viewport.y()), lines);
}
} // namespace

DiagramProxy::DiagramProxy(QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
}

void DiagramProxy::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const auto* table = qobject_cast<const QTableView*>(this->widget());
    const QRect frame = table ? tableFrame(*table) & rect().toAlignedRect() : QRect();
    if (!table || !table->isVisible() || frame.isEmpty()) {
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    painter->save();
    painter->setClipRect(frame, Qt::IntersectClip);
    if (onPrinter(painter)) {
        // A picture of the widget would print at the screen's resolution.
        const QColor lines = Qt::black;
        paintHeader(painter, *table, lines);
        paintCells(painter, *table, frame, lines);
    } else {
        // The header's ground runs on past the last column: only the table shows.
        QGraphicsProxyWidget::paint(painter, option, widget);
    }
    painter->restore();
}

void DiagramProxy::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setSelected(true);
        m_cursor = cursor();
        m_moving = event->pos().y() > boundingRect().top() + kHeaderBand;
        if (m_moving)
            setCursor(Qt::SizeAllCursor);
        m_pressed = true;
        m_lastScenePos = event->scenePos();
    }
    QGraphicsProxyWidget::mousePressEvent(event);
}

void DiagramProxy::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_pressed && m_moving) {
        setPos(pos() + (event->scenePos() - m_lastScenePos));
        m_lastScenePos = event->scenePos();
    }
    QGraphicsProxyWidget::mouseMoveEvent(event);
}

void DiagramProxy::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_pressed) {
        setSelected(false);
        m_pressed = false;
        m_moving = false;
        setCursor(m_cursor);
    }
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
