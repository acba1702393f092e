#include "standinservice.h"

#include "HttpBase/formbody.h"
#include "HttpBase/restsign.h"
#include "verifyservice.h"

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

using ZORVA::Server::HeaderList;
using ZORVA::Server::ParsedRequest;

StandinService::StandinService(const QString& repliesDir)
    : m_replies(repliesDir)
    , m_trades(repliesDir)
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
    m_printReportAction = settings.value(QStringLiteral("printReportAction")).toString();
    const QJsonObject verify = settings.value(QStringLiteral("verifyService")).toObject();
    m_verifySecret = verify.value(QStringLiteral("secret")).toString();
    m_verifyAppKey = verify.value(QStringLiteral("appKey")).toString();
    m_verifyCode = verify.value(QStringLiteral("smsCode")).toString();
    const QJsonObject market = settings.value(QStringLiteral("marketplace")).toObject();
    m_marketKey = market.value(QStringLiteral("appKey")).toString();
    m_marketSecret = market.value(QStringLiteral("appSecret")).toString();
    const QJsonObject sessions = market.value(QStringLiteral("sessions")).toObject();
    for (auto it = sessions.constBegin(); it != sessions.constEnd(); ++it)
        m_marketSessions.insert(it.key(), it.value().toString());
    m_marketAuthorisation = market.value(QStringLiteral("authorisation")).toString();
}

QString StandinService::actionOf(const QString& path)
{
    // A name beginning with "_" is the stand-in's own file, never a reply.
    static const QRegularExpression re(QStringLiteral("^/([A-Za-z0-9][A-Za-z0-9_]*)\\.aspx$"));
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

namespace {
// Line ends and other control characters of outside text written as
// escapes, so a request stays on its one line of the log.
QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator
                 || c == QChar::ParagraphSeparator)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
} // namespace

QString StandinService::maskedLine(const ParsedRequest& request)
{
    QStringList parts;
    for (const auto& f : request.fields)
        parts << oneLine(f.first) + QLatin1Char('=')
                     + (ZORVA::Client::isSecretKey(f.first) ? QStringLiteral("***") : oneLine(f.second));
    QString line = oneLine(QString::fromLatin1(request.method)) + QLatin1Char(' ') + oneLine(request.path);
    if (!parts.isEmpty())
        line += QLatin1Char(' ') + parts.join(QLatin1Char('&'));
    else if (!request.body.isEmpty())
        line += QStringLiteral(" <%1 bytes>").arg(request.body.size());
    if (!request.cookies.isEmpty())
        line += QStringLiteral(" cookies=") + oneLine(QStringList(request.cookies.keys()).join(QLatin1Char(',')))
                + QStringLiteral("(***)");
    return line;
}

void StandinService::writeLog(const ParsedRequest& request, int status)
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

HttpResponse StandinService::upload(const ParsedRequest& request)
{
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (!type.toLower().startsWith("multipart/form-data") || at < 0)
        return json(errorReply(QStringLiteral("上传的不是图片表单")));
    QByteArray boundary = type.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() > 1)
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;

    QString fileName;
    QByteArray file;
    bool found = false;
    for (int part = body.indexOf(delimiter); part >= 0;) {
        const int start = part + delimiter.size() + 2;
        if (body.mid(part + delimiter.size(), 2) == "--")
            break;
        const int next = body.indexOf(delimiter, start);
        if (next < 0)
            break;
        const int headEnd = body.indexOf("\r\n\r\n", start);
        const QByteArray head = body.mid(start, (headEnd >= 0 && headEnd < next ? headEnd : next) - start);
        if (head.contains("name=\"FirstFileInfo\"") && headEnd >= 0 && headEnd < next) {
            static const QRegularExpression nameRe(QStringLiteral("filename=\"([^\"]*)\""));
            fileName = nameRe.match(QString::fromUtf8(head)).captured(1);
            file = body.mid(headEnd + 4, next - headEnd - 4);
            // This client puts the delimiter right after the file; others end it with CRLF.
            if (file.endsWith("\r\n"))
                file.chop(2);
            found = true;
        }
        part = next;
    }
    if (!found || file.isEmpty())
        return json(errorReply(QStringLiteral("没有收到图片！")));

    // Stored under a plain name of its own; nothing reaches the disk.
    QString name =
        fileName.mid(qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("picture"));
    name = QString::number(m_uploads.size() + 1) + QLatin1Char('_') + name;
    m_uploads.insert(QStringLiteral("/upload/") + name, file);
    const QJsonObject data{{QStringLiteral("SUCCESS"), QStringLiteral("true")},
                           {QStringLiteral("IMAGENAME"), name},
                           {QStringLiteral("IMAGEPATH"), QStringLiteral("upload\\") + name}};
    return json(QJsonDocument(QJsonObject{{QStringLiteral("RESULT"), QStringLiteral("success")},
                                          {QStringLiteral("DATA"), data}})
                    .toJson(QJsonDocument::Compact));
}

HttpResponse StandinService::sampleReply(const QString& action, const ParsedRequest& request) const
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
    return json(f.readAll().replace("{{standin}}", m_ownAddress.toUtf8()));
}

HttpResponse StandinService::authorisationPage(const ParsedRequest& request) const
{
    HttpResponse r;
    r.headers.append(HeaderList::value_type{"Content-Type", "text/html; charset=utf-8"});
    if (!m_sessions.contains(request.cookies.value(sessionCookieName()))) {
        r.body = QStringLiteral("<html><body><p>登录已失效，请重新登录！</p></body></html>").toUtf8();
        return r;
    }
    const bool loginFrame = request.field(QStringLiteral("frame")) == QLatin1String("login");
    QFile f(m_replies.filePath(loginFrame ? QStringLiteral("goToTaobao-login.html") : QStringLiteral("goToTaobao.html")));
    if (!f.open(QIODevice::ReadOnly)) {
        r.status = 404;
        return r;
    }
    QString page = QString::fromUtf8(f.readAll());
    const bool bind = request.field(QStringLiteral("gofor")) != QLatin1String("authorize");
    // The shop authorised again is the bound shop of that nick; a new one
    // gets an id of its own.
    QString account = QStringLiteral("示例新店");
    QString shopId = QStringLiteral("3004");
    if (!bind) {
        account = request.field(QStringLiteral("dataShopname"));
        QFile shops(m_replies.filePath(QStringLiteral("queryShopInfo.json")));
        if (shops.open(QIODevice::ReadOnly)) {
            const QJsonArray list = QJsonDocument::fromJson(shops.readAll())
                                        .object()
                                        .value(QStringLiteral("DATA"))
                                        .toObject()
                                        .value(QStringLiteral("SHOPLIST"))
                                        .toArray();
            for (const QJsonValue& shop : list)
                if (shop.toObject().value(QStringLiteral("SELLERNICK")).toString() == account)
                    shopId = shop.toObject().value(QStringLiteral("ID")).toString();
        }
    }
    page.replace(QStringLiteral("{{what}}"), bind ? QStringLiteral("绑定新店铺：确认下面的账户后按“同意授权”。")
                                                  : QStringLiteral("重新授权已绑定的店铺：登录后按“同意授权”。"));
    page.replace(QStringLiteral("{{shopId}}"), shopId.toHtmlEscaped());
    page.replace(QStringLiteral("{{type}}"), bind ? QStringLiteral("0") : QStringLiteral("1"));
    // A new shop's account is shown as logged in; a bound shop logs in
    // again in the frame, its account filled in by the client.
    page.replace(QStringLiteral("{{changeUser}}"),
                 bind ? QStringLiteral("<div class=\"account\"><p class=\"change_user\">淘宝账户名：<b>%1</b>"
                                       "<a href=\"#\">换个账户名</a></p></div>")
                            .arg(account.toHtmlEscaped())
                      : QString());
    r.body = page.toUtf8();
    return r;
}

namespace {
QByteArray gatewayError(int code, const QString& message, const QString& subCode = QString(),
                        const QString& subMessage = QString())
{
    QJsonObject error{{QStringLiteral("code"), code}, {QStringLiteral("msg"), message}};
    if (!subCode.isEmpty())
        error.insert(QStringLiteral("sub_code"), subCode);
    if (!subMessage.isEmpty())
        error.insert(QStringLiteral("sub_msg"), subMessage);
    return QJsonDocument(QJsonObject{{QStringLiteral("error_response"), error}}).toJson(QJsonDocument::Compact);
}

HttpResponse page(const QString& html)
{
    HttpResponse r;
    r.headers.append(HeaderList::value_type{"Content-Type", "text/html; charset=utf-8"});
    r.body = html.toUtf8();
    return r;
}
} // namespace

HttpResponse StandinService::gatewayReply(const ParsedRequest& request) const
{
    ZORVA::Client::FormFields params;
    for (const auto& f : request.fields)
        if (f.first != QLatin1String("sign"))
            params.append(f);
    const QString method = request.field(QStringLiteral("method"));
    if (request.field(QStringLiteral("app_key")) != m_marketKey || m_marketKey.isEmpty())
        return json(gatewayError(29, QStringLiteral("Invalid app Key")));
    if (request.field(QStringLiteral("sign")) != ZORVA::Client::restSignature(params, m_marketSecret))
        return json(gatewayError(25, QStringLiteral("Invalid signature")));
    if (!m_marketSessions.contains(request.field(QStringLiteral("session"))))
        return json(gatewayError(27, QStringLiteral("Invalid session"), QStringLiteral("invalid-sessionkey"),
                                 QStringLiteral("SessionKey非法")));
    // Only plain values name a file, so no field reaches outside the folder.
    static const QRegularExpression plainMethod(QStringLiteral("^[a-z.]+$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!plainMethod.match(method).hasMatch())
        return json(gatewayError(22, QStringLiteral("Invalid method")));
    QString name = QStringLiteral("rest/") + method + QStringLiteral(".json");
    for (const char* key : {"tid", "num_iid", "contact_id"}) {
        const QString value = request.field(QLatin1String(key));
        const QString own = QStringLiteral("rest/") + method + QLatin1Char('/') + value + QStringLiteral(".json");
        if (digits.match(value).hasMatch() && QFileInfo(m_replies.filePath(own)).isFile())
            name = own;
    }
    QFile f(m_replies.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return json(gatewayError(22, QStringLiteral("Invalid method")));
    return json(f.readAll());
}

HttpResponse StandinService::oauthPage(const ParsedRequest& request) const
{
    if (request.path == QLatin1String("/oauth/callback"))
        return page(QStringLiteral("<html><head><title>授权完成</title></head><body><p>授权完成，可以关闭本窗口。</p>"
                                   "</body></html>"));
    if (request.field(QStringLiteral("client_id")) != m_marketKey
        || request.field(QStringLiteral("response_type")) != QLatin1String("token"))
        return page(QStringLiteral("<html><body><p>应用不存在或参数错误。</p></body></html>"));
    const QString callback = QStringLiteral("/oauth/callback#") + m_marketAuthorisation;
    return page(QStringLiteral("<html><head><title>淘宝授权</title></head><body style=\"font-family:sans-serif\">"
                               "<h3>授权给示例应用</h3><p>账户：%1</p>"
                               "<p><a id=\"agree\" href=\"%2\">同意授权</a></p></body></html>")
                    .arg(m_marketSessions.value(m_marketAuthorisation.section(QLatin1Char('&'), 0, 0).section(
                                                    QLatin1Char('='), 1))
                             .toHtmlEscaped(),
                         callback.toHtmlEscaped()));
}

HttpResponse StandinService::verifyReply(const ParsedRequest& request)
{
    auto reply = [](const QJsonObject& object) { return json(QJsonDocument(object).toJson(QJsonDocument::Compact)); };
    auto fail = [&reply](const QString& message) {
        return reply({{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("errMsg"), message}});
    };
    ZORVA::platform::VerifyService::Params params;
    QString sign;
    for (const auto& f : request.fields) {
        if (f.first == QLatin1String("sign"))
            sign = f.second;
        else
            params.insert(f.first, f.second);
    }
    if (params.value(QStringLiteral("appKey")) != m_verifyAppKey)
        return fail(QStringLiteral("appkey is invalid"));
    if (sign != ZORVA::platform::VerifyService::sign(params, m_verifySecret))
        return fail(QStringLiteral("sign is invalid"));
    if (request.path == QLatin1String("/getVerifyToken")) {
        const QString token = QString::number(QRandomGenerator::system()->generate64(), 16);
        m_verifyTokens.insert(token);
        return reply({{QStringLiteral("result"), QStringLiteral("success")}, {QStringLiteral("token"), token}});
    }
    if (!m_verifyTokens.contains(params.value(QStringLiteral("token"))))
        return fail(QStringLiteral("token is invalid"));
    if (request.path == QLatin1String("/sendVerifyCode"))
        return reply({{QStringLiteral("result"), QStringLiteral("success")}});
    const bool passed = params.value(QStringLiteral("captcha")) == m_verifyCode;
    QJsonObject checked{{QStringLiteral("result"), QStringLiteral("success")},
                        {QStringLiteral("verifyResult"), passed ? QStringLiteral("success") : QStringLiteral("fail")}};
    if (!passed)
        checked.insert(QStringLiteral("errMsg"), QStringLiteral("短信验证码错误，请重新输入！"));
    return reply(checked);
}

HttpResponse StandinService::handle(const ParsedRequest& request)
{
    HttpResponse response;
    const QString action = actionOf(request.path);
    if (request.method != "POST" && request.method != "GET") {
        response = json(errorReply(QStringLiteral("只接受 POST 和 GET 请求")), 405);
    } else if (request.method == "POST"
               && (request.path == QLatin1String("/getVerifyToken") || request.path == QLatin1String("/sendVerifyCode")
                   || request.path == QLatin1String("/checkVerifyCode"))) {
        response = verifyReply(request);
    } else if (request.method == "POST"
               && (request.path == QLatin1String("/router/rest") || request.path == QLatin1String("/sandbox/router/rest"))) {
        response = gatewayReply(request);
    } else if (request.method == "GET"
               && (request.path == QLatin1String("/oauth/authorize") || request.path == QLatin1String("/oauth/callback"))) {
        response = oauthPage(request);
    } else if (action.isEmpty() && request.method == "GET" && m_uploads.contains(request.path)) {
        response.headers.append(HeaderList::value_type{"Content-Type", "application/octet-stream"});
        response.body = m_uploads.value(request.path);
    } else if (action.isEmpty()) {
        response = request.method == "GET" ? staticFile(request.path)
                                            : json(errorReply(QStringLiteral("未知的请求地址")), 404);
    } else if (request.method == "GET" && !action.isEmpty() && action == m_printReportAction) {
        // A report of the local print service, with no session: the log
        // line shows its decoded postparam and returnparam.
        response = json(R"({"RESULT":"success"})");
    } else if (action == QLatin1String("goToTaobao") && request.method == "GET") {
        response = authorisationPage(request);
    } else if (action == QLatin1String("FileUpload")) {
        response = m_sessions.contains(request.cookies.value(sessionCookieName()))
                       ? upload(request)
                       : json(errorReply(QStringLiteral("登录已失效，请重新登录！")));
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
    } else if (TradeStore::answers(action)) {
        response = json(m_trades.reply(action, request.fields));
    } else {
        response = sampleReply(action, request);
        if (action == QLatin1String("pcOut"))
            m_sessions.remove(request.cookies.value(sessionCookieName()));
    }
    writeLog(request, response.status);
    return response;
}

} // namespace Standin
