// The vote sheet: what its two steps send, the phone prefilled from the account, the busy state, the
// message box, "restart" back to the phone step, and what it closes with; then the sheet on the award
// page with the notice that follows a confirmed vote.
#include "awards_fixtures.h"
#include "page_harness.h"
#include "round_trip.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/awards_screens/vote_sheet.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

using Reply = ScriptedServer::Reply;

namespace {

const QString awardPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardScreenPage.qml");
const QByteArray codeSent = "{\"success\":true,\"message\":\"We sent a code to 0712 345 678.\"}";

Reply delayed(const QByteArray &body, int ms, int status = 200)
{
    Reply reply = Reply::json(body, status);
    reply.delayMs = ms;
    return reply;
}

void prepare(VoteSheet &sheet, PageHarness &h)
{
    sheet.setState(h.state.get());
    sheet.setAward("7f3c2a9e-1b44");
    sheet.setCategoryId(31.0);
    sheet.setNominee({{"id", 501}, {"name", "Jabali Sauti"}});
}

// A control of the nominee card of that name on the award page.
QQuickItem *nomineeControl(PageHarness &h, const QString &name, const QString &control)
{
    for (QQuickItem *item : h.items()) {
        if (item->property("nominee").toMap().value("name").toString() == name && item->property("canVote").isValid()) {
            for (QQuickItem *child : item->findChildren<QQuickItem *>(control))
                return child;
        }
    }
    return nullptr;
}

// The award page in English with the vote sheet of Jabali Sauti open: its phone field, or null.
QQuickItem *openSheet(PageHarness &h)
{
    h.state->setLang("en");
    h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
    QQuickItem *vote = nullptr;
    QQuickItem *phone = nullptr;
    if (h.open(awardPage, 420, 860, {{"awardId", "12"}}) && QTest::qWaitFor([&] {
            return (vote = nomineeControl(h, "Jabali Sauti", "voteButton")) && PageHarness::shown(vote);
        }) &&
        h.settled()) {
        h.click(vote);
        QTest::qWaitFor([&] { return (phone = h.find("phoneField")) && PageHarness::shown(phone); });
    }
    return phone && PageHarness::shown(phone) ? phone : nullptr;
}

} // namespace

class TestAwardsVoteSheet : public QObject
{
    Q_OBJECT

private slots:
    void phonePrefill_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("phone");
        QTest::newRow("signed in with a phone")
            << QByteArray("{\"type\":\"voter\",\"id\":3,\"phone\":\"0713111222\"}") << "0713111222";
        QTest::newRow("signed in without one") << QByteArray("{\"type\":\"admin\",\"id\":1}") << "";
        QTest::newRow("guest") << QByteArray("null") << "";
    }
    void phonePrefill()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, phone);
        PageHarness h;
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + "}"));
        await(h.state->refresh());
        VoteSheet sheet;
        prepare(sheet, h);
        QCOMPARE(sheet.phone(), phone);
    }

    void twoStepsSendWhatWasTyped()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("vote_api", delayed(codeSent, 120));
        VoteSheet sheet;
        prepare(sheet, h);
        QCOMPARE(sheet.heading(), QString("Vote for Jabali Sauti"));
        sheet.setPhone("  0712 345 678 ");
        sheet.send();
        QVERIFY(sheet.busy());
        sheet.send(); // ignored while busy
        QTRY_VERIFY(!sheet.busy());
        QVERIFY(sheet.codeSent());
        QCOMPARE(sheet.message(), QString("We sent a code to 0712 345 678."));
        QVERIFY(sheet.messageOk());

        h.server.script("vote_api",
                        Reply::json("{\"success\":true,\"message\":\"Your vote for Jabali Sauti was counted.\"}"));
        QSignalSpy confirmed(&sheet, &VoteSheet::confirmed);
        sheet.setCode(" 123456 ");
        sheet.verify();
        QTRY_COMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.at(0).at(0).toString(), QString("Your vote for Jabali Sauti was counted."));

        const auto requests = h.server.requestsFor("vote_api");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).method, QByteArray("POST"));
        using Pairs = QList<QPair<QString, QString>>;
        QCOMPARE(ScriptedServer::Request::decodePairs(requests.at(0).body), (Pairs{{"action", "send_code"},
                                                                                   {"award", "7f3c2a9e-1b44"},
                                                                                   {"category_id", "31"},
                                                                                   {"candidate_id", "501"},
                                                                                   {"phone", "0712 345 678"}}));
        QCOMPARE(ScriptedServer::Request::decodePairs(requests.at(1).body),
                 (Pairs{{"action", "verify_code"}, {"code", "123456"}}));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("backToPhone");
        QTest::newRow("wrong code") << QByteArray("{\"success\":false,\"message\":\"That code is not right.\"}")
                                    << false;
        QTest::newRow("restart") << QByteArray(
                                        "{\"success\":false,\"message\":\"Voting has closed.\",\"restart\":true}")
                                 << true;
        QTest::newRow("restart as text is not restart")
            << QByteArray("{\"success\":false,\"message\":\"That code is not right.\",\"restart\":\"true\"}") << false;
    }
    void failures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, backToPhone);
        PageHarness h;
        h.server.script("vote_api", Reply::json(codeSent));
        VoteSheet sheet;
        prepare(sheet, h);
        sheet.setPhone("0712345678");
        sheet.send();
        QTRY_VERIFY(sheet.codeSent());
        h.server.script("vote_api", Reply::json(answer, 400));
        QSignalSpy confirmed(&sheet, &VoteSheet::confirmed);
        sheet.setCode("999999");
        sheet.verify();
        QTRY_VERIFY(!sheet.busy());
        QCOMPARE(confirmed.size(), 0);
        QVERIFY(!sheet.messageOk());
        QVERIFY(!sheet.message().isEmpty());
        QCOMPARE(sheet.codeSent(), !backToPhone);
        // What was typed stays in both fields.
        QCOMPARE(sheet.phone(), QString("0712345678"));
        QCOMPARE(sheet.code(), QString("999999"));
    }

    void sendFailureStaysOnThePhoneStep()
    {
        PageHarness h;
        h.server.script(
            "vote_api",
            Reply::json("{\"success\":false,\"message\":\"You already voted in this category.\",\"restart\":true}",
                        409));
        VoteSheet sheet;
        prepare(sheet, h);
        sheet.send();
        QTRY_VERIFY(!sheet.busy());
        QVERIFY(!sheet.codeSent());
        QCOMPARE(sheet.message(), QString("You already voted in this category."));
        // The empty number went to the service as it was: the service decides.
        const auto fields = ScriptedServer::Request::decodePairs(h.server.requestsFor("vote_api").at(0).body);
        QCOMPARE(fields.last(), (QPair<QString, QString>{"phone", ""}));
    }

    void replyAfterTheSheetIsGone()
    {
        PageHarness h;
        h.server.script("vote_api", delayed(codeSent, 150));
        Toasts toasts(nullptr);
        QSignalSpy toasted(&toasts, &Toasts::changed);
        QSignalSpy sessionChanged(h.state.get(), &AppState::changed);
        auto *sheet = new VoteSheet;
        prepare(*sheet, h);
        sheet->setToasts(&toasts);
        sheet->send();
        delete sheet;
        QTRY_COMPARE(h.server.requestsFor("vote_api").size(), 1);
        // The answer went out and the client has read it for a sheet that is gone (the connection is
        // parked in the same turn that hands the answer on).
        QTRY_COMPARE(h.server.repliesSent(), 1);
        QTRY_COMPARE(h.state->api().idleConnections(), 1);
        QCOMPARE(toasted.size(), 0);
        QCOMPARE(sessionChanged.size(), 0);
    }

    // On the award page: the sheet from a nominee's vote button, through both steps, to the notice.
    void votingOnTheAwardPage()
    {
        PageHarness h;
        QQuickItem *phone = openSheet(h);
        QVERIFY(phone);
        QVERIFY(h.find("voteHeading"));
        QCOMPARE(h.find("voteHeading")->property("text").toString(), QString("Vote for Jabali Sauti"));
        QCOMPARE(PageHarness::accessibleName(phone), QString("Your phone number"));

        h.server.script("vote_api", delayed(codeSent, 250));
        typeText(h.window.get(), "0712345678");
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QQuickItem *send = h.find("sendCode");
        QTRY_VERIFY(!send->isEnabled());
        QVERIFY(PageHarness::shown(h.find("progress")));
        // The sheet is deleted soon after it closes: its items are watched, not held.
        QPointer<QQuickItem> code = h.find("codeField");
        QTRY_VERIFY(PageHarness::shown(code));
        QVERIFY(!PageHarness::shown(phone));
        QVERIFY(!PageHarness::shown(h.find("progress")));
        QQuickItem *box = h.find("messageBox");
        QVERIFY(PageHarness::shown(box));
        QVERIFY(h.visibleTexts().contains("We sent a code to 0712 345 678."));
        // The sheet grows with its message: the box is inside the window, not below its edge.
        QTRY_VERIFY(h.window->contentItem()->boundingRect().contains(box->mapRectToScene(box->boundingRect())));

        // The code field takes six characters at most.
        code->forceActiveFocus();
        typeText(h.window.get(), "12345678");
        QCOMPARE(code->property("text").toString(), QString("123456"));

        // A "restart" answer shows the phone step again with both fields as they were.
        h.server.script(
            "vote_api",
            Reply::json("{\"success\":false,\"message\":\"Please ask for a new code.\",\"restart\":true}", 400));
        h.click(h.find("confirmVote"));
        QTRY_VERIFY(PageHarness::shown(phone));
        QCOMPARE(phone->property("text").toString(), QString("0712345678"));
        QCOMPARE(code->property("text").toString(), QString("123456"));
        QVERIFY(h.visibleTexts().contains("Please ask for a new code."));

        h.server.script("vote_api", Reply::json(codeSent));
        h.click(send);
        QTRY_VERIFY(PageHarness::shown(code));
        const int loads = h.server.requestsFor("award").size();
        h.server.script("vote_api", Reply::json("{\"success\":true}"));
        QQuickItem *confirm = h.find("confirmVote");
        h.click(confirm);

        // Closed with an empty text: the page's own confirmation, and the award loads again.
        QQuickItem *notice = h.find("voteNotice");
        QTRY_VERIFY(PageHarness::shown(notice));
        QVERIFY(!code || !PageHarness::shown(code));
        QCOMPARE(h.find("noticeText")->property("text").toString(), QString("Your vote was received."));
        QTRY_COMPARE(h.server.requestsFor("award").size(), loads + 1);

        // "Make a poster": the voted poster, pointing at the award.
        h.click(h.find("posterMake"));
        QTRY_COMPARE(h.depth(), 3);
        QQuickItem *poster = h.top();
        QCOMPARE(poster->property("kind").toString(), QString("voted"));
        QCOMPARE(poster->property("name").toString(), QString("Jabali Sauti"));
        QCOMPARE(poster->property("category").toString(), QString("Msanii Bora wa Kiume"));
        QCOMPARE(poster->property("link").toString(), QString("https://kura.example.tz/a/4CC1EF"));
        QCOMPARE(poster->property("code").toString(), QString("TM01"));
    }

    // The voter may close the sheet while the code is checked; a vote the service records then is still
    // told (a toast and the page's notice) and the award loads again, so that nobody votes twice thinking
    // the first did not count.
    void confirmationAfterTheSheetClosed()
    {
        PageHarness h;
        QVERIFY(openSheet(h));
        h.server.script("vote_api", Reply::json(codeSent));
        typeText(h.window.get(), "0712345678");
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QPointer<QQuickItem> code = h.find("codeField");
        QTRY_VERIFY(PageHarness::shown(code));
        typeText(h.window.get(), "123456");
        const int loads = h.server.requestsFor("award").size();
        h.server.script("vote_api", delayed("{\"success\":true,\"message\":\"Counted: Jabali Sauti\"}", 400));
        h.click(h.find("confirmVote"));
        QTRY_COMPARE(h.server.requestsFor("vote_api").size(), 2);
        QTest::keyClick(h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!code || !PageHarness::shown(code));
        QVERIFY(!PageHarness::shown(h.find("voteNotice")));

        QTRY_VERIFY(h.toastShown());
        QCOMPARE(h.toastText(), QStringLiteral("Counted: Jabali Sauti"));
        QVERIFY(h.toastOk());
        QTRY_VERIFY(PageHarness::shown(h.find("voteNotice")));
        QTRY_COMPARE(h.server.requestsFor("award").size(), loads + 1);
    }

    void noticeWithTheServiceTextLastsItsTime()
    {
        PageHarness h;
        AwardScreen screen;
        QCOMPARE(screen.noticeMs(), 8000);
        screen.setState(h.state.get());
        h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        screen.loader()->begin();
        QTRY_VERIFY(screen.loader()->hasResult());
        const QVariantMap award = screen.loader()->result().toMap();
        const QVariantMap nominee{
            {"id", 501}, {"name", "Jabali Sauti"}, {"link", "https://kura.example.tz/a/4CC1EF?n=TM01"}};

        screen.voteEnded(QVariant(), award, "Msanii", nominee); // closed without a vote
        QVERIFY(!screen.noticeShown());
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("award").size(), 1);

        screen.setNoticeMs(300);
        QElapsedTimer clock;
        clock.start();
        screen.voteEnded(QString("Kura yako kwa Jabali Sauti imehesabiwa."), award, "Msanii", nominee);
        QVERIFY(screen.noticeShown());
        QCOMPARE(screen.notice(), QString("Kura yako kwa Jabali Sauti imehesabiwa."));
        QTRY_COMPARE(h.server.requestsFor("award").size(), 2);
        QTRY_VERIFY(!screen.noticeShown());
        QVERIFY(clock.elapsed() >= 300);
    }
};

QTEST_MAIN(TestAwardsVoteSheet)
#include "tst_awards_vote_sheet.moc"
