#pragma once

// A window for page tests: a navigation stack holding a blank first page with the page under test on top,
// the toast view, and the root view's rule that the interface is made anew when the language changes. The
// program's fonts are loaded, as the program does at start.

#include "core/app_state.h"
#include "fakes.h"
#include "scripted_server.h"
#include "ui/shell/app_ui.h"

#include <QAccessible>
#include <QColor>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

class PageHarness
{
public:
    ScriptedServer server;
    FakePlatform fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // The engine's network in place of the program's, when a test sets one before `open`.
    QQmlNetworkAccessManagerFactory *networkFactory = nullptr;

    PageHarness()
    {
        static const bool fonts = app_ui::prepareApplication();
        Q_UNUSED(fonts);
        state = std::make_unique<AppState>(server.baseUrl(), fakes.platform());
    }

    // Loads the page at `pageUrl` (with `properties`) in a window of the given size; false on failure.
    bool open(const QString &pageUrl, int width = 420, int height = 860, const QVariantMap &properties = {})
    {
        engine = std::make_unique<QQmlEngine>();
        app_ui::prepareEngine(*engine, state.get());
        if (networkFactory)
            engine->setNetworkAccessManagerFactory(networkFactory);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\n"
                          "import QtQuick.Controls.Basic\n"
                          "import Kelvora\n"
                          "Window {\n"
                          "    id: root\n"
                          "    property url pageUrl\n"
                          "    property var pageProperties: ({})\n"
                          "    readonly property alias stack: stack\n"
                          "    color: KelvoraTheme.background\n"
                          "    function back() { const p = stack.currentItem; if (p && typeof p.goBack === "
                          "\"function\") p.goBack(); else stack.pop() }\n"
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
        QObject *root = component.createWithInitialProperties({{QStringLiteral("width"), width},
                                                               {QStringLiteral("height"), height},
                                                               {QStringLiteral("pageUrl"), QUrl(pageUrl)},
                                                               {QStringLiteral("pageProperties"), properties}});
        if (!root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        window.reset(qobject_cast<QQuickWindow *>(root));
        QMetaObject::invokeMethod(window.get(), "build");
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) && page();
    }

    // The toast the window shows: whether it is up, its text and whether it is a success.
    bool toastShown() const { return shown(find(QStringLiteral("toast"))); }
    QString toastText() const { return accessibleName(find(QStringLiteral("toast"))); }
    bool toastOk() const
    {
        return find(QStringLiteral("toast"))->property("color").value<QColor>() == QColor("#20B486");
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

    // Every item under `in` (the window's content when null) by the visual tree, delegates of views
    // and popups included, in depth-first order.
    QList<QQuickItem *> items(QQuickItem *in = nullptr) const
    {
        QList<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            out.append(item);
            const auto children = item->childItems();
            for (QQuickItem *child : children)
                walk(child);
        };
        walk(in ? in : window->contentItem());
        return out;
    }
    // Every item with that object name under `in`.
    QList<QQuickItem *> all(const QString &name, QQuickItem *in = nullptr) const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : items(in)) {
            if (item->objectName() == name)
                out.append(item);
        }
        return out;
    }
    // The item with that object name under `in` (the window when null): a shown one when there is one,
    // else the first in the item tree, else an object child (a popup not open).
    template<typename T = QQuickItem> T *find(const QString &name, QObject *in = nullptr) const
    {
        QObject *from = in ? in : static_cast<QObject *>(window.get());
        QQuickItem *root = qobject_cast<QQuickItem *>(from);
        if (!root && from == window.get())
            root = window->contentItem();
        if (root) {
            const QList<QQuickItem *> named = all(name, root);
            T *first = nullptr;
            for (QQuickItem *item : named) {
                if (T *typed = qobject_cast<T *>(item)) {
                    if (shown(item))
                        return typed;
                    if (!first)
                        first = typed;
                }
            }
            if (first)
                return first;
        }
        return from->findChild<T *>(name);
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

    // Whether a running busy indicator is shown under `item` (a page still loading).
    static bool spinnerShown(QQuickItem *item)
    {
        if (!item || !item->isVisible())
            return false;
        if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), spinnerShown);
    }

    // Whether anything under `item` is still on its way: a spinner, a page transition, a picture that
    // loads, a running animation of a stack.
    static bool unsettled(QQuickItem *item)
    {
        if (!item || !item->isVisible())
            return false;
        if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
            return true;
        if (item->inherits("QQuickStackView") && item->property("busy").toBool())
            return true;
        // QQuickImageBase::Loading
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), unsettled);
    }

    // Waits until the window shows a settled page and has drawn it (layouts that place their items on
    // the next frame have done so); false when it did not settle in time.
    static bool waitSettled(QQuickWindow *window, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        int calm = 0;
        // Settled over two frames in a row, so that what a frame placed is drawn by the next.
        while (calm < 2) {
            if (clock.elapsed() > ms)
                return false;
            bool drawn = false;
            const auto connection = QObject::connect(window, &QQuickWindow::afterRendering, [&] { drawn = true; });
            window->update();
            (void)QTest::qWaitFor([&] { return drawn; }, 200);
            QObject::disconnect(connection);
            calm = unsettled(window->contentItem()) ? 0 : calm + 1;
        }
        return true;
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

    // A screen reader's press action on the item, as the accessibility bus offers and calls it; false
    // when the item does not offer it.
    static bool pressAction(QQuickItem *item)
    {
        QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // The names of the controls Tab reaches, in order, from the one after the focus round to the first
    // again (or until maxSteps presses).
    QStringList tabOrder(int maxSteps = 16) const
    {
        QStringList names;
        QQuickItem *first = nullptr;
        for (int i = 0; i < maxSteps; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            QQuickItem *focus = window->activeFocusItem();
            if (!focus || focus == first)
                break;
            if (!first)
                first = focus;
            names.append(accessibleName(focus));
        }
        return names;
    }

    // The texts of every shown Text item, for checks of what a page says.
    QStringList visibleTexts() const
    {
        QStringList texts;
        for (QQuickItem *item : items()) {
            if (item->inherits("QQuickText") && shown(item))
                texts.append(item->property("text").toString());
        }
        return texts;
    }

    // Goes back on the stack, as the back action does.
    void back() const { QMetaObject::invokeMethod(window.get(), "back"); }
};
