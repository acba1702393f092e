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
    if (!target.isValid() || !sameOrigin(target, root) || target.userInfo() != root.userInfo())
        return QUrl();
    return target;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    return isWebScheme(scheme) && scheme == b.scheme().toLower() && !a.host().isEmpty()
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

} // namespace Client
} // namespace ZORVA
