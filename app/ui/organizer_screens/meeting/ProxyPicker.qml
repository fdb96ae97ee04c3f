import QtQuick
import QtQuick.Layouts
import Kelvora

// Picks a new proxy: the member who is away and the present member who votes for them. The button
// closes the sheet and hands over both ids once both are chosen.
BottomSheet {
    id: sheet
    property var givers: []
    property var holders: []
    property string giverId
    property string holderId
    signal chosen(string giverId, string holderId)

    onAboutToShow: {
        giverId = ""
        holderId = ""
    }
    onOpened: giverBox.box.forceActiveFocus()

    function optionsOf(members) {
        return members.map(m => ({ value: m.id, label: m.name }))
    }

    contentItem: ColumnLayout {
        spacing: 12
        DataText {
            Layout.fillWidth: true
            text: AppState.t("pr_title")
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DropDown {
            id: giverBox
            objectName: "giverChoice"
            Layout.fillWidth: true
            label: AppState.t("pr_giver")
            options: sheet.optionsOf(sheet.givers)
            value: sheet.giverId
            onChosen: value => sheet.giverId = value
        }
        DropDown {
            objectName: "holderChoice"
            Layout.fillWidth: true
            label: AppState.t("pr_holder")
            options: sheet.optionsOf(sheet.holders)
            value: sheet.holderId
            onChosen: value => sheet.holderId = value
        }
        BusyButton {
            objectName: "addProxySubmit"
            Layout.fillWidth: true
            Layout.topMargin: 6
            iconName: "handshake"
            text: AppState.t("pr_add")
            enabled: sheet.giverId.length > 0 && sheet.holderId.length > 0
            onClicked: {
                const giver = sheet.giverId
                const holder = sheet.holderId
                sheet.close()
                sheet.chosen(giver, holder)
            }
        }
    }
}
