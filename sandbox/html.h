#pragma once

#include <QByteArray>
#include <QString>

// The sandbox's small web pages: one plain, readable layout for all of them.
QString esc(const QString &text);
// A whole page; `body` is already HTML.
QByteArray htmlPage(const QString &title, const QString &body);
