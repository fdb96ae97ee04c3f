#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The sandbox's own messages, in English ("en") and Swahili (every other language code).
// Placeholders are written {name}.
namespace Texts {
QString get(const QString &lang, const char *key, const QList<QPair<QString, QString>> &params = {});
} // namespace Texts
