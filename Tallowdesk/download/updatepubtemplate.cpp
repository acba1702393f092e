#include "updatepubtemplate.h"

#include "HttpBase/baseurl.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "public/DB/sqloperation.h"
#include "readconfiginfo.h"
#include "public/config/roaming.h"
#include "picturework.h"
#include "securerequest.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

namespace ZORVA {
namespace Update {

namespace {
const char kModified[] = "GETALLPUBTEMPMODIFIED";
const char kTemplates[] = "GETALLPUBTEMPLATE";
const char kImage[] = "GETPUBTEMPIMAGE";
const char kExpress[] = "GETEXPRESSINFO";
const char kTable[] = "t_template";
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

config::ReadConfigInfo* addresses()
{
    return config::ReadConfigInfo::GetInstance();
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The address of a template's picture on the service; empty when the picture
// is not fetched (another host, or a path that would leave the roaming folder).
QUrl pictureAddress(const QString& base, const QString& urlPath)
{
    if (UpdatePubTemplate::picturePath(urlPath).isEmpty())
        return QUrl();
    return Client::urlOnBase(base, urlPath);
}

} // namespace

UpdatePubTemplate::UpdatePubTemplate(QObject* parent)
    : QObject(parent)
    , m_stopped(std::make_shared<std::atomic_bool>(false))
    , m_manager(new QNetworkAccessManager(this))
    , m_webClient(new Client::CHttpBase(this))
{
    qDebug() << "UpdatePubTemplate class" << this << thread();
    connect(m_webClient, &Client::CHttpBase::signReadDatas, this, &UpdatePubTemplate::recvSignReadDatas);
    connect(m_webClient, &Client::CHttpBase::signRequestFailed, this, &UpdatePubTemplate::recvRequestFailed);
    connect(m_manager, &QNetworkAccessManager::finished, this, &UpdatePubTemplate::slot_replyFinished);

    QList<QSqlRecord> rows;
    const int stored = sql::sqlOperation::GetInstance()->select(QString::fromLatin1(kTable), QString(), rows);
    if (stored < 0) {
        // Nothing is fetched to be written over templates it could not read:
        // the courier list comes on; "新建" tells the seller when opened.
        qWarning() << "public templates unread, not refreshed";
        checkModifiedTemplates(QByteArray());
    } else if (stored == 0) {
        m_templateRequests = 1;
        m_webClient->startRequest(QUrl(addresses()->readPublicTemplateUrl(), QUrl::TolerantMode), QString(),
                                  QString::fromLatin1(kTemplates));
    } else {
        const QString url = addresses()->readPubTemplModifiedUrl();
        qDebug() << "loadUrl:" << url;
        getWithSession(QUrl(url, QUrl::TolerantMode), QString::fromLatin1(kModified));
    }
}

UpdatePubTemplate::~UpdatePubTemplate()
{
    // A picture still being decoded or written is abandoned: its row keeps
    // no time, so the next refresh fetches it again.
    *m_stopped = true;
    qDebug() << "UpdatePubTemplate::~UpdatePubTemplate";
}

QString UpdatePubTemplate::picturePath(const QString& urlPath)
{
    return config::roamingFile(urlPath);
}

QNetworkReply* UpdatePubTemplate::getWithSession(const QUrl& address, const QString& mark)
{
    QNetworkRequest request = Client::secureRequest(address);
    request.setAttribute(QNetworkRequest::CustomVerbAttribute, mark);
    Cookie::CookieHolder::GetInstance()->copyInto(m_manager->cookieJar(), address);
    return m_manager->get(request);
}

void UpdatePubTemplate::slot_replyFinished(QNetworkReply* reply)
{
    qDebug() << "UpdatePubTemplate::slot_replyFinished";
    const QString mark = reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toString();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    qDebug() << "strMark::" << mark;
    if (mark == QLatin1String(kModified)) {
        // A failed list reads as an empty one: nothing to fetch.
        checkModifiedTemplates(failed ? QByteArray() : reply->readAll());
    } else if (mark == QLatin1String(kImage)) {
        savePubTempImage(m_pictures.take(reply), failed ? nullptr : reply);
    }
}

void UpdatePubTemplate::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    QByteArray body = data;
    if (mark == QLatin1String(kTemplates))
        downloadPubTemplate(body);
    else if (mark == QLatin1String(kExpress))
        saveExpressInfo(body);
}

void UpdatePubTemplate::recvRequestFailed(const QString& mark)
{
    // A lost reply must not leave the refresh, and the main window, waiting.
    if (mark == QLatin1String(kTemplates))
        templateRequestDone();
    else if (mark == QLatin1String(kExpress))
        listArrived(QJsonArray());
}

void UpdatePubTemplate::checkModifiedTemplates(const QByteArray& body)
{
    const QJsonArray list = QJsonDocument::fromJson(body)
                                .object()
                                .value(QStringLiteral("DATA"))
                                .toObject()
                                .value(QStringLiteral("TEMPLATELIST"))
                                .toArray();
    const QString base = addresses()->readConfigWebUrl();
    Client::FormFields ids;
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const QString id = text(entry, "ID");
        QList<QSqlRecord> rows;
        // A row that could not be read is left for the next refresh, not
        // fetched as missing and written over.
        if (sql::sqlOperation::GetInstance()->select(QString::fromLatin1(kTable), QStringLiteral("template_id=?"),
                                                     QVariantList{id}, rows)
            < 0) {
            qWarning() << "public template unread, not refreshed:" << id;
            continue;
        }
        if (rows.isEmpty()) {
            ids.append({QStringLiteral("id"), id});
            continue;
        }
        const QDateTime stored = QDateTime::fromString(rows.first().value(QStringLiteral("modified_time")).toString(),
                                                       QString::fromLatin1(kTimeFormat));
        const QDateTime listed = QDateTime::fromString(text(entry, "MODIFIEDTIME"), QString::fromLatin1(kTimeFormat));
        // A picture that never came, or was removed since, is fetched again.
        const QString urlPath = rows.first().value(QStringLiteral("url_path")).toString();
        const bool pictureMissing =
            !pictureAddress(base, urlPath).isEmpty() && !QFileInfo::exists(picturePath(urlPath));
        // An unreadable stored time counts as old; an unreadable listed one changes nothing.
        if (pictureMissing || (listed.isValid() && (!stored.isValid() || stored < listed)))
            ids.append({QStringLiteral("id"), id});
    }
    if (!ids.isEmpty()) {
        ++m_templateRequests;
        m_webClient->startRequest(QUrl(addresses()->readPublicTemplateUrl(), QUrl::TolerantMode),
                                  Client::formBody(ids), QString::fromLatin1(kTemplates));
    }
    if (m_templateRequests == 0) {
        const QString url = addresses()->readExpressListUrl();
        qDebug() << "\"" + url + "\"";
        m_webClient->startRequest(QUrl(url, QUrl::TolerantMode), QString(), QString::fromLatin1(kExpress));
    }
}

void UpdatePubTemplate::downloadPubTemplate(QByteArray& body)
{
    qDebug() << "UpdatePubTemplate::downloadPubTemplate";
    const QJsonObject data = QJsonDocument::fromJson(body).object().value(QStringLiteral("DATA")).toObject();
    const QString imagePath = text(data, "IMAGEPATH");
    const QJsonArray list = data.value(QStringLiteral("TEMPLATELIST")).toArray();
    const QString base = addresses()->readConfigWebUrl();
    const QStringList columns{"template_name", "template_id",   "template_info", "url_path",     "netid",
                              "netname",       "modified_time", "codmark",       "template_type"};
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const QString electronic = text(entry, "ELECFLAG");
        const QJsonArray items = entry.value(QStringLiteral("ITEMS")).toArray();
        QString info;
        if (electronic != QLatin1String("1"))
            info = QString::fromLatin1(QJsonDocument(items).toJson(QJsonDocument::Compact).toBase64());
        else if (!items.isEmpty())
            info = QString::fromLatin1(
                QJsonDocument(items.first().toObject()).toJson(QJsonDocument::Compact).toBase64());
        const QString urlPath = imagePath + QLatin1Char('/') + text(entry, "IMAGE");
        const QString id = text(entry, "ID");
        const QString modified = text(entry, "MODIFIEDTIME");
        // Outside text: the picture must come from the service itself and
        // land below the roaming folder. A refused one counts as handled.
        const QUrl address = pictureAddress(base, urlPath);
        if (address.isEmpty())
            qWarning() << "template picture path refused:" << urlPath;
        // The time is stored only with the picture in place, so a picture
        // that does not come is asked for again at the next refresh.
        const QVariantList values{text(entry, "TEMPLATENAME"), id, info, urlPath, text(entry, "NETID"),
                                  text(entry, "NETNAME"), address.isEmpty() ? modified : QString(),
                                  text(entry, "CODMARK"), electronic};
        // The old copy goes only together with the arrival of the new one.
        sql::sqlOperation::GetInstance()->transaction(
            {sql::BoundStatement{QStringLiteral("delete from t_template where template_id=?"), {id}},
             sql::sqlOperation::insertStatement(QString::fromLatin1(kTable), columns, values)});
        if (address.isEmpty())
            continue;
        ++m_imageRequests;
        QNetworkReply* reply = getWithSession(address, QString::fromLatin1(kImage));
        Print::capDownload(reply);
        m_pictures.insert(reply, PictureFetch{urlPath, id, modified});
    }
    templateRequestDone();
}

void UpdatePubTemplate::templateRequestDone()
{
    --m_templateRequests;
    if (m_templateRequests == 0) {
        const QString url = addresses()->readExpressListUrl();
        qDebug() << "\"" + url + "\"";
        m_webClient->startRequest(QUrl(url, QUrl::TolerantMode), QString(), QString::fromLatin1(kExpress));
    }
}

void UpdatePubTemplate::savePubTempImage(const PictureFetch& fetch, QNetworkReply* reply)
{
    // Decoded only within the print library's bounds, its size read first,
    // and written, on the picture threads: the refresh's own thread stays
    // free to end at once when it is stopped.
    bool cut = false;
    const QByteArray bytes = reply ? Print::downloadedPictureBytes(reply, &cut) : QByteArray();
    const QString file = picturePath(fetch.urlPath);
    const std::shared_ptr<std::atomic_bool> stopped = m_stopped;
    const auto saved = [this, fetch](const Print::DecodedPicture& result) {
        if (result.refused)
            qWarning() << "template picture refused:" << fetch.urlPath;
        if (!result.copy.isEmpty())
            sql::sqlOperation::GetInstance()->update(QString::fromLatin1(kTable), QStringLiteral("modified_time=?"),
                                                     QStringLiteral("template_id=? and url_path=?"),
                                                     QVariantList{fetch.modified, fetch.id, fetch.urlPath});
        --m_imageRequests;
        deliverWhenComplete();
    };
    if (cut || bytes.isEmpty() || file.isEmpty() || *stopped) {
        Print::pictureWork(this, [cut] {
            Print::DecodedPicture result;
            result.refused = cut;
            return result;
        }, saved);
        return;
    }
    // The copy is the step after the decode, so none is written once the
    // program is ending; the picture's folders are made private as they are
    // made, and the earlier picture stays whole until the new one replaces it.
    Print::decodePictureLater(this, bytes, saved, [file, stopped](Print::DecodedPicture& result) {
        if (!result.image.isNull() && !*stopped) {
            if (config::savePrivateImage(result.image, file))
                result.copy = file;
            else
                qWarning() << "template picture not saved:" << file;
        }
        // Only the copy is wanted back.
        result.image = QImage();
    });
}

void UpdatePubTemplate::saveExpressInfo(QByteArray& body)
{
    qDebug() << "UpdatePubTemplate::saveExpressInfo";
    listArrived(QJsonDocument::fromJson(body)
                    .object()
                    .value(QStringLiteral("DATA"))
                    .toObject()
                    .value(QStringLiteral("LISTNET"))
                    .toArray());
}

void UpdatePubTemplate::listArrived(const QJsonArray& list)
{
    m_expressList = list;
    m_listArrived = true;
    deliverWhenComplete();
}

void UpdatePubTemplate::deliverWhenComplete()
{
    // The list leaves only once every picture asked for before it is handled.
    if (m_listArrived && m_imageRequests == 0 && !m_delivered) {
        m_delivered = true;
        emit notifyExpressList(m_expressList);
    }
}

UpdatePubTempThread::UpdatePubTempThread(QObject* parent)
    : gui::ZorvaThread(parent)
{
}

bool UpdatePubTempThread::Progress()
{
    qDebug() << "UpdatePubTempThread::Progress started!";
    auto* refresh = new UpdatePubTemplate(nullptr);
    connect(refresh, &UpdatePubTemplate::notifyExpressList, this, &UpdatePubTempThread::recvExpressList);
    // A list that never comes does not keep the thread: it ends at its
    // deadline, or as soon as it is told to stop (a stop told before the loop
    // ran is seen at the first check).
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, [this] {
        qWarning() << "template refresh: no courier list in time";
        quit();
    });
    deadline.start(m_deadline);
    QTimer stopCheck;
    connect(&stopCheck, &QTimer::timeout, [this] {
        if (isInterruptionRequested())
            quit();
    });
    stopCheck.start(50);
    if (!isInterruptionRequested())
        exec();
    delete refresh;
    qDebug() << "UpdatePubTempThread::Progress finshed!";
    return true;
}

void UpdatePubTempThread::stop()
{
    requestInterruption();
    quit();
    wait();
}

void UpdatePubTempThread::recvExpressList(QJsonArray list)
{
    qDebug() << "UpdatePubTempThread::recvExpressList!";
    emit notifyExpressList(list);
    // Told to quit first, so the wait ends as soon as the loop has.
    quit();
    wait(1000);
}

} // namespace Update
} // namespace ZORVA
