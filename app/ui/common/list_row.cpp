/*
 * Keeps Tab moving through a list view in row order, though the view makes rows only as they come
 * into sight. Each row stacks itself among its sibling rows by index, because the focus chain
 * follows child order. While the focus is inside a row, that row filters the window's key events;
 * when Tab would leave it, it finds the next row with a Tab stop, has the view make that row if
 * needed, and moves the focus there.
 */
#include "ui/common/list_row.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// ListView.Contain: the row is brought into view whole, moving as little as possible.
constexpr int positionContain = 4;

QQuickItem *itemAtIndex(QQuickItem *view, int index)
{
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
    return item;
}

// The items under `row` that Tab stops at, in Tab order.
QList<QQuickItem *> focusables(QQuickItem *row)
{
    QList<QQuickItem *> found;
    QQuickItem *item = row->nextItemInFocusChain(true);
    // Stops on leaving the row, or when the chain comes round to an item already found, which
    // would otherwise loop forever.
    while (item && row->isAncestorOf(item) && !found.contains(item)) {
        found.append(item);
        item = item->nextItemInFocusChain(true);
    }
    return found;
}

} // namespace

ListRow::ListRow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ListRow::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
    // The index and the parent can arrive in either order, so both changes try the placement,
    // which gives up until both are known.
    placeInOrder();
}

void ListRow::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged) {
        placeInOrder();
    } else if (change == ItemSceneChange) {
        // The old window is let go before the new one is stored; otherwise it would go on sending
        // its focus changes and keys here.
        disconnect(m_focusWatch);
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = data.window;
        if (m_window)
            m_focusWatch = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &ListRow::focusMoved);
    }
}

QQuickItem *ListRow::view() const
{
    QQuickItem *content = parentItem();
    QQuickItem *view = content ? content->parentItem() : nullptr;
    return view && view->inherits("QQuickItemView") ? view : nullptr;
}

void ListRow::placeInOrder()
{
    QQuickItem *content = parentItem();
    if (!content || m_index < 0 || !view())
        return;
    // The nearest sibling rows in the list, after and before this one.
    ListRow *next = nullptr;
    ListRow *previous = nullptr;
    const auto siblings = content->childItems();
    for (QQuickItem *item : siblings) {
        auto *row = qobject_cast<ListRow *>(item);
        if (!row || row == this || row->m_index < 0)
            continue;
        if (row->m_index > m_index && (!next || row->m_index < next->m_index))
            next = row;
        if (row->m_index < m_index && (!previous || row->m_index > previous->m_index))
            previous = row;
    }
    // With rows 4, 5 and 7 present, row 6 goes before 7; only a row with no higher sibling goes
    // after the nearest lower one.
    if (next)
        stackBefore(next);
    else if (previous)
        stackAfter(previous);
}

void ListRow::focusMoved()
{
    // Tab is watched only while the focus is inside this row.
    QQuickItem *focus = m_window ? m_window->activeFocusItem() : nullptr;
    if (focus && view() && isAncestorOf(focus)) {
        m_window->installEventFilter(this);
    } else if (m_window) {
        m_window->removeEventFilter(this);
    }
}

bool ListRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    bool forward = true;
    // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go backward.
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
        forward = false;
    else if (key->key() != Qt::Key_Tab)
        return false;
    QQuickItem *focus = m_window->activeFocusItem();
    if (!focus || !isAncestorOf(focus))
        return false;
    // Within the row the usual order holds; past its ends the neighbour row may not be made yet.
    QQuickItem *usual = focus->nextItemInFocusChain(forward);
    if (usual && isAncestorOf(usual))
        return false;
    QQuickItem *target = neighbourFocus(forward);
    // No row with a stop is left in that direction: the key is passed on, and the usual Tab order
    // applies.
    if (!target)
        return false;
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Taking the key stops the window from moving the focus a second time.
    return true;
}

QQuickItem *ListRow::neighbourFocus(bool forward) const
{
    QQuickItem *list = view();
    if (!list)
        return nullptr;
    const int count = list->property("count").toInt();
    const int step = forward ? 1 : -1;
    // Rows without a Tab stop are passed over, though the view may have scrolled to make them.
    for (int i = m_index + step; i >= 0 && i < count; i += step) {
        QQuickItem *row = itemAtIndex(list, i);
        if (!row) {
            // Brought into view, the row is made at once.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, positionContain));
            row = itemAtIndex(list, i);
        }
        if (!row)
            continue;
        const QList<QQuickItem *> stops = focusables(row);
        if (!stops.isEmpty())
            return forward ? stops.first() : stops.last();
    }
    return nullptr;
}
