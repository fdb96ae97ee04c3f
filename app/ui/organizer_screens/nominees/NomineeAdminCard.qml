import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One nominee in the organizer's list: the photo with its camera badge (a click changes it), the name,
// the pills of the code, the votes or the status, the green tick of a waiting nominee and the menu.
// Everything that starts a write is disabled while one runs.
Card {
    id: card
    property var nominee: ({})
    property var menu: []
    property bool busy: false
    readonly property string status: nominee.status || ""
    signal chosen(string key)

    implicitHeight: row.implicitHeight + 24
    border.color: status === "pending" ? KelvoraTheme.warning : KelvoraTheme.cardBorder
    border.width: status === "pending" ? 2 : KelvoraTheme.cardBorderWidth

    RowLayout {
        id: row
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 48
            implicitHeight: 48
            Avatar {
                size: 44
                picture: card.nominee.photo || ""
            }
            Rectangle {
                x: 30
                y: 30
                width: 18
                height: 18
                radius: 9
                color: KelvoraTheme.brand
                border.width: 2
                border.color: KelvoraTheme.surface
                Icon {
                    anchors.centerIn: parent
                    name: "photo_camera"
                    size: 10
                    color: "white"
                }
            }
            MouseArea {
                objectName: "nomineePhoto"
                anchors.fill: parent
                enabled: !card.busy
                cursorShape: Qt.PointingHandCursor
                onClicked: card.chosen("photo")
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                objectName: "nomineeName"
                Layout.fillWidth: true
                text: card.nominee.name || ""
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Pill {
                    label: "#" + (card.nominee.code || "")
                    tint: KelvoraTheme.brand
                }
                Pill {
                    visible: card.status === "approved"
                    label: AppState.t("votes_n", { n: Kit.fmtNum(card.nominee.votes || 0) })
                    tint: KelvoraTheme.muted
                }
                Pill {
                    visible: card.status === "pending"
                    label: AppState.t("pending")
                    icon: "schedule"
                    tint: KelvoraTheme.warning
                }
                Pill {
                    visible: card.status === "rejected"
                    label: AppState.t("is_rejected")
                    tint: KelvoraTheme.error
                }
            }
        }
        IconButton {
            objectName: "approveTick"
            Layout.alignment: Qt.AlignVCenter
            visible: card.status === "pending"
            implicitWidth: 40
            implicitHeight: 40
            iconName: "check_circle"
            iconColor: enabled ? KelvoraTheme.success : KelvoraTheme.muted
            text: AppState.t("approve")
            showTip: true
            enabled: !card.busy
            onClicked: card.chosen("approve")
        }
        RowMenuButton {
            objectName: "nomineeMenu"
            Layout.alignment: Qt.AlignVCenter
            label: card.nominee.name || ""
            enabled: !card.busy
            actions: card.menu
            onChosen: key => card.chosen(key)
        }
    }
}
