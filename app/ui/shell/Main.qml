import QtQuick
import QtQuick.Controls
import Kelvora

ApplicationWindow {
    id: window
    title: "Kelvora"
    x: 40
    y: 20
    width: 1280
    height: 720
    minimumWidth: 420
    minimumHeight: 640
    visible: true

    Label {
        anchors.centerIn: parent
        text: AppState.ready ? AppState.t("home")
                             : (AppState.startError !== undefined && AppState.startError !== null
                                ? AppState.startError : "…")
    }
}
