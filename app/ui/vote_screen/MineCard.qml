import QtQuick
import QtQuick.Layouts
import Kelvora

// The shortcut to a voter's own election, on the brand gradient; a tap anywhere opens it.
GradientBox {
    id: card
    required property var room
    signal tapped()

    radius: 18
    from: KelvoraTheme.brand
    to: KelvoraTheme.accent
    implicitHeight: row.implicitHeight + 36
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: AppState.t("your_election") + ": " + (room.name || "")
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: card.activeFocus ? 2 : 0
        border.color: "white"
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }

    RowLayout {
        id: row
        x: 18
        y: 18
        width: card.width - 36
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                text: AppState.t("your_election")
                font.pixelSize: KelvoraTheme.textCaption
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            DataText {
                objectName: "mineName"
                Layout.fillWidth: true
                text: card.room.name || ""
                font.pixelSize: KelvoraTheme.textEmphasis
                font.weight: Font.Bold
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            DataText {
                text: AppState.t("open_ballot")
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: "white"
            }
        }
        Icon {
            name: "arrow_forward"
            color: "white"
        }
    }
}
