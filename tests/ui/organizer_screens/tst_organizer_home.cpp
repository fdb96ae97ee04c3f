// The organizer's dashboard as the organizer sees it, offscreen, against a scripted service.
#include "page_harness.h"
#include "round_trip.h"

#include "ui/common/loader.h"
#include "ui/common/routes.h"
#include "ui/organizer_screens/organizer_home.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/OrganizerHomePage.qml");

// A canned answer from tests/support/data/organizer/.
QJsonObject fixture(const QString &name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/organizer/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

Reply json(const QJsonObject &answer)
{
    return Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

struct Dashboard
{
    PageHarness h;
    OrganizerHome *screen = nullptr;

    explicit Dashboard(const QJsonObject &answer, int width = 420, int height = 1400)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script(QStringLiteral("dashboard"), json(answer));
        h.server.script(QStringLiteral("web"),
                        Reply::json("{\"success\":true,\"url\":\"https://kelvora.example/go/once-1\"}"));
        if (!h.open(pageUrl, width, height))
            qWarning("the dashboard did not open");
        screen = h.page() ? h.page()->property("screen").value<OrganizerHome *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the dashboard did not load");
        // The grids place their cells on the next frame.
        if (!PageHarness::waitSettled(h.window.get()))
            qWarning("the dashboard did not settle");
    }
    // What the page sent before has reached the server (a check that nothing more was asked for).
    void roundTrip() { ::roundTrip(*h.state, h.server); }

    int loads() const { return int(h.server.requestsFor(QStringLiteral("dashboard")).size()); }
    QQuickItem *tool(const QString &key) const { return h.find(QStringLiteral("tool_") + key); }
    QStringList counterTexts() const
    {
        QStringList out;
        for (QQuickItem *stat : h.all(QStringLiteral("stat")))
            out << PageHarness::accessibleName(stat);
        return out;
    }
    // The site paths the organizer was signed in to, in order.
    QStringList webPaths() const
    {
        QStringList out;
        for (const auto &request : h.server.requestsFor(QStringLiteral("web")))
            out << QJsonDocument::fromJson(request.body).object().value("path").toString();
        return out;
    }
    QQuickItem *sheet() const
    {
        for (QQuickItem *item : h.items()) {
            if (item->objectName() == QLatin1String("tvHere") && PageHarness::shown(item))
                return item;
        }
        return nullptr;
    }
};

} // namespace

class TestOrganizerHome : public QObject
{
    Q_OBJECT

private slots:
    // Without a room the page is the offer to create one, whatever else the answer holds.
    void noRoomShowsOnlyTheOffer_data()
    {
        QTest::addColumn<bool>("nullRoom");
        QTest::newRow("room null") << true;
        QTest::newRow("room absent") << false;
    }
    void noRoomShowsOnlyTheOffer()
    {
        QFETCH(bool, nullRoom);
        QJsonObject answer = fixture("dashboard_public");
        if (nullRoom)
            answer.insert("room", QJsonValue::Null);
        else
            answer.remove("room");
        Dashboard d(answer);
        QVERIFY(PageHarness::shown(d.h.find("noRoom")));
        QCOMPARE(d.h.visibleTexts(), QStringList({"arrow_back", "Dashboard", "inbox", "You have no voting room yet.",
                                                  "Create a voting room"}));
        QVERIFY(d.h.all("stat").isEmpty());
        QVERIFY(!d.h.find("toolsGrid"));

        // The wizard opens on top; coming back loads nothing again.
        const int depth = d.h.depth();
        QVariant wizard;
        QVERIFY(QMetaObject::invokeMethod(d.h.page(), "openCreateRoom", Q_RETURN_ARG(QVariant, wizard)));
        QVERIFY(QTest::qWaitFor([&] { return d.h.depth() == depth + 1; }));
        QVERIFY(d.h.settled());
        d.h.back();
        QVERIFY(QTest::qWaitFor([&] { return d.h.depth() == depth; }));
        QVERIFY(d.h.settled());
        QCoreApplication::processEvents();
        d.roundTrip();
        QCOMPARE(d.loads(), 1);
    }

    void publicRoom()
    {
        Dashboard d(fixture("dashboard_public"));
        QCOMPARE(PageHarness::accessibleName(d.h.find("roomName")), QStringLiteral("Tuzo za Muziki Tanzania 2025"));
        const QStringList texts = d.h.visibleTexts();
        QVERIFY(texts.contains("emoji_events"));
        QVERIFY(texts.contains("Award"));
        QVERIFY(texts.contains("Code 4CC1EF · Voting open"));
        QVERIFY(texts.contains("Voting closes: Mar 5, 2026 6:00 PM"));
        QVERIFY(texts.contains("Run your election"));
        // The counters in their order, null as 0.
        QCOMPARE(d.counterTexts(), QStringList({"Voters: 1,234", "Registered: 1,000", "Voted: 987", "Categories: 8",
                                                "Candidates: 40", "Waiting for approval: 0"}));
        // The numbers stand level in their cards, also where a label takes two lines.
        const QList<QQuickItem *> stats = d.h.all(QStringLiteral("stat"));
        QSet<qreal> valueTops;
        for (QQuickItem *stat : stats) {
            QQuickItem *value = stat->findChild<QQuickItem *>(QStringLiteral("statValue"));
            QVERIFY(value);
            valueTops.insert(value->mapToItem(stat, QPointF()).y());
        }
        QCOMPARE(valueTops.size(), 1);
        // The tools in the service's order, with their icons and labels on two lines.
        QCOMPARE(PageHarness::accessibleName(d.tool("categories")), QStringLiteral("Categories"));
        QVERIFY(texts.contains("Invite\n& Earn"));
        QVERIFY(texts.contains("TV\nscreen"));
        QVERIFY(texts.contains("apps"));
        QVERIFY(texts.contains("t_raffle"));
        QCOMPARE(d.h.find("toolsGrid")->property("count").toInt(), 6);

        QQuickItem *share = d.h.find("shareRoom");
        QVERIFY(PageHarness::shown(share));
        d.h.click(share);
        QCOMPARE(d.h.fakes.urls.opened.size(), 1);
        QCOMPARE(d.h.fakes.urls.opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://wa.me/?text=Tuzo%20za%20Muziki%20Tanzania%202025%0A"
                                "https%3A%2F%2Fkelvora.example%2Fr%2F4CC1EF"));
    }

    // A members' election: its own labels, the opening date before voting, and no share button even
    // with a link.
    void membersRoom()
    {
        Dashboard d(fixture("dashboard_members"));
        const QStringList texts = d.h.visibleTexts();
        QVERIFY(texts.contains("lock"));
        QVERIFY(texts.contains("My election"));
        QVERIFY(texts.contains("Code B7A2C9 · Not started"));
        QVERIFY(texts.contains("Voting opens: Apr 10, 2026 8:00 AM"));
        QCOMPARE(d.counterTexts(), QStringList({"Members: 58", "Registered: 41", "Voted: 0", "Positions: 5",
                                                "Candidates: 12", "Waiting for approval: 2"}));
        QVERIFY(!PageHarness::shown(d.h.find("shareRoom")));

        // Without a closing date there is no voting line at all.
        QJsonObject answer = fixture("dashboard_members");
        QJsonObject room = answer.value("room").toObject();
        room.insert("voting_end", QJsonValue::Null);
        answer.insert("room", room);
        Dashboard noEnd(answer);
        QVERIFY(!PageHarness::shown(noEnd.h.find("votingLine")));
        QVERIFY(!noEnd.h.visibleTexts().join('|').contains("Voting opens"));
    }

    void absentToolsShowAnEmptyGrid()
    {
        QJsonObject answer = fixture("dashboard_members");
        answer.remove("tools");
        Dashboard d(answer);
        QVERIFY(d.h.visibleTexts().contains("Run your election"));
        QQuickItem *grid = d.h.find("toolsGrid");
        QVERIFY(PageHarness::shown(grid));
        QCOMPARE(grid->property("count").toInt(), 0);
        QCOMPARE(grid->height(), 0.0);
        QCOMPARE(d.h.all("stat").size(), 6);
    }

    // The columns and rows follow the width the screen has.
    void gridsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("counterColumns");
        QTest::addColumn<int>("toolColumns");
        QTest::newRow("narrow") << 420 << 3 << 3;
        QTest::newRow("phone") << 360 << 2 << 3;
        QTest::newRow("wide") << 1280 << 6 << 8;
    }
    void gridsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, counterColumns);
        QFETCH(int, toolColumns);
        Dashboard d(fixture("dashboard_public"), width, 900);
        const QList<QQuickItem *> stats = d.h.all("stat");
        QCOMPARE(stats.size(), 6);
        QSet<qreal> counterX;
        for (QQuickItem *stat : stats) {
            counterX.insert(stat->x());
            QCOMPARE(stat->height(), 86.0);
        }
        QCOMPARE(counterX.size(), counterColumns);
        // Counters and tools end on the same right edge, 10 apart across.
        const QQuickItem *lastStat = stats.at(counterColumns - 1);
        const QQuickItem *secondStat = stats.at(1);
        QCOMPARE(secondStat->x() - (stats.at(0)->x() + stats.at(0)->width()), 10.0);
        QQuickItem *grid = d.h.find("toolsGrid");
        QCOMPARE(grid->property("columns").toInt(), toolColumns);
        QQuickItem *first = d.tool("categories");
        QQuickItem *second = d.tool("nominees");
        QCOMPARE(first->height(), 112.0);
        QCOMPARE(second->mapToScene({0, 0}).x() - first->mapToScene({first->width(), 0}).x(), 10.0);
        const qreal statsRight = lastStat->mapToScene({lastStat->width(), 0}).x();
        const qreal toolsRight = first->mapToScene({0, 0}).x() + toolColumns * (first->width() + 10) - 10;
        QCOMPARE(qRound(toolsRight), qRound(statsRight));
        // The content is at most 1200 wide and centred; below that it keeps 16 on each side.
        const qreal left = stats.at(0)->mapToScene({0, 0}).x();
        QCOMPARE(left, width > 1232 ? (width - 1200) / 2.0 : 16.0);
    }

    // A tool with a screen of the program's own is pushed, and the dashboard loads again when it is
    // closed; a tool that is a page of the site is opened signed in, and the dashboard loads again at
    // once; the live tool's sheet never reloads it.
    void toolsReloadTheDashboard()
    {
        // This test's own screen for the timeline tool.
        routes::define(QStringLiteral("timeline"), QUrl(QStringLiteral("qrc:/Kelvora/ui/common/ScreenPage.qml")));
        Dashboard d(fixture("dashboard_public"));
        const int depth = d.h.depth();
        QCOMPARE(d.loads(), 1);

        d.h.click(d.tool("timeline"));
        QVERIFY(QTest::qWaitFor([&] { return d.h.depth() == depth + 1; }));
        QVERIFY(d.h.settled());
        d.roundTrip();
        QCOMPARE(d.loads(), 1);
        QVERIFY(d.webPaths().isEmpty());
        d.h.back();
        QVERIFY(QTest::qWaitFor([&] { return d.loads() == 2; }));

        d.h.click(d.tool("referrals"));
        QVERIFY(QTest::qWaitFor([&] { return d.loads() == 3; }));
        QCOMPARE(d.webPaths(), QStringList{"padmin/referrals"});
        QCOMPARE(d.h.fakes.urls.opened.last(), QUrl("https://kelvora.example/go/once-1"));
        QCOMPARE(d.h.depth(), depth);

        // A key the program does not know is a page of the site too.
        d.h.click(d.tool("raffle"));
        QVERIFY(QTest::qWaitFor([&] { return d.loads() == 4; }));
        QCOMPARE(d.webPaths().last(), QStringLiteral("padmin/raffle"));

        d.h.click(d.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() != nullptr; }));
        QTest::keyClick(d.h.window.get(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() == nullptr; }));
        d.h.click(d.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() != nullptr; }));
        d.h.click(d.sheet());
        QVERIFY(QTest::qWaitFor([&] { return d.webPaths().size() == 3; }));
        QCOMPARE(d.webPaths().last(), QStringLiteral("live/4CC1EF"));
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() == nullptr; }));
        QCoreApplication::processEvents();
        d.roundTrip();
        QCOMPARE(d.loads(), 4);
    }

    // A click on a payment's notification brings the plans: pushed once, and not again while they are open.
    void paymentNotificationOpensThePlans()
    {
        Dashboard d(fixture("dashboard_public"));
        const int depth = d.h.depth();
        d.h.server.script(QStringLiteral("plans"), Reply::json("{\"success\":true,\"type\":\"public\"}"));
        d.h.fakes.notifier.click(QStringLiteral("memberMeeting"));
        d.h.fakes.notifier.click(QStringLiteral("payment"));
        QVERIFY(QTest::qWaitFor([&] { return d.h.depth() == depth + 1; }));
        QCOMPARE(d.h.top()->objectName(), QStringLiteral("PlansScreenPage"));
        QVERIFY(d.h.settled());
        d.h.fakes.notifier.click(QStringLiteral("payment"));
        d.roundTrip();
        QCOMPARE(d.h.depth(), depth + 1);
        QCOMPARE(d.h.state->tabRequest().value_or(-1), 3);
    }

    // The TV sheet: the link's card only with a link, the private note only for a members' room; copying
    // and sending leave the sheet open.
    void tvSheet()
    {
        Dashboard d(fixture("dashboard_public"));
        d.h.click(d.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() != nullptr; }));
        QVERIFY(PageHarness::shown(d.h.find("tvOther")));
        QVERIFY(!PageHarness::shown(d.h.find("tvPrivateNote")));
        d.h.click(d.h.find("tvCopy"));
        QCOMPARE(d.h.fakes.clipboard.copied, QStringList{"https://kelvora.example/live/4CC1EF"});
        QVERIFY(d.h.toastShown());
        QCOMPARE(d.h.toastText(), QStringLiteral("Link copied"));
        d.h.click(d.h.find("tvWhatsApp"));
        QCOMPARE(d.h.fakes.urls.opened.last().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://wa.me/?text=TV%20screen%3A%20Tuzo%20za%20Muziki%20Tanzania%202025%0A"
                                "https%3A%2F%2Fkelvora.example%2Flive%2F4CC1EF"));
        QVERIFY(d.sheet());

        // A members' room without a live link: only the card for this computer.
        Dashboard members(fixture("dashboard_members"));
        members.h.click(members.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return members.sheet() != nullptr; }));
        QVERIFY(!PageHarness::shown(members.h.find("tvOther")));

        // With a link, the note that the organizer must log in on that device.
        QJsonObject answer = fixture("dashboard_members");
        QJsonObject room = answer.value("room").toObject();
        room.insert("live_link", "https://kelvora.example/live/B7A2C9");
        answer.insert("room", room);
        Dashboard linked(answer);
        linked.h.click(linked.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return linked.sheet() != nullptr; }));
        QVERIFY(PageHarness::shown(linked.h.find("tvOther")));
        QVERIFY(PageHarness::shown(linked.h.find("tvPrivateNote")));
    }

    // Tab goes through the TV sheet as it reads, top to bottom: this computer's card, copy, WhatsApp, and
    // round again. In the narrow English layout the card's hint is shown whole.
    void tvSheetTabOrderAndHint()
    {
        Dashboard d(fixture("dashboard_public"), 420, 860);
        d.h.click(d.tool("live"));
        QVERIFY(QTest::qWaitFor([&] { return d.sheet() != nullptr; }));
        QTRY_COMPARE(d.h.window->activeFocusItem(), d.h.find("tvHere"));
        QStringList order;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(d.h.window.get(), Qt::Key_Tab);
            order << d.h.window->activeFocusItem()->objectName();
        }
        QCOMPARE(order, (QStringList{"tvCopy", "tvWhatsApp", "tvHere"}));

        QQuickItem *hint = nullptr;
        for (QQuickItem *item : d.h.items(d.h.find("tvHere"))) {
            if (item->property("text").toString().startsWith("Full screen"))
                hint = item;
        }
        QVERIFY(hint);
        // Once laid out, it is whole: three lines, nothing cut.
        QTRY_VERIFY(hint->property("lineCount").toInt() > 2);
        QVERIFY(!hint->property("truncated").toBool());
    }

    // Tab reaches every tool, in order, scrolling each into view, and Enter opens the one with the focus.
    void keyboardReachesEveryTool()
    {
        const int height = 640;
        Dashboard d(fixture("dashboard_public"), 420, height);
        const QStringList keys{"categories", "nominees", "timeline", "live", "referrals", "raffle"};
        QQuickItem *last = d.tool("raffle");
        QVERIFY(last->mapToScene({0, last->height()}).y() > height);
        d.h.find("shareRoom")->forceActiveFocus(Qt::TabFocusReason);
        for (const QString &key : keys) {
            QTest::keyClick(d.h.window.get(), Qt::Key_Tab);
            QQuickItem *tool = d.tool(key);
            QVERIFY2(tool->hasActiveFocus(), qPrintable(key));
            QVERIFY2(tool->mapToScene({0, tool->height()}).y() <= height, qPrintable(key));
        }
        QCOMPARE(PageHarness::accessibleName(last), QStringLiteral("t_raffle"));
        QTest::keyClick(d.h.window.get(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return d.webPaths() == QStringList{"padmin/raffle"}; }));
    }
};

QTEST_MAIN(TestOrganizerHome)
#include "tst_organizer_home.moc"
