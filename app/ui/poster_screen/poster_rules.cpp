/*
 * Derives a poster's texts and file name from the name, link, code and language handed in, and
 * tests whether a picture address may be fetched. The functions keep no state for the caller and
 * do not call each other, so their order is free. The campaign flag chooses between the two kinds
 * of poster; calls for one poster need the same flag, or its texts would mix both kinds.
 */
#include "ui/poster_screen/poster_rules.h"

#include "core/i18n.h"

#include <QRegularExpression>
#include <QUrl>

namespace poster {

QString initials(const QString &name)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(space, Qt::SkipEmptyParts);
    QString out;
    // A blank name has no words and gives an empty result; a single word gives one initial.
    for (const QString &word : words.mid(0, 2)) {
        // The first character, whole even when it lies outside the basic plane.
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        out += word.left(length).toUpper();
    }
    return out;
}

int nameSize(const QString &name)
{
    return name.size() <= 22 ? 84 : 64;
}

QString shortLink(const QString &link, bool campaign)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    static const QRegularExpression tail(QStringLiteral("(/search|/)$"));
    QString out = link;
    out.remove(scheme);
    if (campaign)
        return out;
    // The query goes first because the tail is matched only at the very end: "host/a/search?q=1"
    // becomes "host/a/search" and then "host/a".
    const qsizetype query = out.indexOf(QLatin1Char('?'));
    if (query >= 0)
        out.truncate(query);
    out.remove(tail);
    return out;
}

QString fileName(const QString &name, bool campaign)
{
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
    QString slug = name.toLower();
    // A whole run of other characters becomes one dash, so at most one is left at each end to
    // trim: " Amina J. Said!" gives "-amina-j-said-" and then "amina-j-said".
    slug.replace(other, QStringLiteral("-"));
    if (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    if (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    const QString kind = campaign ? QStringLiteral("nipigie-kura") : QStringLiteral("nimepiga-kura");
    return QStringLiteral("kelvora-") + kind + QLatin1Char('-') + slug + QStringLiteral(".png");
}

QString badge(const QString &lang, bool campaign, const QString &code)
{
    if (!campaign)
        return i18n::tr(lang, QStringLiteral("poster_vote_too"));
    if (code.isEmpty())
        return {};
    return i18n::tr(lang, QStringLiteral("poster_code"), {{QStringLiteral("code"), code}});
}

QString shareMessage(const QString &lang, bool campaign, const QString &name, const QString &award, const QString &link)
{
    const TextParams params{{QStringLiteral("name"), name}, {QStringLiteral("award"), award}};
    const QString text =
        i18n::tr(lang, campaign ? QStringLiteral("poster_campaign_text") : QStringLiteral("poster_voted_text"), params);
    return text + QLatin1Char(' ') + link;
}

bool isImageAddress(const QString &address)
{
    // Strict mode makes a malformed address invalid instead of repairing it. A relative path such
    // as "img/a.png" parses, but has no host or scheme and is refused below.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace poster
