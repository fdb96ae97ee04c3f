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
        implicitWidth: line.implicitWidth
        implicitHeight: line.implicitHeight
        Row {
            id: line
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            Icon {
                visible: control.iconName.length > 0
                name: control.iconName
                size: 18
                color: control.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            DataText {
                width: Math.min(implicitWidth, line.parent.width - (control.iconName.length > 0 ? 24 : 0))
                text: control.text
                font: control.font
                color: control.tint
                verticalAlignment: Text.AlignVCenter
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
