// The hall's window, offscreen on a machine with two screens: it opens full screen on the one the chair
// is not on, follows the chair's meeting screen without asking the service anything itself, blanks,
// speaks its own language and closes with Escape; the chair's keys act on the meeting. From the
// dashboard it shows an award's live results, which it loads and polls itself.
#include "../meeting/meeting_fixture.h"

#include "ui/organizer_screens/shared/presenter.h"

#include <QJsonDocument>
#include <QTemporaryDir>

using namespace meeting_test;

namespace {

// The motion 7 is being voted on; 12 votes are in.
const QByteArray voting =
    live(true, "[{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"open\",\"majority\":\"two_thirds\"},"
               "{\"id\":8,\"number\":2,\"title\":\"New auditors\",\"status\":\"draft\"}]")
        .replace("\"current\":null", "\"current\":{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"open\","
                                     "\"voted\":12,\"yes\":9,\"no\":3}");

QQuickWindow *hallOf(QObject *control)
{
    return qobject_cast<QQuickWindow *>(control->property("hall").value<QObject *>());
}

Presenter *presenterOf(QQuickWindow *hall)
{
    return hall ? hall->property("presenter").value<Presenter *>() : nullptr;
}

QStringList textsOf(QQuickWindow *hall)
{
    QStringList out;
    QList<QQuickItem *> todo{hall->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() == 0)
            continue;
        if (item->inherits("QQuickText"))
            out << item->property("text").toString();
        todo << item->childItems();
    }
    return out;
}

QQuickItem *findIn(QQuickWindow *hall, const QString &name)
{
    return hall->findChild<QQuickItem *>(name);
}

// The dashboard opened, its live tool's sheet, and "Show on a second screen": the hall's window.
QQuickWindow *presentFromTheSheet(PageHarness &h)
{
    if (!h.open(QStringLiteral("qrc:/Kelvora/ui/organizer_screens/OrganizerHomePage.qml"), 900, 900) ||
        !QTest::qWaitFor([&] { return PageHarness::shown(h.find("tool_live")); }, 5000) ||
        !PageHarness::waitSettled(h.window.get()))
        return nullptr;
    h.click(h.find("tool_live"));
    if (!QTest::qWaitFor([&] { return PageHarness::shown(h.find("tvPresent")); }, 5000))
        return nullptr;
    h.click(h.find("tvPresent"));
    QObject *control = h.page()->property("presenter").value<QObject *>();
    QQuickWindow *hall = nullptr;
    QTest::qWaitFor([&] { return (hall = hallOf(control)) != nullptr; }, 5000);
    return hall;
}

} // namespace

class TestPresenterPage : public QObject
{
    Q_OBJECT

private slots:
    void twoScreens() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    // Present: full screen on the other screen; the count of votes while voting runs, never the split.
    // A poll of the chair's screen that brings the closed motion shows the result beside the agenda.
    void followsTheChairsScreen()
    {
        Meeting m(voting, 900, 700);
        QObject *control = m.h.page()->property("presenter").value<QObject *>();
        QVERIFY(control);
        QVERIFY(!PageHarness::shown(m.h.find("presenterControls")));
        QMetaObject::invokeMethod(m.h.page(), "present");
        QQuickWindow *hall = hallOf(control);
        QVERIFY(hall);
        QCOMPARE(hall->screen(), QGuiApplication::screens().at(1));
        QCOMPARE(hall->visibility(), QWindow::FullScreen);
        QVERIFY(hall->flags() & Qt::FramelessWindowHint);
        QTRY_VERIFY(PageHarness::shown(m.h.find("presenterControls")));
        QVERIFY(m.h.visibleTexts().contains("The hall screen is on"));

        QTRY_VERIFY(textsOf(hall).contains("Budget 2027"));
        QStringList texts = textsOf(hall);
        QVERIFY(texts.contains("12") && texts.contains("Votes received"));
        QVERIFY(texts.contains("Club") && texts.contains("AGM") && texts.contains("Quorum met"));
        QVERIFY(!texts.contains("Agenda"));
        QVERIFY(!texts.contains("9 · 75%"));

        const int loads = m.loads();
        QByteArray closed = voting;
        closed
            .replace("\"status\":\"open\",\"voted\":12,\"yes\":9,\"no\":3",
                     "\"status\":\"closed\",\"result\":\"passed\",\"voted\":12,\"yes\":9,\"no\":3")
            .replace("\"title\":\"Budget 2027\",\"status\":\"open\",\"majority\"",
                     "\"title\":\"Budget 2027\",\"status\":\"closed\",\"result\":\"passed\",\"majority\"");
        m.h.server.rescript("meeting", Reply::json(closed));
        m.screen->loader()->poll();
        QTRY_VERIFY(textsOf(hall).contains("Passed"));
        texts = textsOf(hall);
        QVERIFY(texts.contains("9 · 75%") && texts.contains("3 · 25%") && texts.contains("0 · 0%"));
        QVERIFY(texts.contains("Agenda") && texts.contains("New auditors") && texts.contains("Not open yet"));
        m.roundTrip();
        // The hall asked for nothing: the one load is the chair's poll.
        QCOMPARE(m.loads(), loads + 1);
        for (const ScriptedServer::Request &request : m.h.server.requests())
            QVERIFY2(QStringList({"me", "meeting", "round_trip"}).contains(request.action()),
                     qPrintable(request.action()));
    }

    // Blanking from the chair's keyboard and button, the hall's own language, Escape on the hall.
    void blankLanguageAndClose()
    {
        Meeting m(voting, 900, 700);
        QObject *control = m.h.page()->property("presenter").value<QObject *>();
        QMetaObject::invokeMethod(m.h.page(), "present");
        QQuickWindow *hall = hallOf(control);
        Presenter *presenter = presenterOf(hall);
        QVERIFY(presenter);
        QTRY_VERIFY(textsOf(hall).contains("Votes received"));

        m.h.window->requestActivate();
        QTest::keyClick(m.h.window.get(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(presenter->blank());
        QVERIFY(findIn(hall, "blank")->isVisible());
        QTRY_VERIFY(m.h.visibleTexts().contains("The hall screen is blank"));
        m.h.click(m.h.find("blankHall"));
        QVERIFY(!presenter->blank());
        QVERIFY(!findIn(hall, "blank")->isVisible());

        // Swahili in the hall, English on the chair's screen.
        m.h.click(m.h.find("choice_sw", m.h.find("presenterControls")));
        QCOMPARE(presenter->lang(), QStringLiteral("sw"));
        QTRY_VERIFY(textsOf(hall).contains("Kura zilizopokelewa"));
        QVERIFY(textsOf(hall).contains("Hoja #1"));
        QVERIFY(m.h.visibleTexts().contains("The hall screen is on"));

        // A second present brings the same window back.
        QMetaObject::invokeMethod(m.h.page(), "present");
        QCOMPARE(hallOf(control), hall);

        // Escape on the hall's window, once it has the keyboard.
        QPointer<QQuickWindow> gone(hall);
        hall->requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), hall);
        QTest::keyClick(hall, Qt::Key_B);
        QVERIFY(presenter->blank());
        QTest::keyClick(hall, Qt::Key_Escape);
        QTRY_VERIFY(!gone);
        QVERIFY(!control->property("active").toBool());
        QTRY_VERIFY(!PageHarness::shown(m.h.find("presenterControls")));
    }

    // The chair's keys: F1 lists them; the next draft opens only with the quorum and no motion open;
    // closing the open one asks for the show of hands.
    void chairsKeys()
    {
        QByteArray drafts = voting;
        drafts.replace("\"status\":\"open\",\"majority\"", "\"status\":\"closed\",\"result\":\"passed\",\"majority\"")
            .replace("\"current\":{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"open\"",
                     "\"current\":{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"closed\"");
        Meeting m(drafts, 900, 700);
        QTRY_VERIFY(PageHarness::shown(m.h.find("motion_8")));
        m.h.window->requestActivate();
        QTest::keyClick(m.h.window.get(), Qt::Key_F1);
        QTRY_VERIFY(m.h.visibleTexts().contains("Ctrl+Shift+O"));
        QVERIFY(m.h.visibleTexts().contains("Open voting on the next motion"));
        QTest::keyClick(m.h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m.h.visibleTexts().contains("Ctrl+Shift+O"));

        // Nothing open: Ctrl+Shift+C asks nothing.
        QTest::keyClick(m.h.window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        m.roundTrip();
        QVERIFY(!m.h.visibleTexts().contains("Show of hands"));

        m.h.server.rescript("meeting", Reply::json(voting));
        QTest::keyClick(m.h.window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=open_motion&motion_id=8&csrf_token=tokM"));
        QTRY_VERIFY(!m.screen->busy());
        QCOMPARE(m.screen->openMotionId(), QStringLiteral("7"));
        // A motion is open: the next one waits.
        QTest::keyClick(m.h.window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        m.roundTrip();
        QCOMPARE(m.writes().size(), 1);

        QTest::keyClick(m.h.window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(m.h.visibleTexts().contains("Show of hands"));
        QVERIFY(m.h.visibleTexts().contains("Budget 2027"));
    }

    // From the dashboard: an award's leaders, the QR code to vote and its short link; polled by the hall.
    void awardFromTheDashboard()
    {
        PageHarness h;
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("dashboard",
                        Reply::json("{\"success\":true,\"room\":{\"type\":\"public\",\"phase\":\"voting\",\"name\":"
                                    "\"Tuzo\",\"code\":\"4CC1EF\",\"award\":12,\"live_link\":null},\"numbers\":{},"
                                    "\"tools\":[{\"key\":\"live\",\"page\":\"live/4CC1EF\"}]}"));
        const QByteArray award =
            "{\"success\":true,\"award\":{\"name\":\"Tuzo za Muziki\",\"phase\":\"voting\",\"live_results\":true,"
            "\"link\":\"https://vote.example/a/4CC1EF\",\"categories\":[{\"id\":1,\"name\":\"Singer\",\"nominees\":["
            "{\"id\":1,\"name\":\"Asha\",\"votes\":3},{\"id\":2,\"name\":\"Baraka\",\"votes\":7}]}]}}";
        h.server.script("award", Reply::json(award));
        QQuickWindow *hall = presentFromTheSheet(h);
        QVERIFY(hall);
        QTRY_VERIFY(textsOf(hall).contains("Baraka"));
        const QStringList texts = textsOf(hall);
        QVERIFY(texts.indexOf("Baraka") < texts.indexOf("Asha"));
        QVERIFY(texts.contains("7 · 70%") && texts.contains("Scan to vote") && texts.contains("vote.example/a/4CC1EF"));
        QCOMPARE(findIn(hall, "qr")->property("text").toString(), QStringLiteral("https://vote.example/a/4CC1EF"));
        QCOMPARE(h.server.requestsFor("award").at(0).query("id"), QStringLiteral("12"));

        // It polls, and shows the winner once voting has ended.
        Presenter *presenter = presenterOf(hall);
        h.server.rescript("award",
                          Reply::json(QByteArray(award).replace("\"phase\":\"voting\"", "\"phase\":\"ended\"")));
        presenter->setPollInterval(50);
        QTRY_VERIFY(textsOf(hall).contains("Final result"));
        QVERIFY(!findIn(hall, "voteHere")->isVisible());
        QVERIFY(textsOf(hall).contains("emoji_events"));
    }

    // A members' room: the dashboard's sheet shows the room's own election, leaders per position in the
    // service's order, and no way to vote (members vote on their ballot); hidden results say so.
    void electionFromTheDashboard()
    {
        PageHarness h;
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("dashboard", Reply::json("{\"success\":true,\"room\":{\"type\":\"private\",\"phase\":"
                                                 "\"voting\",\"name\":\"Chama\",\"code\":\"B7A2C9\"},\"numbers\":{},"
                                                 "\"tools\":[{\"key\":\"live\",\"page\":\"live/B7A2C9\"}]}"));
        const QByteArray results =
            "{\"success\":true,\"room\":{\"name\":\"Chama\"},\"visible\":true,\"final\":false,\"positions\":["
            "{\"name\":\"Chair\",\"candidates\":[{\"name\":\"Neema\",\"percent\":60,\"votes\":6},"
            "{\"name\":\"Baraka\",\"percent\":40,\"votes\":4}]}]}";
        h.server.script("results", Reply::json(results));
        QQuickWindow *hall = presentFromTheSheet(h);
        QVERIFY(hall);
        QTRY_VERIFY(textsOf(hall).contains("Neema"));
        QStringList texts = textsOf(hall);
        QVERIFY(texts.indexOf("Neema") < texts.indexOf("Baraka"));
        QVERIFY(texts.contains("Chair") && texts.contains("6 · 60%") && texts.contains("Results so far"));
        QVERIFY(!findIn(hall, "voteHere")->isVisible());

        h.server.rescript("results", Reply::json(QByteArray(results).replace("\"visible\":true", "\"visible\":false")));
        presenterOf(hall)->setPollInterval(50);
        QTRY_VERIFY(textsOf(hall).contains("Results will show when voting ends."));
        QVERIFY(!textsOf(hall).contains("Neema"));
    }

    // More categories than the hall's screen holds take turns: each page shows as many as fit, and the
    // next page the ones after them.
    void categoriesTakeTurns()
    {
        PageHarness h;
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("dashboard",
                        Reply::json("{\"success\":true,\"room\":{\"type\":\"public\",\"phase\":\"voting\",\"name\":"
                                    "\"Tuzo\",\"code\":\"4CC1EF\",\"award\":12},\"numbers\":{},\"tools\":[]}"));
        QByteArray categories;
        for (int i = 1; i <= 9; ++i)
            categories += (i > 1 ? "," : "") + QStringLiteral("{\"id\":%1,\"name\":\"Category %1\",\"nominees\":["
                                                              "{\"id\":%1,\"name\":\"Nominee %1\",\"votes\":%1}]}")
                                                   .arg(i)
                                                   .toUtf8();
        h.server.script("award", Reply::json("{\"success\":true,\"award\":{\"name\":\"Tuzo\",\"phase\":\"voting\","
                                             "\"live_results\":true,\"categories\":[" +
                                             categories + "]}}"));
        QVERIFY(h.open(QStringLiteral("qrc:/Kelvora/ui/organizer_screens/OrganizerHomePage.qml"), 900, 900));
        QTRY_VERIFY(h.page()->property("screen").value<QObject *>()->property("hasRoom").toBool());
        const QVariant award = QVariantMap{{"kind", "award"}, {"itemId", "12"}};
        QVariant opened;
        QMetaObject::invokeMethod(h.page(), "present", Q_RETURN_ARG(QVariant, opened), Q_ARG(QVariant, award));
        QQuickWindow *hall = hallOf(h.page()->property("presenter").value<QObject *>());
        QVERIFY(hall);
        QTRY_VERIFY(textsOf(hall).contains("Category 1"));
        QObject *board = findIn(hall, "resultsBoard");
        QObject *timer = hall->findChild<QObject *>("pageTimer");
        QVERIFY(board && timer);
        const int perPage = board->property("perPage").toInt();
        QVERIFY2(perPage > 1 && perPage < 9, qPrintable(QString::number(perPage)));
        const QStringList first = textsOf(hall).filter("Category ");
        QCOMPARE(first.size(), perPage);
        QVERIFY(timer->property("running").toBool());
        QMetaObject::invokeMethod(timer, "triggered");
        QTRY_VERIFY(textsOf(hall).contains(QStringLiteral("Category %1").arg(perPage + 1)));
        QVERIFY(!textsOf(hall).contains("Category 1"));
    }

    // From a decision's card: its question and answers with their shares, and the way to vote; another
    // decision replaces it on the hall's screen.
    void decisionFromItsCard()
    {
        PageHarness h;
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":5,\"room\":{"
                                          "\"type\":\"private\",\"code\":\"B7A2C9\"}},\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("decisions",
                        Reply::json("{\"success\":true,\"csrf\":\"tok1\",\"decisions\":[{\"id\":12,\"question\":"
                                    "\"Raise dues?\",\"state\":\"open\",\"total\":10,\"audience\":\"public\","
                                    "\"options\":[],\"link\":\"https://vote.example/decision?d=12\"},{\"id\":13,"
                                    "\"question\":\"Trip?\",\"state\":\"open\",\"options\":[]}]}"));
        const QByteArray decision =
            "{\"success\":true,\"decision\":{\"id\":12,\"question\":\"Raise dues?\",\"room\":\"Chama\","
            "\"state\":\"open\",\"results_visible\":true,\"total\":10,\"link\":\"https://vote.example/decision?d=12\","
            "\"options\":[{\"id\":1,\"label\":\"Yes\",\"percent\":60,\"votes\":6},{\"id\":2,\"label\":\"No\","
            "\"percent\":40,\"votes\":4}]}}";
        h.server.script("decision", Reply::json(decision));
        QVERIFY(
            h.open(QStringLiteral("qrc:/Kelvora/ui/organizer_screens/decisions/OrgDecisionsScreenPage.qml"), 900, 900));
        QTRY_VERIFY(PageHarness::shown(h.find("decision_12")));
        h.click(h.find("presentDecision", h.find("decision_12")));
        QObject *control = h.page()->property("presenter").value<QObject *>();
        QTRY_VERIFY(hallOf(control));
        QQuickWindow *hall = hallOf(control);
        QTRY_VERIFY(textsOf(hall).contains("Raise dues?"));
        const QStringList texts = textsOf(hall);
        QVERIFY(texts.contains("Chama") && texts.contains("6 · 60%") && texts.contains("4 · 40%"));
        QVERIFY(texts.contains("vote.example/decision?d=12"));
        QCOMPARE(h.server.requestsFor("decision").at(0).query("d"), QStringLiteral("12"));

        h.server.rescript("decision", Reply::json(QByteArray(decision).replace("Raise dues?", "Trip?")));
        QPointer<QQuickWindow> first(hall);
        h.click(h.find("presentDecision", h.find("decision_13")));
        QTRY_VERIFY(!first);
        QTRY_VERIFY(hallOf(control) && textsOf(hallOf(control)).contains("Trip?"));
        QCOMPARE(h.server.requestsFor("decision").last().query("d"), QStringLiteral("13"));
    }
};

int main(int argc, char *argv[])
{
    // Two screens side by side, the second one a projector.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(
        R"({"screens":[{"name":"laptop","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                {"name":"projector","x":1280,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QGuiApplication app(argc, argv);
    TestPresenterPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presenter_page.moc"
