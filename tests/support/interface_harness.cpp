/*
 * Builds an AppState on fake platform services, puts the QML interface on top of it and looks up
 * items in the resulting window. The constructors fill the fake store before they make the state,
 * and the script methods set the answers that the session's start relies on, so call them before
 * start(). load() hands the state to a new engine and sets the window that find() and rootObject()
 * read; until then both return null.
 */
#include "interface_harness.h"

#include "ui/shell/app_ui.h"
#include "wait.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    // A hidden item ends the search of its whole branch, so a match beneath it is not found.
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

UiHarness::UiHarness(const QString &lang)
{
    platform.store.values.insert(QStringLiteral("lang"), lang);
    platform.store.values.insert(AppState::tokenKey(server.baseUrl()), QStringLiteral("device-token"));
    state = std::make_unique<AppState>(server.baseUrl(), platform.platform());
}

UiHarness::UiHarness(const QUrl &service, const QString &lang)
{
    platform.store.values.insert(QStringLiteral("lang"), lang);
    state = std::make_unique<AppState>(service, platform.platform());
}

UiHarness::~UiHarness()
{
    // The QML objects must go while the AppState they were given still exists.
    engine.reset();
}

void UiHarness::scriptGuest()
{
    scriptAccount({});
}

void UiHarness::scriptAccount(const QJsonObject &account)
{
    server.script(QStringLiteral("hello"),
                  ScriptedServer::Reply::json(
                      R"({"success":true,"app":{"min_build":1,"site":"https://vote.kelvora.example/"}})"));
    QJsonObject me{{QStringLiteral("success"), true}, {QStringLiteral("csrf"), QStringLiteral("form-token")}};
    // An empty account, as scriptGuest() passes, is sent as JSON null, not as an empty object.
    me.insert(QStringLiteral("account"), account.isEmpty() ? QJsonValue() : QJsonValue(account));
    server.script(QStringLiteral("me"), ScriptedServer::Reply::json(QJsonDocument(me).toJson()));
}

bool UiHarness::load(int width, int height)
{
    engine = std::make_unique<QQmlApplicationEngine>();
    app_ui::prepareEngine(*engine, state.get());
    engine->load(app_ui::mainUrl());
    if (engine->rootObjects().isEmpty()) {
        qWarning("The root view did not load.");
        return false;
    }
    // The engine owns this window, so the pointer is good only while the engine lives.
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    window->resize(width, height);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

void UiHarness::start()
{
    await(state->start());
}

QQuickItem *UiHarness::find(const QString &objectName) const
{
    return window ? findVisible(window->contentItem(), objectName) : nullptr;
}

QObject *UiHarness::rootObject(const char *name) const
{
    return window ? window->property(name).value<QObject *>() : nullptr;
}
