import QtQuick
import QtQuick.Layouts
import Kelvora

// The motion on the floor as the chair sees it: while open only how many have voted (votes are secret),
// with the button that closes voting; once closed, the result bars.
Rectangle {
    id: card
    required property var motion
    property bool busy: false
    signal close()

    readonly property bool open: motion.state === "open"
    readonly property bool passed: motion.state === "passed"
    implicitHeight: column.implicitHeight + 36
    radius: KelvoraTheme.cardRadius
    color: KelvoraTheme.surface
    border.width: open ? 2 : 1
    border.color: open ? KelvoraTheme.success : KelvoraTheme.cardBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: numberLine.text + ", " + (motion.title || "")

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            DataText {
                id: numberLine
                Layout.fillWidth: true
                text: AppState.t("mt_motion_n", { n: card.motion.number || "" })
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: KelvoraTheme.muted
            }
            Pill {
                objectName: "currentStatus"
                label: AppState.t(card.open ? "mt_status_open" : card.passed ? "mt_passed" : "mt_failed")
                solid: !card.open
                tint: card.open || card.passed ? KelvoraTheme.success : KelvoraTheme.error
                icon: card.open ? "fiber_manual_record" : ""
            }
        }
        DataText {
            objectName: "currentTitle"
            Layout.fillWidth: true
            text: card.motion.title || ""
            font.pixelSize: KelvoraTheme.textEmphasis
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.motion.details || ""
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: card.open
            spacing: 8
            Icon { name: "how_to_vote"; size: 22; color: KelvoraTheme.brand }
            DataText {
                objectName: "votedCount"
                Layout.fillWidth: true
                text: AppState.t("mt_voted_n", { n: Kit.fmtNum(card.motion.voted || 0) })
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
            }
        }
        DataText {
            Layout.fillWidth: true
            visible: card.open
            text: AppState.t("mt_secret")
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        BusyButton {
            objectName: "closeMotion"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: card.open
            enabled: !card.busy
            iconName: "lock"
            text: AppState.t("mt_close")
            onClicked: card.close()
        }

        ColumnLayout {
            objectName: "resultBars"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: !card.open
            spacing: 10
            ResultBar {
                Layout.fillWidth: true
                label: AppState.t("yes")
                votes: card.motion.yes || 0
                percent: card.motion.yesShare || 0
                winner: card.passed
            }
            ResultBar {
                Layout.fillWidth: true
                label: AppState.t("no")
                votes: card.motion.no || 0
                percent: card.motion.noShare || 0
            }
            ResultBar {
                Layout.fillWidth: true
                label: AppState.t("abstain")
                votes: card.motion.abstain || 0
                percent: card.motion.abstainShare || 0
            }
        }
    }
}
