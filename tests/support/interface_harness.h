#pragma once

#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"

#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The whole interface in an offscreen window, with a session against a scripted server: for the tests
// of the root view, the start view and the shell. Call `app_ui::prepareApplication()` once first.
class UiHarness
{
public:
    explicit UiHarness(const QString &lang = QStringLiteral("en"));
    // The same against another service (the stand-in's address): the session starts without a token.
    UiHarness(const QUrl &service, const QString &lang);
    ~UiHarness();

    ScriptedServer server;
    FakePlatform platform;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    // The greeting and "me" answer for a guest, or for the given account.
    void scriptGuest();
    void scriptAccount(const QJsonObject &account);

    // Loads the root view at the given size and shows it; false (with a warning) when it did not load.
    bool load(int width = 420, int height = 860);
    // Runs the session's start to its end.
    void start();

    // The first visible item with that object name under the window's content, or null.
    QQuickItem *find(const QString &objectName) const;
    // The root view's property (start, shell, view).
    QObject *rootObject(const char *name) const;
};
