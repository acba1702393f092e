#include "requestconnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <atomic>

namespace ZORVA {
namespace Server {

QByteArray statusText(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Moved Temporarily";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Time-out";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity Too Large";
    case 414: return "Request-URI Too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I\"m a teapot";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Unordered Collection";
    case 426: return "Upgrade Required";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Time-out";
    case 505: return "HTTP Version not supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 509: return "Bandwidth Limit Exceeded";
    case 510: return "Not Extended";
    default: return QByteArray();
    }
}

namespace {
std::atomic<quint64> heard{0};
} // namespace

RequestConnection::RequestConnection(QTcpSocket* socket, const ConnectionLimits& limits, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_parser(limits.maxBody, limits.maxHead)
    , m_limits(limits)
    , m_idle(new QTimer(this))
    , m_head(new QTimer(this))
    , m_body(new QTimer(this))
    , m_grace(new QTimer(this))
    , m_lastHeard(++heard)
{
    m_socket->setParent(this);
    // A client is read a piece at a time; what it sends faster waits in the
    // system's buffers, not in ours.
    m_socket->setReadBufferSize(64 * 1024);
    for (QTimer* timer : {m_idle, m_head, m_body, m_grace})
        timer->setSingleShot(true);
    m_idle->setInterval(limits.idleMs);
    m_head->setInterval(limits.headMs);
    m_body->setInterval(limits.bodyMs);
    m_grace->setInterval(limits.closeGraceMs);
    connect(m_idle, &QTimer::timeout, this, [this] { close(); });
    // A head or a body not whole in time, however slowly its bytes come.
    const auto late = [this] {
        if (m_waiting || closing())
            return;
        m_waiting = true;
        refuse(408);
    };
    connect(m_head, &QTimer::timeout, this, late);
    connect(m_body, &QTimer::timeout, this, late);
    connect(m_grace, &QTimer::timeout, this, [this] { drop(); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { readSome(); });
    // A client that takes its answers lets reading go on.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (closing())
            return;
        if (!m_waiting)
            m_idle->start();
        if (!answersPiledUp()) {
            takeRequests();
            readSome();
        }
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { gone(); });
    m_idle->start();
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this] { readSome(); });
}

RequestConnection::~RequestConnection() = default;

void RequestConnection::write(const QByteArray& bytes)
{
    if (!m_gone && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

void RequestConnection::flush()
{
    if (!m_gone && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

bool RequestConnection::answersPiledUp() const
{
    return m_socket->bytesToWrite() > m_limits.maxUnwritten;
}

void RequestConnection::readSome()
{
    while (m_socket->bytesAvailable() > 0) {
        if (closing()) {
            m_socket->readAll();  // answered for the last time: the rest is not read
            continue;
        }
        // A client that leaves its answers lying is read no further; its
        // requests wait in the system's buffers.
        if (answersPiledUp())
            return;
        const QByteArray chunk = m_socket->read(64 * 1024);
        m_lastHeard = ++heard;
        received(chunk);
        m_parser.append(chunk);
        if (m_waiting) {
            // While a request waits for its answer nothing is parsed; what
            // piles up behind it is held to one more request at most.
            if (m_parser.backlogFull()) {
                drop();
                return;
            }
            continue;
        }
        m_idle->start();
        takeRequests();
    }
}

void RequestConnection::takeRequests()
{
    while (!m_waiting && !closing() && !answersPiledUp()) {
        ParsedRequest request;
        const HttpRequestParser::Result result = m_parser.next(request);
        if (result == HttpRequestParser::NeedMore)
            break;
        m_head->stop();
        m_body->stop();
        m_waiting = true;
        ++m_depth;
        if (result == HttpRequestParser::Error)
            refuse(m_parser.errorStatus());
        else
            serve(request);
        --m_depth;
        if (m_gone && m_depth == 0) {
            deleteLater();
            return;
        }
    }
    keepTime();
}

void RequestConnection::keepTime()
{
    if (m_waiting || closing()) {
        m_idle->stop();
        m_head->stop();
        m_body->stop();
        return;
    }
    // The head of the next request runs against its deadline from its first
    // byte, its body from the end of the head, however slowly the rest
    // comes; not while its client leaves its answers lying (that wait is the
    // idle time's).
    const auto keep = [this](QTimer* timer, bool pending) {
        if (!pending || answersPiledUp())
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    };
    keep(m_head, m_parser.headPending());
    keep(m_body, m_parser.bodyPending());
}

void RequestConnection::answered(bool last)
{
    m_waiting = false;
    if (last) {
        close();
        return;
    }
    if (closing())
        return;
    m_idle->start();
    // An answer given later than its request lets the next request in.
    if (m_depth == 0)
        QTimer::singleShot(0, this, [this] {
            takeRequests();
            readSome();
        });
}

void RequestConnection::close()
{
    m_closing = true;
    m_idle->stop();
    m_head->stop();
    m_body->stop();
    if (m_gone)
        return;
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        gone();
        return;
    }
    m_socket->disconnectFromHost();
    // Still connected: its last answer is not taken yet.
    if (!m_gone && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_grace->start();
}

void RequestConnection::drop()
{
    m_closing = true;
    if (!m_gone)
        m_socket->abort();
    gone();
}

void RequestConnection::gone()
{
    if (m_gone)
        return;
    m_gone = true;
    m_idle->stop();
    m_head->stop();
    m_body->stop();
    m_grace->stop();
    if (m_depth == 0)
        deleteLater();
}

} // namespace Server
} // namespace ZORVA
