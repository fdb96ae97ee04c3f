import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One position (or category) of the list: its number in a round badge, its name, the line of its
// candidates, and its menu (rename; delete in red). The menu is disabled while a write is on its way.
Card {
    id: card
    property int number
    property string name
    property string line
    property bool busy: false
    signal chosen(string key)

    implicitHeight: row.implicitHeight + 28

    RowLayout {
        id: row
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: KelvoraTheme.brandTint
            DataText {
                anchors.centerIn: parent
                text: card.number
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.Bold
                color: KelvoraTheme.brand
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                objectName: "positionName"
                Layout.fillWidth: true
                text: card.name
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "positionLine"
                Layout.fillWidth: true
                text: card.line
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
        }
        RowMenuButton {
            objectName: "positionMenu"
            Layout.alignment: Qt.AlignVCenter
            label: card.name
            enabled: !card.busy
            actions: [
                { key: "rename", label: AppState.t("rename"), danger: false },
                { key: "delete", label: AppState.t("delete"), danger: true }
            ]
            onChosen: key => card.chosen(key)
        }
    }
}
