import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The organizer's dashboard (OrganizerHome): the room card, the six counters and the tools grid; without a
// room, the offer to create one.
ScreenPage {
    id: page
    objectName: "OrganizerHomePage"
    title: AppState.t("dashboard")
    readonly property alias screen: screen

    OrganizerHome { id: screen }

    // Opens the tool in that row of the grid: the TV sheet, the program's screen for it (the dashboard
    // loads again when it is closed) or its page on the site (opened by the screen). The sheet or page
    // opened, or null.
    function openTool(row) {
        const how = screen.open(row)
        if (how.kind === "live")
            return showTv(how.tv)
        if (how.kind === "screen") {
            const opened = screen.reloadWhenClosed(Navigation.open(page, how.route, {}))
            if (how.route === "plans")
                plansPage = opened
            return opened
        }
        return null
    }
    // The plans page while it is open (it clears itself when the page goes).
    property Item plansPage: null
    // A click on a notification about a payment brings the organizer to the plans (the shell shows this
    // tab); a plans page already open stays as it is, with its payment sheet.
    Connections {
        target: AppState.notifications
        function onOpened(target) {
            if (target === "payment" && !page.plansPage && screen.hasRoom)
                page.openPlans()
        }
    }
    function openPlans() {
        plansPage = screen.reloadWhenClosed(Navigation.open(page, "plans", {}))
        return plansPage
    }
    function showTv(tv) {
        tvSheet.liveLink = tv.liveLink
        tvSheet.roomName = tv.roomName
        tvSheet.publicRoom = tv.publicRoom
        tvSheet.presentation = tv.present
        tvSheet.open()
        return tvSheet
    }
    // The wizard opens above the shell; once it closes, the page shown below loads again.
    function openCreateRoom() { return Navigation.open(page, "createRoom", {}) }

    TvSheet {
        id: tvSheet
        onOpenHere: screen.openLive()
        onCopyLink: screen.copyLiveLink()
        onShareLink: screen.shareLiveLink()
        onPresent: page.present(presentation)
    }

    // The live results on this computer's second screen; the window goes with the dashboard.
    readonly property alias presenter: presenter
    PresenterControl { id: presenter }
    function present(what) {
        if (presenter.active && (presenter.kind !== what.kind || presenter.itemId !== (what.itemId || "")))
            presenter.stop()
        presenter.kind = what.kind
        presenter.itemId = what.itemId || ""
        return presenter.present()
    }
    Shortcut {
        sequence: "Ctrl+B"
        enabled: page.visible && presenter.active
        onActivated: presenter.toggleBlank()
    }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: screen.hasRoom ? dashboard : noRoom
    }

    Component {
        id: noRoom
        Message {
            objectName: "noRoom"
            icon: "inbox"
            text: AppState.t("no_room")
            actionLabel: AppState.t("create_room")
            onAction: page.openCreateRoom()
        }
    }

    Component {
        id: dashboard
        Item {
            id: body
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 60 }, 1200)
            readonly property real inner: Math.max(0, width - pad.left - pad.right)
            implicitHeight: column.implicitHeight + pad.top + pad.bottom

            Column {
                id: column
                x: body.pad.left
                y: body.pad.top
                width: body.inner
                spacing: 0

                RoomCard {
                    width: parent.width
                    room: screen.room
                    onShare: screen.share()
                }

                Item { width: 1; height: 14 }

                Grid {
                    id: counters
                    objectName: "counters"
                    readonly property real cellWidth: (body.inner - spacing * (columns - 1)) / columns
                    columns: screen.counterColumns(body.width)
                    spacing: 10
                    Repeater {
                        model: screen.counters
                        Stat {
                            required property var modelData
                            objectName: "stat"
                            width: counters.cellWidth
                            height: screen.counterRowHeight
                            label: modelData.label
                            value: modelData.value
                        }
                    }
                }

                SectionTitle {
                    width: parent.width
                    title: AppState.t("tools")
                    icon: "dashboard"
                }

                // The gap of 10 between columns is part of each cell; the grid reaches 10 past the
                // column's edge so that the last column ends on it.
                GridView {
                    id: tools
                    objectName: "toolsGrid"
                    readonly property int columns: screen.toolColumns(body.width)
                    width: body.inner + 10
                    height: Math.ceil(count / columns) * cellHeight
                    cellWidth: width / columns
                    cellHeight: screen.toolRowHeight + 10
                    interactive: false
                    model: screen.tools
                    Accessible.role: Accessible.List
                    Accessible.name: AppState.t("tools")
                    delegate: Item {
                        id: cell
                        required property int index
                        required property string key
                        required property string label
                        required property string icon
                        width: tools.cellWidth
                        height: tools.cellHeight
                        ToolTile {
                            objectName: "tool_" + cell.key
                            width: parent.width - 10
                            height: parent.height - 10
                            iconName: cell.icon
                            label: cell.label
                            onClicked: page.openTool(cell.index)
                        }
                    }
                }
            }
        }
    }

    PresenterControls {
        objectName: "presenterControls"
        control: presenter
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: Math.min(implicitWidth, parent.width - 32)
    }
}
