#ifndef ZORVA_SERVER_HTTPCONNECTION_H
#define ZORVA_SERVER_HTTPCONNECTION_H

#include "HttpBase/httprequestparser.h"
#include "HttpBase/requestconnection.h"
#include "requestpolicy.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace ZORVA {
namespace Server {

class HttpConnection;
class HttpResponse;

// What the request line and the headers of one request said, what the
// request policy made of its head, and its own parameters. It belongs to its
// connection and goes once it has ended.
class HttpRequest : public QObject
{
    Q_OBJECT
public:
    HttpRequest(HttpConnection* connection, QObject* parent = nullptr);
    ~HttpRequest() override;

    HttpConnection* connection() const { return m_connection; }
    // Every header line in order, names as sent; headerValue() gives the
    // first of a name.
    const HeaderList& headerLines() const { return m_headerLines; }
    QString method() const { return m_method; }
    QUrl url() const { return m_url; }
    QString version() const { return m_version; }
    const RequestPolicy::Verdict& verdict() const { return m_verdict; }
    // Its own parameters (ParsedRequest::formText): nothing of its headers,
    // nothing of another request.
    QByteArray parameters() const { return m_parameters; }

signals:
    void data(QByteArray data);
    void end();

private:
    friend class HttpConnection;

    QPointer<HttpConnection> m_connection;
    HeaderList m_headerLines;
    QString m_method;
    QUrl m_url;
    QString m_version;
    RequestPolicy::Verdict m_verdict;
    QByteArray m_parameters;
};

// One accepted client of the print service: each head is judged as it
// comes whole, a refused one answered with its status and closed, its body
// unread; each request let in is announced with its response, under the
// rules of RequestConnection.
class HttpConnection : public RequestConnection
{
    Q_OBJECT
public:
    using Judge = std::function<RequestPolicy::Verdict(const ParsedRequest&)>;
    // Without a judge every head is let in to act.
    HttpConnection(QTcpSocket* socket, QObject* parent, const HttpLimits& limits = HttpLimits(), Judge judge = Judge());
    ~HttpConnection() override;

signals:
    void newRequest(HttpRequest* request, HttpResponse* response);
    void SendReceviedInfo(QByteArray str);
    // It may have come to rest, or started to close: a place may be free.
    void settledDown();

private slots:
    void responseDone();

private:
    void serve(const ParsedRequest& parsed) override;
    void refuse(int status) override;
    int judgeHead(const ParsedRequest& head) override;
    void received(const QByteArray& bytes) override;
    void settled() override { emit settledDown(); }

    Judge m_judge;
    RequestPolicy::Verdict m_verdict;    // of the head last let in
    QPointer<HttpResponse> m_answering;  // announced, not yet ended
};

} // namespace Server
} // namespace ZORVA

#endif
