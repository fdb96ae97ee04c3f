#pragma once

// Finding and moving things in the whole interface, for the shell's tests.

#include "form_posts.h"
#include "interface_harness.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

#include <functional>

// StackView's push takes any arguments, so it can only be called from QML.
inline void pushPage(QQuickItem *stack, const QString &url)
{
    QQmlExpression push(qmlContext(stack), stack, QStringLiteral("push(\"%1\")").arg(url));
    push.evaluate();
    QVERIFY2(!push.hasError(), qPrintable(push.error().toString()));
}

// Every item with that object name in the window, shown or not.
inline QList<QQuickItem *> allNamed(const UiHarness &ui, const QString &name)
{
    QList<QQuickItem *> out;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == name)
            out.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    walk(ui.window->contentItem());
    return out;
}

// Shown on screen: visible itself and all the way up.
inline bool shown(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() == 0)
            return false;
    }
    return item != nullptr;
}

// Runs a line of script with the item as its scope (a stack's pop, which C++ cannot call).
inline void run(QQuickItem *item, const QString &script)
{
    QQmlExpression expression(qmlContext(item), item, script);
    expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
}

// The navigation stack the item sits on.
inline QQuickItem *stackOf(QQuickItem *item)
{
    QQuickItem *stack = item ? item->parentItem() : nullptr;
    while (stack && !stack->property("navigationStack").toBool())
        stack = stack->parentItem();
    return stack;
}

inline bool settled(QQuickItem *stack)
{
    return QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000);
}

// Where the item is on the window.
inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The shown tab entry (side bar row or bottom bar tab) whose screen reader name is `label`.
inline QQuickItem *tabEntry(const UiHarness &ui, const QString &label)
{
    const std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        if (item->inherits("QQuickAbstractButton") && shown(item)) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            if (face && face->text(QAccessible::Name) == label)
                return item;
        }
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = walk(child))
                return found;
        }
        return nullptr;
    };
    return walk(ui.window->contentItem());
}
