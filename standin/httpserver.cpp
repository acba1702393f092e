#include "httpserver.h"

#include "HttpBase/formbody.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <http_parser.h>

namespace Standin {

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QString HttpRequest::field(const QString& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return f.second;
    return QString();
}

// One client connection: parses requests one after the other and hands each
// to the handler; the next one is parsed only once the last was answered.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, HttpServer* server);

    void respond(const HttpResponse& response);
    void drop();

private:
    static int onMessageBegin(http_parser* p);
    static int onUrl(http_parser* p, const char* at, size_t len);
    static int onHeaderField(http_parser* p, const char* at, size_t len);
    static int onHeaderValue(http_parser* p, const char* at, size_t len);
    static int onHeadersComplete(http_parser* p);
    static int onBody(http_parser* p, const char* at, size_t len);
    static int onMessageComplete(http_parser* p);

    void process();
    void dispatch();
    void fail(int status);

    QTcpSocket* m_socket;
    HttpServer* m_server;
    http_parser m_parser;
    http_parser_settings m_settings;
    QByteArray m_buffer;
    HttpRequest m_request;
    bool m_lastWasValue = false;
    bool m_complete = false;
    bool m_busy = false;
    bool m_tooLarge = false;
    bool m_keepAlive = true;
    bool m_closing = false;
};

Connection::Connection(QTcpSocket* socket, HttpServer* server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
{
    socket->setParent(this);
    http_parser_init(&m_parser, HTTP_REQUEST);
    m_parser.data = this;
    http_parser_settings_init(&m_settings);
    m_settings.on_message_begin = &Connection::onMessageBegin;
    m_settings.on_url = &Connection::onUrl;
    m_settings.on_header_field = &Connection::onHeaderField;
    m_settings.on_header_value = &Connection::onHeaderValue;
    m_settings.on_headers_complete = &Connection::onHeadersComplete;
    m_settings.on_body = &Connection::onBody;
    m_settings.on_message_complete = &Connection::onMessageComplete;

    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (m_closing) {
            m_socket->readAll();  // answered for the last time: nothing more is read
            return;
        }
        m_buffer += m_socket->readAll();
        // While a request is being answered nothing is parsed; what waits is
        // held to the largest request the server takes, or the client goes.
        if (m_busy && m_buffer.size() > HTTP_MAX_HEADER_SIZE + m_server->maxBodySize()) {
            drop();
            return;
        }
        process();
    });
    // A client that drops mid-request just goes away; its request is forgotten.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

int Connection::onMessageBegin(http_parser* p)
{
    auto* c = static_cast<Connection*>(p->data);
    c->m_request = HttpRequest();
    c->m_lastWasValue = false;
    c->m_complete = false;
    return 0;
}

int Connection::onUrl(http_parser* p, const char* at, size_t len)
{
    static_cast<Connection*>(p->data)->m_request.target.append(at, int(len));
    return 0;
}

int Connection::onHeaderField(http_parser* p, const char* at, size_t len)
{
    auto* c = static_cast<Connection*>(p->data);
    if (c->m_request.headers.isEmpty() || c->m_lastWasValue)
        c->m_request.headers.append(HeaderList::value_type{QByteArray(), QByteArray()});
    c->m_request.headers.last().first.append(at, int(len));
    c->m_lastWasValue = false;
    return 0;
}

int Connection::onHeaderValue(http_parser* p, const char* at, size_t len)
{
    auto* c = static_cast<Connection*>(p->data);
    if (c->m_request.headers.isEmpty())
        return -1;
    c->m_request.headers.last().second.append(at, int(len));
    c->m_lastWasValue = true;
    return 0;
}

int Connection::onHeadersComplete(http_parser* p)
{
    auto* c = static_cast<Connection*>(p->data);
    const qint64 limit = c->m_server->maxBodySize();
    if (p->content_length != ULLONG_MAX && p->content_length > quint64(limit)) {
        c->m_tooLarge = true;
        return -1;
    }
    return 0;
}

int Connection::onBody(http_parser* p, const char* at, size_t len)
{
    auto* c = static_cast<Connection*>(p->data);
    if (c->m_request.body.size() + qint64(len) > c->m_server->maxBodySize()) {
        c->m_tooLarge = true;
        return -1;
    }
    c->m_request.body.append(at, int(len));
    return 0;
}

int Connection::onMessageComplete(http_parser* p)
{
    auto* c = static_cast<Connection*>(p->data);
    c->m_complete = true;
    c->m_keepAlive = http_should_keep_alive(p) != 0;
    http_parser_pause(p, 1);
    return 0;
}

void Connection::process()
{
    while (!m_busy && !m_closing && !m_buffer.isEmpty()) {
        const size_t parsed = http_parser_execute(&m_parser, &m_settings, m_buffer.constData(),
                                                  size_t(m_buffer.size()));
        m_buffer.remove(0, int(parsed));
        const auto err = HTTP_PARSER_ERRNO(&m_parser);
        if (err == HPE_PAUSED)
            http_parser_pause(&m_parser, 0);
        if (m_complete) {
            m_complete = false;
            dispatch();
            continue;
        }
        if (err != HPE_OK && err != HPE_PAUSED) {
            fail(m_tooLarge ? 413 : 400);
            return;
        }
        if (parsed == 0)
            return;
    }
}

void Connection::dispatch()
{
    HttpRequest& r = m_request;
    r.method = http_method_str(http_method(m_parser.method));
    const QUrl url = QUrl::fromEncoded("http://localhost" + r.target);
    r.path = url.path();
    const QList<QByteArray> cookiePairs = r.header("Cookie").split(';');
    for (const QByteArray& pair : cookiePairs) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            r.cookies.insert(QString::fromUtf8(pair.left(eq).trimmed()), QString::fromUtf8(pair.mid(eq + 1).trimmed()));
    }
    const int q = r.target.indexOf('?');
    if (q >= 0)
        r.fields += ZORVA::Client::decodeForm(r.target.mid(q + 1));
    if (r.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        r.fields += ZORVA::Client::decodeForm(r.body);

    m_busy = true;
    const HttpRequest request = r;
    const Handler& handler = m_server->handler();
    if (handler) {
        handler(request, Responder(this));
    } else {
        HttpResponse notFound;
        notFound.status = 404;
        respond(notFound);
    }
}

void Connection::respond(const HttpResponse& response)
{
    if (!m_busy || m_closing)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + HttpServer::statusText(response.status) + "\r\n";
    bool hasLength = false;
    for (const auto& h : response.headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        out += h.first + ": " + h.second + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += m_keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    m_socket->write(out);
    m_busy = false;
    if (!m_keepAlive) {
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(0, this, [this] { process(); });
}

void Connection::drop()
{
    m_closing = true;
    m_socket->abort();
    deleteLater();
}

void Connection::fail(int status)
{
    m_busy = true;
    m_keepAlive = false;
    HttpResponse response;
    response.status = status;
    response.headers.append(HeaderList::value_type{"Content-Type", "text/plain; charset=utf-8"});
    response.body = HttpServer::statusText(status) + '\n';
    respond(response);
}

Responder::Responder(Connection* connection)
    : m_connection(connection)
{
}

void Responder::send(const HttpResponse& response) const
{
    if (m_connection)
        m_connection->respond(response);
}

void Responder::drop() const
{
    if (m_connection)
        m_connection->drop();
}

bool Responder::isAlive() const
{
    return !m_connection.isNull();
}

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

void HttpServer::close()
{
    m_server->close();
}

void HttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void HttpServer::setMaxBodySize(qint64 bytes)
{
    m_maxBody = bytes;
}

QByteArray HttpServer::statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection())
        new Connection(socket, this);
}

} // namespace Standin
