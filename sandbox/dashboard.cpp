// The organizer's dashboard: the room, its counters and the tools the organizer has.
#include "service.h"

#include "organizer.h"
#include "rooms.h"

namespace {

// Joins what Organizer and Rooms report about the organizer's room into one JSON answer with the
// keys room, numbers and tools. Without a room the same three keys come back with a null, an empty
// object and an empty array, so the shape of the answer stays fixed.
QJsonObject dashboard(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        return QJsonObject{{"room", QJsonValue()}, {"numbers", QJsonObject()}, {"tools", QJsonArray()}};

    QJsonArray tools;
    for (const Organizer::Tool &tool : Organizer::tools(room))
        tools.append(QJsonObject{{"key", tool.key},
                                 {"title", Organizer::title(ctx, tool.key)},
                                 {"icon", QString::fromLatin1(tool.icon)},
                                 {"page", Organizer::page(room, tool.key)}});

    QJsonObject header = Rooms::header(ctx, room);
    header.insert("live_link", ctx.url(Organizer::page(room, QStringLiteral("live"))));
    // QJsonObject::insert replaces an existing key, so this has to follow the header call; a room
    // that is not public gets a null link.
    if (!Organizer::isPublic(room))
        header.insert("link", QJsonValue());
    return QJsonObject{{"room", header}, {"numbers", Organizer::numbers(ctx.db, room)}, {"tools", tools}};
}

} // namespace

void addDashboardRoutes(Service &service)
{
    service.addAction(QStringLiteral("dashboard"), Service::Method::Get, dashboard);
}
