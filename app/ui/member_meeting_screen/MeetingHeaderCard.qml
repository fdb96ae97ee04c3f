import QtQuick
import QtQuick.Layouts
import Kelvora

// The meeting's header: the room, the meeting's title and the quorum as the service counts it.
Card {
    id: card
    required property var view

    implicitHeight: column.implicitHeight + 36
    Accessible.role: Accessible.Grouping
    Accessible.name: view.title || ""

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 6
        DataText {
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.view.roomName || ""
            font.pixelSize: KelvoraTheme.textCaption
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            color: KelvoraTheme.muted
            elide: Text.ElideRight
        }
        DataText {
            Layout.fillWidth: true
            text: card.view.title || ""
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 10
            Icon { name: "groups"; size: 20; color: KelvoraTheme.brand }
            DataText {
                objectName: "presentLine"
                Layout.fillWidth: true
                text: card.view.presentLine || ""
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            Pill {
                objectName: "quorumPill"
                label: card.view.quorumLabel || ""
                tint: card.view.quorumMet ? KelvoraTheme.success : KelvoraTheme.warning
                icon: card.view.quorumMet ? "check_circle" : "schedule"
            }
        }
        DataText {
            objectName: "byProxyLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.view.byProxyLine || ""
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
        }
    }
}
