import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A white rounded button with a small accent-coloured icon and a one-line label; the whole button is
// the tap target.
ButtonBase {
    id: control
    property string iconName

    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.textSmall
    font.weight: Font.DemiBold

    contentItem: RowLayout {
        spacing: 6
        Item { Layout.fillWidth: true }
        Icon {
            name: control.iconName
            size: 18
            color: KelvoraTheme.accent
        }
        DataText {
            Layout.fillWidth: implicitWidth > control.availableWidth - 24
            Layout.maximumWidth: control.availableWidth - 24
            text: control.text
            font: control.font
            color: KelvoraTheme.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        radius: 12
        color: control.down ? KelvoraTheme.background : KelvoraTheme.surface
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
    }
}
