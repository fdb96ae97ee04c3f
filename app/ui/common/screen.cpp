/*
 * Ties a screen to its session and runs its start-up in order: classBegin finds the session and
 * runs start(), componentComplete runs ready(). Each step happens at most once, and ready() is
 * held back while there is no session. The main loader made here is also what a closing page
 * reloads.
 */
#include "ui/common/screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"

#include <QQmlEngine>

Screen::Screen(QObject *parent)
    : QObject(parent)
{
}

void Screen::setState(AppState *state)
{
    // The first session stays: a later call or a null changes nothing, so start() cannot make
    // loaders and models twice.
    if (m_state || !state)
        return;
    m_state = state;
    start();
}

void Screen::complete()
{
    if (m_ready || !m_state)
        return;
    // Set before ready() runs, so that a complete() called from inside it returns at once.
    m_ready = true;
    ready();
}

void Screen::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    setState(AppState::create(engine, engine));
}

void Screen::componentComplete()
{
    complete();
}

Loader *Screen::makeLoader(Loader::Load load)
{
    auto *loader = new Loader(m_state, std::move(load), this);
    m_mainLoader = loader;
    return loader;
}

QString Screen::accountKey() const
{
    if (!m_state)
        return {};
    const std::optional<QJsonObject> account = m_state->account();
    // Type "admin" with id "7" gives "admin:7"; signed out gives an empty key, so a page opened
    // and closed by a guest still reloads.
    return account ? fields::text(*account, "type") + QLatin1Char(':') + fields::text(*account, "id") : QString();
}

QObject *Screen::reloadWhenClosed(QObject *page)
{
    if (!page)
        return page;
    // Taken at opening time, because m_state will by then tell who is signed in at closing time.
    const QString openedBy = accountKey();
    QPointer<Screen> self(this);
    // A turn of the loop later: when the page goes with its whole stack (a language change makes the
    // interface anew), the screen goes in the same turn and nothing is asked for.
    connect(page, &QObject::destroyed, this, [self, openedBy] {
        QMetaObject::invokeMethod(
            self,
            [self, openedBy] {
                if (self && self->m_mainLoader && self->accountKey() == openedBy)
                    self->m_mainLoader->reload();
            },
            Qt::QueuedConnection);
    });
    return page;
}

Toasts *Screen::toasts() const
{
    return m_toasts ? m_toasts.data() : Toasts::of(this);
}

void Screen::setToasts(Toasts *toasts)
{
    if (toasts == m_toasts)
        return;
    m_toasts = toasts;
    emit toastsChanged();
}

void Screen::toast(const QString &text, bool ok) const
{
    if (Toasts *shown = toasts())
        shown->show(text, ok);
}
