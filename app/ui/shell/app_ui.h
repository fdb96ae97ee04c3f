#pragma once

#include <QUrl>

class AppState;
class QQmlEngine;

// What every program that shows the interface does first: the program itself, the screenshot tool and
// the page tests.
namespace app_ui {

// The root view's file.
QUrl mainUrl();

// Registers the fonts, makes Poppins the default font and picks the controls' style. Call once, after
// the application object exists. False when the fonts are missing from the program.
bool prepareApplication();

// Hands the session to an engine before it loads the interface.
void prepareEngine(QQmlEngine &engine, AppState *state);

} // namespace app_ui
