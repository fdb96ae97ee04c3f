import QtQuick
import QtQuick.Layouts
import Kelvora

// Step 3: the room is ready. Its code (copied by a tap), sharing it on WhatsApp, and the way on: the
// positions (or categories) to add first, or the dashboard.
CreateRoomStep {
    id: step
    required property CreateRoomScreen screen
    signal finished(bool withPositions)
    index: 3
    current: screen.step
    indicator: false
    topSpace: 12

    GradientBox {
        objectName: "readyCard"
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 48
        radius: KelvoraTheme.cardRadius
        from: KelvoraTheme.brand
        to: KelvoraTheme.accent

        ColumnLayout {
            id: card
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            spacing: 0
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: "check_circle"
                size: 64
                color: "white"
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: AppState.t("cr_done")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: KelvoraTheme.textHeadline
                font.weight: Font.Bold
                color: "white"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            DataText {
                objectName: "readyRoomName"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: step.screen.roomNameShown
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: KelvoraTheme.textLead
                color: "white"
                Accessible.name: text
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: AppState.t("cr_code_label").toUpperCase()
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: KelvoraTheme.textCaption
                font.weight: Font.DemiBold
                font.letterSpacing: 1.5
                color: "white"
                opacity: 0.9
            }
            ButtonBase {
                id: chip
                objectName: "roomCodeChip"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: step.screen.roomCodeShown
                Accessible.name: AppState.t("cr_code_label") + ": " + text
                leftPadding: 20
                rightPadding: 14
                topPadding: 10
                bottomPadding: 10
                onClicked: step.screen.copyCode()
                contentItem: RowLayout {
                    spacing: 12
                    DataText {
                        text: chip.text
                        font.pixelSize: 26
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 4
                        color: KelvoraTheme.brandDeep
                    }
                    Icon {
                        name: "content_copy"
                        size: 20
                        color: KelvoraTheme.brand
                    }
                }
                background: Rectangle {
                    radius: 14
                    color: chip.down ? "#EEEDFF" : "white"
                    border.width: chip.visualFocus ? 2 : 0
                    border.color: KelvoraTheme.ink
                }
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 14
                text: AppState.t(step.screen.publicRoom ? "cr_code_public_note" : "cr_code_private_note")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: KelvoraTheme.textSmall
                color: "white"
                opacity: 0.92
            }
        }
    }

    OutlinedButton {
        objectName: "shareButton"
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: AppState.t("cr_share_wa")
        iconName: "share"
        onClicked: step.screen.share()
    }

    DataText {
        Layout.fillWidth: true
        Layout.topMargin: 24
        text: AppState.t("cr_next")
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textSubhead
        font.weight: Font.Bold
        color: KelvoraTheme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    DataText {
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: AppState.t(step.screen.publicRoom ? "cr_next_public" : "cr_next_private")
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textBody
        color: KelvoraTheme.muted
    }
    CreateRoomButton {
        objectName: "addPositionsButton"
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: AppState.t(step.screen.publicRoom ? "cr_add_categories" : "cr_add_positions")
        onClicked: step.finished(true)
    }
    TextButton {
        objectName: "openDashboardButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        text: AppState.t("cr_open_dashboard")
        onClicked: step.finished(false)
    }
}
