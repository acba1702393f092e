#ifndef ZORVA_PRINT_SECUREREQUEST_H
#define ZORVA_PRINT_SECUREREQUEST_H

#include <QNetworkRequest>
#include <QUrl>

namespace ZORVA {
namespace Print {

// A request that keeps Qt's secure protocols and verifies the peer: a
// certificate error fails it like a network error.
QNetworkRequest secureRequest(const QUrl& url);

// Only web addresses are fetched, never files or resources.
bool isWebAddress(const QUrl& url);

} // namespace Print
} // namespace ZORVA

#endif
