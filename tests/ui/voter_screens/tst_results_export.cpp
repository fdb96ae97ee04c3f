// The election results saved as a spreadsheet file and as a printable PDF, read back the way a spreadsheet
// program and a PDF reader would; the export action on the results page.
#include "member_harness.h"
#include "page_harness.h"

#include "core/i18n.h"
#include "ui/common/loader.h"
#include "ui/common/results_export.h"
#include "ui/shell/app_ui.h"
#include "ui/voter_screens/results_screen.h"

#include <QAccessible>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace members_test;

namespace {

// The UTF-8 byte order mark, which tells spreadsheet programs how the text is encoded. The tests
// require it at the front of the file and cut off its three bytes before parsing, so the first
// heading is compared without it.
const QByteArray bom("\xEF\xBB\xBF");

// A CSV reader by the usual rules, written apart from the writer: fields split by commas, a quoted field
// may hold commas, quotes (doubled) and line breaks; lines end with CRLF.
QList<QStringList> parseCsv(const QString &text)
{
    // Finished lines, the fields of the line being read, and the field being built. `quoted`
    // carries over from one character to the next, because commas and line breaks count as plain
    // text while it is set.
    QList<QStringList> lines;
    QStringList line;
    QString field;
    bool quoted = false;
    // Past the end this gives a null QChar, which equals neither a quote nor a line feed, so a
    // quote or carriage return as the last character needs no bounds check of its own.
    const auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text.at(i + 1) : QChar(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote must be tested before the closing one, or the first of the pair
            // would end the field. `"Daudi ""Dau"""` reads as Daudi "Dau", and the extra ++i steps
            // over the second quote of each pair.
            if (c == QLatin1Char('"') && next(i) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            line.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && next(i) == QLatin1Char('\n')) {
            // Only CR and LF together end a line. A lone one outside quotes falls through to the
            // last branch and joins the field, so a file written with bare line feeds would fail
            // the comparison.
            line.append(field);
            lines.append(line);
            line.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Keeps a last line that has no CRLF. After a closing CRLF both are empty, so no blank line is
    // added, while "a," still gives two fields, "a" and an empty one.
    if (!field.isEmpty() || !line.isEmpty())
        lines.append(line + QStringList{field});
    return lines;
}

// Percent is in whole units, so 48 means 48%. The winner flag is set by the caller and not worked
// out from the votes, which lets a tie have just one winner.
QVariantMap candidate(const QString &name, qint64 votes, double percent, bool winner)
{
    return {{"name", name}, {"votes", votes}, {"percent", percent}, {"winner", winner}};
}

// Results as the screen holds them: two positions with winners, a tie, a name that a spreadsheet would run
// as a formula, Swahili names with an apostrophe, and a position without candidates.
QVariantMap sampleResults()
{
    // The votes add up to 25, so 12 is 48% and 1 is 4%. Both leaders have 12, but only the first
    // is marked as the winner.
    const QVariantList chair{candidate("Zuhura Kimaro", 12, 48, true),
                             candidate("Mwanaisha Ng\u2019wandu", 12, 48, false),
                             candidate("=HYPERLINK(\"http://x.example\",\"ok\")", 1, 4, false)};
    // The quotes in one name and the comma in the other are the two things that force a CSV field
    // into quotes, here inside a whole file.
    const QVariantList secretary{candidate("Daudi \"Dau\" Mwakyusa", 7, 70, true),
                                 candidate("Salma Haji, Jr.", 3, 30, false)};
    // The last position differs by format: it adds no row to the CSV, while the PDF still prints
    // its name with a note that there are no candidates.
    return {{"room", QVariantMap{{"name", "Chama cha Walimu"},
                                 {"code", "B7A2C9"},
                                 {"phase", "ended"},
                                 {"voting_end", "2026-03-01 17:00:00"}}},
            {"visible", true},
            {"final", true},
            {"positions", QVariantList{QVariantMap{{"name", "Mwenyekiti"}, {"candidates", chair}},
                                       QVariantMap{{"name", "Katibu"}, {"candidates", secretary}},
                                       QVariantMap{{"name", "Mweka Hazina"}, {"candidates", QVariantList{}}}}}};
}

// The PDF's text as poppler reads it, laid out as on the page; pages are separated by form feeds.
QString pdfText(const QByteArray &pdf)
{
    // The directory and the file in it are removed when this object goes out of scope, after the
    // output has been read.
    QTemporaryDir dir;
    const QString path = dir.filePath("results.pdf");
    QFile file(path);
    // A short write counts as a failure too. Each failure here ends in an empty string, which
    // holds none of the text the tests look for.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes the buffered bytes to disk, so that the other process finds the whole
    // document.
    file.close();
    QProcess process;
    // -layout keeps the cells of a table row on one line of text, which lineWith depends on. The
    // final "-" sends the text to standard output, and UTF-8 preserves the curly apostrophe in
    // names.
    process.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends here as well as a run over 30 seconds.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The line of the text that holds `needle`, with its runs of spaces made one.
QString lineWith(const QString &text, const QString &needle)
{
    // The first match wins, so a needle must be found on one line only, or first on the wanted
    // one. No match gives an empty string, which then fails the caller's comparison.
    const QStringList lines = text.split('\n');
    for (const QString &line : lines) {
        if (line.contains(needle))
            return line.simplified();
    }
    return {};
}

// What a screen reader would be told for the item. An item without an accessible interface gives
// an empty name, so the comparison fails instead of crashing.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

// The first tests call results_export directly with hand-made maps and check text, bytes and file
// names. The later ones go through the screen and its page, where the harness's fake saver records
// each request and its data instead of opening a dialog. Slots ending in _data supply the rows for
// the test of the same name.
class TestResultsExport : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests. If it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void csvField_data()
    {
        // Two rules meet in these rows: an apostrophe goes before a text whose first character
        // could start a formula, and quotes go round a text holding a separator, a quote or a line
        // break.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Zuhura Kimaro"
                               << "Zuhura Kimaro";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "Haji, Jr."
                               << "\"Haji, Jr.\"";
        QTest::newRow("quotes doubled") << "Daudi \"Dau\""
                                        << "\"Daudi \"\"Dau\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        // A lone carriage return is quoted as well, although parseCsv ends a line only at CRLF,
        // since other readers may break the line there.
        QTest::newRow("carriage return inside") << "a\rb"
                                                << "\"a\rb\"";
        QTest::newRow("apostrophe in a name") << "Ng\u2019wandu"
                                              << "Ng\u2019wandu";
        // The apostrophe makes a spreadsheet take the cell as text. Nothing in this value needs
        // quoting, so the field stays bare.
        QTest::newRow("formula =") << "=1+2"
                                   << "'=1+2";
        // A phone number is marked like a formula, because the first character decides and not
        // what follows it.
        QTest::newRow("formula +") << "+255712"
                                   << "'+255712";
        QTest::newRow("formula -") << "-2+3"
                                   << "'-2+3";
        QTest::newRow("formula @") << "@SUM(A1)"
                                   << "'@SUM(A1)";
        // Both rules apply here: the leading tab calls for the apostrophe, and having a tab in the
        // text calls for the quotes.
        QTest::newRow("formula tab") << "\t=1"
                                     << "\"'\t=1\"";
        // Some spreadsheet settings split at semicolons, and then =HYPERLINK would begin a cell of
        // its own. Quotes hold the text together, and no apostrophe is added because it starts
        // with J.
        QTest::newRow("semicolon before a formula") << "Juma;=HYPERLINK(\"x\")"
                                                    << "\"Juma;=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("tab before a formula") << "Juma\t=1+2"
                                              << "\"Juma\t=1+2\"";
        QTest::newRow("formula carriage return") << "\r=1"
                                                 << "\"'\r=1\"";
        // The apostrophe has to go inside the quotes. Put before them, it would be the field's
        // first character, the quote would no longer open the field, and the comma would split it.
        QTest::newRow("formula with a comma, prefixed then quoted") << "=SUM(1,2)"
                                                                    << "\"'=SUM(1,2)\"";
        QTest::newRow("sign inside is harmless") << "Jean-Paul"
                                                 << "Jean-Paul";
    }
    void csvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(results_export::csvField(text), field);
    }

    void csvReadsBack_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("sw") << "sw";
        QTest::newRow("en") << "en";
    }
    void csvReadsBack()
    {
        QFETCH(QString, lang);
        const QByteArray bytes = results_export::csv(lang, sampleResults());
        QVERIFY(bytes.startsWith(bom));
        // The last row is ended with CRLF too, so a cut-off file would be noticed.
        QVERIFY(bytes.endsWith("\r\n"));
        const QString yes = i18n::tr(lang, "yes");
        const QString no = i18n::tr(lang, "no");
        const QString room = "Chama cha Walimu";
        // One heading line, then a row for each candidate in the order given, with the room and
        // position repeated on each row. The formula's apostrophe is still there after parsing,
        // because it is part of the cell and not of the CSV quoting.
        const QList<QStringList> expected{
            {i18n::tr(lang, "export_room"), i18n::tr(lang, "export_position"), i18n::tr(lang, "export_candidate"),
             i18n::tr(lang, "export_votes"), i18n::tr(lang, "export_winner")},
            {room, "Mwenyekiti", "Zuhura Kimaro", "12", yes},
            {room, "Mwenyekiti", "Mwanaisha Ng\u2019wandu", "12", no},
            {room, "Mwenyekiti", "'=HYPERLINK(\"http://x.example\",\"ok\")", "1", no},
            {room, "Katibu", "Daudi \"Dau\" Mwakyusa", "7", yes},
            {room, "Katibu", "Salma Haji, Jr.", "3", no},
        };
        QCOMPARE(parseCsv(QString::fromUtf8(bytes.mid(bom.size()))), expected);
        // The expected headings come from the same translations as the file, so they would match
        // even if both languages gave the same words. This fixed word shows that the language
        // really changes them.
        QCOMPARE(expected.first().first(), lang == "sw" ? QString("Chumba") : QString("Room"));
    }

    void pdfHoldsTheResultsAsText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("sw") << "sw";
        QTest::newRow("en") << "en";
    }
    void pdfHoldsTheResultsAsText()
    {
        // A missing tool fails the test and does not skip it, so the PDF checks cannot drop out
        // unnoticed.
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext is not installed (Debian package poppler-utils; scripts/install-deps has it)");
        QFETCH(QString, lang);
        // A fixed time of making, so that the printed date can be compared with a literal text.
        const QDateTime made(QDate(2026, 3, 2), QTime(9, 30));
        const QByteArray pdf = results_export::pdf(lang, sampleResults(), made);
        QVERIFY(pdf.startsWith("%PDF-"));
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

        QVERIFY(text.contains("Chama cha Walimu"));
        QVERIFY(text.contains(i18n::tr(lang, "code") + " B7A2C9"));
        QVERIFY(text.contains(i18n::tr(lang, "export_final")));
        // Translating with an empty date leaves just the label, which finds the line. The date is
        // then checked in each language's own form: 17:00 in Swahili, 5:00 PM in English.
        QVERIFY(lineWith(text, i18n::tr(lang, "export_voting_end", {{"date", ""}}))
                    .contains(lang == "sw" ? "1 Machi 2026, 17:00" : "Mar 1, 2026 5:00 PM"));
        QVERIFY(lineWith(text, i18n::tr(lang, "export_made", {{"date", ""}}))
                    .contains(lang == "sw" ? "2 Machi 2026, 09:30" : "Mar 2, 2026 9:30 AM"));
        for (const char *position : {"Mwenyekiti", "Katibu", "Mweka Hazina"})
            QVERIFY2(text.contains(position), position);
        QVERIFY(text.contains(i18n::tr(lang, "no_candidates")));

        // Each candidate's row: name, votes, share, and the winner's mark on the winner's row only.
        const QString winner = i18n::tr(lang, "export_winner");
        // The whole line is compared, so a winner's mark on the wrong row or a stray column would
        // fail. Runs of spaces from the page layout have already been made single.
        QCOMPARE(lineWith(text, "Zuhura Kimaro"), "Zuhura Kimaro 12 48% " + winner);
        QCOMPARE(lineWith(text, "Mwanaisha"), QString("Mwanaisha Ng\u2019wandu 12 48%"));
        // The formula stands here without the apostrophe that the CSV adds, since a PDF shows text
        // and does not calculate it.
        QCOMPARE(lineWith(text, "HYPERLINK"), QString("=HYPERLINK(\"http://x.example\",\"ok\") 1 4%"));
        QCOMPARE(lineWith(text, "Daudi"), "Daudi \"Dau\" Mwakyusa 7 70% " + winner);
        QCOMPARE(lineWith(text, "Salma"), QString("Salma Haji, Jr. 3 30%"));
    }

    // Results that are not final say so, and a long list goes on over further pages without losing a row.
    void pdfLongListNotFinal()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext is not installed (Debian package poppler-utils; scripts/install-deps has it)");
        QVariantList many;
        // Numbers are padded to two digits so that no name is part of another: "Mgombea 1" would
        // also be found in "Mgombea 10". Votes fall from 99 to 10, which makes each row different.
        for (int i = 1; i <= 90; ++i)
            many.append(candidate(QString("Mgombea %1").arg(i, 2, 10, QChar('0')), 100 - i, 1, false));
        QVariantMap results = sampleResults();
        results.insert("final", false);
        results.insert("positions", QVariantList{QVariantMap{{"name", "Wajumbe"}, {"candidates", many}}});
        const QString text = pdfText(results_export::pdf("sw", results, QDateTime::currentDateTime()));
        QVERIFY(text.contains(i18n::tr("sw", "export_not_final")));
        // Works only as long as the wording for final results is not contained in the wording for
        // results that are not final.
        QVERIFY(!text.contains(i18n::tr("sw", "export_final")));
        // pdftotext writes a form feed after each page, the last one included, so two of them mean
        // at least two pages.
        QVERIFY(text.count('\f') >= 2);
        for (int i = 1; i <= 90; ++i) {
            const QString name = QString("Mgombea %1").arg(i, 2, 10, QChar('0'));
            // For i = 7 the row must read "Mgombea 07 93 1%". Checking all 90 also covers the rows
            // on both sides of a page break.
            QCOMPARE(lineWith(text, name), QString("%1 %2 1%").arg(name).arg(100 - i));
        }
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        // The first word of the name follows the language, and the date is written year first in
        // both.
        QTest::newRow("sw csv") << "sw"
                                << "B7A2C9"
                                << "csv"
                                << "Matokeo-B7A2C9-2026-03-01.csv";
        QTest::newRow("en pdf") << "en"
                                << "B7A2C9"
                                << "pdf"
                                << "Results-B7A2C9-2026-03-01.pdf";
        // Without a code its hyphen goes too, so the name does not become
        // "Results--2026-03-01.csv".
        QTest::newRow("no code") << "en"
                                 << ""
                                 << "csv"
                                 << "Results-2026-03-01.csv";
        // The dots and slashes are dropped and only "bashrc" is left, so the code cannot add a
        // folder to the name.
        QTest::newRow("a code that tries a path") << "en"
                                                  << "../../.bashrc"
                                                  << "csv"
                                                  << "Results-bashrc-2026-03-01.csv";
    }
    void fileName()
    {
        QFETCH(QString, lang);
        QFETCH(QString, code);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        const QVariantMap results{{"room", QVariantMap{{"code", code}}}};
        QCOMPARE(results_export::fileName(lang, results, QDate(2026, 3, 1), suffix), name);
    }

    // The screen saves what it shows (the service's fixture: a tie, where only the leader wins) through the
    // desktop's saver, and says where it went.
    void screenSavesThroughTheSaver_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("toastKey"); // "" for no toast
        QTest::addColumn<bool>("ok");
        // The outcomes travel as int, a type Qt Test can store without further registration, and
        // are cast back in the test.
        QTest::newRow("csv saved") << "csv" << int(FileSaver::Outcome::Saved) << "export_saved" << true;
        QTest::newRow("pdf saved") << "pdf" << int(FileSaver::Outcome::Saved) << "export_saved" << true;
        QTest::newRow("failed") << "csv" << int(FileSaver::Outcome::Failed) << "export_failed" << false;
        QTest::newRow("cancelled") << "pdf" << int(FileSaver::Outcome::Cancelled) << "" << true;
    }
    void screenSavesThroughTheSaver()
    {
        QFETCH(QString, format);
        QFETCH(int, outcome);
        QFETCH(QString, toastKey);
        QFETCH(bool, ok);
        Harness h;
        // The outcome and the server's answer are both set before the loader begins, so they are
        // in place when the screen asks for them.
        h.fakes.files.outcome = FileSaver::Outcome(outcome);
        h.server.script("results", json(fixture("results")));
        auto *screen = h.make<ResultsScreen>("ResultsScreen");
        screen->loader()->begin();
        QTRY_VERIFY(screen->canExport());

        screen->exportAs(format);
        QTRY_COMPARE(h.fakes.files.saved.size(), 1);
        // Saving may finish after the data has been recorded, so the test waits for the export to
        // end before it looks at the toast.
        QTRY_VERIFY(!screen->exporting());
        const FakeFileSaver::Saved &saved = h.fakes.files.saved.first();
        QCOMPARE(saved.request.lang, QString("en"));
        QCOMPARE(saved.request.suffix, format);
        QCOMPARE(saved.request.titleKey, QString("export_save_title"));
        // The request carries translation keys and not finished text: for csv this is
        // "export_csv_files".
        QCOMPARE(saved.request.filterKey, "export_" + format + "_files");
        // Only the two ends of the name are checked. The part between, where fileName puts a date,
        // is left open.
        QVERIFY(saved.request.fileName.startsWith("Results-B7A2C9-"));
        QVERIFY(saved.request.fileName.endsWith("." + format));
        if (format == "csv") {
            QVERIFY(saved.data.startsWith(bom));
            const QList<QStringList> lines = parseCsv(QString::fromUtf8(saved.data.mid(bom.size())));
            // Zuhura and Daudi have 4 votes each, yet only the first is a winner. In the second
            // position nobody has votes, so nobody wins.
            const QList<QStringList> expected{
                {"Room", "Position", "Candidate", "Votes", "Winner"},
                {"Chama cha Walimu", "Mwenyekiti", "Zuhura Kimaro", "4", "Yes"},
                {"Chama cha Walimu", "Mwenyekiti", "Daudi Mwakyusa", "4", "No"},
                {"Chama cha Walimu", "Katibu", "Salma Haji", "0", "No"},
                {"Chama cha Walimu", "Katibu", "Eliya Temba", "0", "No"},
            };
            QCOMPARE(lines, expected);
        } else {
            QVERIFY(saved.data.startsWith("%PDF-"));
        }

        Toasts *toasts = h.toasts();
        if (toastKey.isEmpty()) {
            // A cancelled save is neither a success nor an error, so nothing is shown, and the
            // row's `ok` value goes unused.
            QVERIFY(!toasts->shown());
        } else {
            QVERIFY(toasts->shown());
            QCOMPARE(toasts->ok(), ok);
            QCOMPARE(toasts->text(), i18n::tr("en", toastKey, {{"path", h.fakes.files.path}}));
        }
        delete screen;
    }

    // Nothing to save while the results are hidden (no action on the page, and the screen ignores a call),
    // and nothing is offered without a saver.
    void nothingToExport()
    {
        Harness h;
        QJsonObject hidden = fixture("results");
        hidden.insert("visible", false);
        h.server.script("results", json(hidden));
        auto window = h.show("ResultsScreenPage {}");
        // Waiting for this item first gives the next check its meaning: before the answer arrives,
        // the action could be absent for that reason alone.
        QTRY_VERIFY(find(window.get(), "resultsOff"));
        QVERIFY(!find(window.get(), "exportAction"));
        auto *screen = find(window.get(), "ResultsScreenPage")->property("screen").value<ResultsScreen *>();
        QVERIFY(screen && !screen->canExport());
        screen->exportAs("csv");
        QCOMPARE(h.fakes.files.saved.size(), 0);

        Harness bare;
        // This platform is given a store and urls but no file saver. The state is declared before
        // the screen, so it outlives the object that holds its address.
        AppState noSaver(bare.server.baseUrl(), Platform{&bare.fakes.store, &bare.fakes.urls});
        ResultsScreen plain;
        plain.setState(&noSaver);
        bare.server.script("results", json(fixture("results")));
        plain.loader()->begin();
        QTRY_VERIFY(plain.loader()->hasResult());
        // The results did load and contain positions, so the missing saver is what turns the
        // export off.
        QVERIFY(!plain.results().value("positions").toList().isEmpty());
        QVERIFY(!plain.canExport());
    }

    // The title bar's export action: named for screen readers, a menu by mouse, by keyboard and by a
    // screen reader's press action.
    void pageExportAction()
    {
        Harness h;
        h.server.script("results", json(fixture("results")));
        auto window = h.show("ResultsScreenPage {}");
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem *action = nullptr;
        // The assignment is inside the macro so that the search is repeated until the item exists.
        // The extra parentheses mark it as intended.
        QTRY_VERIFY((action = find(window.get(), "exportAction")));
        QCOMPARE(accessibleName(action), i18n::tr("en", "export_results"));

        click(action);
        QQuickItem *pdf = nullptr;
        QTRY_VERIFY((pdf = find(window.get(), "export_pdf")));
        QVERIFY(find(window.get(), "export_csv"));
        click(pdf);
        QTRY_COMPARE(h.fakes.files.saved.size(), 1);
        QCOMPARE(h.fakes.files.saved.last().request.suffix, QString("pdf"));
        // The menu has to be gone before the next round, or a search could find the old choice and
        // not the newly opened one.
        QTRY_VERIFY(!find(window.get(), "export_pdf"));
        QTRY_COMPARE(h.toasts()->text(), i18n::tr("en", "export_saved", {{"path", h.fakes.files.path}}));

        // By keyboard: Enter on the action opens the menu with its first choice ready, Enter takes it.
        action->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QQuickItem *csv = nullptr;
        QTRY_VERIFY((csv = find(window.get(), "export_csv")));
        // One step down from the first choice reaches CSV, so PDF is the first. Enter is pressed
        // only after the focus has really moved.
        QTest::keyClick(window.get(), Qt::Key_Down);
        QTRY_VERIFY(csv->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Return);
        // The count grows over the three rounds, so each way of opening the menu must save exactly
        // once more.
        QTRY_COMPARE(h.fakes.files.saved.size(), 2);
        QCOMPARE(h.fakes.files.saved.last().request.suffix, QString("csv"));
        QTRY_VERIFY(!find(window.get(), "export_csv"));

        // By a screen reader's press action, on the action and then on a choice.
        QVERIFY(PageHarness::pressAction(action));
        // The choice is looked up again, because the earlier pointer belongs to a menu that has
        // since closed.
        QTRY_VERIFY((pdf = find(window.get(), "export_pdf")));
        QVERIFY(PageHarness::pressAction(pdf));
        QTRY_COMPARE(h.fakes.files.saved.size(), 3);
        QCOMPARE(h.fakes.files.saved.last().request.suffix, QString("pdf"));
        QTRY_VERIFY(!find(window.get(), "export_pdf"));
    }
};

QTEST_MAIN(TestResultsExport)
#include "tst_results_export.moc"
