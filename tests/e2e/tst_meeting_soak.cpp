// Long use against the stand-in service: the member's and the chair's meeting pages left open for a long
// meeting's worth of polls (the poll interval shortened), and every page the shell opens, opened and closed again and
// again. Memory after the warm-up stays within 10 MB, the number of live QObjects stays level, and
// nothing of a closed page lives on: no timer, no request still under way.
//
// The suite runs a short form, which checks the objects and what outlives a page; memory is judged at full
// length. KELVORA_SOAK=full runs the length of a two-hour meeting (1,800 polls of 4 s for the member, 1,440
// of 5 s for the chair) and 500 openings of each page; scripts/soak does that and prints the figures.
#include "page_harness.h"
#include "sandbox_process.h"
#include "ui/member_meeting_screen/member_meeting_screen.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTimer>

#include <mutex>
#include <unordered_set>

#include <unistd.h>

// Qt's hooks for tools that follow objects (declared in Qt's private qhooks_p.h, which Debian does not
// ship; the layout is fixed: entry 3 is called from every QObject's constructor, entry 4 from its
// destructor).
extern quintptr Q_DECL_IMPORT qtHookData[];

namespace {

constexpr int addObjectHook = 3;
constexpr int removeObjectHook = 4;
using ObjectHook = void (*)(QObject *);

// Every live QObject of the process, as the hooks report them.
class Census
{
public:
    static void install()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            s_nextAdd = reinterpret_cast<ObjectHook>(qtHookData[addObjectHook]);
            s_nextRemove = reinterpret_cast<ObjectHook>(qtHookData[removeObjectHook]);
            qtHookData[addObjectHook] = reinterpret_cast<quintptr>(&added);
            qtHookData[removeObjectHook] = reinterpret_cast<quintptr>(&removed);
        });
    }

    static qsizetype live()
    {
        std::lock_guard lock(s_mutex);
        return qsizetype(s_live.size());
    }

    // The live timers of the interface thread (a screen's poll, a notice's lifetime). Those of the QML
    // engine's network access are left out: a picture that a page asked for is fetched to the end into
    // Qt's shared picture cache, whoever still shows it (a leak there shows in the object count).
    static int timers()
    {
        return count([](QObject *object) {
            if (!qobject_cast<QTimer *>(object))
                return false;
            for (QObject *owner = object->parent(); owner; owner = owner->parent()) {
                if (owner->inherits("QNetworkAccessManager"))
                    return false;
            }
            return true;
        });
    }

    // The live timers of the interface thread, each with its owners' classes, for telling whose they are.
    static QStringList timerOwners()
    {
        std::lock_guard lock(s_mutex);
        QStringList out;
        for (QObject *object : s_live) {
            if (object->thread() != qApp->thread() || !qobject_cast<QTimer *>(object))
                continue;
            QStringList chain;
            for (QObject *o = object; o; o = o->parent())
                chain.append(QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName());
            out.append(chain.join(QStringLiteral(" < ")));
        }
        return out;
    }

    // The service client's connections, busy or idle (each carries one exchange at a time).
    static int connections()
    {
        return count(
            [](QObject *object) { return qstrcmp(object->metaObject()->className(), "http_detail::Link") == 0; });
    }

    // The live objects of the interface thread by class, for telling what grew.
    static QMap<QByteArray, int> classes()
    {
        std::lock_guard lock(s_mutex);
        QMap<QByteArray, int> out;
        for (QObject *object : s_live) {
            if (object->thread() == qApp->thread())
                ++out[object->metaObject()->className()];
        }
        return out;
    }

private:
    template<typename Test> static int count(Test test)
    {
        std::lock_guard lock(s_mutex);
        int n = 0;
        for (QObject *object : s_live) {
            if (object->thread() == qApp->thread() && test(object))
                ++n;
        }
        return n;
    }

    static void added(QObject *object)
    {
        {
            std::lock_guard lock(s_mutex);
            s_live.insert(object);
        }
        if (s_nextAdd)
            s_nextAdd(object);
    }
    static void removed(QObject *object)
    {
        {
            std::lock_guard lock(s_mutex);
            s_live.erase(object);
        }
        if (s_nextRemove)
            s_nextRemove(object);
    }

    static inline std::mutex s_mutex;
    static inline std::unordered_set<QObject *> s_live;
    static inline ObjectHook s_nextAdd = nullptr;
    static inline ObjectHook s_nextRemove = nullptr;
};

// The process's resident memory, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Requests of the session still under way: connections that are not idle.
int requestsUnderway(AppState &state)
{
    return Census::connections() - int(state.api().idleConnections());
}

// Waits until the session has no connection left, busy or idle (an idle one closes after the client's
// idle time): what then remains of the client's timers is its own, not a page's.
bool clientAtRest()
{
    return QTest::qWaitFor([] { return Census::connections() == 0; }, 10000);
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

bool full()
{
    return qEnvironmentVariable("KELVORA_SOAK") == QLatin1String("full");
}

// How many times: the full length, the short form, or as KELVORA_SOAK_<NAME> says.
int length(const char *name, int fullLength, int shortLength)
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue(QByteArray("KELVORA_SOAK_") + name, &ok);
    return ok && given > 0 ? given : full() ? fullLength : shortLength;
}

// Objects that are gone once the event loop has run: deferred deletions, and what they release; with an
// engine, also what its garbage collector would free (a page's contexts wait for it).
void flush(QQmlEngine *engine = nullptr)
{
    if (engine)
        engine->collectGarbage();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QVariant evaluate(QObject *scope, const QString &script)
{
    QQmlExpression expression(qmlContext(scope), scope, script);
    const QVariant result = expression.evaluate();
    if (expression.hasError())
        qWarning().noquote() << expression.error().toString();
    return result;
}

// A harness of the page tests whose session talks to the sandbox, signed in when given an identifier,
// showing its blank first page. Its connections close `idleMs` after their request, so that a closed page
// can be seen at rest soon.
bool joinSandbox(PageHarness &h, SandboxProcess &sandbox, const QString &identifier, int idleMs = 20)
{
    if (!sandbox.isReady()) {
        qWarning().noquote() << sandbox.errorString();
        return false;
    }
    h.fakes.store.values.insert(QStringLiteral("lang"), QStringLiteral("en"));
    h.state = std::make_unique<AppState>(sandbox.baseUrl(), h.fakes.platform());
    h.state->api().setIdleTimeout(idleMs);
    await(h.state->start());
    if (!identifier.isEmpty())
        await(h.state->login(identifier, QStringLiteral("kura1234")));
    if (!h.state->ready() || !h.open(QStringLiteral("qrc:/Kelvora/ui/shell/GuestPage.qml")))
        return false;
    evaluate(h.window.get(), QStringLiteral("stack.pop(null, StackView.Immediate)"));
    return h.depth() == 1;
}

// Pushes a page on the harness's stack, waits until it has loaded and settled; the page or null.
QQuickItem *push(PageHarness &h, const QString &url, const QVariantMap &properties = {})
{
    h.window->setProperty("pageUrl", QUrl(url));
    h.window->setProperty("pageProperties", properties);
    evaluate(h.window.get(), QStringLiteral("stack.push(pageUrl, pageProperties, StackView.Immediate)"));
    if (h.depth() != 2 || !PageHarness::waitSettled(h.window.get()))
        return nullptr;
    return h.top();
}

// Closes the top page as the back button does, and lets its deletion run.
void pop(PageHarness &h)
{
    evaluate(h.window.get(), QStringLiteral("stack.pop(StackView.Immediate)"));
    flush();
}

struct Figures
{
    qint64 memoryBefore = 0, memoryAfter = 0;
    qsizetype objectsBefore = 0, objectsAfter = 0;
    QMap<QByteArray, int> classesBefore;

    void before()
    {
        memoryBefore = residentBytes();
        objectsBefore = Census::live();
        classesBefore = Census::classes();
    }
    void after()
    {
        memoryAfter = residentBytes();
        objectsAfter = Census::live();
    }
    // The classes whose live objects changed in number since `before`.
    QString changes() const
    {
        const QMap<QByteArray, int> now = Census::classes();
        QStringList out;
        QMap<QByteArray, int> all = classesBefore;
        all.insert(now);
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const int delta = now.value(it.key()) - classesBefore.value(it.key());
            if (delta != 0)
                out.append(
                    QStringLiteral("%1 %2%3").arg(QString::fromLatin1(it.key()), delta > 0 ? "+" : "").arg(delta));
        }
        return out.join(QStringLiteral(", "));
    }
};

// A page the shell opens, with the properties it is opened with.
struct Page
{
    QString name;
    QString url;
    QVariantMap properties;
};

// What may change of the live QObjects over a run however long: a few lazily made, once.
constexpr qsizetype objectSlack = 30;
constexpr qint64 memorySlack = 10 * 1024 * 1024;

} // namespace

class TestMeetingSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Census::install(); }

    void meetingLeftOpen()
    {
        SandboxProcess sandbox;
        PageHarness h;
        // At full length the connections are kept as the program keeps them.
        QVERIFY(joinSandbox(h, sandbox, QStringLiteral("0712345678"), full() ? 3000 : 20));
        QVERIFY(clientAtRest());
        const int timersBefore = Census::timers();

        // 1,800 polls of 4 s are two hours.
        const int polls = length("POLLS", 1800, 80);
        const int warmUp = qMax(30, polls / 10);
        QQuickItem *page = push(h, QStringLiteral("qrc:/Kelvora/ui/member_meeting_screen/MemberMeetingScreenPage.qml"));
        QVERIFY(page);
        QPointer<MemberMeetingScreen> screen = page->property("screen").value<MemberMeetingScreen *>();
        QVERIFY(screen && screen->hasData());
        QVERIFY(screen->view().value("hasMeeting").toBool());
        screen->setPollInterval(5);

        int done = 0;
        connect(screen->loader(), &Loader::finished, this, [&done] { ++done; });
        Figures f;
        QElapsedTimer clock;
        clock.start();
        // During the warm-up the member takes part: checks in, votes, and votes for a member whose proxy
        // she holds, so that the page shows all it shows in a meeting; then it only follows the service.
        const QList<QPair<int, std::function<void()>>> steps = {
            {warmUp / 4, [&] { screen->checkIn(); }},
            {warmUp / 2,
             [&] {
                 QTest::qWaitFor([&] { return !screen->busy() && screen->view().value("present").toBool(); }, 10000);
                 screen->askVote(QStringLiteral("yes"));
                 screen->confirmVote();
             }},
            {3 * warmUp / 4,
             [&] {
                 QTest::qWaitFor([&] { return !screen->busy(); }, 10000);
                 const QVariantList proxies = screen->view().value("motion").toMap().value("proxies").toList();
                 if (!proxies.isEmpty()) {
                     screen->askProxyVote(proxies.first().toMap().value("id").toString(), QStringLiteral("no"));
                     screen->confirmVote();
                 }
             }},
        };
        int step = 0;
        while (done < polls) {
            const int before = done;
            QVERIFY2(QTest::qWaitFor([&] { return done > before; }, 10000), "the polls stopped");
            if (step < steps.size() && done >= steps[step].first)
                steps[step++].second();
            if (f.objectsBefore == 0 && done >= warmUp) {
                flush(h.engine.get());
                f.before();
            }
        }
        flush(h.engine.get());
        f.after();
        const qint64 ms = clock.elapsed();
        QVERIFY(screen->view().value("present").toBool());
        QCOMPARE(screen->view().value("motion").toMap().value("shows").toString(), QStringLiteral("voted"));

        qInfo("meeting soak: %d polls in %.1f s; memory %.1f MB after the warm-up, %.1f MB at the end; "
              "live QObjects %lld after the warm-up, %lld at the end",
              done, double(ms) / 1000.0, mb(f.memoryBefore), mb(f.memoryAfter), qlonglong(f.objectsBefore),
              qlonglong(f.objectsAfter));
        if (full())
            QVERIFY2(f.memoryAfter - f.memoryBefore < memorySlack, "memory grew during the meeting");
        QVERIFY2(f.objectsAfter - f.objectsBefore <= objectSlack, qPrintable(f.changes()));

        // Closed: the screen, its poll and its requests are gone.
        pop(h);
        QVERIFY(!screen);
        QTRY_COMPARE(requestsUnderway(*h.state), 0);
        QVERIFY(clientAtRest());
        QVERIFY2(QTest::qWaitFor([&] { return Census::timers() == timersBefore; }, 5000),
                 qPrintable(Census::timerOwners().join(QStringLiteral("; "))));
    }

    // The chair's meeting screen left open for a meeting of two hours at its 5 s poll: the chair marks a
    // member present, closes the open motion with hands counted, adds a motion and opens it during the
    // warm-up; then the screen only follows the service, whose answer carries the whole roll call.
    void chairsMeetingLeftOpen()
    {
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox, QStringLiteral("mussa@example.com"), full() ? 3000 : 20));
        QVERIFY(clientAtRest());
        const int timersBefore = Census::timers();

        // 1,440 polls of 5 s are two hours.
        const int polls = length("CHAIR_POLLS", 1440, 80);
        const int warmUp = qMax(30, polls / 10);
        QQuickItem *page = push(h, QStringLiteral("qrc:/Kelvora/ui/organizer_screens/meeting/MeetingScreenPage.qml"));
        QVERIFY(page);
        QPointer<MeetingScreen> screen = page->property("screen").value<MeetingScreen *>();
        QVERIFY(screen && screen->live());
        screen->setPollInterval(5);

        int done = 0;
        connect(screen->loader(), &Loader::finished, this, [&done] { ++done; });
        Figures f;
        QElapsedTimer clock;
        clock.start();
        const auto absentId = [&](const QString &name) {
            for (const QJsonValue &m : screen->answer().value("absent_list").toArray()) {
                if (m.toObject().value("name").toString() == name)
                    return m.toObject().value("id").toInteger();
            }
            return qint64(0);
        };
        const auto motionId = [&](const char *status) {
            QString id;
            for (const QJsonValue &m : screen->answer().value("motions").toArray()) {
                if (m.toObject().value("status").toString() == QLatin1String(status))
                    id = QString::number(m.toObject().value("id").toInteger());
            }
            return id;
        };
        const auto settled = [&] { QTest::qWaitFor([&] { return !screen->busy(); }, 10000); };
        // Amina, present, brings her two proxies: the quorum is met and a motion can be opened.
        const QList<QPair<int, std::function<void()>>> steps = {
            {warmUp / 5,
             [&] { screen->act(meeting_rules::markPresent(absentId(QStringLiteral("Amina Juma")), true)); }},
            {2 * warmUp / 5,
             [&] {
                 settled();
                 screen->closeMotion(motionId("open"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"));
             }},
            {3 * warmUp / 5,
             [&] {
                 settled();
                 screen->addMotion(QStringLiteral("Kupitisha ripoti ya mkaguzi"), QString(), QStringLiteral("simple"));
             }},
            {4 * warmUp / 5,
             [&] {
                 settled();
                 screen->openMotion(motionId("draft"));
             }},
        };
        int step = 0;
        while (done < polls) {
            const int before = done;
            QVERIFY2(QTest::qWaitFor([&] { return done > before; }, 10000), "the polls stopped");
            if (step < steps.size() && done >= steps[step].first)
                steps[step++].second();
            if (f.objectsBefore == 0 && done >= warmUp) {
                flush(h.engine.get());
                f.before();
            }
        }
        flush(h.engine.get());
        f.after();
        const qint64 ms = clock.elapsed();
        // The motion opened in the warm-up is the one on the floor; the two before it are closed.
        const QJsonObject current = screen->answer().value("current").toObject();
        QCOMPARE(current.value("title").toString(), QStringLiteral("Kupitisha ripoti ya mkaguzi"));
        QCOMPARE(current.value("status").toString(), QStringLiteral("open"));
        QCOMPARE(screen->answer().value("quorum").toObject().value("present").toInt(), 11);

        qInfo("chair's meeting soak: %d polls in %.1f s; memory %.1f MB after the warm-up, %.1f MB at the end; "
              "live QObjects %lld after the warm-up, %lld at the end",
              done, double(ms) / 1000.0, mb(f.memoryBefore), mb(f.memoryAfter), qlonglong(f.objectsBefore),
              qlonglong(f.objectsAfter));
        if (full())
            QVERIFY2(f.memoryAfter - f.memoryBefore < memorySlack, "memory grew during the meeting");
        QVERIFY2(f.objectsAfter - f.objectsBefore <= objectSlack, qPrintable(f.changes()));

        // Closed: the screen, its poll and its requests are gone.
        pop(h);
        QVERIFY(!screen);
        QTRY_COMPARE(requestsUnderway(*h.state), 0);
        QVERIFY(clientAtRest());
        QVERIFY2(QTest::qWaitFor([&] { return Census::timers() == timersBefore; }, 5000),
                 qPrintable(Census::timerOwners().join(QStringLiteral("; "))));
    }

    // On a slow line every answer takes longer than the poll interval: the screen still shows them, one
    // poll at a time, instead of piling up requests whose answers the next one makes it drop.
    void slowLineStillShowsTheMeeting()
    {
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox, QStringLiteral("0712345678")));
        QQuickItem *page = push(h, QStringLiteral("qrc:/Kelvora/ui/member_meeting_screen/MemberMeetingScreenPage.qml"));
        QVERIFY(page);
        auto *screen = page->property("screen").value<MemberMeetingScreen *>();
        QVERIFY(screen->hasData() && !screen->view().value("present").toBool());

        // Another device of the member checks in meanwhile; this screen must come to show it.
        KelvoraApi other(sandbox.baseUrl());
        QVERIFY(logIn(other, QStringLiteral("0712345678")).ok());
        const QString csrf = settle(other.get(QStringLiteral("me"))).value.value("csrf").toString();
        QVERIFY(
            settle(other.form(QStringLiteral("voter/meeting"), {{QStringLiteral("action"), QStringLiteral("check_in")},
                                                                {QStringLiteral("csrf_token"), csrf}}))
                .ok());

        QVERIFY(sandbox.injectFault({{"match", "my_meeting"}, {"delay_ms", 300}, {"count", 1000}})
                    .value("success")
                    .toBool());
        sandbox.clearRequests();
        QSignalSpy shown(screen->loader(), &Loader::finished);
        screen->setPollInterval(60);
        QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 3, 10000);
        QVERIFY(screen->view().value("present").toBool());
        // One poll at a time (the one sent when the last answer came may still be on its way).
        QVERIFY2(sandbox.requests(QStringLiteral("my_meeting")).size() <= shown.count() + 1,
                 qPrintable(QStringLiteral("%1 polls sent for %2 answers shown")
                                .arg(sandbox.requests(QStringLiteral("my_meeting")).size())
                                .arg(shown.count())));
        screen->setPollInterval(600000);
        pop(h);
    }

    void everyPageOpenedAndClosed_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QList<Page>>("pages");
        const QString ui = QStringLiteral("qrc:/Kelvora/ui/");
        const auto page = [&](const char *name, const char *path, const QVariantMap &properties = {}) {
            return Page{QString::fromLatin1(name), ui + QLatin1String(path), properties};
        };
        QTest::newRow("guest")
            << QString()
            << QList<Page>{
                   page("home", "home_screen/HomePage.qml"),
                   page("awards", "awards_screens/AwardsScreenPage.qml"),
                   page("award", "awards_screens/AwardScreenPage.qml", {{"awardId", "@award"}}),
                   page("poster", "poster_screen/PosterScreenPage.qml",
                        {{"kind", "campaign"},
                         {"award", "Tuzo za Muziki Tanzania 2025"},
                         {"category", "Msanii Bora wa Kiume"},
                         {"name", "Juma Nature"},
                         {"link", "https://kura.example/vote/4CC1EF?n=N1"},
                         {"code", "4CC1EF"}}),
                   page("vote", "vote_screen/VoteScreenPage.qml"),
                   page("guest prompt", "shell/GuestPage.qml"),
                   page("super administrator", "shell/SuperAdminPage.qml"),
                   page("login", "auth_screens/LoginPage.qml"),
                   page("choose account", "auth_screens/ChooseAccountPage.qml",
                        {{"choices",
                          QVariantList{
                              QVariantMap{{"key", 7}, {"label", "Amina Juma"}, {"detail", "Chama"}, {"type", "voter"}},
                              QVariantMap{
                                  {"key", 8}, {"label", "Amina Juma"}, {"detail", "Ushirika"}, {"type", "admin"}}}}}),
                   page("create room", "create_room_screen/CreateRoomScreenPage.qml"),
               };
        QTest::newRow("member") << QStringLiteral("0712345678")
                                << QList<Page>{
                                       page("account", "account_screen/AccountPage.qml"),
                                       page("ballot", "voter_screens/VoterHomePage.qml"),
                                       page("meeting", "member_meeting_screen/MemberMeetingScreenPage.qml"),
                                       page("decision", "decision_screen/DecisionScreenPage.qml",
                                            {{"decisionId", "@decision"}}),
                                       page("results", "voter_screens/ResultsScreenPage.qml"),
                                   };
        QTest::newRow("organizer") << QStringLiteral("mussa@example.com")
                                   << QList<Page>{page("organizer home", "organizer_screens/OrganizerHomePage.qml")};
    }

    void everyPageOpenedAndClosed()
    {
        QFETCH(QString, account);
        QFETCH(QList<Page>, pages);
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox, account));
        KelvoraApi &api = h.state->api();
        const int times = length("TIMES", 500, 5);
        const int warmUp = qMax(2, times / 10);

        for (Page page : pages) {
            // An award that is voting, and a decision of the member's room, as the service numbers them.
            if (page.properties.value("awardId") == QLatin1String("@award")) {
                const QJsonObject found = await(api.get(QStringLiteral("find"), {{QStringLiteral("code"), "4CC1EF"}}));
                page.properties.insert("awardId", QString::number(found.value("id").toInteger()));
            }
            if (page.properties.value("decisionId") == QLatin1String("@decision")) {
                const QJsonObject ballot = await(api.get(QStringLiteral("ballot")));
                page.properties.insert(
                    "decisionId",
                    ballot.value("decisions").toArray().first().toObject().value("id").toVariant().toString());
            }
            QVERIFY(clientAtRest());
            const int timersBefore = Census::timers();
            Figures f;
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < times; ++i) {
                const QString what = QStringLiteral("%1, opening %2: ").arg(page.name).arg(i + 1);
                QPointer<QQuickItem> shown = push(h, page.url, page.properties);
                QVERIFY2(shown, qPrintable(what + QStringLiteral("the page did not settle")));
                pop(h);
                QVERIFY2(!shown, qPrintable(what + QStringLiteral("the closed page lives on")));
                // Nothing of it runs on: its requests end and its timers are gone (Qt's own may come and go
                // a moment later; one of the page's would stay).
                QVERIFY(QTest::qWaitFor([&] { return requestsUnderway(*h.state) == 0; }, 10000));
                QVERIFY(clientAtRest());
                QVERIFY2(QTest::qWaitFor([&] { return Census::timers() == timersBefore; }, 5000),
                         qPrintable(what + Census::timerOwners().join(QStringLiteral("; "))));
                if (i + 1 == warmUp) {
                    flush(h.engine.get());
                    f.before();
                }
            }
            // Pictures the pages asked for may still be on their way into Qt's picture cache (a page opened
            // and closed this fast outruns them); they are let to end before the count.
            QTest::qWaitFor(
                [&] {
                    flush(h.engine.get());
                    return Census::live() - f.objectsBefore <= objectSlack;
                },
                30000);
            f.after();
            qInfo("%s opened and closed %d times in %.1f s; memory %.1f MB after the warm-up, %.1f MB at the end; "
                  "live QObjects %lld after the warm-up, %lld at the end",
                  qPrintable(page.name), times, double(clock.elapsed()) / 1000.0, mb(f.memoryBefore), mb(f.memoryAfter),
                  qlonglong(f.objectsBefore), qlonglong(f.objectsAfter));
            // Memory settles over more than the short form's few openings (the allocator's pools, Qt's caches
            // of glyphs and pictures): it is judged at full length.
            if (full())
                QVERIFY2(f.memoryAfter - f.memoryBefore < memorySlack,
                         qPrintable(page.name + QStringLiteral(": memory grew")));
            QVERIFY2(f.objectsAfter - f.objectsBefore <= objectSlack,
                     qPrintable(page.name + QStringLiteral(": ") + f.changes()));
        }
    }
};

QTEST_MAIN(TestMeetingSoak)
#include "tst_meeting_soak.moc"
