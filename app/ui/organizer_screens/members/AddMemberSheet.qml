import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One member added by hand: name, phone, email, and whether they may vote at once. The service decides
// what is valid; its refusal shows in the sheet, with everything typed kept. The sheet closes once the
// member is added (the screen's `added`), and cannot be closed while the add is on its way.
BottomSheet {
    id: sheet
    required property MembersScreen screen

    busy: screen.busy
    maxHeightRatio: 1.0
    onOpened: {
        screen.clearAddError()
        nameField.field.forceActiveFocus()
    }

    // A new sheet each time: what was typed for a member who was added is gone.
    function reset() {
        nameField.text = ""
        phoneField.text = ""
        emailField.text = ""
        allowSwitch.checked = true
    }

    Connections {
        target: sheet.screen
        function onAdded() {
            sheet.close()
            sheet.reset()
        }
    }

    function submit() {
        if (!screen.busy)
            screen.add(nameField.text, phoneField.text, emailField.text, allowSwitch.checked)
    }

    contentItem: ColumnLayout {
        spacing: 12

        DataText {
            objectName: "addMemberHeading"
            Layout.fillWidth: true
            text: AppState.t("add_member")
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        MemberField {
            id: nameField
            Layout.fillWidth: true
            fieldName: "memberNameField"
            label: AppState.t("full_name")
            iconName: "person"
            // Each word capitalised, as a name is written.
            inputMethodHints: Qt.ImhNoPredictiveText
            onTextEdited: {
                const fixed = nameField.text.replace(/(^|\s)(\S)/g, (m, space, letter) => space + letter.toUpperCase())
                if (fixed !== nameField.text) {
                    const at = nameField.field.cursorPosition
                    nameField.text = fixed
                    nameField.field.cursorPosition = at
                }
            }
        }
        MemberField {
            id: phoneField
            Layout.fillWidth: true
            fieldName: "memberPhoneField"
            label: AppState.t("phone_number")
            placeholderText: AppState.t("phone_hint")
            iconName: "phone"
            inputMethodHints: Qt.ImhDialableCharactersOnly
        }
        MemberField {
            id: emailField
            Layout.fillWidth: true
            fieldName: "memberEmailField"
            label: AppState.t("email_optional")
            iconName: "mail_outline"
            inputMethodHints: Qt.ImhEmailCharactersOnly
            onAccepted: sheet.submit()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("allow_now")
                    font.pixelSize: KelvoraTheme.textBody
                    font.weight: Font.Medium
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                }
                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("allow_now_note")
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
            }
            Switch {
                id: allowSwitch
                objectName: "allowNowSwitch"
                checked: true
                Accessible.name: AppState.t("allow_now")
                Accessible.onPressAction: toggle()
                Accessible.onToggleAction: toggle()
                palette.highlight: KelvoraTheme.brand
            }
        }
        SheetError {
            objectName: "addMemberError"
            Layout.fillWidth: true
            text: sheet.screen.addError
            visible: text.length > 0
        }
        BusyButton {
            objectName: "addMemberSubmit"
            Layout.fillWidth: true
            iconName: "person_add"
            text: AppState.t("add_member")
            busy: sheet.screen.busy
            enabled: !sheet.screen.busy
            onClicked: sheet.submit()
        }
    }
}
