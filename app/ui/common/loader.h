#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class AppState;

// The loading frame's state: the screen's load operation, and what came of it. A screen owns one and its
// page shows it with `LoadFrame`. QML has a `Loader` of its own, so this one is `LoadState` there.
//
// The load operation must not be a coroutine lambda with captures (the lambda dies before the coroutine
// ends): let it call a member coroutine of the screen, as in `[this] { return fetch(); }`.
class Loader : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoadState)
    QML_UNCREATABLE("a screen makes its own")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant error READ errorValue NOTIFY changed)
    Q_PROPERTY(QVariant result READ result NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    // A reload of a shown result is running (pull-to-refresh spins meanwhile).
    Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
    // Following the service: a poll every `pollInterval` ms while `polling`.
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)
    Q_PROPERTY(bool polling READ polling NOTIFY pollingChanged)

public:
    using Load = std::function<QCoro::Task<QVariant>()>;

    Loader(AppState *state, Load load, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    QVariant result() const { return m_result.value_or(QVariant()); }
    bool hasResult() const { return m_result.has_value(); }
    bool reloading() const { return m_running > 0 && !m_loading; }

    // Runs the first load; later calls do nothing (the frame calls it when first shown).
    Q_INVOKABLE void begin();
    // Fetches again and keeps showing the last result meanwhile; a failure then is not shown.
    Q_INVOKABLE void reload();
    // The same, unseen (a timer's reload): no pull-to-refresh spinner, no change signalled until the answer
    // is in. A screen that follows the service every few seconds would otherwise flash the spinner and draw
    // its frames every time.
    void poll();
    // The same unseen load, for a caller that waits for it to end (a write that must not free its
    // controls before the state after it is shown).
    QCoro::Task<> settle();
    // Shows the spinner again, then fetches (the retry button of the error panel).
    Q_INVOKABLE void retry();
    // Drops the result and starts over with the spinner.
    Q_INVOKABLE void restart();

    // Polling: a screen that follows the service (a live meeting) calls `startPolling` once; the loader
    // then polls every interval until `stopPolling` or until it goes with its screen. A tick does nothing
    // while a load of any kind is on its way (on a line slower than the interval, polls sent regardless
    // would pile up and each would drop the answer before it) or while a write holds the loader.
    int pollInterval() const { return m_pollTimer.interval(); }
    void setPollInterval(int ms);
    bool polling() const { return m_pollTimer.isActive(); }
    void startPolling();
    void stopPolling();
    // A write of the screen runs: ticks wait until it is released (the write's own reload follows it).
    void hold();
    void release();
    bool held() const { return m_holds > 0; }
    // Loads of any kind under way, seen or not.
    int inFlight() const { return m_inFlight; }

signals:
    void changed();
    // A load ended, well or not.
    void finished();
    void pollIntervalChanged();
    void pollingChanged();

private:
    QCoro::Task<> run(bool seen = true);
    QVariant errorValue() const { return m_error ? QVariant(*m_error) : QVariant(); }

    AppState *m_state;
    Load m_load;
    bool m_begun = false;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QVariant> m_result;
    // Only the latest load may change what is shown.
    int m_generation = 0;
    int m_running = 0; // the seen reloads under way
    int m_inFlight = 0;
    int m_holds = 0;
    QTimer m_pollTimer;
};
