#pragma once

#include "core/kelvora_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// The rules of ticket check-in: what a check sends, how an answer (or a failure) is read, and how the
// event, a ticket kind and a time are written. Plain functions, each a table in the tests.
namespace checkin_rules {

// The check post's fields in order: csrf_token, action, tab, ajax, code (trimmed).
Params checkFields(const QString &csrf, const QString &code);

// The answer of a failed check. The service's own body when it tells the ticket's state ("used" comes
// as a refusal); otherwise the check could not be made (no connection, a fault of the service, an answer
// about something else) and the answer is "unsure" with the failure's message: a guest with a valid
// ticket must not be turned away because the line dropped.
QJsonObject answerOfFailure(const ApiException &error);

// The state an answer shows: "valid", "used", "unsure" (no state in it), or "invalid" for any other.
QString stateOf(const QJsonObject &answer);
// The heading's text key of a state.
QString headingKey(const QString &state);

// A ticket kind as shown: "Normal" is the text of `tier_normal`, any other as sent, none "".
QString tierText(const QJsonValue &tier, const std::function<QString(const QString &)> &t);
// "Name · Kind", or the name alone without a kind; "" without a name.
QString holderLine(const QJsonObject &entry, const std::function<QString(const QString &)> &t);

// The event card's second line: the venue and the date joined by " · ", each only when present.
QString eventLine(const QString &lang, const QJsonObject &event);
// The bar's fill, 0 to 1 (0 when nothing was issued).
double fill(qint64 used, qint64 total);

// The time of day of a date-time from the service, read from the parsed moment: "14:07" in Swahili,
// "2:07 PM" otherwise; "" when it is not a date.
QString timeOfDay(const QString &lang, const QJsonValue &at);

// The recent list after a valid ticket: its entry first (code, tier, name, no time), at most 8.
QJsonArray admitted(const QJsonArray &recent, const QJsonObject &answer);

} // namespace checkin_rules
