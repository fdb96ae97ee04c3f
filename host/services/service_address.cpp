/*
 * Picks the service's address from three sources and checks it, giving either a URL or the reason
 * it was refused. The first source that is set decides: a refused text does not fall back to the
 * next one.
 */
#include "service_address.h"

#include "core/kelvora_api.h"

QString serviceAddressProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("the address is empty");
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme, such as "vote.example/", parses as relative and stops
    // here.
    if (!url.isValid() || url.isRelative())
        return QStringLiteral("it is not a web address");
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("it must start with https://");
    if (url.host().isEmpty())
        return QStringLiteral("it names no host");
    if (!url.userInfo().isEmpty())
        return QStringLiteral("it must not hold a user name or password");
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("it must not have a query (?...) or a fragment (#...)");
    if (!url.path().endsWith(QLatin1Char('/')))
        return QStringLiteral("it must end in \"/\" (for example https://vote.example/)");
    if (!KelvoraApi::isAllowedBase(url)) // what is left: plain http away from this computer
        return QStringLiteral("http:// is accepted only for this computer (localhost, 127.0.0.1, ::1); use https://");
    return {};
}

ServiceAddress chooseServiceAddress(const std::optional<QString> &option, const QString &variable, const QString &built)
{
    ServiceAddress chosen;
    QString text;
    // An option given without text still counts as chosen and is refused as empty, while an empty
    // variable is passed over.
    if (option) {
        chosen.source = QStringLiteral("--service");
        text = *option;
    } else if (!variable.isEmpty()) {
        chosen.source = QStringLiteral("KELVORA_SERVICE_URL");
        text = variable;
    } else {
        chosen.source = QStringLiteral("the build setting");
        if (built.isEmpty())
            return chosen; // the demo
        text = built;
    }
    chosen.problem = serviceAddressProblem(text);
    if (chosen.problem.isEmpty())
        chosen.url = QUrl(text, QUrl::StrictMode);
    return chosen;
}
