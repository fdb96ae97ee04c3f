/*
 * Holds one message and its hide timer per QML engine, kept as a dynamic property of the engine so
 * that QML and C++ callers reach the same object. show() overwrites the message and restarts the
 * timer, whose timeout calls hide().
 */
#include "ui/common/toasts.h"

#include <QQmlEngine>

namespace {
const char *const engineProperty = "kelvoraToasts";
}

Toasts::Toasts(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &Toasts::hide);
}

Toasts *Toasts::create(QQmlEngine *engine, QJSEngine *)
{
    auto *toasts = engine->property(engineProperty).value<Toasts *>();
    if (!toasts) {
        toasts = new Toasts(engine);
        engine->setProperty(engineProperty, QVariant::fromValue(toasts));
    }
    // The engine, as parent, deletes the object; this mark keeps JavaScript's garbage collector
    // from doing so.
    QJSEngine::setObjectOwnership(toasts, QJSEngine::CppOwnership);
    return toasts;
}

Toasts *Toasts::of(const QObject *qmlObject)
{
    QQmlEngine *engine = qmlEngine(qmlObject);
    return engine ? create(engine, engine) : nullptr;
}

void Toasts::show(const QString &text, bool ok)
{
    m_text = text;
    m_ok = ok;
    m_shown = true;
    ++m_serial;
    m_timer.start();
    emit changed();
}

void Toasts::hide()
{
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    emit changed();
}
