#ifndef TESTKIT_WAITS_H
#define TESTKIT_WAITS_H

// Forced into every suite by the build, before anything else: a wait on a
// condition ends as soon as the condition holds, and its bound is only the
// point at which the row is called failed. The bounds are far past what a
// machine loaded by other builds takes, so a busy machine stretches a row,
// never fails it.

#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestcase.h>
#include <QtCore/qbytearray.h>
#include <QtCore/qelapsedtimer.h>

namespace TestKit {

// A reply, a page's turn, a box: milliseconds when quiet.
constexpr int kConditionWaitMs = 60000;
// Work that decodes pictures at the caps, renders, prints or runs a child
// program: seconds when quiet. Waited for once, with
// QVERIFY(TestKit::waitFor(...)).
constexpr int kWorkWaitMs = 300000;

// QtTest's watchdog (QTEST_FUNCTION_TIMEOUT) counts a function's rows
// together: a fault that makes every row run out its wait would end the
// whole suite in a later row, and the functions after it would never run.
// So each wait gets at most half of what is left of nine tenths of the
// function's time: a row that runs out fails by name, every later row still
// has a share to fail in, and the rows together end before the watchdog.
// The function's clock starts when the kit first sees it (at each wait, and
// at each timer event the watch sees); the tenth left over covers the start.
inline int functionTimeoutMs()
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return ok && set > 0 ? set : 300000;  // QtTest's own default
}

inline QElapsedTimer& functionClock()
{
    static QElapsedTimer clock;
    static QByteArray function;
    const char* current = QTest::currentTestFunction();
    if (!current) {
        function.clear();
        clock.invalidate();
    } else if (!clock.isValid() || function != current) {
        function = current;
        clock.start();
    }
    return clock;
}

inline int boundNow(int timeoutMs)
{
    const QElapsedTimer& clock = functionClock();
    if (!clock.isValid())
        return timeoutMs;
    const qint64 left = qint64(functionTimeoutMs()) * 9 / 10 - clock.elapsed();
    return int(qBound<qint64>(0, left / 2, timeoutMs));
}

// The kit's wait: ends as soon as the condition holds, or once the running
// row has failed (a guard of the kit failed it: waiting on would only hold
// the suite), or at its bound; whether the condition held at the last look.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = kConditionWaitMs)
{
    bool held = false;
    (void)QTest::qWaitFor(
        [&]() -> bool {
            held = static_cast<bool>(condition());
            return held || QTest::currentTestFailed();
        },
        boundNow(timeoutMs));
    return held;
}

} // namespace TestKit

// Qt's own QTRY_* count their 50 ms steps instead of reading the clock (a
// busy loop stretches each step far past 50 ms) and, when they fail, wait
// twice as long again before they report. These wait by the clock up to the
// bound, then check once: a failing wait ends at its bound and reports its
// row once, with the check's own message. QtTest's own default bound of 5 s
// is near what a loaded machine takes: the kit's is kConditionWaitMs.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) \
    do { \
        (void)TestKit::waitFor([&]() -> bool { return static_cast<bool>(expr); }, (timeout)); \
        QVERIFY(expr); \
    } while (false)
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout) \
    do { \
        (void)TestKit::waitFor([&]() -> bool { return static_cast<bool>(expr); }, (timeout)); \
        QVERIFY2(expr, messageExpression); \
    } while (false)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout) \
    do { \
        (void)TestKit::waitFor([&]() -> bool { return static_cast<bool>((expr) == (expected)); }, (timeout)); \
        QCOMPARE(expr, expected); \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestKit::kConditionWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestKit::kConditionWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestKit::kConditionWaitMs)

#endif
