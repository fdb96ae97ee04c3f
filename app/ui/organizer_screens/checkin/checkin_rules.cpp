/*
 * Builds the post of a ticket check and turns its answer into what is shown: a state, a heading,
 * lines of text, a bar's fill and the recent list. answerOfFailure gives a failed check the same
 * shape as an ordinary answer, so stateOf can read both. No function keeps state, and translated
 * texts come through the callback the caller passes in.
 */
#include "ui/organizer_screens/checkin/checkin_rules.h"

#include "core/fields.h"
#include "ui/common/formats.h"

namespace checkin_rules {

Params checkFields(const QString &csrf, const QString &code)
{
    return {{QStringLiteral("csrf_token"), csrf},
            {QStringLiteral("action"), QStringLiteral("check_in")},
            {QStringLiteral("tab"), QStringLiteral("checkin")},
            {QStringLiteral("ajax"), QStringLiteral("1")},
            {QStringLiteral("code"), code.trimmed()}};
}

QJsonObject answerOfFailure(const ApiException &error)
{
    QJsonObject answer = error.body;
    // Only a body with a string state is a verdict on the ticket. Anything else is replaced whole,
    // so no field of an unrelated answer is carried along.
    if (!answer.value(QLatin1String("state")).isString()) {
        return QJsonObject{{QStringLiteral("state"), QStringLiteral("unsure")},
                           {QStringLiteral("message"), error.message}};
    }
    // A verdict that came without words takes the failure's message and keeps its other fields.
    if (fields::text(answer, "message").isEmpty())
        answer.insert(QStringLiteral("message"), error.message);
    return answer;
}

QString stateOf(const QJsonObject &answer)
{
    const QJsonValue state = answer.value(QLatin1String("state"));
    if (!state.isString())
        return QStringLiteral("unsure");
    const QString s = state.toString();
    if (s == QLatin1String("valid") || s == QLatin1String("used") || s == QLatin1String("unsure"))
        return s;
    // An unfamiliar word such as "expired" is still a verdict and reads as invalid; only a missing
    // or non-string state is unsure.
    return QStringLiteral("invalid");
}

QString headingKey(const QString &state)
{
    if (state == QLatin1String("valid"))
        return QStringLiteral("ck_valid");
    if (state == QLatin1String("used"))
        return QStringLiteral("ck_used");
    if (state == QLatin1String("unsure"))
        return QStringLiteral("ck_unsure");
    return QStringLiteral("ck_invalid");
}

QString tierText(const QJsonValue &tier, const std::function<QString(const QString &)> &t)
{
    const QString kind = fields::text(tier);
    return kind == QLatin1String("Normal") ? t(QStringLiteral("tier_normal")) : kind;
}

QString holderLine(const QJsonObject &entry, const std::function<QString(const QString &)> &t)
{
    const QString name = fields::text(entry, "name");
    if (name.isEmpty())
        return {};
    const QString kind = tierText(entry.value(QLatin1String("tier")), t);
    return kind.isEmpty() ? name : name + QStringLiteral(" · ") + kind;
}

QString eventLine(const QString &lang, const QJsonObject &event)
{
    QStringList parts;
    const QString venue = fields::text(event, "venue");
    if (!venue.isEmpty())
        parts << venue;
    const QString date = formats::dateTime(lang, event.value(QLatin1String("date")).toVariant());
    if (!date.isEmpty())
        parts << date;
    return parts.join(QStringLiteral(" · "));
}

// Divides as double, since whole-number division would give 0 for any part: 30 of 120 gives 0.25.
// A count above the total, such as 130 of 120, is held at 1.
double fill(qint64 used, qint64 total)
{
    if (total <= 0)
        return 0;
    return std::clamp(double(used) / double(total), 0.0, 1.0);
}

QString timeOfDay(const QString &lang, const QJsonValue &at)
{
    const std::optional<QDateTime> moment = formats::parseDateTime(at.toVariant());
    if (!moment)
        return {};
    const QTime time = moment->time();
    const QString minutes = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (lang == QLatin1String("sw"))
        return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(minutes);
    // Hours 0 and 12 both leave 0 and are written as 12: 00:05 becomes "12:05 AM", 12:30 becomes
    // "12:30 PM".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(minutes, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// The new entry takes the first of eight places, so a list that already holds eight loses its last
// one. The list passed in is left unchanged.
QJsonArray admitted(const QJsonArray &recent, const QJsonObject &answer)
{
    QJsonArray out{QJsonObject{{QStringLiteral("code"), answer.value(QLatin1String("code"))},
                               {QStringLiteral("tier"), answer.value(QLatin1String("tier"))},
                               {QStringLiteral("name"), answer.value(QLatin1String("name"))}}};
    for (const QJsonValue &entry : recent) {
        if (out.size() >= 8)
            break;
        out.append(entry);
    }
    return out;
}

} // namespace checkin_rules
