// The web pages of the organizer's tools, where the dashboard's `page` paths lead: "admin/<tool>"
// for a members' election, "padmin/<tool>" for a public room, and the TV screen "live/<code>".
// The browser is signed in by a one-time link of "web" (see web_session.h).
#include "service.h"

#include "html.h"
#include "meetings.h"
#include "organizer.h"
#include "rooms.h"
#include "tool_bodies.h"
#include "web_session.h"

namespace {

HttpResponse refusalPage(const Ctx &ctx, int status, const QString &who, const QString &message)
{
    const QString body = QStringLiteral("<p class=\"note\">%1</p><h1>%2</h1>").arg(esc(who), esc(message));
    return HttpResponse::html(status, htmlPage(ctx.lang, message, body));
}

// The page shell: who is signed in, the tool's title, the room line, the content, and links to the
// room's other tools.
QString shell(const Ctx &ctx, const QVariantMap &account, const QVariantMap &room, const QString &key,
              const QString &content)
{
    QString nav;
    for (const Organizer::Tool &tool : Organizer::tools(room)) {
        if (tool.key == key)
            continue;
        // Links between pages are relative to the site, like every page path.
        nav += QStringLiteral("<a href=\"/%1\">%2</a>")
                   .arg(esc(Organizer::page(room, tool.key)), esc(Organizer::title(ctx, tool.key)));
    }
    return QStringLiteral("<p class=\"note\">%1</p><h1>%2</h1><p>%3 &middot; %4 %5 &middot; %6</p>%7"
                          "<h2>%8</h2><nav>%9</nav>")
        .arg(esc(WebSession::whoText(ctx, account)), esc(Organizer::title(ctx, key)),
             esc(room.value("name").toString()), esc(ctx.t("code_word")), esc(room.value("code").toString()),
             esc(ctx.t(phaseKey(Rooms::phase(room)))), content, esc(ctx.t("tools")), nav);
}

// "admin/<tool>" and "padmin/<tool>": for the signed-in organizer of a room of that kind that has
// that tool.
HttpResponse toolPage(Ctx &ctx)
{
    const QVariantMap account = WebSession::account(ctx);
    const QString who = WebSession::whoText(ctx, account);
    if (account.value("type").toString() != QLatin1String("admin"))
        return refusalPage(ctx, 403, who, ctx.t(account.isEmpty() ? "web_login_first" : "organizers_only"));
    const QVariantMap room =
        account.value("room_id").isNull() ? QVariantMap() : Rooms::byId(ctx.db, account.value("room_id").toLongLong());
    if (room.isEmpty())
        return refusalPage(ctx, 404, who, ctx.t("no_room"));
    const QString dir = ctx.request.path.section(QLatin1Char('/'), 0, 0);
    const QString key = ctx.request.path.section(QLatin1Char('/'), 1);
    bool known = false;
    for (const Organizer::Tool &tool : Organizer::tools(room))
        known = known || (tool.key == key && tool.key != QLatin1String("live"));
    if (dir != Organizer::dir(room) || !known)
        return refusalPage(ctx, 404, who, ctx.t("not_your_tool"));
    if (key == QLatin1String("downloads") && !ctx.text("file").isEmpty())
        return ToolBodies::download(ctx, room, ctx.text("file"));
    if (key == QLatin1String("meeting") && ctx.fields.contains(QLatin1String("pdf")))
        return Meetings::minutesPage(ctx, room, ctx.text("pdf"));
    return HttpResponse::html(200, htmlPage(ctx.lang, Organizer::title(ctx, key),
                                            shell(ctx, account, room, key, ToolBodies::of(ctx, room, key))));
}

// The TV screen of a room: results for the whole hall, read again every 10 seconds. A public
// room's is open to anyone; a members' election's only to its signed-in organizer.
HttpResponse livePage(Ctx &ctx)
{
    const QVariantMap account = WebSession::account(ctx);
    const QString code = ctx.request.path.section(QLatin1Char('/'), 1, 1).toUpper();
    const QVariantMap room = ctx.db.one(QStringLiteral("SELECT * FROM rooms WHERE upper(code)=?"), {code});
    if (room.isEmpty())
        refuse(404, ctx.t("not_found"));
    const bool open = Organizer::isPublic(room);
    if (!open && (account.value("type").toString() != QLatin1String("admin") ||
                  account.value("room_id").toLongLong() != room.value("id").toLongLong()))
        return refusalPage(ctx, 403, WebSession::whoText(ctx, account), ctx.t("tv_private_note"));

    QString body =
        QStringLiteral("<meta http-equiv=\"refresh\" content=\"10\"><h1>%1</h1><p>%2 &middot; %3</p>")
            .arg(esc(room.value("name").toString()), esc(ctx.t("t_live")), esc(ctx.t(phaseKey(Rooms::phase(room)))));
    if (open)
        body += QStringLiteral("<p>%1</p>").arg(esc(ctx.t("live_vote_at", {{"link", Rooms::link(ctx, room)}})));
    body += Rooms::resultsVisible(room) ? ToolBodies::results(ctx, room)
                                        : QStringLiteral("<p>%1</p>").arg(esc(ctx.t("results_hidden")));
    return HttpResponse::html(200, htmlPage(ctx.lang, room.value("name").toString(), body));
}

} // namespace

void addToolPages(Service &service)
{
    service.addPage(QStringLiteral("admin"), toolPage);
    service.addPage(QStringLiteral("padmin"), toolPage);
    service.addPage(QStringLiteral("live"), livePage);
}
