import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The chair's general meeting (MeetingScreen): the start form and past meetings while none runs, the live
// view while one does. The page asks (the motion sheet, the hands dialog, the confirmations), the screen
// acts; every control that acts is bound to `screen.busy`. Attendance and proxies open on this stack,
// act through this screen, and this screen loads again when they close.
ScreenPage {
    id: page
    objectName: "MeetingScreenPage"
    title: AppState.t("t_meeting")
    readonly property alias screen: screen

    MeetingScreen { id: screen }

    trailing: Component {
        Row {
            TitleAction {
                objectName: "presentAction"
                visible: screen.live
                iconName: "cast"
                label: AppState.t("tv_present_action")
                onClicked: page.present()
            }
            TitleAction {
                objectName: "helpAction"
                visible: screen.live
                iconName: "keyboard"
                label: AppState.t("tv_shortcuts")
                onClicked: page.showShortcuts()
            }
            TitleAction {
                objectName: "shareAction"
                visible: screen.loader.hasResult
                iconName: "share"
                label: AppState.t("mt_share")
                onClicked: screen.share()
            }
        }
    }

    // The hall's window (on the projector when there is one); it follows this screen's answer.
    readonly property alias presenter: presenter
    PresenterControl {
        id: presenter
        kind: "meeting"
        source: screen
    }
    function present() { return presenter.present() }

    // The chair's keys, listed by F1. They act only while this page is the one shown.
    readonly property var shortcutList: [
        { keys: "Ctrl+Shift+O", text: AppState.t("tv_sc_open_next") },
        { keys: "Ctrl+Shift+C", text: AppState.t("tv_sc_close") },
        { keys: "Ctrl+M", text: AppState.t("tv_sc_add") },
        { keys: "Ctrl+P", text: AppState.t("tv_sc_present") },
        { keys: "Ctrl+B", text: AppState.t("tv_sc_blank") },
        { keys: "F1", text: AppState.t("tv_sc_help") }
    ]
    function showShortcuts() {
        const help = helpComponent.createObject(page, { shortcuts: shortcutList, note: AppState.t("tv_hall_keys") })
        help.closed.connect(help.destroy)
        help.open()
        return help
    }
    // Opens voting on the first draft (when the quorum allows it).
    function openNext() {
        const id = screen.nextDraft()
        if (screen.busy || !screen.live || id === "" || screen.openMotionId() !== "" || screen.view.met !== true)
            return false
        screen.openMotion(id)
        return true
    }
    function closeOpen() {
        const id = screen.openMotionId()
        return id === "" ? null : askClose(id)
    }
    Component {
        id: helpComponent
        ShortcutHelp {}
    }
    Shortcut {
        sequence: "Ctrl+Shift+O"
        enabled: page.visible
        onActivated: page.openNext()
    }
    Shortcut {
        sequence: "Ctrl+Shift+C"
        enabled: page.visible
        onActivated: page.closeOpen()
    }
    Shortcut {
        sequence: "Ctrl+M"
        enabled: page.visible
        onActivated: page.openMotionSheet()
    }
    Shortcut {
        sequence: "Ctrl+P"
        enabled: page.visible && screen.live
        onActivated: page.present()
    }
    Shortcut {
        sequence: "Ctrl+B"
        enabled: page.visible && presenter.active
        onActivated: presenter.toggleBlank()
    }
    Shortcut {
        sequence: "F1"
        enabled: page.visible && screen.live
        onActivated: page.showShortcuts()
    }

    function openMotionSheet() {
        if (screen.busy || !screen.live)
            return null
        motionSheet.open()
        return motionSheet
    }
    // The hands dialog of the open motion; its counts close voting.
    function askClose(id) {
        if (screen.busy)
            return null
        return Ask.askCounts(page, AppState.t("mt_close"), counts => {
            if (counts)
                screen.closeMotion(id, counts[0], counts[1], counts[2])
        }, { subject: screen.view.current ? screen.view.current.title : screen.motionTitle(id),
             line: AppState.t("mt_hands"), note: AppState.t("mt_hands_note"),
             labels: [AppState.t("yes"), AppState.t("no"), AppState.t("abstain")],
             ok: AppState.t("mt_close"), maxDigits: 5 })
    }
    function askDelete(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("delete"), AppState.t("mt_delete_motion_q"), ok => {
            if (ok)
                screen.deleteMotion(id)
        })
    }
    function askEnd() {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("mt_end"), AppState.t("mt_end_q"), ok => {
            if (ok)
                screen.end()
        }, { ok: AppState.t("mt_end") })
    }
    function openAttendance() {
        return screen.reloadWhenClosed(Navigation.push(page, Qt.resolvedUrl("AttendanceScreenPage.qml"),
                                                       { meeting: screen }))
    }
    function openProxies() {
        return screen.reloadWhenClosed(Navigation.push(page, Qt.resolvedUrl("ProxyScreenPage.qml"),
                                                       { meeting: screen }))
    }

    MotionSheet {
        id: motionSheet
        objectName: "motionSheet"
        onChosen: (title, details, majority) => screen.addMotion(title, details, majority)
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        content: screen.live ? liveView : startView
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

    FloatingAddButton {
        objectName: "addMotion"
        visible: screen.live
        enabled: !screen.busy
        text: AppState.t("mt_add_motion")
        onClicked: page.openMotionSheet()
    }

    Component {
        id: startView
        PageBody {
            objectName: "startView"
            StartCard {
                objectName: "startCard"
                Layout.fillWidth: true
                screen: page.screen
            }
            SectionTitle {
                objectName: "pastTitle"
                Layout.fillWidth: true
                visible: screen.past.length > 0
                title: AppState.t("mt_past")
                icon: "history"
            }
            Repeater {
                model: screen.past
                PastMeetingCard {
                    required property var modelData
                    Layout.fillWidth: true
                    meeting: modelData
                    onMinutes: screen.minutes(modelData.id)
                }
            }
        }
    }

    Component {
        id: liveView
        PageBody {
            id: live
            objectName: "liveView"
            bottomSpace: 96
            readonly property var view: screen.view

            ChairHeaderCard {
                Layout.fillWidth: true
                view: live.view
                onAttendance: page.openAttendance()
                onProxies: page.openProxies()
                onShare: screen.share()
            }
            CurrentMotion {
                objectName: "currentMotion"
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: live.view.current !== undefined
                motion: live.view.current || ({})
                busy: screen.busy
                onClose: page.askClose(live.view.current.id)
            }
            SectionTitle {
                Layout.fillWidth: true
                title: AppState.t("mt_motions")
                icon: "gavel"
            }
            DataText {
                objectName: "noMotions"
                Layout.fillWidth: true
                visible: screen.motions.count === 0
                text: AppState.t("mt_motion_hint")
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            Repeater {
                model: screen.motions
                ChairMotionCard {
                    id: motionCard
                    objectName: "motion_" + row.id
                    Layout.fillWidth: true
                    busy: screen.busy
                    quorumMet: live.view.met === true
                    onOpenVoting: screen.openMotion(motionCard.row.id)
                    onRemove: page.askDelete(motionCard.row.id)
                }
            }
            DataText {
                objectName: "shortfall"
                Layout.fillWidth: true
                visible: live.view.shortfall === true
                text: AppState.t("mt_present_of", { p: Kit.fmtNum(live.view.represented), r: Kit.fmtNum(live.view.required) })
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.DemiBold
                color: KelvoraTheme.warning
                wrapMode: Text.Wrap
            }
            OutlinedButton {
                objectName: "endMeeting"
                Layout.fillWidth: true
                Layout.topMargin: 12
                tint: KelvoraTheme.error
                iconName: "stop_circle"
                text: AppState.t("mt_end")
                enabled: !screen.busy
                onClicked: page.askEnd()
            }
        }
    }
}
