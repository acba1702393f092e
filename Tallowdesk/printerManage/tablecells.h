#ifndef ZORVA_PRINT_TABLECELLS_H
#define ZORVA_PRINT_TABLECELLS_H

#include "control_base/cmessagebox.h"

#include <QString>
#include <QTableWidgetItem>

namespace ZORVA {
namespace Print {

// A cell of outside text (a reply, the print log): the text, and the same
// text as tool tip, shown as it stands and never read as markup.
inline QTableWidgetItem* plainTextCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(gui::CMessageBox::plainText(text));
    return item;
}

} // namespace Print
} // namespace ZORVA

#endif
