// The poster's rules: initials, name size, the printed link, the file name, the badge, the shared
// message and the arguments taken from the award page's maps.
#include "ui/poster_screen/poster_rules.h"

#include <QTest>

// QtTest runs each slot once per row of the table built by the slot with the same name plus _data.
// Columns and QFETCH are joined by name and type at run time, so renaming or retyping one side
// alone makes the fetch fail, not the build. shareMessage has no table and compares directly.
class TestPosterRules : public QObject
{
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words") << "Amina Juma Said"
                                     << "AJ";
        // A run of spaces, tabs and newlines counts as one gap, and a leading run makes no empty
        // first word. The third word adds nothing, so "said" leaves no S.
        QTest::newRow("any spaces") << "  amina \t  juma\n said "
                                    << "AJ";
        QTest::newRow("one word") << "zawadi"
                                  << "Z";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        // Upper-casing has to reach beyond ASCII, and the accent stays on the letter.
        QTest::newRow("accented") << "élia ömar"
                                  << "ÉÖ";
        // The first character takes two UTF-16 units in a QString, so an initial cut after one
        // unit would be half a character. The "B" is a literal of its own because B is a hex
        // digit: written straight after \x80 it would be read as part of the escape. The x in the
        // name is no hex digit and ends the escape by itself.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xF0\x9D\x90\x80x bee") << QString::fromUtf8("\xF0\x9D\x90\x80") + "B";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(poster::initials(name), initials);
    }

    void nameSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        // 22 is the last length at the larger size, and 23 is the first at the smaller one.
        QTest::newRow("22 characters") << QString(22, 'a') << 84;
        QTest::newRow("23 characters") << QString(23, 'a') << 64;
        QTest::newRow("short") << "Amina" << 84;
        // Counted in UTF-16 code units: 11 characters outside the basic plane are 22 units.
        QTest::newRow("22 units") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(11) << 84;
        // 12 characters of two units each make 24, which is over 22. Counting characters would see
        // 12 and wrongly keep size 84.
        QTest::newRow("24 units") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(12) << 64;
    }
    void nameSize()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QCOMPARE(poster::nameSize(name), size);
    }

    void shortLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("campaign");
        QTest::addColumn<QString>("shown");
        // One link with a scheme, a /search ending and a two-part query serves both modes, so the
        // next two rows differ only in the flag.
        const QString full = "https://kura.example.tz/a/4CC1EF/search?n=TM01&ref=poster";
        // The link ends in /search only once the query is off, so the two cuts depend on each
        // other's order.
        QTest::newRow("voted: scheme, query and /search go") << full << false << "kura.example.tz/a/4CC1EF";
        QTest::newRow("campaign: only the scheme goes")
            << full << true << "kura.example.tz/a/4CC1EF/search?n=TM01&ref=poster";
        QTest::newRow("voted: trailing slash")
            << "http://kura.example.tz/a/4CC1EF/" << false << "kura.example.tz/a/4CC1EF";
        // Without its query the address ends in "X/", and that slash goes too.
        QTest::newRow("voted: slash before the query") << "https://kura.tz/a/X/?n=1" << false << "kura.tz/a/X";
        // The trailing slash is the one ending removed here. Stripping again would also take
        // /search and leave "kura.tz/a", a different address.
        QTest::newRow("voted: only one ending goes") << "https://kura.tz/a/search/" << false << "kura.tz/a/search";
        QTest::newRow("voted: no scheme") << "kura.tz/a/X" << false << "kura.tz/a/X";
        QTest::newRow("campaign: another scheme stays") << "ftp://kura.tz/x" << true << "ftp://kura.tz/x";
        QTest::newRow("empty") << "" << false << "";
    }
    void shortLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, campaign);
        QFETCH(QString, shown);
        QCOMPARE(poster::shortLink(link, campaign), shown);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("campaign");
        QTest::addColumn<QString>("file");
        // The name is lower-cased and each run of other characters becomes one hyphen: the
        // apostrophe gives one, the three characters of " & " give one, and the final dot gives
        // none because it ends the name.
        QTest::newRow("campaign") << "Zawadi O'Neil & Co." << true << "kelvora-nipigie-kura-zawadi-o-neil-co.png";
        QTest::newRow("voted") << "Zawadi O'Neil & Co." << false << "kelvora-nimepiga-kura-zawadi-o-neil-co.png";
        QTest::newRow("digits kept") << "MC 2Face 2025" << true << "kelvora-nipigie-kura-mc-2face-2025.png";
        QTest::newRow("leading and trailing runs") << "  --Jabali--  " << true << "kelvora-nipigie-kura-jabali.png";
        // Accented letters are not turned into plain ones. The leading É is dropped, and the space
        // and Ö form a single run, so "Élia Ömar" becomes "lia-mar".
        QTest::newRow("accents are other characters") << "Élia Ömar" << false << "kelvora-nimepiga-kura-lia-mar.png";
        // With no usable character the name part is empty, and the hyphen left before the
        // extension belongs to the fixed prefix.
        QTest::newRow("nothing left") << "???" << true << "kelvora-nipigie-kura-.png";
        // Dots and slashes are treated like other separators: the leading "../../" disappears and
        // the slash inside becomes a hyphen, so the result has no directory part.
        QTest::newRow("path characters cannot pass")
            << "../../etc/passwd" << true << "kelvora-nipigie-kura-etc-passwd.png";
    }
    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, campaign);
        QFETCH(QString, file);
        QCOMPARE(poster::fileName(name, campaign), file);
    }

    void badge_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("campaign");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("badge");
        QTest::newRow("campaign with a code") << "en" << true << "TM01"
                                              << "Nominee code TM01";
        QTest::newRow("campaign with a code, sw") << "sw" << true << "TM01"
                                                  << "Code ya mgombea TM01";
        // In campaign mode the badge exists for the code, so an empty code gives an empty badge
        // and not a label with nothing after it.
        QTest::newRow("campaign without a code") << "en" << true << ""
                                                 << "";
        QTest::newRow("voted without a code") << "en" << false << ""
                                              << "Vote for them too!";
        // In voted mode the code is ignored: the text is the plain call to vote, with or without
        // one.
        QTest::newRow("voted with a code") << "sw" << false << "TM01"
                                           << "Mpigie kura pia!";
    }
    void badge()
    {
        QFETCH(QString, lang);
        QFETCH(bool, campaign);
        QFETCH(QString, code);
        QFETCH(QString, badge);
        QCOMPARE(poster::badge(lang, campaign, code), badge);
    }

    void shareMessage()
    {
        // The link goes into the message whole, scheme and query included, unlike the one
        // shortLink prepares for print. The award's name is inserted as given, in either language.
        QCOMPARE(poster::shareMessage("en", true, "Jabali Sauti", "Tuzo za Muziki", "https://k.tz/a/1?n=TM01"),
                 "Vote for Jabali Sauti in Tuzo za Muziki: https://k.tz/a/1?n=TM01");
        QCOMPARE(poster::shareMessage("sw", false, "Jabali Sauti", "Tuzo za Muziki", "https://k.tz/a/1"),
                 "Nimempigia kura Jabali Sauti kwenye Tuzo za Muziki. Mpigie kura pia: https://k.tz/a/1");
    }

    void imageAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        // Only absolute http and https addresses pass; a port or a local host makes no difference.
        // Local files, built-in resources, inline data and addresses without a scheme are refused.
        QTest::newRow("https") << "https://k.tz/p.png" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/media/p.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/assets/img/mark.png" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("relative") << "media/p.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void imageAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(poster::isImageAddress(address), allowed);
    }
};

// This main creates no GUI application, so the rules tested here must work without fonts, windows
// or a display.
QTEST_GUILESS_MAIN(TestPosterRules)
#include "tst_poster_rules.moc"
