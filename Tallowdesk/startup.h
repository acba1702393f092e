#ifndef ZORVA_STARTUP_H
#define ZORVA_STARTUP_H

#include "public/openglsetting.h"

#include <QDateTime>
#include <QFile>

class QTranslator;

// The program's entry: prepares the process, makes sure it runs once, starts
// the updater and shows the login window; returns the event loop's result.
int qMain(int argc, char** argv);

namespace ZORVA {
namespace startup {

// Whether the error log is old enough to go: created more than 7 days before
// now. Where the file system keeps no creation time (invalid), the earlier of
// the metadata-change and last-modified times stands in for it; with no time
// at all the log stays.
bool errorLogExpired(const QDateTime& birth, const QDateTime& metadataChange, const QDateTime& lastModified,
                     const QDateTime& now);

// Deletes the error log when it has expired; a missing log is no error.
void cleanErrorLog();

// Working folder, error log, font, quitting, translation and style sheet. The
// translator is installed and must outlive the application's use of it.
void prepareApplication(QTranslator& translator);

// The one-instance lock of the local account: an exclusive lock on
// "printServer.lock" in the roaming folder below the user's home (0600 in a
// 0700 folder). Another account's home is another file, and the system lets
// go of the lock when the process ends, however it ends.
class SingleInstanceGuard
{
public:
    SingleInstanceGuard();
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False when another instance of this account holds the lock, or when
    // the lock cannot be made (the file cannot be made or opened, or the
    // system refuses the lock): then its path and cause go to the error log.
    bool acquire();
    void release();
    // The last acquire() failed because another instance holds the lock, not
    // because the lock could not be made.
    bool heldElsewhere() const { return m_heldElsewhere; }
    // The last acquire() failed because the folder's file system takes no
    // file lock at all (a share without a lock manager).
    bool takesNoLock() const { return m_takesNoLock; }

private:
    QFile m_file;
    QString m_path;  // the file is opened from a descriptor and keeps no name
    bool m_heldElsewhere = false;
    bool m_takesNoLock = false;
};

// Takes the lock; when another instance has it, or the lock cannot be made,
// tells the user which and returns false.
bool claimSingleInstance(SingleInstanceGuard& guard);
// The start's exit status when the claim failed: another instance running is
// no failure of the start, a lock that cannot be made is.
int refusedStartStatus(const SingleInstanceGuard& guard);

// Starts "Upcrest.exe" from the program folder; a missing updater is logged.
void startUpdater();

// Loads what building the login window would otherwise load on the GUI thread
// one piece after another: the picture-format, SQL-driver and network-bearer
// plug-ins and the font list. For a thread of its own, once the application
// is made.
void loadPluginsAhead();

} // namespace startup
} // namespace ZORVA

#endif
