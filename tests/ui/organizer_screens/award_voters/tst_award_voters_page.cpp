// The award's voters against a scripted service: chips that filter what was loaded, remind all for the
// list of the query asked for, an older query's answer that comes late never shown, the menus per state
// with their writes, and the add sheet that stays while its post runs.
#include "form_posts.h"
#include "page_harness.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/award_voters/award_voters_screen.h"

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/award_voters/AwardVotersScreenPage.qml");
// Spliced as it stands into the answer to "me", so it has to be a complete JSON object.
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

// The counts agree with the rows: 11, 12 and 14 are registered, 13 is pending and 12 has voted.
// Asha and Daudi are the registered ones who have not voted, which gives the 2 reminders expected
// below.
const QByteArray fourVoters =
    "{\"success\":true,\"csrf\":\"tok1\",\"counts\":{\"all\":4,\"registered\":3,\"pending\":1,\"voted\":1},"
    "\"voters\":[{\"id\":11,\"name\":\"Asha\",\"phone\":\"0712000001\",\"status\":\"registered\",\"voted\":false},"
    "{\"id\":12,\"name\":\"Baraka\",\"phone\":\"\",\"status\":\"registered\",\"voted\":true},"
    "{\"id\":13,\"name\":\"Chausiku\",\"phone\":\"0712000003\",\"status\":\"pending\",\"voted\":false},"
    "{\"id\":14,\"name\":\"Daudi\",\"phone\":\"0712000004\",\"status\":\"registered\",\"voted\":false}]}";
// The answer to the narrower search. It shares Daudi with the full list, but its counts and its
// reminders come to 1.
const QByteArray oneVoter =
    "{\"success\":true,\"csrf\":\"tok1\",\"counts\":{\"all\":1,\"registered\":1,\"pending\":0,\"voted\":0},"
    "\"voters\":[{\"id\":14,\"name\":\"Daudi\",\"phone\":\"0712000004\",\"status\":\"registered\",\"voted\":false}]}";

// Brings the page up signed in with the four voters loaded, so each test starts with one load sent
// and no writes.
struct Voters
{
    PageHarness h;
    AwardVotersScreen *screen = nullptr;

    Voters()
    {
        // The tests compare English texts, so the language is set before anything loads.
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + awardAccount + ",\"csrf\":\"c0\"}"));
        // Waited for, so that the account is in place before the page opens.
        await(h.state->refresh());
        // Opening the page loads the voters, so this answer must be scripted before h.open.
        h.server.script("voters", Reply::json(fourVoters));
        h.server.script("padmin/voters", Reply::json("{\"success\":true,\"message\":\"Done\"}"));
        if (!h.open(pageUrl))
            qWarning("the voters page did not open");
        screen = h.page() ? h.page()->property("screen").value<AwardVotersScreen *>() : nullptr;
        // The null check comes first, so the wait never touches a missing screen. A failure only
        // warns, and the test goes on to its own checks.
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the voters did not load");
    }
    QList<ScriptedServer::Request> loads() const { return h.server.requestsFor("voters"); }
    QList<ScriptedServer::Request> writes() const { return h.server.requestsFor("padmin/voters"); }
    // Calls a QML function of the page and returns the dialog or sheet it hands back, or null if
    // the result is no object. Arguments go in pairs: without a valid b, a is not passed either.
    QObject *call(const char *function, const QVariant &a = {}, const QVariant &b = {}) const
    {
        QVariant out;
        if (b.isValid())
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out));
        return out.value<QObject *>();
    }
    // Gives the menu keys of one row in their order. The row must already exist, as the result of
    // find is used unchecked.
    QStringList menuOf(const QString &id) const
    {
        QStringList keys;
        for (const QVariant &entry : h.find(QStringLiteral("voter_") + id)->property("menu").toList())
            keys << entry.toMap().value("key").toString();
        return keys;
    }
};

} // namespace

class TestAwardVotersPage : public QObject
{
    Q_OBJECT

private slots:
    void listChipsAndMenus()
    {
        Voters v;
        QTRY_VERIFY(PageHarness::shown(v.h.find("voter_11")));
        QStringList chips;
        for (const QVariant &chip : v.screen->chips())
            chips << chip.toMap().value("label").toString();
        QCOMPARE(chips, (QStringList{"All (4)", "Allowed (3)", "Blocked (1)", "Voted (1)"}));
        // The 2 are Asha and Daudi: Baraka has voted, and Chausiku is not registered yet.
        QCOMPARE(PageHarness::accessibleName(v.h.find("remindAll")),
                 QStringLiteral("Remind those who have not voted (2)"));
        // Asha can still be reminded or removed. Baraka, who has voted, can only be blocked, and
        // for the pending Chausiku allow_vote stands in place of block.
        QCOMPARE(v.menuOf("11"), (QStringList{"block", "remind", "remove"}));
        QCOMPARE(v.menuOf("12"), (QStringList{"block"}));
        QCOMPARE(v.menuOf("13"), (QStringList{"allow_vote", "remove"}));

        v.h.click(v.h.find("chip_pending"));
        QTRY_COMPARE(v.screen->rows()->count(), 1);
        // The reminders stay those of the whole answer.
        QCOMPARE(v.screen->remindCount(), 2);
        // The chip filters the rows already loaded, so the opening load is still the only one.
        QCOMPARE(v.loads().size(), 1);
        v.h.click(v.h.find("chip_voted"));
        QTRY_COMPARE(v.screen->rows()->count(), 1);
        // Pending and voted both leave one row, so it takes the name to tell which filter is on.
        QCOMPARE(v.screen->rows()->get(0).value("name").toString(), QStringLiteral("Baraka"));
    }

    // A search answered late for its older query is dropped; remind all waits for the list of the query
    // asked for and sends its ids.
    void searchAndRemindAll()
    {
        Voters v;
        Reply slow = Reply::json(fourVoters);
        slow.delayMs = 600;
        // Answers are given out in the order scripted: the search for "a" gets the slow full list,
        // the next one gets Daudi at once.
        v.h.server.script("voters", slow);
        v.h.server.script("voters", Reply::json(oneVoter));
        const int sentBefore = v.h.server.repliesSent();
        v.screen->search()->setText(QStringLiteral("a"));
        v.screen->search()->submit();
        // The first search must have reached the server before the second is sent, or the two
        // answers could go to the wrong queries.
        QTRY_COMPARE(v.loads().size(), 2);
        v.screen->search()->setText(QStringLiteral("  daudi "));
        v.screen->search()->submit();
        QTRY_COMPARE(v.loads().size(), 3);
        // Index 0 is the opening load and 1 the search for "a". The spaces typed around the name
        // are trimmed before sending.
        QCOMPARE(v.loads().at(2).query("q"), QStringLiteral("daudi"));
        QTRY_COMPARE(v.screen->rows()->count(), 1);
        QTRY_VERIFY(v.h.server.repliesSent() >= sentBefore + 2);
        // Both answers are out and nothing is in flight, so the late one has had its chance. Had
        // it been shown, the next check would find 4 rows instead of 1.
        QTRY_COMPARE(v.screen->loader()->inFlight(), 0);
        QCOMPARE(v.screen->rows()->count(), 1);
        QCOMPARE(v.screen->remindCount(), 1);

        QObject *dialog = v.call("remindAll");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(
            dialog->property("text").toString(),
            QStringLiteral("The 1 people who have not voted get a reminder SMS. Anyone reminded recently is skipped."));
        v.h.click(v.h.find("dialogConfirm"));
        QTRY_COMPARE(v.writes().size(), 1);
        // Only id 14 is sent, from the list now shown. The token is the tok1 of the voters answer,
        // not the c0 that came with the account.
        QCOMPARE(fieldsOf(v.writes().at(0)),
                 QStringLiteral("action=bulk_action&bulk_action=remind&voter_ids=14&csrf_token=tok1"));
    }

    void menuWrites()
    {
        Voters v;
        // Allowing a voter sends at once, with no question. It uses the same bulk form as the
        // reminders, with a single id and "verify" as its action.
        v.call("chosen", QStringLiteral("allow_vote"), QStringLiteral("13"));
        QTRY_COMPARE(v.writes().size(), 1);
        QCOMPARE(fieldsOf(v.writes().at(0)),
                 QStringLiteral("action=bulk_action&bulk_action=verify&voter_ids=13&csrf_token=tok1"));
        // The next choice is made only after the first write has finished.
        QTRY_VERIFY(!v.screen->busy());
        QObject *dialog = v.call("chosen", QStringLiteral("remove"), QStringLiteral("11"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("Remove Asha from the voters?"));
        v.h.click(v.h.find("dialogConfirm"));
        QTRY_COMPARE(v.writes().size(), 2);
        // Removal has an action of its own and names the voter in voter_id, unlike the bulk form
        // above.
        QCOMPARE(fieldsOf(v.writes().at(1)), QStringLiteral("action=delete_voter&voter_id=11&csrf_token=tok1"));
        // The opening load plus one reload after each of the two writes.
        QTRY_COMPARE(v.loads().size(), 3);
    }

    void addSheetStaysWhileItsPostRuns()
    {
        Voters v;
        QObject *sheet = v.call("add");
        QTRY_VERIFY(sheet->property("opened").toBool());
        // The spaces are there on purpose: the form checked at the end must carry the bare name.
        v.h.find("voterNameField")->setProperty("text", " Neema ");
        v.h.find("voterPhoneField")->setProperty("text", "0713999888");
        // Takes the place of the "Done" answer scripted by Voters, so the first post is refused.
        v.h.server.rescript("padmin/voters", Reply::json("{\"success\":false,\"message\":\"On the list\"}", 409));
        v.h.click(v.h.find("addVoterButton"));
        QTRY_COMPARE(v.h.find("voterSheetError")->property("text").toString(), QStringLiteral("On the list"));
        // A refusal leaves the sheet open with its fields filled, and the second post below sends
        // them without typing them again.
        QVERIFY(sheet->property("opened").toBool());

        Reply slow = Reply::json("{\"success\":true,\"message\":\"Neema added\"}");
        // Keeps the post running long enough for Escape to be pressed during it.
        slow.delayMs = 400;
        v.h.server.rescript("padmin/voters", slow);
        v.h.click(v.h.find("inviteSwitch"));
        v.h.click(v.h.find("addVoterButton"));
        // Escape only tests the rule once the post is under way, so busy is waited for first.
        QTRY_VERIFY(v.screen->busy());
        QTest::keyClick(v.h.window.get(), Qt::Key_Escape);
        QVERIFY(sheet->property("visible").toBool());
        // The sheet goes away by itself once the post has succeeded.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(v.writes().size(), 2);
        QCOMPARE(fieldsOf(v.writes().at(1)),
                 QStringLiteral("action=add_voter&csrf_token=tok1&name=Neema&phone=0713999888&email="));
        QTRY_COMPARE(v.h.toastText(), QStringLiteral("Neema added"));
        // The opening load and one reload after the voter was added. The refused post caused none.
        QTRY_COMPARE(v.loads().size(), 2);
    }
};

QTEST_MAIN(TestAwardVotersPage)
#include "tst_award_voters_page.moc"
