#pragma once

#include "core/kelvora_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// The rules of the create-room wizard: what its fields keep, what is checked before anything is sent,
// what each step of "creator" sends, which account the login after it signs in to, and what the ready
// page shows and shares. Plain functions, so that every case is a table in the tests.
namespace create_room_rules {

// What the details page holds, as typed.
struct Details
{
    QString voteType; // "private" or "public"
    QString roomName;
    QString firstName;
    QString lastName;
    QString phone;
    QString email;
    QString password;
};

// The text with every character that is not a digit (0-9) removed.
QString digitsOnly(const QString &text);
// What the code field keeps of what was typed or pasted into it: its digits, then the first six of them.
QString codeField(const QString &typed);

// The text key of the first rule the details break, in this order: something required is empty (after
// trimming), the phone is not 0[67] and eight digits once cleaned, the e-mail (when given) is not
// name@host.domain, the password as typed is shorter than 8. "" when they pass.
QString check(const Details &details);

// The fields of each step of "creator", in the service's order.
Params registerFields(const Details &details);
Params resendFields();
Params verifyFields(const QString &code);

// The account to sign in to when the login after "verify" offers several: the organizer account of the
// new room (the choice of type "admin" whose `room_code` is the new room's code), else the only organizer
// account offered. A phone may hold other organizer accounts (one without a room, say), so the first one
// is not enough. Nothing when no choice can be told to be the new room's (an empty list included).
std::optional<QString> accountFor(const QJsonArray &choices, const QString &roomCode);

// The ready page's room name: the service's `election_name`, else the name typed, trimmed.
QString roomNameShown(const QJsonObject &result, const QString &typedName);
// The ready page's room code: the service's `election_code` in text form, "" when absent.
QString roomCodeShown(const QJsonObject &result);

// The text sent on WhatsApp: the sentence with the name and the code, a line break, then the room's
// public link or, without one, the site address. `t` gives a text by key with its parameters.
QString shareText(const std::function<QString(const QString &name, const QString &code)> &sentence, const QString &name,
                  const QString &code, const QString &link, const QString &site);

} // namespace create_room_rules
