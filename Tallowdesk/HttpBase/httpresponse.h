#ifndef ZORVA_SERVER_HTTPRESPONSE_H
#define ZORVA_SERVER_HTTPRESPONSE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace ZORVA {
namespace Server {

class HttpConnection;

// One HTTP response on the connection that read its request: status line,
// the caller's headers and the few it adds, a blank line, the body. It ends
// once and then frees itself. Its connection may go first (the client hung
// up): from then on nothing is written.
class HttpResponse : public QObject
{
    Q_OBJECT
public:
    explicit HttpResponse(HttpConnection* connection);
    ~HttpResponse() override;

    HttpConnection* connection() const { return m_connection; }
    // Whether the connection may stay open; the connection clears it for
    // requests that end theirs.
    void setKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    bool keepAlive() const { return m_keepAlive; }
    // The connection is to close after this response; settled with the head.
    bool isLast() const { return m_last; }
    bool isEnded() const { return m_ended; }

    // Writes the status line and the headers, once.
    void writeHead();

public slots:
    void setStatus(int status);
    // Replaces the value of the header of exactly that name; header lines
    // go out in the order their names were first set.
    void setHeader(QString field, QString value);
    // "Content-Type" for a file suffix (".html"); false for one not known.
    bool setHeaderContentType(QString fileSuffix);
    void write(QByteArray data);
    void write(QString data);  // in the local 8-bit encoding
    void end(QByteArray data);
    void end(QString data = QString());  // UTF-8
    // Ends with the status and its reason text as a plain-text body.
    void endWithStatus(int status);

signals:
    void done();

private:
    void writeHeaders();
    void writeHeader(const QByteArray& field, const QString& value);
    void send(const QByteArray& bytes);

    QPointer<HttpConnection> m_connection;
    QList<QPair<QString, QString>> m_headers;
    QHash<QString, QString> m_suffixTypes;
    int m_status = 500;
    bool m_headWritten = false;
    bool m_sentConnection = false;
    bool m_sentContentLength = false;
    bool m_sentTransferEncoding = false;
    bool m_sentDate = false;
    bool m_keepAlive = true;
    bool m_last = false;
    bool m_chunked = false;
    bool m_ended = false;
};

} // namespace Server
} // namespace ZORVA

#endif
