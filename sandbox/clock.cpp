/*
 * Adds one shared offset to the system time in now(), which nowText() and fromNow() also go
 * through, so advance() shifts them all.
 */
#include "clock.h"

namespace {
qint64 offsetSeconds = 0;
}

namespace Clock {

QDateTime now()
{
    QDateTime moment = QDateTime::currentDateTime().addSecs(offsetSeconds);
    // Cuts the milliseconds, which the stored text cannot hold.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return moment;
}

QString nowText()
{
    return text(now());
}

void advance(qint64 seconds)
{
    // Steps add up: 60 and then 30 give 90.
    offsetSeconds += seconds;
}

QString text(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime parse(const QString &text)
{
    QString value = text.trimmed();
    value.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
    if (moment.isValid())
        moment = moment.toLocalTime();
    return moment;
}

QString fromNow(qint64 minutes)
{
    return text(now().addSecs(minutes * 60));
}

} // namespace Clock
