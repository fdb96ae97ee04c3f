#include "ui/common/screen.h"

#include "core/app_state.h"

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
