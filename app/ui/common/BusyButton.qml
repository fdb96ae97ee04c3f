import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A filled button with an icon before its label; a small white spinner takes the icon's place while busy.
FilledButton {
    id: control
    property string iconName
    property bool busy: false
    // While busy, the spinner alone (no label).
    property bool spinnerOnly: false

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                visible: control.busy
                running: control.busy
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                palette.dark: "white"
            }
            Icon {
                visible: !control.busy && control.iconName.length > 0
                name: control.iconName
                size: 20
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            DataText {
                visible: !(control.busy && control.spinnerOnly)
                text: control.text
                font: control.font
                color: "white"
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
