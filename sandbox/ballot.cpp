// A member's ballot in a private room (one candidate per position, changeable while voting is
// open) and the results of the account's own room.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "rooms.h"

#include <algorithm>

namespace {

// Answers everything the voting screen needs in one read: each position with its approved
// candidates and the member's stored choice, the decisions still waiting for this member, and the
// live meeting. The room's phase is not checked here; submitVote does that when a ballot is sent
// in.
QJsonObject ballot(Ctx &ctx)
{
    // Refuses guests and accounts outside a private room, so the room read on the next line has a
    // row and its id can be used in the queries below.
    const QVariantMap member = ctx.requireMember();
    const QVariantMap room = ctx.room();
    const qint64 roomId = room.value("id").toLongLong();
    const qint64 memberId = member.value("id").toLongLong();

    QJsonArray positions;
    for (const QVariantMap &p :
         ctx.db.all(QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {roomId})) {
        QJsonArray candidates;
        for (const QVariantMap &c :
             ctx.db.all(QStringLiteral("SELECT id, name, photo FROM candidates WHERE position_id=? "
                                       "AND status='approved' ORDER BY sort, id"),
                        {p.value("id")})) {
            const QString photo = Rooms::media(ctx, c.value("photo"));
            candidates.append(QJsonObject{{"id", c.value("id").toLongLong()},
                                          {"name", c.value("name").toString()},
                                          {"photo", photo.isEmpty() ? QJsonValue() : QJsonValue(photo)}});
        }
        // Without a stored ballot for the position the variant is invalid and my_choice becomes
        // null, so the client need not treat 0 as a special id.
        const QVariant mine =
            ctx.db.value(QStringLiteral("SELECT candidate_id FROM ballots WHERE member_id=? AND position_id=?"),
                         {memberId, p.value("id")});
        positions.append(QJsonObject{{"id", p.value("id").toLongLong()},
                                     {"name", p.value("name").toString()},
                                     {"candidates", candidates},
                                     {"my_choice", mine.isValid() ? QJsonValue(mine.toLongLong()) : QJsonValue()}});
    }

    QJsonArray decisions;
    // Votes on decisions are looked up by this key and not by the member id, unlike the ballots
    // table above.
    const QString key = Rooms::voterKey(member);
    for (const QVariantMap &d :
         ctx.db.all(QStringLiteral("SELECT * FROM decisions WHERE room_id=? ORDER BY closes_at, id"), {roomId})) {
        // Whether a decision is open is worked out from its row, not by the SQL, which is why the
        // query selects whole rows and the filter sits here.
        if (Rooms::decisionState(d) != QLatin1String("open"))
            continue;
        // A decision this member has already voted on is dropped, so the list holds only what is
        // left to answer.
        if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM decision_votes WHERE decision_id=? AND voter_key=?"),
                         {d.value("id"), key}) > 0)
            continue;
        decisions.append(QJsonObject{{"id", d.value("id").toLongLong()},
                                     {"question", d.value("question").toString()},
                                     {"audience", d.value("audience").toString()},
                                     {"closes_at", textOrNull(d.value("closes_at"))}});
    }

    const QVariantMap meeting =
        ctx.db.one(QStringLiteral("SELECT id, title FROM meetings WHERE room_id=? AND status='live'"), {roomId});
    // One row for one position is enough to count as having voted.
    const bool voted = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM ballots WHERE member_id=?"), {memberId}) > 0;
    return QJsonObject{
        {"room", Rooms::header(ctx, room)},
        {"positions", positions},
        {"decisions", decisions},
        {"meeting", meeting.isEmpty() ? QJsonValue()
                                      : QJsonObject{{"id", meeting.value("id").toLongLong()},
                                                    {"title", meeting.value("title").toString()}}},
        {"voted", voted},
        {"can_vote", member.value("status").toString() == QLatin1String("registered")},
    };
}

// Checks the whole form before writing anything, then stores one row per position. The order of
// the refusals decides which message a member gets when several things are wrong: election id
// first, then the member's status, the phase and finally the picks.
QJsonObject submitVote(Ctx &ctx)
{
    const QVariantMap member = ctx.requireMember();
    const QVariantMap room = ctx.room();
    const std::optional<qint64> electionId = ctx.integer(QStringLiteral("election_id"));
    if (!electionId)
        refuse(400, ctx.t("election_missing"));
    // The posted id only confirms which room the form was made for; the room itself comes from the
    // account. A member of room 7 who posts election_id 9 gets a 403.
    if (*electionId != room.value("id").toLongLong())
        refuse(403, ctx.t("election_other"));
    // The same condition that ballot() reports as can_vote, tested again because a form can be
    // posted whatever the screen showed.
    if (member.value("status").toString() != QLatin1String("registered"))
        refuse(403, ctx.t("member_blocked"));
    const QString phase = Rooms::phase(room);
    if (phase == QLatin1String("ended"))
        refuse(403, ctx.t("voting_ended"));
    // Reached by phases before the voting, such as nomination; an ended room has already had its
    // own message.
    if (phase != QLatin1String("voting"))
        refuse(403, ctx.t("voting_not_open"));

    // Picks are collected first, so a refusal at the last position leaves the member's earlier
    // ballot untouched.
    QList<QPair<qint64, qint64>> picks;
    for (const QVariantMap &p : ctx.db.all(
             QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {room.value("id")})) {
        const qint64 positionId = p.value("id").toLongLong();
        // The choice for position 12 is read from the field position_12. The loop runs over the
        // room's own positions, so fields for other positions are ignored and a position without a
        // field is refused by name.
        const std::optional<qint64> candidateId = ctx.integer(QStringLiteral("position_%1").arg(positionId));
        if (!candidateId)
            refuse(400, ctx.t("choose_each", {{"position", p.value("name").toString()}}));
        // The candidate must be approved and stand for this very position. If candidate 5 stands
        // for position 2, sending it as position_3 counts 0 rows and is refused.
        if (ctx.db.count(
                QStringLiteral("SELECT COUNT(*) FROM candidates WHERE id=? AND position_id=? AND status='approved'"),
                {*candidateId, positionId}) == 0)
            refuse(400, ctx.t("candidate_invalid", {{"position", p.value("name").toString()}}));
        picks.append({positionId, *candidateId});
    }
    // With no positions in the room the loop above never runs, and without this check an empty
    // ballot would be reported as saved.
    if (picks.isEmpty())
        refuse(400, ctx.t("no_positions"));

    const qint64 memberId = member.value("id").toLongLong();
    // Has to be read before the inserts; afterwards the count would be above 0 for everyone and
    // each first ballot would be called changed.
    const bool changed = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM ballots WHERE member_id=?"), {memberId}) > 0;
    Transaction tx(ctx.db);
    // Taken once, so the rows of one ballot share the same time.
    const QString now = Clock::nowText();
    // Replacing an earlier choice relies on a unique key over member and position; without one, a
    // changed vote would be added as a second row.
    for (const auto &[positionId, candidateId] : picks)
        ctx.db.run(
            QStringLiteral("INSERT OR REPLACE INTO ballots(member_id, position_id, candidate_id, at) VALUES(?,?,?,?)"),
            {memberId, positionId, candidateId, now});
    tx.commit();
    // Records who voted and whether it was a change, but not the chosen candidates.
    Log::line(QStringLiteral("ballot %1 by member %2").arg(changed ? "changed" : "cast").arg(memberId));
    return QJsonObject{{"message", ctx.t(changed ? "ballot_changed" : "ballot_saved")}};
}

// Open to any signed-in account that has a room, not just voters. Results that are not yet visible
// are no error: the answer still succeeds, with visible false and an empty positions list.
QJsonObject results(Ctx &ctx)
{
    if (ctx.accountId == 0)
        refuse(403, ctx.t("login_first"));
    const QVariantMap room = ctx.room();
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    const bool visible = Rooms::resultsVisible(room);
    QJsonArray positions;
    if (visible) {
        // The tally is made only for visible results, so no vote counts enter a hidden answer.
        for (const Rooms::Tally &t : Rooms::tally(ctx.db, room)) {
            QJsonArray candidates;
            for (const QVariantMap &r : t.candidates) {
                const QString photo = Rooms::media(ctx, r.value("photo"));
                // The percentage is taken against the total of this position, not of the whole
                // room.
                candidates.append(QJsonObject{{"id", r.value("id").toLongLong()},
                                              {"name", r.value("name").toString()},
                                              {"photo", photo.isEmpty() ? QJsonValue() : QJsonValue(photo)},
                                              {"votes", r.value("votes").toLongLong()},
                                              {"percent", Rooms::percent(r.value("votes").toLongLong(), t.total)}});
            }
            positions.append(
                QJsonObject{{"id", t.id}, {"name", t.name}, {"total", t.total}, {"candidates", candidates}});
        }
    }
    // final follows the phase alone and visible has its own rule, so the two flags are to be read
    // separately.
    return QJsonObject{{"room", Rooms::header(ctx, room)},
                       {"visible", visible},
                       {"final", Rooms::phase(room) == QLatin1String("ended")},
                       {"positions", positions}};
}

} // namespace

void addBallotRoutes(Service &service)
{
    using M = Service::Method;
    service.addAction(QStringLiteral("ballot"), M::Get, ballot);
    service.addAction(QStringLiteral("results"), M::Get, results);
    service.addForm(QStringLiteral("voter/submit_vote"), Service::FormKind::Json, true, submitVote);
}
