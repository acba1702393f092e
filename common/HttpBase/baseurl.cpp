#include "baseurl.h"

namespace ZORVA {
namespace Client {

namespace {
bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}
} // namespace

QUrl urlOnBase(const QString& base, const QString& reference)
{
    QUrl root(base, QUrl::TolerantMode);
    if (!root.isValid() || !isWebScheme(root.scheme()) || root.host().isEmpty())
        return QUrl();
    // The base names a folder, so a path goes below it, as it did when the
    // two texts were simply joined.
    if (!root.path().endsWith(QLatin1Char('/')))
        root.setPath(root.path() + QLatin1Char('/'));
    QString relative = reference;
    if (relative.startsWith(QLatin1Char('/')) && !relative.startsWith(QLatin1String("//")))
        relative.remove(0, 1);

    const QUrl target = root.resolved(QUrl(relative, QUrl::TolerantMode));
    const QString scheme = root.scheme();
    if (!target.isValid() || target.scheme() != scheme || target.host() != root.host()
        || target.port(defaultPort(scheme)) != root.port(defaultPort(scheme))
        || target.userInfo() != root.userInfo())
        return QUrl();
    return target;
}

} // namespace Client
} // namespace ZORVA
