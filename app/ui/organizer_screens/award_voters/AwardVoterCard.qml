import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One voter of the award: the avatar (a ballot once voted; grey when blocked), the name, the phone and
// the pills, and the menu for the voter's state. The menu is disabled while a write runs.
Card {
    id: card
    property var voter: ({})
    property var menu: []
    property bool busy: false
    signal chosen(string key)

    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12
        Avatar {
            Layout.alignment: Qt.AlignVCenter
            size: 42
            icon: card.voter.voted ? "how_to_vote" : "person"
            from: card.voter.allowed ? KelvoraTheme.brand : "#A0AEC0"
            to: card.voter.allowed ? KelvoraTheme.accent : "#718096"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                objectName: "voterName"
                Layout.fillWidth: true
                text: card.voter.name || ""
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                DataText {
                    visible: (card.voter.phone || "") !== ""
                    text: card.voter.phone || ""
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                }
                Pill {
                    visible: card.voter.voted === true
                    label: AppState.t("has_voted")
                    icon: "check"
                    tint: KelvoraTheme.success
                }
                Pill {
                    visible: card.voter.allowed === false
                    label: AppState.t("is_blocked")
                    tint: KelvoraTheme.error
                }
            }
        }
        RowMenuButton {
            objectName: "voterMenu"
            Layout.alignment: Qt.AlignVCenter
            label: card.voter.name || ""
            enabled: !card.busy
            actions: card.menu
            onChosen: key => card.chosen(key)
        }
    }
}
