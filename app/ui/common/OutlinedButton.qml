import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A button with a coloured outline, an optional icon and its label.
ButtonBase {
    id: control
    property color tint: KelvoraTheme.brand
    property string iconName

    implicitHeight: 48
    leftPadding: 18
    rightPadding: 18
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.buttonTextSize
    font.weight: Font.DemiBold

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            Icon {
                name: control.iconName
                size: 20
                color: control.tint
            }
            DataText {
                Layout.fillWidth: true
                text: control.text
                font: control.font
                color: control.tint
                elide: Text.ElideRight
            }
        }
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: KelvoraTheme.alpha(control.tint, control.down ? 0.12 : control.hovered ? 0.06 : 0)
        border.width: control.visualFocus ? 2.2 : 1.2
        border.color: control.tint
    }
}
