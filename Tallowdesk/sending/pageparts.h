#ifndef ZORVA_GUI_PAGEPARTS_H
#define ZORVA_GUI_PAGEPARTS_H

#include "control_base/cmessagebox.h"

#include <QString>
#include <QTableWidgetItem>

namespace ZORVA {
namespace gui {

// Gives a widget the name it is found by (tests, style sheets).
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A table cell that also shows its text as tooltip, as it stands: the text
// may come from a reply.
inline QTableWidgetItem* textCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(CMessageBox::plainText(text));
    return item;
}

} // namespace gui
} // namespace ZORVA

#endif
