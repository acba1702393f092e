#ifndef ZORVA_DESKTOPEND_H
#define ZORVA_DESKTOPEND_H

namespace ZORVA {
namespace startup {

// The desktop's ways of ending the program: its session's end (log-out,
// shutdown) and the signals SIGTERM and SIGINT. While a session's main
// window stands each takes its close button's road; the desktop is never
// refused. Before then a signal quits as the login face's close does, and
// the session's end needs nothing: the desktop ends the program itself.
// Once, after the application is made.
void takeDesktopEnds();

// The application's event loop; run again when something outside quits it
// while a main window's close road is under way (the desktop session's end
// quits the program after asking it to commit): the road ends the process
// itself, within its bounds. The loop's result.
int runEventLoop();

// Hides every window the program shows: the program is about to wait (for
// its picture work), and no window the user closed is to stand unanswering
// meanwhile.
void hideEveryWindow();

} // namespace startup
} // namespace ZORVA

#endif
