import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A secondary action: brand-coloured text on a light brand tint.
ButtonBase {
    id: control
    property color tint: KelvoraTheme.brand

    implicitHeight: KelvoraTheme.buttonHeight
    leftPadding: 22
    rightPadding: 22
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.buttonTextSize
    font.weight: Font.DemiBold

    contentItem: DataText {
        text: control.text
        font: control.font
        color: control.enabled ? control.tint : KelvoraTheme.muted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: KelvoraTheme.alpha(control.tint, control.down ? 0.24 : control.hovered ? 0.18 : 0.14)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
}
