import QtQuick
import QtQuick.Layouts
import Kelvora

// A proxy: who is away, who votes for them (in red when that member is no longer present), and its
// removal.
Card {
    id: card
    required property var row
    property bool busy: false
    signal remove()

    implicitHeight: layout.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: row.giver + ", " + holderLine.text

    RowLayout {
        id: layout
        x: 14
        y: 12
        width: card.width - 28
        spacing: 12
        Avatar {
            size: 40
            icon: "handshake"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                Layout.fillWidth: true
                text: card.row.giver
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            DataText {
                id: holderLine
                objectName: "holderLine"
                Layout.fillWidth: true
                text: "→ " + card.row.holder
                      + (card.row.holderPresent === true ? "" : " (" + AppState.t("pr_not_present") + ")")
                font.pixelSize: KelvoraTheme.textSmall
                color: card.row.holderPresent === true ? KelvoraTheme.muted : KelvoraTheme.error
                elide: Text.ElideRight
            }
        }
        TextButton {
            objectName: "removeProxy"
            enabled: !card.busy
            text: AppState.t("remove")
            Accessible.name: AppState.t("remove") + ", " + card.row.giver
            onClicked: card.remove()
        }
    }
}
