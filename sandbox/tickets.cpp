// Ticket check-in at an award's event ("tickets", and the check post to the event's ticket page
// "padmin/tickets"): the event with its counter and the last tickets in, and each code checked once. A
// ticket is marked used in the same statement that finds it unused, so a second check of the same code
// answers "used" however close the two come. The ticket page in the browser lists the tickets with their
// QR codes, and each ticket has a page of its own ("ticket/CODE", what its holder shows at the door).
#include "tickets.h"

#include "clock.h"
#include "html.h"
#include "log.h"
#include "organizer.h"
#include "service.h"

#include <qrencode.h>

namespace {

// Shared by the form route and the "page" field of the "tickets" answer, so the address the
// program is told to post to is the one that is registered.
const QString ticketPage = QStringLiteral("padmin/tickets");

// The gate of both organizer calls, `tickets` and `check`: it returns a public room or refuses, so
// their later lines can use the room's id without testing it.
QVariantMap awardRoom(const Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    if (!Organizer::isPublic(room))
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

// Counted afresh from the tickets at each call, so there is no stored counter to keep in step.
// `check` calls it after its update, so the figures include the ticket just admitted.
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
    // The csrf value comes from the device's own row; the program sends it back with the check
    // post, which is registered to require it.
    QJsonObject out{
        {"page", ticketPage},
        {"csrf", ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString()}};
    const QVariantMap event =
        ctx.db.one(QStringLiteral("SELECT * FROM ticket_events WHERE room_id=?"), {room.value("id")});
    // A room without an event is a normal answer, not a refusal: "event" and "recent" are null and
    // "stats" is left out.
    if (event.isEmpty()) {
        out.insert("event", QJsonValue::Null);
        out.insert("recent", QJsonValue::Null);
        return out;
    }
    out.insert("event", QJsonObject{{"title", event.value("title").toString()},
                                    {"venue", textOrNull(event.value("venue"))},
                                    {"date", textOrNull(event.value("date"))}});
    out.insert("stats", statsOf(ctx, event.value("id")));
    // The eight latest admissions, newest first; the id settles the order of tickets marked at the
    // same time.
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

// Tries to mark the ticket first and works out the outcome afterwards: a changed row means valid,
// no such ticket means invalid, and a ticket left unchanged means it was used before. Only the
// valid case returns; the others leave through `refuse` with a "state" the program can act on.
QJsonObject check(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    if (ctx.text("action") != QLatin1String("check_in"))
        refuse(400, ctx.t("operation_unknown"));
    const QVariantMap event =
        ctx.db.one(QStringLiteral("SELECT * FROM ticket_events WHERE room_id=?"), {room.value("id")});
    if (event.isEmpty())
        refuse(404, ctx.t("tickets_no_event"), QJsonObject{{"state", "invalid"}});
    // Upper case here and `upper(code)` in the queries make " ab12 " match a ticket stored as
    // "Ab12".
    const QString code = ctx.text("code").trimmed().toUpper();
    if (code.isEmpty())
        refuse(400, ctx.t("ticket_no_code"), QJsonObject{{"state", "invalid"}});
    const QString now = Clock::nowText();
    // Found unused and marked used at once.
    ctx.db.run(QStringLiteral("UPDATE tickets SET used_at=? WHERE event_id=? AND upper(code)=? AND used_at IS NULL"),
               {now, event.value("id"), code});
    // SQLite's `changes()` reports the latest write on the connection, so no other write may come
    // between the update and this line.
    const bool admitted = ctx.db.value(QStringLiteral("SELECT changes()")).toLongLong() > 0;
    // Read after the update on purpose: a ticket used earlier still has its first time, because
    // the update skipped it.
    const QVariantMap ticket =
        ctx.db.one(QStringLiteral("SELECT name, code, tier, used_at FROM tickets WHERE event_id=? AND upper(code)=?"),
                   {event.value("id"), code});
    // Built before the outcome is chosen, so refusals carry the counter too. An unknown ticket
    // echoes the typed code with a null name and tier.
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
    // Shows when the ticket was first admitted: one let in at 18:05 and checked again at 18:20
    // answers 18:05.
    refuse(409, ctx.t("ticket_used", {{"code", code}, {"at", at.toString(QStringLiteral("HH:mm"))}}), answer);
}

// A QR code as an SVG picture `size` pixels across, with a quiet zone of four modules.
QString qrSvg(const QString &text, int size)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. The result belongs to this
    // function until `QRcode_free`.
    QRcode *code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    // Text that cannot be encoded gives an empty string, so the page is still built, without a
    // picture.
    if (!code)
        return {};
    const int n = code->width;
    QString path;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The lowest bit of each byte says whether the module is dark. Dark ones become unit
            // squares moved by the margin, so the top left module is "M4 4h1v1h-1z".
            if (code->data[y * n + x] & 1)
                path += QStringLiteral("M%1 %2h1v1h-1z").arg(x + 4).arg(y + 4);
        }
    }
    QRcode_free(code);
    // The view box is the symbol plus a margin on both sides: 21 modules give 29 units, scaled to
    // `size`. The label and path go in with one `arg` call, so a "%4" inside the label is not
    // taken for a placeholder.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %2 %2\" "
                          "shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"%3\"><rect width=\"%2\" "
                          "height=\"%2\" fill=\"#fff\"/><path d=\"%4\" fill=\"#1a1a2e\"/></svg>")
        .arg(size)
        .arg(n + 8)
        .arg(esc(text), path);
}

// Returns escaped HTML, so callers insert it as it is. Only the tier "Normal" is translated; other
// tiers appear as stored.
QString ticketText(const Ctx &ctx, const QVariantMap &ticket)
{
    const QString tier = ticket.value("tier").toString();
    return esc(ticket.value("name").toString()) + QStringLiteral(" · ") +
           esc(tier == QLatin1String("Normal") ? ctx.t("tier_normal") : tier);
}

QString usedText(const Ctx &ctx, const QVariantMap &ticket)
{
    // A ticket that was never admitted has no time to parse, and the validity test below picks the
    // "not in" wording for it.
    const QDateTime at = Clock::parse(ticket.value("used_at").toString());
    return at.isValid() ? esc(ctx.t("ticket_in_at", {{"at", at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}}))
                        : esc(ctx.t("ticket_not_in"));
}

// A ticket's own page: the event, the holder and the code, with the QR code that the door's camera
// reads.
HttpResponse ticketOwnPage(Ctx &ctx)
{
    // For "ticket/ab12" this leaves "AB12"; for plain "ticket" it leaves nothing, which ends in
    // the 404 below.
    const QString code = ctx.request.path.mid(QStringLiteral("ticket/").size()).toUpper();
    const QVariantMap ticket =
        code.isEmpty() || code.contains(QLatin1Char('/'))
            ? QVariantMap()
            : ctx.db.one(QStringLiteral("SELECT t.code, t.name, t.tier, t.used_at, e.title, e.venue, e.date FROM "
                                        "tickets t JOIN ticket_events e ON e.id=t.event_id WHERE upper(t.code)=?"),
                         {code});
    if (ticket.isEmpty())
        refuse(404, ctx.t("ticket_unknown", {{"code", code}}));
    const QString body =
        QStringLiteral("<h1>%1</h1><p>%2</p><p><b>%3</b></p><p>%4</p><p>%5</p>")
            .arg(esc(ticket.value("title").toString()), esc(ticket.value("venue").toString()), ticketText(ctx, ticket),
                 qrSvg(ctx.url(QStringLiteral("ticket/") + ticket.value("code").toString()), 280),
                 esc(ticket.value("code").toString()));
    return HttpResponse::html(200, htmlPage(ctx.lang, ticket.value("title").toString(), body));
}

} // namespace

namespace Tickets {

// Lists every ticket of the room's event, used or not, in the order they were added. It does not
// check the room itself; the caller passes in the one to show.
QString page(const Ctx &ctx, const QVariantMap &room)
{
    const QVariantMap event =
        ctx.db.one(QStringLiteral("SELECT * FROM ticket_events WHERE room_id=?"), {room.value("id")});
    if (event.isEmpty())
        return QStringLiteral("<p class=\"note\">%1</p>").arg(esc(ctx.t("tickets_none")));
    QList<QStringList> rows;
    for (const QVariantMap &t :
         ctx.db.all(QStringLiteral("SELECT code, name, tier, used_at FROM tickets WHERE event_id=? ORDER BY id"),
                    {event.value("id")})) {
        const QString code = t.value("code").toString();
        // The picture and the link hold the same address, so scanning a row and clicking it lead
        // to the same ticket page.
        rows.append({qrSvg(ctx.url(QStringLiteral("ticket/") + code), 132),
                     QStringLiteral("<a href=\"%1\"><b>%2</b></a><br>%3<br>%4")
                         .arg(esc(ctx.url(QStringLiteral("ticket/") + code)), esc(code), ticketText(ctx, t),
                              usedText(ctx, t))});
    }
    return QStringLiteral("<h2>%1</h2><p>%2</p><p class=\"note\">%3</p>")
               .arg(esc(event.value("title").toString()), esc(event.value("venue").toString()),
                    esc(ctx.t("tickets_qr_note"))) +
           table({}, rows);
}

} // namespace Tickets

void addTicketRoutes(Service &service)
{
    service.addAction(QStringLiteral("tickets"), Service::Method::Get, tickets);
    // `true` turns on the csrf check, which the token from the "tickets" answer satisfies.
    service.addForm(ticketPage, Service::FormKind::Json, true, check);
    service.addPage(QStringLiteral("ticket"), ticketOwnPage);
}
