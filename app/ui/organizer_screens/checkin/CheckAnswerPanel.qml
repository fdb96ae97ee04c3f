import QtQuick
import QtQuick.Layouts
import Kelvora

// The answer to a ticket check: a thick border and a pale fill in its colour, a large icon, the heading,
// the holder and kind, and the service's message. "unsure" (the check could not be made) is neutral
// grey: it says to try again, never that the ticket is not valid.
Rectangle {
    id: panel
    property var answer: ({})
    readonly property string kind: answer.state || ""
    readonly property color tint: kind === "valid" ? KelvoraTheme.success
                                : kind === "used" ? KelvoraTheme.warning
                                : kind === "unsure" ? KelvoraTheme.muted : KelvoraTheme.error
    readonly property string iconName: kind === "valid" ? "check_circle"
                                     : kind === "used" ? "history"
                                     : kind === "unsure" ? "wifi_off" : "cancel"

    implicitHeight: row.implicitHeight + 32
    radius: KelvoraTheme.cardRadius
    color: KelvoraTheme.alpha(tint, 0.1)
    border.width: 3
    border.color: tint
    Accessible.role: Accessible.AlertMessage
    Accessible.name: (answer.heading || "") + ". " + (answer.message || "")

    RowLayout {
        id: row
        x: 16
        y: 16
        width: panel.width - 32
        spacing: 14
        Icon {
            Layout.alignment: Qt.AlignTop
            name: panel.iconName
            size: 48
            color: panel.tint
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                objectName: "answerHeading"
                Layout.fillWidth: true
                text: panel.answer.heading || ""
                font.pixelSize: 22
                font.weight: Font.Bold
                color: panel.tint
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "answerHolder"
                Layout.fillWidth: true
                visible: text !== ""
                text: panel.answer.holder || ""
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "answerMessage"
                Layout.fillWidth: true
                text: panel.answer.message || ""
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
        }
    }
}
