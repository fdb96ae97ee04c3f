#pragma once

#include "toasts.h"

#include <QQmlEngine>

// The toasts that the root view draws, as seen from a screen made in QML: the engine's `Toasts`
// singleton. (With a default constructor, QML makes that singleton itself rather than through
// `Toasts::create`, so it is asked for by its type.) Null outside an engine.
inline Toasts *shownToasts(const QObject *screen)
{
    QQmlEngine *engine = qmlEngine(screen);
    if (!engine)
        return nullptr;
    const int type = qmlTypeId("Kelvora", 1, 0, "Toasts");
    if (type >= 0) {
        if (Toasts *toasts = engine->singletonInstance<Toasts *>(type))
            return toasts;
    }
    return Toasts::of(screen);
}
