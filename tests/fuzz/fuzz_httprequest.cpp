// Bytes from a client into the stand-in's request reading: whatever comes,
// requests come out whole or the reading stops with an error status.
#include "httpserver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte splits the rest in two, as two reads from a socket.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const int split = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);

    Standin::HttpRequestParser parser(64 * 1024);
    Standin::HttpRequest request;
    parser.append(bytes.left(split));
    for (int part = 0; part < 2; ++part) {
        if (part == 1)
            parser.append(bytes.mid(split));
        for (;;) {
            const auto result = parser.next(request);
            if (result == Standin::HttpRequestParser::NeedMore)
                break;
            if (result == Standin::HttpRequestParser::Error) {
                if (parser.errorStatus() != 400 && parser.errorStatus() != 413)
                    abort();
                return 0;
            }
            if (request.method.isEmpty() || request.body.size() > 64 * 1024)
                abort();
            (void)request.header("Content-Type");
            (void)request.field(QStringLiteral("shopId"));
        }
    }
    return 0;
}
