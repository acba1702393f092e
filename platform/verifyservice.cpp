#include "verifyservice.h"

#include "HttpBase/formbody.h"

#include <QCryptographicHash>

namespace ZORVA {
namespace platform {
namespace VerifyService {

QString sign(const Params& params, const QString& secret)
{
    QString joined;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        joined += it.key() + it.value();
    QByteArray bytes = (secret + joined + secret).toUtf8();
    // The service reads the text as a C string: it ends at the first zero byte.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString signedContent(const Params& params, const QString& secret)
{
    QString content;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (!content.isEmpty())
            content += QLatin1Char('&');
        content += it.key() + QLatin1Char('=') + Client::formValue(it.value());
    }
    return content + QStringLiteral("&sign=") + sign(params, secret);
}

QUrl requestUrl(const QString& baseUrl, const QString& path)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

} // namespace VerifyService
} // namespace platform
} // namespace ZORVA
