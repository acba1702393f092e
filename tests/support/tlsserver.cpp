#include "tlsserver.h"

#include <QFile>
#include <QSslSocket>

namespace TestKit {

TlsServer::TlsServer()
{
    m_certificate = QSslCertificate::fromPath(QStringLiteral(TESTKIT_FIXTURES_DIR "/tls-127.0.0.1.crt")).value(0);
    QFile keyFile(QStringLiteral(TESTKIT_FIXTURES_DIR "/tls-127.0.0.1.key"));
    if (keyFile.open(QIODevice::ReadOnly))
        m_key = QSslKey(&keyFile, QSsl::Rsa);
    listen(QHostAddress::LocalHost, 0);
}

void TlsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { protocols << socket->sessionProtocol(); });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        QByteArray& in = m_input[socket];
        in += socket->readAll();
        const int end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const int at = in.toLower().indexOf("content-length: ");
        const int length = at < 0 ? 0 : in.mid(at + 16, in.indexOf("\r\n", at) - at - 16).toInt();
        if (in.size() < end + 4 + length)
            return;
        ++requests;
        const QByteArray body = "{\"RESULT\":\"success\"}";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_input.remove(socket); });
    socket->startServerEncryption();
}

} // namespace TestKit
