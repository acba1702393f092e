#include "restsign.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

namespace ZORVA {
namespace Client {

QString restSignature(const FormFields& params, const QString& appSecret)
{
    QStringList texts;
    texts.reserve(params.size());
    for (const auto& param : params)
        if (param.first != QLatin1String("sign"))
            texts << param.first + param.second;
    // QString's operator< compares UTF-16 code units, case-sensitive.
    std::sort(texts.begin(), texts.end());
    const QString joined = appSecret + texts.join(QString()) + appSecret;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

FormFields signedRestFields(const QString& method, const QString& session, const QString& timestamp,
                            const FormFields& own, const QString& appKey, const QString& appSecret)
{
    FormFields fields{{QStringLiteral("method"), method},
                      {QStringLiteral("session"), session},
                      {QStringLiteral("timestamp"), timestamp},
                      {QStringLiteral("format"), QStringLiteral("json")},
                      {QStringLiteral("app_key"), appKey},
                      {QStringLiteral("v"), QStringLiteral("2.0")},
                      {QStringLiteral("sign_method"), QStringLiteral("md5")}};
    fields += own;
    fields.insert(6, {QStringLiteral("sign"), restSignature(fields, appSecret)});
    return fields;
}

} // namespace Client
} // namespace ZORVA
