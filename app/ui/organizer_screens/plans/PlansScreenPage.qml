import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The room's service plan (PlansScreen): the plan now, an order waiting for payment, and the plans to move
// up to. A plan is ordered in the order sheet and paid in the payment sheet; when that closes, the plans
// load again whatever came of it, and a completed payment is toasted.
ScreenPage {
    id: page
    objectName: "PlansScreenPage"
    title: AppState.t("t_subscriptions")
    readonly property alias screen: screen
    // The payment sheet while it is open.
    property var paySheet: null

    PlansScreen { id: screen }

    // The order sheet for that plan (a card's "Choose this plan").
    function choose(plan) {
        if (orderSheet.opened || paySheet)
            return null
        orderSheet.start(screen.answer, plan)
        return orderSheet
    }
    // The payment sheet for an order record, made anew for each payment.
    function pay(record) {
        if (paySheet)
            return null
        const sheet = payComponent.createObject(page, { answer: screen.answer, order: record })
        sheet.finished.connect(result => {
            page.paySheet = null
            sheet.destroy()
            screen.paymentClosed(result)
        })
        paySheet = sheet
        sheet.open()
        return sheet
    }
    function payPending() { return pay(screen.pending) }

    PlanOrderSheet {
        id: orderSheet
        objectName: "orderSheet"
        // Once the order sheet has gone, as the payment sheet opens where it was.
        onPlaced: record => Qt.callLater(page.pay, record)
    }
    Component {
        id: payComponent
        PaySheetView { objectName: "paySheet" }
    }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            PageBody {
                id: body
                maxWidth: 1100
                bottomSpace: 40

                GradientBox {
                    objectName: "planBanner"
                    Layout.fillWidth: true
                    implicitHeight: banner.implicitHeight + 40
                    radius: 20
                    from: KelvoraTheme.brand
                    to: KelvoraTheme.accent
                    ColumnLayout {
                        id: banner
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 4
                        DataText {
                            text: AppState.t("pl_current")
                            font.pixelSize: KelvoraTheme.textSmall
                            color: "white"
                        }
                        DataText {
                            objectName: "currentPlan"
                            Layout.fillWidth: true
                            text: screen.currentName
                            font.pixelSize: KelvoraTheme.textHeroWide
                            font.weight: Font.Bold
                            color: "white"
                            wrapMode: Text.Wrap
                        }
                        DataText {
                            objectName: "usageLine"
                            Layout.fillWidth: true
                            text: screen.usageLine
                            font.pixelSize: KelvoraTheme.textBody
                            color: "white"
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Rectangle {
                    objectName: "pendingCard"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: Object.keys(screen.pending).length > 0
                    implicitHeight: pendingRow.implicitHeight + 32
                    radius: KelvoraTheme.cardRadius
                    color: KelvoraTheme.surface
                    border.width: 1.5
                    border.color: "#F5B642"
                    RowLayout {
                        id: pendingRow
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        Icon {
                            name: "receipt_long"
                            size: 28
                            color: KelvoraTheme.warning
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            DataText {
                                Layout.fillWidth: true
                                text: AppState.t("pl_pending")
                                font.pixelSize: KelvoraTheme.textLead
                                font.weight: Font.Bold
                                color: KelvoraTheme.ink
                                wrapMode: Text.Wrap
                            }
                            DataText {
                                objectName: "pendingLine"
                                Layout.fillWidth: true
                                text: screen.pendingLine
                                font.pixelSize: KelvoraTheme.textSmall
                                color: KelvoraTheme.muted
                                wrapMode: Text.Wrap
                            }
                        }
                        FilledButton {
                            objectName: "payNow"
                            text: AppState.t("pl_pay_now")
                            enabled: !page.paySheet
                            onClicked: page.payPending()
                        }
                    }
                }

                SectionTitle {
                    Layout.fillWidth: true
                    title: AppState.t("pl_choose_title")
                    icon: "workspace_premium"
                }
                DataText {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 4
                    text: AppState.t("pl_upgrade_only")
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
                CardGrid {
                    objectName: "planCards"
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    minTileWidth: 250
                    gap: 12
                    Repeater {
                        model: screen.cards
                        PlanCard {
                            required property var modelData
                            required property int index
                            objectName: "plan_" + index
                            info: modelData
                            writing: orderSheet.order.busy
                            onChosen: page.choose(modelData.plan)
                        }
                    }
                }
            }
        }
    }
}
