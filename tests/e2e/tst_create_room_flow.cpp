// Creating a room against the stand-in service: a new organizer goes through the wizard in the whole
// interface, in both layouts and for both kinds of room, with the code from the service's SMS log, and
// lands on the new room's dashboard; a phone that already holds an organizer account without a room gets
// the new room's account; and the service's side of the steps (the code tied to the device that
// registered, a resend replacing the code).
#include "awards_fixtures.h"
#include "interface_harness.h"
#include "new_room.h"
#include "page_harness.h"
#include "sandbox_process.h"
#include "ui/organizer_screens/organizer_home.h"
#include "ui/shell/shell.h"

#include <QJsonObject>

#include <memory>

namespace {

// Searches anew on each call, so a QTRY_VERIFY around it follows the scene as pages come and go;
// null counts as not there.
QQuickItem *shownNamed(const UiHarness &ui, const char *name)
{
    return ui.find(QString::fromLatin1(name));
}

// Clicks the centre of the item in scene coordinates: an unscaled 100 by 40 item at (20, 300) is
// hit at (70, 320). A failed QVERIFY2 returns from this helper only, though the test is then
// marked as failed.
void clickOn(const UiHarness &ui, QQuickItem *item)
{
    QVERIFY2(item, "nothing to click");
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(ui.window, Qt::LeftButton, {}, centre.toPoint());
}

// The click comes first because it gives the field the focus that the typed keys go to.
void typeInto(const UiHarness &ui, const char *field, const QString &text)
{
    clickOn(ui, shownNamed(ui, field));
    typeText(ui.window, text);
}

// The step goes first and the other fields follow in the order given, so "verify" with a
// verification_code makes two parameters.
Params creatorStep(const QString &step, const QList<QPair<QString, QString>> &more = {})
{
    Params out{{QStringLiteral("step"), step}};
    out.append(more);
    return out;
}

// Only the phone varies. codesBelongToTheRegisteringDevice() reads the room name back after the
// confirmation and logs in with the same password, so these values must stay in step with it. The
// email may be empty.
Params registration(const QString &phone)
{
    return creatorStep(QStringLiteral("register"), {{"vote_type", "private"},
                                                    {"room_name", "Kamati ya Maji"},
                                                    {"first_name", "Juma"},
                                                    {"last_name", "Kombo"},
                                                    {"phone", phone},
                                                    {"email", ""},
                                                    {"password", "maji12345"}});
}

} // namespace

// Each test function and each data row gets its own sandbox from init(), which is why the four
// wizard rows can all register the same phone.
class TestCreateRoomFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    void initTestCase() { app_ui::prepareApplication(); }
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        // A failure here makes Qt Test skip the test that was to run next.
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    // As a person does it: the account tab's row, a kind, the details typed, the code typed from the
    // SMS, then the dashboard.
    void newOrganizerLandsOnTheDashboard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("kind");
        QTest::newRow("narrow, members' election") << 420 << "private";
        QTest::newRow("wide, members' election") << 1280 << "private";
        QTest::newRow("narrow, award") << 420 << "public";
        QTest::newRow("wide, award") << 1280 << "public";
    }
    void newOrganizerLandsOnTheDashboard()
    {
        QFETCH(int, width);
        QFETCH(QString, kind);
        const QString roomName = QStringLiteral("Kamati ya Maji Kijijini");
        // English, since the texts compared below, such as "Room code: ", are in that language.
        UiHarness ui(m_sandbox->baseUrl(), QStringLiteral("en"));
        QVERIFY(ui.load(width, 860));
        ui.start();
        QVERIFY(ui.state->ready());
        auto *shell = qobject_cast<Shell *>(ui.rootObject("shell"));
        // The account tab. The flow ends on tab 3, so the later check of current() sees a real
        // change.
        shell->setCurrent(4);
        QTRY_VERIFY(shownNamed(ui, "link_create_room"));
        // A click goes to where the item is at that moment, so the test lets a page change come to
        // rest before it clicks.
        QVERIFY(PageHarness::waitSettled(ui.window));
        clickOn(ui, shownNamed(ui, "link_create_room"));
        QTRY_VERIFY(shownNamed(ui, "kindPrivate"));
        QVERIFY(PageHarness::waitSettled(ui.window));

        clickOn(ui, shownNamed(ui, kind == QLatin1String("public") ? "kindPublic" : "kindPrivate"));
        QTRY_VERIFY(shownNamed(ui, "roomNameField"));
        QVERIFY(PageHarness::waitSettled(ui.window));
        typeInto(ui, "roomNameField", roomName);
        typeInto(ui, "firstNameField", QStringLiteral("Juma"));
        typeInto(ui, "lastNameField", QStringLiteral("Kombo"));
        // Typed with spaces, as people write it; the SMS log is asked below for the same number
        // without them.
        typeInto(ui, "phoneField", QStringLiteral("0786 111 222"));
        typeInto(ui, "passwordField", QStringLiteral("maji12345"));
        clickOn(ui, shownNamed(ui, "continueButton"));

        // Longer than the default five seconds of QTRY_VERIFY, because the registration has to
        // reach the service and be answered first.
        QTRY_VERIFY_WITH_TIMEOUT(shownNamed(ui, "codeField"), 20000);
        QVERIFY(PageHarness::waitSettled(ui.window));
        const QString code = m_sandbox->smsCode(QStringLiteral("0786111222"));
        // Ends the test here if no full code was sent, rather than at the long wait for the ready
        // card.
        QCOMPARE(code.size(), 6);
        clickOn(ui, shownNamed(ui, "codeField"));
        // No button is pressed afterwards: entering the sixth digit must be enough to send the
        // code.
        typeText(ui.window, code);

        QTRY_VERIFY_WITH_TIMEOUT(shownNamed(ui, "readyCard"), 20000);
        QVERIFY(PageHarness::waitSettled(ui.window));
        // The wizard must also have signed the new organizer in, as no login page was used on the
        // way.
        QCOMPARE(ui.state->type(), QStringLiteral("admin"));
        const QString roomCode = ui.state->room()->value("code").toString();
        QVERIFY(!roomCode.isEmpty());
        QCOMPARE(PageHarness::accessibleName(shownNamed(ui, "roomCodeChip")), QStringLiteral("Room code: ") + roomCode);
        QCOMPARE(PageHarness::accessibleName(shownNamed(ui, "readyRoomName")), roomName);

        clickOn(ui, shownNamed(ui, "openDashboardButton"));
        QTRY_COMPARE(shell->current(), 3);
        QTRY_VERIFY(shownNamed(ui, "OrganizerHomePage"));
        auto *dashboard = shownNamed(ui, "OrganizerHomePage")->property("screen").value<OrganizerHome *>();
        QTRY_VERIFY_WITH_TIMEOUT(dashboard->loader()->hasResult(), 20000);
        // The wizard must no longer be found once the dashboard is up.
        QVERIFY(!shownNamed(ui, "CreateRoomScreenPage"));
        QTRY_COMPARE(PageHarness::accessibleName(shownNamed(ui, "roomName")), roomName);
    }

    // The demo's organizer without a room registers a room with the same phone and password: the login
    // offers both organizer accounts, and the new room's is the one signed in.
    void phoneWithARoomlessOrganizerGetsTheNewRoom()
    {
        // Declared before the state, so it is destroyed after the state that was given its
        // platform.
        FakePlatform fakes;
        fakes.store.values.insert(QStringLiteral("lang"), QStringLiteral("en"));
        AppState state(m_sandbox->baseUrl(), fakes.platform());
        await(state.start());
        const std::optional<NewRoom> room = createRoom(state, *m_sandbox, QStringLiteral("public"),
                                                       QStringLiteral("0717000333"), QStringLiteral("Tuzo za Mollel"));
        QVERIFY(room);
        // One "choose" request shows that the login asked which account to use and that a single
        // choice settled it.
        QCOMPARE(m_sandbox->requestCount(QStringLiteral("choose")), 1);
        QCOMPARE(state.room()->value("code").toString(), room->code);
        QCOMPARE(state.room()->value("type").toString(), QStringLiteral("public"));
        QCOMPARE(state.account()->value("name").toString(), QStringLiteral("Asha Mushi"));
    }

    // The service's side: a code is the registering device's alone, a resend replaces it, and a
    // confirmed registration cannot be confirmed again.
    void codesBelongToTheRegisteringDevice()
    {
        // Two clients, each greeted on its own, stand for two devices.
        KelvoraApi device(m_sandbox->baseUrl());
        KelvoraApi other(m_sandbox->baseUrl());
        QVERIFY(greet(device) && greet(other));
        const QString phone = QStringLiteral("0786333444");

        // The phone is in the international form, +255786333444 for 0786333444, and must be
        // refused. The refusal leaves the device free to register properly right after.
        const Params bad = creatorStep(QStringLiteral("register"), {{"vote_type", "private"},
                                                                    {"room_name", "Kamati"},
                                                                    {"first_name", "Juma"},
                                                                    {"last_name", "Kombo"},
                                                                    {"phone", "+255786333444"},
                                                                    {"email", ""},
                                                                    {"password", "maji12345"}});
        QVERIFY(!settle(device.form(QStringLiteral("creator"), bad)).ok());

        QVERIFY(settle(device.form(QStringLiteral("creator"), registration(phone))).ok());
        const QString first = m_sandbox->smsCode(phone);
        // Tried while the first code is still the current one, so the refusal comes from the
        // device and not from a stale code.
        QVERIFY(
            !settle(other.form(QStringLiteral("creator"), creatorStep("verify", {{"verification_code", first}}))).ok());
        QVERIFY(!settle(other.form(QStringLiteral("creator"), creatorStep("resend"))).ok());

        // The resend names no phone: the service knows the pending registration from the device's
        // session.
        QVERIFY(settle(device.form(QStringLiteral("creator"), creatorStep("resend"))).ok());
        const QString second = m_sandbox->smsCode(phone);
        QCOMPARE(second.size(), 6);
        QVERIFY(second != first);
        // The replaced code is refused, yet the registration stays pending, so the second code
        // still works in the next step.
        QVERIFY(!settle(device.form(QStringLiteral("creator"), creatorStep("verify", {{"verification_code", first}})))
                     .ok());
        const auto done =
            settle(device.form(QStringLiteral("creator"), creatorStep("verify", {{"verification_code", second}})));
        QVERIFY2(done.ok(), qPrintable(done.message()));
        QCOMPARE(done.value.value("election_name").toString(), QStringLiteral("Kamati ya Maji"));
        QCOMPARE(done.value.value("election_code").toString().size(), 6);
        QVERIFY(!settle(device.form(QStringLiteral("creator"), creatorStep("verify", {{"verification_code", second}})))
                     .ok());
        // Logging in by phone and password must lead to the room just made, so its code is
        // compared with the one the confirmation returned.
        const auto login = logIn(device, phone, QStringLiteral("maji12345"));
        QVERIFY(login.ok());
        QCOMPARE(login.value.value("account").toObject().value("room").toObject().value("code").toString(),
                 done.value.value("election_code").toString());
    }
};

QTEST_MAIN(TestCreateRoomFlow)
#include "tst_create_room_flow.moc"
