/*
 * Decides which voters a chip shows, which actions a voter's menu offers and which ids a mass
 * reminder covers, and builds the form fields of the writes. Nothing here keeps state: each
 * function works from its arguments alone. The status "registered" is what makes a voter count as
 * allowed in both the menu and the reminder, so the two must change together.
 */
#include "ui/organizer_screens/award_voters/award_voters_rules.h"

#include "core/fields.h"

namespace award_voters_rules {

// The screen accepts only these keys as a filter. A new key also needs its own case in matches, or
// its chip will show everyone.
QStringList filters()
{
    return {QStringLiteral("all"), QStringLiteral("registered"), QStringLiteral("pending"), QStringLiteral("voted")};
}

QString filterLabelKey(const QString &filter)
{
    if (filter == QLatin1String("registered"))
        return QStringLiteral("v_allowed");
    if (filter == QLatin1String("pending"))
        return QStringLiteral("v_blocked");
    return filter;
}

bool matches(const QJsonObject &voter, const QString &filter)
{
    if (filter == QLatin1String("registered") || filter == QLatin1String("pending"))
        return fields::text(voter, "status") == filter;
    if (filter == QLatin1String("voted"))
        return fields::flag(voter, "voted");
    return true;
}

// Any status other than exactly "registered" counts as blocked here, even an empty one. A
// registered voter who has not voted gets block, remind and remove; a pending one who has voted
// gets only allow_vote.
QStringList menuKeys(const QString &status, bool voted)
{
    const bool allowed = status == QLatin1String("registered");
    QStringList keys;
    if (!allowed)
        keys << QStringLiteral("allow_vote");
    else
        keys << QStringLiteral("block");
    if (allowed && !voted)
        keys << QStringLiteral("remind");
    if (!voted)
        keys << QStringLiteral("remove");
    return keys;
}

QStringList reminderIds(const QList<QJsonObject> &voters)
{
    QStringList ids;
    for (const QJsonObject &v : voters) {
        if (!fields::flag(v, "voted") && fields::text(v, "status") == QLatin1String("registered"))
            ids << fields::text(v, "id");
    }
    return ids;
}

Params bulk(const QString &bulkAction, const QStringList &ids, const QString &csrf)
{
    return {{QStringLiteral("action"), QStringLiteral("bulk_action")},
            {QStringLiteral("bulk_action"), bulkAction},
            {QStringLiteral("voter_ids"), ids.join(QLatin1Char(','))},
            {QStringLiteral("csrf_token"), csrf}};
}

Params remove(const QString &id, const QString &csrf)
{
    return {{QStringLiteral("action"), QStringLiteral("delete_voter")},
            {QStringLiteral("voter_id"), id},
            {QStringLiteral("csrf_token"), csrf}};
}

Params add(const QString &name, const QString &phone, const QString &email, bool invite, const QString &csrf)
{
    Params out{{QStringLiteral("action"), QStringLiteral("add_voter")},
               {QStringLiteral("csrf_token"), csrf},
               {QStringLiteral("name"), name.trimmed()},
               {QStringLiteral("phone"), phone.trimmed()},
               {QStringLiteral("email"), email.trimmed()}};
    // Without an invitation the field is left out altogether, not sent as "0".
    if (invite)
        out.append({QStringLiteral("send_invite"), QStringLiteral("1")});
    return out;
}

} // namespace award_voters_rules
