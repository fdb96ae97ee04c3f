// The resolver of paths taken from answers (`page`, form paths): whatever an answer names, the request
// stays on the service's scheme, host and port and cannot climb out of its pages.
#include "check.h"
#include "core/kelvora_api.h"
#include "http_server.h"

#include <QRegularExpression>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The path of the request as the transport writes it on the request line.
QByteArray target(const QUrl &url)
{
    QByteArray out = url.path(QUrl::FullyEncoded).toLatin1();
    if (out.isEmpty())
        out = "/";
    if (url.hasQuery())
        out += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return out;
}

int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Kept for the whole run and ended with it (a leak check runs at the end).
    static const std::vector<std::unique_ptr<KelvoraApi>> apis = [] {
        std::vector<std::unique_ptr<KelvoraApi>> out;
        for (const char *base : {"https://svc.example/", "https://svc.example/kura/", "http://127.0.0.1:8080/",
                                 "https://[::1]:8443/a/b/", "http://localhost/"})
            out.push_back(std::make_unique<KelvoraApi>(QUrl(QString::fromLatin1(base))));
        return out;
    }();
    if (size < 1)
        return 0;
    const KelvoraApi &api = *apis.at(data[0] % apis.size());
    const QUrl base = api.baseUrl();
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    std::optional<QUrl> url;
    try {
        url = api.resolve(path);
    } catch (const ApiException &error) {
        FUZZ_CHECK(error.message == api.foreignAddressText() && error.status == 0);
    }
    // A plain relative path of the service's own kind is never refused, and lies under the base address.
    static const QRegularExpression plain(QStringLiteral("\\A[a-z0-9_-]+(/[a-z0-9_-]+)*(\\?[a-z0-9_=&-]*)?\\z"));
    if (plain.match(path).hasMatch()) {
        FUZZ_CHECK(url.has_value());
        FUZZ_CHECK(url->toString() == base.toString() + path);
    }
    if (!url)
        return 0;

    FUZZ_CHECK(url->isValid());
    FUZZ_CHECK(url->scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0);
    FUZZ_CHECK(url->host().compare(base.host(), Qt::CaseInsensitive) == 0);
    FUZZ_CHECK(portOf(*url) == portOf(base));
    FUZZ_CHECK(url->userInfo().isEmpty());

    // The request line holds one printable word, and the service reads a path with no way up in it.
    const QByteArray line = target(*url);
    FUZZ_CHECK(line.startsWith('/'));
    for (const char c : line)
        FUZZ_CHECK(c > 0x20 && c < 0x7f);
    const RequestHead head = readRequestHead("POST " + line + " HTTP/1.1\r\nHost: svc.example");
    FUZZ_CHECK(!head.error);
    FUZZ_CHECK(!head.request.path.split(QLatin1Char('/')).contains(QLatin1String("..")));
    return 0;
}
