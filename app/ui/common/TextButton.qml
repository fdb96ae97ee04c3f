import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A text-only button in the brand colour, for the lesser actions of a form.
ButtonBase {
    id: control
    property color tint: KelvoraTheme.brand

    flat: true
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.textBody
    font.weight: Font.DemiBold

    contentItem: DataText {
        text: control.text
        font: control.font
        color: control.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: KelvoraTheme.alpha(control.tint, control.down ? 0.16 : control.hovered ? 0.08 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
}
