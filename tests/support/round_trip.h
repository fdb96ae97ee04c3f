#pragma once

#include "core/app_state.h"
#include "scripted_server.h"
#include "wait.h"

// Sends one call of its own through the session and waits for its answer. What the program sent before
// it has then reached the server: requests are written to their connection at once, and the server reads
// them as they arrive. A test that checks that nothing was sent ("the dialog's cancel logs nobody out")
// waits for this instead of for a fixed time.
inline void roundTrip(AppState &state, ScriptedServer &server)
{
    server.rescript(QStringLiteral("round_trip"), ScriptedServer::Reply::json("{\"success\":true}"));
    await(state.api().get(QStringLiteral("round_trip")));
}

// Whether a request is the round trip's own.
inline bool isRoundTrip(const ScriptedServer::Request &request)
{
    return request.action() == QLatin1String("round_trip");
}
