#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The member list as a spreadsheet file, written as every export of the program is (`csv`): a header
// in `lang`, then one line per member in the list's order: name, phone, email, status, voted.
namespace member_export {

QByteArray csv(const QString &lang, const QList<QJsonObject> &members);
// "Wanachama-B7A2C9-2026-03-01.csv".
QString fileName(const QString &lang, const QString &roomCode, const QDate &day);

} // namespace member_export
