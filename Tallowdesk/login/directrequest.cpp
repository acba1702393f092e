#include "directrequest.h"

#include "HttpBase/formbody.h"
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
