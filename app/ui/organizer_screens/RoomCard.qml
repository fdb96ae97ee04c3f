import QtQuick
import QtQuick.Layouts
import Kelvora

// The dashboard's room card on the brand gradient: the room kind, the name, the code and phase, the
// voting line and, for a public room with a link, the share button.
GradientBox {
    id: card
    required property var room
    signal share()

    radius: 22
    from: KelvoraTheme.brand
    to: KelvoraTheme.accent
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 4
        RowLayout {
            objectName: "roomKind"
            spacing: 6
            Icon {
                name: card.room.kindIcon
                size: 16
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            DataText {
                text: card.room.kindLabel
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }
        DataText {
            objectName: "roomName"
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: card.room.name
            font.pixelSize: KelvoraTheme.textHeadline
            font.weight: Font.Bold
            color: "white"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            objectName: "roomCode"
            Layout.fillWidth: true
            text: card.room.codeLine
            font.pixelSize: KelvoraTheme.textBody
            color: Qt.rgba(1, 1, 1, 0.92)
            wrapMode: Text.Wrap
        }
        DataText {
            objectName: "votingLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.room.votingLine
            font.pixelSize: KelvoraTheme.textSmall
            color: Qt.rgba(1, 1, 1, 0.92)
            wrapMode: Text.Wrap
        }
        HeroButton {
            objectName: "shareRoom"
            Layout.topMargin: 10
            visible: card.room.canShare === true
            iconName: "share"
            label: AppState.t("share")
            onClicked: card.share()
        }
    }
}
