// Bytes from a client into the request reading that the stand-in and the
// local print service share: whatever comes, requests come out whole, each
// with exactly its own bytes and within the limits, or the reading stops
// with an error status and holds nothing more; a request's parameters come
// from its own query and form body.
#include "HttpBase/httprequestparser.h"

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

    const qint64 maxBody = 64 * 1024;
    const qint64 maxHead = 8 * 1024;
    ZORVA::Server::HttpRequestParser parser(maxBody, maxHead);
    ZORVA::Server::ParsedRequest request;
    QByteArray taken;  // the requests' own bytes, one after the other
    parser.append(bytes.left(split));
    for (int part = 0; part < 2; ++part) {
        if (part == 1)
            parser.append(bytes.mid(split));
        for (;;) {
            const auto result = parser.next(request);
            if (result == ZORVA::Server::HttpRequestParser::NeedMore)
                break;
            if (result == ZORVA::Server::HttpRequestParser::Error) {
                if ((parser.errorStatus() != 400 && parser.errorStatus() != 413) || parser.buffered() != 0)
                    abort();
                return 0;
            }
            if (request.method.isEmpty() || request.body.size() > maxBody)
                abort();
            // Every byte of a request counts, framing included.
            if (request.raw.size() > maxHead + maxBody + ZORVA::Server::HttpRequestParser::kFramingAllowance)
                abort();
            // What a server hands on as a request's bytes is that request's
            // and nothing of its neighbours'.
            taken += request.raw;
            if (!bytes.startsWith(taken) || !request.raw.contains(request.target))
                abort();
            (void)request.field(QStringLiteral("shopId"));
            // A request's parameters are its query and its form body, never
            // bytes of its headers.
            const QByteArray text = request.formText();
            const bool fromBody = text.endsWith(request.body)
                                  && (text.size() == request.body.size()
                                      || request.target.contains(text.left(text.size() - request.body.size() - 1)));
            if (!text.isEmpty() && !request.target.contains(text) && !fromBody)
                abort();
        }
    }
    return 0;
}
