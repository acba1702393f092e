#ifndef ZORVA_UPDATEPUBTEMPLATE_H
#define ZORVA_UPDATEPUBTEMPLATE_H

#include "public/thread/zorvathread.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace Client {
class CHttpBase;
}

namespace Update {

// Brings the public waybill templates and their pictures up to date and
// fetches the courier-network list; lives on the refresh thread.
class UpdatePubTemplate : public QObject
{
    Q_OBJECT
public:
    explicit UpdatePubTemplate(QObject* parent = nullptr);
    ~UpdatePubTemplate() override;

    // Where a template's picture lies: below "<home>/AppData/Roaming/Zorva/";
    // empty when the path would leave that folder.
    static QString picturePath(const QString& urlPath);

signals:
    void notifyExpressList(QJsonArray list);

private slots:
    void slot_replyFinished(QNetworkReply* reply);
    void recvSignReadDatas(const QByteArray& data, const QString& mark);
    void recvRequestFailed(const QString& mark);

private:
    void checkModifiedTemplates(const QByteArray& body);
    void downloadPubTemplate(QByteArray& body);
    void saveExpressInfo(QByteArray& body);
    // A picture asked for: where it goes, and the row and time it completes.
    struct PictureFetch
    {
        QString urlPath;
        QString id;
        QString modified;
    };
    // reply: null when the download failed. Decodes and writes the picture
    // off this thread; the row's time is set once it is written.
    void savePubTempImage(const PictureFetch& fetch, QNetworkReply* reply);

    QNetworkReply* getWithSession(const QUrl& address, const QString& mark);
    void templateRequestDone();
    void listArrived(const QJsonArray& list);
    void deliverWhenComplete();

    // Set when the refresh goes: a picture work still running then writes nothing more.
    std::shared_ptr<std::atomic_bool> m_stopped;
    bool m_listArrived = false;
    int m_templateRequests = 0;
    int m_imageRequests = 0;
    QJsonArray m_expressList;
    QHash<QNetworkReply*, PictureFetch> m_pictures;
    QNetworkAccessManager* m_manager;
    Client::CHttpBase* m_webClient;
    bool m_delivered = false;
};

// The refresh thread the main window starts at its creation. It ends with
// the courier list, or without it once its deadline has passed, or when
// stopped.
class UpdatePubTempThread : public gui::ZorvaThread
{
    Q_OBJECT
public:
    explicit UpdatePubTempThread(QObject* parent = nullptr);

    // How long the refresh may take in all (two minutes unless set); set
    // before start().
    void setDeadline(int msecs) { m_deadline = msecs; }
    // Ends the refresh, done or not, and waits for the thread.
    void stop();

signals:
    void notifyExpressList(QJsonArray list);

public slots:
    void recvExpressList(QJsonArray list);

protected:
    bool Progress() override;

private:
    int m_deadline = 120000;
};

} // namespace Update
} // namespace ZORVA

#endif
