#include "core/app_links.h"

namespace app_links {

namespace {

const QString ownScheme = QStringLiteral("kelvora://");

bool plainCharacters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7F || u == u'%' || u == u'\\' || u == u'#' || u == u'@')
            return false;
    }
    return true;
}

bool isNominee(const QString &text)
{
    if (text.isEmpty() || text.size() > maxNomineeLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!alnum && u != u'-' && u != u'_')
            return false;
    }
    return true;
}

// "scheme://authority/path" of a service address, or "" when it is no address links may lie under.
QString servicePrefix(const QUrl &service)
{
    if (!service.isValid() || service.host().isEmpty() || !service.userInfo().isEmpty() || service.hasQuery() ||
        service.hasFragment() || !service.path().endsWith(QLatin1Char('/')))
        return {};
    if (service.scheme() != QLatin1String("https") && service.scheme() != QLatin1String("http"))
        return {};
    return service.toString(QUrl::FullyEncoded);
}

// What follows the service address (or "kelvora://") up to the query: "kind/CODE" with one slash.
// `canNameNominee`: the kind is "vote", the one that may name a nominee.
std::optional<Link> pathLink(const QString &path, const CodeRule &isCode, bool &canNameNominee)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 2 || !isCode(parts[1]))
        return std::nullopt;
    const QString kind = parts[0].toLower();
    Link link;
    link.code = parts[1].toUpper();
    canNameNominee = kind == QLatin1String("vote");
    if (kind == QLatin1String("award") || canNameNominee)
        link.kind = Kind::Award;
    else if (kind == QLatin1String("room"))
        link.kind = Kind::Room;
    else
        return std::nullopt;
    return link;
}

} // namespace

std::optional<Link> parse(const QString &text, const QList<QUrl> &services, const CodeRule &isCode)
{
    if (text.isEmpty() || text.size() > maxLength || !plainCharacters(text))
        return std::nullopt;
    const qsizetype mark = text.indexOf(QLatin1Char('?'));
    const QString head = mark < 0 ? text : text.left(mark);
    const std::optional<QString> query = mark < 0 ? std::nullopt : std::optional(text.mid(mark + 1));

    std::optional<Link> link;
    bool canNameNominee = false;
    if (head.startsWith(ownScheme, Qt::CaseInsensitive)) {
        link = pathLink(head.mid(ownScheme.size()), isCode, canNameNominee);
    } else {
        for (const QUrl &service : services) {
            const QString prefix = servicePrefix(service);
            if (prefix.isEmpty())
                continue;
            // Scheme and host are compared without regard to case, the path as it is.
            const qsizetype pathStart = prefix.indexOf(QLatin1Char('/'), prefix.indexOf(QLatin1String("//")) + 2);
            if (head.size() <= prefix.size() || !head.startsWith(prefix.left(pathStart), Qt::CaseInsensitive) ||
                head.mid(pathStart, prefix.size() - pathStart) != prefix.mid(pathStart))
                continue;
            const QString rest = head.mid(prefix.size());
            if (rest.startsWith(QLatin1String("vote/")))
                link = pathLink(rest, isCode, canNameNominee);
            break;
        }
    }
    if (!link)
        return std::nullopt;
    if (query) {
        // Only a vote link names a nominee, with exactly one "n=".
        if (!canNameNominee || !query->startsWith(QLatin1String("n=")) || !isNominee(query->mid(2)))
            return std::nullopt;
        link->kind = Kind::Vote;
        link->nominee = query->mid(2);
    }
    return link;
}

} // namespace app_links
