#ifndef FUZZ_FUZZAPP_H
#define FUZZ_FUZZAPP_H

#include <QString>

// The harnesses that need widgets: an offscreen application in a working
// folder of its own, holding the installation's config.ini, with the debug
// stream silenced. Returns the working folder.
QString startFuzzApp(int* argc, char*** argv);

#endif
