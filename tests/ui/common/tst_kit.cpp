/*
 * Checks what the shared kit gives the screens: the maps of texts and colours behind pills, cards
 * and room headers, the outside addresses it opens, and the toasts. A typical test makes a fresh
 * fixture, calls the kit or a page opener, and compares the result with expected texts or with the
 * addresses the fake platform recorded. Where a call needs the network, its reply is scripted on
 * the server first and the task is awaited before the result is read. Table tests take their rows
 * from the `_data` slot of the same name.
 */
#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/common/kit.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/shell/app_ui.h"
#include "wait.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedServer::Reply;

// What the shared display pieces show, the page openers and the toasts.
class TestKit : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The order of these members matters: the state needs the server's address and the
        // platform, and the kit needs the state and the toasts. They are destroyed in reverse, so
        // the kit goes before the objects it points to.
        ScriptedServer server;
        FakePlatform platform;
        AppState state{server.baseUrl(), platform.platform()};
        Toasts toasts{nullptr};
        Kit kit{&state, &toasts};
        // The language is set in the body, once the state has been built; tests that pass nothing
        // compare English texts.
        explicit Fixture(const QString &lang = QStringLiteral("en")) { state.api().setLang(lang); }
    };

private slots:
    void phasePill_data()
    {
        // The phase is a QVariant, not a string, so that a row can also pass no value at all.
        QTest::addColumn<QVariant>("phase");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("icon");
        QTest::newRow("voting") << QVariant("voting") << "Voting open"
                                << "#20b486"
                                << "circle";
        QTest::newRow("ended") << QVariant("ended") << "Voting ended"
                               << "#718096"
                               << "";
        QTest::newRow("nomination") << QVariant("nomination") << "Nominations open"
                                    << "#b26a00"
                                    << "";
        QTest::newRow("none counts as upcoming") << QVariant() << "Not started"
                                                 << "#6c63ff"
                                                 << "";
        // A phase without a translation shows its key, here "phase_results", and gets the same
        // colour as a missing phase.
        QTest::newRow("no key of its own") << QVariant("results") << "phase_results"
                                           << "#6c63ff"
                                           << "";
    }
    void phasePill()
    {
        QFETCH(QVariant, phase);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        QFETCH(QString, icon);
        Fixture f;
        const QVariantMap pill = f.kit.phasePill(phase);
        QCOMPARE(pill.value("label").toString(), label);
        // `QColor::name()` writes "#rrggbb" in lower case, so the expected colours must be in
        // lower case too.
        QCOMPARE(pill.value("color").value<QColor>().name(), colour);
        QCOMPARE(pill.value("icon").toString(), icon);
    }

    void resultText()
    {
        Fixture en;
        // A whole percentage has no decimals, while 33.3333 is rounded to 33.3; the vote count is
        // grouped by thousands, so 1234 reads 1,234.
        QCOMPARE(en.kit.resultText(50, 120), QStringLiteral("50% · 120 votes"));
        QCOMPARE(en.kit.resultText(33.3333, 1234), QStringLiteral("33.3% · 1,234 votes"));
        // A second fixture has its own state, so both languages live side by side. In this one the
        // word comes before the number.
        Fixture sw(QStringLiteral("sw"));
        QCOMPARE(sw.kit.resultText(100, 7), QStringLiteral("100% · Kura 7"));
    }

    void liveCard_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<bool>("decision");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("id");
        // Ids come out as text whether they arrive as a number (42) or as a string ("7"), and the
        // count may be an int or a double: 3.0 reads "3". Decisions count votes, awards count
        // voters.
        QTest::newRow("decision") << QVariantMap{{"kind", "decision"}, {"id", 42}, {"count", 1500}} << true
                                  << "Decision"
                                  << "1,500 votes"
                                  << "42";
        QTest::newRow("award") << QVariantMap{{"kind", "award"}, {"id", "7"}, {"count", 3.0}} << false << "Award"
                               << "3 voters"
                               << "7";
        QTest::newRow("unknown kind is an award, absent count is 0")
            << QVariantMap{{"kind", "poll"}, {"id", 9}} << false << "Award"
            << "0 voters"
            << "9";
    }
    void liveCard()
    {
        QFETCH(QVariantMap, item);
        QFETCH(bool, decision);
        QFETCH(QString, kind);
        QFETCH(QString, count);
        QFETCH(QString, id);
        Fixture f;
        const QVariantMap card = f.kit.liveCard(item);
        QCOMPARE(card.value("decision").toBool(), decision);
        QCOMPARE(card.value("kind").toString(), kind);
        QCOMPARE(card.value("count").toString(), count);
        QCOMPARE(card.value("id").toString(), id);
        // No `ends_at`: the clock pill has no text.
        QCOMPARE(card.value("timeLeft").toString(), QString());
    }

    void roomHeader_data()
    {
        QTest::addColumn<QVariantMap>("room");
        QTest::addColumn<QString>("codeLine");
        QTest::addColumn<QString>("dates");
        // The start is known in all three rows; they differ in phase and in whether there is an
        // end.
        const QVariantMap base{{"name", "Chama"}, {"code", "AB12"}, {"voting_start", "2026-03-01 08:00:00"}};
        QVariantMap upcoming = base;
        upcoming.insert({{"phase", "upcoming"}, {"voting_end", "2026-03-02 18:00:00"}});
        QVariantMap voting = base;
        voting.insert({{"phase", "voting"}, {"voting_end", "2026-03-02 18:00:00"}});
        QVariantMap noEnd = base;
        noEnd.insert("phase", "nomination");
        QTest::newRow("before voting: when it opens") << upcoming << "Code AB12 · Not started"
                                                      << "Voting opens: Mar 1, 2026 8:00 AM";
        QTest::newRow("voting: when it closes") << voting << "Code AB12 · Voting open"
                                                << "Voting closes: Mar 2, 2026 6:00 PM";
        // Without `voting_end` the dates line is empty even though `voting_start` is there.
        QTest::newRow("no end: two lines only") << noEnd << "Code AB12 · Nominations open"
                                                << "";
    }
    void roomHeader()
    {
        QFETCH(QVariantMap, room);
        QFETCH(QString, codeLine);
        QFETCH(QString, dates);
        Fixture f;
        const QVariantMap header = f.kit.roomHeader(room);
        QCOMPARE(header.value("name").toString(), QStringLiteral("Chama"));
        QCOMPARE(header.value("codeLine").toString(), codeLine);
        QCOMPARE(header.value("dates").toString(), dates);
    }

    void whatsAppLinkEncodesTheText()
    {
        // The text holds characters with a meaning of their own in an address: a bare & would
        // start a second parameter and a bare # would cut the text off as a fragment. Here "&b"
        // must become %26b and " #1" must become %20%231.
        const QUrl link = web_page::whatsAppLink(QStringLiteral("Nipigie kura!\nhttps://k.example/v?a=1&b=2 #1"));
        // The fully encoded form is compared because the default `toString` decodes some of the
        // escapes and could hide a difference.
        QCOMPARE(link.toString(QUrl::FullyEncoded),
                 QStringLiteral(
                     "https://wa.me/?text=Nipigie%20kura%21%0Ahttps%3A%2F%2Fk.example%2Fv%3Fa%3D1%26b%3D2%20%231"));
    }

    void openSiteAppendsThePathToTheSite()
    {
        Fixture f;
        // The site ends with a slash and the path has none in front, so the expected address has
        // exactly one between them.
        f.server.script("hello",
                        Reply::json("{\"success\":true,\"app\":{\"site\":\"https://site.example/\"},\"token\":\"t\"}"));
        f.server.script("me", Reply::json("{\"success\":true,\"account\":null}"));
        // The site arrives in the `hello` reply, so the start has to finish before `openSite` is
        // called.
        await(f.state.start());
        f.kit.openSite(QStringLiteral("download"));
        QCOMPARE(f.platform.urls.opened, QList<QUrl>{QUrl("https://site.example/download")});
    }

    void toastReplacesTheShownOneAtOnce()
    {
        Toasts toasts(nullptr);
        QSignalSpy changed(&toasts, &Toasts::changed);
        toasts.show(QStringLiteral("Saved"));
        const int first = toasts.serial();
        toasts.show(QStringLiteral("No connection"), false);
        // One signal for each `show`. The count is read before control returns to the event loop,
        // so the later hiding is not in it.
        QCOMPARE(changed.count(), 2);
        QVERIFY(toasts.shown());
        QCOMPARE(toasts.text(), QStringLiteral("No connection"));
        QVERIFY(!toasts.ok());
        QVERIFY(toasts.serial() > first);
        // It goes away by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.shown(), Toasts::shownMs + 2000);
    }

    // Screens made in C++ toast through `Toasts::of`, QML through the `Toasts` and `Kit` singletons; the
    // toast view draws the QML one, so all of them must be the same object.
    void screensAndTheToastViewShareOneToasts()
    {
        // The fixture's own `toasts` play no part here: the engine is prepared from the state
        // alone. The engine is declared after the fixture, so it is destroyed while the state
        // still exists.
        Fixture f;
        QQmlEngine engine;
        app_ui::prepareEngine(engine, &f.state);
        QQmlComponent component(&engine);
        // The `toasts` property hands the QML singleton out to C++, and `viaKit` raises a toast
        // through the other singleton.
        component.setData("import QtQuick\nimport Kelvora\nItem {\n"
                          "    property var toasts: Toasts\n"
                          "    function viaKit() { Kit.toast(\"From the kit\", false) }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        Toasts *fromCpp = Toasts::of(item.get());
        QVERIFY(fromCpp);
        QCOMPARE(item->property("toasts").value<QObject *>(), static_cast<QObject *>(fromCpp));
        // The toast goes in through `Kit` and is read back from the object C++ found, which works
        // only if both use the same one.
        QMetaObject::invokeMethod(item.get(), "viaKit");
        QCOMPARE(fromCpp->text(), QStringLiteral("From the kit"));
        QVERIFY(fromCpp->shown());
    }

    void openLoggedInOpensTheOneTimeAddress()
    {
        Fixture f;
        f.server.script("web", Reply::json("{\"success\":true,\"url\":\"https://site.example/auto/abc\"}"));
        // On the stack and alive until after the await, so the reply finds its screen still there.
        QObject screen;
        bool closed = false;
        await(web_page::openLoggedIn(&f.state, &screen, &f.toasts, QStringLiteral("sadmin/dashboard"),
                                     [&closed] { closed = true; }));
        QCOMPARE(f.platform.urls.opened, QList<QUrl>{QUrl("https://site.example/auto/abc")});
        QVERIFY(closed);
        // The wanted path travels in the request's body, while the address that is opened comes
        // from the reply. `constFirst` needs at least one request; the opened address checked
        // above shows that there was one.
        const QJsonObject body = QJsonDocument::fromJson(f.server.requestsFor("web").constFirst().body).object();
        QCOMPARE(body.value("path").toString(), QStringLiteral("sadmin/dashboard"));
    }

    void openLoggedInAfterTheScreenClosedDoesNothing()
    {
        Fixture f;
        Reply slow = Reply::json("{\"success\":true,\"url\":\"https://site.example/auto/abc\"}");
        // The delay keeps the reply on its way while the screen is deleted below.
        slow.delayMs = 300;
        f.server.script("web", slow);
        auto *screen = new QObject;
        bool closed = false;
        // Started but not yet awaited, so that the test can act in the middle of it. `closed` is
        // captured by reference and outlives the task, which is awaited below.
        auto task = web_page::openLoggedIn(&f.state, screen, &f.toasts, QStringLiteral("support"),
                                           [&closed] { closed = true; });
        delete screen;
        // The task runs to its end before the checks; otherwise "nothing was opened" would hold
        // merely because the reply had not come yet.
        await(std::move(task));
        QVERIFY(f.platform.urls.opened.isEmpty());
        QVERIFY(!closed);
    }

    void openLoggedInFailureIsAnErrorToast()
    {
        Fixture f;
        // The server's own message, not a general text, is what the toast must show.
        f.server.script("web", Reply::json("{\"success\":false,\"message\":\"Not allowed\"}", 403));
        QObject screen;
        await(web_page::openLoggedIn(&f.state, &screen, &f.toasts, QStringLiteral("support"), {}));
        QVERIFY(f.platform.urls.opened.isEmpty());
        QVERIFY(f.toasts.shown());
        QVERIFY(!f.toasts.ok());
        QCOMPARE(f.toasts.text(), QStringLiteral("Not allowed"));
    }
};

// Runs on a QCoreApplication without a window system, so a test that shows a window cannot go in
// this class.
QTEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
