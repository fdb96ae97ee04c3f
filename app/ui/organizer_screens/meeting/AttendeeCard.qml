import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A member in the roll call: the name and phone, and the mark (or, in the present list, its taking
// back); a ring while this member's mark is on its way.
Card {
    id: card
    required property var row
    property bool busy: false
    signal mark(bool present)

    implicitHeight: layout.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: [row.name, row.phone].filter(s => s && s.length > 0).join(", ")

    RowLayout {
        id: layout
        x: 14
        y: 12
        width: card.width - 28
        spacing: 12
        Avatar {
            size: 40
            icon: "person"
            from: card.row.present ? KelvoraTheme.successLight : KelvoraTheme.brand
            to: card.row.present ? KelvoraTheme.success : KelvoraTheme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                Layout.fillWidth: true
                text: card.row.name
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            DataText {
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.row.phone
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                elide: Text.ElideRight
            }
        }
        BusyIndicator {
            objectName: "markRing"
            visible: card.row.pending === true
            running: visible
            implicitWidth: 28
            implicitHeight: 28
        }
        TextButton {
            objectName: "unmark"
            visible: card.row.pending !== true && card.row.present === true
            enabled: !card.busy
            text: AppState.t("remove")
            Accessible.name: AppState.t("remove") + ", " + card.row.name
            onClicked: card.mark(false)
        }
        TonalButton {
            id: markButton
            objectName: "markPresent"
            visible: card.row.pending !== true && card.row.present !== true
            enabled: !card.busy
            implicitHeight: 40
            leftPadding: 14
            rightPadding: 16
            text: AppState.t("mt_mark")
            Accessible.name: AppState.t("mt_mark") + ", " + card.row.name
            onClicked: card.mark(true)
            contentItem: RowLayout {
                spacing: 6
                Icon { name: "check"; size: 18; color: markButton.enabled ? KelvoraTheme.brand : KelvoraTheme.muted }
                DataText {
                    text: markButton.text
                    font: markButton.font
                    color: markButton.enabled ? KelvoraTheme.brand : KelvoraTheme.muted
                }
            }
        }
    }
}
