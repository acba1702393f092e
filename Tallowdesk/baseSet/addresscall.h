#ifndef ZORVA_BASESET_ADDRESSCALL_H
#define ZORVA_BASESET_ADDRESSCALL_H

#include "HttpBase/formbody.h"

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace baseSet {

// One signed call of the marketplace's address book: the configured gateway
// ("Path/apiUrl", read anew), the program's clock for the timestamp, the mark
// carried in the request.
QNetworkReply* postAddressCall(QNetworkAccessManager* manager, const QString& method, const QString& session,
                               const Client::FormFields& own, const QString& mark = QString());

// What a reply of the address book says, judged by the transfer's own error
// and then by the root key of its JSON, never by text inside a value.
struct AddressAnswer
{
    enum Kind { Success, Refused, Failed, Unknown };
    Kind kind = Unknown;
    QString text;  // Refused: "sub_msg", or "msg" when that is empty; Failed: the transfer's error
};
AddressAnswer readAddressAnswer(QNetworkReply* reply, const QStringList& successKeys, QByteArray* body = nullptr);

// The mark that came back with the reply's request.
QString replyMark(QNetworkReply* reply);

} // namespace baseSet
} // namespace ZORVA

#endif
