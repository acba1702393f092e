#include "printruns.h"

#include "control_base/cmessagebox.h"
#include "printerManage/PrintPa/localprintparts.h"
#include "printerManage/printwindows.h"
#include "quirefold.h"

#include <QStringList>
#include <QTimer>

#include <memory>

#include <algorithm>

namespace ZORVA {
namespace Print {

PrintRuns* PrintRuns::instance()
{
    static PrintRuns* runs = new PrintRuns;
    return runs;
}

void PrintRuns::addWindow(QuireFold* window, Document document)
{
    const QObject* address = window;
    m_windows.append({window, address, document});
    if (m_runHolds > 0)
        window->holdRun(true);
    // A widget tells it goes before its guards are cleared, while it is no
    // longer a QuireFold: matched by address, the guards only asked isNull().
    connect(window, &QObject::destroyed, this, [this, address] {
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [address](const Window& w) { return w.window.isNull() || w.address == address; }),
                        m_windows.end());
        emit changed();
    });
}

int PrintRuns::addHold(QObject* owner, Hold hold)
{
    const int token = ++m_lastToken;
    // An owner that goes holds nothing any more.
    hold.ownerWatch = connect(owner, &QObject::destroyed, this, [this, token] {
        if (m_holds.remove(token))
            emit changed();
    });
    m_holds.insert(token, hold);
    return token;
}

bool PrintRuns::drop(int token)
{
    const auto it = m_holds.find(token);
    if (it == m_holds.end())
        return false;
    disconnect(it->ownerWatch);
    m_holds.erase(it);
    return true;
}

int PrintRuns::holdOnItsWay(QObject* owner, const QString& ids, Document document)
{
    return addHold(owner, {owner, ids.split(QLatin1Char(','), Qt::SkipEmptyParts), document, false, {}});
}

int PrintRuns::reportOnItsWay(QObject* owner)
{
    return addHold(owner, {owner, QStringList(), EitherDocument, true, {}});
}

void PrintRuns::release(int token)
{
    if (drop(token))
        emit changed();
}

bool PrintRuns::stillHeld(int token) const
{
    const auto it = m_holds.constFind(token);
    return it != m_holds.constEnd() && it->owner;
}

QSet<QString> PrintRuns::heldTrades(Document document) const
{
    QList<QPointer<QuireFold>> windows;
    for (const Window& entry : m_windows)
        if (entry.document & document)
            windows << entry.window;
    QSet<QString> held = waitingTrades(windows);
    for (const Hold& hold : m_holds)
        if (hold.owner && !hold.report && (hold.document & document))
            for (const QString& id : hold.ids)
                held.insert(id);
    return held;
}

bool PrintRuns::holds(const QString& ids, Document document) const
{
    return anyOf(ids, heldTrades(document));
}

bool PrintRuns::refuseHeld(const QString& ids, const QString& refusal, QWidget* parent, Document document) const
{
    if (m_sessionEnded)
        return true;
    if (!holds(ids, document))
        return false;
    gui::showInformation(refusal, parent);
    return true;
}

bool PrintRuns::runUnderWay() const
{
    for (const Window& entry : m_windows)
        if (isPrinting(entry.window))
            return true;
    return false;
}

void PrintRuns::endRuns()
{
    // A print on its way opens no window any more.
    const QList<int> tokens = m_holds.keys();
    for (int token : tokens)
        if (!m_holds.value(token).report)
            drop(token);
    QList<QPointer<QuireFold>> open;
    for (const Window& entry : qAsConst(m_windows))
        if (entry.window && entry.window->isVisible())
            open << entry.window;
    for (const QPointer<QuireFold>& window : qAsConst(open))
        if (window)
            window->dialogOKBtnClicked();
    emit changed();
}

bool PrintRuns::settled() const
{
    for (const Window& entry : m_windows)
        if (entry.window && !entry.window->isVisible())
            return false;
    for (const Hold& hold : m_holds)
        if (hold.owner && hold.report)
            return false;
    return true;
}

void PrintRuns::endSession()
{
    m_sessionEnded = true;
    endRuns();
}

void PrintRuns::beginSession()
{
    m_sessionEnded = false;
}

void PrintRuns::holdRuns()
{
    if (++m_runHolds > 1)
        return;
    for (const Window& entry : qAsConst(m_windows))
        if (entry.window)
            entry.window->holdRun(true);
}

void PrintRuns::letRunsGo()
{
    if (m_runHolds == 0 || --m_runHolds > 0)
        return;
    for (const Window& entry : qAsConst(m_windows))
        if (entry.window)
            entry.window->holdRun(false);
}

void PrintRuns::whenSettled(QObject* context, int timeoutMs, std::function<void()> then)
{
    if (settled()) {
        then();
        return;
    }
    // The timer is the wait: it goes with its context, and with it the wait.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    auto done = std::make_shared<bool>(false);
    const auto finish = [timer, then, done] {
        if (*done)
            return;
        *done = true;
        timer->stop();
        timer->deleteLater();
        then();
    };
    connect(timer, &QTimer::timeout, timer, finish);
    // Queued, as the leave waits: a window going tells it while it goes.
    connect(this, &PrintRuns::changed, timer, [this, finish] {
        if (settled())
            finish();
    }, Qt::QueuedConnection);
    timer->start(qMax(0, timeoutMs));
}

} // namespace Print
} // namespace ZORVA
