#include "printstores.h"

#include "public/DB/sqloperation.h"

namespace ZORVA {
namespace Print {

void settlePrintStores()
{
    // The library's copy of the gateways keeps holders of its own.
    sql::settleStores();
}

void setPrintStoresBusyTimeoutForTesting(int milliseconds)
{
    sql::setBusyTimeoutForTesting(milliseconds);
}

} // namespace Print
} // namespace ZORVA
