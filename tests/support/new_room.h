#pragma once

// A new organizer's room, made through the create-room wizard's screen against the stand-in service, with
// the SMS code read from the service's SMS log: the first steps of an organizer's end-to-end test. The
// session is then signed in as the new room's organizer.

#include "core/app_state.h"
#include "sandbox_process.h"
#include "ui/create_room_screen/create_room_screen.h"
#include "wait.h"

#include <QTest>

#include <optional>

struct NewRoom
{
    QString code;  // the room code the service gave
    QString name;  // the room's name
    QString phone; // the organizer's phone (ten digits), the log-in with `password`
    QString password;
};

// `kind` is "private" (a members' election) or "public". Nothing (with a warning saying why) when a step
// failed.
inline std::optional<NewRoom> createRoom(AppState &state, SandboxProcess &sandbox, const QString &kind,
                                         const QString &phone, const QString &roomName,
                                         const QString &password = QStringLiteral("kura1234"))
{
    CreateRoomScreen screen;
    screen.setState(&state);
    screen.complete();
    screen.chooseKind(kind);
    screen.setDetails({kind, roomName, QStringLiteral("Asha"), QStringLiteral("Mushi"), phone, QString(), password});
    if (!await(screen.registerNow())) {
        qWarning("register failed: %s", qPrintable(screen.error()));
        return std::nullopt;
    }
    const QString code = sandbox.smsCode(screen.cleanPhone());
    if (code.isEmpty()) {
        qWarning("no SMS code was sent to %s", qPrintable(screen.cleanPhone()));
        return std::nullopt;
    }
    // The sixth digit confirms by itself, then the wizard logs in.
    screen.setCode(code);
    const bool ended = QTest::qWaitFor([&] { return screen.step() == 3 || !screen.busy(); }, 20000);
    if (!ended || screen.step() != 3) {
        qWarning("the code was not confirmed: %s", qPrintable(screen.error()));
        return std::nullopt;
    }
    return NewRoom{screen.roomCodeShown(), screen.roomNameShown(), screen.cleanPhone(), password};
}
