// The stand-in service through the program's own client: the greeting, unknown tokens, login with
// the account choice, logout and the one-time site links.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// Checks the service's session rules through KelvoraApi: a greeting hands out a device token, a
// login ties an account to it, and a logout removes the account but leaves the token valid. Along
// the way it tells 401, for a token the service does not know, from 403, for a known device that
// lacks the right. browse and Page stand outside that client and open one-time links as a separate
// browser would. Each test function starts its own SandboxProcess, so tokens, choices and links
// never carry over.
struct Page
{
    int status = 0;
    QString body;
};

// A plain browser-like GET (no identifying headers), as when the program opens an address.
Page browse(const QUrl &url)
{
    // A new manager for each call starts with an empty cookie jar, so nothing from an earlier
    // visit can help a later one.
    QNetworkAccessManager net;
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    QEventLoop loop;
    // get() returns at once and the reply finishes through the event loop. This connection is
    // therefore made in time, and exec() blocks until the answer or an error has arrived.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Redirects are followed by default in Qt 6, so status and body belong to the last page
    // reached. Without any HTTP answer the attribute is empty and status becomes 0.
    Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return page;
}

} // namespace

// Most tests set the language to "en" because they compare message texts; those that leave it out
// look at statuses and fields alone.
class TestSandboxSession : public QObject
{
    Q_OBJECT

private slots:
    void greetingIssuesTokensAndUnknownTokensAreRefused()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));

        // Without a token only the greeting is answered.
        const auto noToken = settle(api.get(QStringLiteral("me")));
        QVERIFY(!noToken.ok());
        QCOMPARE(noToken.status(), 401);
        // The client's unauthorized flag is checked next to the status, as later answers with 400
        // and 403 must leave it unset.
        QVERIFY(noToken.error->unauthorized);

        const auto hello = settle(api.get(QStringLiteral("hello")));
        QVERIFY2(hello.ok(), qPrintable(hello.message()));
        const QJsonObject app = hello.value.value("app").toObject();
        QCOMPARE(app.value("min_build").toInt(), 1);
        // The two addresses are compared as text, so even a difference in a trailing slash would
        // fail.
        QCOMPARE(app.value("site").toString(), sandbox.baseUrl().toString());
        const QString token = hello.value.value("token").toString();
        QVERIFY(token.size() >= 32);
        // A further greeting must issue another token; devices that shared one would share a
        // session too.
        QVERIFY(settle(api.get(QStringLiteral("hello"))).value.value("token").toString() != token);

        // The token is set by hand, since this test calls "hello" itself and does not use the
        // greet helper.
        api.setToken(token);
        const auto me = settle(api.get(QStringLiteral("me")));
        QVERIFY2(me.ok(), qPrintable(me.message()));
        // isNull() is false for a missing key, which Qt reports as undefined. The answer must
        // therefore contain "account" with an explicit null.
        QVERIFY(me.value.value("account").isNull());
        QVERIFY(!me.value.value("csrf").toString().isEmpty());

        // A token the service never issued: 401 on reads and writes, in the language asked for.
        api.setToken(QStringLiteral("not-a-token"));
        const auto unknownRead = settle(api.get(QStringLiteral("home")));
        QCOMPARE(unknownRead.status(), 401);
        QVERIFY(unknownRead.error->unauthorized);
        QCOMPARE(unknownRead.message(), QStringLiteral("Your session has ended. Restart the app."));
        // A write with the unknown token is checked as well as the read above, so that neither
        // path skips the token check.
        QCOMPARE(settle(api.post(QStringLiteral("logout"))).status(), 401);
        // The language changes while the token stays invalid, so the text has to follow the
        // request and not a stored session.
        api.setLang(QStringLiteral("sw"));
        QCOMPARE(settle(api.get(QStringLiteral("home"))).message(),
                 QStringLiteral("Muda wa kikao chako umekwisha. Fungua programu upya."));
        // Web forms do not answer 401; they refuse the unknown device.
        const auto form =
            settle(api.form(QStringLiteral("vote_api"), {{QStringLiteral("action"), QStringLiteral("verify_code")}}));
        QCOMPARE(form.status(), 403);
        // With the flag unset, the client does not take a refused form for an ended session.
        QVERIFY(!form.error->unauthorized);
    }

    // An empty error column marks a row that must log in; type and roomType are then compared. In
    // the failing rows these two stay empty and are not looked at.
    void loginAnswers_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("roomType");

        QTest::newRow("member by e-mail") << "amina@example.com"
                                          << "kura1234"
                                          << ""
                                          << "voter"
                                          << "private";
        QTest::newRow("e-mail in other case, spaces around") << "  Amina@Example.COM "
                                                             << "kura1234"
                                                             << ""
                                                             << "voter"
                                                             << "private";
        QTest::newRow("phone in international form") << "+255 712 345 678"
                                                     << "kura1234"
                                                     << ""
                                                     << "voter"
                                                     << "private";
        QTest::newRow("voter of a public award") << "0713111222"
                                                 << "kura1234"
                                                 << ""
                                                 << "voter"
                                                 << "public";
        QTest::newRow("organizer") << "mussa@example.com"
                                   << "kura1234"
                                   << ""
                                   << "admin"
                                   << "private";
        // This account type belongs to no room. The missing room object reads as an empty string,
        // which is what the last column expects.
        QTest::newRow("super administrator") << "admin@example.com"
                                             << "kura1234"
                                             << ""
                                             << "sadmin"
                                             << "";
        // The number is the one the international row logs in with: +255 712 345 678 is
        // 0712345678. The account exists, then, and the password is all that is wrong.
        QTest::newRow("wrong password") << "0712345678"
                                        << "kura12345"
                                        << "Wrong phone number, email or password."
                                        << ""
                                        << "";
        // Spaces around the identifier are ignored, as an earlier row shows, but a password must
        // be taken exactly as typed.
        QTest::newRow("password with a space") << "0712345678"
                                               << "kura1234 "
                                               << "Wrong phone number, email or password."
                                               << ""
                                               << "";
        // The text is the same as for a wrong password, so the answer does not reveal whether an
        // account exists.
        QTest::newRow("unknown account") << "nobody@example.com"
                                         << "kura1234"
                                         << "Wrong phone number, email or password."
                                         << ""
                                         << "";
        QTest::newRow("empty fields") << ""
                                      << ""
                                      << "Enter your phone number or email and your password."
                                      << ""
                                      << "";
    }

    void loginAnswers()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(QString, error);
        QFETCH(QString, type);
        QFETCH(QString, roomType);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        // Keeps the form token from before the login for the comparison at the end; it could not
        // be fetched afterwards.
        const QString csrfBefore = settle(api.get(QStringLiteral("me"))).value.value("csrf").toString();

        const auto login = logIn(api, identifier, password);
        // Asked before the branch because both outcomes need it: a failed login must leave the
        // account null, and a good one must show up here.
        const auto me = settle(api.get(QStringLiteral("me")));
        if (!error.isEmpty()) {
            QVERIFY(!login.ok());
            QCOMPARE(login.status(), 400);
            // A wrong password is a 400 and not a 401, so the client can show the message without
            // treating the session as lost.
            QVERIFY(!login.error->unauthorized);
            QCOMPARE(login.message(), error);
            QVERIFY(me.value.value("account").isNull());
            return;
        }
        QVERIFY2(login.ok(), qPrintable(login.message()));
        const QJsonObject account = login.value.value("account").toObject();
        QCOMPARE(account.value("type").toString(), type);
        QCOMPARE(account.value("room").toObject().value("type").toString(), roomType);
        // A voter of a public award needs the award's id to get to the ballot, so the room has to
        // name it.
        if (roomType == QLatin1String("public"))
            QVERIFY(account.value("room").toObject().value("award").toInteger() > 0);
        // A new session gets a new form token, and "me" now answers the account.
        const QString csrf = login.value.value("csrf").toString();
        // The form token must change at login, so that one handed out before it does not carry
        // over into the signed-in session.
        QVERIFY(!csrf.isEmpty() && csrf != csrfBefore);
        QCOMPARE(me.value.value("account").toObject().value("id"), account.value("id"));
        QCOMPARE(me.value.value("csrf").toString(), csrf);
    }

    // When one phone number and password fit two accounts, login signs nobody in and returns a
    // list of choices. Posting the key of one of them to "choose" completes the login.
    void oneNumberWithTwoAccountsAsksWhichOne()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));

        const auto login = logIn(api, QStringLiteral("0754 222 333"));
        QVERIFY2(login.ok(), qPrintable(login.message()));
        QCOMPARE(login.value.value("choose"), QJsonValue(true));
        QVERIFY(!login.value.contains("account"));
        const QJsonArray choices = login.value.value("choices").toArray();
        QCOMPARE(choices.size(), 2);
        // The loop sorts the choices by type, and whatever is not "voter" lands in admin. Two
        // choices of the same type would overwrite each other and leave one object empty, which
        // the check after the loop catches.
        QJsonObject voter, admin;
        for (const QJsonValue &choice : choices) {
            const QJsonObject c = choice.toObject();
            QVERIFY(!c.value("label").toString().isEmpty() && !c.value("detail").toString().isEmpty());
            (c.value("type").toString() == QLatin1String("voter") ? voter : admin) = c;
        }
        QVERIFY(!voter.isEmpty() && !admin.isEmpty());
        // Nothing is signed in until a choice is made.
        QVERIFY(settle(api.get(QStringLiteral("me"))).value.value("account").isNull());

        const auto chosen = settle(api.post(QStringLiteral("choose"), {{QStringLiteral("key"), admin.value("key")}}));
        QVERIFY2(chosen.ok(), qPrintable(chosen.message()));
        QCOMPARE(chosen.value.value("account").toObject().value("type").toString(), QStringLiteral("admin"));
        const auto dashboard = settle(api.get(QStringLiteral("dashboard")));
        QVERIFY2(dashboard.ok(), qPrintable(dashboard.message()));
        // The dashboard answers with the room of the account just chosen, which shows that the
        // choice took effect on the session.
        QCOMPARE(dashboard.value.value("room").toObject().value("phase").toString(), QStringLiteral("ended"));

        // The keys of a choice are good for that one choice only.
        const auto again = settle(api.post(QStringLiteral("choose"), {{QStringLiteral("key"), voter.value("key")}}));
        QCOMPARE(again.status(), 400);
        QCOMPARE(again.message(), QStringLiteral("This choice has expired. Log in again."));
        const auto made =
            settle(api.post(QStringLiteral("choose"), {{QStringLiteral("key"), QStringLiteral("made-up")}}));
        QCOMPARE(made.status(), 400);

        // The other account through a fresh login; a member has a ballot, not a dashboard.
        const auto relogin = logIn(api, QStringLiteral("0754222333"));
        QString voterKey;
        for (const QJsonValue &choice : relogin.value.value("choices").toArray()) {
            if (choice.toObject().value("type").toString() == QLatin1String("voter"))
                voterKey = choice.toObject().value("key").toString();
        }
        QVERIFY(settle(api.post(QStringLiteral("choose"), {{QStringLiteral("key"), voterKey}})).ok());
        QVERIFY(settle(api.get(QStringLiteral("ballot"))).ok());
        // The voter is signed in but lacks the role, hence 403 and not 401.
        QCOMPARE(settle(api.get(QStringLiteral("dashboard"))).status(), 403);
    }

    void logoutEndsTheSessionButKeepsTheDevice()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(logIn(api, QStringLiteral("amina@example.com")).ok());
        QVERIFY(settle(api.get(QStringLiteral("ballot"))).ok());

        const auto logout = settle(api.post(QStringLiteral("logout")));
        QVERIFY2(logout.ok(), qPrintable(logout.message()));
        const auto me = settle(api.get(QStringLiteral("me")));
        QVERIFY(me.ok());
        // "me" still succeeds, which shows that the token was kept, while the explicit null shows
        // that the account is gone.
        QVERIFY(me.value.value("account").isNull());
        const auto ballot = settle(api.get(QStringLiteral("ballot")));
        QCOMPARE(ballot.status(), 403);
        // The ballot is refused because nobody is signed in. The flag stays unset, so the client
        // can go straight to a new login without another greeting.
        QVERIFY(!ballot.error->unauthorized);
    }

    void webLinkOpensOnceAsTheSignedInUser()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("mussa@example.com")).ok());

        // The program asks for a path on the site and gets back a full address that signs the
        // browser in when opened.
        const auto web =
            settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), QStringLiteral("admin/reports")}}));
        QVERIFY2(web.ok(), qPrintable(web.message()));
        const QUrl url(web.value.value("url").toString());
        // Host and port are compared with the running sandbox, so the link cannot point to some
        // other server.
        QCOMPARE(url.host(), sandbox.baseUrl().host());
        QCOMPARE(url.port(), sandbox.baseUrl().port());

        // browse sends neither the token nor cookies from the client, so the signed-in page below
        // can be due to the link alone.
        const Page first = browse(url);
        QCOMPARE(first.status, 200);
        // The link leads on to the page, signed in.
        QVERIFY(first.body.contains(QStringLiteral("Signed in as Mussa Kapinga (Organizer)")));
        QVERIFY(first.body.contains(QStringLiteral("<h1>Reports</h1>")));
        // The same address a second time must answer 410 (Gone), as the first visit used it up.
        QCOMPARE(browse(url).status, 410);

        // A full address is refused, which keeps a sign-in link from leading away from the site.
        const auto foreign =
            settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), QStringLiteral("https://example.com/")}}));
        QCOMPARE(foreign.status(), 400);
    }

    void secretsNeverReachTheLog()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        const auto login = logIn(api, QStringLiteral("amina@example.com"));
        QVERIFY(login.ok());
        const auto web = settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), QStringLiteral("support")}}));
        QVERIFY(web.ok());
        // The link is opened so that its request has a chance to appear in the log. The page
        // itself does not matter here.
        browse(QUrl(web.value.value("url").toString()));

        const QString log = sandbox.log();
        // Confirms first that the login was logged at all; on an empty log the checks below would
        // pass without proving anything.
        QVERIFY(log.contains(QStringLiteral("action=login")));
        // The client must still hold a token at this point, because the value is dereferenced
        // directly.
        QVERIFY(!log.contains(*api.token()));
        QVERIFY(!log.contains(QStringLiteral("kura1234")));
        QVERIFY(!log.contains(login.value.value("csrf").toString()));
        // Just the query part is looked for, so the path of the link may still be logged.
        QVERIFY(!log.contains(QUrl(web.value.value("url").toString()).query()));
    }
};

// A QCoreApplication is enough, as browse and the client need an event loop but no window.
QTEST_GUILESS_MAIN(TestSandboxSession)
#include "tst_sandbox_session.moc"
