#ifndef ZORVA_WIDENTOTABLE_H
#define ZORVA_WIDENTOTABLE_H

class QTableWidget;
class QWidget;

namespace ZORVA {
namespace gui {

// Each column of the table as wide as its texts, and the window as wide as
// the table then needs, at least minimumWidth and at most its screen's width:
// the table reads whole, without a sideways scroll bar. A shown window grows
// about its middle.
void widenToTable(QWidget* window, QTableWidget* table, int minimumWidth);

} // namespace gui
} // namespace ZORVA

#endif
