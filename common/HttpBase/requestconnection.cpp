#include "requestconnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>
#include <sys/socket.h>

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

// What a closed connection still reads and throws away, so a client that
// sent a little more is not reset before it reads its answer; the rest of a
// refused body stays unread.
constexpr qint64 kLinger = 64 * 1024;

// Bytes the system holds for the socket: come and not read (FIONREAD), or
// written and not yet taken by the client (TIOCOUTQ).
int systemHeld(const QTcpSocket* socket, unsigned long request)
{
    int bytes = 0;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0 || ::ioctl(int(descriptor), request, &bytes) != 0)
        return 0;
    return bytes;
}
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
    m_parser.setReportHeads(true);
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
        if (!closing()) {
            if (!m_waiting)
                m_idle->start();
            if (m_socket->bytesToWrite() == 0)
                settled();
            if (!answersPiledUp()) {
                takeRequests();
                readSome();
            }
        }
        // Our side ends once all is written, also when a request served in
        // this call wrote the last answer out: Qt emits no bytesWritten
        // while this one runs, so that write is never heard of again.
        if (closing() && !m_gone && !m_ended && m_socket->bytesToWrite() == 0)
            endOurSide();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { gone(); });
    m_idle->start();
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this] { readSome(); });
}

RequestConnection::~RequestConnection() = default;

void RequestConnection::write(const QByteArray& bytes)
{
    if (!m_gone && !m_ended && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

void RequestConnection::flush()
{
    if (!m_gone && !m_ended && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

bool RequestConnection::atRest() const
{
    return !closing() && !m_waiting && !m_parser.bodyPending() && m_socket->bytesToWrite() == 0
           && m_socket->bytesAvailable() == 0 && systemHeld(m_socket, FIONREAD) == 0;
}

bool RequestConnection::answersSent() const
{
    return closing() && (m_gone || (m_socket->bytesToWrite() == 0 && systemHeld(m_socket, TIOCOUTQ) == 0));
}

bool RequestConnection::answersPiledUp() const
{
    return m_socket->bytesToWrite() > m_limits.maxUnwritten;
}

void RequestConnection::readSome()
{
    while (m_socket->bytesAvailable() > 0) {
        if (closing()) {
            // Answered for the last time: a little more is thrown away, the
            // rest is never read.
            if (m_lingered >= kLinger)
                return;
            const QByteArray thrown = m_socket->read(kLinger - m_lingered);
            m_lingered += thrown.size();
            received(thrown);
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
        // Who asks is judged by the head: a refused body is never read.
        const int refused = result == HttpRequestParser::Head ? judgeHead(request) : 0;
        if (result == HttpRequestParser::Head && refused == 0) {
            m_head->stop();
            continue;
        }
        m_head->stop();
        m_body->stop();
        m_waiting = true;
        ++m_depth;
        if (result == HttpRequestParser::Error)
            refuse(m_parser.errorStatus());
        else if (refused != 0)
            refuse(refused);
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
    // Our side ends once the answers are out; the client ends its own, or is
    // cut off after the grace period.
    if (m_socket->bytesToWrite() == 0)
        endOurSide();
    if (!m_gone) {
        m_grace->start();
        settled();
    }
}

void RequestConnection::endOurSide()
{
    if (m_ended)
        return;
    m_ended = true;
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0 || ::shutdown(int(descriptor), SHUT_WR) != 0)
        m_socket->disconnectFromHost();
    // What came before the close is read (and thrown away) now.
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this] { readSome(); });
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
