import QtQuick
import QtQuick.Layouts
import Kelvora

// Step 0: what kind of room, a members' election or an award (open vote).
CreateRoomStep {
    id: step
    required property CreateRoomScreen screen
    index: 0
    current: screen.step

    DataText {
        Layout.fillWidth: true
        text: AppState.t("cr_type_q")
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textHeadline
        font.weight: Font.Bold
        color: KelvoraTheme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    TapCard {
        objectName: "kindPrivate"
        Layout.fillWidth: true
        Layout.topMargin: 18
        avatarSize: 52
        iconName: "groups"
        tint: "#7C4DFF"
        tintTo: "#B388FF"
        title: AppState.t("cr_private")
        subtitle: AppState.t("cr_private_sub")
        subtitleLines: 0
        enabled: !step.screen.busy
        onClicked: step.screen.chooseKind("private")
    }
    TapCard {
        objectName: "kindPublic"
        Layout.fillWidth: true
        Layout.topMargin: 12
        avatarSize: 52
        iconName: "emoji_events"
        tint: "#FF4F9A"
        tintTo: "#FF9F43"
        title: AppState.t("cr_public")
        subtitle: AppState.t("cr_public_sub")
        subtitleLines: 0
        enabled: !step.screen.busy
        onClicked: step.screen.chooseKind("public")
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 18
        spacing: 8
        Icon {
            Layout.alignment: Qt.AlignTop
            name: "card_giftcard"
            size: 20
            color: KelvoraTheme.success
        }
        DataText {
            Layout.fillWidth: true
            text: AppState.t("cr_free_note")
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
        }
    }
}
