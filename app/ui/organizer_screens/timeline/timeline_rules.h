#pragma once

#include "core/kelvora_api.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the timeline screen: which dates a room sets, how the service's dates are read, and what a
// save sends. Plain functions, so that every case is a table in the tests.
namespace timeline_rules {

// The dates the room sets, in the screen's order: the nomination period (a members' election only),
// then the voting period.
QStringList dateNames(bool publicRoom);
// Where each date comes from in the timeline answer's room.
QString roomField(const QString &dateName);
// The text key of a date's row, and whether it opens a period (its icon).
QString labelKey(const QString &dateName);
bool opensPeriod(const QString &dateName);

// A room date as the service wrote it (ISO 8601, "T" or a space, seconds optional), taken at the wall-
// clock time written: a zone written after it is ignored, never converted, so the organizer sees and
// saves back the very time the service holds. Null, absent or unreadable: none.
std::optional<QDateTime> readRoomDate(const QJsonValue &value);

using Dates = QHash<QString, QDateTime>;

// The names of the room kind's dates that are not set, in order (a save is refused while any is).
QStringList missing(bool publicRoom, const Dates &dates);

// The save: a page post to "<dir>/timeline" (`organizer_kit::dir`) with the form token, the room kind's dates in the
// service's date form, and for a public room `save_timeline` = "1".
struct Write
{
    QString path;
    Params fields;
};
Write save(bool publicRoom, const QString &dir, const QString &csrf, const Dates &dates);

} // namespace timeline_rules
