import QtQuick
import QtQuick.Layouts
import Kelvora

// The motion on the floor: its number, state, text, then the member's vote, the proxy votes, or, once
// voting is closed, the result.
Rectangle {
    id: card
    required property var motion
    property bool busy: false
    signal vote(string choice)
    signal proxyVote(string memberId, string choice)

    readonly property bool open: motion.open === true
    implicitHeight: column.implicitHeight + 36
    radius: KelvoraTheme.cardRadius
    color: KelvoraTheme.surface
    border.width: open ? 2 : 1
    border.color: open ? KelvoraTheme.success : KelvoraTheme.cardBorder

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
                Layout.fillWidth: true
                text: card.motion.numberLine || ""
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: KelvoraTheme.muted
            }
            Pill {
                objectName: "motionStatus"
                label: card.motion.statusLabel || ""
                solid: !card.open
                tint: card.motion.status === "failed" ? KelvoraTheme.error : KelvoraTheme.success
                icon: card.open ? "circle" : ""
            }
        }
        DataText {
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
            objectName: "ownVoted"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: card.motion.shows === "voted"
            spacing: 8
            Icon { Layout.alignment: Qt.AlignTop; name: "check_circle"; color: KelvoraTheme.success; size: 22 }
            DataText {
                Layout.fillWidth: true
                text: AppState.t("mm_voted")
                color: KelvoraTheme.success
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
        }
        DataText {
            objectName: "presentFirst"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: card.motion.shows === "presentFirst"
            text: AppState.t("mm_present_first")
            color: KelvoraTheme.warning
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            objectName: "ownButtons"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: card.motion.shows === "buttons"
            spacing: 10
            MeetingChoiceButton {
                objectName: "voteYes"
                Layout.fillWidth: true
                text: AppState.t("yes")
                iconName: "thumb_up"
                tint: KelvoraTheme.success
                enabled: !card.busy
                onClicked: card.vote("yes")
            }
            MeetingChoiceButton {
                objectName: "voteNo"
                Layout.fillWidth: true
                text: AppState.t("no")
                iconName: "thumb_down"
                tint: KelvoraTheme.error
                enabled: !card.busy
                onClicked: card.vote("no")
            }
            MeetingChoiceButton {
                objectName: "voteAbstain"
                Layout.fillWidth: true
                text: AppState.t("abstain")
                iconName: "back_hand"
                tint: KelvoraTheme.muted
                enabled: !card.busy
                onClicked: card.vote("abstain")
            }
            DataText {
                Layout.fillWidth: true
                text: AppState.t("mt_secret")
                horizontalAlignment: Text.AlignHCenter
                color: KelvoraTheme.muted
                font.pixelSize: KelvoraTheme.textSmall
                wrapMode: Text.Wrap
            }
        }

        Repeater {
            model: card.motion.proxies || []
            ColumnLayout {
                id: proxy
                required property var modelData
                objectName: "proxy_" + modelData.id
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 10
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: KelvoraTheme.cardBorder
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Icon {
                        name: proxy.modelData.voted ? "check_circle" : "handshake"
                        color: proxy.modelData.voted ? KelvoraTheme.success : KelvoraTheme.brand
                        size: 20
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: proxy.modelData.line
                        color: proxy.modelData.voted ? KelvoraTheme.success : KelvoraTheme.ink
                        font.pixelSize: KelvoraTheme.textBody
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: !proxy.modelData.voted
                    spacing: 8
                    MeetingChoiceButton {
                        objectName: "proxyYes"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        large: false
                        text: AppState.t("yes")
                        Accessible.name: proxy.modelData.line + ": " + text
                        tint: KelvoraTheme.success
                        enabled: !card.busy
                        onClicked: card.proxyVote(proxy.modelData.id, "yes")
                    }
                    MeetingChoiceButton {
                        objectName: "proxyNo"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        large: false
                        text: AppState.t("no")
                        Accessible.name: proxy.modelData.line + ": " + text
                        tint: KelvoraTheme.error
                        enabled: !card.busy
                        onClicked: card.proxyVote(proxy.modelData.id, "no")
                    }
                    MeetingChoiceButton {
                        objectName: "proxyAbstain"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        large: false
                        text: AppState.t("abstain")
                        Accessible.name: proxy.modelData.line + ": " + text
                        tint: KelvoraTheme.muted
                        enabled: !card.busy
                        onClicked: card.proxyVote(proxy.modelData.id, "abstain")
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "motionResult"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: !card.open
            spacing: 0
            Repeater {
                model: card.open ? [] : (card.motion.bars || [])
                ResultBar {
                    required property var modelData
                    Layout.fillWidth: true
                    label: modelData.label
                    percent: modelData.percent
                    votes: modelData.votes
                    winner: modelData.winner
                }
            }
        }
    }
}
