/*
 * Builds the posts that change a room's positions, and the short texts that list them. Public
 * rooms keep categories and other rooms keep positions, each with its own path and field names, so
 * each write function branches on the room's type and returns a `Write` for the caller to send.
 * Nothing is sent or stored here.
 */
#include "ui/organizer_screens/positions/positions_rules.h"

#include "core/fields.h"

#include <QHash>

using namespace fields;

namespace positions_rules {

namespace {

const QString categoriesPath = QStringLiteral("padmin/categories");
const QString positionsPath = QStringLiteral("admin/edit_positions");

QPair<QString, QString> field(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), value};
}

} // namespace

// A category post names its operation in `action`; a position post shows it by which field is
// present, here `add_position`. The same split holds for renaming and removing.
Write add(bool publicRoom, const QString &csrf, const QString &name)
{
    if (publicRoom)
        return {categoriesPath,
                false,
                {field("csrf_token", csrf), field("action", QStringLiteral("add_category")), field("name", name),
                 field("description", QString())}};
    return {positionsPath,
            true,
            {field("csrf_token", csrf), field("add_position", QStringLiteral("1")), field("position_name", name)}};
}

Write rename(bool publicRoom, const QString &csrf, const QJsonObject &position, const QString &name)
{
    const QString id = text(position, "id");
    if (publicRoom) {
        // `active` false hides the category from voters; null or absent counts as shown.
        const bool hidden = position.value(QLatin1String("active")) == QJsonValue(false);
        // The edit carries the description and status along with the new name, both taken from the
        // category as loaded, so a hidden category is sent as inactive rather than shown again by
        // a rename.
        return {categoriesPath,
                false,
                {field("csrf_token", csrf), field("action", QStringLiteral("edit_category")), field("category_id", id),
                 field("name", name), field("description", text(position, "description")),
                 field("status", hidden ? QStringLiteral("inactive") : QStringLiteral("active"))}};
    }
    return {positionsPath,
            true,
            {field("csrf_token", csrf), field("edit_position", QStringLiteral("1")), field("position_id", id),
             field("position_name", name)}};
}

Write remove(bool publicRoom, const QString &csrf, const QJsonObject &position)
{
    // The id alone tells which entry goes; the name is not sent.
    const QString id = text(position, "id");
    if (publicRoom)
        return {
            categoriesPath,
            false,
            {field("csrf_token", csrf), field("action", QStringLiteral("delete_category")), field("category_id", id)}};
    return {positionsPath,
            true,
            {field("csrf_token", csrf), field("delete_position", QStringLiteral("1")), field("position_id", id)}};
}

Write applyTemplate(bool publicRoom, const QString &csrf, const QStringList &names)
{
    // Here both kinds of room share the same fields, and only the path differs.
    Write write{publicRoom ? categoriesPath : positionsPath,
                true,
                {field("csrf_token", csrf), field("template_action", QStringLiteral("apply_names"))}};
    // Each name gets its index in the key, in list order: "Chair" and "Secretary" go as names[0]
    // and names[1]. An empty list adds no name fields.
    for (qsizetype i = 0; i < names.size(); ++i)
        write.fields.append({QStringLiteral("names[%1]").arg(i), names.at(i)});
    return write;
}

QString detailLine(const QJsonObject &position, const std::function<QString(const QString &, qint64)> &t)
{
    // The approved count is shown even at 0, while the parts below appear only when they apply.
    // With 3 approved, 2 pending and `active` false the line has three parts.
    QStringList parts{t(QStringLiteral("candidates_n"), qint64(number(position, "approved")))};
    const qint64 pending = qint64(number(position, "pending"));
    if (pending > 0)
        parts.append(t(QStringLiteral("pending_n"), pending));
    // Compared with a JSON false, so an absent or null `active` does not mark the entry hidden.
    // The 0 only fills the count argument.
    if (position.value(QLatin1String("active")) == QJsonValue(false))
        parts.append(t(QStringLiteral("hidden"), 0));
    return parts.join(QStringLiteral(" · "));
}

QString namesLine(const QStringList &names)
{
    // Three names or fewer are shown whole; with four or more, the first three are followed by
    // dots. An empty list gives an empty line.
    QString line = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() >= 4)
        line += QStringLiteral("...");
    return line;
}

QString templateIcon(const QString &name)
{
    // The table is built on the first call and kept. A name missing from it gets the "sell" icon,
    // so a new template still shows one.
    static const QHash<QString, QString> icons{
        {QStringLiteral("fa-music"), QStringLiteral("music_note")},
        {QStringLiteral("fa-graduation-cap"), QStringLiteral("school")},
        {QStringLiteral("fa-school"), QStringLiteral("school")},
        {QStringLiteral("fa-store"), QStringLiteral("storefront")},
        {QStringLiteral("fa-briefcase"), QStringLiteral("work")},
        {QStringLiteral("fa-crown"), QStringLiteral("emoji_events")},
        {QStringLiteral("fa-futbol"), QStringLiteral("sports_soccer")},
        {QStringLiteral("fa-users"), QStringLiteral("groups")},
        {QStringLiteral("fa-piggy-bank"), QStringLiteral("savings")},
        {QStringLiteral("fa-chalkboard-user"), QStringLiteral("co_present")},
        {QStringLiteral("fa-hands-praying"), QStringLiteral("volunteer_activism")},
    };
    return icons.value(name, QStringLiteral("sell"));
}

QStringList templateNames(const QJsonObject &tpl)
{
    QStringList names;
    // If `names` is absent or not an array, `toArray` gives an empty one and the result is an
    // empty list.
    for (const QJsonValue &name : tpl.value(QLatin1String("names")).toArray())
        names.append(text(name));
    return names;
}

} // namespace positions_rules
