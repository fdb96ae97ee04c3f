import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The two-part language selector: "Kiswahili" and "English" (written the same in both languages).
Rectangle {
    id: selector
    objectName: "languageSelector"
    property string lang
    signal chosen(string code)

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
            model: [{ code: "sw", label: "Kiswahili" }, { code: "en", label: "English" }]
            delegate: AbstractButton {
                id: part
                required property var modelData
                readonly property bool selected: selector.lang === modelData.code
                objectName: "lang_" + modelData.code
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: modelData.label
                checkable: false
                hoverEnabled: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: part.clicked()
                Accessible.onToggleAction: part.clicked()
                Keys.onReturnPressed: part.clicked()
                Keys.onEnterPressed: part.clicked()
                onClicked: if (!selected) selector.chosen(modelData.code)

                background: Rectangle {
                    radius: 20
                    color: part.selected ? KelvoraTheme.brandTint : part.hovered ? "#F6F5FF" : "transparent"
                    border.width: part.visualFocus ? 2 : 0
                    border.color: KelvoraTheme.brand
                }
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    Icon {
                        visible: part.selected
                        name: "check"
                        size: 18
                        color: KelvoraTheme.brand
                    }
                    DataText {
                        text: part.text
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textBody
                        font.weight: part.selected ? Font.DemiBold : Font.Normal
                        color: part.selected ? KelvoraTheme.brand : KelvoraTheme.ink
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
