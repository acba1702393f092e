#include "messengerlink.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrlQuery>

namespace ZORVA {
namespace trade {

namespace {
// A nick may hold "&", "=", "#" or "+": each value goes in fully encoded.
void addItem(QUrlQuery* query, const QString& key, const QString& value)
{
    query->addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}
} // namespace

QUrl messengerUrl(const QString& buyerNick)
{
    QUrl url;
    url.setScheme(QStringLiteral("aliim"));
    url.setPath(QStringLiteral("sendmsg"));
    QUrlQuery query;
    addItem(&query, QStringLiteral("uid"), QStringLiteral("cntaobao"));
    addItem(&query, QStringLiteral("touid"), QStringLiteral("cntaobao") + buyerNick);
    addItem(&query, QStringLiteral("siteid"), QStringLiteral("cntaobao"));
    addItem(&query, QStringLiteral("status"), QStringLiteral("1"));
    addItem(&query, QStringLiteral("charset"), QStringLiteral("utf-8"));
    addItem(&query, QStringLiteral("v"), QStringLiteral("2"));
    url.setQuery(query);
    return url;
}

QUrl messengerWebUrl(const QString& buyerNick)
{
    QUrl url(QStringLiteral("https://www.taobao.com/webww/"));
    QUrlQuery query;
    addItem(&query, QStringLiteral("ver"), QStringLiteral("1"));
    addItem(&query, QStringLiteral("touid"), QStringLiteral("cntaobao") + buyerNick);
    addItem(&query, QStringLiteral("siteid"), QStringLiteral("cntaobao"));
    addItem(&query, QStringLiteral("status"), QStringLiteral("1"));
    addItem(&query, QStringLiteral("charset"), QStringLiteral("utf-8"));
    url.setQuery(query);
    return url;
}

void openMessenger(const QString& buyerNick)
{
    if (!QDesktopServices::openUrl(messengerUrl(buyerNick)))
        QDesktopServices::openUrl(messengerWebUrl(buyerNick));
}

} // namespace trade
} // namespace ZORVA
