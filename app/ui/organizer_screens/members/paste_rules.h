#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <functional>

// The rules of the pasted list: the text as it is sent, and the service's check shown as pills and rows.
// The program does not read the list itself; the service says who is ready.
namespace paste_rules {

// The text as typed, with every kind of line break as "\n": a spreadsheet's "\r\n", an old "\r", and
// the paragraph and line separators a rich-text clipboard or the text field itself holds. Nothing else
// changes: spaces and empty lines stay.
QString wireText(const QString &text);
// The check button needs something besides spaces and line breaks.
bool checkable(const QString &text);

Params check(const QString &csrf, const QString &text);
Params add(const QString &csrf, const QString &text);

// `counts`.`ready` as a whole number (0 when absent or null).
qint64 readyCount(const QJsonObject &preview);
// The amber pills after the green one: {kind, count} for "exists", "repeated", "problem", "admin" and
// "limit", in that order, those above 0 only.
QVariantList problemCounts(const QJsonObject &preview);
// One row per row object: {ready, title ("name  phone"), subtitle (the problem or "")}.
QVariantList rows(const QJsonObject &preview);

} // namespace paste_rules
