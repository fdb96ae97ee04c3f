// Ticket check-in at an award's event ("tickets", and the check post to the event's ticket page
// "padmin/tickets"): the event with its counter and the last tickets in, and each code checked once. A
// ticket is marked used in the same statement that finds it unused, so a second check of the same code
// answers "used" however close the two come.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"

namespace {

const QString ticketPage = QStringLiteral("padmin/tickets");

QVariantMap awardRoom(const Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    if (!Organizer::isPublic(room))
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

QJsonObject statsOf(const Ctx &ctx, const QVariant &eventId)
{
    return QJsonObject{
        {"used", ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE event_id=? AND used_at IS NOT NULL"),
                              {eventId})},
        {"total", ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE event_id=?"), {eventId})}};
}

QJsonObject tickets(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    QJsonObject out{
        {"page", ticketPage},
        {"csrf", ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString()}};
    const QVariantMap event =
        ctx.db.one(QStringLiteral("SELECT * FROM ticket_events WHERE room_id=?"), {room.value("id")});
    if (event.isEmpty()) {
        out.insert("event", QJsonValue::Null);
        out.insert("recent", QJsonValue::Null);
        return out;
    }
    out.insert("event", QJsonObject{{"title", event.value("title").toString()},
                                    {"venue", textOrNull(event.value("venue"))},
                                    {"date", textOrNull(event.value("date"))}});
    out.insert("stats", statsOf(ctx, event.value("id")));
    QJsonArray recent;
    for (const QVariantMap &t :
         ctx.db.all(QStringLiteral("SELECT name, code, tier, used_at FROM tickets WHERE event_id=? AND used_at IS NOT "
                                   "NULL ORDER BY used_at DESC, id DESC LIMIT 8"),
                    {event.value("id")}))
        recent.append(QJsonObject{{"name", t.value("name").toString()},
                                  {"code", t.value("code").toString()},
                                  {"tier", textOrNull(t.value("tier"))},
                                  {"at", textOrNull(t.value("used_at"))}});
    out.insert("recent", recent);
    return out;
}

QJsonObject check(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    if (ctx.text("action") != QLatin1String("check_in"))
        refuse(400, ctx.t("operation_unknown"));
    const QVariantMap event =
        ctx.db.one(QStringLiteral("SELECT * FROM ticket_events WHERE room_id=?"), {room.value("id")});
    if (event.isEmpty())
        refuse(404, ctx.t("tickets_no_event"), QJsonObject{{"state", "invalid"}});
    const QString code = ctx.text("code").trimmed().toUpper();
    if (code.isEmpty())
        refuse(400, ctx.t("ticket_no_code"), QJsonObject{{"state", "invalid"}});
    const QString now = Clock::nowText();
    // Found unused and marked used at once.
    ctx.db.run(QStringLiteral("UPDATE tickets SET used_at=? WHERE event_id=? AND upper(code)=? AND used_at IS NULL"),
               {now, event.value("id"), code});
    const bool admitted = ctx.db.value(QStringLiteral("SELECT changes()")).toLongLong() > 0;
    const QVariantMap ticket =
        ctx.db.one(QStringLiteral("SELECT name, code, tier, used_at FROM tickets WHERE event_id=? AND upper(code)=?"),
                   {event.value("id"), code});
    QJsonObject answer{{"code", ticket.isEmpty() ? code : ticket.value("code").toString()},
                       {"name", ticket.isEmpty() ? QJsonValue::Null : QJsonValue(ticket.value("name").toString())},
                       {"tier", ticket.isEmpty() ? QJsonValue::Null : textOrNull(ticket.value("tier"))},
                       {"stats", statsOf(ctx, event.value("id"))}};
    if (admitted) {
        Log::line(QStringLiteral("ticket %1 admitted").arg(code));
        answer.insert("state", "valid");
        answer.insert("message", ctx.t("ticket_valid", {{"code", code}}));
        return answer;
    }
    if (ticket.isEmpty()) {
        answer.insert("state", "invalid");
        refuse(404, ctx.t("ticket_unknown", {{"code", code}}), answer);
    }
    answer.insert("state", "used");
    const QDateTime at = Clock::parse(ticket.value("used_at").toString());
    refuse(409, ctx.t("ticket_used", {{"code", code}, {"at", at.toString(QStringLiteral("HH:mm"))}}), answer);
}

} // namespace

void addTicketRoutes(Service &service)
{
    service.addAction(QStringLiteral("tickets"), Service::Method::Get, tickets);
    service.addForm(ticketPage, Service::FormKind::Json, true, check);
}
