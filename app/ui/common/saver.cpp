#include "ui/common/saver.h"

#include "core/app_state.h"
#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/screen.h"

Saver::Saver(Screen *screen, Loader *reloads)
    : QObject(screen)
    , m_screen(screen)
    , m_reloads(reloads ? reloads : screen->mainLoader())
{
}

void Saver::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<bool> Saver::save(Write write)
{
    const Refused toasted;
    const bool saved = co_await save(std::move(write), toasted);
    co_return saved;
}

QCoro::Task<bool> Saver::save(Write write, Refused refused)
{
    if (m_busy || !write)
        co_return false;
    setBusy(true);
    // The screen's polls wait for the write: an answer from before it must not paint over what follows.
    QPointer<Loader> held = m_reloads;
    if (held)
        held->hold();
    const auto unhold = [held] {
        if (held)
            held->release();
    };
    QPointer<Saver> self(this);
    QString message;
    try {
        message = co_await write();
    } catch (const ApiException &error) {
        unhold();
        if (!self)
            co_return false;
        setBusy(false);
        // The service no longer knows this device's session: continue as a guest, as a load does.
        if (error.unauthorized)
            m_screen->state()->refreshQuietly();
        if (refused)
            refused(error.message);
        else
            m_screen->toast(error.message, false);
        co_return false;
    } catch (...) {
        unhold();
        if (self)
            setBusy(false);
        throw;
    }
    unhold();
    if (!self)
        co_return true;
    setBusy(false);
    m_screen->toast(message.isEmpty() ? m_screen->state()->t(QStringLiteral("saved")) : message, true);
    if (m_reloads)
        m_reloads->reload();
    co_return true;
}
