// The chair's meeting rules by table: what an answer means with its fields missing, what each action
// sends, and what the attendance and proxy screens offer.
#include "ui/organizer_screens/meeting/attendance_export.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"

#include <QJsonDocument>
#include <QTest>

using namespace meeting_rules;

// Text that does not parse gives an empty object, so a slip in a literal looks like an answer with
// its fields missing rather than an error.
static QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Joins the fields in the order they were built and without encoding, so a comparison also catches
// a field that moved, was left out or was sent twice.
static QString pairs(const Params &fields)
{
    QStringList out;
    for (const auto &[name, value] : fields)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// Qt Test runs each private slot as a test; one with a matching _data slot runs once per row of
// its table.
class TestMeetingRules : public QObject
{
    Q_OBJECT

private slots:
    void quorumDefaults_data()
    {
        QTest::addColumn<QString>("answer");
        // The counts are qint64, so the rows need ll literals: Qt Test stops on a value whose type
        // differs from its column's.
        QTest::addColumn<qint64>("represented");
        QTest::addColumn<qint64>("required");
        QTest::addColumn<bool>("met");
        QTest::addColumn<double>("share");
        // Without "represented" it is present plus proxies, 3 + 2 = 5, and "required" falls back
        // to 1. The share 5 / 1 is capped at 1.0, yet met stays false: it is read from the answer,
        // not worked out from the counts.
        QTest::newRow("absent fields") << "{\"quorum\":{\"present\":3,\"proxies\":2}}" << 5ll << 1ll << false << 1.0;
        // A count that was sent wins over the sum: 4 is kept although 3 + 2 is 5, and the share is
        // 4 / 8.
        QTest::newRow("service's counts") << "{\"quorum\":{\"present\":3,\"proxies\":2,\"represented\":4,"
                                             "\"required\":8,\"met\":true}}"
                                          << 4ll << 8ll << true << 0.5;
        // A sent 0 is kept, unlike an absent field, so the share must not divide by it.
        QTest::newRow("required 0 is a full bar") << "{\"quorum\":{\"required\":0}}" << 0ll << 0ll << false << 1.0;
        QTest::newRow("met as a text is not met")
            << "{\"quorum\":{\"required\":2,\"met\":\"true\"}}" << 0ll << 2ll << false << 0.0;
        // Fractions are cut before the share is taken: 2 / 4 gives 0.5, where 2.7 / 4.2 would give
        // about 0.64.
        QTest::newRow("numbers taken whole")
            << "{\"quorum\":{\"present\":2.7,\"required\":4.2}}" << 2ll << 4ll << false << 0.5;
    }
    void quorumDefaults()
    {
        QFETCH(QString, answer);
        const Quorum q = quorum(json(answer.toUtf8()));
        QTEST(q.represented, "represented");
        QTEST(q.required, "required");
        QTEST(q.met, "met");
        QTEST(quorumShare(q), "share");
    }

    // Half the members rounded up for "count", within 1..100000; "percent" is always 50.
    void quorumValueByType()
    {
        // 5 members give 2.5, rounded up to 3. With 0 members the lower bound lifts the result to
        // 1, and half of 1000000 is 500000, cut to 100000.
        QCOMPARE(quorumDefault("count", 5), QStringLiteral("3"));
        QCOMPARE(quorumDefault("count", 7), QStringLiteral("4"));
        QCOMPARE(quorumDefault("count", 0), QStringLiteral("1"));
        QCOMPARE(quorumDefault("count", 1), QStringLiteral("1"));
        QCOMPARE(quorumDefault("count", 1000000), QStringLiteral("100000"));
        QCOMPARE(quorumDefault("percent", 7), QStringLiteral("50"));
    }

    // Each action's fields in their order; the form token goes last, the session's when the answer has none.
    void actionFields()
    {
        QCOMPARE(pairs(withToken(start(" AGM ", "count", " 12 ", "2"), "t1", "s")),
                 QStringLiteral("do=start&title=AGM&quorum_type=count&quorum_value=12&proxy_max=2&csrf_token=t1"));
        // Details of blanks only are trimmed to nothing, but the field is still sent.
        QCOMPARE(pairs(withToken(addMotion(" Budget ", "  ", "two_thirds"), "", "s")),
                 QStringLiteral("do=add_motion&title=Budget&details=&majority=two_thirds&csrf_token=s"));
        // Hand counts left empty or blank go as 0. Without withToken the fields carry no
        // csrf_token.
        QCOMPARE(pairs(closeMotion("7", "3", "", " ")),
                 QStringLiteral("do=close_motion&motion_id=7&hand_yes=3&hand_no=0&hand_abstain=0"));
        QCOMPARE(pairs(openMotion("7")), QStringLiteral("do=open_motion&motion_id=7"));
        QCOMPARE(pairs(deleteMotion("7")), QStringLiteral("do=delete_motion&motion_id=7"));
        QCOMPARE(pairs(end()), QStringLiteral("do=end"));
        QCOMPARE(pairs(markPresent(42, true)), QStringLiteral("do=mark_present&member_id=42"));
        QCOMPARE(pairs(markPresent(42, false)), QStringLiteral("do=unmark_present&member_id=42"));
        QCOMPARE(pairs(setProxyLimit(0)), QStringLiteral("do=proxy_max&proxy_max=0"));
        QCOMPARE(pairs(addProxy("4", "9")), QStringLiteral("do=add_proxy&giver_id=4&holder_id=9"));
        QCOMPARE(pairs(removeProxy(4)), QStringLiteral("do=remove_proxy&giver_id=4"));
    }

    // The name comes from the meeting's title, then the room's name, then stays empty; the link
    // goes on a line of its own.
    void shareTextFallsBackToTheRoom()
    {
        // The sentence around the name is passed in as a function, so the test does not depend on
        // any translation.
        const auto sentence = [](const QString &t) { return t + QStringLiteral(": join"); };
        QCOMPARE(
            shareText(json("{\"meeting\":{\"title\":\"AGM\"},\"room\":{\"name\":\"Club\"},\"link\":\"https://x/j\"}"),
                      sentence),
            QStringLiteral("AGM: join\nhttps://x/j"));
        QCOMPARE(shareText(json("{\"meeting\":null,\"room\":{\"name\":\"Club\"}}"), sentence),
                 QStringLiteral("Club: join\n"));
        // The line break stays even when there is no link to follow it.
        QCOMPARE(shareText(json("{}"), sentence), QStringLiteral(": join\n"));
    }

    void motionsAndShortfall()
    {
        QCOMPARE(motionState(json("{\"status\":\"open\"}")), QStringLiteral("open"));
        QCOMPARE(motionState(json("{\"status\":\"closed\",\"result\":\"passed\"}")), QStringLiteral("passed"));
        // A closed motion passes only on the result "passed"; a tie counts as failed. An unknown
        // status, as in the next check, reads as a draft.
        QCOMPARE(motionState(json("{\"status\":\"closed\",\"result\":\"tie\"}")), QStringLiteral("failed"));
        QCOMPARE(motionState(json("{\"status\":\"whatever\"}")), QStringLiteral("draft"));
        // A shortfall needs both an unmet quorum and a motion that is not closed yet; the two
        // checks after this take away one condition each.
        QVERIFY(shortfall(
            json("{\"quorum\":{\"met\":false},\"motions\":[{\"status\":\"closed\"},{\"status\":\"draft\"}]}")));
        QVERIFY(!shortfall(json("{\"quorum\":{\"met\":false},\"motions\":[{\"status\":\"closed\"}]}")));
        QVERIFY(!shortfall(json("{\"quorum\":{\"met\":true},\"motions\":[{\"status\":\"draft\"}]}")));
        // The first number is the part and the other three make the total: 1 of 1 + 2 + 1 is 25. A
        // total of 0 gives 0 instead of a division by zero.
        QCOMPARE(percentOf(1, 1, 2, 1), 25.0);
        QCOMPARE(percentOf(0, 0, 0, 0), 0.0);
    }

    void attendanceSearch()
    {
        const QJsonObject asha = json("{\"id\":1,\"name\":\"Asha Juma\",\"phone\":\"0712 345678\"}");
        QVERIFY(passes(asha, ""));
        QVERIFY(passes(asha, "ASHA"));
        QVERIFY(passes(asha, "345678"));
        // One search may match the name and the phone together.
        QVERIFY(passes(asha, "juma 0712"));
        QVERIFY(!passes(asha, "baraka"));
        // A name sent as a number is searched as its text, and a null phone does no harm.
        QVERIFY(passes(json("{\"id\":2,\"name\":1234,\"phone\":null}"), "123"));
        QCOMPARE(memberName(json("{\"name\":true}")), QStringLiteral("true"));
    }

    void proxyLimitAndChoices()
    {
        // Absent and null both mean 1, while a sent 0 stays 0 and so allows no proxies.
        QCOMPARE(proxyLimit(json("{\"meeting\":{}}")), qint64(1));
        QCOMPARE(proxyLimit(json("{\"meeting\":{\"proxy_max\":null}}")), qint64(1));
        QCOMPARE(proxyLimit(json("{\"meeting\":{\"proxy_max\":0}}")), qint64(0));
        // The limit shown is held within 0..5, whatever number comes in.
        QCOMPARE(limitShown(7), 5);
        QCOMPARE(limitShown(-2), 0);
        // A giver already giving, and a holder, are not offered as givers; every present member holds.
        const QJsonObject answer = json("{\"proxies\":[{\"giver_id\":1,\"holder_id\":5}],"
                                        "\"absent_list\":[{\"id\":1,\"name\":\"A\"},{\"id\":2,\"name\":\"B\"},"
                                        "{\"id\":5,\"name\":\"E\"}],"
                                        "\"present_list\":[{\"id\":5,\"name\":\"E\"},{\"id\":6,\"name\":\"F\"}]}");
        // Member 1 drops out as a giver and member 5 as a holder, though both are on the absent
        // list, which leaves member 2.
        const QList<QJsonObject> givers = possibleGivers(answer);
        QCOMPARE(givers.size(), 1);
        QCOMPARE(givers.at(0).value("id").toInt(), 2);
        QCOMPARE(possibleHolders(answer).size(), 2);
    }

    // The file: present members first, then absent ones, with the proxy's holder; a name that would run
    // as a formula is made safe.
    void attendanceFile()
    {
        const QJsonObject answer = json("{\"present_list\":[{\"id\":5,\"name\":\"=SUM(A1)\",\"phone\":\"0712\"}],"
                                        "\"absent_list\":[{\"id\":1,\"name\":\"Asha\",\"phone\":null},"
                                        "{\"id\":2,\"name\":\"Baraka\"}],"
                                        "\"proxies\":[{\"giver_id\":1,\"holder\":\"Neema\"}]}");
        const QByteArray file = attendance_export::csv("en", answer);
        QVERIFY(file.startsWith("\xEF\xBB\xBF"));
        // Splitting at "\n" leaves the "\r" of each CRLF on its line, hence the "\r" in the
        // expected lines. The three bytes skipped are the byte order mark.
        const QList<QByteArray> lines = file.mid(3).split('\n');
        QCOMPARE(lines.at(0), QByteArray("Name,Phone number,Attendance,Proxy held by\r"));
        QCOMPARE(lines.at(1), QByteArray("'=SUM(A1),0712,Present,\r"));
        // The holder is found by matching giver_id to the absent member's id; a null phone becomes
        // an empty cell.
        QCOMPARE(lines.at(2), QByteArray("Asha,,Absent,Neema\r"));
        QCOMPARE(lines.at(3), QByteArray("Baraka,,Absent,\r"));
        QVERIFY(attendance_export::csv("sw", answer).contains("Hayupo"));
        QCOMPARE(attendance_export::fileName("en", "B7A2C9", QDate(2026, 3, 1)),
                 QStringLiteral("Attendance-B7A2C9-2026-03-01.csv"));
    }
};

// The rules need no window, so a core application is enough. The .moc include below is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMeetingRules)
#include "tst_meeting_rules.moc"
