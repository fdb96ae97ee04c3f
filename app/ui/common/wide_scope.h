#pragma once

#include <QQuickItem>

// Marks the content area of the shell's wide layout. Screens inside it are in the wide layout whatever
// their own width; it holds nothing and never changes.
class WideScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QQuickItem::QQuickItem;

    // Whether `item` sits inside a WideScope.
    static bool encloses(const QQuickItem *item);
};
