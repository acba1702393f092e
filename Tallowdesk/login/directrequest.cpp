#include "directrequest.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/securepost.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"
#include "HttpBase/requestgate.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace ZORVA {
namespace gui {

QByteArray readReply(QNetworkReply* reply, const char* caption)
{
    qDebug() << caption;
    const QByteArray body = reply->readAll();
    qDebug() << Client::maskSecretText(body);
    return body;
}

bool transferFailed(QNetworkReply* reply)
{
    if (reply->error() == QNetworkReply::NoError)
        return false;
    const QString text = Client::transferFailureText(reply);
    qWarning() << "transfer failed:" << Client::maskSecretText(reply->url().toString()) << text;
    showInformation(text, nullptr);
    return true;
}

bool acceptReply(const QJsonObject& reply, const QString& failure)
{
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success"))
        return true;
    showInformation(result == QLatin1String("error") ? replyMessage(reply) : failure, nullptr);
    return false;
}

QUrl actionUrl(const QString& action)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + action
                + QStringLiteral(".aspx"));
}

QString verifyServiceBase()
{
    const QString base = config::readConfig::GetInstance()->readVerifyServiceUrl().trimmed();
    const QUrl url(base);
    if (!base.isEmpty() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty())
        return base;
    const QString problem = base.isEmpty() ? QStringLiteral("is missing") : QStringLiteral("is not an http(s) address");
    const QString line = QStringLiteral("config.ini [Path] verifyUrl %1: the risky login is not verified").arg(problem);
    qWarning() << line;
    Client::CHttpBase::appendErrorLine(line);
    showInformation(QStringLiteral("未配置安全验证服务地址，无法完成登录！"), nullptr);
    return QString();
}

} // namespace gui
} // namespace ZORVA
