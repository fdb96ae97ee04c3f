import QtQuick
import QtQuick.Layouts
import Kelvora

// The narrow layout: every tab screen kept alive, only the selected one visible, over the bottom bar.
Item {
    id: narrow
    objectName: "narrowShell"
    required property Shell shell

    function back() {}
    function visiblePage() {
        const slot = tabScreens.itemAt(shell.current)
        return slot ? slot.item : null
    }

    TabPages { id: pages; shell: narrow.shell }

    StackLayout {
        id: tabs
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        currentIndex: narrow.shell.current
        Repeater {
            id: tabScreens
            model: 5
            delegate: Loader {
                required property int index
                sourceComponent: pages.screens[index]
            }
        }
    }

    BottomBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        shell: narrow.shell
    }
}
