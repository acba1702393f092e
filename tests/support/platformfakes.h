#ifndef TESTKIT_PLATFORMFAKES_H
#define TESTKIT_PLATFORMFAKES_H

#include "processlauncher.h"
#include "securitylibrary.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>

namespace TestKit {

// A security library that records each report and answers with a set value.
class FakeSecurityLibrary : public ZORVA::platform::SecurityLibrary
{
public:
    int answer = Ok;
    int delayMs = 0;
    QByteArray session = "fake-session";

    int getSessionId(QByteArray* out) override;
    int syncReportActionV2(const QByteArray& ati, const QByteArray& topAppKey, const QByteArray& action) override;
    QList<QByteArray> calls() const;  // "ati|topAppKey|action"

private:
    mutable QMutex m_lock;
    QList<QByteArray> m_calls;
};

// A process launcher that only records what it was asked to start.
class FakeLauncher : public ZORVA::platform::ProcessLauncher
{
public:
    bool startResult = true;

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool runAndWait(const QString& program, const QStringList& arguments) override;
    QStringList started() const;  // "program arguments..."
    QStringList waited() const;

private:
    mutable QMutex m_lock;
    QStringList m_started;
    QStringList m_waited;
};

} // namespace TestKit

#endif
