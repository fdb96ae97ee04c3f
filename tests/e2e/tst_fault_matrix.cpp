// Every write the program makes, against every fault of the network or the service a person meets on a
// poor mobile line: the answer comes too late, the connection breaks before the service saw the write, in
// the middle of an answer or after the service carried the write out, the service fails (500), a gateway
// answers its own HTML page (502), the service turns the device away (401). For each: the person reads the right
// message in their language, what they typed or picked is still there, the service carried the write out at most once,
// and a reload shows what the service holds. The writes are made by the real screens against the stand-in service.
#include "core/i18n.h"
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/awards_screens/vote_sheet.h"
#include "ui/decision_screen/decision_screen.h"
#include "ui/member_meeting_screen/member_meeting_screen.h"
#include "ui/organizer_screens/meeting/attendance_screen.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"
#include "ui/organizer_screens/meeting/proxy_screen.h"
#include "ui/organizer_screens/members/members_screen.h"
#include "ui/organizer_screens/members/paste_screen.h"
#include "ui/voter_screens/voter_home.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <iterator>

namespace {

// The program's deadline for the faulted write, and how late the service answers it: well past it.
constexpr int deadlineMs = 400;
constexpr int lateMs = 1200;
constexpr int waitMs = 10000;

struct Fault
{
    QJsonObject description; // without "match"
    QString key;             // the text table's key of the message shown, or "" when it is `text`
    QString text;
    bool carriedOut;
};

// The service's own text for a device it no longer knows.
QString sessionEnded(const QString &lang)
{
    return lang == QLatin1String("en") ? QStringLiteral("Your session has ended. Restart the app.")
                                       : QStringLiteral("Muda wa kikao chako umekwisha. Fungua programu upya.");
}

Fault faultNamed(const QString &name, const QString &lang)
{
    if (name == QLatin1String("late answer"))
        return {{{"delay_ms", lateMs}}, QStringLiteral("api_no_connection"), {}, true};
    if (name == QLatin1String("cut before the write"))
        return {{{"cut", "silent"}}, QStringLiteral("api_no_connection"), {}, false};
    if (name == QLatin1String("answer cut short"))
        return {{{"cut", "mid"}}, QStringLiteral("api_no_connection"), {}, false};
    if (name == QLatin1String("cut after the write"))
        return {{{"cut", "after"}}, QStringLiteral("api_no_connection"), {}, true};
    if (name == QLatin1String("500"))
        return {{{"status", 500}, {"body", QJsonObject{{"success", false}}}}, {}, QStringLiteral("Error 500"), false};
    if (name == QLatin1String("HTML 502"))
        return {{{"html", true}}, QStringLiteral("api_unreadable"), {}, false};
    return {{{"status", 401}, {"body", QJsonObject{{"success", false}, {"message", sessionEnded(lang)}}}},
            {},
            sessionEnded(lang),
            false};
}

// One write made ready by a screen, with what the matrix asks of it. The checks use QVERIFY and return
// early on failure.
struct Cell
{
    std::unique_ptr<SandboxSession> session;
    std::vector<std::unique_ptr<QObject>> screens; // destroyed before the session
    QString path;                                  // the form the write is posted to
    std::function<void()> write;
    std::function<bool()> busy;
    std::function<QString()> message; // the failure the person reads
    std::function<bool()> shownAsFailure;
    std::function<void()> checkKept;
    std::function<void(bool carriedOut)> checkReloaded;
    // A page post: a refusal with a status above 399 reads as the program's own "could not be saved".
    bool pagePost = false;

    template<typename T> T *keep(T *screen)
    {
        screens.emplace_back(screen);
        return screen;
    }
};

// The posts the service saw for a path, and how many of them it carried out.
struct Posts
{
    int seen = 0;
    int carriedOut = 0;
};

Posts postsTo(SandboxProcess &sandbox, const QString &path)
{
    Posts posts;
    for (const QJsonValue &value : sandbox.requests(path)) {
        const QJsonObject request = value.toObject();
        if (request.value("method").toString() != QLatin1String("POST"))
            continue;
        ++posts.seen;
        posts.carriedOut += request.value("handled").toInt() == 200 ? 1 : 0;
    }
    return posts;
}

bool waitLoaded(Loader *loader)
{
    return QTest::qWaitFor([loader] { return loader->hasResult() && !loader->loading(); }, waitMs);
}

// Reloads as pull-to-refresh does, and waits for that load to end.
bool reloaded(Loader *loader)
{
    QSignalSpy finished(loader, &Loader::finished);
    loader->reload();
    return finished.wait(waitMs) || finished.count() > 0;
}

struct AwardTarget
{
    QString awardId;
    QString uuid;
    qint64 category = 0;
    QVariantMap nominee;
};

// The music award that is voting, its first category with nominees and that category's first nominee.
AwardTarget musicAward(KelvoraApi &api)
{
    AwardTarget t;
    const QJsonObject found = await(api.get(QStringLiteral("find"), {{QStringLiteral("code"), "4CC1EF"}}));
    t.awardId = QString::number(found.value("id").toInteger());
    const QJsonObject award =
        await(api.get(QStringLiteral("award"), {{QStringLiteral("id"), t.awardId}})).value("award").toObject();
    t.uuid = award.value("uuid").toString();
    for (const QJsonValue &category : award.value("categories").toArray()) {
        const QJsonArray nominees = category.toObject().value("nominees").toArray();
        if (!nominees.isEmpty()) {
            t.category = category.toObject().value("id").toInteger();
            t.nominee = nominees.first().toObject().toVariantMap();
            break;
        }
    }
    return t;
}

qint64 votesIn(const QVariantMap &award, const QVariant &nomineeId)
{
    for (const QVariant &category : award.value("categories").toList()) {
        for (const QVariant &nominee : category.toMap().value("nominees").toList()) {
            if (nominee.toMap().value("id") == nomineeId)
                return nominee.toMap().value("votes").toLongLong();
        }
    }
    return -1;
}

VoteSheet *voteSheet(Cell &cell, const AwardTarget &t)
{
    auto *sheet = cell.keep(cell.session->make<VoteSheet>("VoteSheet {}"));
    sheet->setAward(t.uuid);
    sheet->setCategoryId(t.category);
    sheet->setNominee(t.nominee);
    cell.path = QStringLiteral("vote_api");
    cell.busy = [sheet] { return sheet->busy(); };
    cell.message = [sheet] { return sheet->message(); };
    cell.shownAsFailure = [sheet] { return !sheet->messageOk(); };
    return sheet;
}

// The code request of a public award vote; a second request after the fault reaches the code step.
void smsVoteCode(Cell &cell, SandboxProcess &sandbox)
{
    const AwardTarget t = musicAward(cell.session->state->api());
    VoteSheet *sheet = voteSheet(cell, t);
    const QString typed = QStringLiteral(" 0744 000 111 ");
    sheet->setPhone(typed);
    cell.write = [sheet] { sheet->send(); };
    cell.checkKept = [sheet, typed] {
        QCOMPARE(sheet->phone(), typed);
        QVERIFY(!sheet->codeSent());
    };
    cell.checkReloaded = [sheet, &sandbox](bool carriedOut) {
        QCOMPARE(!sandbox.smsCode(QStringLiteral("0744000111")).isEmpty(), carriedOut);
        sheet->send();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->busy(), waitMs);
        QVERIFY2(sheet->codeSent() && sheet->messageOk(), qPrintable(sheet->message()));
    };
}

// The confirmation of a public award vote by its code; the award's page, reloaded, counts the vote.
void smsVoteConfirm(Cell &cell, SandboxProcess &sandbox)
{
    const AwardTarget t = musicAward(cell.session->state->api());
    VoteSheet *sheet = voteSheet(cell, t);
    auto *page =
        cell.keep(cell.session->loaded<AwardScreen>("AwardScreen { awardId: \"" + t.awardId.toUtf8() + "\" }"));
    const qint64 before = votesIn(page->loader()->result().toMap(), t.nominee.value("id"));
    QVERIFY(before >= 0);
    sheet->setPhone(QStringLiteral("0744000222"));
    sheet->send();
    QTRY_VERIFY_WITH_TIMEOUT(sheet->codeSent(), waitMs);
    const QString code = sandbox.smsCode(QStringLiteral("0744000222"));
    QCOMPARE(code.size(), 6);
    sheet->setCode(code);
    QSignalSpy *confirmed = cell.keep(new QSignalSpy(sheet, &VoteSheet::confirmed));
    cell.write = [sheet] { sheet->verify(); };
    cell.checkKept = [sheet, code, confirmed] {
        QCOMPARE(confirmed->count(), 0); // the sheet did not close as if the vote were in
        QCOMPARE(sheet->code(), code);
        QCOMPARE(sheet->phone(), QStringLiteral("0744000222"));
        QVERIFY(sheet->codeSent());
    };
    cell.checkReloaded = [page, t, before](bool carriedOut) {
        QVERIFY(reloaded(page->loader()));
        QCOMPARE(votesIn(page->loader()->result().toMap(), t.nominee.value("id")), before + (carriedOut ? 1 : 0));
    };
}

// The member's ballot, with a candidate picked for every position.
void ballot(Cell &cell, SandboxProcess &)
{
    auto *home = cell.keep(cell.session->loaded<VoterHome>("VoterHome {}"));
    QVERIFY(waitLoaded(home->loader()));
    QVERIFY(!home->ballot().value("showChangeVotes").toBool());
    QHash<qint64, qint64> picks;
    for (const QVariant &p : home->ballot().value("positions").toList()) {
        const QVariantMap position = p.toMap();
        const qint64 candidate = position.value("candidates").toList().last().toMap().value("id").toLongLong();
        home->choose(position.value("id").toLongLong(), candidate);
        picks.insert(position.value("id").toLongLong(), candidate);
    }
    QVERIFY(!picks.isEmpty());
    SandboxSession *session = cell.session.get();
    cell.path = QStringLiteral("voter/submit_vote");
    cell.write = [home] { home->submit(); };
    cell.busy = [home] { return home->busy(); };
    cell.message = [session] { return session->toasts()->text(); };
    cell.shownAsFailure = [session] { return !session->toasts()->ok(); };
    cell.checkKept = [home, picks] { QCOMPARE(home->choices(), picks); };
    cell.checkReloaded = [home, picks](bool carriedOut) {
        home->reload();
        QVERIFY(waitLoaded(home->loader()));
        QCOMPARE(home->ballot().value("showChangeVotes").toBool(), carriedOut);
        for (const QJsonValue &p : home->answer().value("positions").toArray()) {
            const QJsonObject position = p.toObject();
            const QJsonValue stored = position.value("my_choice");
            if (carriedOut)
                QCOMPARE(stored.toInteger(), picks.value(position.value("id").toInteger()));
            else
                QVERIFY(stored.isNull());
        }
        // The picks stay on the screen either way, ready to be sent (again).
        QCOMPARE(home->choices(), picks);
    };
}

MemberMeetingScreen *meetingScreen(Cell &cell)
{
    auto *meeting = cell.keep(cell.session->make<MemberMeetingScreen>("MemberMeetingScreen {}"));
    // Followed closely, so that what the service holds shows soon.
    meeting->setPollInterval(150);
    SandboxSession *session = cell.session.get();
    cell.path = QStringLiteral("voter/meeting");
    cell.busy = [meeting] { return meeting->busy(); };
    cell.message = [session] { return session->toasts()->text(); };
    cell.shownAsFailure = [session] { return !session->toasts()->ok(); };
    return meeting;
}

QVariantMap motionOf(MemberMeetingScreen *meeting)
{
    return meeting->view().value("motion").toMap();
}

void checkIn(Cell &cell, SandboxProcess &)
{
    MemberMeetingScreen *meeting = meetingScreen(cell);
    QTRY_VERIFY_WITH_TIMEOUT(meeting->hasData(), waitMs);
    QVERIFY(!meeting->view().value("present").toBool());
    cell.write = [meeting] { meeting->checkIn(); };
    cell.checkKept = [] {}; // nothing typed: the button itself is what the reload must bring back
    cell.checkReloaded = [meeting](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        QCOMPARE(meeting->view().value("present").toBool(), carriedOut);
        QCOMPARE(motionOf(meeting).value("shows").toString(),
                 carriedOut ? QStringLiteral("buttons") : QStringLiteral("presentFirst"));
    };
}

// Present, with the motion open and its vote buttons shown.
MemberMeetingScreen *presentAtMeeting(Cell &cell)
{
    MemberMeetingScreen *meeting = meetingScreen(cell);
    if (QTest::qWaitFor([meeting] { return meeting->hasData(); }, waitMs))
        meeting->checkIn();
    QTest::qWaitFor([meeting] { return !meeting->busy() && meeting->view().value("present").toBool(); }, waitMs);
    return meeting;
}

void meetingVote(Cell &cell, SandboxProcess &)
{
    MemberMeetingScreen *meeting = presentAtMeeting(cell);
    QCOMPARE(motionOf(meeting).value("shows").toString(), QStringLiteral("buttons"));
    cell.write = [meeting] {
        meeting->askVote(QStringLiteral("yes"));
        meeting->confirmVote();
    };
    cell.checkKept = [] {};
    cell.checkReloaded = [meeting](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        // Not in: the buttons are there to vote again; in: the vote shows as recorded.
        QCOMPARE(motionOf(meeting).value("shows").toString(),
                 carriedOut ? QStringLiteral("voted") : QStringLiteral("buttons"));
    };
}

void proxyVote(Cell &cell, SandboxProcess &)
{
    MemberMeetingScreen *meeting = presentAtMeeting(cell);
    QCOMPARE(motionOf(meeting).value("shows").toString(), QStringLiteral("buttons"));
    const QVariantList proxies = motionOf(meeting).value("proxies").toList();
    QVERIFY(!proxies.isEmpty());
    const QString juma = proxies.first().toMap().value("id").toString();
    cell.write = [meeting, juma] {
        meeting->askProxyVote(juma, QStringLiteral("no"));
        meeting->confirmVote();
    };
    cell.checkKept = [] {};
    cell.checkReloaded = [meeting](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        const QVariantMap first = motionOf(meeting).value("proxies").toList().value(0).toMap();
        QCOMPARE(first.value("voted").toBool(), carriedOut);
        // The member's own vote was never touched.
        QCOMPARE(motionOf(meeting).value("shows").toString(), QStringLiteral("buttons"));
    };
}

DecisionScreen *decisionScreen(Cell &cell, const QString &id)
{
    auto *decision = cell.keep(cell.session->loaded<DecisionScreen>("DecisionScreen { d: \"" + id.toUtf8() + "\" }"));
    cell.path = QStringLiteral("decision");
    cell.busy = [decision] { return decision->busy(); };
    cell.message = [decision] { return decision->notice().value_or(QString()); };
    cell.shownAsFailure = [decision] { return !decision->noticeGood(); };
    return decision;
}

qint64 optionAt(DecisionScreen *decision, int index)
{
    return decision->view().value("options").toList().value(index).toMap().value("id").toLongLong();
}

void checkAnswerReloaded(DecisionScreen *decision, bool carriedOut)
{
    QVERIFY(reloaded(decision->loader()));
    QCOMPARE(decision->view().value("hasMyVote").toBool(), carriedOut);
    QCOMPARE(decision->view().value("showAnswer").toBool(), !carriedOut);
}

void memberDecision(Cell &cell, SandboxProcess &)
{
    const QJsonObject ballot = await(cell.session->state->api().get(QStringLiteral("ballot")));
    QString id;
    for (const QJsonValue &d : ballot.value("decisions").toArray()) {
        if (d.toObject().value("question").toString().startsWith(QStringLiteral("Safari")))
            id = d.toObject().value("id").toVariant().toString();
    }
    QVERIFY(!id.isEmpty());
    DecisionScreen *decision = decisionScreen(cell, id);
    QVERIFY(decision->view().value("member").toBool());
    const qint64 option = optionAt(decision, 1);
    decision->select(option);
    cell.write = [decision] { decision->vote(); };
    cell.checkKept = [decision, option] { QCOMPARE(decision->selected().value_or(-1), option); };
    cell.checkReloaded = [decision](bool carriedOut) { checkAnswerReloaded(decision, carriedOut); };
}

// The public decision that anyone answers by SMS code.
QString publicDecision(SandboxSession &session)
{
    const QJsonObject home = await(session.state->api().get(QStringLiteral("home")));
    for (const QJsonValue &item : home.value("voting_now").toArray()) {
        if (item.toObject().value("title").toString().startsWith(QStringLiteral("Tuwe na mkutano")))
            return item.toObject().value("id").toVariant().toString();
    }
    return {};
}

void decisionCode(Cell &cell, SandboxProcess &sandbox)
{
    DecisionScreen *decision = decisionScreen(cell, publicDecision(*cell.session));
    const QString typed = QStringLiteral("0788 123 456");
    decision->setPhone(typed);
    const qint64 option = optionAt(decision, 0);
    decision->select(option);
    cell.write = [decision] { decision->sendCode(); };
    cell.checkKept = [decision, option, typed] {
        QCOMPARE(decision->phone(), typed);
        QCOMPARE(decision->selected().value_or(-1), option);
        QVERIFY(!decision->codeStep());
    };
    cell.checkReloaded = [decision, &sandbox](bool carriedOut) {
        QCOMPARE(!sandbox.smsCode(QStringLiteral("0788123456")).isEmpty(), carriedOut);
        decision->sendCode();
        QTRY_VERIFY_WITH_TIMEOUT(!decision->busy(), waitMs);
        QVERIFY2(decision->codeStep() && decision->noticeGood(), qPrintable(decision->notice().value_or(QString())));
    };
}

void decisionConfirm(Cell &cell, SandboxProcess &sandbox)
{
    DecisionScreen *decision = decisionScreen(cell, publicDecision(*cell.session));
    decision->setPhone(QStringLiteral("0788123457"));
    decision->select(optionAt(decision, 0));
    decision->sendCode();
    QTRY_VERIFY_WITH_TIMEOUT(decision->codeStep() && !decision->busy(), waitMs);
    const QString code = sandbox.smsCode(QStringLiteral("0788123457"));
    QCOMPARE(code.size(), 6);
    decision->setCode(code);
    const qint64 option = optionAt(decision, 2);
    decision->select(option);
    cell.write = [decision] { decision->confirmCode(); };
    cell.checkKept = [decision, option, code] {
        QCOMPARE(decision->code(), code);
        QCOMPARE(decision->selected().value_or(-1), option);
        QVERIFY(decision->codeStep());
    };
    cell.checkReloaded = [decision](bool carriedOut) { checkAnswerReloaded(decision, carriedOut); };
}

// The organizer's member list, loaded; its members' names.
MembersScreen *memberList(Cell &cell)
{
    auto *members = cell.keep(cell.session->make<MembersScreen>("MembersScreen {}"));
    members->loader()->begin();
    waitLoaded(members->loader());
    cell.path = QStringLiteral("admin/members");
    cell.busy = [members] { return members->busy(); };
    return members;
}

bool listed(MembersScreen *members, const QString &name)
{
    for (const QJsonObject &m : members->members()) {
        if (m.value("name").toString() == name)
            return true;
    }
    return false;
}

// One member added through the add sheet, whose refusal shows in the sheet. Added although the answer
// never came, the member is listed after a reload, and the same add again is refused, not doubled.
void addMember(Cell &cell, SandboxProcess &)
{
    MembersScreen *members = memberList(cell);
    cell.pagePost = true;
    cell.write = [members] { members->add("Rehema Kweka", "0713 111 222", "", true); };
    cell.message = [members] { return members->addError(); };
    cell.shownAsFailure = [members] { return !members->addError().isEmpty(); };
    cell.checkKept = [] {}; // the typed fields are the sheet's, which stays open
    cell.checkReloaded = [members](bool carriedOut) {
        QVERIFY(reloaded(members->loader()));
        QCOMPARE(listed(members, "Rehema Kweka"), carriedOut);
        QCOMPARE(await(members->addNow("Rehema Kweka", "0713 111 222", "", true)), !carriedOut);
        if (carriedOut)
            QVERIFY(!members->addError().isEmpty());
    };
}

// A pending member allowed to vote, refused by toast.
void allowMember(Cell &cell, SandboxProcess &)
{
    MembersScreen *members = memberList(cell);
    SandboxSession *session = cell.session.get();
    QString id;
    for (const QJsonObject &m : members->members()) {
        if (m.value("status").toString() == QLatin1String("pending"))
            id = QString::number(m.value("id").toInteger());
    }
    QVERIFY(!id.isEmpty());
    cell.pagePost = true;
    cell.write = [members, id] { members->setStatus(id, "registered"); };
    cell.message = [session] { return session->toasts()->text(); };
    cell.shownAsFailure = [session] { return !session->toasts()->ok(); };
    cell.checkKept = [members, id] { QCOMPARE(members->settling(), QString()); };
    cell.checkReloaded = [members, id](bool carriedOut) {
        QVERIFY(reloaded(members->loader()));
        for (const QJsonObject &m : members->members()) {
            if (QString::number(m.value("id").toInteger()) == id)
                QCOMPARE(m.value("status").toString(),
                         carriedOut ? QStringLiteral("registered") : QStringLiteral("pending"));
        }
    };
}

// A pasted list, checked, then added: refused by toast with the text and its preview kept.
void pasteAdd(Cell &cell, SandboxProcess &)
{
    MembersScreen *members = memberList(cell);
    SandboxSession *session = cell.session.get();
    auto *paste = cell.keep(session->make<PasteScreen>("PasteScreen {}"));
    paste->setCsrf(members->csrf());
    paste->setReloads(members->loader());
    const QString text = QStringLiteral("Zawadi Mushi 0713000111\nYusuf Ali 0713000222\n");
    paste->setText(text);
    QVERIFY(await(paste->checkNow()));
    QCOMPARE(paste->ready(), 2);
    cell.busy = [paste] { return paste->busy(); };
    cell.write = [paste] { paste->add(); };
    cell.message = [session] { return session->toasts()->text(); };
    cell.shownAsFailure = [session] { return !session->toasts()->ok(); };
    cell.checkKept = [paste, text] {
        QCOMPARE(paste->text(), text);
        QCOMPARE(paste->ready(), 2);
    };
    cell.checkReloaded = [members](bool carriedOut) {
        QVERIFY(reloaded(members->loader()));
        QCOMPARE(listed(members, "Zawadi Mushi"), carriedOut);
        QCOMPARE(listed(members, "Yusuf Ali"), carriedOut);
    };
}

// The chair's meeting screen, loaded, not polling during the write; every meeting write goes through its
// one action and is refused by toast.
MeetingScreen *chairMeeting(Cell &cell)
{
    auto *meeting = cell.keep(cell.session->make<MeetingScreen>("MeetingScreen {}"));
    meeting->loader()->begin();
    waitLoaded(meeting->loader());
    meeting->setPollInterval(600000);
    SandboxSession *session = cell.session.get();
    cell.path = QStringLiteral("admin/meeting");
    cell.pagePost = true;
    cell.busy = [meeting] { return meeting->busy(); };
    cell.message = [session] { return session->toasts()->text(); };
    cell.shownAsFailure = [session] { return !session->toasts()->ok(); };
    cell.checkKept = [] {}; // what the chair typed is the form's or the dialog's, which the page keeps
    return meeting;
}

// The id of the member of a list of the meeting's answer with that name, as text ("" when not there).
QString memberId(MeetingScreen *meeting, const char *list, const QString &name)
{
    for (const QJsonValue &m : meeting->answer().value(QLatin1String(list)).toArray()) {
        if (m.toObject().value("name").toString() == name)
            return QString::number(m.toObject().value("id").toInteger());
    }
    return {};
}

// A meeting started from the start view: started once although the answer never came, and the same start
// again is refused (one meeting at a time), not a second meeting.
void startMeeting(Cell &cell, SandboxProcess &)
{
    KelvoraApi &api = cell.session->state->api();
    const QString csrf = await(api.get(QStringLiteral("meeting"))).value("csrf").toString();
    await(api.page(QStringLiteral("admin/meeting"),
                   {{QStringLiteral("do"), QStringLiteral("end")}, {QStringLiteral("csrf_token"), csrf}}));
    MeetingScreen *meeting = chairMeeting(cell);
    QVERIFY(!meeting->live());
    const Params start = meeting_rules::start(QStringLiteral("Mkutano wa dharura"), QStringLiteral("count"),
                                              QStringLiteral("3"), QStringLiteral("1"));
    cell.write = [meeting, start] { meeting->act(start); };
    cell.checkReloaded = [meeting, start](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        QCOMPARE(meeting->live(), carriedOut);
        QCOMPARE(await(meeting->act(start)), !carriedOut);
        QVERIFY(meeting->live());
    };
}

// The open motion closed with hands counted: closed once, its hands added once.
void closeMotion(Cell &cell, SandboxProcess &)
{
    MeetingScreen *meeting = chairMeeting(cell);
    const QJsonObject open = meeting->answer().value("current").toObject();
    QCOMPARE(open.value("status").toString(), QStringLiteral("open"));
    const QString id = QString::number(open.value("id").toInteger());
    cell.write = [meeting, id] { meeting->closeMotion(id, "3", "1", "0"); };
    cell.checkReloaded = [meeting, id](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        const QJsonObject current = meeting->answer().value("current").toObject();
        QCOMPARE(current.value("status").toString(), carriedOut ? QStringLiteral("closed") : QStringLiteral("open"));
        QCOMPARE(await(meeting->act(meeting_rules::closeMotion(id, "3", "1", "0"))), !carriedOut);
        // Four yes and one no by phone, with the hands of one close only.
        const QJsonObject closed = meeting->answer().value("current").toObject();
        QCOMPARE(closed.value("yes").toInt(), 4 + 3);
        QCOMPARE(closed.value("no").toInt(), 1 + 1);
    };
}

// A member marked present on the attendance screen: marked once, and the same mark again is refused.
void markPresent(Cell &cell, SandboxProcess &)
{
    MeetingScreen *meeting = chairMeeting(cell);
    auto *attendance = cell.keep(cell.session->make<AttendanceScreen>("AttendanceScreen {}"));
    attendance->setMeeting(meeting);
    const QString amina = memberId(meeting, "absent_list", QStringLiteral("Amina Juma"));
    QVERIFY(!amina.isEmpty());
    cell.busy = [attendance] { return attendance->busy(); };
    cell.write = [attendance, amina] { attendance->mark(amina, true); };
    cell.checkReloaded = [meeting, attendance, amina](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        QCOMPARE(memberId(meeting, "present_list", QStringLiteral("Amina Juma")) == amina, carriedOut);
        QCOMPARE(await(attendance->markNow(amina.toLongLong(), true)), !carriedOut);
        QCOMPARE(memberId(meeting, "present_list", QStringLiteral("Amina Juma")), amina);
    };
}

// A proxy added on the proxy screen: recorded once, and the same giver's second proxy is refused.
void addProxy(Cell &cell, SandboxProcess &)
{
    MeetingScreen *meeting = chairMeeting(cell);
    auto *proxies = cell.keep(cell.session->make<ProxyScreen>("ProxyScreen {}"));
    proxies->setMeeting(meeting);
    // Shabani, away, to a member present who holds none (Baraka holds Neema's, the most of one each).
    const QString giver = memberId(meeting, "absent_list", QStringLiteral("Shabani Lema"));
    QString holder;
    for (const QJsonValue &m : meeting->answer().value("present_list").toArray()) {
        if (m.toObject().value("name").toString() != QLatin1String("Baraka Mushi"))
            holder = QString::number(m.toObject().value("id").toInteger());
    }
    QVERIFY(!giver.isEmpty() && !holder.isEmpty());
    const int before = int(meeting->answer().value("proxies").toArray().size());
    cell.busy = [proxies] { return proxies->busy(); };
    cell.write = [proxies, giver, holder] { proxies->add(giver, holder); };
    cell.checkReloaded = [meeting, proxies, giver, holder, before](bool carriedOut) {
        QVERIFY(reloaded(meeting->loader()));
        QCOMPARE(int(meeting->answer().value("proxies").toArray().size()), before + (carriedOut ? 1 : 0));
        QCOMPARE(await(proxies->addNow(giver, holder)), !carriedOut);
        QCOMPARE(int(meeting->answer().value("proxies").toArray().size()), before + 1);
    };
}

struct Write
{
    const char *name;
    const char *lang;
    const char *account; // "" for a guest
    void (*prepare)(Cell &, SandboxProcess &);
};

const Write writes[] = {
    {"SMS vote: code", "sw", "", smsVoteCode},
    {"SMS vote: confirm", "en", "", smsVoteConfirm},
    {"ballot", "sw", "0712345678", ballot},
    {"meeting check-in", "en", "0712345678", checkIn},
    {"meeting vote", "sw", "0712345678", meetingVote},
    {"meeting proxy vote", "en", "0712345678", proxyVote},
    {"decision: member", "sw", "0712345678", memberDecision},
    {"decision: SMS code", "en", "", decisionCode},
    {"decision: SMS confirm", "sw", "", decisionConfirm},
    {"members: add one", "en", "mussa@example.com", addMember},
    {"members: allow", "sw", "mussa@example.com", allowMember},
    {"members: paste add", "en", "mussa@example.com", pasteAdd},
    {"meeting: start", "sw", "mussa@example.com", startMeeting},
    {"meeting: close with hands", "en", "mussa@example.com", closeMotion},
    {"meeting: mark present", "sw", "mussa@example.com", markPresent},
    {"meeting: add a proxy", "en", "mussa@example.com", addProxy},
};

const char *const faultNames[] = {
    "late answer", "cut before the write", "answer cut short", "cut after the write", "500", "HTML 502", "401"};

} // namespace

class TestFaultMatrix : public QObject
{
    Q_OBJECT

private slots:
    void everyWriteUnderEveryFault_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("fault");
        for (int w = 0; w < int(std::size(writes)); ++w) {
            for (const char *fault : faultNames)
                QTest::addRow("%s / %s", writes[w].name, fault) << w << QString::fromLatin1(fault);
        }
    }

    void everyWriteUnderEveryFault()
    {
        QFETCH(int, write);
        QFETCH(QString, fault);
        const Write &w = writes[write];
        const QString lang = QString::fromLatin1(w.lang);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));

        Cell cell;
        cell.session = std::make_unique<SandboxSession>(sandbox.baseUrl(), QString::fromLatin1(w.account), lang);
        QVERIFY(cell.session->state->ready());
        w.prepare(cell, sandbox);
        if (QTest::currentTestFailed())
            return;

        const Fault f = faultNamed(fault, lang);
        QJsonObject description = f.description;
        description.insert("match", cell.path);
        description.insert("method", "POST");
        QVERIFY(sandbox.injectFault(description).value("success").toBool());
        sandbox.clearRequests();

        KelvoraApi &api = cell.session->state->api();
        api.setDeadlines(deadlineMs, deadlineMs);
        cell.write();
        QVERIFY(QTest::qWaitFor([&] { return !cell.busy(); }, waitMs));
        api.setDeadlines(30000, 90000, 30000);

        // The message of that fault, in the person's language, shown as a failure.
        // A page post answered with an error status (500, the gateway's 502, 401) reads as not saved.
        const bool refusedPage = cell.pagePost && (f.description.contains("status") || f.description.contains("html"));
        const QString expected = refusedPage       ? i18n::tr(lang, QStringLiteral("api_page_refused"))
                                 : f.key.isEmpty() ? f.text
                                                   : i18n::tr(lang, f.key);
        QCOMPARE(cell.message(), expected);
        QVERIFY(cell.shownAsFailure());
        cell.checkKept();
        if (QTest::currentTestFailed())
            return;

        // Sent once, and carried out once when the service got that far (a late answer's write is done
        // once the service's wait is over).
        const int carried = f.carriedOut ? 1 : 0;
        QTRY_COMPARE_WITH_TIMEOUT(postsTo(sandbox, cell.path).carriedOut, carried, waitMs);
        QCOMPARE(postsTo(sandbox, cell.path).seen, 1);

        cell.checkReloaded(f.carriedOut);
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_fault_matrix.moc"
