import QtQuick
import QtQuick.Layouts
import Kelvora

// A short message in a box tinted with its colour: an icon and a text that wraps.
Rectangle {
    id: notice
    property string text
    property string icon: "info"
    property color tint: KelvoraTheme.success
    // The text's own colour; the tint by default.
    property color textColor: tint

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: KelvoraTheme.alpha(tint, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    RowLayout {
        id: row
        x: 14
        y: 10
        width: notice.width - 28
        spacing: 10
        Icon {
            Layout.alignment: Qt.AlignTop
            name: notice.icon
            size: 20
            color: notice.tint
        }
        DataText {
            Layout.fillWidth: true
            text: notice.text
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.Medium
            color: notice.textColor
        }
    }
}
