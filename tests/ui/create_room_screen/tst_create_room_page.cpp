// The create-room wizard as a new organizer uses it, offscreen, against a scripted service: each step and
// what it sends, the code field, the resend countdown, leaving, the ready page and its ways out; and in
// the whole interface, the wizard outliving its own login in both layouts.
#include "awards_fixtures.h"
#include "interface_harness.h"
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/create_room_screen/create_room_screen.h"
#include "ui/shell/shell.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/create_room_screen/CreateRoomScreenPage.qml");

// Registration, verification and resending all post to the one "creator" endpoint and differ by
// their "step" field, so the replies scripted for it must be queued in the order the wizard sends
// its steps.
const QByteArray codeSent = "{\"success\":true,\"message\":\"We sent a code.\"}";
// The code here has to stay the same as in the organizer accounts and in the "room_code" of the
// account choices below, since the wizard finds the new room's account by it.
const QByteArray verified =
    "{\"success\":true,\"election_code\":\"NEW123\",\"election_name\":\"Kamati ya Shule 2026\"}";
const QByteArray wrongCode = "{\"success\":false,\"message\":\"Wrong code. Tries left: 4.\"}";
const QByteArray organizer =
    "{\"success\":true,\"csrf\":\"c1\",\"account\":{\"type\":\"admin\",\"id\":90,\"name\":\"Asha Mushi\","
    "\"room\":{\"type\":\"private\",\"name\":\"Kamati ya Shule 2026\",\"code\":\"NEW123\"}}}";
// The same room code under a public room: the type is what makes the ready page offer categories
// and share a voting link.
const QByteArray publicOrganizer =
    "{\"success\":true,\"csrf\":\"c1\",\"account\":{\"type\":\"admin\",\"id\":91,\"name\":\"Asha Mushi\","
    "\"room\":{\"type\":\"public\",\"name\":\"Tuzo 2026\",\"code\":\"NEW123\"}}}";

// The values are matched to the fields by position. The phone number is written with spaces on
// purpose, as a person would type it.
create_room_rules::Details details(const QString &kind = QStringLiteral("private"))
{
    return {kind,
            QStringLiteral("Kamati ya Shule 2026"),
            QStringLiteral("Asha"),
            QStringLiteral("Mushi"),
            QStringLiteral("0712 345 678"),
            QString(),
            QStringLiteral("siri12345")};
}

// A list of pairs rather than a map, so that comparing it checks the order of the fields and
// catches a repeated or an extra one.
QList<QPair<QString, QString>> pairsOf(const ScriptedServer::Request &request)
{
    return ScriptedServer::Request::decodePairs(request.body);
}

// Picks the "creator" requests of one step, in the order they arrived. It looks only at the first
// pair of the body, so the wizard must send "step" first; a request with an empty body yields an
// empty pair and is not matched.
QList<ScriptedServer::Request> stepsSent(const ScriptedServer &server, const QString &step)
{
    QList<ScriptedServer::Request> out;
    for (const ScriptedServer::Request &request : server.requestsFor(QStringLiteral("creator"))) {
        if (pairsOf(request).value(0).second == step)
            out.append(request);
    }
    return out;
}

// The wizard opened alone on a page stack, with the page's own screen object at hand, so that a
// test can either click and type or set the state directly and then look at what the page shows.
struct Wizard
{
    PageHarness h;
    CreateRoomScreen *screen = nullptr;

    explicit Wizard(int width = 420, int height = 860)
    {
        h.state->api().setLang(QStringLiteral("en"));
        // One reply is queued for the registration. Replies added by a test with script() come
        // after it, so a test that wants another answer to the registration has to replace this
        // one with rescript().
        h.server.script("creator", Reply::json(codeSent));
        if (!h.open(pageUrl, width, height))
            qWarning("the wizard did not open");
        screen = h.page() ? h.page()->property("screen").value<CreateRoomScreen *>() : nullptr;
    }

    // The code step reached with valid details.
    bool atCode(const QString &kind = QStringLiteral("private"))
    {
        // Choosing the kind moves the wizard from step 0 to step 1, and a successful registration
        // moves it to step 2. The registration uses up the reply queued by the constructor. The
        // wait comes last, so that the page has stopped moving before a test clicks on it.
        screen->chooseKind(kind);
        screen->setDetails(details(kind));
        return await(screen->registerNow()) && screen->step() == 2 && PageHarness::waitSettled(h.window.get());
    }
    // Reads the accessible name, so these checks also cover what a screen reader would say.
    QString text(const char *name) const { return PageHarness::accessibleName(h.find(name)); }
    int count(const char *step) const { return int(stepsSent(h.server, QString::fromLatin1(step)).size()); }
};

// Climbs from the page's parent to the nearest item whose navigationStack property is true. An
// item without that property gives an invalid variant, which counts as false; with no such
// ancestor the result is null.
QQuickItem *stackOf(QQuickItem *page)
{
    QQuickItem *stack = page->parentItem();
    while (stack && !stack->property("navigationStack").toBool())
        stack = stack->parentItem();
    return stack;
}

// Null when no wizard is in the interface, which is how the tests see that it has closed.
QQuickItem *wizardIn(const UiHarness &ui)
{
    return ui.find(QStringLiteral("CreateRoomScreenPage"));
}

} // namespace

class TestCreateRoomPage : public QObject
{
    Q_OBJECT

private slots:
    // The details as typed reach the service; a check that fails sends nothing; the code step follows.
    void detailsTypedAreRegistered()
    {
        Wizard w;
        QCOMPARE(w.text("stepsIndicator"), QStringLiteral("Step 1 of 3"));
        // The screen counts its steps from 0 and the indicator from 1: the click takes step 0 to
        // 1, and the label goes from "Step 1 of 3" to "Step 2 of 3".
        w.h.click(w.h.find("kindPublic"));
        QTRY_COMPARE(w.screen->step(), 1);
        QVERIFY(PageHarness::waitSettled(w.h.window.get()));
        QCOMPARE(w.text("kindPill"), QStringLiteral("Award or open vote"));
        QTRY_COMPARE(w.text("stepsIndicator"), QStringLiteral("Step 2 of 3"));

        // Pressed with the form still empty. The message is compared at once, without waiting, and
        // the count of one request further down shows that this press sent none.
        w.h.click(w.h.find("continueButton"));
        QCOMPARE(w.text("detailsError"),
                 QStringLiteral("Fill in the room name, your names, phone number and password."));

        // The phone number is typed with a space and a dash and must arrive as 0712345678, while
        // the space inside the password must be kept.
        const QList<QPair<const char *, QString>> typing{{"roomNameField", "Tuzo za Wasanii 2026"},
                                                         {"firstNameField", "Asha"},
                                                         {"lastNameField", "Mushi"},
                                                         {"phoneField", "0712 345-678"},
                                                         {"emailField", "asha@example.com"},
                                                         {"passwordField", "siri 1234"}};
        // The keys go to the window, which passes them to the focused item, so each field is
        // clicked before its text is typed.
        for (const auto &[field, text] : typing) {
            w.h.click(w.h.find(field));
            typeText(w.h.window.get(), text);
        }
        // Typing stops at a field's limit.
        w.h.click(w.h.find("firstNameField"));
        // The field already holds the 4 letters of "Asha"; 26 more would make 30, and it stops at
        // 20. The name is then put back, because the registration below expects "Asha".
        typeText(w.h.window.get(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(w.screen->property("firstName").toString().size(), 20);
        w.screen->setProperty("firstName", QStringLiteral("Asha"));
        w.h.click(w.h.find("passwordField"));
        // Return in the last field submits the form, so this path does not use the button.
        QTest::keyClick(w.h.window.get(), Qt::Key_Return);

        QTRY_COMPARE(w.screen->step(), 2);
        QCOMPARE(w.h.server.requestsFor("creator").size(), 1);
        // The whole body is compared, so a field that is added, renamed or moved fails here.
        QCOMPARE(pairsOf(w.h.server.requestsFor("creator").first()),
                 (QList<QPair<QString, QString>>{{"step", "register"},
                                                 {"vote_type", "public"},
                                                 {"room_name", "Tuzo za Wasanii 2026"},
                                                 {"first_name", "Asha"},
                                                 {"last_name", "Mushi"},
                                                 {"phone", "0712345678"},
                                                 {"email", "asha@example.com"},
                                                 {"password", "siri 1234"}}));
        QVERIFY(PageHarness::waitSettled(w.h.window.get()));
        // The sentence names the number as it was sent, without the space and the dash that were
        // typed.
        QCOMPARE(w.h.find("codeSub")->property("text").toString(),
                 QStringLiteral("We sent a 6-digit code to 0712345678."));
        QCOMPARE(w.text("resendButton"), QStringLiteral("Send again in 60s"));
        QVERIFY(!w.h.find("resendButton")->isEnabled());
        QVERIFY(w.h.find("codeField")->hasActiveFocus());
    }

    // The field keeps digits only, six at most, and the sixth digit confirms by itself, once.
    void codeFieldFiltersAndVerifiesOnceWhenFull()
    {
        Wizard w;
        QVERIFY(w.atCode());
        // Queued only now that the registration has used its own reply, so this one answers the
        // verification.
        w.h.server.script("creator", Reply::json(wrongCode));
        QQuickItem *field = w.h.find("codeField");
        w.h.click(field);
        // Of the seven characters typed only 1, 2, 3 and 4 stay; the letter, the space and the
        // dash are dropped.
        typeText(w.h.window.get(), QStringLiteral("12a3 4-"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("1234"));
        // A request of the test's own goes to the server and back first, so a verification sent
        // too early would have been recorded by the time it is counted.
        roundTrip(*w.h.state, w.h.server);
        QCOMPARE(w.count("verify"), 0);
        // These are the fifth and sixth digits, and nothing else is pressed: filling the field is
        // what sends the code.
        typeText(w.h.window.get(), QStringLiteral("56"));
        QTRY_COMPARE(w.text("codeError"), QStringLiteral("Wrong code. Tries left: 4."));
        QCOMPARE(pairsOf(stepsSent(w.h.server, "verify").first()),
                 (QList<QPair<QString, QString>>{{"step", "verify"}, {"verification_code", "123456"}}));
        // A seventh character changes nothing and sends nothing more.
        typeText(w.h.window.get(), QStringLiteral("7x"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("123456"));
        roundTrip(*w.h.state, w.h.server);
        QCOMPARE(w.count("verify"), 1);
        // Too short a code is refused without a request.
        w.screen->setCode(QStringLiteral("12"));
        // The new message is there right after the click, replacing the service's earlier one,
        // because the length is checked before anything is sent.
        w.h.click(w.h.find("verifyButton"));
        QCOMPARE(w.text("codeError"), QStringLiteral("The code has 6 digits."));
        QCOMPARE(w.count("verify"), 1);
    }

    // "verify" took the code but the login after it failed: the retry logs in again and never sends
    // the used code a second time.
    void retryAfterTheCodeWasTakenOnlyLogsIn()
    {
        Wizard w;
        QVERIFY(w.atCode());
        // One reply is queued for the verification and two for the login, which are handed out in
        // order: the first login fails with a 503 and the second succeeds.
        w.h.server.script("creator", Reply::json(verified));
        w.h.server.script("login", Reply::json("{\"success\":false,\"message\":\"Service busy.\"}", 503));
        w.h.server.script("login", Reply::json(organizer));
        w.screen->setCode(QStringLiteral("123456"));
        // The wizard stays on the code step with the login's message, and it must not remain busy,
        // or the button could not start the retry.
        QTRY_COMPARE(w.text("codeError"), QStringLiteral("Service busy."));
        QCOMPARE(w.screen->step(), 2);
        QVERIFY(!w.screen->busy());
        // The same button now does only the remaining half of the work: the verifications stay at
        // one while the logins go up to two.
        w.h.click(w.h.find("verifyButton"));
        QTRY_COMPARE(w.screen->step(), 3);
        QCOMPARE(w.count("verify"), 1);
        QCOMPARE(w.h.server.requestsFor("login").size(), 2);
        QCOMPARE(w.h.state->type(), QStringLiteral("admin"));
        // One impact over both attempts, so the failed login and its retry do not add up to two.
        QCOMPARE(w.h.fakes.haptics.impacts, 1);
    }

    // The login offers several accounts: the new room's organizer account is chosen; an empty list is
    // an error on the code step.
    void theNewRoomsAccountIsChosen_data()
    {
        QTest::addColumn<QByteArray>("choices");
        QTest::addColumn<QString>("key");
        // Both accounts are of type "admin", so taking the first organizer would send "old". Only
        // the second has the room code that the verification returned, NEW123, and its key is the
        // one to send.
        QTest::newRow("a roomless organizer account first")
            << QByteArray("[{\"key\":\"old\",\"type\":\"admin\",\"label\":\"Organizer\",\"detail\":\"Asha\"},"
                          "{\"key\":\"new\",\"type\":\"admin\",\"label\":\"Kamati\",\"room_code\":\"NEW123\"}]")
            << "new";
        // An empty key marks the row in which no account may be chosen.
        QTest::newRow("no choices") << QByteArray("[]") << "";
    }
    void theNewRoomsAccountIsChosen()
    {
        QFETCH(QByteArray, choices);
        QFETCH(QString, key);
        Wizard w;
        QVERIFY(w.atCode());
        w.h.server.script("creator", Reply::json(verified));
        w.h.server.script("login", Reply::json("{\"success\":true,\"choose\":true,\"choices\":" + choices + "}"));
        w.h.server.script("choose", Reply::json(organizer));
        w.screen->setCode(QStringLiteral("123456"));
        if (key.isEmpty()) {
            QTRY_COMPARE(w.text("codeError"),
                         QStringLiteral("Your room is created, but its account could not be opened here. Log in "
                                        "with your phone number and password."));
            QCOMPARE(w.screen->step(), 2);
            // The absence of a "choose" request means something only after the server has had time
            // to receive one, hence the round trip before the check.
            roundTrip(*w.h.state, w.h.server);
            QVERIFY(w.h.server.requestsFor("choose").isEmpty());
            return;
        }
        QTRY_COMPARE(w.screen->step(), 3);
        // The choice travels as a JSON object, unlike the form pairs of the "creator" steps.
        const QJsonObject body = QJsonDocument::fromJson(w.h.server.requestsFor("choose").first().body).object();
        QCOMPARE(body.value("key").toString(), key);
    }

    // While the registration is on its way, neither the kind nor the step can change.
    void kindAndStepHoldWhileRegistering()
    {
        Wizard w;
        Reply slow = Reply::json(codeSent);
        slow.delayMs = 400;
        // Replaces the reply queued by the constructor. Added with script() it would stand second
        // in the queue, and the registration would be answered at once, leaving no time for the
        // attempts below.
        w.h.server.rescript("creator", slow);
        w.screen->chooseKind(QStringLiteral("private"));
        w.screen->setDetails(details());
        QVERIFY(PageHarness::waitSettled(w.h.window.get()));
        w.h.click(w.h.find("continueButton"));
        QTRY_VERIFY(w.screen->busy());
        QVERIFY(!w.h.find("changeKind")->isEnabled());
        QVERIFY(!w.h.find("continueButton")->isEnabled());
        // The three calls go past the disabled buttons, so the screen itself has to refuse them.
        // All of them run within the 400 ms that the reply is held back.
        w.screen->changeKind();
        w.h.back();
        w.screen->chooseKind(QStringLiteral("public"));
        // Checked first without waiting, to show that none of the attempts moved the wizard, and
        // then with a wait for the delayed reply, which takes it on to the code step.
        QCOMPARE(w.screen->step(), 1);
        QTRY_COMPARE(w.screen->step(), 2);
        QCOMPARE(w.screen->voteType(), QStringLiteral("private"));
        // The wizard lies over the harness's first page, so a depth of 2 means that the back
        // action did not close it.
        QCOMPARE(w.h.depth(), 2);
    }

    // The countdown runs out to "send again"; a resend starts it over and toasts the service's text; a
    // failed one shows its message and leaves the button enabled.
    void resendAfterTheCountdown()
    {
        Wizard w;
        QVERIFY(w.atCode());
        QCOMPARE(w.screen->countdown(), 60);
        // The countdown takes one second off at each tick, so 60 ticks of 5 ms pass in about 300
        // ms instead of a minute.
        w.screen->setTickInterval(5);
        QTRY_COMPARE(w.text("resendButton"), QStringLiteral("Send the code again"));
        QVERIFY(w.h.find("resendButton")->isEnabled());
        w.h.server.script("creator", Reply::json("{\"success\":true,\"message\":\"Sent again.\"}"));
        w.h.click(w.h.find("resendButton"));
        QTRY_COMPARE(w.count("resend"), 1);
        QTRY_COMPARE(w.h.toastText(), QStringLiteral("Sent again."));
        QCOMPARE(pairsOf(stepsSent(w.h.server, "resend").first()),
                 (QList<QPair<QString, QString>>{{"step", "resend"}}));
        // The successful resend has started the countdown again, so the button is enabled only
        // once the 60 short ticks have run out a second time.
        QTRY_VERIFY(w.h.find("resendButton")->isEnabled());
        w.h.server.script("creator", Reply::json("{\"success\":false,\"message\":\"Too many codes.\"}", 429));
        w.h.click(w.h.find("resendButton"));
        QTRY_COMPARE(w.text("codeError"), QStringLiteral("Too many codes."));
        // Still at 0: only a code that was really sent starts the wait again, so the organizer can
        // retry at once after a refusal.
        QCOMPARE(w.screen->countdown(), 0);
        QVERIFY(w.h.find("resendButton")->isEnabled());
    }

    // Back: the details go back to the kinds with what was typed kept; the code step asks, and only
    // "leave" closes the wizard.
    void goingBack()
    {
        Wizard w;
        w.screen->chooseKind(QStringLiteral("public"));
        w.screen->setDetails(details(QStringLiteral("public")));
        // From the details, back only lowers the step from 1 to 0. The page stays on the stack,
        // which is why what was typed is still in the screen.
        w.h.back();
        QCOMPARE(w.screen->step(), 0);
        QCOMPARE(w.screen->property("roomName").toString(), QStringLiteral("Kamati ya Shule 2026"));
        QCOMPARE(w.h.depth(), 2);
        // The registration reply queued at the start is still unused, since nothing has been sent
        // so far.
        QVERIFY(w.atCode(QStringLiteral("public")));

        w.h.back();
        QTRY_VERIFY(PageHarness::shown(w.h.find("dialogConfirm")));
        QCOMPARE(PageHarness::accessibleName(w.h.find("dialogCancel")), QStringLiteral("Stay here"));
        // The focus starts on the button that stays, so pressing Enter by reflex does not throw
        // the wizard away.
        QVERIFY(w.h.find("dialogCancel")->hasActiveFocus());
        w.h.click(w.h.find("dialogCancel"));
        QTRY_VERIFY(!PageHarness::shown(w.h.find("dialogConfirm")));
        QCOMPARE(w.h.depth(), 2);
        QCOMPARE(w.screen->step(), 2);

        // Asked a second time, because the first question was answered with "stay" and must not
        // have used up the warning.
        w.h.back();
        QTRY_VERIFY(PageHarness::shown(w.h.find("dialogConfirm")));
        QCOMPARE(PageHarness::accessibleName(w.h.find("dialogConfirm")), QStringLiteral("Leave"));
        w.h.click(w.h.find("dialogConfirm"));
        QTRY_COMPARE(w.h.depth(), 1);
    }

    // The ready page: the room's code, copied and shared (a public room's link, a members' room the
    // site's address), its ways out, and the back action that leaves the tab alone.
    void readyPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("members' room") << "private";
        QTest::newRow("public room") << "public";
    }
    void readyPage()
    {
        QFETCH(QString, kind);
        const bool isPublic = kind == QLatin1String("public");
        Wizard w;
        QVERIFY(w.atCode(kind));
        w.h.server.script("creator", Reply::json(verified));
        w.h.server.script("login", Reply::json(isPublic ? publicOrganizer : organizer));
        // Scripted for both rows but requested only for the public room, whose voting link comes
        // from the dashboard. A members' room shares the site's address and needs no request.
        w.h.server.script("dashboard",
                          Reply::json("{\"success\":true,\"room\":{\"link\":\"https://k.example/vote/NEW123\"}}"));
        w.screen->setCode(QStringLiteral("123456"));
        QTRY_COMPARE(w.screen->step(), 3);
        QVERIFY(PageHarness::waitSettled(w.h.window.get()));
        QCOMPARE(w.h.server.requestsFor("dashboard").size(), isPublic ? 1 : 0);
        QCOMPARE(w.text("readyRoomName"), QStringLiteral("Kamati ya Shule 2026"));
        QCOMPARE(w.text("roomCodeChip"), QStringLiteral("Room code: NEW123"));
        // The close icon takes the place of the back button: the room exists by now, and there is
        // no earlier step to return to.
        QVERIFY(!PageHarness::shown(w.h.find("backButton")));
        QVERIFY(PageHarness::shown(w.h.find("closeWizard")));
        QCOMPARE(w.text("addPositionsButton"),
                 isPublic ? QStringLiteral("Add categories") : QStringLiteral("Add positions"));

        w.h.click(w.h.find("roomCodeChip"));
        // Comparing the whole list shows that there was a single copy and that it holds the bare
        // code, without the "Room code:" label of the chip.
        QCOMPARE(w.h.fakes.clipboard.copied, QStringList{"NEW123"});
        QTRY_COMPARE(w.h.toastText(), QStringLiteral("Code copied"));
        w.h.click(w.h.find("shareButton"));
        QCOMPARE(w.h.fakes.urls.opened.size(), 1);
        // Sharing opens a URL with the message in its "text" parameter. Full decoding turns the
        // escaped spaces, quotes and line break back into characters, so the message can be
        // compared as it reads.
        const QString sent = QUrlQuery(w.h.fakes.urls.opened.first()).queryItemValue("text", QUrl::FullyDecoded);
        QCOMPARE(sent, QStringLiteral("I created the voting room \"Kamati ya Shule 2026\" on Kelvora. Code: NEW123\n") +
                           (isPublic ? QStringLiteral("https://k.example/vote/NEW123") : w.h.state->site()));

        // Back closes the wizard and asks for no tab.
        w.h.back();
        QTRY_COMPARE(w.h.depth(), 1);
        QVERIFY(!w.h.state->tabRequest());
    }

    // The ready page's ways out: each closes the wizard and asks for the organizer's tab; "add positions"
    // opens the positions on the wizard's stack.
    void readyPageWaysOut_data()
    {
        QTest::addColumn<QString>("button");
        // The object name of the page expected on top afterwards; "blank" is the harness's own
        // page beneath the wizard.
        QTest::addColumn<QString>("top");
        QTest::newRow("close icon") << "closeWizard"
                                    << "blank";
        QTest::newRow("open the dashboard") << "openDashboardButton"
                                            << "blank";
        QTest::newRow("add positions") << "addPositionsButton"
                                       << "PositionsScreenPage";
    }
    void readyPageWaysOut()
    {
        QFETCH(QString, button);
        Wizard w;
        QVERIFY(w.atCode());
        w.h.server.script("creator", Reply::json(verified));
        w.h.server.script("login", Reply::json(organizer));
        w.screen->setCode(QStringLiteral("123456"));
        QTRY_COMPARE(w.screen->step(), 3);
        QVERIFY(PageHarness::waitSettled(w.h.window.get()));
        w.h.click(w.h.find(button));
        // The request is there as soon as the click is handled, while the page change takes time
        // and is waited for below. Comparing with an optional also tells a request for tab 3 from
        // no request.
        QCOMPARE(w.h.state->tabRequest(), std::optional<int>(3));
        QTRY_VERIFY(w.h.settled() && w.h.top());
        // QTEST compares with this row's "top" column directly, so that column is not fetched
        // above.
        QTEST(w.h.top()->objectName(), "top");
        QVERIFY(!w.h.find("CreateRoomScreenPage"));
    }

    // In the whole interface the wizard opens above the shell: its login (which starts the wide layout's
    // tab stacks over) leaves it in place, the ready page shows, and its way out lands on the new
    // organizer's dashboard, the log-in page it was opened from gone.
    void outlivesItsLoginInBothLayouts_data()
    {
        // The width alone selects the layout: 420 gives the narrow one and 1280 the wide one.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fromLogin");
        QTest::newRow("narrow, from the account tab") << 420 << false;
        QTest::newRow("wide, from the account tab") << 1280 << false;
        QTest::newRow("narrow, from the log-in page") << 420 << true;
        QTest::newRow("wide, from the log-in page") << 1280 << true;
    }
    void outlivesItsLoginInBothLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, fromLogin);
        UiHarness ui;
        ui.scriptGuest();
        // Two replies in the order they are used: the first answers the registration, the second
        // the verification.
        ui.server.script("creator", Reply::json(codeSent));
        ui.server.script("creator", Reply::json(verified));
        ui.server.script("login", Reply::json(organizer));
        // After the login the interface shows the organizer's home page, which loads its content
        // from here.
        ui.server.script("dashboard", Reply::json("{\"success\":true,\"room\":{\"name\":\"Kamati ya Shule 2026\","
                                                  "\"type\":\"private\",\"code\":\"NEW123\"},\"numbers\":{},"
                                                  "\"tools\":[]}"));
        QVERIFY(ui.load(width, 800));
        ui.start();
        auto *shell = qobject_cast<Shell *>(ui.rootObject("shell"));
        shell->setCurrent(4);
        QTRY_VERIFY(ui.find("link_create_room"));
        QVERIFY(PageHarness::waitSettled(ui.window));
        if (fromLogin) {
            // The signal is raised directly instead of by a mouse press, so the button's position
            // does not matter in either layout.
            QMetaObject::invokeMethod(ui.find("profileLogin"), "clicked");
            QTRY_VERIFY(ui.find("createRoom"));
            QVERIFY(PageHarness::waitSettled(ui.window));
            QMetaObject::invokeMethod(ui.find("createRoom"), "clicked");
        } else {
            QMetaObject::invokeMethod(ui.find("link_create_room"), "clicked");
        }
        QTRY_VERIFY(wizardIn(ui));
        QQuickItem *page = wizardIn(ui);
        // This placement is what keeps the wizard alive: the login starts the shell's tab stacks
        // over, and a page on one of them would go with them.
        QCOMPARE(stackOf(page)->objectName(), QStringLiteral("aboveShell"));
        // Held weakly: a wizard that its own login destroys is a failure here, not a crash.
        QPointer<CreateRoomScreen> screen = page->property("screen").value<CreateRoomScreen *>();
        screen->chooseKind(QStringLiteral("private"));
        screen->setDetails(details());
        QVERIFY(await(screen->registerNow()));
        screen->setCode(QStringLiteral("123456"));
        QTRY_COMPARE(ui.state->type(), QStringLiteral("admin"));
        // The wait also ends when the wizard has been destroyed, since the weak pointer is then
        // null and must not be followed. The next check turns that case into a readable failure.
        QTRY_VERIFY(!screen || screen->step() == 3);
        QVERIFY2(screen, "the wizard went with the login");
        // The very same item, so a wizard that was closed and opened anew during the login would
        // not pass.
        QCOMPARE(wizardIn(ui), page);
        QVERIFY(PageHarness::waitSettled(ui.window));
        QVERIFY(ui.find("readyCard"));

        QMetaObject::invokeMethod(ui.find("openDashboardButton"), "clicked");
        QTRY_COMPARE(shell->current(), 3);
        QTRY_VERIFY(!wizardIn(ui));
        QTRY_VERIFY(ui.find("OrganizerHomePage"));
        QVERIFY(PageHarness::waitSettled(ui.window));
        // Returns to the account tab, where the journey began, since a log-in page left on its
        // stack would show up only there.
        shell->setCurrent(4);
        QTRY_VERIFY(ui.find("accountPage"));
        QVERIFY(!ui.find("loginPage"));
    }
};

QTEST_MAIN(TestCreateRoomPage)
#include "tst_create_room_page.moc"
