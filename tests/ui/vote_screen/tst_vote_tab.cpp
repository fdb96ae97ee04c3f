// The Vote tab: the code field's input rules, Find with the own-room shortcut, the look-up of award and
// members-only codes, the log-in dialog and its refocus delay, and the page's keyboard handling.
#include "awards_fixtures.h"
#include "page_harness.h"
#include "round_trip.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"
#include "ui/vote_screen/vote_screen.h"
#include "wait.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/vote_screen/VoteScreenPage.qml");

// Signs the session in with the account of a "me" answer.
void signIn(PageHarness &h, const QByteArray &account)
{
    // The account is pasted in as raw JSON, so it must be a valid value; "null" stands for a
    // guest. The refresh is awaited so that the state already holds the account when a test builds
    // its screen.
    h.server.script("me", Reply::json("{\"success\":true,\"csrf\":\"c\",\"account\":" + account + "}"));
    await(h.state->refresh());
}

// The room code is in lower case here and the award is a number. The own-room test types "4CC1EF"
// and expects the award as the text "12", so both the case and the type have to be evened out.
const QByteArray publicVoter =
    "{\"type\":\"voter\",\"id\":3,\"name\":\"Halima\",\"room\":{\"name\":\"Tuzo za Muziki\",\"code\":\"4cc1ef\","
    "\"type\":\"public\",\"award\":12}}";
// A private room has no award, so its code leads to the ballot.
const QByteArray member =
    "{\"type\":\"voter\",\"id\":4,\"name\":\"Juma\",\"room\":{\"name\":\"Chama cha Walimu\",\"code\":\"B7A2C9\","
    "\"type\":\"private\"}}";

} // namespace

// The tests whose names begin with "page" load the QML page in a window and work it with keys and
// clicks. The others call vote_code::apply or a bare VoteScreen and watch its signals. Tests that
// talk to the server build a harness of their own, so scripted answers and request counts do not
// carry over.
class TestVoteTab : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one edit of the field: its text before, the raw text after with the cursor
    // behind the change, and then the text and cursor that the rules make of it.
    void codeInputRules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursorOut");
        QTest::newRow("lower case turns upper") << "4CC1E"
                                                << "4CC1Ef" << 6 << "4CC1EF" << 6;
        // Z, X and the dash go and 12 stays. All three dropped characters stood before the cursor,
        // so it moves from 5 to 2.
        QTest::newRow("letters past F are dropped") << ""
                                                    << "ZX-12" << 5 << "12" << 2;
        QTest::newRow("a space is dropped") << "AB"
                                            << "AB " << 3 << "AB" << 2;
        // The x is dropped and the cursor goes from 3 back to 2, where the typing began, not to
        // the end of the text.
        QTest::newRow("typed in the middle") << "ABCD"
                                             << "ABxCD" << 3 << "ABCD" << 2;
        QTest::newRow("upper case keeps the cursor") << "ABCD"
                                                     << "AbBCD" << 2 << "ABBCD" << 2;
        // Nine characters do not fit into eight, so the old text stays and the cursor steps back
        // over the refused one, from 9 to 8.
        QTest::newRow("a ninth character is refused") << "ABCDEF12"
                                                      << "ABCDEF123" << 9 << "ABCDEF12" << 8;
        // Here the last character must not be cut off to make room: that would give ABC9DEF1 and
        // lose the 2. The old text stays and the cursor returns from 4 to 3.
        QTest::newRow("refused in the middle") << "ABCDEF12"
                                               << "ABC9DEF12" << 4 << "ABCDEF12" << 3;
        // Pasting 99887 over the selected CD gives eleven characters. Since something was
        // replaced, the edit is taken and cut at the end: the first eight are AB99887E, and the
        // cursor stays at 7, behind the pasted text.
        QTest::newRow("a paste over a selection of a full field is cut") << "ABCDEF12"
                                                                         << "AB99887EF12" << 7 << "AB99887E" << 7;
        // The cursor would be at 12, beyond the cut text, so it is held at the new end, 8.
        QTest::newRow("a paste over the whole full field is cut") << "ABCDEF12"
                                                                  << "0123456789ab" << 12 << "01234567" << 8;
        // Without its four dashes the paste has ten characters, 4CC1EF9977, of which the first
        // eight stay. The cursor falls from 14 to 10 with the dashes and is then held at 8.
        QTest::newRow("a dirty paste over a full field") << "ABCDEF12"
                                                         << "4c-c1-ef-99-77" << 14 << "4CC1EF99" << 8;
        // Only the text before tells this from a paste over a selection: ABC and DEF12 are both
        // still there, so nothing was replaced and the whole paste is refused. The cursor goes
        // back by the three pasted characters, from 6 to 3.
        QTest::newRow("a paste into a full field without a selection is refused")
            << "ABCDEF12"
            << "ABC777DEF12" << 6 << "ABCDEF12" << 3;
        // Into an empty field, a paste that is too long is cut rather than refused.
        QTest::newRow("a long paste is cut") << ""
                                             << "abcdef1234" << 10 << "ABCDEF12" << 8;
        // Cleaning has to come before cutting. The eleven characters shrink to exactly eight once
        // the three dashes are gone; cutting first would leave "ab-cd-ef" and lose the 12.
        QTest::newRow("a dirty paste is cleaned first") << ""
                                                        << "ab-cd-ef-12" << 11 << "ABCDEF12" << 8;
        QTest::newRow("deleting") << "ABC"
                                  << "AC" << 1 << "AC" << 1;
        // Digits of other scripts are dropped too, so a test such as QChar::isDigit, which accepts
        // them, would be too wide for this field.
        QTest::newRow("non-latin digits") << "" << QString::fromUtf8("\xd9\xa1\xd9\xa2") << 2 << "" << 0;
    }
    void codeInputRules()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(QString, text);
        QFETCH(int, cursorOut);
        const vote_code::Edit edit = vote_code::apply(before, after, cursor);
        QCOMPARE(edit.text, text);
        QCOMPARE(edit.cursor, cursorOut);
    }

    void blankCodeSendsNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
    }
    void blankCodeSendsNothing()
    {
        QFETCH(QString, code);
        PageHarness h;
        VoteScreen screen;
        screen.setState(h.state.get());
        QSignalSpy left(&screen, &VoteScreen::leaveField);
        screen.setCode(code);
        screen.find();
        // A request on its way would not be counted yet; after a full round trip the zero below
        // means that nothing was sent.
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("find").size(), 0);
        QCOMPARE(left.size(), 0);
        QVERIFY(!screen.busy());
    }

    void awardCodeOpensTheAward()
    {
        PageHarness h;
        Reply slow = Reply::json("{\"success\":true,\"kind\":\"award\",\"id\":12,\"name\":\"Tuzo\"}");
        // The delay keeps the first look-up open long enough to see busy() and to press Find
        // again.
        slow.delayMs = 150;
        h.server.script("find", slow);
        VoteScreen screen;
        screen.setState(h.state.get());
        QSignalSpy opened(&screen, &VoteScreen::openAward);
        QSignalSpy left(&screen, &VoteScreen::leaveField);
        screen.setCode(" 4cc1ef ");
        screen.find();
        // The field is left within find() itself, without waiting for the answer.
        QCOMPARE(left.size(), 1);
        QVERIFY(screen.busy());
        // A second press while the first look-up runs sends nothing more.
        screen.find();
        QTRY_COMPARE(opened.size(), 1);
        // The id comes as the number 12 and is handed on as text.
        QCOMPARE(opened.at(0).at(0).toString(), QString("12"));
        QVERIFY(!screen.busy());
        const auto requests = h.server.requestsFor("find");
        QCOMPARE(requests.size(), 1);
        // The request carries the code trimmed and in upper case, although it was set with spaces
        // and in lower case.
        QCOMPARE(requests.at(0).rawQuery, QByteArray("action=find&code=4CC1EF"));
        // The typed code stays.
        QCOMPARE(screen.code(), QString(" 4cc1ef "));
    }

    // An answer that is not of the kind "award" counts as members-only, even when it has no kind
    // at all. The title is the name from the answer, or a translated text when there is none.
    void membersOnlyCode_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << QByteArray(
                                      "{\"success\":true,\"kind\":\"election\",\"id\":4,\"name\":\"Chama cha Walimu\"}")
                               << "Chama cha Walimu";
        QTest::newRow("unnamed") << QByteArray("{\"success\":true,\"kind\":\"election\",\"id\":4}")
                                 << "Members-only election";
        QTest::newRow("no kind at all") << QByteArray("{\"success\":true,\"id\":4,\"name\":\"X\"}") << "X";
    }
    void membersOnlyCode()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        PageHarness h;
        // The title of the unnamed row is a translated text, so the language is fixed.
        h.state->setLang("en");
        h.server.script("find", Reply::json(answer));
        VoteScreen screen;
        screen.setState(h.state.get());
        QSignalSpy members(&screen, &VoteScreen::membersOnly);
        QSignalSpy award(&screen, &VoteScreen::openAward);
        screen.setCode("B7A2C9");
        screen.find();
        QTRY_COMPARE(members.size(), 1);
        QCOMPARE(members.at(0).at(0).toString(), title);
        QCOMPARE(award.size(), 0);
        // The field is closed to the focus together with the signal; it stays so until
        // dialogClosed() has been called and the refocus delay has passed.
        QVERIFY(!screen.fieldFocusable());
    }

    void fieldTakesFocusAgain400msAfterTheDialog()
    {
        PageHarness h;
        h.server.script("find", Reply::json("{\"success\":true,\"kind\":\"election\"}"));
        VoteScreen screen;
        screen.setState(h.state.get());
        screen.setCode("B7A2C9");
        screen.find();
        QTRY_VERIFY(!screen.fieldFocusable());
        QElapsedTimer clock;
        clock.start();
        // There is no page here to report the closing, so the test calls this itself; the refocus
        // delay runs from this call.
        screen.dialogClosed();
        // Not at once, and not before its time: the clock started before the dialog closed.
        QVERIFY(!screen.fieldFocusable());
        QTRY_VERIFY(screen.fieldFocusable());
        // Only the lower bound is checked, so a slow machine does not fail the test.
        QVERIFY(clock.elapsed() >= VoteScreen::refocusMs);
    }

    // An empty award means that openAward must stay silent; ballot tells whether openBallot is
    // expected. Each row expects exactly one of the two.
    void ownRoomWithoutAsking_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("award");
        QTest::addColumn<bool>("ballot");
        QTest::newRow("public room: its award") << publicVoter << "4CC1EF"
                                                << "12" << false;
        // The account holds the code in upper case and it is typed in lower case, so the
        // comparison must ignore case.
        QTest::newRow("members' room: the ballot") << member << "b7a2c9"
                                                   << "" << true;
        // The type may also stand beside the room as room_type, and the award may be a string
        // instead of a number.
        QTest::newRow("room type beside the room")
            << QByteArray(
                   "{\"type\":\"voter\",\"id\":5,\"room_type\":\"public\",\"room\":{\"code\":\"A1\",\"award\":\"7\"}}")
            << "a1"
            << "7" << false;
        // The room is public, but there is no award to open, so the ballot is opened instead.
        QTest::newRow("public room without an award: the ballot")
            << QByteArray("{\"type\":\"voter\",\"id\":5,\"room\":{\"code\":\"A1\",\"type\":\"public\"}}") << "A1"
            << "" << true;
    }
    void ownRoomWithoutAsking()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, typed);
        QFETCH(QString, award);
        QFETCH(bool, ballot);
        PageHarness h;
        signIn(h, account);
        VoteScreen screen;
        screen.setState(h.state.get());
        QVERIFY(screen.mine().isValid());
        QSignalSpy awards(&screen, &VoteScreen::openAward);
        QSignalSpy ballots(&screen, &VoteScreen::openBallot);
        screen.setCode(typed);
        screen.find();
        // Checked without polling: for the voter's own room the signal comes within find(), from
        // the account already held in the state.
        QCOMPARE(awards.size(), award.isEmpty() ? 0 : 1);
        if (!award.isEmpty())
            QCOMPARE(awards.at(0).at(0).toString(), award);
        QCOMPARE(ballots.size(), ballot ? 1 : 0);
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("find").size(), 0);
        // The card opens the same.
        screen.openMine();
        // One signal came from find() and one more comes from openMine(), so the two counts add up
        // to 2 whichever signal the row uses.
        QCOMPARE(awards.size() + ballots.size(), 2);
    }

    void otherCodesOfAVoterAreLookedUp()
    {
        PageHarness h;
        signIn(h, member);
        h.server.script("find", Reply::json("{\"success\":true,\"kind\":\"award\",\"id\":9}"));
        VoteScreen screen;
        screen.setState(h.state.get());
        QSignalSpy awards(&screen, &VoteScreen::openAward);
        // The account's room has the code B7A2C9, so the shortcut does not apply to this one.
        screen.setCode("4CC1EF");
        screen.find();
        QTRY_COMPARE(awards.size(), 1);
        QCOMPARE(h.server.requestsFor("find").size(), 1);
    }

    // mine() is invalid without an account, for an account type other than voter even if it has a
    // room, and for a voter whose room is null.
    void noElectionCardForOthers_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::newRow("guest") << QByteArray("null");
        QTest::newRow("organizer") << QByteArray(
            "{\"type\":\"admin\",\"id\":1,\"room\":{\"code\":\"4CC1EF\",\"type\":\"public\",\"award\":12}}");
        QTest::newRow("voter without a room") << QByteArray("{\"type\":\"voter\",\"id\":2,\"room\":null}");
    }
    void noElectionCardForOthers()
    {
        QFETCH(QByteArray, account);
        PageHarness h;
        signIn(h, account);
        h.server.script("find", Reply::json("{\"success\":true,\"kind\":\"award\",\"id\":12}"));
        VoteScreen screen;
        screen.setState(h.state.get());
        QVERIFY(!screen.mine().isValid());
        QSignalSpy awards(&screen, &VoteScreen::openAward);
        // Even the organizer's own code goes to the service.
        screen.setCode("4CC1EF");
        screen.find();
        QTRY_COMPARE(awards.size(), 1);
        QCOMPARE(h.server.requestsFor("find").size(), 1);
    }

    void pageTypingFollowsTheRules()
    {
        PageHarness h;
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[]}"));
        QVERIFY(h.open(pageUrl));
        auto *field = h.find("codeField");
        QTRY_VERIFY(field = h.find("codeField"));
        field->forceActiveFocus();
        typeText(h.window.get(), "4cc1ef");
        QCOMPARE(field->property("text").toString(), QString("4CC1EF"));
        // Only 12 gets through, which fills the field to its eight characters; the next digit
        // typed is then refused.
        typeText(h.window.get(), "zx-12");
        QCOMPARE(field->property("text").toString(), QString("4CC1EF12"));
        typeText(h.window.get(), "3");
        QCOMPARE(field->property("text").toString(), QString("4CC1EF12"));
        QCOMPARE(field->property("cursorPosition").toInt(), 8);
        // A paste over a selection of the full field is taken and cut to eight.
        QGuiApplication::clipboard()->setText("99887");
        // Selects the C1 of 4CC1EF12. Putting 99887 in its place gives 4C99887EF12, cut to
        // 4C99887E, with the cursor behind the paste at 2 + 5 = 7.
        QMetaObject::invokeMethod(field, "select", Q_ARG(int, 2), Q_ARG(int, 4));
        QTest::keyClick(h.window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->property("text").toString(), QString("4C99887E"));
        QCOMPARE(field->property("cursorPosition").toInt(), 7);
        QCOMPARE(PageHarness::accessibleName(field), h.state->t("vote_code"));
        auto *open = h.find("openCode");
        QCOMPARE(PageHarness::accessibleName(open), h.state->t("open_code"));
    }

    void pageLookUpFailureIsAToast()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[]}"));
        // The toast has to show the message of the 404 answer itself, not a general text for
        // failed requests.
        h.server.script("find",
                        Reply::json("{\"success\":false,\"message\":\"No award or election has the code ABC.\"}", 404));
        QVERIFY(h.open(pageUrl));
        QQuickItem *field = nullptr;
        // The assignment sits inside the polled expression, which is evaluated again until the
        // field exists; field then points to it.
        QTRY_VERIFY(field = h.find("codeField"));
        field->forceActiveFocus();
        typeText(h.window.get(), "abc");
        // Return in the field starts the look-up just as the button does.
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_VERIFY(h.toastShown());
        QVERIFY(!h.toastOk());
        QCOMPARE(h.toastText(), QString("No award or election has the code ABC."));
        QCOMPARE(field->property("text").toString(), QString("ABC"));
        // Starting the look-up took the focus from the field, and the failure does not give it
        // back.
        QVERIFY(!field->hasActiveFocus());
    }

    void pageMembersOnlyDialog()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[]}"));
        h.server.script("find",
                        Reply::json("{\"success\":true,\"kind\":\"election\",\"id\":4,\"name\":\"Chama cha Walimu\"}"));
        QVERIFY(h.open(pageUrl));
        QQuickItem *field = nullptr;
        QTRY_VERIFY(field = h.find("codeField"));
        field->forceActiveFocus();
        typeText(h.window.get(), "b7a2c9");
        h.click(h.find("openCode"));
        QObject *dialog = h.page()->property("dialog").value<QObject *>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QString("Chama cha Walimu"));
        QVERIFY(h.visibleTexts().contains(h.state->t("private_room")));
        QVERIFY(!h.page()->property("screen").value<VoteScreen *>()->fieldFocusable());
        // The field follows fieldFocusable() in both properties, so neither a click nor Tab can
        // bring the focus into it behind the dialog.
        QVERIFY(!field->property("activeFocusOnPress").toBool());
        QVERIFY(!field->property("activeFocusOnTab").toBool());

        // The dialog is known here only as a QObject, so its signal has to be named by its text
        // form.
        QSignalSpy closedSpy(dialog, SIGNAL(closed()));
        // Cancel: the dialog goes, the tab stays as it was.
        h.click(h.find("dialogCancel"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(closedSpy.size(), 1);
        // The tab's page is at depth 2, so cancelling has pushed nothing; the login page makes it
        // 3 further down.
        QCOMPARE(h.depth(), 2);
        QCOMPARE(field->property("text").toString(), QString("B7A2C9"));
        // 400 ms after the dialog closed, the field can take the focus again.
        QTRY_VERIFY(h.page()->property("screen").value<VoteScreen *>()->fieldFocusable());
        QVERIFY(field->property("activeFocusOnPress").toBool());
        h.click(field);
        QVERIFY(field->hasActiveFocus());

        // Log in: the dialog goes and the login screen is pushed.
        h.click(h.find("openCode"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        h.click(h.find("dialogLogin"));
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->objectName(), QString("loginPage"));
        // The keyboard goes on in the login page (from its first field), not in the covered tab or the
        // closed dialog.
        QVERIFY(h.settled());
        QTRY_VERIFY(h.page()->property("screen").value<VoteScreen *>()->fieldFocusable()); // past the refocus delay
        // Pressed only after the refocus delay, so a tab that took the focus back at its end would
        // be noticed here.
        QTest::keyClick(h.window.get(), Qt::Key_Tab);
        QQuickItem *focus = h.window->activeFocusItem();
        QVERIFY(focus && h.top()->isAncestorOf(focus));
        // The focus began in the first field of the login page, and one Tab moves it on to the
        // password.
        QCOMPARE(PageHarness::accessibleName(focus), QString("Password"));
    }

    void pageVoterCardAndLiveCards()
    {
        PageHarness h;
        h.state->setLang("en");
        signIn(h, publicVoter);
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[{\"kind\":\"award\",\"id\":12,"
                                            "\"title\":\"Tuzo za Muziki\",\"count\":3}]}"));
        // The award page only has to open with the right id, so its own request may fail.
        h.server.script("award", Reply::json("{\"success\":false,\"message\":\"later\"}", 500));
        QVERIFY(h.open(pageUrl));
        QQuickItem *mine = nullptr;
        QTRY_VERIFY(mine = h.find("mineCard"));
        QVERIFY(PageHarness::shown(mine));
        // The one entry in voting_now is enough to hide the note that nothing is open.
        QVERIFY(!PageHarness::shown(h.find("nothingOpen")));
        QVERIFY(h.visibleTexts().contains("Tuzo za Muziki"));
        h.click(mine);
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->property("awardId").toString(), QString("12"));
    }
};

QTEST_MAIN(TestVoteTab)
#include "tst_vote_tab.moc"
