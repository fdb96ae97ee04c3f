import QtQuick
import Kelvora

// The wide layout: the side bar, and beside it the content area where the shell places the tab stacks,
// only the selected one visible.
Item {
    id: wide
    objectName: "wideShell"
    required property Shell shell
    readonly property Item contentArea: area

    SideBar {
        id: side
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 260
        shell: wide.shell
    }

    WideScope {
        id: area
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: side.right
        anchors.right: parent.right
    }
}
