#include "core/app_state.h"
#include "fakes.h"
#include "form_posts.h"
#include "round_trip.h"
#include "scripted_server.h"
#include "ui/common/kit.h"
#include "ui/common/loader.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/common/toasts.h"
#include "ui/organizer_screens/shared/organizer_kit.h"
#include "wait.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedServer::Reply;

namespace {

Reply page()
{
    return Reply{200, "<html><body>done</body></html>", "text/html"};
}

QCoro::Task<QVariant> fetchThings(AppState *state)
{
    const QJsonObject answer = co_await state->api().get(QStringLiteral("things"));
    co_return QVariant(answer);
}

// A screen with its own toasts and a saver, as an organizer screen has them.
struct Writer
{
    Toasts toasts{nullptr};
    Screen screen;
    Saver *saver;
    explicit Writer(AppState &state, Loader *reloads = nullptr)
    {
        screen.setState(&state);
        screen.setToasts(&toasts);
        saver = new Saver(&screen, reloads);
    }
};

} // namespace

// What every organizer screen shares: the room kind, the categories' form, and the writes run through a
// saver, one page post at a time.
class TestOrganizerKit : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        ScriptedServer server;
        FakePlatform platform;
        AppState state{server.baseUrl(), platform.platform()};
        Fixture() { state.api().setLang(QStringLiteral("en")); }
        void signIn(const QByteArray &account)
        {
            server.rescript("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c1\"}"));
            await(state.refresh());
        }
    };

private slots:
    void roomKind_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("public room") << QByteArray("{\"type\":\"admin\",\"room\":{\"type\":\"public\"}}") << true;
        QTest::newRow("members' room") << QByteArray("{\"type\":\"admin\",\"room\":{\"type\":\"private\"}}") << false;
        QTest::newRow("no room, public room type")
            << QByteArray("{\"type\":\"admin\",\"room\":null,\"room_type\":\"public\"}") << true;
        QTest::newRow("room without a type, public room type")
            << QByteArray("{\"type\":\"admin\",\"room\":{\"code\":\"X\"},\"room_type\":\"public\"}") << true;
        QTest::newRow("no room, no type") << QByteArray("{\"type\":\"admin\"}") << false;
        QTest::newRow("guest") << QByteArray("null") << false;
    }
    void roomKind()
    {
        QFETCH(QByteArray, account);
        QFETCH(bool, isPublic);
        Fixture f;
        f.signIn(account);
        QCOMPARE(organizer_kit::publicRoom(f.state), isPublic);
        QCOMPARE(organizer_kit::dir(f.state), isPublic ? QStringLiteral("padmin") : QStringLiteral("admin"));
    }

    // The categories' form goes to its one path with the caller's fields in order; the answer's message
    // comes back, "" without one, and a refusal reaches the saver as an error toast.
    void categoriesForm()
    {
        Fixture f;
        f.server.script("padmin/categories", Reply::json("{\"success\":true,\"message\":\"Category added\"}"));
        f.server.script("padmin/categories", Reply::json("{\"success\":true}"));
        f.server.script("padmin/categories", Reply::json("{\"success\":false,\"message\":\"Name taken\"}", 422));
        const Params fields{{"csrf_token", "c1"}, {"action", "add"}, {"name", "Best DJ & MC"}};
        QCOMPARE(await(organizer_kit::json(&f.state, fields)), QStringLiteral("Category added"));
        const auto sent = f.server.requestsFor("padmin/categories").first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(ScriptedServer::Request::decodePairs(sent.body), fields);
        QCOMPARE(await(organizer_kit::json(&f.state, fields)), QString());

        Writer w(f.state);
        const bool saved = await(w.saver->save([&f, fields] { return organizer_kit::json(&f.state, fields); }));
        QVERIFY(!saved);
        QCOMPARE(w.toasts.text(), QStringLiteral("Name taken"));
        QVERIFY(!w.toasts.ok());
    }

    // A write that succeeds shows the service's text (or "Saved") and loads the screen again; one that is
    // refused shows the refusal and loads nothing; while one runs, a second is refused without being run.
    void saverReportsAndReloads()
    {
        Fixture f;
        f.server.script("things", Reply::json("{\"success\":true}"));
        Loader loader(&f.state, [&f] { return fetchThings(&f.state); });
        loader.begin();
        QTRY_VERIFY(loader.hasResult());
        Writer w(f.state, &loader);
        QSignalSpy busy(w.saver, &Saver::busyChanged);

        f.server.script("admin/things", Reply{200, "<html></html>", "text/html", 100});
        f.server.script("flash", flash(true, "Member added"));
        int runs = 0;
        auto write = [&f, &runs] {
            ++runs;
            return f.state.api().page("admin/things", {{"name", "Asha"}});
        };
        auto first = w.saver->save(write);
        QVERIFY(w.saver->busy());
        QVERIFY(!await(w.saver->save(write)));
        QCOMPARE(runs, 1);
        QVERIFY(await(std::move(first)));
        QVERIFY(!w.saver->busy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(w.toasts.text(), QStringLiteral("Member added"));
        QVERIFY(w.toasts.ok());
        QTRY_COMPARE(f.server.requestsFor("things").size(), 2);

        f.server.rescript("admin/things", page());
        f.server.rescript("flash", flash(true, ""));
        QVERIFY(await(w.saver->save(write)));
        QCOMPARE(w.toasts.text(), QStringLiteral("Saved"));
        QTRY_COMPARE(f.server.requestsFor("things").size(), 3);

        f.server.rescript("flash", flash(false, "The phone is already a member"));
        QVERIFY(!await(w.saver->save(write)));
        QCOMPARE(w.toasts.text(), QStringLiteral("The phone is already a member"));
        QVERIFY(!w.toasts.ok());
        QVERIFY(!w.saver->busy());
        roundTrip(f.state, f.server);
        QCOMPARE(f.server.requestsFor("things").size(), 3);
    }

    // A screen that goes away while its write runs is told nothing.
    void screenGoneDuringWrite()
    {
        Fixture f;
        f.server.script("admin/things", Reply{200, "<html></html>", "text/html", 100});
        f.server.script("flash", flash(true, "Member added"));
        Toasts toasts(nullptr);
        QSignalSpy toasted(&toasts, &Toasts::changed);
        auto *screen = new Screen;
        screen->setState(&f.state);
        screen->setToasts(&toasts);
        auto *saver = new Saver(screen);
        auto task = saver->save([&f] { return f.state.api().page("admin/things", {{"name", "Asha"}}); });
        delete screen;
        QVERIFY(await(std::move(task)));
        QCOMPARE(toasted.count(), 0);
    }

    // The service keeps one page outcome per device: two page posts whose outcomes are read crosswise
    // would each report the other's. A refused write followed at once by another must be reported as
    // refused, and the second as saved: each post waits until the one before it has read its outcome.
    void overlappingWritesReadTheirOwnOutcome()
    {
        Fixture f;
        // The first post is slow to answer; the second would otherwise read its outcome first.
        f.server.script("admin/positions", Reply{200, "<html></html>", "text/html", 200});
        f.server.script("admin/members", page());
        f.server.script("flash", flash(false, "A position with that name exists"));
        f.server.script("flash", flash(true, "Member added"));
        Writer positions(f.state), members(f.state);
        auto refused = positions.saver->save([&f] {
            return f.state.api().page("admin/positions", {{"name", "Chair"}});
        });
        auto saved = members.saver->save([&f] { return f.state.api().page("admin/members", {{"name", "Asha"}}); });
        QVERIFY(!await(std::move(refused)));
        QVERIFY(await(std::move(saved)));
        QCOMPARE(positions.toasts.text(), QStringLiteral("A position with that name exists"));
        QVERIFY(!positions.toasts.ok());
        QCOMPARE(members.toasts.text(), QStringLiteral("Member added"));
        QVERIFY(members.toasts.ok());
        QStringList order;
        for (const auto &request : f.server.requests())
            order << QString::fromLatin1(request.method) + QLatin1Char(' ') +
                         (request.action().isEmpty() ? request.path : request.action());
        QCOMPARE(order, QStringList({"POST admin/positions", "GET flash", "POST admin/members", "GET flash"}));
    }

    // A post that fails without an outcome to read lets the next one go on.
    void failedPostFreesTheTurn()
    {
        Fixture f;
        f.server.script("admin/positions", Reply{500, "<html>oops</html>", "text/html", 100});
        f.server.script("admin/members", page());
        f.server.script("flash", flash(true, "Member added"));
        auto failed = f.state.api().page("admin/positions", {{"name", "Chair"}});
        auto next = f.state.api().page("admin/members", {{"name", "Asha"}});
        QVERIFY_THROWS_EXCEPTION(ApiException, await(std::move(failed)));
        QCOMPARE(await(std::move(next)), QStringLiteral("Member added"));
        QCOMPARE(f.server.requestsFor("flash").size(), 1);
    }

    void clipboardAndWebTime()
    {
        Fixture f;
        Toasts toasts(nullptr);
        Kit kit(&f.state, &toasts);
        f.platform.clipboard.held = "B7A2C9";
        QCOMPARE(kit.clipboardText(), QStringLiteral("B7A2C9"));
        kit.copy("https://k.tz/live/B7A2C9");
        QCOMPARE(f.platform.clipboard.copied, QStringList{"https://k.tz/live/B7A2C9"});
        QCOMPARE(kit.webTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 33))), QStringLiteral("2026-03-05T14:07"));
        QCOMPARE(kit.webTime(QVariant()), QString());
    }
};

QTEST_GUILESS_MAIN(TestOrganizerKit)
#include "tst_organizer_kit.moc"
