#include "ui/common/saver.h"

#include "core/app_state.h"
#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/screen.h"

#include <optional>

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

void Saver::setReloads(Loader *loader)
{
    m_reloads = loader;
}

void Saver::setSettles(bool settles)
{
    m_settles = settles;
}

QCoro::Task<bool> Saver::save(Write write)
{
    return save(std::move(write), Report());
}

QCoro::Task<bool> Saver::save(Write write, Report report)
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
    // The screen may go while the write runs; an opener's list it was to reload is still there.
    const bool reloadsAnother = held && held->parent() != m_screen;
    QString message;
    std::optional<ApiException> refusal;
    try {
        message = co_await write();
    } catch (const ApiException &error) {
        refusal = error;
    } catch (...) {
        unhold();
        if (self)
            setBusy(false);
        throw;
    }
    if (!self) {
        unhold();
        if (held && reloadsAnother && !report.quiet)
            held->reload();
        co_return !refusal;
    }
    if (refusal) {
        // The service no longer knows this device's session: continue as a guest, as a load does.
        if (refusal->unauthorized)
            m_screen->state()->refreshQuietly();
        if (report.refused)
            report.refused(refusal->message);
        else
            m_screen->toast(refusal->message, false);
    } else if (!report.quiet) {
        m_screen->toast(message.isEmpty() ? m_screen->state()->t(QStringLiteral("saved")) : message, true);
    }
    if (m_settles && held && !report.quiet) {
        // Still busy and still holding the polls until the state after the write is in.
        co_await held->settle();
        unhold();
        if (self)
            setBusy(false);
        co_return !refusal;
    }
    unhold();
    setBusy(false);
    if (!refusal && !report.quiet && m_reloads)
        m_reloads->reload();
    co_return !refusal;
}
