import QtQuick
import QtQuick.Layouts
import Kelvora

// The check-in's camera: the button that turns it on; while on, what it sees, the hint and the button
// that turns it off; what it read that is not a ticket (a voting address offers to open it); and, when
// there is no camera or the system refuses it, why (the code field works as before).
ColumnLayout {
    id: section
    required property CheckInScreen screen
    readonly property string status: screen.scanner.status
    readonly property bool cameraOn: status === "starting" || status === "on"

    spacing: 10

    Notice {
        objectName: "cameraDenied"
        Layout.fillWidth: true
        visible: section.status === "denied"
        icon: "no_photography"
        tint: KelvoraTheme.error
        text: AppState.t("ck_camera_denied")
    }

    OutlinedButton {
        objectName: "scanButton"
        Layout.fillWidth: true
        visible: !section.cameraOn
        iconName: "qr_code_scanner"
        text: AppState.t("ck_scan")
        focusPolicy: Qt.TabFocus
        onClicked: section.screen.scan()
    }

    Loader {
        objectName: "cameraView"
        Layout.fillWidth: true
        Layout.maximumWidth: 460
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: Math.round(width * 3 / 4)
        active: section.cameraOn
        visible: active
        sourceComponent: Component {
            TicketCameraView { scanner: section.screen.scanner }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: section.cameraOn
        spacing: 10
        DataText {
            objectName: "cameraHint"
            Layout.fillWidth: true
            text: AppState.t("ck_point")
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        TextButton {
            objectName: "stopScanButton"
            iconName: "videocam_off"
            text: AppState.t("ck_stop")
            focusPolicy: Qt.TabFocus
            onClicked: section.screen.stopScan()
        }
    }

    Notice {
        objectName: "scanNote"
        Layout.fillWidth: true
        visible: section.screen.scanNote.kind !== undefined
        icon: section.screen.scanNote.kind === "link" ? "how_to_vote" : "help_outline"
        tint: section.screen.scanNote.kind === "link" ? KelvoraTheme.brand : KelvoraTheme.muted
        textColor: KelvoraTheme.ink
        text: section.screen.scanNote.text || ""
    }
    TextButton {
        objectName: "openScannedLink"
        visible: section.screen.scanNote.kind === "link"
        iconName: "open_in_new"
        text: AppState.t("ck_open_link")
        focusPolicy: Qt.TabFocus
        onClicked: section.screen.openScannedLink()
    }
}
