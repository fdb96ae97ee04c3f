/*
 * Does the calendar and clock arithmetic of the picker without keeping any state: the caller
 * passes in the current day or time, the range and the language. Moves by days or months end in
 * clamp(), so they cannot leave the range. Names come from fixed tables, and a language other than
 * "sw" gets the English ones.
 */
#include "ui/common/date_pick.h"

#include <algorithm>

namespace date_pick {

namespace {

const char *const swMonths[] = {"Januari", "Februari", "Machi",    "Aprili", "Mei",     "Juni",
                                "Julai",   "Agosti",   "Septemba", "Oktoba", "Novemba", "Desemba"};
const char *const enMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
// Monday first.
const char *const swDays[] = {"Jumatatu", "Jumanne", "Jumatano", "Alhamisi", "Ijumaa", "Jumamosi", "Jumapili"};
const char *const enDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

bool swahili(const QString &lang)
{
    return lang == QLatin1String("sw");
}

} // namespace

QString webTime(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return QStringLiteral("%1-%2-%3T%4:%5")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QDateTime startValue(const QDateTime &now, const std::optional<QDateTime> &start)
{
    if (start && start->isValid())
        return *start;
    // The next hour is taken even on the hour itself: 14:00 gives 15:00. From 23:00 on this is 24,
    // which QTime does not accept, hence the step to the next day.
    const int hour = now.time().hour() + 1;
    if (hour == 24)
        return QDateTime(now.date().addDays(1), QTime(0, 0));
    return QDateTime(now.date(), QTime(hour, 0));
}

Range range(const QDate &today)
{
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 3, 1, 1)};
}

QDate clamp(const QDate &date, const Range &range)
{
    // An invalid date has no nearest end, so it becomes the first day of the range. The range
    // itself must run from the earlier to the later day, as std::clamp requires.
    if (!date.isValid())
        return range.first;
    return std::clamp(date, range.first, range.last);
}

QDate moveDays(const QDate &date, int days, const Range &range)
{
    return clamp(date.addDays(days), range);
}

// The original day is not remembered across moves: 31 March goes to 30 April, and from there to 30
// May.
QDate moveMonths(const QDate &date, int months, const Range &range)
{
    // QDate::addMonths keeps the day or takes the month's last one.
    return clamp(date.addMonths(months), range);
}

bool monthInRange(const QDate &month, const Range &range)
{
    // One shared day is enough. With a range that ends on 1 January 2029, January 2029 counts and
    // February 2029 does not.
    const QDate first(month.year(), month.month(), 1);
    const QDate last(month.year(), month.month(), first.daysInMonth());
    return last >= range.first && first <= range.last;
}

QList<QDate> monthCells(int year, int month)
{
    const QDate first(year, month, 1);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this goes back 0 to 6 days. 1 March
    // 2026 is a Sunday: 1 - 7 = -6 gives Monday 23 February. Six weeks hold even the longest case,
    // 6 days before the 1st plus 31.
    const QDate start = first.addDays(1 - first.dayOfWeek());
    QList<QDate> cells;
    cells.reserve(42);
    for (int i = 0; i < 42; ++i)
        cells.append(start.addDays(i));
    return cells;
}

QString monthTitle(const QString &lang, int year, int month)
{
    const char *const *names = swahili(lang) ? swMonths : enMonths;
    // The month is forced into 1 to 12 so that the index stays inside the table.
    return QStringLiteral("%1 %2").arg(QLatin1String(names[std::clamp(month, 1, 12) - 1])).arg(year);
}

QStringList weekdayHeads(const QString &lang)
{
    // Swahili names all but two begin with "Juma"; their own part tells them apart.
    static const QStringList sw{QStringLiteral("Jtt"), QStringLiteral("Jnn"), QStringLiteral("Jtn"),
                                QStringLiteral("Alh"), QStringLiteral("Iju"), QStringLiteral("Jms"),
                                QStringLiteral("Jpl")};
    static const QStringList en{QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
                                QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su")};
    return swahili(lang) ? sw : en;
}

QString dayName(const QString &lang, const QDate &date)
{
    if (!date.isValid())
        return {};
    const int weekday = date.dayOfWeek() - 1;
    if (swahili(lang)) {
        return QStringLiteral("%1, %2 %3 %4")
            .arg(QLatin1String(swDays[weekday]))
            .arg(date.day())
            .arg(QLatin1String(swMonths[date.month() - 1]))
            .arg(date.year());
    }
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QLatin1String(enDays[weekday]), QLatin1String(enMonths[date.month() - 1]))
        .arg(date.day())
        .arg(date.year());
}

int wrap(int value, int step, int count)
{
    if (count <= 0)
        return 0;
    // In C++ the remainder of a negative number is negative, so `count` is added before the second
    // remainder: minute 0 moved by -1 gives -1, then 59.
    return ((value + step) % count + count) % count;
}

int typeDigit(int typed, int digit, int count)
{
    if (typed >= 0) {
        // A negative `typed` means nothing was typed yet. For hours, 1 then 7 joins to 17, while 2
        // then 7 would be 27, so the field starts over with 7.
        const int joined = typed * 10 + digit;
        if (joined < count)
            return joined;
    }
    return digit < count ? digit : 0;
}

} // namespace date_pick
