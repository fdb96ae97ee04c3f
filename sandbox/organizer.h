#pragma once

#include "context.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// An organizer's room as the service runs it: the tools it has, where their web pages are, and
// its counters.
namespace Organizer {
struct Tool
{
    QString key;
    const char *icon; // a Material Icons name
};

bool isPublic(const QVariantMap &room);
// "padmin" for a public room, "admin" for a members' election: the first part of the paths of
// its organizer pages and forms.
QString dir(const QVariantMap &room);
// The tools of a room of that kind, in the dashboard's order.
QList<Tool> tools(const QVariantMap &room);
// The path of a tool's web page ("admin/reports", "padmin/categories", "live/<code>").
QString page(const QVariantMap &room, const QString &key);
// The tool's title in the request's language (the program's own tool names).
QString title(const Ctx &ctx, const QString &key);

// The dashboard's six counters, counted in the database: `members` (members, or for a public room
// the people on its voters' list or who voted), `registered`, `voted`, `positions` (categories),
// `candidates` (approved nominees), `pending_nominees`.
QJsonObject numbers(const Db &db, const QVariantMap &room);

// The room's positions (categories) in order, each row with `approved` and `pending`, the numbers
// of its candidates by status.
QList<QVariantMap> positions(const Db &db, const QVariantMap &room);

// The signed-in organizer's room (an empty map when the organizer has none yet); refused for a
// guest and for any other kind of account.
QVariantMap requireRoom(const Ctx &ctx);
// The signed-in organizer's room, which must be of the kind the path is for: refused when there is none
// (404) or it is of the other kind (403).
QVariantMap requireRoomOfKind(const Ctx &ctx, bool isPublic);
} // namespace Organizer
