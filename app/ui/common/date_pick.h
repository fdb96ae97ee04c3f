#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the date-and-time picker of the organizer screens, and the form in which those screens
// send a date-time to the service.
namespace date_pick {

// A local date-time as the service's forms take it: "2026-03-05T14:07" (the year unpadded, no seconds, no
// zone).
QString webTime(const QDateTime &moment);

// Where the picker starts: the given value, or else today at the next whole hour (23:30 gives 00:00 of the
// next day).
QDateTime startValue(const QDateTime &now, const std::optional<QDateTime> &start);

// The days that can be picked: from 1 January of last year to 1 January three years ahead.
struct Range
{
    QDate first;
    QDate last;
};
Range range(const QDate &today);
// The date moved into the range (a start value outside it shows the nearest end).
QDate clamp(const QDate &date, const Range &range);

// The arrow keys move the selection by days (a week up and down), Page Up and Page Down by months. A month
// move keeps the day where the month has it, else takes the month's last day; every move stops at the
// range's ends.
QDate moveDays(const QDate &date, int days, const Range &range);
QDate moveMonths(const QDate &date, int months, const Range &range);
// Whether a month (its first day given) has a day in the range.
bool monthInRange(const QDate &month, const Range &range);

// The 42 days of a month's sheet: six weeks from the Monday on or before the 1st.
QList<QDate> monthCells(int year, int month);

// "Machi 2026" / "March 2026".
QString monthTitle(const QString &lang, int year, int month);
// The short names of the days from Monday on, as the sheet's column heads.
QStringList weekdayHeads(const QString &lang);
// A day as a screen reader reads it: "Alhamisi, 5 Machi 2026" / "Thursday, March 5, 2026".
QString dayName(const QString &lang, const QDate &date);

// A value of a clock field moved by `step` and wrapped round (23 + 1 hours is 0).
int wrap(int value, int step, int count);
// A clock field's value after a digit was typed: `typed` is what was typed into the field so far; the
// result is at most `count` - 1.
int typeDigit(int typed, int digit, int count);

} // namespace date_pick
