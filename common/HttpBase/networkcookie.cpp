#include "networkcookie.h"

#include <QUrl>

namespace ZORVA {
namespace Cookie {

NetworkCookie::NetworkCookie(QObject* parent)
    : QNetworkCookieJar(parent)
{
}

QList<QNetworkCookie> NetworkCookie::allCookies() const
{
    return QNetworkCookieJar::allCookies();
}

void NetworkCookie::setAllCookies(const QList<QNetworkCookie>& cookies)
{
    QNetworkCookieJar::setAllCookies(cookies);
}

void NetworkCookie::deleteAllCookies()
{
    const QList<QNetworkCookie> cookies = allCookies();
    for (const QNetworkCookie& cookie : cookies)
        deleteCookie(cookie);
}

CookieHolder::CookieHolder()
    : m_jar(new NetworkCookie(nullptr))
{
}

CookieHolder* CookieHolder::GetInstance()
{
    static CookieHolder* holder = new CookieHolder;
    return holder;
}

void CookieHolder::setAllCookies(const QList<QNetworkCookie>& cookies)
{
    QMutexLocker lock(&m_lock);
    m_jar->setAllCookies(cookies);
}

void CookieHolder::clearCookies()
{
    QMutexLocker lock(&m_lock);
    m_jar->deleteAllCookies();
}

NetworkCookie* CookieHolder::cookieJar()
{
    return m_jar;
}

QList<QNetworkCookie> CookieHolder::allCookies() const
{
    QMutexLocker lock(&m_lock);
    return m_jar->allCookies();
}

void CookieHolder::copyInto(QNetworkCookieJar* jar, const QUrl& url) const
{
    // The holder is the session: what the jar kept from before a log off or
    // a company switch must not travel on.
    const QList<QNetworkCookie> kept = jar->cookiesForUrl(url);
    for (const QNetworkCookie& cookie : kept)
        jar->deleteCookie(cookie);
    jar->setCookiesFromUrl(allCookies(), url);
}

} // namespace Cookie
} // namespace ZORVA
