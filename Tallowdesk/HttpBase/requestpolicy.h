#ifndef ZORVA_SERVER_REQUESTPOLICY_H
#define ZORVA_SERVER_REQUESTPOLICY_H

#include "HttpBase/httprequestparser.h"
#include "HttpBase/requestconnection.h"

#include <QByteArray>
#include <QString>

namespace ZORVA {
namespace Server {

// What a client may make the local print service hold: the head and the
// body of one request, how long a connection may stay silent and how long
// a head may take (the rules every server here keeps), the connections open
// at once, and the windows and editors its requests keep open. The head has
// room for a batch of 500 trades in the query, the body for the same batch
// posted.
struct HttpLimits : ConnectionLimits
{
    HttpLimits()
    {
        maxHead = 4 * 1024 * 1024;
        maxBody = 8 * 1024 * 1024;
    }
    int maxConnections = 16;
    int maxWindows = 8;
};

// Who may ask the local print service, and what a request it lets in says.
// The service acts only for the web service's page: a request must name it,
// by its "Origin" or, without one, its "Referer", as the origin (scheme,
// host and port) of "Path/url", never this service's own address. Everything
// else is refused 403 as soon as its head is whole, its body unread: a
// request that names no page (a typed address, a link opened from outside
// the browser, a redirect after one, whatever its "Sec-Fetch-*" says), one a
// browser makes on its own ("Sec-Purpose": prefetch, prerender), one for
// another host (a page reaching us through a rebound name), one that
// repeats "Host", "Origin" or "Referer", or one asking for an upgrade (a
// WebSocket). The page's preflights are answered; of its requests only GET
// and POST act, any other method is answered 405. A refused request ends
// its connection; one let in keeps it as the client asks (the one rule every
// server here shares, HttpRequestParser::keepAlive). Its parameters are its
// own: the query of its target and its form body, never a header.
class RequestPolicy
{
public:
    enum Action { Refuse, Preflight, Act };
    struct Verdict
    {
        Action action = Refuse;
        int status = 403;   // of a refusal
        QString origin;     // the page's Origin, named back in the answer
        const char* why = "";
    };

    // The head of a request to the service on this port, with the web
    // service's address as configured.
    static Verdict judge(const ParsedRequest& head, quint16 port, const QString& webService);
    // Whether the connection stays open after the answer to a request.
    static bool keepsConnection(const Verdict& verdict, bool clientKeepsIt);
    static QByteArray allowedMethods() { return "GET, POST"; }

    // The parameters a request gives (ParsedRequest::formText), the first of
    // each name counting: "callback" wraps the answer and must be a script
    // name (letters, digits, "_", "$", ".", at most 128), "returnparam" is
    // kept with its key for the reports, "postparam" holds the JSON.
    struct Parameters
    {
        QByteArray callback;
        bool callbackRefused = false;  // given, and no script name
        QString returnParam;           // "returnparam=..." or empty
        bool hasPost = false;
        QByteArray post;
    };
    static Parameters parameters(const QByteArray& formText);
};

} // namespace Server
} // namespace ZORVA

#endif
