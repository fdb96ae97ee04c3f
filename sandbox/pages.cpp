// Plain web pages: the sandbox's front page, the one-time signed-in links of "web", and the site
// pages that the program opens in the browser (which the sandbox only names). The organizer's tool
// pages are in tool_pages.cpp.
#include "service.h"

#include "clock.h"
#include "html.h"
#include "log.h"
#include "web_session.h"

#include <QUrl>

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

// A one-time address from "web": signs the browser in (a session cookie) and sends it on to the
// page that was asked for. Good once.
HttpResponse openLink(Ctx &ctx)
{
    const QString key = ctx.text("t");
    const QVariantMap link =
        key.isEmpty() ? QVariantMap() : ctx.db.one(QStringLiteral("SELECT * FROM web_links WHERE key=?"), {key});
    if (link.isEmpty() || link.value("used").toInt() != 0 ||
        Clock::parse(link.value("expires").toString()) <= Clock::now())
        refuse(410, ctx.t("web_link_used"));
    ctx.db.run(QStringLiteral("UPDATE web_links SET used=1 WHERE key=?"), {key});
    ctx.lang = link.value("lang").toString() == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("sw");
    const QString path = link.value("path").toString();
    const QByteArray target = QUrl(ctx.url(path), QUrl::TolerantMode).toEncoded();

    HttpResponse response = HttpResponse::html(
        302,
        htmlPage(ctx.lang, ctx.t("site_title"),
                 QStringLiteral("<p><a href=\"%1\">/%2</a></p>").arg(esc(QString::fromLatin1(target)), esc(path))));
    response.headers.append({"Location", target});
    response.headers.append({"Set-Cookie", WebSession::start(ctx.db, link.value("account_id").toLongLong(), ctx.lang)});
    Log::line(QStringLiteral("one-time link opened for /%1").arg(path));
    return response;
}

// A page of the service's website that the sandbox does not imitate: it names the page and who
// the browser is signed in as.
HttpResponse sitePage(Ctx &ctx)
{
    const QString who = WebSession::whoText(ctx, WebSession::account(ctx));
    const QString body = QStringLiteral("<p class=\"note\">%1</p><h1>/%2</h1><p>%3</p>")
                             .arg(esc(who), esc(ctx.request.path), esc(ctx.t("site_stand_in")));
    return HttpResponse::html(200, htmlPage(ctx.lang, ctx.request.path, body));
}

} // namespace

void addSitePages(Service &service)
{
    service.addPage(QString(), frontPage);
    service.addPage(QStringLiteral("web/open"), openLink);
    for (const char *path :
         {"download", "join", "forgot_password", "support", "privacy_policy", "terms_conditions", "sadmin"})
        service.addPage(QString::fromLatin1(path), sitePage);
}
