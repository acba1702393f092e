#include "widentotable.h"

#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

namespace ZORVA {
namespace gui {

void widenToTable(QWidget* window, QTableWidget* table, int minimumWidth)
{
    table->resizeColumnsToContents();
    int need = table->horizontalHeader()->length() + 2 * table->frameWidth();
    if (!table->verticalHeader()->isHidden())
        need += table->verticalHeader()->sizeHint().width();
    if (table->verticalHeader()->length() > table->viewport()->height())
        need += table->verticalScrollBar()->sizeHint().width();
    const QMargins margins = window->layout() ? window->layout()->contentsMargins() : QMargins();
    const int screenWidth = window->screen() ? window->screen()->availableGeometry().width() : minimumWidth;
    const int fit = qMax(minimumWidth, qMin(margins.left() + need + margins.right(), screenWidth));
    if (fit == window->width())
        return;
    const int before = window->width();
    window->setFixedWidth(fit);
    if (window->isVisible())
        window->move(window->x() - (fit - before) / 2, window->y());
}

} // namespace gui
} // namespace ZORVA
