#pragma once

#include <QUrl>

class QQmlApplicationEngine;
class QQuickWindow;

// Loads the interface into the engine and shows its window once it is built. The window, or null when
// the interface could not be loaded (its QML module or its pictures and fonts are missing): the program
// then ends with exit code 1.
QQuickWindow *showInterface(QQmlApplicationEngine &engine, const QUrl &root);

// Whether the program's pictures are there.
bool hasAssets();
