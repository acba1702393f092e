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

} // namespace startup
} // namespace ZORVA

#endif
