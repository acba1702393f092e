#ifndef ZORVA_PLATFORM_VERIFYSERVICE_H
#define ZORVA_PLATFORM_VERIFYSERVICE_H

#include <QMap>
#include <QString>
#include <QUrl>

namespace ZORVA {
namespace platform {

// The cloud account-verification service that confirms a risky login. Its
// three requests ("/getVerifyToken", "/sendVerifyCode", "/checkVerifyCode")
// are form posts whose last field "sign" signs all the others.
namespace VerifyService {

// The parameters of one request but "sign", ordered by name as the service
// signs them (case-sensitive, capitals first).
using Params = QMap<QString, QString>;

// MD5 of secret + name1 value1 name2 value2 ... + secret, as 32 lower-case
// hexadecimal digits.
QString sign(const Params& params, const QString& secret);

// The request content: name=value pairs in the order of the names, then
// "&sign=" and the signature. Values are escaped as every form body is (only
// %, &, = and +), so a typed code cannot split the form; the signature is
// over the values as they are.
QString signedContent(const Params& params, const QString& secret);

// The service's base address followed by the path ("/getVerifyToken"...).
QUrl requestUrl(const QString& baseUrl, const QString& path);

} // namespace VerifyService
} // namespace platform
} // namespace ZORVA

#endif
