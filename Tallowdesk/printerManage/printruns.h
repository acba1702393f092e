#ifndef ZORVA_PRINT_PRINTRUNS_H
#define ZORVA_PRINT_PRINTRUNS_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace ZORVA {
namespace Print {

class QuireFold;

// The program's one record of its print runs: the windows of both print
// pages and of the local print service, and the prints on their way to a
// window. A trade a run holds keeps its number, courier and place until the
// run lets it go, whichever page or request asks; a second run of the same
// document is refused, a run of the other document is not.
class PrintRuns : public QObject
{
    Q_OBJECT
public:
    enum Document { Waybill = 1, PackingList = 2, EitherDocument = Waybill | PackingList };

    static PrintRuns* instance();

    // An open print-run window, freed once closed (WA_DeleteOnClose): it
    // holds the trades still waiting in it while it is open.
    void addWindow(QuireFold* window, Document document);
    // A print on its way to its window holds every one of its trades (ids
    // joined with ",") until released, its owner gone or the runs ended.
    int holdOnItsWay(QObject* owner, const QString& ids, Document document);
    // A run's print report on its way: ending the runs waits for its answer.
    int reportOnItsWay(QObject* owner);
    void release(int token);
    // The hold has not been released or dropped since.
    bool stillHeld(int token) const;

    QSet<QString> heldTrades(Document document = EitherDocument) const;
    // Some of the ids (joined with ",") are held by a run of the document.
    bool holds(const QString& ids, Document document = EitherDocument) const;
    // Shows the refusal and returns true when holds(ids, document): asked
    // before any question or request of the action. Once the session has
    // ended every action is refused, without a box.
    bool refuseHeld(const QString& ids, const QString& refusal, QWidget* parent,
                    Document document = EitherDocument) const;

    // An open window's run still has trades to print: closing it asks.
    bool runUnderWay() const;
    // Ends every run as "确定" to its window's closing question does, and
    // drops the prints on their way.
    void endRuns();
    // No closed window waits to send its last report and no report waits
    // for its answer.
    bool settled() const;
    // Runs then once settled() holds, at once when it does already, or when
    // timeoutMs have passed first; never once context has gone.
    void whenSettled(QObject* context, int timeoutMs, std::function<void()> then);

    // A log off or company switch confirmed, or the close button pressed:
    // the runs end, and from now on nothing of the session prints, until the
    // next session begins.
    void endSession();
    void beginSession();
    bool sessionEnded() const { return m_sessionEnded; }

    // While a question about ending the runs stands, no run hands anything
    // to the printer, a window opened meanwhile included; each hold is let
    // go once, and then the runs go on (a paused one stays paused).
    void holdRuns();
    void letRunsGo();

signals:
    // Something ended; settled() may now hold.
    void changed();

private:
    PrintRuns() = default;

    struct Window
    {
        QPointer<QuireFold> window;
        const QObject* address;  // compared only, never used
        Document document;
    };
    struct Hold
    {
        QPointer<QObject> owner;
        QStringList ids;
        Document document;
        bool report;
        QMetaObject::Connection ownerWatch;
    };

    int addHold(QObject* owner, Hold hold);
    // Forgets the hold and stops watching its owner.
    bool drop(int token);

    QList<Window> m_windows;
    QHash<int, Hold> m_holds;
    int m_lastToken = 0;
    bool m_sessionEnded = false;
    int m_runHolds = 0;  // questions about ending the runs standing
};

} // namespace Print
} // namespace ZORVA

#endif
