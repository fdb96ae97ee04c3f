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

    background: Rectangle { color: KelvoraTheme.background }
    header: TitleBar {
        id: bar
        title: page.title
        raised: page.raised
        trailing: page.trailing
        canGoBack: page.StackView.index > 0
        onBack: page.StackView.view.pop()
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
