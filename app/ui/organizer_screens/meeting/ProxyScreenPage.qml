import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The proxies of the running meeting (ProxyScreen): the limit, the proxies with their removal, and the
// picker that adds one. Opened by the meeting control with itself as `meeting`.
ScreenPage {
    id: page
    objectName: "ProxyScreenPage"
    title: AppState.t("pr_title")
    property alias meeting: screen.meeting
    readonly property alias screen: screen

    ProxyScreen { id: screen }

    function add() {
        if (!screen.canAdd())
            return null
        picker.givers = screen.givers()
        picker.holders = screen.holders()
        picker.open()
        return picker
    }
    function remove(giverId) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("remove"), AppState.t("pr_remove_q"), ok => {
            if (ok)
                screen.remove(giverId)
        }, { ok: AppState.t("remove") })
    }

    ProxyPicker {
        id: picker
        objectName: "proxyPicker"
        onChosen: (giverId, holderId) => screen.add(giverId, holderId)
    }

    ListView {
        id: list
        objectName: "proxyList"
        anchors.fill: parent
        readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 100 }, 1000)
        model: screen.rows
        spacing: 8
        topMargin: pad.top
        bottomMargin: pad.bottom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}

        header: ColumnLayout {
            x: list.pad.left
            width: list.width - list.pad.left - list.pad.right
            spacing: 12
            DataText {
                objectName: "proxyIntro"
                Layout.fillWidth: true
                text: AppState.t(screen.limit > 0 ? "pr_intro" : "pr_off")
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("pr_max")
                    font.pixelSize: KelvoraTheme.textBody
                    font.weight: Font.Medium
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                }
                DropDown {
                    objectName: "proxyLimit"
                    Layout.preferredWidth: 150
                    enabled: !screen.busy
                    label: ""
                    box.Accessible.name: AppState.t("pr_max")
                    options: [{ value: "0", label: AppState.t("pr_max_0") }, { value: "1", label: "1" },
                              { value: "2", label: "2" }, { value: "3", label: "3" },
                              { value: "4", label: "4" }, { value: "5", label: "5" }]
                    value: String(screen.limit)
                    onChosen: value => screen.setLimit(Number(value))
                }
            }
            ProgressBar {
                objectName: "proxyBusy"
                Layout.fillWidth: true
                visible: screen.busy
                indeterminate: true
            }
            DataText {
                objectName: "noProxies"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                visible: screen.rows.count === 0
                text: AppState.t("pr_none")
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            Item { implicitHeight: 4 }
        }

        delegate: ListRow {
            id: entry
            required property var row
            x: list.pad.left
            width: list.width - list.pad.left - list.pad.right
            implicitHeight: card.implicitHeight
            ProxyCard {
                id: card
                objectName: "proxy_" + entry.row.id
                width: parent.width
                row: entry.row
                busy: screen.busy
                onRemove: page.remove(entry.row.id)
            }
        }
    }

    FloatingAddButton {
        objectName: "addProxy"
        visible: screen.limit > 0
        enabled: !screen.busy
        iconName: "add"
        text: AppState.t("pr_add")
        onClicked: page.add()
    }
}
