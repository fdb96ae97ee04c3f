import QtQuick
import Kelvora

// The narrow layout: the selected tab's screen over the bottom bar. The shell places the tab stacks in
// `contentArea`; while the selected tab's stack holds pages opened from its screen (`covered`), it covers
// the bar too, so that a page opened in this layout has the whole window.
Item {
    id: narrow
    objectName: "narrowShell"
    required property Shell shell
    property bool covered: false
    readonly property Item contentArea: area

    Item {
        id: area
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: narrow.covered ? parent.bottom : bar.top
    }

    BottomBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !narrow.covered
        shell: narrow.shell
    }
}
