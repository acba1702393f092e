#include "headingrowtable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ZORVA {
namespace gui {
namespace HeadingRowTable {

void setHeadingRow(QTableWidget* table, const QStringList& captions, const QColor& color)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    // The check box column is narrower than the style's least section.
    table->horizontalHeader()->setMinimumSectionSize(25);
    table->setColumnCount(captions.size() + 1);
    if (table->rowCount() < 1)
        table->setRowCount(1);
    table->setItem(0, 0, checkItem());
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QTableWidgetItem(captions.at(i));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(color);
        table->setItem(0, i + 1, item);
    }
}

QTableWidgetItem* checkItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setCheckState(Qt::Unchecked);
    return item;
}

QTableWidgetItem* textItem(const QString& text, const QColor& color)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(color);
    item->setToolTip(text);
    return item;
}

void keepHeadingRowOnly(QTableWidget* table)
{
    table->setRowCount(qMin(table->rowCount(), 1));
}

void cellClicked(QTableWidget* table, int row, int column)
{
    if (row != 0 || column != 0 || !table->item(0, 0))
        return;
    const Qt::CheckState state = table->item(0, 0)->checkState();
    for (int r = 1; r < table->rowCount(); ++r)
        if (QTableWidgetItem* item = table->item(r, 0))
            item->setCheckState(state);
}

QList<int> checkedRows(const QTableWidget* table)
{
    QList<int> rows;
    for (int r = 1; r < table->rowCount(); ++r)
        if (const QTableWidgetItem* item = table->item(r, 0))
            if (item->checkState() == Qt::Checked)
                rows << r;
    return rows;
}

} // namespace HeadingRowTable
} // namespace gui
} // namespace ZORVA
