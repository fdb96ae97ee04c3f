import QtQuick
import QtQuick.Layouts
import Kelvora

// Step 2: the six-digit code sent by SMS. The field keeps digits only, six at most, and the sixth digit
// confirms by itself; the code can be sent again once the countdown has run out.
CreateRoomStep {
    id: step
    required property CreateRoomScreen screen
    readonly property alias codeField: code
    signal verifyAsked()
    signal resendAsked()
    index: 2
    current: screen.step

    // The keyboard starts in the code field when the page is shown.
    onShownChanged: if (shown) Qt.callLater(() => code.forceActiveFocus(Qt.OtherFocusReason))

    Avatar {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        size: 70
        icon: "sms"
    }
    DataText {
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: AppState.t("cr_code_title")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textHeadline
        font.weight: Font.Bold
        color: KelvoraTheme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    DataText {
        objectName: "codeSub"
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: AppState.t("cr_code_sub", { phone: step.screen.cleanPhone })
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textBody
        color: KelvoraTheme.muted
    }
    InputField {
        id: code
        objectName: "codeField"
        Layout.fillWidth: true
        Layout.topMargin: 20
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 28
        font.weight: Font.Bold
        font.letterSpacing: 10
        placeholderText: "------"
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: AppState.t("cr_code_title")
        Component.onCompleted: text = step.screen.code
        // What was typed or pasted is filtered by the screen (digits, then six of them); the field then
        // shows what the screen kept.
        onTextEdited: {
            step.screen.code = text
            if (text !== step.screen.code)
                text = step.screen.code
        }
        onAccepted: step.verifyAsked()
    }
    SheetError {
        objectName: "codeError"
        Layout.fillWidth: true
        Layout.topMargin: 14
        text: step.screen.error
    }
    CreateRoomButton {
        objectName: "verifyButton"
        Layout.fillWidth: true
        Layout.topMargin: 18
        text: AppState.t("cr_verify")
        busy: step.screen.busy
        onClicked: step.verifyAsked()
    }
    TextButton {
        objectName: "resendButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        text: step.screen.countdown < 1 ? AppState.t("cr_resend")
                                        : AppState.t("cr_resend_in", { s: step.screen.countdown })
        enabled: !step.screen.busy && step.screen.countdown <= 0 && !step.screen.verified
        onClicked: step.resendAsked()
    }
}
