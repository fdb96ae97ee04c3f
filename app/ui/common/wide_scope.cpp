/*
 * Walks up the visual parents, starting with the item itself; null gives false.
 */
#include "ui/common/wide_scope.h"

bool WideScope::encloses(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (qobject_cast<const WideScope *>(p))
            return true;
    }
    return false;
}
