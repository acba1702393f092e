#ifndef ZORVA_COMMODITY_VALUELINKS_H
#define ZORVA_COMMODITY_VALUELINKS_H

#include <QString>

class QTableWidgetItem;

namespace ZORVA {
namespace commodity {

// Weights and sizes: up to five digits, optionally a point and two decimals.
constexpr char kWeightPattern[] = "^\\d{0,5}(?:\\.\\d{2})?$";

// A cell that shows a value as a link for the list pages' delegate. The link
// is "<column>+<row>" and names the record it was filled from; the value is
// shown as text, never read as markup, and is read back from the record.
QTableWidgetItem* valueLinkCell(int column, int row, const QString& shown);

// The column and row of such a link; false unless the link is one and its
// row lies below rowCount.
bool parseValueLink(const QString& link, int rowCount, int* column, int* row);

} // namespace commodity
} // namespace ZORVA

#endif
