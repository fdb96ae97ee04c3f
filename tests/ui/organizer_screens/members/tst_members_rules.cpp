// The members screen's rules: which members each status filter shows, what a member's line says, the
// fields of every write; the pasted list's text and its check shown; the member list as a file.
#include "ui/organizer_screens/members/member_export.h"
#include "ui/organizer_screens/members/members_rules.h"
#include "ui/organizer_screens/members/paste_rules.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives an empty object, which the rules then see as a member or a check
// with no fields.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

QString fieldsText(const Params &fields)
{
    QStringList out;
    for (const auto &[name, value] : fields)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// Stands in for the translations. Any key but these three comes back with a "?" in front, so a
// rule that translates something it should show as written is caught in the expected text.
QString t(const QString &key)
{
    if (key == QLatin1String("registered"))
        return QStringLiteral("Registered");
    if (key == QLatin1String("pending"))
        return QStringLiteral("Pending");
    if (key == QLatin1String("voted"))
        return QStringLiteral("Voted");
    return QStringLiteral("?") + key;
}

// The cells of a CSV file as a spreadsheet program reads them back (quotes, doubled quotes, CRLF).
QList<QStringList> readCsv(QByteArray bytes)
{
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    // True between an opening quote and its closing one; commas and line breaks met meanwhile
    // belong to the cell.
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote must be tested before a single one, or its first half would close
            // the cell. In "a ""b""" the last three quotes read as one quote in the text and then
            // the end of the cell.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                // Skips the second quote of the pair, which would otherwise be read as the closing
                // one.
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            line << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            line << cell;
            lines << line;
            line.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // A line is added only at its CRLF, so a file that ends with one gives no empty extra line,
    // and text after the last CRLF is not returned.
    return lines;
}

} // namespace

class TestMembersRules : public QObject
{
    Q_OBJECT

private slots:
    // Which filter shows a member of each status: "all" everyone, the others an exact match only.
    void filters_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shownBy"); // the filters that show the member

        QTest::newRow("registered") << "registered"
                                    << "all registered";
        QTest::newRow("pending") << "pending"
                                 << "all pending";
        // A status the chips do not know still has to show somewhere, and "all" is that place.
        QTest::newRow("another status") << "blocked"
                                        << "all";
        QTest::newRow("upper case is another status") << "Registered"
                                                      << "all";
        QTest::newRow("no status") << ""
                                   << "all";
    }
    void filters()
    {
        QFETCH(QString, status);
        const QJsonObject member{{"id", 1}, {"name", "Asha"}, {"status", status}};
        QStringList shownBy;
        // Goes through the filters in the order the rules list them, so the expected text also
        // fixes that order, with "all" first.
        for (const QString &filter : members_rules::filters) {
            if (members_rules::passes(member, filter))
                shownBy << filter;
        }
        QTEST(shownBy.join(QLatin1Char(' ')), "shownBy");
        // Being registered follows the same exact match as the filter: "Registered" in upper case
        // does not count.
        QCOMPARE(members_rules::registered(member), status == QLatin1String("registered"));
    }

    void line_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("line");

        QTest::newRow("phone, status, voted")
            << QByteArray("{\"phone\":\"0712345678\",\"status\":\"registered\",\"voted\":true}")
            << "0712345678 · Registered · Voted";
        // A missing part takes its separator with it, so the line does not start with a dot.
        QTest::newRow("no phone") << QByteArray("{\"phone\":null,\"status\":\"pending\",\"voted\":false}") << "Pending";
        QTest::newRow("empty phone, voted")
            << QByteArray("{\"phone\":\"\",\"status\":\"registered\",\"voted\":true}") << "Registered · Voted";
        QTest::newRow("voted only when JSON true")
            << QByteArray("{\"phone\":\"0712\",\"status\":\"pending\",\"voted\":\"true\"}") << "0712 · Pending";
        // The status is shown without asking for a translation; had t been called, the line would
        // read "?blocked".
        QTest::newRow("unknown status as written") << QByteArray("{\"status\":\"blocked\"}") << "blocked";
    }
    void line()
    {
        QFETCH(QByteArray, member);
        QTEST(members_rules::line(json(member), t), "line");
    }

    void writes_data()
    {
        // The add rows use two values: 2 allows the member to vote at once and 3 does not, and
        // both reach the same branch in writes().
        QTest::addColumn<int>("which"); // 0 status, 1 remove, 2 add
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("fields");

        const QByteArray full = "{\"id\":12,\"name\":\"Asha Juma\",\"phone\":\"0712345678\",\"email\":\"a@x.tz\"}";
        // The id is a text here and a number in the row above; both must come out as the same
        // plain digits.
        const QByteArray bare = "{\"id\":\"13\",\"name\":\"Baraka\",\"phone\":null,\"email\":null}";
        QTest::newRow("status, all details")
            << 0 << full
            << "csrf_token=tok&form_action=update_status&member_id=12&status=pending&name=Asha Juma"
               "&phone=0712345678&email=a@x.tz";
        QTest::newRow("status, null phone and email as empty text")
            << 0 << bare
            << "csrf_token=tok&form_action=update_status&member_id=13&status=pending&name=Baraka&phone=&email=";
        QTest::newRow("remove") << 1 << full << "csrf_token=tok&form_action=delete_member&member_id=12";
        // The name and phone lose their outer spaces, and an email of blanks only goes as an empty
        // field instead of being left out.
        QTest::newRow("add, trimmed, allowed")
            << 2 << QByteArray() << "csrf_token=tok&form_action=add_member&name=Asha&phone=0712&email=&allow_now=1";
        // Leaving allow_now out, rather than sending it as 0, is how "not allowed" is told.
        QTest::newRow("add, not allowed leaves the field out")
            << 3 << QByteArray() << "csrf_token=tok&form_action=add_member&name=Asha&phone=0712&email=";
    }
    void writes()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, member);
        const QString csrf = QStringLiteral("tok");
        Params fields;
        if (which == 0)
            fields = members_rules::changeStatus(csrf, json(member), QStringLiteral("pending"));
        else if (which == 1)
            fields = members_rules::remove(csrf, json(member));
        else
            fields = members_rules::add(csrf, QStringLiteral("  Asha "), QStringLiteral(" 0712 "), QStringLiteral("  "),
                                        which == 2);
        QTEST(fieldsText(fields), "fields");
    }

    // The text goes as typed; only its line breaks become "\n", whatever the clipboard held.
    void pastedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("checkable");

        // Outer spaces and empty lines are kept, unlike the single add's fields, which are
        // trimmed.
        QTest::newRow("as typed, spaces kept") << "  Asha 0712345678 \n\nBaraka 0754 123 456\n"
                                               << "  Asha 0712345678 \n\nBaraka 0754 123 456\n"
                                               << true;
        QTest::newRow("a spreadsheet's CRLF") << "Asha\t0712345678\r\nBaraka\t0754123456\r\n"
                                              << "Asha\t0712345678\nBaraka\t0754123456\n"
                                              << true;
        QTest::newRow("an old CR") << "A 1\rB 2"
                                   << "A 1\nB 2" << true;
        // Built from QChar because U+2029 and U+2028 are line breaks that are invisible in a
        // source file.
        QTest::newRow("paragraph and line separators") << QString("A 1") + QChar(0x2029) + "B 2" + QChar(0x2028) + "C 3"
                                                       << "A 1\nB 2\nC 3" << true;
        // The CR LF pair counts as one break and the CR before it as another. Turning every CR
        // into a break first would give three, and folding pairs again and again would give one.
        QTest::newRow("CR CR LF is two breaks") << "A\r\r\nB"
                                                << "A\n\nB" << true;
        // The breaks are still converted, each to one "\n", but blank text is not worth a check,
        // so checkable is false.
        QTest::newRow("only spaces and breaks") << QString(" \r\n\t") + QChar(0x2029) + " "
                                                << " \n\t\n " << false;
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void pastedText()
    {
        QFETCH(QString, typed);
        QTEST(paste_rules::wireText(typed), "sent");
        QTEST(paste_rules::checkable(typed), "checkable");
        // The check and the add differ only in their action and carry the same converted text, so
        // what is added is what was checked. The expected text may use wireText because the "sent"
        // column has already tested it.
        QCOMPARE(fieldsText(paste_rules::check(QStringLiteral("tok"), typed)),
                 QStringLiteral("csrf_token=tok&action=paste_preview&text=") + paste_rules::wireText(typed));
        QCOMPARE(fieldsText(paste_rules::add(QStringLiteral("tok"), typed)),
                 QStringLiteral("csrf_token=tok&action=paste_add&text=") + paste_rules::wireText(typed));
    }

    // The check shown: the ready number, the amber pills above 0 in their fixed order, one row each.
    void preview_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<int>("ready");
        QTest::addColumn<QString>("pills");
        QTest::addColumn<QString>("rows");

        // The counts are sent in another order than the pills come out, which shows that the order
        // is the rules' own. "repeated" is 0 and gets no pill, and "ready" is a number apart, not
        // a pill.
        QTest::newRow("every kind, in the fixed order")
            << QByteArray(
                   "{\"counts\":{\"limit\":1,\"admin\":2,\"problem\":3,\"repeated\":0,\"exists\":4,\"ready\":5}}")
            << 5 << "exists 4, problem 3, admin 2, limit 1"
            << "";
        // Null in place of the counts or the rows is read as empty: ready is 0, with no pills and
        // no rows.
        QTest::newRow("null counts") << QByteArray("{\"counts\":null,\"rows\":null}") << 0 << ""
                                     << "";
        // 2.7 is cut to 2. A null count and a count sent as text both read as 0, so neither makes
        // a pill.
        QTest::newRow("null numbers, a real ready cut")
            << QByteArray("{\"counts\":{\"ready\":2.7,\"exists\":null,\"repeated\":\"3\"}}") << 2 << ""
            << "";
        // The title is the name, two spaces and the phone, and the spaces stay when either is
        // missing: the last row's title is just them. The subtitle is the problem's text, and only
        // the exact status "ready" is ready, so "Ready" is not.
        QTest::newRow("rows")
            << QByteArray("{\"counts\":{\"ready\":1,\"problem\":1},\"rows\":[{\"status\":\"ready\",\"name\":\"Asha\","
                          "\"phone\":\"0712345678\",\"problem\":null},{\"status\":\"problem\",\"name\":null,"
                          "\"phone\":\"07\",\"problem\":\"Bad number\"},{\"status\":\"Ready\"}]}")
            << 1 << "problem 1"
            << "ready|Asha  0712345678|; not|  07|Bad number; not|  |";
    }
    void preview()
    {
        QFETCH(QByteArray, preview);
        const QJsonObject answer = json(preview);
        // Cast to int because QTEST needs the same type as the column.
        QTEST(int(paste_rules::readyCount(answer)), "ready");
        QStringList pills;
        // Flattens each pill to "kind count" so that one text comparison covers which pills there
        // are, their numbers and their order.
        for (const QVariant &pill : paste_rules::problemCounts(answer))
            pills << pill.toMap().value("kind").toString() + " " + pill.toMap().value("count").toString();
        QTEST(pills.join(", "), "pills");
        QStringList rows;
        for (const QVariant &row : paste_rules::rows(answer)) {
            const QVariantMap r = row.toMap();
            rows << QString(r.value("ready").toBool() ? "ready" : "not") + "|" + r.value("title").toString() + "|" +
                        r.value("subtitle").toString();
        }
        QTEST(rows.join("; "), "rows");
    }

    // The member list as a file: BOM, CRLF, the header in the program's language, the status and voted
    // columns, and every cell read back as it was, a formula made text.
    void exportedCells_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QStringList>("cells");

        QTest::newRow("plain, English") << "en"
                                        << QByteArray("{\"name\":\"Asha Juma\",\"phone\":\"0712345678\",\"email\":"
                                                      "null,\"status\":\"registered\",\"voted\":true}")
                                        << QStringList{"Asha Juma", "0712345678", "", "Registered", "Yes"};
        // The status and the voted answer are translated as well as the header; the email is
        // absent here and null in the row above, and both give an empty cell.
        QTest::newRow("Swahili") << "sw"
                                 << QByteArray(
                                        "{\"name\":\"Neema\",\"phone\":null,\"status\":\"pending\",\"voted\":false}")
                                 << QStringList{"Neema", "", "", "Anasubiri", "Hapana"};
        // A cell starting with "=", "+" or "@" gets an apostrophe in front, so a phone written
        // with its country code is marked too. The unknown status "x" is written as it came.
        QTest::newRow("a formula is text") << "en"
                                           << QByteArray("{\"name\":\"=HYPERLINK(\\\"x\\\")\",\"phone\":\"+255712\","
                                                         "\"email\":\"@me\",\"status\":\"x\",\"voted\":false}")
                                           << QStringList{"'=HYPERLINK(\"x\")", "'+255712", "'@me", "x", "No"};
        // The name holds a comma, quotes and a line break, so it reads back whole only if the
        // writer quotes the cell and doubles its quotes. The missing "voted" becomes "No".
        QTest::newRow("commas, quotes and breaks")
            << "en"
            << QByteArray("{\"name\":\"Juma, \\\"Mzee\\\"\\nAli\",\"phone\":\"07;12\",\"status\":\"registered\"}")
            << QStringList{"Juma, \"Mzee\"\nAli", "07;12", "", "Registered", "No"};
    }
    void exportedCells()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, member);
        const QByteArray file = member_export::csv(lang, {json(member)});
        // The byte order mark tells spreadsheet programs that the file is UTF-8; the three bytes
        // are cut off below before the cells are read.
        QVERIFY(file.startsWith("\xEF\xBB\xBF"));
        QVERIFY(file.endsWith("\r\n"));
        const QList<QStringList> lines = readCsv(file.mid(3));
        // The header and one member. A line break inside a name must not add a third line.
        QCOMPARE(lines.size(), 2);
        // Every language but "en" is expected to have the Swahili header, so a row in a further
        // language would need its own header here.
        QCOMPARE(lines.at(0), lang == QLatin1String("en")
                                  ? QStringList({"Name", "Phone number", "Email", "Status", "Voted"})
                                  : QStringList({"Jina", "Namba ya simu", "Email", "Hali", "Amepiga kura"}));
        QTEST(lines.at(1), "cells");
    }

    void exportName()
    {
        // The first word follows the language, and the date is written year first with two-digit
        // month and day.
        QCOMPARE(member_export::fileName("sw", "B7A2C9", QDate(2026, 3, 1)),
                 QStringLiteral("Wanachama-B7A2C9-2026-03-01.csv"));
        // The dots and the slash of "../x" are dropped and only "x" reaches the name, so this code
        // does not turn the proposed name into a path.
        QCOMPARE(member_export::fileName("en", "../x", QDate(2026, 3, 1)), QStringLiteral("Members-x-2026-03-01.csv"));
    }
};

// No window is opened here, unlike in the page's tests, so these run on a core application without
// a display.
QTEST_GUILESS_MAIN(TestMembersRules)
#include "tst_members_rules.moc"
