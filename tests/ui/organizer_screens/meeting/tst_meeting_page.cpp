// The chair's meeting page, offscreen, against a scripted service: the start form, the live view's
// motions with their questions, and the rules that keep an action from acting on old data (busy until
// the reload after it has ended; an answer from before an action never painted over the one after it).
#include "meeting_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace meeting_test;

class TestMeetingPage : public QObject
{
    Q_OBJECT

private slots:
    // The start view: members who can attend, the past meetings; the quorum type puts its value; the form
    // sends what it holds with the answer's token. The controls stay off until the meeting that the start
    // made is loaded, and the live view then follows the service.
    void startAMeeting()
    {
        Meeting m(idle);
        QTRY_VERIFY(PageHarness::shown(m.h.find("startCard")));
        const QStringList texts = m.h.visibleTexts();
        QVERIFY(texts.contains("5 members can attend."));
        QVERIFY(texts.contains("Past meetings") && texts.contains("AGM 2025") && texts.contains("PDF"));
        QVERIFY(!m.screen->loader()->polling());
        QVERIFY(!PageHarness::shown(m.h.find("addMotion")));

        QQuickItem *value = m.h.find("quorumValue");
        QCOMPARE(value->property("text").toString(), QStringLiteral("50"));
        m.h.click(m.h.find("choice_count"));
        QTRY_COMPARE(value->property("text").toString(), QStringLiteral("3"));
        QVERIFY(m.h.visibleTexts().contains("Members needed"));
        m.h.click(m.h.find("choice_percent"));
        QTRY_COMPARE(value->property("text").toString(), QStringLiteral("50"));

        m.h.find("meetingName")->forceActiveFocus();
        typeText(m.h.window.get(), "agm");
        QCOMPARE(m.h.find("meetingName")->property("text").toString(), QStringLiteral("Agm"));

        // The meeting after the start comes late: everything stays off until it is in.
        m.h.server.rescript("meeting", Reply{200, live(true), "application/json", 400});
        m.h.click(m.h.find("startMeeting"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)),
                 QStringLiteral("do=start&title=Agm&quorum_type=percent&quorum_value=50&proxy_max=1&csrf_token=tokM"));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Done"));
        QVERIFY(m.screen->busy());
        QVERIFY(!m.h.find("startMeeting")->isEnabled());
        QVERIFY(!await(m.screen->act(meeting_rules::start("Again", "percent", "50", "1"))));
        QTRY_VERIFY(PageHarness::shown(m.h.find("liveView")));
        QVERIFY(!m.screen->busy());
        QCOMPARE(m.writes().size(), 1);
        QVERIFY(m.screen->loader()->polling());
        QCOMPARE(m.screen->pollInterval(), 5000);
    }

    // A poll sent before an action and answered after it is dropped: the state after the action stays.
    void anOlderAnswerIsDropped()
    {
        Meeting m(live(true));
        QTRY_VERIFY(PageHarness::shown(m.h.find("motion_7")));
        const QByteArray opened = live(true, "[{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"open\"}]");
        m.h.server.rescript("meeting", Reply{200, live(true), "application/json", 700});
        m.h.server.script("meeting", Reply::json(opened));
        m.screen->loader()->poll();
        QTRY_COMPARE(m.loads(), 2);
        QVERIFY(await(m.screen->act(meeting_rules::openMotion("7"))));
        QCOMPARE(m.loads(), 3);
        QCOMPARE(m.screen->motions()->get(0).value("state").toString(), QStringLiteral("open"));
        // The old poll's answer arrives now, and changes nothing.
        QTRY_COMPARE(m.h.server.repliesSent(), m.h.server.requests().size());
        m.roundTrip();
        QCOMPARE(m.screen->motions()->get(0).value("state").toString(), QStringLiteral("open"));
    }

    // Without the quorum a draft cannot be opened and the shortfall shows; with it, open sends at once.
    // Delete and end ask first, and a cancel sends nothing; a refusal is toasted and the meeting reloaded.
    void motionsAndTheirQuestions()
    {
        Meeting m(live(false));
        QTRY_VERIFY(PageHarness::shown(m.h.find("motion_7")));
        QVERIFY(!m.h.find("openMotion", m.h.find("motion_7"))->isEnabled());
        QVERIFY(PageHarness::shown(m.h.find("shortfall")));
        QVERIFY(m.h.visibleTexts().contains("2 present, 3 needed"));
        QVERIFY(m.h.visibleTexts().contains("1 present, 3 needed"));
        QVERIFY(m.h.visibleTexts().contains("+1 by proxy"));
        QVERIFY(m.h.visibleTexts().contains("Two thirds (2/3)"));
        QVERIFY(!PageHarness::shown(m.h.find("openMotion", m.h.find("motion_6"))));

        QPointer<QObject> dialog = m.call("askDelete", QStringLiteral("7"));
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        m.h.click(m.h.find("dialogCancel"));
        dialog = m.call("askEnd");
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        QCOMPARE(m.h.find("dialogConfirm")->property("text").toString(), QStringLiteral("End the meeting"));
        m.h.click(m.h.find("dialogCancel"));
        QTRY_VERIFY(!dialog);
        m.roundTrip();
        QVERIFY(m.writes().isEmpty());

        dialog = m.call("askDelete", QStringLiteral("7"));
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        m.h.click(m.h.find("dialogConfirm"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=delete_motion&motion_id=7&csrf_token=tokM"));
        QTRY_VERIFY(!m.screen->busy());

        m.h.server.rescript("meeting", Reply::json(live(true)));
        m.h.server.rescript("flash", flash(false, "Another motion is open"));
        m.screen->loader()->reload();
        QTRY_VERIFY(m.h.find("openMotion", m.h.find("motion_7"))->isEnabled());
        QVERIFY(!PageHarness::shown(m.h.find("shortfall")));
        const int before = m.loads();
        m.h.click(m.h.find("openMotion", m.h.find("motion_7")));
        QTRY_COMPARE(m.writes().size(), 2);
        QCOMPARE(fieldsOf(m.writes().at(1)), QStringLiteral("do=open_motion&motion_id=7&csrf_token=tokM"));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Another motion is open"));
        QVERIFY(!m.h.toastOk());
        QTRY_COMPARE(m.loads(), before + 1);
    }

    // The open motion shows only how many voted; closing asks for the hands counted, an emptied count
    // goes as 0, and a cancel sends nothing. Once closed: the bars, the winner marked.
    void closeWithHands()
    {
        const QByteArray open = "[{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"open\"}]";
        Meeting m(QByteArray(live(true, open))
                      .replace("\"current\":null",
                               "\"current\":{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"details\":\"Read it\","
                               "\"status\":\"open\",\"voted\":12,\"yes\":9,\"no\":3}"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("currentMotion")));
        QVERIFY(m.h.visibleTexts().contains("Voted by phone: 12"));
        QVERIFY(!PageHarness::shown(m.h.find("resultBars")));

        QPointer<QObject> dialog = m.call("askClose", QStringLiteral("7"));
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        QCOMPARE(dialog->property("subject").toString(), QStringLiteral("Budget 2027"));
        m.h.click(m.h.find("dialogCancel"));
        QTRY_VERIFY(!dialog);
        m.roundTrip();
        QVERIFY(m.writes().isEmpty());

        dialog = m.call("askClose", QStringLiteral("7"));
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        QTRY_VERIFY(m.h.find("count_0")->hasActiveFocus());
        typeText(m.h.window.get(), "4");
        m.h.find("count_1")->setProperty("text", QString());
        m.h.find("count_2")->setProperty("text", QStringLiteral("2"));
        m.h.server.rescript(
            "meeting",
            Reply::json(
                QByteArray(live(true))
                    .replace("\"current\":null",
                             "\"current\":{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"closed\","
                             "\"result\":\"passed\",\"voted\":12,\"yes\":13,\"no\":3,\"abstain\":4}")));
        m.h.click(m.h.find("dialogSave"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=close_motion&motion_id=7&hand_yes=4&hand_no=0"
                                                            "&hand_abstain=2&csrf_token=tokM"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("resultBars")));
        QVERIFY(m.h.visibleTexts().contains("Passed"));
        QCOMPARE(m.screen->view().value("current").toMap().value("yesShare").toDouble(), 65.0);
    }

    // The motion sheet keeps itself open for an empty motion; a motion goes with its details and majority.
    void addAMotion()
    {
        Meeting m(live(true));
        m.h.click(m.h.find("addMotion"));
        QTRY_VERIFY(m.h.find("motionField")->property("area").value<QQuickItem *>()->hasActiveFocus());
        m.h.click(m.h.find("addMotionSubmit"));
        m.roundTrip();
        QVERIFY(m.writes().isEmpty());
        QVERIFY(m.h.find<QObject>("motionSheet")->property("opened").toBool());
        m.h.find("motionField")->property("area").value<QQuickItem *>()->forceActiveFocus();
        typeText(m.h.window.get(), "  approve the budget ");
        m.h.find("detailsField")->setProperty("text", QStringLiteral(" Page 4 "));
        m.h.click(m.h.find("choice_two_thirds"));
        m.h.click(m.h.find("addMotionSubmit"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=add_motion&title=Approve the budget&details=Page 4"
                                                            "&majority=two_thirds&csrf_token=tokM"));
        QTRY_VERIFY(!m.h.find<QObject>("motionSheet")->property("visible").toBool());
    }

    // The minutes open signed in by the past meeting's id; sharing from the start view names the room;
    // the poll goes with the page.
    void minutesShareAndThePollsEnd()
    {
        Meeting m(idle);
        m.h.server.script("web", Reply::json("{\"success\":true,\"url\":\"https://vote.example/once\"}"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("minutes_12")));
        m.h.click(m.h.find("minutes_12"));
        QTRY_COMPARE(m.h.fakes.urls.opened.size(), 1);
        QCOMPARE(m.h.fakes.urls.opened.at(0), QUrl("https://vote.example/once"));
        QCOMPARE(QJsonDocument::fromJson(m.h.server.requestsFor("web").at(0).body).object().value("path").toString(),
                 QStringLiteral("admin/meeting?pdf=12"));
        m.screen->share();
        QCOMPARE(m.h.fakes.urls.opened.size(), 2);
        QVERIFY(
            QUrl::fromPercentEncoding(m.h.fakes.urls.opened.at(1).toEncoded())
                .contains(
                    "Club: open this link, confirm you are here and vote on the motions:\nhttps://vote.example/j/ab"));

        m.h.server.rescript("meeting", Reply::json(live(true)));
        m.screen->setPollInterval(30);
        m.screen->loader()->reload();
        QTRY_VERIFY(m.screen->loader()->polling());
        QTRY_VERIFY(m.loads() >= 4);
        QPointer<Loader> loader = m.screen->loader();
        m.h.back();
        QTRY_VERIFY(!loader);
        const int after = m.loads();
        m.roundTrip();
        m.roundTrip();
        QCOMPARE(m.loads(), after);
    }

    // A first load that fails shows the error with retry; retry loads again.
    void failedFirstLoad()
    {
        PageHarness h;
        h.server.script("meeting", Reply::json("{\"success\":false,\"message\":\"No room\"}"));
        QVERIFY(h.open(pageUrl));
        QTRY_VERIFY(PageHarness::shown(h.find("errorPanel")));
        h.server.rescript("meeting", Reply::json(idle));
        QMetaObject::invokeMethod(h.find("errorPanel"), "action");
        QTRY_VERIFY(PageHarness::shown(h.find("startCard")));
    }
};

QTEST_MAIN(TestMeetingPage)
#include "tst_meeting_page.moc"
