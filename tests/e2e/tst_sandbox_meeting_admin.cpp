// The chair's side of a general meeting on the stand-in service through the program's own client: the
// "meeting" answer, every change posted to "admin/meeting" with the refusals that reach the chair through
// the flash, the quorum by either rule, a motion's result from members' votes, proxy votes and hands by
// either majority, proxies within the limit, the minutes page, and the member's screen seeing it all.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// Chair::act posts here. The minutes are read under the same path with a "pdf" query, through
// openLoggedIn instead.
const QString path = QStringLiteral("admin/meeting");
// Title of the meeting that is already running when a sandbox starts. Tests look for it on the
// join page, in the chair's state and, once the meeting has ended, in the list of past ones.
const QString seededTitle = QStringLiteral("Mkutano Mkuu wa Mwaka 2025");

// A browser's GET that does not follow redirects, with a cookie when given: {status, body}.
QPair<int, QString> browse(const QUrl &url, const QByteArray &cookie = {}, QByteArray *setCookie = nullptr,
                           QByteArray *location = nullptr)
{
    // A manager per call starts with an empty cookie jar, so nothing carries over from an earlier
    // request: the session sent is the one passed in "cookie", or none.
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    // The 302 itself must come back, because its Set-Cookie and Location headers are what
    // openLoggedIn needs. Were the redirect followed here, the caller would see just the final
    // page.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    QNetworkReply *reply = net.get(request);
    // The reply arrives through the event loop, so a local one runs until "finished". The signal
    // cannot fire before exec(), since nothing handles events between get() and there. No time
    // limit is set here.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Keeps the part before the first semicolon: "sid=abc; Path=/; HttpOnly" becomes "sid=abc",
    // the form a Cookie request header takes. Without a Set-Cookie header the result is empty.
    if (setCookie)
        *setCookie = reply->rawHeader("Set-Cookie").split(';').value(0);
    if (location)
        *location = reply->rawHeader("Location");
    // When no HTTP answer came at all the status attribute is unset and reads as 0, so a failed
    // connection never looks like a page.
    const QPair<int, QString> out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                  QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return out;
}

// Opens a page as the program does: a one-time link of "web", followed into the signed-in page.
QPair<int, QString> openLoggedIn(KelvoraApi &api, const QString &page)
{
    // The signed-in client asks for the link; the browser side shares no session with it, which is
    // why the cookie has to be picked up from the link's own answer.
    const auto web = settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), page}}));
    // Status 0 with the refusal as the body: a caller comparing with 200 or 404 fails, and the
    // reason is at hand in the second member.
    if (!web.ok())
        return {0, web.message()};
    QByteArray cookie, location;
    const auto link = browse(QUrl(web.value.value("url").toString()), {}, &cookie, &location);
    // An answer other than the redirect is handed back as it is, so the caller sees the real
    // status and page of a link that did not sign in.
    if (link.first != 302)
        return link;
    // Location is used without being resolved against the link, so it has to be an absolute URL.
    // The page is again read without following redirects; a page that redirects shows its 302 to
    // the test.
    return browse(QUrl(QString::fromLatin1(location)), cookie);
}

// A person signed in to the stand-in through the program's client.
struct Person
{
    KelvoraApi api;
    QString csrf; // the session's form token

    // Signs in while constructing, blocking until the answer is there, so a Person can be used on
    // the next line. The sandbox must be ready before one is made.
    Person(const QUrl &base, const QString &identifier)
        : api(base)
    {
        // Set before the log-in and every later request, because the tests compare messages word
        // for word in English.
        api.setLang(QStringLiteral("en"));
        const auto in = logIn(api, identifier);
        // A failed log-in is only logged; the object exists all the same, and the test's own
        // checks have to notice it. The warning tells the cause ahead of those failures.
        if (!in.ok())
            qWarning("log-in of %s failed: %s", qPrintable(identifier), qPrintable(in.message()));
        csrf = in.value.value("csrf").toString();
    }

    // Waits for the answer and keeps its value alone, dropping status and message. Tests of a
    // refused read call settle(api.get(...)) themselves to see why it was refused.
    QJsonObject get(const QString &action) { return settle(api.get(action)).value; }
};

// The chair: posts a change with the answer's form token and reads the flash.
struct Chair : Person
{
    using Person::Person;

    // A fresh read from the service on each call, so a stored result is a snapshot: it does not
    // follow later changes.
    QJsonObject state() { return get(QStringLiteral("meeting")); }

    // Takes the fields by value, since the token is appended to them: the caller's list stays as
    // it was and can be posted again. The outcome carries the flash text as its value on success
    // and as its message on refusal.
    Outcome<QString> act(Params fields)
    {
        // The token comes from the meeting answer, as the program's own screen would have it. An
        // organizer whose room has no such answer falls back to the log-in's token, so that the
        // post is still made and its refusal can be tested.
        const QString own = state().value("csrf").toString();
        fields.append({QStringLiteral("csrf_token"), own.isEmpty() ? csrf : own});
        return settle(api.page(path, fields));
    }

    // A change that must succeed; its flash text.
    QString must(const Params &fields)
    {
        const auto done = act(fields);
        // The warning names the first field's value, so callers put "do" first; the log then
        // reads, for example, "start refused: ..." with the reason.
        if (!done.ok())
            qWarning("%s refused: %s", qPrintable(fields.value(0).second), qPrintable(done.message()));
        // A refusal gives an empty string, which a comparison with the expected flash catches.
        // Where a caller ignores the result, the warning above is the one sign that a preparing
        // step failed.
        return done.ok() ? done.value : QString();
    }
};

// A change written "do=open_motion&motion_id={draft}": a name in braces is a member of the room (by
// name) or a motion of the meeting (by its status: "{open}", "{draft}", "{closed}").
Params fieldsOf(const QString &written, const QJsonObject &state)
{
    // Turns one value into what is posted. Plain text passes unchanged, so "9999" reaches the
    // service as an id that no motion has; "{open}" loses its braces and is looked up in the given
    // state.
    auto resolve = [&](const QString &value) -> QString {
        if (!value.startsWith(QLatin1Char('{')))
            return value;
        const QString name = value.mid(1, value.size() - 2);
        // Motions are searched before members and the first of that status wins. The name is
        // therefore exact only while one motion has the status, as in the seeded meeting: #1
        // closed, #2 open, #3 draft.
        for (const QJsonValue &m : state.value("motions").toArray()) {
            if (m.toObject().value("status").toString() == name)
                return QString::number(m.toObject().value("id").toInteger());
        }
        // Both lists are searched, so a member is found whether present or absent. An older
        // snapshot still serves for members, because only the id is taken from it and not the side
        // the member was on.
        for (const char *list : {"present_list", "absent_list"}) {
            for (const QJsonValue &m : state.value(QLatin1String(list)).toArray()) {
                if (m.toObject().value("name").toString() == name)
                    return QString::number(m.toObject().value("id").toInteger());
            }
        }
        // A name not found is posted as an empty value after this warning; the service's answer to
        // it may look unrelated, so read the log first.
        qWarning("nobody and no motion is %s", qPrintable(value));
        return QString();
    };
    Params fields;
    // Splits at "&" and then at the first "=", with no percent-decoding: spaces and a "%" stay as
    // written, "title=  " posts two spaces and "details=" posts an empty value. A value therefore
    // cannot contain "&". Order is kept, which leaves "do" first for the warning in Chair::must.
    for (const QString &pair : written.split(QLatin1Char('&'))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        fields.append({name, resolve(pair.section(QLatin1Char('='), 1))});
    }
    return fields;
}

// Keeps the order of the list. Tests use it to ask whether a person is on one side of the roll
// call.
QStringList names(const QJsonArray &members)
{
    QStringList out;
    for (const QJsonValue &m : members)
        out.append(m.toObject().value("name").toString());
    return out;
}

// Looks up by the number shown to members, not by id. An unknown number gives an empty object,
// whose fields read as empty text, so a comparison with a real status or result fails.
QJsonObject motionNumbered(const QJsonObject &state, int number)
{
    for (const QJsonValue &m : state.value("motions").toArray()) {
        if (m.toObject().value("number").toInt() == number)
            return m.toObject();
    }
    return {};
}

// Ends the seeded meeting and starts one of the given rules, with nobody present.
void freshMeeting(Chair &chair, const QString &type, const QString &value, const QString &proxyMax)
{
    // Ending comes first because a start is refused while a meeting runs. The new meeting begins
    // without presence, proxies or motions, and its motions are numbered from 1 again.
    chair.must({{"do", "end"}});
    chair.must({{"do", "start"},
                {"title", "Mkutano wa dharura"},
                {"quorum_type", type},
                {"quorum_value", value},
                {"proxy_max", proxyMax}});
}

// Builds a member's form from her own "my_meeting" answer, which supplies both the token and the
// motion. For a vote that answer must have been read after the motion was opened, or it holds no
// id to vote on.
Params memberPost(const QJsonObject &mine, const QString &action, const QString &choice = {}, qint64 forMember = 0)
{
    Params fields{{QStringLiteral("action"), action}};
    // A check-in has no choice and so sends no motion; a vote sends both fields together.
    if (!choice.isEmpty()) {
        fields.append(
            {QStringLiteral("motion_id"), QString::number(mine.value("current").toObject().value("id").toInteger())});
        fields.append({QStringLiteral("choice"), choice});
    }
    // 0 stands for the member's own vote. Any other id is that of the person whose proxy she
    // holds, and the vote is cast in that person's name.
    if (forMember)
        fields.append({QStringLiteral("for_member"), QString::number(forMember)});
    fields.append({QStringLiteral("csrf_token"), mine.value("csrf").toString()});
    return fields;
}

} // namespace

// Each test, and each row of a test with data, starts a service process of its own. Changes such
// as ending the seeded meeting thus never reach another test, and rows can run alone or in any
// order.
class TestSandboxMeetingAdmin : public QObject
{
    Q_OBJECT

private slots:
    void chairSeesTheSeededMeetingAndTheMembersCheckIn()
    {
        SandboxProcess sandbox;
        // Checked before anyone signs in: without a running service there is no base URL worth
        // using, and the error text says why it did not start.
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        QJsonObject state = chair.state();
        QVERIFY(!state.value("csrf").toString().isEmpty());
        // The link the chair shares leads members to the meeting.
        const QString link = state.value("link").toString();
        // Only the end is compared, which leaves the host and port out of the check.
        QVERIFY2(link.endsWith(QLatin1String("/meeting/B7A2C9")), qPrintable(link));
        // Read without a cookie: the shared link has to show the meeting to somebody not signed
        // in, directly and not by a redirect.
        const auto joined = browse(QUrl(link));
        QCOMPARE(joined.first, 200);
        QVERIFY(joined.second.contains(seededTitle));
        // The visitor has no account language here, so the hint may be in English or Swahili. The
        // quotes are matched as &quot; because the page's HTML is searched as raw text.
        QVERIFY(joined.second.contains(QLatin1String("press &quot;I am here&quot;")) ||
                joined.second.contains(QLatin1String("bonyeze &quot;Nimefika&quot;")));
        QCOMPARE(state.value("room").toObject().value("name").toString(),
                 QStringLiteral("Walimu Mbeya SACCOS: Uchaguzi 2025"));
        QCOMPARE(state.value("members_total").toInt(), 25);
        QCOMPARE(state.value("past").toArray().size(), 0); // the ended meeting is another room's
        QCOMPARE(state.value("meeting").toObject().value("title").toString(), seededTitle);
        QCOMPARE(state.value("meeting").toObject().value("proxy_max").toInt(), 1);
        // Amina, absent, holds two proxies that do not count; Baraka, present, holds Neema's.
        QCOMPARE(state.value("quorum").toObject(),
                 (QJsonObject{{"present", 10}, {"proxies", 1}, {"represented", 11}, {"required", 13}, {"met", false}}));
        // The two lists split the room between them: 10 present and 15 absent make the 25 members.
        QCOMPARE(state.value("present_list").toArray().size(), 10);
        QCOMPARE(state.value("absent_list").toArray().size(), 15);
        QVERIFY(names(state.value("absent_list").toArray()).contains("Amina Juma"));
        // keys() returns the names sorted, so this is an exact list: a field added to what the
        // chair sees of a member fails here too.
        QCOMPARE(state.value("absent_list").toArray().at(0).toObject().keys(), (QStringList{"id", "name", "phone"}));

        const QJsonArray proxies = state.value("proxies").toArray();
        // Counted before the hash is filled, because two equal giver and holder pairs would merge
        // into one key there. The hash makes the comparison below independent of the order in
        // which proxies are listed.
        QCOMPARE(proxies.size(), 3);
        QHash<QString, bool> holderPresent;
        for (const QJsonValue &p : proxies)
            holderPresent.insert(p.toObject().value("giver").toString() + " > " +
                                     p.toObject().value("holder").toString(),
                                 p.toObject().value("holder_present").toBool());
        QCOMPARE(holderPresent, (QHash<QString, bool>{{"Juma Komba > Amina Juma", false},
                                                      {"Rehema Ngowi > Amina Juma", false},
                                                      {"Neema Mwakalinga > Baraka Mushi", true}}));

        QCOMPARE(state.value("motions").toArray().size(), 3);
        QCOMPARE(motionNumbered(state, 1).value("result").toString(), QStringLiteral("passed"));
        QCOMPARE(motionNumbered(state, 3).value("status").toString(), QStringLiteral("draft"));
        QCOMPARE(motionNumbered(state, 3).value("majority").toString(), QStringLiteral("two_thirds"));
        // The motion open now: the chair sees how many voted, not how.
        const QJsonObject current = state.value("current").toObject();
        QCOMPARE(current.value("number").toInt(), 2);
        QCOMPARE(current.value("status").toString(), QStringLiteral("open"));
        QCOMPARE(current.value("voted").toInt(), 5);
        // The totals must be missing, not zero, while voting is open: even a zero would tell the
        // chair something about how people voted.
        QVERIFY(!current.contains("yes") && !current.contains("no") && !current.contains("abstain"));

        // Amina checks in on her own screen: the chair's roll call and quorum follow.
        Person amina(sandbox.baseUrl(), QStringLiteral("amina@example.com"));
        // Read first for its token, which the check-in form must carry.
        const QJsonObject mine = amina.get(QStringLiteral("my_meeting"));
        QVERIFY(settle(amina.api.form(QStringLiteral("voter/meeting"), memberPost(mine, "check_in"))).ok());
        state = chair.state();
        QVERIFY(names(state.value("present_list").toArray()).contains("Amina Juma"));
        QVERIFY(!names(state.value("absent_list").toArray()).contains("Amina Juma"));
        // One check-in adds three: Amina herself takes "present" from 10 to 11, and the two
        // proxies she holds begin to count, taking "proxies" from 1 to 3. 11 + 3 = 14 reaches the
        // 13 needed.
        QCOMPARE(state.value("quorum").toObject(),
                 (QJsonObject{{"present", 11}, {"proxies", 3}, {"represented", 14}, {"required", 13}, {"met", true}}));
        // Read again after the check-in; the earlier answer in "mine" still has the old quorum.
        const QJsonObject memberQuorum = amina.get(QStringLiteral("my_meeting")).value("quorum").toObject();
        QCOMPARE(memberQuorum.value("present"), state.value("quorum").toObject().value("present"));
        QCOMPARE(memberQuorum.value("met"), QJsonValue(true));

        // And the chair's roll call reaches the member: taken back, she must check in again to vote.
        QCOMPARE(chair.must(fieldsOf("do=unmark_present&member_id={Amina Juma}", state)),
                 QStringLiteral("Amina Juma is no longer marked present."));
        QCOMPARE(amina.get(QStringLiteral("my_meeting")).value("present"), QJsonValue(false));
        // The snapshot still lists Amina as present although she was just unmarked. That does no
        // harm, since only her id is taken from it.
        QCOMPARE(chair.must(fieldsOf("do=mark_present&member_id={Amina Juma}", state)),
                 QStringLiteral("Amina Juma is marked present."));
        QCOMPARE(amina.get(QStringLiteral("my_meeting")).value("present"), QJsonValue(true));
    }

    // A row holds the steps that prepare the meeting, the change to refuse and the exact flash.
    // Names in braces are resolved after the steps have run, so "{draft}" or "{Amina Juma}" means
    // what it is at that moment.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QStringList none;
        // Serves both as a preparing step and as the start of the rows on hands, which append one
        // more field to it.
        const QString closeOpen = QStringLiteral("do=close_motion&motion_id={open}");
        const QString end = QStringLiteral("do=end");

        QTest::newRow("unknown do") << none << "do=dance"
                                    << "Unknown operation.";
        QTest::newRow("start while one runs")
            << none << "do=start&title=AGM&quorum_type=count&quorum_value=3&proxy_max=1"
            << "A meeting is already running: Mkutano Mkuu wa Mwaka 2025. End it first.";
        // The title is two spaces, so blank text has to count as no text.
        QTest::newRow("motion without text") << none << "do=add_motion&title=  &details=&majority=simple"
                                             << "Type the motion.";
        QTest::newRow("motion of an unknown majority") << none << "do=add_motion&title=Budget&details=&majority=most"
                                                       << "Choose Majority or Two thirds.";
        QTest::newRow("open an open motion") << none << "do=open_motion&motion_id={open}"
                                             << "Voting on motion #2 has already been opened.";
        QTest::newRow("open a second motion") << none << "do=open_motion&motion_id={draft}"
                                              << "Close voting on motion #2 first: one motion is voted on at a time.";
        // Motion #2 is closed first, or the rule of one motion at a time would answer instead.
        // What is left is the quorum: 10 present and 1 proxy make 11 of the 13 needed.
        QTest::newRow("open without quorum") << QStringList{closeOpen} << "do=open_motion&motion_id={draft}"
                                             << "No quorum yet: 11 members represented, 13 needed.";
        QTest::newRow("open another meeting's motion") << none << "do=open_motion&motion_id=9999"
                                                       << "This motion is not part of the meeting.";
        QTest::newRow("open without a motion") << none << "do=open_motion"
                                               << "Say which motion.";
        QTest::newRow("close a draft") << none << "do=close_motion&motion_id={draft}"
                                       << "Voting on motion #3 is not open.";
        QTest::newRow("close a closed motion") << none << "do=close_motion&motion_id={closed}"
                                               << "Voting on motion #1 is not open.";
        // A negative, a fraction, a word and a number that is too large all get the same message.
        // The motion is open and could be closed, so the hand count is the one reason to refuse.
        for (const char *hands : {"hand_yes=-1", "hand_no=2.5", "hand_abstain=abc", "hand_yes=100000"})
            QTest::addRow("hands %s", hands) << none << closeOpen + "&" + QString::fromLatin1(hands)
                                             << "Votes by show of hands are whole numbers, 0 or more.";
        QTest::newRow("delete an open motion") << none << "do=delete_motion&motion_id={open}"
                                               << "Motion #2 has been voted on and cannot be deleted.";
        QTest::newRow("delete a closed motion") << none << "do=delete_motion&motion_id={closed}"
                                                << "Motion #1 has been voted on and cannot be deleted.";
        QTest::newRow("mark one present twice") << none << "do=mark_present&member_id={Baraka Mushi}"
                                                << "Baraka Mushi is already marked present.";
        QTest::newRow("mark an unknown member") << none << "do=mark_present&member_id=99999"
                                                << "This member does not exist.";
        QTest::newRow("unmark one absent") << none << "do=unmark_present&member_id={Amina Juma}"
                                           << "Amina Juma is not marked present.";
        // Both sides are wrong here, the giver present and the holder absent; the message shows
        // that the giver is checked first.
        QTest::newRow("proxy from one present") << none << "do=add_proxy&giver_id={Baraka Mushi}&holder_id={Amina Juma}"
                                                << "Baraka Mushi is present and votes in person.";
        // Baraka is also at his limit of 1 with Neema's proxy, so this row fixes the order too: a
        // proxy already given is reported before a full holder.
        QTest::newRow("second proxy from one giver")
            << none << "do=add_proxy&giver_id={Juma Komba}&holder_id={Baraka Mushi}"
            << "Juma Komba has already given a proxy to Amina Juma.";
        QTest::newRow("proxy to one absent") << none << "do=add_proxy&giver_id={Shabani Lema}&holder_id={Amina Juma}"
                                             << "Amina Juma is not present and cannot hold a proxy.";
        QTest::newRow("proxy over the limit") << none << "do=add_proxy&giver_id={Shabani Lema}&holder_id={Baraka Mushi}"
                                              << "Baraka Mushi already holds as many proxies as one member may (1).";
        // Baraka is at his limit here as well; that proxies are off has to be reported ahead of
        // it.
        QTest::newRow("proxy while proxies are off") << QStringList{"do=proxy_max&proxy_max=0"}
                                                     << "do=add_proxy&giver_id={Shabani Lema}&holder_id={Baraka Mushi}"
                                                     << "Proxies are off for this meeting.";
        QTest::newRow("limit above 5") << none << "do=proxy_max&proxy_max=6"
                                       << "Proxies one member may hold: a number from 0 to 5.";
        // An empty field must not be read as 0, which is a valid limit and would turn proxies off.
        QTest::newRow("limit left out") << none << "do=proxy_max&proxy_max="
                                        << "Proxies one member may hold: a number from 0 to 5.";
        QTest::newRow("remove a proxy never given") << none << "do=remove_proxy&giver_id={Shabani Lema}"
                                                    << "Shabani Lema has given no proxy.";
        QTest::newRow("a change after the end")
            << QStringList{end} << "do=add_motion&title=Late&details=&majority=simple"
            << "No meeting is on now.";
        QTest::newRow("start without a name")
            << QStringList{end} << "do=start&title= &quorum_type=count&quorum_value=3&proxy_max=1"
            << "Type the meeting's name.";
        QTest::newRow("start by an unknown rule")
            << QStringList{end} << "do=start&title=AGM&quorum_type=half&quorum_value=3&proxy_max=1"
            << "Choose the quorum by percent or by number.";
        // 0 and 101 lie just outside the range; the empty text and "5%" are not whole numbers. The
        // value is written last in the change so that it can simply be appended.
        for (const char *value : {"0", "101", "", "5%"})
            QTest::addRow("start at %s percent", value)
                << QStringList{end}
                << "do=start&title=AGM&quorum_type=percent&proxy_max=1&quorum_value=" + QString::fromLatin1(value)
                << "The quorum's share of members must be a whole number from 1 to 100.";
        // One more than the room's 25 members, a quorum that could never be met by people present.
        QTest::newRow("start needing more than the members")
            << QStringList{end} << "do=start&title=AGM&quorum_type=count&quorum_value=26&proxy_max=1"
            << "The members needed must be a whole number from 1 to 25, the room's members.";
        QTest::newRow("start with a limit above 5")
            << QStringList{end} << "do=start&title=AGM&quorum_type=count&quorum_value=3&proxy_max=9"
            << "Proxies one member may hold: a number from 0 to 5.";
    }

    void refusals()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, change);
        QFETCH(QString, message);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        // The state is read anew for each step, since one step can change which motion a name in
        // braces stands for. An empty flash means the step was refused, and the row stops before
        // testing the wrong situation.
        for (const QString &step : before)
            QVERIFY(!chair.must(fieldsOf(step, chair.state())).isEmpty());
        // Taken after the preparing steps, as both the source of ids and the picture to compare
        // with once the change has been refused.
        const QJsonObject state = chair.state();

        const auto refused = chair.act(fieldsOf(change, state));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.status(), 0); // a page with the reason in the flash, not an error status
        QCOMPARE(refused.message(), message);
        // The whole answer is compared, so a refusal may not leave a trace in motions, presence,
        // proxies or quorum. It also means the form token has to stay the same from one read to
        // the next.
        QCOMPARE(chair.state(), state);
    }

    void refusedToOthers()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        // An award's organizer has no meeting; a member is no organizer.
        Chair sara(sandbox.baseUrl(), QStringLiteral("sara@example.com"));
        // Asked through settle directly, because Person::get would drop the message.
        QCOMPARE(settle(sara.api.get(QStringLiteral("meeting"))).message(),
                 QStringLiteral("Your room has no such page."));
        QCOMPARE(sara.act({{"do", "end"}}).message(), QStringLiteral("Your room has no such page."));
        Person amina(sandbox.baseUrl(), QStringLiteral("amina@example.com"));
        // Here the refusal is an HTTP status: the member's account is turned away as such, while
        // Sara above is told that her room lacks the page.
        QCOMPARE(settle(amina.api.get(QStringLiteral("meeting"))).status(), 403);
        // Another members' room's organizer sees only that room: no meeting runs there.
        Chair neema(sandbox.baseUrl(), QStringLiteral("neema@example.com"));
        const QJsonObject other = neema.state();
        QVERIFY(other.value("meeting").isNull());
        QCOMPARE(other.value("past").toArray().size(), 1);
        // Her post has to be answered for her own room, where nothing runs, although a meeting is
        // running in another.
        QCOMPARE(neema.act({{"do", "end"}}).message(), QStringLiteral("No meeting is on now."));
        // Read last on purpose: Mussa's meeting must still be running after both Sara and Neema
        // posted "end".
        Chair mussa(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        QCOMPARE(mussa.state().value("meeting").toObject().value("title").toString(), seededTitle);
    }

    void quorumByEitherRule_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("required");

        // 25 members.
        QTest::newRow("half, rounded up") << "percent"
                                          << "50" << 13;
        // 10 percent of 25 is 2.5, which becomes 3, just as 50 percent is 12.5 and becomes 13
        // above. Rounding down would let a meeting open with less than the share asked for.
        QTest::newRow("a tenth, rounded up") << "percent"
                                             << "10" << 3;
        QTest::newRow("everyone") << "percent"
                                  << "100" << 25;
        QTest::newRow("a number") << "count"
                                  << "4" << 4;
        // The smallest quorum. It leaves no room for a proxy holder, so this row ends early in the
        // test below.
        QTest::newRow("a number of one") << "count"
                                         << "1" << 1;
    }

    void quorumByEitherRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(int, required);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        // The limit of 2 is not reached here, as each holder takes a single proxy.
        freshMeeting(chair, type, value, QStringLiteral("2"));
        QJsonObject state = chair.state();
        QCOMPARE(state.value("meeting").toObject().value("title").toString(), QStringLiteral("Mkutano wa dharura"));
        QCOMPARE(
            state.value("quorum").toObject(),
            (QJsonObject{{"present", 0}, {"proxies", 0}, {"represented", 0}, {"required", required}, {"met", false}}));
        QCOMPARE(state.value("present_list").toArray().size(), 0);
        QCOMPARE(state.value("proxies").toArray().size(), 0);
        QVERIFY(state.value("current").isNull());

        // Present members one by one, the last two of them holding a proxy each: the quorum is met
        // when those present and represented reach the number needed, not before.
        const QJsonArray absent = state.value("absent_list").toArray();
        // At most two proxies, and never more than there are people present to hold them. For 13
        // needed: 2 holders, 11 present. For 3: 1 holder, 2 present. For 4: 2 and 2. For 1: no
        // holder, 1 present.
        const int holders = qMin(2, required / 2);
        const int present = required - holders;
        for (int i = 0; i < present; ++i) {
            // Checked before each addition, this one and the proxies below, so the quorum may turn
            // true only with the very last of them.
            QVERIFY(chair.state().value("quorum").toObject().value("met") == QJsonValue(false));
            chair.must({{"do", "mark_present"},
                        {"member_id", QString::number(absent.at(i).toObject().value("id").toInteger())}});
        }
        // Givers come from the end of the list and holders from its start, so they never meet:
        // even with 25 needed, those present are 0 to 22 and the givers 24 and 23. A giver already
        // present would be refused.
        for (int h = 0; h < holders; ++h) {
            QVERIFY(chair.state().value("quorum").toObject().value("met") == QJsonValue(false));
            chair.must({{"do", "add_proxy"},
                        {"giver_id", QString::number(absent.at(24 - h).toObject().value("id").toInteger())},
                        {"holder_id", QString::number(absent.at(h).toObject().value("id").toInteger())}});
        }
        state = chair.state();
        QCOMPARE(state.value("quorum").toObject(), (QJsonObject{{"present", present},
                                                                {"proxies", holders},
                                                                {"represented", required},
                                                                {"required", required},
                                                                {"met", true}}));
        // With one member needed nobody holds a proxy, so there is no holder to send away.
        if (holders == 0)
            return;
        // A holder who leaves takes the proxy's weight along; the proxy stays on the list.
        chair.must({{"do", "unmark_present"},
                    {"member_id", QString::number(absent.at(0).toObject().value("id").toInteger())}});
        state = chair.state();
        // Two fewer: the member who left and the one represented through that member. From 13 this
        // leaves 11, from 3 it leaves 1.
        QCOMPARE(state.value("quorum").toObject().value("represented").toInt(), required - 2);
        QCOMPARE(state.value("quorum").toObject().value("met"), QJsonValue(false));
        // One proxy whose holder is away is enough; a second holder may still be present.
        bool listedAway = false;
        for (const QJsonValue &p : state.value("proxies").toArray())
            listedAway = listedAway || !p.toObject().value("holder_present").toBool();
        QVERIFY(listedAway);
    }

    // Hands are texts, as a form sends them, so that a field left empty can be tested. "totals" is
    // the vote by phone, always 2 yes and 1 no, plus the hands.
    void motionResultFromVotesProxiesAndHands_data()
    {
        QTest::addColumn<QString>("majority");
        QTest::addColumn<QStringList>("hands"); // yes, no, abstain
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<QString>("result");

        // By phone: Amina yes, for Juma yes, for Rehema no.
        QTest::newRow("majority by phone") << "simple" << QStringList{"0", "0", "0"} << QList<int>{2, 1, 0} << "passed";
        // 2 yes against 1 + 2 = 3 no. The 5 abstentions are counted and shown but do not help
        // either side.
        QTest::newRow("hands turn the majority")
            << "simple" << QStringList{"0", "2", "5"} << QList<int>{2, 3, 5} << "failed";
        // Empty hands count as 0, so this is 2 yes against 1 + 1 = 2 no, and a majority needs more
        // yes than no.
        QTest::newRow("a tie does not pass") << "simple" << QStringList{"", "1", ""} << QList<int>{2, 2, 0} << "failed";
        // 2 + 2 = 4 yes and 1 + 1 = 2 no: 4 of 6 is exactly two thirds and passes. The 9
        // abstentions stay out of the sum; counted in, 4 of 15 would fail.
        QTest::newRow("exactly two thirds")
            << "two_thirds" << QStringList{"2", "1", "9"} << QList<int>{4, 2, 9} << "passed";
        // 3 yes of 5 is 60 percent: it would pass by simple majority but falls short of two
        // thirds.
        QTest::newRow("short of two thirds")
            << "two_thirds" << QStringList{"1", "1", "0"} << QList<int>{3, 2, 0} << "failed";
    }

    void motionResultFromVotesProxiesAndHands()
    {
        QFETCH(QString, majority);
        QFETCH(QStringList, hands);
        QFETCH(QList<int>, totals);
        QFETCH(QString, result);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        // A quorum of one lets Amina alone open the way to voting, and a limit of 2 lets her hold
        // both proxies.
        freshMeeting(chair, QStringLiteral("count"), QStringLiteral("1"), QStringLiteral("2"));
        Person amina(sandbox.baseUrl(), QStringLiteral("amina@example.com"));
        // She has to be present before the proxies are given, because an absent member is refused
        // as a holder.
        QVERIFY(settle(amina.api.form(QStringLiteral("voter/meeting"),
                                      memberPost(amina.get(QStringLiteral("my_meeting")), "check_in")))
                    .ok());
        QJsonObject state = chair.state();
        chair.must(fieldsOf("do=add_proxy&giver_id={Juma Komba}&holder_id={Amina Juma}", state));
        chair.must(fieldsOf("do=add_proxy&giver_id={Rehema Ngowi}&holder_id={Amina Juma}", state));
        QCOMPARE(chair.must({{"do", "add_motion"}, {"title", "Bajeti 2027"}, {"details", ""}, {"majority", majority}}),
                 QStringLiteral("Motion #1 added."));
        // A new read is needed: the snapshot in "state" is older than the motion, so "{draft}"
        // would not be found in it.
        QCOMPARE(chair.must(fieldsOf("do=open_motion&motion_id={draft}", chair.state())),
                 QStringLiteral("Voting on motion #1 is open."));

        // Read after voting opened, so that memberPost finds the motion's id under "current". All
        // three votes below are built from this one answer.
        QJsonObject mine = amina.get(QStringLiteral("my_meeting"));
        QCOMPARE(mine.value("current").toObject().value("title").toString(), QStringLiteral("Bajeti 2027"));
        QCOMPARE(mine.value("proxies").toArray().size(), 2);
        // Ids of those she votes for, by name; memberPost needs them to tell a proxy vote from her
        // own.
        QHash<QString, qint64> represented;
        for (const QJsonValue &p : mine.value("proxies").toArray())
            represented.insert(p.toObject().value("name").toString(), p.toObject().value("id").toInteger());
        const QString voterPath = QStringLiteral("voter/meeting");
        QVERIFY(settle(amina.api.form(voterPath, memberPost(mine, "vote", "yes"))).ok());
        QVERIFY(
            settle(amina.api.form(voterPath, memberPost(mine, "vote", "yes", represented.value("Juma Komba")))).ok());
        QVERIFY(
            settle(amina.api.form(voterPath, memberPost(mine, "vote", "no", represented.value("Rehema Ngowi")))).ok());
        // Three votes from one person: her own and one for each proxy. The totals stay hidden
        // until the motion is closed.
        QJsonObject current = chair.state().value("current").toObject();
        QCOMPARE(current.value("voted").toInt(), 3);
        QVERIFY(!current.contains("yes"));

        state = chair.state();
        // The hands travel with the closing itself, so they are counted in the same change that
        // fixes the result.
        Params close = fieldsOf("do=close_motion&motion_id={open}", state);
        close.append({"hand_yes", hands[0]});
        close.append({"hand_no", hands[1]});
        close.append({"hand_abstain", hands[2]});
        // The flash uses words of its own: a "failed" result reads "did not pass" there.
        const QString verdict =
            result == QLatin1String("passed") ? QStringLiteral("passed") : QStringLiteral("did not pass");
        QCOMPARE(chair.must(close), QStringLiteral("Motion #1 %1: %2 yes, %3 no, %4 abstaining.")
                                        .arg(verdict)
                                        .arg(totals[0])
                                        .arg(totals[1])
                                        .arg(totals[2]));
        // A closed motion stays under "current", now with its totals; the open one had none.
        current = chair.state().value("current").toObject();
        QCOMPARE(current.value("status").toString(), QStringLiteral("closed"));
        QCOMPARE(current.value("result").toString(), result);
        QCOMPARE(
            (QList<int>{current.value("yes").toInt(), current.value("no").toInt(), current.value("abstain").toInt()}),
            totals);
        // The list of motions has to agree with "current" on the result.
        QCOMPARE(motionNumbered(chair.state(), 1).value("result").toString(), result);
        // The member sees the same totals, hands included.
        const QJsonObject seen = amina.get(QStringLiteral("my_meeting")).value("current").toObject();
        QCOMPARE((QList<int>{seen.value("yes").toInt(), seen.value("no").toInt(), seen.value("abstain").toInt()}),
                 totals);
        QCOMPARE(seen.value("result").toString(), result);
    }

    void proxiesWithinTheLimit()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        // Five are needed and at most four get represented below: proxies can be given without a
        // quorum.
        freshMeeting(chair, QStringLiteral("count"), QStringLiteral("5"), QStringLiteral("2"));
        QJsonObject state = chair.state();
        QCOMPARE(state.value("meeting").toObject().value("proxy_max").toInt(), 2);
        chair.must(fieldsOf("do=mark_present&member_id={Baraka Mushi}", state));
        // Returns the whole outcome, since some calls have to succeed and others be refused. It
        // captures "state" by reference and so uses the newer snapshot once that is read again;
        // the snapshot serves only to turn names into ids.
        auto give = [&](const char *giver) {
            return chair.act(fieldsOf(
                QStringLiteral("do=add_proxy&giver_id={%1}&holder_id={Baraka Mushi}").arg(QLatin1String(giver)),
                state));
        };
        QCOMPARE(give("Juma Komba").value, QStringLiteral("Baraka Mushi now votes for Juma Komba."));
        QVERIFY(give("Rehema Ngowi").ok());
        QCOMPARE(give("Amina Juma").message(),
                 QStringLiteral("Baraka Mushi already holds as many proxies as one member may (2)."));
        QCOMPARE(chair.must({{"do", "proxy_max"}, {"proxy_max", "3"}}),
                 QStringLiteral("Each member present may now hold up to 3 proxies."));
        QVERIFY(give("Amina Juma").ok());
        // Baraka himself and the three he votes for.
        QCOMPARE(chair.state().value("quorum").toObject().value("represented").toInt(), 4);

        // Proxies off: those recorded stay and count, no new one is taken.
        QCOMPARE(chair.must({{"do", "proxy_max"}, {"proxy_max", "0"}}), QStringLiteral("Proxies are now off."));
        state = chair.state();
        QCOMPARE(state.value("meeting").toObject().value("proxy_max").toInt(), 0);
        // Turning proxies off affects new ones only. The three already given remain, although the
        // limit is now 0.
        QCOMPARE(state.value("proxies").toArray().size(), 3);
        QCOMPARE(give("Shabani Lema").message(), QStringLiteral("Proxies are off for this meeting."));
        QCOMPARE(chair.must(fieldsOf("do=remove_proxy&giver_id={Rehema Ngowi}", state)),
                 QStringLiteral("The proxy of Rehema Ngowi has ended."));
        // A giver who comes in person ends the proxy.
        QCOMPARE(chair.must(fieldsOf("do=mark_present&member_id={Amina Juma}", state)),
                 QStringLiteral("Amina Juma is marked present. The proxy held by Baraka Mushi has ended."));
        state = chair.state();
        // Of three, Rehema's was removed by the chair and Amina's ended when she came, which
        // leaves Juma's.
        QCOMPARE(state.value("proxies").toArray().size(), 1);
        QCOMPARE(state.value("proxies").toArray().at(0).toObject().value("giver").toString(),
                 QStringLiteral("Juma Komba"));
        // Baraka and Amina in person, and Juma through Baraka. Amina's arrival changed nothing in
        // the sum by itself: she was represented before and is present now.
        QCOMPARE(state.value("quorum").toObject().value("represented").toInt(), 3);
    }

    void deletingAndEndingWithMinutes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        Chair chair(sandbox.baseUrl(), QStringLiteral("mussa@example.com"));
        QJsonObject state = chair.state();
        // The motion's number is free again afterwards: the next one added becomes #3, not #4.
        QCOMPARE(chair.must(fieldsOf("do=delete_motion&motion_id={draft}", state)),
                 QStringLiteral("Motion #3 deleted."));
        QCOMPARE(chair.must({{"do", "add_motion"},
                             {"title", "  Ada  ya   mwaka  "},
                             {"details", " Shilingi 20,000 "},
                             {"majority", "two_thirds"}}),
                 QStringLiteral("Motion #3 added."));
        state = chair.state();
        // Runs of spaces inside the title are reduced to one and its ends trimmed; the details
        // lose the spaces around them.
        QCOMPARE(motionNumbered(state, 3).value("title").toString(), QStringLiteral("Ada ya mwaka"));
        QCOMPARE(motionNumbered(state, 3).value("details").toString(), QStringLiteral("Shilingi 20,000"));

        // Ending closes the open motion (its result recorded) and leaves the member no meeting.
        QCOMPARE(chair.must({{"do", "end"}}), QStringLiteral("The meeting has ended. Its minutes are ready."));
        state = chair.state();
        QVERIFY(state.value("meeting").isNull());
        QVERIFY(state.value("quorum").isNull());
        const QJsonArray past = state.value("past").toArray();
        // The list was empty while the meeting ran, so this single entry is the one just ended.
        QCOMPARE(past.size(), 1);
        const QJsonObject ended = past.at(0).toObject();
        QCOMPARE(ended.value("title").toString(), seededTitle);
        // People present in person; the proxy that counted toward the quorum is not in this
        // figure.
        QCOMPARE(ended.value("present").toInt(), 10);
        QCOMPARE(ended.value("total").toInt(), 25);
        QVERIFY(!ended.value("started_at").toString().isEmpty());
        Person amina(sandbox.baseUrl(), QStringLiteral("amina@example.com"));
        QVERIFY(amina.get(QStringLiteral("my_meeting")).value("meeting").isNull());

        // The id comes from the list of past meetings, as the running meeting's object is gone by
        // now.
        const QString minutesPath = QStringLiteral("admin/meeting?pdf=%1").arg(ended.value("id").toInteger());
        const auto minutes = openLoggedIn(chair.api, minutesPath);
        QCOMPARE(minutes.first, 200);
        // Covers headings, both sides of the roll call and the motions, among them the one added
        // above that was never opened. The text itself is the failure message, so a missing one is
        // named in the log.
        for (const char *text : {"Minutes of the meeting", "Mkutano Mkuu wa Mwaka 2025", "Present (10 of 25)",
                                 "Not present (15)", "Baraka Mushi", "Juma Komba", "Kupitisha bajeti ya mwaka 2026",
                                 "Ada ya mwaka", "Shilingi 20,000", "Two thirds (2/3)", "Passed", "Not open yet"})
            QVERIFY2(minutes.second.contains(QLatin1String(text)), text);
        // The budget motion had 4 yes and 1 no by phone when the meeting ended.
        QVERIFY(minutes.second.contains(QLatin1String("<td>4</td><td>1</td><td>0</td><td>0 / 0 / 0</td>")));

        // Another organizer, an unknown or a running meeting: no minutes.
        Chair neema(sandbox.baseUrl(), QStringLiteral("neema@example.com"));
        // The same link for an organizer of another room: she is signed in, so the 404 is about
        // whose meeting it is, and the page may not show any name from it.
        const auto foreign = openLoggedIn(neema.api, minutesPath);
        QCOMPARE(foreign.first, 404);
        QVERIFY(foreign.second.contains(QLatin1String("These minutes do not exist.")));
        QVERIFY(!foreign.second.contains(QLatin1String("Baraka Mushi")));
        // That organizer's own ended meeting, from before minutes were kept, has minutes made from its records.
        const qint64 own = neema.state().value("past").toArray().at(0).toObject().value("id").toInteger();
        // With her own id the same account does get a page, which shows that the refusal above was
        // not about the account.
        const auto ownMinutes = openLoggedIn(neema.api, QStringLiteral("admin/meeting?pdf=%1").arg(own));
        QCOMPARE(ownMinutes.first, 200);
        QVERIFY(ownMinutes.second.contains(QLatin1String("Mkutano wa uchaguzi")));
        chair.must(
            {{"do", "start"}, {"title", "Kikao"}, {"quorum_type", "count"}, {"quorum_value", "2"}, {"proxy_max", "1"}});
        // The new meeting belongs to the chair who asks, so being unfinished is the reason for the
        // 404.
        const qint64 running = chair.state().value("meeting").toObject().value("id").toInteger();
        QCOMPARE(openLoggedIn(chair.api, QStringLiteral("admin/meeting?pdf=%1").arg(running)).first, 404);
        // An id that is not a number is answered like an unknown one, not with a server error.
        QCOMPARE(openLoggedIn(chair.api, QStringLiteral("admin/meeting?pdf=x")).first, 404);
    }
};

// Runs the tests with an event loop but without a display; the network replies waited for above
// need that loop. The .moc include below is required because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSandboxMeetingAdmin)
#include "tst_sandbox_meeting_admin.moc"
