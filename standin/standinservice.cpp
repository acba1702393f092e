#include "standinservice.h"

#include "HttpBase/formbody.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace Standin {

StandinService::StandinService(const QString& repliesDir)
    : m_replies(repliesDir)
{
    QFile accountFile(m_replies.filePath(QStringLiteral("_standin.json")));
    QJsonObject settings;
    if (accountFile.open(QIODevice::ReadOnly))
        settings = QJsonDocument::fromJson(accountFile.readAll()).object();
    const QJsonObject demo = settings.value(QStringLiteral("demoAccount")).toObject();
    m_phone = demo.value(QStringLiteral("phone")).toString();
    QJsonArray accounts = settings.value(QStringLiteral("moreAccounts")).toArray();
    accounts.prepend(demo);
    for (const auto& v : qAsConst(accounts)) {
        const QJsonObject account = v.toObject();
        const QString phone = account.value(QStringLiteral("phone")).toString();
        if (!phone.isEmpty())
            m_accounts.insert(phone, account.value(QStringLiteral("password")).toString());
    }
    const QJsonObject byField = settings.value(QStringLiteral("repliesByField")).toObject();
    for (auto it = byField.constBegin(); it != byField.constEnd(); ++it)
        m_replyField.insert(it.key(), it.value().toString());
    for (const auto& v : settings.value(QStringLiteral("publicActions")).toArray())
        m_publicActions.insert(v.toString());
}

QString StandinService::actionOf(const QString& path)
{
    static const QRegularExpression re(QStringLiteral("^/([A-Za-z0-9_]+)\\.aspx$"));
    const auto m = re.match(path);
    return m.hasMatch() ? m.captured(1) : QString();
}

HttpResponse StandinService::json(const QByteArray& body, int status)
{
    HttpResponse r;
    r.status = status;
    r.headers.append(HeaderList::value_type{"Content-Type", "application/json; charset=utf-8"});
    r.body = body;
    return r;
}

QByteArray StandinService::errorReply(const QString& message)
{
    QJsonObject data{{QStringLiteral("MSG"), message}};
    QJsonObject reply{{QStringLiteral("RESULT"), QStringLiteral("error")}, {QStringLiteral("DATA"), data}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QString StandinService::maskedLine(const HttpRequest& request)
{
    QStringList parts;
    for (const auto& f : request.fields)
        parts << f.first + QLatin1Char('=')
                     + (ZORVA::Client::isSecretKey(f.first) ? QStringLiteral("***") : f.second);
    QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    if (!parts.isEmpty())
        line += QLatin1Char(' ') + parts.join(QLatin1Char('&'));
    else if (!request.body.isEmpty())
        line += QStringLiteral(" <%1 bytes>").arg(request.body.size());
    if (!request.cookies.isEmpty())
        line += QStringLiteral(" cookies=") + QStringList(request.cookies.keys()).join(QLatin1Char(',')) + QStringLiteral("(***)");
    return line;
}

void StandinService::writeLog(const HttpRequest& request, int status)
{
    if (!m_log)
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         + QLatin1Char(' ') + QString::number(status) + QLatin1Char(' ')
                         + maskedLine(request) + QLatin1Char('\n');
    m_log->write(line.toUtf8());
}

HttpResponse StandinService::staticFile(const QString& path) const
{
    // Pictures and other plain files below "files/"; nothing outside it is served.
    const QString clean = QDir::cleanPath(path);
    if (clean.contains(QLatin1String("..")) || !clean.startsWith(QLatin1Char('/')))
        return json(errorReply(QStringLiteral("not found")), 404);
    const QString file = m_replies.filePath(QStringLiteral("files") + clean);
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return json(errorReply(QStringLiteral("not found")), 404);
    HttpResponse r;
    r.headers.append(HeaderList::value_type{"Content-Type", "application/octet-stream"});
    r.body = f.readAll();
    return r;
}

HttpResponse StandinService::sampleReply(const QString& action, const HttpRequest& request) const
{
    QString name = action + QStringLiteral(".json");
    // Only plain values name a file, so no field reaches outside the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString value = request.field(m_replyField.value(action));
    if (m_replyField.contains(action) && plain.match(value).hasMatch()
        && QFileInfo(m_replies.filePath(action + QLatin1Char('/') + value + QStringLiteral(".json"))).isFile())
        name = action + QLatin1Char('/') + value + QStringLiteral(".json");
    QFile f(m_replies.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return json(errorReply(QStringLiteral("读取应答失败：%1").arg(action)), 500);
    return json(f.readAll());
}

HttpResponse StandinService::handle(const HttpRequest& request)
{
    HttpResponse response;
    const QString action = actionOf(request.path);
    if (request.method != "POST" && request.method != "GET") {
        response = json(errorReply(QStringLiteral("只接受 POST 和 GET 请求")), 405);
    } else if (action.isEmpty()) {
        response = request.method == "GET" ? staticFile(request.path)
                                            : json(errorReply(QStringLiteral("未知的请求地址")), 404);
    } else if (!QFileInfo(m_replies.filePath(action + QStringLiteral(".json"))).isFile()) {
        response = json(errorReply(QStringLiteral("未知的请求：%1").arg(action)));
    } else if (action == QLatin1String("loginSystemBs")) {
        const QString phone = request.field(QStringLiteral("userPhone"));
        if (phone.isEmpty() || !m_accounts.contains(phone)
            || request.field(QStringLiteral("password")) != m_accounts.value(phone)) {
            response = json(errorReply(QStringLiteral("账号或密码错误！")));
        } else {
            const QString session = QString::number(QRandomGenerator::system()->generate64(), 16)
                                    + QString::number(QRandomGenerator::system()->generate64(), 16);
            m_sessions.insert(session);
            response = sampleReply(action, request);
            response.headers.append(HeaderList::value_type{"Set-Cookie", (sessionCookieName() + QLatin1Char('=') + session
                                                    + QStringLiteral("; Path=/; HttpOnly")).toUtf8()});
        }
    } else if (!m_publicActions.contains(action)
               && !m_sessions.contains(request.cookies.value(sessionCookieName()))) {
        response = json(errorReply(QStringLiteral("登录已失效，请重新登录！")));
    } else {
        response = sampleReply(action, request);
        if (action == QLatin1String("pcOut"))
            m_sessions.remove(request.cookies.value(sessionCookieName()));
    }
    writeLog(request, response.status);
    return response;
}

} // namespace Standin
