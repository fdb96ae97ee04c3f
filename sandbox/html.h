#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The sandbox's small web pages: one plain, readable layout for all of them.
QString esc(const QString &text);
// A whole page in that language ("en" or Swahili); `body` is already HTML.
QByteArray htmlPage(const QString &lang, const QString &title, const QString &body);
// A table; headings and cells are already HTML (no headings: none shown).
QString table(const QStringList &heads, const QList<QStringList> &rows);
