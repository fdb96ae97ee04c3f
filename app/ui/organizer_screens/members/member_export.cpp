/*
 * Builds a CSV file from member objects, with its header and fixed words in the given language,
 * and leaves the file format and the name's pattern to the shared csv helpers.
 */
#include "ui/organizer_screens/members/member_export.h"

#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/csv.h"

namespace member_export {

namespace {

QString t(const QString &lang, const char *key)
{
    return i18n::tr(lang, QString::fromLatin1(key));
}

} // namespace

QByteArray csv(const QString &lang, const QList<QJsonObject> &members)
{
    // Header and cells match by position only, so a column added or moved here needs the same
    // change in the row below.
    QList<QStringList> lines{{t(lang, "export_name"), t(lang, "export_phone"), t(lang, "export_email"),
                              t(lang, "export_status"), t(lang, "export_voted")}};
    const QString yes = t(lang, "yes");
    const QString no = t(lang, "no");
    for (const QJsonObject &m : members) {
        const QString status = fields::text(m, "status");
        // Only the two known statuses are looked up as text keys. "pending" is translated, while a
        // status such as "blocked" is written as it came.
        lines.append(QStringList{fields::text(m, "name"), fields::text(m, "phone"), fields::text(m, "email"),
                                 status == QLatin1String("registered") || status == QLatin1String("pending")
                                     ? i18n::tr(lang, status)
                                     : status,
                                 fields::flag(m, "voted") ? yes : no});
    }
    return csv::file(lines);
}

QString fileName(const QString &lang, const QString &roomCode, const QDate &day)
{
    return csv::fileName(t(lang, "t_members"), roomCode, day, QStringLiteral("csv"));
}

} // namespace member_export
