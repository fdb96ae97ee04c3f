/*
 * Turns a member's JSON into status tests, a line of text and the form fields of the three member
 * writes. Nothing is kept between calls: the caller passes in the token, the member and the text
 * lookup. All three writes share one path, so the form_action field is what tells them apart.
 */
#include "ui/organizer_screens/members/members_rules.h"

#include "core/fields.h"

namespace members_rules {

namespace {

QPair<QString, QString> field(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), value};
}

} // namespace

bool passes(const QJsonObject &member, const QString &filter)
{
    // The match is exact, so a member with a status such as "blocked" appears under "all" and
    // under no other filter.
    return filter == QLatin1String("all") || fields::text(member, "status") == filter;
}

bool registered(const QJsonObject &member)
{
    return fields::text(member, "status") == QLatin1String("registered");
}

QString line(const QJsonObject &member, const std::function<QString(const QString &)> &t)
{
    QStringList parts;
    const QString phone = fields::text(member, "phone");
    if (!phone.isEmpty())
        parts.append(phone);
    const QString status = fields::text(member, "status");
    // A status the program has no text for shows as the service wrote it.
    parts.append(status == QLatin1String("registered") || status == QLatin1String("pending") ? t(status) : status);
    if (fields::flag(member, "voted"))
        parts.append(t(QStringLiteral("voted")));
    // A missing status or an empty text would leave two separators in a row. With phone "555", no
    // status and a vote, the line is "555 · " and the voted text.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

Params changeStatus(const QString &csrf, const QJsonObject &member, const QString &status)
{
    // Only the status is new; name, phone and email are sent back as they were last loaded.
    return {field("csrf_token", csrf),
            field("form_action", QStringLiteral("update_status")),
            field("member_id", fields::text(member, "id")),
            field("status", status),
            field("name", fields::text(member, "name")),
            field("phone", fields::text(member, "phone")),
            field("email", fields::text(member, "email"))};
}

Params remove(const QString &csrf, const QJsonObject &member)
{
    return {field("csrf_token", csrf), field("form_action", QStringLiteral("delete_member")),
            field("member_id", fields::text(member, "id"))};
}

Params add(const QString &csrf, const QString &name, const QString &phone, const QString &email, bool allowNow)
{
    // Text that is empty after trimming is still sent as a field; nothing is refused here.
    Params out{field("csrf_token", csrf), field("form_action", QStringLiteral("add_member")),
               field("name", name.trimmed()), field("phone", phone.trimmed()), field("email", email.trimmed())};
    // Off is expressed by leaving the field out, not by sending "0".
    if (allowNow)
        out.append(field("allow_now", QStringLiteral("1")));
    return out;
}

} // namespace members_rules
