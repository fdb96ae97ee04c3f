// The room's dates: "timeline" answers them; "admin/timeline" (a members' election: nominations and
// voting) and "padmin/timeline" (a public award: voting only) save them, checked for order and for the
// longest periods a room may have.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"
#include "rooms.h"

namespace {

// The longest nomination and voting periods a room may set, in days.
constexpr qint64 longestNominationDays = 60;
constexpr qint64 longestVotingDays = 90;

// Gives the room's header, dates included, to its own user; a user without a room gets 404.
QJsonObject timeline(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    return QJsonObject{{"csrf", ctx.csrf()}, {"room", Rooms::header(ctx, room)}};
}

// Reads one date field of the form. Missing text, blanks only and text that does not parse are
// refused with 400, so callers always hold a valid moment.
QDateTime dateOf(const Ctx &ctx, const char *field)
{
    const QString text = ctx.text(QString::fromLatin1(field)).trimmed();
    const QDateTime moment = Clock::parse(text);
    if (text.isEmpty() || !moment.isValid())
        refuse(400, ctx.t("date_invalid"));
    return moment;
}

// Holds a period to its order and its limit. An end equal to the start is refused, so a period is
// never empty. The length is compared in seconds: 90 days are 7,776,000 seconds, which still
// passes, and one second more is refused.
void checkPeriod(const Ctx &ctx, const QDateTime &start, const QDateTime &end, qint64 longestDays)
{
    if (end <= start)
        refuse(400, ctx.t("dates_order"));
    if (start.secsTo(end) > longestDays * 24 * 3600)
        refuse(400, ctx.t("period_too_long", {{"n", QString::number(longestDays)}}));
}

// Both kinds of room save here. Each date is read and checked before the UPDATE, which counts on
// refuse not returning: a refused form leaves the stored dates as they were.
QJsonObject save(Ctx &ctx, bool isPublic)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, isPublic);
    const QDateTime votingStart = dateOf(ctx, "voting_start");
    const QDateTime votingEnd = dateOf(ctx, "voting_end");
    checkPeriod(ctx, votingStart, votingEnd, longestVotingDays);
    if (isPublic) {
        // Only the voting columns are written, so a public room's nomination columns stay
        // untouched.
        ctx.db.run(QStringLiteral("UPDATE rooms SET voting_start=?, voting_end=? WHERE id=?"),
                   {Clock::text(votingStart), Clock::text(votingEnd), room.value("id")});
    } else {
        const QDateTime start = dateOf(ctx, "proposal_start");
        const QDateTime end = dateOf(ctx, "proposal_end");
        checkPeriod(ctx, start, end, longestNominationDays);
        // Nominations may end at the very moment voting starts; only an overlap is refused.
        if (end > votingStart)
            refuse(400, ctx.t("nominations_before_voting"));
        ctx.db.run(
            QStringLiteral("UPDATE rooms SET nomination_start=?, nomination_end=?, voting_start=?, "
                           "voting_end=? WHERE id=?"),
            {Clock::text(start), Clock::text(end), Clock::text(votingStart), Clock::text(votingEnd), room.value("id")});
    }
    Log::line(QStringLiteral("timeline of room %1 saved").arg(room.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("timeline_saved")}};
}

} // namespace

void addTimelineRoutes(Service &service)
{
    service.addAction(QStringLiteral("timeline"), Service::Method::Get, timeline);
    // The two paths differ only in the flag, which names the kind of room that save asks for.
    service.addForm(QStringLiteral("admin/timeline"), Service::FormKind::Page, true,
                    [](Ctx &ctx) { return save(ctx, false); });
    service.addForm(QStringLiteral("padmin/timeline"), Service::FormKind::Page, true,
                    [](Ctx &ctx) { return save(ctx, true); });
}
