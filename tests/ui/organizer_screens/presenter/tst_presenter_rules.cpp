// What the hall's window shows, from the service's answers, and where it opens.
#include "ui/organizer_screens/shared/presenter_rules.h"

#include <QJsonDocument>
#include <QTest>

using namespace presenter_rules;

namespace {

// Feeds small JSON answers to the presenter_rules functions and compares the maps they return, and
// checks which screen place() picks. The board tests turn text into a QJsonObject, hand it to a
// board function and read the resulting QVariantMap. Award, decision and election boards share one
// shape, groups holding entries, so a single helper flattens them into a line of text that a row
// can state as its expected value. No state passes from one test to another. Malformed text parses
// to an empty object, so a typo in a row behaves like an answer without fields instead of
// reporting a parse error.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// "name votes winner" per entry of each group, groups joined by " | ".
QString entries(const QVariantMap &board)
{
    QStringList groups;
    for (const QVariant &g : board.value("groups").toList()) {
        QStringList out;
        for (const QVariant &e : g.toMap().value("entries").toList()) {
            const QVariantMap m = e.toMap();
            // A missing key reads as an empty name, 0 votes or no winner, so a renamed key in a
            // board surfaces as a text mismatch.
            out << m.value("name").toString() + " " + QString::number(m.value("votes").toLongLong()) +
                       (m.value("winner").toBool() ? " W" : "") + " " +
                       QString::number(qRound(m.value("share").toDouble())) + "%";
        }
        // A group without entries still prints its name, colon and space, which is why some
        // expected strings end in "Empty: ".
        groups << g.toMap().value("name").toString() + ": " + out.join(", ");
    }
    return groups.join(" | ");
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot named with _data first to fill the
// rows of its partner. Rename such a pair together, or QFETCH finds no data.
class TestPresenterRules : public QObject
{
    Q_OBJECT

private slots:
    // The chair's screen is an index from 0. With two or more screens the hall gets the first one
    // that is not the chair's, in full screen; with one or none it gets index 0 in a plain window.
    void placement_data()
    {
        QTest::addColumn<int>("screens");
        QTest::addColumn<int>("chair");
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("one screen: a window on it") << 1 << 0 << 0 << false;
        QTest::newRow("laptop and projector") << 2 << 0 << 1 << true;
        QTest::newRow("chair on the second") << 2 << 1 << 0 << true;
        QTest::newRow("three, chair in the middle") << 3 << 1 << 0 << true;
        // An unknown chair (-1) gives the same answer as a chair on screen 0, so the hall goes to
        // screen 1.
        QTest::newRow("chair's screen unknown") << 2 << -1 << 1 << true;
        // Index 3 is out of range with a single screen, and the result falls back to a window on
        // screen 0.
        QTest::newRow("chair's screen gone") << 1 << 3 << 0 << false;
        QTest::newRow("no screen") << 0 << 0 << 0 << false;
    }
    void placement()
    {
        QFETCH(int, screens);
        QFETCH(int, chair);
        QFETCH(int, screen);
        QFETCH(bool, fullScreen);
        // The extra parentheses keep the comma inside the braces from being read as another macro
        // argument.
        QCOMPARE(place(screens, chair), (Placement{screen, fullScreen}));
    }

    // The motion on the floor: while open only the count received (the split the service may already
    // send stays off the hall's screen); closed, the result; none or a draft, the agenda.
    void meetingModes_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown"); // voted yes no abstain passed twoThirds
        QTest::newRow("open")
            << QByteArray(R"({"id":7,"number":1,"title":"Budget","status":"open","voted":12,"yes":9,"no":3})")
            << "motion"
            << "12 0 0 0 0 1";
        // The abstain count is sent as the string "2" and is expected as 0: text is not read as a
        // number.
        QTest::newRow("closed, passed")
            << QByteArray(
                   R"({"id":7,"number":1,"status":"closed","result":"passed","voted":12,"yes":9,"no":3,"abstain":"2"})")
            << "result"
            << "12 9 3 0 1 1";
        // With no "voted" in the answer the count stays 0; it is not derived from the 2 yes and 2
        // no.
        QTest::newRow("closed, any other result fails")
            << QByteArray(R"({"id":6,"status":"closed","result":"tie","yes":2,"no":2,"majority":"simple"})") << "result"
            << "0 2 2 0 0 0";
        QTest::newRow("a draft on the floor") << QByteArray(R"({"id":7,"status":"draft"})") << "agenda"
                                              << "";
        QTest::newRow("none") << QByteArray("null") << "agenda"
                              << "";
    }
    void meetingModes()
    {
        QFETCH(QByteArray, current);
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        // The row's motion is spliced between a fixed meeting and a fixed list of two motions, so
        // the title, room and agenda checks hold for every row. Motion 7 carries its two_thirds
        // majority only in that list, and the rows showing it expect twoThirds to be 1.
        const QVariantMap board = meetingBoard(
            parse(R"({"meeting":{"title":"AGM"},"room":{"name":"Club"},"current":)" + current +
                  R"(,"motions":[{"id":7,"number":1,"title":"Budget","status":"open","majority":"two_thirds"},
                {"id":6,"number":2,"title":"Minutes","status":"closed","result":"passed"}]})"));
        QCOMPARE(board.value("mode").toString(), mode);
        QCOMPARE(board.value("title").toString(), QStringLiteral("AGM"));
        QCOMPARE(board.value("roomName").toString(), QStringLiteral("Club"));
        QCOMPARE(board.value("agenda").toList().size(), 2);
        QCOMPARE(board.value("agenda").toList().at(1).toMap().value("state").toString(), QStringLiteral("passed"));
        const QVariantMap m = board.value("motion").toMap();
        // An empty expected text stands for no motion at all, which must come with the agenda
        // mode.
        QCOMPARE(m.isEmpty(), shown.isEmpty());
        if (!m.isEmpty()) {
            const QString got = QStringList{m.value("voted").toString(),
                                            m.value("yes").toString(),
                                            m.value("no").toString(),
                                            m.value("abstain").toString(),
                                            QString::number(m.value("passed").toInt()),
                                            QString::number(m.value("twoThirds").toInt())}
                                    .join(' ');
            QCOMPARE(got, shown);
        }
    }

    // The quorum with the answer's defaults, and a meeting that ended.
    void meetingQuorumAndEnd()
    {
        // Represented is 4 present plus 2 proxies, 6. Without "required" the quorum is 1, and the
        // share of 6 to 1 is capped at 1.0. An empty meeting object still counts as live; only the
        // null below ends it.
        QVariantMap board = meetingBoard(parse(R"({"meeting":{},"quorum":{"present":4,"proxies":2,"met":true}})"));
        QCOMPARE(board.value("represented").toLongLong(), 6);
        QCOMPARE(board.value("required").toLongLong(), 1);
        QCOMPARE(board.value("share").toDouble(), 1.0);
        QVERIFY(board.value("met").toBool());
        QVERIFY(board.value("live").toBool());
        // One present of 4 required gives 0.25, and an absent "met" reads as false.
        board = meetingBoard(parse(R"({"meeting":null,"quorum":{"present":1,"required":4}})"));
        QVERIFY(!board.value("live").toBool());
        QCOMPARE(board.value("share").toDouble(), 0.25);
        QVERIFY(!board.value("met").toBool());
    }

    // An award's leaders: by votes (equal counts in the service's order), three a category, shares of the
    // whole category; winners only once ended, every nominee on the top count above 0.
    void awardLeaders_data()
    {
        QTest::addColumn<QByteArray>("award");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("shown");
        // Singer's shares are out of 11 (5 + 5 + 1): the -2 counts as 0, otherwise B would show 5
        // of 9, 56%. D and E fall past the limit of three. B stays ahead of C because equal counts
        // keep their order.
        const QByteArray categories =
            R"("categories":[{"name":"Singer","nominees":[{"name":"A","votes":1},{"name":"B","votes":5},
               {"name":"C","votes":5},{"name":"D","votes":0},{"name":"E","votes":-2}]},
               {"name":"Band","nominees":[{"name":"F","votes":0}]},{"name":"Empty"}])";
        QTest::newRow("voting") << QByteArray(R"({"phase":"voting","live_results":true,)" + categories + "}") << true
                                << "Singer: B 5 45%, C 5 45%, A 1 9% | Band: F 0 0% | Empty: ";
        QTest::newRow("ended: the tie wins together, nobody on 0")
            << QByteArray(R"({"phase":"ended","live_results":true,)" + categories + "}") << true
            << "Singer: B 5 W 45%, C 5 W 45%, A 1 9% | Band: F 0 0% | Empty: ";
        // The entries are filled even when the board is not visible, so whoever draws it has to
        // check "visible" itself.
        QTest::newRow("hidden while voting")
            << QByteArray(R"({"phase":"voting","live_results":false,)" + categories + "}") << false
            << "Singer: B 5 45%, C 5 45%, A 1 9% | Band: F 0 0% | Empty: ";
        // Once the award has ended, counts in the answer are enough to show the board without
        // live_results; the next row has no counts and stays hidden.
        QTest::newRow("ended without live results, counts sent")
            << QByteArray(R"({"phase":"ended",)" + categories + "}") << true
            << "Singer: B 5 W 45%, C 5 W 45%, A 1 9% | Band: F 0 0% | Empty: ";
        QTest::newRow("ended, no counts sent")
            << QByteArray(R"({"phase":"ended","categories":[{"name":"Singer","nominees":[{"name":"A"}]}]})") << false
            << "Singer: A 0 0%";
    }
    void awardLeaders()
    {
        QFETCH(QByteArray, award);
        QFETCH(bool, visible);
        QFETCH(QString, shown);
        const QVariantMap board = awardBoard(parse(R"({"award":)" + award + "}"), 3);
        QCOMPARE(board.value("visible").toBool(), visible);
        QCOMPARE(entries(board), shown);
    }

    // The short link drops an http or https scheme, in any letter case, and a trailing slash, but
    // keeps the path and query. Another scheme such as ftp stays, though its trailing slash still
    // goes.
    void awardLink()
    {
        const QVariantMap board = awardBoard(parse("{\"award\":{\"name\":\"Tuzo\",\"organization\":\"Clouds\",\"link\":"
                                                   "\"https://vote.example/a/4CC1EF/\"}}"),
                                             3);
        QCOMPARE(board.value("title").toString(), QStringLiteral("Tuzo"));
        QCOMPARE(board.value("subtitle").toString(), QStringLiteral("Clouds"));
        QCOMPARE(board.value("link").toString(), QStringLiteral("https://vote.example/a/4CC1EF/"));
        QCOMPARE(board.value("shortLink").toString(), QStringLiteral("vote.example/a/4CC1EF"));
        QCOMPARE(shortLink("HTTP://x.example/v?d=3"), QStringLiteral("x.example/v?d=3"));
        QCOMPARE(shortLink("ftp://x.example/"), QStringLiteral("ftp://x.example"));
    }

    // A decision: every answer in order with the service's shares; the leader wins once closed, a tie
    // (no leader) has no winner.
    void decision_data()
    {
        QTest::addColumn<QByteArray>("decision");
        QTest::addColumn<QString>("shown");
        const QByteArray options =
            R"("options":[{"label":"Yes","votes":6,"percent":60},{"label":"No","votes":4,"percent":40}])";
        QTest::newRow("open") << QByteArray(R"({"state":"open","leader":"Yes",)" + options + "}")
                              << "Q?: Yes 6 60%, No 4 40%";
        // The leader is matched to an option by its label, and the same leader earns no W in the
        // open row above.
        QTest::newRow("closed") << QByteArray(R"({"state":"closed","leader":"Yes",)" + options + "}")
                                << "Q?: Yes 6 W 60%, No 4 40%";
        QTest::newRow("closed on a tie") << QByteArray(R"({"state":"closed","leader":null,)" + options + "}")
                                         << "Q?: Yes 6 60%, No 4 40%";
    }
    void decision()
    {
        QFETCH(QByteArray, decision);
        QFETCH(QString, shown);
        QJsonObject d = parse(decision);
        // The question becomes the name of the board's single group, hence the "Q?:" at the start
        // of each expected text.
        d.insert("question", "Q?");
        d.insert("results_visible", true);
        const QVariantMap board = decisionBoard(QJsonObject{{"decision", d}});
        QCOMPARE(entries(board), shown);
        QVERIFY(board.value("visible").toBool());
    }

    // The room's election: the service's order; once final the first wins, and only with a vote.
    void election()
    {
        // A and B both have 3 votes but 75 and 25 percent, figures that could not come from the
        // counts, which proves the sent percentages are used. The tie also shows that just the
        // first candidate wins, unlike an award, where tied leaders win together.
        const QByteArray positions =
            R"("positions":[{"name":"Chair","candidates":[{"name":"A","votes":3,"percent":75},{"name":"B","votes":3,"percent":25}]},
               {"name":"Treasurer","candidates":[{"name":"C","votes":0}]}])";
        QCOMPARE(entries(electionBoard(parse(R"({"visible":true,"final":true,)" + positions + "}"), 3)),
                 QStringLiteral("Chair: A 3 W 75%, B 3 25% | Treasurer: C 0 0%"));
        // A limit of 1 cuts Chair to A alone and leaves the share at 75%. Before the final result
        // nobody is marked as winner.
        const QVariantMap before = electionBoard(parse(R"({"visible":false,"final":false,)" + positions + "}"), 1);
        QCOMPARE(entries(before), QStringLiteral("Chair: A 3 75% | Treasurer: C 0 0%"));
        QVERIFY(!before.value("visible").toBool());
        QVERIFY(before.value("link").toString().isEmpty());
    }
};

// Runs the tests without creating an application object, so a test added here cannot rely on an
// event loop or windows.
QTEST_APPLESS_MAIN(TestPresenterRules)
#include "tst_presenter_rules.moc"
