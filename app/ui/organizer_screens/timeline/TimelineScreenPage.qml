import QtQuick
import QtQuick.Layouts
import Kelvora

// The room's dates (TimelineScreen): the nomination period in a members' election, the voting period in
// every room, each date picked on its own card, then saved all at once.
ScreenPage {
    id: page
    objectName: "TimelineScreenPage"
    title: AppState.t("t_timeline")
    readonly property alias screen: screen

    TimelineScreen { id: screen }

    // Picks one date; the row shows it at once, and nothing is sent before the save.
    function pick(name) {
        if (screen.busy)
            return null
        return Ask.pickDateTime(page, screen.dateOf(name), moment => {
            if (moment)
                screen.setDate(name, moment)
        })
    }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            PageBody {
                id: body
                objectName: "timelineBody"
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: -4
                    spacing: 10
                    PhasePill { phase: screen.phase }
                    DataText {
                        objectName: "roomName"
                        Layout.fillWidth: true
                        text: screen.roomName
                        font.pixelSize: KelvoraTheme.textBody
                        font.weight: Font.DemiBold
                        color: KelvoraTheme.ink
                        elide: Text.ElideRight
                    }
                }
                Repeater {
                    model: screen.rows
                    delegate: ColumnLayout {
                        id: entry
                        required property var row
                        Layout.fillWidth: true
                        spacing: 10
                        // A section title above the first date of each period.
                        SectionTitle {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            visible: entry.row.name === "proposal_start" || entry.row.name === "voting_start"
                            title: AppState.t(entry.row.name === "proposal_start" ? "nominations" : "voting_period")
                            icon: entry.row.name === "proposal_start" ? "how_to_reg" : "how_to_vote"
                        }
                        TapCard {
                            objectName: "date_" + entry.row.name
                            Layout.fillWidth: true
                            iconName: entry.row.opens ? "play_arrow" : "stop"
                            title: entry.row.label
                            subtitle: entry.row.when
                            endIcon: "edit_calendar"
                            enabled: !screen.busy
                            onClicked: page.pick(entry.row.name)
                        }
                    }
                }
                DataText {
                    objectName: "timelineNote"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: AppState.t("timeline_note")
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
                BusyButton {
                    objectName: "saveTimeline"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    text: AppState.t("save")
                    iconName: "save"
                    busy: screen.busy
                    enabled: !screen.busy
                    onClicked: screen.save()
                }
            }
        }
    }
}
