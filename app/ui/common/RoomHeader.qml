import QtQuick
import QtQuick.Layouts
import Kelvora

// The banner at the top of a room's screens: name, code and phase, and the voting dates.
GradientBox {
    id: header
    required property var room
    readonly property var info: Kit.roomHeader(room || {})

    radius: 20
    from: KelvoraTheme.brand
    to: KelvoraTheme.accent
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: header.width - 36
        spacing: 4
        DataText {
            Layout.fillWidth: true
            text: header.info.name
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.ExtraBold
            color: "white"
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            text: header.info.codeLine
            color: Qt.rgba(1, 1, 1, 0.92)
            font.pixelSize: KelvoraTheme.textBody
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            visible: text.length > 0
            text: header.info.dates
            color: Qt.rgba(1, 1, 1, 0.92)
            font.pixelSize: KelvoraTheme.textSmall
            wrapMode: Text.Wrap
        }
    }
}
