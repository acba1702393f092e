#ifndef ZORVA_PRINT_PRINTWINDOWS_H
#define ZORVA_PRINT_PRINTWINDOWS_H

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace Print {

// What a printing page asks of the print-run windows it has made. Only open
// windows count: a closed window hides itself and holds neither a printer nor
// trades, and one freed since is null. Written for any list of pointers (plain
// or QPointer) to windows with isVisible(), m_printerName and
// getTradeIDList(int&), so both printing pages and the local print service
// share it.

// An open window holds the printer: set when its run started, kept until it
// is closed, even after the run has ended. Names are compared without case.
template <class Windows>
bool printerHeld(const Windows& windows, const QString& printerName)
{
    for (const auto& window : windows) {
        if (window && window->isVisible()
            && window->m_printerName.compare(printerName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The trades that still wait in an open window: listed (first listing
// counts) at a position not below the number of trades that window has
// printed in its current run (all of them before a run has started).
template <class Windows>
QSet<QString> waitingTrades(const Windows& windows)
{
    QSet<QString> waiting;
    for (const auto& window : windows) {
        if (!window || !window->isVisible())
            continue;
        int printed = 0;
        const QStringList listed = window->getTradeIDList(printed);
        QSet<QString> passed;
        for (int at = 0; at < listed.size(); ++at) {
            if (at < printed)
                passed.insert(listed.at(at));
            else if (!passed.contains(listed.at(at)))
                waiting.insert(listed.at(at));
        }
    }
    return waiting;
}

// Some of the ids (joined with ",") are in the set.
inline bool anyOf(const QString& ids, const QSet<QString>& set)
{
    const QStringList wanted = ids.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString& id : wanted)
        if (set.contains(id))
            return true;
    return false;
}

// Some of the ids (joined with ",") still wait in an open window.
template <class Windows>
bool tradesWaiting(const Windows& windows, const QString& ids)
{
    return anyOf(ids, waitingTrades(windows));
}

// Answers a window's hand-shake: its run may start unless an open window of
// the page, the asking one included, holds the printer.
template <class Windows, class Window>
void answerPrinterCheck(const Windows& windows, Window* asking, const QString& printerName)
{
    if (asking)
        asking->startPrint(!printerHeld(windows, printerName));
}

} // namespace Print
} // namespace ZORVA

#endif
