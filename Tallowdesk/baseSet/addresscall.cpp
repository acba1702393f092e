#include "addresscall.h"

#include "download/gatewayreply.h"
#include "download/restcall.h"
#include "HttpBase/securepost.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace ZORVA {
namespace baseSet {

namespace {
QString fieldValue(const Client::FormFields& fields, const char* name)
{
    for (const auto& field : fields)
        if (field.first == QLatin1String(name))
            return field.second;
    return QString();
}
} // namespace

QNetworkReply* postAddressCall(QNetworkAccessManager* manager, const QString& method, const QString& session,
                               const Client::FormFields& own, const QString& mark)
{
    const QUrl gateway(config::readConfig::GetInstance()->readApiUrl(), QUrl::TolerantMode);
    // Contact names, phones and streets stay out of the debug stream.
    qDebug() << "address call:" << method << "contact" << fieldValue(own, "contact_id");
    return LoadData::postSignedCall(manager, gateway, method, session, LoadData::restTimestamp(), own, mark,
                                    Client::BodyLog::SizeOnly);
}

AddressAnswer readAddressAnswer(QNetworkReply* reply, const QStringList& successKeys, QByteArray* body)
{
    AddressAnswer answer;
    const QByteArray bytes = reply->readAll();
    if (body)
        *body = bytes;
    // The address book's replies carry people's names and streets: their
    // size only.
    qDebug() << "slot_replyFinished::" << bytes.size() << "bytes" << replyMark(reply);
    if (reply->error() != QNetworkReply::NoError) {
        answer.kind = AddressAnswer::Failed;
        answer.text = Client::transferFailureText(reply);
        return answer;
    }
    const QJsonObject root = LoadData::gatewayObject(bytes);
    for (const QString& key : successKeys)
        if (root.contains(key)) {
            answer.kind = AddressAnswer::Success;
            return answer;
        }
    if (root.contains(QLatin1String("error_response"))) {
        const QJsonObject error = root.value(QLatin1String("error_response")).toObject();
        answer.kind = AddressAnswer::Refused;
        answer.text = error.value(QLatin1String("sub_msg")).toString();
        if (answer.text.isEmpty())
            answer.text = error.value(QLatin1String("msg")).toString();
    }
    return answer;
}

QString replyMark(QNetworkReply* reply)
{
    return reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toString();
}

} // namespace baseSet
} // namespace ZORVA
