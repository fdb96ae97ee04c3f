#pragma once

#include <QMargins>
#include <QRect>
#include <QUrl>

#include <functional>

class QIcon;
class QQmlApplicationEngine;
class QQuickWindow;

// Where the window opens and how small it may be made, once fitted to a screen.
struct WindowFit
{
    QRect geometry;
    QSize minimum;
};

// Fits the window's wanted geometry and minimum size (both without the frame) to a screen's work area
// (the screen without its task bars and panels). What fits is kept; a size that does not fit shrinks to
// the work area less the frame, and the window moves as little as it must to lie inside the work area.
// An empty work area changes nothing.
WindowFit fitToWorkArea(const QRect &workArea, const QRect &wanted, const QSize &minimum, const QMargins &frame);

// Loads the interface into the engine and shows its window once it is built, fitted to the work area of
// the screen it opens on. `beforeShow` is called with the native window made but not yet shown (the
// Windows title bar's theme is set there, so that the first frame already has it). The window, or null
// when the interface could not be loaded (its QML module or its pictures and fonts are missing): the
// program then ends with exit code 1.
QQuickWindow *showInterface(QQmlApplicationEngine &engine, const QUrl &root,
                            const std::function<void(QQuickWindow *)> &beforeShow = {});

// The program's icon for its windows and the task bar.
QIcon programIcon();

// Whether the program's pictures are there.
bool hasAssets();
