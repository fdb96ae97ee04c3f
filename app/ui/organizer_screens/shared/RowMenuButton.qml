import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The menu at the end of an organizer list's row: three dots that open the row's actions. `actions` is a
// list of {key, label, danger}; a pick tells `chosen(key)`. A dangerous action is red.
IconButton {
    id: button
    property var actions: []
    property string label
    signal chosen(string key)

    implicitWidth: 40
    implicitHeight: 40
    text: label
    iconName: "more_vert"
    iconColor: enabled ? KelvoraTheme.ink : KelvoraTheme.muted
    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "rowMenu"
        x: button.width - width
        y: button.height
        padding: 6
        background: Rectangle {
            implicitWidth: 200
            radius: KelvoraTheme.fieldRadius
            color: KelvoraTheme.surface
            border.width: KelvoraTheme.cardBorderWidth
            border.color: KelvoraTheme.cardBorder
        }
        Repeater {
            model: button.actions
            MenuItem {
                id: item
                required property var modelData
                objectName: "menu_" + modelData.key
                text: modelData.label
                Accessible.name: text
                Accessible.onPressAction: item.triggered()
                implicitHeight: 44
                contentItem: DataText {
                    leftPadding: 8
                    text: item.text
                    font.family: KelvoraTheme.font
                    font.pixelSize: KelvoraTheme.textBody
                    color: item.modelData.danger ? KelvoraTheme.error : KelvoraTheme.ink
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 10
                    color: item.highlighted || item.hovered ? KelvoraTheme.brandTint : "transparent"
                }
                onTriggered: button.chosen(item.modelData.key)
            }
        }
    }
}
