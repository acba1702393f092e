#include "httprequestparser.h"

#include "formbody.h"

#include <QUrl>

#include <http_parser.h>

#include <climits>
#include <mutex>

namespace ZORVA {
namespace Server {

QByteArray headerValue(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QByteArray ParsedRequest::header(const QByteArray& name) const
{
    return headerValue(headers, name);
}

QString ParsedRequest::field(const QString& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return f.second;
    return QString();
}

QByteArray ParsedRequest::formText() const
{
    QByteArray text;
    // A fragment is no query.
    const int fragment = target.indexOf('#');
    const QByteArray address = fragment < 0 ? target : target.left(fragment);
    const int query = address.indexOf('?');
    if (query >= 0)
        text = address.mid(query + 1);
    // A body counts only when it says it is a form, as a browser's form
    // post and a script's URLSearchParams do.
    const QByteArray type = header("Content-Type").trimmed().toLower();
    if (!body.isEmpty()
        && (type == "application/x-www-form-urlencoded" || type.startsWith("application/x-www-form-urlencoded;")))
        text += (text.isEmpty() ? QByteArray() : QByteArray("&")) + body;
    return text;
}

struct HttpRequestParser::Callbacks
{
    static HttpRequestParser* self(http_parser* p) { return static_cast<HttpRequestParser*>(p->data); }

    static int onMessageBegin(http_parser* p)
    {
        HttpRequestParser* c = self(p);
        c->m_request = ParsedRequest();
        c->m_inBody = false;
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
        c->m_inBody = true;
        if (p->content_length != ULLONG_MAX && p->content_length > quint64(c->m_maxBody)) {
            c->m_tooLarge = true;
            return -1;
        }
        // A body of known length is taken in one piece of memory.
        if (p->content_length != ULLONG_MAX && p->content_length > 0) {
            c->m_request.body.reserve(int(p->content_length));
            c->m_raw.reserve(c->m_raw.size() + int(p->content_length) + 1024);
        }
        c->m_request.method = http_method_str(http_method(p->method));
        c->m_request.version = QByteArray::number(p->http_major) + '.' + QByteArray::number(p->http_minor);
        // Stopped here, so the head is measured as it came: the bytes taken
        // so far and the line end the library has yet to take.
        c->m_headDone = true;
        http_parser_pause(p, 1);
        return 0;
    }

    // A chunk announcing more than the body has room for is refused at
    // once, as an announced length is, not after its bytes.
    static int onChunkHeader(http_parser* p)
    {
        HttpRequestParser* c = self(p);
        if (p->content_length > quint64(c->m_maxBody - c->m_request.body.size())) {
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
        c->m_inBody = false;
        c->m_upgrade = p->upgrade != 0;
        c->m_keepAlive = http_should_keep_alive(p) != 0 && !c->m_upgrade && p->http_major == 1 && p->http_minor >= 1;
        http_parser_pause(p, 1);
        return 0;
    }
};

HttpRequestParser::HttpRequestParser(qint64 maxBodySize, qint64 maxHeadSize)
    : m_parser(new http_parser)
    , m_settings(new http_parser_settings)
    , m_maxBody(maxBodySize)
    , m_maxHead(maxHeadSize)
{
    // The library's own head limit is one value for the whole process; each
    // reading keeps its own instead, counting every byte as it came.
    static std::once_flag unlimited;
    std::call_once(unlimited, [] { http_parser_set_max_header_size(INT_MAX); });
    http_parser_init(m_parser.get(), HTTP_REQUEST);
    m_parser->data = this;
    http_parser_settings_init(m_settings.get());
    m_settings->on_message_begin = &Callbacks::onMessageBegin;
    m_settings->on_url = &Callbacks::onUrl;
    m_settings->on_header_field = &Callbacks::onHeaderField;
    m_settings->on_header_value = &Callbacks::onHeaderValue;
    m_settings->on_headers_complete = &Callbacks::onHeadersComplete;
    m_settings->on_chunk_header = &Callbacks::onChunkHeader;
    m_settings->on_body = &Callbacks::onBody;
    m_settings->on_message_complete = &Callbacks::onMessageComplete;
}

HttpRequestParser::~HttpRequestParser() = default;

void HttpRequestParser::append(const QByteArray& bytes)
{
    if (!m_failed)
        m_buffer += bytes;
}

bool HttpRequestParser::backlogFull() const
{
    return m_buffer.size() > m_maxHead + m_maxBody + kFramingAllowance;
}

HttpRequestParser::Result HttpRequestParser::next(ParsedRequest& request)
{
    while (!m_failed && !m_buffer.isEmpty()) {
        // Everything taken since the request began counts, framing included
        // (blank lines before it, chunk sizes and their extensions): the
        // library is handed no more than the room left, so a limit is seen
        // as soon as it is passed and no more is held.
        const qint64 limit = m_inBody ? m_maxHead + m_maxBody + kFramingAllowance : m_maxHead;
        const qint64 room = qMax<qint64>(1, limit - m_raw.size() + 1);
        const int feed = int(qMin<qint64>(m_buffer.size(), room));
        m_headDone = false;
        const size_t parsed = http_parser_execute(m_parser.get(), m_settings.get(), m_buffer.constData(), size_t(feed));
        // The parser stops at the end of each request, so what it took
        // belongs to the request being read.
        m_raw.append(m_buffer.constData(), int(parsed));
        m_buffer.remove(0, int(parsed));
        const auto err = HTTP_PARSER_ERRNO(m_parser.get());
        if (err == HPE_PAUSED)
            http_parser_pause(m_parser.get(), 0);
        if (m_complete) {
            m_complete = false;
            request = m_request;
            request.raw = m_raw;
            m_request = ParsedRequest();
            m_raw.clear();
            decode(request, m_decodeFields);
            return Request;
        }
        if (m_headDone ? m_raw.size() + 1 > m_maxHead : m_raw.size() > limit)
            m_tooLarge = true;
        if (m_tooLarge || (err != HPE_OK && err != HPE_PAUSED)) {
            m_failed = true;
            m_buffer.clear();
            m_request = ParsedRequest();
            m_raw.clear();
            return Error;
        }
        if (m_headDone && m_reportHeads) {
            request = m_request;
            request.raw = m_raw;
            decode(request, false);
            return Head;
        }
        if (parsed == 0 && err != HPE_PAUSED)
            break;
    }
    return m_failed ? Error : NeedMore;
}

void HttpRequestParser::decode(ParsedRequest& r, bool fields)
{
    // Origin form ("/a?b") on a host of our own; absolute form as it stands.
    const QUrl url = r.target.startsWith('/') ? QUrl::fromEncoded("http://localhost" + r.target)
                                              : QUrl::fromEncoded(r.target);
    r.path = url.path();
    const QList<QByteArray> cookiePairs = r.header("Cookie").split(';');
    for (const QByteArray& pair : cookiePairs) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            r.cookies.insert(QString::fromUtf8(pair.left(eq).trimmed()), QString::fromUtf8(pair.mid(eq + 1).trimmed()));
    }
    if (fields)
        r.fields = Client::decodeForm(r.formText());
}

} // namespace Server
} // namespace ZORVA
