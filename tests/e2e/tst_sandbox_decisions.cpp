// Decisions on the stand-in service through the program's own client: answered by a signed-in
// member with one post, by anyone else with an SMS code, and shown by their state.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Decision ids of the demo data, found by their question.
qint64 decisionId(KelvoraApi &api, const QString &question)
{
    // Each id costs one request, and the first exact match of the question wins. Demo decisions
    // with ids above 20 would not be found, so the limit has to grow with the data. The result 0
    // means no match, which most callers check before going on.
    for (qint64 id = 1; id <= 20; ++id) {
        const auto d = settle(api.get(QStringLiteral("decision"), {{QStringLiteral("d"), QString::number(id)}}));
        if (d.value.value("decision").toObject().value("question").toString() == question)
            return id;
    }
    return 0;
}

// Asks the service anew at each call, so a test reads it once before and once after an answer to
// see `my_vote` and `total` change.
QJsonObject decisionOf(KelvoraApi &api, qint64 id)
{
    return settle(api.get(QStringLiteral("decision"), {{QStringLiteral("d"), QString::number(id)}}))
        .value.value("decision")
        .toObject();
}

// The position counts from 0. An index past the end gives 0, since missing JSON values fall back
// to it, and `answer()` sends 0 as an empty option.
qint64 optionAt(const QJsonObject &decision, int index)
{
    return decision.value("options").toArray().at(index).toObject().value("id").toInteger();
}

// The three actions are "member" for a signed-in member, "send" to have a code sent to a phone,
// and "verify" to hand that code in. The extra field is `phone` for "send" and `code` for
// "verify"; "member" has none. Of the decision just the token is used, so it must have been read
// through the same `api`.
Outcome<QJsonObject> answer(KelvoraApi &api, qint64 id, const QJsonObject &decision, qint64 option,
                            const QString &action, const QString &extraName = {}, const QString &extraValue = {})
{
    // An option of 0 becomes an empty field, which is how a test sends a form with no choice made.
    Params fields{{QStringLiteral("d"), QString::number(id)},
                  {QStringLiteral("token"), decision.value("token").toString()},
                  {QStringLiteral("option"), option ? QString::number(option) : QString()},
                  {QStringLiteral("action"), action}};
    if (!extraName.isEmpty())
        fields.append({extraName, extraValue});
    // The id travels twice, in the address and as a form field.
    return settle(api.form(QStringLiteral("decision?d=%1").arg(id), fields));
}

// These texts are search keys: they must equal the questions in the demo data letter for letter,
// or `decisionId()` returns 0.
const QString tripQuestion = QStringLiteral("Safari ya wanachama mwaka 2026 iwe wapi?");
const QString venueQuestion = QStringLiteral("Sherehe za Tuzo za Muziki 2025 zifanyike mji gani?");
const QString feeQuestion = QStringLiteral("Mchango wa kila mwezi upandishwe kuwa TZS 20,000?");

} // namespace

// Each test starts a service of its own as a local object, so an answer given in one does not
// count in another. The client is declared after the service and is therefore gone before it
// stops.
class TestSandboxDecisions : public QObject
{
    Q_OBJECT

private slots:
    void memberAnswersWithOnePost()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("amina@example.com")).ok());
        const qint64 id = decisionId(api, tripQuestion);
        QVERIFY(id > 0);
        const QJsonObject before = decisionOf(api, id);
        QCOMPARE(before.value("state").toString(), QStringLiteral("open"));
        QCOMPARE(before.value("logged_in_member"), QJsonValue(true));
        // Null has to be sent explicitly: a missing key would be undefined, and `isNull()` is
        // false for that.
        QVERIFY(before.value("my_vote").isNull());
        // The demo data may already hold answers, so the later check compares with this number
        // plus one and not with a fixed total.
        const qint64 total = before.value("total").toInteger();

        // Index 2 is the third answer. Its id, not its position, is what `my_vote` must show
        // afterwards.
        const qint64 option = optionAt(before, 2);
        const auto done = answer(api, id, before, option, QStringLiteral("member"));
        QVERIFY2(done.ok(), qPrintable(done.message()));
        QCOMPARE(done.value.value("done"), QJsonValue(true));
        QCOMPARE(done.value.value("message").toString(), QStringLiteral("Your answer has been recorded."));

        const QJsonObject after = decisionOf(api, id);
        QCOMPARE(after.value("my_vote").toInteger(), option);
        QCOMPARE(after.value("total").toInteger(), total + 1);
        // The ballot no longer lists it as waiting for this member.
        for (const QJsonValue &d : settle(api.get(QStringLiteral("ballot"))).value.value("decisions").toArray())
            QVERIFY(d.toObject().value("id").toInteger() != id);
        // One answer per member, also by SMS with the member's own number.
        QCOMPARE(answer(api, id, after, optionAt(after, 0), QStringLiteral("member")).status(), 409);
        // The refusal comes at the "send" step already, before any code is needed.
        QCOMPARE(answer(api, id, after, optionAt(after, 0), QStringLiteral("send"), QStringLiteral("phone"),
                        QStringLiteral("0712345678"))
                     .status(),
                 409);
    }

    void anyoneAnswersWithAnSmsCode()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        // Not a login: the client gets its token and stays anonymous, so `logged_in_member` is
        // false below.
        QVERIFY(greet(api));
        const qint64 id = decisionId(api, venueQuestion);
        QVERIFY(id > 0);
        const QJsonObject decision = decisionOf(api, id);
        QCOMPARE(decision.value("audience").toString(), QStringLiteral("public"));
        QCOMPARE(decision.value("logged_in_member"), QJsonValue(false));

        // Option 0 is sent as an empty field. The phone number is a usable one, so the missing
        // choice is what the message is about.
        QCOMPARE(
            answer(api, id, decision, 0, QStringLiteral("send"), QStringLiteral("phone"), QStringLiteral("0712000444"))
                .message(),
            QStringLiteral("Choose one of the answers."));
        // The choice is valid here, but "member" needs a login, which this client does not have.
        QCOMPARE(answer(api, id, decision, optionAt(decision, 1), QStringLiteral("member")).message(),
                 QStringLiteral("Log in first."));

        // The number is typed with spaces while the code is looked up without them, so the service
        // must bring both spellings to one form.
        const auto sent = answer(api, id, decision, optionAt(decision, 1), QStringLiteral("send"),
                                 QStringLiteral("phone"), QStringLiteral("0712 000 444"));
        QVERIFY2(sent.ok(), qPrintable(sent.message()));
        QCOMPARE(sent.value.value("done"), QJsonValue(false));
        const QString code = sandbox.smsCode(QStringLiteral("0712000444"));
        QCOMPARE(code.size(), 6);

        // The wrong code must differ from the real one in every run. It is 000000 as a rule, and
        // 111111 if the service happened to send 000000.
        const auto wrong =
            answer(api, id, decision, optionAt(decision, 1), QStringLiteral("verify"), QStringLiteral("code"),
                   code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
        QCOMPARE(wrong.status(), 400);
        // Without `restart` the person may try again with the same code, and the next step does so
        // successfully.
        QVERIFY(!wrong.error->body.contains("restart"));
        // The choice may change between the two steps: the one sent with the code counts.
        const auto done =
            answer(api, id, decision, optionAt(decision, 3), QStringLiteral("verify"), QStringLiteral("code"), code);
        QVERIFY2(done.ok(), qPrintable(done.message()));
        QCOMPARE(done.value.value("done"), QJsonValue(true));
        // The code was asked for with the answer at index 1 and handed in with the one at index 3;
        // the latter is recorded.
        QCOMPARE(decisionOf(api, id).value("my_vote").toInteger(), optionAt(decision, 3));

        // One answer per phone number: the number that has just answered gets 409 at "send", even
        // for another option.
        QCOMPARE(answer(api, id, decision, optionAt(decision, 0), QStringLiteral("send"), QStringLiteral("phone"),
                        QStringLiteral("0712000444"))
                     .status(),
                 409);
    }

    // Nobody logs in here; the phone number alone decides. One that belongs to no member is
    // refused at "send" with 403, and a member's number goes through both steps.
    void membersOnlyDecisionTakesMembersNumbers()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const qint64 id = decisionId(api, feeQuestion);
        const QJsonObject decision = decisionOf(api, id);
        QCOMPARE(decision.value("audience").toString(), QStringLiteral("members"));
        // Results after closing: hidden while open, no counts given away.
        QCOMPARE(decision.value("results_visible"), QJsonValue(false));
        // The key itself must be absent. A count of 0 would also be information about the answers.
        QVERIFY(!decision.value("options").toArray().first().toObject().contains("votes"));

        const auto stranger = answer(api, id, decision, optionAt(decision, 0), QStringLiteral("send"),
                                     QStringLiteral("phone"), QStringLiteral("0712000555"));
        QCOMPARE(stranger.status(), 403);
        // The message goes on after these words, so just its beginning is compared.
        QVERIFY(stranger.message().startsWith(QStringLiteral("This decision is for the members of")));
        QVERIFY(answer(api, id, decision, optionAt(decision, 0), QStringLiteral("send"), QStringLiteral("phone"),
                       QStringLiteral("0744100010"))
                    .ok());
        // The code is read after the "send" above has succeeded, because until then there is none
        // for this number.
        QVERIFY(answer(api, id, decision, optionAt(decision, 0), QStringLiteral("verify"), QStringLiteral("code"),
                       sandbox.smsCode(QStringLiteral("0744100010")))
                    .ok());
    }

    // The option exists and the number has not answered yet, so the token is the one thing wrong
    // in both attempts: first it was read by another client, then it is empty. Both end in 403.
    void formTokenBelongsToTheDevice()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const qint64 id = decisionId(api, venueQuestion);
        QJsonObject decision = decisionOf(api, id);
        KelvoraApi other(sandbox.baseUrl());
        QVERIFY(greet(other));
        // `other` has a token of its own from `greet()`, but the form carries the one that was
        // handed to `api`.
        const auto foreign = answer(other, id, decision, optionAt(decision, 0), QStringLiteral("send"),
                                    QStringLiteral("phone"), QStringLiteral("0712000666"));
        QCOMPARE(foreign.status(), 403);
        decision.insert("token", QString());
        QCOMPARE(answer(api, id, decision, optionAt(decision, 0), QStringLiteral("send"), QStringLiteral("phone"),
                        QStringLiteral("0712000666"))
                     .status(),
                 403);
    }

    // `leader` is compared as a JSON value: `QJsonValue()` is null, not undefined, so the service
    // has to send the key even where there is no winner. A tie shows its results and still has a
    // null leader, and so does an open decision with live results.
    void statesShowWhatTheyMay_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QJsonValue>("leader");

        QTest::newRow("closed with a winner") << "Wiki ya muziki iwe mwezi gani?"
                                              << "closed" << true << QJsonValue("Agosti");
        QTest::newRow("closed as a tie") << "Zao bora la mwaka 2025 ni lipi?"
                                         << "closed" << true << QJsonValue();
        QTest::newRow("upcoming") << "Tuzo ya heshima ya mwaka huu apewe nani?"
                                  << "upcoming" << false << QJsonValue();
        QTest::newRow("open, live results") << venueQuestion << "open" << true << QJsonValue();
        // The state is the same as in the row above and the visibility differs, so the two are
        // tested independently of each other.
        QTest::newRow("open, results after closing") << "Tuwe na mkutano wa mtandaoni kila robo mwaka?"
                                                     << "open" << false << QJsonValue();
    }

    void statesShowWhatTheyMay()
    {
        QFETCH(QString, question);
        QFETCH(QString, state);
        QFETCH(bool, visible);
        QFETCH(QJsonValue, leader);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const qint64 id = decisionId(api, question);
        QVERIFY(id > 0);
        const QJsonObject decision = decisionOf(api, id);
        QCOMPARE(decision.value("state").toString(), state);
        QCOMPARE(decision.value("results_visible").toBool(), visible);
        QCOMPARE(decision.value("leader"), leader);
        QVERIFY(decision.value("link").toString().startsWith(sandbox.baseUrl().toString()));
        // The counts must be in every option or in none, in step with `results_visible`.
        for (const QJsonValue &o : decision.value("options").toArray())
            QCOMPARE(o.toObject().contains("votes"), visible);

        // Open decisions take answers, so the refusal is tried for the other two states. The
        // status is 403 for both; the message tells them apart.
        if (state != QLatin1String("open")) {
            const auto refused = answer(api, id, decision, optionAt(decision, 0), QStringLiteral("send"),
                                        QStringLiteral("phone"), QStringLiteral("0712000777"));
            QCOMPARE(refused.status(), 403);
            QCOMPARE(refused.message(), state == QLatin1String("closed")
                                            ? QStringLiteral("Voting on this decision is closed.")
                                            : QStringLiteral("Voting on this decision has not started yet."));
        }
    }

    // The decision starts as upcoming. The first step is 3 * 86400 = 259200 seconds, three days,
    // and lands inside its voting time; seven more days carry it past the end.
    void decisionOpensAndClosesWithTheClock()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));
        const qint64 id = decisionId(api, QStringLiteral("Tuzo ya heshima ya mwaka huu apewe nani?"));
        sandbox.advanceClock(3 * 86400);
        QCOMPARE(decisionOf(api, id).value("state").toString(), QStringLiteral("open"));
        sandbox.advanceClock(7 * 86400);
        const QJsonObject closed = decisionOf(api, id);
        QCOMPARE(closed.value("state").toString(), QStringLiteral("closed"));
        // No answers at all: results visible, no winner.
        QCOMPARE(closed.value("total").toInt(), 0);
        // As in the table of states, the leader is an explicit null, which a missing key would not
        // satisfy.
        QVERIFY(closed.value("leader").isNull());
    }
};

// No window or QML is used, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestSandboxDecisions)
#include "tst_sandbox_decisions.moc"
