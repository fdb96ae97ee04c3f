import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia
import Kelvora

// What the check-in's camera sees, cropped to fill the box. It is shown mirrored, as a laptop's camera
// faces the person holding the ticket up to it: moving the ticket left moves it left on the screen. The
// pictures that are read for a code are the camera's own, not mirrored.
Rectangle {
    id: view
    required property TicketScanner scanner

    color: "#111111"
    radius: KelvoraTheme.cardRadius
    clip: true
    Accessible.role: Accessible.Animation
    Accessible.name: AppState.t("ck_point")

    VideoOutput {
        id: video
        objectName: "cameraVideo"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        transform: Scale { origin.x: video.width / 2; xScale: -1 }
        Component.onCompleted: view.scanner.setPreview(video)
        Component.onDestruction: if (view.scanner) view.scanner.setPreview(null)
    }

    // A square in the middle to aim the ticket at.
    Rectangle {
        z: 1
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.6
        height: width
        color: "transparent"
        radius: 12
        border.width: 3
        border.color: Qt.rgba(1, 1, 1, 0.85)
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: view.scanner.status === "starting"
        visible: running
        palette.dark: "white"
    }
}
