// A public award vote by phone: "send_code" checks the vote and sends a six-digit code by SMS;
// "verify_code" confirms it. One vote per phone number and category.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "phone.h"
#include "rooms.h"
#include "sms.h"

namespace {

// What checkVote() found on the way: the room's row, which checkVoter() needs for its voters_only
// rule, and the two names for the messages. It is returned only when the vote may be cast.
struct Choice
{
    QVariantMap room;
    QString category;
    QString nominee;
};

// Everything that decides whether this vote may be cast now; refuses otherwise.
Choice checkVote(const Ctx &ctx, qint64 roomId, qint64 categoryId, qint64 candidateId, const QJsonObject &extra = {})
{
    // Used twice, before the code is sent and again when it comes back. "extra" is passed to each
    // refusal: sendCode() leaves it empty, and verifyCode() gives {"restart": true} to mark that
    // the vote must begin anew.
    const QVariantMap room = Rooms::byId(ctx.db, roomId);
    if (room.isEmpty() || room.value("type").toString() != QLatin1String("public"))
        refuse(404, ctx.t("award_not_found"), extra);
    if (room.value("archived").toInt() != 0)
        refuse(403, ctx.t("award_archived"), extra);
    const QString phase = Rooms::phase(room);
    if (phase == QLatin1String("ended"))
        refuse(403, ctx.t("voting_ended"), extra);
    // The ended phase was dealt with above to give its own message; any other phase that is not
    // "voting" is answered here as not open.
    if (phase != QLatin1String("voting"))
        refuse(403, ctx.t("voting_not_open"), extra);
    if (room.value("free_votes").toInt() == 0)
        refuse(403, ctx.t("votes_paid"), extra);
    const QVariantMap category =
        ctx.db.one(QStringLiteral("SELECT name FROM positions WHERE id=? AND room_id=?"), {categoryId, roomId});
    if (category.isEmpty())
        refuse(404, ctx.t("category_not_found"), extra);
    // The candidate is searched for within the category, and the category within the room, so
    // three ids that do not belong together are refused. A candidate not yet approved is answered
    // like an unknown one.
    const QVariantMap nominee =
        ctx.db.one(QStringLiteral("SELECT name FROM candidates WHERE id=? AND position_id=? AND status='approved'"),
                   {candidateId, categoryId});
    if (nominee.isEmpty())
        refuse(404, ctx.t("nominee_not_found"), extra);
    return Choice{room, category.value("name").toString(), nominee.value("name").toString()};
}

void checkVoter(const Ctx &ctx, const Choice &choice, const QString &phone, qint64 categoryId,
                const QJsonObject &extra = {})
{
    // Only an award limited to its registered voters looks for an account; elsewhere any mobile
    // number may vote. An unknown number and a known one whose status is not "registered" get
    // different messages.
    if (choice.room.value("voters_only").toInt() != 0) {
        const QVariantMap voter =
            ctx.db.one(QStringLiteral("SELECT status FROM accounts WHERE room_id=? AND type='voter' AND phone=?"),
                       {choice.room.value("id"), phone});
        if (voter.isEmpty())
            refuse(403, ctx.t("not_registered", {{"award", choice.room.value("name").toString()}}), extra);
        if (voter.value("status").toString() != QLatin1String("registered"))
            refuse(403, ctx.t("voter_blocked"), extra);
    }
    // The phone is compared as text, so it must be in the form Phone::normalize() gives. "+255 712
    // 345 678" and "0712-345678" are then one voter, with one vote in this category but free to
    // vote in others.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM public_votes WHERE phone=? AND category_id=?"),
                     {phone, categoryId}) > 0)
        refuse(409, ctx.t("already_voted", {{"category", choice.category}}), extra);
}

QJsonObject sendCode(Ctx &ctx)
{
    const QString uuid = ctx.text("award").trimmed();
    if (uuid.isEmpty())
        refuse(400, ctx.t("award_missing"));
    // The page names the award by its uuid; from here on the numeric id is used. The default 0
    // means that no public award has it.
    const qint64 roomId =
        ctx.db.value(QStringLiteral("SELECT id FROM rooms WHERE uuid=? AND type='public'"), {uuid}, 0).toLongLong();
    if (roomId == 0)
        refuse(404, ctx.t("award_not_found"));
    const std::optional<qint64> categoryId = ctx.integer(QStringLiteral("category_id"));
    const std::optional<qint64> candidateId = ctx.integer(QStringLiteral("candidate_id"));
    if (!categoryId || !candidateId)
        refuse(400, ctx.t("vote_choice_missing"));
    const Choice choice = checkVote(ctx, roomId, *categoryId, *candidateId);
    const QString phone = Phone::normalize(ctx.text("phone"));
    if (phone.isEmpty())
        refuse(400, ctx.t("phone_invalid"));
    // The voter is checked before the SMS goes out, so no code is sent for a vote that would be
    // refused anyway.
    checkVoter(ctx, choice, phone, *categoryId);
    // The whole choice travels with the code, and nothing is written to public_votes yet. Until
    // the code is confirmed, the vote does not count.
    Sms::issue(ctx, QStringLiteral("vote"), phone,
               QJsonObject{{"room", roomId}, {"category", *categoryId}, {"candidate", *candidateId}});
    return QJsonObject{{"message", ctx.t("code_sent", {{"phone", Phone::display(phone)}})}};
}

QJsonObject verifyCode(Ctx &ctx)
{
    // The phone and the choice come from what was stored with the code, not from the fields of
    // this request, so the vote confirmed is the one that was checked when the code was sent.
    const Sms::Confirmed confirmed = Sms::verify(ctx, QStringLiteral("vote"), ctx.text("code"));
    const qint64 roomId = confirmed.subject.value("room").toInteger();
    const qint64 categoryId = confirmed.subject.value("category").toInteger();
    const qint64 candidateId = confirmed.subject.value("candidate").toInteger();
    // The award may have closed, or the number voted elsewhere, since the code was sent.
    const QJsonObject restart{{"restart", true}};
    const Choice choice = checkVote(ctx, roomId, categoryId, candidateId, restart);
    checkVoter(ctx, choice, confirmed.phone, categoryId, restart);
    // Written only after both checks have passed again. If two codes were out for one number and
    // category, the second to be confirmed meets the first one's row in checkVoter() and gets the
    // 409.
    ctx.db.insert(
        QStringLiteral("INSERT INTO public_votes(room_id, category_id, candidate_id, phone, at) VALUES(?,?,?,?,?)"),
        {roomId, categoryId, candidateId, confirmed.phone, Clock::nowText()});
    Log::line(QStringLiteral("public vote in award %1, category %2").arg(roomId).arg(categoryId));
    return QJsonObject{{"message", ctx.t("vote_received", {{"name", choice.nominee}, {"category", choice.category}})}};
}

QJsonObject voteApi(Ctx &ctx)
{
    // The two steps share one path and are told apart by "action"; anything else, including an
    // empty value, is refused.
    const QString action = ctx.text("action");
    if (action == QLatin1String("send_code"))
        return sendCode(ctx);
    if (action == QLatin1String("verify_code"))
        return verifyCode(ctx);
    refuse(400, ctx.t("vote_action"));
}

} // namespace

void addPublicVoteRoutes(Service &service)
{
    service.addForm(QStringLiteral("vote_api"), Service::FormKind::Json, false, voteApi);
}
