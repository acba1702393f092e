#ifndef ZORVA_SERVER_HTTPCONNECTION_H
#define ZORVA_SERVER_HTTPCONNECTION_H

#include "HttpBase/httprequestparser.h"
#include "HttpBase/requestconnection.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTcpSocket;

namespace ZORVA {
namespace Server {

class HttpConnection;
class HttpResponse;

// What a client may make the local print service hold: the head and the
// body of one request, how long a connection may stay silent and how long
// a head may take (the rules every server here keeps), the connections open
// at once, and the windows and editors its requests keep open. The head has
// room for a batch of 500 trades in the query, the body for the same batch
// posted.
struct HttpLimits : ConnectionLimits
{
    HttpLimits()
    {
        maxHead = 4 * 1024 * 1024;
        maxBody = 8 * 1024 * 1024;
    }
    int maxConnections = 16;
    int maxWindows = 8;
};

// What the request line and the headers of one request said, its own
// bytes and its own parameters. It belongs to its connection and goes once it has ended.
class HttpRequest : public QObject
{
    Q_OBJECT
public:
    HttpRequest(HttpConnection* connection, QObject* parent = nullptr);
    ~HttpRequest() override;

    HttpConnection* connection() const { return m_connection; }
    // Header names in lower case, each with its last value.
    const QHash<QString, QString>& headers() const { return m_headers; }
    // Every header line in order, names as sent.
    const HeaderList& headerLines() const { return m_headerLines; }
    QString method() const { return m_method; }
    QUrl url() const { return m_url; }
    QString version() const { return m_version; }
    QString remoteAddress() const { return m_remoteAddress; }
    quint16 remotePort() const { return m_remotePort; }
    // The request exactly as the client sent it: request line, headers, body.
    QByteArray rawBytes() const { return m_raw; }
    // Its own parameters (ParsedRequest::formText): nothing of its headers,
    // nothing of another request.
    QByteArray parameters() const { return m_parameters; }

signals:
    void data(QByteArray data);
    void end();

private:
    friend class HttpConnection;

    QPointer<HttpConnection> m_connection;
    QHash<QString, QString> m_headers;
    HeaderList m_headerLines;
    QString m_method;
    QUrl m_url;
    QString m_version;
    QString m_remoteAddress;
    quint16 m_remotePort = 0;
    QByteArray m_raw;
    QByteArray m_parameters;
};

// One accepted client of the print service: each request it sends is
// announced with its response, under the rules of RequestConnection.
class HttpConnection : public RequestConnection
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, QObject* parent, const HttpLimits& limits = HttpLimits());
    ~HttpConnection() override;

signals:
    void newRequest(HttpRequest* request, HttpResponse* response);
    void SendReceviedInfo(QByteArray str);

private slots:
    void responseDone();

private:
    void serve(const ParsedRequest& parsed) override;
    void refuse(int status) override;
    void received(const QByteArray& bytes) override;

    QPointer<HttpResponse> m_answering;  // announced, not yet ended
};

} // namespace Server
} // namespace ZORVA

#endif
