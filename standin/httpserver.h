#ifndef STANDIN_HTTPSERVER_H
#define STANDIN_HTTPSERVER_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

struct http_parser;
struct http_parser_settings;
class QTcpServer;
class QTcpSocket;

namespace Standin {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray method;
    QByteArray target;          // as sent: path and query
    QString path;               // decoded path without the query
    HeaderList headers;         // in order, names as sent
    QByteArray body;
    QMap<QString, QString> cookies;
    QList<QPair<QString, QString>> fields;  // decoded form fields (form bodies and queries)

    QByteArray header(const QByteArray& name) const;  // case-insensitive, first match
    QString field(const QString& key) const;
};

struct HttpResponse
{
    int status = 200;
    HeaderList headers;
    QByteArray body;
};

// Reads HTTP/1.1 requests out of bytes as they arrive, apart from any
// socket, so that the server and anything else that speaks to it (or bytes
// from a file) share one reading. Requests come out one at a time, in order.
class HttpRequestParser
{
public:
    enum Result {
        NeedMore,  // no whole request buffered yet
        Request,   // one request taken out of the buffer
        Error      // the bytes are not a request the server takes; errorStatus() says why
    };

    explicit HttpRequestParser(qint64 maxBodySize = 4 * 1024 * 1024);
    ~HttpRequestParser();
    HttpRequestParser(const HttpRequestParser&) = delete;
    HttpRequestParser& operator=(const HttpRequestParser&) = delete;

    void append(const QByteArray& bytes);
    // The next whole request from what was appended; on Error nothing more is read.
    Result next(HttpRequest& request);

    bool keepAlive() const { return m_keepAlive; }  // of the last request taken
    int errorStatus() const { return m_tooLarge ? 413 : 400; }
    qint64 buffered() const { return m_buffer.size(); }
    void setMaxBodySize(qint64 bytes) { m_maxBody = bytes; }

    // Path, cookies and form fields of a request whose method, target,
    // headers and body are set.
    static void decode(HttpRequest& request);

private:
    struct Callbacks;

    std::unique_ptr<http_parser> m_parser;
    std::unique_ptr<http_parser_settings> m_settings;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_maxBody;
    bool m_lastWasValue = false;
    bool m_complete = false;
    bool m_tooLarge = false;
    bool m_keepAlive = true;
    bool m_failed = false;
};

class Connection;

// One answer to one request. The handler may answer at once or later; the
// connection goes on with its next request only after the answer.
class Responder
{
public:
    explicit Responder(Connection* connection = nullptr);
    void send(const HttpResponse& response) const;
    void drop() const;  // closes the connection without an answer
    bool isAlive() const;

private:
    QPointer<Connection> m_connection;
};

using Handler = std::function<void(const HttpRequest&, const Responder&)>;

// HTTP/1.1 server on one address; requests are parsed with http-parser.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    void close();

    void setHandler(Handler handler);
    void setMaxBodySize(qint64 bytes);
    qint64 maxBodySize() const { return m_maxBody; }

    const Handler& handler() const { return m_handler; }

    static QByteArray statusText(int status);

private:
    void onNewConnection();

    QTcpServer* m_server;
    Handler m_handler;
    qint64 m_maxBody = 4 * 1024 * 1024;
};

} // namespace Standin

#endif
