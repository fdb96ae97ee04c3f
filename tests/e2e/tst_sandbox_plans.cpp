// The stand-in's plans and payments through the program's own client: the plans of each kind of room, an
// order priced by the service, prompts to phone numbers written in every local way, every status a
// prompt can answer (as scripted through "_sandbox/payment"), and the refusals that keep an order from
// being paid twice.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

// An organizer logged in to the sandbox, with the plans as last read. It keeps a reference to the
// sandbox and so must not outlive it; the tests create it as a local variable within one run.
struct Organizer
{
    SandboxProcess &sandbox;
    KelvoraApi api;
    // A snapshot that supplies the form token and the page to post to. It does not follow orders
    // and payments, so call reload() before checking "pending" or the current plan.
    QJsonObject plans;

    Organizer(SandboxProcess &s, const QString &who)
        : sandbox(s)
        , api(s.baseUrl())
    {
        // The language is set first because the tests compare English messages, and the plans are
        // read last because they belong to the account that logged in.
        api.setLang(QStringLiteral("en"));
        logIn(api, who);
        reload();
    }
    void reload() { plans = settle(api.get(QStringLiteral("plans"))).value; }
    // The path for orders and payments is taken from the service's answer, so the same helpers
    // work for both kinds of room.
    QString page() const { return plans.value("pay").toObject().value("page").toString(); }
    QJsonObject planAt(int i) const { return plans.value("plans").toArray().at(i).toObject(); }

    // The amount is sent as a client would send it, but the service sets the price itself, so the
    // default "0" does no harm.
    Outcome<QJsonObject> order(const QJsonObject &plan, const QString &count, const QString &amount = "0")
    {
        // The field that holds the count is named after the kind of room: "selected_voters" for an
        // award, "selected_members" for a members' election.
        const bool open = plans.value("type").toString() == QLatin1String("public");
        const Params fields{{"csrf_token", plans.value("csrf").toString()},
                            {"plan_id", QString::number(plan.value("id").toInt())},
                            {"plan_name", plan.value("name").toString()},
                            {open ? "selected_voters" : "selected_members", count},
                            {"calculated_amount", amount}};
        return settle(api.form(page(), fields));
    }
    // Takes the fields of one step by value and adds the token and the order, so callers list just
    // what is special to the step.
    Outcome<QJsonObject> pay(qint64 order, Params step)
    {
        step.append({"csrf_token", plans.value("csrf").toString()});
        step.append({"order", QString::number(order)});
        return settle(api.form(page(), step));
    }
    Outcome<QJsonObject> prompt(qint64 order, const QString &phone = "0715000111")
    {
        return pay(order, {{"pay_action", "auto"}, {"phone", phone}});
    }
    // Asking counts: a scripted outcome arrives at the query whose number is "after". With 2, the
    // first call answers "pending" and the second the outcome, so an extra call in a test shifts
    // the result.
    QString status(qint64 order, const QString &reference)
    {
        return pay(order, {{"pay_action", "status"}, {"reference", reference}}).value.value("status").toString();
    }
    // Sets how a prompt will end. The tests call it before they send the prompt it is meant for.
    void script(const QString &outcome, int after = 1, const QString &message = {})
    {
        QJsonObject body{{"outcome", outcome}, {"after", after}};
        // Without a message the key is left out, and the service then gives its own wording for a
        // failure.
        if (!message.isEmpty())
            body.insert("message", message);
        sandbox.control("POST", QStringLiteral("_sandbox/payment"), body);
    }
    QJsonArray prompts()
    {
        return sandbox.control("GET", QStringLiteral("_sandbox/payment")).value("prompts").toArray();
    }
};

// Gives 0 when the answer holds no order, as after a refusal.
qint64 orderOf(const Outcome<QJsonObject> &placed)
{
    return placed.value.value("order").toInteger();
}

} // namespace

class TestSandboxPlans : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    // Runs before each data row, so each one starts with no orders, prompts or scripted outcomes.
    // When the check fails, Qt Test does not run the test function for that row.
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    // Each kind of room starts on its free plan, may buy only the bigger ones, and orders are priced by
    // the service within the plan's range (the client's amount is not read).
    void plansAndOrders_data()
    {
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<QString>("type");
        // -1 means that the number in use is not checked for this row.
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("count");
        // What the service should charge for the count. At 500 each, 15 members make 7500; at 2.5
        // each, 1001 voters make 2502.5, which is rounded up to 2503.
        QTest::addColumn<int>("amount");
        QTest::newRow("members' election") << "mussa@example.com"
                                           << "private" << 25 << "15" << 7500;
        // A fractional price per voter, rounded up to whole shillings.
        QTest::newRow("public award") << "sara@example.com"
                                      << "public" << -1 << "1001" << 2503;
    }
    void plansAndOrders()
    {
        QFETCH(QString, organizer);
        QFETCH(int, used);
        Organizer o(*m_sandbox, organizer);
        // QTEST fetches the named column itself, which is why "type" and "amount" have no QFETCH.
        QTEST(o.plans.value("type").toString(), "type");
        if (used >= 0)
            QCOMPARE(o.plans.value("used").toInt(), used);
        QVERIFY(!o.plans.contains("pending"));
        QVERIFY(o.planAt(0).value("current").toBool());
        QVERIFY(!o.planAt(0).value("can_buy").toBool());
        QVERIFY(o.planAt(1).value("can_buy").toBool());
        QCOMPARE(o.plans.value("current").toObject().value("name").toString(), QStringLiteral("Free"));
        QVERIFY(o.page().endsWith(QLatin1String("/pay")));
        QVERIFY(o.plans.value("pay").toObject().value("auto").toBool());

        // Takes the plan at index 1 if its range starts at 15 or below, otherwise the one at index
        // 2. The row's count has to lie within the range of the plan taken.
        const QJsonObject plan = o.planAt(1).value("min").toInt() <= 15 ? o.planAt(1) : o.planAt(2);
        QCOMPARE(o.order(o.planAt(0), "5").status(), 409);
        // One more than the plan allows; the refusal has to name the lower limit of the range too.
        const QString tooMany = QString::number(plan.value("max").toInt() + 1);
        const auto refused = o.order(plan, tooMany);
        QCOMPARE(refused.status(), 400);
        QVERIFY(refused.message().contains(QString::number(plan.value("min").toInt())));

        QFETCH(QString, count);
        // The client claims an amount of 1, and the answer must still carry the row's price.
        const auto placed = o.order(plan, count, "1");
        QVERIFY2(placed.ok(), qPrintable(placed.message()));
        QTEST(placed.value.value("amount").toInt(), "amount");
        QCOMPARE(placed.value.value("plan").toString(), plan.value("name").toString());
        QVERIFY(!placed.value.value("subscription_code").toString().isEmpty());
        o.reload();
        // "pending" was absent before the order and now holds its number, which the snapshot shows
        // only after the reload.
        QCOMPARE(o.plans.value("pending").toObject().value("order").toInteger(), orderOf(placed));
    }

    // Phone numbers are taken in every local form and kept as one number; others are refused.
    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // "" = refused
        QTest::newRow("national") << "0712345678"
                                  << "0712345678";
        // Spaces are dropped and the country code gives way to 0: "+255 712 345 678" becomes
        // "0712345678".
        QTest::newRow("with +255 and spaces") << "+255 712 345 678"
                                              << "0712345678";
        QTest::newRow("255 without plus") << "255712345678"
                                          << "0712345678";
        QTest::newRow("spaces in the national form") << " 0652 000 111 "
                                                     << "0652000111";
        QTest::newRow("too short") << "071234567"
                                   << "";
        QTest::newRow("not mobile") << "0222345678"
                                    << "";
        QTest::newRow("letters") << "07123abc78"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void phoneNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Organizer o(*m_sandbox, QStringLiteral("mussa@example.com"));
        const qint64 order = orderOf(o.order(o.planAt(1), "20"));
        const auto sent = o.prompt(order, typed);
        if (kept.isEmpty()) {
            QCOMPARE(sent.status(), 400);
            // A refused number must not leave a prompt behind.
            QVERIFY(o.prompts().isEmpty());
        } else {
            QVERIFY2(sent.ok(), qPrintable(sent.message()));
            // The sandbox is new for this row, so the first prompt listed is the one just sent.
            QCOMPARE(o.prompts().at(0).toObject().value("phone").toString(), kept);
        }
        // The manual transfer's number follows the same rule.
        const auto manual = o.pay(
            order,
            {{"pay_action", "manual"}, {"transaction_id", "QK7H2"}, {"sender_name", "Mussa"}, {"sender_phone", typed}});
        // The other fields are the same in each row, so the number alone decides. The accepted
        // rows also show that a manual transfer may follow a prompt that has not been answered
        // yet.
        QCOMPARE(manual.ok(), !kept.isEmpty());
    }

    // Every status a prompt answers, as scripted; a paid order moves the room to its plan.
    void statuses_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("completed") << "completed"
                                   << ""
                                   << "";
        QTest::newRow("failed with a reason") << "failed"
                                              << "Insufficient balance"
                                              << "Insufficient balance";
        QTest::newRow("failed") << "failed"
                                << ""
                                << "The mobile-money provider declined the payment.";
        QTest::newRow("cancelled") << "cancelled"
                                   << ""
                                   << "";
    }
    void statuses()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        Organizer o(*m_sandbox, QStringLiteral("mussa@example.com"));
        // With 2, one query can see "pending" before the outcome arrives.
        o.script(outcome, 2, message);
        const qint64 order = orderOf(o.order(o.planAt(1), "20"));
        const QString reference = o.prompt(order).value.value("reference").toString();
        QVERIFY(!reference.isEmpty());
        QCOMPARE(o.status(order, reference), QStringLiteral("pending"));
        // Written out instead of calling status(), because the message is needed from the same
        // answer; asking again would be a further query.
        const auto answer = o.pay(order, {{"pay_action", "status"}, {"reference", reference}});
        QCOMPARE(answer.value.value("status").toString(), outcome);
        QTEST(answer.value.value("message").toString(), "expected");
        // The outcome stays as it is.
        QCOMPARE(o.status(order, reference), outcome);
        o.reload();
        const bool paid = outcome == QLatin1String("completed");
        // A failed or cancelled payment leaves the order pending, so that it can still be paid; a
        // completed one removes it and makes its plan the current one.
        QCOMPARE(o.plans.contains("pending"), !paid);
        QCOMPARE(o.planAt(1).value("current").toBool(), paid);
        if (paid) {
            // 20 is the count that was ordered.
            QCOMPARE(o.plans.value("current").toObject().value("max").toInt(), 20);
            QVERIFY(!o.plans.value("current").toObject().value("until").toString().isEmpty());
        }
        // A reference of no prompt of this order is not known.
        QCOMPARE(o.pay(order, {{"pay_action", "status"}, {"reference", "KV000"}}).status(), 404);
    }

    // No order is paid twice: a second prompt is refused while one is on the phone and once paid; a
    // prompt never answered expires; an order with a live prompt is not replaced by a new one.
    void noSecondPrompt()
    {
        Organizer o(*m_sandbox, QStringLiteral("mussa@example.com"));
        o.script("never");
        const qint64 order = orderOf(o.order(o.planAt(1), "20"));
        const QString first = o.prompt(order).value.value("reference").toString();
        QCOMPARE(o.status(order, first), QStringLiteral("pending"));
        const auto again = o.prompt(order);
        QCOMPARE(again.status(), 409);
        QVERIFY(again.message().contains(QLatin1String("still waiting")));
        // Ordering a bigger plan is refused as well while the prompt waits, or the payment could
        // arrive for an order that had been replaced.
        QCOMPARE(o.order(o.planAt(2), "60").status(), 409);

        // The sandbox's clock is moved on instead of waiting. The unanswered prompt then reads
        // "failed", which frees the order for another one.
        m_sandbox->advanceClock(6 * 60);
        QCOMPARE(o.status(order, first), QStringLiteral("failed"));
        o.script("completed", 1);
        const QString second = o.prompt(order).value.value("reference").toString();
        // The new prompt has a reference of its own, so its status cannot be mixed up with that of
        // the expired one.
        QVERIFY(!second.isEmpty() && second != first);
        QCOMPARE(o.status(order, second), QStringLiteral("completed"));
        // Once the order is paid, both ways to pay are closed: the prompt here and the manual
        // transfer after it.
        QCOMPARE(o.prompt(order).status(), 409);
        QCOMPARE(o.pay(order, {{"pay_action", "manual"},
                               {"transaction_id", "QK7H2"},
                               {"sender_name", "Mussa"},
                               {"sender_phone", "0715000111"}})
                     .status(),
                 409);
        // Four prompts were asked for and two were refused; a refused one is not recorded.
        QCOMPARE(o.prompts().size(), 2);
    }
};

QTEST_MAIN(TestSandboxPlans)
#include "tst_sandbox_plans.moc"
