// A general meeting end to end on one stand-in service, with two signed-in clients: the chair's meeting,
// attendance and proxy screens, and a member's meeting screen. The chair starts a meeting with a quorum
// rule and a proxy limit, records a proxy for the member and marks attendance; the member checks in and
// the quorum moves on both screens; the member votes for herself and for the proxy; the chair closes the
// motion with hands counted, both see the same result; the chair ends the meeting and opens the minutes.
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/member_meeting_screen/member_meeting_screen.h"
#include "ui/organizer_screens/meeting/attendance_screen.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"
#include "ui/organizer_screens/meeting/proxy_screen.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The id of the member of `list` ("present_list", "absent_list") with that name; -1 when not there.
qint64 idOf(const QJsonObject &answer, const char *list, const QString &name)
{
    for (const QJsonValue &member : answer.value(QLatin1String(list)).toArray()) {
        if (member.toObject().value("name").toString() == name)
            return member.toObject().value("id").toInteger();
    }
    return -1;
}

// The chair's screen and the member's show the meeting after their next load.
void reload(MeetingScreen *chair, MemberMeetingScreen *member)
{
    chair->loader()->reload();
    member->reload();
    QTest::qWaitFor([&] { return !chair->loader()->inFlight() && !member->loader()->inFlight(); }, 10000);
}

} // namespace

class TestMeetingFlow : public QObject
{
    Q_OBJECT

private slots:
    void aMeetingFromStartToMinutes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        SandboxSession chairSession(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        SandboxSession aminaSession(sandbox.baseUrl(), QStringLiteral("0712345678"));
        std::unique_ptr<MeetingScreen> chair(chairSession.loaded<MeetingScreen>("MeetingScreen {}"));
        QVERIFY(chair->live());

        // The demo meeting ends; a new one starts: quorum of 3 members, 2 proxies each at most.
        QVERIFY(await(chair->act(meeting_rules::end())));
        QVERIFY(!chair->live());
        QVERIFY(await(chair->act(meeting_rules::start(QStringLiteral("AGM 2026"), QStringLiteral("count"),
                                                      QStringLiteral("3"), QStringLiteral("2")))));
        QVERIFY(chair->live());
        QCOMPARE(chair->view().value("title").toString(), QStringLiteral("AGM 2026"));
        QCOMPARE(chair->view().value("required").toLongLong(), 3);
        QCOMPARE(chair->view().value("present").toLongLong(), 0);

        // Amina checks in on her own screen; the chair's roll call sees her.
        std::unique_ptr<MemberMeetingScreen> amina(aminaSession.loaded<MemberMeetingScreen>("MemberMeetingScreen {}"));
        QVERIFY(amina->view().value("hasMeeting").toBool());
        amina->checkIn();
        QTRY_VERIFY_WITH_TIMEOUT(amina->view().value("present").toBool(), 10000);

        std::unique_ptr<AttendanceScreen> attendance(chairSession.make<AttendanceScreen>("AttendanceScreen {}"));
        attendance->setMeeting(chair.get());
        chair->loader()->reload();
        QTRY_COMPARE_WITH_TIMEOUT(attendance->presentCount(), 1, 10000);
        const QJsonObject answer = chair->answer();
        const qint64 aminaId = idOf(answer, "present_list", QStringLiteral("Amina Juma"));
        const qint64 jumaId = idOf(answer, "absent_list", QStringLiteral("Juma Komba"));
        const qint64 barakaId = idOf(answer, "absent_list", QStringLiteral("Baraka Mushi"));
        QVERIFY(aminaId > 0 && jumaId > 0 && barakaId > 0);

        // Juma, away, gives his proxy to Amina; the chair marks Baraka present: 2 present + 1 proxy meet 3.
        std::unique_ptr<ProxyScreen> proxies(chairSession.make<ProxyScreen>("ProxyScreen {}"));
        proxies->setMeeting(chair.get());
        QCOMPARE(proxies->limit(), 2);
        QVERIFY(await(proxies->addNow(QString::number(jumaId), QString::number(aminaId))));
        QCOMPARE(proxies->rows()->count(), 1);
        QVERIFY(await(attendance->markNow(barakaId, true)));
        QCOMPARE(attendance->presentCount(), 2);
        QVERIFY(chair->view().value("met").toBool());
        QCOMPARE(chair->view().value("proxies").toLongLong(), 1);
        amina->reload();
        QTRY_VERIFY_WITH_TIMEOUT(amina->view().value("quorumMet").toBool(), 10000);

        // A motion, opened; Amina votes yes for herself and no for Juma.
        QVERIFY(await(chair->addMotionNow(QStringLiteral("Approve the 2027 budget"), {}, QStringLiteral("simple"))));
        const QString motionId = chair->motions()->get(chair->motions()->count() - 1).value("id").toString();
        QVERIFY(await(chair->act(meeting_rules::openMotion(motionId))));
        QCOMPARE(chair->view().value("current").toMap().value("state").toString(), QStringLiteral("open"));
        amina->reload();
        QTRY_VERIFY_WITH_TIMEOUT(amina->view().value("hasMotion").toBool(), 10000);
        amina->askVote(QStringLiteral("yes"));
        QVERIFY(amina->property("pending").isValid());
        amina->confirmVote();
        QTRY_VERIFY_WITH_TIMEOUT(!amina->busy(), 10000);
        amina->askProxyVote(QString::number(jumaId), QStringLiteral("no"));
        QVERIFY(amina->property("pending").isValid());
        amina->confirmVote();
        QTRY_VERIFY_WITH_TIMEOUT(!amina->busy(), 10000);
        reload(chair.get(), amina.get());
        QCOMPARE(chair->view().value("current").toMap().value("voted").toLongLong(), 2);

        // Closed with hands: yes 1 + 3, no 1 + 0, abstain 0 + 1: passed; both screens say so.
        QVERIFY(await(
            chair->act(meeting_rules::closeMotion(motionId, QStringLiteral("3"), QString(), QStringLiteral("1")))));
        const QVariantMap current = chair->view().value("current").toMap();
        QCOMPARE(current.value("state").toString(), QStringLiteral("passed"));
        QCOMPARE(current.value("yes").toLongLong(), 4);
        QCOMPARE(current.value("no").toLongLong(), 1);
        QCOMPARE(current.value("abstain").toLongLong(), 1);
        amina->reload();
        QTRY_COMPARE_WITH_TIMEOUT(amina->view().value("motion").toMap().value("status").toString(),
                                  QStringLiteral("passed"), 10000);
        const QVariantList bars = amina->view().value("motion").toMap().value("bars").toList();
        QCOMPARE(bars.size(), 3);
        QCOMPARE(bars.at(0).toMap().value("votes").toLongLong(), 4);

        // Ended: the start view lists the meeting, and its minutes open signed in.
        QVERIFY(await(chair->act(meeting_rules::end())));
        QVERIFY(!chair->live());
        QVariantMap past;
        for (const QVariant &meeting : chair->past()) {
            if (meeting.toMap().value("title") == QStringLiteral("AGM 2026"))
                past = meeting.toMap();
        }
        QVERIFY(!past.isEmpty());
        chair->minutes(past.value("id").toString());
        QTRY_COMPARE_WITH_TIMEOUT(chairSession.fakes.urls.opened.size(), 1, 10000);
        QCOMPARE(chairSession.fakes.urls.opened.at(0).host(), sandbox.baseUrl().host());
        amina->reload();
        QTRY_VERIFY_WITH_TIMEOUT(!amina->view().value("hasMeeting").toBool(), 10000);
    }
};

QTEST_MAIN(TestMeetingFlow)
#include "tst_meeting_flow.moc"
