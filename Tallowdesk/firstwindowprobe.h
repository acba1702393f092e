#ifndef ZORVA_FIRSTWINDOWPROBE_H
#define ZORVA_FIRSTWINDOWPROBE_H

namespace ZORVA {
namespace startup {

// For the start-up bench. When TALLOWDESK_BENCH_T0 holds the launch time in
// nanoseconds since the epoch, the first window to reach the screen prints
// "first-window-ms <elapsed>" and "first-window-rss-kib <resident set>" to
// stderr and the program ends with 0.
// Without the variable it does nothing.
void installFirstWindowProbe();

// For the main-window bench. When TALLOWDESK_BENCH_LOGIN holds
// "<phone>/<password>", it logs in with them (the face with "登 录"), presses
// "确 定" at the company choice as soon as it can, and prints to stderr
// "main-window-ms <from the press to the first exposure of the window of
// class mainWindowClass>", "main-window-build-stall-ms <longest turn of the
// event loop meanwhile>", then, 3 s later, "main-window-stall-ms <longest
// turn in those 3 s>" and "main-window-peak-kib <peak resident set>"; the
// program then ends with 0.
// Without the variable it does nothing.
void installMainWindowProbe(const char* mainWindowClass);

} // namespace startup
} // namespace ZORVA

#endif
