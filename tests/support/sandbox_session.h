#pragma once

// One session of the program against a kelvora-sandbox, in a language, signed in when given an
// identifier, and a QML engine whose screens find it: the screens are made as their pages make them.

#include "core/app_state.h"
#include "fakes.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"
#include "wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

struct SandboxSession
{
    FakePlatform fakes;
    std::unique_ptr<AppState> state;
    QQmlEngine engine;

    SandboxSession(const QUrl &base, const QString &identifier = {}, const QString &lang = QStringLiteral("en"))
    {
        fakes.store.values.insert(QStringLiteral("lang"), lang);
        state = std::make_unique<AppState>(base, fakes.platform());
        await(state->start());
        if (!identifier.isEmpty())
            await(state->login(identifier, QStringLiteral("kura1234")));
        engine.addImportPath(QStringLiteral("qrc:/"));
        AppState::attach(&engine, state.get());
    }

    // The toasts the root view would draw.
    Toasts *toasts()
    {
        QQmlComponent probe(&engine);
        probe.setData("import QtQml\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(probe.create());
        return Toasts::of(object.get());
    }

    template<typename T> T *make(const QByteArray &declaration)
    {
        QQmlComponent component(&engine);
        component.setData("import Kelvora\n" + declaration, QUrl());
        QObject *object = component.create();
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
        return qobject_cast<T *>(object);
    }

    // A screen with a loading frame, loaded.
    template<typename T> T *loaded(const QByteArray &declaration)
    {
        T *screen = make<T>(declaration);
        screen->loader()->begin();
        if (!QTest::qWaitFor([&] { return !screen->loader()->loading(); }, 10000))
            qWarning("the screen did not load");
        return screen;
    }
};
