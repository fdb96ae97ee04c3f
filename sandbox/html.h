#pragma once

#include <QByteArray>
#include <QString>

// The sandbox's small web pages: one plain, readable layout for all of them.
QString esc(const QString &text);
// A whole page in that language ("en" or Swahili); `body` is already HTML.
QByteArray htmlPage(const QString &lang, const QString &title, const QString &body);
