#ifndef TESTKIT_WAITS_H
#define TESTKIT_WAITS_H

// Forced into every suite by the build, before anything else: a wait on a
// condition ends as soon as the condition holds, and its bound is only the
// point at which the row is called failed. The bounds are far past what a
// machine loaded by other builds takes, so a busy machine stretches a row,
// never fails it.

#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestcase.h>

namespace TestKit {

// A reply, a page's turn, a box: milliseconds when quiet.
constexpr int kConditionWaitMs = 60000;
// Work that decodes pictures at the caps, renders, prints or runs a child
// program: seconds when quiet. Waited for once, with
// QVERIFY(QTest::qWaitFor(...)). The suites' function time-out (900 s) counts
// a function's rows together, not each row: where one fault would make every
// row of a function run out a wait (each waiting for the same end), that
// wait is bounded by kConditionWaitMs, so each row fails by its own name and
// the suite goes on.
constexpr int kWorkWaitMs = 300000;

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
        (void)QTest::qWaitFor([&]() -> bool { return static_cast<bool>(expr); }, (timeout)); \
        QVERIFY(expr); \
    } while (false)
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout) \
    do { \
        (void)QTest::qWaitFor([&]() -> bool { return static_cast<bool>(expr); }, (timeout)); \
        QVERIFY2(expr, messageExpression); \
    } while (false)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout) \
    do { \
        (void)QTest::qWaitFor([&]() -> bool { return static_cast<bool>((expr) == (expected)); }, (timeout)); \
        QCOMPARE(expr, expected); \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestKit::kConditionWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestKit::kConditionWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestKit::kConditionWaitMs)

#endif
