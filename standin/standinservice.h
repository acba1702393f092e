#ifndef STANDIN_STANDINSERVICE_H
#define STANDIN_STANDINSERVICE_H

#include "httpserver.h"
#include "tradestore.h"

#include <QDir>
#include <QHash>
#include <QHash>
#include <QSet>
#include <QString>

class QIODevice;

namespace Standin {

// The stand-in of the maker's web service: answers "/<action>.aspx" from the
// sample replies in a folder, logs in its accounts and keeps their sessions.
// An action named under "repliesByField" in "_standin.json" answers from
// "<action>/<value of that field>.json" when there is one, so each account
// and company can have replies of its own. "{{standin}}" in a reply (a photo
// address) is its own address, set by whoever listens for it.
class StandinService
{
public:
    explicit StandinService(const QString& repliesDir);

    // Requests are logged one line each, secrets written as ***.
    void setLog(QIODevice* log) { m_log = log; }
    // "http://127.0.0.1:<port>", once the server listens.
    void setOwnAddress(const QString& address) { m_ownAddress = address; }

    HttpResponse handle(const ZORVA::Server::ParsedRequest& request);

    QString demoPhone() const { return m_phone; }
    static QString sessionCookieName() { return QStringLiteral("ZSESSION"); }

    static QString actionOf(const QString& path);  // empty when not "/<action>.aspx"
    static HttpResponse json(const QByteArray& body, int status = 200);
    static QByteArray errorReply(const QString& message);
    static QString maskedLine(const ZORVA::Server::ParsedRequest& request);

private:
    HttpResponse staticFile(const QString& path) const;
    // "/FileUpload.aspx": keeps the multipart's "FirstFileInfo" file and serves it by GET.
    HttpResponse upload(const ZORVA::Server::ParsedRequest& request);
    HttpResponse sampleReply(const QString& action, const ZORVA::Server::ParsedRequest& request) const;
    // GET "/goToTaobao.aspx": a shop-authorisation page of its own, whose
    // button reports a success to the client's script object; with
    // "frame=login", the login form shown in its child frame.
    HttpResponse authorisationPage(const ZORVA::Server::ParsedRequest& request) const;
    void writeLog(const ZORVA::Server::ParsedRequest& request, int status);
    // The marketplace's REST gateway ("/router/rest", and its sandbox under
    // "/sandbox"): the signature checked with the demo key and secret, the
    // session known, then the reply of "rest/<method>.json", or of
    // "rest/<method>/<tid or num_iid>.json" when there is one.
    HttpResponse gatewayReply(const ZORVA::Server::ParsedRequest& request) const;
    // GET "/oauth/authorize": the marketplace's authorisation page, whose
    // link leads to "/oauth/callback" with the demo token in its fragment.
    HttpResponse oauthPage(const ZORVA::Server::ParsedRequest& request) const;
    // "/getVerifyToken", "/sendVerifyCode" and "/checkVerifyCode" of the
    // account-verification service, each checked against its signature.
    HttpResponse verifyReply(const ZORVA::Server::ParsedRequest& request);

    QDir m_replies;
    QString m_phone;                    // the demo account
    QHash<QString, QString> m_accounts;  // phone to password, the demo account's included
    QHash<QString, QString> m_replyField;  // action to the field that picks its reply
    QSet<QString> m_publicActions;
    QString m_printReportAction;  // "Path/postdata": the print service's reports come by GET
    QSet<QString> m_sessions;
    QHash<QString, QByteArray> m_uploads;  // by the path it is served under
    QString m_verifySecret;  // the "LOGSECRET" the login replies carry
    QString m_verifyAppKey;
    QString m_verifyCode;    // the SMS code every check accepts
    QSet<QString> m_verifyTokens;
    QString m_marketKey;
    QString m_marketSecret;
    QHash<QString, QString> m_marketSessions;  // token to the seller's nick
    QString m_marketAuthorisation;             // the token fragment of a sign-in
    QIODevice* m_log = nullptr;
    QString m_ownAddress = QStringLiteral("http://127.0.0.1");
    TradeStore m_trades;  // the road's trades, answered instead of fixed replies
};

} // namespace Standin

#endif
