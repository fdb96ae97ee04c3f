#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

class Screen;

// Results as files to keep, print or open in a spreadsheet program: an election's, or a decision's (its
// question as the one position, its answers as the candidates). Each takes the results as the results
// screen holds them (room, final, positions with their candidates and winner marks), so that a file says
// what the screen shows.
namespace results_export {

// One field of a CSV line, as every export writes it (`csv::field`).
QString csvField(const QString &text);

// UTF-8 with a byte-order mark (without it, spreadsheet programs read Swahili names in the system's code
// page), CRLF line ends, a header line in `lang`, then one line per candidate: room, position, candidate,
// votes, winner.
QByteArray csv(const QString &lang, const QVariantMap &results);

// A printable A4 PDF in `lang`: the room, whether the results are final, the end of voting and the moment
// of the export, then each position with its candidates, their votes and shares and the winner marked.
QByteArray pdf(const QString &lang, const QVariantMap &results, const QDateTime &exportedAt);

// The proposed file name: "Matokeo-B7A2C9-2026-03-01.pdf" (the room's code, the day of the export).
QString fileName(const QString &lang, const QVariantMap &results, const QDate &day, const QString &suffix);

// Writes the results as `format` ("csv" or "pdf") where the person chooses (the platform's save dialog),
// then tells by a toast of `screen` where the file went or that it could not be written; a cancel says
// nothing. Done once the file is written, cancelled or failed; the screen may go meanwhile.
QCoro::Task<> saveAs(Screen *screen, QString format, QVariantMap results);

} // namespace results_export
