#include "printerstate.h"

#include <QMutex>

namespace ZORVA {
namespace platform {

namespace {
PrinterState* g_override = nullptr;
QMutex g_overrideLock;
} // namespace

bool PrinterStatus::hasError() const
{
    for (const QString& reason : reasons) {
        if (reason.endsWith(QLatin1String("-error")) || reason.startsWith(QLatin1String("offline")))
            return true;
    }
    return false;
}

PrinterState::~PrinterState() = default;

PrinterState* PrinterState::instance()
{
    QMutexLocker lock(&g_overrideLock);
    if (g_override)
        return g_override;
    static CupsPrinterState cups;
    return &cups;
}

void PrinterState::setInstance(PrinterState* state)
{
    QMutexLocker lock(&g_overrideLock);
    g_override = state;
}

PrinterStatus CupsPrinterState::status(const QString&)
{
    return PrinterStatus();
}

QStringList CupsPrinterState::printers()
{
    return QStringList();
}

QString CupsPrinterState::defaultPrinter()
{
    return QString();
}

PrinterStatus FakePrinterState::status(const QString& printer)
{
    asked.append(printer);
    return statuses.value(printer);
}

QStringList FakePrinterState::printers()
{
    return printerNames;
}

QString FakePrinterState::defaultPrinter()
{
    return defaultName;
}

PrinterStatus FakePrinterState::make(int state, const QStringList& reasons)
{
    PrinterStatus status;
    status.found = true;
    status.state = state;
    status.reasons = reasons;
    status.accepting = true;
    return status;
}

} // namespace platform
} // namespace ZORVA
