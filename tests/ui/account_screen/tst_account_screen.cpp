// The account tab: the profile card for guests and each kind of account, the language switch, the link
// rows and logging out, through the screen's class and through its page.
#include "interface_harness.h"
#include "page_harness.h"
#include "round_trip.h"
#include "ui/account_screen/account_screen.h"
#include "ui/shell/shell.h"
#include "wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using Reply = ScriptedServer::Reply;

namespace {

// Only the tests that load the page use this address. Those that build an AccountScreen themselves
// need no page.
const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/account_screen/AccountPage.qml");

// The account is spliced in unquoted, so it has to be a complete JSON value. An object or null
// gives a valid answer, a bare word does not.
QByteArray loginAnswer(const QByteArray &account)
{
    return "{\"success\":true,\"account\":" + account + ",\"csrf\":\"c-1\"}";
}

// Signs the session in to `account` (JSON) through the service's login answer.
void signIn(PageHarness &h, const QByteArray &account)
{
    // The answer is scripted before the login is sent, because the login is what asks for it. The
    // name and password are arbitrary: the scripted answer decides which account comes back.
    h.server.script("login", Reply::json(loginAnswer(account)));
    // Waiting here lets callers check the account on the line after signIn, with no wait of their
    // own.
    await(h.state->login(QStringLiteral("x"), QStringLiteral("y")));
}

} // namespace

// Each test builds its own harness, so no session, store or scripted answer carries over and the
// tests can run in any order. Some drive an AccountScreen directly, others press the controls of
// the loaded page or of the whole interface.
class TestAccountScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests, and a failure here keeps them from running.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void profileOfEachKindOfAccount_data()
    {
        // The values of each row must follow the order and types of these columns. The account is
        // wrapped in QByteArray because Qt Test stores a bare literal as a QString, which would
        // not match this column.
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("roleLine");
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<QString>("icon");
        // Role and phone are joined by a middle dot: "Organizer" and "0715000111" give "Organizer
        // · 0715000111". The role is in the row's language.
        QTest::newRow("organizer with phone and room")
            << QByteArray("{\"type\":\"admin\",\"id\":1,\"name\":\"Mussa\",\"phone\":\"0715000111\","
                          "\"room\":{\"type\":\"private\",\"name\":\"Walimu SACCOS\"}}")
            << "en"
            << "Organizer · 0715000111"
            << "Walimu SACCOS"
            << "admin_panel_settings";
        QTest::newRow("voter without phone")
            << QByteArray("{\"type\":\"voter\",\"id\":2,\"name\":\"Amina\",\"room\":{\"name\":\"Chama\"}}") << "sw"
            << "Mpiga kura"
            << "Chama"
            << "how_to_vote";
        // A JSON null counts as absent: the line is the role alone, with no trailing dot, and the
        // room name is empty.
        QTest::newRow("voter with a null phone and no room")
            << QByteArray("{\"type\":\"voter\",\"id\":2,\"name\":\"Amina\",\"phone\":null,\"room\":null}") << "en"
            << "Voter"
            << ""
            << "how_to_vote";
        QTest::newRow("super administrator")
            << QByteArray("{\"type\":\"sadmin\",\"id\":9,\"name\":\"Admin\",\"phone\":null}") << "sw"
            << "Msimamizi mkuu"
            << ""
            << "admin_panel_settings";
        // No role text for a type the program does not know: the phone stands alone.
        QTest::newRow("unknown type with phone")
            << QByteArray("{\"type\":\"observer\",\"id\":4,\"name\":\"Juma\",\"phone\":\"0712000000\"}") << "en"
            << "0712000000"
            << ""
            << "admin_panel_settings";
        // With neither part the line is empty, without a lone separator. The icon is the one
        // organizers get, so only the voter rows expect another.
        QTest::newRow("no type, no phone") << QByteArray("{\"id\":5,\"name\":\"Juma\"}") << "en"
                                           << ""
                                           << ""
                                           << "admin_panel_settings";
    }
    void profileOfEachKindOfAccount()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, lang);
        QFETCH(QString, roleLine);
        QFETCH(QString, roomName);
        QFETCH(QString, icon);
        PageHarness h;
        h.state->setLang(lang);
        AccountScreen screen;
        screen.setState(h.state.get());
        // The screen is first checked as a guest and then signed in while it lives, which shows
        // that it follows the session and does not just read it once in setState.
        QVERIFY(!screen.signedIn());
        QCOMPARE(screen.roleLine(), QString());

        // The spy is made after the language is set, so only the sign-in can account for the
        // signal expected below.
        QSignalSpy changed(&screen, &AccountScreen::changed);
        signIn(h, account);
        QVERIFY(!changed.isEmpty());
        QVERIFY(screen.signedIn());
        QCOMPARE(screen.roleLine(), roleLine);
        QCOMPARE(screen.roomName(), roomName);
        QCOMPARE(screen.avatarIcon(), icon);
    }

    void languageSwitchStoresAndSkipsTheCurrentOne()
    {
        PageHarness h;
        AccountScreen screen;
        screen.setState(h.state.get());
        // The spy watches the session, not the screen: a refused language must neither make the
        // session announce a change nor reach the store.
        QSignalSpy changed(h.state.get(), &AppState::changed);
        screen.setLang(QStringLiteral("sw")); // already Swahili
        screen.setLang(QStringLiteral("fr")); // not offered
        // Both refused calls are checked before the accepted one, which itself writes to the
        // store.
        QVERIFY(changed.isEmpty());
        QVERIFY(h.fakes.store.writes.isEmpty());
        screen.setLang(QStringLiteral("en"));
        QCOMPARE(h.state->lang(), QStringLiteral("en"));
        // The whole list is compared, so the accepted switch must write exactly once.
        QCOMPARE(h.fakes.store.writes, QStringList{QStringLiteral("lang=en")});
        QCOMPARE(screen.lang(), QStringLiteral("en"));
    }

    void linkRowsOpenTheSitePages()
    {
        PageHarness h;
        AccountScreen screen;
        screen.setState(h.state.get());
        const QVariantList links = screen.links();
        QStringList targets;
        for (const QVariant &link : links)
            targets.append(link.toMap().value("target").toString());
        // The comparison covers the order of the rows as well as their targets. A new row has to
        // be added here in its place.
        QCOMPARE(targets, (QStringList{"join", "create_room", "support", "privacy_policy", "terms_conditions"}));
        for (const QString &target : targets)
            screen.openLink(target);
        // The wizard is a screen of the program, not a site page.
        const QString site = h.state->site();
        // Five targets are opened but four addresses are expected, since create_room opens none.
        // Each address is the site's base with the target appended directly, nothing between them.
        QCOMPARE(h.fakes.urls.opened, (QList<QUrl>{QUrl(site + "join"), QUrl(site + "support"),
                                                   QUrl(site + "privacy_policy"), QUrl(site + "terms_conditions")}));
    }

    void logoutWithoutConnectionStillSignsOut()
    {
        PageHarness h;
        // The sign-in comes before the screen gets its session, the reverse of the profile test,
        // so setState must also pick up an account that is already there.
        signIn(h, "{\"type\":\"voter\",\"id\":2,\"name\":\"Amina\"}");
        AccountScreen screen;
        screen.setState(h.state.get());
        Reply cut;
        cut.cut = true;
        h.server.script("logout", cut);
        screen.logout();
        // Checked before the event loop runs again, so the flag must already be set when logout
        // returns. That is what lets the second press be ignored.
        QVERIFY(screen.loggingOut());
        screen.logout(); // a second press meanwhile sends nothing more
        // The wait is longer than Qt Test's default of five seconds, since a cut connection may
        // take a while to be reported as failed.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.loggingOut(), 30000);
        QVERIFY(!screen.signedIn());
        QVERIFY(!h.state->account());
        // At least one request shows that the service was asked, and that the session was not just
        // dropped locally.
        QVERIFY(h.server.requestsFor("logout").size() >= 1);
        QVERIFY(h.server.requestsFor("logout").size() <= 2); // Qt itself may resend once on a cut
    }

    // On by default; the switch turns them off for this run and, stored, for the next start.
    void notificationSwitchIsStored()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        QQuickItem *toggle = h.find("notifySwitch");
        QVERIFY(PageHarness::shown(toggle));
        QVERIFY(toggle->property("checked").toBool());
        h.click(toggle);
        QTRY_VERIFY(!h.state->notifications().enabled());
        QCOMPARE(h.fakes.store.writes, QStringList{QStringLiteral("notify=0")});
        QVERIFY(!toggle->property("checked").toBool());

        // Plays a new start of the program on the given stored values and returns whether
        // notifications are on after it.
        const auto startedOn = [](const QHash<QString, QString> &stored) {
            ScriptedServer server;
            server.script(QStringLiteral("hello"), Reply::json("{\"success\":true,\"app\":{\"min_build\":1}}"));
            server.script(QStringLiteral("me"), Reply::json("{\"success\":true,\"account\":null}"));
            FakePlatform fakes;
            fakes.store.values = stored;
            // The token is stored under a key made from the server's address, so it has to be
            // inserted anew for this server. It goes in after the values are copied, as the copy
            // would overwrite it.
            fakes.store.values.insert(AppState::tokenKey(server.baseUrl()), QStringLiteral("device-1"));
            // Declared last and so destroyed first, while the server and the fake platform it was
            // given still exist.
            AppState state(server.baseUrl(), fakes.platform());
            await(state.start());
            return state.notifications().enabled();
        };
        // This start uses the store as the page left it, which ties the written value to the one
        // read back. The next two cover an empty store and a stored "1".
        QVERIFY(!startedOn(h.fakes.store.values));
        QVERIFY(startedOn({}));
        QVERIFY(startedOn({{QStringLiteral("notify"), QStringLiteral("1")}}));
    }

    void guestPageHasNoLogoutButton()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        QVERIFY(PageHarness::shown(h.find("guestProfile")));
        QVERIFY(!PageHarness::shown(h.find("accountProfile")));
        QVERIFY(!PageHarness::shown(h.find("logoutButton")));
        QVERIFY(PageHarness::shown(h.find("languageSelector")));
        const QStringList texts = h.visibleTexts();
        for (const char *key : {"not_logged_in", "login_to_continue", "join_election", "create_room", "support",
                                "privacy", "terms", "powered_by"})
            QVERIFY2(texts.contains(h.state->t(key, {})), key);

        // The log-in button opens the login page on the same stack; pressed from the keyboard, the
        // keyboard follows: it starts in the new page's first field, and Tab goes on in that page, not
        // from the button of the page it covers.
        QQuickItem *login = h.find("profileLogin");
        // The focus reason matters: Space presses the button that has the focus, and a Tab reason
        // marks that focus as coming from the keyboard.
        login->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(h.window.get(), Qt::Key_Space);
        // The account page sits at depth 2, so 3 means exactly one page was put on top of it.
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->objectName(), QStringLiteral("loginPage"));
        QVERIFY(h.settled());
        QTRY_VERIFY(h.find("identifier")->hasActiveFocus());
        QTest::keyClick(h.window.get(), Qt::Key_Tab);
        QQuickItem *focus = h.window->activeFocusItem();
        // The null check comes first because the window may have no focused item. The ancestor
        // check fails if Tab moved into the covered page.
        QVERIFY(focus && h.top()->isAncestorOf(focus));
        QCOMPARE(PageHarness::accessibleName(focus), QStringLiteral("Nenosiri"));

        // Closing the page (the root view's back action) leaves the focus, shown, on the button that
        // opened it.
        h.back();
        QTRY_COMPARE(h.depth(), 2);
        QVERIFY(h.settled());
        // The pointer taken before the login page opened is still good, because the account page
        // stayed on the stack beneath it.
        QTRY_VERIFY(login->hasActiveFocus());
        // Qt Quick Controls sets visualFocus only for focus gained by keyboard, so merely giving
        // the button the focus back would not pass.
        QVERIFY(login->property("visualFocus").toBool());
    }

    void signedInPageShowsTheProfile()
    {
        PageHarness h;
        h.state->setLang(QStringLiteral("en"));
        signIn(h, "{\"type\":\"sadmin\",\"id\":9,\"name\":\"Kelvora Admin\"}");
        QVERIFY(h.open(pageUrl, 1280, 800));
        QVERIFY(PageHarness::shown(h.find("accountProfile")));
        QVERIFY(!PageHarness::shown(h.find("guestProfile")));
        QCOMPARE(h.find("accountName")->property("text").toString(), QStringLiteral("Kelvora Admin"));
        QCOMPARE(h.find("roleLine")->property("text").toString(), QStringLiteral("Super admin"));
        // This account has no room, and the label must then be hidden, not shown empty.
        QVERIFY(!PageHarness::shown(h.find("roomName")));
        QVERIFY(PageHarness::shown(h.find("logoutButton")));
    }

    void logoutAsksFirst()
    {
        PageHarness h;
        signIn(h, "{\"type\":\"voter\",\"id\":2,\"name\":\"Amina\",\"phone\":\"0712345678\"}");
        // Scripted before the presses that must not log out, so a stray request would be answered
        // with a null account and show up in the checks below.
        h.server.script("logout", Reply::json("{\"success\":true,\"account\":null}"));
        QVERIFY(h.open(pageUrl));
        // Looked up as a QObject because a Qt Quick popup is not a QQuickItem.
        auto *dialog = h.find<QObject>("logoutDialog");
        QVERIFY(dialog);

        // Dismissed by Escape, then by a press outside it: nothing is logged out.
        h.click(h.find("logoutButton"));
        // A popup counts as opened only once its enter transition has ended. Waiting for that
        // keeps the next key or press from landing on a half-open dialog.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        h.click(h.find("logoutButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::mouseClick(h.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Cancel, too.
        h.click(h.find("logoutButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        h.click(h.find("dialogCancel"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // An exchange with the server comes first, so that a logout sent by mistake has had time
        // to arrive before its absence is checked.
        roundTrip(*h.state, h.server);
        QVERIFY(h.server.requestsFor("logout").isEmpty());
        QVERIFY(h.state->account());

        h.click(h.find("logoutButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        h.click(h.find("dialogConfirm"));
        QTRY_VERIFY(!h.state->account());
        // Exactly one request is expected here, as the connection holds and nothing needs
        // resending.
        QCOMPARE(h.server.requestsFor("logout").size(), 1);
        QTRY_VERIFY(PageHarness::shown(h.find("guestProfile")));
        QVERIFY(!PageHarness::shown(h.find("logoutButton")));
    }

    void languageSwitchChangesTheTexts()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        QVERIFY(h.visibleTexts().contains(QStringLiteral("Hujaingia")));
        QVERIFY(h.find("lang_sw")->property("selected").toBool());

        h.click(h.find("lang_en"));
        QTRY_COMPARE(h.state->lang(), QStringLiteral("en"));
        // The interface is made anew in English.
        QTRY_VERIFY(h.visibleTexts().contains(QStringLiteral("Not logged in")));
        const QStringList texts = h.visibleTexts();
        QVERIFY(texts.contains(QStringLiteral("Privacy policy")));
        QVERIFY(!texts.contains(QStringLiteral("Sera ya faragha")));
        // The button is looked up again, since items found before the switch belong to the
        // interface that was replaced.
        QVERIFY(h.find("lang_en")->property("selected").toBool());
        QCOMPARE(h.page()->property("title").toString(), QStringLiteral("Account"));
    }

    // In the whole interface: the account tab's selector switches every text at once, in both layouts,
    // and the tab stays selected.
    void languageSwitchInTheWholeInterface_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    void languageSwitchInTheWholeInterface()
    {
        QFETCH(int, width);
        UiHarness ui(QStringLiteral("sw"));
        ui.scriptGuest();
        QVERIFY(ui.load(width, 800));
        ui.start();
        auto *shell = qobject_cast<Shell *>(ui.rootObject("shell"));
        QVERIFY(shell);
        // Index 4 is the account tab. The same number is checked at the end, after the interface
        // has been remade.
        shell->setCurrent(4);
        QTRY_VERIFY(ui.find("lang_en"));
        QQuickItem *english = ui.find("lang_en");
        // The item can exist before it is laid out, and with a width of 0 its centre would be the
        // wrong place to press.
        QTRY_VERIFY(english->isVisible() && english->width() > 0);
        // A page still moving would carry the button away between working out the point and
        // pressing it.
        QVERIFY(PageHarness::waitSettled(ui.window));
        // The press takes window coordinates, so the centre is mapped from the button's own. A 100
        // by 40 button with its corner at 300, 200 is pressed at 350, 220.
        const QPointF centre = english->mapToScene(QPointF(english->width() / 2, english->height() / 2));
        QTest::mouseClick(ui.window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(ui.state->lang(), QStringLiteral("en"));
        QCOMPARE(ui.platform.store.values.value("lang"), QStringLiteral("en"));
        // The page is waited for before its title is read, because find may have nothing to return
        // while the interface is being remade.
        QTRY_VERIFY(ui.find("accountPage"));
        QTRY_COMPARE(ui.find("accountPage")->property("title").toString(), QStringLiteral("Account"));
        QVERIFY(ui.find("lang_en")->property("selected").toBool());
        QCOMPARE(shell->current(), 4);
    }

    // With a screen reader alone: the link rows, the notifications switch, the language buttons and
    // "Ingia" answer its press action.
    void screenReaderPressesTheControls()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        // Emptied so that the exact comparison below counts this press alone.
        h.fakes.urls.opened.clear();
        QVERIFY(PageHarness::pressAction(h.find("link_support")));
        QCOMPARE(h.fakes.urls.opened, QList<QUrl>{QUrl(h.state->site() + "support")});
        QVERIFY(PageHarness::pressAction(h.find("notifySwitch")));
        QTRY_VERIFY(!h.state->notifications().enabled());
        QVERIFY(!h.find("notifySwitch")->property("checked").toBool());
        QVERIFY(PageHarness::pressAction(h.find("lang_en")));
        QTRY_COMPARE(h.state->lang(), QStringLiteral("en"));
        // The new title shows that the remade page is in place, so the log-in button found next
        // belongs to it and not to the old one.
        QTRY_COMPARE(h.page()->property("title").toString(), QStringLiteral("Account"));
        QVERIFY(PageHarness::pressAction(h.find("profileLogin")));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("loginPage"));
    }

    void linkRowsAndKeyboard()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        // Every control can be reached with Tab, in reading order, and has a name.
        const QStringList names = h.tabOrder();
        // These are accessible names in Swahili, the language the harness starts in. The whole
        // list is compared, so a control that is added, moved or renamed must be changed here too.
        QCOMPARE(names,
                 (QStringList{"Rudi", "Ingia", "Kiswahili", "English",
                              "Niarifu kura zikifunguliwa au malipo yakiisha Kelvora ikiwa nyuma", "Jiunge na uchaguzi",
                              "Unda chumba cha uchaguzi", "Msaada", "Sera ya faragha", "Vigezo na masharti"}));

        // The wizard row opens the create-room page; the others open the site.
        h.fakes.urls.opened.clear();
        h.click(h.find("link_support"));
        QCOMPARE(h.fakes.urls.opened, QList<QUrl>{QUrl(h.state->site() + "support")});
        h.click(h.find("link_create_room"));
        // Through the page this row leads to a screen on the stack, whereas openLink on the class
        // alone opened no address for it.
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("CreateRoomScreenPage"));
    }
};

// The page tests need windows, so this main sets up a GUI application, unlike a guiless test main.
QTEST_MAIN(TestAccountScreen)
#include "tst_account_screen.moc"
