// The members' screens against the stand-in service: a member sends and then changes the ballot, checks
// in to the live meeting and votes for herself and for a member whose proxy she holds, answers a members'
// decision, answers a public decision by SMS code, and reads the results.
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/decision_screen/decision_screen.h"
#include "ui/member_meeting_screen/member_meeting_screen.h"
#include "ui/voter_screens/results_screen.h"
#include "ui/voter_screens/voter_home.h"

#include <QJsonArray>
#include <QTest>

namespace {

using Session = SandboxSession;

// Reads the ballot afresh at each call, so a call made after a reload gives the new positions. A
// missing key yields an empty list instead of an error, which is why the first test checks for 5
// positions before it takes first() of anything.
QVariantList positionsOf(VoterHome *home)
{
    return home->ballot().value(QStringLiteral("positions")).toList();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so every slot talks to a service
// of its own. The exact request counts and the "not voted yet" checks rest on that: a ballot sent
// in one slot must not be there in the next.
class TestMembersFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    // A failed check here makes Qt Test skip the slot itself, so no session is opened against a
    // service that did not come up.
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    // Runs after the slot has returned, when its local sessions and screens are already destroyed,
    // so the service outlives its clients.
    void cleanup() { m_sandbox.reset(); }

    // Follows one ballot through three sends: an incomplete one that is stopped, a full one, and
    // one with a single pick changed. What the service holds is judged from the ballot as loaded
    // again, not from the picks made on the screen.
    void ballotIsSentThenChanged()
    {
        Session amina(m_sandbox->baseUrl(), QStringLiteral("0712345678"));
        QCOMPARE(amina.state->type(), QStringLiteral("voter"));
        // Declared after the session, so destroyed before it. The other screens held this way
        // depend on the same order.
        std::unique_ptr<VoterHome> home(amina.loaded<VoterHome>("VoterHome {}"));
        QVERIFY(!home->loader()->error());
        const QVariantMap ballot = home->ballot();
        QVERIFY(ballot.value("voting").toBool());
        QVERIFY(ballot.value("hasMeeting").toBool());
        QCOMPARE(ballot.value("meetingTitle").toString(), QStringLiteral("Mkutano Mkuu wa Mwaka 2025"));
        QVERIFY(!ballot.value("showChangeVotes").toBool());
        QCOMPARE(ballot.value("decisions").toList().size(), 3);
        const QVariantList positions = positionsOf(home.get());
        QCOMPARE(positions.size(), 5);
        QVERIFY(home->shownChoices().isEmpty());

        // Nothing goes out until every position has a candidate.
        await(home->send());
        QCOMPARE(amina.toasts()->text(), QStringLiteral("Choose one candidate for each position."));
        // A count of zero shows that the screen itself stopped the incomplete ballot; the service
        // was never asked.
        QCOMPARE(m_sandbox->requestCount(QStringLiteral("voter/submit_vote")), 0);

        // Two different identifiers are in play: choose() takes the position's id, while
        // shownChoices() is keyed by the position's key. The map is built by key so that it can be
        // compared whole after the reload.
        QVariantMap first;
        for (const QVariant &p : positions) {
            const QVariantMap position = p.toMap();
            const qint64 candidate = position.value("candidates").toList().first().toMap().value("id").toLongLong();
            home->choose(position.value("id").toLongLong(), candidate);
            first.insert(position.value("key").toString(), candidate);
        }
        await(home->send());
        QVERIFY2(amina.toasts()->ok(), qPrintable(amina.toasts()->text()));
        // The finished send does not mean that the ballot has been read again. Having a result
        // alone would not tell either, as a load may still be running, so both conditions are
        // awaited.
        QTRY_VERIFY(home->loader()->hasResult() && !home->loader()->loading());
        // The local picks are gone, yet shownChoices() still equals what was sent, so the picks
        // shown now come from the stored ballot.
        QVERIFY(home->choices().isEmpty());
        QCOMPARE(home->shownChoices(), first);
        QVERIFY(home->ballot().value("showChangeVotes").toBool());
        // Kept to compare with the next toast: a changed ballot must be announced in other words
        // than a first one.
        const QString saved = amina.toasts()->text();

        // A changed pick for one position replaces the stored ballot.
        const QVariantMap chair = positionsOf(home.get()).first().toMap();
        // The first send took the first candidate of each position, so the last one is a different
        // pick as long as the position has two or more.
        const qint64 other = chair.value("candidates").toList().last().toMap().value("id").toLongLong();
        home->choose(chair.value("id").toLongLong(), other);
        // Only this position has a local pick now, since choices() was empty after the reload. The
        // send still goes through, so the rule that each position needs a candidate counts the
        // stored picks as well.
        await(home->send());
        QVERIFY2(amina.toasts()->ok(), qPrintable(amina.toasts()->text()));
        QVERIFY(amina.toasts()->text() != saved);
        QTRY_VERIFY(home->loader()->hasResult() && !home->loader()->loading());
        QCOMPARE(home->shownChoices().value(chair.value("key").toString()).toLongLong(), other);
        // One request for each of the two accepted sends; the incomplete attempt added none.
        QCOMPARE(m_sandbox->requestCount(QStringLiteral("voter/submit_vote")), 2);
    }

    // Check-in comes first because the motion offers neither buttons nor proxies to a member who
    // is not present. Then come her own vote and one proxy vote, each asked for and then
    // confirmed.
    void meetingCheckInAndVotes()
    {
        Session amina(m_sandbox->baseUrl(), QStringLiteral("0712345678"));
        std::unique_ptr<MemberMeetingScreen> meeting(amina.make<MemberMeetingScreen>("MemberMeetingScreen {}"));
        QTRY_VERIFY(meeting->hasData());
        QVariantMap view = meeting->view();
        QVERIFY(view.value("hasMeeting").toBool());
        QVERIFY(!view.value("present").toBool());
        QCOMPARE(view.value("presentLine").toString(), QStringLiteral("10 present, 13 needed"));
        QVERIFY(!view.value("quorumMet").toBool());
        QCOMPARE(view.value("motion").toMap().value("shows").toString(), QStringLiteral("presentFirst"));
        QVERIFY(view.value("motion").toMap().value("proxies").toList().isEmpty());

        meeting->checkIn();
        QTRY_VERIFY(meeting->view().value("present").toBool());
        QVERIFY2(amina.toasts()->ok(), qPrintable(amina.toasts()->text()));
        // The map is a copy taken before check-in, so it has to be fetched again to show the new
        // state.
        view = meeting->view();
        // The line goes from 10 to 11 present while the quorum of 13 becomes met. The two proxies
        // checked below make up the difference: 11 + 2 = 13.
        QVERIFY(view.value("quorumMet").toBool());
        QCOMPARE(view.value("presentLine").toString(), QStringLiteral("11 present, 13 needed"));
        QVariantMap motion = view.value("motion").toMap();
        QCOMPARE(motion.value("shows").toString(), QStringLiteral("buttons"));
        const QVariantList proxies = motion.value("proxies").toList();
        QCOMPARE(proxies.size(), 2);

        // Voting takes two calls: askVote() sets the pending choice and confirmVote() sends it.
        // Waiting for "voted" before the proxy vote keeps the two requests apart.
        meeting->askVote(QStringLiteral("yes"));
        meeting->confirmVote();
        QTRY_COMPARE(meeting->view().value("motion").toMap().value("shows").toString(), QStringLiteral("voted"));
        QVERIFY2(amina.toasts()->ok(), qPrintable(amina.toasts()->text()));

        const QString juma = proxies.first().toMap().value("id").toString();
        meeting->askProxyVote(juma, QStringLiteral("no"));
        meeting->confirmVote();
        // With two proxies, first and last are the two different members. One must be marked as
        // voted and the other not, so a proxy vote counts for the named member alone.
        QTRY_VERIFY(
            meeting->view().value("motion").toMap().value("proxies").toList().first().toMap().value("voted").toBool());
        QVERIFY(
            !meeting->view().value("motion").toMap().value("proxies").toList().last().toMap().value("voted").toBool());

        // A second own vote is not offered any more.
        meeting->askVote(QStringLiteral("no"));
        // An invalid variant means that nothing waits for confirmation. The name must stay in step
        // with the screen's property, because QObject also returns an invalid variant for a name
        // it does not know.
        QVERIFY(!meeting->property("pending").isValid());
        // The three are the check-in, her own vote and the proxy vote. The second own vote, asked
        // for but not taken up, sent nothing.
        QCOMPARE(m_sandbox->requestCount(QStringLiteral("voter/meeting")), 3);
    }

    // Answers a decision found on the ballot and then closes its screen, to see that the ballot
    // behind it refreshes without being told to.
    void membersDecisionFromTheBallot()
    {
        Session amina(m_sandbox->baseUrl(), QStringLiteral("0712345678"));
        std::unique_ptr<VoterHome> home(amina.loaded<VoterHome>("VoterHome {}"));
        // Found by the start of its question, so the test does not depend on the id the service
        // gives. It stays empty when nothing matches, which the check after the loop catches.
        QString id;
        for (const QVariant &d : home->ballot().value("decisions").toList()) {
            if (d.toMap().value("question").toString().startsWith(QStringLiteral("Safari")))
                id = d.toMap().value("id").toString();
        }
        QVERIFY(!id.isEmpty());

        // Opened from the ballot, as its page does: the ballot loads again by itself when it goes.
        std::unique_ptr<DecisionScreen> decision(
            amina.loaded<DecisionScreen>("DecisionScreen { d: \"" + id.toUtf8() + "\" }"));
        home->reloadWhenClosed(decision.get());
        // Taken after both screens have loaded, so the one extra request expected later can only
        // follow from what happens after this point.
        const int ballotLoads = m_sandbox->requestCount(QStringLiteral("ballot"));
        QVariantMap view = decision->view();
        QVERIFY(view.value("member").toBool());
        QVERIFY(view.value("showAnswer").toBool());
        QCOMPARE(view.value("results").toString(), QStringLiteral("bars"));
        const QVariantMap option = view.value("options").toList().at(1).toMap();
        decision->select(option.value("id").toLongLong());
        decision->vote();
        QTRY_VERIFY(!decision->busy());
        QVERIFY2(amina.toasts()->ok(), qPrintable(amina.toasts()->text()));
        // The end of busy() covers the sending; her own vote appears once the decision has been
        // read again, hence a second wait.
        QTRY_VERIFY(decision->view().value("hasMyVote").toBool());
        QCOMPARE(decision->view().value("myVoteLine").toString(),
                 QStringLiteral("Your vote has been recorded: ") + option.value("label").toString());
        QVERIFY(!decision->view().value("showAnswer").toBool());

        // Back on the ballot, the answered decision no longer waits.
        decision.reset();
        QTRY_COMPARE(m_sandbox->requestCount(QStringLiteral("ballot")), ballotLoads + 1);
        // The count rises when the request reaches the service, before its answer is on the
        // screen. Reading the decisions without this wait could still give the old list of 3.
        QTRY_VERIFY(home->loader()->inFlight() == 0);
        QCOMPARE(home->ballot().value("decisions").toList().size(), 2);
    }

    // Runs without a login: the phone number and the code sent to it stand in for an account. The
    // first code is left to expire, the second is used.
    void publicDecisionBySmsCode()
    {
        Session guest(m_sandbox->baseUrl());
        const QJsonObject home = await(guest.state->api().get(QStringLiteral("home")));
        QString id;
        for (const QJsonValue &item : home.value("voting_now").toArray()) {
            // Going through a variant gives the id as text whether the JSON holds it as a number
            // or as a string.
            if (item.toObject().value("title").toString().startsWith(QStringLiteral("Tuwe na mkutano")))
                id = item.toObject().value("id").toVariant().toString();
        }
        QVERIFY(!id.isEmpty());

        std::unique_ptr<DecisionScreen> decision(
            guest.loaded<DecisionScreen>("DecisionScreen { d: \"" + id.toUtf8() + "\" }"));
        QVERIFY(!decision->view().value("member").toBool());
        QCOMPARE(decision->view().value("results").toString(), QStringLiteral("hidden"));
        const QVariantList options = decision->view().value("options").toList();
        const QString phone = QStringLiteral("0788123456");
        decision->setPhone(phone);
        decision->select(options.at(0).toMap().value("id").toLongLong());
        decision->sendCode();
        QTRY_VERIFY(decision->codeStep());
        QVERIFY(decision->noticeGood());

        // A code that has run out sends the member back to the phone step.
        m_sandbox->advanceClock(601);
        // The code is the right one, read from the SMS, so its age is the only reason for the
        // refusal. Moving the service's clock spares the test the real wait.
        decision->setCode(m_sandbox->smsCode(phone));
        decision->confirmCode();
        QTRY_VERIFY(!decision->busy());
        QVERIFY(!decision->codeStep());
        QVERIFY(!decision->noticeGood());

        // Neither the phone nor the option is set again: both survive the return to the phone
        // step. Only the code is new and must be read again.
        decision->sendCode();
        QTRY_VERIFY(decision->codeStep());
        const QString code = m_sandbox->smsCode(phone);
        QCOMPARE(code.size(), 6);
        // The answer may change before the code is confirmed.
        decision->select(options.at(2).toMap().value("id").toLongLong());
        decision->setCode(code);
        decision->confirmCode();
        QTRY_VERIFY(decision->view().value("hasMyVote").toBool());
        QVERIFY2(guest.toasts()->ok(), qPrintable(guest.toasts()->text()));
        // The label is that of option 2, not of option 0 chosen when the code was requested, so
        // the pick at confirmation is the one that counts.
        QCOMPARE(decision->view().value("myVoteLine").toString(),
                 QStringLiteral("Your vote has been recorded: ") + options.at(2).toMap().value("label").toString());
    }

    // Compares the same screen in two rooms, one still voting and one ended, because winners may
    // be marked only in the second.
    void results()
    {
        // The member's room: live results while voting, so no winner yet.
        Session amina(m_sandbox->baseUrl(), QStringLiteral("0712345678"));
        std::unique_ptr<ResultsScreen> live(amina.loaded<ResultsScreen>("ResultsScreen {}"));
        QVariantMap results = live->results();
        QVERIFY(results.value("visible").toBool());
        // Also keeps the loop below from passing on an empty list.
        QCOMPARE(results.value("positions").toList().size(), 5);
        for (const QVariant &position : results.value("positions").toList()) {
            for (const QVariant &candidate : position.toMap().value("candidates").toList())
                QVERIFY(!candidate.toMap().value("winner").toBool());
        }

        // An election that has ended: the leader of each position wins.
        Session neema(m_sandbox->baseUrl(), QStringLiteral("neema@example.com"));
        std::unique_ptr<ResultsScreen> ended(neema.loaded<ResultsScreen>("ResultsScreen {}"));
        results = ended->results();
        QCOMPARE(results.value("room").toMap().value("code").toString(), QStringLiteral("E1EC7A"));
        const QVariantList positions = results.value("positions").toList();
        QCOMPARE(positions.size(), 3);
        for (const QVariant &position : positions) {
            const QVariantList candidates = position.toMap().value("candidates").toList();
            // The leader must stand first, so this checks the order of the candidates as well as
            // the mark. The loop after it starts at 1 and allows no second winner in a position.
            QVERIFY(candidates.first().toMap().value("winner").toBool());
            for (int i = 1; i < candidates.size(); ++i)
                QVERIFY(!candidates.at(i).toMap().value("winner").toBool());
        }
    }
};

// Supplies main(). The moc file is included below it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestMembersFlow)
#include "tst_members_flow.moc"
