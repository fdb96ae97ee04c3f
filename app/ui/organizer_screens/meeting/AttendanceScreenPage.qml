import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The roll call of the running meeting (AttendanceScreen): the quorum line, the search, the two lists'
// chips and the members of the chosen list, each marked here or taken back. Opened by the meeting
// control with itself as `meeting`.
ScreenPage {
    id: page
    objectName: "AttendanceScreenPage"
    title: AppState.t("mt_attendance")
    property alias meeting: screen.meeting
    readonly property alias screen: screen

    AttendanceScreen { id: screen }

    trailing: Component {
        TitleAction {
            objectName: "exportAction"
            visible: screen.canExport
            iconName: "file_download"
            label: AppState.t("export_attendance_save")
            onClicked: screen.exportList()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: top
            Layout.fillWidth: true
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 10, right: 16, bottom: 4 }, 1000)
            implicitHeight: topColumn.implicitHeight + pad.top + pad.bottom
            ColumnLayout {
                id: topColumn
                x: top.pad.left
                y: top.pad.top
                width: top.width - top.pad.left - top.pad.right
                spacing: 10
                DataText {
                    objectName: "quorumLine"
                    Layout.fillWidth: true
                    text: screen.quorumLine
                    font.pixelSize: KelvoraTheme.textLead
                    font.weight: Font.Bold
                    color: screen.quorumMet ? KelvoraTheme.success : KelvoraTheme.warning
                    wrapMode: Text.Wrap
                }
                SearchField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    search: screen.search
                    placeholderText: AppState.t("search_members")
                    focus: true
                    KeyNavigation.tab: chips
                }
            }
        }

        FilterChips {
            id: chips
            objectName: "listChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            leftMargin: top.pad.left
            rightMargin: top.pad.right
            model: [{ key: "absent", selected: !screen.showPresent,
                      label: AppState.t("mt_absent") + " (" + Kit.fmtNum(screen.absentCount) + ")" },
                    { key: "present", selected: screen.showPresent,
                      label: AppState.t("mt_present") + " (" + Kit.fmtNum(screen.presentCount) + ")" }]
            onPicked: key => screen.showPresent = key === "present"
        }

        ListView {
            id: list
            objectName: "attendanceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 40 }, 1000)
            model: screen.rows
            spacing: 8
            topMargin: pad.top
            bottomMargin: pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            reuseItems: true
            ScrollBar.vertical: ScrollBar {}
            delegate: ListRow {
                id: entry
                required property var row
                x: list.pad.left
                width: list.width - list.pad.left - list.pad.right
                implicitHeight: card.implicitHeight
                AttendeeCard {
                    id: card
                    objectName: "member_" + entry.row.id
                    width: parent.width
                    row: entry.row
                    busy: screen.busy
                    onMark: present => screen.mark(entry.row.id, present)
                }
            }
        }
    }
}
