import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// Adding a voter: name, phone, e-mail and the invitation SMS. While the post runs the sheet stays open
// and its button spins; it closes once the voter was added and shows a refusal inside.
BottomSheet {
    id: sheet
    required property AwardVotersScreen screen

    objectName: "addVoterSheet"
    busy: screen.busy
    maxHeightRatio: 0.92

    function submit() {
        if (!screen.busy)
            screen.add(name.text, phone.text, email.text, invite.checked)
    }

    onAboutToShow: {
        screen.resetSheet()
        name.text = ""
        phone.text = ""
        email.text = ""
        invite.checked = true
    }
    onOpened: name.forceActiveFocus()
    Connections {
        target: sheet.screen
        function onAdded() { sheet.close() }
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: form.implicitHeight
        contentHeight: form.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: scroller.width
            spacing: 12
            DataText {
                Layout.fillWidth: true
                text: AppState.t("add_voter")
                font.pixelSize: KelvoraTheme.titleSize
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            InputField {
                id: name
                objectName: "voterNameField"
                Layout.fillWidth: true
                leftPadding: 44
                placeholderText: AppState.t("full_name")
                Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; name: "person"; size: 20; color: KelvoraTheme.muted }
            }
            InputField {
                id: phone
                objectName: "voterPhoneField"
                Layout.fillWidth: true
                leftPadding: 44
                placeholderText: AppState.t("phone_number") + " · " + AppState.t("phone_hint")
                Accessible.name: AppState.t("phone_number")
                inputMethodHints: Qt.ImhDialableCharactersOnly
                Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; name: "phone"; size: 20; color: KelvoraTheme.muted }
            }
            InputField {
                id: email
                objectName: "voterEmailField"
                Layout.fillWidth: true
                leftPadding: 44
                placeholderText: AppState.t("email_optional")
                inputMethodHints: Qt.ImhEmailCharactersOnly
                Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; name: "mail"; size: 20; color: KelvoraTheme.muted }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("sms_invite")
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.ink
                        wrapMode: Text.Wrap
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("sms_invite_note")
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                    }
                }
                Switch {
                    id: invite
                    objectName: "inviteSwitch"
                    checked: true
                    palette.highlight: KelvoraTheme.brand
                    Accessible.name: AppState.t("sms_invite")
                    Accessible.onPressAction: toggle()
                    Accessible.onToggleAction: toggle()
                }
            }
            SheetError {
                objectName: "voterSheetError"
                Layout.fillWidth: true
                text: sheet.screen.sheetError
            }
            BusyButton {
                objectName: "addVoterButton"
                Layout.fillWidth: true
                iconName: "person_add"
                text: AppState.t("add_voter")
                busy: sheet.screen.busy
                enabled: !sheet.screen.busy
                onClicked: sheet.submit()
            }
        }
    }
}
