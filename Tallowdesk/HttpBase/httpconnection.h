#ifndef ZORVA_SERVER_HTTPCONNECTION_H
#define ZORVA_SERVER_HTTPCONNECTION_H

#include "HttpBase/httprequestparser.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTcpSocket;
class QTimer;

namespace ZORVA {
namespace Server {

class HttpConnection;
class HttpResponse;

// What a client may make the local print service hold: the head and the
// body of one request, the connections open at once, and how long a
// connection may stay silent (in the middle of a request or between two).
// The head has room for a batch of 500 trades in the query, the body for
// the same batch posted.
struct HttpLimits
{
    qint64 maxHead = 4 * 1024 * 1024;
    qint64 maxBody = 8 * 1024 * 1024;
    int maxConnections = 16;
    int idleMs = 30000;
};

// What the request line and the headers of one request said, and its own
// bytes. It belongs to its connection and goes once it has ended.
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
};

// One accepted client: reads its bytes, takes whole requests out of them
// one at a time and announces each with its response; the next request is
// taken once the last one was answered. A request the reading refuses is
// answered 400 (413 past a limit) and the connection closed. The socket is
// the connection's own.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, QObject* parent, const HttpLimits& limits = HttpLimits());
    ~HttpConnection() override;

    // Writes onto the socket while the client is there; nothing after.
    void write(const QByteArray& data);
    void flush();

signals:
    void newRequest(HttpRequest* request, HttpResponse* response);
    void SendReceviedInfo(QByteArray str);

private slots:
    void parseRequest();
    void responseDone();

private:
    void takeRequests();
    void announce(const ParsedRequest& parsed);
    void refuse(int status);
    void close();
    void clientGone();

    QTcpSocket* m_socket;
    HttpRequestParser m_parser;
    QTimer* m_idle;
    QPointer<HttpResponse> m_waiting;  // announced, not yet ended
    bool m_closing = false;  // answered for the last time: nothing more is read
    bool m_gone = false;
    int m_depth = 0;         // announcing: the connection must outlive the call
};

} // namespace Server
} // namespace ZORVA

#endif
