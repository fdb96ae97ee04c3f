import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The members of an election (MembersScreen): search, the status chips, the list with each member's
// menu, the add button and its sheet; the title bar pastes a list (PasteScreenPage) and saves the list
// as a spreadsheet file.
ScreenPage {
    id: page
    objectName: "MembersScreenPage"
    title: AppState.t("t_members")
    readonly property alias screen: screen

    MembersScreen { id: screen }

    trailing: Component {
        RowLayout {
            spacing: 0
            TitleAction {
                objectName: "exportAction"
                iconName: "file_download"
                label: AppState.t("export_members")
                visible: screen.canExport
                enabled: screen.loader.hasResult
                onClicked: screen.exportList()
            }
            TitleAction {
                objectName: "pasteAction"
                iconName: "content_paste"
                label: AppState.t("paste_list")
                onClicked: page.openPaste()
            }
        }
    }

    // The pasted list, with the last load's form token; its add reloads this list (also when it ends
    // after the page was left).
    function openPaste() {
        return Navigation.push(page, Qt.resolvedUrl("PasteScreenPage.qml"),
                               { csrf: screen.csrf, reloads: screen.loader })
    }
    function openAdd() {
        if (screen.busy)
            return null
        addSheet.open()
        return addSheet
    }
    function act(id, key) {
        if (screen.busy || screen.settling === id)
            return null
        if (key === "allow_vote")
            screen.setStatus(id, "registered")
        else if (key === "make_pending")
            screen.setStatus(id, "pending")
        else if (key === "remove")
            return Ask.confirmAction(page, AppState.t("remove"),
                                     AppState.t("remove_member_q", { name: screen.nameOf(id) }), confirmed => {
                if (confirmed)
                    screen.remove(id)
            }, { ok: AppState.t("remove") })
        return null
    }

    AddMemberSheet {
        id: addSheet
        objectName: "addMemberSheet"
        screen: page.screen
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: top
            Layout.fillWidth: true
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 4 }, 1000)
            implicitHeight: searchField.implicitHeight + pad.top + pad.bottom
            SearchField {
                id: searchField
                objectName: "searchField"
                x: top.pad.left
                y: top.pad.top
                width: top.width - top.pad.left - top.pad.right
                search: screen.search
                placeholderText: AppState.t("search_members")
                focus: true
                KeyNavigation.tab: chips
            }
        }

        FilterChips {
            id: chips
            objectName: "statusChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            leftMargin: top.pad.left
            rightMargin: top.pad.right
            model: screen.chips
            onPicked: key => screen.filter = key
        }

        LoadFrame {
            id: frame
            objectName: "membersFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            loader: screen.loader
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 4, right: 16, bottom: 96 }, 1000)
            content: membersList
        }
    }

    FloatingAddButton {
        objectName: "addMember"
        text: AppState.t("add_member")
        iconName: "person_add"
        enabled: !screen.busy
        onClicked: page.openAdd()
    }

    Component {
        id: membersList
        ListView {
            objectName: "membersList"
            model: screen.rows
            spacing: 8
            topMargin: frame.pad.top
            bottomMargin: frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            reuseItems: true
            ScrollBar.vertical: ScrollBar {}
            // No member passes the filter: the grey text under the chips.
            header: DataText {
                objectName: "noMembers"
                x: frame.pad.left
                width: visible ? frame.width - frame.pad.left - frame.pad.right : 0
                height: visible ? implicitHeight + 24 : 0
                visible: screen.rows.count === 0
                text: AppState.t("no_members")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            delegate: ListRow {
                id: entry
                required property var row
                x: frame.pad.left
                width: frame.width - frame.pad.left - frame.pad.right
                implicitHeight: card.implicitHeight
                MemberCard {
                    id: card
                    objectName: "member_" + entry.row.id
                    width: parent.width
                    name: entry.row.name
                    line: entry.row.line
                    registered: entry.row.registered
                    busy: screen.busy || screen.settling === entry.row.id
                    actions: [
                        entry.row.registered ? { key: "make_pending", label: AppState.t("make_pending"), danger: false }
                                             : { key: "allow_vote", label: AppState.t("allow_vote"), danger: false },
                        { key: "remove", label: AppState.t("remove"), danger: true }
                    ]
                    onChosen: key => page.act(entry.row.id, key)
                }
            }
        }
    }
}
