import QtQuick
import QtQuick.Layouts
import Kelvora

// Step 1: the room's name and the organizer's own details, with a new password.
CreateRoomStep {
    id: step
    required property CreateRoomScreen screen
    signal submitted()
    index: 1
    current: screen.step

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Pill {
            objectName: "kindPill"
            label: AppState.t(step.screen.publicRoom ? "cr_public" : "cr_private")
            icon: step.screen.publicRoom ? "emoji_events" : "groups"
            tint: step.screen.publicRoom ? "#E0338A" : "#7C4DFF"
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "changeKind"
            text: AppState.t("cr_change")
            enabled: !step.screen.busy
            onClicked: step.screen.changeKind()
        }
    }

    CreateRoomField {
        Layout.fillWidth: true
        Layout.topMargin: 12
        fieldName: "roomNameField"
        label: AppState.t("cr_room_name")
        hint: AppState.t(step.screen.publicRoom ? "cr_room_hint_public" : "cr_room_hint_private")
        iconName: "meeting_room"
        maximumLength: 50
        text: step.screen.roomName
        onEdited: text => step.screen.roomName = text
    }

    DataText {
        Layout.fillWidth: true
        Layout.topMargin: 22
        text: AppState.t("cr_you")
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textSubhead
        font.weight: Font.Bold
        color: KelvoraTheme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 12
        CreateRoomField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            fieldName: "firstNameField"
            label: AppState.t("first_name")
            maximumLength: 20
            text: step.screen.firstName
            onEdited: text => step.screen.firstName = text
        }
        CreateRoomField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            fieldName: "lastNameField"
            label: AppState.t("last_name")
            maximumLength: 20
            text: step.screen.lastName
            onEdited: text => step.screen.lastName = text
        }
    }
    CreateRoomField {
        Layout.fillWidth: true
        Layout.topMargin: 14
        fieldName: "phoneField"
        label: AppState.t("phone_number")
        hint: "0712345678"
        help: AppState.t("cr_phone_help")
        iconName: "phone"
        maximumLength: 13
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: step.screen.phone
        onEdited: text => step.screen.phone = text
    }
    CreateRoomField {
        Layout.fillWidth: true
        Layout.topMargin: 14
        fieldName: "emailField"
        label: AppState.t("cr_email_opt")
        iconName: "alternate_email"
        maximumLength: 50
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: step.screen.email
        onEdited: text => step.screen.email = text
    }
    CreateRoomField {
        Layout.fillWidth: true
        Layout.topMargin: 14
        fieldName: "passwordField"
        label: AppState.t("cr_password_new")
        help: AppState.t("cr_password_help")
        iconName: "lock"
        echoMode: step.screen.passwordHidden ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: step.screen.password
        onEdited: text => step.screen.password = text
        onAccepted: step.submitted()

        IconButton {
            objectName: "eye"
            checkable: true
            checked: !step.screen.passwordHidden
            text: AppState.t("show_password")
            iconName: step.screen.passwordHidden ? "visibility" : "visibility_off"
            iconColor: KelvoraTheme.muted
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onToggleAction: clicked()
            onClicked: step.screen.togglePasswordHidden()
        }
    }

    SheetError {
        objectName: "detailsError"
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: step.screen.error
    }
    CreateRoomButton {
        objectName: "continueButton"
        Layout.fillWidth: true
        Layout.topMargin: 18
        text: AppState.t("cr_continue")
        busy: step.screen.busy
        onClicked: step.submitted()
    }
}
