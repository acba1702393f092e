#ifndef TESTS_FIRSTGEN_H
#define TESTS_FIRSTGEN_H

// What the suites of the first shop, trade and shipping pages share: the
// marketplace's gateway in-process, answering by "method" as the stand-in
// does, and reads of "brova.db".
#include "HttpBase/restsign.h"
#include "public/config/creadconfig.h"
#include "public/db/sqloperationS.h"

#include "fakeservice.h"
#include "storefaults.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQueue>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace FirstGen {

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;

inline ScriptedReply gatewayJson(const QJsonObject& object)
{
    return ScriptedReply::json(object);
}

inline ScriptedReply gatewayError(const QString& message, const QString& detail = QString(), int code = 15)
{
    QJsonObject error{{"code", code}, {"msg", message}};
    if (!detail.isEmpty()) {
        error.insert("sub_msg", detail);
        error.insert("sub_code", detail);
    }
    return ScriptedReply::json(QJsonObject{{"error_response", error}});
}

// The gateway at one path of the in-process service: each call's signature
// is checked with the configured key and secret (a wrong one answers the
// gateway's error), a refused session answers "Invalid session", and each
// method answers what the test gave it, queued replies first.
class MarketGateway
{
public:
    using Maker = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit MarketGateway(TestKit::FakeService& service, const QString& path = QStringLiteral("/router/rest"))
        : m_service(service)
        , m_path(path)
        , m_state(std::make_shared<State>())
    {
        const std::shared_ptr<State> state = m_state;
        service.setReplyMaker(path, [state](const RecordedRequest& request) {
            ZORVA::Client::FormFields params;
            for (const auto& field : request.fields)
                if (field.first != QLatin1String("sign"))
                    params.append(field);
            ZORVA::config::readConfig* config = ZORVA::config::readConfig::GetInstance();
            if (request.field("app_key") != config->readAppKey()
                || request.field("sign") != ZORVA::Client::restSignature(params, config->readAppSecret())) {
                ++state->badSignatures;
                return gatewayError(QStringLiteral("Invalid signature"), QString(), 25);
            }
            if (state->refused.contains(request.field("session")))
                return gatewayError(QStringLiteral("Invalid session"), QStringLiteral("SessionKey非法"), 27);
            const QString method = request.field("method");
            QQueue<ScriptedReply>& queued = state->queued[method];
            if (!queued.isEmpty())
                return queued.dequeue();
            if (state->makers.contains(method))
                return state->makers.value(method)(request);
            return gatewayError(QStringLiteral("Invalid method"), QString(), 22);
        });
    }

    void setReply(const QString& method, const ScriptedReply& reply)
    {
        m_state->makers.insert(method, [reply](const RecordedRequest&) { return reply; });
    }
    void setMaker(const QString& method, const Maker& maker) { m_state->makers.insert(method, maker); }
    void queueReply(const QString& method, const ScriptedReply& reply) { m_state->queued[method].enqueue(reply); }
    void refuseSession(const QString& token) { m_state->refused << token; }

    // The calls in the order they came, of one method or of all.
    QList<RecordedRequest> calls(const QString& method = QString()) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& request : m_service.requests(m_path))
            if (method.isEmpty() || request.field("method") == method)
                out << request;
        return out;
    }
    int badSignatures() const { return m_state->badSignatures; }

private:
    struct State
    {
        QHash<QString, Maker> makers;
        QHash<QString, QQueue<ScriptedReply>> queued;
        QStringList refused;
        int badSignatures = 0;
    };
    TestKit::FakeService& m_service;
    QString m_path;
    std::shared_ptr<State> m_state;
};

// The rows of a table of "brova.db", each as column to text.
inline QList<QVariantMap> rows(const QString& table, const QString& condition = QString(),
                               const QVariantList& values = QVariantList())
{
    QList<QSqlRecord> records;
    ZORVA::sql::sqlOperationS::GetInstance()->select(table, condition, values, records);
    QList<QVariantMap> out;
    for (const QSqlRecord& record : qAsConst(records)) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i).toString());
        out << row;
    }
    return out;
}

// Runs one statement of the test's own on "brova.db" (a fixture row, a
// trigger); false when it fails.
inline bool exec(const QString& statement, const QVariantList& values = QVariantList())
{
    QList<QSqlRecord> ignored;
    return ZORVA::sql::sqlOperationS::GetInstance()->holder()->run({statement, values}, ignored) >= 0;
}

// One row of "tao_session" for the nick and token.
inline bool addToken(const QString& userId, const QString& nick, const QString& token)
{
    return exec(QStringLiteral("insert into tao_session(taobao_user_id,taobao_user_nick,access_token,token_time,"
                               "expires_time) values (?,?,?,?,?)"),
                {userId, nick, token, QStringLiteral("2015-03-01 08:00:00"), QStringLiteral("86400")});
}

// One bound (or unbound) shop of "shop_info".
inline bool addShop(const QString& sid, const QString& title, const QString& nick, const QString& bind = "1")
{
    return exec(QStringLiteral("insert into shop_info(sid,shop_title,seller_nick,is_bind) values (?,?,?,?)"),
                {sid, title, nick, bind});
}

// Writes of one kind ("insert", "update", "delete") to a table of
// "brova.db" that do not land while this lives: the disk full (no room past
// the end of the database's log), a trigger that refuses the statement, or
// one that sets each row aside, so the statement runs and writes none. when,
// a condition on the row's old or new values, narrows the triggers' rows.
class UnwrittenTable
{
public:
    enum Cause { FullDisk, Refused, SetAside };

    UnwrittenTable(Cause cause, const QString& file, const QString& event, const QString& table,
                   const QString& when = QString())
        : m_table(table)
    {
        if (cause == FullDisk) {
            m_fullDisk = std::make_unique<TestKit::FullDisk>(TestKit::FullDisk::pastTheLogOf(file));
            return;
        }
        const QString raise =
            cause == Refused ? QStringLiteral("raise(abort, 'refused')") : QStringLiteral("raise(ignore)");
        if (!exec(QStringLiteral("create trigger unwritten_%1 before %2 on %1 %3 begin select %4; end")
                      .arg(table, event, when.isEmpty() ? QString() : QStringLiteral("when ") + when, raise)))
            qFatal("fixture trigger not made");
        m_trigger = true;
    }
    ~UnwrittenTable()
    {
        m_fullDisk.reset();
        if (m_trigger)
            exec(QStringLiteral("drop trigger unwritten_%1").arg(m_table));
    }
    UnwrittenTable(const UnwrittenTable&) = delete;
    UnwrittenTable& operator=(const UnwrittenTable&) = delete;

private:
    QString m_table;
    bool m_trigger = false;
    std::unique_ptr<TestKit::FullDisk> m_fullDisk;
};

// The lines of the debug stream, from any thread, while it lives: every
// line, or only warnings and worse.
class LogCapture
{
public:
    explicit LogCapture(bool warningsOnly = false)
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        warningsOnlyFlag() = warningsOnly;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList captured()
    {
        QMutexLocker lock(&mutex());
        return lines();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&mutex());
        if (!warningsOnlyFlag() || type != QtDebugMsg)
            lines() << message;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    static bool& warningsOnlyFlag()
    {
        static bool flag = false;
        return flag;
    }
    QtMessageHandler m_previous;
};

} // namespace FirstGen

#endif
