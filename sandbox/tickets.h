#pragma once

#include "context.h"

#include <QString>
#include <QVariantMap>

namespace Tickets {
// The ticket page in the browser: the room's event and every ticket with its QR code (the ticket's
// address, "ticket/CODE"), as HTML; a note when the room has no ticketed event.
QString page(const Ctx &ctx, const QVariantMap &room);
} // namespace Tickets
