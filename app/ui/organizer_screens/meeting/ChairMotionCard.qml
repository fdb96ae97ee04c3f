import QtQuick
import QtQuick.Layouts
import Kelvora

// One motion of the meeting's list: its number, title and state; a draft can be opened (only with the
// quorum met) or deleted.
Card {
    id: card
    required property var row
    property bool busy: false
    property bool quorumMet: false
    signal openVoting()
    signal remove()

    readonly property bool draft: row.state === "draft"
    implicitHeight: layout.implicitHeight + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: AppState.t("mt_motion_n", { n: row.number }) + ", " + row.title + ", " + status.label

    RowLayout {
        id: layout
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: KelvoraTheme.brandTint
            DataText {
                anchors.centerIn: parent
                text: card.row.number
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.Bold
                color: KelvoraTheme.brand
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            DataText {
                Layout.fillWidth: true
                text: card.row.title
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Pill {
                    id: status
                    objectName: "motionState"
                    label: AppState.t(card.row.state === "open" ? "mt_status_open"
                                      : card.row.state === "passed" ? "mt_passed"
                                      : card.row.state === "failed" ? "mt_failed" : "mt_status_draft")
                    tint: card.row.state === "open" || card.row.state === "passed" ? KelvoraTheme.success
                          : card.row.state === "failed" ? KelvoraTheme.error : KelvoraTheme.muted
                    icon: card.row.state === "open" ? "how_to_vote" : ""
                }
                Pill {
                    visible: card.row.twoThirds === true
                    label: AppState.t("mt_majority_two_thirds")
                    tint: KelvoraTheme.muted
                }
            }
        }
        IconButton {
            objectName: "openMotion"
            Layout.alignment: Qt.AlignVCenter
            visible: card.draft
            enabled: card.quorumMet && !card.busy
            iconName: "play_circle"
            iconColor: enabled ? KelvoraTheme.success : KelvoraTheme.muted
            text: AppState.t("mt_open")
            showTip: true
            onClicked: card.openVoting()
        }
        IconButton {
            objectName: "deleteMotion"
            Layout.alignment: Qt.AlignVCenter
            visible: card.draft
            enabled: !card.busy
            iconName: "delete_outline"
            iconColor: enabled ? KelvoraTheme.error : KelvoraTheme.muted
            text: AppState.t("delete")
            showTip: true
            onClicked: card.remove()
        }
    }
}
