#ifndef TESTKIT_DEBUGCAPTURE_H
#define TESTKIT_DEBUGCAPTURE_H

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace TestKit {

// Everything written to the debug stream while it lives, from any thread,
// passed on to the handler it replaced.
class DebugCapture
{
public:
    DebugCapture()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture() { qInstallMessageHandler(previous()); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    QString text() const
    {
        QMutexLocker locked(&lock());
        return lines().join(QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& line)
    {
        {
            QMutexLocker locked(&lock());
            lines() << line;
        }
        if (previous())
            previous()(type, context, line);
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QMutex& lock()
    {
        static QMutex mutex;
        return mutex;
    }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
};

} // namespace TestKit

#endif
