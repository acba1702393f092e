#include "formbody.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace ZORVA {
namespace Client {

QString formValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '&': out += QLatin1String("%26"); break;
        case '=': out += QLatin1String("%3D"); break;
        case '+': out += QLatin1String("%2B"); break;
        default: out += c;
        }
    }
    return out;
}

QString formBody(const FormFields& fields)
{
    QStringList pairs;
    pairs.reserve(fields.size());
    for (const auto& field : fields)
        pairs << field.first + QLatin1Char('=') + formValue(field.second);
    return pairs.join(QLatin1Char('&'));
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray percentDecoded(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int high = text.at(i) == '%' && i + 2 < text.size() ? hexValue(text.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(text.at(i + 2)) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

static QString decodeComponent(QByteArray part)
{
    part.replace('+', ' ');
    // Whole, a NUL included: the bytes' own length, not up to the first NUL.
    const QByteArray bytes = percentDecoded(part);
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

FormFields decodeForm(const QByteArray& body)
{
    FormFields fields;
    if (body.isEmpty())
        return fields;
    const QList<QByteArray> pairs = body.split('&');
    for (const QByteArray& pair : pairs) {
        const int eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({decodeComponent(pair), QString()});
        else
            fields.append({decodeComponent(pair.left(eq)), decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

const QStringList& secretKeys()
{
    static const QStringList keys{
        // passwords (login, registration, password change, withdrawal account)
        QStringLiteral("password"), QStringLiteral("passWord"), QStringLiteral("newPassword"),
        QStringLiteral("oldPassword"), QStringLiteral("pwd"), QStringLiteral("newPwd"), QStringLiteral("oldPwd"),
        QStringLiteral("PASSWORD"), QStringLiteral("WITHDRAW_PASSWORD"), QStringLiteral("ACC_PASSWORD"),
        // SMS and verification codes
        QStringLiteral("verCode"), QStringLiteral("captcha"), QStringLiteral("code"),
        // tokens
        QStringLiteral("token"), QStringLiteral("access_token"), QStringLiteral("refresh_token"),
        // session strings and the signing secret of the login reply
        QStringLiteral("ati"), QStringLiteral("session"), QStringLiteral("sessionId"),
        QStringLiteral("SESSIONID"), QStringLiteral("LOGSECRET"),
        // signatures
        QStringLiteral("sign"),
        // cookies
        QStringLiteral("cookie"), QStringLiteral("Cookie"), QStringLiteral("Set-Cookie"),
    };
    return keys;
}

bool isSecretKey(const QString& key)
{
    return secretKeys().contains(key.trimmed(), Qt::CaseInsensitive);
}

QString maskSecrets(const QString& body)
{
    QStringList pairs = body.split(QLatin1Char('&'));
    for (QString& pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq >= 0 && isSecretKey(pair.left(eq)))
            pair = pair.left(eq + 1) + QLatin1String("***");
    }
    return pairs.join(QLatin1Char('&'));
}

static QJsonValue maskValue(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject obj = value.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QJsonValue(QStringLiteral("***")) : maskValue(it.value());
        return obj;
    }
    if (value.isArray()) {
        QJsonArray arr = value.toArray();
        for (int i = 0; i < arr.size(); ++i)
            arr[i] = maskValue(arr.at(i));
        return arr;
    }
    return value;
}

QByteArray maskJsonSecrets(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return json;
    const QJsonValue masked = maskValue(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
    const QJsonDocument out = masked.isObject() ? QJsonDocument(masked.toObject()) : QJsonDocument(masked.toArray());
    // Nothing secret: keep the reply's own text.
    if (out == doc)
        return json;
    return out.toJson(QJsonDocument::Compact);
}

// key, optional closing quote, "=" or ":", then the value: quoted, or up to
// the next separator of forms, headers, JSON or markup.
static const QRegularExpression& secretPairPattern()
{
    static const QRegularExpression re = [] {
        QStringList alternatives;
        for (const QString& key : secretKeys())
            alternatives << QRegularExpression::escape(key);
        // Longer names first, so "sessionId" is not read as "session".
        std::sort(alternatives.begin(), alternatives.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        alternatives.removeDuplicates();
        return QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_-])(%1)([\"']?\\s*[=:]\\s*)"
                                                 "(\"[^\"]*\"|'[^']*'|[^&\\s\"'<>;,}\\]]*)")
                                      .arg(alternatives.join(QLatin1Char('|'))),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return re;
}

QString maskSecretText(const QString& text)
{
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = secretPairPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(from, m.capturedStart(3) - from);
        if (m.capturedLength(3) > 0)
            out += QLatin1String("***");
        from = m.capturedEnd(3);
    }
    out += text.midRef(from);
    return out;
}

QByteArray maskSecretText(const QByteArray& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError)
        return maskJsonSecrets(text);
    return maskSecretText(QString::fromUtf8(text)).toUtf8();
}

QByteArray multipartBoundary()
{
    return QByteArrayLiteral("------------------------0cdd66d44ba0611c");
}

QByteArray multipartBody(const QString& fileName, const QByteArray& fileBytes)
{
    const QByteArray b = multipartBoundary();
    QByteArray body;
    body.reserve(fileBytes.size() + 256);
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"FirstFileInfo\"; filename=\"" + fileName.toUtf8() + "\"\r\n";
    body += "Content-Type: image/jpg\r\n\r\n";
    body += fileBytes;
    // The delimiter follows the file's last byte directly, as the service expects.
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"isPublic\"\r\n";
    body += "--" + b + "--\r\n";
    return body;
}

} // namespace Client
} // namespace ZORVA
