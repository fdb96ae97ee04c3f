import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// Draws the one toast of `Toasts` near the bottom of the window; a new toast replaces it at once. It lives
// in the window's overlay above every popup, so that a toast raised from a sheet or a dialog ("Link
// copied") shows over it rather than under it.
Item {
    id: view
    parent: T.Overlay.overlay
    anchors.fill: parent
    z: 1000

    Rectangle {
        id: bubble
        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: Math.min(label.implicitWidth + 64, view.width - 32, 560)
        height: label.implicitHeight + 28
        radius: 14
        color: Toasts.ok ? KelvoraTheme.success : KelvoraTheme.error
        visible: Toasts.shown
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Toasts.text

        RowLayout {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 10
            Icon {
                name: Toasts.ok ? "check_circle" : "error_outline"
                size: 20
                color: "white"
            }
            DataText {
                id: label
                Layout.fillWidth: true
                text: Toasts.text
                color: "white"
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: Toasts.hide()
        }
    }
}
