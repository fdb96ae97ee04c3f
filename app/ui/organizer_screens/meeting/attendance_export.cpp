/*
 * Builds the attendance file's content and name from the meeting's answer and a language, keeping
 * nothing between calls. The proxies are first indexed by giver, and then both member lists go
 * through the same row builder, which looks each member up in that index.
 */
#include "ui/organizer_screens/meeting/attendance_export.h"

#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/csv.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"

#include <QHash>

namespace attendance_export {

namespace {

QString t(const QString &lang, const char *key)
{
    return i18n::tr(lang, QString::fromLatin1(key));
}

} // namespace

QByteArray csv(const QString &lang, const QJsonObject &meetingAnswer)
{
    QHash<qint64, QString> holderOf; // giver id -> holder's name
    // If a giver appears twice, the later proxy replaces the earlier one.
    for (const QJsonObject &proxy : fields::objects(meetingAnswer, "proxies"))
        holderOf.insert(fields::whole(proxy, "giver_id"), fields::text(proxy, "holder"));

    QList<QStringList> lines{
        {t(lang, "export_name"), t(lang, "export_phone"), t(lang, "export_attendance"), t(lang, "export_by_proxy")}};
    const auto add = [&](const char *list, const char *status) {
        for (const QJsonObject &m : fields::objects(meetingAnswer, list)) {
            // A member without a proxy gets an empty last cell, because value() returns an empty
            // string for an unknown id. With a proxy from giver 7 to "Asha", the row of member 7
            // ends in "Asha".
            lines.append(QStringList{meeting_rules::memberName(m), fields::text(m, "phone"), t(lang, status),
                                     holderOf.value(fields::whole(m, "id"))});
        }
    };
    add("present_list", "export_present");
    add("absent_list", "export_absent");
    return csv::file(lines);
}

QString fileName(const QString &lang, const QString &roomCode, const QDate &day)
{
    return csv::fileName(t(lang, "mt_attendance"), roomCode, day, QStringLiteral("csv"));
}

} // namespace attendance_export
