#include "printerstate.h"

#include <QDebug>
#include <QMutex>

#include <cups/cups.h>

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

namespace {

// Queue names as CUPS allows them: printable, no blank, "/", "#" or "\\".
bool isQueueName(const QString& name)
{
    if (name.isEmpty() || name.size() > 127)
        return false;
    for (const QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('#')
            || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

} // namespace

PrinterStatus CupsPrinterState::status(const QString& printer)
{
    PrinterStatus result;
    if (!isQueueName(printer))
        return result;
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         printer.toUtf8().constData())
        != HTTP_URI_STATUS_OK)
        return result;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) {
        qDebug() << "print spooler did not answer for" << printer << cupsLastErrorString();
        return result;
    }
    if (ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        qDebug() << "print queue unknown:" << printer << cupsLastErrorString();
        ippDelete(response);
        return result;
    }
    result.found = true;
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        result.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i) {
            const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
            if (reason != QLatin1String("none"))
                result.reasons.append(reason);
        }
    }
    if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        result.accepting = ippGetBoolean(accepting, 0);
    ippDelete(response);
    return result;
}

QStringList CupsPrinterState::printers()
{
    QStringList names;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!dests[i].instance && !names.contains(name))
            names.append(name);
    }
    cupsFreeDests(count, dests);
    return names;
}

QString CupsPrinterState::defaultPrinter()
{
    QString name;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].is_default) {
            name = QString::fromUtf8(dests[i].name);
            break;
        }
    }
    cupsFreeDests(count, dests);
    return name;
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
