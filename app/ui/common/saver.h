#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

class Loader;
class Screen;

// Runs a screen's writes, one at a time: the service's answer (or `saved`) as a success toast, its
// refusal as an error toast (a 401 also starts the quiet session refresh, as a load does), then the
// screen's data loaded again. While a write runs the screen's polls wait. The page binds every control
// that would start a write to `busy`, and a second write asked for meanwhile is refused at once.
class Saver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen makes its own")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // A write: a service call that yields the text to show ("" for `saved`). Make it a plain lambda
    // that calls a member coroutine or the client (a coroutine lambda's captures die before it ends).
    using Write = std::function<QCoro::Task<QString>()>;
    // Where a refusal's message goes instead of the error toast (a sheet shows it in its own error box).
    using Refused = std::function<void(const QString &message)>;

    // Toasts go through `screen`, which owns the saver; `reloads` (the screen's own loader when not
    // given) loads again after a write that succeeded.
    explicit Saver(Screen *screen, Loader *reloads = nullptr);

    bool busy() const { return m_busy; }

    // True when the write succeeded; false when the service refused it (an ApiException), and at once,
    // without running it, while another write of the screen runs. Any other failure passes on.
    QCoro::Task<bool> save(Write write);
    // The same, with the refusal's message handed to `refused` rather than toasted.
    QCoro::Task<bool> save(Write write, Refused refused);

signals:
    void busyChanged();

private:
    void setBusy(bool busy);

    Screen *m_screen;
    QPointer<Loader> m_reloads;
    bool m_busy = false;
};
