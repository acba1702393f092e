#include "tradecell.h"

#include "control_base/cmessagebox.h"

#include <QColor>
#include <QTableWidgetItem>

namespace ZORVA {
namespace trade {

QTableWidgetItem* tradeCell(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(QColor(85, 85, 85));
    item->setTextAlignment(static_cast<int>(alignment));
    item->setToolTip(gui::CMessageBox::plainText(text));
    return item;
}

} // namespace trade
} // namespace ZORVA
