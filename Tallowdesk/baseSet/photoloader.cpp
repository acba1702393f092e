#include "photoloader.h"

#include "HttpBase/securepost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace ZORVA {
namespace EmployManage_ui {

PhotoLoader::PhotoLoader(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

void PhotoLoader::cancel()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void PhotoLoader::load(const QString& address)
{
    cancel();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        emit loaded(QPixmap());
        return;
    }
    m_reply = m_manager->get(Client::secureRequest(url));
    connect(m_reply.data(), &QNetworkReply::finished, this, &PhotoLoader::replyFinished);
}

void PhotoLoader::replyFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    QPixmap photo;
    if (reply->error() == QNetworkReply::NoError)
        photo.loadFromData(reply->readAll());
    emit loaded(photo);
}

} // namespace EmployManage_ui
} // namespace ZORVA
