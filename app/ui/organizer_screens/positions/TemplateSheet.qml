import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One ready-made list before it is added: its names with a tick each, all ticked at first. "Add n" closes
// the sheet and gives back the ticked names in the list's order (`chosen`); closing it otherwise gives
// nothing.
BottomSheet {
    id: sheet
    property var template: ({})
    readonly property var names: template.names || []
    // The ticked names (a name may be listed twice; each place is ticked on its own).
    property var ticked: names.map(() => true)
    readonly property var chosenNames: names.filter((name, i) => ticked[i])
    signal chosen(var names)

    maxHeightRatio: 0.8
    onOpened: (list.count > 0 ? list.itemAtIndex(0) : addButton).forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 10
        DataText {
            objectName: "templateSheetTitle"
            Layout.fillWidth: true
            text: sheet.template.title || ""
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            text: AppState.t("tpl_untick")
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        ListView {
            id: list
            objectName: "templateNamesList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.minimumHeight: Math.min(contentHeight, 48)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.names
            ScrollBar.vertical: ScrollBar {}
            delegate: CheckBox {
                id: box
                required property string modelData
                required property int index
                objectName: "tick_" + index
                width: ListView.view.width
                text: modelData
                checked: sheet.ticked[index] === true
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textBody
                Accessible.name: text
                onToggled: {
                    const next = sheet.ticked.slice()
                    next[index] = checked
                    sheet.ticked = next
                }
                Keys.onReturnPressed: toggle(), toggled()
                Keys.onEnterPressed: toggle(), toggled()
                Keys.onDownPressed: if (index + 1 < list.count) list.itemAtIndex(index + 1).forceActiveFocus(Qt.TabFocusReason)
                Keys.onUpPressed: if (index > 0) list.itemAtIndex(index - 1).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
        BusyButton {
            id: addButton
            objectName: "templateAdd"
            Layout.fillWidth: true
            iconName: "playlist_add"
            text: AppState.t("tpl_add_n", { n: sheet.chosenNames.length })
            enabled: sheet.chosenNames.length > 0
            onClicked: {
                const names = sheet.chosenNames
                sheet.close()
                sheet.chosen(names)
            }
        }
    }
}
