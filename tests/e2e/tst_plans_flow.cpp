// Plans and payments against the stand-in service: the organizer orders a plan and pays it by a prompt,
// which the service completes on its second status check, and the plan is then the room's; a prompt the
// payer's provider refuses; and a manual transfer, after which the order still waits for confirmation.
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/organizer_screens/plans/pay_sheet.h"
#include "ui/organizer_screens/plans/plan_order.h"
#include "ui/organizer_screens/plans/plans_screen.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The order sheet's order of the plan at `index`, for `count` members or voters: the order record.
QVariantMap placeOrder(SandboxSession &session, PlansScreen *screen, int index, const QString &count)
{
    // The order object lives just as long as this call, so what the caller needs is copied out of
    // the spy into a map before the pointer lets go of it.
    std::unique_ptr<PlanOrder> order(session.make<PlanOrder>("PlanOrder {}"));
    order->begin(screen->answer(), screen->cards().at(index).toMap().value("plan").toMap());
    order->setCountText(count);
    // The spy is connected before the order is sent, because the record comes as the signal's
    // argument and not as the result of `placeNow()`.
    QSignalSpy placed(order.get(), &PlanOrder::placed);
    // A failed order only leaves a warning and an empty map here; the test that asked for it then
    // fails on its own checks of the record.
    if (!await(order->placeNow()) || placed.isEmpty())
        qWarning("the order was not placed: %s", qPrintable(order->error()));
    return placed.isEmpty() ? QVariantMap() : placed.first().first().toMap();
}

// The payment sheet as the plans page makes it, with the answer and the order.
std::unique_ptr<PaySheet> paySheet(SandboxSession &session, PlansScreen *screen, const QVariantMap &order)
{
    QQmlComponent component(&session.engine);
    component.setData("import Kelvora\nPaySheet {}", QUrl());
    // The answer and the order go in as initial properties, so they are set before the component
    // is completed. The cast gives null both when creation fails and when the object is of another
    // type, and the callers use the sheet without a check, hence the fatal message.
    auto *sheet = qobject_cast<PaySheet *>(
        component.createWithInitialProperties({{"answer", screen->answer()}, {"order", order}}));
    if (!sheet)
        qFatal("%s", qPrintable(component.errorString()));
    // With an interval of 50 the repeated status checks fit easily into the ten seconds the tests
    // wait for a final step.
    sheet->setCheckInterval(50);
    // The caller owns the sheet. The tests declare session, screen and sheet in that order, so the
    // sheet is destroyed first and the engine in the session outlives both.
    return std::unique_ptr<PaySheet>(sheet);
}

// True says that nothing is in flight any more within ten seconds, not that the load succeeded;
// the checks that follow each call show what arrived.
bool reloaded(PlansScreen *screen)
{
    screen->loader()->reload();
    return QTest::qWaitFor([&] { return screen->loader()->inFlight() == 0; }, 10000);
}

} // namespace

class TestPlansFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    // Runs before each test function, so orders and payments of one test are not there in the
    // next. When the check fails, Qt Test skips the test function.
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    void orderAndPayByPrompt()
    {
        SandboxSession session(m_sandbox->baseUrl(), QStringLiteral("mussa@example.com"));
        std::unique_ptr<PlansScreen> screen(session.loaded<PlansScreen>("PlansScreen {}"));
        QCOMPARE(screen->currentName(), QStringLiteral("Free"));
        QCOMPARE(screen->usageLine(), QStringLiteral("25 members / 30"));
        QVERIFY(screen->pending().isEmpty());
        QVERIFY(screen->cards().at(1).toMap().value("canBuy").toBool());

        // 40 members for 20000 comes to 500 each; the 40 returns below as the new limit in the
        // usage line, in place of 30.
        const QVariantMap order = placeOrder(session, screen.get(), 1, QStringLiteral("40"));
        QCOMPARE(order.value("amount").toInt(), 20000);
        QCOMPARE(order.value("plan").toString(), QStringLiteral("Msingi"));

        auto sheet = paySheet(session, screen.get(), order);
        QCOMPARE(sheet->step(), QStringLiteral("choose"));
        QCOMPARE(sheet->promptPhone(), QStringLiteral("0715000111"));
        sheet->chooseAuto();
        // A true result means that the prompt went out, not that it was paid. The sheet reaches
        // "done" later through its status checks, which run while the next line waits.
        QVERIFY(await(sheet->sendPromptNow()));
        QTRY_COMPARE_WITH_TIMEOUT(sheet->step(), QStringLiteral("done"), 10000);
        QCOMPARE(sheet->checks(), 2);
        QCOMPARE(sheet->result(), QVariant(true));
        // The service's own count of checks must agree with the sheet's: one prompt, asked about
        // twice.
        const QJsonObject payment = m_sandbox->control("GET", QStringLiteral("_sandbox/payment"));
        QCOMPARE(payment.value("prompts").toArray().size(), 1);
        QCOMPARE(payment.value("prompts").toArray().at(0).toObject().value("checks").toInt(), 2);

        screen->paymentClosed(sheet->result());
        QVERIFY(reloaded(screen.get()));
        QCOMPARE(screen->currentName(), QStringLiteral("Msingi"));
        // The end date depends on the day of the run, so just the fixed beginning is compared.
        QVERIFY2(screen->usageLine().startsWith(QStringLiteral("25 members / 40 · until ")),
                 qPrintable(screen->usageLine()));
        QVERIFY(screen->pending().isEmpty());
        QVERIFY(screen->cards().at(1).toMap().value("current").toBool());
        QVERIFY(!screen->cards().at(1).toMap().value("canBuy").toBool());
        QVERIFY(screen->cards().at(0).toMap().value("dimmed").toBool());
    }

    void failedPayment()
    {
        SandboxSession session(m_sandbox->baseUrl(), QStringLiteral("sara@example.com"));
        std::unique_ptr<PlansScreen> screen(session.loaded<PlansScreen>("PlansScreen {}"));
        QVERIFY(screen->publicRoom());
        // The outcome is set before the prompt is sent, and its message must come back unchanged
        // as the sheet's result message.
        m_sandbox->control("POST", QStringLiteral("_sandbox/payment"),
                           {{"outcome", "failed"}, {"after", 1}, {"message", "Insufficient balance"}});
        const QVariantMap order = placeOrder(session, screen.get(), 1, QStringLiteral("150"));
        QVERIFY(!order.isEmpty());

        auto sheet = paySheet(session, screen.get(), order);
        sheet->chooseAuto();
        sheet->setPromptPhone(QStringLiteral("+255 713 111 222"));
        QVERIFY(await(sheet->sendPromptNow()));
        QTRY_COMPARE_WITH_TIMEOUT(sheet->step(), QStringLiteral("failed"), 10000);
        QCOMPARE(sheet->resultMessage(), QStringLiteral("Insufficient balance"));
        // Going back to "choose" is the proof that the retry worked; its own result is not looked
        // at.
        await(sheet->retryNow());
        QCOMPARE(sheet->step(), QStringLiteral("choose"));

        QVERIFY(reloaded(screen.get()));
        QCOMPARE(screen->currentName(), QStringLiteral("Free"));
        // A refused payment leaves the order in place: the same order number is still pending and
        // the plan is unchanged.
        QCOMPARE(screen->pending().value("order").toInt(), order.value("order").toInt());
    }

    void manualTransfer()
    {
        SandboxSession session(m_sandbox->baseUrl(), QStringLiteral("mussa@example.com"));
        std::unique_ptr<PlansScreen> screen(session.loaded<PlansScreen>("PlansScreen {}"));
        // 60 members for 24,000 comes to 400 each, the amount the pending line shows at the end.
        const QVariantMap order = placeOrder(session, screen.get(), 2, QStringLiteral("60"));
        auto sheet = paySheet(session, screen.get(), order);
        sheet->chooseManual();
        QCOMPARE(sheet->lipa(), QStringLiteral("5544332"));
        sheet->setTransactionId(QStringLiteral("QK7H2LM"));
        sheet->setSenderPhone(QStringLiteral("0715 000 112"));
        QVERIFY(await(sheet->sendManualNow()));
        QCOMPARE(sheet->step(), QStringLiteral("sent"));
        QCOMPARE(sheet->resultMessage(),
                 QStringLiteral("We received your payment details. Your plan starts once the payment is confirmed."));
        const QJsonArray manual =
            m_sandbox->control("GET", QStringLiteral("_sandbox/payment")).value("manual").toArray();
        QCOMPARE(manual.size(), 1);
        // The number was typed with spaces and must arrive without them. No sender name is set in
        // this test, yet the record must carry one.
        QCOMPARE(manual.at(0).toObject().value("sender_phone").toString(), QStringLiteral("0715000112"));
        QCOMPARE(manual.at(0).toObject().value("sender_name").toString(), QStringLiteral("Mussa Kapinga"));

        QVERIFY(reloaded(screen.get()));
        // Sending the details does not change the plan; the order stays pending until it is
        // confirmed.
        QCOMPARE(screen->currentName(), QStringLiteral("Free"));
        QCOMPARE(screen->pendingLine(), QStringLiteral("Shirika · TZS 24,000"));
    }
};

QTEST_MAIN(TestPlansFlow)
#include "tst_plans_flow.moc"
