#ifndef ZORVA_PLATFORM_PRINTERSTATE_H
#define ZORVA_PLATFORM_PRINTERSTATE_H

#include <QtCore/qglobal.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace platform {

// What the spooler reports of one print queue.
struct Q_DECL_EXPORT PrinterStatus
{
    enum State { Idle = 3, Processing = 4, Stopped = 5 };  // the IPP printer-state values

    bool found = false;   // false: no such queue, or the spooler did not answer
    int state = 0;
    QStringList reasons;  // printer-state-reasons, "none" left out
    bool accepting = false;

    // A reason of error severity, or the queue reports itself offline.
    bool hasError() const;
};

// The spooler's print queues, in its order, and its default queue (empty
// when there is none).
struct Q_DECL_EXPORT PrinterQueues
{
    QStringList names;
    QString defaultName;
};

// Asks the print spooler for print queues and their state. Exported with
// default visibility so that a program and the print library it loads share
// the one instance a test sets.
class Q_DECL_EXPORT PrinterState
{
public:
    virtual ~PrinterState();

    virtual PrinterStatus status(const QString& printer) = 0;
    // Queue names in the spooler's order.
    virtual QStringList printers() = 0;
    // The default queue; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Both of the above; CUPS answers them in one question.
    virtual PrinterQueues queues();

    // The process's spooler: the one set for tests, else CUPS.
    static PrinterState* instance();
    static void setInstance(PrinterState* state);  // not owned; nullptr restores
};

// The local CUPS scheduler, through libcups.
class Q_DECL_EXPORT CupsPrinterState : public PrinterState
{
public:
    PrinterStatus status(const QString& printer) override;
    QStringList printers() override;
    QString defaultPrinter() override;
    PrinterQueues queues() override;
};

// A spooler for tests: queues and states as set; each status request recorded.
class Q_DECL_EXPORT FakePrinterState : public PrinterState
{
public:
    QStringList printerNames;
    QString defaultName;
    QMap<QString, PrinterStatus> statuses;  // a queue not listed here is not found
    QStringList asked;

    PrinterStatus status(const QString& printer) override;
    QStringList printers() override;
    QString defaultPrinter() override;

    // A found queue in the given state with the given reasons, accepting jobs.
    static PrinterStatus make(int state, const QStringList& reasons = QStringList());
};

} // namespace platform
} // namespace ZORVA

#endif
