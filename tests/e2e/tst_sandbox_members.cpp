// A members' room on the stand-in service through the program's own client: the ballot, the form
// token, the live meeting with its quorum and proxies, and the results.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// The ballot's positions as (position id, candidate ids).
QList<QPair<qint64, QList<qint64>>> positionsOf(const QJsonObject &ballot)
{
    // Service order is kept for positions and for candidates, since the tests address candidates
    // by index. A missing "positions" array gives an empty list, not a failure.
    QList<QPair<qint64, QList<qint64>>> out;
    for (const QJsonValue &p : ballot.value("positions").toArray()) {
        QList<qint64> candidates;
        for (const QJsonValue &c : p.toObject().value("candidates").toArray())
            candidates.append(c.toObject().value("id").toInteger());
        out.append({p.toObject().value("id").toInteger(), candidates});
    }
    return out;
}

// A complete ballot: the candidate at `pick` (or the last one) for every position.
Params ballotFields(const QJsonObject &ballot, const QString &csrf, int pick)
{
    // Field order matters to ballotsTheServiceRefuses, which edits by index: 0 is the election, 1
    // the form token, and the positions start at 2 in ballot order.
    Params fields{
        {QStringLiteral("election_id"), QString::number(ballot.value("room").toObject().value("id").toInteger())},
        {QStringLiteral("csrf_token"), csrf}};
    // With two candidates, pick 0 sends the first and pick 1 or higher the second. The fallback
    // last() is evaluated even when `pick` is in range, so a position without candidates must not
    // reach this loop.
    for (const auto &[position, candidates] : positionsOf(ballot))
        fields.append(
            {QStringLiteral("position_%1").arg(position), QString::number(candidates.value(pick, candidates.last()))});
    return fields;
}

// Maps position id to the chosen candidate id, leaving out positions whose "my_choice" is null. An
// absent key is undefined rather than null and would be inserted as 0, so an empty result also
// shows that the service sent explicit nulls.
QHash<qint64, qint64> choicesOf(const QJsonObject &ballot)
{
    QHash<qint64, qint64> out;
    for (const QJsonValue &p : ballot.value("positions").toArray()) {
        if (!p.toObject().value("my_choice").isNull())
            out.insert(p.toObject().value("id").toInteger(), p.toObject().value("my_choice").toInteger());
    }
    return out;
}

// Keeps just the JSON body; status and message are dropped. A test that checks a refusal calls
// settle itself.
QJsonObject get(KelvoraApi &api, const QString &action)
{
    return settle(api.get(action)).value;
}

// Zero and the empty string mean "leave this field out". For example, a vote with motion 7 and
// "yes" but no member posts action, motion_id, choice and csrf_token, which counts as the member's
// own vote; a non-zero forMember adds for_member and casts a proxy vote.
Params meetingPost(const QString &csrf, const QString &action, qint64 motion = 0, const QString &choice = {},
                   qint64 forMember = 0)
{
    Params fields{{QStringLiteral("action"), action}};
    if (motion)
        fields.append({QStringLiteral("motion_id"), QString::number(motion)});
    if (!choice.isEmpty())
        fields.append({QStringLiteral("choice"), choice});
    if (forMember)
        fields.append({QStringLiteral("for_member"), QString::number(forMember)});
    fields.append({QStringLiteral("csrf_token"), csrf});
    return fields;
}

} // namespace

// Each test function, and each data row, starts its own SandboxProcess, so votes and check-ins
// stored by one do not change the starting state another expects.
class TestSandboxMembers : public QObject
{
    Q_OBJECT

private slots:
    // Submits three times in one session: first candidates, second candidates, then the first
    // again through the page form. The ballot is read back after the first two, so the stored
    // choices are checked and not just the reply.
    void ballotIsSubmittedAndChanged()
    {
        // Declared before the client so that it is destroyed after it, and checked for readiness
        // before its base URL is used.
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        // The expected messages below are the English texts, so the language is set before any of
        // them is requested.
        api.setLang(QStringLiteral("en"));
        const QString csrf = logIn(api, QStringLiteral("amina@example.com")).value.value("csrf").toString();
        QVERIFY(!csrf.isEmpty());

        const QJsonObject ballot = get(api, QStringLiteral("ballot"));
        QCOMPARE(ballot.value("room").toObject().value("phase").toString(), QStringLiteral("voting"));
        // Comparing with QJsonValue(false) is stricter than toBool(): a missing "voted" key would
        // be undefined and fail here.
        QCOMPARE(ballot.value("voted"), QJsonValue(false));
        QVERIFY(choicesOf(ballot).isEmpty());
        QVERIFY(positionsOf(ballot).size() >= 2);
        QCOMPARE(ballot.value("meeting").toObject().value("title").toString(),
                 QStringLiteral("Mkutano Mkuu wa Mwaka 2025"));
        QVERIFY(!ballot.value("decisions").toArray().isEmpty());

        const auto first = settle(api.form(QStringLiteral("voter/submit_vote"), ballotFields(ballot, csrf, 0)));
        QVERIFY2(first.ok(), qPrintable(first.message()));
        QCOMPARE(first.value.value("message").toString(), QStringLiteral("Your votes have been saved."));
        const QJsonObject stored = get(api, QStringLiteral("ballot"));
        QCOMPARE(stored.value("voted"), QJsonValue(true));
        // Pick 0 was posted for every position, so each stored choice has to be the first
        // candidate in the list.
        for (const auto &[position, candidates] : positionsOf(stored))
            QCOMPARE(choicesOf(stored).value(position), candidates.first());

        // Reuses the ballot and token fetched before the first submission, so this also checks
        // that a token survives a successful post. The different message shows that the earlier
        // votes were replaced.
        const auto changed = settle(api.form(QStringLiteral("voter/submit_vote"), ballotFields(ballot, csrf, 1)));
        QVERIFY2(changed.ok(), qPrintable(changed.message()));
        QCOMPARE(changed.value.value("message").toString(), QStringLiteral("Your votes have been changed."));
        const QJsonObject again = get(api, QStringLiteral("ballot"));
        // value(1) has no fallback here, while ballotFields falls back to the last candidate. The
        // comparison therefore needs at least two candidates in every position.
        for (const auto &[position, candidates] : positionsOf(again))
            QCOMPARE(choicesOf(again).value(position), candidates.value(1));

        // The page form of the same post hands its outcome to "flash".
        const auto page = settle(api.page(QStringLiteral("voter/submit_vote"), ballotFields(ballot, csrf, 0)));
        // The page call yields the message text itself rather than a JSON object, and still says
        // "changed" because votes are already stored.
        QVERIFY2(page.ok(), qPrintable(page.message()));
        QCOMPARE(page.value, QStringLiteral("Your votes have been changed."));
    }

    // "change" is a keyword that the test turns into one edit of an otherwise valid ballot. Wrong
    // ballot contents expect 400; a foreign election or a bad token expects 403.
    void ballotsTheServiceRefuses_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // The edit removes the last field, so the position named in the message must be the
        // ballot's last one. The swap row below alters the first position and names that one
        // instead.
        QTest::newRow("a position left out") << "drop" << 400 << "Choose a candidate for Mjumbe wa Bodi.";
        QTest::newRow("candidate of another position")
            << "swap" << 400 << "That candidate is not standing for Mwenyekiti.";
        QTest::newRow("another election") << "election" << 403 << "This ballot belongs to another election.";
        QTest::newRow("no form token") << "no csrf" << 403
                                       << "The form token is missing. Reload the screen and try again.";
        QTest::newRow("wrong form token")
            << "bad csrf" << 403 << "The form token is wrong or has expired. Reload the screen and try again.";
        QTest::newRow("token of an earlier session")
            << "old csrf" << 403 << "The form token is wrong or has expired. Reload the screen and try again.";
    }

    // Builds a valid ballot, applies the row's single edit, and checks both the refusal and that
    // nothing was stored. A keyword matching no branch would post the valid ballot and fail on the
    // status.
    void ballotsTheServiceRefuses()
    {
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(QString, message);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        // Has to be read before logging in: the "old csrf" row needs a token from the guest
        // session, which the login then replaces.
        const QString guestCsrf = get(api, QStringLiteral("me")).value("csrf").toString();
        const QString csrf = logIn(api, QStringLiteral("0712345678")).value.value("csrf").toString();
        const QJsonObject ballot = get(api, QStringLiteral("ballot"));
        Params fields = ballotFields(ballot, csrf, 0);
        // With two positions the fields are election, token, first position, second position.
        // "swap" gives index 2 the candidate from index 3, so it needs at least two positions;
        // "drop" leaves the second position unanswered.
        if (change == QLatin1String("drop"))
            fields.removeLast();
        else if (change == QLatin1String("swap"))
            fields[2].second = fields[3].second;
        else if (change == QLatin1String("election"))
            fields[0].second = QStringLiteral("2");
        else if (change == QLatin1String("no csrf"))
            fields.removeAt(1);
        else if (change == QLatin1String("bad csrf"))
            fields[1].second = QStringLiteral("0123456789abcdef");
        else if (change == QLatin1String("old csrf"))
            fields[1].second = guestCsrf;

        const auto refused = settle(api.form(QStringLiteral("voter/submit_vote"), fields));
        QCOMPARE(refused.status(), status);
        QCOMPARE(refused.message(), message);
        // The sandbox started without a vote for this member, so false here means that no part of
        // the refused ballot was saved, not even its valid positions.
        QCOMPARE(get(api, QStringLiteral("ballot")).value("voted"), QJsonValue(false));
    }

    // The order of steps is the point: voting is refused before check-in, check-in moves the
    // quorum, and only then do the member's own vote and a proxy vote go through.
    void meetingCheckInAndVotes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("amina@example.com")).ok());

        QJsonObject state = get(api, QStringLiteral("my_meeting"));
        const QString csrf = state.value("csrf").toString();
        QVERIFY(!csrf.isEmpty());
        QCOMPARE(state.value("present"), QJsonValue(false));
        // The whole object is compared, so an extra or missing key fails too. Here 10 present plus
        // 1 proxy make 11, short of 13.
        QCOMPARE(state.value("quorum").toObject(),
                 (QJsonObject{{"present", 10}, {"required", 13}, {"met", false}, {"proxies", 1}}));
        const QJsonObject motion = state.value("current").toObject();
        QCOMPARE(motion.value("status").toString(), QStringLiteral("open"));
        QCOMPARE(motion.value("mine"), QJsonValue(false));
        QVERIFY(!motion.contains("yes")); // totals stay secret while voting is open
        const qint64 motionId = motion.value("id").toInteger();
        const QJsonArray proxies = state.value("proxies").toArray();
        // Both entries are used by index further down, the first to vote for and the second to
        // stay untouched.
        QCOMPARE(proxies.size(), 2);
        const qint64 juma = proxies[0].toObject().value("id").toInteger();

        // Must come before the check-in, as the same post is accepted afterwards.
        const auto early = settle(api.form(QStringLiteral("voter/meeting"),
                                           meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("yes"))));
        QCOMPARE(early.status(), 403);
        QCOMPARE(early.message(), QStringLiteral("Check in first to vote."));

        const auto checkIn =
            settle(api.form(QStringLiteral("voter/meeting"), meetingPost(csrf, QStringLiteral("check_in"))));
        QVERIFY2(checkIn.ok(), qPrintable(checkIn.message()));
        QCOMPARE(checkIn.value.value("message").toString(), QStringLiteral("You are marked present."));
        state = get(api, QStringLiteral("my_meeting"));
        // The member's arrival counts more than once: present goes from 10 to 11, and the two
        // proxies she holds start to count, taking proxies from 1 to 3. The total of 14 passes 13.
        QCOMPARE(state.value("present"), QJsonValue(true));
        // 11 present and 3 members represented by a present holder meet the quorum of 13.
        QCOMPARE(state.value("quorum").toObject(),
                 (QJsonObject{{"present", 11}, {"required", 13}, {"met", true}, {"proxies", 3}}));

        QVERIFY(settle(api.form(QStringLiteral("voter/meeting"),
                                meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("yes"))))
                    .ok());
        // Unlike the ballot, a meeting vote cannot be changed: a second one on the same motion
        // gives 409 even with another choice.
        const auto twice = settle(api.form(QStringLiteral("voter/meeting"),
                                           meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("no"))));
        QCOMPARE(twice.status(), 409);
        // Same session and motion as the vote just refused, but for_member makes it a separate
        // vote, so the holder's own vote does not block it.
        const auto proxy =
            settle(api.form(QStringLiteral("voter/meeting"),
                            meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("abstain"), juma)));
        QVERIFY2(proxy.ok(), qPrintable(proxy.message()));
        QCOMPARE(proxy.value.value("message").toString(), QStringLiteral("Your vote for Juma Komba is in."));
        const auto notHeld =
            settle(api.form(QStringLiteral("voter/meeting"),
                            meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("yes"), 1)));
        QCOMPARE(notHeld.message(), QStringLiteral("You do not hold this member's proxy."));
        // The member has already voted, yet the expected status is 400 and not 409: an unknown
        // choice is reported ahead of the repeated vote.
        const auto badChoice =
            settle(api.form(QStringLiteral("voter/meeting"),
                            meetingPost(csrf, QStringLiteral("vote"), motionId, QStringLiteral("maybe"))));
        QCOMPARE(badChoice.status(), 400);

        state = get(api, QStringLiteral("my_meeting"));
        QCOMPARE(state.value("current").toObject().value("mine"), QJsonValue(true));
        // Each proxy has its own "voted" flag. Voting for the first one leaves the second open,
        // and the holder's own vote shows up separately as "mine".
        QCOMPARE(state.value("proxies").toArray()[0].toObject().value("voted"), QJsonValue(true));
        QCOMPARE(state.value("proxies").toArray()[1].toObject().value("voted"), QJsonValue(false));

        // Written out by hand because meetingPost always appends a token.
        const auto noToken =
            settle(api.form(QStringLiteral("voter/meeting"), {{QStringLiteral("action"), QStringLiteral("check_in")}}));
        QCOMPARE(noToken.status(), 403);
    }

    // The mirror case of the previous test: this member is represented by someone else, and
    // arriving in person must cancel that.
    void checkingInEndsTheProxyHeldForMe()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        const auto login = logIn(api, QStringLiteral("0754222333"));
        QString key;
        // This login answers with a list of choices, so the voter entry's key has to be posted to
        // "choose" before the meeting is requested.
        for (const QJsonValue &c : login.value.value("choices").toArray()) {
            if (c.toObject().value("type") == QJsonValue("voter"))
                key = c.toObject().value("key").toString();
        }
        QVERIFY(settle(api.post(QStringLiteral("choose"), {{QStringLiteral("key"), key}})).ok());

        QJsonObject state = get(api, QStringLiteral("my_meeting"));
        QCOMPARE(state.value("my_proxy").toString(), QStringLiteral("Baraka Mushi"));
        const auto checkIn = settle(api.form(QStringLiteral("voter/meeting"),
                                             meetingPost(state.value("csrf").toString(), QStringLiteral("check_in"))));
        QCOMPARE(checkIn.value.value("message").toString(),
                 QStringLiteral("You are marked present. The proxy held by Baraka Mushi has ended."));
        // Read again because the earlier state predates the check-in. "my_proxy" must now be an
        // explicit null; a missing key would not pass isNull().
        state = get(api, QStringLiteral("my_meeting"));
        QVERIFY(state.value("my_proxy").isNull());
        // Present in person now, no longer by proxy.
        QCOMPARE(state.value("quorum").toObject().value("present").toInt(), 11);
        // Against the 10 present and 1 proxy that meetingCheckInAndVotes starts from, this member
        // moves from one count to the other. The total stays 11, so nobody is counted twice.
        QCOMPARE(state.value("quorum").toObject().value("proxies").toInt(), 0);
    }

    // Asks for the same action as four different callers in turn. The order matters, since
    // greeting and logging in change what the one client is allowed to see.
    void resultsFollowTheRoom()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        // Without a session the answer is 401; after the greeting there is a guest session, and
        // the refusal becomes 403.
        QCOMPARE(settle(api.get(QStringLiteral("results"))).status(), 401);
        QVERIFY(greet(api));
        QCOMPARE(settle(api.get(QStringLiteral("results"))).status(), 403);

        // Live results while voting: visible, not final; percentages add up per position.
        QVERIFY(logIn(api, QStringLiteral("mussa@example.com")).ok());
        QJsonObject results = get(api, QStringLiteral("results"));
        QCOMPARE(results.value("visible"), QJsonValue(true));
        QCOMPARE(results.value("final"), QJsonValue(false));
        const QJsonArray positions = results.value("positions").toArray();
        QVERIFY(!positions.isEmpty());
        for (const QJsonValue &p : positions) {
            double sum = 0;
            // Starts at the largest value so that the first candidate passes, and is reset for
            // each position because the ordering holds only within one. Equal vote counts are
            // allowed.
            qint64 previous = std::numeric_limits<qint64>::max();
            for (const QJsonValue &c : p.toObject().value("candidates").toArray()) {
                sum += c.toObject().value("percent").toDouble();
                QVERIFY(c.toObject().value("votes").toInteger() <= previous); // leader first
                previous = c.toObject().value("votes").toInteger();
            }
            // The tolerance absorbs rounding: three shares of 33.3 add up to 99.9. A position with
            // no candidates, or with every share at zero, would sum to 0 and fail.
            QVERIFY(qAbs(sum - 100) < 0.5);
        }

        // An ended election whose live results were off: final results.
        const auto neema = logIn(api, QStringLiteral("neema@example.com"));
        // Logs in on the same client without logging out, so the results that follow belong to
        // this member's election and not the previous one's.
        QVERIFY2(neema.ok(), qPrintable(neema.message()));
        results = get(api, QStringLiteral("results"));
        QCOMPARE(results.value("visible"), QJsonValue(true));
        QCOMPARE(results.value("final"), QJsonValue(true));
    }
};

// Runs the tests under QCoreApplication, which supplies an event loop without needing a display.
// The moc include after it is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestSandboxMembers)
#include "tst_sandbox_members.moc"
