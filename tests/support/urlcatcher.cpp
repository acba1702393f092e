#include "urlcatcher.h"

#include <QDesktopServices>

namespace TestKit {

UrlCatcher::UrlCatcher(const QStringList& schemes, QObject* parent)
    : QObject(parent)
    , m_schemes(schemes)
{
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : qAsConst(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url)
{
    opened << url;
}

} // namespace TestKit
