#pragma once

#include "core/kelvora_api.h"
#include "ui/organizer_screens/shared/meeting_answer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

// The chair's general meeting, as plain functions: what the service's "meeting" answer says (with its
// defaults), what each meeting action sends, and the rules of the attendance and proxy screens.
namespace meeting_rules {

// The quorum and the motions' states are read as the presenter reads them.
using meeting_answer::motionState;
using meeting_answer::percentOf;
using meeting_answer::Quorum;
using meeting_answer::quorum;
using meeting_answer::quorumShare;

// The quorum value the start form puts when its type changes: "50" for "percent"; for "count", half of
// the members rounded up, within 1..100000.
QString quorumDefault(const QString &type, qint64 membersTotal);

// The fields of each meeting action, "do" first, without the form token (`withToken` adds it).
Params start(const QString &title, const QString &quorumType, const QString &quorumValue, const QString &proxyMax);
Params addMotion(const QString &title, const QString &details, const QString &majority);
Params openMotion(const QString &motionId);
// An emptied count is sent as "0".
Params closeMotion(const QString &motionId, const QString &yes, const QString &no, const QString &abstain);
Params deleteMotion(const QString &motionId);
Params end();
Params markPresent(qint64 memberId, bool present);
Params setProxyLimit(int limit);
Params addProxy(const QString &giverId, const QString &holderId);
Params removeProxy(qint64 giverId);
// The fields with `csrf_token` last: the answer's token, else the session's.
Params withToken(Params fields, const QString &answerToken, const QString &sessionToken);

// The share message: `sentence` is mt_share_text with {t}; the title is the meeting's, else the room's
// name, else "". A line break and the join link follow.
QString shareText(const QJsonObject &answer, const std::function<QString(const QString &title)> &sentence);

// A draft that cannot be opened yet: the quorum is not met and at least one motion is a draft.
bool shortfall(const QJsonObject &answer);

// --- Attendance ---
// A member's name as shown: a text as it is, anything else in its text form.
QString memberName(const QJsonObject &member);
// The search matches the name, a space and the phone, ignoring case; an empty search matches everyone.
bool passes(const QJsonObject &member, const QString &search);

// --- Proxies ---
// Proxies one present member may hold: the meeting's `proxy_max`, 1 when absent or null.
qint64 proxyLimit(const QJsonObject &answer);
// The value the limit's drop-down shows: the limit within 0..5.
int limitShown(qint64 limit);
// Who may give a proxy: absent members who are neither giver nor holder of one yet, in order.
QList<QJsonObject> possibleGivers(const QJsonObject &answer);
// Who may hold one: every present member, in order.
QList<QJsonObject> possibleHolders(const QJsonObject &answer);

} // namespace meeting_rules
