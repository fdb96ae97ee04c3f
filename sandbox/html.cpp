/*
 * Builds pages by filling strings: table() makes markup that can go into a body, and htmlPage()
 * wraps a body in a fixed head, style and footer. Only the title and footer are escaped here, so
 * plain text meant for a body, heading or cell has to go through esc() first.
 */
#include "html.h"

#include "texts.h"

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray htmlPage(const QString &lang, const QString &title, const QString &body)
{
    // One arg() call with all the values fills the markers in a single pass, so a "%1" inside the
    // title or body stays as text. Chained calls would replace it. Any language but "en" is
    // written as "sw".
    const QString page =
        QStringLiteral("<!doctype html><html lang=\"%3\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>%1</title><style>"
                       "body{font-family:sans-serif;max-width:720px;margin:40px auto;padding:0 16px;color:#1a1a2e}"
                       "h1{color:#5b54e8;font-size:1.5em}.ok{color:#1b7f4b}.bad{color:#b02a2a}"
                       ".note{color:#6b7280;font-size:.9em}li{margin:4px 0}table{border-collapse:collapse;margin:8px 0}"
                       "th,td{text-align:left;padding:4px 12px 4px 0;border-bottom:1px solid #e5e7eb}"
                       "nav a{margin-right:12px}"
                       "</style></head><body>%2<p class=\"note\">%4</p></body></html>")
            .arg(esc(title), body, lang == QLatin1String("en") ? lang : QStringLiteral("sw"),
                 esc(Texts::get(lang, "site_footer")));
    return page.toUtf8();
}

QString table(const QStringList &heads, const QList<QStringList> &rows)
{
    QString out = QStringLiteral("<table>");
    if (!heads.isEmpty()) {
        out += QStringLiteral("<tr>");
        for (const QString &head : heads)
            out += QStringLiteral("<th>%1</th>").arg(head);
        out += QStringLiteral("</tr>");
    }
    // Row lengths are not compared with the headings; a short row simply yields fewer cells.
    for (const QStringList &row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString &cell : row)
            out += QStringLiteral("<td>%1</td>").arg(cell);
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}
