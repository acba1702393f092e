#ifndef ZORVA_LOADDATA_RESTCALL_H
#define ZORVA_LOADDATA_RESTCALL_H

#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"

#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace LoadData {

// The timestamp a gateway call carries: the program's clock,
// "yyyy-MM-dd hh:mm:ss".
QString restTimestamp();

// Posts one signed call of the marketplace gateway: the configured
// application key and secret, the timestamp given, the fields in the order
// they are sent and the body through formBody, over a verified secure request.
// The secret is never sent or logged; session and sign are logged as "***".
// A mark, when given, travels in the request and comes back with its reply.
QNetworkReply* postSignedCall(QNetworkAccessManager* manager, const QUrl& gateway, const QString& method,
                              const QString& session, const QString& timestamp, const Client::FormFields& own,
                              const QString& mark = QString(),
                              Client::BodyLog bodyLog = Client::BodyLog::Masked);

} // namespace LoadData
} // namespace ZORVA

#endif
