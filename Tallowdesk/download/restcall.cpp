#include "restcall.h"

#include "HttpBase/restsign.h"
#include "HttpBase/securepost.h"
#include "public/clock.h"
#include "public/config/creadconfig.h"

namespace ZORVA {
namespace LoadData {

QString restTimestamp()
{
    return currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QNetworkReply* postSignedCall(QNetworkAccessManager* manager, const QUrl& gateway, const QString& method,
                              const QString& session, const QString& timestamp, const Client::FormFields& own,
                              const QString& mark, Client::BodyLog bodyLog)
{
    config::readConfig* config = config::readConfig::GetInstance();
    const Client::FormFields fields =
        Client::signedRestFields(method, session, timestamp, own, config->readAppKey(), config->readAppSecret());
    return Client::postForm(manager, gateway, Client::formBody(fields), mark, bodyLog);
}

} // namespace LoadData
} // namespace ZORVA
