#ifndef ZORVA_PRINT_PRINTSTORES_H
#define ZORVA_PRINT_PRINTSTORES_H

#include "quirefold_global.h"

namespace ZORVA {
namespace Print {

// The library's own connections to the stores (the print log, the
// templates) settled for the program's end, as the program settles its own:
// every write in the store's own file, the calling thread's connections closed.
QUIREFOLD_EXPORT void settlePrintStores();

// sql::setBusyTimeoutForTesting for the library's connections.
QUIREFOLD_EXPORT void setPrintStoresBusyTimeoutForTesting(int milliseconds);

} // namespace Print
} // namespace ZORVA

#endif
