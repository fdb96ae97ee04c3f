/*
 * Runs DecisionScreen against a scripted server and checks both what it derives for display and
 * what it posts. Answers start from one fixture: decisionWith() overrides fields in it, and
 * shown() queues the result, creates the screen and waits for the first load. From there a test
 * queues further replies before the step that uses them, because loads and posts draw on one key.
 * Results are read from the view map, the notice, the toasts and the requests the server recorded.
 * The screen is deleted inside the test, while the harness it uses still exists.
 */
#include "member_harness.h"
#include "round_trip.h"

#include "ui/common/loader.h"
#include "ui/decision_screen/decision_screen.h"

#include <QJsonArray>
#include <QUrlQuery>

using namespace members_test;

namespace {

using Fields = QList<QPair<QString, QString>>;

// Overrides fields inside the nested "decision" object only; what lies beside it in the answer
// stays as in the fixture. A key the fixture lacks is added, so {"my_vote": 2} sets that one field
// and leaves the others alone.
QJsonObject decisionWith(const QJsonObject &changes)
{
    QJsonObject answer = fixture("decision");
    QJsonObject decision = answer.value("decision").toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        decision.insert(it.key(), it.value());
    // toObject() gave a copy, so the changed object has to be put back; without this the answer
    // would still hold the fixture's values.
    answer.insert("decision", decision);
    return answer;
}

// The caller owns the returned screen. A load that takes longer than 5 seconds only logs a warning
// and the screen is returned anyway, so the failure appears in the caller's own checks. `d` is
// pasted between double quotes in QML source, so it must not hold a quote or a backslash.
DecisionScreen *shown(Harness &h, const QJsonObject &answer, const QByteArray &d = "88")
{
    h.server.script("decision", json(answer));
    auto *screen = h.make<DecisionScreen>("DecisionScreen { d: \"" + d + "\" }");
    // The reply is queued before this call, so the request finds it waiting.
    screen->loader()->begin();
    if (!QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
        qWarning("the decision did not load");
    return screen;
}

// The app-API action "decision" and the answer form "decision?d=" share a key on the scripted server:
// loads are its GET requests, answers its POST requests, and their replies are queued in that order.
QList<ScriptedServer::Request> requestsOf(Harness &h, const QByteArray &method)
{
    // Filtering keeps the order of requestsFor(), which lastAnswer() relies on when it takes the
    // last entry.
    QList<ScriptedServer::Request> out;
    for (const auto &request : h.server.requestsFor("decision")) {
        if (request.method == method)
            out.append(request);
    }
    return out;
}

QList<ScriptedServer::Request> loads(Harness &h)
{
    return requestsOf(h, "GET");
}

QList<ScriptedServer::Request> answers(Harness &h)
{
    return requestsOf(h, "POST");
}

// The fields come back as a list of pairs, not a map, so a comparison also checks their order and
// catches a repeated or extra field. With nothing posted the list is empty, which makes the
// comparison fail instead of calling last() on an empty list.
Fields lastAnswer(Harness &h)
{
    const auto posted = answers(h);
    return posted.isEmpty() ? Fields() : ScriptedServer::Request::decodePairs(posted.last().body);
}

// Collects labels in bar order. A view without "bars" reads as an empty list, so hidden results
// and a tie both give no winners.
QStringList winners(const QVariantMap &view)
{
    QStringList out;
    for (const QVariant &bar : view.value("bars").toList()) {
        if (bar.toMap().value("winner").toBool())
            out.append(bar.toMap().value("label").toString());
    }
    return out;
}

} // namespace

// QTest runs the private slots in the order they are declared; a slot ending in _data supplies the
// rows for the slot of the same name.
class TestDecisionScreen : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithItsIdentifier()
    {
        Harness h;
        DecisionScreen *screen = shown(h, fixture("decision"), "88");
        QCOMPARE(h.server.requestsFor("decision").at(0).query("d"), QStringLiteral("88"));
        const QVariantMap view = screen->view();
        QCOMPARE(view.value("kindLine").toString(), QStringLiteral("DECISION"));
        QCOMPARE(view.value("stateLabel").toString(), QStringLiteral("Voting open"));
        QCOMPARE(view.value("stateTone").toString(), QStringLiteral("open"));
        QCOMPARE(view.value("audienceLabel").toString(), QStringLiteral("Anyone can vote"));
        QVERIFY(view.value("showAnswer").toBool());
        // Only checked for having some text, so the test does not depend on the wording. phone()
        // below is read before any setPhone(), so it is the value the screen starts with.
        QVERIFY(!view.value("timeLeft").toString().isEmpty());
        QCOMPARE(screen->phone(), QStringLiteral("0712345678"));
        delete screen;
    }

    // The sections a decision shows in each state.
    void sections_data()
    {
        // Each row changes the fixture as little as it can, so the difference between two rows
        // shows which field decides. The title follows the state alone: "Final result" once
        // closed, "Results so far" before that, even while the results are hidden.
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("winners");
        QTest::addColumn<bool>("tie");
        QTest::newRow("upcoming") << QJsonObject{{"state", "upcoming"}, {"results_visible", false}} << false
                                  << QString("hidden") << QString("Results so far") << QStringList{} << false;
        QTest::newRow("open, answered") << QJsonObject{{"my_vote", 2}} << false << QString("bars")
                                        << QString("Results so far") << QStringList{} << false;
        // A leader alone crowns nobody: while voting is open no bar is a winner. The same leader
        // with the state closed, two rows down, makes Zanzibar the winner.
        QTest::newRow("open, results so far") << QJsonObject{{"leader", "Zanzibar"}} << true << QString("bars")
                                              << QString("Results so far") << QStringList{} << false;
        // A total of 0 gives "none", which is distinct from "hidden": the results may be seen but
        // there is nothing to draw, and the member can still answer.
        QTest::newRow("open, no votes") << QJsonObject{{"total", 0}} << true << QString("none")
                                        << QString("Results so far") << QStringList{} << false;
        QTest::newRow("closed, winner") << QJsonObject{{"state", "closed"}, {"leader", "Zanzibar"}} << false
                                        << QString("bars") << QString("Final result") << QStringList{"Zanzibar"}
                                        << false;
        // The fixture's leader is left as it is here, and closing the decision then counts as a
        // tie.
        QTest::newRow("closed, tie") << QJsonObject{{"state", "closed"}} << false << QString("bars")
                                     << QString("Final result") << QStringList{} << true;
        // Hidden results also hide the tie: this row is the one above plus results_visible false,
        // and `tie` turns from true to false.
        QTest::newRow("closed, hidden") << QJsonObject{{"state", "closed"}, {"results_visible", false}} << false
                                        << QString("hidden") << QString("Final result") << QStringList{} << false;
    }
    void sections()
    {
        QFETCH(QJsonObject, changes);
        Harness h;
        DecisionScreen *screen = shown(h, decisionWith(changes));
        const QVariantMap view = screen->view();
        // The second argument of QTEST names the column holding the expected value, so it must
        // match a name given to addColumn().
        QTEST(view.value("showAnswer").toBool(), "answer");
        QTEST(view.value("results").toString(), "results");
        QTEST(view.value("resultsTitle").toString(), "title");
        QTEST(winners(view), "winners");
        QTEST(view.value("tie").toBool(), "tie");
        delete screen;
    }

    void upcomingShowsWhenItOpens()
    {
        Harness h;
        DecisionScreen *screen = shown(h, decisionWith({{"state", "upcoming"}, {"audience", "members"}}));
        const QVariantMap view = screen->view();
        QCOMPARE(view.value("stateTone").toString(), QStringLiteral("upcoming"));
        QCOMPARE(view.value("opensLine").toString(), QStringLiteral("Opens Mar 1, 2026 8:00 AM"));
        // No time left is shown before the opening; the opening line stands in for it.
        QCOMPARE(view.value("timeLeft").toString(), QString());
        QCOMPARE(view.value("audienceLabel").toString(), QStringLiteral("Members only"));
        delete screen;
    }

    void recordedAnswer_data()
    {
        QTest::addColumn<QJsonValue>("myVote");
        QTest::addColumn<QString>("line");
        QTest::newRow("matches") << QJsonValue(2) << QString("Your vote has been recorded: Arusha");
        // An id that no option has still counts as a vote: the line stays, with an empty name at
        // its end, and hasMyVote is true.
        QTest::newRow("matches no option") << QJsonValue(42) << QString("Your vote has been recorded: ");
        // A default QJsonValue is null, not undefined, so insert() stores the key with a null
        // value instead of removing it.
        QTest::newRow("none") << QJsonValue() << QString();
    }
    void recordedAnswer()
    {
        QFETCH(QJsonValue, myVote);
        Harness h;
        DecisionScreen *screen = shown(h, decisionWith({{"my_vote", myVote}}));
        QTEST(screen->view().value("myVoteLine").toString(), "line");
        QCOMPARE(screen->view().value("hasMyVote").toBool(), !myVote.isNull());
        delete screen;
    }

    // Every press without a chosen answer says so and sends nothing, in each step.
    void noOptionChosenSendsNothing()
    {
        Harness h;
        DecisionScreen *screen = shown(h, fixture("decision"));
        screen->sendCode();
        QCOMPARE(screen->notice().value_or(QString()), QStringLiteral("Choose one of the answers."));
        QVERIFY(!screen->noticeGood());
        screen->vote();
        screen->confirmCode();
        QVERIFY(answers(h).isEmpty());
        // The one load is the first one from shown(); a reload set off by any of the three presses
        // would make it 2.
        QCOMPARE(loads(h).size(), 1);
        delete screen;
    }

    // The SMS flow: send (not done) opens the code step with a green notice; a refused code with
    // `restart` goes back to the phone step; a good code reloads the decision, answered.
    void smsFlow()
    {
        Harness h;
        DecisionScreen *screen = shown(h, fixture("decision"));
        screen->select(1);
        screen->setPhone(QStringLiteral(" 0712 000111 "));
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":false,\"message\":\"Code sent\"}"));
        await(screen->answer("send"));
        // Spaces around the phone number are dropped and the one inside stays: " 0712 000111 " is
        // posted as "0712 000111". The identifier travels twice, in this body and in the address.
        QCOMPARE(
            lastAnswer(h),
            (Fields{{"d", "88"}, {"token", "tok-88"}, {"option", "1"}, {"action", "send"}, {"phone", "0712 000111"}}));
        QCOMPARE(answers(h).at(0).path, QStringLiteral("decision"));
        QCOMPARE(answers(h).at(0).rawQuery, QByteArray("d=88"));
        QVERIFY(screen->codeStep());
        QCOMPARE(screen->notice().value_or(QString()), QStringLiteral("Code sent"));
        QVERIFY(screen->noticeGood());

        // The member may change the answer between the steps; a refused code without `restart` keeps
        // the code step.
        screen->select(3);
        screen->setCode(QStringLiteral(" 111111 "));
        h.server.script("decision", Reply::json("{\"success\":false,\"message\":\"Wrong code\"}", 400));
        await(screen->answer("verify"));
        // The option is the one chosen now, 3, not the 1 sent with the phone number. The code is
        // trimmed, and the phone is not posted again.
        QCOMPARE(lastAnswer(h),
                 (Fields{{"d", "88"}, {"token", "tok-88"}, {"option", "3"}, {"action", "verify"}, {"code", "111111"}}));
        QVERIFY(screen->codeStep());
        QCOMPARE(screen->notice().value_or(QString()), QStringLiteral("Wrong code"));
        QVERIFY(!screen->noticeGood());

        // This reply fails with 400 like the one before; it is `restart` that takes the screen out
        // of the code step.
        h.server.script("decision",
                        Reply::json("{\"success\":false,\"message\":\"Code expired\",\"restart\":true}", 400));
        await(screen->answer("verify"));
        QVERIFY(!screen->codeStep());
        QCOMPARE(screen->notice().value_or(QString()), QStringLiteral("Code expired"));

        h.server.script("decision", Reply::json("{\"success\":true,\"done\":false,\"message\":\"Code sent\"}"));
        await(screen->answer("send"));
        QVERIFY(screen->codeStep());
        // Two replies are queued because one press causes two requests: the post takes the first,
        // and the reload that follows takes the second. In the other order the post would receive
        // the decision.
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":true,\"message\":\"Thank you\"}"));
        h.server.script("decision", json(decisionWith({{"my_vote", 3}})));
        screen->setCode(QStringLiteral("222222"));
        await(screen->answer("verify"));
        QVERIFY(!screen->codeStep());
        QVERIFY(h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Thank you"));
        // The reload is a request of its own, so its arrival is waited for first and its result
        // after that.
        QTRY_COMPARE(loads(h).size(), 2);
        QTRY_VERIFY(screen->loader()->hasResult());
        QCOMPARE(screen->view().value("myVoteLine").toString(), QStringLiteral("Your vote has been recorded: Mikumi"));
        QVERIFY(!screen->view().value("showAnswer").toBool());
        QVERIFY(!screen->busy());
        // Two sends and three verifies: the wrong code, the expired one and the good one.
        QCOMPARE(answers(h).size(), 5);
        delete screen;
    }

    void memberAnswersWithOnePress()
    {
        Harness h;
        DecisionScreen *screen = shown(h, decisionWith({{"logged_in_member", true}, {"audience", "members"}}));
        QVERIFY(screen->view().value("member").toBool());
        screen->select(2);
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":true,\"message\":\"Recorded\"}"));
        h.server.script("decision", json(decisionWith({{"my_vote", 2}})));
        screen->vote();
        // The screen is busy before vote() returns, so the second press below falls into the
        // running post and must add no request.
        QVERIFY(screen->busy());
        screen->vote();
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(answers(h).size(), 1);
        // A member's post has neither phone nor code; the action "member" takes the place of both
        // steps.
        QCOMPARE(lastAnswer(h), (Fields{{"d", "88"}, {"token", "tok-88"}, {"option", "2"}, {"action", "member"}}));
        QCOMPARE(h.toasts()->text(), QStringLiteral("Recorded"));
        QTRY_COMPARE(loads(h).size(), 2);
        delete screen;
    }

    // The identifier is a text from elsewhere: it reaches the address encoded, never as address syntax.
    void identifierIsEncodedInTheAddress()
    {
        Harness h;
        // Unencoded, "&x=1" would become a second parameter and "#" would cut off the rest as a
        // fragment.
        DecisionScreen *screen = shown(h, fixture("decision"), "8&x=1 #");
        QCOMPARE(h.server.requestsFor("decision").at(0).query("d"), QStringLiteral("8&x=1 #"));
        screen->select(1);
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":false,\"message\":\"sent\"}"));
        await(screen->answer("send"));
        QCOMPARE(answers(h).size(), 1);
        const auto post = answers(h).at(0);
        QCOMPARE(QUrlQuery(QString::fromLatin1(post.rawQuery)).queryItemValue("d", QUrl::FullyDecoded),
                 QStringLiteral("8&x=1 #"));
        // One item proves that the "&" did not split the query: a raw "d=8&x=1" would count as
        // two.
        QCOMPARE(QUrlQuery(QString::fromLatin1(post.rawQuery)).queryItems().size(), 1);
        QCOMPARE(lastAnswer(h).value(0), (QPair<QString, QString>("d", "8&x=1 #")));
        delete screen;
    }

    void shareOpensWhatsApp()
    {
        Harness h;
        DecisionScreen *screen = shown(h, fixture("decision"));
        screen->share();
        QCOMPARE(h.fakes.urls.opened.size(), 1);
        // The shared text is the title, a line break (%0A) and the decision's address. That
        // address has its own "?" and "=" encoded as %3F and %3D, so they stay part of the text.
        QCOMPARE(h.fakes.urls.opened.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral(
                     "https://wa.me/?text=Safari%20iwe%20wapi%3F%0Ahttps%3A%2F%2Fkura.example%2Fdecision%3Fd%3D88"));
        delete screen;
    }

    void screenGoneDuringAnswer()
    {
        Harness h;
        // A QPointer turns null once the screen is deleted, so no dangling pointer is left behind.
        QPointer<DecisionScreen> screen = shown(h, fixture("decision"));
        screen->select(1);
        Reply slow = Reply::json("{\"success\":true,\"done\":true,\"message\":\"Thank you\"}");
        // The delay holds the answer back long enough for the screen to be deleted while its post
        // is under way.
        slow.delayMs = 200;
        h.server.script("decision", slow);
        screen->sendCode();
        QTRY_COMPARE(answers(h).size(), 1);
        // Counted while the answer is still held, so exactly one more reply means the held one
        // went out.
        const int sent = h.server.repliesSent();
        delete screen.data();
        // The answer went out, and a call sent after it comes back after the client has read it.
        QTRY_COMPARE(h.server.repliesSent(), sent + 1);
        roundTrip(*h.state, h.server);
        QVERIFY(!h.toasts()->shown());
        // A finished answer makes a living screen reload, as in smsFlow(), which would give 2
        // loads here.
        QCOMPARE(loads(h).size(), 1);
    }
};

QTEST_MAIN(TestDecisionScreen)
#include "tst_decision_screen.moc"
