// The chair's side of a members' room's general meeting: "meeting" answers the whole state (the running
// meeting with its quorum, motions, proxies and roll call, or the start view's past meetings), and every
// change is a page post to "admin/meeting" named by its `do`.
//
// The rules: one meeting at a time per room. The quorum is a share of the room's members (rounded up) or a
// number of them; members represented are those present plus the absent members whose proxy is held by a
// member who is present. A motion is added as a draft, opened only with the quorum met and while no other
// motion is open, and closed with the votes counted by show of hands added to the members' votes. A proxy
// goes from an absent member who gives no other to a present member holding fewer than the meeting's
// limit (0: proxies off). Ending the meeting closes an open motion and makes the minutes.
#include "service.h"

#include "clock.h"
#include "html.h"
#include "log.h"
#include "meetings.h"
#include "organizer.h"
#include "rooms.h"

#include <QRegularExpression>

namespace {

// Answers the chair's requests about a meeting and carries out the chair's changes. meeting()
// reads the tables into one JSON state, while change() finds the room and its live meeting once
// and hands them to the function for the operation, which scopes its SQL by that meeting. Those
// functions check first, write last and answer with a translated message; they count on refuse()
// not returning, since the code after it uses the checked values. No state is kept between
// requests but the database, and quorum, tallies and minutes come from Meetings. Closing a motion,
// ending the meeting and marking a member present each run in a Transaction.
constexpr qint64 mostProxies = 5;
constexpr int longestTitle = 255;
// A show of hands is counted in a hall: five digits are plenty, and a typo of more is refused.
constexpr qint64 mostHands = 99999;

QString number(qint64 n)
{
    return QString::number(n);
}

// An empty map means that no meeting is running, and callers test for it with isEmpty(). The query
// has no order or limit: it relies on start() refusing a second live meeting.
QVariantMap liveMeeting(const Ctx &ctx, const QVariantMap &room)
{
    return ctx.db.one(QStringLiteral("SELECT * FROM meetings WHERE room_id=? AND status='live'"), {room.value("id")});
}

// A row in attendance is what makes a member present: markPresent() inserts it and unmarkPresent()
// deletes it, so there is no flag to keep in step.
bool isPresent(const Ctx &ctx, qint64 meetingId, qint64 memberId)
{
    return ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=? AND member_id=?"),
                        {meetingId, memberId}) > 0;
}

// ---- The answer ----

QJsonObject motionJson(const Ctx &ctx, const QVariantMap &m, bool whole)
{
    const QString status = m.value("status").toString();
    QJsonObject out{{"id", m.value("id").toLongLong()},
                    {"number", m.value("number").toLongLong()},
                    {"title", m.value("title").toString()},
                    {"details", textOrNull(m.value("details"))},
                    {"status", status},
                    {"result", textOrNull(m.value("result"))},
                    {"majority", m.value("majority").toString()}};
    // The list of motions takes this short form. Only the current motion is built whole, which
    // spares the vote queries below for every other motion.
    if (!whole)
        return out;
    out.insert("voted", Meetings::phoneVotes(ctx.db, m.value("id").toLongLong()));
    // While voting is open the chair sees how many voted, not how.
    if (status == QLatin1String("closed")) {
        // tally() is given the whole motion row, so `m` must come from a query that selects every
        // column, as in meeting().
        const Meetings::Tally t = Meetings::tally(ctx.db, m);
        out.insert("yes", t.yes);
        out.insert("no", t.no);
        out.insert("abstain", t.abstain);
    }
    return out;
}

// Ended meetings come newest first, with the id deciding between equal start times. `total` is the
// member count that end() stored, so members who join or leave later do not change an old meeting;
// a row without one falls back to the count of today.
QJsonArray pastMeetings(const Ctx &ctx, const QVariantMap &room)
{
    QJsonArray past;
    for (const QVariantMap &m : ctx.db.all(
             QStringLiteral("SELECT m.id, m.title, m.started_at, m.total, (SELECT COUNT(*) FROM attendance a WHERE "
                            "a.meeting_id=m.id) AS present FROM meetings m WHERE m.room_id=? AND m.status='ended' "
                            "ORDER BY m.started_at DESC, m.id DESC"),
             {room.value("id")}))
        past.append(QJsonObject{{"id", m.value("id").toLongLong()},
                                {"title", m.value("title").toString()},
                                {"started_at", textOrNull(m.value("started_at"))},
                                {"present", m.value("present").toLongLong()},
                                {"total", m.value("total").isNull()
                                              ? Meetings::memberCount(ctx.db, room.value("id").toLongLong())
                                              : m.value("total").toLongLong()}});
    return past;
}

// The answer has the same top-level keys whether or not a meeting is running, so a reader can look
// up each key without first asking which view it has.
QJsonObject meeting(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, false);
    const QVariantMap live = liveMeeting(ctx, room);
    QJsonObject out{{"room", Rooms::header(ctx, room)},
                    {"link", ctx.url(QStringLiteral("meeting/") + room.value("code").toString())},
                    {"csrf", ctx.csrf()},
                    {"members_total", Meetings::memberCount(ctx.db, room.value("id").toLongLong())},
                    {"past", pastMeetings(ctx, room)}};
    // The start view: the single objects and the roll call are null here, while motions and
    // proxies are empty arrays.
    if (live.isEmpty()) {
        for (const char *field : {"meeting", "quorum", "current", "present_list", "absent_list"})
            out.insert(QLatin1String(field), QJsonValue());
        out.insert("motions", QJsonArray());
        out.insert("proxies", QJsonArray());
        return out;
    }
    const qint64 id = live.value("id").toLongLong();
    const Meetings::Quorum q = Meetings::quorum(ctx.db, id);
    // A null quorum_percent marks a quorum given as a number of members. For a quorum of 50
    // percent the row holds quorum_percent 50 and required 0, so quorum_value is 50; for one of 8
    // members it holds null and 8, so quorum_value is 8.
    out.insert("meeting", QJsonObject{{"id", id},
                                      {"title", live.value("title").toString()},
                                      {"started_at", textOrNull(live.value("started_at"))},
                                      {"quorum_type", live.value("quorum_percent").isNull() ? "count" : "percent"},
                                      {"quorum_value", live.value("quorum_percent").isNull()
                                                           ? live.value("required").toLongLong()
                                                           : live.value("quorum_percent").toLongLong()},
                                      {"proxy_max", live.value("proxy_max").toLongLong()}});
    out.insert("quorum", QJsonObject{{"present", q.present},
                                     {"proxies", q.proxies},
                                     {"represented", q.represented()},
                                     {"required", q.required},
                                     {"met", q.met}});

    QJsonArray motions;
    QVariantMap current;
    QVariantMap lastClosed;
    for (const QVariantMap &m :
         ctx.db.all(QStringLiteral("SELECT * FROM motions WHERE meeting_id=? ORDER BY number, id"), {id})) {
        motions.append(motionJson(ctx, m, false));
        const QString status = m.value("status").toString();
        // The first open motion becomes the current one. Closed motions are compared by closed_at
        // as text, which needs a time format that sorts in order of time; with >=, motion 2
        // replaces motion 1 when both closed at the same moment.
        if (status == QLatin1String("open") && current.isEmpty())
            current = m;
        if (status == QLatin1String("closed") &&
            (lastClosed.isEmpty() || m.value("closed_at").toString() >= lastClosed.value("closed_at").toString()))
            lastClosed = m;
    }
    // With nothing open the chair keeps seeing the motion closed last, with its counts. If there
    // are only drafts, or no motions, `current` stays empty and is sent as null.
    if (current.isEmpty())
        current = lastClosed;
    out.insert("current", current.isEmpty() ? QJsonValue() : QJsonValue(motionJson(ctx, current, true)));
    out.insert("motions", motions);

    QJsonArray proxies;
    // EXISTS tells for each proxy whether its holder has an attendance row. A proxy whose holder
    // was unmarked is still listed, with holder_present false, so the chair can see why it does
    // not count.
    for (const QVariantMap &p : ctx.db.all(
             QStringLiteral("SELECT p.giver_id, g.name AS giver, p.holder_id, h.name AS holder, EXISTS(SELECT 1 FROM "
                            "attendance a WHERE a.meeting_id=p.meeting_id AND a.member_id=p.holder_id) AS present "
                            "FROM proxies p JOIN accounts g ON g.id=p.giver_id JOIN accounts h ON h.id=p.holder_id "
                            "WHERE p.meeting_id=? ORDER BY g.name COLLATE NOCASE, g.id"),
             {id}))
        proxies.append(QJsonObject{{"giver", p.value("giver").toString()},
                                   {"giver_id", p.value("giver_id").toLongLong()},
                                   {"holder", p.value("holder").toString()},
                                   {"holder_id", p.value("holder_id").toLongLong()},
                                   {"holder_present", p.value("present").toInt() != 0}});
    out.insert("proxies", proxies);

    // The roll call: every member of the room, in one pass.
    QJsonArray present, absent;
    // The meeting is matched in the ON part of the LEFT JOIN, so a member without an attendance
    // row is kept, with `here` 0. Moved into WHERE, that condition would drop every absent member.
    // The bound values follow the same order: meeting first, then room.
    for (const QVariantMap &m : ctx.db.all(
             QStringLiteral("SELECT a.id, a.name, a.phone, t.member_id IS NOT NULL AS here FROM accounts a LEFT JOIN "
                            "attendance t ON t.meeting_id=? AND t.member_id=a.id WHERE a.room_id=? AND "
                            "a.type='voter' ORDER BY a.name COLLATE NOCASE, a.id"),
             {id, room.value("id")})) {
        const QJsonObject member{{"id", m.value("id").toLongLong()},
                                 {"name", m.value("name").toString()},
                                 {"phone", textOrNull(m.value("phone"))}};
        (m.value("here").toInt() != 0 ? present : absent).append(member);
    }
    out.insert("present_list", present);
    out.insert("absent_list", absent);
    return out;
}

// ---- The changes ----

QVariantMap requireLive(const Ctx &ctx, const QVariantMap &room)
{
    const QVariantMap live = liveMeeting(ctx, room);
    if (live.isEmpty())
        refuse(409, ctx.t("meeting_none"));
    return live;
}

// A whole number field of digits only: empty or absent gives `fallback`; anything else outside 0..most is
// refused with `key`.
qint64 digits(const Ctx &ctx, const char *field, qint64 most, const char *key, const TextParams &params = {},
              qint64 fallback = 0)
{
    const QString text = ctx.text(QString::fromLatin1(field)).trimmed();
    // The fallback is returned without a range check. Callers that need at least 1 test for it
    // themselves, because an empty field gives 0 by default.
    if (text.isEmpty())
        return fallback;
    // At most nine digits fit easily into a qint64, so the conversion cannot overflow. With `most`
    // 100, "100" passes, "101" fails the comparison, and "-1", "1.5" and a number of ten digits
    // fail the pattern.
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]{1,9}$"));
    if (!allDigits.match(text).hasMatch() || text.toLongLong() > most)
        refuse(400, ctx.t(key, params));
    return text.toLongLong();
}

// The row must be a voter of this room. A missing id, an unknown one and the id of a member of
// another room all end in the same 404, so a change cannot reach beyond the chair's own room.
QVariantMap memberOf(const Ctx &ctx, const QVariantMap &room, const char *field)
{
    const std::optional<qint64> id = ctx.integer(QString::fromLatin1(field));
    const QVariantMap m =
        id ? ctx.db.one(QStringLiteral("SELECT id, name FROM accounts WHERE id=? AND room_id=? AND type='voter'"),
                        {*id, room.value("id")})
           : QVariantMap();
    if (m.isEmpty())
        refuse(404, ctx.t("member_not_found"));
    return m;
}

// Returns the full row, so callers can check its status and number without another query. The
// meeting id in the query keeps out motions of other meetings, past ones of the same room
// included.
QVariantMap motionOf(const Ctx &ctx, qint64 meetingId)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("motion_id"));
    if (!id)
        refuse(400, ctx.t("motion_missing"));
    const QVariantMap m =
        ctx.db.one(QStringLiteral("SELECT * FROM motions WHERE id=? AND meeting_id=?"), {*id, meetingId});
    if (m.isEmpty())
        refuse(404, ctx.t("motion_not_found"));
    return m;
}

// Needs only the `number` column: openMotion() also passes a row that was selected with nothing
// else.
TextParams numbered(const QVariantMap &motion)
{
    return {{"n", number(motion.value("number").toLongLong())}};
}

QJsonObject start(const Ctx &ctx, const QVariantMap &room)
{
    // This check keeps a room to one live meeting, which liveMeeting() and the rest of the
    // operations build on.
    const QVariantMap running = liveMeeting(ctx, room);
    if (!running.isEmpty())
        refuse(409, ctx.t("chair_meeting_running", {{"title", running.value("title").toString()}}));
    // simplified() trims the ends and turns inner runs of white space into one space, so a title
    // of blanks counts as missing and the length is measured on the text that is stored.
    const QString title = ctx.text("title").simplified();
    if (title.isEmpty())
        refuse(400, ctx.t("chair_title_missing"));
    if (title.size() > longestTitle)
        refuse(400, ctx.t("chair_title_too_long"));
    // Also the upper bound for a quorum given as a number: with 0 members the allowed range would
    // be 1 to 0, which no value can meet.
    const qint64 members = Meetings::memberCount(ctx.db, room.value("id").toLongLong());
    if (members == 0)
        refuse(409, ctx.t("chair_no_members"));
    const QString type = ctx.text("quorum_type");
    // Stays an invalid QVariant for a quorum by number and is then stored as NULL, which is how
    // meeting() tells the two kinds apart.
    QVariant percent;
    qint64 count = 0;
    if (type == QLatin1String("percent")) {
        // digits() checks only the upper bound and gives 0 for an empty field, so the lower bound
        // is tested next. An empty field, "0" and "101" all get the same message.
        percent = digits(ctx, "quorum_value", 100, "chair_quorum_percent");
        if (percent.toLongLong() < 1)
            refuse(400, ctx.t("chair_quorum_percent"));
    } else if (type == QLatin1String("count")) {
        const TextParams n{{"n", number(members)}};
        // With 12 members, "13" is refused inside digits() and "0" by the test below; both
        // messages name 12 as the limit.
        count = digits(ctx, "quorum_value", members, "chair_quorum_count", n);
        if (count < 1)
            refuse(400, ctx.t("chair_quorum_count", n));
    } else {
        refuse(400, ctx.t("chair_quorum_type"));
    }
    // A form without this field allows one proxy per holder, while an explicit "0" turns proxies
    // off.
    const qint64 proxyMax = digits(ctx, "proxy_max", mostProxies, "chair_proxy_max", {}, 1);
    // For a quorum by percent `count` is still 0 here, so `required` holds a real number only for
    // the other kind.
    const qint64 id = ctx.db.insert(QStringLiteral("INSERT INTO meetings(room_id, title, status, started_at, required, "
                                                   "quorum_percent, proxy_max) VALUES(?,?,'live',?,?,?,?)"),
                                    {room.value("id"), title, Clock::nowText(), count, percent, proxyMax});
    Log::line(QStringLiteral("meeting %1 started in room %2").arg(id).arg(room.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("chair_started", {{"title", title}})}};
}

QJsonObject addMotion(const Ctx &ctx, const QVariantMap &live)
{
    const QString title = ctx.text("title").simplified();
    if (title.isEmpty())
        refuse(400, ctx.t("chair_motion_missing"));
    if (title.size() > longestTitle)
        refuse(400, ctx.t("chair_motion_too_long"));
    QString majority = ctx.text("majority");
    // A form that leaves the majority out gets the simple one; any other unknown value is refused
    // rather than replaced.
    if (majority.isEmpty())
        majority = QStringLiteral("simple");
    if (majority != QLatin1String("simple") && majority != QLatin1String("two_thirds"))
        refuse(400, ctx.t("chair_majority"));
    const QString details = ctx.text("details").trimmed();
    // Numbers run on from the highest one in this meeting, and COALESCE makes the first motion
    // number 1. With motions 1, 2 and 3, deleting 2 leaves a gap and the next is 4; deleting 3
    // instead lets the next motion be 3 again.
    const qint64 n = ctx.db.count(QStringLiteral("SELECT COALESCE(MAX(number), 0) + 1 FROM motions WHERE meeting_id=?"),
                                  {live.value("id")});
    ctx.db.insert(QStringLiteral("INSERT INTO motions(meeting_id, number, title, details, majority, status) "
                                 "VALUES(?,?,?,?,?,'draft')"),
                  {live.value("id"), n, title, details.isEmpty() ? QVariant() : QVariant(details), majority});
    return QJsonObject{{"message", ctx.t("chair_motion_added", {{"n", number(n)}})}};
}

QJsonObject openMotion(const Ctx &ctx, const QVariantMap &live)
{
    const QVariantMap m = motionOf(ctx, live.value("id").toLongLong());
    // Only a draft can be opened, so a closed motion cannot be put to the vote a second time and
    // its result stands.
    if (m.value("status").toString() != QLatin1String("draft"))
        refuse(409, ctx.t("chair_not_draft", numbered(m)));
    const QVariantMap open = ctx.db.one(
        QStringLiteral("SELECT number FROM motions WHERE meeting_id=? AND status='open' ORDER BY number LIMIT 1"),
        {live.value("id")});
    if (!open.isEmpty())
        refuse(409, ctx.t("chair_other_open", numbered(open)));
    // Counted afresh for each opening, since members may have come or gone since the last motion.
    // With 5 represented and 6 required the motion stays a draft, and the message gives both
    // numbers. unmarkPresent() does not touch a motion that is already open.
    const Meetings::Quorum q = Meetings::quorum(ctx.db, live.value("id").toLongLong());
    if (!q.met)
        refuse(409, ctx.t("chair_no_quorum", {{"p", number(q.represented())}, {"r", number(q.required)}}));
    ctx.db.run(QStringLiteral("UPDATE motions SET status='open', opened_at=? WHERE id=?"),
               {Clock::nowText(), m.value("id")});
    Log::line(QStringLiteral("motion %1 opened").arg(m.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("chair_opened", numbered(m))}};
}

QJsonObject closeMotion(const Ctx &ctx, const QVariantMap &live)
{
    const QVariantMap m = motionOf(ctx, live.value("id").toLongLong());
    if (m.value("status").toString() != QLatin1String("open"))
        refuse(409, ctx.t("chair_not_open", numbered(m)));
    // The three counts are filled in by position, so their order must be that of the members of
    // Tally. An empty field counts as 0, and a bad one is refused here, before the transaction
    // begins.
    const Meetings::Tally hands{digits(ctx, "hand_yes", mostHands, "chair_hands"),
                                digits(ctx, "hand_no", mostHands, "chair_hands"),
                                digits(ctx, "hand_abstain", mostHands, "chair_hands")};
    Transaction tx(ctx.db);
    const QString outcome = Meetings::closeMotion(ctx.db, m.value("id").toLongLong(), Clock::nowText(), hands);
    tx.commit();
    // The row is read again because `m` dates from before the closing and still says "open". The
    // counts in the message therefore come from the motion as stored, hands included.
    const Meetings::Tally t =
        Meetings::tally(ctx.db, ctx.db.one(QStringLiteral("SELECT * FROM motions WHERE id=?"), {m.value("id")}));
    Log::line(QStringLiteral("motion %1 closed: %2").arg(m.value("id").toLongLong()).arg(outcome));
    // Any outcome other than "passed" is reported as failed.
    return QJsonObject{
        {"message", ctx.t(outcome == QLatin1String("passed") ? "chair_closed_passed" : "chair_closed_failed",
                          {{"n", number(m.value("number").toLongLong())},
                           {"yes", number(t.yes)},
                           {"no", number(t.no)},
                           {"abstain", number(t.abstain)}})}};
}

QJsonObject deleteMotion(const Ctx &ctx, const QVariantMap &live)
{
    const QVariantMap m = motionOf(ctx, live.value("id").toLongLong());
    // A motion that has been opened may have votes, so it can no longer be deleted; open and
    // closed motions stay on record for the minutes.
    if (m.value("status").toString() != QLatin1String("draft"))
        refuse(409, ctx.t("chair_delete_draft_only", numbered(m)));
    ctx.db.run(QStringLiteral("DELETE FROM motions WHERE id=?"), {m.value("id")});
    return QJsonObject{{"message", ctx.t("chair_motion_deleted", numbered(m))}};
}

QJsonObject end(const Ctx &ctx, const QVariantMap &room, const QVariantMap &live)
{
    const qint64 id = live.value("id").toLongLong();
    // Closing the motions, ending the meeting and storing the minutes belong together: the commit
    // comes only after all three, so a meeting is not left ended without its minutes.
    Transaction tx(ctx.db);
    // Taken once, so that a motion closed here and the meeting itself carry the same time.
    const QString now = Clock::nowText();
    // Hand counts are read only in closeMotion(); a show of hands for a motion still open has to
    // be entered there before the meeting is ended.
    for (const QVariantMap &open :
         ctx.db.all(QStringLiteral("SELECT id FROM motions WHERE meeting_id=? AND status='open'"), {id}))
        Meetings::closeMotion(ctx.db, open.value("id").toLongLong(), now);
    // Stores the member count of this moment, which pastMeetings() shows later. It must run before
    // the row is read again for the minutes, since `live` still describes a running meeting,
    // without the end time and the total.
    ctx.db.run(QStringLiteral("UPDATE meetings SET status='ended', ended_at=?, total=? WHERE id=?"),
               {now, Meetings::memberCount(ctx.db, room.value("id").toLongLong()), id});
    // The minutes are made now, from the meeting as it ended.
    const QVariantMap ended = ctx.db.one(QStringLiteral("SELECT * FROM meetings WHERE id=?"), {id});
    ctx.db.run(QStringLiteral("UPDATE meetings SET minutes=? WHERE id=?"), {Meetings::minutes(ctx, ended), id});
    tx.commit();
    Log::line(QStringLiteral("meeting %1 ended").arg(id));
    return QJsonObject{{"message", ctx.t("chair_ended")}};
}

QJsonObject markPresent(const Ctx &ctx, const QVariantMap &room, const QVariantMap &live)
{
    const QVariantMap m = memberOf(ctx, room, "member_id");
    const qint64 meetingId = live.value("id").toLongLong();
    const qint64 memberId = m.value("id").toLongLong();
    const TextParams name{{"name", m.value("name").toString()}};
    // Checked before the insert, so marking a member twice gives a clear refusal and not a second
    // attendance row.
    if (isPresent(ctx, meetingId, memberId))
        refuse(409, ctx.t("chair_already_present", name));
    // Looked up before the proxy is deleted, because afterwards the holder's name could no longer
    // be found. It serves only the message; an invalid value means that the member had given no
    // proxy.
    const QVariant holder =
        ctx.db.value(QStringLiteral("SELECT a.name FROM proxies p JOIN accounts a ON a.id=p.holder_id "
                                    "WHERE p.meeting_id=? AND p.giver_id=?"),
                     {meetingId, memberId});
    // Both writes take effect together. With the attendance row alone, the member would be present
    // while a proxy for the same member was still recorded.
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("INSERT INTO attendance(meeting_id, member_id, at) VALUES(?,?,?)"),
               {meetingId, memberId, Clock::nowText()});
    // Here in person: a proxy this member gave ends, as when the member checks in.
    ctx.db.run(QStringLiteral("DELETE FROM proxies WHERE meeting_id=? AND giver_id=?"), {meetingId, memberId});
    tx.commit();
    if (holder.isValid())
        return QJsonObject{{"message", ctx.t("chair_marked_proxy_ended", {name[0], {"holder", holder.toString()}})}};
    return QJsonObject{{"message", ctx.t("chair_marked", name)}};
}

// Undoes the attendance only. A proxy that markPresent() deleted is not brought back, so a member
// who leaves again needs a new one through addProxy().
QJsonObject unmarkPresent(const Ctx &ctx, const QVariantMap &room, const QVariantMap &live)
{
    const QVariantMap m = memberOf(ctx, room, "member_id");
    const qint64 meetingId = live.value("id").toLongLong();
    const TextParams name{{"name", m.value("name").toString()}};
    if (!isPresent(ctx, meetingId, m.value("id").toLongLong()))
        refuse(409, ctx.t("chair_not_present", name));
    // Proxies the member holds stay recorded but no longer count until the member is back.
    ctx.db.run(QStringLiteral("DELETE FROM attendance WHERE meeting_id=? AND member_id=?"), {meetingId, m.value("id")});
    return QJsonObject{{"message", ctx.t("chair_unmarked", name)}};
}

// The checks also rule out a member holding their own proxy, without a test of their own: the
// giver must be absent and the holder present, and one person cannot be both.
QJsonObject addProxy(const Ctx &ctx, const QVariantMap &room, const QVariantMap &live)
{
    const qint64 meetingId = live.value("id").toLongLong();
    const qint64 limit = live.value("proxy_max").toLongLong();
    if (limit <= 0)
        refuse(409, ctx.t("chair_proxies_off"));
    const QVariantMap giver = memberOf(ctx, room, "giver_id");
    const QVariantMap holder = memberOf(ctx, room, "holder_id");
    const TextParams giverName{{"name", giver.value("name").toString()}};
    const TextParams holderName{{"name", holder.value("name").toString()}};
    if (isPresent(ctx, meetingId, giver.value("id").toLongLong()))
        refuse(409, ctx.t("chair_giver_present", giverName));
    // One proxy per giver and meeting is a rule that removeProxy() depends on, since it finds the
    // proxy by the giver alone. The holder's name is fetched for the message.
    const QVariant given = ctx.db.value(QStringLiteral("SELECT a.name FROM proxies p JOIN accounts a ON "
                                                       "a.id=p.holder_id WHERE p.meeting_id=? AND p.giver_id=?"),
                                        {meetingId, giver.value("id")});
    if (given.isValid())
        refuse(409, ctx.t("chair_giver_gives", {giverName[0], {"holder", given.toString()}}));
    if (!isPresent(ctx, meetingId, holder.value("id").toLongLong()))
        refuse(409, ctx.t("chair_holder_absent", holderName));
    const qint64 held = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM proxies WHERE meeting_id=? AND holder_id=?"),
                                     {meetingId, holder.value("id")});
    // With a limit of 2, a holder of 0 or 1 proxies can take another and a holder of 2 cannot. The
    // test is >= because proxyMax() may have lowered the limit below what is held: 3 held with a
    // limit of 2 is refused too, and the message says 3.
    if (held >= limit)
        refuse(409, ctx.t("chair_holder_full", {holderName[0], {"n", number(held)}}));
    ctx.db.run(QStringLiteral("INSERT INTO proxies(meeting_id, giver_id, holder_id) VALUES(?,?,?)"),
               {meetingId, giver.value("id"), holder.value("id")});
    return QJsonObject{{"message", ctx.t("chair_proxy_added", {{"giver", giver.value("name").toString()},
                                                               {"holder", holder.value("name").toString()}})}};
}

QJsonObject removeProxy(const Ctx &ctx, const QVariantMap &room, const QVariantMap &live)
{
    const QVariantMap giver = memberOf(ctx, room, "giver_id");
    const TextParams name{{"name", giver.value("name").toString()}};
    const QVariantList key{live.value("id"), giver.value("id")};
    // A DELETE that matches no row would pass unnoticed, so the proxy is looked for first and a
    // missing one is answered with 404.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM proxies WHERE meeting_id=? AND giver_id=?"), key) == 0)
        refuse(404, ctx.t("chair_no_proxy", name));
    // Votes already cast with the proxy stay counted.
    ctx.db.run(QStringLiteral("DELETE FROM proxies WHERE meeting_id=? AND giver_id=?"), key);
    return QJsonObject{{"message", ctx.t("chair_proxy_removed", name)}};
}

QJsonObject proxyMax(const Ctx &ctx, const QVariantMap &live)
{
    // digits() would read an empty field as 0 and so turn proxies off by accident; here 0 has to
    // be typed.
    if (ctx.text("proxy_max").trimmed().isEmpty())
        refuse(400, ctx.t("chair_proxy_max"));
    const qint64 n = digits(ctx, "proxy_max", mostProxies, "chair_proxy_max");
    // Proxies already recorded stay, also above a lowered limit: the chair removes them by hand.
    ctx.db.run(QStringLiteral("UPDATE meetings SET proxy_max=? WHERE id=?"), {n, live.value("id")});
    return QJsonObject{
        {"message", n == 0 ? ctx.t("chair_proxy_max_off") : ctx.t("chair_proxy_max_set", {{"n", number(n)}})}};
}

QJsonObject change(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, false);
    const QString what = ctx.text("do");
    // Comes before requireLive() because starting is the one operation that needs no running
    // meeting.
    if (what == QLatin1String("start"))
        return start(ctx, room);
    // An unknown operation is refused before the live meeting is looked up, so it gets 400 whether
    // or not one is running. A new operation needs both an entry here and a branch below.
    static const QStringList known{"add_motion",   "open_motion",    "close_motion", "delete_motion", "end",
                                   "mark_present", "unmark_present", "add_proxy",    "remove_proxy",  "proxy_max"};
    if (!known.contains(what))
        refuse(400, ctx.t("operation_unknown"));
    const QVariantMap live = requireLive(ctx, room);
    if (what == QLatin1String("add_motion"))
        return addMotion(ctx, live);
    if (what == QLatin1String("open_motion"))
        return openMotion(ctx, live);
    if (what == QLatin1String("close_motion"))
        return closeMotion(ctx, live);
    if (what == QLatin1String("delete_motion"))
        return deleteMotion(ctx, live);
    if (what == QLatin1String("end"))
        return end(ctx, room, live);
    if (what == QLatin1String("mark_present"))
        return markPresent(ctx, room, live);
    if (what == QLatin1String("unmark_present"))
        return unmarkPresent(ctx, room, live);
    if (what == QLatin1String("add_proxy"))
        return addProxy(ctx, room, live);
    if (what == QLatin1String("remove_proxy"))
        return removeProxy(ctx, room, live);
    // Only "proxy_max" is left at this point. A name added to `known` without its own branch would
    // end up here and change the proxy limit.
    return proxyMax(ctx, live);
}

// "meeting/<code>", the link the chair shares: members are told where to check in and vote.
HttpResponse joinPage(Ctx &ctx)
{
    // "meeting/ab12" gives "AB12", and the query compares it with upper(code), so the case typed
    // in the link does not matter.
    const QString code = ctx.request.path.section(QLatin1Char('/'), 1, 1).toUpper();
    const QVariantMap room =
        ctx.db.one(QStringLiteral("SELECT * FROM rooms WHERE upper(code)=? AND type='private'"), {code});
    if (room.isEmpty())
        refuse(404, ctx.t("not_found"));
    const QVariantMap live = liveMeeting(ctx, room);
    // The room's name and the meeting's title are text that people typed, so each is escaped
    // before it goes into the markup. arg() with several strings replaces all places in one pass,
    // so a "%2" inside a name stays as it is.
    const QString body = QStringLiteral("<h1>%1</h1><p>%2</p><p>%3</p>")
                             .arg(esc(room.value("name").toString()),
                                  esc(live.isEmpty() ? ctx.t("meeting_none") : live.value("title").toString()),
                                  esc(ctx.t("meeting_join_note")));
    return HttpResponse::html(200, htmlPage(ctx.lang, room.value("name").toString(), body));
}

} // namespace

// Called from main() before the server listens. The name "meeting" is registered twice: as a GET
// action for the chair's state, and as a page for the shared address that meeting() returns in
// `link`.
void addMeetingAdminRoutes(Service &service)
{
    service.addAction(QStringLiteral("meeting"), Service::Method::Get, meeting);
    service.addForm(QStringLiteral("admin/meeting"), Service::FormKind::Page, true, change);
    service.addPage(QStringLiteral("meeting"), joinPage);
}
