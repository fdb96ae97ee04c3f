// The login and account-choice rules against a scripted service: what is sent, what the screens show
// while and after the service answers, and what happens to a screen that is gone before the answer.
#include "core/app_state.h"
#include "fakes.h"
#include "round_trip.h"
#include "scripted_server.h"
#include "ui/auth_screens/choose_account_screen.h"
#include "ui/auth_screens/login_screen.h"
#include "ui/common/toasts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedServer::Reply;

namespace {

const QByteArray voterAnswer =
    "{\"success\":true,\"account\":{\"type\":\"voter\",\"id\":17,\"name\":\"Asha\"},\"csrf\":\"c-2\"}";
// The tests send this with status 400 and expect its message on the screen word for word.
const QByteArray wrongAnswer = "{\"success\":false,\"message\":\"Namba au nenosiri si sahihi.\"}";
// Has no "choices" field at all, which the screen must treat as an empty list.
const QByteArray chooseWithoutChoices = "{\"success\":true,\"choose\":true}";
// One key is text and the other a number, and the types differ, so the rows cover both key forms
// and both icons.
const QByteArray chooseTwo =
    "{\"success\":true,\"choose\":true,\"choices\":["
    "{\"key\":\"k-voter\",\"type\":\"voter\",\"label\":\"Walimu SACCOS\",\"detail\":\"Voter · Neema\"},"
    "{\"key\":42,\"type\":\"admin\",\"label\":\"Umoja wa Vijana\",\"detail\":\"Organizer · Neema\"}]}";
const QByteArray adminAnswer =
    "{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":3,\"name\":\"Neema\"},\"csrf\":\"c-3\"}";
const QByteArray choiceExpired = "{\"success\":false,\"message\":\"The choice has expired.\"}";

// Members are destroyed in reverse order, so the state goes before the fake platform and the
// server it was built on. Keep `state` declared last.
struct Session
{
    ScriptedServer server;
    FakePlatform fakes;
    std::unique_ptr<AppState> state;

    Session() { state = std::make_unique<AppState>(server.baseUrl(), fakes.platform()); }

    // Returns the newest body for the action, or an empty object when nothing was sent. A missing
    // field then also reads as an empty string, so a test expecting empty text should check the
    // request count first.
    QJsonObject lastBody(const QString &action) const
    {
        const auto requests = server.requestsFor(action);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
};

// Runs the event loop until `done` holds or the time is up.
template<typename F> bool waitFor(F done, int ms = 5000)
{
    // Returns true as soon as `done` holds and false after `ms` milliseconds. Answers are
    // delivered by the event loop that runs here, so a plain loop over busy() would not end.
    return QTest::qWaitFor(done, ms);
}

} // namespace

// Drives the screen objects directly, without a window or QML. Tests declare the Session before
// the screen, so a screen on the stack is destroyed before the state it points to.
class TestLoginScreen : public QObject
{
    Q_OBJECT

private slots:
    void sendsWhatWasTypedWithoutChecking_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sentIdentifier");
        QTest::addColumn<QString>("sentPassword");
        // The space and tab before the number and the two spaces after it are dropped, while the
        // password keeps its outer and inner spaces.
        QTest::newRow("spaces around the identifier, in the password") << " \t0712345678  "
                                                                       << "  kura 1234 "
                                                                       << "0712345678"
                                                                       << "  kura 1234 ";
        // A line break at the end, as may come with pasted text, is trimmed like a space.
        QTest::newRow("e-mail") << "amina@example.com\n"
                                << "kura1234"
                                << "amina@example.com"
                                << "kura1234";
        // Empty fields are sent too: refusing them is left to the service.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << ""
                                    << "";
        // The same three spaces become an empty identifier but stay three spaces as the password.
        QTest::newRow("only spaces") << "   "
                                     << "   "
                                     << ""
                                     << "   ";
    }
    void sendsWhatWasTypedWithoutChecking()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(QString, sentIdentifier);
        QFETCH(QString, sentPassword);
        Session s;
        // A refusal is enough here, since the test looks at what was sent and at the fields
        // afterwards.
        s.server.script("login", Reply::json(wrongAnswer, 400));
        LoginScreen screen;
        screen.setState(s.state.get());
        screen.setIdentifier(identifier);
        screen.setPassword(password);
        screen.submit();
        // Already true when submit() returns, before the event loop has run. The wait on the next
        // line relies on that; otherwise it could end before the login began.
        QVERIFY(screen.busy());
        QVERIFY(waitFor([&] { return !screen.busy(); }));

        QCOMPARE(s.server.requestsFor("login").size(), 1);
        const QJsonObject body = s.lastBody("login");
        QCOMPARE(body.value("identifier").toString(), sentIdentifier);
        QCOMPARE(body.value("password").toString(), sentPassword);
        // The fields keep what was typed.
        QCOMPARE(screen.identifier(), identifier);
        // Trimming applies to the request alone, so the identifier field still holds its spaces.
        QCOMPARE(screen.password(), password);
    }

    // An answer with an account must lead to loggedIn and not to choiceNeeded, with the account
    // type and the new csrf value in the state.
    void successClosesWithTheAccountSignedIn()
    {
        Session s;
        s.server.script("login", Reply::json(voterAnswer));
        LoginScreen screen;
        screen.setState(s.state.get());
        QSignalSpy loggedIn(&screen, &LoginScreen::loggedIn);
        QSignalSpy choice(&screen, &LoginScreen::choiceNeeded);
        screen.setIdentifier("0712345678");
        screen.setPassword("kura1234");
        screen.submit();
        QVERIFY(loggedIn.wait());
        QVERIFY(choice.isEmpty());
        QVERIFY(!screen.busy());
        QCOMPARE(s.state->type(), QStringLiteral("voter"));
        QCOMPARE(s.state->csrf(), QStringLiteral("c-2"));
    }

    // The first attempt is refused and the second succeeds, which shows how long the message stays
    // up.
    void refusalShowsTheServiceMessageUntilTheNextAttempt()
    {
        Session s;
        s.server.script("login", Reply::json(wrongAnswer, 400));
        LoginScreen screen;
        screen.setState(s.state.get());
        QSignalSpy loggedIn(&screen, &LoginScreen::loggedIn);
        screen.submit();
        QVERIFY(waitFor([&] { return !screen.busy(); }));
        QCOMPARE(screen.error(), QStringLiteral("Namba au nenosiri si sahihi."));
        QVERIFY(loggedIn.isEmpty());
        QVERIFY(!s.state->account());

        // The next attempt clears the error while it runs.
        Reply slow = Reply::json(voterAnswer);
        slow.delayMs = 300;
        s.server.script("login", slow);
        screen.submit();
        QVERIFY(screen.busy());
        // No event loop has run since submit(), so the old message is cleared by the call itself
        // and not by the new answer.
        QCOMPARE(screen.error(), QString());
        QVERIFY(loggedIn.wait());
        QCOMPARE(screen.error(), QString());
    }

    // The connection is cut, so there is no message from the service to show and the text must
    // come from the client.
    void noConnectionShowsTheClientText()
    {
        Session s;
        Reply cut;
        cut.cut = true;
        s.server.script("login", cut);
        LoginScreen screen;
        screen.setState(s.state.get());
        screen.submit();
        // Allows 30 seconds in place of the usual 5 for the failure to be reported.
        QVERIFY(waitFor([&] { return !screen.busy(); }, 30000));
        QCOMPARE(screen.error(), QStringLiteral("Hakuna mtandao. Angalia intaneti yako."));
    }

    // The second submit comes before the event loop has run, the third once the service has the
    // first request. Both must be dropped.
    void secondSubmitWhileBusyIsIgnored()
    {
        Session s;
        Reply slow = Reply::json(voterAnswer);
        slow.delayMs = 400;
        s.server.script("login", slow);
        LoginScreen screen;
        screen.setState(s.state.get());
        QSignalSpy loggedIn(&screen, &LoginScreen::loggedIn);
        screen.submit();
        screen.submit();
        // Once more while the first is at the service.
        QTRY_COMPARE(s.server.requestsFor("login").size(), 1);
        screen.submit();
        QVERIFY(loggedIn.wait());
        roundTrip(*s.state, s.server);
        // Counted after a further exchange with the service and not straight after loggedIn, so a
        // request that trailed the login is counted as well.
        QCOMPARE(s.server.requestsFor("login").size(), 1);
        QCOMPARE(loggedIn.size(), 1);
    }

    // A missing list arrives as an empty one and is not an error: the screen still asks for a
    // choice and waits for it to be closed.
    void choiceAnswerWithoutChoicesOpensAnEmptyChoice()
    {
        Session s;
        s.server.script("login", Reply::json(chooseWithoutChoices));
        LoginScreen screen;
        screen.setState(s.state.get());
        QSignalSpy choice(&screen, &LoginScreen::choiceNeeded);
        QSignalSpy changed(s.state.get(), &AppState::changed);
        screen.submit();
        QVERIFY(choice.wait());
        QCOMPARE(choice.at(0).at(0).toList(), QVariantList());
        // Still busy while the choice is open; nothing about the session changed.
        QVERIFY(screen.busy());
        QVERIFY(!s.state->account());
        QVERIFY(changed.isEmpty());
    }

    void backingOutOfTheChoiceLeavesTheUserLoggedOut()
    {
        Session s;
        s.server.script("login", Reply::json(chooseTwo));
        LoginScreen screen;
        screen.setState(s.state.get());
        QSignalSpy choice(&screen, &LoginScreen::choiceNeeded);
        QSignalSpy loggedIn(&screen, &LoginScreen::loggedIn);
        screen.submit();
        QVERIFY(choice.wait());
        const QVariantList choices = choice.at(0).at(0).toList();
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.at(1).toMap().value("label").toString(), QStringLiteral("Umoja wa Vijana"));

        // The screen stays busy until it is told how the choice ended. False means no account was
        // chosen, so it goes idle without loggedIn or an error.
        screen.choiceClosed(false);
        QVERIFY(!screen.busy());
        QVERIFY(loggedIn.isEmpty());
        QVERIFY(!s.state->account());
        QCOMPARE(screen.error(), QString());

        // A stray second close changes nothing; a new login works again.
        screen.choiceClosed(true);
        // No choice was open at that call, so even true must not count as a login.
        QVERIFY(loggedIn.isEmpty());
        screen.submit();
        // wait() looks for a new emission, so the one recorded for the first login does not
        // satisfy it.
        QVERIFY(choice.wait());
        screen.choiceClosed(true);
        // Checked without waiting: loggedIn is emitted inside choiceClosed(true). One emission in
        // all also confirms that the stray close added none.
        QCOMPARE(loggedIn.size(), 1);
        QVERIFY(!screen.busy());
    }

    // Deleting a screen does not withdraw its request. The answer still arrives and must then
    // touch neither the toasts nor the session.
    void answerForAClosedScreenIsDropped()
    {
        Session s;
        Reply slow = Reply::json(wrongAnswer, 400);
        slow.delayMs = 200;
        s.server.script("login", slow);
        Toasts toasts(nullptr);
        QSignalSpy toasted(&toasts, &Toasts::changed);
        QSignalSpy sessionChanged(s.state.get(), &AppState::changed);
        // Made on the heap so it can be deleted right after submit(), while its request is under
        // way.
        auto *screen = new LoginScreen;
        screen->setState(s.state.get());
        screen->setToasts(&toasts);
        screen->submit();
        delete screen;
        QTRY_COMPARE(s.server.requestsFor("login").size(), 1);
        // The refusal went out and the client has read it for a screen that is gone (the connection is
        // parked in the same turn that hands the answer on).
        QTRY_COMPARE(s.server.repliesSent(), 1);
        QTRY_COMPARE(s.state->api().idleConnections(), 1);
        // Zero means something only after the waits above. Checked earlier, it would also hold for
        // an answer that had not yet arrived.
        QCOMPARE(toasted.size(), 0);
        QCOMPARE(sessionChanged.size(), 0);
        QVERIFY(!s.state->account());
    }

    void choiceRowsAndKeys()
    {
        Session s;
        ChooseAccountScreen screen;
        screen.setState(s.state.get());
        screen.setChoices(QJsonDocument::fromJson(chooseTwo).object().value("choices").toArray().toVariantList());
        const QVariantList rows = screen.rows();
        QCOMPARE(rows.size(), 2);
        // The icon follows the account type: "voter" gives the first and "admin" the second.
        QCOMPARE(rows.at(0).toMap().value("icon").toString(), QStringLiteral("how_to_vote"));
        QCOMPARE(rows.at(1).toMap().value("icon").toString(), QStringLiteral("admin_panel_settings"));
        QCOMPARE(rows.at(1).toMap().value("detail").toString(), QStringLiteral("Organizer · Neema"));

        // A JSON number can reach the screen as a double, and 42.0 must become "42" without a
        // decimal part. Text passes through unchanged and a missing key gives an empty string.
        QCOMPARE(ChooseAccountScreen::keyOf({{"key", 42.0}}), QStringLiteral("42"));
        QCOMPARE(ChooseAccountScreen::keyOf({{"key", "k-1"}}), QStringLiteral("k-1"));
        QCOMPARE(ChooseAccountScreen::keyOf({}), QString());
    }

    void choosingSignsInWithTheKeyAsText()
    {
        Session s;
        Reply slow = Reply::json(adminAnswer);
        // Keeps the first pick unanswered while the second one is tried.
        slow.delayMs = 200;
        s.server.script("choose", slow);
        ChooseAccountScreen screen;
        screen.setState(s.state.get());
        screen.setChoices(QJsonDocument::fromJson(chooseTwo).object().value("choices").toArray().toVariantList());
        QSignalSpy chosen(&screen, &ChooseAccountScreen::chosen);
        // The argument is a row index, so 1 is the admin account with the numeric key 42.
        screen.pick(1);
        QVERIFY(screen.busy());
        screen.pick(0); // ignored while busy
        QVERIFY(chosen.wait());
        QVERIFY(!screen.busy());
        QCOMPARE(s.server.requestsFor("choose").size(), 1);
        // Compared as a JSON value, so the number 42 in the body would not match the text "42".
        QCOMPARE(s.lastBody("choose").value("key"), QJsonValue(QStringLiteral("42")));
        QCOMPARE(s.state->type(), QStringLiteral("admin"));
    }

    // Unlike a refused login, which fills the screen's error text, a refused choice is reported
    // through the toasts and the failed signal.
    void failedChoiceToastsAndKeepsTheList()
    {
        Session s;
        s.server.script("choose", Reply::json(choiceExpired, 400));
        ChooseAccountScreen screen;
        screen.setState(s.state.get());
        Toasts toasts(nullptr);
        screen.setToasts(&toasts);
        screen.setChoices(QJsonDocument::fromJson(chooseTwo).object().value("choices").toArray().toVariantList());
        QSignalSpy chosen(&screen, &ChooseAccountScreen::chosen);
        QSignalSpy failed(&screen, &ChooseAccountScreen::failed);
        screen.pick(0);
        QVERIFY(failed.wait());
        QVERIFY(chosen.isEmpty());
        QVERIFY(toasts.shown());
        QVERIFY(!toasts.ok());
        QCOMPARE(toasts.text(), QStringLiteral("The choice has expired."));
        QVERIFY(!screen.busy());
        // The rows remain and busy is cleared, which is what lets the second pick below go through
        // on the same screen.
        QCOMPARE(screen.rows().size(), 2);
        QVERIFY(!s.state->account());
        QCOMPARE(s.lastBody("choose").value("key").toString(), QStringLiteral("k-voter"));

        // Another account can be tried.
        s.server.script("choose", Reply::json(adminAnswer));
        screen.pick(1);
        QVERIFY(chosen.wait());
    }
};

// As Q_OBJECT is used in a source file, the moc output is included below, where the class is
// already defined.
QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
