import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The voters of a public award (AwardVotersScreen): the search, the chips, reminding all who have not
// voted, the list with each voter's menu, and the add sheet. The page asks; the screen writes.
ScreenPage {
    id: page
    objectName: "AwardVotersScreenPage"
    title: AppState.t("t_voters")
    readonly property alias screen: screen

    AwardVotersScreen { id: screen }

    function add() {
        if (screen.busy)
            return null
        addSheet.open()
        return addSheet
    }
    function chosen(key, id) {
        if (screen.busy)
            return null
        if (key === "allow_vote")
            screen.bulkOne("verify", id)
        else if (key === "block" || key === "remind")
            screen.bulkOne(key, id)
        else if (key === "remove")
            return Ask.confirmAction(page, AppState.t("remove"), AppState.t("delete_voter_q", { name: screen.nameOf(id) }),
                                     ok => { if (ok) screen.remove(id) }, { ok: AppState.t("remove") })
        return null
    }
    function remindAll() {
        if (screen.busy || screen.remindCount <= 0)
            return null
        return Ask.confirmAction(page, AppState.t("remind"),
                                 AppState.t("remind_q", { n: Kit.fmtNum(screen.remindCount) }),
                                 ok => { if (ok) screen.remindAll() }, { ok: AppState.t("remind"), danger: false })
    }

    AddVoterSheet { id: addSheet; screen: page.screen }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        readonly property var pad: Kit.pagePad(page.width, { left: 16, top: 8, right: 16, bottom: 0 }, 1000)
        SearchField {
            objectName: "voterSearch"
            Layout.fillWidth: true
            Layout.leftMargin: parent.pad.left
            Layout.rightMargin: parent.pad.right
            Layout.topMargin: 12
            search: screen.search
            placeholderText: AppState.t("search_members")
        }
        FilterChips {
            objectName: "voterChips"
            Layout.fillWidth: true
            Layout.leftMargin: parent.pad.left
            Layout.rightMargin: parent.pad.right
            Layout.topMargin: 4
            visible: screen.loader.hasResult
            model: screen.chips
            onPicked: key => screen.filter = key
        }
        LoadFrame {
            id: frame
            Layout.fillWidth: true
            Layout.fillHeight: true
            loader: screen.loader
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 4, right: 16, bottom: 96 }, 1000)
            content: votersList
        }
    }

    FloatingAddButton {
        objectName: "addVoter"
        iconName: "person_add"
        text: AppState.t("add_voter")
        enabled: !screen.busy
        onClicked: page.add()
    }

    Component {
        id: votersList
        ListView {
            id: list
            objectName: "votersList"
            model: screen.rows
            spacing: 8
            topMargin: frame.pad.top
            bottomMargin: frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            ScrollBar.vertical: ScrollBar {}
            header: Item {
                width: list.width
                height: column.implicitHeight + 8
                ColumnLayout {
                    id: column
                    x: frame.pad.left
                    width: list.width - frame.pad.left - frame.pad.right
                    spacing: 8
                    TonalButton {
                        id: remindButton
                        objectName: "remindAll"
                        visible: screen.remindCount > 0
                        text: AppState.t("remind_all", { n: Kit.fmtNum(screen.remindCount) })
                        enabled: !screen.busy
                        onClicked: page.remindAll()
                        contentItem: RowLayout {
                            spacing: 8
                            Icon {
                                name: "notifications_active"
                                size: 20
                                color: remindButton.enabled ? remindButton.tint : KelvoraTheme.muted
                            }
                            DataText {
                                Layout.fillWidth: true
                                text: remindButton.text
                                font: remindButton.font
                                color: remindButton.enabled ? remindButton.tint : KelvoraTheme.muted
                                elide: Text.ElideRight
                            }
                        }
                    }
                    DataText {
                        objectName: "noVoters"
                        Layout.fillWidth: true
                        Layout.topMargin: 40
                        visible: list.count === 0
                        text: AppState.t("no_voters")
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.muted
                    }
                }
            }
            delegate: ListRow {
                id: entry
                required property var row
                x: frame.pad.left
                width: frame.width - frame.pad.left - frame.pad.right
                implicitHeight: card.implicitHeight
                AwardVoterCard {
                    id: card
                    objectName: "voter_" + entry.row.id
                    width: parent.width
                    voter: entry.row
                    busy: screen.busy
                    menu: screen.menuFor(entry.row.status, entry.row.voted)
                    onChosen: key => page.chosen(key, entry.row.id)
                }
            }
        }
    }
}
