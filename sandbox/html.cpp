#include "html.h"

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray htmlPage(const QString &title, const QString &body)
{
    const QString page =
        QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>%1</title><style>"
                       "body{font-family:sans-serif;max-width:720px;margin:40px auto;padding:0 16px;color:#1a1a2e}"
                       "h1{color:#5b54e8;font-size:1.5em}.ok{color:#1b7f4b}.bad{color:#b02a2a}"
                       ".note{color:#6b7280;font-size:.9em}li{margin:4px 0}"
                       "</style></head><body>%2"
                       "<p class=\"note\">Kelvora sandbox &middot; a stand-in for the voting service, for "
                       "demonstrations and tests.</p></body></html>")
            .arg(esc(title), body);
    return page.toUtf8();
}
