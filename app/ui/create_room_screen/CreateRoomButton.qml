import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The wizard's main button: filled, 54 high; while busy it is disabled and a small white ring takes the
// label's place.
FilledButton {
    id: control
    property bool busy: false

    implicitHeight: 54
    enabled: !busy
    contentItem: Item {
        implicitHeight: label.implicitHeight
        DataText {
            id: label
            anchors.fill: parent
            visible: !control.busy
            text: control.text
            font: control.font
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        BusyIndicator {
            objectName: "busyRing"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: control.busy
            running: control.busy
            // The button is disabled meanwhile, and so is the spinner's palette group.
            palette.dark: "white"
            palette.disabled.dark: "white"
        }
    }
}
