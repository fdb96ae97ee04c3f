// The payment sheet against a scripted service: the steps and what each post carries, and the rules that
// keep money safe: answers count only for the prompt awaited and only while waiting, "completed" is
// final, checks that fail still end the wait, "try again" asks about the last prompt before sending
// another, and nothing leaves a step while its post is on its way.
#include "form_posts.h"
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/organizer_screens/plans/pay_sheet.h"

#include <QJsonDocument>

#include <memory>

using Reply = ScriptedServer::Reply;

namespace {

const QByteArray account = "{\"type\":\"admin\",\"id\":5,\"name\":\"Mussa Kibona\",\"room\":{\"type\":\"private\"}}";

QVariantMap plansAnswer(bool autoPay)
{
    return QJsonDocument::fromJson(QByteArray("{\"csrf\":\"tok\",\"pay\":{\"page\":\"admin/pay\",\"auto\":") +
                                   (autoPay ? "true" : "false") +
                                   ",\"lipa\":\"5544332\",\"lipa_name\":\"KELVORA\",\"phone\":\"0715000111\"}}")
        .object()
        .toVariantMap();
}

const QVariantMap order{{"order", 91}, {"amount", 7500}, {"credit", 0}, {"plan", "Msingi"}};

Reply ok(const QByteArray &fields, int delayMs = 0)
{
    Reply reply = Reply::json("{\"success\":true," + fields + "}");
    reply.delayMs = delayMs;
    return reply;
}

struct Pay
{
    PageHarness h;
    std::unique_ptr<PaySheet> sheet;

    explicit Pay(bool autoPay = true)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        sheet = std::make_unique<PaySheet>();
        sheet->setState(h.state.get());
        sheet->setAnswer(plansAnswer(autoPay));
        sheet->setOrder(order);
        sheet->complete();
        sheet->setCheckInterval(20);
    }

    QList<ScriptedServer::Request> posts(const QString &action) const
    {
        QList<ScriptedServer::Request> out;
        for (const auto &request : h.server.requestsFor("admin/pay")) {
            const auto pairs = ScriptedServer::Request::decodePairs(request.body);
            if (!pairs.isEmpty() && pairs.first().second == action)
                out << request;
        }
        return out;
    }
    static QString field(const ScriptedServer::Request &request, const QString &name)
    {
        for (const auto &[key, value] : ScriptedServer::Request::decodePairs(request.body)) {
            if (key == name)
                return value;
        }
        return {};
    }
    // To the wait, with the prompt answered by `reference`.
    void prompt(const QByteArray &reference)
    {
        sheet->chooseAuto();
        h.server.script("admin/pay", ok("\"reference\":\"" + reference + "\""));
        if (!await(sheet->sendPromptNow()))
            qWarning("the prompt was not sent");
    }
};

} // namespace

class TestPaySheet : public QObject
{
    Q_OBJECT

private slots:
    // The first step by the settings, the fields as the payer is likely to fill them, the way back.
    void startsAsTheSettingsSay()
    {
        Pay automatic(true);
        QCOMPARE(automatic.sheet->step(), QStringLiteral("choose"));
        QCOMPARE(automatic.sheet->promptPhone(), QStringLiteral("0715000111"));
        QCOMPARE(automatic.sheet->senderPhone(), QStringLiteral("0715000111"));
        QCOMPARE(automatic.sheet->senderName(), QStringLiteral("Mussa Kibona"));
        QCOMPARE(automatic.sheet->amountText(), QStringLiteral("TZS 7,500"));
        QVERIFY(automatic.sheet->creditLine().isEmpty());
        automatic.sheet->chooseManual();
        QVERIFY(automatic.sheet->canGoBack());
        automatic.sheet->back();
        QCOMPARE(automatic.sheet->step(), QStringLiteral("choose"));

        Pay manual(false);
        QCOMPARE(manual.sheet->step(), QStringLiteral("manual"));
        QVERIFY(!manual.sheet->canGoBack());
        manual.sheet->back();
        QCOMPARE(manual.sheet->step(), QStringLiteral("manual"));
        QVERIFY(!manual.sheet->result().isValid());
    }

    // The prompt goes with the phone trimmed; checks carry its reference, one at a time; "completed" ends
    // the wait for good: the late answers of a slow line change nothing and no check follows.
    void completedIsFinal()
    {
        Pay p;
        p.sheet->setPromptPhone(QStringLiteral("  0712 345 678 "));
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\"", 300));
        p.h.server.script("admin/pay", ok("\"status\":\"completed\""));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QCOMPARE(fieldsOf(p.posts("auto").at(0)),
                 QStringLiteral("pay_action=auto&phone=0712 345 678&csrf_token=tok&order=91"));
        QCOMPARE(p.sheet->step(), QStringLiteral("wait"));
        QVERIFY(p.sheet->holdOpen());
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("done"));
        QCOMPARE(p.posts("status").size(), 2);
        for (const auto &check : p.posts("status"))
            QCOMPARE(fieldsOf(check), QStringLiteral("pay_action=status&reference=R1&csrf_token=tok&order=91"));
        roundTrip(*p.h.state, p.h.server);
        QCOMPARE(p.posts("status").size(), 2);
        QCOMPARE(p.sheet->step(), QStringLiteral("done"));
        QCOMPARE(p.sheet->result(), QVariant(true));
        QVERIFY(!p.sheet->holdOpen());
        QCOMPARE(p.h.fakes.haptics.impacts, 1);
        // Told once on the desktop (the test's window is never the active one).
        QCOMPARE(p.h.fakes.notifier.shown.size(), 1);
        QCOMPARE(p.h.fakes.notifier.shown.at(0).target, QStringLiteral("payment"));
        QCOMPARE(p.h.fakes.notifier.shown.at(0).body, QStringLiteral("Msingi · TZS 7,500"));
    }

    // The outcomes the service reports, and the texts they show.
    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("failed with the service's reason")
            << QByteArray("\"status\":\"failed\",\"message\":\"No funds\"") << "No funds";
        QTest::newRow("failed without one")
            << QByteArray("\"status\":\"failed\",\"message\":\"\"") << "The payment did not go through.";
        QTest::newRow("cancelled") << QByteArray("\"status\":\"cancelled\",\"message\":\"x\"")
                                   << "The payment was cancelled on the phone.";
    }
    void outcomes()
    {
        QFETCH(QByteArray, answer);
        Pay p;
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", ok(answer));
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("failed"));
        QTEST(p.sheet->resultMessage(), "message");
        QCOMPARE(p.sheet->result(), QVariant(false));
        // Known to have failed: "try again" goes straight back to the choice.
        await(p.sheet->retryNow());
        QCOMPARE(p.sheet->step(), QStringLiteral("choose"));
        QCOMPARE(p.posts("status").size(), 1);
        QVERIFY(p.h.fakes.notifier.shown.isEmpty());
    }

    // Checks that fail in every way still count: the wait ends, and the sheet can be left.
    void failingChecksEndTheWait_data()
    {
        QTest::addColumn<int>("kind"); // 0 an error status, 1 no status, 2 no answer at all
        QTest::newRow("error status") << 0;
        QTest::newRow("answer without a status") << 1;
        QTest::newRow("connection cut") << 2;
    }
    void failingChecksEndTheWait()
    {
        QFETCH(int, kind);
        Pay p;
        p.sheet->setMaxChecks(3);
        Reply bad = kind == 0   ? Reply::json("{\"success\":false,\"message\":\"Down\"}", 500)
                    : kind == 1 ? ok("\"note\":\"working\"")
                                : Reply{};
        bad.cut = kind == 2;
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", bad);
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("failed"));
        QCOMPARE(p.sheet->resultMessage(), QStringLiteral("No answer yet. Check your SMS, then try again."));
        QVERIFY(!p.sheet->holdOpen());
        QVERIFY(p.sheet->checks() > 3);
    }

    // A time-out leaves the prompt's outcome unknown: "try again" asks about it first. Completed: done,
    // and no second prompt. Still waiting: the wait starts again. The question failing: the error shows
    // and the sheet stays where it was.
    void retryAfterTimeOutAsksFirst()
    {
        Pay p;
        p.sheet->setMaxChecks(2);
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("failed"));
        const int checks = int(p.posts("status").size());

        p.h.server.rescript("admin/pay", Reply::json("{\"success\":false,\"message\":\"Offline\"}", 503));
        await(p.sheet->retryNow());
        QCOMPARE(p.sheet->step(), QStringLiteral("failed"));
        QCOMPARE(p.sheet->error(), QStringLiteral("Offline"));

        p.h.server.rescript("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->setMaxChecks(1000);
        await(p.sheet->retryNow());
        QCOMPARE(p.sheet->step(), QStringLiteral("wait"));
        QTRY_VERIFY(p.posts("status").size() > checks + 3);

        p.h.server.rescript("admin/pay", ok("\"status\":\"completed\""));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("done"));
        for (const auto &check : p.posts("status"))
            QCOMPARE(Pay::field(check, "reference"), QStringLiteral("R1"));
        QCOMPARE(p.posts("auto").size(), 1);
    }

    void retryAfterTimeOutWhosePromptCompleted()
    {
        Pay p;
        p.sheet->setMaxChecks(2);
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("failed"));
        p.h.server.rescript("admin/pay", ok("\"status\":\"completed\""));
        await(p.sheet->retryNow());
        QCOMPARE(p.sheet->step(), QStringLiteral("done"));
        QCOMPARE(Pay::field(p.posts("status").last(), "reference"), QStringLiteral("R1"));
        QCOMPARE(p.posts("auto").size(), 1);
        QCOMPARE(p.sheet->result(), QVariant(true));
    }

    // A check for the first prompt that answers after the wait for the second began is not the second's:
    // its "failed" changes nothing.
    void answerForAnEarlierPromptIsDropped()
    {
        Pay p;
        const int before = p.h.server.repliesSent();
        p.sheet->setMaxChecks(2);
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\""));
        p.h.server.script("admin/pay", ok("\"status\":\"failed\",\"message\":\"Old prompt\"", 1500));
        p.h.server.script("admin/pay", ok("\"status\":\"cancelled\""));
        p.h.server.script("admin/pay", ok("\"reference\":\"R2\""));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        // The slow check is still out when the time-out comes.
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("failed"));
        QCOMPARE(p.h.server.repliesSent(), before + 1);
        await(p.sheet->retryNow());
        QCOMPARE(p.sheet->step(), QStringLiteral("choose"));
        // No check of the second prompt goes out meanwhile: the only answer still to come is the slow one.
        p.sheet->setCheckInterval(600000);
        p.sheet->chooseAuto();
        QVERIFY(await(p.sheet->sendPromptNow()));
        QCOMPARE(p.sheet->reference(), QStringLiteral("R2"));
        QCOMPARE(p.sheet->step(), QStringLiteral("wait"));
        QTRY_VERIFY_WITH_TIMEOUT(p.h.server.repliesSent() == before + 4, 10000);
        roundTrip(*p.h.state, p.h.server);
        QCOMPARE(p.sheet->step(), QStringLiteral("wait"));
        QVERIFY(p.sheet->resultMessage().isEmpty());
    }

    // While the prompt is on its way nothing goes back or closes, and its answer lands in the step that
    // sent it. A refusal (a second prompt for the same order) shows in the sheet and keeps the step.
    void backWhilePromptIsSent()
    {
        Pay p;
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\"", 300));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        p.sheet->setMaxChecks(100000);
        p.sheet->chooseAuto();
        p.sheet->sendPrompt();
        QVERIFY(p.sheet->busy());
        QVERIFY(p.sheet->holdOpen());
        QVERIFY(!p.sheet->canGoBack());
        p.sheet->back();
        p.sheet->sendPrompt();
        QCOMPARE(p.sheet->step(), QStringLiteral("phone"));
        QTRY_COMPARE(p.sheet->step(), QStringLiteral("wait"));
        QCOMPARE(p.posts("auto").size(), 1);
        p.sheet->back();
        QCOMPARE(p.sheet->step(), QStringLiteral("wait"));

        Pay refused;
        refused.h.server.script(
            "admin/pay", Reply::json("{\"success\":false,\"message\":\"A prompt is still on the phone.\"}", 409));
        refused.sheet->chooseAuto();
        QVERIFY(!await(refused.sheet->sendPromptNow()));
        QCOMPARE(refused.sheet->step(), QStringLiteral("phone"));
        QCOMPARE(refused.sheet->error(), QStringLiteral("A prompt is still on the phone."));
        QVERIFY(!refused.sheet->busy());
    }

    // The manual transfer: the three fields trimmed, in order; the service's text in the sent step.
    void manualDetails()
    {
        Pay p(false);
        p.sheet->setTransactionId(QStringLiteral(" QK7H2 "));
        p.sheet->setSenderName(QStringLiteral(" Mussa K "));
        p.sheet->setSenderPhone(QStringLiteral(" +255 715 000 111 "));
        p.h.server.script("admin/pay", Reply::json("{\"success\":false,\"message\":\"Type the ID\"}", 400));
        QVERIFY(!await(p.sheet->sendManualNow()));
        QCOMPARE(p.sheet->step(), QStringLiteral("manual"));
        QCOMPARE(p.sheet->error(), QStringLiteral("Type the ID"));
        p.h.server.rescript("admin/pay", ok("\"message\":\"Received\""));
        QVERIFY(await(p.sheet->sendManualNow()));
        QCOMPARE(fieldsOf(p.posts("manual").last()),
                 QStringLiteral("pay_action=manual&transaction_id=QK7H2&sender_name=Mussa K"
                                "&sender_phone=+255 715 000 111&csrf_token=tok&order=91"));
        QCOMPARE(p.sheet->step(), QStringLiteral("sent"));
        QCOMPARE(p.sheet->resultMessage(), QStringLiteral("Received"));
        QVERIFY(p.sheet->error().isEmpty());
        QCOMPARE(p.sheet->result(), QVariant(false));
    }
};

QTEST_MAIN(TestPaySheet)
#include "tst_pay_sheet.moc"
