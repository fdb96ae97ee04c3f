import QtQuick
import QtQuick.Layouts
import Kelvora

// A meeting that has ended: its title, when it started and how many attended, and its minutes.
Card {
    id: card
    required property var meeting
    signal minutes()

    implicitHeight: layout.implicitHeight + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: (meeting.title || "") + ", " + subtitle.text

    RowLayout {
        id: layout
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12
        Avatar {
            size: 40
            icon: "groups"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                Layout.fillWidth: true
                text: card.meeting.title || ""
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            DataText {
                id: subtitle
                Layout.fillWidth: true
                text: Kit.dateTime(card.meeting.startedAt) + " · "
                      + AppState.t("mt_present_n", { p: Kit.fmtNum(card.meeting.present), t: Kit.fmtNum(card.meeting.total) })
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
        }
        TextButton {
            objectName: "minutes_" + card.meeting.id
            iconName: "picture_as_pdf"
            text: "PDF"
            Accessible.name: AppState.t("mt_minutes") + " PDF, " + (card.meeting.title || "")
            onClicked: card.minutes()
        }
    }
}
