#ifndef ZORVA_RESTSIGN_H
#define ZORVA_RESTSIGN_H

#include "HttpBase/formbody.h"

#include <QString>

namespace ZORVA {
namespace Client {

// The signature of a marketplace gateway call: for every parameter but
// "sign" its name followed by its raw value, the texts sorted by their UTF-16
// code units, joined, wrapped in the application secret on both sides, MD5,
// 32 upper-case hexadecimal digits.
QString restSignature(const FormFields& params, const QString& appSecret);

// The fields of one signed call in the order they are sent: method, session,
// timestamp, format, app_key, v, sign, sign_method, then the call's own
// parameters as given. The body is formBody() of them, so the signature is
// over the values as typed and a form decoder gives them back unchanged.
FormFields signedRestFields(const QString& method, const QString& session, const QString& timestamp,
                            const FormFields& own, const QString& appKey, const QString& appSecret);

} // namespace Client
} // namespace ZORVA

#endif
