#ifndef ZORVA_PRINT_SECUREREQUEST_H
#define ZORVA_PRINT_SECUREREQUEST_H

#include "HttpBase/securepost.h"

#include <QNetworkRequest>
#include <QUrl>

namespace ZORVA {
namespace Print {

// Only web addresses are fetched, never files or resources.
bool isWebAddress(const QUrl& url);

} // namespace Print
} // namespace ZORVA

#endif
