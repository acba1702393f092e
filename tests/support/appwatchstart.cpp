// Linked into every suite, so each has the watch, and its prints kept to
// this checkout's own queue, from its application's start.
#include "appwatch.h"
#include "testenv.h"

#include <QCoreApplication>

namespace {
void installAppWatch()
{
    TestKit::confinePrinting();
    TestKit::AppWatch::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAppWatch)
