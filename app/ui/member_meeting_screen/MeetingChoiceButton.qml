import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// An outlined vote button in the colour of its choice: yes green, no red, abstain grey.
AbstractButton {
    id: button
    property string iconName
    property color tint: KelvoraTheme.muted
    property bool large: true

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: large ? 56 : 44
    implicitWidth: row.implicitWidth + 28
    font.family: KelvoraTheme.font
    font.pixelSize: large ? KelvoraTheme.textSubhead : KelvoraTheme.textBody
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: KelvoraTheme.buttonRadius
        color: button.down ? KelvoraTheme.alpha(button.tint, 0.16)
                           : button.hovered && button.enabled ? KelvoraTheme.alpha(button.tint, 0.08) : KelvoraTheme.surface
        border.width: button.visualFocus ? 2.5 : 1.5
        border.color: KelvoraTheme.alpha(button.tint, button.enabled ? 1 : 0.35)
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                visible: button.iconName.length > 0
                name: button.iconName
                size: button.large ? 22 : 18
                color: KelvoraTheme.alpha(button.tint, button.enabled ? 1 : 0.35)
            }
            DataText {
                text: button.text
                font: button.font
                color: KelvoraTheme.alpha(button.tint, button.enabled ? 1 : 0.35)
            }
        }
    }
}
