/*
 * Maps a room's dates between the service's form and the screen's, and builds the fields a save
 * posts. The list from dateNames drives both missing and save, so the check and the post cover the
 * same dates in the same order. No state is kept between calls: the caller holds the Dates and has
 * to find missing empty before it calls save, which does not check them again.
 */
#include "ui/organizer_screens/timeline/timeline_rules.h"

#include "ui/common/date_pick.h"

#include <QRegularExpression>

namespace timeline_rules {

QStringList dateNames(bool publicRoom)
{
    if (publicRoom)
        return {QStringLiteral("voting_start"), QStringLiteral("voting_end")};
    return {QStringLiteral("proposal_start"), QStringLiteral("proposal_end"), QStringLiteral("voting_start"),
            QStringLiteral("voting_end")};
}

QString roomField(const QString &dateName)
{
    if (dateName == QLatin1String("proposal_start"))
        return QStringLiteral("nomination_start");
    if (dateName == QLatin1String("proposal_end"))
        return QStringLiteral("nomination_end");
    // The voting dates have the same name on both sides, so only the nomination pair is
    // translated.
    return dateName;
}

QString labelKey(const QString &dateName)
{
    if (dateName == QLatin1String("proposal_start"))
        return QStringLiteral("opens");
    if (dateName == QLatin1String("proposal_end"))
        return QStringLiteral("closes");
    if (dateName == QLatin1String("voting_start"))
        return QStringLiteral("voting_opens");
    return QStringLiteral("voting_ends");
}

bool opensPeriod(const QString &dateName)
{
    return dateName.endsWith(QLatin1String("_start"));
}

std::optional<QDateTime> readRoomDate(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined() || value.isArray() || value.isObject())
        return std::nullopt;
    // A number or a boolean is turned into text here and then fails the pattern, so it counts as
    // no date.
    const QString text = value.isString() ? value.toString().trimmed() : value.toVariant().toString();
    // The date and time as written; whatever follows the seconds (a fraction, "Z", "+03:00") is not read.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?"
                       "(?:Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    // The pattern only counts digits, so 2025-02-30 or 25:00 gets this far and is turned away
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Built as local time from the digits: "2025-03-01T09:30:00Z" becomes 09:30 local time.
    return QDateTime(date, time);
}

QStringList missing(bool publicRoom, const Dates &dates)
{
    QStringList out;
    for (const QString &name : dateNames(publicRoom)) {
        // A name that is not in the hash gives a default QDateTime, which is invalid, so absent
        // and invalid dates count alike.
        if (!dates.value(name).isValid())
            out.append(name);
    }
    return out;
}

Write save(bool publicRoom, const QString &dir, const QString &csrf, const Dates &dates)
{
    Write write;
    write.path = dir + QStringLiteral("/timeline");
    write.fields.append({QStringLiteral("csrf_token"), csrf});
    for (const QString &name : dateNames(publicRoom))
        write.fields.append({name, date_pick::webTime(dates.value(name))});
    if (publicRoom)
        write.fields.append({QStringLiteral("save_timeline"), QStringLiteral("1")});
    return write;
}

} // namespace timeline_rules
