#include "member_harness.h"
#include "round_trip.h"

#include "ui/member_meeting_screen/member_meeting_screen.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QWindow>

using namespace members_test;

namespace {

using Fields = QList<QPair<QString, QString>>;

QJsonObject withMotion(QJsonObject answer, const QJsonObject &changes)
{
    QJsonObject motion = answer.value("current").toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        motion.insert(it.key(), it.value());
    answer.insert("current", motion);
    return answer;
}

// A meeting screen whose poll is too slow to get in the way, with its first answer shown.
MemberMeetingScreen *shown(Harness &h, const QJsonObject &answer)
{
    h.server.script("my_meeting", json(answer));
    auto *screen = h.make<MemberMeetingScreen>("MemberMeetingScreen { pollInterval: 600000 }");
    if (!QTest::qWaitFor([&] { return screen->hasData(); }, 5000))
        qWarning("the meeting did not load");
    return screen;
}

// The meeting with motion `id` in `status`, and the represented members' votes (true: voted).
QJsonObject meetingWith(int id, const char *status, const QList<bool> &proxiesVoted)
{
    QJsonObject answer = withMotion(fixture("meeting"), {{"id", id}, {"status", status}});
    QJsonArray proxies;
    for (qsizetype i = 0; i < proxiesVoted.size(); ++i)
        proxies.append(QJsonObject{{"id", 601 + i}, {"name", "Member"}, {"voted", proxiesVoted.at(i)}});
    answer.insert("proxies", proxies);
    return answer;
}

// The service answers `answer` from now on, and the screen has shown it.
void pollWith(Harness &h, MemberMeetingScreen *screen, const QJsonObject &answer)
{
    h.server.script("my_meeting", json(answer));
    screen->reload();
    if (!QTest::qWaitFor([&] { return screen->data() == answer; }, 5000))
        qWarning("the meeting did not reload");
}

bool windowActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

class TestMemberMeeting : public QObject
{
    Q_OBJECT

private slots:
    void headerAndQuorum()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, fixture("meeting"));
        const QVariantMap view = screen->view();
        QVERIFY(view.value("hasMeeting").toBool());
        QCOMPARE(view.value("roomName").toString(), QStringLiteral("CHAMA CHA WALIMU"));
        QCOMPARE(view.value("presentLine").toString(), QStringLiteral("10 present, 13 needed"));
        QCOMPARE(view.value("quorumLabel").toString(), QStringLiteral("No quorum yet"));
        QCOMPARE(view.value("byProxyLine").toString(), QStringLiteral("+3 by proxy"));
        delete screen;

        // Missing numbers count as 0, a missing verdict is "not met", and no proxies means no line.
        QJsonObject bare = fixture("meeting");
        bare.insert("quorum", QJsonObject{{"proxies", 0}});
        bare.insert("room", QJsonValue());
        screen = shown(h, bare);
        QCOMPARE(screen->view().value("presentLine").toString(), QStringLiteral("0 present, 0 needed"));
        QCOMPARE(screen->view().value("quorumLabel").toString(), QStringLiteral("No quorum yet"));
        QCOMPARE(screen->view().value("byProxyLine").toString(), QString());
        QCOMPARE(screen->view().value("roomName").toString(), QString());
        delete screen;
    }

    // What the motion card shows, in its order of precedence, and who may vote.
    void motionCard_data()
    {
        QTest::addColumn<QJsonObject>("motion");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QStringList>("proxyLines");
        QTest::newRow("open, mine") << QJsonObject{{"mine", true}} << true << QString("voted")
                                    << QStringList{"Vote for Juma Komba (proxy)", "Vote for Rehema Ngowi recorded"};
        QTest::newRow("open, not present") << QJsonObject{} << false << QString("presentFirst") << QStringList{};
        QTest::newRow("open, mine, not present")
            << QJsonObject{{"mine", true}} << false << QString("voted") << QStringList{};
        QTest::newRow("open") << QJsonObject{} << true << QString("buttons")
                              << QStringList{"Vote for Juma Komba (proxy)", "Vote for Rehema Ngowi recorded"};
        QTest::newRow("closed") << QJsonObject{{"status", "closed"}} << true << QString("none") << QStringList{};
    }
    void motionCard()
    {
        QFETCH(QJsonObject, motion);
        QFETCH(bool, present);
        Harness h;
        QJsonObject answer = withMotion(fixture("meeting"), motion);
        answer.insert("present", present);
        MemberMeetingScreen *screen = shown(h, answer);
        const QVariantMap card = screen->view().value("motion").toMap();
        QTEST(card.value("shows").toString(), "shows");
        QStringList lines;
        for (const QVariant &proxy : card.value("proxies").toList())
            lines.append(proxy.toMap().value("line").toString());
        QTEST(lines, "proxyLines");
        delete screen;
    }

    void closedMotionBars_data()
    {
        QTest::addColumn<QJsonObject>("motion");
        QTest::addColumn<QList<double>>("percents");
        QTest::addColumn<bool>("yesWins");
        QTest::newRow("passed") << QJsonObject{{"result", "passed"}, {"yes", 6}, {"no", 3}, {"abstain", 3}}
                                << QList<double>{50, 25, 25} << true;
        QTest::newRow("failed") << QJsonObject{{"result", "failed"}, {"yes", 1}, {"no", 3}} << QList<double>{25, 75, 0}
                                << false;
        QTest::newRow("no votes, passed") << QJsonObject{{"result", "passed"}} << QList<double>{0, 0, 0} << true;
        QTest::newRow("no votes, failed") << QJsonObject{{"result", "failed"}} << QList<double>{0, 0, 0} << false;
    }
    void closedMotionBars()
    {
        QFETCH(QJsonObject, motion);
        QFETCH(QList<double>, percents);
        QFETCH(bool, yesWins);
        motion.insert("status", "closed");
        Harness h;
        MemberMeetingScreen *screen = shown(h, withMotion(fixture("meeting"), motion));
        const QVariantMap card = screen->view().value("motion").toMap();
        QCOMPARE(card.value("status").toString(), yesWins ? QStringLiteral("passed") : QStringLiteral("failed"));
        const QVariantList bars = card.value("bars").toList();
        QCOMPARE(bars.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bars.at(i).toMap().value("percent").toDouble(), percents.at(i));
            QCOMPARE(bars.at(i).toMap().value("winner").toBool(), i == 0 && yesWins);
        }
        QCOMPARE(bars.at(0).toMap().value("label").toString(), QStringLiteral("Yes"));
        delete screen;
    }

    void noMeetingShowsNothingElse()
    {
        Harness h;
        QJsonObject answer = fixture("meeting");
        answer.insert("meeting", QJsonValue());
        MemberMeetingScreen *screen = shown(h, answer);
        QCOMPARE(screen->view(), (QVariantMap{{"hasMeeting", false}}));
        QVERIFY(screen->polling());
        delete screen;
    }

    void proxyNoticeOnlyBeforeCheckIn()
    {
        Harness h;
        QJsonObject answer = fixture("meeting");
        answer.insert("present", false);
        answer.insert("my_proxy", "Baraka Mushi");
        MemberMeetingScreen *screen = shown(h, answer);
        QCOMPARE(screen->view().value("myProxyNotice").toString(),
                 QStringLiteral("Baraka Mushi holds your proxy and votes for you. If you press \"I am here\", you vote "
                                "yourself and the proxy ends."));
        answer.insert("present", true);
        h.server.script("my_meeting", json(answer));
        screen->reload();
        QTRY_VERIFY(!screen->loader()->reloading());
        QCOMPARE(screen->view().value("myProxyNotice").toString(), QString());
        QVERIFY(screen->view().value("present").toBool());
        delete screen;
    }

    // Check-in and the votes: what is posted, the form token of the meeting answer (else the session's),
    // the haptic pulse and toast on success, and the quiet reload after it.
    void posts_data()
    {
        QTest::addColumn<QString>("step"); // checkIn, own, proxy
        QTest::addColumn<bool>("ownToken");
        QTest::addColumn<Fields>("fields");
        QTest::newRow("check in") << QString("checkIn") << true
                                  << Fields{{"action", "check_in"}, {"csrf_token", "meeting-token"}};
        QTest::newRow("check in, session token")
            << QString("checkIn") << false << Fields{{"action", "check_in"}, {"csrf_token", "session-token"}};
        QTest::newRow("own vote") << QString("own") << true
                                  << Fields{{"action", "vote"},
                                            {"motion_id", "44"},
                                            {"choice", "no"},
                                            {"csrf_token", "meeting-token"}};
        QTest::newRow("proxy vote") << QString("proxy") << true
                                    << Fields{{"action", "vote"},
                                              {"motion_id", "44"},
                                              {"choice", "abstain"},
                                              {"for_member", "601"},
                                              {"csrf_token", "meeting-token"}};
    }
    void posts()
    {
        QFETCH(QString, step);
        QFETCH(bool, ownToken);
        Harness h;
        QJsonObject answer = fixture("meeting");
        if (!ownToken)
            answer.insert("csrf", QJsonValue());
        MemberMeetingScreen *screen = shown(h, answer);
        h.server.script("voter/meeting", Reply::json("{\"success\":true,\"message\":\"Recorded\"}"));
        QSignalSpy pending(screen, &MemberMeetingScreen::pendingChanged);

        if (step == "checkIn") {
            screen->checkIn();
        } else {
            if (step == "own")
                screen->askVote("no");
            else
                screen->askProxyVote("601", "abstain");
            QCOMPARE(pending.count(), 1);
            const QVariantMap question = screen->property("pending").toMap();
            if (step == "own") {
                QCOMPARE(question.value("title").toString(), QStringLiteral("No"));
                QCOMPARE(question.value("text").toString(),
                         QStringLiteral("Your choice: No. A vote cannot be changed afterwards."));
            } else {
                QCOMPARE(question.value("title").toString(), QStringLiteral("Abstain"));
                QCOMPARE(question.value("text").toString(),
                         QStringLiteral("Your choice: Abstain, for Juma Komba. A vote cannot be changed afterwards."));
            }
            QVERIFY(h.server.requestsFor("voter/meeting").isEmpty());
            screen->confirmVote();
            QVERIFY(!screen->property("pending").isValid());
        }
        QVERIFY(screen->busy());
        QTRY_VERIFY(!screen->busy());
        QTEST(h.formOf("voter/meeting"), "fields");
        QCOMPARE(h.fakes.haptics.impacts, 1);
        QVERIFY(h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Recorded"));
        QTRY_COMPARE(h.server.requestsFor("my_meeting").size(), 2);
        delete screen;
    }

    void refusedPostIsAnErrorToast()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, fixture("meeting"));
        h.server.script("voter/meeting", Reply::json("{\"success\":false,\"message\":\"Voting has closed.\"}", 403));
        screen->askVote("yes");
        screen->confirmVote();
        QTRY_VERIFY(!screen->busy());
        QVERIFY(!h.toasts()->ok());
        QCOMPARE(h.toasts()->text(), QStringLiteral("Voting has closed."));
        QCOMPARE(h.fakes.haptics.impacts, 0);
        QTRY_COMPARE(h.server.requestsFor("my_meeting").size(), 2);
        delete screen;
    }

    // Nothing is asked or sent for a vote that cannot be cast now, and a refusal sends nothing.
    void votesThatAreNotOffered_data()
    {
        QTest::addColumn<QJsonObject>("motion");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("forMember");
        QTest::addColumn<QString>("choice");
        QTest::newRow("not present") << QJsonObject{} << false << QString("") << QString("yes");
        QTest::newRow("own vote in") << QJsonObject{{"mine", true}} << true << QString("") << QString("yes");
        QTest::newRow("closed") << QJsonObject{{"status", "closed"}} << true << QString("") << QString("yes");
        QTest::newRow("proxy already voted") << QJsonObject{} << true << QString("602") << QString("yes");
        QTest::newRow("not a represented member") << QJsonObject{} << true << QString("999") << QString("yes");
        QTest::newRow("not a choice") << QJsonObject{} << true << QString("") << QString("maybe");
    }
    void votesThatAreNotOffered()
    {
        QFETCH(QJsonObject, motion);
        QFETCH(bool, present);
        QFETCH(QString, forMember);
        QFETCH(QString, choice);
        Harness h;
        QJsonObject answer = withMotion(fixture("meeting"), motion);
        answer.insert("present", present);
        MemberMeetingScreen *screen = shown(h, answer);
        if (forMember.isEmpty())
            screen->askVote(choice);
        else
            screen->askProxyVote(forMember, choice);
        QVERIFY(!screen->property("pending").isValid());
        screen->confirmVote();
        QVERIFY(!screen->busy());
        delete screen;
    }

    void cancelledConfirmationSendsNothing()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, fixture("meeting"));
        screen->askProxyVote("601", "yes");
        QVERIFY(screen->property("pending").isValid());
        screen->cancelVote();
        QVERIFY(!screen->property("pending").isValid());
        screen->confirmVote();
        roundTrip(*h.state, h.server);
        QVERIFY(h.server.requestsFor("voter/meeting").isEmpty());
        QVERIFY(!screen->busy());
        delete screen;
    }

    // The first load fails: the error with retry; a quiet poll that fails keeps it, one that succeeds
    // shows the meeting; a later failure (quiet or not) leaves the meeting on screen.
    void failuresAndPolling()
    {
        Harness h;
        h.server.script("my_meeting", Reply::json("{\"success\":false,\"message\":\"Server busy\"}", 500));
        auto *screen = h.make<MemberMeetingScreen>("MemberMeetingScreen { pollInterval: 100 }");
        QVERIFY(screen->loading());
        QTRY_VERIFY(screen->error().has_value());
        QCOMPARE(*screen->error(), QStringLiteral("Server busy"));
        QVERIFY(!screen->hasData());
        QTRY_VERIFY(h.server.requestsFor("my_meeting").size() >= 3);
        QCOMPARE(*screen->error(), QStringLiteral("Server busy"));

        h.server.script("my_meeting", json(fixture("meeting")));
        QTRY_VERIFY(screen->hasData());
        QVERIFY(!screen->error());

        h.server.script("my_meeting", Reply::json("{\"success\":false,\"message\":\"Server busy\"}", 500));
        screen->reload();
        QTRY_VERIFY(!screen->loader()->reloading());
        QVERIFY(screen->hasData());
        QVERIFY(!screen->error());
        QVERIFY(!screen->loading());
        delete screen;
    }

    // Loads are numbered: an answer that comes back after a newer one was shown (a slow poll overtaken by
    // the reload after a vote) changes nothing, so the vote buttons never come back after a vote.
    void anOlderAnswerNeverReplacesANewerOne()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, withMotion(fixture("meeting"), {{"mine", false}}));
        QCOMPARE(screen->view().value("motion").toMap().value("shows").toString(), QString("buttons"));
        Reply before = json(withMotion(fixture("meeting"), {{"mine", false}}));
        before.delayMs = 400;
        h.server.rescript("my_meeting", before);
        h.server.script("my_meeting", json(withMotion(fixture("meeting"), {{"mine", true}})));
        const qsizetype sent = h.server.requestsFor("my_meeting").size();
        screen->reload();
        QTRY_COMPARE(h.server.requestsFor("my_meeting").size(), sent + 1);
        screen->reload();
        QTRY_COMPARE(screen->view().value("motion").toMap().value("shows").toString(), QString("voted"));
        // The slow, older answer arrives last and is dropped.
        QTRY_VERIFY(!screen->loader()->reloading());
        QCOMPARE(screen->view().value("motion").toMap().value("shows").toString(), QString("voted"));
        delete screen;
    }

    // A poll runs unseen: no pull-to-refresh spinner and nothing signalled while its answer is on the way
    // (every few seconds for a whole meeting, that would flash on screen and draw frames for nothing); the
    // answer then shows as any other.
    void pollIsUnseen()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, withMotion(fixture("meeting"), {{"mine", false}}));
        Reply slow = json(withMotion(fixture("meeting"), {{"mine", true}}));
        slow.delayMs = 400;
        h.server.rescript("my_meeting", slow);
        QSignalSpy changes(screen->loader(), &Loader::changed);
        const qsizetype sent = h.server.requestsFor("my_meeting").size();
        screen->setPollInterval(20);
        QTRY_VERIFY(h.server.requestsFor("my_meeting").size() > sent);
        screen->setPollInterval(600000);
        QVERIFY(!screen->loader()->reloading());
        QCOMPARE(changes.count(), 0);
        QTRY_COMPARE(screen->view().value("motion").toMap().value("shows").toString(), QString("voted"));
        QVERIFY(!screen->loader()->reloading());
        delete screen;
    }

    // While a post runs the poll skips its ticks.
    void pollSkipsTicksWhileBusy()
    {
        Harness h;
        h.server.script("my_meeting", json(fixture("meeting")));
        auto *screen = h.make<MemberMeetingScreen>("MemberMeetingScreen { pollInterval: 50 }");
        QTRY_VERIFY(screen->hasData());
        Reply slow = Reply::json("{\"success\":true,\"message\":\"ok\"}");
        slow.delayMs = 500;
        h.server.script("voter/meeting", slow);
        // The polls that reached the service by the time the post's answer is back: the service holds
        // the answer for 500 ms, ten ticks.
        int atAnswer = -1;
        QObject::connect(screen, &MemberMeetingScreen::changed, screen, [&] {
            if (atAnswer < 0 && !screen->busy())
                atAnswer = int(h.server.requestsFor("my_meeting").size());
        });
        screen->checkIn();
        QVERIFY(screen->busy());
        const int before = h.server.requestsFor("my_meeting").size();
        QTRY_VERIFY(!screen->busy());
        // A poll sent just before the post may still arrive; no tick during the post sends one.
        QVERIFY2(atAnswer >= 0 && atAnswer <= before + 1, qPrintable(QString::number(atAnswer - before)));
        QTRY_VERIFY(h.server.requestsFor("my_meeting").size() >= before + 3);
        delete screen;
    }

    // The screen goes away during a load, during a post and between polls: no reply touches it, and no
    // poll runs after it.
    void screenGone_data()
    {
        QTest::addColumn<QString>("during");
        QTest::newRow("first load") << QString("load");
        QTest::newRow("a poll") << QString("poll");
        QTest::newRow("a post") << QString("post");
    }
    // While the window is in the background, a motion the chair opens is told once, with the proxy
    // votes the member also owes; the next poll, and the meeting opened again, tell nothing new.
    void newMotionNotifiesOnce()
    {
        QVERIFY(!windowActive());
        Harness h;
        MemberMeetingScreen *screen = shown(h, meetingWith(43, "closed", {}));
        const auto &shownNotes = h.fakes.notifier.shown;
        QVERIFY(shownNotes.isEmpty());

        const QJsonObject open = meetingWith(44, "open", {false, true, false});
        pollWith(h, screen, open);
        QCOMPARE(shownNotes.size(), 1);
        QCOMPARE(shownNotes.at(0).title, QStringLiteral("Motion #2 is open for voting"));
        QCOMPARE(shownNotes.at(0).body,
                 QStringLiteral("Bajeti ya 2026\nYou also vote for 2 members whose proxy you hold."));
        QCOMPARE(shownNotes.at(0).target, QStringLiteral("memberMeeting"));

        pollWith(h, screen, withMotion(open, {{"title", "Bajeti (v2)"}}));
        delete screen;
        screen = shown(h, open);
        pollWith(h, screen, open);
        QCOMPARE(shownNotes.size(), 1);

        // Another motion is news again.
        pollWith(h, screen, meetingWith(45, "open", {}));
        QCOMPARE(shownNotes.size(), 2);
        QCOMPARE(shownNotes.at(1).body, QStringLiteral("Bajeti ya 2026"));
        delete screen;
    }

    // Proxy votes that fall due on a motion already open are told once; a motion open at the first
    // answer is on the member's screen already and is not told.
    void proxyVotesDue()
    {
        Harness h;
        MemberMeetingScreen *screen = shown(h, meetingWith(44, "open", {true}));
        pollWith(h, screen, meetingWith(44, "open", {true}));
        QVERIFY(h.fakes.notifier.shown.isEmpty());

        pollWith(h, screen, meetingWith(44, "open", {true, false}));
        QCOMPARE(h.fakes.notifier.shown.size(), 1);
        QCOMPARE(h.fakes.notifier.shown.at(0).title, QStringLiteral("Proxy votes are waiting"));
        QCOMPARE(h.fakes.notifier.shown.at(0).body,
                 QStringLiteral("Bajeti ya 2026: vote for 1 members whose proxy you hold."));
        pollWith(h, screen, meetingWith(44, "open", {false, false}));
        QCOMPARE(h.fakes.notifier.shown.size(), 1);

        // Closed motions and no meeting tell nothing.
        pollWith(h, screen, meetingWith(46, "closed", {false}));
        QJsonObject none = meetingWith(47, "open", {false});
        none.insert("meeting", QJsonValue());
        pollWith(h, screen, none);
        QCOMPARE(h.fakes.notifier.shown.size(), 1);
        delete screen;
    }

    void screenGone()
    {
        QFETCH(QString, during);
        Harness h;
        Reply slow = json(fixture("meeting"));
        slow.delayMs = during == "load" ? 200 : 0;
        h.server.script("my_meeting", slow);
        QPointer<MemberMeetingScreen> screen = h.make<MemberMeetingScreen>("MemberMeetingScreen { pollInterval: 100 }");
        if (during == "load") {
            QTRY_COMPARE(h.server.requestsFor("my_meeting").size(), 1);
            QVERIFY(screen->loading());
        } else if (during == "poll") {
            QTRY_VERIFY(screen->hasData());
            slow.delayMs = 200;
            h.server.script("my_meeting", slow);
            const int before = h.server.requestsFor("my_meeting").size();
            QTRY_VERIFY(h.server.requestsFor("my_meeting").size() > before);
        } else if (during == "post") {
            QTRY_VERIFY(screen->hasData());
            Reply post = Reply::json("{\"success\":true,\"message\":\"ok\"}");
            post.delayMs = 200;
            h.server.script("voter/meeting", post);
            screen->checkIn();
            QTRY_COMPARE(h.server.requestsFor("voter/meeting").size(), 1);
        }
        delete screen.data();
        const int after = h.server.requestsFor("my_meeting").size();
        // What was on its way was answered (to a screen that is gone), and a call sent after it is back.
        QTRY_VERIFY(h.server.repliesSent() >= int(h.server.requests().size()));
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("my_meeting").size(), after);
        QVERIFY(!h.toasts()->shown());
    }

    // Switched off, nothing is shown; the motion counts as seen then and is not told late once they are
    // on again. While the member looks at the window nothing is shown either (last here: the offscreen
    // platform never makes the program inactive again once a window was active).
    void quietWhenSwitchedOffOrActive()
    {
        QVERIFY(!windowActive());
        Harness h;
        MemberMeetingScreen *screen = shown(h, meetingWith(43, "closed", {}));
        h.state->notifications().setEnabled(false);
        pollWith(h, screen, meetingWith(44, "open", {false}));
        QVERIFY(h.fakes.notifier.shown.isEmpty());
        h.state->notifications().setEnabled(true);
        pollWith(h, screen, meetingWith(44, "open", {false}));
        QVERIFY(h.fakes.notifier.shown.isEmpty());

        QWindow window;
        window.show();
        window.requestActivate();
        QTRY_VERIFY(windowActive());
        pollWith(h, screen, meetingWith(45, "open", {false}));
        QVERIFY(h.fakes.notifier.shown.isEmpty());
        QVERIFY(h.state->notifications().seen("motion:45"));
        delete screen;
    }
};

QTEST_MAIN(TestMemberMeeting)
#include "tst_member_meeting.moc"
