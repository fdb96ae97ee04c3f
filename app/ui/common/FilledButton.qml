import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The main action of a screen or sheet: a brand-coloured button at least 50 high.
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
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: !control.enabled ? KelvoraTheme.alpha(control.tint, 0.38)
                                : control.down ? Qt.darker(control.tint, 1.12) : control.tint
        border.width: control.visualFocus ? 2 : 0
        border.color: KelvoraTheme.ink
    }
}
