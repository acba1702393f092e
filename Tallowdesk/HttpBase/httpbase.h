#ifndef ZORVA_HTTPBASE_H
#define ZORVA_HTTPBASE_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace ZORVA {
namespace Client {

// The client through which pages talk to the web service: form posts and the
// photo upload with the session cookies, replies routed back by mark, failed
// replies logged, and reports of the listed actions.
//
// Every request ends in exactly one signal: signReadDatas / signReadNumbers
// with the reply, or signRequestFailed with its mark when nothing is delivered
// (transfer failure, a reply that is not JSON, an expired authorisation, an
// upload file that cannot be read).
class CHttpBase : public QObject
{
    Q_OBJECT
public:
    explicit CHttpBase(QObject* parent = nullptr);
    ~CHttpBase() override;

    void startRequest(QUrl url, QString content, QString mark);
    void uploadFileRequest(QUrl url, QString filePath, QString mark);
    void SendLogToTaobaoByThread(QUrl url);

    // The 17 actions whose requests are reported to the marketplace.
    static const QStringList& listedActions();
    // "<home>/AppData/Roaming/Zorva/LOG/error.log", else "./LOG/error.log".
    static QString errorLogPath();
    // One stamped line of the program's own to the error log, secrets masked.
    static void appendErrorLine(const QString& text);

signals:
    void signReadDatas(const QByteArray& data, const QString& strMark);
    void signReadNumbers(const QByteArray& nNums);
    void signRequestFailed(QString mark);

public slots:
    void RecvSignAtiTopAppKey(const QString& strAti, const QString& strTopAppKey);

protected:
    bool event(QEvent* event) override;

private slots:
    void slot_replyFinished(QNetworkReply* reply);
    void httpFinished();
    void httpReadyRead();

private:
    QNetworkRequest makeRequest(const QUrl& url, const QString& mark) const;
    void deliver(const QByteArray& body, const QString& mark);
    void showMessage(const QString& text, const QString& mark);
    static void appendErrorLog(const QString& url, const QByteArray& body);

    QNetworkAccessManager* m_manager;
    QNetworkReply* m_lastReply = nullptr;
    int m_routing = 0;              // replies being routed (a box may be open)
    bool m_freeWhenRouted = false;  // deleteLater came while routing
};

} // namespace Client
} // namespace ZORVA

#endif
