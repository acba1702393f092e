#include "printerstate.h"

#include <QDebug>
#include <QLibrary>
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

PrinterQueues PrinterState::queues()
{
    PrinterQueues queues;
    queues.names = printers();
    queues.defaultName = defaultPrinter();
    return queues;
}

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

// The spooler's client library, loaded when a print first asks for it: linked
// to the program it would load, with the two dozen libraries it needs, at
// every start, before the login window.
struct CupsLibrary
{
    decltype(&httpAssembleURI) assembleUri = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippAddStrings) addStrings = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&ippGetStatusCode) statusCode = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;
    decltype(&ippFindAttribute) findAttribute = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&ippGetBoolean) getBoolean = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    bool loaded() const { return freeDests != nullptr; }
};

template <class Function>
bool resolve(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Null when the system has no spooler library: then there are no queues.
const CupsLibrary* cupsLibrary()
{
    static const CupsLibrary library = [] {
        // The system's own copy, found where the dynamic loader looks.
        QLibrary file(QStringLiteral("cups"), 2);
        if (!file.load()) {
            qWarning() << "print spooler library not loaded:" << file.errorString();
            return CupsLibrary();
        }
        CupsLibrary found;
        const bool all = resolve(file, found.assembleUri, "httpAssembleURI")
                         && resolve(file, found.newRequest, "ippNewRequest")
                         && resolve(file, found.addString, "ippAddString")
                         && resolve(file, found.addStrings, "ippAddStrings")
                         && resolve(file, found.doRequest, "cupsDoRequest")
                         && resolve(file, found.lastErrorString, "cupsLastErrorString")
                         && resolve(file, found.statusCode, "ippGetStatusCode")
                         && resolve(file, found.deleteIpp, "ippDelete")
                         && resolve(file, found.findAttribute, "ippFindAttribute")
                         && resolve(file, found.getInteger, "ippGetInteger")
                         && resolve(file, found.getCount, "ippGetCount")
                         && resolve(file, found.getString, "ippGetString")
                         && resolve(file, found.getBoolean, "ippGetBoolean")
                         && resolve(file, found.getDests, "cupsGetDests2")
                         && resolve(file, found.freeDests, "cupsFreeDests");
        if (!all) {
            qWarning() << "print spooler library lacks a function:" << file.errorString();
            return CupsLibrary();
        }
        return found;
    }();
    return library.loaded() ? &library : nullptr;
}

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
    const CupsLibrary* cups = cupsLibrary();
    if (!cups || !isQueueName(printer))
        return result;
    char uri[HTTP_MAX_URI];
    const QByteArray resource = "/printers/" + printer.toUtf8();
    if (cups->assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, resource.constData())
        != HTTP_URI_STATUS_OK)
        return result;
    ipp_t* request = cups->newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
    cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cups->doRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) {
        qDebug() << "print spooler did not answer for" << printer << cups->lastErrorString();
        return result;
    }
    if (cups->statusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        qDebug() << "print queue unknown:" << printer << cups->lastErrorString();
        cups->deleteIpp(response);
        return result;
    }
    result.found = true;
    if (ipp_attribute_t* state = cups->findAttribute(response, "printer-state", IPP_TAG_ENUM))
        result.state = cups->getInteger(state, 0);
    if (ipp_attribute_t* reasons = cups->findAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < cups->getCount(reasons); ++i) {
            const QString reason = QString::fromUtf8(cups->getString(reasons, i, nullptr));
            if (reason != QLatin1String("none"))
                result.reasons.append(reason);
        }
    }
    if (ipp_attribute_t* accepting = cups->findAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        result.accepting = cups->getBoolean(accepting, 0);
    cups->deleteIpp(response);
    return result;
}

QStringList CupsPrinterState::printers()
{
    return queues().names;
}

QString CupsPrinterState::defaultPrinter()
{
    return queues().defaultName;
}

PrinterQueues CupsPrinterState::queues()
{
    PrinterQueues queues;
    const CupsLibrary* cups = cupsLibrary();
    if (!cups)
        return queues;
    cups_dest_t* dests = nullptr;
    const int count = cups->getDests(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!dests[i].instance && !queues.names.contains(name))
            queues.names.append(name);
        if (dests[i].is_default && queues.defaultName.isEmpty())
            queues.defaultName = name;
    }
    cups->freeDests(count, dests);
    return queues;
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
