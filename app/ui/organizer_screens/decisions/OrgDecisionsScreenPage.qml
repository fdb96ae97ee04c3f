import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The room's decisions (OrgDecisionsScreen): a card per decision with its results and actions, and the
// button that opens a new decision's page; the list loads again when that page goes.
ScreenPage {
    id: page
    objectName: "OrgDecisionsScreenPage"
    title: AppState.t("t_decisions")
    readonly property alias screen: screen

    OrgDecisionsScreen { id: screen }

    function newDecision() {
        if (screen.busy)
            return null
        return screen.reloadWhenClosed(Navigation.push(page, Qt.resolvedUrl("NewDecisionScreenPage.qml"),
                                                       { csrf: screen.csrf }))
    }
    function closeNow(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("close_now"), AppState.t("close_decision_q"), ok => {
            if (ok)
                screen.close(id)
        }, { danger: false, ok: AppState.t("close_now") })
    }
    function remove(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("delete"), AppState.t("delete_decision_q"), ok => {
            if (ok)
                screen.remove(id)
        })
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        readonly property var pad: Kit.pagePad(width, { left: 16, top: 12, right: 16, bottom: 96 }, 1000)
        content: screen.rows.count > 0 ? decisionsList : empty
    }

    FloatingAddButton {
        objectName: "newDecision"
        text: AppState.t("new_decision")
        enabled: !screen.busy
        onClicked: page.newDecision()
    }

    Component {
        id: empty
        Message {
            objectName: "noDecisions"
            icon: "balance"
            text: AppState.t("no_decisions")
        }
    }

    Component {
        id: decisionsList
        ListView {
            objectName: "decisionsList"
            model: screen.rows
            spacing: 10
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
                implicitHeight: card.implicitHeight
                OrgDecisionCard {
                    id: card
                    objectName: "decision_" + entry.row.id
                    width: parent.width
                    row: entry.row
                    busy: screen.busy
                    canExport: screen.canExport
                    exporting: screen.exporting
                    onShare: screen.share(entry.row.id)
                    onPresent: page.present(entry.row.id)
                    onCloseNow: page.closeNow(entry.row.id)
                    onRemove: page.remove(entry.row.id)
                    onExportAs: format => screen.exportAs(entry.row.id, format)
                }
            }
        }
    }

    // A decision's live results on the hall's screen; one decision at a time.
    readonly property alias presenter: presenter
    PresenterControl {
        id: presenter
        kind: "decision"
    }
    function present(id) {
        if (presenter.active && presenter.itemId !== String(id))
            presenter.stop()
        presenter.itemId = String(id)
        return presenter.present()
    }
    Shortcut {
        sequence: "Ctrl+B"
        enabled: page.visible && presenter.active
        onActivated: presenter.toggleBlank()
    }
    PresenterControls {
        objectName: "presenterControls"
        control: presenter
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        // Beside the floating button where the page is wide enough, else above it.
        anchors.bottomMargin: parent.width >= 700 ? 16 : 84
        width: Math.min(implicitWidth, parent.width - 32)
    }
}
