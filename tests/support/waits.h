#ifndef TESTKIT_WAITS_H
#define TESTKIT_WAITS_H

// Forced into every suite by the build, before anything else: a wait on a
// condition ends as soon as the condition holds, and its bound is only the
// point at which the row is called failed. The bounds are far past what a
// machine loaded by other builds takes, so a busy machine stretches a row,
// never fails it.

#include <QtTest/qtestcase.h>

namespace TestKit {

// A reply, a page's turn, a box: milliseconds when quiet.
constexpr int kConditionWaitMs = 60000;
// Work that decodes pictures at the caps, renders, prints or runs a child
// program: seconds when quiet. Below the suites' own function time-out, so a
// row that never ends is reported as its own failure. Waited for once, with
// QVERIFY(QTest::qWaitFor(...)): a QTRY_* that fails waits three times its
// bound, which would meet that time-out.
constexpr int kWorkWaitMs = 300000;

} // namespace TestKit

// QtTest's own default is 5 s, near what a loaded machine takes.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestKit::kConditionWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestKit::kConditionWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestKit::kConditionWaitMs)

#endif
