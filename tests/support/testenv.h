#ifndef TESTKIT_TESTENV_H
#define TESTKIT_TESTENV_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace TestKit {

// A temporary working folder, HOME and TMPDIR for one test: "config.ini" from
// the installation with "url" pointing at the given service, and the two
// databases made from the installation's SQL under "./DB/". The temporary
// folder of its own keeps what lives there (the single-instance guard's key)
// apart from a copy of the program running elsewhere on the machine. The
// former working folder, HOME and TMPDIR come back when it goes.
class TestEnv
{
public:
    explicit TestEnv(const QString& serviceUrl = QString());
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString workDir() const;
    QString homeDir() const;
    QString roamingDir() const;          // <home>/AppData/Roaming/Zorva
    QString path(const QString& relative) const;  // below the working folder

    void setConfig(const QString& key, const QString& value);  // group "Path"
    void writeFile(const QString& relative, const QByteArray& bytes);

    static QString appDir();   // the build's runnable folder
    // The databases as the build's installation step makes them ("DB/..."),
    // apart from the runnable folder's, which the program run there writes.
    static QString pristineDir();
    static QString distDir();  // the installation files in the sources

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QByteArray m_oldHome;
    bool m_hadTmpDir = false;
    QByteArray m_oldTmpDir;
};

// Below the print runs' page folder, "<home>/AppData/Roaming/Zorva/~temp", of
// the home set now; the folder itself for an empty path. A path that starts
// with a trade's folder lies in the window folder that holds it (the newest
// such), else right below "~temp".
QString pagePath(const QString& relative);

// The CUPS queue of this checkout's own: the one scripts/test set up
// (TALLOWDESK_TEST_PRINTER), else the name scripts/pdf-printer gives the
// queue of "<build>/pdf", whether or not it has been made.
QString ownPrintQueue();
// Every print of the run, to "the default printer" too, goes to this
// checkout's own queue, or nowhere while it does not exist: never to another
// checkout's queue or the user's default, whoever started the run. Called at
// each suite's start.
void confinePrinting();

// A file's or folder's mode in octal ("644"); empty when it is not there.
QString fileMode(const QString& path);

// Writes the widget's picture to "<build>/screens/<name>.png"; returns the path.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace TestKit

#endif
