import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The answer section of an open decision: the options, then one press for a signed-in member, or the
// phone and the SMS code in two steps for anyone else.
ColumnLayout {
    id: form
    required property var screen
    readonly property var view: screen.view
    spacing: 10

    SectionTitle {
        Layout.fillWidth: true
        title: AppState.t("choose_answer")
        icon: "how_to_vote"
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: AppState.t("choose_answer")
        Repeater {
            id: options
            model: form.view.options
            ChoiceCard {
                required property var modelData
                required property int index
                objectName: "option_" + modelData.id
                Layout.fillWidth: true
                label: modelData.label
                accessibleLabel: modelData.label + ", " + form.view.question
                checked: form.screen.selected === modelData.id
                tabStop: checked || (form.screen.selected === undefined && index === 0)
                onClicked: form.screen.select(modelData.id)
                onNext: form.move(index + 1)
                onPrevious: form.move(index - 1)
            }
        }
    }
    function move(to) {
        const count = view.options.length
        if (count === 0)
            return
        const i = (to + count) % count
        // Focus first: the card losing the choice stops being a Tab stop.
        options.itemAt(i).forceActiveFocus(Qt.TabFocusReason)
        screen.select(view.options[i].id)
    }

    FilledButton {
        id: memberVote
        objectName: "memberVote"
        Layout.fillWidth: true
        Layout.topMargin: 6
        visible: form.view.member
        enabled: !form.screen.busy
        text: AppState.t("vote")
        onClicked: form.screen.vote()
        contentItem: IconLabel {
            icon: "how_to_vote"
            text: memberVote.text
        }
    }

    ColumnLayout {
        objectName: "phoneStep"
        Layout.fillWidth: true
        Layout.topMargin: 6
        visible: !form.view.member && !form.screen.codeStep
        spacing: 8
        DataText {
            text: AppState.t("your_phone")
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
        }
        InputField {
            id: phone
            objectName: "phoneField"
            Layout.fillWidth: true
            placeholderText: AppState.t("phone_hint")
            Accessible.name: AppState.t("your_phone")
            inputMethodHints: Qt.ImhDialableCharactersOnly
            leftPadding: 46
            text: form.screen.phone
            onTextEdited: form.screen.phone = text
            onAccepted: form.screen.sendCode()
            Icon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "phone"
                size: 20
                color: KelvoraTheme.muted
            }
        }
        FilledButton {
            id: sendCode
            objectName: "sendCode"
            Layout.fillWidth: true
            enabled: !form.screen.busy
            text: AppState.t("send_code")
            onClicked: form.screen.sendCode()
            contentItem: IconLabel {
                icon: "send"
                text: sendCode.text
            }
        }
    }

    ColumnLayout {
        objectName: "codeStep"
        Layout.fillWidth: true
        Layout.topMargin: 6
        visible: !form.view.member && form.screen.codeStep
        spacing: 8
        DataText {
            text: AppState.t("enter_code")
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
        }
        InputField {
            id: code
            objectName: "codeField"
            Layout.fillWidth: true
            Accessible.name: AppState.t("enter_code")
            maximumLength: 6
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: KelvoraTheme.textDisplay
            font.weight: Font.DemiBold
            font.letterSpacing: 8
            text: form.screen.code
            onTextEdited: form.screen.code = text
            onAccepted: form.screen.confirmCode()
            onVisibleChanged: if (visible) forceActiveFocus()
        }
        FilledButton {
            id: confirmCode
            objectName: "confirmCode"
            Layout.fillWidth: true
            enabled: !form.screen.busy
            text: AppState.t("confirm_vote")
            onClicked: form.screen.confirmCode()
            contentItem: IconLabel {
                icon: "verified"
                text: confirmCode.text
            }
        }
    }

    DataText {
        Layout.fillWidth: true
        visible: !form.view.member
        text: AppState.t("sms_note")
        font.pixelSize: KelvoraTheme.textSmall
        color: KelvoraTheme.muted
        wrapMode: Text.Wrap
    }

    ProgressBar {
        objectName: "busyBar"
        Layout.fillWidth: true
        visible: form.screen.busy
        indeterminate: true
        implicitHeight: 3
    }

    Notice {
        id: notice
        objectName: "notice"
        Layout.fillWidth: true
        visible: form.screen.notice !== undefined
        text: form.screen.notice || ""
        icon: form.screen.noticeGood ? "check_circle" : "error_outline"
        tint: form.screen.noticeGood ? KelvoraTheme.success : KelvoraTheme.error
        Accessible.role: Accessible.AlertMessage
        // A new message under the form is scrolled into view, once laid out.
        onTextChanged: revealLater.restart()
        onVisibleChanged: revealLater.restart()
        Timer {
            id: revealLater
            interval: 50
            onTriggered: if (notice.visible) Kit.reveal(notice)
        }
    }

    component IconLabel: RowLayout {
        id: iconLabel
        property string icon
        property string text
        spacing: 10
        Item { Layout.fillWidth: true }
        Icon { name: iconLabel.icon; size: 20; color: "white" }
        DataText {
            text: iconLabel.text
            color: "white"
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.buttonTextSize
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
    }
}
