// The check-in page with its camera, the camera replaced by pictures from files: a ticket read is
// checked as a typed code is (the same post, the same answer panel), nothing is read while a check runs,
// a poster's voting address offers to open it, anything else says it is not recognised, no camera leaves
// the typed code working, and turning the camera off or leaving the page releases it.
#include "page_harness.h"
#include "picture_source.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/checkin/checkin_screen.h"
#include "ui/organizer_screens/checkin/ticket_scanner.h"

#include <QPointer>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/checkin/CheckInScreenPage.qml");
const QString posterLink = QStringLiteral("https://kura.example.tz/vote/4CC1EF?n=TM01");

const QByteArray withEvent = "{\"success\":true,\"csrf\":\"tok1\",\"page\":\"padmin/tickets\","
                             "\"event\":{\"title\":\"Award night\",\"venue\":\"City Hall\",\"date\":null},"
                             "\"stats\":{\"used\":3,\"total\":40},\"recent\":[]}";

QByteArray validAnswer(const QByteArray &code)
{
    return "{\"success\":true,\"state\":\"valid\",\"message\":\"Ticket " + code +
           " is valid.\",\"name\":\"Baraka\",\"tier\":\"VIP\",\"code\":\"" + code +
           "\",\"stats\":{\"used\":4,\"total\":40}}";
}

struct Door
{
    PageHarness h;
    CheckInScreen *screen = nullptr;
    QPointer<PictureSource> camera;
    bool noCamera = false;
    qint64 now = 0;

    explicit Door(bool withoutCamera = false)
        : noCamera(withoutCamera)
    {
        // The service names its site: the address its posters' voting links are under.
        h.fakes.store.values.insert(QStringLiteral("lang"), QStringLiteral("en"));
        h.server.script("hello", Reply::json("{\"success\":true,\"token\":\"t1\",\"app\":{\"min_build\":1,"
                                             "\"site\":\"https://kura.example.tz/\"}}"));
        h.server.script("me", Reply::json("{\"success\":true,\"csrf\":\"c0\",\"account\":{\"type\":\"admin\","
                                          "\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}}"));
        await(h.state->start());
        h.server.script("tickets", Reply::json(withEvent));
        if (!h.open(pageUrl))
            qWarning("the check-in page did not open");
        screen = h.page() ? h.page()->property("screen").value<CheckInScreen *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000)) {
            qWarning("the tickets did not load");
            return;
        }
        screen->scanner()->setSourceMaker([this](QObject *parent) {
            auto *made = new PictureSource(parent);
            made->noCamera = noCamera;
            camera = made;
            return made;
        });
        screen->scanner()->setClock([this] { return now; });
    }

    TicketScanner *scanner() const { return screen->scanner(); }
    QString status() const { return scanner()->status(); }
    QString heading() const { return h.find(QStringLiteral("answerHeading"))->property("text").toString(); }
    int checks() const { return int(h.server.requestsFor("padmin/tickets").size()); }
    bool shown(const char *name) const { return PageHarness::shown(h.find(QString::fromLatin1(name))); }

    bool turnOn()
    {
        if (!PageHarness::waitSettled(h.window.get()))
            return false;
        h.click(h.find(QStringLiteral("scanButton")));
        return camera && status() == QLatin1String("starting");
    }
    // Holds a picture up to the camera a second after the last one and waits until it was read.
    bool show(const QString &file)
    {
        now += 1000;
        const int before = scanner()->reads();
        camera->show(file);
        return QTest::qWaitFor([&] { return scanner()->reads() > before; }, 5000);
    }
};

} // namespace

class TestCheckInCamera : public QObject
{
    Q_OBJECT

private slots:
    // The camera's view with its hint while on; a ticket read is checked as a typed one, and the same
    // ticket still in sight is not checked again; the link form of a ticket's code is checked too.
    void ticketReadIsChecked()
    {
        Door door;
        QVERIFY(door.shown("scanButton"));
        QVERIFY(!door.shown("cameraView"));
        QVERIFY(door.turnOn());
        QTRY_VERIFY(door.shown("cameraView"));
        QCOMPARE(door.h.find("cameraHint")->property("text").toString(),
                 QStringLiteral("Point the camera at the QR code on the ticket."));
        QVERIFY(!door.shown("scanButton"));

        door.h.server.script("padmin/tickets", Reply::json(validAnswer("TM25-0009")));
        QVERIFY(door.show("ticket.png"));
        QCOMPARE(door.status(), QStringLiteral("on"));
        QTRY_COMPARE(door.heading(), QStringLiteral("Welcome"));
        QCOMPARE(door.checks(), 1);
        const auto fields =
            ScriptedServer::Request::decodePairs(door.h.server.requestsFor("padmin/tickets").at(0).body);
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields.at(0), qMakePair(QStringLiteral("csrf_token"), QStringLiteral("tok1")));
        QCOMPARE(fields.at(1), qMakePair(QStringLiteral("action"), QStringLiteral("check_in")));
        QCOMPARE(fields.at(4), qMakePair(QStringLiteral("code"), QStringLiteral("TM25-0009")));
        QVERIFY(door.h.visibleTexts().contains("4 of 40 are in"));
        QCOMPARE(door.screen->recent().first().toMap().value("name").toString(), QStringLiteral("Baraka"));

        // Still held up: not checked again.
        QVERIFY(door.show("ticket.png"));
        QVERIFY(door.show("ticket.png"));
        roundTrip(*door.h.state, door.h.server);
        QCOMPARE(door.checks(), 1);

        door.h.server.script(
            "padmin/tickets",
            Reply::json("{\"success\":false,\"state\":\"used\",\"message\":\"Used at 14:02\",\"name\":\"Asha\","
                        "\"tier\":\"Normal\",\"code\":\"TM25-0020\"}",
                        409));
        QVERIFY(door.show("ticket-link.png"));
        QTRY_COMPARE(door.heading(), QStringLiteral("Already used"));
        QCOMPARE(
            ScriptedServer::Request::decodePairs(door.h.server.requestsFor("padmin/tickets").at(1).body).last().second,
            QStringLiteral("TM25-0020"));
    }

    // While a check is on its way nothing else is checked, from the camera or typed.
    void pausedWhileChecking()
    {
        Door door;
        QVERIFY(door.turnOn());
        Reply slow = Reply::json(validAnswer("TM25-0009"));
        // Long enough for the two pictures below to be read while it is on its way.
        slow.delayMs = 3000;
        door.h.server.script("padmin/tickets", slow);
        QVERIFY(door.show("ticket.png"));
        QTRY_VERIFY(door.screen->busy());
        QVERIFY(door.show("ticket-rotated.png"));
        QVERIFY(door.show("ticket-blurred.jpg"));
        QVERIFY(door.screen->busy());
        QTRY_COMPARE_WITH_TIMEOUT(door.heading(), QStringLiteral("Welcome"), 10000);
        roundTrip(*door.h.state, door.h.server);
        QCOMPARE(door.checks(), 1);
        // Once the answer is in, the next ticket goes.
        door.h.server.script("padmin/tickets", Reply::json(validAnswer("TM25-0015")));
        QVERIFY(door.show("ticket-rotated.png"));
        QTRY_COMPARE(door.checks(), 2);
    }

    // A poster's voting address is not a ticket: the page says so and offers to open it, which hands it
    // to the program as a link and turns the camera off. Anything else is not recognised.
    void otherCodes()
    {
        Door door;
        QVERIFY(door.turnOn());
        QVERIFY(door.show("poster.png"));
        QTRY_VERIFY(door.shown("scanNote"));
        QCOMPARE(PageHarness::accessibleName(door.h.find("scanNote")),
                 QStringLiteral("This QR code is a voting link, not a ticket."));
        QVERIFY(door.shown("openScannedLink"));

        QVERIFY(door.show("wifi.png"));
        QTRY_COMPARE(PageHarness::accessibleName(door.h.find("scanNote")),
                     QStringLiteral("This QR code is not recognised."));
        QVERIFY(!door.shown("openScannedLink"));
        QVERIFY(door.show("no-code.png"));
        QVERIFY(door.shown("scanNote"));

        // The poster again, after the repeat window, and opened.
        door.now += 5000;
        QVERIFY(door.show("poster.png"));
        QTRY_VERIFY(door.shown("openScannedLink"));
        QVERIFY(PageHarness::waitSettled(door.h.window.get()));
        door.h.click(door.h.find("openScannedLink"));
        QCOMPARE(door.h.state->linkRequest(), posterLink);
        QVERIFY(door.camera.isNull());
        QCOMPARE(door.status(), QStringLiteral("off"));
        QTRY_VERIFY(!door.shown("scanNote"));
        roundTrip(*door.h.state, door.h.server);
        QCOMPARE(door.checks(), 0);
    }

    // No camera (or the system refuses it): the reason, in the program's words, and the typed code
    // still checks.
    void noCamera()
    {
        Door door(true);
        QVERIFY(PageHarness::waitSettled(door.h.window.get()));
        door.h.click(door.h.find("scanButton"));
        QTRY_VERIFY(door.shown("cameraDenied"));
        QCOMPARE(PageHarness::accessibleName(door.h.find("cameraDenied")),
                 QStringLiteral("No camera can be used. Allow the camera in your computer's privacy settings, or "
                                "type the ticket code."));
        QVERIFY(!door.shown("cameraView"));
        QVERIFY(door.shown("scanButton"));
        QTRY_VERIFY(door.camera.isNull());

        door.h.server.script("padmin/tickets", Reply::json(validAnswer("TM25-0003")));
        QQuickItem *field = door.h.find("codeField");
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : QByteArray("TM25-0003"))
            QTest::keyClick(door.h.window.get(), c);
        QTest::keyClick(door.h.window.get(), Qt::Key_Return);
        QTRY_COMPARE(door.heading(), QStringLiteral("Welcome"));
    }

    // Turning the camera off releases it; so does covering the page with another and leaving it.
    void releasesTheCamera()
    {
        Door door;
        QVERIFY(door.turnOn());
        QVERIFY(door.show("no-code.png"));
        QTRY_VERIFY(door.shown("stopScanButton"));
        QVERIFY(PageHarness::waitSettled(door.h.window.get()));
        door.h.click(door.h.find("stopScanButton"));
        QVERIFY(door.camera.isNull());
        QTRY_VERIFY(!door.shown("cameraView"));
        QVERIFY(door.shown("scanButton"));

        QVERIFY(door.turnOn());
        QPointer<PictureSource> camera = door.camera;
        QPointer<CheckInScreen> screen = door.screen;
        door.h.back();
        QTRY_VERIFY(screen.isNull());
        QVERIFY(camera.isNull());
    }
};

QTEST_MAIN(TestCheckInCamera)
#include "tst_checkin_camera.moc"
