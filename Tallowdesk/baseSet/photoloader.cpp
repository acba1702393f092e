#include "photoloader.h"

#include "HttpBase/baseurl.h"
#include "HttpBase/securepost.h"
#include "public/config/creadconfig.h"
#include "picturework.h"
#include "securerequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace ZORVA {
namespace EmployManage_ui {

PhotoLoader::PhotoLoader(const QSize& box, QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_box(box)
{
}

void PhotoLoader::cancel()
{
    ++m_load;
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
    // The address comes with a reply: only one on the web service's own base
    // is fetched.
    const QUrl url = address.isEmpty()
                         ? QUrl()
                         : Client::urlOnBase(config::readConfig::GetInstance()->readConfigWebUrl(), address);
    if (url.isEmpty()) {
        emit loaded(QPixmap());
        return;
    }
    m_reply = m_manager->get(Client::secureRequest(url));
    // A photo is no bigger than a template's picture.
    Print::capDownload(m_reply);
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
    if (reply->error() != QNetworkReply::NoError) {
        emit loaded(QPixmap());
        return;
    }
    const QSize box = m_box;
    Print::decodeDownloadLater(
        this, reply,
        [this, load = m_load](const Print::DecodedPicture& result) {
            if (load == m_load)
                emit loaded(QPixmap::fromImage(result.image));
        },
        [box](Print::DecodedPicture& result) {
            // The box shows it stretched to its size, as the label would.
            if (!result.image.isNull() && (result.image.width() > box.width() || result.image.height() > box.height()))
                result.image = result.image.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        });
}

} // namespace EmployManage_ui
} // namespace ZORVA
