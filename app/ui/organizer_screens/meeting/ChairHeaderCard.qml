import QtQuick
import QtQuick.Layouts
import Kelvora

// The running meeting at the top of the chair's screen: its title, attendance against the quorum with the
// service's verdict, the proxies, the quorum bar, and the ways to attendance, proxies and sharing.
Card {
    id: card
    required property var view
    property bool busy: false
    signal attendance()
    signal proxies()
    signal share()

    implicitHeight: column.implicitHeight + 36
    Accessible.role: Accessible.Grouping
    Accessible.name: view.title || ""

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 8
        DataText {
            objectName: "meetingTitle"
            Layout.fillWidth: true
            text: card.view.title || ""
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            DataText {
                objectName: "presentLine"
                Layout.fillWidth: true
                text: AppState.t("mt_present_of", { p: Kit.fmtNum(card.view.present), r: Kit.fmtNum(card.view.required) })
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            Pill {
                objectName: "quorumPill"
                label: AppState.t(card.view.met ? "mt_quorum_met" : "mt_quorum_not")
                tint: card.view.met ? KelvoraTheme.success : KelvoraTheme.warning
                icon: card.view.met ? "check_circle" : "hourglass_empty"
            }
        }
        DataText {
            objectName: "byProxyLine"
            Layout.fillWidth: true
            visible: card.view.proxies >= 1
            text: AppState.t("pr_by_proxy", { n: Kit.fmtNum(card.view.proxies) })
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
        }
        Rectangle {
            objectName: "quorumBar"
            Layout.fillWidth: true
            Layout.topMargin: 2
            implicitHeight: 8
            radius: 4
            color: KelvoraTheme.track
            Accessible.role: Accessible.ProgressBar
            Accessible.name: AppState.t("mt_quorum")
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, card.view.share || 0))
                height: parent.height
                radius: 4
                color: card.view.met ? KelvoraTheme.success : KelvoraTheme.brand
            }
        }
        GridLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            columns: 3
            columnSpacing: 8
            rowSpacing: 8
            WhiteButton {
                objectName: "openAttendance"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "how_to_reg"
                text: AppState.t("mt_attendance") + " (" + Kit.fmtNum(card.view.present) + ")"
                onClicked: card.attendance()
            }
            WhiteButton {
                objectName: "openProxies"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "handshake"
                text: AppState.t("pr_title") + " (" + Kit.fmtNum(card.view.proxyCount) + ")"
                onClicked: card.proxies()
            }
            WhiteButton {
                objectName: "shareMeeting"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "share"
                text: AppState.t("share")
                onClicked: card.share()
            }
        }
    }
}
