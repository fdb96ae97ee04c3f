import QtQuick
import QtQuick.Controls.Basic

// A navigation stack that screens push their pages on (see Navigation).
StackView {
    id: stack
    readonly property bool navigationStack: true

    // When a page closes (Escape, Alt+Left, the back button), the keyboard focus goes back to the control
    // of the page below that had it when that page was covered, and shows as keyboard focus: the person
    // is where they were and sees it. The stack keeps the last focused control of each page by its place.
    property var focusKept: []
    property int keptDepth: 0
    property bool focusPending: false
    readonly property Item windowFocus: Window.activeFocusItem

    onWindowFocusChanged: {
        const item = windowFocus
        if (!item || busy || !currentItem || item === currentItem || !holds(currentItem, item))
            return
        focusKept[depth - 1] = item
    }
    onDepthChanged: {
        const back = depth < keptDepth
        keptDepth = depth
        focusKept.length = depth
        if (back) {
            focusPending = true
            Qt.callLater(giveFocusBack)
        }
    }
    onBusyChanged: if (!busy && focusPending) giveFocusBack()

    function holds(outer, item) {
        for (let p = item; p; p = p.parent) {
            if (p === outer)
                return true
        }
        return false
    }
    function giveFocusBack() {
        if (busy || !focusPending)
            return
        focusPending = false
        const item = focusKept[depth - 1]
        // Only while the focus is in this stack (or nowhere): a focus the person moved elsewhere stays.
        const focus = Window.activeFocusItem
        const here = !focus || holds(stack, focus) || holds(focus, stack)
        if (!here || !item || !currentItem || !holds(currentItem, item) || !item.visible || !item.enabled)
            return
        item.forceActiveFocus(Qt.TabFocusReason)
        // The page's focus scope may have handed the control its focus back already (by another reason,
        // which shows no ring): say it came by the keyboard.
        if (item.focusReason !== undefined)
            item.focusReason = Qt.TabFocusReason
    }
}
