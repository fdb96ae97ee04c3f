import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The account tab: who is signed in (or the way to log in), the interface language, links to joining an
// election, creating a room and the site's help pages, and logging out.
ScreenPage {
    id: page
    objectName: "accountPage"

    title: AppState.t("account")
    raised: !flick.atYBeginning

    AccountScreen { id: accountScreen }
    readonly property alias screen: accountScreen

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + pad.top + pad.bottom
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 60 }, 760)

        ColumnLayout {
            id: column
            x: flick.pad.left
            y: flick.pad.top
            width: flick.width - flick.pad.left - flick.pad.right
            spacing: 0

            ProfileCard {
                Layout.fillWidth: true
                screen: accountScreen
                onLogin: Navigation.open(page, "login")
            }

            SectionTitle {
                Layout.fillWidth: true
                title: AppState.t("language")
                icon: "translate"
            }
            LanguageSelector {
                Layout.fillWidth: true
                lang: screen.lang
                onChosen: code => screen.setLang(code)
            }

            SectionTitle {
                Layout.fillWidth: true
                title: AppState.t("notifications")
                icon: "notifications"
            }
            Card {
                Layout.fillWidth: true
                implicitHeight: notifyRow.implicitHeight + 24
                RowLayout {
                    id: notifyRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("notify_switch")
                        wrapMode: Text.Wrap
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.ink
                    }
                    Switch {
                        objectName: "notifySwitch"
                        checked: screen.notificationsOn
                        Accessible.name: AppState.t("notify_switch")
                        Accessible.onPressAction: screen.setNotificationsOn(!checked)
                        Accessible.onToggleAction: screen.setNotificationsOn(!checked)
                        palette.highlight: KelvoraTheme.brand
                        onToggled: screen.setNotificationsOn(checked)
                    }
                }
            }

            Card {
                objectName: "links"
                Layout.fillWidth: true
                Layout.topMargin: 18
                implicitHeight: links.implicitHeight + 8
                ColumnLayout {
                    id: links
                    anchors.fill: parent
                    anchors.topMargin: 4
                    anchors.bottomMargin: 4
                    spacing: 0
                    Repeater {
                        model: screen.links
                        delegate: LinkRow {
                            required property var modelData
                            required property int index
                            objectName: "link_" + modelData.target
                            Layout.fillWidth: true
                            label: modelData.label
                            iconName: modelData.icon
                            divider: index > 0
                            onClicked: {
                                if (modelData.target === "create_room")
                                    Navigation.open(page, "createRoom")
                                else
                                    screen.openLink(modelData.target)
                            }
                        }
                    }
                }
            }

            OutlinedButton {
                objectName: "logoutButton"
                Layout.fillWidth: true
                Layout.topMargin: 18
                Layout.minimumHeight: 48
                visible: screen.signedIn
                enabled: !screen.loggingOut
                tint: KelvoraTheme.error
                iconName: "logout"
                text: AppState.t("logout")
                onClicked: logoutDialog.open()
            }

            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: AppState.t("powered_by")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textCaption
                color: KelvoraTheme.muted
            }
        }
    }

    // Only the filled "log out" logs out.
    ConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        heading: AppState.t("logout")
        text: AppState.t("logout_q")
        confirmText: AppState.t("logout")
        onConfirmed: screen.logout()
    }
}
