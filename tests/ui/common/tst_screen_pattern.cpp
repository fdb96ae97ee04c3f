// The pieces every screen is written with, each against the fault it prevents: inputs read once QML has
// set them, the opener loaded again whatever closes the page it opened (and not for an account that
// left), the saver's refusal of a second write and its quiet refresh on a 401, polls that wait for a
// write and never paint an old answer over a newer one, and a search typed fast that loads once.
#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/common/loader.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/common/search_query.h"
#include "ui/common/toasts.h"
#include "ui/shell/app_ui.h"
#include "wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using Reply = ScriptedServer::Reply;

// A screen with one input and one list, as the organizer screens have them.
class ProbeScreen : public Screen
{
    Q_OBJECT
    Q_PROPERTY(QString itemId MEMBER m_itemId)

public:
    using Screen::Screen;
    QString seenAtStart = QStringLiteral("(not started)");
    QString seenWhenReady = QStringLiteral("(not ready)");
    Loader *loader = nullptr;
    Saver *saver = nullptr;
    SearchQuery *search = nullptr;

    QCoro::Task<QVariant> fetch()
    {
        Params params{{QStringLiteral("q"), search->query()}};
        const QJsonObject answer = co_await state()->api().get(QStringLiteral("things"), params);
        co_return QVariant(answer);
    }
    QString shown() const { return loader->result().toJsonObject().value("v").toString(); }

protected:
    void start() override
    {
        seenAtStart = m_itemId;
        loader = makeLoader([this] { return fetch(); });
        saver = new Saver(this);
        search = new SearchQuery(this);
        connect(search, &SearchQuery::searched, loader, &Loader::reload);
    }
    void ready() override { seenWhenReady = m_itemId; }

private:
    QString m_itemId;
};

namespace {

Reply things(const QByteArray &v, int delayMs = 0)
{
    Reply reply = Reply::json("{\"success\":true,\"v\":\"" + v + "\"}");
    reply.delayMs = delayMs;
    return reply;
}

struct Fixture
{
    ScriptedServer server;
    FakePlatform fakes;
    AppState state{server.baseUrl(), fakes.platform()};
    Toasts toasts{nullptr};
    std::unique_ptr<ProbeScreen> screen = std::make_unique<ProbeScreen>();

    Fixture()
    {
        state.api().setLang(QStringLiteral("en"));
        server.script("things", things("first"));
        screen->setState(&state);
        screen->setToasts(&toasts);
        screen->complete();
    }
    void signIn(const QByteArray &account)
    {
        server.rescript("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c1\"}"));
        await(state.refresh());
    }
    int loads() const { return int(server.requestsFor("things").size()); }
    bool loaded()
    {
        return QTest::qWaitFor([this] { return screen->loader->inFlight() == 0 && screen->loader->hasResult(); });
    }
};

QCoro::Task<QString> slowWrite(AppState *state)
{
    const QJsonObject answer = co_await state->api().form(QStringLiteral("admin/things"), {});
    co_return answer.value("message").toString();
}

QCoro::Task<QString> appWrite(AppState *state)
{
    const QJsonObject answer = co_await state->api().post(QStringLiteral("save_thing"));
    co_return answer.value("message").toString();
}

} // namespace

class TestScreenPattern : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        app_ui::prepareApplication();
        qmlRegisterType<ProbeScreen>("Probe", 1, 0, "ProbeScreen");
    }

    // An input set by the page is empty when the session arrives and set by the time the screen is ready.
    void inputsAreReadWhenReady()
    {
        ScriptedServer server;
        FakePlatform fakes;
        AppState state(server.baseUrl(), fakes.platform());
        QQmlEngine engine;
        app_ui::prepareEngine(engine, &state);
        QQmlComponent component(&engine);
        component.setData("import Probe\nProbeScreen { itemId: \"42\" }\n", QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto *screen = qobject_cast<ProbeScreen *>(made.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        QCOMPARE(screen->seenAtStart, QString());
        QCOMPARE(screen->seenWhenReady, QStringLiteral("42"));
        QVERIFY(screen->isReady());
    }

    // Whatever destroys the opened page, the opener loads again, once; a page that closes after the
    // account changed (a sign-out clears the stacks) asks the service nothing for the account that left.
    void openerReloadsWhenThePageGoes()
    {
        Fixture f;
        f.signIn("{\"type\":\"voter\",\"id\":1}");
        f.screen->loader->begin();
        QVERIFY(f.loaded());
        QCOMPARE(f.loads(), 1);

        // The reload is queued once the page is gone; running the queue sends it at once.
        auto *page = new QObject;
        QCOMPARE(f.screen->reloadWhenClosed(page), page);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.screen->loader->inFlight(), 0);
        delete page;
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.screen->loader->inFlight(), 1);
        QVERIFY(f.loaded());
        QCOMPARE(f.loads(), 2);

        auto *left = new QObject;
        f.screen->reloadWhenClosed(left);
        f.signIn("null");
        delete left;
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.screen->loader->inFlight(), 0);
        QCOMPARE(f.loads(), 2);
    }

    // A second write while one runs is refused without being sent; a 401 on a write starts the quiet
    // refresh as a load does, and is toasted.
    void saverRefusesAndRefreshes()
    {
        Fixture f;
        f.signIn("{\"type\":\"admin\",\"id\":3}");
        f.server.script("admin/things", Reply{200, "{\"success\":true,\"message\":\"ok\"}", "application/json", 200});
        AppState *state = &f.state;
        const Saver::Write write = [state] { return slowWrite(state); };
        auto first = f.screen->saver->save(write);
        QVERIFY(f.screen->saver->busy());
        QVERIFY(!await(f.screen->saver->save(write)));
        QVERIFY(await(std::move(first)));
        QCOMPARE(f.server.requestsFor("admin/things").size(), 1);

        // The application API's 401: the device's session is gone.
        const int refreshes = int(f.server.requestsFor("me").size());
        f.server.script("save_thing", Reply::json("{\"success\":false,\"message\":\"Who are you?\"}", 401));
        const Saver::Write unknown = [state]() -> QCoro::Task<QString> { return appWrite(state); };
        QVERIFY(!await(f.screen->saver->save(unknown)));
        QCOMPARE(f.toasts.text(), QStringLiteral("Who are you?"));
        QTRY_VERIFY(f.server.requestsFor("me").size() > refreshes);
    }

    // Polls: none is sent while a load is on its way or a write holds the loader; a poll sent before a
    // write and answered after the write's reload never paints the old state over the new one; the
    // polls end with their screen.
    void pollsWaitAndOldAnswersAreDropped()
    {
        Fixture f;
        f.screen->loader->setPollInterval(30);
        f.screen->loader->begin();
        QVERIFY(f.loaded());

        // A slow poll goes out; a write starts while it is out and its reload answers first.
        f.server.rescript("things", things("before the write", 400));
        f.screen->loader->startPolling();
        QTRY_COMPARE(f.loads(), 2);
        QCOMPARE(f.screen->loader->inFlight(), 1);
        f.server.rescript("things", things("after the write"));
        f.server.script("admin/things", Reply{200, "{\"success\":true,\"message\":\"ok\"}", "application/json", 150});
        AppState *state = &f.state;
        const Saver::Write write = [state] { return slowWrite(state); };
        auto saving = f.screen->saver->save(write);
        QVERIFY(f.screen->loader->held());
        QVERIFY(await(std::move(saving)));
        QVERIFY(!f.screen->loader->held());
        // Nothing was sent while the write ran but the poll that was out already; then the write's reload.
        QTRY_COMPARE(f.loads(), 3);
        QTRY_COMPARE(f.screen->shown(), QStringLiteral("after the write"));
        // The old poll's answer comes last, and is dropped.
        f.screen->loader->stopPolling();
        QTRY_COMPARE(f.screen->loader->inFlight(), 0);
        QCOMPARE(f.screen->shown(), QStringLiteral("after the write"));

        // The polls go on, and end with the screen: the loader and its timer go with it.
        f.screen->loader->startPolling();
        const int sent = f.loads();
        QTRY_VERIFY(f.loads() > sent);
        QVERIFY(f.screen->loader->polling());
        QPointer<Loader> loader = f.screen->loader;
        f.screen.reset();
        QVERIFY(!loader);
    }

    // Typed fast, a search loads once, after the pause, and the list shown stays meanwhile; a text that
    // trims to the same query loads nothing more; without a pause only a submit searches.
    void searchTypedFastLoadsOnce()
    {
        Fixture f;
        f.screen->loader->begin();
        QVERIFY(f.loaded());
        f.screen->search->setPause(80);
        f.server.rescript("things", things("found", 100));
        for (const QString &text : {"a", "am", "ami", "amin", "amina"})
            f.screen->search->setText(text);
        QVERIFY(f.screen->search->waiting());
        QCOMPARE(f.loads(), 1);
        QTRY_COMPARE(f.loads(), 2);
        QCOMPARE(f.server.requestsFor("things").last().query("q"), QStringLiteral("amina"));
        // A reload: the old list stays shown while the answer comes.
        QVERIFY(f.screen->loader->hasResult());
        QVERIFY(!f.screen->loader->loading());
        QCOMPARE(f.screen->shown(), QStringLiteral("first"));
        QTRY_COMPARE(f.screen->shown(), QStringLiteral("found"));

        f.screen->search->setText(QStringLiteral(" amina "));
        QVERIFY(f.screen->search->waiting());
        QTRY_VERIFY(!f.screen->search->waiting());
        QCOMPARE(f.loads(), 2);

        f.screen->search->setPause(0);
        f.screen->search->setText(QStringLiteral("juma"));
        QVERIFY(!f.screen->search->waiting());
        QCOMPARE(f.loads(), 2);
        f.screen->search->submit();
        QTRY_COMPARE(f.loads(), 3);
    }
};

QTEST_MAIN(TestScreenPattern)
#include "tst_screen_pattern.moc"
