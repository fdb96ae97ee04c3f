/*
 * Turns raw numbers and service timestamps into display text. Both date writers go through
 * parseDateTime, so they accept the same inputs and work in local time, and they answer unreadable
 * input with an empty string, while the number writers answer infinity and NaN with "0".
 */
#include "ui/common/formats.h"

#include "core/i18n.h"

#include <QRegularExpression>

#include <cmath>

namespace formats {

QString fmtNum(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("0");
    // Written from the double itself: a count past what 64 bits hold is still shown whole.
    const double whole = std::trunc(std::abs(number));
    const QString digits = QString::number(whole, 'f', 0);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 that
        // is before index 1 (six left) and index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    // The sign depends on the truncated value too, so -0.4 gives "0" and not "-0".
    return number < 0 && whole > 0 ? QLatin1Char('-') + grouped : grouped;
}

std::optional<QDateTime> parseDateTime(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // The pattern requires a time of day, so a bare date is refused; it checks digits only, and a
    // month 13 is left to isValid below.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}(:?\d{2})?)?$)"));
    QString text = value.toString().trimmed();
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    // The match guarantees ten date characters first, so index 10 is the separator.
    text[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

QString dateTime(const QString &lang, const QVariant &value)
{
    const std::optional<QDateTime> moment = parseDateTime(value);
    if (!moment)
        return {};
    const QDate date = moment->date();
    const QTime time = moment->time();
    const QString minutes = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (lang == QLatin1String("sw")) {
        static const char *const months[] = {"Januari", "Februari", "Machi",    "Aprili", "Mei",     "Juni",
                                             "Julai",   "Agosti",   "Septemba", "Oktoba", "Novemba", "Desemba"};
        return QStringLiteral("%1 %2 %3, %4:%5")
            .arg(date.day())
            .arg(QLatin1String(months[date.month() - 1]))
            .arg(date.year())
            .arg(time.hour(), 2, 10, QLatin1Char('0'))
            .arg(minutes);
    }
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours 0 and 12 both show as 12, and 14 shows as 2.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1 %2, %3 %4:%5 %6")
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.day())
        .arg(date.year())
        .arg(hour12)
        .arg(minutes)
        .arg(time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString timeLeft(const QString &lang, const QVariant &value, const QDateTime &now)
{
    const std::optional<QDateTime> moment = parseDateTime(value);
    if (!moment)
        return {};
    // Dates are compared, not elapsed hours: 23:00 to 01:00 the next day counts as one day, and a
    // past moment gives zero or less.
    const qint64 days = now.toLocalTime().date().daysTo(moment->date());
    if (days < 1)
        return i18n::tr(lang, QStringLiteral("ends_today"));
    if (days == 1)
        return i18n::tr(lang, QStringLiteral("ends_tomorrow"));
    return i18n::tr(lang, QStringLiteral("days_left"), {{QStringLiteral("n"), days}});
}

QString percentText(double percent)
{
    if (!std::isfinite(percent))
        return QStringLiteral("0");
    // Negative zero equals 0 and is replaced, which keeps "-0" off the screen.
    if (percent == std::trunc(percent))
        return QString::number(percent == 0 ? 0.0 : percent, 'f', 0);
    return QString::number(percent, 'f', 1);
}

} // namespace formats
