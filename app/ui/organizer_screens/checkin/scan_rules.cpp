#include "ui/organizer_screens/checkin/scan_rules.h"

#include "core/app_links.h"

namespace scan_rules {

namespace {

bool plainCode(const QString &text, int maxLength, bool withMarks)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!alnum && !(withMarks && (u == u'-' || u == u'_')))
            return false;
    }
    return true;
}

// The code of SERVICE/ticket/CODE under one of `services`, or "". Scheme, host and port as the service's
// (scheme and host in any case), its path followed by "ticket/" and the code, nothing more.
QString ticketAddressCode(const QString &text, const QList<QUrl> &services)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    for (const QUrl &service : services) {
        if (url.scheme() != service.scheme() || url.host() != service.host() || url.port() != service.port() ||
            !service.path().endsWith(QLatin1Char('/')))
            continue;
        const QString prefix = service.path() + QLatin1String("ticket/");
        const QString path = url.path(QUrl::FullyEncoded);
        if (path.startsWith(prefix) && isTicketCode(path.mid(prefix.size())))
            return path.mid(prefix.size());
    }
    return {};
}

} // namespace

bool isTicketCode(const QString &text)
{
    return plainCode(text, maxCodeLength, true);
}

Read readOf(const QString &text, const QList<QUrl> &services)
{
    const QString t = text.trimmed();
    if (isTicketCode(t))
        return {Kind::Ticket, t.toUpper()};
    if (const QString code = ticketAddressCode(t, services); !code.isEmpty())
        return {Kind::Ticket, code.toUpper()};
    // The room's code in a voting address: letters and digits; the shell holds the exact rule when it
    // opens the link.
    const auto roomCode = [](const QString &code) { return plainCode(code, 8, false); };
    if (app_links::parse(t, services, roomCode))
        return {Kind::Link, t};
    return {};
}

} // namespace scan_rules
