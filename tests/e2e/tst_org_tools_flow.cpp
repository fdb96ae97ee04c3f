// The timeline and the decisions of a members' room against the stand-in service, with the organizer's
// session and a member's: the organizer sets the room's dates and the rest of the program sees them; the
// organizer puts a decision to the members only, a member answers it, someone outside the room cannot,
// and the organizer closes it and sees the result. Last, the whole way for a new organizer: a room made
// with the wizard, its dates, a member, a decision answered and closed.
#include "core/kelvora_api.h"
#include "new_room.h"
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/decision_screen/decision_screen.h"
#include "ui/organizer_screens/decisions/new_decision_screen.h"
#include "ui/organizer_screens/decisions/org_decisions_screen.h"
#include "ui/organizer_screens/members/members_screen.h"
#include "ui/organizer_screens/timeline/timeline_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Runs the event loop until the screen's own action has ended and no list request is outstanding,
// for at most 10 seconds. Both are needed, since the list may still be loading once the action is
// done. A timeout gives false, so callers wrap it in QVERIFY.
bool settledDown(OrgDecisionsScreen *screen)
{
    return QTest::qWaitFor([&] { return !screen->busy() && screen->loader()->inFlight() == 0; }, 10000);
}

// Takes the first row whose question matches exactly. With no match it returns an empty map, from
// which value("id") reads as an empty string; the deletion check relies on that empty map.
QVariantMap rowOf(OrgDecisionsScreen *screen, const QString &question)
{
    for (const QVariantMap &row : screen->rows()->rows()) {
        if (row.value("question").toString() == question)
            return row;
    }
    return {};
}

} // namespace

// Each slot starts its own service as its first local, so it is destroyed last, after the sessions
// that use it. Dates, members and decisions made in one slot do not reach another.
class TestOrgToolsFlow : public QObject
{
    Q_OBJECT

private slots:
    // Saves a wrong set of dates, corrects it, and then looks for the result in two places: the
    // session's room and a second timeline screen.
    void timelineSetsTheRoomsDates()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        SandboxSession organizer(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        QCOMPARE(organizer.state->room()->value("phase").toString(), QStringLiteral("voting"));
        auto *screen = organizer.loaded<TimelineScreen>("TimelineScreen {}");
        QVERIFY(!screen->publicRoom());
        QCOMPARE(screen->rows()->count(), 4);

        // Counted from today, so the dates lie ahead whenever the test runs. Proposals go from day
        // 10 to day 12 and voting opens on day 13; the first voting_end falls on day 11, two days
        // too early.
        const QDate day = QDate::currentDate().addDays(10);
        screen->setDate("proposal_start", QDateTime(day, {8, 0}));
        screen->setDate("proposal_end", QDateTime(day.addDays(2), {17, 30}));
        screen->setDate("voting_start", QDateTime(day.addDays(3), {8, 0}));
        screen->setDate("voting_end", QDateTime(day.addDays(1), {18, 0}));
        // Voting that ends before it opens is refused by the service; nothing changes.
        QVERIFY(!await(screen->saveNow()));
        // Only the wrong date is set again. The other three are still on the screen after the
        // refused save and go out with this one, which puts the end on day 15.
        screen->setDate("voting_end", QDateTime(day.addDays(5), {18, 15}));
        QVERIFY(await(screen->saveNow()));
        // The session is read again: the room, which was voting, now waits for its nominations.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // The room is optional and may be absent while the session is being read
                         // again, so it is tested before use and the wait simply goes on.
                         const auto room = organizer.state->room();
                         return room && room->value("phase").toString() == QLatin1String("upcoming");
                     },
                     10000),
                 qPrintable(QJsonDocument(organizer.state->room().value_or(QJsonObject())).toJson()));
        // A screen opened afresh reads them back unchanged.
        auto *again = organizer.loaded<TimelineScreen>("TimelineScreen {}");
        // The odd minutes, 17:30 and 18:15, would show a time cut to the full hour or moved to
        // another zone on its way through the service.
        QCOMPARE(again->dates().value("proposal_end"), QDateTime(day.addDays(2), {17, 30}));
        QCOMPARE(again->dates().value("voting_end"), QDateTime(day.addDays(5), {18, 15}));
        // Deleted by hand while the session and the service, both locals of this slot, still
        // exist.
        delete again;
        delete screen;
    }

    // Each step feeds the next: the room gives the session its organizer, the added number gives
    // the member a password, and the created decision gives the id that the member opens.
    void newRoomFromWizardToResult()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        SandboxSession organizer(sandbox.baseUrl());
        const auto room = createRoom(*organizer.state, sandbox, QStringLiteral("private"), QStringLiteral("0713555777"),
                                     QStringLiteral("Chama cha Wavuvi Pangani"));
        // Stops the slot when no room was made; the optional is dereferenced from the next line
        // on.
        QVERIFY(room);
        // The session that began without a login must now be in the new room, because the screens
        // below are opened through it.
        QCOMPARE(organizer.state->room()->value("code").toString(), room->code);

        auto *timeline = organizer.loaded<TimelineScreen>("TimelineScreen {}");
        // Proposals run from day 3 to day 4 and voting from day 5 to day 7, so the service sees
        // four dates in rising order.
        const QDate day = QDate::currentDate().addDays(3);
        timeline->setDate("proposal_start", QDateTime(day, {8, 0}));
        timeline->setDate("proposal_end", QDateTime(day.addDays(1), {17, 0}));
        timeline->setDate("voting_start", QDateTime(day.addDays(2), {8, 0}));
        timeline->setDate("voting_end", QDateTime(day.addDays(4), {18, 0}));
        QVERIFY(await(timeline->saveNow()));

        auto *members = organizer.loaded<MembersScreen>("MembersScreen {}");
        QVERIFY(await(members->addNow(QStringLiteral("Neema Said"), QStringLiteral("0713555888"), QString(), true)));
        // Read from the SMS sent to the new member's number, so it can only come after the add.
        // The member logs in with it below.
        const QString password = sandbox.smsCode(QStringLiteral("0713555888"));
        QVERIFY(!password.isEmpty());

        auto *list = organizer.loaded<OrgDecisionsScreen>("OrgDecisionsScreen {}");
        // A new room starts without decisions, so the row found later must be the one created
        // here.
        QCOMPARE(list->rows()->count(), 0);
        auto *form = organizer.make<NewDecisionScreen>("NewDecisionScreen {}");
        // The form gets its token from the list screen, so the list has to be loaded before the
        // form can be sent.
        form->setProperty("csrf", list->csrf());
        form->setProperty("question", QStringLiteral("Meet on Saturdays?"));
        QVERIFY(await(form->createNow()));
        // Nothing connects the form to the list here, so the new row appears only after this
        // reload.
        list->loader()->reload();
        QVERIFY(settledDown(list));
        const QString id = rowOf(list, QStringLiteral("Meet on Saturdays?")).value("id").toString();
        QVERIFY(!id.isEmpty());

        SandboxSession member(sandbox.baseUrl());
        await(member.state->login(QStringLiteral("0713555888"), password));
        QCOMPARE(member.state->room()->value("code").toString(), room->code);
        auto *decision = member.make<DecisionScreen>(QByteArray("DecisionScreen { d: \"") + id.toUtf8() + "\" }");
        // The load is started by hand, and the option ids are not known until it has a result.
        decision->loader()->begin();
        QVERIFY(QTest::qWaitFor([&] { return decision->loader()->hasResult(); }, 10000));
        // Option 1 is the one labelled "No", as the closed row confirms below. Picking the second
        // option shows that the winner follows the votes and is not just the first in the list.
        const qint64 no = decision->decision().value("options").toArray().at(1).toObject().value("id").toInteger();
        decision->select(no);
        await(decision->answer(QStringLiteral("member")));
        // The vote shows up when the decision has been read again. Until then a missing my_vote
        // reads as 0, which does not match the option's id, so the wait goes on.
        QVERIFY(QTest::qWaitFor([&] { return decision->decision().value("my_vote").toInteger() == no; }, 10000));

        // Closed only after the member's vote is seen to be stored, since the result depends on
        // that single vote.
        QVERIFY(await(list->closeNow(id)));
        QVERIFY(settledDown(list));
        const QVariantMap closed = rowOf(list, QStringLiteral("Meet on Saturdays?"));
        QCOMPARE(closed.value("state").toString(), QStringLiteral("closed"));
        const QVariantMap winner = closed.value("options").toList().at(1).toMap();
        QCOMPARE(winner.value("label").toString(), QStringLiteral("No"));
        QVERIFY(winner.value("winner").toBool());
        delete decision;
        delete form;
        delete list;
        delete members;
        delete timeline;
    }

    // Uses a room that already has members, so the same decision can be tried from inside and from
    // outside. The insider's vote must count and the outsider's attempt must leave no trace in the
    // result.
    void membersDecisionFromCreationToResult()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        SandboxSession organizer(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        auto *list = organizer.loaded<OrgDecisionsScreen>("OrgDecisionsScreen {}");
        // The new decision is checked as one row more than this, whatever number the service
        // starts with.
        const int before = list->rows()->count();

        auto *form = organizer.make<NewDecisionScreen>("NewDecisionScreen {}");
        form->setProperty("csrf", list->csrf());
        form->setProperty("question", QStringLiteral("Buy a new office printer?"));
        QVERIFY(await(form->createNow()));
        delete form;
        list->loader()->reload();
        QVERIFY(settledDown(list));
        QCOMPARE(list->rows()->count(), before + 1);
        const QVariantMap created = rowOf(list, QStringLiteral("Buy a new office printer?"));
        // Only the token and the question were set on the form, so the members-only audience and
        // the three options are its defaults.
        QCOMPARE(created.value("audienceLabel").toString(), QStringLiteral("Members only"));
        QCOMPARE(created.value("options").toList().size(), 3);
        const QString id = created.value("id").toString();

        // A member answers with one press.
        SandboxSession member(sandbox.baseUrl(), QStringLiteral("amina@example.com"));
        auto *decision = member.make<DecisionScreen>(QByteArray("DecisionScreen { d: \"") + id.toUtf8() + "\" }");
        decision->loader()->begin();
        QVERIFY(QTest::qWaitFor([&] { return decision->loader()->hasResult(); }, 10000));
        const qint64 yes = decision->decision().value("options").toArray().at(0).toObject().value("id").toInteger();
        decision->select(yes);
        await(decision->answer(QStringLiteral("member")));
        // No notice means that the answer was accepted; if there is one, its text becomes the
        // failure message.
        QVERIFY2(!decision->notice(), qPrintable(decision->notice().value_or(QString())));
        // Loaded again, the decision holds the member's answer.
        QVERIFY(QTest::qWaitFor([&] { return decision->decision().value("my_vote").toInteger() == yes; }, 10000));

        // Someone outside the room cannot answer by SMS.
        SandboxSession guest(sandbox.baseUrl());
        auto *outsider = guest.make<DecisionScreen>(QByteArray("DecisionScreen { d: \"") + id.toUtf8() + "\" }");
        outsider->loader()->begin();
        // Reading is open to the guest: the decision loads, and only the answer is refused.
        QVERIFY(QTest::qWaitFor([&] { return outsider->loader()->hasResult(); }, 10000));
        // The id was read in the member's session but names the same option here, as both screens
        // show one decision.
        outsider->select(yes);
        outsider->setPhone(QStringLiteral("0799000111"));
        // Asks for a code, the first step for someone without an account. The refusal must come at
        // this point, with a notice that is not a good one and no move to the code step.
        await(outsider->answer(QStringLiteral("send")));
        QVERIFY(outsider->notice().has_value());
        QVERIFY(!outsider->noticeGood());
        QVERIFY(!outsider->codeStep());

        // The organizer closes it and sees the result, the winner marked.
        QVERIFY(await(list->closeNow(id)));
        QVERIFY(settledDown(list));
        const QVariantMap closed = rowOf(list, QStringLiteral("Buy a new office printer?"));
        QCOMPARE(closed.value("state").toString(), QStringLiteral("closed"));
        const QVariantMap first = closed.value("options").toList().at(0).toMap();
        // One vote in all, the member's, so the option has 1 of 1, or 100 percent. A vote from the
        // guest would change the count or the share.
        QCOMPARE(first.value("votes").toInt(), 1);
        QCOMPARE(first.value("label").toString(), QStringLiteral("Yes"));
        QVERIFY(first.value("winner").toBool());
        QCOMPARE(first.value("percent").toDouble(), 100.0);

        // Deleted, it is gone from the list.
        QVERIFY(await(list->removeNow(id)));
        // The row goes only with the reload that follows the removal, so the list must settle
        // before the search for it can prove anything.
        QVERIFY(settledDown(list));
        QVERIFY(rowOf(list, QStringLiteral("Buy a new office printer?")).isEmpty());
        delete outsider;
        delete decision;
        delete list;
    }
};

QTEST_MAIN(TestOrgToolsFlow)
#include "tst_org_tools_flow.moc"
