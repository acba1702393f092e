#ifndef ZORVA_BASEURL_H
#define ZORVA_BASEURL_H

#include <QString>
#include <QUrl>

namespace ZORVA {
namespace Client {

// The address of outside text (a reply's picture path) on the configured base
// address, made with QUrl::resolved. A path continues the base's own path.
// Empty when the result would leave the base: another scheme, host, port or
// user, or a scheme other than http and https.
QUrl urlOnBase(const QString& base, const QString& reference);

// Whether two web addresses (http or https) share their origin: scheme, host
// and port, a missing port read as the scheme's own.
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace Client
} // namespace ZORVA

#endif
