// The rules of the awards list and the award page: rank colours, the date line by phase, the vote
// button's condition, what a card and a header show, and the searched and filtered list requests.
#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/awards_screens/awards_rules.h"
#include "ui/awards_screens/awards_screen.h"
#include "ui/common/formats.h"

#include <QTest>

using Reply = ScriptedServer::Reply;

// Checks the awards rules on two levels. The free functions in the awards namespace get literal
// maps and their return values are compared; AwardScreen and AwardsScreen get the session built in
// init() and are asked for the maps and texts they would show. A slot ending in _data fills a
// table, and the slot of the same name runs once per row, reading it with QFETCH. The last two
// tests drive a screen's loader against the scripted server and look at the requests sent and at
// the state between two loads. Screens are locals, so they are gone before init() replaces the
// session they point to.
class TestAwardsRules : public QObject
{
    Q_OBJECT

    // A fresh server and session for every test: replies to one test's loads never reach another.
    std::unique_ptr<ScriptedServer> m_serverPtr;
    // One set of fakes serves the whole run, unlike the server and session. It is declared before
    // m_state, so at destruction the session goes first and never outlives the platform it was
    // given.
    FakePlatform m_fakes;
    std::unique_ptr<AppState> m_state;
    // Valid only once init() has run, since the pointer is null until then.
    ScriptedServer &server() { return *m_serverPtr; }

private slots:
    // Qt Test calls this before every test function and again before every data row, so a language
    // or filter set by one row is not seen by the next.
    void init()
    {
        // The old session must go before the next line destroys the server whose address it was
        // given.
        m_state.reset();
        m_serverPtr = std::make_unique<ScriptedServer>();
        m_state = std::make_unique<AppState>(server().baseUrl(), m_fakes.platform());
        m_state->setLang("en");
    }

    void posterArgs_data()
    {
        QTest::addColumn<QVariantMap>("nominee");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("photo");
        const QVariantMap base{{"id", 5}, {"name", "Jabali Sauti"}};
        QVariantMap full = base;
        full.insert("link", "https://k.tz/a/1?n=TM01");
        full.insert("code", "TM01");
        full.insert("photo", "https://k.tz/p.png");
        QTest::newRow("the nominee's own") << full << "https://k.tz/a/1?n=TM01"
                                           << "TM01"
                                           << "https://k.tz/p.png";
        QTest::newRow("the award's link stands in") << base << "https://k.tz/a/1"
                                                    << ""
                                                    << "";
        // A key that is present but empty must act like a missing one: the link "" still gives way
        // to the award's link.
        QVariantMap empty = base;
        empty.insert("link", "");
        empty.insert("code", "");
        QTest::newRow("empty link and code") << empty << "https://k.tz/a/1"
                                             << ""
                                             << "";
        // The code may arrive as a number. It is compared through toString(), so 1234 must come
        // out as "1234" and not be dropped for its type.
        QVariantMap numeric = base;
        numeric.insert("code", 1234);
        QTest::newRow("a numeric code") << numeric << "https://k.tz/a/1"
                                        << "1234"
                                        << "";
    }
    void posterArgs()
    {
        QFETCH(QVariantMap, nominee);
        QFETCH(QString, link);
        QFETCH(QString, code);
        QFETCH(QString, photo);
        const QVariantMap award{{"name", "Tuzo"}, {"link", "https://k.tz/a/1"}, {"logo", "https://k.tz/l.png"}};
        const QVariantMap args = awards::posterArgs(award, "Msanii Bora", "campaign", nominee);
        QCOMPARE(args.value("kind").toString(), QString("campaign"));
        QCOMPARE(args.value("award").toString(), QString("Tuzo"));
        QCOMPARE(args.value("category").toString(), QString("Msanii Bora"));
        QCOMPARE(args.value("name").toString(), QString("Jabali Sauti"));
        QCOMPARE(args.value("logo").toString(), QString("https://k.tz/l.png"));
        QCOMPARE(args.value("link").toString(), link);
        QCOMPARE(args.value("code").toString(), code);
        QCOMPARE(args.value("photo").toString(), photo);
    }

    void rankColours_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("gradient");
        QTest::addColumn<QColor>("text");
        QTest::newRow("gold") << 1 << true << QColor(Qt::white);
        QTest::newRow("silver") << 2 << true << QColor(Qt::white);
        QTest::newRow("bronze") << 3 << true << QColor(Qt::white);
        QTest::newRow("fourth: lavender") << 4 << false << QColor(0x6C, 0x63, 0xFF);
        QTest::newRow("later: lavender") << 57 << false << QColor(0x6C, 0x63, 0xFF);
    }
    void rankColours()
    {
        QFETCH(int, rank);
        QFETCH(bool, gradient);
        QFETCH(QColor, text);
        const awards::RankLook look = awards::rankLook(rank);
        // A flat look has the same colour at both ends, so unequal ends are what tells a gradient.
        // Ranks 4 and 57 must give equal ones.
        QCOMPARE(look.from != look.to, gradient);
        QCOMPARE(look.text, text);
    }
    void medalsDiffer()
    {
        // Gold, silver and bronze each look their own, and none like the lavender of later ranks.
        const awards::RankLook gold = awards::rankLook(1), silver = awards::rankLook(2), bronze = awards::rankLook(3);
        QVERIFY(!(gold == silver) && !(silver == bronze) && !(gold == bronze));
        QVERIFY(gold.from.red() > gold.from.blue() && gold.from.green() > gold.from.blue());  // yellow
        // Grey means red and blue lie close together; a gap of up to 39 is let through, so a
        // slightly bluish silver still passes.
        QVERIFY(qAbs(silver.to.red() - silver.to.blue()) < 40);                               // grey
        QVERIFY(bronze.to.red() > bronze.to.green() && bronze.to.green() > bronze.to.blue()); // brown
        // Lightness is the mean of the strongest and weakest channel, from 0 to 255. The lavender
        // text colour would give (255 + 99) / 2 = 177 and fail, so the background has to be a much
        // paler tint.
        QVERIFY(awards::rankLook(4).from.lightness() > 220);
    }

    // An empty label stands for "no line at all", while an empty date with a label stands for a
    // line whose date is unknown.
    void dateLine_data()
    {
        QTest::addColumn<QVariantMap>("award");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("date");
        const QString start = "2026-03-01 14:05:00", end = "2026-03-20 09:00:00";
        QTest::newRow("upcoming: opens, start")
            << QVariantMap{{"phase", "upcoming"}, {"voting_start", start}, {"voting_end", end}} << "voting_opens"
            << start;
        QTest::newRow("nomination: opens, start")
            << QVariantMap{{"phase", "nomination"}, {"voting_start", start}, {"voting_end", end}} << "voting_opens"
            << start;
        QTest::newRow("no phase: opens, start")
            << QVariantMap{{"voting_start", start}, {"voting_end", end}} << "voting_opens" << start;
        QTest::newRow("voting: ends, end")
            << QVariantMap{{"phase", "voting"}, {"voting_start", start}, {"voting_end", end}} << "voting_ends" << end;
        QTest::newRow("ended: ended, end")
            << QVariantMap{{"phase", "ended"}, {"voting_start", start}, {"voting_end", end}} << "phase_ended" << end;
        // The end date decides whether there is a line, even in a phase that would show the start:
        // here the start is known and still nothing is shown.
        QTest::newRow("no end: no line") << QVariantMap{{"phase", "upcoming"}, {"voting_start", start}} << ""
                                         << "";
        // This is the form a JSON null takes in a QVariantMap: the key exists, but its value must
        // count as missing.
        QTest::newRow("null end: no line")
            << QVariantMap{{"phase", "voting"}, {"voting_end", QVariant::fromValue(nullptr)}} << ""
            << "";
        // The reverse of the missing end: the line stays, with its label and an empty date.
        QTest::newRow("upcoming without a start")
            << QVariantMap{{"phase", "upcoming"}, {"voting_end", end}} << "voting_opens"
            << "";
    }
    void dateLine()
    {
        QFETCH(QVariantMap, award);
        QFETCH(QString, label);
        QFETCH(QString, date);
        const auto line = awards::dateLine(award);
        QCOMPARE(line.has_value(), !label.isEmpty());
        // Rows that expect no line stop here; reading through an empty optional would be
        // undefined.
        if (line) {
            QCOMPARE(line->labelKey, label);
            QCOMPARE(line->date.toString(), date);
        }
    }

    void headerDateText()
    {
        AwardScreen screen;
        screen.setState(m_state.get());
        const QVariantMap award{
            {"phase", "upcoming"}, {"voting_start", "2026-03-01 14:05:00"}, {"voting_end", "2026-03-20 09:00:00"}};
        QCOMPARE(screen.header(award).value("dateLine").toString(), QString("Voting opens: Mar 1, 2026 2:05 PM"));
        QVariantMap ended = award;
        // Changing the phase alone swaps both the label and the date used, from voting_start to
        // voting_end.
        ended["phase"] = "ended";
        QCOMPARE(screen.header(ended).value("dateLine").toString(), QString("Voting ended: Mar 20, 2026 9:00 AM"));
        // The language changes after the screen got its session, so header() has to build its text
        // on each call. Swahili also switches to day before month and a 24-hour clock.
        m_state->setLang("sw");
        QCOMPARE(screen.header(ended).value("dateLine").toString(), QString("Kura zimekwisha: 20 Machi 2026, 09:00"));
    }

    void header_data()
    {
        QTest::addColumn<QVariantMap>("award");
        QTest::addColumn<bool>("liveOff");
        QTest::addColumn<QString>("codeText");
        QTest::newRow("live results on") << QVariantMap{{"live_results", true}, {"code", "4CC1EF"}} << false
                                         << "Code 4CC1EF";
        QTest::newRow("off") << QVariantMap{{"live_results", false}, {"code", "4CC1EF"}} << true << "Code 4CC1EF";
        // Without a code the prefix remains, trailing space included.
        QTest::newRow("absent counts as off") << QVariantMap{} << true << "Code ";
        // QVariant's toBool() would turn this text into true, so the row passes only if the
        // value's type is checked too.
        QTest::newRow("the text \"true\" is not true") << QVariantMap{{"live_results", "true"}} << true << "Code ";
    }
    void header()
    {
        QFETCH(QVariantMap, award);
        QFETCH(bool, liveOff);
        QFETCH(QString, codeText);
        AwardScreen screen;
        screen.setState(m_state.get());
        const QVariantMap header = screen.header(award);
        QCOMPARE(header.value("liveResultsOff").toBool(), liveOff);
        QCOMPARE(header.value("codeText").toString(), codeText);
    }

    void voteButton_data()
    {
        QTest::addColumn<QVariantMap>("award");
        QTest::addColumn<bool>("shown");
        QTest::newRow("voting, free") << QVariantMap{{"phase", "voting"}, {"free_votes", true}} << true;
        QTest::newRow("voting, paid") << QVariantMap{{"phase", "voting"}, {"free_votes", false}} << false;
        // A missing free_votes counts as paid, so the button stays hidden.
        QTest::newRow("voting, not said") << QVariantMap{{"phase", "voting"}} << false;
        QTest::newRow("upcoming, free") << QVariantMap{{"phase", "upcoming"}, {"free_votes", true}} << false;
        QTest::newRow("ended, free") << QVariantMap{{"phase", "ended"}, {"free_votes", true}} << false;
        // As with live_results, only a real boolean counts: 1 would convert to true but must not
        // show the button.
        QTest::newRow("free as a number") << QVariantMap{{"phase", "voting"}, {"free_votes", 1}} << false;
    }
    void voteButton()
    {
        QFETCH(QVariantMap, award);
        QFETCH(bool, shown);
        QCOMPARE(awards::canVote(award), shown);
    }

    void nomineeVotes_data()
    {
        QTest::addColumn<QVariantMap>("nominee");
        QTest::addColumn<QString>("text");
        // No votes key means the count is withheld and the text is empty, which differs from a
        // known count of 0 in the next row.
        QTest::newRow("hidden") << QVariantMap{{"name", "A"}} << "";
        QTest::newRow("zero") << QVariantMap{{"votes", 0}} << "0 votes";
        QTest::newRow("grouped") << QVariantMap{{"votes", 1234567}} << "1,234,567 votes";
    }
    void nomineeVotes()
    {
        QFETCH(QVariantMap, nominee);
        QFETCH(QString, text);
        AwardScreen screen;
        screen.setState(m_state.get());
        QCOMPARE(screen.votesText(nominee), text);
    }

    // The rank is the list index plus one, but only under "top": index 4 gives rank 5 there, while
    // index 3 under "voting" gives 0, meaning unranked.
    void card_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("rank");
        QTest::newRow("all: unranked") << "all" << 0 << 0;
        QTest::newRow("voting: unranked") << "voting" << 3 << 0;
        QTest::newRow("top: first") << "top" << 0 << 1;
        QTest::newRow("top: fifth") << "top" << 4 << 5;
    }
    void card()
    {
        QFETCH(QString, phase);
        QFETCH(int, index);
        QFETCH(int, rank);
        AwardsScreen screen;
        screen.setState(m_state.get());
        // Scripted before selectPhase(), because a change of filter sends a request. The card is
        // read without waiting for the answer, as it depends on the chosen phase and not on the
        // loaded list.
        server().script("awards", Reply::json("{\"success\":true,\"awards\":[]}"));
        screen.selectPhase(phase);
        // The count is a double, as numbers from JSON are, and must print as "1,520" without
        // decimals. The voters key is left out on purpose to get "0 voters".
        const QVariantMap award{
            {"id", 12}, {"name", "Tuzo"}, {"code", "4CC1EF"}, {"voted", 1520.0}, {"archived", true}};
        const QVariantMap card = screen.card(award, index);
        QCOMPARE(card.value("rank").toInt(), rank);
        QCOMPARE(card.value("id").toString(), QString("12"));
        QCOMPARE(card.value("archived").toBool(), true);
        QCOMPARE(card.value("votedText").toString(), QString("1,520 people voted"));
        QCOMPARE(card.value("votersText").toString(), QString("0 voters"));
        QCOMPARE(card.value("codeText").toString(), QString("Code 4CC1EF"));
        if (rank > 0)
            QCOMPARE(card.value("rankText").toString(), QString("#%1").arg(rank));
    }

    void searchAndFilterRequests()
    {
        AwardsScreen screen;
        screen.setState(m_state.get());
        server().script("awards", Reply::json("{\"success\":true,\"awards\":[]}"));
        screen.loader()->begin();
        // Each step waits for its own request before the next begins, so that positions 0 to 3
        // below match the order of the actions.
        QTRY_COMPARE(server().requestsFor("awards").size(), 1);
        // Typing alone does not search.
        screen.setSearchText("  muziki ");
        // A request that must not happen can only be checked after a fixed wait; QTRY_COMPARE
        // would pass at once on the count of 1.
        QTest::qWait(50);
        QCOMPARE(server().requestsFor("awards").size(), 1);
        screen.search("  muziki ");
        QTRY_COMPARE(server().requestsFor("awards").size(), 2);
        screen.selectPhase("top");
        QTRY_COMPARE(server().requestsFor("awards").size(), 3);
        // Spaces alone trim to an empty search, which clears "muziki" but keeps the phase "top".
        screen.search("   ");
        QTRY_COMPARE(server().requestsFor("awards").size(), 4);
        const auto requests = server().requestsFor("awards");
        // The query is compared as raw bytes, so the order of the parameters matters, and an empty
        // q is still sent.
        QCOMPARE(requests.at(0).rawQuery, QByteArray("action=awards&q=&phase=all"));
        QCOMPARE(requests.at(1).rawQuery, QByteArray("action=awards&q=muziki&phase=all"));
        QCOMPARE(requests.at(2).rawQuery, QByteArray("action=awards&q=muziki&phase=top"));
        QCOMPARE(requests.at(3).rawQuery, QByteArray("action=awards&q=&phase=top"));
        QCOMPARE(screen.ranked(), true);
        // An unknown chip changes nothing.
        screen.selectPhase("nomination");
        QCOMPARE(screen.phase(), QString("top"));
    }

    void aNewFilterDropsTheShownList()
    {
        AwardsScreen screen;
        screen.setState(m_state.get());
        server().script("awards", Reply::json("{\"success\":true,\"awards\":[{\"id\":1,\"name\":\"A\"}]}"));
        screen.loader()->begin();
        // The first list must have arrived, or there would be nothing for the new filter to drop.
        QTRY_VERIFY(screen.loader()->hasResult());
        Reply slow = Reply::json("{\"success\":true,\"awards\":[]}");
        // The delay holds the second load open while the state in between is checked.
        slow.delayMs = 300;
        server().script("awards", slow);
        screen.selectPhase("voting");
        QVERIFY(screen.loader()->loading());
        // The old list goes as soon as the filter changes, not when the new answer comes, so
        // awards of the wrong phase are never shown under the new chip.
        QVERIFY(!screen.loader()->hasResult());
        QTRY_VERIFY(screen.loader()->hasResult());
        // An empty list is still a result: hasResult() turns true with 0 entries.
        QCOMPARE(screen.loader()->result().toList().size(), 0);
    }
};

// Supplies main() for the test program. The .moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestAwardsRules)
#include "tst_awards_rules.moc"
