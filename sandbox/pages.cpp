// Plain web pages: the sandbox's front page, the one-time signed-in links of "web", and the site
// pages that the program opens in the browser (which the sandbox only names).
#include "service.h"

#include "clock.h"
#include "html.h"
#include "log.h"

namespace {

HttpResponse frontPage(Ctx &ctx)
{
    QString body = QStringLiteral("<h1>Kelvora sandbox</h1><p>%1</p><ul>").arg(esc(ctx.t("index_intro")));
    for (const QVariantMap &room :
         ctx.db.all(QStringLiteral("SELECT name, code FROM rooms WHERE type='public' AND archived=0 ORDER BY name")))
        body += QStringLiteral("<li><a href=\"vote/%1\">%2</a> (%1)</li>")
                    .arg(esc(room.value("code").toString()), esc(room.value("name").toString()));
    body += QStringLiteral("</ul>");
    return HttpResponse::html(200, htmlPage(ctx.lang, QStringLiteral("Kelvora sandbox"), body));
}

// A one-time address from "web": shows who it signs in, once.
HttpResponse openLink(Ctx &ctx)
{
    const QString key = ctx.text("t");
    const QVariantMap link =
        key.isEmpty() ? QVariantMap() : ctx.db.one(QStringLiteral("SELECT * FROM web_links WHERE key=?"), {key});
    if (link.isEmpty() || link.value("used").toInt() != 0 ||
        Clock::parse(link.value("expires").toString()) <= Clock::now())
        refuse(410, ctx.t("web_link_used"));
    ctx.db.run(QStringLiteral("UPDATE web_links SET used=1 WHERE key=?"), {key});
    const QVariantMap account =
        link.value("account_id").isNull()
            ? QVariantMap()
            : ctx.db.one(
                  QStringLiteral(
                      "SELECT a.name, a.type, r.name AS room FROM accounts a LEFT JOIN rooms r ON r.id=a.room_id "
                      "WHERE a.id=?"),
                  {link.value("account_id")});
    const QString who = account.isEmpty()
                            ? ctx.t("web_guest")
                            : ctx.t("web_signed_in", {{"name", account.value("name").toString()},
                                                      {"type", ctx.t(roleKey(account.value("type").toString()))}});
    QString body = QStringLiteral("<h1>%1</h1>").arg(esc(who));
    if (!account.value("room").toString().isEmpty())
        body += QStringLiteral("<p>%1</p>").arg(esc(account.value("room").toString()));
    const QString path = link.value("path").toString();
    body += QStringLiteral("<p>%1 <code>/%2</code></p><p class=\"note\">%3</p>")
                .arg(esc(ctx.t("web_page")), esc(path), esc(ctx.t("site_stand_in")));
    Log::line(QStringLiteral("one-time link opened for /%1").arg(path));
    return HttpResponse::html(200, htmlPage(ctx.lang, who, body));
}

HttpResponse sitePage(Ctx &ctx)
{
    const QString body =
        QStringLiteral("<h1>/%1</h1><p>%2</p>").arg(esc(ctx.request.path), esc(ctx.t("site_stand_in")));
    return HttpResponse::html(200, htmlPage(ctx.lang, ctx.request.path, body));
}

} // namespace

void addSitePages(Service &service)
{
    service.addPage(QString(), frontPage);
    service.addPage(QStringLiteral("web/open"), openLink);
    for (const char *path : {"download", "join", "forgot_password", "support", "privacy_policy", "terms_conditions",
                             "sadmin", "admin", "padmin", "live"})
        service.addPage(QString::fromLatin1(path), sitePage);
}
