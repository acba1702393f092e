#ifndef TESTKIT_LOCKREFUSAL_H
#define TESTKIT_LOCKREFUSAL_H

// Linked into a program of the tests (not into the kit), lockrefusal.cpp takes
// the place of the C library's flock for the whole process, the program's
// code included.
namespace TestKit {

// Every flock from now on fails with error, as a network share without a lock
// manager refuses it (ENOLCK), or as a lock another process holds
// (EWOULDBLOCK); 0 lets them through to the system again.
void refuseLocks(int error);

} // namespace TestKit

#endif
