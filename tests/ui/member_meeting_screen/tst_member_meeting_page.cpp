// The meeting page offscreen: the first load and its retry, the votes with their confirmation, and the
// page going away.
#include "member_harness.h"
#include "round_trip.h"

#include "ui/member_meeting_screen/member_meeting_screen.h"

using namespace members_test;

namespace {

// Holds the page in a window of its own together with its screen object. A test declares it after
// its Harness, so the window is destroyed before the Harness it came from.
struct MeetingPage
{
    std::unique_ptr<QQuickWindow> window;
    // Borrowed from the page's "screen" property, and null when the page or the property is not
    // found.
    MemberMeetingScreen *screen = nullptr;

    // Showing the page starts the first load, so a test scripts its my_meeting answer before it
    // constructs this.
    explicit MeetingPage(Harness &h, QSize size = {420, 1600})
    {
        window = h.show("MemberMeetingScreenPage {}", size);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
        QQuickItem *page = find(window.get(), "MemberMeetingScreenPage");
        screen = page ? page->property("screen").value<MemberMeetingScreen *>() : nullptr;
        // An interval this long, against the 100 used in leavingStopsThePoll, keeps polls from
        // taking the answers a test has scripted for its own steps.
        if (screen)
            screen->setPollInterval(600000);
    }
    // Looks the item up again on each call, so it follows items that come and go with the page's
    // state. A null result is how the tests check that something is not shown.
    QQuickItem *item(const QString &name) { return find(window.get(), name); }
};

} // namespace

class TestMemberMeetingScreenPage : public QObject
{
    Q_OBJECT

private slots:
    void firstLoadFailsThenRetry()
    {
        Harness h;
        // The 503 still carries a JSON body, and the panel has to show the message from that body.
        h.server.script("my_meeting", Reply::json("{\"success\":false,\"message\":\"Server busy\"}", 503));
        MeetingPage p(h);
        QTRY_VERIFY(p.item("errorPanel"));
        QVERIFY(texts(p.item("errorPanel")).contains("Server busy"));
        QVERIFY(!p.item("meeting"));

        // The good answer has to be scripted before the click, as the retry sends its request at
        // once.
        h.server.script("my_meeting", json(fixture("meeting")));
        QQuickItem *retry = nullptr;
        // The text alone is not enough to pick the button, since a label inside it can carry the
        // same text, so the type is checked too.
        for (QQuickItem *child : p.item("errorPanel")->findChildren<QQuickItem *>()) {
            if (child->property("text").toString() == "Try again" && child->inherits("QQuickAbstractButton"))
                retry = child;
        }
        click(retry);
        QTRY_VERIFY(p.item("meeting"));
        QVERIFY(!p.item("errorPanel"));
        QVERIFY(texts(p.item("meeting")).contains("Mkutano Mkuu"));
        QVERIFY(texts(p.item("meeting")).contains("+3 by proxy"));
        // The fixture has the member present already, so the page offers no check-in.
        QVERIFY(p.item("youArePresent"));
        QVERIFY(!p.item("checkIn"));
    }

    void noMeeting()
    {
        Harness h;
        QJsonObject answer = fixture("meeting");
        // A default QJsonValue is JSON null, so the key stays in the answer with null as its
        // value.
        answer.insert("meeting", QJsonValue());
        h.server.script("my_meeting", json(answer));
        MeetingPage p(h);
        QTRY_VERIFY(p.item("noMeeting"));
        QVERIFY(texts(p.item("noMeeting")).contains("No meeting is on now."));
        QVERIFY(!p.item("meeting"));
    }

    void checkInWithProxyNotice()
    {
        Harness h;
        QJsonObject answer = fixture("meeting");
        answer.insert("present", false);
        answer.insert("my_proxy", "Baraka Mushi");
        h.server.script("my_meeting", json(answer));
        MeetingPage p(h);
        QTRY_VERIFY(p.item("checkIn"));
        QVERIFY(p.item("proxyNotice"));
        // While the member is not present, the page shows this in place of the voting buttons,
        // both the member's own and those for proxy 601.
        QVERIFY(p.item("presentFirst"));
        QVERIFY(!p.item("ownButtons"));
        QVERIFY(!p.item("proxy_601"));

        // Checking in takes two answers, one for the write and one for the load that follows it,
        // and both are in place before the click.
        h.server.script("voter/meeting", Reply::json("{\"success\":true,\"message\":\"Welcome\"}"));
        // Only this field changes. The answer still names Baraka Mushi in my_proxy, so the notice
        // must go away because the member is present.
        answer.insert("present", true);
        h.server.script("my_meeting", json(answer));
        click(p.item("checkIn"));
        QTRY_VERIFY(p.item("youArePresent"));
        QVERIFY(!p.item("checkIn"));
        QVERIFY(!p.item("proxyNotice"));
        QVERIFY(p.item("ownButtons"));
        QVERIFY(p.item("proxy_601"));
        // Each form field is a name and value pair, and the first one sent carries the action.
        QCOMPARE(h.formOf("voter/meeting").first().second, QStringLiteral("check_in"));
    }

    // A vote asks first: Cancel and Escape send nothing, "Send my vote" sends it.
    void votesAreConfirmed()
    {
        Harness h;
        h.server.script("my_meeting", json(fixture("meeting")));
        MeetingPage p(h);
        QTRY_VERIFY(p.item("voteYes"));
        // Scripted before the first click, so a vote that slipped out on Cancel or Escape would be
        // answered and show up in the request count below.
        h.server.script("voter/meeting", Reply::json("{\"success\":true,\"message\":\"Recorded\"}"));

        click(p.item("voteYes"));
        QTRY_VERIFY(p.item("dialogCancel"));
        // The question is searched for from the window's content item, since a dialog is not drawn
        // inside the page.
        QVERIFY(texts(p.window->contentItem()).contains("Your choice: Yes. A vote cannot be changed afterwards."));
        click(p.item("dialogCancel"));
        QTRY_VERIFY(!p.item("dialogCancel"));

        QQuickItem *proxy = p.item("proxy_601");
        QVERIFY(proxy);
        // Searched inside row 601, so the click lands on the button for that proxy.
        click(find(proxy, "proxyNo"));
        QTRY_VERIFY(p.item("dialogConfirm"));
        QVERIFY(texts(p.window->contentItem())
                    .contains("Your choice: No, for Juma Komba. A vote cannot be changed afterwards."));
        QTest::keyClick(p.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!p.item("dialogConfirm"));
        // Escape must also clear the choice held by the screen, or a later confirmation could
        // still find it.
        QVERIFY(!p.screen->property("pending").isValid());
        // A vote sent by mistake would need time to reach the server. The round trip gives it that
        // time, so the empty list below means something.
        roundTrip(*h.state, h.server);
        QVERIFY(h.server.requestsFor("voter/meeting").isEmpty());

        click(p.item("voteAbstain"));
        // A click lands once the question is fully open.
        auto *question = p.window->findChild<QObject *>(QStringLiteral("confirmVote"));
        QVERIFY(question);
        QTRY_VERIFY(question->property("opened").toBool() && p.item("dialogConfirm"));
        click(p.item("dialogConfirm"));
        QTRY_COMPARE(h.server.requestsFor("voter/meeting").size(), 1);
        // The position counts here: choice is the third field of the form.
        QCOMPARE(h.formOf("voter/meeting").at(2), (QPair<QString, QString>("choice", "abstain")));
        QTRY_VERIFY(!p.screen->busy());
        QTRY_VERIFY(texts(find(p.window.get(), "toast")).contains("Recorded"));
        QTRY_VERIFY(!p.item("dialogConfirm"));
    }

    void closedMotionShowsTheResult()
    {
        Harness h;
        QJsonObject answer = fixture("meeting");
        QJsonObject motion = answer.value("current").toObject();
        motion.insert("status", "closed");
        motion.insert("result", "passed");
        motion.insert("yes", 8);
        motion.insert("no", 1);
        motion.insert("abstain", 1);
        // toObject gave a copy of the motion, so the changed copy has to be put back into the
        // answer.
        answer.insert("current", motion);
        h.server.script("my_meeting", json(answer));
        MeetingPage p(h);
        QTRY_VERIFY(p.item("motionResult"));
        QVERIFY(!p.item("ownButtons"));
        QVERIFY(!p.item("proxy_601"));
        const QStringList shown = texts(p.item("motionResult"));
        // Shares are taken of all votes, abstentions included: 8 + 1 + 1 = 10, so 8 is 80% and 1
        // is 10%. Without the abstention, 8 of 9 would show as 89%.
        QVERIFY(shown.contains("80% · 8 votes"));
        QVERIFY(shown.contains("10% · 1 votes"));
        QVERIFY(texts(p.item("motionStatus")).contains("Passed"));
    }

    // Popping the page during a poll: the poll stops with it and its late reply is dropped.
    void leavingStopsThePoll()
    {
        Harness h;
        h.server.script("my_meeting", json(fixture("meeting")));
        // The page is pushed from a start item instead of being the first one, so that it can be
        // popped. The short interval is set as soon as the page is complete.
        auto window = h.show(
            "Item { objectName: \"start\"; "
            "Component { id: meeting; MemberMeetingScreenPage { Component.onCompleted: screen.pollInterval = 100 } } "
            "function openMeeting() { StackView.view.push(meeting) } }");
        QQuickItem *stack = find(window.get(), "stack");
        QTRY_VERIFY(find(window.get(), "start"));
        QMetaObject::invokeMethod(find(window.get(), "start"), "openMeeting");
        QTRY_VERIFY(find(window.get(), "meeting"));
        ScriptedServer::Reply slow = json(fixture("meeting"));
        slow.delayMs = 300;
        h.server.script("my_meeting", slow);
        // One request more than this count means a poll has just gone out, and its answer is 300
        // ms away, which leaves time to pop the page under it.
        const int before = h.server.requestsFor("my_meeting").size();
        QTRY_VERIFY(h.server.requestsFor("my_meeting").size() > before);
        evaluate(stack, "pop()");
        QTRY_VERIFY(!find(window.get(), "MemberMeetingScreenPage", false));
        // Counted once the page is gone, so a my_meeting request after this point could only come
        // from a poll that outlived it.
        const int after = h.server.requestsFor("my_meeting").size();
        // The slow poll's answer went out to a page that is gone, and a call sent after it is back.
        QTRY_VERIFY(h.server.repliesSent() >= int(h.server.requests().size()));
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("my_meeting").size(), after);
    }
};

QTEST_MAIN(TestMemberMeetingScreenPage)
#include "tst_member_meeting_page.moc"
