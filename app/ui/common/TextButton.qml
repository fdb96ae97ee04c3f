import QtQuick
import QtQuick.Controls.Basic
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

    contentItem: Item {
        readonly property real iconSpace: control.iconName.length > 0 ? 24 : 0
        implicitWidth: iconSpace + label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, iconSpace > 0 ? 18 : 0)
        Row {
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: control.iconName.length > 0
                name: control.iconName
                size: 18
                color: control.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            DataText {
                id: label
                width: Math.min(implicitWidth, control.availableWidth - parent.parent.iconSpace)
                text: control.text
                font: control.font
                color: control.tint
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: KelvoraTheme.alpha(control.tint, control.down ? 0.16 : control.hovered ? 0.08 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.tint
    }
}
