import QtQuick
import Kelvora

// Stands in for the create-room wizard until it is built: its title and a panel that says so.
ScreenPage {
    objectName: "createRoomPage"
    title: AppState.t("create_room")

    Message {
        anchors.fill: parent
        icon: "add_box"
        text: AppState.t("no_room")
    }
}
