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

void Saver::setReloads(Loader *loader)
{
    m_reloads = loader;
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
    const auto reloadLeft = [held, reloadsAnother, quiet = report.quiet] {
        if (held && reloadsAnother && !quiet)
            held->reload();
    };
    QString message;
    try {
        message = co_await write();
    } catch (const ApiException &error) {
        unhold();
        if (!self) {
            reloadLeft();
            co_return false;
        }
        setBusy(false);
        // The service no longer knows this device's session: continue as a guest, as a load does.
        if (error.unauthorized)
            m_screen->state()->refreshQuietly();
        if (report.refused)
            report.refused(error.message);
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
    if (!self) {
        reloadLeft();
        co_return true;
    }
    setBusy(false);
    if (report.quiet)
        co_return true;
    m_screen->toast(message.isEmpty() ? m_screen->state()->t(QStringLiteral("saved")) : message, true);
    if (m_reloads)
        m_reloads->reload();
    co_return true;
}
