#include "requestpolicy.h"

#include "HttpBase/formbody.h"

#include <QHash>
#include <QUrl>

namespace ZORVA {
namespace Server {

namespace {
// Scheme, host and port of a web address; not valid for anything else
// (an Origin of "null", a file, a text that is no address).
struct Origin
{
    QString scheme;
    QString host;
    int port = -1;

    bool valid() const { return !host.isEmpty() && port > 0; }
    bool operator==(const Origin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

Origin originOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Origin();
    return Origin{scheme, url.host().toLower(), url.port(scheme == QLatin1String("https") ? 443 : 80)};
}

bool isLoopbackName(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
}

// Every value of a header, in order.
QList<QByteArray> valuesOf(const HeaderList& headers, const char* name)
{
    QList<QByteArray> values;
    for (const auto& line : headers)
        if (line.first.compare(name, Qt::CaseInsensitive) == 0)
            values << line.second.trimmed();
    return values;
}

// The head names this service: 127.0.0.1 or localhost with its port (the
// port may be left out only where it is 80).
bool namesUs(const QByteArray& host, quint16 port)
{
    const QString named = QString::fromLatin1(host).toLower();
    for (const char* name : {"127.0.0.1", "localhost"}) {
        const QString ours = QString::fromLatin1(name);
        if (named == ours + QLatin1Char(':') + QString::number(port) || (port == 80 && named == ours))
            return true;
    }
    return false;
}

// A name a page's script can call and nothing else.
bool isScriptName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
              || c == '.'))
            return false;
    }
    return true;
}

RequestPolicy::Verdict refused(const char* why, int status = 403)
{
    RequestPolicy::Verdict verdict;
    verdict.status = status;
    verdict.why = why;
    return verdict;
}
} // namespace

RequestPolicy::Verdict RequestPolicy::judge(const ParsedRequest& head, quint16 port, const QString& webService)
{
    const QList<QByteArray> hosts = valuesOf(head.headers, "host");
    if (hosts.size() != 1 || !namesUs(hosts.first(), port))
        return refused("not our host");
    const QList<QByteArray> origins = valuesOf(head.headers, "origin");
    const QList<QByteArray> referers = valuesOf(head.headers, "referer");
    if (origins.size() > 1 || referers.size() > 1)
        return refused("a page named twice");
    // A socket of another protocol asks for nothing here.
    if (!valuesOf(head.headers, "upgrade").isEmpty())
        return refused("an upgrade");
    // A prefetch or prerender is the browser's own doing, never the page's.
    if (!valuesOf(head.headers, "sec-purpose").isEmpty() || !valuesOf(head.headers, "purpose").isEmpty())
        return refused("asked by the browser on its own");
    if (origins.isEmpty() && referers.isEmpty())
        return refused("no page named");
    // Every page named is the web service's, never this service's own (a
    // page it answered, or a browser's request for that page's icon).
    const Origin ours = originOf(webService);
    for (const QByteArray& named : origins + referers) {
        const Origin page = originOf(QString::fromLatin1(named));
        const bool own = page.scheme == QLatin1String("http") && page.port == port && isLoopbackName(page.host);
        if (!ours.valid() || !page.valid() || !(page == ours) || own)
            return refused("not the web service's page");
    }
    Verdict verdict;
    verdict.origin = origins.isEmpty() ? QString() : QString::fromLatin1(origins.first());
    if (head.method == "OPTIONS" && !verdict.origin.isEmpty()
        && !valuesOf(head.headers, "access-control-request-method").isEmpty()) {
        verdict.action = Preflight;
        return verdict;
    }
    // A HEAD must not read a body, a CONNECT's bytes after its head are not HTTP.
    if (head.method != "GET" && head.method != "POST")
        return refused("a method not served", 405);
    verdict.action = Act;
    return verdict;
}

bool RequestPolicy::keepsConnection(const Verdict& verdict, bool clientKeepsIt)
{
    return verdict.action != Refuse && clientKeepsIt;
}

RequestPolicy::Parameters RequestPolicy::parameters(const QByteArray& formText)
{
    QHash<QString, QString> fields;
    for (const auto& pair : Client::decodeForm(formText))
        if (!fields.contains(pair.first))
            fields.insert(pair.first, pair.second);
    Parameters parameters;
    parameters.callback = fields.value(QStringLiteral("callback")).toUtf8();
    if (!parameters.callback.isEmpty() && !isScriptName(parameters.callback)) {
        parameters.callback.clear();
        parameters.callbackRefused = true;
    }
    if (fields.contains(QStringLiteral("returnparam")))
        parameters.returnParam = QStringLiteral("returnparam=") + fields.value(QStringLiteral("returnparam"));
    parameters.hasPost = fields.contains(QStringLiteral("postparam"));
    parameters.post = fields.value(QStringLiteral("postparam")).toUtf8();
    return parameters;
}

} // namespace Server
} // namespace ZORVA
