/*
 * Runs the shell in a test window against a scripted server and checks what is shown and which
 * requests go out. Each test builds its own UiHarness, scripts the account and replies, loads at a
 * chosen width and only then starts, so the first requests already have their answers. It then
 * acts through the Shell object, the application state or key and mouse events, and reads back
 * named items, stack depths and the server's request log. Pages and replies come through the event
 * loop, so tests wait with the QTRY checks or settled() before the next step that depends on them.
 */
#include "interface_harness.h"
#include "round_trip.h"
#include "shell_probe.h"
#include "ui/shell/app_ui.h"
#include "ui/shell/shell.h"
#include "wait.h"

#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

// The shell in its two layouts, its own tab per account type, and how it follows the session.
class TestShell : public QObject
{
    Q_OBJECT

    static Shell *shellOf(const UiHarness &ui) { return qobject_cast<Shell *>(ui.rootObject("shell")); }
    // A running total over the life of the harness, never reset: a reload shows as one more, as
    // when "home" goes from 1 to 2 after a language change.
    static qsizetype loads(const UiHarness &ui, const QString &action) { return ui.server.requestsFor(action).size(); }

    // The fixed id and name come back in later checks: 17 in the identity "admin:17:en", and the
    // name in the side bar test.
    static QJsonObject account(const QString &type, const QJsonObject &room = {})
    {
        QJsonObject a{{"type", type}, {"id", 17}, {"name", "Asha Mrema"}};
        // An account without a room has no "room" key at all, rather than an empty object.
        if (!room.isEmpty())
            a.insert("room", room);
        return a;
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // Takes the two widths on either side of the switch, 979 and 980, and crosses it both ways. A
    // different tab is selected before each crossing, 1 and then 4, so a tab merely left over from
    // the first crossing would not pass the second check.
    void layoutFollowsTheWidthAndKeepsTheTab()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(979, 800));
        ui.start();
        QTRY_VERIFY(ui.find("narrowShell"));
        QVERIFY(ui.find("bottomBar"));
        QVERIFY(!ui.find("sideBar"));
        shellOf(ui)->setCurrent(1);

        ui.window->resize(980, 800);
        QTRY_VERIFY(ui.find("wideShell"));
        QVERIFY(ui.find("sideBar"));
        QVERIFY(!ui.find("narrowShell"));
        QCOMPARE(shellOf(ui)->current(), 1);
        QVERIFY(ui.find("tabStack1"));
        // The width is a qreal, and QCOMPARE wants the same type on both sides, hence 260.0 and
        // not 260.
        QCOMPARE(qobject_cast<QQuickItem *>(ui.find("sideBar"))->width(), 260.0);

        shellOf(ui)->setCurrent(4);
        ui.window->resize(979, 800);
        QTRY_VERIFY(ui.find("narrowShell"));
        QCOMPARE(shellOf(ui)->current(), 4);
    }

    // One row for each way the own tab is chosen. The screen goes in as an int, and the test casts
    // ownScreen() to match.
    void ownTabByAccountType_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("narrowLabel");
        QTest::addColumn<QString>("wideLabel");
        QTest::newRow("admin") << account("admin") << int(Shell::Organizer) << "OrganizerHomePage"
                               << "Dashboard"
                               << "Dashboard";
        // The award screen needs both a public room and an award; the next two rows take away one
        // condition each.
        QTest::newRow("public voter with an award")
            << account("voter", {{"type", "public"}, {"award", 12}}) << int(Shell::AwardPage) << "AwardScreenPage"
            << "Election"
            << "My election";
        QTest::newRow("public voter without an award")
            << account("voter", {{"type", "public"}}) << int(Shell::Ballot) << "VoterHomePage"
            << "Election"
            << "My election";
        // The award is there but the room is private, so the ballot is still the screen: the award
        // alone does not decide.
        QTest::newRow("private voter") << account("voter", {{"type", "private"}, {"award", 12}}) << int(Shell::Ballot)
                                       << "VoterHomePage"
                                       << "Election"
                                       << "My election";
        QTest::newRow("sadmin") << account("sadmin") << int(Shell::SuperAdmin) << "superAdminPage"
                                << "Election"
                                << "My election";
        // The empty object stands for nobody signed in; it goes through scriptAccount() like the
        // other rows.
        QTest::newRow("guest") << QJsonObject() << int(Shell::Guest) << "guestPage"
                               << "Election"
                               << "My election";
        // A type the shell has no screen for falls back to the guest screen and the same labels as
        // a guest.
        QTest::newRow("unknown type") << account("auditor") << int(Shell::Guest) << "guestPage"
                                      << "Election"
                                      << "My election";
    }
    // Checks the choice twice: first as the shell reports it, then by showing the tab and waiting
    // for the page itself.
    void ownTabByAccountType()
    {
        QFETCH(QJsonObject, account);
        QFETCH(int, screen);
        QFETCH(QString, page);
        QFETCH(QString, narrowLabel);
        QFETCH(QString, wideLabel);
        UiHarness ui;
        ui.scriptAccount(account);
        QVERIFY(ui.load(1280, 800));
        ui.start();
        Shell *shell = shellOf(ui);
        QCOMPARE(int(shell->ownScreen()), screen);
        // The own tab is at index 3 in both lists. Both can be read here although the window is
        // wide, so one run covers the two labels.
        QCOMPARE(shell->narrowTabs().at(3).toMap().value("label").toString(), narrowLabel);
        QCOMPARE(shell->wideTabs().at(3).toMap().value("label").toString(), wideLabel);
        shell->setCurrent(3);
        QTRY_VERIFY(ui.find(page));
        // The award is the number 12 in the account but is compared as text. Only one row leads to
        // this page, so the others skip the check.
        if (screen == Shell::AwardPage)
            QCOMPARE(ui.find(page)->property("awardId").toString(), QStringLiteral("12"));
    }

    // A start makes (and loads) only the screen of the tab in sight; another tab's first screen is made
    // when that tab is first shown and then kept, with what it loaded, when the person comes back to it.
    void tabScreensAreMadeWhenFirstShownAndKept_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    // Follows the pages through three stages: only home at the start, one more for each tab shown,
    // then the same awards page on the way back.
    void tabScreensAreMadeWhenFirstShownAndKept()
    {
        QFETCH(int, width);
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(width, 800));
        ui.start();
        QTRY_VERIFY(ui.find("homePage"));
        // In tab order from tab 1, because the loop below takes others.at(tab - 1): tab 3 gives
        // index 2, "guestPage".
        const QStringList others{"AwardsScreenPage", "VoteScreenPage", "guestPage", "accountPage"};
        for (const QString &name : others)
            QVERIFY2(allNamed(ui, name).isEmpty(), qPrintable(name + " was made at start"));
        // Waiting for the home request first gives the zero for "awards" its meaning: by then the
        // start has got as far as loading.
        QTRY_COMPARE(loads(ui, "home"), 1);
        QCOMPARE(loads(ui, "awards"), 0);

        Shell *shell = shellOf(ui);
        for (int tab = 1; tab <= 4; ++tab) {
            shell->setCurrent(tab);
            QTRY_VERIFY2(ui.find(others.at(tab - 1)), qPrintable(others.at(tab - 1)));
        }
        QTRY_COMPARE(loads(ui, "awards"), 1);
        // A QPointer turns null if the page is destroyed, so the comparison further down fails for
        // a page that was thrown away and made again.
        QPointer<QQuickItem> awards = allNamed(ui, "AwardsScreenPage").value(0);
        QVERIFY(awards);
        // Leaves the awards tab and comes back; a screen that was not kept would be made anew
        // here.
        shell->setCurrent(0);
        shell->setCurrent(1);
        QTRY_VERIFY(ui.find("AwardsScreenPage"));
        QCOMPARE(ui.find("AwardsScreenPage"), awards.data());
        // Counts items by name over all five tabs, so a second copy of a page shows up even when
        // the first one is still there.
        for (const QString &name : QStringList{"homePage"} + others)
            QCOMPARE(allNamed(ui, name).size(), 1);
        QCOMPARE(loads(ui, "awards"), 1);
    }

    // Uses two harnesses side by side, one signed in and one guest, each with its own state and
    // server.
    void sideBarShowsTheSignedInName()
    {
        UiHarness ui;
        ui.scriptAccount(account("admin"));
        QVERIFY(ui.load(1280, 800));
        ui.start();
        QCOMPARE(shellOf(ui)->accountName(), QStringLiteral("Asha Mrema"));
        QCOMPARE(shellOf(ui)->siteHost(), QStringLiteral("vote.kelvora.example"));
        UiHarness guest;
        guest.scriptGuest();
        QVERIFY(guest.load(1280, 800));
        guest.start();
        // An empty and a null QString compare equal, so either one passes for a guest.
        QCOMPARE(shellOf(guest)->accountName(), QString());
    }

    // Opens a page on top of the tab's first screen, so that the stack has something to lose: the
    // depth is 2 before the language change and 1 after it.
    void languageChangeStartsTheWideStacksOverAndKeepsTheTab()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(1280, 800));
        ui.start();
        Shell *shell = shellOf(ui);
        shell->setCurrent(1);
        QTRY_VERIFY(ui.find("tabStack1"));
        QQuickItem *stack = ui.find("tabStack1");
        pushPage(stack, QStringLiteral("qrc:/Kelvora/ui/shell/SuperAdminPage.qml"));
        QTRY_COMPARE(ui.find("tabStack1")->property("depth").toInt(), 2);
        const int generation = shell->generation();

        ui.state->setLang(QStringLiteral("sw"));
        // Compared without waiting: the shell must have taken the new language by the time
        // setLang() returns.
        QCOMPARE(shell->generation(), generation + 1);
        QCOMPARE(shell->current(), 1);
        // Looked up again by name, because the stack found before the change may be gone; the old
        // pointer is not used from here on.
        QTRY_VERIFY(ui.find("tabStack1"));
        QCOMPARE(ui.find("tabStack1")->property("depth").toInt(), 1);
        QCOMPARE(shell->wideTabs().at(1).toMap().value("label").toString(), QStringLiteral("Tuzo"));
    }

    // Signs in while the shell is already running: the guest's answer is scripted for the start
    // and the admin's only before the refresh.
    void loginStartsTheStacksOverButNotTheNarrowTabs()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(420, 860));
        ui.start();
        Shell *shell = shellOf(ui);
        const int generation = shell->generation();
        QCOMPARE(shell->ownKey(), QStringLiteral("guest:null"));
        // Replaces the guest's answer, so the refresh below finds another account than the start
        // did.
        ui.scriptAccount(account("admin"));
        await(ui.state->refresh());
        QCOMPARE(shell->generation(), generation + 1);
        // The identity joins type, id and language, so a change in any of the three gives another
        // string.
        QCOMPARE(shell->identity(), QStringLiteral("admin:17:en"));
        shell->setCurrent(3);
        QTRY_VERIFY(ui.find("OrganizerHomePage"));
    }

    // Signing out asks the service nothing more for the account that left (its own screen, the ballot
    // or the dashboard, would be refused): nothing at all goes out after the logout, in either layout,
    // whether the own tab was shown or not.
    void signingOutSendsNothingAfterTheLogout_data()
    {
        // Three cases in each of the two layouts make six rows. The "load" column names the
        // request that the account's own screen sends: "ballot" for a voter, "dashboard" for an
        // admin.
        QTest::addColumn<int>("width");
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("load");
        QTest::addColumn<int>("tabAtLogout");
        for (const auto &[layout, width] : {std::pair{"narrow", 420}, std::pair{"wide", 1280}}) {
            QTest::addRow("%s, member from the account tab", layout)
                << width << account("voter", {{"type", "private"}}) << "ballot" << 4;
            QTest::addRow("%s, organizer from the account tab", layout)
                << width << account("admin") << "dashboard" << 4;
            QTest::addRow("%s, member on the own tab", layout)
                << width << account("voter", {{"type", "private"}}) << "ballot" << 3;
        }
    }
    // Shows the own tab first, so its screen exists and has loaded once before the logout. A
    // screen that was never made could not send the late request this test looks for.
    void signingOutSendsNothingAfterTheLogout()
    {
        QFETCH(int, width);
        QFETCH(QJsonObject, account);
        QFETCH(QString, load);
        QFETCH(int, tabAtLogout);
        UiHarness ui;
        ui.scriptAccount(account);
        ui.server.script(load, ScriptedServer::Reply::json("{\"success\":true}"));
        ui.server.script("logout", ScriptedServer::Reply::json("{\"success\":true}"));
        QVERIFY(ui.load(width, 800));
        ui.start();
        Shell *shell = shellOf(ui);
        shell->setCurrent(3);
        QTRY_COMPARE(loads(ui, load), 1);
        // For the rows with tab 4 this hides the own screen but leaves it made; for those with tab
        // 3 it changes nothing.
        shell->setCurrent(tabAtLogout);

        await(ui.state->logout());
        QCOMPARE(shell->ownScreen(), Shell::Guest);
        // Either guest page will do, because what is in sight depends on the tab the person signed
        // out from.
        QTRY_VERIFY(allNamed(ui, "guestPage").size() + allNamed(ui, "guestProfile").size() > 0);
        // Talks to the server once more before the log is read. These requests come after the
        // logout too, so the loop leaves them out with isRoundTrip().
        roundTrip(*ui.state, ui.server);
        QStringList after;
        bool out = false;
        for (const ScriptedServer::Request &request : ui.server.requests()) {
            // A request without an action is listed by its path, so the failure message still
            // names it.
            const QString what = request.action().isEmpty() ? request.path : request.action();
            if (out && !isRoundTrip(request))
                after << what;
            // Set after the check above, so the logout itself is not listed. For the log "ballot",
            // "logout", "ballot" the list holds only the last one.
            out = out || what == QLatin1String("logout");
        }
        QVERIFY2(after.isEmpty(), qPrintable("sent after the logout: " + after.join(", ")));
    }

    // Compares centres before and after the click, since the icon grows from 30 to 32 when
    // selected and must grow evenly to stay in the middle.
    void voteButtonSelectsTheVoteTabWithItsIconCentred()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(420, 860));
        ui.start();
        QTRY_VERIFY(ui.find("voteButton"));
        QQuickItem *button = ui.find("voteButton");
        QQuickItem *icon = ui.find("voteIcon");
        QVERIFY(icon);
        // In scene coordinates, so items with different parents can be compared and the button's
        // centre can serve as the click position in the window.
        const auto centre = [](QQuickItem *item) {
            return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        };
        QCOMPARE(icon->property("size").toReal(), 30.0);
        QCOMPARE(centre(icon), centre(button));

        QTest::mouseClick(ui.window, Qt::LeftButton, {}, centre(button).toPoint());
        QTRY_COMPARE(shellOf(ui)->current(), 2);
        QCOMPARE(icon->property("size").toReal(), 32.0);
        QCOMPARE(centre(icon), centre(button));
    }

    // A page opened in a tab of the wide layout: Tab goes on in that page, not from the side bar.
    void tabGoesOnInAPushedPage()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(1280, 720));
        ui.start();
        shellOf(ui)->setCurrent(3);
        QTRY_VERIFY(ui.find("guestPage"));
        QQuickItem *stack = ui.find("tabStack3");
        pushPage(stack, QStringLiteral("qrc:/Kelvora/ui/auth_screens/LoginPage.qml"));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        // The stack is busy while a page slides in; the focus is set only once that is over.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem *page = stack->property("currentItem").value<QQuickItem *>();
        // The page starts in its first field; the focus given to the page goes there too.
        page->forceActiveFocus();
        QCOMPARE(ui.window->activeFocusItem()->objectName(), QStringLiteral("identifier"));
        QTest::keyClick(ui.window, Qt::Key_Tab);
        QQuickItem *focus = ui.window->activeFocusItem();
        // The window may have no focus item at all, so the pointer is tested before it is used.
        // The ancestor check tells a field of this page from a side bar row.
        QVERIFY(focus && page->isAncestorOf(focus));
        QCOMPARE(focus->objectName(), QStringLiteral("password"));
    }

    // A tab request is used up at once: the shell selects the tab and empties the optional before
    // setTabRequest() returns, hence the plain comparisons.
    void tabRequestSelectsTheTabAndIsReset()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(420, 860));
        ui.start();
        Shell *shell = shellOf(ui);
        QCOMPARE(shell->current(), 0);
        ui.state->setTabRequest(3);
        QCOMPARE(shell->current(), 3);
        QCOMPARE(ui.state->tabRequest(), std::nullopt);
        QTRY_VERIFY(ui.find("guestPage"));
    }

    void sideBarRowOfTheSelectedTabGoesBackToItsFirstScreen()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(1280, 800));
        ui.start();
        Shell *shell = shellOf(ui);
        shell->setCurrent(3);
        QTRY_VERIFY(ui.find("guestPage"));
        QQuickItem *stack = ui.find("tabStack3");
        pushPage(stack, QStringLiteral("qrc:/Kelvora/ui/shell/SuperAdminPage.qml"));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        // Tapping the row of the selected tab pops its stack from 2 to 1, and the tab stays;
        // tapping another row, as below, selects that tab.
        shell->sideBarTapped(3);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(shell->current(), 3);
        shell->sideBarTapped(0);
        QCOMPARE(shell->current(), 0);
    }

    // Tries the back actions first on a page that refuses them, then one of them on the same page
    // once it lets go.
    void backKeyPopsTheVisibleStack()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(1280, 800));
        ui.start();
        QTRY_VERIFY(ui.find("tabStack0"));
        QQuickItem *stack = ui.find("tabStack0");
        pushPage(stack, QStringLiteral("qrc:/Kelvora/ui/shell/SuperAdminPage.qml"));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        // Shortcuts answer only in the active window.
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        // A page holding its place (its write on its way) is not left by any back action.
        QQuickItem *top = stack->property("currentItem").value<QQuickItem *>();
        top->setProperty("holdBack", true);
        QTest::keyClick(ui.window, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTest::mouseClick(ui.window, Qt::BackButton, {}, QPoint(200, 200));
        // Nothing is expected to change, so the test lets the stack come to rest first; a depth
        // read at once could miss a pop still under way.
        QVERIFY(settled(stack));
        QCOMPARE(stack->property("depth").toInt(), 2);
        top->setProperty("holdBack", false);
        // The same key now works, which also shows that it reached the window while the page was
        // held.
        QTest::keyClick(ui.window, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }

    // Escape closes the page where the keyboard is, and the focus goes back, shown, to the control that
    // opened it, in either layout.
    void escapeLeavesTheFocusWhereThePersonWas_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    void escapeLeavesTheFocusWhereThePersonWas()
    {
        QFETCH(int, width);
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(width, 800));
        ui.start();
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        shellOf(ui)->setCurrent(4);
        QTRY_VERIFY(ui.find("profileLogin"));
        QQuickItem *login = ui.find("profileLogin");
        // Taken from the login control before the page opens, so the same stack can be followed
        // down and back in both layouts.
        QQuickItem *stack = stackOf(login);
        // The reason matters: Qt Quick Controls sets visualFocus only for focus that comes from
        // the keyboard, and the last check asks for it.
        login->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_VERIFY(ui.find("loginPage"));
        QVERIFY(settled(stack));
        QTRY_VERIFY(ui.find("identifier") && ui.find("identifier")->hasActiveFocus());

        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QVERIFY(settled(stack));
        QTRY_VERIFY(login->hasActiveFocus());
        QVERIFY(login->property("visualFocus").toBool());
    }

    // F5 and Ctrl+R reload the page on top through its loading frame; the meeting page follows the
    // chair with its own poll, and its loading frame answers them like every other page.
    void reloadKeysReloadTheMeetingPage()
    {
        UiHarness ui;
        ui.scriptGuest();
        // With no meeting in the reply the page shows "noMeeting", which is the sign that its
        // first load is done.
        ui.server.script("my_meeting", ScriptedServer::Reply::json("{\"success\":true,\"meeting\":null}"));
        QVERIFY(ui.load(1280, 800));
        ui.start();
        QTRY_VERIFY(ui.find("tabStack0"));
        QQuickItem *stack = ui.find("tabStack0");
        pushPage(stack, QStringLiteral("qrc:/Kelvora/ui/member_meeting_screen/MemberMeetingScreenPage.qml"));
        QTRY_VERIFY(ui.find("noMeeting"));
        // No poll in the way of the count.
        ui.find("MemberMeetingScreenPage")->property("screen").value<QObject *>()->setProperty("pollInterval", 600000);
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        // Hides the class's loads() inside this test and counts only the meeting requests.
        const auto loads = [&] { return ui.server.requestsFor("my_meeting").size(); };
        // A baseline rather than a fixed 1, because the page may have polled before the interval
        // was raised.
        const qsizetype before = loads();
        QTest::keyClick(ui.window, Qt::Key_F5);
        QTRY_COMPARE(loads(), before + 1);
        QTest::keyClick(ui.window, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(loads(), before + 2);
    }
    // A language change makes the interface anew: one shell again, not two, so the home screen is made
    // (and "home" loaded) once, and the back action goes back one page instead of dropping a shell.
    void languageChangeMakesOneShell_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    void languageChangeMakesOneShell()
    {
        QFETCH(int, width);
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(width, 800));
        ui.start();
        // Only the home tab is made at start; it reads "home".
        QTRY_COMPARE(loads(ui, "home"), 1);

        ui.state->setLang(QStringLiteral("sw"));
        // One load from the start and one from the interface made anew.
        QTRY_COMPARE(loads(ui, "home"), 2);
        // Waits for the count to come down to one, as the old home page may outlive the change for
        // a moment.
        QTRY_COMPARE(allNamed(ui, "homePage").size(), 1);
        QPointer<QQuickItem> home = ui.find("homePage");
        QVERIFY(home);

        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        // Nothing to go back to: the shell stays.
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QVERIFY(settled(stackOf(home)));
        QTRY_VERIFY(shown(home));
        // One page opened: the back action closes that page only.
        pushPage(stackOf(home), QStringLiteral("qrc:/Kelvora/ui/shell/SuperAdminPage.qml"));
        QTRY_VERIFY(ui.find("superAdminPage"));
        QVERIFY(settled(stackOf(home)));
        QTest::keyClick(ui.window, Qt::Key_Escape);
        QTRY_VERIFY(!ui.find("superAdminPage"));
        QVERIFY(settled(stackOf(home)));
        QVERIFY(shown(home));
        // Still 2: neither back action made the home screen again.
        QCOMPARE(loads(ui, "home"), 2);
    }

    // The ballot sits inside the own tab: closing a decision or the meeting opened from it loads the
    // ballot again, in both layouts.
    void ballotReloadsAfterADecisionOrTheMeeting_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    // Opens three pages over the ballot and closes each: the decision and the meeting take the
    // count from 1 to 2 to 3, and the results leave it at 3.
    void ballotReloadsAfterADecisionOrTheMeeting()
    {
        QFETCH(int, width);
        QFile file(QStringLiteral(KELVORA_TEST_DATA "/members/ballot.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        UiHarness ui;
        ui.scriptAccount(account("voter", {{"type", "private"}}));
        ui.server.script("ballot", ScriptedServer::Reply::json(file.readAll()));
        QVERIFY(ui.load(width, 860));
        ui.start();
        shellOf(ui)->setCurrent(3);
        QTRY_VERIFY(ui.find("decision_9"));
        // Kept for the whole test, because the ballot stays in the stack underneath the pages
        // opened from it.
        QQuickItem *ballot = ui.find("VoterHomePage");
        QCOMPARE(loads(ui, "ballot"), 1);

        ui.find("decision_9")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_VERIFY(ui.find("DecisionScreenPage"));
        QQuickItem *stack = stackOf(ui.find("DecisionScreenPage"));
        QVERIFY(settled(stack));
        // Opening the decision loads nothing; the reload belongs to the way back.
        QCOMPARE(loads(ui, "ballot"), 1);
        run(stack, QStringLiteral("pop()"));
        QTRY_COMPARE(loads(ui, "ballot"), 2);

        QVERIFY(settled(stack));
        // Calls the page's function by name through the meta-object, so no button has to be found
        // and pressed.
        QMetaObject::invokeMethod(ballot, "openMeeting");
        QTRY_VERIFY(ui.find("MemberMeetingScreenPage"));
        QVERIFY(settled(stack));
        run(stack, QStringLiteral("pop()"));
        QTRY_COMPARE(loads(ui, "ballot"), 3);
        // The results change nothing on the ballot.
        QVERIFY(settled(stack));
        QMetaObject::invokeMethod(ballot, "openResults");
        QTRY_VERIFY(ui.find("ResultsScreenPage"));
        QVERIFY(settled(stack));
        run(stack, QStringLiteral("pop()"));
        QVERIFY(settled(stack));
        // The ballot must be in sight again before the count is read, so that a reload on return
        // would have had its chance.
        QTRY_VERIFY(shown(ballot));
        QCOMPARE(loads(ui, "ballot"), 3);
    }

    // A click on the notification of a motion brings the member to the meeting page in the own tab, from
    // another tab, even when the own tab's screen is not made yet; a second click opens no second page.
    void notificationClickOpensTheMeeting()
    {
        QFile file(QStringLiteral(KELVORA_TEST_DATA "/members/ballot.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        UiHarness ui;
        ui.scriptAccount(account("voter", {{"type", "private"}}));
        ui.server.script("ballot", ScriptedServer::Reply::json(file.readAll()));
        ui.server.script("my_meeting", ScriptedServer::Reply::json("{\"success\":true,\"meeting\":null}"));
        QVERIFY(ui.load(1280, 860));
        ui.start();
        QTRY_VERIFY(ui.find("homePage"));
        QCOMPARE(shellOf(ui)->current(), 0);

        // The own tab was never shown: its screen is made by the click.
        ui.platform.notifier.click(QStringLiteral("memberMeeting"));
        QTRY_COMPARE(shellOf(ui)->current(), 3);
        QTRY_VERIFY(ui.find("MemberMeetingScreenPage"));
        QQuickItem *stack = stackOf(ui.find("MemberMeetingScreenPage"));
        QVERIFY(settled(stack));
        // Whatever the depth is with the meeting open, the second click must leave it the same.
        const int depth = stack->property("depth").toInt();
        ui.platform.notifier.click(QStringLiteral("memberMeeting"));
        QVERIFY(settled(stack));
        QCOMPARE(stack->property("depth").toInt(), depth);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output is included below it, where the
// class is already defined.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
