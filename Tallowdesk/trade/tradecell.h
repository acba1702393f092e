#ifndef ZORVA_TRADE_TRADECELL_H
#define ZORVA_TRADE_TRADECELL_H

#include <QString>
#include <Qt>

class QTableWidgetItem;

namespace ZORVA {
namespace trade {

// One table cell of the trade pages: the text in grey (85, 85, 85) with the
// same text, shown as it stands, as its tool tip.
QTableWidgetItem* tradeCell(const QString& text, Qt::Alignment alignment);

} // namespace trade
} // namespace ZORVA

#endif
