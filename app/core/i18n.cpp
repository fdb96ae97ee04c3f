/*
 * Looks up interface texts by key in a tab-separated table compiled into the program, in English
 * or Swahili, and fills in their parameters. The first lookup loads the table into a static that
 * later calls share read-only, so no set-up call is needed; a table that cannot be opened ends the
 * program.
 */
#include "core/i18n.h"

#include <cmath>

#include <QFile>
#include <QHash>
#include <QLocale>

namespace {

struct Table
{
    QStringList keys;
    QHash<QString, QString> en;
    QHash<QString, QString> sw;
};

QString unescape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A backslash before n gives a line break and before another character that character
        // itself; one that ends the field stays.
        if (c == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar next = field.at(++i);
            out += next == QLatin1Char('n') ? QLatin1Char('\n') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// The table is compiled in and read once; it never changes during a run.
const Table &table()
{
    static const Table loaded = [] {
        Table t;
        QFile file(QStringLiteral(":/kelvora/core/texts.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The text table is missing from the program's resources.");
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Starts at 1 because the first line is not read as a text. Lines without exactly three
        // fields, such as the empty one after a final line break, are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
            if (fields.size() != 3)
                continue;
            t.keys.append(fields.at(0));
            t.en.insert(fields.at(0), unescape(fields.at(1)));
            t.sw.insert(fields.at(0), unescape(fields.at(2)));
        }
        return t;
    }();
    return loaded;
}

} // namespace

namespace i18n {

QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // NaN and the infinities fail the test below, which also keeps the cast in range: 12.0
        // gives "12", 2.5 gives "2.5".
        const double d = value.toDouble();
        // Whole numbers that 64 bits hold are written with all their digits.
        if (d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

QString tr(const QString &lang, const QString &key, const TextParams &params)
{
    const Table &t = table();
    QString text;
    // A key missing in Swahili falls back to English, and one missing there too comes back as the
    // key itself.
    if (lang == QLatin1String("sw") && t.sw.contains(key))
        text = t.sw.value(key);
    else
        text = t.en.value(key, key);
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), valueText(value));
    return text;
}

bool has(const QString &key)
{
    return table().en.contains(key);
}

QStringList keys()
{
    return table().keys;
}

} // namespace i18n
