/*
 * Line breaks are unified first, then the text goes out in one of two forms, a preview or an add,
 * that differ only in their action. The service's preview comes back through the reading
 * functions, which turn its JSON into a number, pills and rows for QML. Nothing is kept between
 * calls, so the caller must pass the checked text again for the add.
 */
#include "ui/organizer_screens/members/paste_rules.h"

#include "core/fields.h"

namespace paste_rules {

QString wireText(const QString &text)
{
    // The pair goes first: "Ann\r\nBob" becomes "Ann\nBob". If single characters were replaced
    // first, the "\r" would become a second "\n" and leave an empty line between the two.
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : {QChar(u'\r'), QChar(0x2029), QChar(0x2028), QChar(0x0085)})
        out.replace(c, QLatin1Char('\n'));
    return out;
}

bool checkable(const QString &text)
{
    return !wireText(text).trimmed().isEmpty();
}

Params check(const QString &csrf, const QString &text)
{
    return {{QStringLiteral("csrf_token"), csrf},
            {QStringLiteral("action"), QStringLiteral("paste_preview")},
            {QStringLiteral("text"), wireText(text)}};
}

Params add(const QString &csrf, const QString &text)
{
    return {{QStringLiteral("csrf_token"), csrf},
            {QStringLiteral("action"), QStringLiteral("paste_add")},
            {QStringLiteral("text"), wireText(text)}};
}

qint64 readyCount(const QJsonObject &preview)
{
    return fields::whole(fields::object(preview, "counts"), "ready");
}

QVariantList problemCounts(const QJsonObject &preview)
{
    const QJsonObject counts = fields::object(preview, "counts");
    QVariantList out;
    // Counts {ready 8, exists 2, repeated 0, problem 1} give two pills, exists 2 and problem 1. A
    // kind outside these five gets no pill.
    for (const char *kind : {"exists", "repeated", "problem", "admin", "limit"}) {
        const qint64 n = fields::whole(counts, kind);
        if (n > 0)
            out.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("count"), n}});
    }
    return out;
}

QVariantList rows(const QJsonObject &preview)
{
    QVariantList out;
    // Only the exact status "ready" marks a row as ready; a missing or unknown status shows it as
    // not ready.
    for (const QJsonObject &row : fields::objects(preview, "rows"))
        out.append(QVariantMap{
            {QStringLiteral("ready"), fields::text(row, "status") == QLatin1String("ready")},
            {QStringLiteral("title"), fields::text(row, "name") + QStringLiteral("  ") + fields::text(row, "phone")},
            {QStringLiteral("subtitle"), fields::text(row, "problem")}});
    return out;
}

} // namespace paste_rules
