// The reader of links that open the program: a link it takes is one of its forms exactly, and reads
// the same once written again in the program's own form.
#include "check.h"
#include "core/app_links.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

namespace {

// The vote tab's rule for codes: hex letters and digits, at most 8, in either case.
bool isCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("\\A[0-9A-Fa-f]{1,8}\\z"));
    return code.match(text).hasMatch();
}

QString written(const app_links::Link &link)
{
    switch (link.kind) {
    case app_links::Kind::Award:
        return QStringLiteral("kelvora://award/") + link.code;
    case app_links::Kind::Vote:
        return QStringLiteral("kelvora://vote/%1?n=%2").arg(link.code, link.nominee);
    case app_links::Kind::Room:
        return QStringLiteral("kelvora://room/") + link.code;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<QUrl> services{QUrl(QStringLiteral("https://svc.example/")),
                                      QUrl(QStringLiteral("http://127.0.0.1:8080/kura/")),
                                      QUrl(QStringLiteral("https://site.example:8443/a/"))};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<app_links::Link> link = app_links::parse(text, services, isCode);
    if (!link)
        return 0;

    FUZZ_CHECK(text.size() <= app_links::maxLength);
    static const QRegularExpression plain(QStringLiteral("\\A[!-~]+\\z"));
    FUZZ_CHECK(plain.match(text).hasMatch());
    for (const QChar c : {u'%', u'\\', u'#', u'@'})
        FUZZ_CHECK(!text.contains(c));
    FUZZ_CHECK(isCode(link->code) && link->code == link->code.toUpper());
    static const QRegularExpression nominee(QStringLiteral("\\A[A-Za-z0-9_-]{1,32}\\z"));
    FUZZ_CHECK((link->kind == app_links::Kind::Vote) == !link->nominee.isEmpty());
    FUZZ_CHECK(link->nominee.isEmpty() || nominee.match(link->nominee).hasMatch());
    // The service's addresses are links to its votes, never to a room.
    if (!text.startsWith(QLatin1String("kelvora://"), Qt::CaseInsensitive))
        FUZZ_CHECK(link->kind != app_links::Kind::Room);

    const std::optional<app_links::Link> again = app_links::parse(written(*link), services, isCode);
    FUZZ_CHECK(again && *again == *link);
    // A web link starts with one of the services' addresses: scheme, host and port (in any case), then
    // the path exactly.
    if (!text.startsWith(QLatin1String("kelvora://"), Qt::CaseInsensitive)) {
        const bool ours = std::any_of(services.begin(), services.end(), [&text](const QUrl &service) {
            const QString origin = service.toString(QUrl::RemovePath);
            return text.startsWith(origin, Qt::CaseInsensitive) && text.mid(origin.size()).startsWith(service.path());
        });
        FUZZ_CHECK(ours);
    }
    // Only the service's own addresses are read: without them, only the program's own form remains.
    if (!text.startsWith(QLatin1String("kelvora://"), Qt::CaseInsensitive))
        FUZZ_CHECK(!app_links::parse(text, {}, isCode));
    return 0;
}
