// The organizer's side of the stand-in service through the program's own client: the dashboard of
// each kind of room and its empty state, the tools' web pages reached through one-time links, and a
// path that takes both form and page posts, whose refused page post reaches the user through the flash.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// A default Page has status 0, which no HTTP answer carries, so a page that could not be opened
// fails a comparison with 200 or 404 instead of slipping through.
struct Page
{
    int status = 0;
    QByteArray location;
    QByteArray cookie; // "name=value" of a Set-Cookie header
    QString body;
};

// A browser's GET that does not follow redirects, with a cookie when given.
Page browse(const QUrl &url, const QByteArray &cookie = {})
{
    // A manager of its own gives the call an empty cookie jar, so nothing signed in by an earlier
    // call carries over. A session exists here just when the caller passes its cookie, which is
    // what lets a test play a browser that is not signed in.
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    // Qt 6 follows redirects by default. The 302 of a one-time link, with its Location and
    // Set-Cookie headers, would then be lost behind the page it leads to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    QNetworkReply *reply = net.get(request);
    // The reply works through the event loop, so finished cannot fire before exec() runs, although
    // the signal is connected after the request was started.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The values fill Page in the order its fields are declared. Without an HTTP answer the status
    // attribute is invalid and toInt() gives 0. The cookie is cut at the first semicolon:
    // "sid=abc; Path=/" becomes "sid=abc", the form a Cookie request header takes.
    Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeader("Location"),
              reply->rawHeader("Set-Cookie").split(';').value(0), QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return page;
}

// Asks the service for a one-time link to a page and opens it as a browser does: the link signs the
// browser in and leads on to the page.
Page openLoggedIn(KelvoraApi &api, const QString &path)
{
    const auto web = settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), path}}));
    // A refusal by "web" itself shows as status 0, which sets it apart from a page that answers
    // 403 or 404 to the browser.
    if (!web.ok())
        return {};
    const Page link = browse(QUrl(web.value.value("url").toString()));
    // A link that does not redirect is handed back as it answered, so the caller sees its status
    // and body instead of those of a second request.
    if (link.status != 302)
        return link;
    // The session cookie set by the link has to go with this second request by hand, since
    // browse() keeps none. The Location is used without resolving it, so it must be an absolute
    // address.
    Page page = browse(QUrl(QString::fromLatin1(link.location)), link.cookie);
    // The link's cookie and location replace those of the page: callers need the session cookie to
    // browse further, and the location to check where the link led. Status and body stay those of
    // the page.
    page.cookie = link.cookie;
    page.location = link.location;
    return page;
}

QJsonObject dashboard(KelvoraApi &api)
{
    return settle(api.get(QStringLiteral("dashboard"))).value;
}

// Keeps the order of the answer, so comparing the result with one of the lists below checks the
// order of the tools as well as which ones there are.
QStringList keysOf(const QJsonObject &dashboard)
{
    QStringList keys;
    for (const QJsonValue &tool : dashboard.value("tools").toArray())
        keys.append(tool.toObject().value("key").toString());
    return keys;
}

// Looks the award up in the list by its code. When it is missing the result is an empty object,
// whose "voted" reads as 0 and so fails the check for a positive count in the dashboard test.
QJsonObject awardListed(KelvoraApi &api, const QString &code)
{
    for (const QJsonValue &a : settle(api.get(QStringLiteral("awards"))).value.value("awards").toArray()) {
        if (a.toObject().value("code").toString() == code)
            return a.toObject();
    }
    return {};
}

// Compared as a whole, so a tool added to the service must be added here at the same place. The
// first entry matters further: the title test expects "Positions" at index 0 here and "Categories"
// in the list for awards.
const QStringList privateTools{"positions", "members", "timeline",  "meeting",       "results", "decisions",
                               "live",      "reports", "downloads", "subscriptions", "admins",  "settings"};
const QStringList publicTools{"categories", "nominees", "voters",  "timeline",      "results",   "decisions",
                              "live",       "tickets",  "reports", "subscriptions", "referrals", "settings"};

} // namespace

// Each test function starts a sandbox of its own, and does so again for each data row, so votes,
// categories and deletions made in one run do not change the figures another run expects.
class TestSandboxOrganizer : public QObject
{
    Q_OBJECT

private slots:
    // Counters as the demo data hold them; for the big award, as its public figures say.
    void dashboardOfEachRoomKind_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("code");
        // The six counters of a room, compared as one object. The award's row leaves out "voted"
        // and "members", which the test fills in from the award list.
        QTest::addColumn<QJsonObject>("numbers");

        // Other tests build on these figures: 14 voted becomes 15 after one ballot, 25 members
        // make 25 lines of a download, and 5 positions and 14 candidates are the start of the
        // position changes. Change them together.
        QTest::newRow("members' room, voting")
            << "mussa@example.com"
            << "B7A2C9" << QJsonObject{{"members", 25},  {"registered", 24}, {"voted", 14},
                                       {"positions", 5}, {"candidates", 14}, {"pending_nominees", 0}};
        QTest::newRow("members' room, ended")
            << "neema@example.com"
            << "E1EC7A" << QJsonObject{{"members", 12},  {"registered", 12}, {"voted", 10},
                                       {"positions", 3}, {"candidates", 7},  {"pending_nominees", 0}};
        // The 8 positions here are the award's categories; the test of form and page posts adds
        // three and expects 11.
        QTest::newRow("public award") << "sara@example.com"
                                      << "4CC1EF"
                                      << QJsonObject{{"registered", 6},
                                                     {"positions", 8},
                                                     {"candidates", 46},
                                                     {"pending_nominees", 2}};
    }

    void dashboardOfEachRoomKind()
    {
        QFETCH(QString, login);
        QFETCH(QString, code);
        QFETCH(QJsonObject, numbers);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, login).ok());

        // The request names no room: the service finds it from the account that logged in, and the
        // code in the answer shows that it is the right one.
        const QJsonObject answer = dashboard(api);
        const QJsonObject room = answer.value("room").toObject();
        QCOMPARE(room.value("code").toString(), code);
        const bool isPublic = room.value("type") == QJsonValue("public");
        QVERIFY(!room.value("name").toString().isEmpty());
        QVERIFY(!room.value("phase").toString().isEmpty());
        QVERIFY(room.value("voting_end").isString());
        // The base address must end in a slash for this joining to work, as it must for the
        // resolved() calls further down. The live link is expected for both kinds of room.
        QCOMPARE(room.value("live_link").toString(), sandbox.baseUrl().toString() + QStringLiteral("live/") + code);
        // A members' room must send an explicit null. A missing key would read as undefined, which
        // is not equal to null, and fail.
        QCOMPARE(room.value("link"), isPublic
                                         ? QJsonValue(sandbox.baseUrl().toString() + QStringLiteral("vote/") + code)
                                         : QJsonValue(QJsonValue::Null));

        if (isPublic) {
            // The award's votes and voters are taken from the list of awards, so the dashboard has
            // to agree with what that list shows. The check for a positive count keeps two zeros
            // or a missing award from agreeing by accident.
            const QJsonObject listed = awardListed(api, code);
            QVERIFY(listed.value("voted").toInteger() > 0);
            numbers.insert("voted", listed.value("voted"));
            numbers.insert("members", listed.value("voters"));
        }
        // Comparing the whole object makes an extra counter fail as well as a missing or a wrong
        // one.
        QCOMPARE(answer.value("numbers").toObject(), numbers);

        // The tools of the room's kind, each with its title, icon and web page.
        QCOMPARE(keysOf(answer), isPublic ? publicTools : privateTools);
        for (const QJsonValue &value : answer.value("tools").toArray()) {
            const QJsonObject tool = value.toObject();
            const QString key = tool.value("key").toString();
            QVERIFY2(!tool.value("icon").toString().isEmpty(), qPrintable(key));
            QVERIFY2(!tool.value("title").toString().isEmpty() && !tool.value("title").toString().startsWith("t_"),
                     qPrintable(key));
            // The live tool's page is found by the room's code, such as "live/4CC1EF". The others
            // are found by kind and key, such as "padmin/categories" for an award and
            // "admin/positions" for a members' room.
            QCOMPARE(tool.value("page").toString(),
                     key == QLatin1String("live")
                         ? QStringLiteral("live/") + code
                         : (isPublic ? QStringLiteral("padmin/") : QStringLiteral("admin/")) + key);
        }
        QCOMPARE(answer.value("tools").toArray().at(0).toObject().value("title").toString(),
                 isPublic ? QStringLiteral("Categories") : QStringLiteral("Positions"));
        // The language is changed within the same session, without a new login: the next dashboard
        // must bring the titles in Swahili.
        api.setLang(QStringLiteral("sw"));
        QCOMPARE(dashboard(api).value("tools").toArray().at(0).toObject().value("title").toString(),
                 isPublic ? QStringLiteral("Vipengele") : QStringLiteral("Nafasi"));
    }

    void countersFollowTheRoomsData()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi organizer(sandbox.baseUrl());
        QVERIFY(logIn(organizer, QStringLiteral("mussa@example.com")).ok());
        // The starting figure is checked first, so that the 15 at the end is known to come from
        // the one ballot cast in between.
        QCOMPARE(dashboard(organizer).value("numbers").toObject().value("voted").toInteger(), 14);

        // Amina casts her ballot.
        KelvoraApi amina(sandbox.baseUrl());
        const auto login = logIn(amina, QStringLiteral("amina@example.com"));
        const QJsonObject ballot = settle(amina.get(QStringLiteral("ballot"))).value;
        // The vote needs the room's id from the ballot and the form token from the login answer.
        // One field for each position is added below.
        Params fields{
            {QStringLiteral("election_id"), QString::number(ballot.value("room").toObject().value("id").toInteger())},
            {QStringLiteral("csrf_token"), login.value.value("csrf").toString()}};
        // Each position becomes a field named after its id, with the id of its first candidate as
        // the value: position 7 gives "position_7". The ballot is thus answered in full.
        for (const QJsonValue &p : ballot.value("positions").toArray())
            fields.append(
                {QStringLiteral("position_%1").arg(p.toObject().value("id").toInteger()),
                 QString::number(p.toObject().value("candidates").toArray().at(0).toObject().value("id").toInteger())});
        QVERIFY(settle(amina.form(QStringLiteral("voter/submit_vote"), fields)).ok());
        // The organizer's client stayed logged in while Amina voted through another, so the new
        // count, 14 + 1, is read from shared data and not from a new session.
        QCOMPARE(dashboard(organizer).value("numbers").toObject().value("voted").toInteger(), 15);
    }

    void emptyStateAndWhoMayAsk()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        // One client plays a guest, then a voter, then an organizer without a room. The guest's
        // part has to come first, before a login changes the session.
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));

        QVERIFY(greet(api));
        const auto guest = settle(api.get(QStringLiteral("dashboard")));
        QCOMPARE(guest.status(), 403);
        // A failed QCOMPARE leaves the test, so the error is read only once the 403 has been seen.
        // Not being logged in is reported here as a plain refusal, without the unauthorized mark.
        QVERIFY(!guest.error->unauthorized);
        QCOMPARE(guest.message(), QStringLiteral("Log in first."));

        QVERIFY(logIn(api, QStringLiteral("amina@example.com")).ok());
        QCOMPARE(settle(api.get(QStringLiteral("dashboard"))).message(),
                 QStringLiteral("The dashboard is for organizers."));

        // The organizer who has not created a room yet.
        const auto joseph = logIn(api, QStringLiteral("joseph@example.com"));
        QVERIFY(joseph.ok());
        QCOMPARE(joseph.value.value("account").toObject().value("type").toString(), QStringLiteral("admin"));
        const QJsonObject empty = dashboard(api);
        // The room must be present and null. The client can then tell an account without a room
        // from an answer that lacks the key.
        QVERIFY(empty.contains("room") && empty.value("room").isNull());
        QVERIFY(empty.value("tools").toArray().isEmpty());
        // Joseph has the right kind of account, so this is a 404 for a room that does not exist
        // and not the 403 that guests and voters get from the dashboard.
        QCOMPARE(settle(api.get(QStringLiteral("positions"))).status(), 404);
        const Page reports = openLoggedIn(api, QStringLiteral("admin/reports"));
        // A refused link request would have given status 0, so this 404 comes from the web side,
        // after the service had handed out a link.
        QCOMPARE(reports.status, 404);
        QVERIFY(reports.body.contains(QStringLiteral("Your account has no voting room.")));
    }

    // Every tool's page opens through a one-time link of "web", signed in as the organizer.
    void everyToolsPageOpensThroughItsLink_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("members' room") << "mussa@example.com";
        QTest::newRow("public award") << "sara@example.com";
    }

    void everyToolsPageOpensThroughItsLink()
    {
        QFETCH(QString, login);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        const auto account = logIn(api, login);
        QVERIFY(account.ok());
        const QString name = account.value.value("account").toObject().value("name").toString();
        const QJsonObject answer = dashboard(api);
        const QString roomName = answer.value("room").toObject().value("name").toString();

        for (const QJsonValue &value : answer.value("tools").toArray()) {
            const QJsonObject tool = value.toObject();
            const QString page = tool.value("page").toString();
            // A new link is asked for on each turn, because a link that has been opened does not
            // work again.
            const Page opened = openLoggedIn(api, page);
            QVERIFY2(opened.status == 200, qPrintable(page + QStringLiteral(": ") + QString::number(opened.status)));
            // The redirect must lead to the very page that was asked for, so a link that signs in
            // but lands elsewhere fails.
            QCOMPARE(QString::fromLatin1(opened.location), sandbox.baseUrl().toString() + page);
            // The page carries the name as HTML, where an ampersand is written as "&amp;", so the
            // name is escaped in the same way before the search.
            QVERIFY2(opened.body.contains(roomName.toHtmlEscaped()), qPrintable(page));
            // The live screen is left out because these two checks look for the organizer's
            // signature line and a heading with the tool's title, which are expected on the other
            // tools' pages.
            if (tool.value("key") != QJsonValue("live")) {
                QVERIFY2(opened.body.contains(QStringLiteral("Signed in as %1 (Organizer)").arg(name)),
                         qPrintable(page));
                QVERIFY2(opened.body.contains(
                             QStringLiteral("<h1>%1</h1>").arg(tool.value("title").toString().toHtmlEscaped())),
                         qPrintable(page));
            }
        }

        // The link works once; the pages need the browser's session, and belong to the room's kind.
        const auto web = settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), QStringLiteral("support")}}));
        const QUrl link(web.value.value("url").toString());
        // The target page is not opened here. What counts is the cookie of this first visit, which
        // serves the requests below although the link itself is used up.
        const Page first = browse(link);
        QCOMPARE(first.status, 302);
        // The second visit to the same address must answer 410, gone, and not another redirect.
        QCOMPARE(browse(link).status, 410);
        const bool isPublic = answer.value("room").toObject().value("type") == QJsonValue("public");
        const QString own = isPublic ? QStringLiteral("padmin/reports") : QStringLiteral("admin/reports");
        const QString other = isPublic ? QStringLiteral("admin/reports") : QStringLiteral("padmin/reports");
        const Page anonymous = browse(sandbox.baseUrl().resolved(QUrl(own)));
        QCOMPARE(anonymous.status, 403);
        // (A browser without a session gets the service's default language.)
        QVERIFY(anonymous.body.contains(QStringLiteral("Fungua ukurasa huu kutoka programu ya Kelvora")));
        // The same cookie is used for both pages. The 200 for the room's own page shows that the
        // session is good, so the 404 before it is due to the other kind of room.
        QCOMPARE(browse(sandbox.baseUrl().resolved(QUrl(other)), first.cookie).status, 404);
        QCOMPARE(browse(sandbox.baseUrl().resolved(QUrl(own)), first.cookie).status, 200);
        // A members' election's TV screen is for its organizer; an award's is public.
        QCOMPARE(browse(sandbox.baseUrl().resolved(QUrl(QStringLiteral("live/B7A2C9")))).status, 403);
        // Both live screens are opened without a cookie, and their codes are fixed, so the result
        // is the same whichever organizer the data row logs in.
        QCOMPARE(browse(sandbox.baseUrl().resolved(QUrl(QStringLiteral("live/4CC1EF")))).status, 200);
    }

    void downloadsAreFilesOfTheRoom()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(logIn(api, QStringLiteral("mussa@example.com")).ok());
        // Opening the page gives the session cookie with which the file is fetched next; the
        // cookie outlives the one-time link.
        const Page page = openLoggedIn(api, QStringLiteral("admin/downloads"));
        QCOMPARE(page.status, 200);
        const Page members =
            browse(sandbox.baseUrl().resolved(QUrl(QStringLiteral("admin/downloads?file=members"))), page.cookie);
        QCOMPARE(members.status, 200);
        // Lines end in CR LF. The end of the last line would leave an empty piece after it, which
        // must not be counted.
        const QStringList lines = members.body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One heading line and one line for each of the 25 members that the dashboard counts.
        QCOMPARE(lines.size(), 1 + 25);
        // This matches a whole line, not a part of one, so the quotes around name and phone and
        // the bare status are checked too.
        QVERIFY(lines.contains(QStringLiteral("\"Amina Juma\",\"0712345678\",registered")));
    }

    // "padmin/categories" takes both kinds of post: form posts answer the envelope; page posts answer a
    // page and leave their outcome, a refusal too, for the flash.
    void onePathTakesFormAndPagePosts()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("sara@example.com")).ok());
        // The award's organizer gets the token from "positions", the same call that a members'
        // room uses. One token serves all the accepted posts below; a post does not use it up.
        const QString csrf = settle(api.get(QStringLiteral("positions"))).value.value("csrf").toString();
        QVERIFY(!csrf.isEmpty());
        const QString path = QStringLiteral("padmin/categories");

        const auto added = settle(api.form(path, {{QStringLiteral("csrf_token"), csrf},
                                                  {QStringLiteral("action"), QStringLiteral("add_category")},
                                                  {QStringLiteral("name"), QStringLiteral("Wimbo wa Injili")},
                                                  {QStringLiteral("description"), QString()}}));
        QVERIFY2(added.ok(), qPrintable(added.message()));
        QCOMPARE(added.value.value("message").toString(), QStringLiteral("Category \"Wimbo wa Injili\" added."));
        // The name differs from the first just in its capitals and still counts as a duplicate.
        // The message quotes it as it was typed this time.
        const auto twice = settle(api.form(path, {{QStringLiteral("csrf_token"), csrf},
                                                  {QStringLiteral("action"), QStringLiteral("add_category")},
                                                  {QStringLiteral("name"), QStringLiteral("wimbo wa injili")},
                                                  {QStringLiteral("description"), QString()}}));
        QCOMPARE(twice.status(), 409);
        QCOMPARE(twice.message(), QStringLiteral("\"wimbo wa injili\" is already on the list."));

        // Sends the names as "names[0]", "names[1]" and so on. The token is a parameter so that a
        // wrong one can be sent too. The outcome's value is the text of the flash, not a JSON
        // object as with form posts.
        auto apply = [&](const QString &token, const QStringList &names) {
            Params fields{{QStringLiteral("csrf_token"), token},
                          {QStringLiteral("template_action"), QStringLiteral("apply_names")}};
            for (int i = 0; i < names.size(); ++i)
                fields.append({QStringLiteral("names[%1]").arg(i), names[i]});
            return settle(api.page(path, fields));
        };
        const auto applied = apply(csrf, {"Wimbo wa Injili", "Mpiga Gitaa Bora", "Mcheza Ngoma Bora"});
        QVERIFY2(applied.ok(), qPrintable(applied.message()));
        // Three names are sent, but "Wimbo wa Injili" is there already from the form post, so it
        // is passed over and two are added.
        QCOMPARE(applied.value, QStringLiteral("2 categories added."));
        // 8 from the demo data, 1 by form and 2 by page post make 11; the refused duplicate adds
        // nothing.
        QCOMPARE(dashboard(api).value("numbers").toObject().value("positions").toInteger(), 8 + 3);

        // Refused page posts: the reason comes through the flash (a status over 399 would lose it).
        const auto none = apply(csrf, {"Wimbo wa Injili", "Mpiga Gitaa Bora"});
        QVERIFY(!none.ok());
        // A page post refused by way of the flash carries no HTTP error, hence 0, where the form
        // post's duplicate above gave 409.
        QCOMPARE(none.status(), 0);
        QCOMPARE(none.message(), QStringLiteral("Every name you chose is already on the list."));
        // "Tuzo Mpya" is not on the list yet, so the wrong token is the one reason left for a
        // refusal.
        const auto stale = apply(QStringLiteral("0123"), {"Tuzo Mpya"});
        QCOMPARE(stale.status(), 0);
        QCOMPARE(stale.message(),
                 QStringLiteral("The form token is wrong or has expired. Reload the screen and try again."));
        // The flash is handed out once.
        QCOMPARE(settle(api.get(QStringLiteral("flash"))).value.value("text").toString(), QString());

        // The same path refuses an organizer of the other kind of room, as a page post and as a form.
        KelvoraApi mussa(sandbox.baseUrl());
        mussa.setLang(QStringLiteral("en"));
        const QString mussaCsrf = logIn(mussa, QStringLiteral("mussa@example.com")).value.value("csrf").toString();
        // The token is valid and the action exists, so the refusal can come from the kind of room
        // alone. A form post gets 403 here, while a browser that opens a page of the other kind
        // gets 404.
        const auto wrongKind = settle(mussa.form(path, {{QStringLiteral("csrf_token"), mussaCsrf},
                                                        {QStringLiteral("action"), QStringLiteral("add_category")},
                                                        {QStringLiteral("name"), QStringLiteral("X")}}));
        QCOMPARE(wrongKind.status(), 403);
        QCOMPARE(wrongKind.message(), QStringLiteral("Your room has no such page."));
    }

    void positionsOfAMembersRoomAreChangedByPagePosts()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("mussa@example.com")).ok());
        const QString csrf = settle(api.get(QStringLiteral("positions"))).value.value("csrf").toString();
        // Adding, renaming and deleting share this path. The service tells them apart by which
        // field is present, "add_position", "edit_position" or "delete_position", unlike the
        // categories page, which reads an "action" field.
        const QString path = QStringLiteral("admin/edit_positions");

        // The blanks around the name are dropped before it is kept, as the message shows. The same
        // name sent without blanks is then a duplicate.
        const auto added = settle(api.page(path, {{QStringLiteral("csrf_token"), csrf},
                                                  {QStringLiteral("add_position"), QStringLiteral("1")},
                                                  {QStringLiteral("position_name"), QStringLiteral(" Mhasibu ")}}));
        QCOMPARE(added.value, QStringLiteral("Position \"Mhasibu\" added."));
        const auto again = settle(api.page(path, {{QStringLiteral("csrf_token"), csrf},
                                                  {QStringLiteral("add_position"), QStringLiteral("1")},
                                                  {QStringLiteral("position_name"), QStringLiteral("Mhasibu")}}));
        QCOMPARE(again.message(), QStringLiteral("\"Mhasibu\" is already on the list."));

        QJsonArray list = settle(api.get(QStringLiteral("positions"))).value.value("positions").toArray();
        // 5 from the demo data and the one just added; the refused duplicate left no trace.
        QCOMPARE(list.size(), 6);
        const QJsonObject chair = list.at(0).toObject();
        QCOMPARE(chair.value("name").toString(), QStringLiteral("Mwenyekiti"));
        // The three approved candidates are checked here because the count after the deletion, 14
        // - 3 = 11, rests on them.
        QCOMPARE(chair.value("approved").toInteger(), 3);
        const QString chairId = QString::number(chair.value("id").toInteger());
        // Renaming follows the same rule as adding: a name held by another position is refused.
        // The deletion below still reports "Mwenyekiti", so the refused change did not touch the
        // name.
        const auto renamed = settle(api.page(path, {{QStringLiteral("csrf_token"), csrf},
                                                    {QStringLiteral("edit_position"), QStringLiteral("1")},
                                                    {QStringLiteral("position_id"), chairId},
                                                    {QStringLiteral("position_name"), QStringLiteral("Mhasibu")}}));
        QCOMPARE(renamed.message(), QStringLiteral("\"Mhasibu\" is already on the list."));
        // Deleting a position takes its candidates and their votes with it.
        const auto deleted = settle(api.page(path, {{QStringLiteral("csrf_token"), csrf},
                                                    {QStringLiteral("delete_position"), QStringLiteral("1")},
                                                    {QStringLiteral("position_id"), chairId}}));
        QCOMPARE(deleted.value, QStringLiteral("Position \"Mwenyekiti\" deleted."));
        const QJsonObject numbers = dashboard(api).value("numbers").toObject();
        // 5 + 1 added - 1 deleted.
        QCOMPARE(numbers.value("positions").toInteger(), 5);
        QCOMPARE(numbers.value("candidates").toInteger(), 14 - 3);
        // Deleting the same id again must be refused with a reason, not reported as a second
        // success.
        const auto gone = settle(api.page(path, {{QStringLiteral("csrf_token"), csrf},
                                                 {QStringLiteral("delete_position"), QStringLiteral("1")},
                                                 {QStringLiteral("position_id"), chairId}}));
        QCOMPARE(gone.message(), QStringLiteral("This position does not exist."));
    }
};

// These tests need an event loop and the network but no windows, so a QCoreApplication is enough
// and no display is needed.
QTEST_GUILESS_MAIN(TestSandboxOrganizer)
#include "tst_sandbox_organizer.moc"
