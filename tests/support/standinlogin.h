#ifndef TESTKIT_STANDINLOGIN_H
#define TESTKIT_STANDINLOGIN_H

#include "fakeservice.h"
#include "HttpBase/networkcookie.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

namespace TestKit {

// Gives the in-process service the stand-in's own replies, logs the demo
// account in and hands its session cookie to the program's cookie holder, as
// the login page does; false when no cookie came. Only suites that link the
// program's code include this.
inline bool logInToStandin(FakeService& service)
{
    service.clearReplies();
    service.useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    QNetworkAccessManager manager;
    QNetworkRequest request(service.url("loginSystemBs"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = manager.post(request, "userPhone=13800138000&password=demo1234");
    if (!TestKit::waitFor([reply] { return reply->isFinished(); }))
        return false;
    QList<QNetworkCookie> cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    reply->deleteLater();
    if (cookies.isEmpty())
        return false;
    for (QNetworkCookie& cookie : cookies)
        cookie.setDomain(QStringLiteral("127.0.0.1"));
    ZORVA::Cookie::CookieHolder::GetInstance()->setAllCookies(cookies);
    return true;
}

} // namespace TestKit

#endif
