#pragma once

#include <QString>

// The sandbox's log: one line per event, to a file or to standard error. Passwords, device tokens,
// form tokens and one-time links are never written here; SMS codes are (they are sent nowhere else).
// Control characters in a line are written escaped ("\n"), so a line is always one line.
namespace Log {
bool open(const QString &path);
void line(const QString &text);
} // namespace Log
