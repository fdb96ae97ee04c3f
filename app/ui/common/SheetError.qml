import QtQuick
import QtQuick.Layouts
import Kelvora

// The last failure of a sheet or form; takes no space when there is none.
Item {
    id: box
    property string text

    visible: text.length > 0
    implicitWidth: row.implicitWidth + 24
    implicitHeight: visible ? back.height + 10 : 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Rectangle {
        id: back
        width: parent.width
        height: row.implicitHeight + 24
        radius: 12
        color: KelvoraTheme.errorBox
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "error_outline"
                size: 20
                color: KelvoraTheme.error
            }
            DataText {
                Layout.fillWidth: true
                text: box.text
                wrapMode: Text.Wrap
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.errorText
            }
        }
    }
}
