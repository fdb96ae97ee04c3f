// The links that open the program, read by the vote tab's code rule: what each good link opens, and
// the many ways a text is refused.
#include "core/app_links.h"
#include "ui/shell/link_rules.h"

#include <QTest>

using app_links::Kind;
using app_links::Link;

// Lets QTest carry an optional link in a table column, since its columns hold meta types. It
// stands at global scope because the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<Link>)

namespace {

// One service has just a host and the other also a port and a path, so the rows can vary each part
// of an address. Both end in a slash, without which a service address accepts no link.
const QList<QUrl> services{QUrl(QStringLiteral("https://vote.kelvora.example/")),
                           QUrl(QStringLiteral("http://127.0.0.1:8411/svc/"))};

// Returns the optional and not a bare Link, because QTest checks the type of a streamed value
// against its column. The kind, code and nominee are what the parser should give back, so the code
// is written in upper case.
std::optional<Link> link(Kind kind, const QString &code, const QString &nominee = {})
{
    return Link{kind, code, nominee};
}

} // namespace

// Feeds texts to app_links::parse from tables: each function ending in _data fills one, and QTest
// runs the function of the same name once for each row. A new link form needs only a new row, as
// long as it streams its values in the order of the columns.
class TestAppLinks : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Link>>("expected");
        // A named empty optional, since streaming std::nullopt would not have the column's type.
        const std::optional<Link> nothing;
        // Built from the parser's own limit, so the two rows on either side of that limit move
        // with it: this length is accepted and one more N is refused.
        const QString longNominee(app_links::maxNomineeLength, QLatin1Char('N'));

        // The program's own links.
        QTest::newRow("award") << "kelvora://award/4CC1EF" << link(Kind::Award, "4CC1EF");
        // The code comes out in upper case however it was typed: 4cc1ef gives 4CC1EF.
        QTest::newRow("award in lower case") << "kelvora://award/4cc1ef" << link(Kind::Award, "4CC1EF");
        QTest::newRow("scheme and kind in any case") << "KELVORA://Award/C0FFEE" << link(Kind::Award, "C0FFEE");
        QTest::newRow("vote for a nominee") << "kelvora://vote/4CC1EF?n=TM01" << link(Kind::Vote, "4CC1EF", "TM01");
        QTest::newRow("vote without a nominee is the award") << "kelvora://vote/4CC1EF" << link(Kind::Award, "4CC1EF");
        QTest::newRow("nominee of the longest length")
            << "kelvora://vote/4CC1EF?n=" + longNominee << link(Kind::Vote, "4CC1EF", longNominee);
        // Unlike the code, the nominee keeps its case: tm_01-b stays as written.
        QTest::newRow("nominee with - and _")
            << "kelvora://vote/4CC1EF?n=tm_01-b" << link(Kind::Vote, "4CC1EF", "tm_01-b");
        QTest::newRow("room") << "kelvora://room/B7A2C9" << link(Kind::Room, "B7A2C9");
        // This row and the next hold the two ends of the accepted code length, 1 and 8 characters.
        QTest::newRow("one-character code") << "kelvora://room/7" << link(Kind::Room, "7");
        QTest::newRow("eight-character code") << "kelvora://room/ABCDEF12" << link(Kind::Room, "ABCDEF12");
        // The service's voting addresses, as the posters' QR codes carry them.
        QTest::newRow("service award") << "https://vote.kelvora.example/vote/4CC1EF" << link(Kind::Award, "4CC1EF");
        QTest::newRow("service nominee") << "https://vote.kelvora.example/vote/4CC1EF?n=TM01"
                                         << link(Kind::Vote, "4CC1EF", "TM01");
        // Scheme and host are compared without regard to case, but the service's path is not: the
        // row with /SVC/ further down is refused.
        QTest::newRow("service host in upper case")
            << "HTTPS://VOTE.Kelvora.example/vote/4cc1ef" << link(Kind::Award, "4CC1EF");
        QTest::newRow("service with a port and a path")
            << "http://127.0.0.1:8411/svc/vote/A7B3C2?n=WA03" << link(Kind::Vote, "A7B3C2", "WA03");

        // Bad codes (the vote tab's rule: hex letters and digits, 1 to 8).
        QTest::newRow("code with a letter past F") << "kelvora://award/4CC1EG" << nothing;
        QTest::newRow("nine-character code") << "kelvora://award/ABCDEF123" << nothing;
        QTest::newRow("empty code") << "kelvora://award/" << nothing;
        QTest::newRow("code with a dash") << "kelvora://room/4C-C1" << nothing;
        // A nominee field that is present but empty is refused. It is not read as a missing one,
        // which would have opened the award.
        QTest::newRow("empty nominee") << "kelvora://vote/4CC1EF?n=" << nothing;
        QTest::newRow("nominee too long") << "kelvora://vote/4CC1EF?n=" + longNominee + "N" << nothing;
        QTest::newRow("nominee with a dot") << "kelvora://vote/4CC1EF?n=TM.01" << nothing;
        // The query is n and its value with nothing after it, so a further field refuses the link
        // and is not skipped.
        QTest::newRow("nominee with a second field") << "kelvora://vote/4CC1EF?n=TM01&x=1" << nothing;
        QTest::newRow("a field other than n") << "kelvora://vote/4CC1EF?m=TM01" << nothing;
        QTest::newRow("two question marks") << "kelvora://vote/4CC1EF?n=TM01?n=TM02" << nothing;
        QTest::newRow("nominee on an award link") << "kelvora://award/4CC1EF?n=TM01" << nothing;
        QTest::newRow("nominee on a room link") << "kelvora://room/4CC1EF?n=TM01" << nothing;
        // Even a lone question mark counts as a query, which an award link may not have.
        QTest::newRow("empty query") << "kelvora://award/4CC1EF?" << nothing;
        // Other schemes, kinds and forms.
        QTest::newRow("empty") << "" << nothing;
        QTest::newRow("another scheme") << "kelvoraa://award/4CC1EF" << nothing;
        // With one slash the text has no host part: award would be part of the path, where a link
        // has its kind in front.
        QTest::newRow("one slash") << "kelvora:/award/4CC1EF" << nothing;
        QTest::newRow("web scheme with the program's form") << "https://award/4CC1EF" << nothing;
        QTest::newRow("another kind") << "kelvora://decision/4CC1EF" << nothing;
        QTest::newRow("an extra path part") << "kelvora://award/4CC1EF/extra" << nothing;
        QTest::newRow("a closing slash") << "kelvora://award/4CC1EF/" << nothing;
        QTest::newRow("a path before the kind") << "kelvora://x/award/4CC1EF" << nothing;
        // Percent codes are not decoded into link parts. Decoded, %2F would be the slash between
        // kind and code, and this would read as a good award link.
        QTest::newRow("encoded slash") << "kelvora://award%2F4CC1EF" << nothing;
        // The same for the code: %34 stands for the digit 4, so decoding before the check would
        // give 4CC1EF.
        QTest::newRow("encoded code") << "kelvora://award/%34CC1EF" << nothing;
        // Dots are not resolved either. Resolving them would drop a path step and leave
        // room/4CC1EF.
        QTest::newRow("dot dot") << "kelvora://award/../room/4CC1EF" << nothing;
        QTest::newRow("backslash") << "kelvora://award\\4CC1EF" << nothing;
        QTest::newRow("user info") << "kelvora://me@award/4CC1EF" << nothing;
        QTest::newRow("port") << "kelvora://award:80/4CC1EF" << nothing;
        QTest::newRow("fragment") << "kelvora://award/4CC1EF#x" << nothing;
        QTest::newRow("leading space") << " kelvora://award/4CC1EF" << nothing;
        // In a regular expression, $ also matches before a final line break, so a check that
        // relied on it alone would let this text through.
        QTest::newRow("line break") << "kelvora://award/4CC1EF\n" << nothing;
        QTest::newRow("tab inside") << "kelvora://award/4CC\t1EF" << nothing;
        QTest::newRow("escape character") << "kelvora://award/4CC1EF\x1b[2J" << nothing;
        QTest::newRow("delete character") << "kelvora://award/4CC1EF\x7f" << nothing;
        QTest::newRow("non-ASCII letter") << QStringLiteral("kelvora://award/4CC1EF\u00e9") << nothing;
        // The first digit is U+FF14, which Unicode, and so QChar::isDigit, counts as a digit. The
        // code rule takes ASCII characters only.
        QTest::newRow("full-width digits") << QStringLiteral("kelvora://award/\uff14CC1EF") << nothing;
        // The text before the nominee has 24 characters, so the whole is maxLength + 24 long.
        QTest::newRow("over-long") << "kelvora://vote/4CC1EF?n=" + QString(app_links::maxLength, 'N') << nothing;
        // Service addresses that are not the service's voting addresses.
        QTest::newRow("another host") << "https://vote.evil.example/vote/4CC1EF" << nothing;
        // The service's whole host is the beginning of this one, so a comparison must not stop
        // where the service's host ends.
        QTest::newRow("host that starts like the service's")
            << "https://vote.kelvora.example.evil/vote/4CC1EF" << nothing;
        QTest::newRow("plain http for an https service") << "http://vote.kelvora.example/vote/4CC1EF" << nothing;
        // 443 is the default port of https, yet the link is refused: the port is compared as
        // written, not by the port it would reach. AppState::tokenKey, by contrast, treats the two
        // spellings as one.
        QTest::newRow("a port where the service has none") << "https://vote.kelvora.example:443/vote/4CC1EF" << nothing;
        // 84110 begins with the service's 8411, so the port too has to match to its end.
        QTest::newRow("another port") << "http://127.0.0.1:84110/svc/vote/4CC1EF" << nothing;
        QTest::newRow("without the service's path") << "http://127.0.0.1:8411/vote/4CC1EF" << nothing;
        QTest::newRow("path in another case") << "http://127.0.0.1:8411/SVC/vote/4CC1EF" << nothing;
        QTest::newRow("user info on the service") << "https://x@vote.kelvora.example/vote/4CC1EF" << nothing;
        // Foreign addresses as long as the service's, so that only comparing the hosts refuses them.
        QTest::newRow("host of the same length") << "https://vote.kelvorb.example/vote/4CC1EF" << nothing;
        QTest::newRow("host of the same length, one letter") << "https://vote.kelvora.exampla/vote/4CC1EF" << nothing;
        QTest::newRow("another host with the service's port and path")
            << "http://127.0.0.2:8411/svc/vote/4CC1EF" << nothing;
        QTest::newRow("another port of the same length") << "http://127.0.0.1:8412/svc/vote/4CC1EF" << nothing;
        QTest::newRow("another path of the same length") << "http://127.0.0.1:8411/svx/vote/4CC1EF" << nothing;
        QTest::newRow("an attacker's host") << "https://attacker.example.com/vote/4CC1EF" << nothing;
        QTest::newRow("dot dot on the service") << "https://vote.kelvora.example/x/../vote/4CC1EF" << nothing;
        // On a service address only the vote form opens anything. The award and room forms belong
        // to the program's own scheme.
        QTest::newRow("service path but not vote") << "https://vote.kelvora.example/award/4CC1EF" << nothing;
        QTest::newRow("service room form") << "https://vote.kelvora.example/room/4CC1EF" << nothing;
        QTest::newRow("service link with an extra part")
            << "https://vote.kelvora.example/vote/4CC1EF/search" << nothing;
        QTest::newRow("service's front page") << "https://vote.kelvora.example/" << nothing;
        QTest::newRow("encoded slash on the service") << "https://vote.kelvora.example/vote%2F4CC1EF" << nothing;
    }
    void parse()
    {
        // The names given to QFETCH must be those of the columns, and the types must match them
        // exactly.
        QFETCH(QString, text);
        QFETCH(std::optional<Link>, expected);
        // Each text is tried against both services at once. The code rule is handed in as a
        // function, so parser and vote tab cannot drift apart on what a code is.
        const std::optional<Link> got = app_links::parse(text, services, link_rules::isCode);
        // Compared first because a failed QCOMPARE leaves the function: got is read below only
        // when it holds a link.
        QCOMPARE(got.has_value(), expected.has_value());
        if (expected) {
            // Compared as int so that a failure prints both values.
            QCOMPARE(int(got->kind), int(expected->kind));
            QCOMPARE(got->code, expected->code);
            QCOMPARE(got->nominee, expected->nominee);
        }
    }

    // A service address that could not be the service's (not http(s), with user info, without its
    // closing slash) accepts no link at all.
    void unusableServiceAddressAcceptsNothing_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        // The text is the service address with vote/4CC1EF added, so it matches in every part and
        // only the scheme is left as a reason to refuse it.
        QTest::newRow("another scheme") << "ftp://vote.kelvora.example/"
                                        << "ftp://vote.kelvora.example/vote/4CC1EF";
        QTest::newRow("user info") << "https://me@vote.kelvora.example/"
                                   << "https://vote.kelvora.example/vote/4CC1EF";
        // Joining the address and vote/4CC1EF without a slash gives appvote, so the text is a
        // match for plain joining. The closing slash is what keeps the service's path apart from
        // the link.
        QTest::newRow("no closing slash") << "https://vote.kelvora.example/app"
                                          << "https://vote.kelvora.example/appvote/4CC1EF";
        // Joined the same way, the link would land inside the query and not in the path.
        QTest::newRow("with a query") << "https://vote.kelvora.example/?x=1"
                                      << "https://vote.kelvora.example/?x=1vote/4CC1EF";
    }
    void unusableServiceAddressAcceptsNothing()
    {
        QFETCH(QString, service);
        QFETCH(QString, text);
        // The service under test is the only one in the list, so no other can accept the text in
        // its place.
        QVERIFY(!app_links::parse(text, {QUrl(service)}, link_rules::isCode));
    }
};

// Parsing needs no window, so the tests run on a QCoreApplication.
QTEST_GUILESS_MAIN(TestAppLinks)
#include "tst_app_links.moc"
