#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Placeholder values in the order the caller gives them: replacements run in that order.
using TextParams = QList<QPair<QString, QVariant>>;

namespace i18n {

// The interface text for `key` in `lang` ("sw" or "en"), with every {name} replaced by its value.
// Unknown languages and missing keys fall back to English, then to the key itself.
QString tr(const QString &lang, const QString &key, const TextParams &params = {});

// Whether the table holds `key` (in both languages, as it always does for a key it has).
bool has(const QString &key);

// All keys of the table, in its order.
QStringList keys();

// A value written as placeholder text: numbers in plain decimal form.
QString valueText(const QVariant &value);

} // namespace i18n
