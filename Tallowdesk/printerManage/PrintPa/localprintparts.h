#ifndef ZORVA_PRINT_LOCALPRINTPARTS_H
#define ZORVA_PRINT_LOCALPRINTPARTS_H

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ZORVA {
namespace Print {

class QuireFold;

// What the two print pages of the locally kept trades build alike.

// A filter caption of 60 x 25 pixels.
QLabel* filterLabel(const QString& text, QWidget* parent);
// A button of a fixed size that fills its background, with the pointing hand.
QPushButton* pageButton(const QString& text, const QSize& size, QWidget* parent);
// The trade table: no headers of its own (row 0 carries the titles), rows of
// 24 pixels, fixed columns, no selection, editing or focus, grid shown.
void setupTradeTable(QTableWidget* table, int columns);
// A user-checkable cell, unchecked, with the text.
QTableWidgetItem* checkCell(const QString& text = QString());
bool isChecked(const QTableWidget* table, int row);

// Answers a window's printer hand-shake against the open windows of a page.
void answerHandShake(const QList<QPointer<QuireFold>>& windows, QWidget* asking, const QString& printerName);
// A window whose run has started and still has trades to print.
bool isPrinting(QuireFold* window);

} // namespace Print
} // namespace ZORVA

#endif
