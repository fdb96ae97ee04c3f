/*
 * Drives the voter's ballot screen and the results screen against a scripted server, and checks
 * what they show and which requests go out. Most tests alter a fixture, script it as the server's
 * answer, start the loader and wait, then read the map the screen offers. Ballot tests go on to
 * pick with choose() and send, either with send(), which is awaited, or with submit(), which is
 * not. Replies are scripted before the call that asks for them. Stored choices come from the
 * server's answer, while picks stay in the screen until a submission succeeds.
 */
#include "member_harness.h"
#include "round_trip.h"

#include "ui/common/loader.h"
#include "ui/voter_screens/results_screen.h"
#include "ui/voter_screens/voter_home.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace members_test;

namespace {

using Fields = QList<QPair<QString, QString>>;

// JSON objects are values, so the room is taken out, changed and put back. Changing the copy alone
// would leave the ballot as it was.
QJsonObject withPhase(QJsonObject ballot, const QString &phase)
{
    QJsonObject room = ballot.value("room").toObject();
    room.insert("phase", phase);
    ballot.insert("room", room);
    return ballot;
}

// The ballot with every position's stored choice replaced.
QJsonObject withStored(QJsonObject ballot, const QList<QJsonValue> &choices)
{
    QJsonArray positions = ballot.value("positions").toArray();
    for (int i = 0; i < positions.size(); ++i) {
        QJsonObject position = positions[i].toObject();
        // value(i) gives a null JSON value when the list is too short, so the positions beyond it
        // become unanswered.
        position.insert("my_choice", choices.value(i));
        positions[i] = position;
    }
    ballot.insert("positions", positions);
    return ballot;
}

// The caller deletes the returned screen, and does so while its harness still exists.
VoterHome *loadedHome(Harness &h, const QJsonObject &ballot)
{
    h.server.script("ballot", json(ballot));
    auto *home = h.make<VoterHome>("VoterHome");
    home->loader()->begin();
    // The QTRY macros return without a value and cannot be used in a function that returns a
    // pointer. After five seconds this only warns, and the caller's own checks then fail.
    if (!QTest::qWaitFor([&] { return home->loader()->hasResult(); }, 5000))
        qWarning("the ballot did not load");
    return home;
}

} // namespace

// Each test builds its own harness, so request counts start from zero. In the fixture, position 5
// has the stored choice 52 and position 7 has none, which is why many tests pick only for 7.
class TestVoterHome : public QObject
{
    Q_OBJECT

private slots:
    // What the ballot offers in each phase.
    void phases_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("voted");
        QTest::addColumn<bool>("emptyBallot");
        QTest::addColumn<bool>("changeVotes");
        QTest::addColumn<bool>("submit");
        QTest::addColumn<bool>("noPositions");
        QTest::addColumn<bool>("canPick");
        QTest::newRow("voting, voted") << QString("voting") << true << false << true << true << false << true;
        QTest::newRow("voting, not yet") << QString("voting") << false << false << false << true << false << true;
        // The wish to change votes depends on having voted and on the phase, so it shows even
        // here, while the submit button needs at least one position.
        QTest::newRow("voting, no positions") << QString("voting") << true << true << true << false << true << false;
        QTest::newRow("ended, voted") << QString("ended") << true << false << false << false << false << false;
        QTest::newRow("nomination") << QString("nomination") << false << false << false << false << false << false;
    }
    void phases()
    {
        QFETCH(QString, phase);
        QFETCH(bool, voted);
        QFETCH(bool, emptyBallot);
        Harness h;
        QJsonObject ballot = withPhase(fixture("ballot"), phase);
        ballot.insert("voted", voted);
        if (emptyBallot)
            ballot.remove("positions");
        VoterHome *home = loadedHome(h, ballot);

        // QTEST compares with the column of the given name in the current row, so these columns
        // need no QFETCH.
        const QVariantMap view = home->ballot();
        QTEST(view.value("showChangeVotes").toBool(), "changeVotes");
        QTEST(view.value("showSubmit").toBool(), "submit");
        QTEST(view.value("showNoPositions").toBool(), "noPositions");

        // The marks show the stored choice in every phase; a pick changes them only while voting.
        if (!emptyBallot)
            QCOMPARE(home->shownChoices().value("5").toLongLong(), 52);
        // Position 7 has no stored choice, so an ignored pick leaves it without an entry that
        // reads as a number, and the next comparison gets 0 and not 72.
        home->choose(7, 72);
        QFETCH(bool, canPick);
        QCOMPARE(home->shownChoices().value("7").toLongLong(), canPick ? 72 : 0);
        delete home;
    }

    void viewReadsTheAnswerWithDefaults()
    {
        Harness h;
        QJsonObject ballot = fixture("ballot");
        // A default QJsonValue is null, so the keys are present but empty. The view must read that
        // as no meeting and no decisions.
        ballot.insert("meeting", QJsonValue());
        ballot.insert("decisions", QJsonValue());
        QJsonArray positions = ballot.value("positions").toArray();
        positions.append(QJsonObject{{"id", 9}, {"name", "Mjumbe"}, {"candidates", QJsonValue()}});
        // An entry of the wrong type is left out without spoiling the rest: two positions from the
        // fixture and Mjumbe make the 3 expected below.
        positions.append("not a position");
        ballot.insert("positions", positions);
        VoterHome *home = loadedHome(h, ballot);

        const QVariantMap view = home->ballot();
        QVERIFY(!view.value("hasMeeting").toBool());
        QVERIFY(view.value("decisions").toList().isEmpty());
        const QVariantList shown = view.value("positions").toList();
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown.at(2).toMap().value("candidates").toList().isEmpty());
        // A choice is read out with its position.
        QCOMPARE(shown.at(0).toMap().value("candidates").toList().at(1).toMap().value("accessibleName").toString(),
                 QStringLiteral("Zuhura Kimaro, Mwenyekiti"));
        delete home;
    }

    // A position left unanswered stops the submission before anything is sent; so does a position
    // without candidates, which can never be answered.
    void incompleteBallotSendsNothing_data()
    {
        QTest::addColumn<bool>("emptyPosition");
        QTest::newRow("one position unanswered") << false;
        QTest::newRow("a position without candidates") << true;
    }
    void incompleteBallotSendsNothing()
    {
        QFETCH(bool, emptyPosition);
        Harness h;
        QJsonObject ballot = fixture("ballot");
        // In this case position 5 keeps its stored choice and 7 gets a pick, so the new position 9
        // is the only thing that can stop the submission.
        if (emptyPosition) {
            QJsonArray positions = ballot.value("positions").toArray();
            positions.append(QJsonObject{{"id", 9}, {"name", "Mjumbe"}, {"my_choice", QJsonValue()}});
            ballot.insert("positions", positions);
        }
        VoterHome *home = loadedHome(h, ballot);
        if (emptyPosition)
            home->choose(7, 71);

        // Waiting for send() to finish makes the next check sound, since no request can still be
        // on its way out from it.
        await(home->send());
        QVERIFY(h.server.requestsFor("voter/submit_vote").isEmpty());
        QVERIFY(h.toasts()->shown());
        QVERIFY(!h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Choose one candidate for each position."));
        QVERIFY(!home->busy());
        delete home;
    }

    // The fields go in ballot order; a pick made here wins over the stored choice. After success the
    // picks are dropped and the ballot comes again, showing what the service stored.
    void submitSendsPicksThenReloads()
    {
        Harness h;
        VoterHome *home = loadedHome(h, fixture("ballot"));
        // The stored choice for this position is 52, so seeing 51 afterwards shows that the pick
        // takes its place.
        home->choose(5, 51);
        home->choose(7, 73);
        QCOMPARE(home->shownChoices().value("5").toLongLong(), 51);

        h.server.script("voter/submit_vote", Reply::json("{\"success\":true,\"message\":\"Votes saved\"}"));
        // The second ballot is scripted before sending, because the reload follows the success
        // without another call from the test.
        h.server.script("ballot", json(withStored(fixture("ballot"), {51, 73})));
        QSignalSpy busy(home, &VoterHome::busyChanged);
        await(home->send());

        // A list of pairs and not a map, so the order of the fields is compared too.
        const Fields expected{
            {"election_id", "31"}, {"csrf_token", "session-token"}, {"position_5", "51"}, {"position_7", "73"}};
        QCOMPARE(h.formOf("voter/submit_vote"), expected);
        QCOMPARE(h.server.requestsFor("voter/submit_vote").at(0).method, QByteArray("POST"));
        // One change when sending starts and one when it ends.
        QCOMPARE(busy.count(), 2);
        QVERIFY(!home->busy());
        QVERIFY(h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Votes saved"));
        // With the picks gone, the marks checked after the reload can come only from the service's
        // new answer.
        QVERIFY(home->choices().isEmpty());

        // The first request was made by loadedHome, the second is the reload.
        QTRY_COMPARE(h.server.requestsFor("ballot").size(), 2);
        QTRY_VERIFY(home->loader()->hasResult());
        QCOMPARE(home->shownChoices().value("5").toLongLong(), 51);
        QCOMPARE(home->shownChoices().value("7").toLongLong(), 73);
        delete home;
    }

    void storedChoicesAreSentUnchanged()
    {
        Harness h;
        VoterHome *home = loadedHome(h, withStored(fixture("ballot"), {52, 72}));
        h.server.script("voter/submit_vote", Reply::json("{\"success\":true,\"message\":\"ok\"}"));
        await(home->send());
        const Fields fields = h.formOf("voter/submit_vote");
        // mid(2) skips the election id and the token. The parentheses round the expected list stop
        // the macro from splitting it at its commas.
        QCOMPARE(fields.mid(2), (Fields{{"position_5", "52"}, {"position_7", "72"}}));
        delete home;
    }

    // A refusal is shown as an error and keeps the picks, so that the member can send again at once.
    void refusalKeepsThePicks()
    {
        Harness h;
        VoterHome *home = loadedHome(h, fixture("ballot"));
        home->choose(7, 71);
        // The refusal comes with status 403, and the text shown must still be the message from its
        // body.
        h.server.script("voter/submit_vote", Reply::json("{\"success\":false,\"message\":\"Voting is closed.\"}", 403));
        await(home->send());
        QVERIFY(!h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Voting is closed."));
        QCOMPARE(home->choices().value(7), 71);
        QVERIFY(!home->busy());
        // Only the first load is counted: a refusal does not fetch the ballot again, which could
        // have replaced what the member sees.
        QCOMPARE(h.server.requestsFor("ballot").size(), 1);
        delete home;
    }

    void secondSubmitWhileBusyIsIgnored()
    {
        Harness h;
        VoterHome *home = loadedHome(h, fixture("ballot"));
        home->choose(7, 71);
        Reply slow = Reply::json("{\"success\":true,\"message\":\"ok\"}");
        // The delay keeps the first submission under way while the second is tried.
        slow.delayMs = 300;
        h.server.script("voter/submit_vote", slow);
        home->submit();
        // Checked without waiting: busy must be set before submit() returns, or a quick second
        // press could get through.
        QVERIFY(home->busy());
        home->submit();
        QTRY_VERIFY(!home->busy());
        QCOMPARE(h.server.requestsFor("voter/submit_vote").size(), 1);
        delete home;
    }

    // The screen goes away while its ballot is being sent: the reply changes nothing and shows nothing.
    void screenGoneDuringSubmit()
    {
        Harness h;
        // QPointer becomes null when the screen is deleted, so no dangling pointer is left behind.
        QPointer<VoterHome> home = loadedHome(h, fixture("ballot"));
        home->choose(7, 71);
        Reply slow = Reply::json("{\"success\":true,\"message\":\"Votes saved\"}");
        slow.delayMs = 200;
        h.server.script("voter/submit_vote", slow);
        home->submit();
        // The request must have reached the server before the screen is deleted, otherwise the
        // test might never have a reply in flight.
        QTRY_COMPARE(h.server.requestsFor("voter/submit_vote").size(), 1);
        const int sent = h.server.repliesSent();
        delete home.data();
        // The answer went out, and a call sent after it comes back after the client has read it.
        QTRY_COMPARE(h.server.repliesSent(), sent + 1);
        roundTrip(*h.state, h.server);
        QVERIFY(!h.toasts()->shown());
        // A successful submission normally reloads the ballot. With the screen gone, the count
        // stays at the first load.
        QCOMPARE(h.server.requestsFor("ballot").size(), 1);
    }

    // The winner mark: only with final results, only the first candidate, only with votes.
    void resultsWinner_data()
    {
        QTest::addColumn<bool>("final");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QList<bool>>("firstWins"); // per position
        // The second position gets false although the results are final, because its first
        // candidate has no votes.
        QTest::newRow("final") << true << true << QList<bool>{true, false};
        QTest::newRow("not final") << false << true << QList<bool>{false, false};
        QTest::newRow("hidden") << true << false << QList<bool>{};
    }
    void resultsWinner()
    {
        QFETCH(bool, final);
        QFETCH(bool, visible);
        QFETCH(QList<bool>, firstWins);
        Harness h;
        QJsonObject answer = fixture("results");
        // Both flags are overwritten, so the row decides and not the values in the fixture.
        answer.insert("final", final);
        answer.insert("visible", visible);
        h.server.script("results", json(answer));
        auto *screen = h.make<ResultsScreen>("ResultsScreen");
        screen->loader()->begin();
        QTRY_VERIFY(screen->loader()->hasResult());

        const QVariantMap results = screen->results();
        QCOMPARE(results.value("room").toMap().value("code").toString(), QStringLiteral("B7A2C9"));
        QCOMPARE(results.value("visible").toBool(), visible);
        const QVariantList positions = results.value("positions").toList();
        // The hidden answer still contains the fixture's three positions, so it is the screen that
        // leaves them out.
        QCOMPARE(positions.size(), visible ? 3 : 0);
        // Hidden results also give an empty list, but they must not be presented as an election
        // without positions.
        QVERIFY(!results.value("showNoPositions").toBool());
        // Runs over the expected values, of which there are two, so the third position, which has
        // no candidates to index, is not touched. For hidden results the loop does not run.
        for (int p = 0; p < firstWins.size(); ++p) {
            const QVariantList candidates = positions.at(p).toMap().value("candidates").toList();
            QCOMPARE(candidates.at(0).toMap().value("winner").toBool(), firstWins.at(p));
            // Equal votes do not make a second winner.
            QVERIFY(!candidates.at(1).toMap().value("winner").toBool());
        }
        if (visible) {
            // Missing numbers read as 0; a position without candidates has none.
            const QVariantMap missing = positions.at(1).toMap().value("candidates").toList().at(1).toMap();
            QCOMPARE(missing.value("percent").toDouble(), 0.0);
            QCOMPARE(missing.value("votes").toLongLong(), 0);
            QVERIFY(positions.at(2).toMap().value("candidates").toList().isEmpty());
        }
        delete screen;
    }
};

QTEST_MAIN(TestVoterHome)
#include "tst_voter_home.moc"
