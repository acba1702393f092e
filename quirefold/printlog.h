#ifndef ZORVA_PRINT_PRINTLOG_H
#define ZORVA_PRINT_PRINTLOG_H

#include "quirefold_global.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace ZORVA {
namespace Print {

// One row of the print log "t_printrecord" as its writer knows it; the time
// columns and the computer's name are added when it is written.
struct QUIREFOLD_EXPORT PrintLogRow
{
    QString courier;        // COMPNAME
    QString printerName;    // PRINTMATHNAME
    QString waybillNumber;  // EXPRESSNUM
    QString operatorName;   // PRINTER
    QString billType = QStringLiteral("0");  // "0" waybill, "1" packing list
    QString state = QStringLiteral("0");     // "0" normal, "1" abnormal
    QString pages = QStringLiteral("1");
    QString error;  // ERRORDIAL, written only with state "1"
};

class QUIREFOLD_EXPORT PrintLog
{
public:
    static QStringList columns(const PrintLogRow& row);
    // ID, PRINTDATE and PRINTTIME all from the one moment.
    static QVariantList values(const PrintLogRow& row, const QDateTime& at, const QString& hostName);
    // Inserts the row, values bound, at the time of the library's clock;
    // the gateway's result, -1 when the row was not written (a full disk):
    // the cause then goes to the error log.
    static int write(const PrintLogRow& row);
    // What the seller is told of a print whose row could not be written.
    static QString failureText();
    // Sets the library's own clock (an empty function restores the system's).
    static void setClockForTesting(std::function<QDateTime()> clock);
};

} // namespace Print
} // namespace ZORVA

#endif
