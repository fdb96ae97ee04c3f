import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The nominees of a public award (NomineesScreen): the status chips, approving all who wait, the list by
// category with each nominee's card, and the add sheet. The page asks; the screen writes.
ScreenPage {
    id: page
    objectName: "NomineesScreenPage"
    title: AppState.t("t_nominees")
    readonly property alias screen: screen

    NomineesScreen { id: screen }

    function add() {
        if (screen.busy || !screen.loader.hasResult)
            return null
        if (screen.noCategories) {
            Kit.toast(AppState.t("add_category_first"), false)
            return null
        }
        addSheet.open()
        return addSheet
    }
    function approve(id) {
        if (!screen.busy)
            screen.approve(id)
    }
    function reject(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("reject"), AppState.t("reject_q", { name: screen.nameOf(id) }),
                                 ok => { if (ok) screen.reject(id) }, { ok: AppState.t("reject") })
    }
    function remove(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("delete"),
                                 AppState.t("delete_nominee_q", { name: screen.nameOf(id) }),
                                 ok => { if (ok) screen.remove(id) })
    }
    function approveAll() {
        if (screen.busy || screen.pendingCount <= 0)
            return null
        const n = String(screen.pendingCount)
        return Ask.confirmAction(page, AppState.t("approve_all", { n: n }), AppState.t("approve_all_q", { n: n }),
                                 ok => { if (ok) screen.approveAll() }, { ok: AppState.t("approve"), danger: false })
    }
    function photo(id) {
        photoSource.ask(id)
    }
    function chosen(key, id) {
        if (key === "approve")
            approve(id)
        else if (key === "reject")
            reject(id)
        else if (key === "delete")
            remove(id)
        else
            photo(id)
    }

    AddNomineeSheet { id: addSheet; screen: page.screen }
    PhotoSourceSheet { id: photoSource; screen: page.screen }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        FilterChips {
            id: chips
            objectName: "nomineeChips"
            readonly property var pad: Kit.pagePad(page.width, { left: 16, top: 8, right: 16, bottom: 0 }, 1000)
            Layout.fillWidth: true
            Layout.leftMargin: pad.left
            Layout.rightMargin: pad.right
            Layout.topMargin: 8
            visible: screen.loader.hasResult
            model: screen.chips
            onPicked: key => screen.filter = key
        }
        TonalButton {
            id: approveAllButton
            objectName: "approveAll"
            Layout.leftMargin: chips.pad.left
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            visible: screen.loader.hasResult && screen.pendingCount > 0
            text: AppState.t("approve_all", { n: Kit.fmtNum(screen.pendingCount) })
            enabled: !screen.busy
            onClicked: page.approveAll()
            contentItem: RowLayout {
                spacing: 8
                Icon {
                    name: "done_all"
                    size: 20
                    color: approveAllButton.enabled ? approveAllButton.tint : KelvoraTheme.muted
                }
                DataText {
                    text: approveAllButton.text
                    font: approveAllButton.font
                    color: approveAllButton.enabled ? approveAllButton.tint : KelvoraTheme.muted
                }
            }
        }
        LoadFrame {
            id: frame
            Layout.fillWidth: true
            Layout.fillHeight: true
            loader: screen.loader
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 96 }, 1000)
            content: screen.noCategories ? noCategories : nomineesList
        }
    }

    FloatingAddButton {
        objectName: "addNominee"
        iconName: "person_add"
        text: AppState.t("add_nominee")
        enabled: !screen.busy && screen.loader.hasResult
        onClicked: page.add()
    }

    Component {
        id: noCategories
        Message {
            objectName: "addCategoryFirst"
            icon: "sell"
            text: AppState.t("add_category_first")
        }
    }

    Component {
        id: nomineesList
        ListView {
            id: list
            objectName: "nomineesList"
            model: screen.rows
            spacing: 8
            topMargin: frame.pad.top
            bottomMargin: frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            ScrollBar.vertical: ScrollBar {}
            delegate: ListRow {
                id: entry
                required property var row
                x: frame.pad.left
                width: frame.width - frame.pad.left - frame.pad.right
                implicitHeight: part.item ? part.item.implicitHeight : 0
                Loader {
                    id: part
                    width: parent.width
                    sourceComponent: entry.row.kind === "section" ? sectionPart
                                   : entry.row.kind === "empty" ? emptyPart : nomineePart
                }
                Component {
                    id: sectionPart
                    SectionTitle {
                        title: entry.row.name
                        icon: "label"
                    }
                }
                Component {
                    id: emptyPart
                    DataText {
                        text: AppState.t("no_nominees")
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.muted
                        topPadding: 4
                        bottomPadding: 4
                    }
                }
                Component {
                    id: nomineePart
                    NomineeAdminCard {
                        objectName: "nominee_" + entry.row.id
                        nominee: entry.row
                        busy: screen.busy
                        menu: screen.menuFor(entry.row.status || "", (entry.row.photo || "") !== "")
                        onChosen: key => page.chosen(key, entry.row.memberId)
                    }
                }
            }
        }
    }
}
