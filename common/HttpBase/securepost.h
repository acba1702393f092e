#ifndef ZORVA_SECUREPOST_H
#define ZORVA_SECUREPOST_H

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace Client {

// A request that keeps Qt's secure protocols and verifies the peer: a
// certificate error fails it like a network error.
// It also carries the transfer time-out below, and asks for the body as it
// is (Accept-Encoding: identity): nothing is inflated that the program did
// not ask for.
QNetworkRequest secureRequest(const QUrl& url);

// Ends a reply that comes encoded all the same (a Content-Encoding other than
// identity) at its headers, before any of its body is read: it fails like a
// dropped transfer, and transferFailureText tells it. Every road that sends
// a request sets it on its reply.
void refuseEncodedReply(QNetworkReply* reply);
// Whether refuseEncodedReply ended this reply.
bool encodingRefused(const QNetworkReply* reply);

// How long a request to the web service, or a download, may go without any
// data before it fails like a dropped connection (30 s unless set; tests set
// it short). One setting for every request.
int transferTimeout();
void setTransferTimeout(int msecs);

// What the user is told of a failed transfer: a time-out or an encoded reply
// in words of ours (the network layer calls both "operation cancelled"), any
// other failure in the network's own words. Every road that tells a failed transfer uses it.
QString transferFailureText(const QNetworkReply* reply);

// What the debug stream sees of a posted body: the body with its secrets as
// "***", or only its size (a body of people's names, phones and addresses).
enum class BodyLog { Masked, SizeOnly };

// Posts the form content (built with formBody) as form-encoded UTF-8 on a
// secure request, the mark kept in the request; the debug stream sees the
// body as bodyLog says. The cookies are those of the manager's jar. An
// encoded reply is refused (refuseEncodedReply).
QNetworkReply* postForm(QNetworkAccessManager* manager, const QUrl& url, const QString& content,
                        const QString& mark = QString(), BodyLog bodyLog = BodyLog::Masked);

} // namespace Client
} // namespace ZORVA

#endif
