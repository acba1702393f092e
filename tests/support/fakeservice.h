#ifndef TESTKIT_FAKESERVICE_H
#define TESTKIT_FAKESERVICE_H

#include "httpserver.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QUrl>
#include <QElapsedTimer>

class QTimer;

#include <functional>
#include <memory>
#include "waits.h"

namespace Standin {
class StandinService;
}

namespace TestKit {

// One request as the fake service saw it: path, headers, cookies, the raw
// body and its decoded form fields, and the action its path names.
struct RecordedRequest : ZORVA::Server::ParsedRequest
{
    QString action;  // "queryShopInfo", empty when the path is not "/<action>.aspx"

    QStringList keys() const;  // the form's keys in order
};

// What the fake answers to one path.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    ZORVA::Server::HeaderList headers;
    int delayMs = 0;
    bool drop = false;  // close the connection without an answer
    bool unanswered = false;  // take the request and never answer it
    bool timesOut = false;    // and end the client's transfer as its time-out does

    static ScriptedReply json(const QByteArray& body);
    static ScriptedReply json(const QJsonObject& object);
    static ScriptedReply success(const QJsonValue& data);  // {"RESULT":"success","DATA":data}
    static ScriptedReply error(const QString& message);    // {"RESULT":"error","DATA":{"MSG":message}}
    static ScriptedReply raw(const QByteArray& body, const QByteArray& contentType);
    static ScriptedReply httpStatus(int status, const QByteArray& body = QByteArray());
    static ScriptedReply dropped();
    static ScriptedReply silent();  // a server that accepts and never answers
    // A server that never answers, and a client that gives up on it: once the
    // service has the request, the client's transfer is ended as its transfer
    // time-out ends it (Qt aborts the reply), at the next turn rather than after
    // the clock's time. So the row neither waits for a time-out nor races one:
    // the request is always counted, and every other request keeps the usual
    // time-out. A transfer with no time-out, or of a manager off the GUI
    // thread, is left waiting, as silent() leaves it.
    static ScriptedReply timedOut();
    ScriptedReply delayed(int ms) const;
    // Answered once the condition holds (looked at every 10 ms), so a test
    // orders a reply after an event of its own, whatever the machine's load.
    ScriptedReply heldUntil(const std::function<bool()>& condition) const;
    std::function<bool()> until;
    ScriptedReply withHeader(const QByteArray& name, const QByteArray& value) const;
};

// The web service in-process, on 127.0.0.1 and a free port: answers each path
// as the test scripted it and records every request. Unscripted paths get the
// stand-in's answer for an unknown action, or the stand-in's own replies after
// useStandinReplies().
// It ends what it was asked before it goes: held and delayed replies are sent
// at once, connections of unanswered ones are closed, and the transfers still
// on their way to it are awaited, so no request of one test fails inside the
// next one.
class FakeService : public QObject
{
    Q_OBJECT
public:
    explicit FakeService(QObject* parent = nullptr);
    ~FakeService() override;

    quint16 port() const;
    QString baseUrl() const;                       // "http://127.0.0.1:<port>"
    QUrl url(const QString& actionOrPath) const;   // base + "/<action>.aspx" or base + path

    // A name without "/" is an action ("queryShopInfo"); else a path ("/pics/a.png").
    void setReply(const QString& actionOrPath, const ScriptedReply& reply);  // every time
    void queueReply(const QString& actionOrPath, const ScriptedReply& reply); // once, before setReply's
    void setJson(const QString& action, const QByteArray& json);
    // Every request to that path answered with what the maker makes of it,
    // after the queued replies and before setReply's.
    using ReplyMaker = std::function<ScriptedReply(const RecordedRequest&)>;
    void setReplyMaker(const QString& actionOrPath, const ReplyMaker& maker);
    void clearReplies();
    void useStandinReplies(const QString& repliesDir);
    void setMaxBodySize(qint64 bytes);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString& actionOrPath) const;
    RecordedRequest last() const;
    int count(const QString& actionOrPath = QString()) const;
    // Both were asked, the last of first before the last of then.
    bool askedBefore(const QString& first, const QString& then) const;
    void clearRequests() { m_requests.clear(); }
    bool waitForRequests(int total, int timeoutMs = kConditionWaitMs);
    // "Nothing more was sent": waits until the service has taken in nothing
    // new, nor received a byte, for kQuietMs since the later of the call and
    // the last request, with no request waiting to be taken in and no
    // transfer of a GUI-thread manager on its way to it. Requests are seen
    // where the service takes them in, so a manager of any thread counts.
    bool waitForQuiet(int timeoutMs = kConditionWaitMs);
    // As long as the longest fixed pause the quiet check replaced.
    static constexpr int kQuietMs = 400;

    // The order option (TESTKIT_LATE_REQUESTS): each request is taken in
    // after a random delay of 0-40 ms, so two connections' requests meet
    // the service in either order; each connection keeps its own, as it
    // sends its next request only after the answer to the last.
    // "1" or "random" picks a seed, a number is the seed; the seed is
    // printed once a run.

    static QString pathOf(const QString& actionOrPath);

signals:
    void requestReceived(const QString& path);

private:
    void handle(const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder);
    void answerWhen(const std::function<bool()>& until, int delayMs, const std::function<void()>& answer);
    void endAsItsTimeOut(const QString& path);
    void settle();
    void takeIn(const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder);
    bool waitForTransfers(int timeoutMs);

    Standin::HttpServer* m_server;
    QHash<QString, ScriptedReply> m_replies;
    QHash<QString, QQueue<ScriptedReply>> m_queued;
    QHash<QString, ReplyMaker> m_makers;
    QList<RecordedRequest> m_requests;
    std::unique_ptr<Standin::StandinService> m_standin;
    QHash<QTimer*, std::function<void()>> m_deferred;  // answers waiting for their time
    QList<Standin::Responder> m_unanswered;
    QHash<QTimer*, std::function<void()>> m_arriving;  // requests still to be taken in
    QElapsedTimer m_lastActivity;  // a byte received or a request taken in
    bool m_closing = false;
};

} // namespace TestKit

Q_DECLARE_METATYPE(TestKit::ScriptedReply)

#endif
