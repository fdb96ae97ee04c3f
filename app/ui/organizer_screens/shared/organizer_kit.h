#pragma once

#include "core/kelvora_api.h"

#include <QString>

#include <QCoroTask>

class AppState;

// What every organizer screen shares about the room it runs and the service's organizer pages.
namespace organizer_kit {

// A public award room: the signed-in account's room has the type "public", or else the account's
// `room_type` says so. Everything else is a members' election.
bool publicRoom(const AppState &state);
// The first part of the paths of the organizer's pages: "padmin" for a public room, else "admin".
QString dir(const AppState &state);

// Posts the award categories' form ("padmin/categories"); the caller gives every field, the form token
// too. Yields the answer's message ("" without one); a refusal is an ApiException.
QCoro::Task<QString> json(AppState *state, Params form);

} // namespace organizer_kit
