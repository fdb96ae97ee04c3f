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
