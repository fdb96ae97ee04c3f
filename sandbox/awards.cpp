// Public awards: what is open now, the awards list with its filters, one award, the code lookup,
// the award's public web page and the pictures the sandbox serves.
#include "service.h"

#include "clock.h"
#include "html.h"
#include "rooms.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// If phone A cast three votes and B one, and B and C are registered voters, votes is 4, voted is 2
// and voters is 3.
struct Stats
{
    qint64 votes = 0;  // votes cast
    qint64 voted = 0;  // people (phone numbers) who voted
    qint64 voters = 0; // people who voted or are registered as the award's voters
};

// Runs three counting queries for each call, so callers drop the rooms they do not want before
// asking.
Stats statsOf(const Db &db, qint64 roomId)
{
    Stats s;
    s.votes = db.count(QStringLiteral("SELECT COUNT(*) FROM public_votes WHERE room_id=?"), {roomId});
    s.voted = db.count(QStringLiteral("SELECT COUNT(DISTINCT phone) FROM public_votes WHERE room_id=?"), {roomId});
    // UNION drops duplicates, so someone who is registered and has voted counts once. Accounts
    // without a phone are left out because they could not be told apart. The room id is bound once
    // for each half.
    s.voters =
        db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT phone FROM public_votes WHERE room_id=? UNION "
                                "SELECT phone FROM accounts WHERE room_id=? AND type='voter' AND phone IS NOT NULL)"),
                 {roomId, roomId});
    return s;
}

// Takes the counts ready made, because awards already needs them for sorting.
QJsonObject summary(const Ctx &ctx, const QVariantMap &room, const Stats &stats)
{
    QJsonObject out{{"id", room.value("id").toLongLong()},
                    {"name", room.value("name").toString()},
                    {"organization", room.value("organization").toString()},
                    {"phase", Rooms::phase(room)},
                    {"code", room.value("code").toString()},
                    {"voted", stats.voted},
                    {"voters", stats.voters},
                    {"votes", stats.votes},
                    {"archived", room.value("archived").toInt() != 0},
                    {"voting_start", textOrNull(room.value("voting_start"))},
                    {"voting_end", textOrNull(room.value("voting_end"))}};
    // Without a logo the key is absent rather than empty or null.
    const QString logo = Rooms::media(ctx, room.value("logo"));
    if (!logo.isEmpty())
        out.insert("logo", logo);
    return out;
}

// Sort rank for the awards list, lowest first. Any phase not named here, ended among them, comes
// last.
int phaseOrder(const QString &phase)
{
    return phase == QLatin1String("voting")       ? 0
           : phase == QLatin1String("nomination") ? 1
           : phase == QLatin1String("upcoming")   ? 2
                                                  : 3;
}

// Filters the public rooms by search text and phase, counts the votes of those left, sorts them
// and answers with at most 100.
QJsonObject awards(Ctx &ctx)
{
    const QString q = ctx.text("q").trimmed().toLower();
    QString phase = ctx.text("phase").trimmed();
    if (phase.isEmpty())
        phase = QStringLiteral("all");
    // These are filter names, not all of them phases: "results" selects phase ended, while "all"
    // and "top" cut across phases. An empty filter has already become "all".
    static const QStringList known{"all", "voting", "upcoming", "results", "top"};
    if (!known.contains(phase))
        refuse(400, ctx.t("phase_unknown", {{"phase", phase.left(40)}}));

    // Keeps the phase and counts beside the room, so the sorts below compare ready values instead
    // of querying again.
    struct Item
    {
        QVariantMap room;
        QString phase;
        Stats stats;
    };
    QList<Item> items;
    // The order by name matters later: both sorts are stable, so equal awards stay in it.
    for (const QVariantMap &room :
         ctx.db.all(QStringLiteral("SELECT * FROM rooms WHERE type='public' ORDER BY name"))) {
        // The text may be part of the name, the code or the organization; one hit is enough. Both
        // sides are in lower case.
        if (!q.isEmpty() && !room.value("name").toString().toLower().contains(q) &&
            !room.value("code").toString().toLower().contains(q) &&
            !room.value("organization").toString().toLower().contains(q))
            continue;
        const QString p = Rooms::phase(room);
        const bool archived = room.value("archived").toInt() != 0;
        // "voting" and "upcoming" leave out archived awards, "results" keeps them. "upcoming"
        // takes whatever is neither voting nor ended, so awards in nomination are listed there
        // too.
        if ((phase == QLatin1String("voting") && (p != QLatin1String("voting") || archived)) ||
            (phase == QLatin1String("upcoming") &&
             (p == QLatin1String("voting") || p == QLatin1String("ended") || archived)) ||
            (phase == QLatin1String("results") && p != QLatin1String("ended")))
            continue;
        // Counted only after the tests above, which spares the queries for rooms already dropped.
        Item item{room, p, statsOf(ctx.db, room.value("id").toLongLong())};
        if (phase == QLatin1String("top") && (archived || item.stats.votes == 0))
            continue;
        items.append(item);
    }
    if (phase == QLatin1String("top")) {
        // Most votes first, and on a tie the award with more people voting. Awards with 40 votes
        // from 10 people, 40 from 12 and 55 from 5 come out as 55, 40 from 12, 40 from 10.
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            return a.stats.votes != b.stats.votes ? a.stats.votes > b.stats.votes : a.stats.voted > b.stats.voted;
        });
    } else {
        // Archived awards go after all others whatever their phase; within each group the phase
        // decides, then the name.
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            const int aa = a.room.value("archived").toInt(), ba = b.room.value("archived").toInt();
            return aa != ba ? aa < ba : phaseOrder(a.phase) < phaseOrder(b.phase);
        });
    }
    QJsonArray list;
    // Cut after sorting, so what is lost beyond 100 is the end of the order.
    for (const Item &item : items.mid(0, 100))
        list.append(summary(ctx, item.room, item.stats));
    return QJsonObject{{"awards", list}};
}

// The id of a room that is not a public award gets the same 404 as an id that does not exist.
QVariantMap awardById(const Ctx &ctx)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("id"));
    if (!id)
        refuse(400, ctx.t("award_missing"));
    const QVariantMap room = Rooms::byId(ctx.db, *id);
    if (room.isEmpty() || room.value("type").toString() != QLatin1String("public"))
        refuse(404, ctx.t("award_not_found"));
    return room;
}

// Starts from the common room header, adds the award's own fields, then nests the approved
// nominees within their categories.
QJsonObject award(Ctx &ctx)
{
    const QVariantMap room = awardById(ctx);
    const qint64 roomId = room.value("id").toLongLong();
    // Governs only the votes of each nominee. The totals of people, voted and voters, are sent
    // either way.
    const bool showVotes = Rooms::resultsVisible(room);
    QJsonObject out = Rooms::header(ctx, room);
    out.insert("uuid", room.value("uuid").toString());
    out.insert("free_votes", room.value("free_votes").toInt() != 0);
    out.insert("archived", room.value("archived").toInt() != 0);
    const Stats stats = statsOf(ctx.db, roomId);
    out.insert("voted", stats.voted);
    out.insert("voters", stats.voters);
    // The header may hold a logo that is not text. Removing it makes an absent key mean no logo,
    // as in summary.
    if (!out.value("logo").isString())
        out.remove("logo");

    QJsonArray categories;
    // A category without approved nominees is still sent, with an empty list.
    for (const QVariantMap &cat :
         ctx.db.all(QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {roomId})) {
        QJsonArray nominees;
        for (const QVariantMap &n : ctx.db.all(
                 QStringLiteral("SELECT c.id, c.name, c.photo, c.code, (SELECT COUNT(*) FROM public_votes v WHERE "
                                "v.candidate_id=c.id) AS votes FROM candidates c WHERE c.position_id=? AND "
                                "c.status='approved' ORDER BY c.sort, c.id"),
                 {cat.value("id")})) {
            QJsonObject nominee{{"id", n.value("id").toLongLong()},
                                {"name", n.value("name").toString()},
                                {"code", n.value("code").toString()}};
            const QString photo = Rooms::media(ctx, n.value("photo"));
            if (!photo.isEmpty())
                nominee.insert("photo", photo);
            // The query counts the votes in any case, but they leave here only when results may be
            // seen. A missing key thus means hidden, and 0 means no votes.
            if (showVotes)
                nominee.insert("votes", n.value("votes").toLongLong());
            // The link is built from the nominee's code, so a nominee without one gets no link.
            if (!n.value("code").toString().isEmpty())
                nominee.insert("link", Rooms::nomineeLink(ctx, room, n.value("code").toString()));
            nominees.append(nominee);
        }
        categories.append(QJsonObject{
            {"id", cat.value("id").toLongLong()}, {"name", cat.value("name").toString()}, {"nominees", nominees}});
    }
    out.insert("categories", categories);
    return QJsonObject{{"award", out}};
}

// Looks among rooms of every type, unlike awardById, and answers with just enough to open the
// right screen: the kind, id and name.
QJsonObject find(Ctx &ctx)
{
    // Upper case here and upper(code) in the query make the search ignore case. The message for an
    // unknown code repeats at most 20 characters of it.
    const QString code = ctx.text("code").trimmed().toUpper();
    if (code.isEmpty())
        refuse(400, ctx.t("find_missing"));
    const QVariantMap room = ctx.db.one(QStringLiteral("SELECT * FROM rooms WHERE upper(code)=?"), {code});
    if (room.isEmpty())
        refuse(404, ctx.t("find_none", {{"code", code.left(20)}}));
    // Every room that is not public is reported as an election.
    const bool isAward = room.value("type").toString() == QLatin1String("public");
    return QJsonObject{{"kind", isAward ? QStringLiteral("award") : QStringLiteral("election")},
                       {"id", room.value("id").toLongLong()},
                       {"name", room.value("name").toString()}};
}

// Gathers the awards in their voting phase and the open public decisions into one list, soonest
// end first.
QJsonObject home(Ctx &ctx)
{
    // The end time is kept beside the JSON as plain text for the sort, since ends_at in the JSON
    // may be null.
    struct Item
    {
        QJsonObject json;
        QString endsAt;
    };
    QList<Item> items;
    for (const QVariantMap &room :
         ctx.db.all(QStringLiteral("SELECT * FROM rooms WHERE type='public' AND archived=0"))) {
        if (Rooms::phase(room) != QLatin1String("voting"))
            continue;
        const Stats stats = statsOf(ctx.db, room.value("id").toLongLong());
        // The count is of people here, voted or registered, whereas for a decision below it is the
        // number of votes cast.
        QJsonObject item{{"kind", "award"},
                         {"id", room.value("id").toLongLong()},
                         {"title", room.value("name").toString()},
                         {"organization", room.value("organization").toString()},
                         {"count", stats.voters},
                         {"ends_at", textOrNull(room.value("voting_end"))}};
        const QString logo = Rooms::media(ctx, room.value("logo"));
        if (!logo.isEmpty())
            item.insert("logo", logo);
        items.append({item, room.value("voting_end").toString()});
    }
    // The room's columns get names of their own, because d.* fills the same row and a map holds
    // one value for each name.
    for (const QVariantMap &d : ctx.db.all(QStringLiteral(
             "SELECT d.*, r.name AS room_name, r.organization AS room_org, r.logo AS room_logo FROM decisions d "
             "JOIN rooms r ON r.id=d.room_id WHERE d.audience='public'"))) {
        if (Rooms::decisionState(d) != QLatin1String("open"))
            continue;
        // The organization falls back to the room's name when the room has none.
        QJsonObject item{
            {"kind", "decision"},
            {"id", d.value("id").toLongLong()},
            {"title", d.value("question").toString()},
            {"organization", d.value("room_org").toString().isEmpty() ? d.value("room_name").toString()
                                                                      : d.value("room_org").toString()},
            {"count",
             ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM decision_votes WHERE decision_id=?"), {d.value("id")})},
            {"ends_at", textOrNull(d.value("closes_at"))}};
        const QString logo = Rooms::media(ctx, d.value("room_logo"));
        if (!logo.isEmpty())
            item.insert("logo", logo);
        items.append({item, d.value("closes_at").toString()});
    }
    // Entries without an end go last. The others are compared as text, which gives the right order
    // only while the stored times sort as text. Equal entries keep their order, awards before
    // decisions.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.endsAt.isEmpty() != b.endsAt.isEmpty())
            return b.endsAt.isEmpty();
        return a.endsAt < b.endsAt;
    });
    QJsonArray list;
    for (const Item &item : items)
        list.append(item.json);
    return QJsonObject{{"voting_now", list}};
}

// Looks for the picture among the uploads first and then among the files built into the program;
// an upload therefore wins over a built-in file of the same name.
HttpResponse mediaFile(Ctx &ctx)
{
    const QString name = ctx.request.path.mid(QStringLiteral("media/").size());
    // Lower-case letters, digits, _ and -, then one of three extensions. "logo-1.png" matches;
    // "Logo.png" and "a/b.png" do not, so a name cannot lead into another folder.
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9_-]+\\.(png|svg|jpg)$"));
    // A picture the organizer sent.
    const QVariantMap upload = safe.match(name).hasMatch()
                                   ? ctx.db.one(QStringLiteral("SELECT type, data FROM uploads WHERE name=?"), {name})
                                   : QVariantMap();
    if (!upload.isEmpty()) {
        HttpResponse response;
        response.contentType = upload.value("type").toString().toLatin1();
        response.body = upload.value("data").toByteArray();
        return response;
    }
    QFile file(QStringLiteral(":/sandbox/data/media/") + name);
    // The name is tested before open is called, so the order of the two conditions matters: a name
    // that fails the pattern never reaches the file.
    if (!safe.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
        refuse(404, ctx.t("not_found"));
    HttpResponse response;
    // The pattern has left three extensions, so whatever is neither png nor svg is jpg.
    response.contentType = name.endsWith(QLatin1String(".png"))   ? "image/png"
                           : name.endsWith(QLatin1String(".svg")) ? "image/svg+xml"
                                                                  : "image/jpeg";
    response.body = file.readAll();
    return response;
}

// The award's public page, where its link and its nominees' links lead.
HttpResponse awardPage(Ctx &ctx)
{
    // The code is the second part of the path: "vote/ab12" gives AB12.
    const QString code = ctx.request.path.section(QLatin1Char('/'), 1, 1).toUpper();
    const QVariantMap room =
        ctx.db.one(QStringLiteral("SELECT * FROM rooms WHERE upper(code)=? AND type='public'"), {code});
    if (room.isEmpty())
        refuse(404, ctx.t("award_not_found"));
    // The optional n names a nominee by code, to be marked in the list below.
    const QString wanted = ctx.text("n").trimmed().toUpper();
    QString body =
        QStringLiteral("<h1>%1</h1><p>%2 &middot; %3 %4 &middot; %5</p>")
            .arg(esc(room.value("name").toString()), esc(room.value("organization").toString()),
                 esc(ctx.t("code_word")), esc(room.value("code").toString()), esc(ctx.t(phaseKey(Rooms::phase(room)))));
    for (const QVariantMap &cat : ctx.db.all(
             QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {room.value("id")})) {
        body += QStringLiteral("<h2>%1</h2><ul>").arg(esc(cat.value("name").toString()));
        for (const QVariantMap &n :
             ctx.db.all(QStringLiteral("SELECT name, code FROM candidates WHERE position_id=? AND "
                                       "status='approved' ORDER BY sort, id"),
                        {cat.value("id")})) {
            // Without the test for an empty n, every nominee with no code would be marked.
            const bool mark = !wanted.isEmpty() && n.value("code").toString().toUpper() == wanted;
            // The first and last places take the strong tags as markup; the name and code between
            // them are escaped.
            body += QStringLiteral("<li>%1%2 (%3)%4</li>")
                        .arg(mark ? QStringLiteral("<strong>") : QString(), esc(n.value("name").toString()),
                             esc(n.value("code").toString()), mark ? QStringLiteral("</strong>") : QString());
        }
        body += QStringLiteral("</ul>");
    }
    // The page has no form and only shows the nominees; this note sends the reader to the program
    // for voting.
    body += QStringLiteral("<p class=\"note\">%1</p>").arg(esc(ctx.t("vote_in_app")));
    return HttpResponse::html(200, htmlPage(ctx.lang, room.value("name").toString(), body));
}

} // namespace

void addAwardRoutes(Service &service)
{
    using M = Service::Method;
    service.addAction(QStringLiteral("home"), M::Get, home);
    service.addAction(QStringLiteral("awards"), M::Get, awards);
    service.addAction(QStringLiteral("award"), M::Get, award);
    service.addAction(QStringLiteral("find"), M::Get, find);
    // These two answer with a picture and an HTML page instead of JSON, and read what they need
    // from the request path.
    service.addPage(QStringLiteral("media"), mediaFile);
    service.addPage(QStringLiteral("vote"), awardPage);
}
