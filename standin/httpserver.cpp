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

struct HttpRequestParser::Callbacks
{
    static HttpRequestParser* self(http_parser* p) { return static_cast<HttpRequestParser*>(p->data); }

    static int onMessageBegin(http_parser* p)
    {
        HttpRequestParser* c = self(p);
        c->m_request = HttpRequest();
        c->m_lastWasValue = false;
        c->m_complete = false;
        return 0;
    }

    static int onUrl(http_parser* p, const char* at, size_t len)
    {
        self(p)->m_request.target.append(at, int(len));
        return 0;
    }

    static int onHeaderField(http_parser* p, const char* at, size_t len)
    {
        HttpRequestParser* c = self(p);
        if (c->m_request.headers.isEmpty() || c->m_lastWasValue)
            c->m_request.headers.append(HeaderList::value_type{QByteArray(), QByteArray()});
        c->m_request.headers.last().first.append(at, int(len));
        c->m_lastWasValue = false;
        return 0;
    }

    static int onHeaderValue(http_parser* p, const char* at, size_t len)
    {
        HttpRequestParser* c = self(p);
        if (c->m_request.headers.isEmpty())
            return -1;
        c->m_request.headers.last().second.append(at, int(len));
        c->m_lastWasValue = true;
        return 0;
    }

    static int onHeadersComplete(http_parser* p)
    {
        HttpRequestParser* c = self(p);
        if (p->content_length != ULLONG_MAX && p->content_length > quint64(c->m_maxBody)) {
            c->m_tooLarge = true;
            return -1;
        }
        return 0;
    }

    static int onBody(http_parser* p, const char* at, size_t len)
    {
        HttpRequestParser* c = self(p);
        if (c->m_request.body.size() + qint64(len) > c->m_maxBody) {
            c->m_tooLarge = true;
            return -1;
        }
        c->m_request.body.append(at, int(len));
        return 0;
    }

    static int onMessageComplete(http_parser* p)
    {
        HttpRequestParser* c = self(p);
        c->m_complete = true;
        c->m_keepAlive = http_should_keep_alive(p) != 0;
        c->m_request.method = http_method_str(http_method(p->method));
        http_parser_pause(p, 1);
        return 0;
    }
};

HttpRequestParser::HttpRequestParser(qint64 maxBodySize)
    : m_parser(new http_parser)
    , m_settings(new http_parser_settings)
    , m_maxBody(maxBodySize)
{
    http_parser_init(m_parser.get(), HTTP_REQUEST);
    m_parser->data = this;
    http_parser_settings_init(m_settings.get());
    m_settings->on_message_begin = &Callbacks::onMessageBegin;
    m_settings->on_url = &Callbacks::onUrl;
    m_settings->on_header_field = &Callbacks::onHeaderField;
    m_settings->on_header_value = &Callbacks::onHeaderValue;
    m_settings->on_headers_complete = &Callbacks::onHeadersComplete;
    m_settings->on_body = &Callbacks::onBody;
    m_settings->on_message_complete = &Callbacks::onMessageComplete;
}

HttpRequestParser::~HttpRequestParser() = default;

void HttpRequestParser::append(const QByteArray& bytes)
{
    if (!m_failed)
        m_buffer += bytes;
}

HttpRequestParser::Result HttpRequestParser::next(HttpRequest& request)
{
    while (!m_failed && !m_buffer.isEmpty()) {
        const size_t parsed = http_parser_execute(m_parser.get(), m_settings.get(), m_buffer.constData(),
                                                  size_t(m_buffer.size()));
        m_buffer.remove(0, int(parsed));
        const auto err = HTTP_PARSER_ERRNO(m_parser.get());
        if (err == HPE_PAUSED)
            http_parser_pause(m_parser.get(), 0);
        if (m_complete) {
            m_complete = false;
            request = m_request;
            m_request = HttpRequest();
            decode(request);
            return Request;
        }
        if (err != HPE_OK && err != HPE_PAUSED) {
            m_failed = true;
            m_buffer.clear();
            return Error;
        }
        if (parsed == 0)
            break;
    }
    return m_failed ? Error : NeedMore;
}

void HttpRequestParser::decode(HttpRequest& r)
{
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
}

// One client connection: takes requests out of the parser one after the
// other and hands each to the handler; the next one is taken only once the
// last was answered.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, HttpServer* server);

    void respond(const HttpResponse& response);
    void drop();

private:
    void process();
    void fail(int status);

    QTcpSocket* m_socket;
    HttpServer* m_server;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_closing = false;
};

Connection::Connection(QTcpSocket* socket, HttpServer* server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
    , m_parser(server->maxBodySize())
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (m_closing) {
            m_socket->readAll();  // answered for the last time: nothing more is read
            return;
        }
        m_parser.append(m_socket->readAll());
        // While a request is being answered nothing is parsed; what waits is
        // held to the largest request the server takes, or the client goes.
        if (m_busy && m_parser.buffered() > HTTP_MAX_HEADER_SIZE + m_server->maxBodySize()) {
            drop();
            return;
        }
        process();
    });
    // A client that drops mid-request just goes away; its request is forgotten.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void Connection::process()
{
    while (!m_busy && !m_closing) {
        HttpRequest request;
        switch (m_parser.next(request)) {
        case HttpRequestParser::NeedMore:
            return;
        case HttpRequestParser::Error:
            fail(m_parser.errorStatus());
            return;
        case HttpRequestParser::Request:
            break;
        }
        m_keepAlive = m_parser.keepAlive();
        m_busy = true;
        const Handler& handler = m_server->handler();
        if (handler) {
            handler(request, Responder(this));
        } else {
            HttpResponse notFound;
            notFound.status = 404;
            respond(notFound);
        }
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
