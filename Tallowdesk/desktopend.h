#ifndef ZORVA_DESKTOPEND_H
#define ZORVA_DESKTOPEND_H

#include <functional>

class QWidget;

namespace ZORVA {
namespace startup {

// The desktop's ways of ending the program: its session's end (the
// manager's Die, which Qt makes a quit of the application) and the signals
// SIGTERM and SIGINT. While a session's main window stands each takes its
// close button's road before any window is asked to close, so no question
// holds it; the desktop is never refused. Before then each quits as the
// login face's close does. A save of the session (a checkpoint, or the save
// of a log-out that is then cancelled) ends nothing.
// Once, after the application is made.
void takeDesktopEnds();

// The application's event loop; run again when something quits it while a
// main window's close road is under way (the last window closed, a quit of
// another road's): the road ends the process itself, within its bounds. The
// loop's result.
int runEventLoop();

// Hides every window the program shows: the program is about to wait (for
// its picture work), and no window the user closed is to stand unanswering
// meanwhile.
void hideEveryWindow();
// The end's start: hides every window but keep (the main window, which
// says it is ending), and every window shown later while keep stands, so no
// box stands unanswering while the end awaits its last answers.
void hideEveryWindowBut(QWidget* keep);

// Every store the program and its print library hold, settled for the
// program's end: each write in the store's own file, no write-ahead part
// left beside it. Before every way the process ends.
void settleStores();
// Run as settleStores begins.
void setSettleGateForTesting(std::function<void()> gate);  // empty removes

} // namespace startup
} // namespace ZORVA

#endif
