#ifndef ZORVA_PLATFORM_PROCESSLAUNCHER_H
#define ZORVA_PLATFORM_PROCESSLAUNCHER_H

#include <QString>
#include <QStringList>

namespace ZORVA {
namespace platform {

// Starts the outside programs that come with the installation (the updater,
// the security component's installer), always by absolute path.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher();

    // Starts the program and leaves it running; false when it cannot start.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Starts the program and waits until it ends; false when it cannot start.
    virtual bool runAndWait(const QString& program, const QStringList& arguments) = 0;

    // A bare name is taken from the program's folder.
    static QString programPath(const QString& program);

    static ProcessLauncher* instance();
    static void setInstance(ProcessLauncher* launcher);  // not owned; nullptr restores
};

class LinuxProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool runAndWait(const QString& program, const QStringList& arguments) override;
};

} // namespace platform
} // namespace ZORVA

#endif
