#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The root of a list view's delegate that keeps the list whole for the keyboard. A view makes only the
// rows in sight (the rows just outside it later, in the background) and adds each row it makes after its
// other children, also a row above the others when scrolling up. So each row puts itself back in list
// order among its sibling rows (the order Tab follows), and Tab and Shift+Tab that would leave the focused
// row go to the next or previous row that holds something to focus, made at once if it is not there yet.
// The page scrolls the control that Tab reaches into sight (Kit.reveal), as everywhere else.
class ListRow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The row's place in the list (the view sets it).
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged REQUIRED)

public:
    explicit ListRow(QQuickItem *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);

signals:
    void indexChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeInOrder();
    void focusMoved();
    // The view this row is a delegate of (the parent of its parent), or null.
    QQuickItem *view() const;
    // The first (forward) or last focusable item of the nearest row after or before this one.
    QQuickItem *neighbourFocus(bool forward) const;

    int m_index = -1;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusWatch;
};
