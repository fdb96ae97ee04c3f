import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The member's view of a live meeting (MemberMeetingScreen).
ScreenPage {
    id: page
    objectName: "MemberMeetingScreenPage"
    title: AppState.t("t_meeting")
    readonly property alias screen: screen

    MemberMeetingScreen { id: screen }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        content: screen.view.hasMeeting ? meetingView : noMeetingView
    }

    Component {
        id: noMeetingView
        Message {
            objectName: "noMeeting"
            icon: "groups"
            text: AppState.t("mt_none")
        }
    }

    Component {
        id: meetingView
        PageBody {
            id: body
            objectName: "meeting"
            maxWidth: 900
            readonly property var view: screen.view
            readonly property var motion: view.motion || {}

            MeetingHeaderCard {
                Layout.fillWidth: true
                view: body.view
            }

            FilledButton {
                objectName: "checkIn"
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 58
                visible: !body.view.present
                enabled: !screen.busy
                tint: KelvoraTheme.success
                text: AppState.t("mm_present")
                onClicked: screen.checkIn()
                contentItem: RowLayout {
                    spacing: 10
                    Item { Layout.fillWidth: true }
                    Icon { name: "how_to_reg"; color: "white"; size: 24 }
                    DataText {
                        text: AppState.t("mm_present")
                        color: "white"
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textEmphasis
                        font.weight: Font.Bold
                    }
                    Item { Layout.fillWidth: true }
                }
            }
            Notice {
                objectName: "proxyNotice"
                Layout.fillWidth: true
                visible: !body.view.present && (body.view.myProxyNotice || "").length > 0
                text: body.view.myProxyNotice || ""
                icon: "handshake"
                tint: KelvoraTheme.warning
                textColor: KelvoraTheme.ink
            }
            RowLayout {
                objectName: "youArePresent"
                Layout.fillWidth: true
                visible: body.view.present === true
                spacing: 8
                Icon { name: "verified"; color: KelvoraTheme.success; size: 22 }
                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("mm_you_are_present")
                    color: KelvoraTheme.success
                    font.pixelSize: KelvoraTheme.textLead
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }

            Card {
                objectName: "waiting"
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: !body.view.hasMotion
                implicitHeight: waitRow.implicitHeight + 36
                RowLayout {
                    id: waitRow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 12
                    Icon { name: "hourglass_empty"; color: KelvoraTheme.brand; size: 28 }
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("mm_wait")
                        color: KelvoraTheme.muted
                        font.pixelSize: KelvoraTheme.textLead
                        wrapMode: Text.Wrap
                    }
                }
            }

            MotionCard {
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: body.view.hasMotion === true
                motion: body.motion
                busy: screen.busy
                onVote: (choice) => screen.askVote(choice)
                onProxyVote: (memberId, choice) => screen.askProxyVote(memberId, choice)
            }
        }
    }

    // Every vote is confirmed first; closing the dialog in any other way (Escape, a click beside it)
    // counts as a refusal.
    ConfirmDialog {
        id: confirm
        objectName: "confirmVote"
        heading: screen.pending ? screen.pending.title : ""
        text: screen.pending ? screen.pending.text : ""
        confirmText: AppState.t("mm_send_vote")
        onConfirmed: screen.confirmVote()
        onRefused: {
            if (screen.pending !== undefined)
                screen.cancelVote()
        }
    }
    Connections {
        target: screen
        function onPendingChanged() {
            if (screen.pending !== undefined)
                confirm.open()
        }
    }
}
