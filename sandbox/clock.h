#pragma once

#include <QDateTime>
#include <QString>

// The sandbox's own clock: the system time, moved forward by tests through the control endpoint.
// Date-times are stored and answered as local ISO 8601 texts without a zone (2026-03-05T14:07:00).
namespace Clock {
QDateTime now();
QString nowText();
void advance(qint64 seconds);
QString text(const QDateTime &moment);
// A stored or posted date-time ("2026-03-05T14:07", with seconds, or with a space); invalid when unreadable.
QDateTime parse(const QString &text);
// now + the given number of minutes, as stored text.
QString fromNow(qint64 minutes);
} // namespace Clock
