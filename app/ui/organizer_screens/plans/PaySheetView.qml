import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The payment sheet of one order (PaySheet): the order's summary, then the step it is at. It never closes
// on a click outside, and not at all while the payment is awaited or a post is on its way. `finished`
// carries true when the payment completed, false after a failure or sent details, else undefined.
BottomSheet {
    id: sheet
    property var answer: ({})
    property var order: ({})
    readonly property alias pay: payment
    signal finished(var result)

    busy: payment.holdOpen
    closeOnPressOutside: false
    maxHeightRatio: 0.92
    onOpened: body.focusStep()
    onClosed: finished(payment.result)

    PaySheet {
        id: payment
        answer: sheet.answer
        order: sheet.order
        onStepChanged: if (sheet.opened) Qt.callLater(body.focusStep)
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: scroller.width
            spacing: 12

            // The first control of the step takes the focus.
            function focusStep() {
                const first = { choose: autoOption, phone: phoneField, done: closeDone, failed: retryButton,
                                sent: closeSent, manual: txidField }[payment.step]
                if (first && first.visible)
                    first.forceActiveFocus()
            }

            DataText {
                objectName: "payTitle"
                Layout.fillWidth: true
                text: AppState.t("pay_title")
                font.pixelSize: KelvoraTheme.textHeadline
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 28
                radius: 14
                color: KelvoraTheme.brandTint
                RowLayout {
                    id: summary
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    DataText {
                        objectName: "payPlan"
                        Layout.fillWidth: true
                        text: payment.planName
                        font.pixelSize: KelvoraTheme.textLead
                        font.weight: Font.Bold
                        color: KelvoraTheme.ink
                        wrapMode: Text.Wrap
                    }
                    DataText {
                        objectName: "payAmount"
                        text: payment.amountText
                        font.pixelSize: KelvoraTheme.textHeadline
                        font.weight: Font.Bold
                        color: KelvoraTheme.brand
                    }
                }
            }
            DataText {
                objectName: "payCredit"
                Layout.fillWidth: true
                visible: payment.creditLine.length > 0
                text: payment.creditLine
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.success
                wrapMode: Text.Wrap
            }

            // choose
            DataText {
                visible: payment.step === "choose"
                text: AppState.t("pay_how")
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
            }
            TapCard {
                id: autoOption
                objectName: "payAutoOption"
                Layout.fillWidth: true
                visible: payment.step === "choose"
                iconName: "bolt"
                title: AppState.t("pay_auto")
                subtitle: AppState.t("pay_auto_sub")
                onClicked: payment.chooseAuto()
            }
            TapCard {
                objectName: "payManualOption"
                Layout.fillWidth: true
                visible: payment.step === "choose"
                iconName: "phone_android"
                title: AppState.t("pay_manual")
                subtitle: payment.lipa
                onClicked: payment.chooseManual()
            }

            // phone
            DataText {
                visible: payment.step === "phone"
                text: AppState.t("pay_phone")
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
            }
            InputField {
                id: phoneField
                objectName: "payPhone"
                Layout.fillWidth: true
                visible: payment.step === "phone"
                enabled: !payment.busy
                leftPadding: 44
                placeholderText: AppState.t("phone_hint")
                Accessible.name: AppState.t("pay_phone")
                text: payment.promptPhone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onTextEdited: payment.promptPhone = text
                onAccepted: payment.sendPrompt()
                Icon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "phone"
                    size: 20
                    color: KelvoraTheme.muted
                }
            }
            BusyButton {
                objectName: "paySend"
                Layout.fillWidth: true
                visible: payment.step === "phone"
                text: AppState.t("pay_send")
                iconName: "phonelink_ring"
                busy: payment.busy
                enabled: !payment.busy
                onClicked: payment.sendPrompt()
            }

            // wait
            BusyIndicator {
                objectName: "payWaiting"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: payment.step === "wait"
                running: visible
            }
            DataText {
                objectName: "payWaitText"
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                visible: payment.step === "wait"
                text: AppState.t("pay_wait")
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: KelvoraTheme.textLead
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }

            // done, failed, sent: an icon, the outcome and the way out
            Icon {
                objectName: "payOutcomeIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                visible: payment.step === "done" || payment.step === "failed" || payment.step === "sent"
                name: payment.step === "done" ? "check_circle" : payment.step === "sent" ? "mark_email_read" : "error"
                size: payment.step === "done" ? 72 : 56
                color: payment.step === "failed" ? KelvoraTheme.error : KelvoraTheme.success
            }
            DataText {
                objectName: "payOutcome"
                Layout.fillWidth: true
                visible: payment.step === "done" || payment.step === "failed" || payment.step === "sent"
                text: payment.step === "done" ? AppState.t("pay_done") : payment.resultMessage
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: KelvoraTheme.textLead
                font.weight: payment.step === "done" ? Font.DemiBold : Font.Normal
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            FilledButton {
                id: closeDone
                objectName: "payCloseDone"
                Layout.fillWidth: true
                visible: payment.step === "done"
                text: AppState.t("pay_close")
                onClicked: sheet.close()
            }
            BusyButton {
                id: retryButton
                objectName: "payRetry"
                Layout.fillWidth: true
                visible: payment.step === "failed"
                text: AppState.t("pay_retry")
                iconName: "refresh"
                busy: payment.busy
                enabled: !payment.busy
                onClicked: payment.retry()
            }
            TextButton {
                objectName: "payCloseFailed"
                Layout.fillWidth: true
                visible: payment.step === "failed"
                enabled: !payment.busy
                text: AppState.t("pay_close")
                onClicked: sheet.close()
            }
            FilledButton {
                id: closeSent
                objectName: "payCloseSent"
                Layout.fillWidth: true
                visible: payment.step === "sent"
                text: AppState.t("pay_close")
                onClicked: sheet.close()
            }

            // manual
            GradientBox {
                objectName: "lipaCard"
                Layout.fillWidth: true
                visible: payment.step === "manual"
                implicitHeight: lipaColumn.implicitHeight + 32
                radius: 16
                from: KelvoraTheme.success
                to: KelvoraTheme.successLight
                ColumnLayout {
                    id: lipaColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 4
                    DataText {
                        text: AppState.t("pay_lipa_number")
                        font.pixelSize: KelvoraTheme.textSmall
                        color: "white"
                    }
                    // Selectable, so that it can be copied.
                    TextInput {
                        objectName: "lipaNumber"
                        Layout.fillWidth: true
                        text: payment.lipa
                        readOnly: true
                        selectByMouse: true
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textHeroWide
                        font.weight: Font.Bold
                        font.letterSpacing: 3
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.35)
                        selectedTextColor: "white"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: AppState.t("pay_lipa_number") + " " + text
                    }
                    DataText {
                        Layout.fillWidth: true
                        visible: payment.lipaName.length > 0
                        text: payment.lipaName
                        font.pixelSize: KelvoraTheme.textBody
                        color: "white"
                        wrapMode: Text.Wrap
                    }
                }
            }
            DataText {
                Layout.fillWidth: true
                visible: payment.step === "manual"
                text: payment.lipaStep
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            InputField {
                id: txidField
                objectName: "payTxid"
                Layout.fillWidth: true
                visible: payment.step === "manual"
                enabled: !payment.busy
                placeholderText: AppState.t("pay_txid")
                text: payment.transactionId
                inputMethodHints: Qt.ImhUppercaseOnly
                onTextEdited: payment.transactionId = text
            }
            InputField {
                objectName: "paySenderName"
                Layout.fillWidth: true
                visible: payment.step === "manual"
                enabled: !payment.busy
                placeholderText: AppState.t("pay_sender_name")
                text: payment.senderName
                onTextEdited: payment.senderName = text
            }
            InputField {
                objectName: "paySenderPhone"
                Layout.fillWidth: true
                visible: payment.step === "manual"
                enabled: !payment.busy
                placeholderText: AppState.t("pay_sender_phone")
                text: payment.senderPhone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onTextEdited: payment.senderPhone = text
                onAccepted: payment.sendManual()
            }
            BusyButton {
                objectName: "paySubmit"
                Layout.fillWidth: true
                visible: payment.step === "manual"
                text: AppState.t("pay_submit")
                iconName: "send"
                busy: payment.busy
                enabled: !payment.busy
                onClicked: payment.sendManual()
            }

            // The way back of the phone and manual steps; disabled while a post is on its way.
            TextButton {
                objectName: "payBack"
                Layout.fillWidth: true
                visible: payment.step === "phone" || (payment.step === "manual" && payment.autoPay)
                enabled: payment.canGoBack
                text: AppState.t("back")
                onClicked: payment.back()
            }

            SheetError {
                objectName: "payError"
                Layout.fillWidth: true
                text: payment.error
            }
        }
    }
}
