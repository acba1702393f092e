#ifndef ZORVA_DIRECTREQUEST_H
#define ZORVA_DIRECTREQUEST_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace gui {

// What the login window's forms share when they post to the web service
// through managers of their own instead of the common client. Their replies
// are read with replyObject and replyMessage (HttpBase/requestgate.h).


// Reads the whole reply and writes it, secrets masked, to the debug stream.
QByteArray readReply(QNetworkReply* reply, const char* caption);

// True when the transfer failed (refused, dropped, timed out, an HTTP error):
// the user is told so (transferFailureText), in the box the common
// client shows for a failed transfer, and no form reads the empty body as
// the service's answer.
bool transferFailed(QNetworkReply* reply);

// True for a reply whose "RESULT" is "success". Otherwise tells the user: the
// "MSG" of an "error", else the form's failure text.
bool acceptReply(const QJsonObject& reply, const QString& failure);

// The form's base address followed by "/<action>.aspx".
QUrl actionUrl(const QString& action);

// The account-verification service's base address ("Path/verifyUrl"). When
// the key is missing, or is not an http(s) address, nothing may be sent:
// the error log names the key, the user is told, and the text is empty.
QString verifyServiceBase();

} // namespace gui
} // namespace ZORVA

#endif
