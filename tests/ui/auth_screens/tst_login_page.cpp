// The login and account-choice pages offscreen: typing and Enter, the eye, the error box, the account
// choice with its back action and its failure toast, the links, and the keyboard order.
#include "interface_harness.h"
#include "page_harness.h"
#include "ui/shell/shell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/auth_screens/LoginPage.qml");
// An answer with an account ends the login at once. Its type, "voter", is what the tests later
// compare with the type held by the state.
const QByteArray voterAnswer =
    "{\"success\":true,\"account\":{\"type\":\"voter\",\"id\":17,\"name\":\"Asha\"},\"csrf\":\"c-2\"}";
// With "choose" true and no account the login goes on to the choice page. The first key is a
// string and the second a number, so picking the second row also covers turning the key into text.
const QByteArray chooseTwo =
    "{\"success\":true,\"choose\":true,\"choices\":["
    "{\"key\":\"k-voter\",\"type\":\"voter\",\"label\":\"Walimu SACCOS\",\"detail\":\"Voter · Neema\"},"
    "{\"key\":42,\"type\":\"admin\",\"label\":\"Umoja wa Vijana\",\"detail\":\"Organizer · Neema\"}]}";
// The answer to a choice. Its type differs from the one in voterAnswer, so the state's "admin" can
// be told from a plain voter login.
const QByteArray adminAnswer =
    "{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":3,\"name\":\"Neema\"},\"csrf\":\"c-3\"}";

// A body that is not a JSON object gives an empty object, in which every value is undefined and
// toString() returns an empty string.
QJsonObject bodyOf(const ScriptedServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Types into the field named `name` after giving it the focus by a click.
void typeInto(PageHarness &h, const QString &name, const QString &text)
{
    // The keys go to the window, which hands them to whichever item has the focus, so the loop
    // below must not start before the field has it. Characters are sent as Latin-1, which limits
    // `text` to that set.
    h.click(h.find(name));
    QTRY_VERIFY(h.find(name)->hasActiveFocus());
    for (const QChar c : text)
        QTest::keyClick(h.window.get(), c.toLatin1());
}

// The visible button with that text under `item`.
QQuickItem *buttonWithText(QQuickItem *item, const QString &text)
{
    // A hidden item ends the search of its whole subtree, so a button with the same text on a page
    // that is not showing is passed over.
    if (!item || !item->isVisible())
        return nullptr;
    // The class is matched by name, which covers every control derived from it and needs no
    // private Qt header.
    if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
        return item;
    const auto children = item->childItems();
    // Depth first, in child order: when two visible buttons carry the same text, the first one met
    // wins.
    for (QQuickItem *child : children) {
        if (QQuickItem *found = buttonWithText(child, text))
            return found;
    }
    return nullptr;
}

// For windows that do not belong to a PageHarness, whose own click() sends to its own window. A
// null item, such as a button that was not found, fails the check instead of being dereferenced.
void clickOn(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    // The centre is mapped to scene coordinates because mouseClick() takes a position in the
    // window, not in the item.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// Each test builds its own harness, with its own scripted service, state and window, so no login
// or scripted answer carries over to the next test.
class TestLoginPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them all if it fails.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // The identifier is sent trimmed and the password as typed: "  0712345678 " arrives as
    // "0712345678", while " kura 1234 " keeps both outer spaces.
    void enterInThePasswordLogsIn()
    {
        PageHarness h;
        h.server.script("login", Reply::json(voterAnswer));
        QVERIFY(h.open(pageUrl));
        QQuickItem *page = h.page();
        // The signal is declared in QML, so there is no C++ member to point to and the spy takes
        // its signature as text. It has to exist before the login, because the page leaves the
        // stack afterwards.
        QSignalSpy closed(page, SIGNAL(closed(bool)));

        typeInto(h, "identifier", "  0712345678 ");
        typeInto(h, "password", " kura 1234 ");
        QCOMPARE(h.find("password")->property("echoMode").toInt(), 2); // TextInput.Password
        QTest::keyClick(h.window.get(), Qt::Key_Return);

        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        // The stack starts with two pages, the blank one and the login. A depth of 1 means the
        // login page has been popped.
        QTRY_COMPARE(h.depth(), 1);
        const QJsonObject body = bodyOf(h.server.requestsFor("login").at(0));
        QCOMPARE(body.value("identifier").toString(), QStringLiteral("0712345678"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" kura 1234 "));
        QCOMPARE(h.state->type(), QStringLiteral("voter"));
    }

    // Each field has a name of its own (the show toggle is not the password), the keyboard starts in the
    // first one, and a screen reader's press action on "Ingia" logs in.
    void fieldsAreNamedAndTheScreenReaderLogsIn()
    {
        PageHarness h;
        h.server.script("login", Reply::json(voterAnswer));
        QVERIFY(h.open(pageUrl));
        QTRY_VERIFY(h.find("identifier")->hasActiveFocus());
        QCOMPARE(PageHarness::accessibleName(h.find("identifier")), h.state->t("phone_or_email", {}));
        QCOMPARE(PageHarness::accessibleName(h.find("password")), QStringLiteral("Nenosiri"));
        QCOMPARE(PageHarness::accessibleName(h.find("eye")), QStringLiteral("Onyesha nenosiri"));

        // Typed with no click first, so the digits reach the identifier only if the page itself
        // put the focus there.
        for (const QChar c : QStringLiteral("0712345678"))
            QTest::keyClick(h.window.get(), c.toLatin1());
        typeInto(h, "password", "kura1234");
        QSignalSpy closed(h.page(), SIGNAL(closed(bool)));
        QVERIFY(PageHarness::pressAction(h.find("loginButton")));
        QTRY_COMPARE(closed.size(), 1);
        const QJsonObject body = bodyOf(h.server.requestsFor("login").at(0));
        QCOMPARE(body.value("identifier").toString(), QStringLiteral("0712345678"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("kura1234"));
    }

    // Three more attempts (Return, Enter and a click) are made while the first login is still
    // unanswered, and the service must see one request in total.
    void enterDuringALoginDoesNothing()
    {
        PageHarness h;
        Reply slow = Reply::json("{\"success\":false,\"message\":\"Jaza namba na nenosiri.\"}", 400);
        // Half a second keeps the first login open long enough for the further attempts to fall
        // inside it.
        slow.delayMs = 500;
        h.server.script("login", slow);
        QVERIFY(h.open(pageUrl));

        // Empty fields still go to the service.
        h.click(h.find("password"));
        QTest::keyClick(h.window.get(), Qt::Key_Enter);
        // Once the spinner shows, the login is known to be running. Without this wait the next
        // keys could come too early to test the busy state.
        QTRY_VERIFY(PageHarness::shown(h.find("loginSpinner")));
        QVERIFY(!h.find("loginButton")->isEnabled());
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTest::keyClick(h.window.get(), Qt::Key_Enter);
        h.click(h.find("loginButton"));

        // The error box appears when the answer has been handled, so the request count below is
        // taken after the whole attempt.
        QTRY_VERIFY(PageHarness::shown(h.find("loginError")));
        QCOMPARE(h.server.requestsFor("login").size(), 1);
        const QJsonObject body = bodyOf(h.server.requestsFor("login").at(0));
        // Compared as JSON values: a field left out of the body would be undefined and fail here,
        // whereas toString() would make it look like an empty string.
        QCOMPARE(body.value("identifier"), QJsonValue(QString()));
        QCOMPARE(body.value("password"), QJsonValue(QString()));
        QVERIFY2(h.visibleTexts().contains(QStringLiteral("Jaza namba na nenosiri.")),
                 qPrintable(h.visibleTexts().join(" | ")));
        QVERIFY(h.find("loginButton")->isEnabled());
        QVERIFY(!PageHarness::shown(h.find("loginSpinner")));
        QCOMPARE(h.depth(), 2);
    }

    // The same field goes from hidden (2) to plain (0) and back to hidden with two clicks on the
    // eye.
    void eyeShowsAndHidesThePassword()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl));
        QQuickItem *password = h.find("password");
        QQuickItem *eye = h.find("eye");
        QCOMPARE(password->property("echoMode").toInt(), 2);
        h.click(eye);
        QCOMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal
        h.click(eye);
        QCOMPARE(password->property("echoMode").toInt(), 2);
    }

    // Going back from the choice is neither a login nor an error: the button works again, the page
    // has not closed, no account is set and the error box stays hidden.
    void choiceClosedByBackLeavesTheLoginIdle()
    {
        PageHarness h;
        h.server.script("login", Reply::json(chooseTwo));
        QVERIFY(h.open(pageUrl));
        QQuickItem *page = h.page();
        QSignalSpy closed(page, SIGNAL(closed(bool)));
        h.click(h.find("loginButton"));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("chooseAccountPage"));
        // The stack takes no input during a transition, so it must be at rest before the test goes
        // on.
        QVERIFY(h.settled());
        // The search starts at the top page, so a match elsewhere in the window cannot satisfy it.
        QVERIFY(h.find("choice0", h.top()));
        QVERIFY(h.find("choice1", h.top()));
        QVERIFY(!h.find("loginButton")->isEnabled()); // busy while the choice is open

        h.back();
        QTRY_VERIFY(h.find("loginButton")->isEnabled());
        QCOMPARE(h.top(), page);
        QVERIFY(closed.isEmpty());
        QVERIFY(!h.state->account());
        QVERIFY(!PageHarness::shown(h.find("loginError")));
    }

    // The spy watches the login page, not the choice page above it: the choice must be passed down
    // so that the login page closes with true as well.
    void choosingAnAccountClosesBoth()
    {
        PageHarness h;
        h.server.script("login", Reply::json(chooseTwo));
        h.server.script("choose", Reply::json(adminAnswer));
        QVERIFY(h.open(pageUrl));
        QSignalSpy closed(h.page(), SIGNAL(closed(bool)));
        h.click(h.find("loginButton"));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("chooseAccountPage"));
        QVERIFY(h.settled());
        // By keyboard: the back button, the first account, the second; Enter chooses.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(h.window.get(), Qt::Key_Tab);
        QQuickItem *second = h.find("choice1", h.top());
        QTRY_VERIFY(second->hasActiveFocus());
        QCOMPARE(PageHarness::accessibleName(second), QStringLiteral("Umoja wa Vijana"));
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        // The depth falls from 3 (blank, login, choice) to 1, so both pages are gone.
        QTRY_COMPARE(h.depth(), 1);
        // toString() gives an empty string for a JSON number, so this holds only if the key 42 was
        // sent as the text "42".
        QCOMPARE(bodyOf(h.server.requestsFor("choose").at(0)).value("key").toString(), QStringLiteral("42"));
        QCOMPARE(h.state->type(), QStringLiteral("admin"));
    }

    // A refused choice is reported by a toast and leaves the page open with its cards enabled, so
    // the user can pick again.
    void failedChoiceToastsAndStays()
    {
        PageHarness h;
        h.server.script("login", Reply::json(chooseTwo));
        h.server.script("choose", Reply::json("{\"success\":false,\"message\":\"Chaguo limekwisha muda.\"}", 400));
        QVERIFY(h.open(pageUrl));
        h.click(h.find("loginButton"));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("chooseAccountPage"));
        QVERIFY(h.settled());
        // Kept for the check further down that the very same page is still on top after the
        // failure.
        QQuickItem *choose = h.top();
        h.click(h.find("choice0", choose));
        // Looked up from the window, because the toast view is a sibling of the stack and not part
        // of a page.
        QQuickItem *toast = h.find("toast");
        QTRY_VERIFY(toast->isVisible());
        QVERIFY(h.visibleTexts().contains(QStringLiteral("Chaguo limekwisha muda.")));
        QCOMPARE(h.top(), choose);
        QVERIFY(h.find("choice0", choose)->isEnabled());
        QVERIFY(!h.state->account());
    }

    // The answer asks for a choice but has no "choices" field. The page must still open, just
    // without a first card.
    void emptyChoiceListOpensWithNoCards()
    {
        PageHarness h;
        h.server.script("login", Reply::json("{\"success\":true,\"choose\":true}"));
        QVERIFY(h.open(pageUrl));
        h.click(h.find("loginButton"));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("chooseAccountPage"));
        QVERIFY(h.settled());
        QVERIFY(!h.find("choice0", h.top()));
    }

    // In the whole interface: the own tab's log-in prompt and the account tab open this page; after the
    // login it closes and the own tab follows the account.
    void loginInTheWholeInterface_data()
    {
        // Each row gives a window width, the tab to open and the object name of the page whose
        // "Log in" button is pressed. Both ways in are tried at 420 and at 1280.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("from");
        QTest::newRow("guest prompt, narrow") << 420 << 3 << "guestPage";
        QTest::newRow("guest prompt, wide") << 1280 << 3 << "guestPage";
        QTest::newRow("account tab, narrow") << 420 << 4 << "accountPage";
        QTest::newRow("account tab, wide") << 1280 << 4 << "accountPage";
    }
    void loginInTheWholeInterface()
    {
        QFETCH(int, width);
        QFETCH(int, tab);
        QFETCH(QString, from);
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script("login", Reply::json(voterAnswer));
        QVERIFY(ui.load(width, 800));
        ui.start();
        auto *shell = qobject_cast<Shell *>(ui.rootObject("shell"));
        shell->setCurrent(tab);
        QTRY_VERIFY(ui.find(from));
        QVERIFY(PageHarness::waitSettled(ui.window));
        clickOn(ui.window, buttonWithText(ui.find(from), QStringLiteral("Log in")));
        QTRY_VERIFY(ui.find("loginPage"));
        // The page takes no input until its push transition has ended.
        QQuickItem *stack = ui.find("loginPage")->parentItem();
        // Climbs from the login page to the nearest ancestor whose "navigationStack" property is
        // true. Items without that property return an invalid value, which counts as false, so
        // they are passed over.
        while (stack && !stack->property("navigationStack").toBool())
            stack = stack->parentItem();
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        clickOn(ui.window, ui.find("identifier"));
        for (const QChar c : QStringLiteral("0712345678"))
            QTest::keyClick(ui.window, c.toLatin1());
        clickOn(ui.window, ui.find("password"));
        for (const QChar c : QStringLiteral("kura1234"))
            QTest::keyClick(ui.window, c.toLatin1());
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_COMPARE(ui.state->type(), QStringLiteral("voter"));
        // A voter's own screen is the ballot, and the login must not move the user away from the
        // tab they started on.
        QCOMPARE(shell->ownScreen(), Shell::Ballot);
        QCOMPARE(shell->current(), tab);
        // The guest prompt that opened the page is replaced by the ballot as soon as the account changes;
        // the login page must still close itself.
        QTRY_VERIFY(!ui.find("loginPage"));
    }

    void linksAndKeyboardOrder()
    {
        PageHarness h;
        // Set before the page is opened, so it is built in English from the start and the names
        // below can be compared as English texts.
        h.state->setLang(QStringLiteral("en"));
        QVERIFY(h.open(pageUrl, 1280, 800));
        const QStringList names = h.tabOrder();
        // From the first field, where the page starts.
        QCOMPARE(names, (QStringList{"Password", "Show password", "Log in", "Forgot password?", "Join an election",
                                     "Create a voting room", "Back", "Phone or email"}));

        h.click(h.find("forgotPassword"));
        h.click(h.find("joinElection"));
        const QString site = h.state->site();
        // The fake platform records the addresses in the order of the clicks, so this checks both
        // the targets and that each link opened once.
        QCOMPARE(h.fakes.urls.opened, (QList<QUrl>{QUrl(site + "forgot_password"), QUrl(site + "join")}));
        h.click(h.find("createRoom"));
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("CreateRoomScreenPage"));
        // Blank, login and the new page: creating a room opens on top of the login instead of
        // replacing it.
        QCOMPARE(h.depth(), 3);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
