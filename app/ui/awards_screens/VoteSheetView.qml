import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The vote sheet: a modal sheet from the bottom of the window that takes one vote through its two steps.
// `finished` carries the service's confirmation text, or undefined when the sheet closed without a vote.
// The voter may close it at any time; when a check is on its way then, `finished` waits for its outcome,
// and a vote the service confirms after the sheet closed is still told (a toast), so that it is not tried
// again.
BottomSheet {
    id: sheet
    property string award
    property var categoryId
    property var nominee: ({})
    property var result: undefined
    readonly property alias screen: voteSheet
    // Closed while a request was on its way: `finished` is owed once it ends.
    property bool owed: false
    signal finished(var result)

    onClosed: {
        if (voteSheet.busy)
            owed = true
        else
            finished(result)
    }
    onOpened: (voteSheet.codeSent ? codeField : phoneField).forceActiveFocus()

    VoteSheet {
        id: voteSheet
        award: sheet.award
        categoryId: sheet.categoryId
        nominee: sheet.nominee
        onConfirmed: message => {
            sheet.result = message
            if (sheet.opened)
                sheet.close()
            else
                Kit.toast(message.length > 0 ? message : AppState.t("your_vote_recorded"), true)
        }
        onBusyChanged: {
            if (!busy && sheet.owed) {
                sheet.owed = false
                sheet.finished(sheet.result)
            }
        }
        onStepChanged: if (sheet.opened) (codeSent ? codeField : phoneField).forceActiveFocus()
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
