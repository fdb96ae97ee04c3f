#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

// A meeting's attendance as a spreadsheet file, written as every export of the program is (`csv`): a
// header in `lang`, then the members present, then those absent, each with their name, phone, whether
// present, and who holds their proxy (for an absent member who gave one).
namespace attendance_export {

QByteArray csv(const QString &lang, const QJsonObject &meetingAnswer);
// "Mahudhurio-B7A2C9-2026-03-01.csv".
QString fileName(const QString &lang, const QString &roomCode, const QDate &day);

} // namespace attendance_export
