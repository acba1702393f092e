#include "valuelinks.h"

#include "control_base/cmessagebox.h"
#include "trade/richtextdelegate.h"

#include <QStringList>
#include <QTableWidgetItem>

namespace ZORVA {
namespace commodity {

QTableWidgetItem* valueLinkCell(int column, int row, const QString& shown)
{
    // The plain text is what the table's copy action takes.
    auto* item = new QTableWidgetItem(shown);
    item->setData(trade::RichTextDelegate::RichTextRole,
                  QStringLiteral("<p align='left'><a href ='%1+%2' style='text-decoration:none;'><font size=3 "
                                 "color=#10bacb>%3</font></a></p>")
                      .arg(column)
                      .arg(row)
                      .arg(shown.toHtmlEscaped()));
    item->setToolTip(gui::CMessageBox::plainText(shown));
    return item;
}

bool parseValueLink(const QString& link, int rowCount, int* column, int* row)
{
    const QStringList parts = link.split(QLatin1Char('+'));
    if (parts.size() != 2)
        return false;
    bool columnOk = false;
    bool rowOk = false;
    *column = parts.at(0).toInt(&columnOk);
    *row = parts.at(1).toInt(&rowOk);
    return columnOk && rowOk && *row >= 0 && *row < rowCount;
}

} // namespace commodity
} // namespace ZORVA
