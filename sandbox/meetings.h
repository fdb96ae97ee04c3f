#pragma once

#include "db.h"

#include <QString>

// Rules of a live general meeting that the member's screen and the chair's tools share.
namespace Meetings {
struct Quorum
{
    qint64 present = 0; // members checked in
    qint64 proxies = 0; // absent members whose proxy is held by a member who is present
    qint64 required = 0;
    bool met = false; // present + proxies >= required
};
Quorum quorum(const Db &db, qint64 meetingId);

// A motion's result by its majority rule: "simple" (more yes than no), "two_thirds" (at least two
// thirds of the yes and no votes) or "absolute" (more than half of all votes, abstentions counted).
QString result(const QString &majority, qint64 yes, qint64 no, qint64 abstain);
// Closes voting on a motion and records its result ("passed" or "failed").
QString closeMotion(const Db &db, qint64 motionId, const QString &at);
} // namespace Meetings
