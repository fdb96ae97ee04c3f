#include "ui/common/csv.h"

#include <QDate>
#include <QRegularExpression>

namespace csv {

QString field(const QString &text)
{
    QString out = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!out.isEmpty() && formulaStarts.contains(out.front()))
        out.prepend(QLatin1Char('\''));
    // A semicolon or a tab is quoted too: a spreadsheet that splits on it would otherwise start a cell
    // there, and one starting with "=" runs as a formula.
    static const QRegularExpression needsQuotes(QStringLiteral("[,;\t\"\r\n]"));
    if (out.contains(needsQuotes)) {
        out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QByteArray file(const QList<QStringList> &lines)
{
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QStringList &fields : lines) {
        QStringList quoted;
        quoted.reserve(fields.size());
        for (const QString &text : fields)
            quoted.append(field(text));
        out += quoted.join(QLatin1Char(',')).toUtf8();
        out += "\r\n";
    }
    return out;
}

QString fileName(const QString &title, const QString &code, const QDate &day, const QString &suffix)
{
    // Only letters, digits and dashes from the service's texts: they become part of a path.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9-]"));
    QStringList parts{QString(title).remove(unsafe)};
    const QString cleanCode = QString(code).remove(unsafe);
    if (!cleanCode.isEmpty())
        parts.append(cleanCode);
    parts.append(day.toString(Qt::ISODate));
    return parts.join(QLatin1Char('-')) + QLatin1Char('.') + suffix;
}

} // namespace csv
