#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// How the program writes numbers, dates and the time left, the same on every screen.
namespace formats {

// The whole part (cut toward zero) with "," between groups of three digits: 1234567 -> "1,234,567".
QString fmtNum(double number);

// A date and time as the service writes it (ISO-8601, "T" or a space between date and time, with or
// without a zone), in local time. Nothing for any other text.
std::optional<QDateTime> parseDateTime(const QVariant &value);

// "1 Machi 2026, 14:05" in Swahili, "Mar 1, 2026 2:05 PM" otherwise; "" when the value is not a date.
QString dateTime(const QString &lang, const QVariant &value);

// "Ends today" (also for a moment already past), "Ends tomorrow" or "{n} days left", counted in calendar
// days from `now`; "" when the value is not a date.
QString timeLeft(const QString &lang, const QVariant &value, const QDateTime &now);

// A percentage without decimals when it is whole, with one otherwise: 50 -> "50", 33.3333 -> "33.3".
QString percentText(double percent);

} // namespace formats
