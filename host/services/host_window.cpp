#include "host_window.h"

#include <QFile>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

bool hasAssets()
{
    return QFile::exists(QStringLiteral(":/assets/img/icon.png")) &&
           QFile::exists(QStringLiteral(":/assets/img/mark.png"));
}

QQuickWindow *showInterface(QQmlApplicationEngine &engine, const QUrl &root)
{
    if (!hasAssets())
        return nullptr;
    engine.load(root);
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    window->setIcon(QIcon(QStringLiteral(":/assets/img/icon.png")));
    // The interface is complete (the splash at least) before the window appears, so its first frame
    // is a drawn one.
    window->show();
    return window;
}
