/*
 * Turns a results map, in the shape ResultsScreen builds, into file contents held in memory: CSV
 * with a line per candidate, or an A4 PDF laid out from HTML. Both walk the room, then the
 * positions, then their candidates, and take the winner flag as given instead of working it out
 * from the votes. Headings and labels are looked up in the language passed in, while names are
 * written as they come. The bytes and the file name go back to the caller; nothing here touches
 * the disk.
 */
#include "ui/voter_screens/results_export.h"

#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/csv.h"
#include "ui/common/formats.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace results_export {

namespace {

QString t(const QString &lang, const char *key, const TextParams &params = {})
{
    return i18n::tr(lang, QString::fromLatin1(key), params);
}

// Names and translated words enter the PDF's HTML through here, so an ampersand or angle bracket
// in a candidate's name prints as itself instead of being read as markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString csvField(const QString &text)
{
    return csv::field(text);
}

// A missing map or list reads as empty: results without positions give the header line alone, and
// a position without candidates adds no line.
QByteArray csv(const QString &lang, const QVariantMap &results)
{
    // The order of these headings must match the row built in the inner loop; nothing else ties
    // the two together.
    QList<QStringList> lines{{t(lang, "export_room"), t(lang, "export_position"), t(lang, "export_candidate"),
                              t(lang, "export_votes"), t(lang, "export_winner")}};
    const QString room = fields::text(results.value(QStringLiteral("room")).toMap().value(QStringLiteral("name")));
    const QString yes = t(lang, "yes");
    const QString no = t(lang, "no");
    const QVariantList positions = results.value(QStringLiteral("positions")).toList();
    for (const QVariant &positionValue : positions) {
        const QVariantMap position = positionValue.toMap();
        const QString positionName = position.value(QStringLiteral("name")).toString();
        const QVariantList candidates = position.value(QStringLiteral("candidates")).toList();
        for (const QVariant &candidateValue : candidates) {
            const QVariantMap candidate = candidateValue.toMap();
            // Room and position are repeated on each row, so a row still makes sense after sorting
            // or filtering. Votes are plain digits without grouping, 1234 in any language.
            lines.append(QStringList{room, positionName, candidate.value(QStringLiteral("name")).toString(),
                                     QString::number(candidate.value(QStringLiteral("votes")).toLongLong()),
                                     candidate.value(QStringLiteral("winner")).toBool() ? yes : no});
        }
    }
    // Before a "::" C++ looks up only namespaces and types, so csv here is the helper namespace
    // although this function has the same name.
    return csv::file(lines);
}

QByteArray pdf(const QString &lang, const QVariantMap &results, const QDateTime &exportedAt)
{
    const QVariantMap room = results.value(QStringLiteral("room")).toMap();
    const QString roomName = fields::text(room.value(QStringLiteral("name")));

    QString html;
    html += QStringLiteral("<h1>%1</h1>").arg(escaped(roomName));
    html += QStringLiteral("<p>%1 %2</p>")
                .arg(escaped(t(lang, "code")), escaped(fields::text(room.value(QStringLiteral("code")))));
    html += QStringLiteral("<p><b>%1</b></p>")
                .arg(escaped(
                    t(lang, results.value(QStringLiteral("final")).toBool() ? "export_final" : "export_not_final")));
    // An end time that formats to an empty text leaves its paragraph out.
    const QString votingEnd = formats::dateTime(lang, room.value(QStringLiteral("voting_end")));
    if (!votingEnd.isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(escaped(t(lang, "export_voting_end", {{QStringLiteral("date"), votingEnd}})));
    // Passed on as ISO text so that the formatter used for the voting end writes this date as
    // well.
    const QString made = formats::dateTime(lang, exportedAt.toString(Qt::ISODate));
    html += QStringLiteral("<p>%1</p>").arg(escaped(t(lang, "export_made", {{QStringLiteral("date"), made}})));

    const QVariantList positions = results.value(QStringLiteral("positions")).toList();
    if (positions.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(escaped(t(lang, "no_positions")));
    for (const QVariant &positionValue : positions) {
        const QVariantMap position = positionValue.toMap();
        html += QStringLiteral("<h2>%1</h2>").arg(escaped(position.value(QStringLiteral("name")).toString()));
        const QVariantList candidates = position.value(QStringLiteral("candidates")).toList();
        // The continue skips the table, which would otherwise show its heading row with nothing
        // below it.
        if (candidates.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(escaped(t(lang, "no_candidates")));
            continue;
        }
        html += QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" border=\"0\">"
                               "<tr><th align=\"left\">%1</th><th align=\"right\">%2</th>"
                               "<th align=\"right\">%3</th><th align=\"left\">%4</th></tr>")
                    .arg(escaped(t(lang, "export_candidate")), escaped(t(lang, "export_votes")),
                         escaped(t(lang, "export_share")), escaped(t(lang, "export_winner")));
        for (const QVariant &candidateValue : candidates) {
            const QVariantMap candidate = candidateValue.toMap();
            const bool winner = candidate.value(QStringLiteral("winner")).toBool();
            const QString name = escaped(candidate.value(QStringLiteral("name")).toString());
            // One arg() call with four values fills the markers in a single pass, so a candidate
            // named "%2" keeps that name instead of getting the vote count. The percent sign after
            // %3 is plain text: a share of 62.5 is followed by it in the cell.
            html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3%</td>"
                                   "<td>%4</td></tr>")
                        .arg(winner ? QStringLiteral("<b>%1</b>").arg(name) : name,
                             formats::fmtNum(candidate.value(QStringLiteral("votes")).toDouble()),
                             formats::percentText(candidate.value(QStringLiteral("percent")).toDouble()),
                             winner ? QStringLiteral("<b>%1</b>").arg(escaped(t(lang, "export_winner"))) : QString());
        }
        html += QStringLiteral("</table>");
    }

    QTextDocument document;
    // The program's own font (registered at start); text stays text, with the names' letters embedded.
    document.setDefaultFont(QFont(QStringLiteral("Poppins"), 10));
    document.setHtml(html);

    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer before bytes is returned. Page size and resolution are set
        // ahead of print(), which lays the text out for the writer's page.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        // The title is document metadata, not HTML, so the room name goes in unescaped.
        writer.setTitle(t(lang, "results") + QStringLiteral(" · ") + roomName);
        writer.setCreator(t(lang, "app_name"));
        document.print(&writer);
    }
    return bytes;
}

QString fileName(const QString &lang, const QVariantMap &results, const QDate &day, const QString &suffix)
{
    return csv::fileName(t(lang, "results"),
                         fields::text(results.value(QStringLiteral("room")).toMap().value(QStringLiteral("code"))), day,
                         suffix);
}

} // namespace results_export
