import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Kelvora

// The Vote tab: the voter's own election, the code box and what is open for voting now.
ScreenPage {
    id: page
    objectName: "VoteScreenPage"
    readonly property alias screen: voteScreen
    readonly property alias dialog: membersDialog

    title: AppState.t("vote")

    VoteScreen {
        id: voteScreen
        onOpenAward: id => Navigation.open(page, "award", { awardId: id })
        onOpenBallot: Navigation.open(page, "ballot")
        onMembersOnly: title => {
            membersDialog.title = title
            membersDialog.open()
        }
    }

    // The login screen, on the navigation stack this tab is on.
    function openLogin() {
        return Navigation.open(page, "login")
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: voteScreen.loader
        content: Component {
            VoteBody {
                screen: voteScreen
                votingNow: voteScreen.loader.result || []
            }
        }
    }

    Dialog {
        id: membersDialog
        objectName: "membersDialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 380, 420)
        modal: true
        padding: 22
        onClosed: voteScreen.dialogClosed()

        background: Rectangle {
            radius: 22
            color: KelvoraTheme.surface
        }
        header: ColumnLayout {
            spacing: 10
            Icon {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 22
                name: "lock"
                size: 36
                color: KelvoraTheme.brand
            }
            DataText {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 22
                Layout.rightMargin: 22
                text: membersDialog.title
                font.pixelSize: KelvoraTheme.titleSize
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
        contentItem: DataText {
            Accessible.role: Accessible.Dialog
            Accessible.name: membersDialog.title
            Accessible.description: text
            text: AppState.t("private_room")
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        footer: RowLayout {
            spacing: 10
            TonalButton {
                id: cancelButton
                objectName: "dialogCancel"
                Layout.fillWidth: true
                Layout.leftMargin: 22
                Layout.bottomMargin: 22
                text: AppState.t("cancel")
                KeyNavigation.tab: loginButton
                onClicked: membersDialog.close()
            }
            FilledButton {
                id: loginButton
                objectName: "dialogLogin"
                Layout.fillWidth: true
                Layout.rightMargin: 22
                Layout.bottomMargin: 22
                text: AppState.t("login")
                focus: true
                KeyNavigation.tab: cancelButton
                onClicked: {
                    membersDialog.close()
                    page.openLogin()
                }
            }
        }
    }
}
