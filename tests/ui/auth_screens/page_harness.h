#pragma once

// A window for page tests: a navigation stack holding a blank first page with the page under test on top,
// the toast view, and the root view's rule that the interface is made anew when the language changes.

#include "app_state.h"
#include "app_ui.h"
#include "fakes.h"
#include "scripted_server.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class PageHarness
{
public:
    ScriptedServer server;
    FakePlatform fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    PageHarness() { state = std::make_unique<AppState>(server.baseUrl(), fakes.platform()); }

    // Loads the page at `pageUrl` (with `properties`) in a window of the given size; false on failure.
    bool open(const QString &pageUrl, int width = 420, int height = 860, const QVariantMap &properties = {})
    {
        engine = std::make_unique<QQmlEngine>();
        app_ui::prepareEngine(*engine, state.get());
        QQmlComponent component(engine.get());
        component.setData(
            "import QtQuick\n"
            "import QtQuick.Controls.Basic\n"
            "import Kelvora\n"
            "Window {\n"
            "    id: root\n"
            "    property url pageUrl\n"
            "    property var pageProperties: ({})\n"
            "    readonly property alias stack: stack\n"
            "    color: KelvoraTheme.background\n"
            "    function back() { stack.pop() }\n"
            "    function build() {\n"
            "        stack.clear(StackView.Immediate)\n"
            "        stack.push(blank, {}, StackView.Immediate)\n"
            "        stack.push(pageUrl, pageProperties, StackView.Immediate)\n"
            "    }\n"
            "    property string builtLang: AppState.lang\n"
            "    onBuiltLangChanged: if (stack.depth > 0) build()\n"
            "    Component { id: blank; Item { objectName: \"blank\" } }\n"
            "    NavStack { id: stack; objectName: \"stack\"; anchors.fill: parent }\n"
            "    ToastView {}\n"
            "}\n",
            QUrl(QStringLiteral("qrc:/tests/harness.qml")));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        QObject *root = component.createWithInitialProperties(
            {{QStringLiteral("width"), width}, {QStringLiteral("height"), height},
             {QStringLiteral("pageUrl"), QUrl(pageUrl)}, {QStringLiteral("pageProperties"), properties}});
        if (!root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        window.reset(qobject_cast<QQuickWindow *>(root));
        QMetaObject::invokeMethod(window.get(), "build");
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) && page();
    }

    QQuickItem *stack() const { return window->findChild<QQuickItem *>(QStringLiteral("stack")); }
    // Waits until the stack's transition has ended (it takes no input meanwhile).
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !stack()->property("busy").toBool(); }, 5000);
    }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem *top() const { return stack()->property("currentItem").value<QQuickItem *>(); }
    // The page under test (second on the stack), or null when it is not there.
    QQuickItem *page() const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(stack(), "get", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, 1));
        return item;
    }

    // The item with that object name inside `in` (the window when null), found through the item tree,
    // where the delegates of repeaters are, and then through object children (popups).
    template<typename T = QQuickItem>
    T *find(const QString &name, QObject *in = nullptr) const
    {
        QObject *from = in ? in : static_cast<QObject *>(window.get());
        QQuickItem *item = qobject_cast<QQuickItem *>(from);
        if (!item && from == window.get())
            item = window->contentItem();
        if (QObject *found = findItem(item, name)) {
            if (T *typed = qobject_cast<T *>(found))
                return typed;
        }
        return from->findChild<T *>(name);
    }

    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // Shown on screen: visible itself and all the way up.
    static bool shown(const QQuickItem *item)
    {
        for (const QQuickItem *p = item; p; p = p->parentItem()) {
            if (!p->isVisible() || p->opacity() == 0)
                return false;
        }
        return item != nullptr;
    }

    void click(QQuickItem *item) const
    {
        QVERIFY2(item, "nothing to click");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // What a screen reader announces for the item.
    static QString accessibleName(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // The texts of every visible Text item, for checks of what a page says.
    QStringList visibleTexts() const
    {
        QStringList texts;
        collectTexts(window->contentItem(), texts);
        return texts;
    }

    // Goes back on the stack, as the back action does.
    void back() const { QMetaObject::invokeMethod(window.get(), "back"); }

private:
    static void collectTexts(QQuickItem *item, QStringList &texts)
    {
        if (!item || !item->isVisible() || item->opacity() == 0)
            return;
        if (item->inherits("QQuickText"))
            texts.append(item->property("text").toString());
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collectTexts(child, texts);
    }
};
