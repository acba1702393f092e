#ifndef ZORVA_HTTPBASE_REQUESTGATE_H
#define ZORVA_HTTPBASE_REQUESTGATE_H

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

// Posts one action through a client of its own and tells which request each
// reply or failure answers. Under LatestOnly a reply to any request but the
// one sent last is dropped, so a slow answer to an earlier question never
// lands on what is shown now.
class RequestGate : public QObject
{
    Q_OBJECT
public:
    enum Policy { LatestOnly, Every };

    RequestGate(Client::CHttpBase* client, const QString& action, Policy policy, QObject* parent);

    // Posts the body to "<base>/<action>.aspx"; returns the request's number.
    int post(const QString& body);
    // Sends the file as the photo upload to "<base>/<action>.aspx"; returns
    // the request's number. A file that cannot be read fails at once.
    int upload(const QString& filePath);
    // Posts to "<action>.aspx?" instead, as some actions have always been sent.
    void setEmptyQuery(bool emptyQuery) { m_emptyQuery = emptyQuery; }
    // Posts below this base address, kept from now on, instead of the one
    // the configuration holds at each post.
    void setBase(const QString& base) { m_base = base; m_fixedBase = true; }
    // Replies and failures of every request sent so far are dropped.
    void dropPending();
    Client::CHttpBase* client() const { return m_client; }
    const QString& action() const { return m_action; }

signals:
    void replied(const QByteArray& data, int serial);
    void failed(int serial);

private slots:
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);
    void recvRequestFailed(QString mark);

private:
    // The request number of a mark of this gate; 0 when the mark is not
    // one of its own or answers a dropped request.
    int serialOf(const QString& mark) const;

    Client::CHttpBase* m_client;
    QString m_action;
    Policy m_policy;
    int m_serial = 0;
    int m_dropBelow = 1;  // requests numbered below it are dropped
    bool m_emptyQuery = false;
    bool m_fixedBase = false;
    QString m_base;
};

// A reply's envelope: the object (empty when the text is not JSON), whether
// its "RESULT" is "success", its "DATA" object, and the text it gives a user:
// the "MSG" of "DATA", or "DATA" itself where that is text.
QJsonObject replyObject(const QByteArray& data);
bool replySucceeded(const QJsonObject& reply);
QJsonObject replyData(const QJsonObject& reply);
QString replyMessage(const QJsonObject& reply);

// A value read as text: any other JSON type reads as empty.
QString textOf(const QJsonObject& object, const char* key);

} // namespace gui
} // namespace ZORVA

#endif
