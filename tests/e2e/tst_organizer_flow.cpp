// The organizer's dashboard against the stand-in service: an organizer of each kind of room sees the
// counters the service holds, and they follow a ballot sent meanwhile; a tool that is a page of the site
// opens through a one-time link that signs the browser in; a tool with a screen of the program's own
// opens it, and either way the dashboard loads again; an organizer without a room is offered to create one.
#include "page_harness.h"
#include "sandbox_process.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"
#include "ui/organizer_screens/organizer_home.h"
#include "ui/voter_screens/voter_home.h"
#include "wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/OrganizerHomePage.qml");

// The organizer's dashboard in a window, signed in to the sandbox in English.
struct Dashboard
{
    PageHarness h;
    OrganizerHome *screen = nullptr;

    Dashboard(const QUrl &base, const QString &identifier)
    {
        h.fakes.store.values.insert(QStringLiteral("lang"), QStringLiteral("en"));
        h.state = std::make_unique<AppState>(base, h.fakes.platform());
        await(h.state->start());
        await(h.state->login(identifier, QStringLiteral("kura1234")));
        if (!h.open(pageUrl, 420, 1600))
            qWarning("the dashboard did not open");
        screen = h.page() ? h.page()->property("screen").value<OrganizerHome *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 10000))
            qWarning("the dashboard did not load");
        // The tools' grid makes its tiles on the next frame.
        if (!PageHarness::waitSettled(h.window.get()))
            qWarning("the dashboard did not settle");
    }

    QStringList counters() const
    {
        QStringList out;
        for (QQuickItem *stat : h.all(QStringLiteral("stat")))
            out << PageHarness::accessibleName(stat);
        return out;
    }
};

// The counters as the service counts them, asked for in a session of its own.
QJsonObject numbersOf(const QUrl &base, const QString &identifier)
{
    KelvoraApi api(base);
    if (!logIn(api, identifier).ok())
        qWarning("the organizer did not log in");
    return settle(api.get(QStringLiteral("dashboard"))).value.value("numbers").toObject();
}

QStringList expected(const QJsonObject &numbers, const QStringList &labels)
{
    const QStringList fields{"members", "registered", "voted", "positions", "candidates", "pending_nominees"};
    QStringList out;
    for (int i = 0; i < fields.size(); ++i)
        out << labels.at(i) + QStringLiteral(": ") + formats::fmtNum(numbers.value(fields.at(i)).toDouble());
    return out;
}

} // namespace

class TestOrganizerFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    void publicRoomCounters()
    {
        const QString sara = QStringLiteral("sara@example.com");
        const QJsonObject numbers = numbersOf(m_sandbox->baseUrl(), sara);
        QVERIFY(numbers.value("voted").toDouble() > 0);
        Dashboard d(m_sandbox->baseUrl(), sara);
        QCOMPARE(PageHarness::accessibleName(d.h.find("roomName")), QStringLiteral("Tuzo za Muziki Tanzania 2025"));
        QCOMPARE(d.counters(), expected(numbers, {"Voters", "Registered", "Voted", "Categories", "Candidates",
                                                  "Waiting for approval"}));
        QVERIFY(PageHarness::shown(d.h.find("shareRoom")));
        QTRY_VERIFY(d.h.find("tool_tickets"));
    }

    // A member's ballot is counted once the dashboard loads again.
    void membersRoomCountersFollowABallot()
    {
        const QString mussa = QStringLiteral("mussa@example.com");
        const QJsonObject before = numbersOf(m_sandbox->baseUrl(), mussa);
        Dashboard d(m_sandbox->baseUrl(), mussa);
        const QStringList labels{"Members", "Registered", "Voted", "Positions", "Candidates", "Waiting for approval"};
        QCOMPARE(d.counters(), expected(before, labels));
        QVERIFY(!PageHarness::shown(d.h.find("shareRoom")));

        FakePlatform fakes;
        AppState amina(m_sandbox->baseUrl(), fakes.platform());
        amina.api().setLang(QStringLiteral("en"));
        await(amina.start());
        await(amina.login(QStringLiteral("0712345678"), QStringLiteral("kura1234")));
        VoterHome ballot;
        ballot.setState(&amina);
        ballot.loader()->begin();
        QVERIFY(QTest::qWaitFor([&] { return ballot.loader()->hasResult(); }, 10000));
        for (const QVariant &p : ballot.ballot().value("positions").toList()) {
            const QVariantMap position = p.toMap();
            ballot.choose(position.value("id").toLongLong(),
                          position.value("candidates").toList().first().toMap().value("id").toLongLong());
        }
        await(ballot.send());

        QJsonObject after = before;
        after.insert("voted", before.value("voted").toDouble() + 1);
        QCOMPARE(numbersOf(m_sandbox->baseUrl(), mussa), after);
        d.screen->reload();
        QVERIFY(QTest::qWaitFor([&] { return d.counters() == expected(after, labels); }, 10000));
    }

    // A site page opens through a one-time link that signs the browser in; the results open the
    // program's own screen. Both load the dashboard again.
    void toolsOpen()
    {
        Dashboard d(m_sandbox->baseUrl(), QStringLiteral("mussa@example.com"));
        const int loads = m_sandbox->requestCount(QStringLiteral("dashboard"));

        d.h.click(d.h.find("tool_reports"));
        QVERIFY(QTest::qWaitFor([&] { return !d.h.fakes.urls.opened.isEmpty(); }, 10000));
        QCOMPARE(m_sandbox->requestCount(QStringLiteral("web")), 1);
        const QUrl link = d.h.fakes.urls.opened.first();
        QVERIFY2(link.toString().startsWith(m_sandbox->baseUrl().toString() + QStringLiteral("web/open?t=")),
                 qPrintable(link.toString()));
        QVERIFY(
            QTest::qWaitFor([&] { return m_sandbox->requestCount(QStringLiteral("dashboard")) == loads + 1; }, 10000));

        // The browser's side: the link signs in and leads to the tool's page.
        QNetworkAccessManager browser;
        QNetworkRequest request(link);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(browser.get(request));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QVERIFY2(
            reply->header(QNetworkRequest::LocationHeader).toUrl().path().endsWith(QStringLiteral("admin/reports")),
            qPrintable(reply->header(QNetworkRequest::LocationHeader).toString()));

        const int depth = d.h.depth();
        d.h.click(d.h.find("tool_results"));
        QVERIFY(QTest::qWaitFor([&] { return d.h.depth() == depth + 1; }, 5000));
        QCOMPARE(d.h.top()->objectName(), QStringLiteral("ResultsScreenPage"));
        QVERIFY(d.h.settled());
        d.h.back();
        QVERIFY(
            QTest::qWaitFor([&] { return m_sandbox->requestCount(QStringLiteral("dashboard")) == loads + 2; }, 10000));
    }

    void organizerWithoutARoom()
    {
        Dashboard d(m_sandbox->baseUrl(), QStringLiteral("joseph@example.com"));
        QVERIFY(PageHarness::shown(d.h.find("noRoom")));
        QVERIFY(d.h.visibleTexts().contains(QStringLiteral("You have no voting room yet.")));
        QVERIFY(d.h.all("stat").isEmpty());
    }
};

QTEST_MAIN(TestOrganizerFlow)
#include "tst_organizer_flow.moc"
