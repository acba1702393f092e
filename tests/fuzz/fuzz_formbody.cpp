// Form bodies: decoding any bytes, and every decoded value going out again
// through the form helper and coming back unchanged.
#include "HttpBase/formbody.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    const ZORVA::Client::FormFields fields = ZORVA::Client::decodeForm(body);

    ZORVA::Client::FormFields again;
    for (const auto& field : fields)
        again.append({QStringLiteral("k"), field.second});
    const ZORVA::Client::FormFields back = ZORVA::Client::decodeForm(ZORVA::Client::formBody(again).toUtf8());
    if (back != again)
        abort();

    // Escapes are "%" and two hex digits only: whatever was escaped comes
    // back whole, and text without an escape stays as it is.
    if (ZORVA::Client::percentDecoded(body.toPercentEncoding()) != body)
        abort();
    const QByteArray decoded = ZORVA::Client::percentDecoded(body);
    if (decoded.size() > body.size())
        abort();
    bool escaped = false;
    for (int i = 0; i + 2 < body.size() && !escaped; ++i)
        escaped = body.at(i) == '%' && isxdigit(uchar(body.at(i + 1))) && isxdigit(uchar(body.at(i + 2)));
    if (!escaped && decoded != body)
        abort();

    // What a log is given from a body or a reply.
    (void)ZORVA::Client::maskSecrets(QString::fromUtf8(body));
    (void)ZORVA::Client::maskSecretText(body);
    return 0;
}
