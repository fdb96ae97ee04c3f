import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A text button in the brand colour (or `tint`), for the lesser actions of a form; an icon before the
// text when `iconName` is given.
ButtonBase {
    id: control
    property color tint: KelvoraTheme.brand
    property string iconName

    flat: true
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.textBody
    font.weight: Font.DemiBold

    contentItem: RowLayout {
        spacing: 6
        Item { Layout.fillWidth: true }
        Icon {
            visible: control.iconName.length > 0
            name: control.iconName
            size: 18
            color: control.tint
        }
        DataText {
            Layout.maximumWidth: control.availableWidth - (control.iconName.length > 0 ? 24 : 0)
            text: control.text
            font: control.font
            color: control.tint
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: KelvoraTheme.alpha(control.tint, control.down ? 0.16 : control.hovered ? 0.08 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
}
