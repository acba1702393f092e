#include "localprintparts.h"

#include "printerManage/printwindows.h"
#include "quirefold.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace ZORVA {
namespace Print {

QLabel* filterLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(60, 25);
    return label;
}

QPushButton* pageButton(const QString& text, const QSize& size, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(size);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setupTradeTable(QTableWidget* table, int columns)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setFocusPolicy(Qt::NoFocus);
    table->setMouseTracking(true);
    table->setColumnCount(columns);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(24);
}

QTableWidgetItem* checkCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    return item;
}

bool isChecked(const QTableWidget* table, int row)
{
    const QTableWidgetItem* item = table->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

void answerHandShake(const QList<QPointer<QuireFold>>& windows, QWidget* asking, const QString& printerName)
{
    answerPrinterCheck(windows, qobject_cast<QuireFold*>(asking), printerName);
}

bool isPrinting(QuireFold* window)
{
    if (!window || !window->isVisible() || window->m_printerName.isEmpty())
        return false;
    int printed = 0;
    const int listed = window->getTradeIDList(printed).size();
    return printed < listed;
}

} // namespace Print
} // namespace ZORVA
