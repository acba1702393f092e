#include "directrequest.h"

#include "HttpBase/formbody.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"
#include "sending/requestgate.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace ZORVA {
namespace gui {

QNetworkReply* postForm(QNetworkAccessManager* manager, const QUrl& url, const QString& content)
{
    QNetworkRequest request;
    qDebug() << "startRequest:" << Client::maskSecretText(url.toString());
    request.setUrl(url);
    // A certificate error fails the request like a network error.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::SecureProtocols);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    const QByteArray body = content.toUtf8();
    qDebug() << "content:" << Client::maskSecrets(content);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    return manager->post(request, body);
}

QByteArray readReply(QNetworkReply* reply, const char* caption)
{
    qDebug() << caption;
    const QByteArray body = reply->readAll();
    qDebug() << Client::maskSecretText(body);
    return body;
}

bool acceptReply(const QJsonObject& reply, const QString& failure)
{
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success"))
        return true;
    showInformation(result == QLatin1String("error") ? replyMessage(reply) : failure);
    return false;
}

void showInformation(const QString& text)
{
    CMessageBox box(QStringLiteral("信息提示"), CMessageBox::plainText(text), 0, nullptr);
    box.exec();
}

QUrl actionUrl(const QString& action)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + action
                + QStringLiteral(".aspx"));
}

} // namespace gui
} // namespace ZORVA
