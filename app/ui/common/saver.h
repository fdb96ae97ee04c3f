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
//
// A page that writes for the page that opened it (a list's import) reloads the opener's loader instead
// (`setReloads`). When that page is left while its write runs, the opener still loads again once the
// write ends, whatever came of it: the service may have carried it out, and the list must show it
// rather than invite the same write twice.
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

    // How one write is reported. By default: a toast either way, the loader reloaded after a success.
    struct Report
    {
        // A refusal goes here instead of a toast (a sheet's own error box), while the screen is there.
        std::function<void(const QString &)> refused;
        // The screen shows the answer itself (a check before a write): no success toast, no reload.
        bool quiet = false;
    };

    // Toasts go through `screen`, which owns the saver; `reloads` (the screen's own loader when not
    // given) loads again after a write that succeeded.
    explicit Saver(Screen *screen, Loader *reloads = nullptr);

    bool busy() const { return m_busy; }

    // True when the write succeeded; false when the service refused it (an ApiException), and at once,
    // without running it, while another write of the screen runs. Any other failure passes on.
    QCoro::Task<bool> save(Write write);
    QCoro::Task<bool> save(Write write, Report report);

    // The loader reloaded after a write (the screen's own until set).
    void setReloads(Loader *loader);
    // For a screen that follows a live state shared with others (a meeting): after every write, refused
    // or not (the service may have changed meanwhile), the loader loads again unseen, and the saver stays
    // busy, and `save` does not answer, until that load has ended. So a control freed after a write
    // never acts on the state from before it.
    void setSettles(bool settles);

signals:
    void busyChanged();

private:
    void setBusy(bool busy);

    Screen *m_screen;
    QPointer<Loader> m_reloads;
    bool m_busy = false;
    bool m_settles = false;
};
