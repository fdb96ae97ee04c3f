#include "host_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

bool hasAssets()
{
    return QFile::exists(QStringLiteral(":/assets/img/icons/256.png")) &&
           QFile::exists(QStringLiteral(":/assets/img/mark.png"));
}

WindowFit fitToWorkArea(const QRect &workArea, const QRect &wanted, const QSize &minimum, const QMargins &frame)
{
    const QRect room = workArea.marginsRemoved(frame);
    if (room.isEmpty())
        return {wanted, minimum};
    const QSize size = wanted.size().boundedTo(room.size());
    const int x = std::clamp(wanted.x(), room.left(), room.right() - size.width() + 1);
    const int y = std::clamp(wanted.y(), room.top(), room.bottom() - size.height() + 1);
    return {QRect(QPoint(x, y), size), minimum.boundedTo(size)};
}

QIcon programIcon()
{
    // Each file is decoded when added, so only the sizes a desktop shows a window's icon at.
    QIcon icon;
    for (const int size : {48, 64, 128})
        icon.addFile(QStringLiteral(":/assets/img/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

namespace {

// The screen the window opens on: the one under its top left corner, else the one Qt gave it.
QScreen *openingScreen(QQuickWindow *window)
{
    if (QScreen *screen = QGuiApplication::screenAt(window->position()))
        return screen;
    return window->screen();
}

} // namespace

QQuickWindow *showInterface(QQmlApplicationEngine &engine, const QUrl &root,
                            const std::function<void(QQuickWindow *)> &beforeShow)
{
    if (!hasAssets())
        return nullptr;
    engine.load(root);
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    if (QGuiApplication::windowIcon().isNull())
        window->setIcon(programIcon());
    // Where the platform knows the frame before the window is shown (Windows), it counts too: a title
    // bar hidden behind the task bar is as bad as a window too tall for the screen.
    window->create();
    if (QScreen *screen = openingScreen(window)) {
        const WindowFit fit = fitToWorkArea(screen->availableGeometry(), window->geometry(), window->minimumSize(),
                                            window->frameMargins());
        window->setMinimumSize(fit.minimum);
        window->setGeometry(fit.geometry);
    }
    if (beforeShow)
        beforeShow(window);
    // The interface is complete (the splash at least) before the window appears, so its first frame
    // is a drawn one.
    window->show();
    return window;
}
