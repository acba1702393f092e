#ifndef ZORVA_NETWORKCOOKIE_H
#define ZORVA_NETWORKCOOKIE_H

#include <QList>
#include <QMutex>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace ZORVA {
namespace Cookie {

// A cookie jar whose cookies can be read and replaced whole.
class NetworkCookie : public QNetworkCookieJar
{
    Q_OBJECT
public:
    explicit NetworkCookie(QObject* parent = nullptr);

    QList<QNetworkCookie> allCookies() const;
    void setAllCookies(const QList<QNetworkCookie>& cookies);
    void deleteAllCookies();
};

// The module's one holder of the session cookies: the login fills it, every
// sender copies its cookies before each post; replies never write back.
class CookieHolder
{
public:
    static CookieHolder* GetInstance();

    void setAllCookies(const QList<QNetworkCookie>& cookies);
    void clearCookies();  // log off and company switch end the session
    NetworkCookie* cookieJar();

    // A copy of the cookies, safe to take from any thread.
    QList<QNetworkCookie> allCookies() const;

    // Copies the session into a sender's own jar for the address it posts to.
    void copyInto(QNetworkCookieJar* jar, const QUrl& url) const;

private:
    CookieHolder();
    NetworkCookie* m_jar;
    mutable QMutex m_lock;
};

} // namespace Cookie
} // namespace ZORVA

#endif
