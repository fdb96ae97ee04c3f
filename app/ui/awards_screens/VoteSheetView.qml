import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Kelvora

// The vote sheet: a modal sheet from the bottom of the window that takes one vote through its two steps.
// `finished` carries the service's confirmation text, or undefined when the sheet closed without a vote.
Popup {
    id: sheet
    property string award
    property var categoryId
    property var nominee: ({})
    property var result: undefined
    readonly property alias screen: voteSheet
    signal finished(var result)

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 620) : 420
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // Bound, so that the sheet grows upwards with its message and progress bar: once placed, a popup
    // otherwise keeps the height it opened with and its new rows fall below the window's edge.
    height: implicitHeight
    padding: 20
    topPadding: 22
    bottomPadding: 20 + Math.max(0, Qt.inputMethod.keyboardRectangle.height)

    onClosed: finished(result)
    onOpened: (voteSheet.codeSent ? codeField : phoneField).forceActiveFocus()

    VoteSheet {
        id: voteSheet
        award: sheet.award
        categoryId: sheet.categoryId
        nominee: sheet.nominee
        onConfirmed: message => {
            if (!sheet.opened)
                return
            sheet.result = message
            sheet.close()
        }
        onStepChanged: (codeSent ? codeField : phoneField).forceActiveFocus()
    }

    background: Rectangle {
        radius: 24
        color: KelvoraTheme.surface
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: KelvoraTheme.surface
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        DataText {
            objectName: "voteHeading"
            Layout.fillWidth: true
            text: voteSheet.heading
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Phone step.
        DataText {
            visible: !voteSheet.codeSent
            text: AppState.t("your_phone")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
        }
        InputField {
            id: phoneField
            objectName: "phoneField"
            Layout.fillWidth: true
            visible: !voteSheet.codeSent
            leftPadding: 44
            placeholderText: AppState.t("phone_hint")
            Accessible.name: AppState.t("your_phone")
            text: voteSheet.phone
            inputMethodHints: Qt.ImhDialableCharactersOnly
            EnterKey.type: Qt.EnterKeySend
            onTextEdited: voteSheet.phone = text
            onAccepted: voteSheet.send()
            KeyNavigation.tab: sendButton
            Icon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "phone"
                size: 20
                color: KelvoraTheme.muted
            }
        }
        BusyButton {
            id: sendButton
            objectName: "sendCode"
            Layout.fillWidth: true
            visible: !voteSheet.codeSent
            enabled: !voteSheet.busy
            text: AppState.t("send_code")
            iconName: "send"
            KeyNavigation.tab: phoneField
            onClicked: voteSheet.send()
        }

        // Code step.
        DataText {
            visible: voteSheet.codeSent
            text: AppState.t("enter_code")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
        }
        InputField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            visible: voteSheet.codeSent
            Accessible.name: AppState.t("enter_code")
            text: voteSheet.code
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: KelvoraTheme.textDisplay
            font.weight: Font.Bold
            font.letterSpacing: 8
            EnterKey.type: Qt.EnterKeyDone
            onTextEdited: voteSheet.code = text
            onAccepted: voteSheet.verify()
            KeyNavigation.tab: confirmButton
        }
        BusyButton {
            id: confirmButton
            objectName: "confirmVote"
            Layout.fillWidth: true
            visible: voteSheet.codeSent
            enabled: !voteSheet.busy
            text: AppState.t("confirm_vote")
            iconName: "how_to_vote"
            KeyNavigation.tab: codeField
            onClicked: voteSheet.verify()
        }

        DataText {
            Layout.fillWidth: true
            text: AppState.t("sms_note")
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }

        ProgressBar {
            objectName: "progress"
            Layout.fillWidth: true
            visible: voteSheet.busy
            indeterminate: true
            implicitHeight: 3
        }

        Rectangle {
            objectName: "messageBox"
            Layout.fillWidth: true
            visible: voteSheet.message.length > 0
            implicitHeight: messageText.implicitHeight + 24
            radius: 12
            color: voteSheet.messageOk ? "#E6F6F0" : KelvoraTheme.errorBox
            Accessible.role: Accessible.AlertMessage
            Accessible.name: voteSheet.message
            DataText {
                id: messageText
                objectName: "messageText"
                anchors.fill: parent
                anchors.margins: 12
                text: voteSheet.message
                color: voteSheet.messageOk ? "#146C50" : KelvoraTheme.errorText
                font.pixelSize: KelvoraTheme.textBody
                wrapMode: Text.Wrap
            }
        }
    }
}
