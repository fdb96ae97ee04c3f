import QtQuick
import QtQuick.Layouts
import Kelvora

// One plan: its name (with "Yours" on the room's plan), its price and what it allows, and the button that
// orders it when it can be ordered. Plans that can be neither chosen nor are the room's are dimmed.
Rectangle {
    id: card
    required property var info
    property bool writing: false
    signal chosen()

    opacity: info.dimmed ? 0.55 : 1
    radius: KelvoraTheme.cardRadius
    color: KelvoraTheme.surface
    border.width: info.current ? 2 : 1
    border.color: info.current ? KelvoraTheme.brand : KelvoraTheme.cardBorder
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            DataText {
                Layout.fillWidth: true
                text: card.info.name
                font.pixelSize: KelvoraTheme.textTitle
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Pill {
                objectName: "yours"
                visible: card.info.current
                label: AppState.t("pl_yours")
                icon: "check"
            }
        }
        DataText {
            objectName: "priceLine"
            Layout.fillWidth: true
            text: card.info.priceLine
            font.pixelSize: KelvoraTheme.textLead
            font.weight: Font.DemiBold
            color: KelvoraTheme.brand
            wrapMode: Text.Wrap
        }
        Repeater {
            model: card.info.features
            RowLayout {
                required property string modelData
                Layout.fillWidth: true
                spacing: 8
                Icon {
                    name: "check_circle"
                    size: 18
                    color: KelvoraTheme.success
                }
                DataText {
                    Layout.fillWidth: true
                    text: modelData
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                }
            }
        }
        FilledButton {
            objectName: "choosePlan"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: card.info.canBuy
            enabled: !card.writing
            text: AppState.t("pl_choose")
            Accessible.name: text + ": " + card.info.name
            onClicked: card.chosen()
        }
    }
}
