#ifndef TESTKIT_TLSSERVER_H
#define TESTKIT_TLSSERVER_H

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

namespace TestKit {

// A TLS server on 127.0.0.1 with the fixture certificate (self-signed, CN and
// subjectAltName 127.0.0.1, made with the openssl command line). It answers
// every request with a JSON success and notes each handshake's protocol.
class TlsServer : public QTcpServer
{
public:
    TlsServer();

    QSslCertificate certificate() const { return m_certificate; }
    bool ready() const { return isListening() && !m_certificate.isNull() && !m_key.isNull(); }

    QList<QSsl::SslProtocol> protocols;  // one per finished handshake
    int requests = 0;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QObject*, QByteArray> m_input;
};

} // namespace TestKit

#endif
