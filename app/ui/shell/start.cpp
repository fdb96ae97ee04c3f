/*
 * Picks the start view's face from the session by fixed precedence: a required update outranks a
 * ready session, and a start error counts only while the session is not ready.
 */
#include "ui/shell/start.h"

#include "core/app_state.h"

void Start::start()
{
    connect(state(), &AppState::changed, this, &Start::changed);
    emit changed();
}

Start::Face Start::face() const
{
    if (!state())
        return Splash;
    if (state()->updateRequired())
        return Update;
    if (state()->ready())
        return Running;
    if (!state()->startError())
        return Splash;
    return Failed;
}

void Start::startAgain()
{
    if (state())
        state()->startAgain();
}
