#pragma once

#include <QString>
#include <QVariantMap>

// The shell's rules for the links that open the program (the links themselves: core/app_links.h).
namespace link_rules {

// A code as the vote tab's code box takes it: what the box keeps of it, typed into an empty box, is the
// whole code (its hex letters and digits, at most 8; the case does not matter).
bool isCode(const QString &text);

// The nominee of an award answer whose `code` is `code` (case does not matter), with its category:
// {category, nominee}; an empty map when no nominee has that code.
QVariantMap nomineeIn(const QVariantMap &award, const QString &code);

} // namespace link_rules
