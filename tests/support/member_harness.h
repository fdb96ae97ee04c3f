#pragma once

// What the tests of the members' screens share: a session against a scripted service, the screens made
// the way their pages make them (in a QML engine), canned answers, and finding items on a shown page.

#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/common/toasts.h"
#include "wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace members_test {

using Reply = ScriptedServer::Reply;

// A canned answer from tests/support/data/members/.
inline QJsonObject fixture(const QString &name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/members/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QByteArray bytes(const QJsonObject &answer)
{
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

inline Reply json(const QJsonObject &answer, int status = 200)
{
    return Reply::json(bytes(answer), status);
}

// A signed-in member (form token "session-token", phone 0712345678) against a scripted service, with an
// engine whose screens find this session.
struct Harness
{
    ScriptedServer server;
    FakePlatform fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QQmlEngine> engine;

    explicit Harness(const QString &lang = QStringLiteral("en"))
    {
        fakes.store.values.insert(QStringLiteral("lang"), lang);
        fakes.store.values.insert(AppState::tokenKey(server.baseUrl()), QStringLiteral("device-1"));
        state = std::make_unique<AppState>(server.baseUrl(), fakes.platform());
        server.script(QStringLiteral("hello"),
                      Reply::json("{\"success\":true,\"app\":{\"min_build\":1,\"site\":\"https://kura.example/\"}}"));
        server.script(QStringLiteral("me"), json(fixture(QStringLiteral("session"))));
        await(state->start());
        server.clearRequests();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        AppState::attach(engine.get(), state.get());
    }

    // The toasts the page's toast view draws.
    Toasts *toasts()
    {
        QQmlComponent probe(engine.get());
        probe.setData("import QtQml\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(probe.create());
        return Toasts::of(object.get());
    }

    // A screen object made as its page makes it ("VoterHome", "DecisionScreen { d: \"8\" }").
    template<typename T> T *make(const QByteArray &declaration)
    {
        QQmlComponent component(engine.get());
        component.setData("import Kelvora\n" + declaration + (declaration.contains('{') ? "" : " {}"), QUrl());
        QObject *object = component.create();
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
        return qobject_cast<T *>(object);
    }

    // A page shown on a navigation stack in a window of the given size.
    std::unique_ptr<QQuickWindow> show(const QByteArray &page, QSize size = {420, 860})
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Window\nimport Kelvora\n"
                          "Window {\n  visible: true\n  NavStack {\n    objectName: \"stack\"\n"
                          "    anchors.fill: parent\n    initialItem: Component { " +
                              page + " }\n  }\n  ToastView {}\n}\n",
                          QUrl());
        auto *window = qobject_cast<QQuickWindow *>(component.create());
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        window->resize(size);
        return std::unique_ptr<QQuickWindow>(window);
    }

    // The requests the service saw for a key, as decoded form fields.
    QList<QPair<QString, QString>> formOf(const QString &key, int index = -1)
    {
        const auto requests = server.requestsFor(key);
        if (requests.isEmpty())
            return {};
        const auto &request = index < 0 ? requests.last() : requests.at(index);
        return ScriptedServer::Request::decodePairs(request.body);
    }
};

// The first visible item with that object name under `root` (Repeater delegates included).
inline QQuickItem *find(QQuickItem *root, const QString &name, bool visibleOnly = true)
{
    if (!root)
        return nullptr;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (visibleOnly && !child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = find(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

inline QQuickItem *find(QQuickWindow *window, const QString &name, bool visibleOnly = true)
{
    return find(window->contentItem(), name, visibleOnly);
}

// Every text shown under `root`, for checks of what the page says.
inline QStringList texts(QQuickItem *root)
{
    QStringList out;
    if (!root || !root->isVisible())
        return out;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextInput"))
        out.append(root->property("text").toString());
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        out.append(texts(child));
    return out;
}

// Runs a line of QML script on an item (for methods C++ cannot call, such as StackView's pop).
inline QVariant evaluate(QQuickItem *item, const QString &script)
{
    QQmlExpression expression(qmlContext(item), item, script);
    const QVariant result = expression.evaluate();
    if (expression.hasError())
        qWarning("%s", qPrintable(expression.error().toString()));
    return result;
}

inline void click(QQuickItem *item)
{
    QVERIFY2(item, "no such item");
    QQuickWindow *window = item->window();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace members_test
