#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Files for spreadsheet programs, as every export of the program writes them.
namespace csv {

// One field of a line. Quoted when it holds a comma, a semicolon, a tab, a quote or a line break (quotes
// doubled); a text that a spreadsheet program would run as a formula (it starts with =, +, -, @, a tab
// or a carriage return) gets an apostrophe in front, so that a name from the service can never run a
// formula on the organizer's computer.
QString field(const QString &text);

// UTF-8 with a byte-order mark (without it, spreadsheet programs read Swahili names in the system's code
// page), one line per list of fields, CRLF line ends.
QByteArray file(const QList<QStringList> &lines);

// The proposed name of an exported file: the title (letters, digits and dashes only), the room's code
// when there is one, the day: "Matokeo-B7A2C9-2026-03-01.csv".
QString fileName(const QString &title, const QString &code, const QDate &day, const QString &suffix);

} // namespace csv
