// Public awards on the stand-in service through the program's own client: the lists, the code
// lookup and a vote by phone with its SMS code, read back from the sandbox's outbox.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// Checks how public awards are listed, looked up and voted for, by driving a sandbox service
// through KelvoraApi. A vote takes two form posts in a fixed order: sendCode names the award,
// category, nominee and phone, then verifyCode carries just the code read from the sandbox, so the
// service has to remember the pending vote in between. targetOf turns an award code into the ids
// those posts need, and votesOf reads the count back. The test functions share no state, since
// each starts its own SandboxProcess and leaves votes, limits and clock shifts behind with it.
struct Target
{
    QString uuid;
    QJsonObject award;
    qint64 category = 0;
    QJsonObject nominee;
};

// The award with this code and its first category that has nominees.
Target targetOf(KelvoraApi &api, const QString &code)
{
    // A failed lookup is not reported here: the JSON reads fall back to defaults, so the caller
    // sees an empty uuid and category 0 and has to check them where it matters.
    Target t;
    // Two requests are needed because "find" is asked by code while "award" is asked by id. If the
    // code is unknown, the missing id reads as 0.
    const auto found = settle(api.get(QStringLiteral("find"), {{QStringLiteral("code"), code}}));
    const auto award = settle(api.get(QStringLiteral("award"),
                                      {{QStringLiteral("id"), QString::number(found.value.value("id").toInteger())}}));
    t.award = award.value.value("award").toObject();
    t.uuid = t.award.value("uuid").toString();
    for (const QJsonValue &c : t.award.value("categories").toArray()) {
        const QJsonArray nominees = c.toObject().value("nominees").toArray();
        // Categories without nominees are passed over, as a vote needs a candidate_id. If none has
        // nominees, category stays 0 and nominee stays empty.
        if (!nominees.isEmpty()) {
            t.category = c.toObject().value("id").toInteger();
            t.nominee = nominees.first().toObject();
            break;
        }
    }
    return t;
}

// Builds the first post of a vote. A nominee given here replaces the one in t, but the category
// still comes from t, so the two have to belong together.
Params sendCode(const Target &t, const QString &phone, const QJsonObject &nominee = {})
{
    const QJsonObject n = nominee.isEmpty() ? t.nominee : nominee;
    return {{QStringLiteral("action"), QStringLiteral("send_code")},
            {QStringLiteral("award"), t.uuid},
            {QStringLiteral("category_id"), QString::number(t.category)},
            {QStringLiteral("candidate_id"), QString::number(n.value("id").toInteger())},
            {QStringLiteral("phone"), phone}};
}

Params verifyCode(const QString &code)
{
    // No award, nominee or phone is repeated here. The post must therefore go through the same
    // KelvoraApi object that sent the matching sendCode.
    return {{QStringLiteral("action"), QStringLiteral("verify_code")}, {QStringLiteral("code"), code}};
}

// Fetches the award afresh on each call, so that calls before and after a vote can be compared.
// The answer is -1 both when the nominee is not found and when the service leaves out the votes,
// which keeps these cases apart from a true count of 0.
qint64 votesOf(KelvoraApi &api, qint64 awardId, qint64 nomineeId)
{
    const auto award = settle(api.get(QStringLiteral("award"), {{QStringLiteral("id"), QString::number(awardId)}}));
    for (const QJsonValue &c : award.value.value("award").toObject().value("categories").toArray()) {
        for (const QJsonValue &n : c.toObject().value("nominees").toArray()) {
            if (n.toObject().value("id").toInteger() == nomineeId)
                return n.toObject().value("votes").toInteger(-1);
        }
    }
    return -1;
}

QList<QJsonObject> awardsOf(KelvoraApi &api, const QString &phase, const QString &q = {})
{
    // Both parameters are always sent, even when empty, so an empty phase reaches the service as
    // an empty value and not as a missing one.
    const auto answer =
        settle(api.get(QStringLiteral("awards"), {{QStringLiteral("q"), q}, {QStringLiteral("phase"), phase}}));
    QList<QJsonObject> out;
    for (const QJsonValue &a : answer.value.value("awards").toArray())
        out.append(a.toObject());
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Messages are compared word for word, so tests that do
// so set the language to "en" first.
class TestSandboxPublicVote : public QObject
{
    Q_OBJECT

private slots:
    void voteFromCodeRequestToConfirmation()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        // The code is in lower case on purpose; other tests look up the same award as 4CC1EF, so
        // the lookup has to ignore case.
        const Target t = targetOf(api, QStringLiteral("4cc1ef"));
        QVERIFY(!t.uuid.isEmpty() && t.category > 0);
        const qint64 awardId = t.award.value("id").toInteger();
        const qint64 nomineeId = t.nominee.value("id").toInteger();
        const qint64 before = votesOf(api, awardId, nomineeId);
        // Rules out the -1 of votesOf. Without this check, the later comparison with before + 1
        // could start from a count that was never read.
        QVERIFY(before >= 0);

        // The phone goes in with country code and spaces. The service turns +255 712 999 888 into
        // 0712999888: the prefix 255 becomes a leading 0, the message shows it in groups, and the
        // outbox files it without spaces.
        const auto sent = settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("+255 712 999 888"))));
        QVERIFY2(sent.ok(), qPrintable(sent.message()));
        QCOMPARE(sent.value.value("message").toString(),
                 QStringLiteral("We sent a code by SMS to 0712 999 888. Type it in the code field."));
        const QString code = sandbox.smsCode(QStringLiteral("0712999888"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(code).hasMatch());
        QVERIFY(sandbox.log().contains(QStringLiteral("SMS to 0712999888: code ") + code));
        QCOMPARE(votesOf(api, awardId, nomineeId), before); // nothing counted before the code

        // Spaces around the code must be ignored, as they easily come along when a code is pasted.
        const auto verified =
            settle(api.form(QStringLiteral("vote_api"), verifyCode(QStringLiteral(" ") + code + QStringLiteral(" "))));
        QVERIFY2(verified.ok(), qPrintable(verified.message()));
        QVERIFY(verified.value.value("message").toString().contains(t.nominee.value("name").toString()));
        // Exactly one more: a count that stayed the same or rose by two would both fail here.
        QCOMPARE(votesOf(api, awardId, nomineeId), before + 1);

        // The code is spent, and the number has voted in this category.
        const auto reused = settle(api.form(QStringLiteral("vote_api"), verifyCode(code)));
        // The restart flag tells the client that typing another code is pointless and that the
        // vote must begin again with sendCode.
        QCOMPARE(reused.error->body.value("restart"), QJsonValue(true));
        const auto twice = settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712999888"))));
        // The refusal comes at the request for a code, before any second code could be confirmed.
        QCOMPARE(twice.status(), 409);
        QVERIFY(twice.message().startsWith(QStringLiteral("This number has already voted")));
        // Another device with the same number is refused too; another number is not.
        KelvoraApi other(sandbox.baseUrl());
        // The second client makes its own greeting and so acts as a separate device. Its 409 shows
        // that the block follows the phone number, and the accepted 0712999777 shows that it does
        // not cover the whole award.
        QVERIFY(greet(other));
        QCOMPARE(settle(other.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712999888")))).status(),
                 409);
        QVERIFY(settle(other.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712999777")))).ok());
    }

    void fiveWrongCodesRestartTheVote()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const Target t = targetOf(api, QStringLiteral("4CC1EF"));
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712000111")))).ok());
        const QString code = sandbox.smsCode(QStringLiteral("0712000111"));
        // The wrong code must differ from the real one, which may be any six digits. If the real
        // code happens to be 123456, then 654321 is used.
        const QString wrong = code == QLatin1String("123456") ? QStringLiteral("654321") : QStringLiteral("123456");

        // Five tries are allowed in all. The four passes expect 4, 3, 2 and 1 tries left, and the
        // vote stays open throughout, so no answer may carry the restart key yet.
        for (int left = 4; left >= 1; --left) {
            const auto attempt = settle(api.form(QStringLiteral("vote_api"), verifyCode(wrong)));
            QCOMPARE(attempt.status(), 400);
            QCOMPARE(attempt.message(), QStringLiteral("Wrong code. Tries left: %1.").arg(left));
            QVERIFY(!attempt.error->body.contains("restart"));
        }
        // The last try is not even six digits long, which shows that malformed input uses up a try
        // just like a wrong number.
        const auto fifth = settle(api.form(QStringLiteral("vote_api"), verifyCode(QStringLiteral("12ab"))));
        QCOMPARE(fifth.message(), QStringLiteral("Too many wrong tries. Request a new code."));
        QCOMPARE(fifth.error->body.value("restart"), QJsonValue(true));
        // Even the right code is of no use now; a new code works.
        const auto late = settle(api.form(QStringLiteral("vote_api"), verifyCode(code)));
        // The code itself was correct, so this answer proves that the fifth failure ended the
        // pending vote.
        QCOMPARE(late.error->body.value("restart"), QJsonValue(true));
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712000111")))).ok());
        // The number now has two messages, so this step depends on smsCode answering the newer
        // one. The earlier failures must not count against the new code.
        const QString fresh = sandbox.smsCode(QStringLiteral("0712000111"));
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), verifyCode(fresh))).ok());
    }

    void codeExpiresAfterTenMinutes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const Target t = targetOf(api, QStringLiteral("4CC1EF"));
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0712000222")))).ok());
        const QString code = sandbox.smsCode(QStringLiteral("0712000222"));
        // 10 * 60 + 1 is 601 seconds, one second past the limit. Moving the sandbox's clock spares
        // the test a real wait, and since the code is the right one, its age is the sole reason
        // for a refusal.
        sandbox.advanceClock(10 * 60 + 1);
        const auto late = settle(api.form(QStringLiteral("vote_api"), verifyCode(code)));
        QCOMPARE(late.message(), QStringLiteral("The code has expired. Request a new one."));
        QCOMPARE(late.error->body.value("restart"), QJsonValue(true));
    }

    // A number typed with another script's digits is the same number: it cannot vote again in a
    // category, and its codes count towards the same hourly limit.
    void phoneDigitsOfOtherScriptsAreTheSameNumber()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const Target t = targetOf(api, QStringLiteral("4CC1EF"));
        // The five entries all spell 0712999888; the Devanagari one uses the international form
        // +255 712 999 888. The mathematical digits take two UTF-16 units each in a QString, so
        // code that looks at one QChar at a time would not see them as digits.
        const QStringList spellings{
            QString::fromUtf8("\u0660\u0667\u0661\u0662\u0669\u0669\u0669\u0668\u0668\u0668"), // Arabic-Indic
            QString::fromUtf8("07\u06F1\u06F2\u06F9\u06F9\u06F9\u06F8\u06F8\u06F8"), // Extended Arabic-Indic, mixed
            QString::fromUtf8(
                "+\u0968\u096B\u096B \u096D\u0967\u0968 \u096F\u096F\u096F \u096E\u096E\u096E"), // Devanagari
            QString::fromUtf8("\uFF10\uFF17\uFF11\uFF12\uFF19\uFF19\uFF19\uFF18\uFF18\uFF18"),   // fullwidth
            QString::fromUtf8("\U0001D7CE\U0001D7D5\U0001D7CF\U0001D7D0\U0001D7D7\U0001D7D7\U0001D7D7\U0001D7D6"
                              "\U0001D7D6\U0001D7D6"), // mathematical bold, outside the basic plane
        };

        // Each spelling reaches the number's one outbox, and all of them share its ten codes an hour.
        for (int i = 0; i < 10; ++i) {
            // With five spellings and ten passes, each is sent twice: i = 7 picks spellings[2],
            // for example. If the spellings were counted as separate numbers, none would get near
            // the limit.
            const QString spelling = spellings[i % spellings.size()];
            const auto sent = settle(api.form(QStringLiteral("vote_api"), sendCode(t, spelling)));
            QVERIFY2(sent.ok(), qPrintable(spelling + QStringLiteral(": ") + sent.message()));
            QCOMPARE(sent.value.value("message").toString(),
                     QStringLiteral("We sent a code by SMS to 0712 999 888. Type it in the code field."));
        }
        // This is the eleventh request within the hour, so it has to fail with 429 although this
        // spelling itself was sent just twice.
        const auto limited = settle(api.form(QStringLiteral("vote_api"), sendCode(t, spellings[1])));
        QCOMPARE(limited.status(), 429);
        // Reads the outbox directly to see how the phone is stored: in plain ASCII digits,
        // whatever script was typed. smsCode alone would not show this, because it is asked with
        // the plain number.
        QCOMPARE(sandbox.control("GET", QStringLiteral("_sandbox/sms"))
                     .value("messages")
                     .toArray()
                     .first()
                     .toObject()
                     .value("phone")
                     .toString(),
                 QStringLiteral("0712999888"));

        // One vote for the number, then no spelling of it may vote again in that category.
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), verifyCode(sandbox.smsCode(QStringLiteral("0712999888")))))
                    .ok());
        // 3601 seconds is one second more than an hour, which empties the hourly allowance.
        // Otherwise a refusal below could come from the limit (429) and say nothing about the vote
        // already cast (409).
        sandbox.advanceClock(3601);
        for (const QString &spelling : spellings) {
            const auto again = settle(api.form(QStringLiteral("vote_api"), sendCode(t, spelling)));
            QCOMPARE(again.status(), 409);
        }
        // Characters that are no decimal digits are still refused.
        const auto superscript =
            settle(api.form(QStringLiteral("vote_api"), sendCode(t, QString::fromUtf8("07\u00B2345678\u00B9"))));
        // Superscript two and one have a numeric value in Unicode but are not decimal digits. Read
        // loosely, the input would become 0723456781, a number of the right length, so it must be
        // refused and not converted.
        QCOMPARE(superscript.status(), 400);
    }

    // Each row pairs an award code with a phone and the exact refusal expected. The values must
    // follow the order and types of the addColumn calls.
    void votesTheServiceRefuses_data()
    {
        QTest::addColumn<QString>("award");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // 0712000333 returns in most rows, so that the award is what changes the answer. The same
        // award A7B3C2 accepts 0765000111 in registeredVoterMayVoteInAClosedList, which shows that
        // the refusal depends on the voter.
        QTest::newRow("not a registered voter")
            << "A7B3C2"
            << "0712000333" << 403 << "Only registered voters of Tuzo za Wajasiriamali Arusha can vote.";
        QTest::newRow("blocked voter") << "A7B3C2"
                                       << "0765000117" << 403 << "This number is not allowed to vote.";
        QTest::newRow("votes bought on the website")
            << "C0FFEE"
            << "0712000333" << 403 << "Votes for this award are bought on the website.";
        QTest::newRow("nominations still open") << "D0D0A1"
                                                << "0712000333" << 403 << "Voting has not started yet.";
        QTest::newRow("upcoming") << "B4A11E"
                                  << "0712000333" << 403 << "Voting has not started yet.";
        QTest::newRow("ended") << "7EAC4E"
                               << "0712000333" << 403 << "Voting has ended.";
        QTest::newRow("archived") << "F11A23"
                                  << "0712000333" << 403 << "This award has been archived.";
        // Uses the award that other tests vote in successfully, leaving the phone as the sole
        // cause. The status is 400 here because the input is malformed, while the rows above are
        // refused by rule with 403.
        QTest::newRow("not a mobile number") << "4CC1EF"
                                             << "12345" << 400 << "Enter a valid phone number, for example 0712345678.";
    }

    void votesTheServiceRefuses()
    {
        // QFETCH declares a local variable named after the column; both name and type have to
        // match the addColumn call.
        QFETCH(QString, award);
        QFETCH(QString, phone);
        QFETCH(int, status);
        QFETCH(QString, message);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        const Target t = targetOf(api, award);
        // Makes sure the award was found and has a nominee. Otherwise the post could be refused
        // for its bad ids and not for the reason the row describes.
        QVERIFY(t.category > 0);

        const auto sent = settle(api.form(QStringLiteral("vote_api"), sendCode(t, phone)));
        QCOMPARE(sent.status(), status);
        QCOMPARE(sent.message(), message);
        // The refusal must come before any SMS goes out, so the outbox holds no code for this
        // phone.
        QCOMPARE(sandbox.smsCode(phone), QString());
    }

    // The counterpart to the first two refused rows: same award, but a phone on its voter list. No
    // language is set, since no message text is compared.
    void registeredVoterMayVoteInAClosedList()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));
        const Target t = targetOf(api, QStringLiteral("A7B3C2"));
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), sendCode(t, QStringLiteral("0765000111")))).ok());
        QVERIFY(settle(api.form(QStringLiteral("vote_api"), verifyCode(sandbox.smsCode(QStringLiteral("0765000111")))))
                    .ok());
    }

    void awardListsFollowPhasesAndVotes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));

        const QList<QJsonObject> all = awardsOf(api, QStringLiteral("all"));
        // A lower bound, so that further sample awards can be added without breaking the test.
        QVERIFY(all.size() >= 9);
        QCOMPARE(awardsOf(api, QString()).size(), all.size()); // no phase: all
        QSet<QString> phases;
        for (const QJsonObject &a : all)
            phases.insert(a.value("phase").toString());
        // The set must match exactly: a missing phase fails as well as an unexpected fifth one.
        QCOMPARE(phases, (QSet<QString>{"upcoming", "nomination", "voting", "ended"}));

        for (const QJsonObject &a : awardsOf(api, QStringLiteral("voting")))
            QCOMPARE(a.value("phase").toString(), QStringLiteral("voting"));
        // The filter names are not all phase names: "results" selects awards whose phase is
        // "ended".
        for (const QJsonObject &a : awardsOf(api, QStringLiteral("results")))
            QCOMPARE(a.value("phase").toString(), QStringLiteral("ended"));
        const QList<QJsonObject> upcoming = awardsOf(api, QStringLiteral("upcoming"));
        // Without this check the loop below would pass on an empty list. The filter "upcoming"
        // spans two phases, as voting has not begun in either.
        QVERIFY(!upcoming.isEmpty());
        for (const QJsonObject &a : upcoming)
            QVERIFY(a.value("phase") == QJsonValue("upcoming") || a.value("phase") == QJsonValue("nomination"));

        // "top" ranks by votes, leaves out archived awards and those without votes.
        const QList<QJsonObject> top = awardsOf(api, QStringLiteral("top"));
        // At least three awards give the order check two neighbouring pairs to compare. Equal vote
        // counts are allowed there.
        QVERIFY(top.size() >= 3);
        for (int i = 0; i < top.size(); ++i) {
            QVERIFY(!top[i].value("archived").toBool());
            QVERIFY(top[i].value("votes").toInteger() > 0);
            if (i > 0)
                QVERIFY(top[i - 1].value("votes").toInteger() >= top[i].value("votes").toInteger());
        }

        const QList<QJsonObject> found = awardsOf(api, QStringLiteral("all"), QStringLiteral("MUZIKI"));
        // The size has to be checked first, because first() must not be called on an empty list; a
        // failed QCOMPARE leaves the test at once.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("code").toString(), QStringLiteral("4CC1EF"));
        // The search text and the phase narrow the list together, so a text without a match among
        // the awards in voting gives an empty list and not an error.
        QCOMPARE(awardsOf(api, QStringLiteral("voting"), QStringLiteral("filamu")).size(), 0);
        const auto bad = settle(api.get(QStringLiteral("awards"), {{QStringLiteral("phase"), QStringLiteral("best")}}));
        // An unknown phase is an error, unlike an empty one, which lists all awards.
        QCOMPARE(bad.status(), 400);
    }

    void votesShowOnlyWhenResultsMayBeSeen()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));
        // Live results on; live results off while voting; live results off but ended.
        QVERIFY(targetOf(api, QStringLiteral("4CC1EF")).nominee.contains("votes"));
        const Target hidden = targetOf(api, QStringLiteral("A7B3C2"));
        QCOMPARE(hidden.award.value("live_results"), QJsonValue(false));
        // The key must be missing altogether. A value of 0 would look like a real count, and
        // votesOf relies on the difference to answer -1.
        QVERIFY(!hidden.nominee.contains("votes"));
        QVERIFY(targetOf(api, QStringLiteral("7EAC4E")).nominee.contains("votes"));
    }

    void homeAndCodeLookup()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));

        const auto home = settle(api.get(QStringLiteral("home")));
        QVERIFY(home.ok());
        // Collects the kinds met in the loop, so that the comparison after it proves both branches
        // ran.
        QSet<QString> kinds;
        for (const QJsonValue &item : home.value.value("voting_now").toArray()) {
            const QJsonObject o = item.toObject();
            kinds.insert(o.value("kind").toString());
            QVERIFY(!o.value("title").toString().isEmpty());
            QVERIFY(!o.value("ends_at").toString().isEmpty());
            if (o.value("kind") == QJsonValue("award")) {
                // Follows each entry to its own page: what the home screen lists as open for
                // voting must also be open according to "award" or "decision".
                const auto award = settle(api.get(
                    QStringLiteral("award"), {{QStringLiteral("id"), QString::number(o.value("id").toInteger())}}));
                QCOMPARE(award.value.value("award").toObject().value("phase").toString(), QStringLiteral("voting"));
            } else {
                const auto decision = settle(api.get(
                    QStringLiteral("decision"), {{QStringLiteral("d"), QString::number(o.value("id").toInteger())}}));
                QCOMPARE(decision.value.value("decision").toObject().value("state").toString(), QStringLiteral("open"));
            }
        }
        QCOMPARE(kinds, (QSet<QString>{"award", "decision"}));

        // The code has spaces around it and lower-case letters, as a user might type it.
        const auto award =
            settle(api.get(QStringLiteral("find"), {{QStringLiteral("code"), QStringLiteral(" 4cc1ef ")}}));
        QCOMPARE(award.value.value("kind").toString(), QStringLiteral("award"));
        const auto election =
            settle(api.get(QStringLiteral("find"), {{QStringLiteral("code"), QStringLiteral("B7A2C9")}}));
        // The same lookup serves awards and elections, so the client has to read "kind" before it
        // knows what it has found.
        QCOMPARE(election.value.value("kind").toString(), QStringLiteral("election"));
        QVERIFY(!election.value.value("name").toString().isEmpty());
        const auto none = settle(api.get(QStringLiteral("find"), {{QStringLiteral("code"), QStringLiteral("ABCDEF")}}));
        QCOMPARE(none.status(), 404);
        QCOMPARE(none.message(), QStringLiteral("No award or election has the code ABCDEF."));
    }
};

// Supplies main() with a QCoreApplication, which gives the network calls an event loop without
// needing a display. The .moc include must stay, because the Q_OBJECT class is defined in this
// .cpp file.
QTEST_GUILESS_MAIN(TestSandboxPublicVote)
#include "tst_sandbox_public_vote.moc"
