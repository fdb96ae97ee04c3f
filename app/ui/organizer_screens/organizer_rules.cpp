/*
 * Turns plain values and the room's JSON into what the dashboard shows, keeping no state that
 * changes between calls. The layout functions step with the width or grow with the text scale,
 * while the room functions decide by its type, phase and dates and come back empty when there is
 * nothing to show. `toolIcon` and `toolRoute` look a key up in one fixed table.
 */
#include "ui/organizer_screens/organizer_rules.h"

#include "core/fields.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace organizer_rules {

QString twoLines(const QString &label)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = label.trimmed().split(space, Qt::SkipEmptyParts);
    // The label goes back untouched here, while a split label has its runs of spaces reduced to
    // one.
    if (words.size() < 2)
        return label;
    qsizetype bestAt = 1;
    // Below zero until the first split is measured, so that one is taken whatever its length.
    qsizetype bestCost = -1;
    // "Check in tickets" costs 10 when split after "Check" (5 and 10 characters) and 8 after "in"
    // (8 and 7), so it becomes "Check in" over "tickets".
    for (qsizetype i = 1; i < words.size(); ++i) {
        const qsizetype left = words.mid(0, i).join(QLatin1Char(' ')).size();
        const qsizetype right = words.mid(i).join(QLatin1Char(' ')).size();
        const qsizetype cost = std::max(left, right);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            bestAt = i;
        }
    }
    return words.mid(0, bestAt).join(QLatin1Char(' ')) + QLatin1Char('\n') + words.mid(bestAt).join(QLatin1Char(' '));
}

int statColumns(double width)
{
    if (width >= 900)
        return 6;
    return width >= 380 ? 3 : 2;
}

int toolColumns(double width)
{
    // At 900 this gives floor(868 / 150) = 5, as many as the step below, and the cap of 1232 holds
    // wider screens at 1200 / 150 = 8.
    if (width >= 900)
        return std::max(1, static_cast<int>(std::floor((std::min(width, 1232.0) - 32) / 150)));
    if (width >= 560)
        return 5;
    return width >= 440 ? 4 : 3;
}

double statRowHeight(double textScale)
{
    // A fixed part and one that grows with the text: 86 at scale 1, 117 at 1.5.
    return 24 + 62 * textScale;
}

double toolRowHeight(double textScale)
{
    return 76 + 36 * textScale;
}

std::optional<VotingLine> votingLine(const QJsonObject &room)
{
    const QJsonValue end = room.value(QLatin1String("voting_end"));
    // Decided by the closing date alone, so a room with only an opening date has no line.
    if (end.isNull() || end.isUndefined())
        return std::nullopt;
    const QString phase = fields::text(room, "phase");
    if (phase == QLatin1String("voting") || phase == QLatin1String("ended"))
        return VotingLine{QStringLiteral("voting_ends"), end};
    return VotingLine{QStringLiteral("voting_opens"), room.value(QLatin1String("voting_start"))};
}

std::optional<QString> shareText(const QJsonObject &room)
{
    const QJsonValue link = room.value(QLatin1String("link"));
    if (fields::text(room, "type") != QLatin1String("public") || link.isNull() || link.isUndefined())
        return std::nullopt;
    return fields::text(room, "name") + QLatin1Char('\n') + fields::text(link);
}

QVariantMap presentation(const QJsonObject &room)
{
    if (fields::text(room, "type") != QLatin1String("public"))
        return {{QStringLiteral("kind"), QStringLiteral("election")}};
    const QString award = fields::text(room, "award");
    if (award.isEmpty())
        return {};
    return {{QStringLiteral("kind"), QStringLiteral("award")}, {QStringLiteral("itemId"), award}};
}

QList<Counter> counters(bool publicRoom)
{
    // Only the first and fourth labels depend on the room's kind; the fields read from `numbers`
    // are the same for both.
    return {
        {publicRoom ? QStringLiteral("t_voters") : QStringLiteral("members"), QStringLiteral("members")},
        {QStringLiteral("registered"), QStringLiteral("registered")},
        {QStringLiteral("voted"), QStringLiteral("voted")},
        {publicRoom ? QStringLiteral("t_categories") : QStringLiteral("positions"), QStringLiteral("positions")},
        {QStringLiteral("candidates"), QStringLiteral("candidates")},
        {QStringLiteral("pending_nominees"), QStringLiteral("pending_nominees")},
    };
}

namespace {

// Bare pointers, so the entries must be string literals, which live as long as the program.
struct Tool
{
    const char *icon;
    const char *route;
};

const QHash<QString, Tool> &tools()
{
    // The tools the program has screens for open them by route (once the screen exists); the others are
    // pages of the service's site.
    static const QHash<QString, Tool> table{
        {QStringLiteral("live"), {"tv", ""}},
        {QStringLiteral("results"), {"bar_chart", "results"}},
        {QStringLiteral("positions"), {"sell", "positions"}},
        {QStringLiteral("categories"), {"sell", "positions"}},
        {QStringLiteral("timeline"), {"event", "timeline"}},
        {QStringLiteral("members"), {"group", "members"}},
        {QStringLiteral("decisions"), {"balance", "orgDecisions"}},
        {QStringLiteral("nominees"), {"person_pin", "nominees"}},
        {QStringLiteral("voters"), {"group", "awardVoters"}},
        {QStringLiteral("meeting"), {"groups", "meeting"}},
        {QStringLiteral("tickets"), {"confirmation_number", "checkIn"}},
        {QStringLiteral("subscriptions"), {"workspace_premium", "plans"}},
        {QStringLiteral("reports"), {"description", ""}},
        {QStringLiteral("downloads"), {"download", ""}},
        {QStringLiteral("admins"), {"admin_panel_settings", ""}},
        {QStringLiteral("referrals"), {"card_giftcard", ""}},
        {QStringLiteral("settings"), {"settings", ""}},
    };
    return table;
}

} // namespace

QString toolIcon(const QString &key)
{
    // A key the table lacks gets the general icon "apps", so a tool new to the program still has
    // one.
    const auto found = tools().constFind(key);
    return QLatin1String(found == tools().constEnd() ? "apps" : found->icon);
}

QString toolRoute(const QString &key)
{
    // An unknown key gives an empty route, like the site's tools, so `OrganizerHome::open` falls
    // back to the page that came with the tool.
    const auto found = tools().constFind(key);
    return found == tools().constEnd() ? QString() : QString::fromLatin1(found->route);
}

} // namespace organizer_rules
