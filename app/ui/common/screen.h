#pragma once

#include "ui/common/loader.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

class AppState;
class Toasts;

// The base of a screen's class: its page creates it in QML, and it finds the session there; a test that
// makes a screen itself hands it the session with `setState`. Two moments matter to a screen:
//
// - `start()`: the session is known. Make the loader (`makeLoader`), the saver and the models here, and
//   connect to the session. The page's bindings read them right after, so they must exist by then.
//   The screen's inputs (an id its opener sets, `awardId: id`) are NOT set yet: QML sets them later.
// - `ready()`: QML has set every input. Read inputs here (or later, in the load), never in `start()`.
//   A test that makes a screen itself calls `setState`, sets the inputs, then `complete()`.
class Screen : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // Where the screen's toasts go: the engine's one (which the window draws) unless a page hands over
    // another.
    Q_PROPERTY(Toasts *toasts READ toasts WRITE setToasts NOTIFY toastsChanged)

public:
    explicit Screen(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    // The inputs are set: runs `ready()` once (QML does this itself).
    void complete();
    bool isReady() const { return m_ready; }

    Toasts *toasts() const;
    void setToasts(Toasts *toasts);
    // Shows a toast: a success (`ok`) or a failure.
    void toast(const QString &text, bool ok = true) const;

    // The screen's own data, loaded again after a write and when a page it opened closes (null for a
    // screen that loads nothing).
    Loader *mainLoader() const { return m_mainLoader; }

    // The one way a page loads again when a page it opened goes: hand the opened page here, and when it
    // is destroyed, however it was closed (back, Escape, a pop of the stack, its own close), the screen's
    // loader reloads. Nothing loads when the account changed meanwhile (a sign-out clears the stacks: the
    // old account's screen must not ask the service for anything more) or when the screen went first.
    // Returns the page, so that `screen.reloadWhenClosed(Navigation.open(...))` reads as one step.
    Q_INVOKABLE QObject *reloadWhenClosed(QObject *page);

signals:
    void toastsChanged();

protected:
    // The session is known: make loaders, savers and models, connect to the session.
    virtual void start() {}
    // Every input of the page is set.
    virtual void ready() {}

    // Makes the screen's loader (owned by the screen) and makes it the one that writes and returning
    // pages reload. `load` must not be a coroutine lambda with captures: `[this] { return fetch(); }`.
    Loader *makeLoader(Loader::Load load);

    void classBegin() override;
    void componentComplete() override;

    // For a screen that makes its loader itself.
    void setMainLoader(Loader *loader) { m_mainLoader = loader; }

private:
    // Who was signed in: a page that closes under another account reloads nothing.
    QString accountKey() const;

    AppState *m_state = nullptr;
    QPointer<Toasts> m_toasts;
    QPointer<Loader> m_mainLoader;
    bool m_ready = false;
};
