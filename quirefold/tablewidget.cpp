#include "tablewidget.h"

#include <QHeaderView>

namespace ZORVA {
namespace Print {

TableWidget::TableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    setAcceptDrops(true);
    QFont font = horizontalHeader()->font();
    font.setFamily(QStringLiteral("宋体"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::ForceOutline);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    horizontalHeader()->setSectionsMovable(true);
    // Pages count the header as 30 pixels: it is made that high, so no row
    // is cut and nothing of a hidden row shows below the last one.
    horizontalHeader()->setFixedHeight(30);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView{font-family:'宋体';color:#000000;}"
                       "QTableWidget QHeaderView::section{border: 1px solid rgb(0, 0, 0);}"));
    setStyleSheet(QStringLiteral("QTableWidget{border:none;background:transparent;gridline-color: rgb(0, 0, 0);}"));
}

void TableWidget::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
}

void TableWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
}

void TableWidget::dragEnterEvent(QDragEnterEvent* event)
{
    QTableWidget::dragEnterEvent(event);
}

void TableWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QTableWidget::dragMoveEvent(event);
}

void TableWidget::dropEvent(QDropEvent* event)
{
    QTableWidget::dropEvent(event);
}

} // namespace Print
} // namespace ZORVA
