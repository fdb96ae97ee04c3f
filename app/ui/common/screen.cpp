#include "ui/common/screen.h"

#include "core/app_state.h"
#include "ui/common/toasts.h"

#include <QQmlEngine>

Screen::Screen(QObject *parent)
    : QObject(parent)
{
}

void Screen::setState(AppState *state)
{
    if (m_state || !state)
        return;
    m_state = state;
    start();
}

void Screen::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    setState(AppState::create(engine, engine));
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
