#include "securerequest.h"

#ifndef QT_NO_SSL
#include <QSslConfiguration>
#endif

namespace ZORVA {
namespace Print {

QNetworkRequest secureRequest(const QUrl& url)
{
    QNetworkRequest request(url);
#ifndef QT_NO_SSL
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::SecureProtocols);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
#endif
    return request;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace Print
} // namespace ZORVA
