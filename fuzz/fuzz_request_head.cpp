// The stand-in service's reader of request heads, and of the query of a request it took.
#include "check.h"
#include "http_server.h"

#include <cstdint>

namespace {

// The head written again from what was read of it.
QByteArray written(const RequestHead &head)
{
    QByteArray out = head.request.method + " /" + QUrl::toPercentEncoding(head.request.path, "/") +
                     (head.request.rawQuery.isNull() ? QByteArray() : '?' + head.request.rawQuery) + " HTTP/1.1";
    for (const auto &[name, value] : head.request.headers)
        out += "\r\n" + name + ": " + value;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestHead head = readRequestHead(bytes);
    const HttpRequest &request = head.request;
    // The query reader takes whatever came.
    request.query(QStringLiteral("action"));
    request.hasQuery(QStringLiteral("n"));
    if (head.error) {
        if (*head.error == WireError::BodyTooLarge)
            FUZZ_CHECK(head.bodyLength > HttpServer::maxBody);
        return 0;
    }

    FUZZ_CHECK(!request.method.isEmpty() && request.method == request.method.toUpper());
    FUZZ_CHECK(!request.method.contains(' '));
    FUZZ_CHECK(head.bodyLength >= 0 && head.bodyLength <= HttpServer::maxBody);
    for (const auto &[name, value] : request.headers) {
        FUZZ_CHECK(!name.isEmpty() && name == name.toLower());
        FUZZ_CHECK(!name.contains(' ') && !name.contains('\t') && !name.contains(':') && !name.contains('\n'));
        FUZZ_CHECK(!value.contains('\n'));
    }
    // A body is framed by its length only: any other coding, or lengths that disagree, were refused.
    for (const auto &[name, value] : request.headers) {
        if (name == "transfer-encoding")
            FUZZ_CHECK(value.isEmpty() || value.toLower() == "identity");
    }
    if (head.bodyLength > 0)
        FUZZ_CHECK(request.hasHeader("content-length"));

    // Written again, the head reads the same (its version aside).
    const RequestHead again = readRequestHead(written(head));
    FUZZ_CHECK(!again.error);
    FUZZ_CHECK(again.request.method == request.method && again.request.path == request.path);
    FUZZ_CHECK(again.request.rawQuery == request.rawQuery && again.request.headers == request.headers);
    FUZZ_CHECK(again.bodyLength == head.bodyLength && again.expectsContinue == head.expectsContinue);
    return 0;
}
