#pragma once

#include "context.h"
#include "db.h"
#include "http_server.h"

#include <QString>

// Rules of a live general meeting that the member's screen and the chair's tools share.
namespace Meetings {
struct Quorum
{
    qint64 present = 0;  // members checked in
    qint64 proxies = 0;  // absent members whose proxy is held by a member who is present
    qint64 required = 1; // from the meeting's rule: a share of the room's members, or a number of them
    bool met = false;    // present + proxies >= required

    qint64 represented() const { return present + proxies; }
};
Quorum quorum(const Db &db, qint64 meetingId);
// Members needed by a rule: `percent` of `members` rounded up when a percentage is given, else `count`;
// never fewer than one, so that an empty room has no quorum.
qint64 required(qint64 members, const QVariant &percent, qint64 count);
// The members of a room who can attend its meetings.
qint64 memberCount(const Db &db, qint64 roomId);

// A motion's result by its majority rule: "simple" (more yes than no), "two_thirds" (at least two
// thirds of the yes and no votes) or "absolute" (more than half of all votes, abstentions counted).
QString result(const QString &majority, qint64 yes, qint64 no, qint64 abstain);

struct Tally
{
    qint64 yes = 0;
    qint64 no = 0;
    qint64 abstain = 0;
};
// A motion's totals: as recorded when it closed, else the members' votes so far (a vote by proxy
// counts for its giver) and any hands recorded.
Tally tally(const Db &db, const QVariantMap &motion);
// Votes cast by phone so far, own and by proxy.
qint64 phoneVotes(const Db &db, qint64 motionId);
// Closes voting on a motion, adding the votes counted by show of hands to the members' votes, and
// records its totals and result ("passed" or "failed"), which it answers. The caller runs it in a
// transaction of its own.
QString closeMotion(const Db &db, qint64 motionId, const QString &at, const Tally &hands = {});

// The minutes of a meeting as a web page's content: attendance, proxies, and each motion with its
// totals and result, in the request's language.
QString minutes(const Ctx &ctx, const QVariantMap &meeting);
// The page "admin/meeting?pdf=<id>": the minutes of an ended meeting of the organizer's room (404 for any
// other), as kept when it ended.
HttpResponse minutesPage(const Ctx &ctx, const QVariantMap &room, const QString &meetingId);
} // namespace Meetings
