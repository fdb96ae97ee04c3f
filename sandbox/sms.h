#pragma once

#include "context.h"

#include <QJsonObject>
#include <QString>

// Six-digit codes sent by SMS to confirm a vote or an answer. Nothing is really sent: every text is
// written to the log and kept in the outbox that tests read through "_sandbox/sms".
namespace Sms {
constexpr int validMinutes = 10;
constexpr int maxTries = 5;
constexpr int maxPerHour = 10;

void send(const Db &db, const QString &phone, const QString &text, const QString &code);
// A new code for this device and purpose (one pending code each), about `subject`. Refused when
// the number has had too many codes in the last hour.
QString issue(const Ctx &ctx, const QString &purpose, const QString &phone, const QJsonObject &subject);

struct Confirmed
{
    QString phone;
    QJsonObject subject;
};
// Checks a typed code against the device's pending code of that purpose. A wrong code counts as a
// try; the fifth wrong try, an expired code and a missing one are refused with `restart` true.
Confirmed verify(const Ctx &ctx, const QString &purpose, const QString &typed);
} // namespace Sms
