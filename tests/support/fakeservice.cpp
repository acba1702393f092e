#include "fakeservice.h"

#include "appwatch.h"
#include "standinservice.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace TestKit {

namespace {
// Long enough for any transfer of a loaded machine; a request still going
// after it is a fault of the test.
constexpr int kSettleMs = kConditionWaitMs;
// The order option's longest delay before a request is taken in.
constexpr int kLateMaxMs = 40;

// The client writes a post's header and its body apart, and the body waits
// for the acknowledgement of the header, which the kernel holds back 40 ms:
// every post would take that long. The service acknowledges at once; Linux
// forgets the setting, so it is made again after each read.
void acknowledgeAtOnce(QTcpSocket* socket)
{
#if defined(Q_OS_LINUX) && defined(TCP_QUICKACK)
    const int on = 1;
    setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(socket);
#endif
}
// The order option's draws: one generator a run, its seed printed once.
QRandomGenerator* lateDraws()
{
    static QRandomGenerator* draws = [] () -> QRandomGenerator* {
        const QByteArray set = qgetenv("TESTKIT_LATE_REQUESTS").trimmed();
        if (set.isEmpty() || set == "0")
            return nullptr;
        bool isNumber = false;
        quint32 seed = set.toUInt(&isNumber);
        if (!isNumber)
            seed = quint32(QDateTime::currentMSecsSinceEpoch() ^ QCoreApplication::applicationPid());
        std::fprintf(stderr, "testkit: requests taken in 0-%d ms late, seed %u (TESTKIT_LATE_REQUESTS=%u repeats it)\n",
                     kLateMaxMs, seed, seed);
        static QRandomGenerator generator(seed);
        return &generator;
    }();
    return draws;
}

// What waits for its timer, done now and its timers gone.
void runNow(QHash<QTimer*, std::function<void()>>& waiting)
{
    const auto due = waiting;
    waiting.clear();
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        delete it.key();
        it.value()();
    }
}
} // namespace

QStringList RecordedRequest::keys() const
{
    QStringList out;
    for (const auto& f : fields)
        out << f.first;
    return out;
}

ScriptedReply ScriptedReply::json(const QByteArray& body)
{
    ScriptedReply r;
    r.body = body;
    return r;
}

ScriptedReply ScriptedReply::json(const QJsonObject& object)
{
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ScriptedReply ScriptedReply::success(const QJsonValue& data)
{
    return json(QJsonObject{{QStringLiteral("RESULT"), QStringLiteral("success")}, {QStringLiteral("DATA"), data}});
}

ScriptedReply ScriptedReply::error(const QString& message)
{
    return json(Standin::StandinService::errorReply(message));
}

ScriptedReply ScriptedReply::raw(const QByteArray& body, const QByteArray& contentType)
{
    ScriptedReply r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

ScriptedReply ScriptedReply::httpStatus(int status, const QByteArray& body)
{
    ScriptedReply r;
    r.status = status;
    r.body = body;
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

ScriptedReply ScriptedReply::dropped()
{
    ScriptedReply r;
    r.drop = true;
    return r;
}

ScriptedReply ScriptedReply::silent()
{
    ScriptedReply r;
    r.unanswered = true;
    return r;
}

ScriptedReply ScriptedReply::timedOut()
{
    ScriptedReply r = silent();
    r.timesOut = true;
    return r;
}

ScriptedReply ScriptedReply::delayed(int ms) const
{
    ScriptedReply r = *this;
    r.delayMs = ms;
    return r;
}

ScriptedReply ScriptedReply::heldUntil(const std::function<bool()>& condition) const
{
    ScriptedReply held = *this;
    held.until = condition;
    return held;
}

ScriptedReply ScriptedReply::withHeader(const QByteArray& name, const QByteArray& value) const
{
    ScriptedReply r = *this;
    r.headers.append(ZORVA::Server::HeaderList::value_type{name, value});
    return r;
}

FakeService::FakeService(QObject* parent)
    : QObject(parent)
    , m_server(new Standin::HttpServer(this))
{
    m_server->setHandler([this](const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder) {
        takeIn(request, responder);
    });
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("FakeService: cannot listen on 127.0.0.1");
    // The server has taken each new connection's socket by the time this runs.
    if (auto* listener = m_server->findChild<QTcpServer*>()) {
        connect(listener, &QTcpServer::newConnection, this, [this] {
            const auto sockets = m_server->findChildren<QTcpSocket*>();
            for (QTcpSocket* socket : sockets) {
                if (socket->property("testkitAckAtOnce").toBool())
                    continue;
                socket->setProperty("testkitAckAtOnce", true);
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                acknowledgeAtOnce(socket);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_lastActivity.start();
                    acknowledgeAtOnce(socket);
                });
            }
        });
    }
}

FakeService::~FakeService()
{
    if (QCoreApplication::instance())
        settle();
}

quint16 FakeService::port() const
{
    return m_server->port();
}

QString FakeService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString FakeService::pathOf(const QString& actionOrPath)
{
    if (actionOrPath.startsWith(QLatin1Char('/')))
        return actionOrPath;
    return QLatin1Char('/') + actionOrPath + QStringLiteral(".aspx");
}

QUrl FakeService::url(const QString& actionOrPath) const
{
    return QUrl(baseUrl() + pathOf(actionOrPath));
}

void FakeService::setReply(const QString& actionOrPath, const ScriptedReply& reply)
{
    m_replies.insert(pathOf(actionOrPath), reply);
}

void FakeService::queueReply(const QString& actionOrPath, const ScriptedReply& reply)
{
    m_queued[pathOf(actionOrPath)].enqueue(reply);
}

void FakeService::setJson(const QString& action, const QByteArray& json)
{
    setReply(action, ScriptedReply::json(json));
}

void FakeService::setReplyMaker(const QString& actionOrPath, const ReplyMaker& maker)
{
    m_makers.insert(pathOf(actionOrPath), maker);
}

void FakeService::clearReplies()
{
    m_replies.clear();
    m_queued.clear();
    m_makers.clear();
}

void FakeService::useStandinReplies(const QString& repliesDir)
{
    m_standin = std::make_unique<Standin::StandinService>(repliesDir);
    m_standin->setOwnAddress(baseUrl());
}

void FakeService::setMaxBodySize(qint64 bytes)
{
    m_server->setMaxBodySize(bytes);
}

QList<RecordedRequest> FakeService::requests(const QString& actionOrPath) const
{
    const QString path = pathOf(actionOrPath);
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out << r;
    return out;
}

RecordedRequest FakeService::last() const
{
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

bool FakeService::askedBefore(const QString& first, const QString& then) const
{
    const QString firstPath = pathOf(first);
    const QString thenPath = pathOf(then);
    int firstAt = -1;
    int thenAt = -1;
    for (int i = 0; i < m_requests.size(); ++i) {
        if (m_requests.at(i).path == firstPath)
            firstAt = i;
        else if (m_requests.at(i).path == thenPath)
            thenAt = i;
    }
    return firstAt >= 0 && firstAt < thenAt;
}

int FakeService::count(const QString& actionOrPath) const
{
    return actionOrPath.isEmpty() ? m_requests.size() : requests(actionOrPath).size();
}

bool FakeService::waitForRequests(int total, int timeoutMs)
{
    return TestKit::waitFor([this, total] { return m_requests.size() >= total; }, timeoutMs);
}

void FakeService::takeIn(const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder)
{
    m_lastActivity.start();
    QRandomGenerator* draws = lateDraws();
    if (!draws || m_closing) {
        handle(request, responder);
        return;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    m_arriving.insert(timer, [this, request, responder] { handle(request, responder); });
    connect(timer, &QTimer::timeout, this, [this, timer] {
        const std::function<void()> due = m_arriving.take(timer);
        timer->deleteLater();
        m_lastActivity.start();
        if (due)
            due();
    });
    timer->start(int(draws->bounded(kLateMaxMs + 1)));
}

void FakeService::handle(const ZORVA::Server::ParsedRequest& request, const Standin::Responder& responder)
{
    RecordedRequest rec;
    static_cast<ZORVA::Server::ParsedRequest&>(rec) = request;
    rec.action = Standin::StandinService::actionOf(request.path);
    m_requests.append(rec);
    // Nobody looks once the test is over: the receivers may refer to what it freed.
    if (!m_closing)
        emit requestReceived(request.path);

    ScriptedReply reply;
    auto queued = m_queued.find(request.path);
    if (queued != m_queued.end() && !queued->isEmpty()) {
        reply = queued->dequeue();
    } else if (m_makers.contains(request.path)) {
        reply = m_makers.value(request.path)(rec);
    } else if (m_replies.contains(request.path)) {
        reply = m_replies.value(request.path);
    } else if (m_standin) {
        responder.send(m_standin->handle(request));
        return;
    } else {
        reply = ScriptedReply::error(QStringLiteral("未知的请求：%1").arg(request.path));
    }

    if (reply.unanswered) {
        // The connection stays open until the client gives up, or the service goes.
        if (m_closing) {
            responder.drop();
            return;
        }
        m_unanswered.append(responder);
        if (reply.timesOut)
            endAsItsTimeOut(request.path);
        return;
    }
    answerWhen(reply.until, reply.delayMs, [reply, responder] {
        if (reply.drop) {
            responder.drop();
            return;
        }
        Standin::HttpResponse response;
        response.status = reply.status;
        response.headers = reply.headers;
        response.headers.prepend(ZORVA::Server::HeaderList::value_type{"Content-Type", reply.contentType});
        response.body = reply.body;
        responder.send(response);
    });
}

// The oldest transfer to that path still on its way and not yet ended here,
// that carries a transfer time-out: aborted at the next turn, as Qt's time-out
// aborts it.
void FakeService::endAsItsTimeOut(const QString& path)
{
    AppWatch* watch = AppWatch::instance();
    if (!watch)
        return;
    for (QNetworkReply* transfer : watch->transfersTo(port())) {
        if (transfer->url().path() != path || transfer->request().transferTimeout() <= 0
            || transfer->property("testkitTimedOut").toBool())
            continue;
        transfer->setProperty("testkitTimedOut", true);
        QTimer::singleShot(0, transfer, [transfer] {
            if (!transfer->isFinished())
                transfer->abort();
        });
        return;
    }
}

// Once the condition holds (looked at every 10 ms) and the delay after it has
// passed; at once while the service goes.
void FakeService::answerWhen(const std::function<bool()>& until, int delayMs, const std::function<void()>& answer)
{
    if (m_closing || (!until && delayMs <= 0)) {
        answer();
        return;
    }
    auto* timer = new QTimer(this);
    timer->setInterval(until ? 10 : delayMs);
    m_deferred.insert(timer, answer);
    connect(timer, &QTimer::timeout, this, [this, timer, until, delayMs] {
        if (until && !until())
            return;
        const std::function<void()> due = m_deferred.take(timer);
        timer->stop();
        timer->deleteLater();
        answerWhen({}, until ? delayMs : 0, due);
    });
    timer->start();
}

bool FakeService::waitForQuiet(int timeoutMs)
{
    AppWatch* watch = AppWatch::instance();
    QElapsedTimer quiet;  // since the call, or since the service was last busy
    quiet.start();
    return TestKit::waitFor(
        [&] {
            if (!m_arriving.isEmpty() || (watch && !watch->transfersTo(port()).isEmpty()))
                quiet.restart();
            const qint64 sinceActivity = m_lastActivity.isValid() ? m_lastActivity.elapsed() : qint64(kQuietMs);
            return qMin(quiet.elapsed(), sinceActivity) >= kQuietMs;
        },
        timeoutMs);
}

// No transfer of the program to this service on its way, twice running, so
// one a handler sends once its reply is in is awaited too; also after a
// failed row, so none of them fails inside the next.
bool FakeService::waitForTransfers(int timeoutMs)
{
    AppWatch* watch = AppWatch::instance();
    if (!watch)
        return true;
    int quiet = 0;
    return QTest::qWaitFor(
        [&] {
            quiet = watch->transfersTo(port()).isEmpty() ? quiet + 1 : 0;
            return quiet >= 2;
        },
        TestKit::boundNow(timeoutMs));
}

void FakeService::settle()
{
    m_closing = true;
    // Requests still to be taken in are taken in now, and answered at once.
    runNow(m_arriving);
    // The test's conditions are not asked again: what they refer to may be gone.
    runNow(m_deferred);
    for (const Standin::Responder& responder : qAsConst(m_unanswered))
        responder.drop();
    m_unanswered.clear();

    AppWatch* watch = AppWatch::instance();
    if (!watch || watch->transfersTo(port()).isEmpty() || waitForTransfers(kSettleMs))
        return;
    QStringList paths;
    for (QNetworkReply* reply : watch->transfersTo(port()))
        paths << reply->url().path();
    const QByteArray message =
        QStringLiteral("still on their way when the service went: %1").arg(paths.join(QStringLiteral(", "))).toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", message.constData());
}

} // namespace TestKit
