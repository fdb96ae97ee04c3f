/*
 * Every way of loading ends in `run`, which numbers its load, awaits the screen's operation and
 * stores the outcome. Seen loads signal their start, while polls and `settle` stay silent until
 * the answer. Timer ticks take the same path, but just when nothing is in flight or held.
 */
#include "ui/common/loader.h"

#include "core/app_state.h"

Loader::Loader(AppState *state, Load load, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_load(std::move(load))
{
    m_pollTimer.setInterval(4000);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_inFlight == 0 && m_holds == 0)
            poll();
    });
}

void Loader::setPollInterval(int ms)
{
    if (ms <= 0 || ms == m_pollTimer.interval())
        return;
    m_pollTimer.setInterval(ms);
    emit pollIntervalChanged();
}

void Loader::startPolling()
{
    if (m_pollTimer.isActive())
        return;
    m_pollTimer.start();
    emit pollingChanged();
}

void Loader::stopPolling()
{
    if (!m_pollTimer.isActive())
        return;
    m_pollTimer.stop();
    emit pollingChanged();
}

void Loader::hold()
{
    ++m_holds;
}

void Loader::release()
{
    // Holds are counted, so two need two releases; a surplus release is ignored.
    if (m_holds > 0)
        --m_holds;
}

void Loader::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    run();
}

void Loader::reload()
{
    m_begun = true;
    run();
}

void Loader::poll()
{
    m_begun = true;
    run(false);
}

QCoro::Task<> Loader::settle()
{
    m_begun = true;
    co_await run(false);
}

void Loader::retry()
{
    // Set before the run starts, so `reloading` stays false while the full spinner shows.
    m_loading = true;
    emit changed();
    reload();
}

void Loader::restart()
{
    m_result.reset();
    m_error.reset();
    retry();
}

QCoro::Task<> Loader::run(bool seen)
{
    // The loader may be destroyed during the await; this is checked before members are touched
    // again.
    QPointer<Loader> self = this;
    const int generation = ++m_generation;
    ++m_inFlight;
    if (seen) {
        ++m_running;
        emit changed();
    }
    std::optional<QVariant> answer;
    std::optional<ApiException> failure;
    try {
        answer = co_await m_load();
    } catch (const ApiException &error) {
        failure = error;
    }
    if (!self)
        co_return;
    // Counted down before the generation check, since an overtaken load left in the count would
    // block later ticks.
    --m_inFlight;
    if (seen)
        --m_running;
    // If load 2 starts while load 1 runs, 1 != 2 drops the first answer, without `finished`.
    if (generation != m_generation) {
        if (seen)
            emit changed();
        co_return;
    }
    if (failure) {
        // The service no longer knows this device's session: continue as a guest.
        if (failure->unauthorized)
            m_state->refreshQuietly();
        m_error = failure->message;
    } else {
        m_error.reset();
        m_result = *answer;
    }
    m_loading = false;
    emit changed();
    emit finished();
}
