#ifndef ZORVA_REQUESTCONNECTION_H
#define ZORVA_REQUESTCONNECTION_H

#include "HttpBase/httprequestparser.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class QTimer;

namespace ZORVA {
namespace Server {

// What one client may make a server here hold, and for how long.
struct ConnectionLimits
{
    qint64 maxHead = 80 * 1024;
    qint64 maxBody = 4 * 1024 * 1024;
    int idleMs = 30000;                 // silent, in the middle of a request or between two
    int headMs = 10000;                 // a head is whole this long after its first byte
    int bodyMs = 10000;                 // a body is whole this long after its head
    qint64 maxUnwritten = 1024 * 1024;  // answers not taken by the client: nothing more is read
    int closeGraceMs = 5000;            // a closing client that does not take its last answer is cut off
};

// The reason text of a status line ("Not Found"); empty for a code not known.
QByteArray statusText(int status);

// One accepted client of a server here (the stand-in, the local print
// service), under the rules they share: each head is judged as soon as it
// is whole, and a request refused there is answered and closed with its body
// unread; requests are taken one at a time,
// the next once the last was answered; what waits behind an unanswered
// request is held to one more request; a request the reading refuses is
// answered 400 or 413, a head or a body not whole in time 408, each then
// closed; a
// silent client is closed; while the client leaves its answers untaken
// nothing more is read; a closing client that does not take its last
// answer is cut off after a grace period. A close ends our side once the
// answers are out and reads on only a little (so the client is not reset
// before it has read them), never the rest of a body. The socket becomes the
// connection's own; the connection frees itself once the client is gone.
class RequestConnection : public QObject
{
public:
    RequestConnection(QTcpSocket* socket, const ConnectionLimits& limits, QObject* parent);
    ~RequestConnection() override;

    // Writes onto the socket while the client is there; nothing after.
    void write(const QByteArray& bytes);
    void flush();

    // A request of this client waits for its answer.
    bool serving() const { return m_waiting && !closing(); }
    bool isGone() const { return m_gone; }
    bool isClosing() const { return closing(); }
    // Nothing of this client is under way: no request waits or is in its
    // body, no answer waits to be sent, no byte waits to be read. Such a
    // client may be closed to make room without losing anything.
    bool atRest() const;
    // Closing, and everything written is sent: cutting it off loses nothing.
    bool answersSent() const;
    // Grows with each chunk any connection reads: the smallest was heard
    // from longest ago.
    quint64 lastHeard() const { return m_lastHeard; }
    // Cuts the client off at once.
    void drop();
    // Closes once the answers are out, cutting the client off after the grace period.
    void close();

protected:
    QTcpSocket* socket() const { return m_socket; }
    HttpRequestParser& parser() { return m_parser; }
    // A request has been handed on and not yet answered.
    bool waiting() const { return m_waiting; }
    bool closing() const { return m_closing || m_gone; }

    // A whole request; the subclass answers it at once or later, then calls answered().
    virtual void serve(const ParsedRequest& request) = 0;
    // A request refused with this status; the subclass answers it and calls answered(true).
    virtual void refuse(int status) = 0;
    // A head just came whole: 0 to read on, or the status it is refused with
    // (answered by refuse(), its body never read).
    virtual int judgeHead(const ParsedRequest& head) { Q_UNUSED(head) return 0; }
    // Bytes as they came off the socket, before they are read.
    virtual void received(const QByteArray& bytes) { Q_UNUSED(bytes) }
    // The client may have come to rest (atRest()) or started to close.
    virtual void settled() {}

    // The answer is written; "last" closes the connection after it.
    void answered(bool last);

private:
    void readSome();
    void takeRequests();
    void keepTime();
    bool answersPiledUp() const;
    void endOurSide();
    void gone();

    QTcpSocket* m_socket;
    HttpRequestParser m_parser;
    ConnectionLimits m_limits;
    QTimer* m_idle;
    QTimer* m_head;
    QTimer* m_body;
    QTimer* m_grace;
    bool m_waiting = false;
    bool m_closing = false;  // answered for the last time: nothing more is read
    bool m_ended = false;    // our side ended: nothing more is written
    qint64 m_lingered = 0;   // read and thrown away since the close
    bool m_gone = false;
    int m_depth = 0;  // serving: the connection outlives the call
    quint64 m_lastHeard = 0;
};

} // namespace Server
} // namespace ZORVA

#endif
