import QtQuick
import QtQuick.Layouts
import Kelvora

// Who is signed in: the avatar, the name, the role and phone, the room; or, for a guest, the invitation
// to log in.
Card {
    id: card
    objectName: "profileCard"
    required property AccountScreen screen
    signal login()

    implicitHeight: (screen.signedIn ? account.implicitHeight : guest.implicitHeight) + 32

    ColumnLayout {
        id: guest
        objectName: "guestProfile"
        visible: !card.screen.signedIn
        x: 16
        y: 16
        width: card.width - 32
        spacing: 0
        DataText {
            Layout.fillWidth: true
            text: AppState.t("not_logged_in")
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textEmphasis
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t("login_to_continue")
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        FilledButton {
            id: loginButton
            objectName: "profileLogin"
            Layout.fillWidth: true
            Layout.topMargin: 14
            text: AppState.t("login")
            Keys.onReturnPressed: card.login()
            Keys.onEnterPressed: card.login()
            onClicked: card.login()
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                Icon { name: "login"; size: 20; color: "white" }
                DataText {
                    text: loginButton.text
                    font: loginButton.font
                    color: "white"
                    elide: Text.ElideRight
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    RowLayout {
        id: account
        objectName: "accountProfile"
        visible: card.screen.signedIn
        x: 16
        y: 16
        width: card.width - 32
        spacing: 14
        Avatar {
            Layout.alignment: Qt.AlignTop
            size: 54
            icon: card.screen.avatarIcon
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                objectName: "accountName"
                Layout.fillWidth: true
                text: card.screen.name
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textEmphasis
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "roleLine"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.screen.roleLine
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "roomName"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.screen.roomName
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
        }
    }
}
