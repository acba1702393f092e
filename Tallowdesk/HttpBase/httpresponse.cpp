#include "httpresponse.h"

#include "httpconnection.h"
#include "public/clock.h"

#include <QDebug>
#include <QLocale>

namespace ZORVA {
namespace Server {

HttpResponse::HttpResponse(HttpConnection* connection)
    : m_connection(connection)
{
    static const char* const suffixes[][2] = {
        {".", "text/plain"},
        {".txt", "text/plain"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "application/x-javascript; charset=utf-8"},
        {".xml", "text/xml"},
        {".xsl", "text/xml"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".bmp", "image/bmp"},
        {".gif", "image/gif"},
        {".tiff", "image/tiff"},
        {".zip", "application/zip"},
        {".pdf", "application/pdf"},
        {".doc", "application/msword"},
        {".xls", "application/vnd.ms-excel"},
        {".ppt", "application/vnd.ms-powerpoint"},
        {".swf", "application/x-shockwave-flash"},
        {".wav", "audio/x-wav"},
        {".avi", "video/x-msvideo"},
    };
    for (const auto& entry : suffixes)
        m_suffixTypes.insert(QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
}

HttpResponse::~HttpResponse() = default;

void HttpResponse::setStatus(int status)
{
    m_status = status;
}

void HttpResponse::setHeader(QString field, QString value)
{
    for (auto& header : m_headers) {
        if (header.first == field) {
            header.second = value;
            return;
        }
    }
    m_headers.append({field, value});
}

bool HttpResponse::setHeaderContentType(QString fileSuffix)
{
    const QString type = m_suffixTypes.value(fileSuffix);
    if (type.isEmpty())
        return false;
    setHeader(QStringLiteral("Content-Type"), type);
    return true;
}

void HttpResponse::send(const QByteArray& bytes)
{
    if (m_connection)
        m_connection->write(bytes);
}

void HttpResponse::writeHeader(const QByteArray& field, const QString& value)
{
    // A NUL ends the value: nothing after it could end up as a header line.
    const int nul = value.indexOf(QChar(0));
    send(field + ": " + (nul >= 0 ? value.left(nul) : value).toUtf8() + "\r\n");
}

void HttpResponse::writeHeaders()
{
    for (const auto& header : qAsConst(m_headers)) {
        const QString name = header.first.toLower();
        if (name == QLatin1String("connection")) {
            m_sentConnection = true;
            if (header.second == QLatin1String("close"))
                m_last = true;
            else
                m_keepAlive = true;
        } else if (name == QLatin1String("transfer-encoding")) {
            m_sentTransferEncoding = true;
            if (header.second == QLatin1String("chunked"))
                m_chunked = true;
        } else if (name == QLatin1String("content-length")) {
            m_sentContentLength = true;
        } else if (name == QLatin1String("date")) {
            m_sentDate = true;
        }
        writeHeader(header.first.toUtf8(), header.second);
    }
    if (!m_sentConnection) {
        if (m_keepAlive && (m_sentContentLength || m_chunked)) {
            writeHeader("Connection", QStringLiteral("keep-alive"));
        } else {
            m_last = true;
            writeHeader("Connection", QStringLiteral("close"));
        }
    }
    // Without a length or an encoding the body ends with the connection.
    if (!m_sentContentLength && !m_sentTransferEncoding)
        m_last = true;
    if (!m_sentDate) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        writeHeader("Date", english.toString(currentDateTime().toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")));
    }
}

void HttpResponse::writeHead()
{
    if (m_headWritten)
        return;
    send("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + statusText(m_status) + "\r\n");
    writeHeaders();
    send("\r\n");
    m_headWritten = true;
}

void HttpResponse::write(QByteArray data)
{
    if (!m_headWritten) {
        qDebug() << "在写正文的之前，你必须先调用writeHead() ";
        return;
    }
    send(data);
}

void HttpResponse::write(QString data)
{
    write(data.toLocal8Bit());
}

void HttpResponse::end(QByteArray data)
{
    if (m_ended)
        return;
    m_ended = true;
    if (!data.isEmpty())
        setHeader(QStringLiteral("Content-Length"), QString::number(data.size()));
    writeHead();
    if (!data.isEmpty())
        write(data);
    emit done();
    deleteLater();
}

void HttpResponse::end(QString data)
{
    end(data.toUtf8());
}

void HttpResponse::endWithStatus(int status)
{
    setStatus(status);
    setHeader(QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=utf-8"));
    setHeader(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
    end(statusText(status) + '\n');
}

} // namespace Server
} // namespace ZORVA
