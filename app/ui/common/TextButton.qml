import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A text-only button in the brand colour, for the lesser actions of a form; with `iconName`, an icon
// in front of the text.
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
        id: content
        readonly property real iconSpace: control.iconName.length > 0 ? 26 : 0
        implicitWidth: iconSpace + label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName.length > 0
                name: control.iconName
                size: 20
                color: control.tint
            }
            DataText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, content.width - content.iconSpace))
                text: control.text
                font: control.font
                color: control.tint
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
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
