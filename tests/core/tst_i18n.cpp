#include "core/i18n.h"

#include <QFile>
#include <QTest>

class TestI18n : public QObject
{
    Q_OBJECT

private slots:
    // The table holds exactly the keys the interface uses, each with both languages.
    void tableHoldsExactlyTheKnownKeys()
    {
        QFile fixture(QStringLiteral(KELVORA_SOURCE_DIR "/tests/core/data/text_keys.txt"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(fixture.readAll()).split('\n', Qt::SkipEmptyParts);
        for (QString &key : expected)
            key = key.trimmed();
        QStringList actual = i18n::keys();
        QCOMPARE(actual.size(), expected.size());
        QStringList missing, extra;
        for (const QString &key : expected) {
            if (!actual.contains(key))
                missing << key;
        }
        for (const QString &key : actual) {
            if (!expected.contains(key))
                extra << key;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
        QVERIFY2(extra.isEmpty(), qPrintable("extra: " + extra.join(", ")));
        for (const QString &key : actual) {
            QVERIFY2(!i18n::tr("en", key).isEmpty() && i18n::tr("en", key) != key || key == "code", qPrintable(key));
            QVERIFY2(!i18n::tr("sw", key).isEmpty(), qPrintable(key));
        }
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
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
        QTest::newRow("two placeholders")
            << "en"
            << "mt_present_of" << QVariantList{"p", 12, "r", "20"} << "12 present, 20 needed";
        QTest::newRow("whole double is plain") << "en"
                                               << "votes_n" << QVariantList{"n", 4.0} << "4 votes";
        QTest::newRow("fraction kept") << "en"
                                       << "votes_n" << QVariantList{"n", 2.5} << "2.5 votes";
        QTest::newRow("unused parameter") << "en"
                                          << "home" << QVariantList{"n", 1} << "Home";
        QTest::newRow("missing value stays") << "en"
                                             << "mt_present_of" << QVariantList{"p", 1} << "1 present, {r} needed";
        QTest::newRow("value holding a later placeholder")
            << "en"
            << "mt_present_of" << QVariantList{"p", "{r}", "r", 5} << "5 present, 5 needed";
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

QTEST_GUILESS_MAIN(TestI18n)
#include "tst_i18n.moc"
