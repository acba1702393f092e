#include "platformfakes.h"

#include <QThread>

namespace TestKit {

int FakeSecurityLibrary::getSessionId(QByteArray* out)
{
    *out = session;
    return Ok;
}

int FakeSecurityLibrary::syncReportActionV2(const QByteArray& ati, const QByteArray& topAppKey,
                                            const QByteArray& action)
{
    if (delayMs)
        QThread::msleep(ulong(delayMs));
    QMutexLocker lock(&m_lock);
    m_calls << (ati + '|' + topAppKey + '|' + action);
    return answer;
}

QList<QByteArray> FakeSecurityLibrary::calls() const
{
    QMutexLocker lock(&m_lock);
    return m_calls;
}

bool FakeLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QMutexLocker lock(&m_lock);
    m_started << (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).trimmed();
    return startResult;
}

bool FakeLauncher::runAndWait(const QString& program, const QStringList& arguments)
{
    {
        QMutexLocker lock(&m_lock);
        m_waited << (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).trimmed();
    }
    QThread::msleep(50);  // long enough for a second report to overlap
    return startResult;
}

QStringList FakeLauncher::started() const
{
    QMutexLocker lock(&m_lock);
    return m_started;
}

QStringList FakeLauncher::waited() const
{
    QMutexLocker lock(&m_lock);
    return m_waited;
}

} // namespace TestKit
