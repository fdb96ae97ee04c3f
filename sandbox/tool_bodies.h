#pragma once

#include "context.h"
#include "http_server.h"

#include <QString>
#include <QVariantMap>

// What each organizer tool's web page shows of the room, as HTML (under the page's title).
namespace ToolBodies {
QString of(const Ctx &ctx, const QVariantMap &room, const QString &key);
// The room's results by position, most votes first: the results page and the TV screen.
QString results(const Ctx &ctx, const QVariantMap &room);
// A file of the downloads page ("members" or "results") as CSV; 404 for any other name.
HttpResponse download(const Ctx &ctx, const QVariantMap &room, const QString &file);
} // namespace ToolBodies
