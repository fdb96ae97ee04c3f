#include "ui/common/saver.h"

#include "core/app_state.h"
#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/screen.h"

Saver::Saver(Screen *screen, Loader *reloads)
    : QObject(screen)
    , m_screen(screen)
    , m_reloads(reloads)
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
    if (m_busy || !write)
        co_return false;
    setBusy(true);
    QPointer<Saver> self(this);
    QString message;
    try {
        message = co_await write();
    } catch (const ApiException &error) {
        if (!self)
            co_return false;
        setBusy(false);
        m_screen->toast(error.message, false);
        co_return false;
    } catch (...) {
        if (self)
            setBusy(false);
        throw;
    }
    if (!self)
        co_return true;
    setBusy(false);
    m_screen->toast(message.isEmpty() ? m_screen->state()->t(QStringLiteral("saved")) : message, true);
    if (m_reloads)
        m_reloads->reload();
    co_return true;
}
