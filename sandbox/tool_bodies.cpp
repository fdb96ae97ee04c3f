/*
 * Builds the HTML inside each organizer tool's page, the results shown on the TV screen and the
 * CSV files of the downloads page. One dispatcher picks a builder by the tool's key; the builder
 * reads the room's rows from the database, turns them into rows of cells and hands these to the
 * shared table helper. Text from the database and the translations is escaped here, before it
 * reaches the table, so a new cell must be escaped too. Nothing here checks who is asking:
 * toolPage and livePage settle that before they call.
 */
#include "tool_bodies.h"

#include "clock.h"
#include "html.h"
#include "meetings.h"
#include "organizer.h"
#include "rooms.h"
#include "tickets.h"

#include <QJsonObject>

namespace {

// Goes through a number, so the cell holds digits only and needs no escaping; a null value becomes
// 0.
QString num(const QVariant &value)
{
    return QString::number(value.toLongLong());
}

// Turns a stored moment into text to the minute. A date that is missing or does not parse shows
// the "not_set" words instead of an empty cell.
QString when(const Ctx &ctx, const QVariant &stored)
{
    const QDateTime at = Clock::parse(stored.toString());
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : esc(ctx.t("not_set"));
}

// Escapes its text itself, so callers pass it plain; text escaped beforehand would show its
// entities.
QString note(const QString &text)
{
    return QStringLiteral("<p class=\"note\">%1</p>").arg(esc(text));
}

// Serves both kinds of room; each row has the counts of approved and of waiting candidates beside
// the name.
QString positions(const Ctx &ctx, const QVariantMap &room)
{
    QList<QStringList> rows;
    for (const QVariantMap &p : Organizer::positions(ctx.db, room))
        rows.append({esc(p.value("name").toString()), num(p.value("approved")), num(p.value("pending"))});
    return table({esc(ctx.t("col_name")), esc(ctx.t("candidates")), esc(ctx.t("col_waiting"))}, rows);
}

// The members of a members' election, or the voters' list of a public room.
QString people(const Ctx &ctx, const QVariantMap &room)
{
    const bool open = Organizer::isPublic(room);
    // Who has voted is found differently by kind: a public vote is matched by room and phone, a
    // member's ballot by the account's id. Both fragments refer to the outer query's alias "a", so
    // that name must stay.
    const QString voted = open ? QStringLiteral("SELECT COUNT(*) FROM public_votes v WHERE v.room_id=a.room_id AND "
                                                "v.phone=a.phone")
                               : QStringLiteral("SELECT COUNT(*) FROM ballots b WHERE b.member_id=a.id");
    QList<QStringList> rows;
    // The %1 takes one of the two fixed fragments above, never text from a request; the room's id
    // is bound as a parameter. The order by id after the name keeps people of the same name in a
    // steady order.
    for (const QVariantMap &a : ctx.db.all(QStringLiteral("SELECT a.name, a.phone, a.status, (%1) AS voted FROM "
                                                          "accounts a WHERE a.room_id=? AND a.type='voter' ORDER BY "
                                                          "a.name, a.id")
                                               .arg(voted),
                                           {room.value("id")})) {
        // Only "registered" counts as allowed. Any other status reads as blocked in a public room
        // and as pending in a members' election.
        const bool allowed = a.value("status").toString() == QLatin1String("registered");
        rows.append({esc(a.value("name").toString()), esc(a.value("phone").toString()),
                     esc(ctx.t(allowed ? "status_allowed"
                               : open  ? "status_blocked"
                                       : "status_pending")),
                     esc(ctx.t(a.value("voted").toLongLong() > 0 ? "has_voted" : "not_yet"))});
    }
    return table({esc(ctx.t("col_name")), esc(ctx.t("col_phone")), esc(ctx.t("col_status")), esc(ctx.t("voted"))},
                 rows);
}

// Lists the candidates under a heading for each category, with one query for the categories and
// one more for each of them. A category without candidates still gets its heading and a table with
// no rows. Votes are counted from public_votes.
QString nominees(const Ctx &ctx, const QVariantMap &room)
{
    QString out;
    for (const QVariantMap &cat : ctx.db.all(
             QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {room.value("id")})) {
        QList<QStringList> rows;
        for (const QVariantMap &n :
             ctx.db.all(QStringLiteral("SELECT c.name, c.code, c.status, (SELECT COUNT(*) FROM public_votes v WHERE "
                                       "v.candidate_id=c.id) AS votes FROM candidates c WHERE c.position_id=? ORDER BY "
                                       "c.sort, c.id"),
                        {cat.value("id")})) {
            // Any status other than "approved" and "rejected" is shown as pending.
            const QString status = n.value("status").toString();
            rows.append({esc(n.value("name").toString()), esc(n.value("code").toString()),
                         esc(ctx.t(status == QLatin1String("approved")   ? "status_approved"
                                   : status == QLatin1String("rejected") ? "status_rejected"
                                                                         : "status_pending")),
                         num(n.value("votes"))});
        }
        out +=
            QStringLiteral("<h2>%1</h2>").arg(esc(cat.value("name").toString())) +
            table({esc(ctx.t("col_name")), esc(ctx.t("code_word")), esc(ctx.t("col_status")), esc(ctx.t("col_votes"))},
                  rows);
    }
    return out;
}

// Two rows, nominations and voting, each with its opening and closing; the first column's heading
// is empty because that column holds the row labels. A date the room lacks shows as not set.
QString timeline(const Ctx &ctx, const QVariantMap &room)
{
    return table(
        {QString(), esc(ctx.t("opens")), esc(ctx.t("closes"))},
        {{esc(ctx.t("nominations")), when(ctx, room.value("nomination_start")),
          when(ctx, room.value("nomination_end"))},
         {esc(ctx.t("voting_period")), when(ctx, room.value("voting_start")), when(ctx, room.value("voting_end"))}});
}

// Shows the live meeting with its attendance and motions, then the ended ones, newest first. The
// two parts are independent: past meetings are listed even when none is live.
QString meeting(const Ctx &ctx, const QVariantMap &room)
{
    QString out;
    const QVariantMap live =
        ctx.db.one(QStringLiteral("SELECT * FROM meetings WHERE room_id=? AND status='live'"), {room.value("id")});
    if (live.isEmpty()) {
        out += QStringLiteral("<p>%1</p>").arg(esc(ctx.t("meeting_none")));
    } else {
        const Meetings::Quorum q = Meetings::quorum(ctx.db, live.value("id").toLongLong());
        // Both values go into one arg call, so a title that happens to contain "%2" is not taken
        // for a placeholder.
        out += QStringLiteral("<h2>%1</h2><p>%2</p>")
                   .arg(esc(live.value("title").toString()),
                        esc(ctx.t("mt_present_of",
                                  {{"p", QString::number(q.present)}, {"r", QString::number(q.required)}})));
        QList<QStringList> rows;
        for (const QVariantMap &m :
             ctx.db.all(QStringLiteral("SELECT number, title, status, result FROM motions WHERE meeting_id=? "
                                       "ORDER BY number"),
                        {live.value("id")})) {
            const QString status = m.value("status").toString();
            // The result matters only once a motion is closed. An open motion is shown as open,
            // any status other than open or closed as a draft, and a closed one as passed only if
            // its result is "passed"; any other result reads as failed.
            const char *key = status == QLatin1String("open")                           ? "mt_status_open"
                              : status != QLatin1String("closed")                       ? "mt_status_draft"
                              : m.value("result").toString() == QLatin1String("passed") ? "mt_passed"
                                                                                        : "mt_failed";
            rows.append({num(m.value("number")), esc(m.value("title").toString()), esc(ctx.t(key))});
        }
        out += QStringLiteral("<h2>%1</h2>").arg(esc(ctx.t("mt_motions"))) + table({}, rows);
    }
    QList<QStringList> past;
    for (const QVariantMap &m :
         ctx.db.all(QStringLiteral("SELECT title, started_at FROM meetings WHERE room_id=? AND status='ended' "
                                   "ORDER BY started_at DESC"),
                    {room.value("id")}))
        past.append({esc(m.value("title").toString()), when(ctx, m.value("started_at"))});
    // The heading is left out along with the table when no meeting has ended.
    if (!past.isEmpty())
        out += QStringLiteral("<h2>%1</h2>").arg(esc(ctx.t("mt_past"))) + table({}, past);
    return out;
}

QString decisions(const Ctx &ctx, const QVariantMap &room)
{
    QList<QStringList> rows;
    // Takes the whole decision row, since Rooms::decisionState works out the state from it, and
    // adds the number of answers.
    for (const QVariantMap &d :
         ctx.db.all(QStringLiteral("SELECT d.*, (SELECT COUNT(*) FROM decision_votes v WHERE v.decision_id=d.id) AS "
                                   "answers FROM decisions d WHERE d.room_id=? ORDER BY d.id"),
                    {room.value("id")})) {
        const QString state = Rooms::decisionState(d);
        // A state other than "open" and "upcoming" is shown as closed.
        rows.append({esc(d.value("question").toString()),
                     esc(ctx.t(state == QLatin1String("open")       ? "state_open"
                               : state == QLatin1String("upcoming") ? "state_upcoming"
                                                                    : "state_closed")),
                     num(d.value("answers"))});
    }
    return table({esc(ctx.t("t_decisions")), esc(ctx.t("col_status")), esc(ctx.t("col_answers"))}, rows);
}

// Joins the figures of Organizer::numbers with a vote count of its own.
QString reports(const Ctx &ctx, const QVariantMap &room)
{
    const bool open = Organizer::isPublic(room);
    const QJsonObject n = Organizer::numbers(ctx.db, room);
    // Counts stored votes, not people: a member with ballots for three positions adds 3 here.
    // Ballots are tied to the room through their position, hence the join.
    const qint64 votes =
        open ? ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM public_votes WHERE room_id=?"), {room.value("id")})
             : ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM ballots b JOIN positions p ON p.id=b.position_id "
                                           "WHERE p.room_id=?"),
                            {room.value("id")});
    // The label and the field are separate because a public room's wording differs while the
    // figure's name stays the same. A field absent from the numbers shows as 0.
    auto row = [&](const char *label, const char *field) {
        return QStringList{esc(ctx.t(label)), QString::number(n.value(QLatin1String(field)).toInteger())};
    };
    return table({}, {row(open ? "t_voters" : "members", "members"),
                      row("registered", "registered"),
                      row("voted", "voted"),
                      row(open ? "t_categories" : "positions", "positions"),
                      row("candidates", "candidates"),
                      row("pending_nominees", "pending_nominees"),
                      {esc(ctx.t("votes_cast")), QString::number(votes)}});
}

// The room's organizers by name, taken from the accounts of type "admin".
QString admins(const Ctx &ctx, const QVariantMap &room)
{
    QList<QStringList> rows;
    for (const QVariantMap &a :
         ctx.db.all(QStringLiteral("SELECT name, phone, email FROM accounts WHERE room_id=? AND type='admin' "
                                   "ORDER BY name"),
                    {room.value("id")}))
        rows.append(
            {esc(a.value("name").toString()), esc(a.value("phone").toString()), esc(a.value("email").toString())});
    return table({esc(ctx.t("col_name")), esc(ctx.t("col_phone")), esc(ctx.t("col_email"))}, rows);
}

// A read-only list of the room's settings; the voting rules of a public room are added only for
// that kind.
QString settings(const Ctx &ctx, const QVariantMap &room)
{
    // Any non-zero value reads as yes; zero and a missing or null column read as no.
    auto flag = [&](const char *field) { return esc(ctx.t(room.value(QLatin1String(field)).toInt() ? "yes" : "no")); };
    QList<QStringList> rows{{esc(ctx.t("set_room_name")), esc(room.value("name").toString())},
                            {esc(ctx.t("set_organization")), esc(room.value("organization").toString())},
                            {esc(ctx.t("code_word")), esc(room.value("code").toString())},
                            {esc(ctx.t("set_live_results")), flag("live_results")}};
    if (Organizer::isPublic(room)) {
        rows.append({esc(ctx.t("set_free_votes")), flag("free_votes")});
        rows.append({esc(ctx.t("set_voters_only")), flag("voters_only")});
    }
    return table({}, rows);
}

// Quotes a CSV field so that commas and line breaks inside it do not split the record. Inner
// quotes are doubled before the outer ones go on, or the outer ones would be doubled too: 5" nail
// becomes "5"" nail".
QString csvField(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

namespace ToolBodies {

// One heading and table for each tally, in the order Rooms::tally gives; nothing is sorted here.
// Whether results may be shown yet is not checked: livePage asks Rooms::resultsVisible first.
QString results(const Ctx &ctx, const QVariantMap &room)
{
    QString out;
    for (const Rooms::Tally &t : Rooms::tally(ctx.db, room)) {
        QList<QStringList> cells;
        // The share is taken of the tally's own total, so percentages relate to one position and
        // not to the whole room.
        for (const QVariantMap &r : t.candidates)
            cells.append({esc(r.value("name").toString()), num(r.value("votes")),
                          QString::number(Rooms::percent(r.value("votes").toLongLong(), t.total)) + QLatin1Char('%')});
        out += QStringLiteral("<h2>%1</h2>").arg(esc(t.name)) +
               table({esc(ctx.t("col_name")), esc(ctx.t("col_votes")), esc(ctx.t("col_percent"))}, cells);
    }
    return out;
}

// Maps a tool's key to its content. "positions" and "categories" are two names for one body, as
// are "members" and "voters". An unknown key gives an empty string, so a new tool needs its branch
// here or its page shows only the shell.
QString of(const Ctx &ctx, const QVariantMap &room, const QString &key)
{
    if (key == QLatin1String("positions") || key == QLatin1String("categories"))
        return positions(ctx, room);
    if (key == QLatin1String("members") || key == QLatin1String("voters"))
        return people(ctx, room);
    if (key == QLatin1String("nominees"))
        return nominees(ctx, room);
    if (key == QLatin1String("timeline"))
        return timeline(ctx, room);
    if (key == QLatin1String("meeting"))
        return meeting(ctx, room);
    if (key == QLatin1String("results"))
        return results(ctx, room);
    if (key == QLatin1String("decisions"))
        return decisions(ctx, room);
    if (key == QLatin1String("reports"))
        return reports(ctx, room);
    if (key == QLatin1String("admins"))
        return admins(ctx, room);
    if (key == QLatin1String("settings"))
        return settings(ctx, room);
    if (key == QLatin1String("tickets"))
        return Tickets::page(ctx, room);
    // The links are relative, so the browser keeps the page's own directory: from
    // "admin/downloads" they lead to "admin/downloads?file=members", from "padmin/downloads" to
    // the same under "padmin". toolPage passes a request with a file to download.
    if (key == QLatin1String("downloads"))
        return QStringLiteral("<ul><li><a href=\"downloads?file=members\">%1</a></li>"
                              "<li><a href=\"downloads?file=results\">%2</a></li></ul>")
            .arg(esc(ctx.t("dl_members")), esc(ctx.t("dl_results")));
    if (key == QLatin1String("subscriptions"))
        return QStringLiteral("<p>%1</p>").arg(esc(ctx.t("plan_now", {{"plan", ctx.t("plan_free")}}))) +
               note(ctx.t("plan_note"));
    // The code is the account's id padded with zeros to five digits: 42 gives KV00042, while
    // 123456 keeps all six digits as KV123456.
    if (key == QLatin1String("referrals"))
        return QStringLiteral("<p>%1</p>")
                   .arg(esc(ctx.t("referral_code",
                                  {{"code", QStringLiteral("KV%1").arg(ctx.accountId, 5, 10, QLatin1Char('0'))}}))) +
               note(ctx.t("referral_note"));
    return {};
}

// Collects the file as lines, a heading first, and joins them at the end. The column names are
// fixed English words, whatever language the request has.
HttpResponse download(const Ctx &ctx, const QVariantMap &room, const QString &file)
{
    QStringList lines;
    if (file == QLatin1String("members")) {
        lines.append(QStringLiteral("name,phone,status"));
        for (const QVariantMap &a :
             ctx.db.all(QStringLiteral("SELECT name, phone, status FROM accounts WHERE room_id=? AND type='voter' "
                                       "ORDER BY name, id"),
                        {room.value("id")}))
            lines.append(csvField(a.value("name").toString()) + QLatin1Char(',') +
                         csvField(a.value("phone").toString()) + QLatin1Char(',') + a.value("status").toString());
    } else if (file == QLatin1String("results")) {
        lines.append(QStringLiteral("position,candidate,votes"));
        // Only approved candidates are listed. The votes come from a subquery, so a candidate
        // without ballots still has a line, with 0. Within a position the most votes come first.
        for (const QVariantMap &r : ctx.db.all(
                 QStringLiteral("SELECT p.name AS position, c.name AS candidate, (SELECT COUNT(*) FROM ballots b WHERE "
                                "b.candidate_id=c.id) AS votes FROM candidates c JOIN positions p ON "
                                "p.id=c.position_id WHERE p.room_id=? AND c.status='approved' ORDER BY p.sort, p.id, "
                                "votes DESC"),
                 {room.value("id")}))
            lines.append(csvField(r.value("position").toString()) + QLatin1Char(',') +
                         csvField(r.value("candidate").toString()) + QLatin1Char(',') + num(r.value("votes")));
    } else {
        // The code below counts on refuse not returning: past this point the name is "members" or
        // "results".
        refuse(404, ctx.t("not_found"));
    }
    HttpResponse response;
    response.contentType = "text/csv; charset=utf-8";
    // CSV records end with CR LF, the last one too.
    response.body = (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    // The name can go into the header as it is, being one of the two fixed words by now.
    response.headers.append({"Content-Disposition", "attachment; filename=\"" + file.toLatin1() + ".csv\""});
    return response;
}

} // namespace ToolBodies
