/*
 * Runs a loader against a scripted service and checks both its state and what a loading frame
 * draws from it. The loader calls a coroutine that requests "probe", and the frame, created from
 * QML text, turns the outcome into a spinner, content or an error panel. Replies have to be
 * scripted before the load that should receive them. Showing the frame starts the first load; the
 * last test has no frame and starts it by hand.
 */
#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/common/loader.h"
#include "ui/shell/app_ui.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedServer::Reply;

namespace {

// A screen that loads the action "probe" through its loading frame.
class ProbeScreen : public QObject
{
public:
    // The loader is built before m_state is set, as members are initialised in the order they are
    // declared. The function given to it reads m_state, so it may run only after this constructor
    // has finished.
    explicit ProbeScreen(AppState *state)
        : loader(new Loader(
              state, [this] { return fetch(); }, this))
        , m_state(state)
    {
    }
    Loader *loader;

private:
    // The coroutine reads only the "value" field, and an answer without one gives an invalid
    // variant. Nothing is caught here, so a failed request is left for the loader to deal with.
    QCoro::Task<QVariant> fetch()
    {
        const QJsonObject answer = co_await m_state->api().get(QStringLiteral("probe"));
        co_return answer.value(QLatin1String("value")).toVariant();
    }
    AppState *m_state;
};

// The name probe is not defined in this text; it is a context property that show() sets.
const char *const frameQml = "\n"
                             "import QtQuick\n"
                             "import Kelvora\n"
                             "Item {\n"
                             "    width: 420; height: 700\n"
                             "    LoadFrame {\n"
                             "        anchors.fill: parent\n"
                             "        loader: probe\n"
                             "        content: Component {\n"
                             "            Text { objectName: \"content\"; text: probe.result }\n"
                             "        }\n"
                             "    }\n"
                             "}\n"
                             "";

} // namespace

// The loading frame: spinner, content, the error panel with retry, reloads and the 401 refresh.
class TestLoader : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The order of the members matters. The state needs the server's address and the platform,
        // and the probe needs the state. Destruction runs backwards, so the window and the engine
        // go while the objects they use still exist.
        ScriptedServer server;
        FakePlatform platform;
        AppState state{server.baseUrl(), platform.platform()};
        ProbeScreen probe{&state};
        QQmlEngine engine;
        QQuickWindow window;
        QQuickItem *root = nullptr;

        Fixture()
        {
            state.api().setLang(QStringLiteral("en"));
            app_ui::prepareEngine(engine, &state);
        }
        void show()
        {
            // Has to come before create(), because the bindings look up probe as the objects are
            // made.
            engine.rootContext()->setContextProperty(QStringLiteral("probe"), probe.loader);
            QQmlComponent component(&engine);
            // The text comes from memory; the address only gives it a name and a base for relative
            // paths.
            component.setData(frameQml, QUrl(QStringLiteral("qrc:/probe.qml")));
            root = qobject_cast<QQuickItem *>(component.create());
            QVERIFY2(root, qPrintable(component.errorString()));
            root->setParentItem(window.contentItem());
            window.resize(420, 700);
            window.show();
        }
        // Gives null for an item that does not exist and for one that is hidden, directly or
        // through a parent, so a negated check covers both cases.
        QQuickItem *shown(const QString &name) const
        {
            auto *item = root->findChild<QQuickItem *>(name);
            return item && item->isVisible() ? item : nullptr;
        }
    };

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void spinnerThenContent()
    {
        Fixture f;
        Reply slow = Reply::json("{\"success\":true,\"value\":\"loaded\"}");
        // The delay keeps the answer away long enough for the checks right after show() to see the
        // spinner.
        slow.delayMs = 300;
        f.server.script("probe", slow);
        f.show();
        QVERIFY(f.shown("spinner"));
        QVERIFY(!f.shown("content"));
        QTRY_VERIFY(f.shown("content"));
        QVERIFY(!f.shown("spinner"));
        QCOMPARE(f.shown("content")->property("text").toString(), QStringLiteral("loaded"));
        // Showing the frame causes one load, not one from the frame and another from its content.
        QCOMPARE(f.server.requestsFor("probe").size(), 1);
    }

    void failureShowsTheErrorAndRetryLoadsAgain()
    {
        Fixture f;
        f.server.script("probe", Reply::json("{\"success\":false,\"message\":\"Server is resting\"}", 500));
        f.show();
        QTRY_VERIFY(f.shown("errorPanel"));
        // The panel shows the service's own message, even though the status is 500.
        QCOMPARE(f.shown("errorPanel")->property("text").toString(), QStringLiteral("Server is resting"));
        QVERIFY(!f.shown("content"));

        Reply slow = Reply::json("{\"success\":true,\"value\":\"second time\"}");
        slow.delayMs = 300;
        f.server.script("probe", slow);
        f.probe.loader->retry();
        // The spinner comes back before the result.
        QVERIFY(f.shown("spinner"));
        QVERIFY(!f.shown("errorPanel"));
        QTRY_VERIFY(f.shown("content"));
        QCOMPARE(f.shown("content")->property("text").toString(), QStringLiteral("second time"));
    }

    void failedReloadKeepsTheLastContent()
    {
        Fixture f;
        f.server.script("probe", Reply::json("{\"success\":true,\"value\":\"first\"}"));
        f.show();
        QTRY_VERIFY(f.shown("content"));
        Reply failing{0, {}, "application/json", 200, true};
        f.server.script("probe", failing);
        f.probe.loader->reload();
        // Checked without waiting: the flag must be set before reload() returns, and the content
        // must stay up meanwhile.
        QVERIFY(f.probe.loader->reloading());
        QVERIFY(f.shown("content"));
        QTRY_VERIFY(!f.probe.loader->reloading());
        // The failure is recorded in the loader, but the frame keeps the earlier content and shows
        // neither the panel nor the spinner.
        QVERIFY(f.probe.loader->error().has_value());
        QVERIFY(f.shown("content"));
        QVERIFY(!f.shown("errorPanel"));
        QVERIFY(!f.shown("spinner"));
        QCOMPARE(f.shown("content")->property("text").toString(), QStringLiteral("first"));
    }

    void unauthorizedStartsTheQuietRefresh()
    {
        Fixture f;
        f.server.script("probe", Reply::json("{\"success\":false,\"message\":\"Log in again\"}", 401));
        f.server.script("me", Reply::json("{\"success\":true,\"account\":null,\"csrf\":\"x\"}"));
        f.show();
        QTRY_VERIFY(f.shown("errorPanel"));
        QCOMPARE(f.shown("errorPanel")->property("text").toString(), QStringLiteral("Log in again"));
        // The 401 has two effects: the error panel, and a request for "me" that the test does not
        // make itself.
        QTRY_COMPARE(f.server.requestsFor("me").size(), 1);
    }

    void onlyTheLatestLoadIsShown()
    {
        Fixture f;
        Reply slow = Reply::json("{\"success\":true,\"value\":\"old\"}");
        // Long enough for the second load to start and finish while the first is still waiting.
        slow.delayMs = 600;
        f.server.script("probe", slow);
        f.server.script("probe", Reply::json("{\"success\":true,\"value\":\"new\"}"));
        f.probe.loader->begin();
        // The first load must reach the service first, or it would get the quick answer.
        QTRY_COMPARE(f.server.requestsFor("probe").size(), 1);
        f.probe.loader->reload();
        QTRY_COMPARE(f.probe.loader->result().toString(), QStringLiteral("new"));
        // Attached after the new result is in, so it records only what the late answer causes,
        // which must be nothing.
        QSignalSpy finished(f.probe.loader, &Loader::finished);
        // The late answer went out, and the client has read it: no load is under way any more, and both
        // connections are idle again (a connection is parked in the same turn that hands its answer on).
        QTRY_COMPARE(f.server.repliesSent(), 2);
        QTRY_COMPARE(f.state.api().idleConnections(), 2);
        QVERIFY(!f.probe.loader->loading() && !f.probe.loader->reloading());
        QCOMPARE(f.probe.loader->result().toString(), QStringLiteral("new"));
        QCOMPARE(finished.size(), 0);
    }
};

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
