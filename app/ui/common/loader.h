#pragma once

#include <QObject>
#include <QPointer>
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
    // Shows the spinner again, then fetches (the retry button of the error panel).
    Q_INVOKABLE void retry();
    // Drops the result and starts over with the spinner.
    Q_INVOKABLE void restart();

signals:
    void changed();
    // A load ended, well or not.
    void finished();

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
};
