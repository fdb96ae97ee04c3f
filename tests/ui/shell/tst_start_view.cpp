/*
 * Drives the start view against a scripted server and checks which face it shows while a session
 * is starting, running, in need of an update or failed. Each scenario scripts the guest answers,
 * replaces the "hello" answer with a slow or special one, and loads the interface before starting
 * the session, so the first face can be seen. A face is checked both as the value of face() and by
 * which named items exist; where items may appear a little later, the check is polled.
 */
#include "interface_harness.h"
#include "ui/shell/app_ui.h"
#include "ui/shell/start.h"
#include "wait.h"

#include <QTest>

using Reply = ScriptedServer::Reply;

// The start view's four faces, in the order they are chosen.
class TestStartView : public QObject
{
    Q_OBJECT

    static Start *startOf(const UiHarness &ui) { return qobject_cast<Start *>(ui.rootObject("start")); }

    // The service greets after `ms`.
    static void greetSlowly(UiHarness &ui, int ms)
    {
        // A min_build of 1 lets the start go on to the shell; the update test sends 2 instead and
        // gets the update screen.
        Reply slow = Reply::json("{\"success\":true,\"token\":\"t\",\"app\":{\"min_build\":1}}");
        slow.delayMs = ms;
        ui.server.rescript("hello", slow);
    }

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void splashWhileStartingThenShell()
    {
        UiHarness ui;
        ui.scriptGuest();
        greetSlowly(ui, 400);
        QVERIFY(ui.load());
        // The task is started but not yet awaited, so the splash can be checked while the greeting
        // is held back.
        auto task = ui.state->start();
        QCOMPARE(startOf(ui)->face(), Start::Splash);
        QVERIFY(ui.find("splash"));
        QVERIFY(!ui.find("narrowShell"));
        await(std::move(task));
        QCOMPARE(startOf(ui)->face(), Start::Running);
        QTRY_VERIFY(ui.find("narrowShell"));
        QVERIFY(!ui.find("splash"));
    }

    // A quick start shows the mark alone; the spinner comes when the start takes a while.
    void spinnerOnlyForASlowStart()
    {
        UiHarness ui;
        ui.scriptGuest();
        greetSlowly(ui, 1500);
        QVERIFY(ui.load());
        auto task = ui.state->start();
        QObject *spinner = ui.find("splashSpinner");
        QVERIFY(spinner);
        // The spinner item exists from the beginning; only its running property comes later, well
        // within the 1500 ms of this greeting.
        QVERIFY(!spinner->property("running").toBool());
        QTRY_VERIFY(spinner->property("running").toBool());
        await(std::move(task));
        QTRY_VERIFY(ui.find("narrowShell"));
        QVERIFY(!ui.find("splash"));
    }

    void updateScreenWinsOverARunningSession()
    {
        UiHarness ui;
        ui.scriptGuest();
        ui.server.rescript(
            "hello",
            Reply::json(
                "{\"success\":true,\"token\":\"t\",\"app\":{\"min_build\":2,\"site\":\"https://s.example/\"}}"));
        QVERIFY(ui.load());
        ui.start();
        // The session did start, so the update face is chosen although the shell could run.
        QVERIFY(ui.state->ready());
        QCOMPARE(startOf(ui)->face(), Start::Update);
        QTRY_VERIFY(ui.find("updateScreen"));
        QVERIFY(!ui.find("narrowShell"));
        QVERIFY(!ui.find("rootStack"));
        // Its one action opens the download page.
        QMetaObject::invokeMethod(ui.find("updateScreen"), "action");
        QCOMPARE(ui.platform.urls.opened, QList<QUrl>{QUrl("https://s.example/download")});
    }

    void failurePanelStaysUntilTheNextStartSucceeds()
    {
        UiHarness ui;
        ui.scriptGuest();
        ui.server.rescript("hello", Reply{502, "<html>Bad gateway</html>", "text/html"});
        QVERIFY(ui.load());
        ui.start();
        QCOMPARE(startOf(ui)->face(), Start::Failed);
        QTRY_VERIFY(ui.find("startFailure"));
        const QString message = ui.find("startFailure")->property("text").toString();
        QVERIFY(!message.isEmpty());

        greetSlowly(ui, 400);
        // Counted before the second attempt, so the poll below waits for exactly one more
        // greeting.
        const qsizetype greetings = ui.server.requestsFor("hello").size();
        startOf(ui)->startAgain();
        // The panel stays as it was while the new attempt runs.
        QTRY_COMPARE(ui.server.requestsFor("hello").size(), greetings + 1);
        // The greeting has arrived but its answer is held for 400 ms, so these checks fall in the
        // middle of the attempt.
        QVERIFY(ui.find("startFailure"));
        QCOMPARE(ui.find("startFailure")->property("text").toString(), message);
        QTRY_VERIFY(ui.find("narrowShell"));
        QVERIFY(!ui.find("startFailure"));
    }
};

QTEST_MAIN(TestStartView)
#include "tst_start_view.moc"
