/*
 * Tells a public award room from a members' election by the app's state, derives the page paths'
 * first part from that, and posts the award categories' form.
 */
#include "ui/organizer_screens/shared/organizer_kit.h"

#include "core/app_state.h"
#include "core/fields.h"

namespace organizer_kit {

bool publicRoom(const AppState &state)
{
    const QLatin1String isPublic("public");
    const std::optional<QJsonObject> room = state.room();
    // A room of another type does not settle it: the account's field is still asked below.
    if (room && fields::text(*room, "type") == isPublic)
        return true;
    const std::optional<QJsonObject> account = state.account();
    return account && fields::text(*account, "room_type") == isPublic;
}

QString dir(const AppState &state)
{
    return publicRoom(state) ? QStringLiteral("padmin") : QStringLiteral("admin");
}

QCoro::Task<QString> json(AppState *state, Params form)
{
    const QString path = QStringLiteral("padmin/categories");
    const QJsonObject answer = co_await state->api().form(path, form);
    co_return fields::text(answer, "message");
}

} // namespace organizer_kit
