#ifndef ZORVA_WEBADDRESS_H
#define ZORVA_WEBADDRESS_H

#include <QLatin1String>
#include <QUrl>

namespace ZORVA {
namespace webview {

// Only web addresses are shown or handed on: a page never opens a local
// file or a resource of the program.
inline bool isWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace webview
} // namespace ZORVA

#endif
