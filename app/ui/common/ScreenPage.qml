import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A screen on a navigation stack: the title bar over the page background. The back button shows when the
// screen is not the first of its stack.
Page {
    id: page
    property bool raised: false
    default property alias body: holder.data
    // Buttons at the end of the title bar.
    property Component trailing
    // While true the page cannot be left backwards (its back button, Escape, Alt+Left, the mouse's back
    // button): a page whose write is on its way holds its place until the answer is in.
    property bool holdBack: false
    // Whether the title bar shows the back arrow.
    property bool backShown: StackView.index > 0
    // What going back does (the arrow and the system's back, see ShellView): null closes the page; a page
    // that must ask first, or go back a step of its own, sets a function. Nothing while `holdBack`.
    property var backAction: null
    function goBack() {
        if (holdBack)
            return
        if (backAction)
            backAction()
        else if (StackView.view)
            StackView.view.pop()
    }
    // Closes the page when it is the top of its stack (a page that is done, such as a form whose write
    // succeeded), whatever its back action.
    function leave() {
        const view = page.StackView.view
        if (view && view.currentItem === page)
            view.pop()
    }

    // With the keyboard focus on the page itself (as after it is pushed) or on something in it that Tab
    // does not stop at, Tab and Shift+Tab go on from there; the window would start over from its first
    // control (the side bar).
    Keys.onTabPressed: event => page.moveFocus(true, event)
    Keys.onBacktabPressed: event => page.moveFocus(false, event)
    function moveFocus(forward, event) {
        const from = page.Window.activeFocusItem || page
        const next = from.nextItemInFocusChain(forward)
        if (next) {
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            event.accepted = true
        }
    }

    // The keyboard focus stays in sight: a control that Tab or an arrow key reaches inside the page's
    // scrolling view is scrolled into view. A control focused by a click (no visual focus) is left where
    // it is, so that the press is not moved away from under the pointer.
    readonly property Item windowFocus: Window.activeFocusItem
    onWindowFocusChanged: {
        const item = windowFocus
        if (!item || item.visualFocus === false || !page.visible)
            return
        for (let p = item.parent; p; p = p.parent) {
            if (p === page) {
                Kit.reveal(item)
                return
            }
        }
    }

    background: Rectangle { color: KelvoraTheme.background }
    header: TitleBar {
        id: bar
        title: page.title
        raised: page.raised
        trailing: page.trailing
        canGoBack: page.backShown
        backEnabled: !page.holdBack
        onBack: page.goBack()
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
