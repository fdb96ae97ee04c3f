// Ticket check-in against a scripted service, as door staff with a keyboard-wedge scanner use it: the
// code typed and Enter pressed, the focus kept in the field, its text selected after an answer so that
// the next scan replaces it; a fault of the line is "could not check", never "not valid"; the settings
// page in the browser, and a load when the window is active again.
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/checkin/checkin_screen.h"

#include <QGuiApplication>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/checkin/CheckInScreenPage.qml");
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

const QByteArray withEvent =
    "{\"success\":true,\"csrf\":\"tok1\",\"page\":\"padmin/tickets\","
    "\"event\":{\"title\":\"Award night\",\"venue\":\"City Hall\",\"date\":null},"
    "\"stats\":{\"used\":3,\"total\":40},"
    "\"recent\":[{\"name\":\"Asha\",\"code\":\"TM25-0003\",\"tier\":\"Normal\",\"at\":\"2026-03-05 14:07:00\"}]}";
const QByteArray noEvent = "{\"success\":true,\"csrf\":\"tok1\",\"page\":\"padmin/tickets\",\"event\":null}";

struct CheckIn
{
    PageHarness h;
    CheckInScreen *screen = nullptr;

    explicit CheckIn(const QByteArray &answer)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + awardAccount + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("tickets", Reply::json(answer));
        if (!h.open(pageUrl))
            qWarning("the check-in page did not open");
        screen = h.page() ? h.page()->property("screen").value<CheckInScreen *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the tickets did not load");
    }

    QQuickItem *field() const { return h.find(QStringLiteral("codeField")); }
    QString heading() const { return h.find(QStringLiteral("answerHeading"))->property("text").toString(); }
    // A scanner types the code and presses Enter.
    void scan(const QByteArray &code) const
    {
        for (const char c : code)
            QTest::keyClick(h.window.get(), c);
        QTest::keyClick(h.window.get(), Qt::Key_Return);
    }
    int checks() const { return int(h.server.requestsFor("padmin/tickets").size()); }
};

} // namespace

class TestCheckInPage : public QObject
{
    Q_OBJECT

private slots:
    void eventCardAndRecent()
    {
        CheckIn c(withEvent);
        QTRY_VERIFY(PageHarness::shown(c.h.find("eventCard")));
        const QStringList texts = c.h.visibleTexts();
        QVERIFY(texts.contains("Award night"));
        QVERIFY(texts.contains("City Hall"));
        QVERIFY(texts.contains("3 of 40 are in"));
        QVERIFY(texts.contains("TM25-0003 · Normal"));
        QVERIFY(texts.contains("2:07 PM"));
        QQuickItem *bar = c.h.find("eventBar");
        QTRY_VERIFY(bar->parentItem()->width() > 0 && qAbs(bar->width() - bar->parentItem()->width() * 3 / 40) < 0.5);

        CheckIn none(noEvent);
        QTRY_VERIFY(PageHarness::shown(none.h.find("noTicketEvent")));
    }

    // The scanner's flow: a valid ticket empties the field and goes first in the list; a used one keeps
    // the code selected for the next scan; the counter follows each answer; the focus never leaves.
    void scannerFlow()
    {
        CheckIn c(withEvent);
        QTRY_VERIFY(c.field() && c.field()->hasActiveFocus());
        c.h.server.script(
            "padmin/tickets",
            Reply::json("{\"success\":true,\"state\":\"valid\",\"message\":\"Welcome!\",\"name\":\"Baraka\","
                        "\"tier\":\"VIP\",\"code\":\"TM25-0009\",\"stats\":{\"used\":4,\"total\":40}}"));
        c.scan("tm25-0009");
        QTRY_COMPARE(c.checks(), 1);
        QCOMPARE(
            ScriptedServer::Request::decodePairs(c.h.server.requestsFor("padmin/tickets").at(0).body).last().second,
            QStringLiteral("TM25-0009"));
        QTRY_COMPARE(c.heading(), QStringLiteral("Welcome"));
        QTRY_COMPARE(c.field()->property("text").toString(), QString());
        QVERIFY(c.field()->hasActiveFocus());
        QVERIFY(c.h.visibleTexts().contains("4 of 40 are in"));
        QCOMPARE(c.screen->recent().first().toMap().value("name").toString(), QStringLiteral("Baraka"));
        QCOMPARE(c.screen->recent().first().toMap().value("time").toString(), QString());

        c.h.server.script(
            "padmin/tickets",
            Reply::json("{\"success\":false,\"state\":\"used\",\"message\":\"Used at 14:02\",\"name\":\"Asha\","
                        "\"tier\":\"Normal\",\"code\":\"TM25-0003\",\"stats\":{\"used\":5,\"total\":40}}",
                        409));
        c.scan("TM25-0003");
        QTRY_COMPARE(c.heading(), QStringLiteral("Already used"));
        QCOMPARE(c.h.find("answerHolder")->property("text").toString(), QStringLiteral("Asha · Normal"));
        QTRY_COMPARE(c.field()->property("selectedText").toString(), QStringLiteral("TM25-0003"));
        QVERIFY(c.field()->hasActiveFocus());
        QVERIFY(c.h.visibleTexts().contains("5 of 40 are in"));
        QCOMPARE(c.screen->recent().size(), 2);

        // The next scan replaces the selected code.
        c.h.server.script("padmin/tickets",
                          Reply::json("{\"success\":false,\"state\":\"invalid\",\"message\":\"No such ticket\"}", 404));
        c.scan("ZZ");
        QTRY_COMPARE(c.heading(), QStringLiteral("Not valid"));
        QCOMPARE(c.field()->property("text").toString(), QStringLiteral("ZZ"));

        // Only spaces: nothing goes.
        await(c.screen->checkNow(QStringLiteral("   ")));
        QCOMPARE(c.checks(), 3);
    }

    // A check that could not be made says so, with the reason, and never "Not valid".
    void faultIsNotInvalid_data()
    {
        QTest::addColumn<int>("fault"); // 0 cut connection, 1 HTML 502, 2 JSON 500 without a state
        QTest::newRow("connection cut") << 0;
        QTest::newRow("HTML 502") << 1;
        QTest::newRow("500 without a state") << 2;
    }
    void faultIsNotInvalid()
    {
        QFETCH(int, fault);
        CheckIn c(withEvent);
        Reply reply;
        if (fault == 0)
            reply.cut = true;
        else if (fault == 1)
            reply = Reply{502, "<html><body>Bad gateway</body></html>", "text/html"};
        else
            reply = Reply::json("{\"success\":false,\"message\":\"Internal error\"}", 500);
        c.h.server.script("padmin/tickets", reply);
        QTRY_VERIFY(c.field() && c.field()->hasActiveFocus());
        c.scan("TM25-0010");
        QTRY_COMPARE(c.heading(), QStringLiteral("Could not check, try again"));
        QVERIFY(!c.h.find("answerMessage")->property("text").toString().isEmpty());
        QCOMPARE(c.field()->property("selectedText").toString(), QStringLiteral("TM25-0010"));
        QVERIFY(c.h.visibleTexts().contains("3 of 40 are in"));
    }

    // The settings open in the browser through a one-time link; once the window is active again the data
    // load again, so a setup finished there shows.
    void settingsThenBackToTheWindow()
    {
        CheckIn c(noEvent);
        QTRY_VERIFY(PageHarness::shown(c.h.find("noTicketEvent")));
        c.h.server.script("web", Reply::json("{\"success\":true,\"url\":\"https://example.org/once\"}"));
        c.h.server.script("tickets", Reply::json(withEvent));
        c.screen->openSettings();
        QTRY_COMPARE(c.h.fakes.urls.opened.size(), 1);
        QCOMPARE(c.h.server.requestsFor("web").size(), 1);
        QTRY_COMPARE(int(c.h.server.requestsFor("tickets").size()), 2);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(int(c.h.server.requestsFor("tickets").size()), 3);
        QTRY_VERIFY(PageHarness::shown(c.h.find("eventCard")));
        QTRY_COMPARE(c.screen->loader()->inFlight(), 0);
        // Only once per opening.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        roundTrip(*c.h.state, c.h.server);
        QCOMPARE(int(c.h.server.requestsFor("tickets").size()), 3);
    }
};

QTEST_MAIN(TestCheckInPage)
#include "tst_checkin_page.moc"
