// The plans page as the organizer uses it, offscreen, against a scripted service: the banner, the waiting
// order and the plan cards; the order sheet's count, estimate and refusal; and the payment sheet opened
// from it or from the waiting order, which stays open while a prompt goes out or the payment is awaited.
#include "form_posts.h"
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/plans/pay_sheet.h"
#include "ui/organizer_screens/plans/plans_screen.h"

using Reply = ScriptedServer::Reply;

namespace {

// The page is loaded from the compiled-in resources, so the tests run the real QML with only the
// service's answers scripted.
const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/plans/PlansScreenPage.qml");

// Spliced whole into the "me" answer as its account. The private room agrees with the type in the
// plans answer below, which is why the texts checked speak of members and positions.
const QByteArray account = "{\"type\":\"admin\",\"id\":5,\"name\":\"Mussa\",\"room\":{\"type\":\"private\"}}";

// Every test here starts from this answer. The 25 used lies inside Msingi's 10 to 100, so the
// order count can start there unchanged. Only Taifa has no limit, so "Unlimited positions" can
// come from its card alone. The pending order is 90, which tells it apart from the order 91 that
// the order sheet test creates.
const QByteArray plans =
    "{\"success\":true,\"type\":\"private\",\"used\":25,\"csrf\":\"tok\","
    "\"current\":{\"name\":\"Free\",\"max\":30,\"until\":\"2026-03-05T14:07:00\"},"
    "\"pending\":{\"order\":90,\"amount\":5000,\"plan\":\"Msingi\"},"
    "\"pay\":{\"page\":\"admin/pay\",\"auto\":true,\"lipa\":\"5544332\",\"phone\":\"0715000111\"},"
    "\"plans\":[{\"id\":1,\"name\":\"Free\",\"current\":true,\"can_buy\":false,\"free\":true,\"min\":1,\"max\":30,"
    "\"voting_days\":3,\"limit\":3},"
    "{\"id\":2,\"name\":\"Msingi\",\"current\":false,\"can_buy\":true,\"price\":500,\"min\":10,\"max\":100,"
    "\"voting_days\":7,\"limit\":6,\"live_results\":true},"
    "{\"id\":4,\"name\":\"Taifa\",\"current\":false,\"can_buy\":false,\"price\":300,\"min\":200,\"max\":5000,"
    "\"voting_days\":30}]}";

// `fields` is the inside of a JSON object without braces and must not be empty, because a comma
// goes before it. The delay holds the answer back, which gives a test time to act while the post
// is still out.
Reply ok(const QByteArray &fields, int delayMs = 0)
{
    Reply reply = Reply::json("{\"success\":true," + fields + "}");
    reply.delayMs = delayMs;
    return reply;
}

struct Plans
{
    PageHarness h;
    // Read from the page's "screen" property and not owned here; it stays null when the page did
    // not open.
    PlansScreen *screen = nullptr;

    // The order matters: the account is scripted before the refresh that asks for it, and the
    // plans before the page opens and loads them. English is set first because the tests compare
    // visible texts. A failed step only prints a warning and does not stop the test.
    explicit Plans(int width = 420)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("plans", Reply::json(plans));
        if (!h.open(pageUrl, width, 860))
            qWarning("the plans page did not open");
        screen = h.page() ? h.page()->property("screen").value<PlansScreen *>() : nullptr;
        // The null check comes first, so the loader is touched only when there is a screen. The
        // wait for a result lasts up to five seconds.
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the plans did not load");
    }

    // One load belongs to opening the page, so a count of 2 in a test means the plans were fetched
    // again.
    int loads() const { return int(h.server.requestsFor("plans").size()); }
    QObject *orderSheet() const { return h.page()->findChild<QObject *>("orderSheet"); }
    QObject *sheet(const char *name) const { return h.page()->findChild<QObject *>(QLatin1String(name)); }
    QObject *paySheetView() const
    {
        // Looks only at the page's direct children and takes the last match, so a newer sheet wins
        // over an older one. Null means no sheet exists any more, which the tests use to tell that
        // it has been removed and not just hidden.
        const QObjectList sheets = h.page()->findChildren<QObject *>("paySheet", Qt::FindDirectChildrenOnly);
        return sheets.isEmpty() ? nullptr : sheets.last();
    }
    PaySheet *pay() const
    {
        QObject *view = paySheetView();
        return view ? view->property("pay").value<PaySheet *>() : nullptr;
    }
    // A missing popup counts as not opened, so a test can poll for a sheet that has yet to be
    // created.
    bool opened(QObject *popup) const { return popup && popup->property("opened").toBool(); }
    // Keys go to the window and reach whatever has focus, so wait for the field's focus before
    // calling this. Sending them one by one lets the field refuse single characters. Only Latin-1
    // text can be typed.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(h.window.get(), c.toLatin1());
    }
    void escape() const { QTest::keyClick(h.window.get(), Qt::Key_Escape); }
};

} // namespace

class TestPlansPage : public QObject
{
    Q_OBJECT

private slots:
    // The banner, the waiting order and the cards: the room's plan outlined with "Yours", a plan that can
    // be bought with its button, the others dimmed without one.
    void showsThePlans()
    {
        Plans p;
        QCOMPARE(p.h.page()->property("title").toString(), QStringLiteral("Plans"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("planBanner")));
        const QStringList texts = p.h.visibleTexts();
        QVERIFY(texts.contains("Your plan now"));
        // Built from used 25, max 30 and the time 14:07 in the scripted answer.
        QVERIFY(texts.contains("25 members / 30 · until Mar 5, 2026 2:07 PM"));
        QVERIFY(texts.contains("Order waiting for payment"));
        QVERIFY(texts.contains("Msingi · TZS 5,000"));
        QVERIFY(texts.contains("TZS 500 per member"));
        QVERIFY(texts.contains("10 – 100 members"));
        QVERIFY(texts.contains("Unlimited positions"));

        // The number in the name is the place in the list, not the plan's id: plan_2 is Taifa,
        // whose id is 4.
        QQuickItem *current = p.h.find("plan_0");
        QQuickItem *buyable = p.h.find("plan_1");
        QQuickItem *dimmed = p.h.find("plan_2");
        QCOMPARE(current->opacity(), 1.0);
        QCOMPARE(buyable->opacity(), 1.0);
        QCOMPARE(dimmed->opacity(), 0.55);
        QVERIFY(PageHarness::shown(p.h.find("yours", current)));
        QVERIFY(!PageHarness::shown(p.h.find("yours", buyable)));
        QVERIFY(!PageHarness::shown(p.h.find("choosePlan", current)));
        QVERIFY(PageHarness::shown(p.h.find("choosePlan", buyable)));
        QVERIFY(!PageHarness::shown(p.h.find("choosePlan", dimmed)));
        // The border is a grouped property, so it is read as an object first and its width from
        // that.
        QCOMPARE(current->property("border").value<QObject *>()->property("width").toReal(), 2.0);
    }

    // The count starts at the room's 25; cleared, the estimate goes and "Continue" shows the range and
    // sends nothing; 15 shows its estimate and is ordered; the sheet cannot be dismissed while the order
    // is on its way, and the payment sheet follows with the service's order.
    void orderSheet()
    {
        Plans p;
        QTRY_VERIFY(PageHarness::shown(p.h.find("plan_1")));
        // Clicks are aimed at an item's position, so the window has to come to rest first.
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("choosePlan", p.h.find("plan_1")));
        QTRY_VERIFY(p.opened(p.orderSheet()));
        QQuickItem *count = p.h.find("countField");
        QCOMPARE(count->property("text").toString(), QStringLiteral("25"));
        QTRY_VERIFY(count->hasActiveFocus());
        // 25 members at 500 each.
        QVERIFY(p.h.visibleTexts().contains("About TZS 12,500"));

        QTest::keyClick(p.h.window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(p.h.window.get(), Qt::Key_Backspace);
        QTRY_VERIFY(!PageHarness::shown(p.h.find("estimate")));
        p.h.click(p.h.find("orderContinue"));
        QTRY_COMPARE(p.h.find("orderError")->property("text").toString(), QStringLiteral("Between 10 and 100"));
        // The empty list is checked only after a round trip with the server; checked at once, it
        // could miss a post still on its way.
        roundTrip(*p.h.state, p.h.server);
        QVERIFY(p.h.server.requestsFor("admin/pay").isEmpty());

        p.h.click(count);
        QTRY_VERIFY(count->hasActiveFocus());
        // The field refuses the "x", which leaves 15, a count within 10 to 100.
        p.type("15x");
        QCOMPARE(count->property("text").toString(), QStringLiteral("15"));
        QTRY_VERIFY(p.h.visibleTexts().contains("About TZS 7,500"));

        // The amount differs from the 7,500 estimated, so "TZS 7,000" in the payment sheet can
        // only come from this answer. The 400 ms keep the order on its way while Escape is
        // pressed.
        p.h.server.script("admin/pay", ok("\"order\":91,\"amount\":7000,\"credit\":500,\"plan\":\"Msingi\","
                                          "\"subscription_code\":\"SUB-1\"",
                                          400));
        p.h.click(p.h.find("orderContinue"));
        // Waiting for the post to arrive makes sure Escape comes after the order was sent and
        // before its delayed answer.
        QTRY_COMPARE(p.h.server.requestsFor("admin/pay").size(), 1);
        p.escape();
        QVERIFY(p.opened(p.orderSheet()));
        QCOMPARE(fieldsOf(p.h.server.requestsFor("admin/pay").at(0)),
                 QStringLiteral("csrf_token=tok&plan_id=2&plan_name=Msingi&selected_members=15&calculated_amount=0"));
        QTRY_VERIFY(p.opened(p.paySheetView()));
        QVERIFY(!p.opened(p.orderSheet()));
        QCOMPARE(p.pay()->order().value("order").toInt(), 91);
        QTRY_VERIFY(p.h.visibleTexts().contains("TZS 7,000"));
        QVERIFY(p.h.visibleTexts().contains("Invite & Earn credit of TZS 500 was taken off."));
    }

    // "Pay now" pays the waiting order. Closed on the choice, the sheet hands back nothing: the plans
    // load again and nothing is toasted.
    void payNowAndCloseEarly()
    {
        Plans p;
        QTRY_VERIFY(PageHarness::shown(p.h.find("payNow")));
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("payNow"));
        QTRY_VERIFY(p.opened(p.paySheetView()));
        // 90 is the pending order of the plans answer; no new order is posted on this path.
        QCOMPARE(p.pay()->order().value("order").toInt(), 90);
        QCOMPARE(p.pay()->step(), QStringLiteral("choose"));
        QTRY_VERIFY(p.h.visibleTexts().contains("Msingi"));
        p.escape();
        QTRY_VERIFY(!p.paySheetView());
        QTRY_COMPARE(p.loads(), 2);
        // Gives a late toast the time to appear before its absence is checked.
        roundTrip(*p.h.state, p.h.server);
        QVERIFY(!p.h.toastShown());
    }

    // Sending the prompt and waiting: no way back, Escape leaves the sheet open; once
    // done, closing it toasts and loads the plans again.
    void staysOpenWhileThePaymentRuns()
    {
        Plans p;
        QTRY_VERIFY(PageHarness::shown(p.h.find("payNow")));
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("payNow"));
        QTRY_VERIFY(p.opened(p.paySheetView()));
        // The sheet's view holds this object, so the pointer must not be used once the sheet is
        // gone; the checks after closing read only the page.
        PaySheet *pay = p.pay();
        pay->setCheckInterval(50);
        // At 50 ms a check, this many would take over an hour, so the wait cannot time out during
        // the test.
        pay->setMaxChecks(100000);
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("payAutoOption"));
        QTRY_COMPARE(pay->step(), QStringLiteral("phone"));
        QCOMPARE(p.h.find("payPhone")->property("text").toString(), QStringLiteral("0715000111"));

        // The first answer goes to the prompt, late enough to test Escape while busy; the pending
        // one then serves the checks.
        p.h.server.script("admin/pay", ok("\"reference\":\"R1\"", 400));
        p.h.server.script("admin/pay", ok("\"status\":\"pending\""));
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("paySend"));
        QTRY_VERIFY(pay->busy());
        QVERIFY(!p.h.find("payBack")->isEnabled());
        p.escape();
        QVERIFY(p.opened(p.paySheetView()));
        QCOMPARE(pay->step(), QStringLiteral("phone"));
        QTRY_COMPARE(pay->step(), QStringLiteral("wait"));
        p.escape();
        // Two checks passing after Escape show that the wait went on and that the sheet had time
        // to close if it were going to.
        QTRY_VERIFY(pay->checks() >= 2);
        QVERIFY(p.opened(p.paySheetView()));
        QCOMPARE(p.h.depth(), 2);

        // Replaces the pending answer, so a following check ends the wait.
        p.h.server.rescript("admin/pay", ok("\"status\":\"completed\""));
        QTRY_COMPARE(pay->step(), QStringLiteral("done"));
        QTRY_VERIFY(p.h.visibleTexts().contains("Payment complete! Your plan is active."));
        QVERIFY(PageHarness::waitSettled(p.h.window.get()));
        p.h.click(p.h.find("payCloseDone"));
        QTRY_VERIFY(!p.paySheetView());
        QTRY_COMPARE(p.h.toastText(), QStringLiteral("Payment complete! Your plan is active."));
        QVERIFY(p.h.toastOk());
        QTRY_COMPARE(p.loads(), 2);
    }
};

QTEST_MAIN(TestPlansPage)
#include "tst_plans_page.moc"
