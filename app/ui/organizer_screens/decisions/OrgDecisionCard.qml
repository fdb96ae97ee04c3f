import QtQuick
import QtQuick.Layouts
import Kelvora

// One decision of the organizer's list: its question, its state, answers so far and audience, a result
// bar per answer (the winner marked once closed), the results' export menu, and its actions: share,
// close now (while not closed) and delete. Every write is disabled while one is on its way.
Card {
    id: card
    required property var row
    property bool busy: false
    property bool canExport: false
    property bool exporting: false
    signal share()
    signal present()
    signal closeNow()
    signal remove()
    signal exportAs(string format)

    implicitHeight: column.implicitHeight + 28

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            DataText {
                objectName: "decisionQuestion"
                Layout.fillWidth: true
                text: card.row.question
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            RowMenuButton {
                objectName: "exportMenuButton"
                Layout.alignment: Qt.AlignTop
                visible: card.canExport
                enabled: !card.exporting
                label: AppState.t("export_results")
                actions: [
                    { key: "csv", label: AppState.t("export_csv"), danger: false },
                    { key: "pdf", label: AppState.t("export_pdf"), danger: false }
                ]
                onChosen: key => card.exportAs(key)
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Pill {
                objectName: "statePill"
                label: card.row.stateLabel
                tint: card.row.open ? KelvoraTheme.success : KelvoraTheme.muted
            }
            Pill {
                objectName: "votesPill"
                label: card.row.votesLabel
                icon: "people"
            }
            Pill {
                objectName: "audiencePill"
                label: card.row.audienceLabel
                tint: KelvoraTheme.accent
            }
        }
        Repeater {
            model: card.row.options
            delegate: ResultBar {
                required property var modelData
                Layout.fillWidth: true
                label: modelData.label
                percent: modelData.percent
                votes: modelData.votes
                winner: modelData.winner
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 4
            TextButton {
                objectName: "shareDecision"
                text: AppState.t("share")
                iconName: "share"
                onClicked: card.share()
            }
            TextButton {
                objectName: "presentDecision"
                text: AppState.t("tv_present_action")
                iconName: "cast"
                onClicked: card.present()
            }
            TextButton {
                objectName: "closeDecision"
                visible: !card.row.closed
                enabled: !card.busy
                text: AppState.t("close_now")
                iconName: "lock"
                onClicked: card.closeNow()
            }
            TextButton {
                objectName: "deleteDecision"
                enabled: !card.busy
                text: AppState.t("delete")
                iconName: "delete"
                tint: KelvoraTheme.error
                onClicked: card.remove()
            }
        }
    }
}
