import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The order sheet: how many members or voters to order of one plan, an estimate, and "Continue", which
// places the order with the service (the sheet stays open, and cannot be dismissed, until it answers).
// `placed` carries the order record once the sheet has closed.
BottomSheet {
    id: sheet
    readonly property alias order: planOrder
    signal placed(var record)

    busy: planOrder.busy
    onOpened: countField.forceActiveFocus()

    // Starts a new order of `plan` from the "plans" answer and shows the sheet.
    function start(answer, plan) {
        planOrder.begin(answer, plan)
        open()
    }

    PlanOrder {
        id: planOrder
        onPlaced: record => {
            sheet.close()
            sheet.placed(record)
        }
    }

    contentItem: ColumnLayout {
        spacing: 10

        DataText {
            objectName: "orderPlanName"
            Layout.fillWidth: true
            text: planOrder.planName
            font.pixelSize: KelvoraTheme.textHeadline
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            text: planOrder.priceLine
            font.pixelSize: KelvoraTheme.textLead
            font.weight: Font.DemiBold
            color: KelvoraTheme.brand
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.topMargin: 6
            text: planOrder.countLabel
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
        }
        InputField {
            id: countField
            objectName: "countField"
            Layout.fillWidth: true
            text: planOrder.countText
            Accessible.name: planOrder.countLabel
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 7
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,7}/ }
            onTextEdited: planOrder.countText = text
            onAccepted: planOrder.place()
        }
        DataText {
            Layout.fillWidth: true
            text: planOrder.hint
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        DataText {
            objectName: "estimate"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: planOrder.estimate.length > 0
            text: planOrder.estimate
            font.pixelSize: KelvoraTheme.textHeadline
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            text: AppState.t("pl_exact_next")
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        SheetError {
            objectName: "orderError"
            Layout.fillWidth: true
            text: planOrder.error
        }
        BusyButton {
            objectName: "orderContinue"
            Layout.fillWidth: true
            text: AppState.t("pl_continue")
            iconName: "arrow_forward"
            busy: planOrder.busy
            enabled: !planOrder.busy
            onClicked: planOrder.place()
        }
    }
}
