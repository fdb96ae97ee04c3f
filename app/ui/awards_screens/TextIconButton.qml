import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A flat text button in brand colour with an icon before its label.
ButtonBase {
    id: control
    property string iconName

    flat: true
    implicitHeight: 40
    leftPadding: 10
    rightPadding: 12
    font.pixelSize: KelvoraTheme.textBody
    font.weight: Font.DemiBold

    contentItem: RowLayout {
        spacing: 6
        Icon {
            name: control.iconName
            size: 18
            color: KelvoraTheme.brand
        }
        DataText {
            text: control.text
            font: control.font
            color: KelvoraTheme.brand
        }
    }
    background: Rectangle {
        radius: 12
        color: control.down ? KelvoraTheme.alpha(KelvoraTheme.brand, 0.2)
                            : control.hovered ? KelvoraTheme.brandTint : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: KelvoraTheme.brand
    }
}
