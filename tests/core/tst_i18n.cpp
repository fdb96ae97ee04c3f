/*
 * Checks the table of texts in two ways: that every key the sources name literally is in it, and
 * that a lookup fills in languages, fallbacks and placeholders correctly. The first check reads
 * the program's source files as plain text and picks out keys with regular expressions. As that
 * scan could miss keys unnoticed, it has a test of its own with samples of each way a key is
 * written. A new way of writing a key needs both a change to the expressions and a sample row.
 */
#include "core/i18n.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The text keys that a source file asks the table for by name: the first argument of `t(...)`, or the
// second of `t(lang, ...)` / `tr(lang, ...)`, written as a literal ("key", QStringLiteral("key"), or
// either side of a `?:` of literals), and literals given to a member field named ...Key. Keys put together at
// run time are not seen.
QSet<QString> keysUsedIn(const QString &source)
{
    // Two groups, one for each way of writing the literal, of which a match fills one. Keys are
    // lower-case letters, digits and underscores, so "Kelvora" and "x y" do not count as keys.
    static const QString literal =
        QStringLiteral("(?:QStringLiteral\\(\\s*\"([a-z][a-z0-9_]*)\"\\s*\\)|\"([a-z][a-z0-9_]*)\")");
    // An optional first argument with its comma: a name, perhaps with dots, perhaps with a call
    // after it. In tr(m_api->lang(), ...) it takes m_api, then ->lang(), then the comma.
    static const QString lang = QStringLiteral("(?:[A-Za-z_][\\w.]*(?:\\(\\))?(?:->\\w+\\(\\))?\\s*,\\s*)?");
    // The literal must be the whole argument: `"phase_" + phase` is a key put together at run time.
    static const QRegularExpression call(QStringLiteral("\\btr?\\(\\s*") + lang +
                                         QStringLiteral("(?:[^,(){}]*\\?\\s*)?") + literal +
                                         QStringLiteral("(?:\\s*:\\s*") + literal + QStringLiteral(")?(?=\\s*[,)])"));
    // Takes everything from the field's name to the semicolon, so that both sides of a choice are
    // inside. It needs a dot or arrow in front, which is why a parameter such as &idKey = "id" is
    // not taken for a key.
    static const QRegularExpression field(QStringLiteral("(?:\\.|->)\\w*Key\\s*=\\s*[^;]*"));
    static const QRegularExpression anyLiteral(literal);
    QSet<QString> keys;
    // Every group of these expressions is a key.
    const auto take = [&keys](const QRegularExpressionMatch &m) {
        // A call can fill up to two of four groups. For t(x ? "pick_time" : "pick_date") these are
        // groups 2 and 4, while 1 and 3 belong to the QStringLiteral form and stay unset, so unset
        // ones are skipped.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            if (m.hasCaptured(i) && !m.captured(i).isEmpty())
                keys.insert(m.captured(i));
        }
    };
    for (auto it = call.globalMatch(source); it.hasNext();)
        take(it.next());
    // Two steps, because one match cannot return an open number of literals: first the whole
    // assignment, then each literal inside it.
    for (auto it = field.globalMatch(source); it.hasNext();) {
        const QString assignment = it.next().captured(0);
        for (auto inner = anyLiteral.globalMatch(assignment); inner.hasNext();)
            take(inner.next());
    }
    return keys;
}

} // namespace

class TestI18n : public QObject
{
    Q_OBJECT

private slots:
    // What the scan below finds in each way the program names a key.
    void scanFindsTheKeysAsWritten_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("qml") << "text: AppState.t(\"login\"); x: AppState.t(\"days_left\", { n: 3 })"
                             << QStringList{"login", "days_left"};
        // The condition before the question mark is skipped. It may hold no comma, bracket or
        // brace, so that the expression cannot run on into another argument or call.
        QTest::newRow("qml choice") << "text: AppState.t(picker.timeStep ? \"pick_time\" : \"pick_date\")"
                                    << QStringList{"pick_time", "pick_date"};
        QTest::newRow("c++ literal") << "state()->t(QStringLiteral(\"saved\"), {}); s.t(QStringLiteral(\"back\"))"
                                     << QStringList{"saved", "back"};
        QTest::newRow("c++ choice") << "t(decision ? QStringLiteral(\"votes_n\") : QStringLiteral(\"voters_n\"), n)"
                                    << QStringList{"votes_n", "voters_n"};
        QTest::newRow("language first") << "i18n::tr(lang, QStringLiteral(\"api_unreadable\")); t(lang, \"yes\")"
                                        << QStringList{"api_unreadable", "yes"};
        QTest::newRow("language from a call")
            << "i18n::tr(m_api->lang(), QStringLiteral(\"api_no_connection\"))" << QStringList{"api_no_connection"};
        // Only the literal side of the choice is found; x is a variable and names no key.
        QTest::newRow("key field") << "request.filterKey = csv ? QStringLiteral(\"export_csv_files\") : x;"
                                   << QStringList{"export_csv_files"};
        // The first call has no literal as its argument. The other two are not named t or tr, so
        // their texts are left alone.
        QTest::newRow("not a key") << "t(key, {}); setTitle(\"Kelvora\"); toast(QStringLiteral(\"x y\"))"
                                   << QStringList{};
        // After "phase_" comes a plus sign and not a comma or closing bracket, so the literal is
        // only part of a key and is not reported.
        QTest::newRow("put together") << "t(QStringLiteral(\"phase_\") + phase); Model(const QString &idKey = \"id\")"
                                      << QStringList{};
    }
    void scanFindsTheKeysAsWritten()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        // Compared as sets, so neither the order nor repeats of a key matter.
        QCOMPARE(keysUsedIn(source), QSet<QString>(keys.begin(), keys.end()));
    }

    // Every key the program's sources name is in the table, with both languages (a key missing from the
    // table would show as the key itself).
    void everyKeyUsedIsInTheTable()
    {
        const QStringList keys = i18n::keys();
        const QSet<QString> table(keys.begin(), keys.end());
        QStringList missing;
        int files = 0;
        // Both source folders are searched with their subfolders. KELVORA_SOURCE_DIR has to be a
        // string literal, as it is joined to the slash at compile time.
        for (const char *folder : {"app", "host"}) {
            QDirIterator it(QStringLiteral(KELVORA_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                ++files;
                const QSet<QString> used = keysUsedIn(QString::fromUtf8(file.readAll()));
                // Missing keys are collected with their files and reported together at the end, so
                // one run shows them all.
                for (const QString &key : used) {
                    if (!table.contains(key))
                        missing << QDir(QStringLiteral(KELVORA_SOURCE_DIR)).relativeFilePath(file.fileName()) + ": " +
                                       key;
                }
            }
        }
        // With a wrong folder nothing would be scanned and nothing would be missing, so the test
        // would pass without having checked anything.
        QVERIFY2(files > 0, "no sources found");
        QVERIFY2(missing.isEmpty(), qPrintable("not in the table: " + missing.join(", ")));
        for (const QString &key : table) {
            // A lookup that finds nothing returns the key itself, so an English text equal to its
            // key is taken as missing. The key "code" is exempt from this check.
            QVERIFY2(!i18n::tr("en", key).isEmpty() && i18n::tr("en", key) != key || key == "code", qPrintable(key));
            QVERIFY2(!i18n::tr("sw", key).isEmpty(), qPrintable(key));
        }
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        // Name and value pairs are laid out flat, because a column holds one value: {"p", 12, "r",
        // "20"} means p is 12 and r is 20.
        QTest::addColumn<QVariantList>("params"); // name, value, name, value...
        QTest::addColumn<QString>("expected");

        QTest::newRow("swahili") << "sw"
                                 << "home" << QVariantList{} << "Mwanzo";
        QTest::newRow("english") << "en"
                                 << "home" << QVariantList{} << "Home";
        QTest::newRow("unknown language falls back to english") << "fr"
                                                                << "home" << QVariantList{} << "Home";
        QTest::newRow("missing key is the key") << "en"
                                                << "no_such_key" << QVariantList{} << "no_such_key";
        QTest::newRow("missing key in swahili") << "sw"
                                                << "no_such_key" << QVariantList{} << "no_such_key";
        QTest::newRow("days left sw") << "sw"
                                      << "days_left" << QVariantList{"n", 3} << "Zimebaki siku 3";
        QTest::newRow("days left en") << "en"
                                      << "days_left" << QVariantList{"n", 3} << "3 days left";
        // One value is a number and the other a text; both are put in as they read.
        QTest::newRow("two placeholders")
            << "en"
            << "mt_present_of" << QVariantList{"p", 12, "r", "20"} << "12 present, 20 needed";
        // A number from JSON or QML may arrive as a double, so 4.0 must show as 4, while the 2.5
        // of the next row keeps its fraction.
        QTest::newRow("whole double is plain") << "en"
                                               << "votes_n" << QVariantList{"n", 4.0} << "4 votes";
        QTest::newRow("fraction kept") << "en"
                                       << "votes_n" << QVariantList{"n", 2.5} << "2.5 votes";
        QTest::newRow("unused parameter") << "en"
                                          << "home" << QVariantList{"n", 1} << "Home";
        // A placeholder without a value stays visible in the text and is not replaced by nothing.
        QTest::newRow("missing value stays") << "en"
                                             << "mt_present_of" << QVariantList{"p", 1} << "1 present, {r} needed";
        // Parameters are applied one after another to the whole text. First p gives "{r} present,
        // {r} needed", then r replaces both and gives "5 present, 5 needed".
        QTest::newRow("value holding a later placeholder")
            << "en"
            << "mt_present_of" << QVariantList{"p", "{r}", "r", 5} << "5 present, 5 needed";
        // The same values in the other order: r is done by the time p puts "{r}" into the text, so
        // that one stays.
        QTest::newRow("value holding an earlier placeholder")
            << "en"
            << "mt_present_of" << QVariantList{"r", 5, "p", "{r}"} << "{r} present, 5 needed";
        QTest::newRow("code is code") << "sw"
                                      << "code" << QVariantList{} << "Code";
    }

    void lookup()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QVariantList, params);
        QFETCH(QString, expected);
        TextParams list;
        // Rebuilds the pairs two items at a time. The bound i + 1 keeps the value's index inside
        // the list, so a last name without a value would be dropped.
        for (qsizetype i = 0; i + 1 < params.size(); i += 2)
            list.append({params.at(i).toString(), params.at(i + 1)});
        QCOMPARE(i18n::tr(lang, key, list), expected);
    }

    void repeatedPlaceholderIsReplacedEverywhere()
    {
        // No text of the table repeats a placeholder, so check the rule on the replacement itself
        // through a text that has one: replacing twice must not leave a brace behind.
        const QString text = i18n::tr("en", "mt_present_of", {{"p", "{p}{p}"}, {"r", 1}});
        QCOMPARE(text, QStringLiteral("{p}{p} present, 1 needed"));
    }
};

// The table needs no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestI18n)
#include "tst_i18n.moc"
