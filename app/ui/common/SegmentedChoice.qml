import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A choice of two or three parts side by side, one of them selected: `options` are {value, label, icon}.
// Each part is a radio button for the keyboard (Tab, Enter, Space) and the screen reader.
Rectangle {
    id: choice
    property var options: []
    property string value
    signal chosen(string value)

    implicitHeight: 48
    radius: 24
    color: KelvoraTheme.surface
    border.width: 1
    border.color: KelvoraTheme.fieldBorder

    RowLayout {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4
        Repeater {
            model: choice.options
            delegate: ButtonBase {
                id: part
                required property var modelData
                readonly property bool selected: choice.value === modelData.value
                objectName: "choice_" + modelData.value
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                text: modelData.label
                hoverEnabled: true
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onToggleAction: part.clicked()
                onClicked: if (!selected) choice.chosen(modelData.value)

                background: Rectangle {
                    radius: 20
                    color: part.selected ? KelvoraTheme.brandTint : part.hovered ? "#F6F5FF" : "transparent"
                    border.width: part.visualFocus ? 2 : 0
                    border.color: KelvoraTheme.brand
                }
                contentItem: RowLayout {
                    spacing: 6
                    opacity: part.enabled ? 1 : 0.6
                    Item { Layout.fillWidth: true }
                    Icon {
                        visible: name.length > 0
                        name: part.modelData.icon || ""
                        size: 18
                        color: part.selected ? KelvoraTheme.brand : KelvoraTheme.muted
                    }
                    DataText {
                        Layout.maximumWidth: part.width - 40
                        text: part.text
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textBody
                        font.weight: part.selected ? Font.DemiBold : Font.Normal
                        color: part.selected ? KelvoraTheme.brand : KelvoraTheme.ink
                        elide: Text.ElideRight
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
