// Linked into every suite, so each has the watch from its application's start.
#include "appwatch.h"

#include <QCoreApplication>

namespace {
void installAppWatch()
{
    TestKit::AppWatch::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAppWatch)
