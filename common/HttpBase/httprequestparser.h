#ifndef ZORVA_HTTPREQUESTPARSER_H
#define ZORVA_HTTPREQUESTPARSER_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

struct http_parser;
struct http_parser_settings;

namespace ZORVA {
namespace Server {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The value of the first header of that name, in any letter case; empty when none.
QByteArray headerValue(const HeaderList& headers, const QByteArray& name);

// One request as it came off the wire.
struct ParsedRequest
{
    QByteArray method;
    QByteArray target;          // as sent: path and query
    QByteArray version;         // "1.1"
    QString path;               // decoded path without the query
    HeaderList headers;         // in order, names as sent
    QByteArray body;
    QByteArray raw;             // this request's own bytes, exactly as sent
    QMap<QString, QString> cookies;
    QList<QPair<QString, QString>> fields;  // decoded form fields (form bodies and queries)

    QByteArray header(const QByteArray& name) const;  // case-insensitive, first match
    QString field(const QString& key) const;
    // Its own parameters as one form text: the query of its target, then its
    // body when that says it is a form. Nothing of its headers.
    QByteArray formText() const;
};

// Reads HTTP/1.x requests out of bytes as they arrive, apart from any
// socket, so every server here (the stand-in, the local print service) and
// anything else that reads requests (bytes from a file) share one reading.
// Requests come out one at a time, in order.
class HttpRequestParser
{
public:
    enum Result {
        NeedMore,  // no whole request buffered yet
        Head,      // the head of a request is whole (only when asked for): its body is not read yet
        Request,   // one request taken out of the buffer
        Error      // the bytes are not a request we take; errorStatus() says why
    };

    // The head (request line and headers, line ends and blank lines before
    // it included) and the body have limits of their own; either one
    // passed, announced or sent, ends the reading with 413, and so do more
    // bytes for one request than both limits and a small allowance for
    // framing (chunk sizes and their extensions).
    explicit HttpRequestParser(qint64 maxBodySize = 4 * 1024 * 1024, qint64 maxHeadSize = 80 * 1024);
    ~HttpRequestParser();
    HttpRequestParser(const HttpRequestParser&) = delete;
    HttpRequestParser& operator=(const HttpRequestParser&) = delete;

    void append(const QByteArray& bytes);
    // The next whole request from what was appended; on Error nothing more is read.
    Result next(ParsedRequest& request);

    // Of the last request taken: whether the connection stays open after its
    // answer. One rule for every server here: HTTP/1.1 without
    // "Connection: close"; HTTP/1.0 closes (also with "Connection:
    // keep-alive"); an upgrade (CONNECT, "Upgrade:") never stays, its bytes
    // after the head being no HTTP.
    bool keepAlive() const { return m_keepAlive; }
    bool upgrade() const { return m_upgrade; }
    int errorStatus() const { return m_tooLarge ? 413 : 400; }
    qint64 buffered() const { return m_buffer.size(); }
    qint64 maxBodySize() const { return m_maxBody; }
    // Each head, once whole, comes out on its own (Head) before its body is
    // read, so a server can judge who asks before it holds the body.
    void setReportHeads(bool report) { m_reportHeads = report; }
    // Form fields are decoded unless a reader that never looks at them
    // (it searches the request's own bytes) turns it off.
    void setDecodeFields(bool decode) { m_decodeFields = decode; }
    qint64 maxHeadSize() const { return m_maxHead; }
    // Bytes a client may send for one request beyond its head and body.
    static constexpr qint64 kFramingAllowance = 16 * 1024;
    // What waits behind a request not yet answered is more than one more
    // request could be: a server reading it stops serving that client.
    bool backlogFull() const;
    // Bytes of a request have come and its head is not whole yet.
    bool headPending() const { return !m_failed && !m_inBody && (!m_raw.isEmpty() || !m_buffer.isEmpty()); }
    // The head of a request is whole and its body is not.
    bool bodyPending() const { return !m_failed && m_inBody; }

    // Path, cookies and (when asked) form fields of a request whose method,
    // target, headers and body are set.
    static void decode(ParsedRequest& request, bool fields = true);

private:
    struct Callbacks;

    std::unique_ptr<http_parser> m_parser;
    std::unique_ptr<http_parser_settings> m_settings;
    QByteArray m_buffer;
    ParsedRequest m_request;
    QByteArray m_raw;  // taken since the last request came out
    qint64 m_maxBody;
    qint64 m_maxHead;
    bool m_inBody = false;    // the head is whole, the body under way
    bool m_headDone = false;  // the head ended in the last call of the library
    bool m_lastWasValue = false;
    bool m_complete = false;
    bool m_tooLarge = false;
    bool m_keepAlive = true;
    bool m_upgrade = false;
    bool m_failed = false;
    bool m_decodeFields = true;
    bool m_reportHeads = false;
};

} // namespace Server
} // namespace ZORVA

#endif
