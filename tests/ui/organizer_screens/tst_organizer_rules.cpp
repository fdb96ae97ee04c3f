/*
 * Checks the functions of organizer_rules by feeding them plain values and comparing what they
 * return, with no server, window or app state. Where a test has a slot ending in _data, that slot
 * runs first to fill a table, and Qt Test then calls the slot of the same name once for each row.
 * The column names and types declared there must match the QFETCH calls in the other slot. Rooms
 * are written as JSON text and parsed just before the call, so each row shows exactly which fields
 * the rule was given.
 */
#include "ui/organizer_screens/organizer_rules.h"

#include <QJsonDocument>
#include <QTest>

using namespace organizer_rules;

// The dashboard's rules: tool labels on two lines, the grids' columns, the room card's lines and the
// tools' routing table.
class TestOrganizerRules : public QObject
{
    Q_OBJECT

private slots:
    // With three or more words, each possible break is weighed by its longer line, counted in
    // characters with spaces, and the break with the smallest such count wins.
    void twoLinesSplits_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("lines");
        // "Invite" and "& Earn" are 6 each, while "Invite &" against "Earn" costs 8, so the sign
        // moves down to the second line.
        QTest::newRow("shorter left wins") << "Invite & Earn"
                                           << "Invite\n& Earn";
        QTest::newRow("Swahili") << "Skrini ya TV"
                                 << "Skrini\nya TV";
        QTest::newRow("two words, one per line") << "Live meeting"
                                                 << "Live\nmeeting";
        QTest::newRow("one word unchanged") << "Results"
                                            << "Results";
        // A label without a second word comes back untouched, outer spaces included. This differs
        // from the row below with runs of space, where the lines are put together from the words.
        QTest::newRow("one word keeps its spaces") << "  Results "
                                                   << "  Results ";
        QTest::newRow("empty") << ""
                               << "";
        // "ab cd" and "ef" against "ab" and "cd ef": both cost 5, the earlier split wins.
        QTest::newRow("tie takes the earliest") << "ab cd ef"
                                                << "ab\ncd ef";
        // Leading spaces, repeated spaces and a trailing tab all vanish once there are two words
        // to place, so none of them can end up at the edge of a line.
        QTest::newRow("runs of space are one") << " Wanaosubiri   kuidhinishwa\t"
                                               << "Wanaosubiri\nkuidhinishwa";
        QTest::newRow("long first word") << "Mipangilio ya chumba"
                                         << "Mipangilio\nya chumba";
        // The three breaks cost 19, 16 and 15 from left to right, so the last one wins even though
        // its second line is much the shorter.
        QTest::newRow("longest line shortest at the end") << "TV or projector screen"
                                                          << "TV or projector\nscreen";
    }
    void twoLinesSplits()
    {
        QFETCH(QString, label);
        QFETCH(QString, lines);
        QCOMPARE(twoLines(label), lines);
    }

    // Counters go from 2 columns to 3 at 380 and to 6 at 900. Tools go from 3 to 4 at 440 and to 5
    // at 560. Each threshold belongs to the wider layout, which is why there are rows on it and
    // just below it.
    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("counters");
        QTest::addColumn<int>("tools");
        QTest::newRow("narrowest") << 320.0 << 2 << 3;
        QTest::newRow("just under 380") << 379.9 << 2 << 3;
        QTest::newRow("380") << 380.0 << 3 << 3;
        QTest::newRow("just under 440") << 439.0 << 3 << 3;
        QTest::newRow("440") << 440.0 << 3 << 4;
        QTest::newRow("559") << 559.0 << 3 << 4;
        QTest::newRow("560") << 560.0 << 3 << 5;
        QTest::newRow("899") << 899.0 << 3 << 5;
        // From 900 on the tools take 150 each of the width less 32, the width counted up to 1232.
        QTest::newRow("900") << 900.0 << 6 << 5;
        // The quotient is rounded down: 950 / 150 is 6.33, which gives 6. At 900 it is 868 / 150,
        // or 5.79, so the tools stay at 5 across that threshold while the counters double.
        QTest::newRow("982: 950 / 150") << 982.0 << 6 << 6;
        QTest::newRow("wide layout's content") << 1020.0 << 6 << 6;
        // One unit short of the limit: 1199 / 150 is 7.99 and still gives 7, where 1232 gives
        // exactly 1200 / 150 = 8.
        QTest::newRow("1231") << 1231.0 << 6 << 7;
        QTest::newRow("1232") << 1232.0 << 6 << 8;
        // Without the upper limit this would be 2368 / 150, or 15 columns.
        QTest::newRow("never more than at 1232") << 2400.0 << 6 << 8;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, counters);
        QFETCH(int, tools);
        QCOMPARE(statColumns(width), counters);
        QCOMPARE(toolColumns(width), tools);
    }

    // The heights do not grow in proportion to the argument. The values fit a fixed part plus a
    // scaled one: 24 + 62 × 1.5 = 117 for the counters and 76 + 36 × 2 = 148 for the tools.
    void rowHeights()
    {
        QCOMPARE(statRowHeight(1), 86.0);
        QCOMPARE(statRowHeight(1.5), 117.0);
        QCOMPARE(toolRowHeight(1), 112.0);
        QCOMPARE(toolRowHeight(2), 148.0);
    }

    // Only "voting" and "ended" select the end date. Any other phase in these rows, even an
    // unknown or absent one, selects the start.
    void votingLineByPhase_data()
    {
        QTest::addColumn<QByteArray>("room");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("date");
        // Both dates are present and differ, so a row fails if the rule picks the wrong one.
        const QByteArray dates = "\"voting_start\":\"2026-03-01 08:00:00\",\"voting_end\":\"2026-03-05 18:00:00\"";
        QTest::newRow("voting: the end") << "{\"phase\":\"voting\"," + dates + "}"
                                         << "voting_ends"
                                         << "2026-03-05 18:00:00";
        QTest::newRow("ended: the end") << "{\"phase\":\"ended\"," + dates + "}"
                                        << "voting_ends"
                                        << "2026-03-05 18:00:00";
        QTest::newRow("upcoming: the start") << "{\"phase\":\"upcoming\"," + dates + "}"
                                             << "voting_opens"
                                             << "2026-03-01 08:00:00";
        QTest::newRow("nomination: the start") << "{\"phase\":\"nomination\"," + dates + "}"
                                               << "voting_opens"
                                               << "2026-03-01 08:00:00";
        QTest::newRow("unknown phase: the start") << "{\"phase\":\"paused\"," + dates + "}"
                                                  << "voting_opens"
                                                  << "2026-03-01 08:00:00";
        QTest::newRow("no phase: the start") << "{" + dates + "}"
                                             << "voting_opens"
                                             << "2026-03-01 08:00:00";
        QTest::newRow("end null: no line")
            << QByteArray("{\"phase\":\"voting\",\"voting_start\":\"2026-03-01 08:00:00\",\"voting_end\":null}") << ""
            << "";
        // An upcoming room would show its start, which is given here, yet the line is still
        // dropped: a missing end removes it whatever the phase.
        QTest::newRow("end absent: no line")
            << QByteArray("{\"phase\":\"upcoming\",\"voting_start\":\"2026-03-01 08:00:00\"}") << ""
            << "";
    }
    void votingLineByPhase()
    {
        QFETCH(QByteArray, room);
        QFETCH(QString, label);
        QFETCH(QString, date);
        const auto line = votingLine(QJsonDocument::fromJson(room).object());
        // An empty label in the row means that no line is expected. QCOMPARE leaves the test when
        // it fails, so the block below is skipped only for rows that expect nothing.
        QCOMPARE(line.has_value(), !label.isEmpty());
        if (line) {
            QCOMPARE(line->labelKey, label);
            QCOMPARE(line->date.toString(), date);
        }
    }

    // A text to share needs both the type "public" and a link. It is the room's name, a line break
    // and the link.
    void shareButton_data()
    {
        QTest::addColumn<QByteArray>("room");
        QTest::addColumn<QString>("text");
        QTest::newRow("public with a link")
            << QByteArray("{\"type\":\"public\",\"name\":\"Tuzo\",\"link\":\"https://k.tz/r/4CC1EF\"}")
            << "Tuzo\nhttps://k.tz/r/4CC1EF";
        QTest::newRow("public, link null") << QByteArray("{\"type\":\"public\",\"name\":\"Tuzo\",\"link\":null}") << "";
        QTest::newRow("public, no link") << QByteArray("{\"type\":\"public\",\"name\":\"Tuzo\"}") << "";
        QTest::newRow("members' room with a link")
            << QByteArray("{\"type\":\"private\",\"name\":\"SACCOS\",\"link\":\"https://k.tz/r/B7A2C9\"}") << "";
        // A room without a type counts as a members' room here, so its link is not offered.
        QTest::newRow("no type with a link")
            << QByteArray("{\"name\":\"SACCOS\",\"link\":\"https://k.tz/r/B7A2C9\"}") << "";
    }
    void shareButton()
    {
        QFETCH(QByteArray, room);
        QFETCH(QString, text);
        const auto shared = shareText(QJsonDocument::fromJson(room).object());
        // No value is turned into an empty string, so "" in a row stands for a room with nothing
        // to share.
        QCOMPARE(shared.value_or(QString()), text);
    }

    // The lists are compared in order, so moving a counter fails the test as much as renaming one.
    // Between the room kinds just two labels change: "members" becomes "t_voters" and "positions"
    // becomes "t_categories". The fields are collected from the members' room, where they equal
    // the labels.
    void countersByRoomKind()
    {
        QStringList publicLabels, memberLabels, fields;
        for (const Counter &c : counters(true))
            publicLabels << c.labelKey;
        for (const Counter &c : counters(false)) {
            memberLabels << c.labelKey;
            fields << c.field;
        }
        QCOMPARE(publicLabels,
                 QStringList({"t_voters", "registered", "voted", "t_categories", "candidates", "pending_nominees"}));
        QCOMPARE(memberLabels,
                 QStringList({"members", "registered", "voted", "positions", "candidates", "pending_nominees"}));
        QCOMPARE(fields,
                 QStringList({"members", "registered", "voted", "positions", "candidates", "pending_nominees"}));
    }

    // An empty route means that the tool opens no screen through the routing table. Two keys may
    // share a route, as positions and categories do, or share an icon and still go to different
    // screens, as members and voters do.
    void toolTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("route");
        QTest::newRow("live: the sheet, no route") << "live"
                                                   << "tv"
                                                   << "";
        QTest::newRow("results") << "results"
                                 << "bar_chart"
                                 << "results";
        QTest::newRow("positions") << "positions"
                                   << "sell"
                                   << "positions";
        QTest::newRow("categories: the same screen") << "categories"
                                                     << "sell"
                                                     << "positions";
        QTest::newRow("members") << "members"
                                 << "group"
                                 << "members";
        QTest::newRow("voters") << "voters"
                                << "group"
                                << "awardVoters";
        QTest::newRow("meeting") << "meeting"
                                 << "groups"
                                 << "meeting";
        QTest::newRow("tickets") << "tickets"
                                 << "confirmation_number"
                                 << "checkIn";
        QTest::newRow("reports: a site page") << "reports"
                                              << "description"
                                              << "";
        QTest::newRow("referrals: a site page") << "referrals"
                                                << "card_giftcard"
                                                << "";
        // A key the table does not know still gets an icon and an empty route, so a new tool key
        // needs a row in the rules only when it has its own icon or screen.
        QTest::newRow("unknown: app grid, a site page") << "raffle"
                                                        << "apps"
                                                        << "";
    }
    void toolTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QFETCH(QString, route);
        QCOMPARE(toolIcon(key), icon);
        QCOMPARE(toolRoute(key), route);
    }
};

// This main starts a core application without a GUI, so code tested here must not come to need
// fonts, pixmaps or windows.
QTEST_GUILESS_MAIN(TestOrganizerRules)
#include "tst_organizer_rules.moc"
