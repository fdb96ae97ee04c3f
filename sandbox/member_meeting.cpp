// The member's side of a live general meeting: the state ("my_meeting") and the member's posts
// ("voter/meeting": check in, vote on the open motion, vote for the members whose proxy is held).
#include "service.h"

#include "clock.h"
#include "log.h"
#include "meetings.h"
#include "rooms.h"

namespace {

// The token is tied to the device that made the request, so it is looked up by that device's own
// token and not by member.
QString csrfOf(const Ctx &ctx)
{
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

// `mine` says only that a vote is recorded for the member, not what it was. It is also true when a
// proxy holder cast it, since such a vote is stored under the giver's id.
QJsonValue motionJson(const Ctx &ctx, const QVariantMap &motion, qint64 memberId)
{
    if (motion.isEmpty())
        return QJsonValue();
    const qint64 id = motion.value("id").toLongLong();
    const bool open = motion.value("status").toString() == QLatin1String("open");
    QJsonObject out{
        {"id", id},
        {"number", motion.value("number").toLongLong()},
        {"title", motion.value("title").toString()},
        {"details", textOrNull(motion.value("details"))},
        {"status", motion.value("status").toString()},
        {"majority", motion.value("majority").toString()},
        {"mine", ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM motion_votes WHERE motion_id=? AND member_id=?"),
                              {id, memberId}) > 0}};
    if (!open) {
        // Totals are kept secret while voting is open; once closed they count the show of hands too.
        const Meetings::Tally tally = Meetings::tally(ctx.db, motion);
        out.insert("result", motion.value("result").toString());
        out.insert("yes", tally.yes);
        out.insert("no", tally.no);
        out.insert("abstain", tally.abstain);
    }
    return out;
}

// Only reads. Without a live meeting the answer holds the room, the token and a null `meeting`,
// and the other keys are left out, so the screen must test `meeting` first.
QJsonObject myMeeting(Ctx &ctx)
{
    const QVariantMap member = ctx.requireMember();
    const QVariantMap room = ctx.room();
    const qint64 memberId = member.value("id").toLongLong();
    QJsonObject out{{"room", Rooms::header(ctx, room)}, {"csrf", csrfOf(ctx)}};
    const QVariantMap meeting =
        ctx.db.one(QStringLiteral("SELECT * FROM meetings WHERE room_id=? AND status='live'"), {room.value("id")});
    if (meeting.isEmpty()) {
        out.insert("meeting", QJsonValue());
        return out;
    }
    const qint64 meetingId = meeting.value("id").toLongLong();
    const Meetings::Quorum q = Meetings::quorum(ctx.db, meetingId);
    const bool present =
        ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=? AND member_id=?"),
                     {meetingId, memberId}) > 0;
    const QVariant holder =
        ctx.db.value(QStringLiteral("SELECT a.name FROM proxies p JOIN accounts a ON a.id=p.holder_id "
                                    "WHERE p.meeting_id=? AND p.giver_id=?"),
                     {meetingId, memberId});
    // Picks what the screen shows: the open motion with the highest number, else the one closed
    // last, else none. With motion 1 closed, 2 open and 3 a draft, it is 2; after 2 closes it
    // stays on show with its result until 3 opens. A draft is not picked.
    QVariantMap current = ctx.db.one(
        QStringLiteral("SELECT * FROM motions WHERE meeting_id=? AND status='open' ORDER BY number DESC"), {meetingId});
    if (current.isEmpty())
        current = ctx.db.one(QStringLiteral("SELECT * FROM motions WHERE meeting_id=? AND status='closed' "
                                            "ORDER BY closed_at DESC, number DESC"),
                             {meetingId});
    const bool currentOpen = current.value("status").toString() == QLatin1String("open");

    QJsonArray proxies;
    // The members this one may vote for. A giver who is checked in is left out, as that member
    // votes in person.
    for (const QVariantMap &g :
         ctx.db.all(QStringLiteral(
                        "SELECT a.id, a.name FROM proxies p JOIN accounts a ON a.id=p.giver_id WHERE p.meeting_id=? "
                        "AND p.holder_id=? AND p.giver_id NOT IN (SELECT member_id FROM attendance WHERE meeting_id=?) "
                        "ORDER BY a.name"),
                    {meetingId, memberId, meetingId})) {
        // Concerns the open motion only. When the current motion is closed or there is none,
        // `voted` is false without a query and says nothing about earlier votes.
        const bool voted =
            currentOpen &&
            ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM motion_votes WHERE motion_id=? AND member_id=?"),
                         {current.value("id"), g.value("id")}) > 0;
        proxies.append(
            QJsonObject{{"id", g.value("id").toLongLong()}, {"name", g.value("name").toString()}, {"voted", voted}});
    }

    out.insert("meeting", QJsonObject{{"id", meetingId},
                                      {"title", meeting.value("title").toString()},
                                      {"started_at", textOrNull(meeting.value("started_at"))}});
    out.insert("quorum",
               QJsonObject{{"present", q.present}, {"required", q.required}, {"met", q.met}, {"proxies", q.proxies}});
    out.insert("present", present);
    // Names who holds this member's own proxy, or null; `proxies` below is the other direction,
    // those held by this member.
    out.insert("my_proxy", holder.isValid() ? QJsonValue(holder.toString()) : QJsonValue());
    out.insert("current", motionJson(ctx, current, memberId));
    out.insert("proxies", proxies);
    return out;
}

// A repeated check-in changes nothing and gets a friendly message instead of an error, so a second
// tap does no harm.
QJsonObject checkIn(Ctx &ctx, qint64 meetingId, qint64 memberId)
{
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=? AND member_id=?"),
                     {meetingId, memberId}) > 0)
        return QJsonObject{{"message", ctx.t("already_present")}};
    // Read before the delete below, which removes the row that names the holder.
    const QVariant holder =
        ctx.db.value(QStringLiteral("SELECT a.name FROM proxies p JOIN accounts a ON a.id=p.holder_id "
                                    "WHERE p.meeting_id=? AND p.giver_id=?"),
                     {meetingId, memberId});
    // Both writes belong together. With attendance stored but the proxy left, the former holder
    // could still vote for a member who is in the room, because vote() looks only at the proxy
    // row.
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("INSERT INTO attendance(meeting_id, member_id, at) VALUES(?,?,?)"),
               {meetingId, memberId, Clock::nowText()});
    // Being here in person ends a proxy that another member held.
    ctx.db.run(QStringLiteral("DELETE FROM proxies WHERE meeting_id=? AND giver_id=?"), {meetingId, memberId});
    tx.commit();
    Log::line(QStringLiteral("member %1 checked in to meeting %2").arg(memberId).arg(meetingId));
    if (holder.isValid())
        return QJsonObject{{"message", ctx.t("checked_in_proxy_ended", {{"name", holder.toString()}})}};
    return QJsonObject{{"message", ctx.t("checked_in")}};
}

// Checks run from the motion to the choice to the person, and the vote is written only after all
// of them. refuse() must not return: the lines after it rely on that, as where `*motionId` is
// read.
QJsonObject vote(Ctx &ctx, qint64 meetingId, const QVariantMap &member)
{
    const qint64 memberId = member.value("id").toLongLong();
    const std::optional<qint64> motionId = ctx.integer(QStringLiteral("motion_id"));
    if (!motionId)
        refuse(400, ctx.t("motion_missing"));
    // Matching the meeting as well makes a motion of another meeting answer 404, even if its id
    // exists.
    const QVariantMap motion =
        ctx.db.one(QStringLiteral("SELECT * FROM motions WHERE id=? AND meeting_id=?"), {*motionId, meetingId});
    if (motion.isEmpty())
        refuse(404, ctx.t("motion_not_found"));
    if (motion.value("status").toString() != QLatin1String("open"))
        refuse(409, ctx.t("motion_closed"));
    const QString choice = ctx.text("choice");
    if (choice != QLatin1String("yes") && choice != QLatin1String("no") && choice != QLatin1String("abstain"))
        refuse(400, ctx.t("choice_invalid"));
    // The caster must be checked in, for a proxy vote too: a holder who is away cannot use the
    // proxies held.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=? AND member_id=?"),
                     {meetingId, memberId}) == 0)
        refuse(403, ctx.t("present_first"));
    if (member.value("status").toString() != QLatin1String("registered"))
        refuse(403, ctx.t("member_blocked"));

    // `target` is the member whose vote it is and `memberId` the one casting it. They differ only
    // for a proxy; naming oneself in `for_member` is an ordinary vote.
    qint64 target = memberId;
    QString forName;
    const std::optional<qint64> forMember = ctx.integer(QStringLiteral("for_member"));
    if (forMember && *forMember != memberId) {
        // The row must match meeting, holder and giver together, so a proxy from another meeting
        // or one held by someone else gives no right to vote here.
        const QVariantMap giver =
            ctx.db.one(QStringLiteral("SELECT a.id, a.name FROM proxies p JOIN accounts a ON a.id=p.giver_id "
                                      "WHERE p.meeting_id=? AND p.holder_id=? AND p.giver_id=?"),
                       {meetingId, memberId, *forMember});
        if (giver.isEmpty())
            refuse(403, ctx.t("proxy_not_held"));
        target = *forMember;
        forName = giver.value("name").toString();
    }
    // One vote per motion for each target, whoever cast it, and it cannot be changed. If member 7
    // votes for member 9, the row has member_id 9 and cast_by 7; a second vote for 9 is refused
    // with 409, while 7's own vote is still free.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM motion_votes WHERE motion_id=? AND member_id=?"),
                     {*motionId, target}) > 0)
        refuse(409, forName.isEmpty() ? ctx.t("vote_final") : ctx.t("proxy_voted", {{"name", forName}}));
    ctx.db.run(QStringLiteral("INSERT INTO motion_votes(motion_id, member_id, choice, cast_by, at) VALUES(?,?,?,?,?)"),
               {*motionId, target, choice, memberId, Clock::nowText()});
    // The line records who voted for whom but leaves out the choice.
    Log::line(QStringLiteral("motion %1: vote for member %2 cast by %3").arg(*motionId).arg(target).arg(memberId));
    return QJsonObject{{"message", forName.isEmpty() ? ctx.t("vote_in") : ctx.t("proxy_vote_in", {{"name", forName}})}};
}

// The meeting comes from the member's room and not from the form, so a post can reach only the
// live meeting there. The 0 given as default stands for "none".
QJsonObject meetingPost(Ctx &ctx)
{
    const QVariantMap member = ctx.requireMember();
    const QVariantMap room = ctx.room();
    const qint64 meetingId =
        ctx.db.value(QStringLiteral("SELECT id FROM meetings WHERE room_id=? AND status='live'"), {room.value("id")}, 0)
            .toLongLong();
    if (meetingId == 0)
        refuse(409, ctx.t("meeting_none"));
    const QString action = ctx.text("action");
    if (action == QLatin1String("check_in"))
        return checkIn(ctx, meetingId, member.value("id").toLongLong());
    if (action == QLatin1String("vote"))
        return vote(ctx, meetingId, member);
    // Ends the function without a return value, which again depends on refuse() not returning.
    refuse(400, ctx.t("meeting_action"));
}

} // namespace

void addMeetingRoutes(Service &service)
{
    service.addAction(QStringLiteral("my_meeting"), Service::Method::Get, myMeeting);
    service.addForm(QStringLiteral("voter/meeting"), Service::FormKind::Json, true, meetingPost);
}
