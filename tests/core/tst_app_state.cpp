/*
 * Runs an AppState against a scripted local server and in-memory storage, then checks what it
 * holds, what it stored and which requests it sent. A start goes in two steps: the hello request
 * brings a device token and facts about the service, and the me request, sent with the token,
 * brings the account and the form token. Each test builds its own Session, so no stored value or
 * scripted answer passes from one test to the next. Answers must be scripted before the call that
 * uses them up, and several for one request are given in the order they were added.
 */
#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "wait.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedServer::Reply;

namespace {

// A greeting that lets a start succeed: a minimum build that asks for no update, a site address,
// and a token for a program that has none stored.
const QByteArray helloOk =
    "{\"success\":true,\"app\":{\"min_build\":1,\"site\":\"https://site.example/\"},\"token\":\"fresh-1\"}";
// The me answer when nobody is signed in. It still brings a form token, and the tests tell the
// answers apart by it: c-1 here, c-2 for the voter.
const QByteArray guest = "{\"success\":true,\"account\":null,\"csrf\":\"c-1\"}";
const QByteArray voter = "{\"success\":true,\"account\":{\"type\":\"voter\",\"id\":17,\"name\":\"Asha\",\"room\":{"
                         "\"type\":\"private\",\"name\":\"Chama\"}},\"csrf\":\"c-2\"}";

// One AppState against a scripted service, with in-memory storage.
struct Session
{
    // Declared before the state, and so destroyed after it: the AppState can still reach the
    // server and the storage while it is going.
    ScriptedServer server;
    FakePlatform fakes;
    // Held by pointer so that a test can end the AppState while the server and the storage live
    // on.
    std::unique_ptr<AppState> state;

    // The state is made in the body, when the server already has an address to give.
    Session() { state = std::make_unique<AppState>(server.baseUrl(), fakes.platform()); }
    // Where the device token of this service is kept.
    QString tokenKey() const { return AppState::tokenKey(server.baseUrl()); }
};

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    // The session going (the program quits) while its greeting is under way ends the start there and
    // then, with the no-connection failure, instead of leaving it waiting on a connection that is gone.
    void goingMidStartEndsTheStart()
    {
        // The order matters: the server is told to stay silent, the start is begun, the greeting
        // is seen to arrive, and only then does the state go. Ending it earlier would test a start
        // that had sent nothing.
        Session s;
        s.server.setFallback(Reply::wire("", ScriptedServer::Then::Stay)); // reads and never answers
        auto start = s.state->start();
        // Runs the event loop until the request has reached the server, since start() returns
        // before that.
        QTRY_COMPARE(s.server.requestsFor("hello").size(), 1);
        std::optional<QString> error;
        // The lambda needs this plain pointer. While reset() destroys the object, the unique_ptr
        // is already empty, so s.state could not be used from a signal sent during destruction.
        AppState *state = s.state.get();
        // The error is copied out during the signal, because after reset() there is no state left
        // to ask.
        connect(state, &AppState::changed, this, [&error, state] {
            if (const auto e = state->startError())
                error = *e;
        });
        s.state.reset();
        QCOMPARE(error, std::optional<QString>(QStringLiteral("Hakuna mtandao. Angalia intaneti yako.")));
        // Whoever waits on the start is released as well, although the object that began it is
        // gone.
        QVERIFY(start.isReady());
    }

    // With nothing stored, the greeting goes out bare, its token fresh-1 is stored under this
    // service's key, and the me request carries it. The language falls back to Swahili and the
    // account type reads as guest.
    void firstRunAsksForAToken()
    {
        Session s;
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(guest));
        QSignalSpy changed(s.state.get(), &AppState::changed);
        await(s.state->start());

        QVERIFY(s.state->ready());
        QVERIFY(!s.state->startError());
        QVERIFY(!s.state->updateRequired());
        QVERIFY(!s.state->account());
        QCOMPARE(s.state->csrf(), QStringLiteral("c-1"));
        QCOMPARE(s.state->lang(), QStringLiteral("sw"));
        QCOMPARE(s.state->site(), QStringLiteral("https://site.example/"));
        QCOMPARE(s.state->type(), QStringLiteral("guest"));
        QCOMPARE(s.fakes.store.values.value(s.tokenKey()), QStringLiteral("fresh-1"));
        QVERIFY(changed.count() >= 1);

        // The headers are checked on both requests: device and language go with the greeting
        // already, the token only from me on.
        const auto hello = s.server.requestsFor("hello").at(0);
        QVERIFY(!hello.hasHeader("X-Kelvora-Token"));
        QCOMPARE(hello.header("X-Kelvora-Device"), QByteArray("Windows app"));
        QCOMPARE(hello.header("X-Kelvora-Lang"), QByteArray("sw"));
        QCOMPARE(s.server.requestsFor("me").at(0).header("X-Kelvora-Token"), QByteArray("fresh-1"));
    }

    // A stored token wins over the one in the greeting: helloOk offers fresh-1, but me is sent
    // with kept and the storage is not written to. The stored language is in force as well, so
    // home reads in English.
    void storedValuesAreUsed()
    {
        Session s;
        s.fakes.store.values = {{s.tokenKey(), "kept"}, {"lang", "en"}};
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(voter));
        await(s.state->start());

        QVERIFY(s.state->ready());
        QCOMPARE(s.state->lang(), QStringLiteral("en"));
        QCOMPARE(s.state->type(), QStringLiteral("voter"));
        QCOMPARE(s.state->room()->value("name").toString(), QStringLiteral("Chama"));
        QCOMPARE(s.server.requestsFor("me").at(0).header("X-Kelvora-Token"), QByteArray("kept"));
        // The greeting goes without the token, and its fresh token is ignored when one was stored.
        QVERIFY(!s.server.requestsFor("hello").at(0).hasHeader("X-Kelvora-Token"));
        QVERIFY(s.fakes.store.writes.isEmpty());
        QCOMPARE(s.state->t("home"), QStringLiteral("Home"));
    }

    // The app part of the greeting for each row, and whether it asks for an update. The line lies
    // between 1.9 and 2: a fraction is not rounded up, or 1.9 would become 2 and ask for one.
    void minimumBuild_data()
    {
        QTest::addColumn<QByteArray>("app");
        QTest::addColumn<bool>("update");
        QTest::newRow("absent") << QByteArray("{}") << false;
        QTest::newRow("1") << QByteArray("{\"min_build\":1}") << false;
        QTest::newRow("1.9") << QByteArray("{\"min_build\":1.9}") << false;
        QTest::newRow("2") << QByteArray("{\"min_build\":2}") << true;
        // 1e19 is above the largest 64-bit integer, about 9.22e18. Converting such a double
        // straight to an integer is undefined and could come out as a small or negative number,
        // which would hide the update.
        QTest::newRow("beyond 64 bits") << QByteArray("{\"min_build\":1e19}") << true;
        QTest::newRow("no app at all") << QByteArray() << false;
    }

    void minimumBuild()
    {
        QFETCH(QByteArray, app);
        QFETCH(bool, update);
        Session s;
        // An empty column means a greeting with no app field at all, unlike the row with an empty
        // object. For row "2" the body becomes {"success":true,"token":"t","app":{"min_build":2}}.
        const QByteArray hello = app.isEmpty() ? QByteArray("{\"success\":true,\"token\":\"t\"}")
                                               : "{\"success\":true,\"token\":\"t\",\"app\":" + app + "}";
        s.server.script("hello", Reply::json(hello));
        s.server.script("me", Reply::json(guest));
        await(s.state->start());
        QCOMPARE(s.state->updateRequired(), update);
        // A required update does not fail the start. The state gets ready as usual, and
        // updateRequired() is what tells the two cases apart.
        QVERIFY(s.state->ready());
        // Without a site in the greeting, site pages are opened on the service itself.
        if (!app.contains("site"))
            QCOMPARE(s.state->site(), s.server.baseUrl().toString());
    }

    // The token is kept per service: a program pointed at another service asks that one for a token of
    // its own and never sends it another service's, nor one kept before tokens were kept per service.
    void tokenOfAnotherServiceIsNeverSent()
    {
        Session s;
        // Two tokens this service must not see: one under another service's key, and one under the
        // plain key "token". Neither counts as stored here, so the start runs like a first one and
        // gets fresh-1.
        s.fakes.store.values = {{AppState::tokenKey(QUrl("https://kura.example.tz/")), "real"}, {"token", "older"}};
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(guest));
        await(s.state->start());

        QVERIFY(s.state->ready());
        for (const ScriptedServer::Request &request : s.server.requests())
            QVERIFY(request.header("X-Kelvora-Token") != "real" && request.header("X-Kelvora-Token") != "older");
        QCOMPARE(s.server.requestsFor("me").at(0).header("X-Kelvora-Token"), QByteArray("fresh-1"));
        // The other service's token stays in storage, so going back to that service needs no new
        // one.
        QCOMPARE(s.fakes.store.values.value(AppState::tokenKey(QUrl("https://kura.example.tz/"))), "real");
    }

    void tokenKeyNamesTheOrigin_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("another path") << "https://kura.example.tz/api/" << true;
        // 443 is what https uses when no port is given, so both spellings must lead to one key.
        // Otherwise the same service would be asked for a second token.
        QTest::newRow("the port spelled") << "https://kura.example.tz:443/" << true;
        QTest::newRow("another port") << "https://kura.example.tz:8443/" << false;
        QTest::newRow("another host of the same length") << "https://kura.exampla.tz/" << false;
        QTest::newRow("another scheme") << "http://kura.example.tz/" << false;
    }
    void tokenKeyNamesTheOrigin()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        const QString key = AppState::tokenKey(QUrl("https://kura.example.tz/"));
        QCOMPARE(AppState::tokenKey(QUrl(other)) == key, same);
        // The key holds the host in readable form, so different hosts give different keys whatever
        // their length.
        QVERIFY(key.contains("kura.example.tz"));
    }

    // The me answer 401 means the stored token is no longer accepted. The start then greets again,
    // takes the token of that second greeting and finishes with no error and no account.
    void rejectedTokenIsReplacedSilently()
    {
        Session s;
        s.fakes.store.values = {{s.tokenKey(), "old"}};
        // The first greeting's token is passed over because one is stored, although that one is
        // about to be refused. Only the second greeting's token, new, may end up in use.
        s.server.script("hello", Reply::json("{\"success\":true,\"app\":{},\"token\":\"ignored\"}"));
        s.server.script("hello", Reply::json("{\"success\":true,\"app\":{},\"token\":\"new\"}"));
        s.server.script("me", Reply::json("{\"success\":false,\"message\":\"Token?\"}", 401));
        await(s.state->start());

        QVERIFY(s.state->ready());
        QVERIFY(!s.state->startError());
        QVERIFY(!s.state->account());
        QCOMPARE(s.state->api().token(), std::optional<QString>(QStringLiteral("new")));
        // The new token replaces the old one in storage too, or the next run would be refused
        // again.
        QCOMPARE(s.fakes.store.values.value(s.tokenKey()), QStringLiteral("new"));
        // Exactly two greetings: the first one and the one after the refusal.
        QCOMPARE(s.server.requestsFor("hello").size(), 2);
    }

    // The failing column names the request whose connection is cut, or is empty when the greeting
    // itself is at fault. The last column is the Swahili text shown, as no language is stored.
    void startFailures_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QByteArray>("helloBody");
        QTest::addColumn<QString>("message");
        QTest::newRow("me unreachable") << "me" << helloOk << "Hakuna mtandao. Angalia intaneti yako.";
        QTest::newRow("hello unreachable") << "hello" << helloOk << "Hakuna mtandao. Angalia intaneti yako.";
        // With nothing stored, the greeting is the only source of a token, so one without a token
        // is treated as an unreadable answer. An empty token, in the next row, counts as none.
        QTest::newRow("fresh greeting without token")
            << "" << QByteArray("{\"success\":true,\"app\":{}}") << "Seva imejibu kitu kisichosomeka.";
        QTest::newRow("fresh greeting with empty token")
            << "" << QByteArray("{\"success\":true,\"token\":\"\"}") << "Seva imejibu kitu kisichosomeka.";
    }

    void startFailures()
    {
        QFETCH(QString, failing);
        QFETCH(QByteArray, helloBody);
        QFETCH(QString, message);
        Session s;
        // A reply that cuts the connection, which the program reports as having no network.
        Reply cut;
        cut.cut = true;
        s.server.script("hello", failing == "hello" ? cut : Reply::json(helloBody));
        s.server.script("me", failing == "me" ? cut : Reply::json(guest));
        QSignalSpy changed(s.state.get(), &AppState::changed);
        await(s.state->start());
        QVERIFY(!s.state->ready());
        QCOMPARE(s.state->startError(), std::optional<QString>(message));
        // One signal for the whole attempt, so the screen changes once, when the outcome is known.
        QCOMPARE(changed.count(), 1);

        // Trying again clears nothing on screen until the attempt ends, then runs.
        s.server.script("hello", Reply::json(helloOk));
        // Where the first attempt failed at the greeting, its me answer is still waiting and is
        // used first. Both are the guest answer, so the outcome is the same.
        s.server.script("me", Reply::json(guest));
        await(s.state->start());
        QVERIFY(s.state->ready());
        QVERIFY(!s.state->startError());
    }

    // The token goes into a header of every request: one holding a line break or another control
    // character would add header lines of its own.
    void tokensWithControlCharacters_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("CR LF") << QStringLiteral("t-1\r\nX-Injected: 1");
        QTest::newRow("LF") << QStringLiteral("t-1\nX-Injected: 1");
        QTest::newRow("tab") << QStringLiteral("t-1\tx");
        // The NUL is added as a QChar so that it counts as part of the string and does not end it.
        QTest::newRow("NUL") << QStringLiteral("t-1") + QChar(0);
        // DEL is 0x7f, above the other control characters, so a check for values below 0x20 alone
        // would miss it.
        QTest::newRow("DEL") << QStringLiteral("t-1") + QChar(0x7f);
    }

    void tokensWithControlCharacters()
    {
        QFETCH(QString, token);
        {
            // From the greeting: the answer cannot be used.
            Session s;
            // QJsonDocument escapes the line breaks and the NUL, so the answer stays valid JSON
            // and the token reaches the program whole. Pasted in raw, they would break the JSON,
            // and the start would fail for another reason.
            s.server.script(
                "hello",
                Reply::json(
                    QJsonDocument(QJsonObject{{"success", true}, {"token", token}}).toJson(QJsonDocument::Compact)));
            s.server.script("me", Reply::json(guest));
            await(s.state->start());
            QVERIFY(!s.state->ready());
            QCOMPARE(s.state->startError(), std::optional<QString>(QStringLiteral("Seva imejibu kitu kisichosomeka.")));
            // The token is turned down before it is stored and before any request could carry it,
            // so me is not asked at all.
            QVERIFY(s.fakes.store.writes.isEmpty());
            QCOMPARE(s.server.requestsFor("me").size(), 0);
        }
        {
            // From storage: dropped, and a fresh one is asked for as on a first run.
            Session s;
            // The same token, now put in storage as if kept from an earlier run.
            s.fakes.store.values = {{s.tokenKey(), token}};
            s.server.script("hello", Reply::json(helloOk));
            s.server.script("me", Reply::json(guest));
            await(s.state->start());
            QVERIFY(s.state->ready());
            // The fresh token overwrites the unusable one, so the next run starts normally.
            QCOMPARE(s.fakes.store.values.value(s.tokenKey()), QStringLiteral("fresh-1"));
            QCOMPARE(s.server.requestsFor("me").at(0).header("X-Kelvora-Token"), QByteArray("fresh-1"));
            // Looks at what the server really received: had the line break gone out, X-Injected
            // would have arrived as a header of its own.
            for (const auto &request : s.server.requests())
                QVERIFY(!request.hasHeader("X-Injected"));
        }
    }

    void storageFailuresNeverStopTheStart()
    {
        Session s;
        // Both values are there but cannot be read, so the start must act as if they were absent:
        // Swahili, and a token from the greeting.
        s.fakes.store.values = {{s.tokenKey(), "unreadable"}, {"lang", "en"}};
        s.fakes.store.failReads = true;
        s.fakes.store.failWrites = true;
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(guest));
        await(s.state->start());
        QVERIFY(s.state->ready());
        QCOMPARE(s.state->lang(), QStringLiteral("sw"));
        // The token that could not be stored is still used for this run.
        QCOMPARE(s.state->api().token(), std::optional<QString>(QStringLiteral("fresh-1")));
        // The fake notes a write even when it fails, as key=value. The one entry shows that
        // storing was tried once and not repeated.
        QCOMPARE(s.fakes.store.writes, QStringList{s.tokenKey() + "=fresh-1"});
    }

    // Follows one session through four answers: a choice of accounts, the chosen account, a second
    // login, and a refusal. The order matters, because the form token and the signal count carry
    // over from step to step.
    void loginAndAccountChoice()
    {
        Session s;
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(guest));
        await(s.state->start());
        // Set up after the start, so only the signals from signing in are counted.
        QSignalSpy changed(s.state.get(), &AppState::changed);

        s.server.script("login", Reply::json("{\"success\":true,\"choose\":true}"));
        const auto choices = await(s.state->login(QStringLiteral("0712 345678"), QStringLiteral(" pw ")));
        // login() gives back a value when an account has to be chosen first and nothing when the
        // sign-in is done. Here the answer asks for a choice but lists no accounts, which gives an
        // empty list, not a missing one.
        QVERIFY(choices && choices->isEmpty());
        QVERIFY(!s.state->account());
        // Nobody is signed in yet, so there is nothing to announce.
        QCOMPARE(changed.count(), 0);
        const QByteArray body = s.server.requestsFor("login").at(0).body;
        // The text goes out as typed: the spaces around the password belong to it and are not
        // trimmed. The comparison is byte for byte, so it also fixes the order of the fields, with
        // action last.
        QCOMPARE(body, QByteArray("{\"identifier\":\"0712 345678\",\"password\":\" pw \",\"action\":\"login\"}"));

        s.server.script("choose",
                        Reply::json("{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":3},\"csrf\":\"c-9\"}"));
        await(s.state->choose(QStringLiteral("k-3")));
        QCOMPARE(s.state->type(), QStringLiteral("admin"));
        // The form token of the answer replaces c-1 from the start.
        QCOMPARE(s.state->csrf(), QStringLiteral("c-9"));
        QCOMPARE(s.server.requestsFor("choose").at(0).body, QByteArray("{\"key\":\"k-3\",\"action\":\"choose\"}"));
        QCOMPARE(changed.count(), 1);

        // A login answer without a form token keeps the one we have.
        s.server.script("login", Reply::json("{\"success\":true,\"account\":{\"id\":5}}"));
        QVERIFY(!await(s.state->login(QStringLiteral("a@b.example"), QStringLiteral("x"))));
        QCOMPARE(s.state->csrf(), QStringLiteral("c-9"));
        QCOMPARE(s.state->type(), QStringLiteral("guest")); // an account without a type
        QCOMPARE(changed.count(), 2);

        s.server.script("login", Reply::json("{\"success\":false,\"message\":\"Wrong password\"}", 422));
        // Set only when the right exception comes with the server's own message, so both no
        // exception and another text fail the check below.
        bool refused = false;
        try {
            await(s.state->login(QStringLiteral("a"), QStringLiteral("b")));
        } catch (const ApiException &error) {
            refused = error.message == QStringLiteral("Wrong password");
        }
        QVERIFY(refused);
    }

    // Signing out must work without a network: the request is cut, yet logout() does not throw and
    // the account is gone.
    void logoutWorksOffline()
    {
        Session s;
        s.server.script("hello", Reply::json(helloOk));
        s.server.script("me", Reply::json(voter));
        await(s.state->start());
        Reply cut;
        cut.cut = true;
        s.server.script("logout", cut);
        await(s.state->logout());
        QVERIFY(!s.state->account());
        // No answer came to bring another form token, so the voter's c-2 stays in use.
        QCOMPARE(s.state->csrf(), QStringLiteral("c-2"));
        // The token belongs to the device and not to the account, so signing out keeps it.
        QCOMPARE(s.state->api().token(), std::optional<QString>(QStringLiteral("fresh-1")));
    }

    // Runs without a start: setting the language and asking for a web link do not depend on one.
    void languageIsStoredAndSent()
    {
        Session s;
        s.server.setFallback(Reply::json("{\"success\":true,\"url\":\"https://site.example/once\"}"));
        QSignalSpy changed(s.state.get(), &AppState::changed);
        s.state->setLang(QStringLiteral("en"));
        // The signal comes inside setLang() itself, so it can be counted without running the event
        // loop.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.fakes.store.values.value("lang"), QStringLiteral("en"));
        QCOMPARE(s.state->t("days_left", {{"n", 3}}), QStringLiteral("3 days left"));
        QCOMPARE(await(s.state->webLink(QStringLiteral("support"))), QStringLiteral("https://site.example/once"));
        const auto web = s.server.requestsFor("web").at(0);
        // The new language applies to the very next request, with no new start.
        QCOMPARE(web.header("X-Kelvora-Lang"), QByteArray("en"));
        QCOMPARE(web.body, QByteArray("{\"path\":\"support\",\"action\":\"web\"}"));
        s.state->setLang(QStringLiteral("sw"));
        QCOMPARE(s.state->t("days_left", {{"n", 3}}), QStringLiteral("Zimebaki siku 3"));
    }

    // Setting the same tab twice signals once, because only a change counts. A receiver therefore
    // sees no second signal for a tab that is already requested.
    void tabRequestIsObservable()
    {
        Session s;
        QSignalSpy spy(s.state.get(), &AppState::tabRequestChanged);
        s.state->setTabRequest(3);
        s.state->setTabRequest(3);
        QCOMPARE(spy.count(), 1);
        // Read and written by property name, the way QML reaches it.
        QCOMPARE(s.state->property("tabRequest").toInt(), 3);
        // An empty QVariant takes the request back, after which there is none.
        s.state->setProperty("tabRequest", QVariant());
        QVERIFY(!s.state->tabRequest());
    }
};

// A QCoreApplication is enough: the tests need its event loop for the network, but no window.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_app_state.moc"
