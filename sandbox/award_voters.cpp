// The registered voters of a public award as its organizer keeps them ("voters", "padmin/voters"): the
// list with its counts for a search, allowing, blocking and reminding by SMS, removing a voter who has
// not voted, and adding one with an invitation.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"
#include "phone.h"
#include "rooms.h"
#include "sms.h"

namespace {

// The device's current form token, sent along with the list. The unnamed namespace keeps it apart
// from the function of the same name in accounts.cpp.
QString csrfOf(const Ctx &ctx)
{
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

// Both the list and the form start here, so no voter is read or changed before the room is known
// to exist and to be a public award.
QVariantMap awardRoom(const Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    if (!Organizer::isPublic(room))
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

// A voter of the room with whether their phone has voted in it (looked up by phone: by room, a list of
// 10,000 voters would read the room's every vote for each of them).
const QString votersOfRoom = QStringLiteral(
    "SELECT a.id, a.name, a.phone, a.status, EXISTS(SELECT 1 FROM public_votes v INDEXED BY public_votes_phone WHERE "
    "v.phone=a.phone AND v.room_id=a.room_id) AS voted FROM accounts a WHERE a.type='voter' AND a.room_id=?");

// Builds the query from votersOfRoom, then makes the list and its counts in one pass over the
// rows.
QJsonObject voters(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    const QString q = ctx.text("q").trimmed();
    // The shared query ends inside its WHERE clause, so conditions are added with AND and the
    // order comes last. The binds must follow the question marks: the room first, then the pattern
    // twice.
    QString sql = votersOfRoom;
    QVariantList binds{room.value("id")};
    if (!q.isEmpty()) {
        // Makes the LIKE wildcards plain characters. The backslash must be doubled first, or the
        // ones added for % and _ would be doubled as well. A search for 50%_a ends up as
        // %50\%\_a%.
        QString like = q;
        like.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        like = QLatin1Char('%') + like + QLatin1Char('%');
        sql += QStringLiteral(" AND (a.name LIKE ? ESCAPE '\\' OR a.phone LIKE ? ESCAPE '\\')");
        binds << like << like;
    }
    sql += QStringLiteral(" ORDER BY a.name COLLATE NOCASE, a.id");
    QJsonArray list;
    // The counts cover the rows found, so a search narrows them too. Each row is either registered
    // or pending, so those two add up to all; voted overlaps both.
    qint64 registered = 0, pending = 0, voted = 0;
    for (const QVariantMap &v : ctx.db.all(sql, binds)) {
        const bool hasVoted = v.value("voted").toInt() != 0;
        const QString status = v.value("status").toString();
        list.append(QJsonObject{{"id", v.value("id").toLongLong()},
                                {"name", v.value("name").toString()},
                                {"phone", v.value("phone").toString()},
                                {"status", status},
                                {"voted", hasVoted}});
        (status == QLatin1String("registered") ? registered : pending) += 1;
        voted += hasVoted ? 1 : 0;
    }
    return QJsonObject{
        {"counts",
         QJsonObject{{"all", list.size()}, {"registered", registered}, {"pending", pending}, {"voted", voted}}},
        {"voters", list},
        {"csrf", csrfOf(ctx)}};
}

// Uses the list's own query with the id added, so an id from another room, or of an account that
// is not a voter, is refused as gone. The row brings the voted column that bulk and delete_voter
// test.
QVariantMap voterOf(const Ctx &ctx, const QVariantMap &room, qint64 id)
{
    const QVariantMap v = ctx.db.one(votersOfRoom + QStringLiteral(" AND a.id=?"), {room.value("id"), id});
    if (v.isEmpty())
        refuse(404, ctx.t("voter_gone"));
    return v;
}

// Checks the operation and every id before changing anything; a single bad id refuses the whole
// request.
QJsonObject bulk(const Ctx &ctx, const QVariantMap &room)
{
    const QString what = ctx.text("bulk_action");
    if (what != QLatin1String("verify") && what != QLatin1String("block") && what != QLatin1String("remind"))
        refuse(400, ctx.t("operation_unknown"));
    QList<QVariantMap> chosen;
    // "12, 15,,18" gives 12, 15 and 18: empty parts are skipped and spaces trimmed. A part of
    // spaces alone is not empty to split and is refused as not a number.
    for (const QString &part : ctx.text("voter_ids").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok)
            refuse(400, ctx.t("field_text", {{"field", QStringLiteral("voter_ids")}}));
        chosen.append(voterOf(ctx, room, id));
    }
    if (chosen.isEmpty())
        refuse(400, ctx.t("voters_none"));
    int n = 0;
    // Opened only after all ids have been resolved, so the changes of the whole batch are
    // committed together.
    Transaction tx(ctx.db);
    for (const QVariantMap &v : chosen) {
        if (what == QLatin1String("remind")) {
            // Only registered voters who have not voted are reminded. The others are passed over
            // without an error and are not counted.
            if (v.value("status").toString() != QLatin1String("registered") || v.value("voted").toInt() != 0)
                continue;
            // Anyone reminded in the last six hours is skipped.
            const QString text =
                ctx.t("voter_remind", {{"award", room.value("name").toString()}, {"link", Rooms::link(ctx, room)}});
            // Compares the whole text as well as the phone, so a different message to the same
            // phone does not hold this one back. The -360 is in minutes.
            if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM sms_outbox WHERE phone=? AND text=? AND at>?"),
                             {v.value("phone"), text, Clock::fromNow(-360)}) > 0)
                continue;
            Sms::send(ctx.db, v.value("phone").toString(), text, {});
        } else {
            // Blocking has no status of its own: it puts the voter back to pending, and the list
            // then counts them there.
            ctx.db.run(QStringLiteral("UPDATE accounts SET status=? WHERE id=?"),
                       {what == QLatin1String("verify") ? QStringLiteral("registered") : QStringLiteral("pending"),
                        v.value("id")});
        }
        // Counts the voters acted on, not those chosen: with five chosen for a reminder and two of
        // them having voted, the message says 3.
        ++n;
    }
    tx.commit();
    return QJsonObject{{"message", ctx.t(what == QLatin1String("remind") ? "voters_reminded" : "voters_changed",
                                         {{"n", QString::number(n)}})}};
}

QJsonObject votersForm(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    const QString action = ctx.text("action");
    if (action == QLatin1String("bulk_action"))
        return bulk(ctx, room);
    if (action == QLatin1String("delete_voter")) {
        // A missing id becomes 0 and goes through the same lookup, which refuses any id that no
        // voter of the room has.
        const std::optional<qint64> id = ctx.integer(QStringLiteral("voter_id"));
        const QVariantMap v = voterOf(ctx, room, id.value_or(0));
        // A voter whose phone has voted in this room stays, so the votes cast keep their voter.
        if (v.value("voted").toInt() != 0)
            refuse(409, ctx.t("voter_voted", {{"name", v.value("name").toString()}}));
        ctx.db.run(QStringLiteral("DELETE FROM accounts WHERE id=?"), {v.value("id")});
        return QJsonObject{{"message", ctx.t("voter_removed", {{"name", v.value("name").toString()}})}};
    }
    if (action == QLatin1String("add_voter")) {
        // Inner runs of spaces are folded to one as well as the ends trimmed, so the limit of 120
        // applies to the name as stored.
        const QString name = ctx.text("name").simplified();
        if (name.isEmpty())
            refuse(400, ctx.t("name_missing"));
        if (name.size() > 120)
            refuse(400, ctx.t("name_too_long"));
        const QString phone = Phone::normalize(ctx.text("phone"));
        if (phone.isEmpty())
            refuse(400, ctx.t("phone_bad"));
        // A phone is unique among the voters of one room only. The same person may be a voter in
        // several rooms, which is one way login comes to offer a choice. The normalized form is
        // compared, so another spelling of a number is caught when it normalizes to the same text.
        if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE type='voter' AND room_id=? AND phone=?"),
                         {room.value("id"), phone}) > 0)
            refuse(409, ctx.t("voter_phone_taken", {{"phone", Phone::display(phone)}}));
        const QString email = ctx.text("email").trimmed();
        // A voter added by the organizer is registered at once and needs no verify step. An empty
        // e-mail is stored as NULL.
        ctx.db.insert(QStringLiteral("INSERT INTO accounts(type, name, phone, email, room_id, status) "
                                     "VALUES('voter',?,?,?,?,'registered')"),
                      {name, phone, email.isEmpty() ? QVariant() : QVariant(email), room.value("id")});
        if (ctx.text("send_invite") == QLatin1String("1"))
            Sms::send(
                ctx.db, phone,
                ctx.t("voter_invite", {{"award", room.value("name").toString()}, {"link", Rooms::link(ctx, room)}}),
                {});
        Log::line(QStringLiteral("voter added to room %1").arg(room.value("id").toLongLong()));
        return QJsonObject{{"message", ctx.t("voter_added", {{"name", name}})}};
    }
    // Reached by any other action. No return follows, so this relies on refuse never coming back.
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

void addAwardVoterRoutes(Service &service)
{
    // Reading and changing have separate routes: the list is a GET action, and all three changes
    // go through the one form.
    service.addAction(QStringLiteral("voters"), Service::Method::Get, voters);
    service.addForm(QStringLiteral("padmin/voters"), Service::FormKind::Json, true, votersForm);
}
