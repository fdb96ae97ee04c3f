// What the positions screen sends for each write in each kind of room, and how it shows a position and a
// ready-made list.
#include "ui/organizer_screens/positions/positions_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace positions_rules;

namespace {

// Flattens a write's fields into one string so a row can state them as a literal. The order of
// Params is kept, so a reordered field fails the comparison. Nothing is percent-encoded:
// "names[0]" stays readable, and an empty value still leaves its name, as in "description=".
QString fieldsText(const Params &fields)
{
    QStringList out;
    for (const auto &[name, value] : fields)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// Translator handed to detailLine in place of the real texts. The two counted keys put n into a
// fixed English phrase; any other key comes back unchanged, which is why the expected lines end in
// a lower-case "hidden".
QString t(const QString &key, qint64 n)
{
    if (key == QLatin1String("candidates_n"))
        return QStringLiteral("%1 candidates").arg(n);
    if (key == QLatin1String("pending_n"))
        return QStringLiteral("%1 waiting").arg(n);
    return key;
}

} // namespace

// Each test slot is paired with a slot of the same name ending in _data. Qt Test calls that one
// first to build the table, then runs the test once per row, so a new case needs only a new row.
class TestPositionsRules : public QObject
{
    Q_OBJECT

private slots:
    // Every write of both kinds of room: the path, page post or form, and the fields in order.
    void writes_data()
    {
        // Values are streamed into a row in the order the columns are added here, and QFETCH looks
        // them up by name and type. Changing a column means changing the rows and the fetch too.
        QTest::addColumn<int>("which"); // 0 add, 1 rename, 2 delete, 3 template
        QTest::addColumn<bool>("publicRoom");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pagePost");
        QTest::addColumn<QString>("fields");

        // The three positions differ in what a rename has to carry over: a description with active
        // true, a null description with active false, and a null active with no description at
        // all.
        const QString shown = "{\"id\":7,\"name\":\"Chair\",\"active\":true,\"description\":\"Leads\"}";
        const QString hidden = "{\"id\":8,\"name\":\"Song\",\"active\":false,\"description\":null}";
        const QString unknown = "{\"id\":9,\"name\":\"Song\",\"active\":null}";
        // Adding takes no position, but a row must fill every column, so one is given anyway.
        QTest::newRow("members add") << 0 << false << shown << "admin/edit_positions" << true
                                     << "csrf_token=tok&add_position=1&position_name=New";
        QTest::newRow("members rename") << 1 << false << shown << "admin/edit_positions" << true
                                        << "csrf_token=tok&edit_position=1&position_id=7&position_name=New";
        QTest::newRow("members delete") << 2 << false << shown << "admin/edit_positions" << true
                                        << "csrf_token=tok&delete_position=1&position_id=7";
        QTest::newRow("members template") << 3 << false << shown << "admin/edit_positions" << true
                                          << "csrf_token=tok&template_action=apply_names&names[0]=A&names[1]=C";
        QTest::newRow("award add") << 0 << true << shown << "padmin/categories" << false
                                   << "csrf_token=tok&action=add_category&name=New&description=";
        // An award rename sends the whole category, so the old description and status travel with
        // the new name: "Leads" and true become description=Leads and status=active.
        QTest::newRow("award rename keeps the description")
            << 1 << true << shown << "padmin/categories" << false
            << "csrf_token=tok&action=edit_category&category_id=7&name=New&description=Leads&status=active";
        QTest::newRow("award rename keeps it hidden")
            << 1 << true << hidden << "padmin/categories" << false
            << "csrf_token=tok&action=edit_category&category_id=8&name=New&description=&status=inactive";
        // Only an explicit false gives status=inactive; a null active counts as shown.
        QTest::newRow("award rename, active null is shown")
            << 1 << true << unknown << "padmin/categories" << false
            << "csrf_token=tok&action=edit_category&category_id=9&name=New&description=&status=active";
        QTest::newRow("award delete") << 2 << true << hidden << "padmin/categories" << false
                                      << "csrf_token=tok&action=delete_category&category_id=8";
        // The path stays that of the other award writes, but this one goes as a page post where
        // they go as forms.
        QTest::newRow("award template is a page post")
            << 3 << true << shown << "padmin/categories" << true
            << "csrf_token=tok&template_action=apply_names&names[0]=A&names[1]=C";
    }
    void writes()
    {
        QFETCH(int, which);
        QFETCH(bool, publicRoom);
        QFETCH(QString, position);
        const QJsonObject p = QJsonDocument::fromJson(position.toUtf8()).object();
        const QString csrf = QStringLiteral("tok");
        // A template whose middle name was unticked: the chosen ones are numbered without a gap.
        const Write write = which == 0   ? add(publicRoom, csrf, QStringLiteral("New"))
                            : which == 1 ? rename(publicRoom, csrf, p, QStringLiteral("New"))
                            : which == 2 ? remove(publicRoom, csrf, p)
                                         : applyTemplate(publicRoom, csrf, {QStringLiteral("A"), QStringLiteral("C")});
        // QTEST compares with the current row's value in the named column and leaves the function
        // on a mismatch, so a wrong path hides any difference in the fields.
        QTEST(write.path, "path");
        QTEST(write.pagePost, "pagePost");
        QTEST(fieldsText(write.fields), "fields");
    }

    void detailLines_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "{\"approved\":3,\"pending\":0,\"active\":true}"
                               << "3 candidates";
        // A null pending reads as zero, and a zero waiting count is left out of the line.
        QTest::newRow("pending null") << "{\"approved\":1,\"pending\":null}"
                                      << "1 candidates";
        QTest::newRow("waiting") << "{\"approved\":2,\"pending\":4,\"active\":true}"
                                 << "2 candidates · 4 waiting";
        QTest::newRow("hidden") << "{\"approved\":0,\"pending\":1,\"active\":false}"
                                << "0 candidates · 1 waiting · hidden";
        QTest::newRow("active null is shown") << "{\"approved\":5,\"active\":null}"
                                              << "5 candidates";
        // Text is not converted: "5" and "2" count as 0, and the string "false" does not hide the
        // position.
        QTest::newRow("mistyped fields") << "{\"approved\":\"5\",\"pending\":\"2\",\"active\":\"false\"}"
                                         << "0 candidates";
    }
    void detailLines()
    {
        QFETCH(QString, position);
        QTEST(detailLine(QJsonDocument::fromJson(position.toUtf8()).object(), t), "line");
    }

    void templates_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("icon");
        QTest::newRow("no names") << "{\"icon\":\"fa-music\",\"names\":null}" << QStringList{} << ""
                                  << "music_note";
        QTest::newRow("three") << "{\"icon\":\"fa-school\",\"names\":[\"A\",\"B\",\"C\"]}" << QStringList{"A", "B", "C"}
                               << "A, B, C"
                               << "school";
        // Three names are the limit: a fourth is replaced by "..." in the line, while the list of
        // names stays complete.
        QTest::newRow("four") << "{\"icon\":\"fa-crown\",\"names\":[\"A\",\"B\",\"C\",\"D\"]}"
                              << QStringList{"A", "B", "C", "D"} << "A, B, C..."
                              << "emoji_events";
        // The number 1 becomes the name "1", and an icon without a mapping falls back to "sell",
        // as a missing one does.
        QTest::newRow("numbers in text form, unknown icon")
            << "{\"icon\":\"fa-rocket\",\"names\":[1,\"B\"]}" << QStringList{"1", "B"} << "1, B"
            << "sell";
        QTest::newRow("no icon") << "{\"names\":[\"A\"]}" << QStringList{"A"} << "A"
                                 << "sell";
    }
    void templates()
    {
        QFETCH(QString, tpl);
        QFETCH(QStringList, names);
        const QJsonObject o = QJsonDocument::fromJson(tpl.toUtf8()).object();
        QCOMPARE(templateNames(o), names);
        // The expected names can be used here because the comparison above has already shown that
        // the parsed ones equal them.
        QTEST(namesLine(names), "line");
        QTEST(templateIcon(o.value("icon").toString()), "icon");
    }
};

// The rules need no window, so this runs on a core application without a display.
QTEST_GUILESS_MAIN(TestPositionsRules)
#include "tst_positions_rules.moc"
