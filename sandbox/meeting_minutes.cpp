// The minutes of a general meeting: who attended, the proxies, and each motion with its totals and
// result. Made when the meeting ends and served to the room's organizer as a web page.
#include "meetings.h"

#include "clock.h"
#include "html.h"

namespace Meetings {

namespace {

// Text that does not parse to a valid time gives an empty string, so a missing start or end leaves
// a gap in the line instead of a wrong date.
QString when(const QVariant &stored)
{
    const QDateTime at = Clock::parse(stored.toString());
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

// Escapes the text itself, so callers pass a translated string as it is; escaping it beforehand
// would show entities on the page.
QString heading(const QString &text)
{
    return QStringLiteral("<h2>%1</h2>").arg(esc(text));
}

// `tableHtml` goes out unchanged, so its cells must already be escaped. The table is built before
// the call even when `empty` discards it.
QString noneOr(const Ctx &ctx, const QString &tableHtml, bool empty)
{
    return empty ? QStringLiteral("<p>%1</p>").arg(esc(ctx.t("min_none"))) : tableHtml;
}

} // namespace

// Builds only the page's body, which minutesPage() wraps. `meeting` must carry id, room_id, title,
// started_at and ended_at; the rest is queried at the time of the call, so later changes to
// members or attendance change what a new call returns.
QString minutes(const Ctx &ctx, const QVariantMap &meeting)
{
    const qint64 id = meeting.value("id").toLongLong();
    const QVariantMap room =
        ctx.db.one(QStringLiteral("SELECT name FROM rooms WHERE id=?"), {meeting.value("room_id")});
    const Quorum q = quorum(ctx.db, id);
    // The arg() call with several arguments fills the markers in one pass, so a "%1" inside a
    // meeting's title stays as typed. Chained calls would replace it with the next value.
    QString out = QStringLiteral("<p class=\"note\">%1</p><h1>%2</h1><p>%3</p><p>%4</p>")
                      .arg(esc(ctx.t("min_heading")), esc(meeting.value("title").toString()),
                           esc(room.value("name").toString() + QStringLiteral(" · ") +
                               ctx.t("min_held", {{"start", when(meeting.value("started_at"))},
                                                  {"end", when(meeting.value("ended_at"))}})),
                           esc(ctx.t("min_quorum", {{"r", QString::number(q.required)},
                                                    {"p", QString::number(q.present)},
                                                    {"x", QString::number(q.proxies)}})));

    QList<QStringList> present, absent;
    // The meeting is matched in the join's ON part, which keeps voters without an attendance row
    // and gives them here = 0. Moved to WHERE, it would drop the absent ones. The bound values
    // follow the text: first the meeting, then the room.
    for (const QVariantMap &m :
         ctx.db.all(QStringLiteral("SELECT a.name, a.phone, t.member_id IS NOT NULL AS here FROM accounts a LEFT JOIN "
                                   "attendance t ON t.meeting_id=? AND t.member_id=a.id WHERE a.room_id=? AND "
                                   "a.type='voter' ORDER BY a.name COLLATE NOCASE, a.id"),
                    {id, meeting.value("room_id")}))
        (m.value("here").toInt() != 0 ? present : absent)
            .append({esc(m.value("name").toString()), esc(m.value("phone").toString())});
    const QStringList people{esc(ctx.t("col_name")), esc(ctx.t("col_phone"))};
    // The second number is the whole roll: 12 present and 30 absent give n = 12 and t = 42.
    out += heading(ctx.t("min_present", {{"n", QString::number(present.size())},
                                         {"t", QString::number(present.size() + absent.size())}})) +
           noneOr(ctx, table(people, present), present.isEmpty());
    out += heading(ctx.t("min_absent", {{"n", QString::number(absent.size())}})) +
           noneOr(ctx, table(people, absent), absent.isEmpty());

    // Lists each proxy recorded for the meeting, also one whose holder did not attend. quorum()
    // leaves those out, so this table can be longer than the proxy count at the top of the page.
    QList<QStringList> proxies;
    for (const QVariantMap &p :
         ctx.db.all(QStringLiteral("SELECT g.name AS giver, h.name AS holder FROM proxies p JOIN accounts g ON "
                                   "g.id=p.giver_id JOIN accounts h ON h.id=p.holder_id WHERE p.meeting_id=? "
                                   "ORDER BY g.name COLLATE NOCASE, g.id"),
                    {id}))
        proxies.append({esc(p.value("giver").toString()), esc(p.value("holder").toString())});
    out += heading(ctx.t("min_proxies")) +
           noneOr(ctx, table({esc(ctx.t("col_giver")), esc(ctx.t("col_holder"))}, proxies), proxies.isEmpty());

    QList<QStringList> motions;
    for (const QVariantMap &m :
         ctx.db.all(QStringLiteral("SELECT * FROM motions WHERE meeting_id=? ORDER BY number, id"), {id})) {
        const QString status = m.value("status").toString();
        const bool closed = status == QLatin1String("closed");
        // For a motion with recorded totals this returns them; for another it counts the votes,
        // though the cells below then stay blank.
        const Tally t = tally(ctx.db, m);
        // Figures appear only for a closed motion. One in another status gets empty cells and the
        // draft label, so a partial count is not taken for a result.
        auto count = [closed](qint64 n) { return closed ? QString::number(n) : QString(); };
        const char *verdict = !closed                                                   ? "mt_status_draft"
                              : m.value("result").toString() == QLatin1String("passed") ? "mt_passed"
                                                                                        : "mt_failed";
        // From here `title` is HTML, because the details are added with markup. Both parts are
        // escaped one by one, and the whole must not be escaped again.
        QString title = esc(m.value("title").toString());
        if (!m.value("details").toString().isEmpty())
            title += QStringLiteral("<br><span class=\"note\">%1</span>").arg(esc(m.value("details").toString()));
        // The hands column repeats a part of the totals beside it and is not to be added to them:
        // 10 yes votes by phone and 3 by hand show 13 under yes and "3 / ..." under hands.
        motions.append({QString::number(m.value("number").toLongLong()), title,
                        esc(ctx.t(m.value("majority").toString() == QLatin1String("two_thirds") ? "maj_two_thirds"
                                                                                                : "maj_simple")),
                        count(t.yes), count(t.no), count(t.abstain),
                        closed ? QStringLiteral("%1 / %2 / %3")
                                     .arg(m.value("hand_yes").toLongLong())
                                     .arg(m.value("hand_no").toLongLong())
                                     .arg(m.value("hand_abstain").toLongLong())
                               : QString(),
                        esc(ctx.t(verdict))});
    }
    out += heading(ctx.t("mt_motions")) +
           noneOr(ctx,
                  table({QStringLiteral("#"), esc(ctx.t("col_motion")), esc(ctx.t("col_majority")), esc(ctx.t("yes")),
                         esc(ctx.t("no")), esc(ctx.t("abstain")), esc(ctx.t("col_hands")), esc(ctx.t("col_result"))},
                        motions),
                  motions.isEmpty());
    return out;
}

// Serves the stored minutes when the meeting has them. Otherwise minutes() builds them for this
// answer and nothing is saved, so the next request builds them again.
HttpResponse minutesPage(const Ctx &ctx, const QVariantMap &room, const QString &meetingId)
{
    bool ok = false;
    const qint64 id = meetingId.trimmed().toLongLong(&ok);
    // Only the minutes of an ended meeting of the organizer's own room.
    const QVariantMap meeting =
        ok ? ctx.db.one(QStringLiteral("SELECT * FROM meetings WHERE id=? AND room_id=? AND status='ended'"),
                        {id, room.value("id")})
           : QVariantMap();
    // An id that is not a number, an unknown meeting, one not yet ended and one of another room
    // all end in the same 404.
    if (meeting.isEmpty()) {
        const QString text = ctx.t("min_not_found");
        return HttpResponse::html(404, htmlPage(ctx.lang, text, QStringLiteral("<h1>%1</h1>").arg(esc(text))));
    }
    // A meeting ended before minutes were kept has them made from its records now.
    const QString body =
        meeting.value("minutes").toString().isEmpty() ? minutes(ctx, meeting) : meeting.value("minutes").toString();
    return HttpResponse::html(
        200, htmlPage(ctx.lang, ctx.t("min_heading") + QStringLiteral(": ") + meeting.value("title").toString(), body));
}

} // namespace Meetings
